// Feeds every file of the folders (and files) named on the command line through the fuzz
// target once, in name order, and fails on the first crash or property that does not hold.
//   <target>_replay <folder or file>...
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "fuzz_target.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// Names the input that crashed the target; only async-signal-safe calls.
void on_fatal_signal(int sig) {
  const char* head = "replay: crashed on input ";
  ssize_t ignored = ::write(2, head, std::strlen(head));
  if (fuzz::current_input) ignored = ::write(2, fuzz::current_input, std::strlen(fuzz::current_input));
  ignored = ::write(2, "\n", 1);
  (void)ignored;
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, on_fatal_signal);

  QStringList inputs;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const QFileInfo info(arg);
    if (info.isFile()) {
      inputs << arg;
    } else if (info.isDir()) {
      QStringList found;
      QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) found << it.next();
      std::sort(found.begin(), found.end());
      if (found.isEmpty()) {
        std::fprintf(stderr, "replay: %s holds no inputs\n", argv[i]);
        return 2;
      }
      inputs << found;
    } else {
      std::fprintf(stderr, "replay: no such file or folder: %s\n", argv[i]);
      return 2;
    }
  }
  for (const QString& path : inputs) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "replay: cannot read %s\n", qPrintable(path));
      return 2;
    }
    const QByteArray data = f.readAll();
    const QByteArray name = path.toLocal8Bit();
    fuzz::current_input = name.constData();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    fuzz::current_input = nullptr;
  }
  std::printf("replayed %lld inputs\n", static_cast<long long>(inputs.size()));
  return 0;
}

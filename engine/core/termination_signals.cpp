/*
 * Carries SIGTERM, SIGINT and SIGHUP from a POSIX handler to the event loop through a non-blocking
 * pipe held in file-level state. The constructor opens the pipe, attaches the notifier and
 * installs the handlers last, so a handler does not run before there is a pipe to write to; the
 * destructor undoes these steps in reverse.
 */
#include "engine/core/termination_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace {

int wake_pipe[2] = {-1, -1};
const int SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previous[3];

extern "C" void on_signal(int number) {
  // The interrupted code may be about to read errno, which write can overwrite.
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t n = ::write(wake_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

termination_signals::termination_signals(QObject* parent) : QObject(parent) {
  if (wake_pipe[0] >= 0) return;  // one active instance per process
  if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wake_pipe[0] = wake_pipe[1] = -1;
    return;
  }
  notifier_ = new QSocketNotifier(wake_pipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &termination_signals::on_readable);
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) ::sigaction(SIGNALS[i], &action, &previous[i]);
  active_ = true;
}

termination_signals::~termination_signals() {
  if (!active_) return;
  for (int i = 0; i < 3; ++i) ::sigaction(SIGNALS[i], &previous[i], nullptr);
  delete notifier_;
  ::close(wake_pipe[0]);
  ::close(wake_pipe[1]);
  // The -1 lets a later instance pass the constructor's check.
  wake_pipe[0] = wake_pipe[1] = -1;
}

void termination_signals::on_readable() {
  unsigned char byte = 0;
  while (::read(wake_pipe[0], &byte, 1) == 1) emit termination_requested(int(byte));
}

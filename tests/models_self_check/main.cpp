// Runs the self-check of studio models, each on a fresh instance, and prints one line per
// model ("gears: gear_model ok"). Without arguments it checks every model the factory knows;
// with activity ids as arguments it checks only those. Exits 1 when any check fails or an id
// is unknown.
#include "models/model_factory.h"

#include <QString>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
  QStringList ids;
  for (int i = 1; i < argc; ++i) ids << QString::fromLocal8Bit(argv[i]);
  if (ids.isEmpty()) ids = model_factory::activity_ids();

  int failures = 0;
  for (const QString& id : ids) {
    const simulation_ptr model = model_factory::make_model(id);
    if (!model) {
      ++failures;
      std::printf("%s: unknown activity\n", qUtf8Printable(id));
      continue;
    }
    const bool ok = model->numerical_verification();
    if (!ok) ++failures;
    std::printf("%s: %s %s\n", qUtf8Printable(id), qUtf8Printable(model_factory::class_name(id)),
                ok ? "ok" : "FAILED");
  }
  std::printf("%lld of %lld model self-checks passed\n",
              static_cast<long long>(ids.size()) - failures, static_cast<long long>(ids.size()));
  return failures == 0 && !ids.isEmpty() ? 0 : 1;
}

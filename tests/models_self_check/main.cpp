// Runs the self-check of every model the factory knows, each on a fresh instance, and prints
// one line per model. Exits 1 when any check fails (or the factory cannot make a model).
#include "models/model_factory.h"

#include <cstdio>

int main() {
  int failures = 0;
  const QStringList ids = model_factory::activity_ids();
  for (const QString& id : ids) {
    const simulation_ptr model = model_factory::make_model(id);
    const bool ok = model && model->numerical_verification();
    if (!ok) ++failures;
    std::printf("%s: %s %s\n", qUtf8Printable(id), qUtf8Printable(model_factory::class_name(id)),
                ok ? "ok" : "FAILED");
  }
  std::printf("%d of %lld model self-checks passed\n", int(ids.size()) - failures,
              static_cast<long long>(ids.size()));
  return failures == 0 && !ids.isEmpty() ? 0 : 1;
}

/*
 * Sorts command-line arguments into known switches and the rest, and keeps one process-wide set of
 * options.
 */
#include "engine/core/launch_options.h"

namespace {
launch_options& stored() {
  static launch_options options;
  return options;
}
}  // namespace

launch_options launch_options::parse(const QStringList& arguments) {
  launch_options out;
  // Matches whole arguments, case included: "--mobile-ui=1" lands in `other`.
  for (const QString& a : arguments) {
    if (a == QLatin1String("--mobile-ui"))
      out.mobile_ui = true;
    else if (a == QLatin1String("--test-mode"))
      out.test_mode = true;
    else
      out.other << a;
  }
  return out;
}

const launch_options& launch_options::current() {
  return stored();
}

void launch_options::set_current(const launch_options& options) {
  stored() = options;
}

#include "models/save_probe.h"

namespace save_probe {

namespace {

maker& current() {
  static maker m;
  return m;
}

} // namespace

simulation_ptr make(const QString& activity_id) {
  const maker& m = current();
  if (m) return m(activity_id);
  return nullptr;
}

void set_maker(maker make_model) { current() = std::move(make_model); }

} // namespace save_probe

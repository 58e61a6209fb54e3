/*
 * Keeps one process-wide maker in a function-local static and falls back to the game's model
 * factory while that maker is empty.
 */
#include "models/save_probe.h"

#include "models/model_factory.h"

namespace save_probe {

namespace {

maker& current() {
  static maker m;
  return m;
}

} // namespace

simulation_ptr make(const QString& activity_id) {
  const maker& m = current();
  return m ? m(activity_id) : model_factory::make_model(activity_id);
}

void set_maker(maker make_model) { current() = std::move(make_model); }

} // namespace save_probe

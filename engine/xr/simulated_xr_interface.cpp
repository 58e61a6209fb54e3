/*
 * Plays hand-set runtime answers and inputs back through the base class's setters. The `sim_`
 * calls write only pending fields. `initialize` turns them into an available or unavailable state,
 * and `process_frame` copies the pending inputs into the published state that `views` and the
 * getters read.
 */
#include "engine/xr/simulated_xr_interface.h"

simulated_xr_interface::simulated_xr_interface(QObject* parent, const QString& name)
    : xr_interface(parent), name_of_interface_(name) {
  pending_head_.valid = true;
  pending_head_.position = QVector3D(0, 1.6f, 0);
}

void simulated_xr_interface::sim_runtime(bool present, const QString& reason) {
  present_ = present;
  absent_reason_ = reason;
}

void simulated_xr_interface::sim_system(unsigned capabilities, int views, const QString& name,
                                        const QString& version) {
  caps_ = capabilities;
  views_ = views;
  name_ = name;
  version_ = version;
}

bool simulated_xr_interface::initialize() {
  // An interface that is already up keeps its published values, so new `sim_system` settings show
  // only after `uninitialize` and another `initialize`.
  if (is_initialized()) return true;
  if (!present_) {
    set_unavailable(absent_reason_.isEmpty() ? QStringLiteral("No simulated runtime.") : absent_reason_);
    return false;
  }
  set_available(caps_, views_, QSize(1440, 1600), name_, version_);
  return true;
}

void simulated_xr_interface::uninitialize() {
  set_unavailable(QStringLiteral("The XR interface has been shut down."));
}

void simulated_xr_interface::process_frame() {
  if (!is_initialized()) return;
  set_head_pose(pending_head_);
  for (auto it = pending_aims_.cbegin(); it != pending_aims_.cend(); ++it) set_aim(it.key(), it.value());
  // The pending maps are never emptied: a held button is handed over again each frame, and
  // `set_button` drops the repeat.
  for (auto it = pending_buttons_.cbegin(); it != pending_buttons_.cend(); ++it) {
    const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
    set_button(it.key().left(slash), it.key().mid(slash + 1), it.value());
  }
  for (auto it = pending_vectors_.cbegin(); it != pending_vectors_.cend(); ++it) {
    const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
    set_vector2(it.key().left(slash), it.key().mid(slash + 1), it.value());
  }
}

QList<xr_view> simulated_xr_interface::views() const {
  QList<xr_view> out;
  if (!is_initialized()) return out;
  for (int i = 0; i < view_count(); ++i) {
    xr_view v;
    v.eye = head_pose();
    // Eyes 64 mm apart, along the head's own right axis.
    const float offset = view_count() == 1 ? 0.0f : (i == 0 ? -0.032f : 0.032f);
    // The offset is turned by the head's orientation first, so the eyes stay side by side when the
    // head tilts or turns.
    v.eye.position += head_pose().orientation.rotatedVector(QVector3D(offset, 0, 0));
    out << v;
  }
  return out;
}

bool simulated_xr_interface::submit_frame(const QList<unsigned>& textures) {
  // An empty list fails the size check while views exist, so an abandoned frame is not counted.
  if (!main_view_output() || textures.size() != view_count()) return false;
  ++frames_;
  return true;
}

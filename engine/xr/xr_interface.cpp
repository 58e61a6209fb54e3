/*
 * Holds the state that implementations publish and the game reads. Implementations write through
 * the protected setters; buttons and 2D inputs are stored under a joined "hand/input" key, and
 * signals go out directly from the setters.
 */
#include "engine/xr/xr_interface.h"

#include <QtMath>
#include <cmath>

QMatrix4x4 xr_pose::matrix() const {
  QMatrix4x4 m;
  // Translate comes before rotate because each call multiplies on the right: a point is rotated
  // first, then moved.
  m.translate(position);
  m.rotate(orientation);
  return m;
}

QMatrix4x4 xr_view::projection(float near_plane, float far_plane) const {
  // An asymmetric frustum from the four angles, as headsets report them.
  const float l = std::tan(angle_left) * near_plane, r = std::tan(angle_right) * near_plane;
  const float d = std::tan(angle_down) * near_plane, u = std::tan(angle_up) * near_plane;
  QMatrix4x4 m;
  m.frustum(l, r, d, u, near_plane, far_plane);
  return m;
}

bool xr_interface::set_main_view_output(bool on) {
  output_ = on && is_initialized() && view_count_ > 0;
  return output_;
}

bool xr_interface::is_button_pressed(const QString& hand, const QString& button) const {
  return buttons_.value(hand + QLatin1Char('/') + button, false);
}

QVector2D xr_interface::vector2(const QString& hand, const QString& input) const {
  return vectors_.value(hand + QLatin1Char('/') + input);
}

void xr_interface::set_available(unsigned capabilities, int views, QSize render_size,
                                 const QString& runtime, const QString& version) {
  state_ = xr_state::initialized;
  reason_.clear();
  capabilities_ = capabilities;
  view_count_ = views;
  render_size_ = render_size;
  runtime_name_ = runtime;
  runtime_version_ = version;
  emit state_changed();
}

void xr_interface::set_unavailable(const QString& reason) {
  const bool was = is_initialized();
  // Runs before the state changes, so handlers of the release signals still find the interface
  // initialized.
  clear_inputs();
  state_ = xr_state::unavailable;
  reason_ = reason;
  capabilities_ = 0;
  view_count_ = 0;
  render_size_ = QSize();
  output_ = false;
  if (was) emit state_changed();
}

void xr_interface::set_button(const QString& hand, const QString& button, bool down) {
  const QString key = hand + QLatin1Char('/') + button;
  // An unknown button counts as up, so a first "up" report emits nothing.
  if (buttons_.value(key, false) == down) return;
  // Stored before the signal, so a handler asking `is_button_pressed` gets the new value.
  buttons_[key] = down;
  if (down)
    emit button_pressed(button, hand);
  else
    emit button_released(button, hand);
}

void xr_interface::set_vector2(const QString& hand, const QString& input, QVector2D value) {
  // Each axis is limited on its own: (1.5, NaN) becomes (1, 0).
  const float x = std::isfinite(value.x()) ? qBound(-1.0f, value.x(), 1.0f) : 0.0f;
  const float y = std::isfinite(value.y()) ? qBound(-1.0f, value.y(), 1.0f) : 0.0f;
  vectors_[hand + QLatin1Char('/') + input] = QVector2D(x, y);
}

void xr_interface::clear_inputs() {
  // Loops over a copy of the keys, since `set_button` writes to the map and runs handlers
  // meanwhile.
  const auto keys = buttons_.keys();
  for (const QString& key : keys) {
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    set_button(key.left(slash), key.mid(slash + 1), false);
  }
  buttons_.clear();
  vectors_.clear();
  aims_.clear();
  head_ = xr_pose();
}

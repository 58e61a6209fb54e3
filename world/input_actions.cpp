/*
 * Tracks held keys by position and answers which named actions they press. A key event is first
 * translated by position_of, and the result is both looked up in the bindings and stored in the
 * held set. Queries compare an action's keys with that same set, so several actions may share a
 * key and one action may have several.
 */
#include "world/input_actions.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

struct key_position {
  int qt_key;
  quint32 x11_code;
};

// US-layout key positions with their X11 scan codes (evdev code + 8).
constexpr key_position POSITIONS[] = {
    {Qt::Key_W, 25},     {Qt::Key_A, 38},      {Qt::Key_S, 39},      {Qt::Key_D, 40},
    {Qt::Key_Q, 24},     {Qt::Key_E, 26},      {Qt::Key_R, 27},      {Qt::Key_F, 41},
    {Qt::Key_T, 28},     {Qt::Key_V, 55},      {Qt::Key_Space, 65},  {Qt::Key_Up, 111},
    {Qt::Key_Down, 116}, {Qt::Key_Left, 113},  {Qt::Key_Right, 114}, {Qt::Key_Tab, 23},
    {Qt::Key_Escape, 9}, {Qt::Key_Return, 36},
};

bool platform_reports_x11_codes() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

input_actions& input_actions::shared() {
  static input_actions table;
  return table;
}

quint32 input_actions::x11_scan_code(int qt_key) {
  for (const key_position& p : POSITIONS)
    if (p.qt_key == qt_key) return p.x11_code;
  return 0;
}

void input_actions::add_action(const QString& name) {
  // The contains check matters because insert would replace the keys of an existing action with an
  // empty list.
  if (!name.isEmpty() && !bindings_.contains(name)) bindings_.insert(name, {});
}

void input_actions::erase_action(const QString& name) {
  bindings_.remove(name);
}

void input_actions::bind(const QString& name, int qt_key) {
  if (name.isEmpty()) return;
  // operator[] creates the action when it is new, so add_action need not come first.
  QList<int>& keys = bindings_[name];
  if (!keys.contains(qt_key)) keys.append(qt_key);
}

QList<int> input_actions::bound_keys(const QString& name) const {
  return bindings_.value(name);
}

int input_actions::position_of(int qt_key, quint32 scan_code) const {
  if (qt_key == Qt::Key_Shift) return Qt::Key_Shift;  // either Shift key is the one position
  // Scan codes are trusted only on xcb, because other platforms number their keys differently. On
  // an AZERTY keyboard the key at code 25 types Z but is returned as Qt::Key_W.
  if (scan_code != 0 && platform_reports_x11_codes()) {
    // 50 and 62 are the X11 codes of the left and right Shift keys.
    if (scan_code == 50 || scan_code == 62) return Qt::Key_Shift;
    for (const key_position& p : POSITIONS)
      if (p.x11_code == scan_code) return p.qt_key;
    return -int(scan_code);  // a position no binding names
  }
  return qt_key;
}

bool input_actions::key_changed(int qt_key, quint32 scan_code, bool pressed) {
  const int position = position_of(qt_key, scan_code);
  bool bound = false;
  for (auto it = bindings_.cbegin(); it != bindings_.cend() && !bound; ++it)
    bound = it.value().contains(position);
  // Must be worked out before the held set is updated, otherwise it would compare the key with its
  // new state. A second press without a release counts as no change.
  const bool changed = pressed ? !held_.contains(position) : held_.contains(position);
  // Unbound keys are recorded as well, so a key already down takes effect as soon as an action is
  // bound to it.
  if (pressed)
    held_.insert(position);
  else
    held_.remove(position);
  return bound && changed;
}

bool input_actions::key_event(const QKeyEvent& event) {
  // Auto-repeat produces extra press and release events while a key stays down, which would make
  // the action flicker.
  if (event.isAutoRepeat()) return false;
  const bool pressed = event.type() == QEvent::KeyPress;
  if (!pressed && event.type() != QEvent::KeyRelease) return false;
  return key_changed(event.key(), event.nativeScanCode(), pressed);
}

void input_actions::release_all() {
  held_.clear();
}

bool input_actions::is_pressed(const QString& name) const {
  const auto it = bindings_.constFind(name);
  if (it == bindings_.cend()) return false;
  for (int key : it.value())
    if (held_.contains(key)) return true;
  return false;
}

QVector2D input_actions::vector(const QString& negative_x, const QString& positive_x,
                                const QString& negative_y, const QString& positive_y) const {
  QVector2D v(strength(positive_x) - strength(negative_x),
              strength(positive_y) - strength(negative_y));
  // Two keys at once give (1, 1), of length about 1.41, which becomes about (0.71, 0.71), so
  // diagonal movement is no faster. Opposite keys cancel to 0, and shorter vectors are left alone.
  if (v.length() > 1.0f) v.normalize();
  return v;
}

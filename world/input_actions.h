#pragma once
// input_actions: named input actions ("walk_forward", "sprint", ...) bound to physical keys, and
// which of them are held. One process-wide table (shared()); tests may build their own.
//
// Bindings name key POSITIONS, not the characters a layout puts there: a binding of Qt::Key_W
// means "the key where W sits on a US keyboard", so walking stays on the same keys with AZERTY
// or Dvorak. Where the platform reports scan codes (X11/xcb: evdev code + 8) a key event is
// matched by its scan code; elsewhere (no scan code, or a key outside the position table) by
// its Qt key.
//
// Feeding: the window's input routing passes key presses and releases to key_event(); focus
// loss or an opened dialog should call release_all(), so no key stays held.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector2D>
#include <QtGlobal>

class QKeyEvent;

class input_actions {
 public:
  static input_actions& shared();

  bool has_action(const QString& name) const { return bindings_.contains(name); }
  // Adds an action with no keys (nothing when it exists).
  void add_action(const QString& name);
  void erase_action(const QString& name);
  // Binds the key position of `qt_key` (a US-layout Qt::Key) to the action, creating it.
  void bind(const QString& name, int qt_key);
  QList<int> bound_keys(const QString& name) const;
  QStringList actions() const { return bindings_.keys(); }

  // Key press or release; auto-repeats are ignored. Returns true when a bound key changed.
  bool key_event(const QKeyEvent& event);
  // The same with explicit values (scan_code 0 when unknown).
  bool key_changed(int qt_key, quint32 scan_code, bool pressed);
  void release_all();

  bool is_pressed(const QString& name) const;
  // Strength 0..1 of the action (keys are digital: 0 or 1).
  float strength(const QString& name) const { return is_pressed(name) ? 1.0f : 0.0f; }
  // (right − left, back − forward), limited to length 1.
  QVector2D vector(const QString& negative_x, const QString& positive_x, const QString& negative_y,
                   const QString& positive_y) const;

  // The X11 scan code of a key position, 0 when not in the table.
  static quint32 x11_scan_code(int qt_key);

 private:
  // A held key is remembered by its position (the Qt key of the binding it matched).
  int position_of(int qt_key, quint32 scan_code) const;

  QHash<QString, QList<int>> bindings_;
  QSet<int> held_;
};

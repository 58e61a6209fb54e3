#pragma once
// mouse_mode: whether the mouse pointer is captured for walking (hidden, relative motion turns
// the view) or visible. One process-wide switch; the player sets it through its capture(), and
// the game window follows mode_changed (hiding and confining the pointer, or showing it).
#include <QObject>

class mouse_mode : public QObject {
  Q_OBJECT
 public:
  static mouse_mode& shared();

  bool is_captured() const { return captured_; }
  void set_captured(bool value);

 signals:
  void mode_changed(bool captured);

 private:
  bool captured_ = false;
};

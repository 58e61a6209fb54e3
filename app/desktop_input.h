#pragma once
// desktop_input: the bridge between the desktop window's keyboard and mouse and the player.
//
// - Every key press and release reaches the named input actions (walk, run, ...) before any
//   widget sees it; nothing is consumed here, so the controller's own keys still work.
// - While the player has captured the mouse (mouse_mode), the pointer is hidden and kept at the
//   centre of the window, and its movement turns the player's view; Escape releases it.
// - Focus loss and hidden windows let go of every held key, so nothing walks on by itself.
#include <QObject>
#include <QPointer>
#include <QWidget>

class world_app;

class desktop_input : public QObject {
  Q_OBJECT

 public:
  // Watches the whole application on behalf of `controller`, whose window it steers.
  explicit desktop_input(world_app* controller);
  ~desktop_input() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  // Once per frame: the captured mouse's movement turns the player's view.
  void process();

 private:
  void on_capture_changed(bool captured);
  QPoint window_centre() const;

  QPointer<world_app> controller_;
  bool captured_ = false;
};

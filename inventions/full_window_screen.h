#pragma once
// full_window_screen: the base of the inventions area's full-window screens (the solar
// playground, the 3D build screen). A child of the application controller that fills the
// window on a dark ground and follows the window's size while it is the controller's direct
// child (a screen placed inside another screen is laid out there instead).
#include <QWidget>

class QVBoxLayout;
class world_app;

class full_window_screen : public QWidget {
  Q_OBJECT

 public:
  explicit full_window_screen(world_app& app);

  world_app& app;

 protected:
  // The screen's one column, with the screens' margins and spacing.
  QVBoxLayout* make_column();
  // Fills the window now (only while the controller is the parent).
  void fill_window();

  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

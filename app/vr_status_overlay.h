#pragma once
// vr_status_overlay: the "VR status" page ("VRStatusOverlay"), which says whether OpenXR runs
// this session and, when it does not, why and what to do about it.
//
// It covers the whole controller window and takes every pointer event (nothing under it can be
// used while it shows), above the other 2D layers: a dark backdrop and, centred, the panel
// "StatusPanel" with the title "VR status", the message in a scroll area
// ("StatusMessageScroll", no horizontal scrolling) and the action row "StatusActions" with its
// "X" button, which hides the overlay. It starts hidden and lays itself out again whenever the
// window is resized.
//
//   auto* overlay = new vr_status_overlay(app);   // made by world_app::show_vr_status, once
//   overlay->show_status(xr_mode_manager::shared());
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

class world_app;
class xr_mode_manager;

class vr_status_overlay : public QWidget {
  Q_OBJECT

 public:
  static const QString TITLE;
  // "%1": the runtime's summary.
  static const QString ACTIVE;
  // "%1": why VR is not active; "%2": the mode's name.
  static const QString INACTIVE;
  static constexpr int MARGIN = 24, TOUCH_MARGIN = 16;
  static constexpr int WIDTH = 760, TOUCH_WIDTH = 640;
  static constexpr int HEIGHT = 340, TOUCH_HEIGHT = 420;

  explicit vr_status_overlay(world_app& app);

  // What the overlay says now: asks the manager whether VR is active (refresh_runtime_status),
  // and explains the runtime's state when it is not. Without a manager the game has no
  // OpenXR interface at all.
  static QString status_message(xr_mode_manager* modes);

  // Writes status_message(modes), shows the overlay, lays it out and brings it to the front.
  void show_status(xr_mode_manager* modes);
  // Centres the panel in the window (margins, sizes: the constants above).
  void layout_overlay();

  QLabel* message() const { return message_; }
  // The action row (pages opened from Settings add their "Back" here).
  QWidget* actions() const { return actions_; }
  QWidget* panel() const { return panel_; }
  QPushButton* close_button() const { return close_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool touch_ = false;
  QWidget* panel_ = nullptr;
  QLabel* message_ = nullptr;
  QWidget* actions_ = nullptr;
  QPushButton* close_ = nullptr;
};

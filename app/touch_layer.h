#pragma once
// touch_layer: the touch controls of the touch layout (the controller's `touch_controls`).
//
// A layer over the whole window that lets pointer events through to the 3D view except on its
// own controls (its mask follows them):
// - the movement pad "MovePad" (touch_pad) at the bottom left, whose axis is the player's
//   `touch_axis`; the player sitting down resets it;
// - the panel "ActionPanel" at the bottom right (`mobile_actions`, no background, growing
//   upward) holding the column "Actions": `mobile_open` ("Stand up"), then a row with
//   `mobile_sprint` ("Run", a toggle that sets the player's `touch_running`) and `mobile_camera`
//   ("Camera", first or third person), then `mobile_zoom` (an empty row, always hidden).
//
// The controller builds it once on the touch layout outside the immersive build, calls
// update_controls() every frame (which keeps what is shown in step with the activity, the walk
// mode, the seat and the open dialogs) and place() whenever the touch layout is laid out.
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <functional>

#include "app/input_routing.h"
#include "app/touch_canvas.h"

class QPushButton;
class explorer;
class touch_pad;
class world_app;

class touch_layer : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* NODE_NAME = "TouchControls";
  static constexpr int BUTTON_SIZE = 72;  // canvas units
  static constexpr int ICON_WIDTH = 32;
  static constexpr int FONT_SIZE = 20;
  static constexpr int SPACING = 8;
  static const QString STAND_TOOLTIP;
  static const QString FIRST_PERSON_TOOLTIP;
  static const QString THIRD_PERSON_TOOLTIP;

  // build_touch_controls: the layer with its pad and action panel, over the controller.
  explicit touch_layer(world_app& controller);

  touch_pad* pad = nullptr;
  QWidget* mobile_actions = nullptr;
  QPushButton* mobile_open = nullptr;
  QPushButton* mobile_sprint = nullptr;
  QPushButton* mobile_camera = nullptr;
  QWidget* mobile_zoom = nullptr;

  // The controller's ordinary button for a title and callback, shown as an icon only: marked
  // `icon_only`, no caption, the title as tooltip, the icon "assets/ui/<icon_name>.svg", at
  // least BUTTON_SIZE square, expanding horizontally, never taking the keyboard focus.
  static QPushButton* touch_button(world_app& controller, QWidget* parent, const QString& title,
                                   const QString& icon_name, std::function<void()> callback);

  // update_touch_controls, with the routing's view of the game.
  void update_controls(const input_state& state);
  // Puts the pad and the action panel at their canvas rectangles.
  void place(const touch_canvas& canvas, const QRect& pad_units, const QRect& actions_units);
  // The window lost focus: the pad lets go, and the Run toggle is released without firing.
  void focus_lost();

 private:
  explorer* player();
  void refresh_mask();

  QPointer<world_app> app_;
  QPointer<explorer> seated_source_;
  QRegion mask_;
};

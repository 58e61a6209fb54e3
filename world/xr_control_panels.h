#pragma once
// xr_control_panels: what the headset shows in front of the eyes, as tables and builders for
// the XR layer.
//
//   HUD (children of the head camera, drawn over everything): "XRInstructions", four lines of
//   help in the upper part of the view, and "XRGazeReticle", a "+" in its middle.
//   Activity panel "XRStudioControls" (under the head camera at (0, -0.28, -1.35), a dark
//   backing and a status line): in the hub MUSEUM and CAMPUS; in a studio RUN, STEP, RESET /
//   INPUT -, INPUT +, NEXT / RETURN. The biology lab has no panel (its controls stand in the
//   room).
//   Galaxy panel "XRGalaxyControls": NEXT GALAXY, TOUR, RESET / ZOOM +, ZOOM -, RETURN.
//
// Every button is a glowing face with its label; its pick entry (in the view's
// `xr_pickables`) has the action id, the title below, BUTTON_DESCRIPTION, a pick radius of 0.62
// times the button's width and no centre offset. Selecting it in XR sends the id through the
// view's `xr_studio_action`.
#include <QList>
#include <QString>
#include <QVector3D>

class camera3d;
class node3d;
class label3d;

class xr_control_panels {
 public:
  struct button_row {
    const char* id;
    const char* label;
    const char* title;
    QVector3D at;
    float width;
    const char* color;
  };
  static const QList<button_row> HUB_BUTTONS;
  static const QList<button_row> STUDIO_BUTTONS;
  static const QList<button_row> GALAXY_BUTTONS;
  static const QString BUTTON_DESCRIPTION;
  static const QString INSTRUCTIONS;
  static const QString STUDIO_STATUS;
  static const QString GALAXY_STATUS;
  static constexpr float PICK_RADIUS_PER_WIDTH = 0.62f;
  static constexpr float INSTRUCTIONS_PIXEL_SIZE = 0.0011f;
  static inline const QVector3D INSTRUCTIONS_AT{0.0f, 0.5f, -1.5f};

  // The title of an XR action id ("" when it is none).
  static QString title_of(const QString& id);

  // The two head-fixed labels under `head`.
  static void build_hud(camera3d* head);
  // A head-fixed label drawn over everything.
  static label3d* hud_label(node3d* parent, const QString& name, const QString& text,
                            const QVector3D& at, int font_size, float pixel_size,
                            const QString& color, int outline);
};

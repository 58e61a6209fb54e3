#pragma once
// mobile_layout: where the 2D layers sit on the touch layout, and at what resolution the 3D
// view renders there.
//
// Every rectangle is in canvas units (see touch_canvas: 960 x 540 or 540 x 960, expanded to the
// window's aspect ratio and scaled to it), measured from the canvas edges as the layout's
// anchors say:
//   header area   12..W-12 x 12..108 (the header itself stays hidden on the touch layout)
//   move pad      20..180 x H-180..H-20 (160 square at the bottom left)
//   transport row from the top 104, 12 from both sides
//   side panel    portrait: along the bottom, 12..W-12 x 0.58 H..H-80
//                 landscape: along the right, W-430..W-12 x 194..H-80
//   readout box   12..270 from the top 198 (portrait) or 194 (landscape) down to 0.56 H
//                 (portrait) or H-90 (landscape); it is as high as its readings, and when they
//                 need more it grows down (to the side panel in portrait, the bottom bar in
//                 landscape) and then widens toward the side panel, so no reading is cut; on a
//                 window smaller than the canvas it keeps its 258-pixel width (its text does
//                 not shrink below 18 px)
//   action panel  W-260..W-20 x H-172..H-20, growing upward
//   bottom bar    along the bottom, 12..W-12, as high as its text (it wraps and grows upward);
//                 in the hub it keeps clear of the pad and the action panel (between them in
//                 landscape, above them in portrait), so the hint is never under a control;
//                 the side panel ends above it
// The view renders at 1 / stretch_factor of its size: max(1, ceil(longer canvas side / 1280)).
#include <QRect>
#include <QSize>
#include <QString>

class world_app;

class mobile_layout {
 public:
  static constexpr int EDGE = 12;
  static constexpr int STRETCH_STEP = 1280;
  // The touch menu (top right) and the back button (top left), canvas units.
  static constexpr int MENU_WIDTH = 112;
  static constexpr int BACK_WIDTH = 64;
  static constexpr int TOP_BUTTON_HEIGHT = 72;
  static const QString HUB_HINT;
  static const QString STUDIO_HINT;

  struct plan {
    bool portrait = false;
    QRect header;
    QRect pad;
    int transport_top = 104;
    QRect sidebar;
    QRect telemetry;  // its planned place (see the growth rule above)
    QRect actions;
    // The band the bottom bar's lower edge and sides keep to (its height is its text's).
    QRect bottom_band;
    QRect menu;
    QRect back;
  };

  // The world view's stretch factor for a canvas of that size.
  static int stretch_factor(const QSize& canvas);
  // The rectangles for a canvas of that size; `portrait`: the controller is taller than wide.
  static plan for_canvas(const QSize& canvas, bool portrait, bool hub);

  // Puts every layer of the controller where the plan says (world_app::layout_mobile runs it
  // after fitting the canvas and the stretch factor; a studio whose readings changed height
  // runs it alone).
  static void place(world_app& app);
};

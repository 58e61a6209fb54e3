#pragma once
// exhibit_framing: where a studio's orbit camera puts its exhibit on the screen.
//
// The 2D layers (header, transport row, side panel, readout box, bottom bar) cover parts of the
// 3D view. Given the rectangles they leave clear, the framing finds the camera lens (a zoom and
// an off-centre shift, camera3d::lens_zoom and lens_shift) that shows the whole exhibit, as seen
// from the studio's camera preset, inside one of them, as large as it fits: the camera's place
// and the preset stay as they are, so orbiting, zooming and picking work as before.
//
//   const exhibit_framing::lens lens = exhibit_framing::fit(
//       exhibit_framing::outline({view.exhibit}, {view.star_canopy}, view_matrix),
//       fov, control_size, clear_areas);
#include <QList>
#include <QMatrix4x4>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector3D>

class node3d;

class exhibit_framing {
 public:
  struct lens {
    float zoom = 1.0f;
    QPointF shift;
  };
  // One point of an exhibit's outline in camera space, with the half size in screen pixels of
  // what is drawn around it at a constant screen size (a fixed-size label), else none.
  struct mark {
    QVector3D at;
    QSizeF half_pixels;
  };
  // Room left between the exhibit and the edge of its area, as a fraction of the area's size
  // on each side.
  static constexpr double MARGIN = 0.05;
  // How far the lens may shrink or magnify the preset's picture.
  static constexpr float MIN_ZOOM = 0.4f;
  static constexpr float MAX_ZOOM = 2.2f;

  // The view matrix of an orbit camera rig: turned by `yaw` about y and `pitch` about x around
  // `target`, `distance` metres away (as workspace::_update_camera places it).
  static QMatrix4x4 orbit_view(const QVector3D& target, float yaw, float pitch, float distance);

  // The outline of everything drawn under `roots` (not under `skip`, nor hidden), in camera
  // space of `view`: the points of each small mesh, the corners of a larger or skinned mesh's
  // box and of each label's quad (billboards face the camera), a fixed-size label's centre with
  // its size on screen.
  // A wide, flat slab at the bottom (floor, table top, base plate: at least 3 m both ways,
  // flatter than 8 % of that, its top not above the lowest point of everything else) is ground
  // and left out, so that what stands on it fills the picture.
  static QList<mark> outline(const QList<const node3d*>& roots, const QList<const node3d*>& skip,
                             const QMatrix4x4& view);

  // The lens that shows all of `outline` (camera space, vertical field of view `fov_deg`) whole
  // inside one of `areas` (pixels of a control `control` large), in the area where it comes out
  // largest. No outline or no area: the plain lens.
  static lens fit(const QList<mark>& outline, float fov_deg, const QSizeF& control,
                  const QList<QRectF>& areas);
};

/*
 * Sizes, lifts and hides the view's captions in one walk, larger fonts first. Each caption is
 * sized for its distance, then its screen rectangle is tested against those already accepted, so
 * the order of the walk decides which names stay. Without a camera or a control height nothing
 * changes.
 */
#include "world/orbit_captions.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

#include "engine/render/camera3d.h"
#include "engine/render/label3d.h"
#include "world/world_view.h"

void orbit_captions::keep_legible(world_view& view) {
  camera3d* camera = view.camera;
  const QSize control_size = view.control_size;
  if (!camera || control_size.height() < 1) return;
  const QVector3D eye = camera->world_position();
  const float tangent = std::tan(qDegreesToRadians(camera->fov) * 0.5f);
  const float zoom = camera->lens_zoom > 0.0f ? camera->lens_zoom : 1.0f;
  const QSizeF control(control_size);
  // The largest clear area comes first.
  const double room = 0.9 * (view.clear_areas.isEmpty() ? control.width() : view.clear_areas.first().width());
  QList<label3d*> order;
  for (const QPointer<label3d>& c : view.captions)
    if (c && !c->text().isEmpty()) order << c.data();
  // The stable sort keeps captions of equal font size in their list order, which settles ties.
  std::stable_sort(order.begin(), order.end(),
                   [](const label3d* a, const label3d* b) { return a->font_size() > b->font_size(); });
  QList<QRectF> taken;
  for (label3d* c : order) {
    // The built height is stored once on the label; measuring from the current position would add
    // the lift again on every call.
    if (!c->property("built_y").isValid()) c->setProperty("built_y", c->position().y());
    const float distance = (c->world_position() - eye).length();
    // With a height of 1000, a tangent of 1 and a distance of 50 this gives 10 pixels per metre,
    // so legible becomes 0.09.
    const float pixels_per_metre = float(control_size.height()) / (2.0f * distance * tangent);
    const QSize image = c->image_size();
    // An image pixel on screen at the legible share of itself.
    const float legible = LEGIBLE_FONT_SHARE / pixels_per_metre;
    const float narrow = float(room) / (float(std::max(1, image.width())) * pixels_per_metre);
    const float size = std::max(world_view::CAPTION_PIXEL_SIZE, std::min(legible, narrow));
    QVector3D at = c->position();
    at.setY(c->property("built_y").toFloat() + (size - world_view::CAPTION_PIXEL_SIZE) * image.height() * 0.5f);
    if (c->pixel_size != size || at != c->position()) {
      c->pixel_size = size;
      c->set_position(at);
    }
    const QSizeF shown = QSizeF(image) * double(size * pixels_per_metre * zoom);
    const QPointF centre = camera->unproject_position(c->world_position(), control);
    const QRectF place(centre - QPointF(shown.width(), shown.height()) * 0.5, shown);
    // A hidden caption is not added to taken, so it cannot block later ones.
    const bool crowded = std::any_of(taken.cbegin(), taken.cend(),
                                     [&place](const QRectF& t) { return t.intersects(place); });
    c->set_visible(!crowded);
    if (!crowded) taken << place;
  }
}

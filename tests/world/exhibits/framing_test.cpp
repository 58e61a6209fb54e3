// Framing a studio's exhibit in the clear parts of the view: the lens fit on small outlines, and
// the orbits' captions kept legible and apart inside the real world view.
#include <gtest/gtest.h>

#include <QPointer>
#include <cmath>

#include "engine/render/label3d.h"
#include "models/model_factory.h"
#include "world/exhibit_framing.h"
#include "world/orbit_captions.h"
#include "world/world_view.h"

namespace {

// Where a camera-space point lands on a control of `size` through a 50-degree lens.
QPointF on_screen(const QVector3D& p, const exhibit_framing::lens& lens, const QSizeF& size) {
  const double t = std::tan(25.0 * M_PI / 180.0), aspect = size.width() / size.height();
  const double x = lens.zoom * p.x() / -p.z() / (t * aspect) + lens.shift.x();
  const double y = lens.zoom * p.y() / -p.z() / t + lens.shift.y();
  return {(x + 1) * 0.5 * size.width(), (1 - y) * 0.5 * size.height()};
}

QList<exhibit_framing::mark> square(float half, float depth, QSizeF pixels = {}) {
  QList<exhibit_framing::mark> out;
  for (float x : {-half, half})
    for (float y : {-half, half}) out << exhibit_framing::mark{{x, y, -depth}, pixels};
  return out;
}

TEST(exhibit_framing, the_outline_fills_its_best_area_whole) {
  const QSizeF control(1280, 720);
  struct row {
    const char* name;
    QList<QRectF> areas;
    QRectF expected_area;
  };
  const row rows[] = {
      {"one area", {QRectF(400, 200, 480, 440)}, QRectF(400, 200, 480, 440)},
      // A square fits a square-ish area better than a flat band.
      {"the larger fit wins", {QRectF(0, 160, 880, 300), QRectF(370, 160, 510, 500)},
       QRectF(370, 160, 510, 500)},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto outline = square(1.5f, 10.0f);
    const exhibit_framing::lens lens = exhibit_framing::fit(outline, 50.0f, control, r.areas);
    QRectF seen;
    for (const auto& m : outline) seen |= QRectF(on_screen(m.at, lens, control), QSizeF(0.01, 0.01));
    EXPECT_TRUE(r.expected_area.contains(seen)) << seen.x() << "," << seen.y() << " "
                                                << seen.width() << "x" << seen.height();
    // As large as the margins allow: it touches the shrunk area on one side pair.
    const double room = std::min(r.expected_area.width(), r.expected_area.height()) *
                        (1 - 2 * exhibit_framing::MARGIN);
    EXPECT_NEAR(std::max(seen.width(), seen.height()), room, 3.0);
    EXPECT_NEAR(seen.center().x(), r.expected_area.center().x(), 1.0);
    EXPECT_NEAR(seen.center().y(), r.expected_area.center().y(), 1.0);
  }
  // Nothing to fit, or nowhere: the plain lens.
  EXPECT_EQ(exhibit_framing::fit({}, 50.0f, control, {QRectF(0, 0, 100, 100)}).zoom, 1.0f);
  EXPECT_EQ(exhibit_framing::fit(square(1, 10), 50.0f, control, {}).zoom, 1.0f);
  // Behind the camera counts for nothing; an outline too big for the area takes the widest lens.
  EXPECT_EQ(exhibit_framing::fit(square(1, -10), 50.0f, control, {QRectF(0, 0, 500, 500)}).zoom, 1.0f);
  EXPECT_EQ(exhibit_framing::fit(square(50, 10), 50.0f, control, {QRectF(0, 0, 500, 500)}).zoom,
            exhibit_framing::MIN_ZOOM);
}

TEST(exhibit_framing, marks_of_a_constant_screen_size_keep_it) {
  const QSizeF control(1280, 720);
  const QRectF area(300, 100, 600, 500);
  // Two points far apart with 100-pixel-wide boxes around them.
  const QList<exhibit_framing::mark> outline = {{{-2, 0, -10}, QSizeF(50, 10)},
                                                 {{2, 0, -10}, QSizeF(50, 10)}};
  const exhibit_framing::lens lens = exhibit_framing::fit(outline, 50.0f, control, {area});
  const double left = on_screen(outline[0].at, lens, control).x() - 50;
  const double right = on_screen(outline[1].at, lens, control).x() + 50;
  EXPECT_NEAR(right - left, area.width() * (1 - 2 * exhibit_framing::MARGIN), 1.0);
}

// The orbits from their overview: names keep a readable size on screen and never overlap; near
// the camera they keep the size they were built with.
TEST(orbit_captions, names_are_legible_from_the_overview_and_never_overlap) {
  world_view v;
  v.start();
  v.set_control_size(QSize(1280, 720));
  v.show_activity("orbits");
  v.set_clear_areas({QRectF(370, 160, 510, 500)});
  // The bodies at the model's starting alignment.
  const QVariantMap start = model_factory::make_model("orbits")->get_measurements();
  for (int i = 0; i < 60; ++i) {
    v.present(start);
    v.process(1.0 / 60.0);
  }
  const QSizeF control(1280, 720);
  const float tangent = std::tan(qDegreesToRadians(v.camera->fov) * 0.5f);
  QList<QRectF> shown;
  int hidden = 0;
  for (const QPointer<label3d>& c : v.captions) {
    if (!c) continue;
    if (!c->is_visible()) {
      ++hidden;
      continue;
    }
    const float distance = (c->world_position() - v.camera->world_position()).length();
    const float pixels = c->pixel_size * float(control.height()) * v.camera->lens_zoom /
                         (2 * distance * tangent);
    const QSizeF size = QSizeF(c->image_size()) * pixels;
    // Letters at most of their font size, unless the caption is as wide as the area allows.
    const bool as_wide_as_allowed = size.width() >= 0.8 * 510 * v.camera->lens_zoom;
    EXPECT_TRUE(pixels >= 0.8f || as_wide_as_allowed) << c->text().toStdString() << " " << pixels;
    const QPointF centre = v.camera->unproject_position(c->world_position(), control);
    const QRectF box(centre - QPointF(size.width(), size.height()) * 0.5, size);
    for (const QRectF& other : shown) EXPECT_FALSE(box.intersects(other)) << c->text().toStdString();
    shown << box;
  }
  EXPECT_GE(shown.size(), 3);
  EXPECT_GT(hidden, 0) << "the planets start in a row: some names wait";

  // Close to a body a caption is as it was built.
  v.goal_distance = 3.0f;
  v.distance = 3.0f;
  v._update_camera();
  orbit_captions::keep_legible(v);
  int near = 0;
  for (const QPointer<label3d>& c : v.captions) {
    if (!c || (c->world_position() - v.camera->world_position()).length() >= 5.0f) continue;
    ++near;
    EXPECT_FLOAT_EQ(c->pixel_size, world_view::CAPTION_PIXEL_SIZE) << c->text().toStdString();
  }
  EXPECT_GT(near, 0);
}

}  // namespace

// Real pixels from the GL renderer under Xvfb (Mesa llvmpipe), compared with tolerances.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWindow>
#include <cmath>

#include "engine/render/render.h"
#include "gltf_fixture.h"

namespace {
// A shown surface of a fixed size; grab() renders one frame and returns the widget's pixels.
template <typename surface_type = render_surface>
struct fixture {
  surface_type surface;
  camera3d* cam;
  explicit fixture(QSize size = QSize(160, 120)) {
    surface.resize(size);
    surface.show();
    QElapsedTimer t;
    t.start();
    while (!(surface.windowHandle() && surface.windowHandle()->isExposed()) && t.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(surface.windowHandle() && surface.windowHandle()->isExposed());
    world().env.background_colour = QColor(0, 0, 0);
    world().env.ambient_energy = 0;
    cam = new camera3d("cam", world().root());
    cam->set_position({0, 0, 5});
    world().set_camera(cam);
  }
  world3d& world() { return *surface.world(); }
  QImage grab(const char* shot_name) {
    QImage img = surface.grabFramebuffer();
    EXPECT_TRUE(surface.is_ready()) << surface.renderer_error().toStdString();
    // Look at the pictures: VANTOREL_SHOT_DIR=<folder> keeps every frame as a PNG.
    const QByteArray dir = qgetenv("VANTOREL_SHOT_DIR");
    if (!dir.isEmpty()) img.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString(shot_name) + ".png"));
    return img;
  }
};

QColor at(const QImage& img, double fx, double fy) {
  return img.pixelColor(int(fx * (img.width() - 1)), int(fy * (img.height() - 1)));
}

::testing::AssertionResult near_colour(const QColor& got, const QColor& want, int tol) {
  if (std::abs(got.red() - want.red()) <= tol && std::abs(got.green() - want.green()) <= tol &&
      std::abs(got.blue() - want.blue()) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.name().toStdString() << " want "
                                       << want.name().toStdString() << " (tolerance " << tol << ")";
}

// The sRGB transfer curve both ways.
float lin(int v) {
  const float c = v / 255.0f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
int enc(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  const float s = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
  return int(std::lround(255 * s));
}
} // namespace

TEST(gl_render, lit_box_has_the_expected_colour) {
  struct row {
    const char* name;
    float energy;
    float ambient;
  };
  const row rows[] = {{"full sun", 1.0f, 0.0f}, {"half sun", 0.5f, 0.0f}, {"ambient only", 0.0f, 0.5f}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    fixture f;
    auto mat = standard_material::make(QColor(200, 60, 30), 0, 1);
    new mesh_instance(primitive_mesh::box({2, 2, 2}), mat, f.world().root());
    auto* sun = new directional_light("sun", f.world().root());  // travels along -z: hits +z face
    sun->energy = r.energy;
    f.world().env.ambient_energy = r.ambient;
    const QImage img = f.grab("lit_box");
    // Lambert plus the small specular term of a fully rough surface seen head-on.
    const float spec = r.energy * 0.04f * (10.0f / 25.13f) * 0.3f;
    auto expected = [&](int c) {
      const float a = lin(c);
      return enc(a * r.energy + spec + r.ambient * (a + 0.02f));
    };
    EXPECT_TRUE(near_colour(at(img, 0.5, 0.5), QColor(expected(200), expected(60), expected(30)), 4));
    EXPECT_TRUE(near_colour(at(img, 0.02, 0.02), Qt::black, 1));  // background
  }
}

TEST(gl_render, shadow_darkens_the_floor_under_a_box) {
  fixture f;
  f.cam->set_position({0, 6, 6});
  f.cam->look_at({0, 0, 0});
  auto floor = new mesh_instance(primitive_mesh::plane(20, 20), standard_material::make(Qt::white), f.world().root());
  (void)floor;
  auto* box = new mesh_instance(primitive_mesh::box({1, 1, 1}), standard_material::make(Qt::white), f.world().root());
  box->set_position({0, 2, 0});
  auto* sun = new directional_light("sun", f.world().root());
  sun->set_rotation_euler({-float(M_PI) / 2, 0, 0});  // straight down
  sun->shadow = true;
  const QImage with = f.grab("shadow_on");
  // The floor point under the box, seen from the camera.
  const QPointF under = f.cam->unproject_position({0, 0, 0}, QSizeF(with.size()));
  const QPointF beside = f.cam->unproject_position({3, 0, 0}, QSizeF(with.size()));
  const int dark = with.pixelColor(under.toPoint()).red();
  const int lit = with.pixelColor(beside.toPoint()).red();
  EXPECT_LT(dark, 40);
  EXPECT_GT(lit, 200);
  f.world().env.shadows_enabled = false;
  const QImage without = f.grab("shadow_off");
  EXPECT_GT(without.pixelColor(under.toPoint()).red(), 200);
}

TEST(gl_render, moving_casters_are_drawn_over_the_kept_map_of_still_ones) {
  fixture f(QSize(240, 160));
  f.world().env.shadow_map_size = 512;
  f.cam->set_position({0, 9, 5});
  f.cam->look_at({0, 0, 0});
  new mesh_instance(primitive_mesh::plane(20, 20), standard_material::make(Qt::white), f.world().root());
  auto* still = new mesh_instance(primitive_mesh::box({1, 1, 1}), standard_material::make(Qt::white),
                                  f.world().root());
  still->set_position({-2.5f, 2, 0});
  // A walker-like caster: its group is marked as moving.
  auto* person = new node3d("person", f.world().root());
  person->moving_shadow_caster = true;
  person->set_position({1.5f, 2, 0});
  new mesh_instance(primitive_mesh::box({1, 1, 1}), standard_material::make(Qt::white), person);
  auto* sun = new directional_light("sun", f.world().root());
  sun->set_rotation_euler({-float(M_PI) / 2, 0, 0});  // straight down
  sun->shadow = true;
  auto red_at = [&](const QImage& img, const QVector3D& p) {
    return img.pixelColor(f.cam->unproject_position(p, QSizeF(img.size())).toPoint()).red();
  };
  const QImage first = f.grab("moving_shadow_first");
  EXPECT_EQ(f.surface.last_stats().shadow_still_redraws, 1);
  EXPECT_LT(red_at(first, {-2.5f, 0, 0}), 40);
  EXPECT_LT(red_at(first, {1.5f, 0, 0}), 40);
  EXPECT_GT(red_at(first, {3.5f, 0, 0}), 200);

  // The moving caster steps aside: its shadow follows within two frames (moving casters are
  // drawn at most every other frame), the still map is kept, and only the texels under its old
  // and new place are copied.
  person->set_position({3.5f, 2, 0});
  f.grab("moving_shadow_trailing");
  EXPECT_EQ(f.surface.last_stats().shadow_draws, 0);
  const QImage moved = f.grab("moving_shadow_moved");
  EXPECT_EQ(f.surface.last_stats().shadow_still_redraws, 0);
  EXPECT_GT(f.surface.last_stats().shadow_copied_texels, 0);
  EXPECT_LT(f.surface.last_stats().shadow_copied_texels, 512 * 512 / 4);
  EXPECT_LT(red_at(moved, {-2.5f, 0, 0}), 40);
  EXPECT_GT(red_at(moved, {1.5f, 0, 0}), 200);
  EXPECT_LT(red_at(moved, {3.5f, 0, 0}), 40);

  // A still caster that moves makes the whole map again.
  still->set_position({-2.5f, 2, -2});
  const QImage again = f.grab("moving_shadow_still_moved");
  EXPECT_EQ(f.surface.last_stats().shadow_still_redraws, 1);
  EXPECT_GT(red_at(again, {-2.5f, 0, 0}), 200);
  EXPECT_LT(red_at(again, {-2.5f, 0, -2}), 40);
  EXPECT_LT(red_at(again, {3.5f, 0, 0}), 40);

  // Nothing changed: no shadow draws at all.
  f.grab("moving_shadow_same");
  EXPECT_EQ(f.surface.last_stats().shadow_draws, 0);

  // The still map changes while the moving caster is away; when it comes back the still part
  // is copied whole from the new map, not from the one before.
  person->set_visible(false);
  still->set_position({-2.5f, 2, 0});
  f.grab("moving_shadow_away");
  person->set_visible(true);
  const QImage back = f.grab("moving_shadow_back");
  EXPECT_EQ(f.surface.last_stats().shadow_copied_texels, 512 * 512);
  EXPECT_LT(red_at(back, {-2.5f, 0, 0}), 40);
  EXPECT_GT(red_at(back, {-2.5f, 0, -2}), 200);
}

TEST(gl_render, bottom_anchored_label_stands_above_its_node) {
  fixture f(QSize(200, 160));
  auto* label = new label3d("Name\nTitle", f.world().root());
  label->set_font_size(24);
  label->set_colour(QColor(255, 255, 255));
  label->set_outline_size(0);
  label->fixed_size = true;
  label->anchor_bottom = true;
  const QImage img = f.grab("label_anchor_bottom");
  const int centre_y = int(f.cam->unproject_position({0, 0, 0}, QSizeF(img.size())).y());
  int above = 0, below = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y).red() > 128) (y <= centre_y ? above : below)++;
  EXPECT_GT(above, 100);
  EXPECT_EQ(below, 0);
}

TEST(gl_render, label_is_drawn_and_faces_the_camera) {
  fixture f(QSize(200, 100));
  auto* label = new label3d("VANTOREL", f.world().root());
  label->set_font_size(48);
  label->set_colour(QColor(255, 255, 255));
  label->set_outline_size(0);
  label->pixel_size = 0.005f;
  // Seen from the side the billboard still faces the camera.
  f.cam->set_position({1, 0, 0});
  f.cam->look_at({0, 0, 0});
  const QImage img = f.grab("label");
  int bright = 0, min_x = img.width(), max_x = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y).red() > 128) {
        ++bright;
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
      }
  EXPECT_GT(bright, 150);
  EXPECT_GT(max_x - min_x, 60);  // the word is wide on screen: it faces us
  // An empty label draws nothing.
  label->set_text(QString());
  const QImage empty = f.grab("label_empty");
  EXPECT_TRUE(near_colour(at(empty, 0.5, 0.5), Qt::black, 0));
}

TEST(gl_render, fixed_size_label_keeps_its_pixel_size) {
  fixture f(QSize(300, 150));
  auto* label = new label3d("MMMM", f.world().root());
  label->set_font_size(24);
  label->set_outline_size(0);
  label->fixed_size = true;
  auto width_on_screen = [&](float distance) {
    f.cam->set_position({0, 0, distance});
    const QImage img = f.grab("fixed_label");
    int min_x = img.width(), max_x = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, y).red() > 128) {
          min_x = std::min(min_x, x);
          max_x = std::max(max_x, x);
        }
    return max_x - min_x;
  };
  const int near_w = width_on_screen(3), far_w = width_on_screen(30);
  EXPECT_GT(near_w, 40);
  EXPECT_NEAR(near_w, far_w, 3);
}

TEST(gl_render, transparent_objects_blend_back_to_front) {
  fixture f;
  auto quad = primitive_mesh::box({2, 2, 0.01f});
  auto red = std::make_shared<standard_material>(QColor(255, 0, 0, 128));
  red->unshaded = true;
  auto blue = std::make_shared<standard_material>(QColor(0, 0, 255, 128));
  blue->unshaded = true;
  // Added front first: the renderer must still draw the far one first.
  (new mesh_instance(quad, red, f.world().root()))->set_position({0, 0, 1});
  (new mesh_instance(quad, blue, f.world().root()))->set_position({0, 0, -1});
  const QImage img = f.grab("transparent");
  // Far blue at 50 %, then near red at 50 % over it: red 128, blue 64.
  EXPECT_TRUE(near_colour(at(img, 0.5, 0.5), QColor(128, 0, 64), 4));
}

TEST(gl_render, offscreen_viewport_is_stretched_over_its_widget) {
  fixture<viewport_widget> f(QSize(320, 240));
  f.surface.set_stretch(false);
  f.surface.set_viewport_size(QSize(64, 48));
  f.world().env.background_colour = QColor(0, 255, 0);
  auto mat = standard_material::make(QColor(255, 0, 0));
  mat->unshaded = true;
  f.cam->projection = camera3d::projection_kind::orthographic;
  f.cam->size = 4;
  // A box over the middle half of the viewport's height and width.
  new mesh_instance(primitive_mesh::box({8.0f / 3.0f, 2, 1}), mat, f.world().root());
  const QImage img = f.grab("viewport");
  const qreal dpr = f.surface.devicePixelRatioF();
  EXPECT_EQ(img.size(), QSize(int(320 * dpr), int(240 * dpr)));
  EXPECT_TRUE(near_colour(at(img, 0.5, 0.5), QColor(255, 0, 0), 2));
  EXPECT_TRUE(near_colour(at(img, 0.3, 0.5), QColor(255, 0, 0), 2));
  EXPECT_TRUE(near_colour(at(img, 0.1, 0.1), QColor(0, 255, 0), 2));
  EXPECT_TRUE(near_colour(at(img, 0.9, 0.9), QColor(0, 255, 0), 2));
  // The off-screen target has the viewport's own size.
  EXPECT_EQ(f.surface.grab_render_target().size(), QSize(64, 48));
  EXPECT_NEAR(f.surface.to_viewport(QPointF(160, 120)).x(), 32.0, 1e-9);
  // Multisampled, both stretched and at the widget's own size.
  f.world().env.msaa_samples = 4;
  const QImage ms = f.grab("viewport_msaa");
  EXPECT_TRUE(near_colour(at(ms, 0.5, 0.5), QColor(255, 0, 0), 2));
  EXPECT_TRUE(near_colour(at(ms, 0.1, 0.1), QColor(0, 255, 0), 2));
  f.surface.set_stretch(true);
  const QImage own = f.grab("viewport_msaa_own_size");
  EXPECT_TRUE(near_colour(at(own, 0.5, 0.5), QColor(255, 0, 0), 2));
  EXPECT_TRUE(near_colour(at(own, 0.02, 0.02), QColor(0, 255, 0), 2));
  f.world().env.msaa_samples = 0;
  f.surface.set_stretch(false);

  // A second world alive at the same time in another viewport.
  fixture<viewport_widget> g(QSize(100, 100));
  g.world().env.background_colour = QColor(0, 0, 255);
  EXPECT_TRUE(near_colour(at(g.grab("viewport_second"), 0.5, 0.5), QColor(0, 0, 255), 1));
  EXPECT_TRUE(near_colour(at(f.grab("viewport_again"), 0.5, 0.5), QColor(255, 0, 0), 2));
}

TEST(gl_render, skinned_mesh_follows_its_bone_pose) {
  fixture f(QSize(200, 200));
  f.cam->set_position({0, 0.5f, 2.5f});
  gltf_loader::result r = gltf_loader::load_memory(gltf_fixture::skinned_quad());
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  auto* body = qobject_cast<mesh_instance*>(r.root->find_path("Armature/Body"));
  ASSERT_NE(body, nullptr);
  static_cast<standard_material*>(body->material_override.get())->unshaded = true;
  f.world().root()->add_child(r.root.release());
  auto screen = [&](const QVector3D& p, const QImage& img) {
    return img.pixelColor(f.cam->unproject_position(p, QSizeF(img.size())).toPoint());
  };
  const QImage rest = f.grab("skin_rest");
  EXPECT_GT(screen({-0.4f, 0.9f, 0}, rest).red(), 200);   // top-left of the quad
  EXPECT_LT(screen({0.9f, 0.9f, 0}, rest).red(), 20);     // right of it: background
  // Move the tip bone 0.8 m to the right: the top edge shears over.
  body->skeleton->set_bone_pose_position(1, {0.8f, 0.5f, 0});
  const QImage moved = f.grab("skin_moved");
  EXPECT_LT(screen({-0.4f, 0.9f, 0}, moved).red(), 20);
  EXPECT_GT(screen({0.9f, 0.9f, 0}, moved).red(), 200);
  EXPECT_GT(screen({0, 0.05f, 0}, moved).red(), 200);      // bottom stays with the root
}

TEST(gl_render, additive_sprite_shader_adds_instance_colour) {
  fixture f;
  f.world().env.background_colour = QColor(60, 0, 0);
  auto* field = new multi_mesh_instance("stars", f.world().root());
  field->mesh_resource = primitive_mesh::plane(1, 1);
  field->material_override = shader_material::additive_sprite(2.0f, 1.0f);
  field->set_instance_count(2);
  QMatrix4x4 big;
  big.scale(3);
  field->set_instance_transform(0, big);
  field->set_instance_colour(0, {0, 0.8f, 0, 1});
  QMatrix4x4 side;
  side.translate(2.5f, 0, 0);
  side.scale(1.5f);
  field->set_instance_transform(1, side);
  field->set_instance_colour(1, {0, 0, 1, 1});
  // Seen from above, the plane's quad would be edge-on; sprites still face the camera.
  const QImage img = f.grab("sprites");
  const QColor centre = at(img, 0.5, 0.5);
  EXPECT_NEAR(centre.red(), 60, 2);     // added to, not replaced
  EXPECT_NEAR(centre.green(), 204, 6);  // 0.8 at the centre of the glow
  const QPointF side_px = f.cam->unproject_position({2.5f, 0, 0}, QSizeF(img.size()));
  EXPECT_GT(img.pixelColor(side_px.toPoint()).blue(), 200);
  EXPECT_NEAR(at(img, 0.5, 0.02).green(), 0, 2);  // outside the glow
}

// The tone-mapping pass: the world is drawn in linear light and mapped once at the end, so
// light that adds up past 1 rolls off instead of clipping, and plain colours come out as they
// would without the pass.
TEST(gl_render, tonemap_pass_maps_the_summed_light_once) {
  auto aces = [](float x) {
    return std::clamp((x * (2.51f * x + 0.03f)) / (x * (2.43f * x + 0.59f) + 0.14f), 0.0f, 1.0f);
  };
  struct row {
    const char* name;
    environment::tonemap_kind curve;
    float exposure;
    float green;  // linear light of the sprite's centre (two copies of half of it)
    int want;     // displayed green at the centre
  };
  const row rows[] = {
      {"linear curve", environment::tonemap_kind::linear, 1.0f, 0.5f, enc(0.5f)},
      {"filmic, under white", environment::tonemap_kind::filmic, 1.0f, 0.5f, enc(aces(0.5f))},
      {"filmic, far past white", environment::tonemap_kind::filmic, 1.0f, 6.0f, enc(aces(6.0f))},
      {"filmic with exposure", environment::tonemap_kind::filmic, 0.5f, 6.0f, enc(aces(3.0f))},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    fixture f;
    f.world().env.tonemap_pass = true;
    f.world().env.tonemap = r.curve;
    f.world().env.exposure = r.exposure;
    f.world().env.background_colour = QColor(60, 0, 0);
    auto* field = new multi_mesh_instance("glow", f.world().root());
    field->mesh_resource = primitive_mesh::plane(1, 1);
    // A flat sprite: softness 0, so the centre carries the copy's colour exactly.
    field->material_override = shader_material::additive_sprite(0.0f, 1.0f);
    field->set_instance_count(2);
    QMatrix4x4 big;
    big.scale(3);
    for (int i = 0; i < 2; ++i) {
      field->set_instance_transform(i, big);
      field->set_instance_colour(i, {0, r.green / 2, 0, 1});
    }
    const QImage img = f.grab("tonemap_pass");
    const QColor centre = at(img, 0.5, 0.5);
    EXPECT_NEAR(centre.green(), r.want, 3);
    // The background goes through the same curve (exactly itself on the linear curve).
    const QColor corner = at(img, 0.02, 0.02);
    const int background = r.curve == environment::tonemap_kind::linear
                               ? 60
                               : enc(aces(lin(60) * r.exposure));
    EXPECT_NEAR(corner.red(), background, 2);
    EXPECT_NEAR(corner.green(), 0, 1);
  }
}

TEST(gl_render, tonemap_pass_keeps_standard_materials_as_they_were) {
  // Unshaded and lit colours through the linear target look as they do without it.
  QColor plain, through_pass;
  for (bool pass : {false, true}) {
    fixture f;
    f.world().env.tonemap_pass = pass;
    auto mat = standard_material::make(QColor(200, 60, 30), 0, 1);
    mat->unshaded = true;
    new mesh_instance(primitive_mesh::box({2, 2, 2}), mat, f.world().root());
    (pass ? through_pass : plain) = at(f.grab(pass ? "standard_pass" : "standard_plain"), 0.5, 0.5);
  }
  EXPECT_TRUE(near_colour(plain, QColor(200, 60, 30), 3));
  EXPECT_TRUE(near_colour(through_pass, plain, 3));
}

// Point meshes: a shader material sizes each point and shades it from gl_PointCoord.
TEST(gl_render, point_mesh_draws_sized_points) {
  fixture f;
  auto dots = std::make_shared<mesh>();
  mesh::arrays a;
  a.positions = {{-1.0f, 0, 0}, {1.0f, 0, 0}};
  a.colours = {{1, 0, 0, 1}, {0, 0, 1, 1}};
  ASSERT_TRUE(dots->set_arrays(a, mesh::primitive_kind::points));
  auto mat = std::make_shared<shader_material>(
      QStringLiteral("v_colour = a_colour; gl_PointSize = 12.0;"
                     "gl_Position = u_view_projection * (i_model * vec4(a_position, 1.0));"),
      QStringLiteral("if (gl_PointCoord.y > 0.5) discard; frag_colour = v_colour;"));
  new mesh_instance(dots, mat, f.world().root());
  const QImage img = f.grab("points");
  const QPointF left = f.cam->unproject_position({-1, 0, 0}, QSizeF(img.size()));
  const QPointF right = f.cam->unproject_position({1, 0, 0}, QSizeF(img.size()));
  EXPECT_GT(img.pixelColor((left + QPointF(3, -3)).toPoint()).red(), 200);    // 12 px wide
  EXPECT_GT(img.pixelColor((right + QPointF(-3, -3)).toPoint()).blue(), 200);
  EXPECT_LT(img.pixelColor((left + QPointF(0, 3)).toPoint()).red(), 20);      // lower half cut
  EXPECT_LT(img.pixelColor((left + QPointF(9, -3)).toPoint()).red(), 20);     // beyond its size
}

// Low-resolution materials land in their own layer, which the tone-mapping pass adds back;
// without the pass they are drawn like the rest.
TEST(gl_render, low_resolution_glow_is_added_back) {
  for (int divisor : {2, 4, 0}) {
    const bool pass = divisor > 0;
    SCOPED_TRACE(testing::Message() << "divisor " << divisor);
    fixture f(QSize(160, 120));
    f.world().env.tonemap_pass = pass;
    f.world().env.low_resolution_divisor = std::max(divisor, 1);
    f.world().env.background_colour = QColor(0, 0, 0);
    auto* field = new multi_mesh_instance("glow", f.world().root());
    field->mesh_resource = primitive_mesh::plane(1, 1);
    auto mat = shader_material::additive_sprite(0.0f, 1.0f);
    mat->low_resolution = true;
    field->material_override = mat;
    field->set_instance_count(1);
    QMatrix4x4 big;
    big.scale(3);
    field->set_instance_transform(0, big);
    field->set_instance_colour(0, {0, 0.5f, 0, 1});
    // A full-resolution sprite beside it, in the main picture.
    auto* sharp = new multi_mesh_instance("sharp", f.world().root());
    sharp->mesh_resource = primitive_mesh::plane(1, 1);
    sharp->material_override = shader_material::additive_sprite(0.0f, 1.0f);
    sharp->set_instance_count(1);
    QMatrix4x4 side;
    side.translate(2.6f, 0, 0);
    sharp->set_instance_transform(0, side);
    sharp->set_instance_colour(0, {0, 0, 0.5f, 1});
    const QImage img = f.grab(pass ? "low_layer" : "low_layer_plain");
    const int green = at(img, 0.5, 0.5).green();
    EXPECT_NEAR(green, pass ? enc(0.5f) : 128, 4);
    const QPointF blue_px = f.cam->unproject_position({2.6f, 0, 0}, QSizeF(img.size()));
    EXPECT_NEAR(img.pixelColor(blue_px.toPoint()).blue(), pass ? enc(0.5f) : 128, 4);
    EXPECT_NEAR(at(img, 0.02, 0.02).green(), 0, 1);
  }
}

TEST(gl_render, surface_survives_a_new_context_after_reparenting) {
  // Moving a GL widget into another window gives it a new context: everything is freed on the old
  // context's way out and uploaded again on the new one.
  QWidget window_a, window_b;
  window_a.resize(120, 90);
  window_b.resize(120, 90);
  auto* surface = new render_surface(&window_a);
  surface->resize(120, 90);
  world3d& w = *surface->world();
  auto* cam = new camera3d("cam", w.root());
  cam->set_position({0, 0, 3});
  auto mat = standard_material::make(QColor(0, 0, 255));
  mat->unshaded = true;
  new mesh_instance(primitive_mesh::box({1, 1, 1}), mat, w.root());
  window_a.show();
  window_b.show();
  QElapsedTimer t;
  t.start();
  while (!(window_a.windowHandle()->isExposed() && window_b.windowHandle()->isExposed()) && t.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(near_colour(at(surface->grabFramebuffer(), 0.5, 0.5), QColor(0, 0, 255), 2));
  surface->setParent(&window_b);
  surface->show();
  QApplication::processEvents();
  EXPECT_TRUE(near_colour(at(surface->grabFramebuffer(), 0.5, 0.5), QColor(0, 0, 255), 2));
  EXPECT_TRUE(surface->is_ready());
}

TEST(gl_render, procedural_sky_and_triplanar_texture) {
  fixture f(QSize(160, 160));
  environment& env = f.world().env;
  env.background = environment::background_kind::sky;
  env.sky_top = QColor(0, 0, 255);
  env.sky_horizon = QColor(255, 255, 255);
  env.ground_horizon = QColor(0, 255, 0);
  env.ground_bottom = QColor(0, 255, 0);
  env.sun_disc = false;
  f.cam->fov = 90;
  f.cam->set_position({0, 0, 0});
  f.cam->look_at({0, 1, -1});  // up 45 degrees: the top row looks straight up
  // A cube in front, textured by a red/green checker projected along the world axes.
  QImage checker(2, 2, QImage::Format_RGBA8888);
  checker.setPixelColor(0, 0, Qt::red);
  checker.setPixelColor(1, 1, Qt::red);
  checker.setPixelColor(1, 0, Qt::yellow);
  checker.setPixelColor(0, 1, Qt::yellow);
  auto mat = standard_material::make(Qt::white);
  mat->unshaded = true;
  auto tex = std::make_shared<texture>(checker);
  tex->filter = false;
  mat->albedo_texture = tex;
  mat->triplanar = true;
  mat->uv_scale = 1;
  auto* cube = new mesh_instance(primitive_mesh::box({0.5f, 0.5f, 0.5f}), mat, f.world().root());
  cube->set_position({0, 0.75f, -2.3f});
  const QImage img = f.grab("sky");
  const QColor top = at(img, 0.5, 0.0);
  EXPECT_GT(top.blue(), 200);
  EXPECT_LT(top.red(), 120);  // near the zenith: mostly the top colour
  // The cube's face shows checker texels (red or yellow), never the untextured white.
  const QPointF c = f.cam->unproject_position(cube->position() + QVector3D(0.1f, 0.1f, 0.25f), QSizeF(img.size()));
  const QColor face = img.pixelColor(c.toPoint());
  EXPECT_GT(face.red(), 200);
  EXPECT_LT(face.blue(), 40);
}

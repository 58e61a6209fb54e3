// Building the stages: what each builder leaves in the exhibit, and that rebuilding frees it.
#include <gtest/gtest.h>

#include <QPointer>
#include <functional>

#include "test_stage_host.h"
#include "engine/core/packaged_resources.h"
#include "world/circuit_stage.h"
#include "world/gallery_studios.h"
#include "world/exhibit_presenter.h"
#include "world/life_stages.h"
#include "world/mechanics_stages.h"
#include "world/planet_appearance.h"
#include "world/sky_stages.h"
#include "world/sun_surface.h"

namespace {
// Appends all descendants of `n` in depth-first order, parent before child, but not `n` itself.
// The entries are QPointers, which turn null once their node is destroyed, so the list can be held
// across a rebuild and then asked which nodes are left.
void collect(node3d* n, QList<QPointer<node3d>>& out) {
  for (node3d* c : n->children()) {
    out.append(c);
    collect(c, out);
  }
}

// Counts descendants only: an empty exhibit gives 0, and the exhibit node itself never adds one.
int count_nodes(node3d* n) {
  QList<QPointer<node3d>> all;
  collect(n, all);
  return int(all.size());
}

// Skips entries whose label has been destroyed, so the result holds only the captions that still
// exist, in the host's order.
QStringList caption_texts(const test_stage_host& h) {
  QStringList out;
  for (const auto& c : h.captions) {
    if (c) out << c->text();
  }
  return out;
}

// Tubes made by a stage: their two ends in exhibit coordinates (length along the local y axis).
struct segment {
  // `a` is the end at minus half the length, `b` the end at plus half. Which one lies further left
  // depends on how the tube is turned, so users of a segment take the minimum and maximum of the
  // two.
  QVector3D a, b;
};
// Looks only at direct children of the exhibit, because a child's position is then already in
// exhibit coordinates. A tube is recognised by its material being equal to the one the host gives
// for `colour`; this relies on the host returning an equal material each time the same colour is
// asked for.
QList<segment> tubes_of_colour(test_stage_host& h, const QString& colour) {
  QList<segment> out;
  for (node3d* c : h.exhibit->children()) {
    auto* m = qobject_cast<mesh_instance*>(c);
    if (!m || m->material_override != h.mat(colour)) continue;
    auto shape = std::dynamic_pointer_cast<primitive_mesh>(m->mesh_resource);
    if (!shape || shape->kind_of_shape() != primitive_mesh::shape::cylinder) continue;
    // A cylinder is centred on its position and runs along its own y axis, so half the height,
    // turned by the node's rotation, leads from the centre to one end and its negative to the
    // other.
    const QVector3D half = m->rotation().rotatedVector({0, shape->parameters().height / 2, 0});
    out.append({m->position() - half, m->position() + half});
  }
  return out;
}
}  // namespace

// Shows each studio twice on one host and compares the two node trees. The first tree is recorded
// from the world's root rather than from the exhibit, so nodes a stage hangs outside the exhibit
// are covered too.
TEST(exhibit_stages, every_studio_rebuild_frees_the_old_nodes) {
  const QStringList ids = {"aeronautics", "earth_science", "gears", "gravity", "orbits", "heart",
                           "molecules", "plants", "solar", "circuit", "robotics"};
  for (const QString& id : ids) {
    SCOPED_TRACE(id.toStdString());
    test_stage_host h;
    h.show(id);
    QList<QPointer<node3d>> first;
    collect(h.world->root(), first);
    const int built = int(first.size());
    const int picks = int(h.pickables.size());
    ASSERT_GE(count_nodes(h.exhibit), 3);
    h.show(id);
    int survivors = 0;
    for (const auto& p : first) {
      // A destroyed node reads as null here. Nodes directly under the root are left out of the
      // count because some of them rightly stay; the total below covers those.
      if (p && p->parent_node() != h.world->root()) ++survivors;
    }
    // Only the world's own light and camera outlive a rebuild; the exhibit and gears are new.
    EXPECT_EQ(survivors, 0);
    // An equal total catches what the survivor count skips, such as a second copy of a node placed
    // directly under the root. The pickables are compared for the same reason: entries left over
    // from the first build would raise their number.
    EXPECT_EQ(count_nodes(h.world->root()), built);
    EXPECT_EQ(int(h.pickables.size()), picks);
  }
}

// Builds the gear stage for given gear pairs and checks the disc under them, the click targets and
// the camera distance.
TEST(exhibit_stages, gear_stage_radius_and_pickables) {
  struct row {
    int driver, driven;
    bool meshed;
    float radius;
    float distance;
  };
  // With 12 and 12 the disc and the distance are the same whether meshed or not. With 80 and 80
  // the disc grows from 6.9 to 7.5 when the gears stand apart, while the distance stays 24.
  const row rows[] = {{12, 12, true, 4.5f, 8}, {12, 12, false, 4.5f, 8},
                      {80, 80, true, 6.9f, 24}, {80, 80, false, 7.5f, 24}};
  for (const row& r : rows) {
    test_stage_host h;
    h.show("gears");
    mechanics_stages::build_gears(h, r.driver, r.driven, r.meshed);
    // Must stop the test on failure, since the next lines index both entries.
    ASSERT_EQ(h.pickables.size(), 2);
    EXPECT_EQ(h.pickables[0].id, "driver");
    EXPECT_EQ(h.pickables[1].id, "driven");
    // The pick radius follows the gear's size with a margin of 0.15: 12 gives 0.63 and 80 gives
    // 3.35.
    EXPECT_FLOAT_EQ(h.pickables[1].radius, r.driven * 0.04f + 0.15f);
    EXPECT_EQ(h.gears.size(), 2);
    // Relies on the build order: the disc has to be the first child the stage adds to the exhibit.
    auto* disc = qobject_cast<mesh_instance*>(h.exhibit->children().front());
    ASSERT_TRUE(disc);
    auto shape = std::dynamic_pointer_cast<primitive_mesh>(disc->mesh_resource);
    EXPECT_NEAR(shape->parameters().top_radius, r.radius, 1e-5);
    EXPECT_FLOAT_EQ(h.goal_distance, r.distance);
    // The stage replaced the default stage: three nodes (disc, ring, caption), no canopy.
    EXPECT_EQ(h.exhibit->children().size(), 3u);
  }
}

// The scale turns metres into scene units so that the highest point of the throw lands 5 units up.
// That point is h + v²/2g for an upward throw and h otherwise, and it is never taken as less than
// 10 m.
TEST(exhibit_stages, fit_gravity_labels_follow_the_tick_index) {
  struct row {
    double h, v, g;
    double scale;
    const char* top;
  };
  // Row two: 30 + 100/19.62 is 35.1 m, so the scale is 5/35.1, about 0.142. In row three the ball
  // is thrown downward and adds no height, giving 5/30. Row four starts at 3 m but keeps the 10 m
  // scale, 5/10 = 0.5.
  const row rows[] = {{10, 0, 9.81, 0.5, "10.0 m"},
                      {30, 10, 9.81, 5.0 / (30 + 100 / 19.62), "35.1 m"},
                      {30, -10, 9.81, 5.0 / 30, "30.0 m"},
                      {3, 0, 9.81, 0.5, "10.0 m"}};
  for (const row& r : rows) {
    test_stage_host h;
    h.show("gravity");
    mechanics_stages::fit_gravity(h, r.h, r.v, r.g);
    const QStringList once = caption_texts(h);
    // Fitting again with the same values must not build on the labels the first call wrote.
    mechanics_stages::fit_gravity(h, r.h, r.v, r.g);
    EXPECT_EQ(caption_texts(h), once) << "a second fit relabels the same";
    EXPECT_NEAR(h.moving.value("height_scale").toDouble(), r.scale, 1e-9);
    EXPECT_TRUE(once.contains(r.top)) << once.join(" | ").toStdString();
    EXPECT_TRUE(once.contains("0.0 m"));
  }
  test_stage_host h;
  h.show("gravity");
  // Before any fit the labels are whole metres, "10 m" and not "10.0 m", and `height_scale` is
  // absent rather than set to a default.
  EXPECT_TRUE(caption_texts(h).contains("10 m"));
  EXPECT_FALSE(h.moving.contains("height_scale"));
}

// Checks the bodies of the orbit stage and how a body's number is turned into a selection.
TEST(exhibit_stages, orbit_stage_bodies_and_inspection) {
  test_stage_host h;
  h.show("orbits");
  EXPECT_TRUE(h.calls.contains("fit_solar_system"));
  const QStringList ids = {"sun", "mercury", "venus", "earth", "mars", "jupiter", "saturn",
                           "uranus", "neptune", "pluto", "moon"};
  for (const QString& id : ids) {
    ASSERT_TRUE(h.find_pick(id)) << id.toStdString();
  }
  // Nine, not eleven: the Sun and the Moon are pickable but are not in this map. The Moon has its
  // own entry.
  EXPECT_EQ(h.moving.value("planets").toMap().size(), 9);
  // The Moon rides in the Earth's frame.
  node3d* earth = h.node_of(h.moving.value("planets").toMap().value("earth"));
  node3d* moon = h.node_of(h.moving.value("moon"));
  ASSERT_TRUE(earth && moon);
  EXPECT_TRUE(earth->is_ancestor_of(moon));
  EXPECT_TRUE(h.find_pick("pluto")->description.contains("Dwarf planet"));
  EXPECT_TRUE(h.find_pick("earth")->description.contains("\nAppearance: "));
  EXPECT_TRUE(caption_texts(h).contains("PLUTO (DWARF)"));

  // The numbers are 1-based places in the `ids` list above: sun 1, venus 3, pluto 10, moon 11.
  const std::pair<int, const char*> picks[] = {{1, "sun"}, {3, "venus"}, {10, "pluto"},
                                               {11, "moon"}};
  for (const auto& [index, id] : picks) {
    // The log is emptied first because the comparison is with the whole list, so a selection must
    // cause exactly one call.
    h.calls.clear();
    sky_stages::inspect_orbital_body(h, index);
    EXPECT_EQ(h.calls, QStringList{QString("select:") + id});
  }
  h.calls.clear();
  // Zero is not a body; it sends the camera home.
  sky_stages::inspect_orbital_body(h, 0);
  EXPECT_EQ(h.calls, QStringList{"home_camera"});
  h.calls.clear();
  // Twelve and minus one lie just outside the range, and 3 is a valid number but in another
  // studio. The log is not cleared between the three calls, so the one check at the end covers
  // them all.
  sky_stages::inspect_orbital_body(h, 12);
  sky_stages::inspect_orbital_body(h, -1);
  h.activity = "heart";
  sky_stages::inspect_orbital_body(h, 3);
  EXPECT_TRUE(h.calls.isEmpty());
}

// Goes through all bodies that have a picture, then one that has none.
TEST(exhibit_stages, planet_surfaces_are_the_generated_pictures_or_plain_colours) {
  for (const QString& id : planet_appearance::FILES.keys()) {
    SCOPED_TRACE(id.toStdString());
    // The build draws every picture (assets/tools/planet_surfaces).
    ASSERT_FALSE(packaged_resources::find(planet_appearance::image_path(id)).isEmpty());
    auto m = planet_appearance::surface(id);
    ASSERT_TRUE(m && m->albedo_texture);
    EXPECT_EQ(m->albedo_texture->image().size(), QSize(512, 256));
    // With a picture the base colour is white; the body's own colour is used only when there is no
    // texture, as for the unknown body below.
    EXPECT_EQ(m->albedo, QColor(255, 255, 255));
    EXPECT_FLOAT_EQ(m->roughness, 0.95f);
    EXPECT_FLOAT_EQ(m->metallic, 0.0f);
    EXPECT_TRUE(planet_appearance::explanation(id).startsWith("\nAppearance: "));
    EXPECT_TRUE(planet_appearance::explanation(id).contains("procedural illustration"));
  }
  // A body without a picture gets a plain material in its colour, never a crash.
  auto unknown = planet_appearance::surface("vulcan");
  EXPECT_FALSE(unknown->albedo_texture);
  // The fallback colour is stored as bare hex digits, so the "#" has to be added before QColor can
  // read it.
  EXPECT_EQ(unknown->albedo, QColor("#" + planet_appearance::fallback_colour("vulcan")));
  EXPECT_EQ(planet_appearance::fallback_colour("mars"), "c66e4b");
  EXPECT_TRUE(planet_appearance::explanation("venus").contains("atmosphere"));
  EXPECT_TRUE(planet_appearance::explanation("neptune").contains("representative"));
}

TEST(exhibit_stages, sun_uses_the_packaged_shader_or_a_glow) {
  test_stage_host h;
  auto fallback = h.mat("f3b44f", true);
  // The packaged program is found in the build tree.
  ASSERT_FALSE(sun_surface::fragment_code().isEmpty());
  // The cast tells the two outcomes apart: the fallback is handed back as it is, while a usable
  // program gives a shader material.
  EXPECT_TRUE(std::dynamic_pointer_cast<shader_material>(sun_surface::material(fallback)));
  // A missing program leaves the Sun a plain glowing sphere.
  EXPECT_EQ(sun_surface::material_from_code("", fallback), fallback);
  // A program of nothing but white space counts as missing, and the very same fallback object is
  // returned.
  EXPECT_EQ(sun_surface::material_from_code("  \n", fallback), fallback);
}

TEST(exhibit_stages, molecules_and_the_default_for_unknown_ids) {
  struct row {
    const char* id;
    const char* name;
    const char* geometry;
    int atoms;
    int sticks;
  };
  // Carbon dioxide has two double bonds, each drawn as two sticks, hence 4 sticks for 3 atoms. An
  // unknown id and an empty one both build water.
  const row rows[] = {{"water", "Water · H₂O", "Bent · 104.5°", 3, 2},
                      {"carbon_dioxide", "Carbon dioxide · CO₂", "Linear · 180.0°", 3, 4},
                      {"methane", "Methane · CH₄", "Tetrahedral · 109.5°", 5, 4},
                      {"unobtainium", "Water · H₂O", "Bent · 104.5°", 3, 2},
                      {"", "Water · H₂O", "Bent · 104.5°", 3, 2}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.id);
    test_stage_host h;
    // The builder is called directly instead of through `show`, so the activity is set by hand.
    h.activity = "molecules";
    life_stages::build_molecule(h, r.id);
    const QStringList texts = caption_texts(h);
    EXPECT_TRUE(texts.contains(QString::fromUtf8(r.name)));
    EXPECT_TRUE(texts.contains(QString::fromUtf8(r.geometry)));
    EXPECT_EQ(h.pickables.size(), r.atoms);
    EXPECT_EQ(tubes_of_colour(h, "a5b5cd").size(), r.sticks);
  }
  test_stage_host h;
  life_stages::build_molecule(h, "water");
  // The oxygen comes first and the hydrogens after it, which is why entry 1 is checked for the
  // smaller radius.
  EXPECT_EQ(h.pickables[0].title, QString::fromUtf8("Oxygen · O"));
  EXPECT_TRUE(h.pickables[0].description.startsWith("Atomic number 8."));
  EXPECT_FLOAT_EQ(h.pickables[1].radius, 0.24f);
}

TEST(exhibit_stages, circuit_wires_break_around_resistors) {
  // Series: the top rail from (-2.7, z -1.3) to (3.2, z -1.3) breaks around x 0.1 and 2.5.
  auto top_rail = [](test_stage_host& h, float z) {
    QList<segment> out;
    for (const segment& s : tubes_of_colour(h, circuit_stage::WIRE_COLOUR)) {
      // Both ends must lie on the given z, so legs that run across from one rail to the other are
      // left out.
      if (std::abs(s.a.z() - z) < 1e-3f && std::abs(s.b.z() - z) < 1e-3f) out.append(s);
    }
    // Sorted from left to right so the ranges can be compared in order, whatever order the stage
    // built the tubes in.
    std::sort(out.begin(), out.end(),
              [](const segment& p, const segment& q) { return std::min(p.a.x(), p.b.x()) <
                                                              std::min(q.a.x(), q.b.x()); });
    return out;
  };
  auto spans = [](const QList<segment>& list) {
    QList<std::pair<float, float>> out;
    for (const segment& s : list) out.append({std::min(s.a.x(), s.b.x()), std::max(s.a.x(), s.b.x())});
    return out;
  };
  auto near_spans = [](const QList<std::pair<float, float>>& got,
                       const QList<std::pair<float, float>>& want) {
    // The size is compared first, so an empty `want` passes only when there is no wire at all on
    // that z.
    if (got.size() != want.size()) return false;
    for (int i = 0; i < got.size(); ++i) {
      if (std::abs(got[i].first - want[i].first) > 1e-4f ||
          std::abs(got[i].second - want[i].second) > 1e-4f)
        return false;
    }
    return true;
  };
  {
    test_stage_host h;
    h.show("circuit");
    EXPECT_TRUE(near_spans(spans(top_rail(h, -1.3f)),
                           {{-2.7f, -0.55f}, {0.75f, 1.85f}, {3.15f, 3.2f}}));
    // The bottom leg is two plain wires leaving the switch gap.
    EXPECT_TRUE(near_spans(spans(top_rail(h, 1.8f)), {{-2.7f, -1.0f}, {-0.2f, 3.2f}}));
    // The rail at z 0.9 exists only in the parallel layout.
    EXPECT_TRUE(near_spans(spans(top_rail(h, 0.9f)), {}));
  }
  {
    test_stage_host h;
    h.activity = "circuit";
    circuit_stage::build_circuit(h, "parallel");
    // In parallel both resistors are centred at x 1.4, one per rail, so each rail has the single
    // gap from 0.75 to 2.05.
    EXPECT_TRUE(near_spans(spans(top_rail(h, -1.3f)), {{-2.7f, 0.75f}, {2.05f, 3.2f}}));
    EXPECT_TRUE(near_spans(spans(top_rail(h, 0.9f)), {{-0.8f, 0.75f}, {2.05f, 3.2f}}));
    node3d* r2 = h.node_of(h.moving.value("r2"));
    EXPECT_EQ(r2->position(), QVector3D(1.4f, 0.1f, 0.9f));
  }
  // Legs that change z or run toward -x are one plain wire.
  test_stage_host h;
  const QList<QVector3D> centres = circuit_stage::resistor_centres("series");
  // The first wire runs along the rail but toward -x, the second keeps x and changes z. Neither is
  // broken, though both get the resistor centres, so two tubes result.
  circuit_stage::resistor_wire(h, {3.2f, 0.1f, -1.3f}, {-2.7f, 0.1f, -1.3f}, centres);
  circuit_stage::resistor_wire(h, {0.1f, 0.1f, -1.3f}, {0.1f, 0.1f, 1.0f}, centres);
  EXPECT_EQ(tubes_of_colour(h, circuit_stage::WIRE_COLOUR).size(), 2);
}

// Looks up the parts by the keys under which the stage publishes them.
TEST(exhibit_stages, solar_stage_has_all_three_appliances_and_seven_inspectables) {
  test_stage_host h;
  h.show("solar");
  for (const char* key : {"lamp", "fan", "pump", "fan_rotor", "water_drop", "battery_fill",
                          "lamp_light", "pv_caption", "battery_caption", "load_caption", "meter"}) {
    EXPECT_TRUE(h.node_of(h.moving.value(key))) << key;
  }
  EXPECT_EQ(h.moving.value("solar_routes").toList().size(), 3);
  EXPECT_EQ(h.moving.value("wires").toMap().size(), 3);
  EXPECT_EQ(h.pickables.size(), 7);
  // A newly built stage starts its clock at zero and stands still until readings say otherwise.
  EXPECT_DOUBLE_EQ(h.moving.value("solar_clock").toDouble(), 0.0);
  EXPECT_FALSE(h.moving.value("solar_running").toBool());
}

TEST(exhibit_stages, wing_is_the_packaged_model_or_a_stand_in) {
  test_stage_host h;
  h.show("aeronautics");
  node3d* wing = h.node_of(h.moving.value("wing"));
  ASSERT_TRUE(wing);
  ASSERT_EQ(wing->children().size(), 1u);
  // Asks the resources whether the wing model is there, so the test holds with and without it and
  // the child's name shows which one was used.
  const bool packaged = !packaged_resources::find(gallery_studios::WING_MODEL_PATH).isEmpty();
  EXPECT_EQ(wing->children().front()->name(),
            packaged ? "aeronautics_wing" : "aeronautics_wing_standin");
  EXPECT_TRUE(h.find_pick("test_wing"));
  // Without the file the stand-in is used: never an empty holder.
  auto* bare = new node3d("holder", h.exhibit);
  // The return value tells whether the packaged model was used; either way the holder ends up with
  // exactly one child.
  EXPECT_EQ(gallery_studios::add_wing_shape(h, bare), packaged);
  EXPECT_EQ(bare->children().size(), 1u);
}

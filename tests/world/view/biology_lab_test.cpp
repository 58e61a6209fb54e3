// The immersive biology lab as the world view builds it (headless, in XR with a simulated
// runtime): its controls and specimens, the parts the presenter moves, the boards, the spawn
// and walking in the room.
#include <gtest/gtest.h>

#include <QSet>

#include "engine/xr/simulated_xr_interface.h"
#include "engine/xr/xr_registry.h"
#include "view_host.h"
#include "world/biology_lab.h"
#include "world/xr_layer.h"

namespace {

// These are the 21 ids the lab must register. Their order does not matter because the test
// compares them as a set, but a control added to or dropped from the room has to be added or
// dropped here too.
const QStringList LAB_ACTIONS = {
    "bio_info_membrane", "bio_info_cell_wall", "bio_info_vacuole", "bio_info_nucleus",
    "bio_info_chloroplast", "bio_info_microscope", "bio_quiz_water", "bio_quiz_co2",
    "bio_quiz_light", "lab_light_down", "lab_light_up", "lab_water_down", "lab_water_up",
    "lab_co2_down", "lab_co2_up", "lab_run", "lab_water_challenge", "lab_co2_challenge",
    "lab_reset", "lab_next_lesson", "lab_return"};

// The view_host base has already started the world in the hub and placed the player before this
// constructor moves everything into XR and opens the lab.
struct lab_view : view_host {
  simulated_xr_interface runtime{nullptr, "OpenXR"};
  lab_view() {
    xr_registry::add(&runtime);
    runtime.initialize();
    view.configure_immersive_xr();
    view.show_activity("biology_lab");
    view.make_biology_lab_spawn();
  }
  // The destructor body runs before the members are destroyed, so the registry lets go of the
  // pointer while the runtime still exists.
  ~lab_view() { xr_registry::remove(&runtime); }
  // Callers use the result without a null check, so the key must name a label3d that the current
  // activity has put in `moving`.
  label3d* caption(const char* key) const {
    return qobject_cast<label3d*>(world_view::node_of(view.moving.value(key)));
  }
  // Returns the first match, or null for an unknown id. The pointer leads into view.pickables
  // itself, so it must not be kept across a change of activity or a new registration.
  const pickable_entry* entry(const QString& id) const {
    for (const pickable_entry& e : view.pickables)
      if (e.id == id) return &e;
    return nullptr;
  }
};

TEST(biology_lab, every_control_and_specimen_is_one_pick_entry) {
  lab_view h;
  QStringList ids;
  for (const pickable_entry& e : h.view.pickables) ids << e.id;
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()), QSet<QString>(LAB_ACTIONS.begin(), LAB_ACTIONS.end()));
  // The set comparison above hides repeats: with lab_run registered twice the sets would still
  // match, but the list would hold 22 ids instead of 21.
  EXPECT_EQ(ids.size(), LAB_ACTIONS.size()) << "each once";
  struct row {
    const char* id;
    const char* title;
    float radius;
  };
  // A sample of each sort of entry: buttons, quiz answers and the microscope share one pick
  // radius, while the parts of the plant cell have much smaller ones of their own.
  const row rows[] = {{"lab_light_up", "LIGHT up", 0.72f},
                      {"lab_co2_down", "CO₂ down", 0.72f},
                      {"lab_return", "Return to the museum", 0.72f},
                      {"bio_quiz_co2", "Answer: carbon dioxide", 0.72f},
                      {"bio_info_cell_wall", "Plant cell · cell wall", 0.17f},
                      {"bio_info_nucleus", "Plant cell · nucleus", 0.15f},
                      {"bio_info_microscope", "Microscope · specimen station", 0.72f}};
  for (const row& r : rows) {
    const pickable_entry* e = h.entry(r.id);
    // This has to be an ASSERT, since the next lines read through the pointer.
    ASSERT_NE(e, nullptr) << r.id;
    EXPECT_EQ(e->title, QString::fromUtf8(r.title));
    EXPECT_FLOAT_EQ(e->radius, r.radius) << r.id;
  }
  EXPECT_EQ(h.entry("lab_run")->description,
            "Point a tracked controller at this lab control and press its trigger.");
  // Buttons stand where the room's plan puts them.
  EXPECT_EQ(h.entry("lab_water_up")->node->world_position(), QVector3D(0.55f, 1.18f, -0.3f));
  EXPECT_EQ(h.entry("lab_run")->node->world_position(), QVector3D(4.9f, 1.2f, -0.3f));
  EXPECT_EQ(h.entry("bio_quiz_light")->node->world_position(), QVector3D(2.4f, 0.48f, -5.2f));
  // The lab has no floating panel; the camera goals frame the bench.
  EXPECT_TRUE(h.view.xr_pickables.isEmpty());
  EXPECT_FLOAT_EQ(h.view.goal_distance, 10.0f);
}

TEST(biology_lab, the_presenter_finds_its_parts_and_the_boards_show_lessons) {
  lab_view h;
  for (const char* key : {"light_beam", "light_lamp", "water_tank", "co2_molecule", "water", "sugar",
                          "oxygen", "lab_rate", "lab_inputs", "lab_lesson", "lab_message"})
    EXPECT_NE(world_view::node_of(h.view.moving.value(key)), nullptr) << key;
  // This key holds a list of nodes instead of a single one, so it cannot go through the loop
  // above.
  EXPECT_EQ(h.view.moving.value("co2_oxygen_atoms").toList().size(), 2);
  EXPECT_EQ(h.caption("lab_message")->text(), "SELECT A SPECIMEN OR LAB CONTROL");
  EXPECT_EQ(h.caption("lab_lesson")->text(), biology_lab::LESSONS[0]);
  struct row {
    int asked, shown;
  };
  // Lesson numbers outside the list are clamped to its ends: 9 shows the last lesson, index 4, and
  // -2 shows index 0.
  for (const row& r : {row{3, 3}, row{4, 4}, row{9, 4}, row{-2, 0}}) {
    h.view.set_biology_lab_lesson(r.asked);
    EXPECT_EQ(h.caption("lab_lesson")->text(), biology_lab::LESSONS[r.shown]) << r.asked;
  }
  h.view.set_biology_lab_message("RESET  ·  All three resources are back at 100%.");
  EXPECT_EQ(h.caption("lab_message")->text(), "RESET  ·  All three resources are back at 100%.");
  for (const QString& lesson : biology_lab::LESSONS) {
    const QStringList lines = lesson.split('\n');
    // Each lesson is a heading line and a body line. The size is asserted first because lines[0]
    // is read next.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("  ·  ")));
  }
  // The presenter keeps the props in step with the model: water at 25 % limits the rate.
  h.view.current_model_parameters = [] { return QVariantMap{{"light", 1.0}, {"water", 0.25}, {"co2", 0.0}}; };
  // With co2 at 0 the rate is 0 and co2 is the limiting input, so the molecule is hidden. The
  // `water` prop is hidden as well, although the water input still stands at 0.25.
  h.view.present({{"rate", 0.0}, {"limiting", "co2"}, {"phase", 0.3}});
  EXPECT_FALSE(world_view::node_of(h.view.moving.value("co2_molecule"))->is_visible());
  EXPECT_EQ(h.caption("lab_rate")->text(), "RELATIVE RATE · 0%\nLIMITING · CO2");
  EXPECT_FALSE(world_view::node_of(h.view.moving.value("water"))->is_visible());

  // Left for the hub, the boards are gone and their setters do nothing.
  h.view.show_activity("hub");
  h.view.set_biology_lab_lesson(2);
  h.view.set_biology_lab_message("x");
  EXPECT_FALSE(h.view.moving.contains("lab_lesson"));
}

TEST(biology_lab, a_lab_control_reports_its_action_and_its_title) {
  lab_view h;
  // Setting up the lab may already have logged signals; clearing them lets the list below be
  // compared exactly, including the order in which the lab action comes before the object text.
  h.log.clear();
  EXPECT_TRUE(h.view.select_hit(*h.entry("lab_co2_challenge")));
  EXPECT_EQ(h.log.events,
            QStringList({"lab:lab_co2_challenge",
                         "object:Set a carbon-dioxide-limited trial|Point a tracked controller at "
                         "this lab control and press its trigger."}));
  // Pressing a control must not move the visitor: the player and the XR origin both still stand at
  // the spawn set by the fixture.
  EXPECT_EQ(h.player->global_position(), xr_layer::BIOLOGY_LAB_SPAWN);
  EXPECT_EQ(h.view.xr->xr_origin->world_position(), xr_layer::BIOLOGY_LAB_SPAWN);
}

}  // namespace

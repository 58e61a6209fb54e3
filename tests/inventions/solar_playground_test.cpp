// The solar playground through the real controller (offscreen): mouse and touch on the bench,
// the frame step with its display and congratulation, ratings under a mission, saved builds,
// keys, and the screens it opens.
#include "screens_test_support.h"

#include "inventions/bench_picking.h"
#include "inventions/invention_files.h"
#include "inventions/invention_storage.h"
#include "inventions/invention_workshop.h"
#include "inventions/solar_bench_scene.h"

using namespace screens_test;
using namespace inventions_test;

namespace {

// Each test starts with the playground open and one frame run. Gestures are aimed at bench places,
// which the scene's camera turns into pixels at the moment of the call, so a point taken before a
// camera move no longer fits after it.
class solar_screen : public screens {
 protected:
  void SetUp() override {
    screens::SetUp();
    solar().open();
    frames(1);
  }
  QPointF at(const QVector3D& world) const {
    return on_surface(*solar().surface, *solar().scene->camera, world);
  }
  QPointF port(const char* id) const { return at(solar().bench.terminal_position(id)); }
  // The pose holds only the place on the bench, x and z. The aim is 0.5 above it, the height the
  // drags below use too, so a part is pressed at its body and not at its foot.
  QPointF part(const char* id) const {
    const solar_bench::pose& p = solar().bench.pose_of(id);
    return at(QVector3D(float(p.x), 0.5f, float(p.z)));
  }
  // Press and release fall on the same pixel with no move between them, so a tap on a terminal can
  // only choose it.
  void tap(const QPointF& where) const {
    press(*solar().surface, where);
    release(*solar().surface, where);
  }
  // The first tap leaves its port waiting and the second settles the pair. The same call therefore
  // joins two dots or, if their wire is already there, takes it away.
  void tap_pair(const char* a, const char* b) const {
    tap(port(a));
    tap(port(b));
  }
  // These three wires complete the circuit from an empty bench. On a bench that is already wired
  // the same taps would disconnect it again.
  void wire_all() const {
    tap_pair("panel_out", "pv_in");
    tap_pair("battery_out", "battery_in");
    tap_pair("load_in", "load_out");
  }
};

}  // namespace

TEST_F(solar_screen, it_opens_over_the_game_with_its_first_lines) {
  solar_build_playground& p = solar();
  EXPECT_TRUE(p.isVisible());
  EXPECT_EQ(p.geometry(), app().rect());
  EXPECT_EQ(p.status->text(), solar_build_playground::START_STATUS);
  EXPECT_EQ(
      p.greeting->text(),
      "Hello, Alex! Let's build together. Tap two blue dots with the same letters to join them.");
  EXPECT_EQ(p.library_path, file(invention_files::DESIGNS_TEST_MODE))
      << "test mode keeps the player's designs";
  EXPECT_FALSE(p.save_controls->isVisible());
  EXPECT_TRUE(p.surface->hasFocus());
  p.close();
  EXPECT_FALSE(p.isVisible());
}

TEST_F(solar_screen, tapping_matching_dots_wires_the_circuit_and_the_lamp_lights) {
  solar_build_playground& p = solar();
  tap(port("panel_out"));
  EXPECT_EQ(p.first_port, "panel_out");
  EXPECT_EQ(p.status->text(), "PV selected. Tap the other PV terminal to connect.");
  EXPECT_TRUE(p.drag_part.isEmpty()) << "a terminal on a part wires, it does not drag";
  tap(port("pv_in"));
  EXPECT_EQ(p.status->text(), "Connected: pv connected");
  EXPECT_TRUE(p.bench.links.value("pv_connected"));
  EXPECT_TRUE(p.scene->wires->is_visible());

  // Two dots of different wires: refused, nothing waits any more.
  tap_pair("panel_out", "battery_in");
  EXPECT_EQ(p.status->text(), solar_bench::UNSUPPORTED_PAIR);
  // A refused pair must clear the waiting port as well. If panel_out still waited, the tap on
  // battery_out that follows would be read as the second half of a pair.
  EXPECT_TRUE(p.first_port.isEmpty());

  tap_pair("battery_out", "battery_in");
  tap_pair("load_in", "load_out");
  // The third wire alone starts the model; there is no separate start step. The greeting, readings
  // and lamp are brought up to date by the frame step, hence the frames before they are checked.
  ASSERT_TRUE(p.bench.running);
  frames(3);
  EXPECT_TRUE(p.build_celebrated);
  EXPECT_EQ(
      p.greeting->text(),
      "Congratulations, Alex! You made your lamp work! You connected the parts and made it run.");
  // Only the start and the end of the line are compared, because the running time between them
  // depends on how long the frames took.
  EXPECT_TRUE(
      p.readings->text().startsWith(QString::fromUtf8("Lamp: 60.0 / 60.0 W · battery 50.0% · ")));
  EXPECT_TRUE(p.readings->text().endsWith(QString::fromUtf8(" s · Operating")));
  EXPECT_FLOAT_EQ(p.scene->lamp_light->energy, 2.0f);
  EXPECT_TRUE(p.scene->load_visuals.value("lamp")->is_visible());

  // The same pair again takes the wire away; the lamp goes dark.
  tap_pair("load_out", "load_in");
  EXPECT_EQ(p.status->text(), "Disconnected: load connected");
  frames(1);
  EXPECT_EQ(p.scene->lamp_light->energy, 0.0f);
  EXPECT_TRUE(p.readings->text().endsWith("Connect the matching dots to power it"));
}

TEST_F(solar_screen, a_press_on_a_part_drags_it_over_the_grid_and_empty_bench_orbits) {
  solar_build_playground& p = solar();
  // A port is left waiting on purpose, so that the press on the battery has something to forget.
  tap(port("panel_out"));
  ASSERT_FALSE(p.first_port.isEmpty());
  press(*p.surface, part("battery"));
  EXPECT_EQ(p.drag_part, "battery");
  EXPECT_TRUE(p.first_port.isEmpty()) << "a press off the dots forgets the waiting one";
  EXPECT_TRUE(p.selected_label->text().startsWith(
      QString::fromUtf8("Battery selected · 100.00 Wh capacity")));
  drag(*p.surface, at(QVector3D(3.6f, 0.5f, 1.1f)));
  drag(*p.surface, at(QVector3D(4.1f, 0.5f, 1.9f)));
  release(*p.surface, at(QVector3D(4.1f, 0.5f, 1.9f)));
  // The bench snaps the part to its grid: the pointer ends at (4.1, 1.9) and the battery stands at
  // (4.0, 2.0).
  EXPECT_NEAR(p.bench.pose_of("battery").x, 4.0, 1e-9);
  EXPECT_NEAR(p.bench.pose_of("battery").z, 2.0, 1e-9);
  // The scene's node has to follow the bench's pose. Its height stays 0 although the pointer was
  // aimed at 0.5.
  EXPECT_EQ(p.scene->parts.value("battery")->position(), QVector3D(4, 0, 2));
  EXPECT_TRUE(p.drag_part.isEmpty());

  // Onto the panel: the drag goes on, the part stays at its last good place.
  press(*p.surface, part("load"));
  drag(*p.surface, at(QVector3D(-3.0f, 0.5f, 0.3f)));
  EXPECT_EQ(p.bench.pose_of("load").x, 1.0);
  EXPECT_EQ(p.drag_part, "load");
  release(*p.surface, QPointF());

  const double yaw = p.yaw;
  // This pixel lies in the surface's corner, away from the parts, so the press turns the camera
  // instead of taking hold of something.
  press(*p.surface, QPointF(6, 6));
  EXPECT_TRUE(p.orbiting);
  drag(*p.surface, QPointF(56, 6));
  // Moving 50 pixels to the right, from 6 to 56, lowers the yaw by 50 times the step per pixel.
  EXPECT_NEAR(p.yaw, yaw - 50 * solar_build_playground::ORBIT_RAD_PER_PIXEL, 1e-9);
  // The move is 494 pixels down at an unchanged x, so only the pitch is pushed. It is held at its
  // limit, which is why the comparison can be exact.
  drag(*p.surface, QPointF(56, 500));
  EXPECT_EQ(p.pitch, solar_build_playground::MIN_PITCH) << "the camera stays above the bench";
  release(*p.surface, QPointF(56, 500));
  EXPECT_FALSE(p.orbiting);
  EXPECT_GT(p.scene->camera->position().y(), 0.4f);
}

TEST_F(solar_screen, the_ray_through_two_parts_drags_the_nearer_one) {
  solar_build_playground& p = solar();
  // A low camera, and the controller put just behind the load along the line of sight.
  p.pitch = solar_build_playground::MAX_PITCH;
  // The pitch was written directly, so the camera has to be placed anew before its position is
  // read for the line of sight.
  p.update_camera();
  const QVector3D load(1.0f, 0.5f, 1.5f);
  const QVector3D eye = p.scene->camera->world_position();
  QVector3D away = load - eye;
  // Dropping the height keeps the direction level. The second part then stands 1.5 further away on
  // the bench and not under it.
  away.setY(0);
  const QVector3D behind = load + away.normalized() * 1.5f;
  p.bench.place("load", {1.0, 1.5, 0.0});
  p.bench.place("controller", {behind.x(), behind.z(), 0.0});
  const QVector3D sight = (load - eye).normalized();
  // This must hold before the press means anything: if the ray missed the controller, the load
  // would be picked without a choice between two parts.
  ASSERT_LT(bench_picking::ray_distance(QVector3D(behind.x(), 0.5f, behind.z()), eye, sight), 0.65)
      << "the ray passes through both";
  press(*p.surface, at(load));
  EXPECT_EQ(p.drag_part, "load");
  release(*p.surface, at(load));
  // Seen from the other side, the controller is the nearer one.
  p.yaw = M_PI;
  p.update_camera();
  press(*p.surface, at(QVector3D(behind.x(), 0.5f, behind.z())));
  EXPECT_EQ(p.drag_part, "controller");
}

TEST_F(solar_screen, wheel_and_pinch_zoom_within_their_limits) {
  solar_build_playground& p = solar();
  wheel(*p.surface, 1);
  // One notch inwards multiplies the distance by 0.9, so the opening 13 becomes 11.7.
  EXPECT_NEAR(p.distance, 13 * 0.9, 1e-9);
  // Forty notches are more than the range can take, so the distance ends exactly on the limit. The
  // loop after it does the same inwards through zoom itself.
  for (int i = 0; i < 40; ++i) wheel(*p.surface, -1);
  EXPECT_EQ(p.distance, solar_build_playground::MAX_DISTANCE);
  for (int i = 0; i < 40; ++i) p.zoom(0.9);
  EXPECT_EQ(p.distance, solar_build_playground::MIN_DISTANCE);
  // Spreading two fingers brings the camera closer.
  p.distance = 13;
  touch(*p.surface, {{1, QEventPoint::Pressed, {300, 200}}});
  // A touch event lists every finger that is down, so the first one is sent along as stationary
  // while the second arrives.
  touch(*p.surface,
        {{1, QEventPoint::Stationary, {300, 200}}, {2, QEventPoint::Pressed, {400, 200}}});
  // The gap grows from 100 to 140 pixels. Only the direction of the zoom is checked, not its
  // amount.
  touch(*p.surface, {{1, QEventPoint::Updated, {280, 200}}, {2, QEventPoint::Updated, {420, 200}}});
  EXPECT_LT(p.distance, 13.0);
  touch(*p.surface,
        {{1, QEventPoint::Released, {280, 200}}, {2, QEventPoint::Released, {420, 200}}});
}

TEST_F(solar_screen, a_finger_drags_and_a_second_finger_puts_the_part_back) {
  solar_build_playground& p = solar();
  const QPointF start = part("battery");
  touch(*p.surface, {{1, QEventPoint::Pressed, start}});
  EXPECT_EQ(p.drag_part, "battery");
  const QPointF moved = at(QVector3D(3.0f, 0.5f, 1.5f));
  touch(*p.surface, {{1, QEventPoint::Updated, moved}});
  EXPECT_NEAR(p.bench.pose_of("battery").z, 1.5, 1e-9);
  touch(*p.surface,
        {{1, QEventPoint::Stationary, moved}, {2, QEventPoint::Pressed, moved + QPointF(80, 0)}});
  EXPECT_TRUE(p.drag_part.isEmpty());
  // The second finger cancels the drag instead of ending it: the battery returns to z -1, where it
  // stood before the touch, and not to 1.5, its last good place.
  EXPECT_EQ(p.bench.pose_of("battery").z, -1.0);
  EXPECT_EQ(p.scene->parts.value("battery")->position(), QVector3D(3, 0, -1));
  touch(*p.surface, {{1, QEventPoint::Released, moved}, {2, QEventPoint::Released, moved}});

  // Mouse copies of a touch are left alone (the touch itself came through).
  QMouseEvent copy(QEvent::MouseButtonPress, port("panel_out"), port("panel_out"),
                   port("panel_out"), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                   Qt::MouseEventSynthesizedBySystem);
  // The copy lies on a terminal, so a handler that accepted it would leave panel_out waiting in
  // first_port.
  QApplication::sendEvent(p.surface->input_widget(), &copy);
  EXPECT_TRUE(p.first_port.isEmpty());
}

TEST_F(solar_screen, the_congratulation_threshold) {
  struct celebrate_case {
    bool running;
    double delivered, demand;
    bool celebrates;
  };
  // With a demand of 60 W, 0.999 of it (59.94 W) is enough and 59.9 W is not. With no demand the
  // delivery must be above 0.001 W, so 0.001 fails and 0.0011 passes. A stopped model fails even
  // at full delivery.
  const celebrate_case cases[] = {
      {true, 60.0, 60.0, true},   {true, 0.999 * 60.0, 60.0, true}, {true, 59.9, 60.0, false},
      {false, 60.0, 60.0, false}, {true, 0.0, 0.0, false},          {true, 0.001, 0.0, false},
      {true, 0.0011, 0.0, true},
  };
  for (const celebrate_case& c : cases)
    EXPECT_EQ(solar_build_playground::celebrates(c.running, c.delivered, c.demand), c.celebrates)
        << c.running << " " << c.delivered << " / " << c.demand;
}

TEST_F(solar_screen, a_zero_demand_never_celebrates_and_a_mission_build_gets_its_own_words) {
  solar_build_playground& p = solar();
  QVariantMap idle = solar_model::DEFAULTS;
  idle.insert("load_w", 0.0);
  // The default configuration brings its connections along, so the model runs at once without any
  // taps.
  p.apply_configuration(idle);
  ASSERT_TRUE(p.bench.running);
  frames(5);
  EXPECT_FALSE(p.build_celebrated);
  EXPECT_TRUE(p.readings->text().startsWith(QString::fromUtf8("Lamp: 0.0 / 0.0 W")));

  fake_missions missions;
  missions.active = "irrigation";
  app().guided_missions = &missions;
  QVariantMap pump = solar_model::DEFAULTS;
  pump.insert("load_kind", "pump");
  // Applying a build puts the opening greeting back and lets the congratulation come once more,
  // this time in the mission's words.
  p.apply_configuration(pump);
  EXPECT_EQ(
      p.greeting->text(),
      "Hello, Alex! Let's build together. Tap two blue dots with the same letters to join them.");
  frames(2);
  EXPECT_EQ(p.greeting->text(),
            "Good work, Alex! Your water pump has power. The game is checking the full task goal.");
  EXPECT_TRUE(p.scene->water_flow->is_visible());
  EXPECT_EQ(p.scene->part_captions.value("load")->text(), "Water pump");
  EXPECT_TRUE(p.scene->load_visuals.value("pump")->is_visible());
  EXPECT_FALSE(p.scene->load_visuals.value("lamp")->is_visible());
  // Once only: the greeting stays until the build is applied again.
  p.greeting->setText("A mission note");
  frames(2);
  EXPECT_EQ(p.greeting->text(), "A mission note");
  // The application holds the address of a local object, so the pointer is cleared before that
  // object goes out of scope.
  app().guided_missions = nullptr;
}

TEST_F(solar_screen, with_the_workshop_open_the_model_waits_and_the_bench_ignores_input) {
  solar_build_playground& p = solar();
  p.apply_configuration(solar_model::DEFAULTS);
  frames(3);
  const double before = p.bench.model.elapsed;
  // The model must have moved before the workshop opens; otherwise an unchanged time would prove
  // nothing about waiting.
  ASSERT_GT(before, 0);
  auto* workshop = new fake_workshop(&app());
  app().invention_workshop = workshop;
  workshop->show();
  frames(5);
  EXPECT_EQ(p.bench.model.elapsed, before);
  tap(port("panel_out"));
  EXPECT_TRUE(p.first_port.isEmpty());
  workshop->hide();
  frames(1);
  EXPECT_GT(p.bench.model.elapsed, before);
  delete workshop;
}

TEST_F(solar_screen, rating_buttons_change_the_selected_part_unless_a_mission_fixes_it) {
  solar_build_playground& p = solar();
  p.change_rating(1);
  EXPECT_EQ(p.bench.model.parameters.value("load_w").toDouble(), 60.0) << "nothing selected";
  p.select_part("load");
  p.change_rating(1);
  // One step on the load is 5 W, from 60 to 65.
  EXPECT_EQ(p.bench.model.parameters.value("load_w").toDouble(), 65.0);
  EXPECT_TRUE(p.selected_label->text().startsWith(
      QString::fromUtf8("Lamp selected · 65.00 W power demand")));

  fake_missions missions;
  missions.active = "irrigation";
  app().guided_missions = &missions;
  p.apply_configuration(solar_model::DEFAULTS);
  frames(10);
  const double elapsed = p.bench.model.elapsed;
  p.change_rating(1);
  EXPECT_EQ(p.status->text(),
            "That value is a fixed mission condition. Change a permitted part instead.");
  EXPECT_EQ(p.bench.model.parameters.value("load_w").toDouble(), 60.0);
  EXPECT_EQ(p.bench.model.elapsed, elapsed) << "the run goes on undisturbed";
  p.select_part("panel");
  p.change_rating(-1);
  // The mission fixes the load but not the panel's rating, so this step is taken while the one on
  // the load was refused.
  EXPECT_EQ(p.bench.model.parameters.value("rated_power_w").toDouble(), 190.0);
  app().guided_missions = nullptr;
}

TEST_F(solar_screen, saved_builds_come_back_with_places_and_wires) {
  solar_build_playground& p = solar();
  p.save_build();
  EXPECT_EQ(p.status->text(), "Name your build before saving.");
  p.name_input->setText("   ");
  p.save_build();
  EXPECT_EQ(p.status->text(), "Name your build before saving.");
  EXPECT_FALSE(exists(p.library_path));

  wire_all();
  p.bench.rotate("panel");
  p.move_part("battery", QVector3D(4, 0, 2));
  p.name_input->setText("  Shed light ");
  p.save_build();
  EXPECT_EQ(p.status->text(), "Build saved with part positions and connections.");
  p.save_build();
  ASSERT_EQ(p.saved_choice->count(), 2) << "equal names are both listed";
  EXPECT_EQ(p.saved_choice->itemText(0), "Shed light");
  EXPECT_FALSE(exists(file(invention_files::DESIGNS))) << "the player's own library is not touched";
  // Places and wires are kept here as the reference, because the reset that follows clears them
  // from the bench.
  const QVariantMap layout = p.bench.layout();
  const QVariantMap wired = p.bench.design_parameters();

  p.reset_build();
  EXPECT_FALSE(p.isVisible());
  EXPECT_TRUE(p.name_input->text().isEmpty());
  p.open();
  // The flag is set by hand so that the load has something to clear. A loaded build may then be
  // congratulated anew.
  p.build_celebrated = true;
  p.saved_choice->setCurrentIndex(1);
  p.load_build();
  EXPECT_EQ(p.status->text(), "Build loaded. Correct connections power it automatically.");
  EXPECT_FALSE(p.build_celebrated);
  EXPECT_EQ(p.bench.layout(), layout);
  EXPECT_EQ(p.bench.design_parameters(), wired);
  EXPECT_TRUE(p.bench.running);
  EXPECT_EQ(p.name_input->text(), "Shed light");
  EXPECT_EQ(p.scene->parts.value("battery")->position(), QVector3D(4, 0, 2));
}

TEST_F(solar_screen, a_damaged_library_says_so_and_is_not_saved_over) {
  solar_build_playground& p = solar();
  put(p.library_path, "{ not json");
  p.refresh_saved();
  EXPECT_NE(p.status->text(), solar_build_playground::START_STATUS);
  EXPECT_EQ(p.saved_choice->count(), 0);
  const QString error = p.status->text();
  p.name_input->setText("Mine");
  p.save_build();
  // Saving repeats the reading error and writes nothing. The bytes are compared as well, since
  // even a tidy empty library would destroy what the player might still recover.
  EXPECT_EQ(p.status->text(), error);
  EXPECT_EQ(bytes_of(p.library_path), QByteArray("{ not json"));
}

TEST_F(solar_screen, escape_leaves_r_turns_and_a_field_keeps_its_keys) {
  solar_build_playground& p = solar();
  p.select_part("controller");
  // Keys go to the widget with the focus, so R reaches the bench only while the surface's input
  // widget holds it. R turns the selected part by a quarter turn.
  ASSERT_EQ(QApplication::focusWidget(), p.surface->input_widget());
  key(Qt::Key_R);
  EXPECT_DOUBLE_EQ(p.bench.pose_of("controller").yaw, M_PI / 2);
  // The save controls are hidden when the playground opens, and a hidden field cannot take the
  // focus.
  p.save_controls->show();
  p.name_input->setFocus();
  controller_test::fixture::settle();
  ASSERT_TRUE(p.name_input->hasFocus());
  key(Qt::Key_R);
  EXPECT_EQ(p.name_input->text(), "r");
  EXPECT_DOUBLE_EQ(p.bench.pose_of("controller").yaw, M_PI / 2) << "typing is no turn";
  key(Qt::Key_Escape);
  EXPECT_TRUE(p.isVisible()) << "Escape in the name field only leaves the field";
  EXPECT_FALSE(p.name_input->hasFocus());
  key(Qt::Key_Escape);
  EXPECT_FALSE(p.isVisible());
}

TEST_F(solar_screen, missions_and_journal_open_what_exists) {
  solar_build_playground& p = solar();
  // The game's workshop: on the solar kind with this build, at its Missions tab.
  wire_all();
  p.show_research();
  invention_workshop& real = *invention_workshop::of(app());
  ASSERT_TRUE(real.isVisible());
  EXPECT_EQ(real.kind, "solar");
  EXPECT_EQ(real.read_editors(), p.design_parameters());
  EXPECT_EQ(real.tabs->currentIndex(), int(invention_workshop::MISSIONS_TAB));
  real.hide_dialog();
  // Without a workshop it says so.
  app().invention_workshop = nullptr;
  p.show_research();
  EXPECT_EQ(p.status->text(), solar_build_playground::NOT_AVAILABLE);
  fake_workshop workshop;
  app().invention_workshop = &workshop;
  p.show_research();
  ASSERT_EQ(workshop.opened.size(), 1);
  EXPECT_EQ(workshop.opened[0], p.design_parameters());
  fake_missions missions;
  missions.active = "cloudy_lights";
  app().guided_missions = &missions;
  // With an active mission the request goes to the guided missions. The workshop's count stays at
  // 1, so it was not opened a second time.
  p.show_research();
  EXPECT_EQ(missions.shown, 1);
  EXPECT_EQ(workshop.opened.size(), 1);
  app().guided_missions = nullptr;
  app().invention_workshop = nullptr;
}

TEST_F(solar_screen, reopening_a_closed_wired_build_goes_on_without_a_restart) {
  solar_build_playground& p = solar();
  wire_all();
  frames(30);
  const double elapsed = p.bench.model.elapsed;
  ASSERT_GT(elapsed, 0.3);
  p.close();
  EXPECT_FALSE(p.bench.running);
  EXPECT_TRUE(p.bench.model.paused);
  // Frames run while the playground is closed and must not advance the model. The time is
  // therefore compared exactly after reopening.
  frames(10);
  p.open();
  EXPECT_TRUE(p.bench.running);
  EXPECT_EQ(p.bench.model.elapsed, elapsed);
  EXPECT_EQ(
      p.greeting->text(),
      "Congratulations, Alex! You made your lamp work! You connected the parts and made it run.")
      << "a celebrated build keeps its greeting";
}

// The 3D build screen through the real controller (offscreen): the pedestal opens it, pieces are
// dragged onto their targets, the LED program runs in the frame step, formulas drive the car or
// stack the tower, modes keep their drafts, the build copy, and the hosted solar playground.
#include "screens_test_support.h"

#include <QPlainTextEdit>

#include "engine/core/user_data.h"
#include "inventions/build_bench_scene.h"
#include "inventions/build_copy.h"
#include "inventions/build_draft.h"
#include "inventions/formula_builder.h"
#include "inventions/invention_files.h"
#include "inventions/led_program.h"

using namespace screens_test;
using namespace inventions_test;

namespace {

// Each test starts with the screen already opened through the controller and one frame run, so the
// bodies begin in the car mode.
class build_screen : public screens {
 protected:
  void SetUp() override {
    screens::SetUp();
    app().enter_activity("build_workshop");
    frames(1);
  }
  QPointF at(const QVector3D& world) const {
    // The scene's own camera does the projection, so a test can name bench points in metres and
    // still go through the real mouse path.
    return on_surface(*build().surface, *build().scene->camera, world);
  }
  // Drags a piece with the mouse from where it is to a bench point.
  void drag_piece(const QString& id, const QVector3D& to) const {
    const bench_surface& s = *build().surface;
    // The press uses the piece's present place, so a piece can be dragged again after it was
    // dropped elsewhere. A screen point stands for a whole ray, so callers give the goal at the
    // piece's target height (Body at 0.65, Motor at 1); at another height the ray would meet the
    // bench at another place.
    press(s, at(build().kit.position(id)));
    drag(s, at(to));
    release(s, at(to));
  }
  QVector3D target_of(const QString& id) const {
    for (const build_kit::piece& p : build().kit.pieces())
      if (p.id == id) return p.target;
    // An unknown id gives the origin and no failure, so a misspelt id would quietly drag towards
    // the middle of the bench.
    return {};
  }
};

}  // namespace

TEST_F(build_screen, the_pedestal_opens_it_in_the_car_mode) {
  build_workshop& b = build();
  EXPECT_TRUE(b.isVisible());
  EXPECT_EQ(b.geometry(), app().rect());
  EXPECT_EQ(b.mode, "car");
  EXPECT_EQ(b.greeting->text(), "Hello, Alex! Let's create something.");
  EXPECT_TRUE(b.message->text().startsWith("Drag each piece onto its see-through matching shape."));
  // The scene must hold one node for each of the kit's seven car pieces.
  EXPECT_EQ(b.scene->pieces.size(), 7);
  EXPECT_NE(b.scene->assembly->find_child("Target_Body"), nullptr);
  EXPECT_FALSE(b.next_task_button->isVisible());
  EXPECT_FALSE(b.retry_task_button->isVisible());
  EXPECT_EQ(b.storage_path, file(invention_files::BUILD_COPY_TEST_MODE));
  b.close();
  EXPECT_FALSE(b.isVisible());
}

TEST_F(build_screen, pieces_dragged_onto_their_shapes_snap_and_the_car_drives) {
  build_workshop& b = build();
  // Dropped 0.7 m off, the body waits where it is put; 0.3 m off, it snaps.
  drag_piece("Body", QVector3D(0.7f, 0.65f, 0));
  EXPECT_FALSE(b.kit.fitted("Body"));
  // The position has gone to the screen and back, so a loose piece is compared within 2 cm. A
  // snapped one is set to its target and is compared exactly.
  EXPECT_NEAR(b.kit.position("Body").x(), 0.7f, 0.02f);
  EXPECT_FLOAT_EQ(b.kit.position("Body").y(), 0.65f) << "at its target's height";
  drag_piece("Body", QVector3D(0.3f, 0.65f, 0.1f));
  EXPECT_TRUE(b.kit.fitted("Body"));
  EXPECT_EQ(b.scene->pieces.value("Body")->position(), QVector3D(0, 0.65f, 0));

  // A press far from every piece drags nothing.
  press(*b.surface, QPointF(3, 3));
  // This holds the id of the piece in hand and is empty when nothing is held.
  EXPECT_TRUE(b.dragging.isEmpty());
  release(*b.surface, QPointF(3, 3));

  const QStringList rest = {"Wheel_-1_-0.85", "Wheel_-1_0.85", "Wheel_1_-0.85",
                            "Wheel_1_0.85",   "Motor",         "Battery"};
  // The offset is about 0.28 m in the plane, within the 0.65 m snapping distance. The Body is
  // already fitted, so the last of these drags completes the car.
  for (const QString& id : rest) drag_piece(id, target_of(id) + QVector3D(0.2f, 0, 0.2f));
  ASSERT_TRUE(b.complete());
  EXPECT_EQ(b.greeting->text(), "Congratulations, Alex! You built a car that drives!");
  EXPECT_EQ(b.message->text(), "Your car is driving! The battery powers the motor and wheels.");
  EXPECT_FALSE(b.scene->assembly->find_child("Target_Body")->is_visible());

  // Complete: nothing moves by hand, the car drives to and fro.
  press(*b.surface, at(b.kit.position("Motor")));
  EXPECT_TRUE(b.dragging.isEmpty());
  frames(60);
  // The car swings at most 1.7 m to either side, and its place comes from the screen's clock
  // alone, so the expected value can be worked out from the same clock.
  EXPECT_NEAR(b.scene->assembly->position().z(), std::sin(0.7 * b.clock) * 1.7, 1e-4);
  // Rules out a clock that never ran: at 0 the sine is 0 as well, and the check above would pass
  // with a car standing still.
  EXPECT_NE(b.scene->assembly->position().z(), 0.0f);
}

TEST_F(build_screen, the_house_snaps_together_too) {
  build_workshop& b = build();
  b.choose("building");
  EXPECT_EQ(b.scene->pieces.size(), 6);
  // Each piece is dropped right on its target, and the sixth one completes the house.
  for (const build_kit::piece& p : b.kit.pieces()) drag_piece(p.id, p.target);
  ASSERT_TRUE(b.complete());
  EXPECT_EQ(b.greeting->text(), "Congratulations, Alex! You built a house!");
  EXPECT_EQ(b.message->text(),
            "Your house is built! The foundation, posts and roof work together.");
}

TEST_F(build_screen, leaving_a_mode_keeps_its_state_and_start_again_forgets_it) {
  build_workshop& b = build();
  drag_piece("Motor", QVector3D(2, 1, 1));
  // Read from the kit and not taken from the drag's goal, since the pointer path is only accurate
  // to a small distance and the checks below are exact.
  const QVector3D moved = b.kit.position("Motor");
  b.choose("coding");
  b.code->setPlainText("digitalWrite(13, HIGH);");
  b.choose("car");
  EXPECT_EQ(b.kit.position("Motor"), moved);
  // The kit and the drawn node each hold a position, so both have to be restored when the mode
  // comes back.
  EXPECT_EQ(b.scene->pieces.value("Motor")->position(), moved);
  b.choose("coding");
  EXPECT_EQ(b.code->toPlainText(), "digitalWrite(13, HIGH);");
  b.choose("car");
  b.restart();
  EXPECT_EQ(b.kit.position("Motor"), QVector3D(-1.5f, 1, 2.8f));
  // Starting again drops the draft of the mode in use only; the other modes keep theirs.
  EXPECT_FALSE(b.drafts.contains("car"));
  EXPECT_TRUE(b.drafts.contains("coding"));
}

TEST_F(build_screen, the_led_follows_the_program_frame_by_frame) {
  build_workshop& b = build();
  b.choose("coding");
  ASSERT_NE(b.scene->led, nullptr);
  EXPECT_EQ(b.message->text(), led_program::RUNNING);
  // Choosing the mode only prepares the program. Its first command runs in the next frame step, so
  // the light is still off here.
  EXPECT_FALSE(b.scene->led->is_visible());
  // A step of 1/64 s is exact in binary, so 32 of them add up to exactly 0.5 s. The first frame
  // switches the light on, the next 32 pass during the wait, and the one after that switches it
  // off. A step such as 0.1 would leave the turning point to rounding.
  frames(1, 1.0 / 64);
  EXPECT_TRUE(b.scene->led->is_visible());
  frames(32, 1.0 / 64);
  EXPECT_TRUE(b.scene->led->is_visible()) << "the half-second wait";
  frames(1, 1.0 / 64);
  EXPECT_FALSE(b.scene->led->is_visible());

  // A line of neither form voids the program and switches the light off.
  b.code->setPlainText("digitalWrite(13, HIGH);");
  frames(1);
  EXPECT_TRUE(b.scene->led->is_visible());
  b.code->setPlainText("digitalWrite(13, HIGH);\nblink()");
  // No frame runs between the edit and these checks: the text is judged as it changes, and the
  // light goes out at once.
  EXPECT_EQ(b.message->text(), led_program::VOIDED);
  EXPECT_FALSE(b.scene->led->is_visible());
  frames(5);
  EXPECT_FALSE(b.scene->led->is_visible());
  // One character over the limit of 2000 that the draft check has for code as well.
  b.code->setPlainText(QString(2001, 'x'));
  EXPECT_EQ(b.message->text(), led_program::TOO_LONG);
  // Comments only: the message says it runs, the light stays as it is.
  b.code->setPlainText("digitalWrite(13, HIGH);");
  frames(1);
  b.code->setPlainText("// nothing\n\n");
  frames(3);
  EXPECT_EQ(b.message->text(), led_program::RUNNING);
  EXPECT_TRUE(b.scene->led->is_visible());
}

TEST_F(build_screen, formulas_drive_the_car_and_stack_the_tower) {
  build_workshop& b = build();
  b.choose("formulas");
  EXPECT_EQ(b.formula->text(), "speed * time");
  EXPECT_EQ(b.message->text(),
            "speed * time = 6.00 metres. The small car shows your distance on a scaled track.");
  // Enough frames for the car to finish its way: from -3, 6 m on, it stops at 3.
  frames(200);
  EXPECT_NEAR(b.scene->assembly->position().z(), 3.0f, 1e-5) << "6 m from the start at -3";

  b.speed->setValue(10);
  b.duration->setValue(10);
  // 10 * 10 = 100 is still accepted, while the + 1 below makes 101, which is out of range. The
  // car's way is capped at 6 m, so it stops at 3 again.
  EXPECT_EQ(b.formula_value, 100.0);
  frames(200);
  EXPECT_NEAR(b.scene->assembly->position().z(), 3.0f, 1e-5) << "at most 6 m";
  b.formula->setText("speed * time + 1");
  EXPECT_EQ(b.message->text(), formula_builder::OUT_OF_RANGE);
  EXPECT_EQ(b.formula_value, 100.0) << "the last accepted result stays";
  // Text that is no arithmetic gets a message of its own, different from the one for a result out
  // of range.
  b.formula->setText("OS.execute(\"ls\")");
  EXPECT_EQ(b.message->text(), formula_builder::NOT_A_NUMBER);

  b.formula_kind->setCurrentIndex(1);
  // Switching the kind also puts in that kind's own starting formula, so whatever was typed for
  // the other kind is replaced.
  EXPECT_EQ(b.formula->text(), "2 + 3");
  EXPECT_EQ(b.message->text(), "2 + 3 = 5.00. Built 5 floors (whole floors only, up to 10).");
  // Floors are numbered from 0, so five floors are Floor0 to Floor4, and Floor5 must not exist.
  EXPECT_NE(b.scene->assembly->find_child("Floor4"), nullptr);
  EXPECT_EQ(b.scene->assembly->find_child("Floor5"), nullptr);
  b.formula->setText("12");
  // 12 is cut to 10 floors, which makes Floor9 the last.
  EXPECT_NE(b.scene->assembly->find_child("Floor9"), nullptr);
  EXPECT_EQ(b.scene->assembly->find_child("Floor10"), nullptr);
  b.formula->setText("0.5");
  // 0.5 is rounded down to no floor at all, not up to one.
  EXPECT_EQ(b.scene->assembly->find_child("Floor0"), nullptr);
}

TEST_F(build_screen, a_copy_saved_in_the_car_mode_loads_into_the_car_mode) {
  build_workshop& b = build();
  drag_piece("Battery", QVector3D(2, 1, 2));
  // The exact place after the drag, to be compared with what the load brings back.
  const QVector3D copied = b.kit.position("Battery");
  b.save_build();
  EXPECT_EQ(b.message->text(), build_copy::SAVED);
  ASSERT_TRUE(exists(b.storage_path));
  EXPECT_FALSE(exists(file(invention_files::BUILD_COPY))) << "test mode has its own copy";

  // The load starts from another mode, so it has to switch to the car by itself and first put the
  // typed code away as the coding mode's draft.
  b.choose("coding");
  b.code->setPlainText("delay(100);");
  b.load_build();
  EXPECT_EQ(b.mode, "car");
  EXPECT_EQ(b.kit.position("Battery"), copied);
  // The coding mode keeps what was typed before the load.
  EXPECT_EQ(b.drafts.value("coding").toMap().value("code").toString(), "delay(100);");
  b.choose("coding");
  EXPECT_EQ(b.code->toPlainText(), "delay(100);");
}

TEST_F(build_screen, damaged_copies_say_so_and_leave_the_screen_as_it_was) {
  build_workshop& b = build();
  struct copy_case {
    const char* name;
    QByteArray contents;  // empty: no file
    QString message;
  };
  // The messages come from two stages. A missing or unreadable file is reported by the loading of
  // the copy; an object that parses but holds a bad mode, coordinate or formula kind is reported
  // by the draft check.
  const copy_case cases[] = {
      {"no copy", "", build_copy::NOTHING_SAVED},
      {"not JSON", "{\"mode\":", build_copy::UNREADABLE},
      {"a list", "[]", build_copy::UNREADABLE},
      {"the solar mode", "{\"mode\":\"solar\",\"layout\":{}}", build_draft::INVALID},
      {"beyond the bench", "{\"mode\":\"car\",\"layout\":{\"Body\":[10.5,0,0]}}",
       build_draft::INVALID},
      {"a bad formula kind",
       "{\"mode\":\"formulas\",\"layout\":{},\"formula_kind\":3,\"speed\":1,\"time\":1}",
       build_draft::INVALID},
  };
  // The screen waits in a mode and with a text that none of the copies contain, so a load that
  // changed even part of it would be noticed.
  b.choose("coding");
  b.code->setPlainText("delay(5);");
  for (const copy_case& c : cases) {
    // Without this, a row that writes no file would read whatever was left at the path.
    QFile::remove(b.storage_path);
    if (!c.contents.isEmpty()) put(b.storage_path, c.contents);
    b.load_build();
    EXPECT_EQ(b.message->text(), c.message) << c.name;
    EXPECT_EQ(b.mode, "coding") << c.name;
    EXPECT_EQ(b.code->toPlainText(), "delay(5);") << c.name;
  }
}

TEST_F(build_screen, drafts_from_the_record_are_checked_before_the_screen_changes) {
  build_workshop& b = build();
  b.choose("coding");
  b.code->setPlainText("delay(5);");
  EXPECT_FALSE(b.apply_build(
      QVariantMap{{"mode", "car"}, {"layout", QVariantMap{{"Body", QVariantList{1, 2}}}}}));
  // Only the speed is wrong here: 11 is above the limit of 10. One bad field is enough to refuse
  // the whole draft, so the mode stays as it was.
  EXPECT_FALSE(b.apply_build(QVariantMap{{"mode", "formulas"},
                                         {"layout", QVariantMap{}},
                                         {"formula_kind", 0},
                                         {"speed", 11},
                                         {"time", 1}}));
  EXPECT_EQ(b.mode, "coding");
  EXPECT_EQ(b.code->toPlainText(), "delay(5);");
  EXPECT_FALSE(b.apply_build(QVariantMap{{"mode", "rocket"}}));
  EXPECT_EQ(b.message->text(), build_draft::INVALID);

  // A valid formula draft, numbers written whole.
  EXPECT_TRUE(b.apply_build(QVariantMap{{"mode", "formulas"},
                                        {"layout", QVariantMap{}},
                                        {"formula", "speed + time"},
                                        {"formula_kind", 1},
                                        {"speed", 4},
                                        {"time", 3}}));
  EXPECT_EQ(b.formula_kind->currentIndex(), 1);
  // Picking kind 1 by hand puts in "2 + 3", so the draft's own formula has to win over that
  // default. With 4 and 3 the result is 7.
  EXPECT_EQ(b.formula->text(), "speed + time");
  EXPECT_EQ(b.formula_value, 7.0);

  // A kept draft the screen cannot take: the mode starts fresh instead of doing nothing.
  b.drafts.insert("car", QVariantMap{{"mode", "car"}, {"layout", QVariantList{}}});
  b.choose("car");
  EXPECT_EQ(b.mode, "car");
  EXPECT_EQ(b.kit.position("Body"), QVector3D(-4.5f, 0.65f, -2.8f));
}

TEST_F(build_screen, the_solar_mode_hosts_the_playground_and_gives_it_back) {
  build_workshop& b = build();
  solar_build_playground& p = solar();
  b.choose("solar");
  ASSERT_TRUE(b.holds_solar());
  EXPECT_TRUE(p.embedded);
  EXPECT_TRUE(p.isVisible());
  // The playground takes the place of the bench. Its own toolbar, status and greeting are hidden,
  // since the build screen shows these lines itself.
  EXPECT_FALSE(b.surface->isVisible());
  EXPECT_FALSE(p.toolbar->isVisible());
  EXPECT_FALSE(p.status->isVisible());
  EXPECT_FALSE(p.greeting->isVisible());
  EXPECT_EQ(b.message->text(),
            "Join matching blue dots. The device starts automatically. You are still in 3D Build.");
  p.connect_ports("panel_out", "pv_in");
  // The playground's news is read from the build screen's message after a frame has run.
  frames(1);
  EXPECT_EQ(b.message->text(), "Connected: pv connected");
  EXPECT_EQ(b.greeting->text(), p.greeting->text());

  // Escape inside the playground closes the whole screen, which gives the playground back.
  p.surface->setFocus();
  controller_test::fixture::settle();
  key(Qt::Key_Escape);
  EXPECT_FALSE(b.isVisible());
  EXPECT_FALSE(p.isVisible());
  // Giving back means all of this together: the controller is the parent again, the embedded flag
  // is off and the size is the full window, so the playground can be opened on its own afterwards.
  EXPECT_EQ(p.parentWidget(), &app());
  EXPECT_FALSE(p.embedded);
  EXPECT_EQ(p.geometry(), app().rect());

  // Opening again in the solar mode takes it back in.
  b.open();
  EXPECT_TRUE(b.holds_solar());
  EXPECT_TRUE(p.isVisible());
  // The wiring belongs to the playground's bench, so closing and reopening the host does not touch
  // it.
  EXPECT_TRUE(p.bench.links.value("pv_connected")) << "the playground keeps its build";

  // Leaving the mode gives it back, hidden.
  b.choose("car");
  EXPECT_FALSE(b.holds_solar());
  EXPECT_FALSE(p.isVisible());
  EXPECT_TRUE(b.surface->isVisible());
}

TEST_F(build_screen, save_and_load_in_the_solar_mode_use_the_playgrounds_designs) {
  build_workshop& b = build();
  solar_build_playground& p = solar();
  b.choose("solar");
  b.load_build();
  EXPECT_TRUE(p.saved.isEmpty()) << "nothing saved yet: the list is only read";
  b.save_build();
  ASSERT_EQ(p.saved.size(), 1);
  // No name was typed, so the design gets this default one.
  EXPECT_EQ(p.saved[0].toMap().value("name").toString(), "Solar build");
  p.connect_ports("panel_out", "pv_in");
  p.name_input->setText("Second");
  b.save_build();
  // Empties the bench before the load, so the name and the link found below can only come from the
  // saved design. The first design had no link, which tells the two apart.
  p.reset_build();
  p.open();
  b.load_build();
  EXPECT_EQ(p.name_input->text(), "Second") << "the newest";
  EXPECT_TRUE(p.bench.links.value("pv_connected"));
}

TEST_F(build_screen, start_again_in_the_solar_mode_resets_the_bench_and_keeps_it_open) {
  build_workshop& b = build();
  solar_build_playground& p = solar();
  b.choose("solar");
  p.connect_ports("panel_out", "pv_in");
  b.restart();
  // Starting again must not hand the playground back: it stays hosted and visible, and only its
  // wiring goes.
  EXPECT_TRUE(p.isVisible());
  EXPECT_TRUE(b.holds_solar());
  EXPECT_FALSE(p.bench.links.value("pv_connected"));
}

TEST_F(build_screen, mission_buttons_and_lines_of_a_solar_task) {
  build_workshop& b = build();
  fake_missions missions;
  app().guided_missions = &missions;
  missions.active = "cloudy_lights";
  // The buttons follow the missions in the frame step, so every change to the fake needs a frame
  // before it can be checked.
  frames(1);
  EXPECT_FALSE(b.retry_task_button->isVisible()) << "only in the solar mode";
  b.choose("solar");
  frames(1);
  EXPECT_TRUE(b.retry_task_button->isVisible());
  EXPECT_FALSE(b.next_task_button->isVisible());
  EXPECT_EQ(b.message->text(), missions.progress);
  missions.active.clear();
  // With no task active, the last completed one decides. As a solar task it offers both the next
  // task and another try.
  missions.completed = "irrigation";
  frames(1);
  EXPECT_TRUE(b.next_task_button->isVisible());
  EXPECT_TRUE(b.retry_task_button->isVisible());
  b.next_task_button->click();
  EXPECT_EQ(missions.next, 1);
  missions.completed = "safe_lamp";
  frames(1);
  EXPECT_FALSE(b.next_task_button->isVisible()) << "the last one done was no solar task";
  EXPECT_FALSE(b.retry_task_button->isVisible());
  // The completed task is still the lamp, so a failed solar task is enough by itself to bring the
  // retry button back.
  missions.failed = "irrigation";
  frames(1);
  EXPECT_TRUE(b.retry_task_button->isVisible());
  b.retry_task_button->click();
  EXPECT_EQ(missions.retried, 1);
  // The fake is a local of this test, so the controller must let go of it before it is destroyed,
  // or it would keep a dangling pointer.
  app().guided_missions = nullptr;
}

TEST_F(build_screen, a_restore_in_the_solar_mode_keeps_the_car_draft_and_reattaches) {
  build_workshop& b = build();
  b.close();
  const QVariantMap car = {{"mode", "car"},
                           {"layout", QVariantMap{{"Motor", QVariantList{2.0, 1.0, 1.0}}}}};
  b.restore_drafts({{"mode", "solar"}, {"drafts", QVariantMap{{"car", car}}}});
  EXPECT_EQ(b.mode, "solar");
  EXPECT_FALSE(b.holds_solar()) << "the hidden screen does not take the playground yet";
  // The car draft is only kept while the mode is solar, and it has to come out of the snapshot as
  // it went in, or the next autosave would lose it.
  EXPECT_EQ(b.autosave_snapshot().value("drafts").toMap().value("car"), car);
  b.open();
  EXPECT_TRUE(b.holds_solar());
  b.choose("car");
  EXPECT_EQ(b.kit.position("Motor"), QVector3D(2, 1, 1));

  // A recorded mode with no usable draft: the car mode takes its recorded state.
  b.close();
  // The coding draft is unusable because it has no layout; missing code alone would be accepted.
  // The fallback is the car mode with its recorded draft, so the Motor is at its recorded place
  // and not at its start.
  b.restore_drafts(
      {{"mode", "coding"},
       {"drafts", QVariantMap{{"car", car}, {"coding", QVariantMap{{"mode", "coding"}}}}}});
  EXPECT_EQ(b.mode, "car");
  EXPECT_EQ(b.kit.position("Motor"), QVector3D(2, 1, 1));
  // No drafts record: nothing happens.
  b.restore_drafts({{"mode", "coding"}, {"drafts", "none"}});
  EXPECT_EQ(b.mode, "car");
}

TEST_F(build_screen, escape_in_a_field_leaves_the_field_first) {
  build_workshop& b = build();
  b.choose("formulas");
  b.formula->setFocus();
  controller_test::fixture::settle();
  // The first Escape only takes the focus from the field, so a player who is typing does not lose
  // the screen. The second finds no field in focus and closes it.
  key(Qt::Key_Escape);
  EXPECT_TRUE(b.isVisible());
  EXPECT_FALSE(b.formula->hasFocus());
  key(Qt::Key_Escape);
  EXPECT_FALSE(b.isVisible());
}

TEST_F(build_screen, the_game_reset_forgets_every_draft) {
  build_workshop& b = build();
  drag_piece("Motor", QVector3D(2, 1, 1));
  b.choose("coding");
  // Unlike starting again, which forgets one mode, this drops all drafts, and it also leaves the
  // coding mode for a car with its pieces at their start places.
  b.reset_drafts();
  EXPECT_TRUE(b.drafts.isEmpty());
  EXPECT_EQ(b.mode, "car");
  EXPECT_EQ(b.kit.position("Motor"), QVector3D(-1.5f, 1, 2.8f));
}

// World navigation through the real controller, studio director and world view (offscreen):
// teleports from the hub and from a studio, area views and the way back to the character, the
// map dialog's layout, its buttons, keys and menu entries, and the services it quiets.
#include <gtest/gtest.h>

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVector2D>

#include "app/controller/controller_fixture.h"
#include "app/navigation_menu.h"
#include "app/session/session_fixture.h"
#include "engine/ui/modal_dialog.h"
#include "world/campus_map.h"
#include "world/player_body.h"
#include "world/variant_reading.h"
#include "world/world_navigation.h"
#include "world/world_view.h"

using controller_test::fixture;
using controller_test::options;

namespace {

// The greeting offers as travel sees them.
class greetings_stand_in : public QObject {
  Q_OBJECT
  Q_PROPERTY(double quiet_remaining MEMBER quiet_remaining)

 public:
  using QObject::QObject;
  // Exposed through MEMBER, so code that holds only a QObject pointer can write it by name.
  double quiet_remaining = 0.0;
  // Keeps the argument of each call, so one comparison checks both how often the offer was ended
  // and with which value.
  QList<bool> finished;
  Q_INVOKABLE void finish_offer(bool restore_mouse) { finished << restore_mouse; }
};

// The chat dialog as travel sees it.
class chat_stand_in : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
  // Counts the calls, so ending a conversation twice would show.
  int ended = 0;
  Q_INVOKABLE void end_conversation() { ++ended; }
};

// Builds the application with the studio director on. Without an argument the size handed over is
// Qt's invalid QSize; the dialog layout test is the one that asks for a particular window.
fixture game(QSize size = {}) {
  options o;
  o.director = true;
  o.size = size;
  return fixture(o);
}

// Reports with EXPECT because GoogleTest's ASSERT macros work only in functions that return void.
world_navigation& travel(fixture& f) {
  world_navigation* t = world_navigation::of(*f.app);
  EXPECT_NE(t, nullptr);
  return *t;
}

// Reads the body itself, not the camera, so area views can be shown to leave the player in place.
QVector3D player_at(fixture& f) { return f.app->view->explorer->global_position(); }

// Sends a full key stroke to the widget with focus, or to the window when none has it. The target
// is picked once, before the press, so the release goes to the same widget even if the press opens
// a dialog that takes the focus. sendEvent() delivers at once, so callers can check the result
// without running a frame.
void press(world_app& app, int key) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : app.window();
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &up);
}

}  // namespace

// Pins the order of the places as well as their number. Lookups match the exact id: "Museum" with
// a capital finds nothing, and neither does an empty id.
TEST(world_navigation, tables_hold_the_nine_places_four_map_places_and_six_areas) {
  ASSERT_EQ(world_navigation::PLACES.size(), 9);
  QStringList ids;
  for (const travel_place& p : world_navigation::PLACES) ids << p.id;
  EXPECT_EQ(ids, QStringList({"museum", "doors", "campus", "solar", "observatory", "rooftop",
                              "bridge", "mountain", "summit"}));
  for (const QString& id : world_navigation::MAP_DESTINATIONS)
    EXPECT_NE(world_navigation::find_place(id), nullptr);
  ASSERT_EQ(world_navigation::AREAS.size(), 6);
  EXPECT_EQ(world_navigation::AREAS.back().id, "all");
  EXPECT_EQ(world_navigation::find_place("Museum"), nullptr);
  EXPECT_EQ(world_navigation::find_area(""), nullptr);
}

// Runs with the map open, because a rejected id must not close the dialog either. The navigation
// generation is the most telling check: it goes up with each accepted teleport or area view, so an
// equal value means none was begun.
TEST(world_navigation, unknown_ids_change_nothing) {
  fixture f = game();
  world_navigation& t = travel(f);
  t.open_map();
  const QVector3D before = player_at(f);
  const int generation = f.app->navigation_generation;
  const QString toast = f.app->toast->text();
  // The last two are near misses: a real place in the wrong case, and the id of an area where a
  // place is wanted.
  for (const QString& id : {QString("nowhere"), QString(), QString("MUSEUM"), QString("grounds")})
    t.teleport_to(id);
  t.show_area("campus");  // a place, not an area
  t.show_area("");
  EXPECT_TRUE(t.map_dialog->isVisible());
  EXPECT_EQ(f.app->navigation_generation, generation);
  EXPECT_EQ(player_at(f), before);
  EXPECT_TRUE(f.app->view->walk_mode);
  EXPECT_EQ(f.app->toast->text(), toast);
}

TEST(world_navigation, every_place_is_reached_from_the_hub_and_said_on_the_toast) {
  fixture f = game();
  world_navigation& t = travel(f);
  // All places are visited in one running game, so each teleport after the first starts from the
  // place before it.
  for (const travel_place& place : world_navigation::PLACES) {
    const int generation = f.app->navigation_generation;
    t.teleport_to(place.id);
    EXPECT_EQ(f.app->activity, "hub");
    EXPECT_EQ(f.app->navigation_generation, generation + 1) << place.id.toStdString();
    // Checked before any frame runs, so this is the exact placement; gravity and collision get
    // their say in the two frames below.
    EXPECT_LT((player_at(f) - place.position).length(), 1e-4f) << place.id.toStdString();
    EXPECT_NEAR(f.app->view->explorer->rotation_angles().y(), place.facing, 1e-4);
    EXPECT_TRUE(f.app->view->walk_mode);
    // It stands there: what it stands on is at most a step below.
    f.frame();
    f.frame();
    const QVector3D settled = player_at(f);
    // Sideways drift and height have separate limits: the body may settle by up to 0.3 in height
    // but must not slide more than 0.05 along the ground.
    EXPECT_LT(QVector2D(settled.x() - place.position.x(), settled.z() - place.position.z()).length(),
              0.05f);
    EXPECT_NEAR(settled.y(), place.position.y(), 0.3f) << place.id.toStdString();
    // Held against the hover prompts of the frames that followed.
    EXPECT_EQ(f.app->toast->text(),
              "Arrived at " + place.title + ". V: character camera · O: area views · M: map");
  }
}

// The order under test is enter the hub, restore the remembered hub place, then move. If the
// restore came last, or was left queued, it would pull the player away from the summit again.
TEST(world_navigation, a_teleport_from_a_studio_enters_the_hub_restores_its_place_then_moves) {
  fixture f = game();
  world_navigation& t = travel(f);
  world_view& view = *f.app->view;
  // Parented to the application, which therefore deletes it; the same goes for the chat below.
  auto* greetings = new greetings_stand_in(f.app.get());
  f.app->professional_greetings = greetings;
  auto* chat = new chat_stand_in(f.app.get());
  f.app->visitor_dialog = chat;

  // The keeper last saw the player in the hub in third person.
  view.cycle_view();
  ASSERT_EQ(view.view_mode, 1);
  // The snapshot is taken in third person and the live view is then switched back to first person.
  // A third person view after the teleport can thus only come from the snapshot.
  session_autosave::of(*f.app)->hub = view.hub_snapshot();
  view.cycle_view();
  ASSERT_EQ(view.character_view_mode, 0);

  f.app->enter_activity("gravity");
  f.frame();
  ASSERT_EQ(f.app->activity, "gravity");
  // Entering the studio has to record a way back, or the later check that it is empty would prove
  // nothing.
  ASSERT_FALSE(f.app->return_location.isEmpty());
  chat->show();
  const int generation = f.app->navigation_generation;

  t.teleport_to("summit");
  EXPECT_EQ(f.app->activity, "hub");
  EXPECT_EQ(view.activity, "hub");
  // A teleport within the hub adds one; leaving the studio for the hub adds the other.
  EXPECT_EQ(f.app->navigation_generation, generation + 2);
  EXPECT_TRUE(f.app->return_location.isEmpty());
  EXPECT_EQ(view.view_mode, 1) << "the keeper's hub place (third person) was restored first";
  const QVector3D summit = world_navigation::find_place("summit")->position;
  EXPECT_LT((player_at(f) - summit).length(), 0.05f);
  EXPECT_EQ(greetings->quiet_remaining, world_navigation::GREETING_QUIET_S);
  // Exactly one call, with restore_mouse false.
  EXPECT_EQ(greetings->finished, QList<bool>{false});
  EXPECT_FALSE(chat->isVisible());
  EXPECT_EQ(chat->ended, 1);

  // Nothing queued by leaving the studio moves the player afterwards, and "Back to game" has no
  // stale place to apply.
  for (int i = 0; i < 5; ++i) f.frame();
  // The limit is wider than the 0.05 used right after the teleport, since the body has had frames
  // to settle on the ground.
  EXPECT_LT((player_at(f) - summit).length(), 0.3f);
  f.app->return_to_saved_location();
  for (int i = 0; i < 5; ++i) f.frame();
  EXPECT_LT((player_at(f) - summit).length(), 0.3f);
}

// This studio is also held in external_studio, so the teleport has to clear that pointer as well
// as change the activity.
TEST(world_navigation, a_teleport_from_the_galaxy_studio_closes_it) {
  fixture f = game();
  f.app->enter_activity("galaxy");
  f.frame();
  ASSERT_EQ(f.app->activity, "galaxy");
  // Makes sure there is something to close before the teleport.
  ASSERT_NE(f.app->external_studio, nullptr);
  travel(f).teleport_to("doors");
  f.frame();
  EXPECT_EQ(f.app->activity, "hub");
  EXPECT_EQ(f.app->external_studio, nullptr);
  EXPECT_LT((player_at(f) - world_navigation::find_place("doors")->position).length(), 0.3f);
}

// Uses an area view rather than a teleport, because a teleport would move the body itself and hide
// where leaving the studio had put it.
TEST(world_navigation, without_a_remembered_hub_place_a_studio_is_left_where_the_body_stood) {
  fixture f = game();
  world_navigation& t = travel(f);
  session_autosave::of(*f.app)->hub.clear();
  f.app->enter_activity("solar");
  const QVector3D stood = player_at(f);
  t.show_area("grounds");
  EXPECT_EQ(f.app->activity, "hub");
  // Exact equality holds because no frame runs between the two readings.
  EXPECT_EQ(player_at(f), stood);
  EXPECT_TRUE(f.app->return_location.isEmpty());
}

// Seats the body directly instead of walking it to a bench. A teleport must end the sitting state
// too, not just change the position.
TEST(world_navigation, a_seated_player_stands_up_at_the_place) {
  fixture f = game();
  world_view& view = *f.app->view;
  ASSERT_FALSE(view.benches.isEmpty());
  // A bench may carry no facing of its own; the test then sits the player at angle 0.
  const bench_seat seat = view.benches.front();
  view.explorer->sit_at(seat.approach, seat.facing.value_or(0.0f));
  ASSERT_TRUE(view.explorer->is_sitting());
  travel(f).teleport_to("observatory");
  EXPECT_FALSE(view.explorer->is_sitting());
  EXPECT_TRUE(view.walk_mode);
  EXPECT_LT((player_at(f) - world_navigation::find_place("observatory")->position).length(), 0.05f);
}

// Goes through the areas one after another without returning in between. The character view to
// come back to must survive that: after the last area it is still third person (1), not the area
// mode (2) that was active when the next area was chosen.
TEST(world_navigation, area_views_move_only_the_camera_and_return_to_the_character_view) {
  fixture f = game();
  world_navigation& t = travel(f);
  world_view& view = *f.app->view;
  view.cycle_view();  // third person
  ASSERT_EQ(view.view_mode, 1);
  const QVector3D body = player_at(f);
  for (const world_navigation::area_view& area : world_navigation::AREAS) {
    const int generation = f.app->navigation_generation;
    t.show_area(area.id);
    EXPECT_EQ(f.app->navigation_generation, generation + 1);
    EXPECT_FALSE(view.walk_mode);
    EXPECT_EQ(view.view_mode, 2);
    EXPECT_EQ(view.area_view_id, area.id);
    // The camera is there at once, not easing toward it.
    EXPECT_EQ(view.target, area.target);
    // Compared exactly and before a frame, so a camera that only starts to move toward the area
    // would fail. The check after the frame shows that nothing pulls it back.
    EXPECT_EQ(view.distance, area.distance);
    EXPECT_EQ(view.pitch, area.pitch);
    EXPECT_EQ(view.yaw, area.yaw);
    f.frame();
    EXPECT_NEAR(view.distance, area.distance, 1e-3);
    EXPECT_EQ(player_at(f), body) << area.id.toStdString();
    EXPECT_EQ(f.app->toast->text(),
              area.title + " · Camera only. V: return to character · M: teleport map");
  }
  t.return_to_character();
  EXPECT_TRUE(view.walk_mode);
  EXPECT_EQ(view.view_mode, 1);
  EXPECT_TRUE(view.area_view_id.isEmpty());

  // A second round from first person shows that the returned mode is remembered and not fixed to
  // third person.
  view.cycle_view();  // first person
  t.show_area("mountain");
  t.return_to_character();
  EXPECT_EQ(view.view_mode, 0);
}

// The expected heights equal three tenths of the window height, held between 120 and 250: 560
// gives 168, 720 gives 216, 1080 would give 324 and stops at 250, and 360 would give 108 and is
// raised to 120. Three columns need a window both wide and low: 1280 x 720 and 790 x 560 each keep
// two.
TEST(world_navigation, the_map_dialog_fits_its_grid_and_map_to_the_window) {
  struct row {
    QSize window;
    int columns;
    int map_height;
    QSize dialog;
  };
  const row rows[] = {
      {{1280, 560}, 3, 168, {760, 496}},
      {{1280, 720}, 2, 216, {760, 620}},
      {{790, 560}, 2, 168, {760, 496}},
      {{1920, 1080}, 2, 250, {760, 620}},
      {{640, 360}, 2, 120, {616, 296}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(QString("%1x%2").arg(r.window.width()).arg(r.window.height()).toStdString());
    EXPECT_EQ(world_navigation::grid_columns(r.window), r.columns);
    EXPECT_EQ(world_navigation::map_height(r.window), r.map_height);
  }
  // Only these two open a real dialog, one for each column count; the other rows check the sizing
  // functions alone.
  for (const row& r : {rows[0], rows[1]}) {
    fixture f = game(r.window);
    world_navigation& t = travel(f);
    // The layout is measured after a frame, once the dialog is open.
    t.open_map();
    f.frame();
    EXPECT_TRUE(t.is_open());
    EXPECT_EQ(t.map_dialog->size(), r.dialog);
    EXPECT_EQ(t.map_view->minimumHeight(), r.map_height);
    EXPECT_EQ(t.map_view->height(), r.map_height);
    // Button i sits at row i / columns, column i % columns.
    QList<QPushButton*> buttons;
    for (const QString& id : world_navigation::MAP_DESTINATIONS)
      buttons << t.map_dialog->findChild<QPushButton*>("Teleport_" + id);
    for (int i = 0; i < buttons.size(); ++i) {
      ASSERT_NE(buttons[i], nullptr);
      int at_row = -1, at_column = -1, rs = 0, cs = 0;
      t.destination_grid->getItemPosition(t.destination_grid->indexOf(buttons[i]), &at_row,
                                          &at_column, &rs, &cs);
      // With four buttons, the third (i = 2) ends row 0 in three columns but starts row 1 in two.
      EXPECT_EQ(at_row, i / r.columns);
      EXPECT_EQ(at_column, i % r.columns);
      EXPECT_GE(buttons[i]->height(), world_navigation::BUTTON_MIN_HEIGHT);
    }
  }
}

// Checks the map as part of the dialog: it gets the player's position and the offered places in
// order, and choosing a place both moves the player and closes the dialog.
TEST(world_navigation, the_map_shows_the_player_and_a_click_on_a_dot_teleports) {
  fixture f = game();
  world_navigation& t = travel(f);
  t.teleport_to("campus");
  t.open_map();
  f.frame();
  EXPECT_EQ(t.map_dialog->title(), world_navigation::MAP_TITLE);
  EXPECT_LT((t.map_view->player_position - world_navigation::find_place("campus")->position).length(),
            0.05f);
  QStringList shown;
  for (const travel_place& p : t.map_view->places) shown << p.id;
  EXPECT_EQ(shown, world_navigation::MAP_DESTINATIONS);
  const QPointF rooftop = t.map_view->dot_of(*world_navigation::find_place("rooftop"));
  // Presses 15 pixels beside the dot, inside the 22 pixel reach of a place, so the click need not
  // be exact.
  QTest::mouseClick(t.map_view, Qt::LeftButton, {}, (rooftop + QPointF(15, 0)).toPoint());
  EXPECT_FALSE(t.is_open());
  EXPECT_LT((player_at(f) - world_navigation::find_place("rooftop")->position).length(), 0.05f);

  // A place button does the same.
  t.open_map();
  // Buttons are found by object name, "Teleport_" followed by the place id; the area buttons use
  // "Area_" in the same way.
  t.map_dialog->findChild<QPushButton*>("Teleport_museum")->click();
  EXPECT_FALSE(t.is_open());
  EXPECT_LT((player_at(f) - world_navigation::find_place("museum")->position).length(), 0.05f);
}

TEST(world_navigation, header_buttons_menu_entries_and_keys_open_the_dialogs) {
  {
    // The inner block ends the desktop application before the touch one is built.
    fixture f = game();
    world_navigation& t = travel(f);
    auto* map = f.app->findChild<QPushButton*>("HeaderMap");
    auto* areas = f.app->findChild<QPushButton*>("HeaderAreas");
    ASSERT_TRUE(map && areas);
    EXPECT_TRUE(map->isEnabled());
    EXPECT_TRUE(areas->isEnabled());
    map->click();
    EXPECT_TRUE(t.map_dialog->isVisible());
    // While a travel dialog is open the key map stands back: no studio opens.
    press(*f.app, Qt::Key_2);
    EXPECT_EQ(f.app->activity, "hub");
    // Closes the map, so that the area dialog is next opened from a clear screen.
    t.map_dialog->confirm();
    areas->click();
    EXPECT_TRUE(t.area_dialog->isVisible());
    EXPECT_FALSE(t.map_dialog->isVisible());
    t.area_dialog->findChild<QPushButton*>("Area_rooftop")->click();
    EXPECT_FALSE(t.is_open());
    EXPECT_EQ(f.app->view->area_view_id, "rooftop");

    // From a studio, by key.
    f.app->enter_activity("circuit");
    // M and O work inside a studio as well. Opening a dialog is not yet a journey; the return to
    // the hub is checked after a choice has been made.
    press(*f.app, Qt::Key_M);
    EXPECT_TRUE(t.map_dialog->isVisible());
    t.map_dialog->confirm();
    press(*f.app, Qt::Key_O);
    EXPECT_TRUE(t.area_dialog->isVisible());
    t.area_dialog->findChild<QPushButton*>("ReturnToCharacter")->click();
    EXPECT_EQ(f.app->activity, "hub");
    EXPECT_TRUE(f.app->view->walk_mode);
  }
  options touch;
  touch.mobile = true;
  touch.director = true;
  fixture f(touch);
  world_navigation& t = travel(f);
  QAction* map_entry = f.app->mobile_menu->entry("Map / teleport");
  QAction* area_entry = f.app->mobile_menu->entry("Area views");
  ASSERT_TRUE(map_entry && area_entry);
  EXPECT_TRUE(map_entry->isEnabled());
  map_entry->trigger();
  EXPECT_TRUE(t.map_dialog->isVisible());
  // The map dialog has not been closed here, so the entry has to work while it is still open.
  area_entry->trigger();
  EXPECT_TRUE(t.area_dialog->isVisible());
  t.area_dialog->findChild<QPushButton*>("Area_all")->click();
  // On the touch layout too the message stays on the toast line over the frames that follow.
  for (int i = 0; i < 3; ++i) f.frame();
  EXPECT_TRUE(f.app->toast->text().startsWith("Complete museum and mountain grounds · Camera only"));
}

// Covers what is written to disk and what is still queued. Entering the hub from a studio queues a
// restore of the remembered place, and a teleport or an area view made in the same step has to win
// over it.
TEST(world_navigation, a_teleport_is_saved_with_the_session_and_no_queued_restore_undoes_it) {
  // Declared before the game, so it is destroyed after it and the folder is there for as long as
  // the game may write.
  session_test::data_folder folder;
  session_test::options o;
  // Test mode keeps no session record, and this test reads one.
  o.test_mode = false;
  session_test::game g(o);
  world_app& app = *g.app;
  app.enter_activity("heart");
  g.frames(2);
  world_navigation::of(app)->teleport_to("bridge");
  // Gives a queued restore the chance to run before the position is checked.
  g.frames(6);
  const QVector3D bridge = world_navigation::find_place("bridge")->position;
  EXPECT_LT((app.view->explorer->global_position() - bridge).length(), 0.3f);
  const QVariantMap record = session_test::read_record(folder.file());
  ASSERT_FALSE(record.isEmpty());
  EXPECT_EQ(record.value("activity").toString(), "hub");
  // Empty when the stored value is not a finite vector, so a damaged position fails the next line
  // instead of being compared.
  const std::optional<QVector3D> saved =
      variant_reading::finite_vector(record.value("hub").toMap().value("position"));
  ASSERT_TRUE(saved.has_value());
  EXPECT_LT((*saved - bridge).length(), 0.3f);

  // An area view from a studio stays one: the hub place queued by entering the hub is dropped.
  app.enter_activity("orbits");
  g.frames(2);
  world_navigation::of(app)->show_area("all");
  g.frames(6);
  // A restore that ran late would bring back the character view and clear the area id.
  EXPECT_FALSE(app.view->walk_mode);
  EXPECT_EQ(app.view->area_view_id, "all");
  EXPECT_NEAR(app.view->distance, 200.0f, 1e-3);
}

#include "world_navigation_test.moc"

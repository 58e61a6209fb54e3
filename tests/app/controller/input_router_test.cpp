// Input routing on the real controller and world view (offscreen): keys sent to the widget that
// has the focus travel the same way a player's do, through the early handler, the widgets and
// the key map.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <cmath>

#include "app/input_router.h"
#include "controller_fixture.h"
#include "engine/render/camera3d.h"
#include "world/explorer.h"
#include "world/explorer_player_link.h"
#include "world/input_actions.h"
#include "world/mouse_mode.h"
#include "world/world_view.h"

using namespace controller_test;

namespace {

// Where the window delivers a key first: the focus widget, or the window when none has it.
QWidget* key_target(world_app& app) {
  QWidget* w = QApplication::focusWidget();
  return w ? w : app.window();
}

void send_key(world_app& app, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              QEvent::Type type = QEvent::KeyPress) {
  QKeyEvent e(type, key, modifiers);
  QApplication::sendEvent(key_target(app), &e);
}

void press(world_app& app, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  send_key(app, key, modifiers, QEvent::KeyPress);
  send_key(app, key, modifiers, QEvent::KeyRelease);
}

explorer* player_of(world_app& app) {
  return app.view ? explorer_player_link::explorer_of(app.view->explorer) : nullptr;
}

QPoint window_centre(world_app& app) {
  return app.window()->mapToGlobal(app.window()->rect().center());
}

// A station right in front of the player's eye.
void put_station_ahead(world_view& view, const QString& id) {
  camera3d* eye = view.explorer->eye();
  const QVector3D ahead = eye->world_transform().mapVector(QVector3D(0, 0, -1)).normalized();
  auto* node = new node3d("TestStation", view.exhibit);
  node->set_world_position(eye->world_position() + ahead * 2.0f);
  view.register_pickable(node, 0.6f, id, "Test station", "");
}

}  // namespace

TEST(input_router, walking_keys_reach_the_players_actions_once_and_let_go_on_hide) {
  fixture f;
  ASSERT_NE(f.app->input, nullptr);
  input_actions& actions = input_actions::shared();
  actions.release_all();
  ASSERT_TRUE(actions.has_action("walk_forward"));
  send_key(*f.app, Qt::Key_W);
  EXPECT_TRUE(actions.is_pressed("walk_forward"));
  send_key(*f.app, Qt::Key_W, Qt::NoModifier, QEvent::KeyRelease);
  EXPECT_FALSE(actions.is_pressed("walk_forward"));
  send_key(*f.app, Qt::Key_D);
  EXPECT_TRUE(actions.is_pressed("walk_right"));
  f.app->window()->hide();
  EXPECT_FALSE(actions.is_pressed("walk_right"));
}

TEST(input_router, tab_captures_the_pointer_which_turns_the_player_until_escape) {
  fixture f;
  explorer* player = player_of(*f.app);
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->enabled) << "the hub starts in walk mode";
  press(*f.app, Qt::Key_Tab);
  ASSERT_TRUE(player->captured);
  EXPECT_TRUE(mouse_mode::shared().is_captured());
  EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the pointer is hidden";
  fixture::settle();

  // The pointer moved 40 pixels right of the centre: the view turns, and the pointer is put
  // back at the centre.
  const float yaw = player->yaw();
  QCursor::setPos(window_centre(*f.app) + QPoint(40, 0));
  QMouseEvent move(QEvent::MouseMove, QPointF(f.app->rect().center()),
                   QPointF(window_centre(*f.app) + QPoint(40, 0)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(f.app.get(), &move);
  fixture::settle();
  EXPECT_NEAR(player->yaw(), yaw - 40 * explorer::LOOK_RATE, 1e-4f);
  EXPECT_EQ(QCursor::pos(), window_centre(*f.app));

  // Escape lets go; the same motion then turns nothing.
  press(*f.app, Qt::Key_Escape);
  EXPECT_FALSE(player->captured);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  const float after = player->yaw();
  QCursor::setPos(window_centre(*f.app) + QPoint(40, 0));
  QApplication::sendEvent(f.app.get(), &move);
  fixture::settle();
  EXPECT_FLOAT_EQ(player->yaw(), after);
}

TEST(input_router, a_captured_click_reaches_the_views_hub_handler) {
  recording_host host;
  fixture f({.host = &host});
  put_station_ahead(*f.app->view, "heart");
  press(*f.app, Qt::Key_Tab);
  ASSERT_TRUE(f.app->view->explorer->is_captured());
  host.calls.clear();
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(f.app->rect().center()),
                    QPointF(window_centre(*f.app)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.app.get(), &click);
  EXPECT_EQ(host.calls, QStringList{"enter:heart"}) << "the click acted on what the eye points at";
  EXPECT_FALSE(f.app->view->explorer->is_captured()) << "entering a station lets go of the mouse";
}

TEST(input_router, typing_into_a_field_is_never_a_shortcut) {
  recording_host host;
  fixture f({.host = &host});
  auto* field = new QLineEdit(f.app.get());
  field->show();
  field->setFocus();
  fixture::settle();
  ASSERT_EQ(QApplication::focusWidget(), field);
  host.calls.clear();
  press(*f.app, Qt::Key_1);
  press(*f.app, Qt::Key_T);
  press(*f.app, Qt::Key_Tab);
  EXPECT_TRUE(host.calls.isEmpty());
  EXPECT_FALSE(f.app->view->explorer->is_captured()) << "Tab moved the focus instead";
  field->setFocus();
  // A read-only field lets the key go up the chain; the key map still leaves it alone.
  field->setReadOnly(true);
  press(*f.app, Qt::Key_1);
  EXPECT_TRUE(host.calls.isEmpty());
  // Escape takes the focus out of the field; from then on the keys are the game's.
  press(*f.app, Qt::Key_Escape);
  EXPECT_FALSE(field->hasFocus());
  press(*f.app, Qt::Key_1, Qt::ControlModifier);
  EXPECT_TRUE(host.calls.isEmpty()) << "Ctrl+1 is not a shortcut";
  press(*f.app, Qt::Key_1);
  EXPECT_EQ(host.calls, QStringList{"enter:gears"});
}

TEST(input_router, an_open_dialog_stops_keys_and_look_but_a_greeting_still_takes_t) {
  recording_host host;
  fixture f({.host = &host});
  explorer* player = player_of(*f.app);
  press(*f.app, Qt::Key_Tab);
  ASSERT_TRUE(player->captured);
  auto* chat = new QWidget(f.app.get());
  f.app->visitor_dialog = chat;
  chat->show();
  int offers = 0;
  f.app->input->services.greeting_key = [&](QKeyEvent* key) {
    ++offers;
    return key->key() == Qt::Key_T;
  };
  host.calls.clear();
  const float yaw = player->yaw();
  QCursor::setPos(window_centre(*f.app) + QPoint(60, 0));
  QMouseEvent move(QEvent::MouseMove, QPointF(f.app->rect().center()),
                   QPointF(window_centre(*f.app) + QPoint(60, 0)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(f.app.get(), &move);
  press(*f.app, Qt::Key_2);
  press(*f.app, Qt::Key_H);
  EXPECT_FLOAT_EQ(player->yaw(), yaw);
  EXPECT_TRUE(host.calls.isEmpty());
  const QString toast = f.app->toast->text();
  press(*f.app, Qt::Key_T);
  EXPECT_EQ(f.app->toast->text(), toast) << "T went to the greeting, not to the talk search";
  EXPECT_EQ(offers, 6) << "every press and release was offered to the greeting first";
}

TEST(input_router, keys_of_services_not_built_yet_say_so_until_their_hooks_exist) {
  fixture f;
  struct row {
    int key;
    input_action action;
    std::function<void()> input_router::hooks::*hook;
  };
  const row rows[] = {
      {Qt::Key_H, input_action::visit_museum, &input_router::hooks::visit_museum},
      {Qt::Key_C, input_action::visit_campus, &input_router::hooks::visit_campus},
      {Qt::Key_B, input_action::show_vr_status, &input_router::hooks::show_vr_status},
  };
  // The library, the guide, the travel dialogs and the settings pages fill their hooks at start.
  for (auto hook : {&input_router::hooks::show_library, &input_router::hooks::show_guide,
                    &input_router::hooks::open_areas, &input_router::hooks::open_map,
                    &input_router::hooks::visit_museum, &input_router::hooks::visit_campus,
                    &input_router::hooks::show_vr_status, &input_router::hooks::hide_vr_status})
    EXPECT_TRUE(bool(f.app->input->services.*hook));
  // A hook left empty (a service that does not exist) says so.
  for (const row& r : rows) f.app->input->services.*r.hook = nullptr;
  for (const row& r : rows) {
    f.app->toast->clear();
    press(*f.app, r.key);
    EXPECT_EQ(f.app->toast->text(), input_router::NOT_AVAILABLE(r.action)) << r.key;
    int called = 0;
    f.app->input->services.*r.hook = [&] { ++called; };
    press(*f.app, r.key);
    EXPECT_EQ(called, 1) << r.key;
    f.app->input->services.*r.hook = nullptr;
  }
  // The message stays on the hub's toast line although the hover prompt comes every frame.
  press(*f.app, Qt::Key_H);
  f.frame();
  EXPECT_EQ(f.app->toast->text(), input_router::NOT_AVAILABLE(input_action::visit_museum));
}

TEST(input_router, studio_keys_drive_the_real_studio_and_escape_returns) {
  fixture f({.director = true});
  press(*f.app, Qt::Key_2);
  ASSERT_EQ(f.app->activity, "gravity");
  ASSERT_TRUE(f.app->model->paused);
  press(*f.app, Qt::Key_Space);
  EXPECT_FALSE(f.app->model->paused) << "Space runs the studio";
  f.frame(0.1);
  EXPECT_GT(f.app->model->elapsed, 0.0);
  press(*f.app, Qt::Key_R);
  EXPECT_EQ(f.app->model->elapsed, 0.0) << "R resets it";
  // The molecules studio has no run toggle.
  press(*f.app, Qt::Key_5);
  ASSERT_EQ(f.app->activity, "molecules");
  const bool paused = f.app->model->paused;
  press(*f.app, Qt::Key_Space);
  EXPECT_EQ(f.app->model->paused, paused);
  // Escape in a studio goes back to the hub, to the place the player left.
  press(*f.app, Qt::Key_Escape);
  EXPECT_EQ(f.app->activity, "hub");
  // Zoom keys move the camera goal.
  f.app->view->set_walk_mode(false);
  const float distance = f.app->view->goal_distance;
  press(*f.app, Qt::Key_Minus);
  EXPECT_FLOAT_EQ(f.app->view->goal_distance, distance * 1.1f);
  press(*f.app, Qt::Key_Equal);
  EXPECT_NEAR(f.app->view->goal_distance, distance * 1.1f * 0.9f, 1e-4f);
  press(*f.app, Qt::Key_V);
  EXPECT_TRUE(f.app->view->walk_mode) << "V from an area view returns to the character";
}

TEST(input_router, seated_e_stands_the_player_up) {
  fixture f;
  explorer* player = player_of(*f.app);
  ASSERT_NE(player, nullptr);
  f.app->view->explorer->sit_at(player->position_now(), 0.0f);
  ASSERT_TRUE(player->sitting);
  press(*f.app, Qt::Key_E);
  EXPECT_FALSE(player->sitting);
}

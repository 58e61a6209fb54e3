// The desktop bridge between the window's keys and the player.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "app/desktop_input.h"
#include "controller_fixture.h"
#include "world/input_actions.h"
#include "world/mouse_mode.h"
#include "world/player_body.h"
#include "world/world_view.h"

using namespace controller_test;

namespace {

// sendEvent delivers before it returns, so the event can live on the stack and a caller can check
// the outcome on its next line.
void send_key(QWidget* to, QEvent::Type type, int key) {
  QKeyEvent e(type, key, Qt::NoModifier);
  QApplication::sendEvent(to, &e);
}

// Looked up afresh for each key, since focus can move between two sends; with no focused widget
// the window gets the key.
QWidget* key_target(world_app* app) {
  QWidget* w = QApplication::focusWidget();
  return w ? w : app->window();
}

}  // namespace

TEST(desktop_input, keys_reach_the_players_actions_once_and_let_go_on_focus_loss) {
  fixture f;
  ASSERT_NE(f.app->player_input, nullptr);
  input_actions& actions = input_actions::shared();
  // The action table is shared by the whole process, so a key left held by an earlier test would
  // still count as pressed here.
  actions.release_all();
  ASSERT_TRUE(actions.has_action("walk_forward"));

  send_key(key_target(f.app.get()), QEvent::KeyPress, Qt::Key_W);
  EXPECT_TRUE(actions.is_pressed("walk_forward"));
  send_key(key_target(f.app.get()), QEvent::KeyRelease, Qt::Key_W);
  EXPECT_FALSE(actions.is_pressed("walk_forward"));

  send_key(key_target(f.app.get()), QEvent::KeyPress, Qt::Key_D);
  EXPECT_TRUE(actions.is_pressed("walk_right"));
  // D is still down and no release event is sent, so only hiding the window can clear walk_right.
  f.app->window()->hide();
  EXPECT_FALSE(actions.is_pressed("walk_right"));
}

TEST(desktop_input, escape_lets_go_of_a_captured_mouse) {
  fixture f;
  ASSERT_TRUE(f.app->view && f.app->view->explorer);
  player_body* player = f.app->view->explorer;
  player->set_enabled(true);
  player->capture(true);
  // Both sides must hold the capture first, or the checks after Escape would pass without it doing
  // anything.
  ASSERT_TRUE(player->is_captured());
  ASSERT_TRUE(mouse_mode::shared().is_captured());

  send_key(key_target(f.app.get()), QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_FALSE(player->is_captured());
  EXPECT_FALSE(mouse_mode::shared().is_captured());
}

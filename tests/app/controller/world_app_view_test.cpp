// The controller with the real world view: the view is its child, made from the packaged scene,
// its six signals reach their handlers, and the hub frame keeps the crosshair, the View button
// and the mouse capture in step with the view and the player.
#include <gtest/gtest.h>

#include <QPushButton>

#include "app/desktop_shortcuts.h"
#include "app/header_bar.h"
#include "app/navigation_menu.h"
#include "app/side_panel.h"
#include "controller_fixture.h"
#include "world/immersive_world.h"
#include "engine/core/scene_registry.h"
#include "engine/render/node3d.h"
#include "world/player_body.h"
#include "world/world_view.h"

using controller_test::fixture;
using controller_test::recording_host;

namespace {

// Just enough of a player for the controller's rules: a body in the world and a mouse capture.
class fake_player : public player_body {
 public:
  // The world must not be null, as the body is added to it at once. The fake keeps just a raw
  // pointer to that node and does not delete it.
  explicit fake_player(node3d* world) : body(new node3d) { world->add_child(body); }

  node3d* body_node() const override { return body; }
  const physics_body* collision_body() const override { return nullptr; }
  camera3d* eye() const override { return nullptr; }
  QVector3D global_position() const override { return at; }
  void place_at(const QVector3D& p) override { at = p; }
  void stop() override {}
  QVector3D rotation_angles() const override { return angles; }
  void set_rotation_angles(const QVector3D& a) override { angles = a; }
  void reset_motion_smoothing() override {}
  bool is_enabled() const override { return enabled; }
  void set_enabled(bool value) override { enabled = value; }
  bool is_captured() const override { return captured; }
  // A disabled player cannot take the mouse: capture(true) then leaves captured false, while
  // capture(false) releases it in either state. set_enabled() does not touch a capture already
  // held.
  void capture(bool value) override { captured = value && enabled; }
  void look(const QPointF&) override {}
  bool is_sitting() const override { return false; }
  void sit_at(const QVector3D&, float) override {}
  void stand_up() override {}
  QVector3D seated_offset() const override { return {}; }
  float look_pitch() const override { return 0.0f; }
  void set_look_pitch(float) override {}
  float boom_yaw() const override { return 0.0f; }
  void set_boom_yaw(float) override {}
  void set_boom_pitch(float) override {}
  void set_third_person(bool) override {}
  void set_body_visible(bool) override {}
  QString character_variant() const override { return "female"; }
  QString character_profession() const override { return "engineer"; }
  QString character_name() const override { return "Ada"; }
  void set_character_variant(const QString&) override {}
  void set_character_identity(const QString&, const QString&) override {}

  node3d* body = nullptr;
  QVector3D at;
  QVector3D angles;
  bool enabled = true;
  // Public, so a test can set the starting state directly and bypass the enabled rule in
  // capture().
  bool captured = false;
};

}  // namespace

TEST(world_app_view, the_view_is_a_child_made_from_the_world_scene) {
  fixture f;
  ASSERT_NE(f.app->view, nullptr);
  EXPECT_EQ(f.app->view->parent(), f.app.get());
  EXPECT_EQ(f.app->view->activity, "hub") << "its own start shows the hub";
  EXPECT_FALSE(f.app->view->touch_ui);
  EXPECT_EQ(f.app->view->control_size, f.app->size()) << "it fills the window";
  // It comes before every 2D layer.
  const QObjectList children = f.app->children();
  // A lower index means earlier in the list, and among sibling widgets Qt paints the earlier one
  // beneath the later ones.
  EXPECT_LT(children.indexOf(static_cast<QObject*>(f.app->view)),
            children.indexOf(static_cast<QObject*>(f.app->mobile_top)));
}

TEST(world_app_view, the_six_signals_reach_their_handlers) {
  recording_host host;
  fixture f({.host = &host});
  host.calls.clear();
  world_view* v = f.app->view;
  QObject walker;
  // The signals are emitted by hand and the results read with no event loop in between, so each
  // handler has to run before emit returns. The prefix in the recorded call tells which handler
  // took the signal, so two crossed connections would show.
  emit v->station_entered("heart");
  emit v->biology_lab_action("lab_water");
  emit v->xr_studio_action("xr_return");
  emit v->visitor_talk_requested(&walker);
  EXPECT_EQ(host.calls, QStringList({"enter:heart", "lab:lab_water", "xr:xr_return", "talk"}));
  emit v->hover_changed("Approach to talk.");
  EXPECT_EQ(f.app->toast->text(), "Approach to talk.");
  QLabel* label = f.app->text("", 16, f.app->panel);
  // The handler writes to whatever label this member holds, so it has to be set before the signal
  // is sent.
  f.app->selection = label;
  emit v->object_selected("Driven gear", "Turns slower.");
  EXPECT_EQ(label->text(), "Driven gear\nTurns slower.");
}

TEST(world_app_view, touch_hover_hint_follows_the_walk_mode) {
  fixture f({.mobile = true});
  world_view* v = f.app->view;
  EXPECT_TRUE(v->touch_ui) << "the view takes the controller's layout";
  // The mode is set before each signal because the handler picks the hint at that moment. The text
  // carried by the signal is dropped on the touch layout, and outside the hub the toast is not
  // written at all.
  v->walk_mode = true;
  emit v->hover_changed("anything");
  EXPECT_EQ(f.app->toast->text(), world_app::TOUCH_WALK_HINT);
  v->walk_mode = false;
  emit v->hover_changed("anything");
  EXPECT_EQ(f.app->toast->text(), world_app::TOUCH_ORBIT_HINT);
  f.app->activity = "heart";
  f.app->toast->setText("studio hint");
  emit v->hover_changed("anything");
  EXPECT_EQ(f.app->toast->text(), "studio hint");
}

TEST(world_app_view, hub_frame_shows_the_crosshair_while_walking_with_the_mouse_captured) {
  struct row {
    const char* name;
    bool mobile;
    bool walk;
    bool captured;
    bool crosshair;
  };
  // The crosshair needs three things at once: desktop layout, walking and a captured mouse. Each
  // of the last three rows takes away exactly one of them.
  const row rows[] = {
      {"desktop walking, captured", false, true, true, true},
      {"desktop walking, free mouse", false, true, false, false},
      {"desktop area view", false, false, true, false},
      {"touch walking, captured", true, true, true, false},
  };
  for (const row& r : rows) {
    fixture f({.mobile = r.mobile});
    fake_player player(f.app->view->world);
    f.app->view->set_explorer(&player);
    f.app->view->walk_mode = r.walk;
    player.captured = r.captured;
    // Setting the fields changes nothing on screen by itself; the hub frame reads them and then
    // shows or hides the crosshair.
    f.frame();
    EXPECT_EQ(f.app->crosshair->isVisible(), r.crosshair) << r.name;
    // The player is declared after the fixture and so is destroyed first. Detaching it here keeps
    // the view from holding a pointer to a dead player while the fixture is torn down.
    f.app->view->set_explorer(nullptr);
  }
}

TEST(world_app_view, view_button_names_the_camera) {
  fixture f;
  world_view* v = f.app->view;
  v->walk_mode = true;
  v->view_mode = 1;
  f.frame();
  // The expected text is built from view_label(), so rewording a camera name does not break the
  // test; what is checked is that the button follows the view and keeps its key hint.
  EXPECT_EQ(f.app->walk_toggle->text(), v->view_label() + " [V]");
  v->walk_mode = false;
  f.frame();
  EXPECT_EQ(f.app->walk_toggle->text(), "Character camera [V]");
  EXPECT_TRUE(f.app->walk_toggle->isEnabled());
  // The access keys leave a label with the V hint alone.
  f.app->shortcuts->refresh();
  EXPECT_EQ(f.app->walk_toggle->text(), "Character camera [V]");
}

TEST(world_app_view, view_button_and_menu_entry_cycle_the_camera) {
  for (bool mobile : {false, true}) {
    fixture f({.mobile = mobile});
    world_view* v = f.app->view;
    fake_player player(v->world);
    v->set_explorer(&player);
    v->set_walk_mode(true);
    // Only a change of mode is required, not a particular next one, so the order of the cameras
    // can be altered without touching this test.
    const int before = v->view_mode;
    if (mobile)
      f.app->mobile_menu->entry("Character camera")->trigger();
    else
      f.app->walk_toggle->click();
    EXPECT_NE(v->view_mode, before) << (mobile ? "touch" : "desktop");
    // Cycling the camera must not drop the player out of walking into the area view.
    EXPECT_TRUE(v->walk_mode);
    v->set_explorer(nullptr);
  }
}

TEST(world_app_view, losing_focus_releases_the_players_mouse) {
  fixture f;
  fake_player player(f.app->view->world);
  f.app->view->set_explorer(&player);
  player.captured = true;
  f.app->focus_lost();
  // In the fake only capture() writes this field after the test has set it, so a false value shows
  // that the call went through the view to its player.
  EXPECT_FALSE(player.captured);
  f.app->view->set_explorer(nullptr);
}

TEST(world_app_view, the_immersive_start_takes_the_immersive_world_scene) {
  {
    // The inner block destroys both controllers before the scene is taken out of the registry, so
    // neither of them lives through that change.
    fixture normal;
    EXPECT_EQ(normal.app->view->objectName(), "WorldView");
    EXPECT_FALSE(normal.app->view->is_immersive_xr());
    fixture immersive({.launch_immersive_vr = true});
    ASSERT_NE(immersive.app->view, nullptr);
    EXPECT_NE(qobject_cast<immersive_world*>(immersive.app->view), nullptr);
    EXPECT_TRUE(immersive.app->view->is_immersive_xr()) << "its start switches it to the headset";
  }
  // Without such a scene the controller starts without a world view, and nothing else fails.
  fixture without({.launch_immersive_vr = true,
                   .scenes = [] { scene_registry::remove("scenes/immersive_world"); }});
  EXPECT_EQ(without.app->view, nullptr);
  // With no view there is no camera to switch, so the button is disabled. The frame step and the
  // focus handler below still run and have to cope with the null view.
  EXPECT_FALSE(without.app->walk_toggle->isEnabled());
  without.frame();
  without.app->focus_lost();
  EXPECT_EQ(without.app->activity, "hub");
  // The registry is shared by the whole process. Without registering the scenes again, later tests
  // in the same run would find no immersive world.
  game_scenes::register_all();
}

TEST(world_app_view, layers_follow_a_header_that_wraps) {
  fixture f;
  // Taken before the resize, as the height of an unwrapped header is the yardstick for the wrapped
  // one.
  const int one_line = f.app->mobile_top->height();
  f.app->resize(520, 720);
  fixture::settle();
  EXPECT_GT(f.app->mobile_top->height(), one_line) << "the row flows onto more lines";
  const int below = f.app->mobile_top->geometry().bottom() + 1 + world_app::HEADER_GAP;
  // The expected position comes from the header's new bottom edge. Layers left where the start put
  // them would be overlapped by the extra lines and fail here.
  EXPECT_EQ(f.app->transport->y(), below);
  EXPECT_EQ(f.app->sidebar->y(), below);
  EXPECT_EQ(f.app->view->control_size, QSize(520, 720));
}

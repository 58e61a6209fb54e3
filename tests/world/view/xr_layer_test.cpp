// The world view in a headset, headless: a simulated runtime registered as "OpenXR" stands in
// for the headset (its poses, buttons and sticks reach the view at each process_frame).
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QtMath>

#include "engine/xr/simulated_xr_interface.h"
#include "engine/xr/xr_registry.h"
#include "support/qstring_printer.h"
#include "view_host.h"
#include "world/xr_control_panels.h"
#include "world/xr_layer.h"

namespace {

const QString LEFT = "left", RIGHT = "right";

float yaw_of(const QQuaternion& q) {
  const QVector3D forward = q.rotatedVector(QVector3D(0, 0, -1));
  return std::atan2(-forward.x(), -forward.z());
}

// A view switched to XR with a headset at its default pose: head 1.6 m over the origin, both
// hands tracked, held at chest height and pointing ahead.
struct xr_view : view_host {
  simulated_xr_interface runtime{nullptr, "OpenXR"};
  xr_layer* xr = nullptr;

  xr_view() {
    xr_registry::add(&runtime);
    runtime.initialize();
    aim(LEFT, QVector3D(-0.2f, 1.2f, -0.3f), QVector3D(0, 0, -1));
    aim(RIGHT, QVector3D(0.2f, 1.2f, -0.3f), QVector3D(0, 0, -1));
    view.configure_immersive_xr();
    xr = view.xr;
    step();
    log.clear();
  }
  ~xr_view() { xr_registry::remove(&runtime); }

  // The hand at `at` (play space) pointing along `direction` (play space).
  void aim(const QString& hand, const QVector3D& at, const QVector3D& direction, bool tracked = true) {
    xr_pose p;
    p.position = at;
    p.orientation = QQuaternion::rotationTo(QVector3D(0, 0, -1), direction.normalized());
    p.valid = tracked;
    runtime.sim_aim(hand, p);
  }
  // The right hand pointing at a world point.
  void aim_at(const QVector3D& world_point, const QString& hand = RIGHT) {
    const QVector3D from = hand == RIGHT ? QVector3D(0.2f, 1.2f, -0.3f) : QVector3D(-0.2f, 1.2f, -0.3f);
    const QVector3D in_play = xr->xr_origin->world_transform().inverted().map(world_point);
    aim(hand, from, in_play - from);
  }
  // One headset frame: the runtime publishes, the view steps.
  void step() {
    runtime.process_frame();
    view.process(1.0 / 60.0);
  }
  void press(const QString& hand, bool down) { runtime.sim_button(hand, "select", down); }
  QVector3D button_at(const QString& id) const {
    for (const pickable_entry& e : view.xr_pickables)
      if (e.id == id) return e.node->world_position();
    return {};
  }
  QStringList events_starting(const QString& prefix) const {
    QStringList out;
    for (const QString& e : log.events)
      if (e.startsWith(prefix)) out << e;
    return out;
  }
};

int children_named(node3d* parent, const QString& name) {
  int n = 0;
  for (node3d* c : parent->children())
    if (c->name() == name) ++n;
  return n;
}

TEST(xr_layer, the_switch_builds_one_rig_and_hands_the_player_to_the_head) {
  xr_view h;
  h.view.configure_immersive_xr();  // a second call does nothing
  EXPECT_EQ(children_named(h.view.world, "XROrigin"), 1);
  EXPECT_EQ(h.view.xr, h.xr);
  EXPECT_TRUE(h.view.immersive_xr);
  EXPECT_FALSE(h.view.touch_ui);
  EXPECT_EQ(h.view.view_mode, 0);
  ASSERT_NE(h.xr->xr_camera, nullptr);
  EXPECT_EQ(h.xr->xr_camera->parent_node(), h.xr->xr_origin.data());
  EXPECT_EQ(h.view.active_camera(), h.xr->xr_camera.data());
  EXPECT_EQ(h.view.viewport->camera(), h.xr->xr_camera.data());
  EXPECT_FALSE(h.player->third_person) << "the boom has no length";
  // The origin took the player's place and yaw; the head sits where the runtime says.
  EXPECT_LT((h.xr->xr_origin->world_position() - h.player->global_position()).length(), 1e-4f);
  EXPECT_LT((h.xr->xr_camera->world_position() - (h.player->global_position() + QVector3D(0, 1.6f, 0))).length(),
            1e-4f);
  // Hands with their beams, the head-fixed help and reticle, the hub's panel.
  for (xr_controller* hand : {h.xr->xr_left.data(), h.xr->xr_right.data()}) {
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(hand->find_child("ControllerPointer", false), nullptr);
    EXPECT_TRUE(hand->has_tracking_data());
  }
  EXPECT_EQ(h.xr->xr_left->tracker, "left_hand");
  EXPECT_EQ(h.xr->xr_right->tracker, "right_hand");
  for (const char* name : {"XRInstructions", "XRGazeReticle"}) {
    auto* label = qobject_cast<label3d*>(h.xr->xr_camera->find_child(name, false));
    ASSERT_NE(label, nullptr) << name;
    EXPECT_TRUE(label->no_depth_test) << name;
  }
  EXPECT_EQ(h.xr->xr_control_panel->name(), "XRStudioControls");
  EXPECT_EQ(h.xr->xr_control_status->text(), "POINT AT A BUTTON - PRESS TRIGGER");
  // Pointer input no longer reaches the view.
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  EXPECT_FALSE(h.view._input_workspace(&click));
}

TEST(xr_layer, each_panel_offers_its_buttons) {
  xr_view h;
  struct row {
    const char* activity;
    const char* panel;
    QStringList ids;
  };
  const row rows[] = {
      {"hub", "XRStudioControls", {"xr_nav_museum", "xr_nav_campus"}},
      {"gears", "XRStudioControls",
       {"xr_run", "xr_step", "xr_reset", "xr_input_down", "xr_input_up", "xr_input_next", "xr_return"}},
      {"orbits", "XRStudioControls",
       {"xr_run", "xr_step", "xr_reset", "xr_input_down", "xr_input_up", "xr_input_next", "xr_return"}},
      {"biology_lab", nullptr, {}},
      {"galaxy", "XRGalaxyControls",
       {"xr_ext_next", "xr_ext_tour", "xr_ext_reset", "xr_ext_zoom_in", "xr_ext_zoom_out", "xr_ext_return"}},
  };
  for (const row& r : rows) {
    if (QString(r.activity) == "galaxy")
      h.view.build_xr_galaxy_controls();
    else
      h.view.show_activity(r.activity);
    QStringList ids;
    for (const pickable_entry& e : h.view.xr_pickables) {
      ids << e.id;
      EXPECT_EQ(e.title, xr_control_panels::title_of(e.id)) << e.id.toStdString();
      EXPECT_FALSE(e.title.isEmpty());
      EXPECT_EQ(e.description, "Point a tracked controller at this control and press its trigger.");
      EXPECT_EQ(e.center_offset, QVector3D());
      ASSERT_TRUE(e.node);
      EXPECT_EQ(e.node->parent_node(), h.xr->xr_control_panel.data());
    }
    EXPECT_EQ(ids, r.ids) << r.activity;
    if (r.panel)
      EXPECT_EQ(h.xr->xr_control_panel->name(), r.panel) << r.activity;
    else
      EXPECT_EQ(h.xr->xr_control_panel, nullptr) << "the lab has no floating panel";
  }
  // Pick radius: 0.62 times the button's width (RETURN is the wide one).
  h.view.show_activity("gears");
  for (const pickable_entry& e : h.view.xr_pickables)
    EXPECT_FLOAT_EQ(e.radius, 0.62f * (e.id == "xr_return" ? 0.92f : 0.32f)) << e.id.toStdString();
  EXPECT_EQ(h.view.xr_pickables.size(), 7);
  h.view.set_xr_control_status("RUNNING · NEXT INPUT TO CHOOSE A VALUE");
  EXPECT_EQ(h.xr->xr_control_status->text(), "RUNNING · NEXT INPUT TO CHOOSE A VALUE");
}

TEST(xr_layer, snap_turn_latches_above_072_and_lets_go_below_025) {
  xr_view h;
  struct row {
    float sideways;
    float turned_deg;  // total turn so far
  };
  const row rows[] = {{0.8f, -30}, {0.8f, -30}, {0.5f, -30}, {0.8f, -30}, {0.24f, -30},
                      {0.8f, -60}, {0.0f, -60}, {-0.73f, -30}, {-0.72f, -30}, {-0.3f, -30},
                      {-0.9f, -30}, {0.1f, -30}, {-0.9f, 0}};
  const float start = h.player->angles.y();
  int i = 0;
  for (const row& r : rows) {
    h.runtime.sim_vector2(RIGHT, "turn", QVector2D(r.sideways, 0));
    h.step();
    const float turned = qRadiansToDegrees(h.player->angles.y() - start);
    EXPECT_NEAR(turned, r.turned_deg, 1e-3) << "row " << i;
    EXPECT_NEAR(qRadiansToDegrees(yaw_of(h.xr->xr_origin->rotation()) - start), r.turned_deg, 1e-2)
        << "the origin turns with the player, row " << i;
    ++i;
  }
}

TEST(xr_layer, the_stronger_stick_decides_the_turn_and_the_left_wins_a_tie) {
  struct row {
    QVector2D left, right;
    float turned_deg;
  };
  const row rows[] = {
      {{0.3f, 0}, {-0.8f, 0}, 30},    // the right is stronger: pushed left, turns left
      {{0.8f, 0}, {-0.8f, 0}, -30},   // equal: the left decides
      {{0.0f, -0.9f}, {0.8f, 0}, 0},  // the left's forward push is longer, and has no sideways part
  };
  for (const row& r : rows) {
    xr_view h;
    const float start = h.player->angles.y();
    h.runtime.sim_vector2(LEFT, "turn", r.left);
    h.runtime.sim_vector2(RIGHT, "turn", r.right);
    h.step();
    EXPECT_NEAR(qRadiansToDegrees(h.player->angles.y() - start), r.turned_deg, 1e-3);
    EXPECT_EQ(h.xr->xr_turn_axis, r.left.length() >= r.right.length() ? r.left : r.right);
  }
}

TEST(xr_layer, one_selection_per_press_even_within_one_frame) {
  xr_view h;
  h.aim_at(h.button_at("xr_nav_museum"));
  h.step();
  const QString museum = "xr:xr_nav_museum";
  // Held for three frames: one selection.
  h.press(RIGHT, true);
  for (int i = 0; i < 3; ++i) h.step();
  EXPECT_EQ(h.events_starting("xr:"), QStringList({museum}));
  // Released and pressed again: a second one.
  h.press(RIGHT, false);
  h.step();
  h.press(RIGHT, true);
  h.step();
  EXPECT_EQ(h.events_starting("xr:").size(), 2);
  // Released and pressed again between two frames (the latch is still set): a third.
  h.press(RIGHT, false);
  h.runtime.process_frame();
  h.press(RIGHT, true);
  h.step();
  EXPECT_EQ(h.events_starting("xr:").size(), 3);
  // Pressed and released between two frames: it still selects, once.
  h.press(RIGHT, false);
  h.step();
  h.press(RIGHT, true);
  h.runtime.process_frame();
  h.press(RIGHT, false);
  h.step();
  h.step();
  EXPECT_EQ(h.events_starting("xr:").size(), 4);
  EXPECT_FALSE(h.xr->xr_select_held);
}

TEST(xr_layer, a_hand_without_tracking_shows_no_beam_and_selects_nothing) {
  xr_view h;
  h.aim_at(h.button_at("xr_nav_campus"));
  h.step();
  EXPECT_TRUE(h.xr->xr_right_pointer->is_visible());
  h.runtime.sim_aim(RIGHT, xr_pose());  // tracking lost
  h.press(RIGHT, true);
  h.step();
  EXPECT_FALSE(h.xr->xr_right->has_tracking_data());
  EXPECT_FALSE(h.xr->xr_right->is_visible());
  EXPECT_FALSE(h.xr->xr_right_pointer->is_visible_in_tree());
  EXPECT_EQ(h.xr->xr_select_hand, RIGHT);
  EXPECT_TRUE(h.events_starting("xr:").isEmpty()) << "the last hand to press cannot point";
  // The other hand still can.
  h.press(RIGHT, false);
  h.aim_at(h.button_at("xr_nav_campus"), LEFT);
  h.runtime.sim_button(LEFT, "select", true);
  h.step();
  EXPECT_EQ(h.xr->xr_select_hand, LEFT);
  EXPECT_EQ(h.events_starting("xr:"), QStringList({"xr:xr_nav_campus"}));
  // Without a runtime at all both hands are untracked.
  xr_registry::remove(&h.runtime);
  h.step();
  EXPECT_FALSE(h.xr->xr_left->has_tracking_data());
  EXPECT_FALSE(h.xr->xr_left_pointer->is_visible_in_tree());
  EXPECT_FALSE(h.xr->xr_interaction_hit().has_value());
  xr_registry::add(&h.runtime);
}

TEST(xr_layer, the_beam_is_4_m_at_nothing_and_clamped_to_035_and_20_m) {
  xr_view h;
  h.view.show_activity("gears");
  h.view.make_xr_studio_spawn("gears");
  h.step();
  // The right hand points to the player's right, away from the panel.
  h.aim(RIGHT, QVector3D(0.2f, 1.2f, -0.3f), QVector3D(1, 0, 0));
  h.step();
  auto length = [&] { return h.xr->xr_right_pointer->scale().y(); };
  EXPECT_FLOAT_EQ(length(), 4.0f);
  EXPECT_EQ(h.xr->xr_right_pointer->position(), QVector3D(0, 0, -2.0f)) << "centred ahead of the hand";
  const QVector3D hand = h.xr->xr_right->world_position();
  struct row {
    float distance;
    float beam;
    bool selectable;
  };
  const row rows[] = {{0.2f, 0.35f, true}, {10.0f, 10.0f, true}, {30.0f, 4.0f, true}};
  for (const row& r : rows) {
    auto* part = new node3d("Part", h.view.exhibit);
    part->set_world_position(hand + QVector3D(r.distance, 0, 0));
    h.view.register_pickable(part, 0.1f, "part", "Part", "a part");
    h.step();
    EXPECT_NEAR(length(), r.beam, 1e-3) << r.distance;
    h.log.clear();
    h.press(RIGHT, true);
    h.step();
    h.press(RIGHT, false);
    h.step();
    EXPECT_EQ(h.log.events.contains("object:Part|a part"), r.selectable) << r.distance;
    h.view.pickables.clear();
    delete part;
  }
}

TEST(xr_layer, the_home_button_returns_from_wherever_the_player_is) {
  xr_view h;
  auto home = [&] {
    h.log.clear();
    h.runtime.sim_button(RIGHT, "home", true);
    h.step();
    h.runtime.sim_button(RIGHT, "home", false);
    h.step();
    return h.events_starting("station:") + h.events_starting("xr:");
  };
  EXPECT_EQ(home(), QStringList({"station:hub"}));
  h.view.show_activity("gears");
  EXPECT_EQ(home(), QStringList({"xr:xr_return"}));
  h.view.show_activity("biology_lab");
  EXPECT_EQ(home(), QStringList({"xr:xr_return"})) << "the lab has no panel";
  h.view.show_activity("hub");
  h.view.build_xr_galaxy_controls();  // the galaxy studio opened from the hub
  EXPECT_EQ(home(), QStringList({"xr:xr_return"})) << "the galaxy's own way back";
}

TEST(xr_layer, spawns_put_the_player_and_the_play_space_in_place) {
  xr_view h;
  struct row {
    const char* id;
    QVector3D at;
  };
  for (const row& r : {row{"gears", {0, 0, 3.4f}}, row{"solar", {0, 0, 3.4f}}, row{"orbits", {0, 32, 50}}}) {
    h.player->face(1.0f);
    h.view.show_activity(r.id);
    h.view.make_xr_studio_spawn(r.id);
    EXPECT_EQ(h.player->global_position(), r.at) << r.id;
    EXPECT_FLOAT_EQ(h.player->angles.y(), 0.0f);
    EXPECT_EQ(h.xr->xr_origin->world_position(), r.at);
    EXPECT_NEAR(yaw_of(h.xr->xr_origin->rotation()), 0.0f, 1e-5);
  }
  h.view.show_activity("biology_lab");
  h.view.make_biology_lab_spawn();
  EXPECT_EQ(h.player->global_position(), QVector3D(0, 0, 5.25f));
  EXPECT_EQ(h.xr->xr_origin->world_position(), QVector3D(0, 0, 5.25f));
  EXPECT_TRUE(h.player->enabled) << "the player walks in the lab";
  h.view.show_activity("gears");
  EXPECT_FALSE(h.player->enabled) << "but not in a studio";

  // Outside XR the spawns leave the player alone.
  view_host flat;
  const QVector3D at = flat.player->global_position();
  flat.view.make_xr_studio_spawn("gears");
  flat.view.make_biology_lab_spawn();
  EXPECT_EQ(flat.player->global_position(), at);
}

TEST(xr_layer, the_origin_follows_every_placement_of_the_player) {
  xr_view h;
  // A restore of the hub snapshot (the session record, the return from a studio).
  QVariantMap snapshot = h.view.hub_snapshot();
  snapshot.insert("position", QVariantList{4.0, 0.0, -6.0});
  snapshot.insert("rotation", QVariantList{0.0, 0.7, 0.0});
  ASSERT_TRUE(h.view.restore_hub_snapshot(snapshot));
  EXPECT_EQ(h.xr->xr_origin->world_position(), QVector3D(4, 0, -6));
  EXPECT_NEAR(yaw_of(h.xr->xr_origin->rotation()), 0.7f, 1e-5);
  // A teleport.
  h.view.teleport_player(QVector3D(1, 0, 2), -0.4f);
  EXPECT_EQ(h.xr->xr_origin->world_position(), QVector3D(1, 0, 2));
  // Any other jump of the player: the next frame brings the origin along.
  h.player->place_at(QVector3D(-3, 0.5f, 7));
  h.step();
  EXPECT_EQ(h.xr->xr_origin->world_position(), QVector3D(-3, 0.5f, 7));
  // A seat: the head goes where the seated body is.
  h.player->sit_at(QVector3D(2, 0, 2), 0.0f);
  h.step();
  EXPECT_LT((h.xr->xr_origin->world_position() - QVector3D(2, -0.39f, 0.9f)).length(), 1e-4f);
  // A select at empty space stands the player up, and the head comes back with it.
  h.aim(RIGHT, QVector3D(0.2f, 1.2f, -0.3f), QVector3D(0, 1, 0));
  h.press(RIGHT, true);
  h.step();
  EXPECT_FALSE(h.player->sitting);
  h.step();
  EXPECT_EQ(h.xr->xr_origin->world_position(), QVector3D(2, 0, 2));
  // Standing, a select at empty space does nothing.
  h.press(RIGHT, false);
  h.step();
  h.log.clear();
  h.press(RIGHT, true);
  h.step();
  EXPECT_TRUE(h.events_starting("station:").isEmpty() && h.events_starting("xr:").isEmpty());
  EXPECT_FALSE(h.player->sitting);
}

TEST(xr_layer, entries_that_open_2d_screens_are_refused_with_a_note) {
  xr_view h;
  // A professional in reach.
  // (off to the side: the panel in front of the head would take the ray first)
  test_walker walker(h.view.exhibit, h.player->global_position() + QVector3D(2.5f, 0, -1));
  h.view.register_pickable(&walker, 0.6f, "visitor_0", "Maya · Botanist", "").set_visitor(&walker);
  h.aim_at(walker.world_position() + QVector3D(0, 1.1f, 0));  // the hub's centre offset
  h.press(RIGHT, true);
  h.step();
  EXPECT_FALSE(h.log.events.contains("talk"));
  EXPECT_EQ(h.xr->xr_control_status->text(), xr_layer::CHAT_REFUSED);
  h.press(RIGHT, false);
  h.step();
  h.view.pickables.clear();
  // The 3D build pedestal.
  auto* pedestal = new node3d("Build", h.view.exhibit);
  pedestal->set_world_position(h.player->global_position() + QVector3D(2, 1.2f, -2));
  h.view.register_pickable(pedestal, 0.6f, "build_workshop", "3D Build", "");
  h.aim_at(pedestal->world_position());
  h.log.clear();
  h.press(RIGHT, true);
  h.step();
  EXPECT_TRUE(h.events_starting("station:").isEmpty());
  EXPECT_EQ(h.xr->xr_control_status->text(), xr_layer::BUILD_REFUSED);
  // The talk key is refused the same way.
  h.view.pickables.clear();
  EXPECT_FALSE(h.view.select_hit(pickable_entry{&walker, 0.6f, "visitor_0", "", "", {}, &walker, true, {}}));
}

}  // namespace

// The player under the world view: the view drives it only through its player_body link
// (teleports, snapshots, seats and view modes), and the player's own rules still hold.
#include <gtest/gtest.h>

#include "engine/core/launch_options.h"
#include "world/animated_human.h"
#include "world/bench_seat.h"
#include "world/camera_boom.h"
#include "world/explorer.h"
#include "world/explorer_player_link.h"
#include "world/static_body_node.h"
#include "world/world_view.h"

namespace {

struct view_fixture {
  world_view view;
  explorer* player = nullptr;
  // Test mode has to be current before view.start() and before the player is made. Walk mode is
  // switched on last, so each test begins with an enabled player.
  view_fixture() {
    launch_options o;
    o.test_mode = true;
    launch_options::set_current(o);
    view.start();
    player_body* link = explorer_player_link::make_explorer(view);
    view.set_explorer(link);
    player = qobject_cast<explorer*>(link->body_node());
    auto* bench = new node3d(QStringLiteral("Bench_3"));
    view.world->add_child(bench);
    bench->set_position({2.0f, 0.0f, 0.9f});
    // The seat is the point and yaw that the tests pass to sit_at, (2, 0, 2) and 0.5, while the
    // bench node itself stands at z = 0.9. A snapshot of the player seated there names the node,
    // Bench_3, as its seat_id.
    view.benches.append(bench_seat{bench, QVector3D(2.0f, 0.0f, 2.0f), 0.5f, {}});
    view.set_walk_mode(true);
  }
};

}  // namespace

TEST(ExplorerView, MadeForTheViewOnItsWorldAndSpace) {
  view_fixture f;
  ASSERT_TRUE(f.player);
  EXPECT_EQ(f.player->parent_node(), f.view.world);
  EXPECT_EQ(f.player->body().space(), &f.view.space);
  EXPECT_TRUE(f.player->enabled);  // walking in the hub
  EXPECT_EQ(f.view.explorer->eye(), f.player->eye.data());
}

// Teleporting has to undo what sitting leaves behind: the seated state, the third person pitch of
// -0.22 and the boom's own yaw, which look() turns instead of the body while seated.
TEST(ExplorerView, TeleportStandsTheSeatedPlayerUpLevelAndWalking) {
  view_fixture f;
  f.player->sit_at({2.0f, 0.0f, 2.0f}, 0.5f);
  // At 0.0025 rad per unit, -200 turns the boom by 0.5 rad, so the zero boom yaw expected below
  // shows a real reset.
  f.player->look(QVector2D(-200.0f, 0.0f));  // turn the seated camera
  f.view.teleport_player({1.0f, 0.0f, -3.0f}, 0.7f);
  EXPECT_FALSE(f.player->sitting);
  EXPECT_EQ(f.player->position_now(), QVector3D(1.0f, 0.0f, -3.0f));
  EXPECT_FLOAT_EQ(f.player->yaw(), 0.7f);
  EXPECT_FLOAT_EQ(f.player->look_pitch, 0.0f);
  EXPECT_FLOAT_EQ(f.player->boom->yaw(), 0.0f);
  EXPECT_FLOAT_EQ(f.player->boom->pitch(), 0.0f);
  EXPECT_EQ(f.player->body().velocity(), QVector3D());
  EXPECT_TRUE(f.view.walk_mode);
}

TEST(ExplorerView, SnapshotRoundTripSeatsThePlayerAgain) {
  view_fixture f;
  f.player->sit_at({2.0f, 0.0f, 2.0f}, 0.5f);
  f.player->look(QVector2D(-120.0f, 0.0f));
  const QVariantMap snapshot = f.view.hub_snapshot();
  EXPECT_TRUE(snapshot.value("sitting").toBool());
  EXPECT_EQ(snapshot.value("seat_id").toString(), QStringLiteral("Bench_3"));

  // The teleport stands the player up and levels the boom, so the seat, the place and the 0.3 rad
  // (120 * 0.0025) checked below can only come from the snapshot.
  f.view.teleport_player({0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(f.view.restore_hub_snapshot(snapshot));
  EXPECT_TRUE(f.player->sitting);
  EXPECT_EQ(f.player->position_now(), QVector3D(2.0f, 0.0f, 2.0f));
  EXPECT_NEAR(f.player->boom->yaw(), 0.3f, 1e-5f);
  EXPECT_TRUE((f.player->avatar->visual->position() - f.player->seated_offset).length() < 1e-4f);
}

TEST(ExplorerView, SnapshotIdentityGoesThroughTheCheckingSetters) {
  view_fixture f;
  QVariantMap snapshot = f.view.hub_snapshot();
  snapshot.insert("variant", "female");
  snapshot.insert("profession", "teacher");
  snapshot.insert("character_name", "   Zed   ");
  // Beyond the pitch limit, so it comes back as 1.2; the padded name above comes back trimmed.
  snapshot.insert("pitch", 2.0);
  ASSERT_TRUE(f.view.restore_hub_snapshot(snapshot));
  EXPECT_EQ(f.player->character_variant, QStringLiteral("female"));
  EXPECT_EQ(f.player->character_profession, QStringLiteral("teacher"));
  EXPECT_EQ(f.player->character_name, QStringLiteral("Zed"));
  EXPECT_EQ(f.player->character_appearance, 8);
  EXPECT_FLOAT_EQ(f.player->look_pitch, 1.2f);
  EXPECT_EQ(f.player->avatar->model_variant, QStringLiteral("female"));

  // Ids that are not accepted do not fail the restore: it still returns true, and the variant and
  // profession set by the first restore stay.
  snapshot.insert("variant", "robot");
  snapshot.insert("profession", "explorer");  // a legacy id is no valid profession here
  ASSERT_TRUE(f.view.restore_hub_snapshot(snapshot));
  EXPECT_EQ(f.player->character_variant, QStringLiteral("female"));
  EXPECT_EQ(f.player->character_profession, QStringLiteral("teacher"));
}

TEST(ExplorerView, ViewModesSwitchCameraAndBody) {
  view_fixture f;
  f.view.cycle_view();  // first -> third person
  EXPECT_TRUE(f.player->third_person);
  EXPECT_FLOAT_EQ(f.player->boom->spring_length, 4.5f);
  EXPECT_TRUE(f.player->avatar->is_visible());
  f.view.set_walk_mode(false);  // area view: frozen, body shown
  EXPECT_FALSE(f.player->enabled);
  EXPECT_TRUE(f.player->avatar->is_visible());
  // From the area view this cycle only returns to walking and keeps third person; it takes another
  // one to reach first person.
  f.view.cycle_view();  // back to the character's view
  EXPECT_TRUE(f.player->enabled);
  EXPECT_TRUE(f.player->third_person);
  f.view.cycle_view();
  EXPECT_FALSE(f.player->third_person);
  EXPECT_FALSE(f.player->avatar->is_visible());
}

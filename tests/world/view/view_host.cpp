/*
 * Supplies the player, walker and signal recorder that let tests run a world_view without the real
 * ones. view_host starts the view, hands it the player and steps frames by calling process
 * directly. signal_log turns each signal into a prefixed string, so a test can compare kind,
 * content and order in one list.
 */
#include "view_host.h"

#include <QtMath>

#include "engine/core/node_groups.h"

test_player::test_player(node3d* parent) {
  body = new node3d(QStringLiteral("Explorer"), parent);
  eye_camera = new camera3d(QStringLiteral("Eye"), body);
  eye_camera->fov = 72.0f;
  eye_camera->set_position(QVector3D(0, 1.62f, 0));
}

void test_player::set_rotation_angles(const QVector3D& a) {
  angles = a;
  body->set_rotation_euler(a);
}

void test_player::face(float yaw, float eye_pitch) {
  set_rotation_angles(QVector3D(0, yaw, 0));
  set_look_pitch(eye_pitch);
}

// Takes radians, while the quaternion call wants degrees.
void test_player::set_look_pitch(float v) {
  pitch = v;
  eye_camera->set_rotation(QQuaternion::fromAxisAndAngle(1, 0, 0, qRadiansToDegrees(v)));
}

void test_player::sit_at(const QVector3D& approach, float facing) {
  captured = false;
  place_at(approach);
  set_rotation_angles(QVector3D(0, facing, 0));
  boom_yaw_value = 0.0f;
  pitch = -0.22f;
  sitting = true;
  third_person = true;
}

// The boom's yaw is folded into the heading: heading 1.0 with boom 0.5 becomes 1.5 with boom 0. A
// second call adds nothing.
void test_player::stand_up() {
  if (sitting) {
    angles.setY(angles.y() + boom_yaw_value);
    boom_yaw_value = 0.0f;
  }
  sitting = false;
}

void test_player::set_character_variant(const QString& v) {
  if (v == "male" || v == "female") variant = v;
}

// An unknown profession rejects the name too. A blank name becomes Alex, and longer ones are cut
// to 24 characters.
void test_player::set_character_identity(const QString& n, const QString& p) {
  if (p != "doctor" && p != "teacher" && p != "engineer") return;
  name = n.trimmed().left(24);
  if (name.isEmpty()) name = "Alex";
  profession = p;
}

test_walker::test_walker(node3d* parent, const QVector3D& at)
    : node3d(QStringLiteral("Walker"), parent) {
  set_position(at);
  node_groups::shared().add(QStringLiteral("campus_visitors"), this);
}

test_walker::~test_walker() = default;

signal_log::signal_log(world_view* view) {
  connect(view, &world_view::station_entered, this,
          [this](const QString& id) { events << "station:" + id; });
  connect(view, &world_view::object_selected, this, [this](const QString& t, const QString& e) {
    events << "object:" + t + "|" + e;
  });
  connect(view, &world_view::visitor_talk_requested, this, [this](QObject* v) {
    events << "talk";
    visitors << v;
  });
  connect(view, &world_view::biology_lab_action, this,
          [this](const QString& a) { events << "lab:" + a; });
  connect(view, &world_view::xr_studio_action, this,
          [this](const QString& a) { events << "xr:" + a; });
  connect(view, &world_view::hover_changed, this,
          [this](const QString& p) { events << "hover:" + p; });
}

QStringList signal_log::hovers() const {
  QStringList out;
  for (const QString& e : events)
    if (e.startsWith("hover:")) out << e.mid(6);
  return out;
}

view_host::view_host() {
  // The view must start first, because the player's body is parented to view.world.
  view.start();
  owned_player = std::make_unique<test_player>(view.world);
  player = owned_player.get();
  view.set_explorer(player);
  // Tests measure reach from this spot, so moving it shifts their distances.
  view.teleport_player(QVector3D(0, 0, 10), 0.0f);
}

void view_host::frames(int count, double dt) {
  for (int i = 0; i < count; ++i) view.process(dt);
}

/*
 * Builds the museum hall into v.exhibit and finishes with the player and the campus. build_hub
 * sets the camera goals and then runs the steps in a fixed order. The exhibit steps make named
 * groups, hang plinths, models and captions on them in local coordinates, and register pickables
 * whose ids stand for what a visitor chose. Shapes from hub_shapes are only the drawn part; floor
 * and walls get their colliders through solid_box. The robot arm also leaves its parts in
 * v.moving, where a poser can reach them after the build.
 */
#include "world/museum_hall.h"

#include <QColor>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "engine/render/point_light.h"
#include "world/campus.h"
#include "world/hub_hooks.h"
#include "world/hub_layout.h"
#include "world/hub_shapes.h"
#include "world/player_body.h"
#include "world/world_view.h"

// The id does three jobs in build_stations: it names the group, selects the model and becomes the
// pickable's id. An id that matches no branch there would still get a plinth, captions and a
// pickable, but no model.
const museum_hall::station museum_hall::STATIONS[5] = {
    {"gears", "01   MACHINERY", {-12, 0, -8}, "f0bd68"},
    {"gravity", "02   PHYSICS", {-12, 0, -21}, "65d9cf"},
    {"orbits", "03   ASTRONOMY", {-4, 0, -29}, "e6bd72"},
    {"heart", "04   HUMAN LIFE", {4, 0, -21}, "ef8590"},
    {"molecules", "05   CHEMISTRY\nNONLIVING MATTER", {4, 0, -8}, "9bb7ff"},
};
// Must keep the x and z of the stage group in build_methane, since the molecule is not its child.
// At this height the carbon's underside is at 1.65 - 0.52 = 1.13, just below the stand's top at
// 1.15, so the two join.
const QVector3D museum_hall::METHANE_CENTRE(-4.0f, 1.65f, -12.0f);
const QString museum_hall::STATION_DESCRIPTION =
    QStringLiteral("Enter this interactive science exhibit.");
const QString museum_hall::SPECIMEN_DESCRIPTION = QStringLiteral(
    "Enter the interactive experiment. Change inputs, Run, and inspect the measured results.");

namespace {

const QString CLICK_TO_ENTER = QStringLiteral("CLICK TO ENTER");

QQuaternion about(float x, float y, float z, float radians) {
  // Qt takes degrees here, while the callers work in radians.
  return QQuaternion::fromAxisAndAngle(x, y, z, qRadiansToDegrees(radians));
}

node3d* group(node3d* parent, const QString& name, const QVector3D& at) {
  auto* g = new node3d(name, parent);
  g->set_position(at);
  return g;
}

void light(node3d* parent, const QVector3D& at, const char* colour, float energy, float range) {
  auto* l = new point_light(QStringLiteral("HallLight"), parent);
  l->set_position(at);
  // Colours are passed around as bare hex digits; QColor needs the leading #.
  l->colour = QColor(QStringLiteral("#") + QLatin1String(colour));
  l->energy = energy;
  l->range = range;
}

// A visual box and its collider (layer value 3) of the same size at the same place. Long walls
// are drawn in pieces of at most about 12 m, so each piece is lit only by the lamps near it.
void solid_wall(world_view& v, const QVector3D& at, const QVector3D& size, const char* colour) {
  // Rounds to the nearest count: a 46 m wall gives 3.83, so 4 pieces of 11.5 m, and a 30 m wall
  // gives 2.5, so 3 pieces of 10 m. The 0.3 m thickness rounds to 0, which max lifts to 1. The
  // collider stays one box however many pieces are drawn.
  const int nx = std::max(1, int(std::lround(size.x() / 12.0f)));
  const int nz = std::max(1, int(std::lround(size.z() / 12.0f)));
  hub_shapes::tiled_box(v, v.exhibit, QStringLiteral("HallWall"), at, size, colour, nx, nz);
  v.solid_box(at, size);
}

// A cog lying in its group's xz plane: a disc and its teeth around the rim.
void cog(world_view& v, node3d* parent, const QVector3D& at, const QString& colour) {
  node3d* g = group(parent, QStringLiteral("Cog"), at);
  g->set_rotation(about(1, 0, 0, qDegreesToRadians(55.0f)));
  hub_shapes::cylinder(v, g, QVector3D(), 0.53f, 0.18f, colour);
  hub_shapes::cylinder(v, g, QVector3D(), 0.12f, 0.24f, "314f5b");
  for (int i = 0; i < 16; ++i) {
    const float a = 2.0f * float(M_PI) * float(i) / 16.0f;
    // Teeth sit 22.5 degrees apart. Centred at 0.54 and 0.15 long, each reaches from 0.465 to
    // 0.615, so it is rooted in the disc of radius 0.53 and stands out by 0.085. Turning by -a
    // points the tooth's x axis along (cos a, 0, sin a); with +a it would be skewed against the
    // rim.
    mesh_instance* tooth = hub_shapes::box(v, g, QVector3D(std::cos(a), 0, std::sin(a)) * 0.54f,
                                           QVector3D(0.15f, 0.18f, 0.12f), colour);
    tooth->set_rotation(about(0, 1, 0, -a));
  }
}

}  // namespace

void museum_hall::plinth(world_view& v, node3d* parent, float radius, const QString& trim,
                         const QString& top_trim) {
  hub_shapes::plinth(v, parent, radius, trim, top_trim);
}

// The order of the steps is the order in which pickables are registered: methane first, then five
// stations, three front pedestals and four specimens. Moving a step renumbers the entries after
// it. The campus is built last, once the player has been placed.
void museum_hall::build_hub(world_view& v, const hub_hooks& hooks) {
  // 1. The hall overview's camera goals (the yaw goal stays 0).
  v.goal_distance = 44.0f;
  v.goal_pitch = -0.69f;
  v.goal_target = QVector3D(-4, 0.5f, -12);
  build_shell(v);           // 2-5
  build_dais(v);            // 6
  build_methane(v);         // 7, entry 1
  build_stations(v);        // 8, entries 2-6
  build_front_pedestals(v); // 9, entries 7-9
  build_specimens(v);       // 10, entries 10-13
  // 11.
  v.caption(v.exhibit,
            QStringLiteral(
                "MATHEMATICS & MEASUREMENT\nSI units · graphs · relationships\nIntegrated into "
                "active studios"),
            QVector3D(-7.2f, 3.1f, -9.8f), "bdcfd5", 19);
  place_player(v, hooks);   // 12
  build_colonnade(v);       // 13
  campus::build_campus(v, hooks);  // 14
}

void museum_hall::build_shell(world_view& v) {
  node3d* ex = v.exhibit;
  // Floor slab: its collider's top (y -0.15) is the walking surface, 5 cm above the slab's top.
  hub_shapes::tiled_box(v, ex, QStringLiteral("HallFloor"), QVector3D(-4, -0.5f, -12),
                        QVector3D(30, 0.6f, 46), "0c1b30", 3, 5);
  v.solid_box(QVector3D(-4, -0.4f, -12), QVector3D(30, 0.5f, 46));
  // Wall centres lie on the slab's edges: x -4 +- 15 gives -19 and 11, and z -12 +- 23 gives -35
  // and 11. Resizing the floor means moving the walls, the door pieces and the lintel with it.
  solid_wall(v, QVector3D(-19, 2.4f, -12), QVector3D(0.3f, 5, 46), "10243d");
  solid_wall(v, QVector3D(11, 2.4f, -12), QVector3D(0.3f, 5, 46), "10243d");
  solid_wall(v, QVector3D(-4, 2.4f, -35), QVector3D(30, 5, 0.3f), "10243d");
  // Front wall in three pieces around the door opening x -2..2, up to the lintel at y 3.9.
  solid_wall(v, QVector3D(-15, 2.4f, 11), QVector3D(8, 5, 0.3f), "314f5b");
  solid_wall(v, QVector3D(-6.5f, 2.4f, 11), QVector3D(9, 5, 0.3f), "314f5b");
  solid_wall(v, QVector3D(6.5f, 2.4f, 11), QVector3D(9, 5, 0.3f), "314f5b");
  // Fills x -2..2 from y 3.9 to 4.9, level with the tops of the walls. Being 0.4 deep instead of
  // 0.3, it stands 5 cm proud on each face.
  solid_wall(v, QVector3D(0, 4.4f, 11), QVector3D(4, 1, 0.4f), "314f5b");
  // 4.
  for (const float x : {-7.0f, 7.0f})
    hub_shapes::box(v, ex, QVector3D(x, 4.85f, -12), QVector3D(0.12f, 0.1f, 45), "a4c9c6");
  light(ex, QVector3D(0, 4, 1), "91dfff", 1.5f, 18);
  v.build_gallery_details();
  // 5.
  v.caption(ex, QStringLiteral("VANTOREL\nNATURAL SCIENCES + ENGINEERING"),
            QVector3D(-4, 3.8f, -34.7f), "d2ede2", 32);
}

void museum_hall::build_dais(world_view& v) {
  node3d* ex = v.exhibit;
  hub_shapes::cylinder(v, ex, QVector3D(0, -0.45f, 0), 10.0f, 0.45f, "0b1426");
  // The top face is at -0.19 + 0.035 = -0.155, 5 mm below the walking surface at -0.15. The rings
  // and spokes at -0.12 lie above both, so they stay visible.
  hub_shapes::cylinder(v, ex, QVector3D(0, -0.19f, 0), 9.8f, 0.07f, "14283e");
  hub_shapes::ring(v, ex, QVector3D(0, -0.12f, 0), 9.65f, "53c9c7", 0.045f);
  hub_shapes::ring(v, ex, QVector3D(0, -0.12f, 0), 3.1f, "6c939b", 0.02f);
  for (int i = 0; i < 20; ++i) {
    const float a = 2.0f * float(M_PI) * float(i) / 20.0f;
    const QVector3D dir(std::cos(a), 0, std::sin(a));
    hub_shapes::tube(v, ex, dir * 3.2f + QVector3D(0, -0.12f, 0),
                     dir * 9.4f + QVector3D(0, -0.12f, 0), 0.008f, "55727b");
  }
}

void museum_hall::build_methane(world_view& v) {
  node3d* stage = group(v.exhibit, QStringLiteral("CentralMethaneStage"), QVector3D(-4, 0, -12));
  plinth(v, stage, 1.85f, "efc477", "9bb7ff");
  hub_shapes::tube(v, stage, QVector3D(0, 0.31f, 0), QVector3D(0, 1.15f, 0), 0.045f, "a6bdc8");
  v.caption(stage, QStringLiteral("METHANE · CH₄\nCLICK TO EXPLORE MOLECULES"),
            QVector3D(0, 0.6f, 1.55f), "d5e5e9", 17);

  node3d* molecule = group(v.exhibit, QStringLiteral("MethaneMolecule"), METHANE_CENTRE);
  hub_shapes::sphere(v, molecule, QVector3D(), 0.52f, "434e61");
  // Alternate corners of a cube: any two of these vectors have a dot product of -1 and a length of
  // sqrt(3), so the bonds meet at acos(-1/3), about 109.5 degrees. Normalizing before scaling
  // makes every bond 1.3 long.
  const QVector3D directions[4] = {{1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}};
  for (const QVector3D& d : directions) {
    const QVector3D h = d.normalized() * 1.3f;
    hub_shapes::tube(v, molecule, QVector3D(), h, 0.055f, "a6bdc8");
    hub_shapes::sphere(v, molecule, h, 0.24f, "edf2e6");
  }
  // Radius 1.6 covers the hydrogens, which reach 1.3 + 0.24 = 1.54 from the centre. The molecule
  // is registered rather than the stage, so the click sphere is not tied to the group on the
  // floor. The chemistry station uses the same id, so the id alone does not tell the two entries
  // apart.
  v.register_pickable(molecule, 1.6f, QStringLiteral("molecules"), QStringLiteral("Methane · CH4"),
                      QStringLiteral("Tetrahedral molecular geometry. Select to enter the "
                                     "molecular inspection studio."));
}

void museum_hall::build_stations(world_view& v) {
  for (const station& s : STATIONS) {
    const QString id = QString::fromLatin1(s.id);
    const QString colour = QString::fromLatin1(s.colour);
    node3d* g = group(v.exhibit, QStringLiteral("Station_") + id, s.position);
    plinth(v, g, 1.55f, "efc477", colour);
    const QString title = QString::fromUtf8(s.caption);
    v.caption(g, title, QVector3D(0, 2.7f, 0), colour, 25);
    v.caption(g, CLICK_TO_ENTER, QVector3D(0, 0.55f, 1.25f), "d5e5e9", 17);

    if (id == QLatin1String("gears")) {
      cog(v, g, QVector3D(-0.55f, 1.2f, 0), colour);
      cog(v, g, QVector3D(0.55f, 1.2f, 0), "64bfc7");
    } else if (id == QLatin1String("gravity")) {
      for (const float x : {-0.75f, 0.75f})
        hub_shapes::box(v, g, QVector3D(x, 1.34f, 0), QVector3D(0.08f, 2.0f, 0.08f), "9bb5bc");
      hub_shapes::box(v, g, QVector3D(0, 2.3f, 0), QVector3D(1.6f, 0.08f, 0.08f), "9bb5bc");
      // Joins the bar's underside (2.3 - 0.04 = 2.26) to the top of the ball (1.8 + 0.35 = 2.15);
      // moving the bar or the ball means changing the matching end.
      hub_shapes::tube(v, g, QVector3D(0, 2.26f, 0), QVector3D(0, 2.15f, 0), 0.015f, "d5e5e9");
      hub_shapes::sphere(v, g, QVector3D(0, 1.8f, 0), 0.35f, colour);
      for (int i = 0; i < 5; ++i)
        hub_shapes::sphere(v, g, QVector3D(0, 1.32f - 0.2f * float(i), 0),
                           0.07f - 0.008f * float(i), "a4c9c6");
    } else if (id == QLatin1String("orbits")) {
      mesh_instance* sun = hub_shapes::sphere(v, g, QVector3D(0, 1.3f, 0), 0.5f, "f8be5a");
      sun->material_override = v.mat("f8be5a", true);
      hub_shapes::ring(v, g, QVector3D(0, 1.3f, 0), 1.15f, colour, 0.012f);
      hub_shapes::sphere(v, g, QVector3D(1.1f, 1.3f, 0.2f), 0.22f, "65d9cf");
      hub_shapes::tube(v, g, QVector3D(0, 0.34f, 0), QVector3D(0, 0.85f, 0), 0.05f, "9bb5bc");
    } else if (id == QLatin1String("heart")) {
      // The scale stretches the sphere to a half-height of 0.55 * 1.35, about 0.74, so it spans y
      // 0.61 to 2.09. The vessels start at 1.9 and the stand ends at 0.8, both inside it, which
      // hides their open ends.
      hub_shapes::sphere(v, g, QVector3D(-0.35f, 1.35f, 0), 0.55f, "be5268", {1, 1.35f, 1});
      hub_shapes::sphere(v, g, QVector3D(0.35f, 1.35f, 0), 0.55f, "ef8790", {1, 1.35f, 1});
      hub_shapes::tube(v, g, QVector3D(0.1f, 1.9f, 0), QVector3D(0.25f, 2.35f, 0), 0.12f, "be5268");
      hub_shapes::tube(v, g, QVector3D(-0.15f, 1.9f, 0), QVector3D(-0.35f, 2.3f, 0.05f), 0.09f,
                       "6c8fd8");
      hub_shapes::tube(v, g, QVector3D(0, 0.34f, 0), QVector3D(0, 0.8f, 0), 0.06f, "9bb5bc");
    } else if (id == QLatin1String("molecules")) {
      const QVector3D centre(0, 1.3f, 0);
      hub_shapes::sphere(v, g, centre, 0.45f, "e77380");
      for (const float x : {-0.85f, 0.85f}) {
        // The atoms hang 0.65 below the centre and 0.85 to each side, so the bond angle is 2 *
        // atan(0.85 / 0.65), about 105 degrees, close to that of water.
        const QVector3D atom(x, 0.65f, 0);
        hub_shapes::tube(v, g, centre, atom, 0.07f, "a6bdc8");
        hub_shapes::sphere(v, g, atom, 0.25f, "edf2e6");
      }
    }
    // The title is the whole caption, with its number and, for chemistry, its line break. The
    // radius of 1.85 reaches past the plinth's 1.55.
    v.register_pickable(g, 1.85f, id, title, STATION_DESCRIPTION);
  }
}

void museum_hall::build_front_pedestals(world_view& v) {
  node3d* ex = v.exhibit;
  // Solar station.
  {
    node3d* g = group(ex, QStringLiteral("SolarStation"), QVector3D(-12, 0, 4));
    plinth(v, g, 1.55f, "f0bd68", "f4d385");
    hub_shapes::tube(v, g, QVector3D(0, 0.34f, 0), QVector3D(0, 1.05f, 0), 0.06f, "9bb5bc");
    node3d* panel = group(g, QStringLiteral("SolarPanel"), QVector3D(0, 1.1f, 0));
    // Panel and strips share this group, so one turn of 0.5 rad (about 29 degrees) tilts them
    // together and the strips can be laid out as if the panel were flat.
    panel->set_rotation(about(1, 0, 0, 0.5f));
    hub_shapes::box(v, panel, QVector3D(), QVector3D(1.5f, 0.1f, 1.1f), "385898");
    for (int i = 0; i < 5; ++i)
      hub_shapes::box(v, panel, QVector3D(-0.6f + 0.3f * float(i), 0.055f, 0),
                      QVector3D(0.012f, 0.01f, 1.04f), "a4c9c6");
    v.caption(g, QStringLiteral("06  SOLAR ENERGY\nPHOTOVOLTAIC STUDIO"), QVector3D(0, 2.8f, 0),
              "f4d385", 20);
    v.register_pickable(g, 1.5f, QStringLiteral("solar"), QStringLiteral("Solar photovoltaic system"),
                        QStringLiteral("Connect a panel, charge controller, battery and DC load."));
  }
  // 3D build pedestal.
  {
    node3d* g = group(ex, QStringLiteral("Museum3DBuildWorkshop"), QVector3D(-5, 0, 4));
    plinth(v, g, 1.4f, "63e4ff", "efc477");
    hub_shapes::box(v, g, QVector3D(-0.4f, 0.8f, 0), QVector3D(1, 0.25f, 1.2f), "ef8590");
    hub_shapes::box(v, g, QVector3D(-0.4f, 1.02f, -0.05f), QVector3D(0.8f, 0.2f, 0.6f), "9bb7ff");
    for (const float dx : {-0.55f, 0.55f})
      for (const float dz : {-0.4f, 0.4f}) {
        mesh_instance* wheel =
            hub_shapes::cylinder(v, g, QVector3D(-0.4f + dx, 0.62f, dz), 0.18f, 0.12f, "1b303f");
        // Cylinders stand along y; a quarter turn about z lays the axle along x. The car body ends
        // 0.5 from its centre and a wheel starts at 0.55 - 0.06 = 0.49, so the wheel just touches
        // the body.
        wheel->set_rotation(about(0, 0, 1, float(M_PI) / 2));
      }
    const char* block_colours[3] = {"f0bd68", "65d9cf", "63e4ff"};
    for (int i = 0; i < 3; ++i)
      hub_shapes::box(v, g, QVector3D(0.6f, 0.55f + 0.35f * float(i), 0), QVector3D(0.6f, 0.3f, 0.6f),
                      block_colours[i]);
    v.caption(g, QStringLiteral("3D BUILD\nCARS · BUILDINGS · CODE · MATHS"), QVector3D(0, 2.4f, 0),
              "63e4ff", 21);
    v.caption(g, QStringLiteral("CLICK / E TO CREATE"), QVector3D(0, 0.45f, 1.1f), "e7f5ff", 16);
    pickable_entry& e = v.register_pickable(
        g, 1.5f, QStringLiteral("build_workshop"), QStringLiteral("3D Build workshop"),
        QStringLiteral("Build a car or house, program a light, or create with formulas."));
    // Lifts the entry's centre from the group's origin at floor level to the height of the car and
    // blocks. The other entries in the hall keep the offset that register_pickable gives them.
    e.center_offset = QVector3D(0, 0.9f, 0);
  }
  // Circuit station.
  {
    node3d* g = group(ex, QStringLiteral("CircuitStation"), QVector3D(5, 0, 4));
    plinth(v, g, 1.55f, "efc477", "63e4ff");
    hub_shapes::tube(v, g, QVector3D(0, 0.34f, 0), QVector3D(0, 0.75f, 0), 0.06f, "9bb5bc");
    hub_shapes::box(v, g, QVector3D(0, 0.8f, 0), QVector3D(1.5f, 0.1f, 1.0f), "3a736b");
    mesh_instance* resistor =
        hub_shapes::cylinder(v, g, QVector3D(-0.4f, 0.92f, 0), 0.08f, 0.45f, "f0bd68");
    resistor->set_rotation(about(0, 0, 1, float(M_PI) / 2));
    hub_shapes::box(v, g, QVector3D(0.4f, 0.97f, 0), QVector3D(0.3f, 0.24f, 0.45f), "1b303f");
    hub_shapes::box(v, g, QVector3D(0, 0.86f, 0.3f), QVector3D(1.2f, 0.015f, 0.03f), "efc477");
    hub_shapes::box(v, g, QVector3D(0, 0.86f, -0.3f), QVector3D(1.2f, 0.015f, 0.03f), "efc477");
    v.caption(g, QStringLiteral("07  DC CIRCUITS\nELECTRICAL ENGINEERING"), QVector3D(0, 2.2f, 0),
              "b1e6bb", 20);
    v.register_pickable(g, 1.5f, QStringLiteral("circuit"), QStringLiteral("DC circuit laboratory"),
                        QStringLiteral("Explore resistors, source resistance, switches and meters."));
  }
}

void museum_hall::build_specimens(world_view& v) {
  struct specimen {
    const char* tag;
    QVector3D position;
    float radius;
    const char* title;
    const char* subtitle;
    float click_y;
  };
  const specimen specimens[4] = {
      {"planned_life", {-16, 0, -15}, 1.35f, "LIVING ORGANISMS", "\nPLAYABLE · PHOTOSYNTHESIS", 0.65f},
      {"planned_flight", {7, 0, -15}, 1.55f, "AERONAUTICS", "\nPLAYABLE · WING FORCES", 0.35f},
      {"planned_earth", {7, 0, -28}, 1.35f, "EARTH SCIENCE", "\nPLAYABLE · RAINFALL & RUNOFF", 0.35f},
      {"robotics", {8.0f, 0, -3.0f}, 1.55f, "08  ROBOTICS & AUTOMATION", "\nPLAYABLE · ROBOT ARM",
       0.65f},
  };
  for (const specimen& s : specimens) {
    const QString tag = QString::fromLatin1(s.tag);
    node3d* g = group(v.exhibit, QStringLiteral("Specimen_") + tag, s.position);
    plinth(v, g, s.radius, "efc477", "63e4ff");
    const QString title = QString::fromUtf8(s.title);
    // The subtitle goes into the floating caption only; the pickable gets the bare title.
    // Subtitles start with a line break, so they need no separator here.
    v.caption(g, title + QString::fromUtf8(s.subtitle), QVector3D(0, 2.4f, 0), "a9bfc2", 19);
    v.caption(g, CLICK_TO_ENTER, QVector3D(0, s.click_y, 1.0f), "d5e5e9", 17);

    // Each branch must set this id, since it is registered after the chain. The last branch takes
    // whatever tag is left: a new specimen without a branch of its own would get the robot arm and
    // open robotics.
    QString id;
    if (tag == QLatin1String("planned_life")) {
      // The choice is made at each build: in XR the life specimen opens the biology lab.
      id = v.is_immersive_xr() ? QStringLiteral("biology_lab") : QStringLiteral("plants");
      hub_shapes::cylinder(v, g, QVector3D(0, 0.55f, 0), 0.28f, 0.4f, "a0603c");
      hub_shapes::cylinder(v, g, QVector3D(0, 0.76f, 0), 0.25f, 0.03f, "4a3526");
      hub_shapes::tube(v, g, QVector3D(0, 0.75f, 0), QVector3D(0, 1.55f, 0), 0.03f, "4f8f4a");
      mesh_instance* left =
          hub_shapes::sphere(v, g, QVector3D(-0.28f, 1.2f, 0), 0.3f, "5fae5a", {1, 0.22f, 0.55f});
      // A positive turn about z lowers the -x end, so the left leaf droops away from the stem; the
      // right leaf uses the opposite sign to mirror it.
      left->set_rotation(about(0, 0, 1, 0.35f));
      mesh_instance* right =
          hub_shapes::sphere(v, g, QVector3D(0.28f, 1.38f, 0), 0.3f, "6fc060", {1, 0.22f, 0.55f});
      right->set_rotation(about(0, 0, 1, -0.35f));
      hub_shapes::sphere(v, g, QVector3D(0, 1.6f, 0), 0.09f, "f4d385");
    } else if (tag == QLatin1String("planned_flight")) {
      id = QStringLiteral("aeronautics");
      hub_shapes::tube(v, g, QVector3D(0, 0.34f, 0), QVector3D(0, 1.12f, 0), 0.05f, "9bb5bc");
      hub_shapes::box(v, g, QVector3D(0, 1.2f, 0), QVector3D(3.25f, 0.12f, 0.72f), "d8e2e6");
      hub_shapes::tube(v, g, QVector3D(0, 1.25f, -1.1f), QVector3D(0, 1.25f, 1.0f), 0.16f, "c3d3da");
      hub_shapes::sphere(v, g, QVector3D(0, 1.25f, 1.0f), 0.16f, "63899b");
      hub_shapes::box(v, g, QVector3D(0, 1.3f, -1.0f), QVector3D(1.2f, 0.06f, 0.35f), "d8e2e6");
      hub_shapes::box(v, g, QVector3D(0, 1.52f, -1.02f), QVector3D(0.06f, 0.5f, 0.36f), "ef8590");
      for (const float x : {-1.62f, 1.62f})
        hub_shapes::box(v, g, QVector3D(x, 1.2f, 0), QVector3D(0.05f, 0.13f, 0.72f), "ef8590");
    } else if (tag == QLatin1String("planned_earth")) {
      id = QStringLiteral("earth_science");
      hub_shapes::tube(v, g, QVector3D(0, 0.34f, 0), QVector3D(0, 0.4f, 0), 0.18f, "9bb5bc");
      hub_shapes::sphere(v, g, QVector3D(0, 0.85f, 0), 0.5f, "3f7fbf");
      // Cut-away: the mantle and core show through the near side of the globe.
      hub_shapes::sphere(v, g, QVector3D(0.14f, 0.93f, 0.16f), 0.42f, "e08a3c");
      hub_shapes::sphere(v, g, QVector3D(0.2f, 0.98f, 0.24f), 0.26f, "f4d385");
      hub_shapes::sphere(v, g, QVector3D(-0.25f, 1.05f, 0.12f), 0.3f, "5f9a56", {1, 0.6f, 1});
    } else {
      id = QStringLiteral("robotics");
      build_robot_arm(v, g);
    }
    v.register_pickable(g, 1.1f, id, title, SPECIMEN_DESCRIPTION);
  }
}

void museum_hall::build_robot_arm(world_view& v, node3d* specimen) {
  // The column's top: 0.58 + 0.48 / 2. The shoulder sits on it, so column and base_y change
  // together.
  const float base_y = 0.82f;
  const float upper = 0.85f, fore = 0.7f;
  hub_shapes::cylinder(v, specimen, QVector3D(0, 0.58f, 0), 0.26f, 0.48f, "9bb5bc");
  auto* shoulder = hub_shapes::sphere(v, specimen, QVector3D(0, base_y, 0), 0.15f, "efc477");
  // The limbs are made at the origin with their length along y and placed further down, once the
  // joint positions are known. Their box lengths must stay equal to the upper and fore values used
  // for the pose, or gaps open at the joints.
  auto* upper_arm = hub_shapes::box(v, specimen, QVector3D(), QVector3D(0.13f, upper, 0.13f), "f0bd68");
  auto* elbow = hub_shapes::sphere(v, specimen, QVector3D(), 0.12f, "efc477");
  auto* forearm = hub_shapes::box(v, specimen, QVector3D(), QVector3D(0.11f, fore, 0.11f), "f0bd68");
  auto* gripper = hub_shapes::box(v, specimen, QVector3D(), QVector3D(0.22f, 0.08f, 0.14f), "314f5b");
  auto* finger_left = hub_shapes::box(v, specimen, QVector3D(), QVector3D(0.035f, 0.14f, 0.06f), "d5e5e9");
  auto* finger_right = hub_shapes::box(v, specimen, QVector3D(), QVector3D(0.035f, 0.14f, 0.06f), "d5e5e9");

  // A first pose (shoulder 25°, elbow 35°, in the xy plane), so the arm stands right even when
  // no arm poser is plugged into the view.
  const float s = qDegreesToRadians(25.0f), e = qDegreesToRadians(35.0f);
  const QVector3D shoulder_at(0, base_y, 0);
  // Angles are measured from straight up, and the elbow's is relative to the upper arm, so the
  // forearm leans 25 + 35 = 60 degrees. That gives d1 about (0.42, 0.91) and d2 about (0.87, 0.5),
  // the elbow at (0.36, 1.59) and the wrist at (0.97, 1.94).
  const QVector3D d1(std::sin(s), std::cos(s), 0), d2(std::sin(s + e), std::cos(s + e), 0);
  const QVector3D elbow_at = shoulder_at + d1 * upper;
  const QVector3D wrist_at = elbow_at + d2 * fore;
  // A box is placed by its middle, hence half the limb's length from the joint.
  upper_arm->set_position(shoulder_at + d1 * (upper / 2));
  // Negative because the lean is towards +x, while a positive turn about z tips the top towards
  // -x.
  upper_arm->set_rotation(about(0, 0, 1, -s));
  elbow->set_position(elbow_at);
  forearm->set_position(elbow_at + d2 * (fore / 2));
  forearm->set_rotation(about(0, 0, 1, -(s + e)));
  const QQuaternion hand = about(0, 0, 1, -(s + e));
  gripper->set_position(wrist_at + d2 * 0.04f);
  gripper->set_rotation(hand);
  // The sideways offset is given in the hand's own frame and then rotated, so the fingers stay
  // side by side across the gripper at any pose. An unrotated offset would fit only an upright
  // hand.
  finger_left->set_position(wrist_at + d2 * 0.13f + hand.rotatedVector(QVector3D(-0.08f, 0, 0)));
  finger_left->set_rotation(hand);
  finger_right->set_position(wrist_at + d2 * 0.13f + hand.rotatedVector(QVector3D(0.08f, 0, 0)));
  finger_right->set_rotation(hand);

  // The arm moves every frame; as a shadow caster it would make the renderer redraw the whole
  // shadow map every frame, for a shadow nobody sees on the plinth.
  for (mesh_instance* part : {shoulder, upper_arm, elbow, forearm, gripper, finger_left, finger_right})
    part->cast_shadow = false;

  QVariantMap arm;
  arm.insert(QStringLiteral("shoulder"), world_view::node_value(shoulder));
  arm.insert(QStringLiteral("upper_arm"), world_view::node_value(upper_arm));
  arm.insert(QStringLiteral("elbow"), world_view::node_value(elbow));
  arm.insert(QStringLiteral("forearm"), world_view::node_value(forearm));
  arm.insert(QStringLiteral("gripper"), world_view::node_value(gripper));
  arm.insert(QStringLiteral("finger_left"), world_view::node_value(finger_left));
  arm.insert(QStringLiteral("finger_right"), world_view::node_value(finger_right));
  // The height travels with the parts because they hang under the specimen, so the shoulder's
  // place is local to that node.
  arm.insert(QStringLiteral("base_y"), double(base_y));
  // Stored before the poser is called, so the parts are already in v.moving when it runs. The
  // poser is optional and gets the same angles and lengths as the pose set above.
  v.moving.insert(QStringLiteral("robot_arm"), arm);
  if (v.update_robot_arm_pose) v.update_robot_arm_pose(v, 25.0, 35.0, upper, fore, true);
}

void museum_hall::place_player(world_view& v, const hub_hooks& hooks) {
  // Only the first build makes the player; later builds leave it where it stands.
  if ((v.explorer && v.explorer->body_node()) || !hooks.make_explorer) return;
  player_body* player = hooks.make_explorer(v);
  if (!player || !player->body_node()) return;
  // The view receives the player only after the body check, so a failed build leaves the explorer
  // it had.
  v.set_explorer(player);
  player->body_node()->set_name(QStringLiteral("Explorer"));
  player->place_at(hub_layout::PLAYER_SPAWN);
  player->set_rotation_angles(QVector3D(0, hub_layout::PLAYER_SPAWN_FACING, 0));
  // Follows the placing and turning, so the reset starts from the spawn pose.
  player->reset_motion_smoothing();
}

void museum_hall::build_colonnade(world_view& v) {
  for (const float x : {-9.0f, 9.0f}) {
    for (const float z : {-6.0f, 6.0f})
      hub_shapes::box(v, v.exhibit, QVector3D(x, 1.8f, z), QVector3D(0.16f, 4, 0.16f), "4b7380");
    // The posts end at 1.8 + 2 = 3.8, where the beam's underside lies (3.85 - 0.05). Its 12.2
    // length covers the 12 between post centres plus their thickness, 12.16 in all.
    hub_shapes::box(v, v.exhibit, QVector3D(x, 3.85f, 0), QVector3D(0.16f, 0.1f, 12.2f), "81adaf");
  }
}

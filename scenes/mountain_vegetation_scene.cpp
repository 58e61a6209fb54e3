/*
 * Builds one tree of decorative nodes for the plateau: fruit trees go to fixed places, then
 * bushes, rocks, grass tufts and flowers go to random spots that pass a clearance test. Heights
 * come from the terrain function, and each copy is added to one of seven scenery_batch nodes under
 * the returned root. Trees and scattered plants draw from the same random sequence, so the order
 * of the steps is part of the layout.
 */
#include "scenes/mountain_vegetation_scene.h"

#include <cmath>

#include "engine/core/seeded_random.h"
#include "engine/render/node3d.h"
#include "engine/render/primitive_mesh.h"
#include "scenes/scenery_batch.h"
#include "world/hub_layout.h"
#include "world/mountain_bridge.h"
#include "world/mountain_terrain.h"

namespace {

QColor hex(const char* c) { return scenery_batch::hex(c); }

float ground(float x, float z) { return float(mountain_terrain::mountain_height(x, z)); }

// Places kept free: the summit path, the benches with room to sit, the trees' own spots and a
// margin inside the edge guards.
bool free_spot(float x, float z, float clearance) {
  // The item's clearance narrows the allowed area from both sides: a bush with 0.6 needs |x|
  // between 3.2 and 20.4 and z between 77.6 and 110.4.
  if (std::abs(x) < 2.6f + clearance) return false;
  if (std::abs(x) > 21.0f - clearance || z < 77.0f + clearance || z > 111.0f - clearance) return false;
  for (const auto& b : hub_layout::bench_places()) {
    // Benches below z 76 are passed over, so only those from there on keep room around them.
    if (b.at.z() < 76) continue;
    if (std::hypot(x - b.at.x(), z - b.at.z()) < 2.2f + clearance) return false;
  }
  for (const QVector3D& t : mountain_bridge::FRUIT_TREES)
    if (std::hypot(x - t.x(), z - t.z()) < 2.0f + clearance) return false;
  return true;
}

}  // namespace

node3d* mountain_vegetation_scene::create() {
  auto* root = new node3d(QStringLiteral("MountainVegetation"));
  // With a fixed seed, adding, removing or moving a single draw shifts every placement that
  // follows it.
  seeded_random rng(7611);
  auto uni = [&](double lo, double hi) { return float(rng.uniform_real(lo, hi)); };

  // The trunk cylinder has radius 0.5 and the spheres radius 1, so a size given to add is a full
  // width for trunks but a radius for crowns, fruit, bushes, rocks and flowers.
  scenery_batch trunks(root, QStringLiteral("FruitTreeTrunks"), primitive_mesh::cylinder(0.5f, 0.5f, 1.0f, 10));
  scenery_batch crowns(root, QStringLiteral("FruitTreeCrowns"), primitive_mesh::sphere(1.0f, 10, 6));
  scenery_batch fruit(root, QStringLiteral("FruitTreeFruit"), primitive_mesh::sphere(1.0f, 6, 3), 0.5f, false);
  scenery_batch bushes(root, QStringLiteral("MountainBushes"), primitive_mesh::sphere(1.0f, 10, 6));
  scenery_batch rocks(root, QStringLiteral("MountainRocks"), primitive_mesh::sphere(1.0f, 7, 4));
  scenery_batch tufts(root, QStringLiteral("MountainGrassTufts"),
                      primitive_mesh::cylinder(0.0f, 1.0f, 1.0f, 5), 1.0f, false);
  scenery_batch flowers(root, QStringLiteral("MountainWildFlowers"), primitive_mesh::sphere(1.0f, 4, 2),
                        0.8f, false);

  const QColor fruit_colours[3] = {hex("e8553f"), hex("f29a3a"), hex("f4d04a")};
  int tree = 0;
  for (const QVector3D& t : mountain_bridge::FRUIT_TREES) {
    const float y = ground(t.x(), t.z());
    const float s = 1.0f + 0.08f * float(tree % 3);
    // The centre lies at half the 1.7 * s height, which puts the trunk's foot exactly on the
    // ground; s cycles through 1.0, 1.08 and 1.16.
    trunks.add(QVector3D(t.x(), y + 0.85f * s, t.z()), QVector3D(0.36f, 1.7f, 0.36f) * s, 0, hex("6b4a33"));
    const float yaw = uni(0, 6.283);
    crowns.add(QVector3D(t.x(), y + 2.35f * s, t.z()), QVector3D(1.5f, 1.15f, 1.5f) * s, yaw, hex("4f8a45"));
    crowns.add(QVector3D(t.x() + 0.6f, y + 2.05f * s, t.z() - 0.3f), QVector3D(0.95f, 0.8f, 0.95f) * s, yaw,
               hex("5f9a4c"));
    crowns.add(QVector3D(t.x() - 0.5f, y + 2.75f * s, t.z() + 0.35f), QVector3D(0.9f, 0.75f, 0.9f) * s, yaw,
               hex("45803f"));
    for (int i = 0; i < 14; ++i) {
      // The elevation stays within -0.6..0.9 radians, so no fruit hangs straight below the crown
      // or sits on its very top. The radii 1.45 and 1.1 are just inside the main crown's 1.5 and
      // 1.15, which leaves each fruit half sunk in the leaves.
      const float a = uni(0, 6.283), e = uni(-0.6, 0.9);
      const QVector3D dir(std::cos(a) * std::cos(e), std::sin(e), std::sin(a) * std::cos(e));
      fruit.add(QVector3D(t.x(), y + 2.35f * s, t.z()) + QVector3D(dir.x() * 1.45f, dir.y() * 1.1f, dir.z() * 1.45f) * s,
                QVector3D(0.11f, 0.11f, 0.11f), 0, fruit_colours[(tree + i) % 3]);
    }
    ++tree;
  }

  // Draws spots until enough are accepted. The cap of eight tries per wanted item ends the loop
  // when free ground is scarce, so fewer may be placed: 46 bushes get at most 368 tries.
  auto scatter = [&](int wanted, float clearance, auto&& place) {
    int placed = 0;
    for (int tries = 0; tries < wanted * 8 && placed < wanted; ++tries) {
      const float x = uni(-21, 21), z = uni(76.5, 111.5);
      if (!free_spot(x, z, clearance)) continue;
      place(x, ground(x, z), z);
      ++placed;
    }
  };
  scatter(46, 0.6f, [&](float x, float y, float z) {
    const float s = uni(0.45, 0.9);
    // The centre is lower than the half height, so the bush sinks in and shows no gap on a slope:
    // with s 0.9 it is 0.315 up with a half height of 0.675, hence 0.36 underground.
    bushes.add(QVector3D(x, y + 0.35f * s, z), QVector3D(1.1f, 0.75f, 1.0f) * s, uni(0, 6.283),
               rng.uniform_int(0, 1) ? hex("3f7040") : hex("557f3c"));
  });
  scatter(24, 0.5f, [&](float x, float y, float z) {
    const float s = uni(0.35, 0.8);
    rocks.add(QVector3D(x, y + 0.12f * s, z), QVector3D(1.0f, 0.55f, 0.8f) * s, uni(0, 6.283),
              rng.uniform_int(0, 1) ? hex("8a8d86") : hex("6f746f"));
  });
  scatter(160, 0.0f, [&](float x, float y, float z) {
    const float s = uni(0.2, 0.4);
    // A cone of height s centred 0.25 * s up keeps its lowest quarter below the surface.
    tufts.add(QVector3D(x, y + 0.25f * s, z), QVector3D(0.35f, 1.0f, 0.35f) * s, uni(0, 6.283), hex("6d9a50"));
  });
  const QColor petal[4] = {hex("f7f3e8"), hex("f4d385"), hex("b99cf0"), hex("ef8590")};
  int f = 0;
  scatter(220, 0.0f, [&](float x, float y, float z) {
    // f advances only for accepted spots, so the four colours stay even: 55 flowers each when all
    // 220 are placed.
    flowers.add(QVector3D(x, y + 0.1f, z), QVector3D(0.07f, 0.07f, 0.07f), 0, petal[f++ % 4]);
  });
  return root;
}

/*
 * Builds the static scenery around the museum and the campus under one returned root: meadow,
 * planters, trees, hedges, flower beds, banners, woods, the museum's front and the neighbouring
 * buildings. Repeated plants go into shared scenery batches, while the meadow, banners, front and
 * buildings are single mesh instances sharing materials within their block. The trunk batch serves
 * campus trees and woods alike, so it must outlive both steps. Random draws run from the planters
 * to the woods in one sequence; the blocks after the woods use none.
 */
#include "scenes/science_campus_scene.h"

#include <QList>
#include <cmath>

#include "engine/core/seeded_random.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/node3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/standard_material.h"
#include "scenes/scenery_batch.h"

namespace {

QColor hex(const char* c) { return scenery_batch::hex(c); }

// Areas kept free of outside woods: the museum, the campus, the bridge corridor and the
// mountain with its skirts.
bool kept_clear(float x, float z) {
  // The bounds are exclusive and the rectangles overlap, so a point such as (0, 60) is held by
  // both bridge and mountain. Only the trunk's point is tested: a conifer's lower cone, up to 2.7
  // in radius, can reach over an edge.
  if (x > -22 && x < 14 && z > -38 && z < 12) return true;  // museum
  if (x > -31 && x < 31 && z > 8 && z < 50) return true;    // campus
  if (x > -8 && x < 8 && z > 44 && z < 80) return true;     // bridge
  if (x > -42 && x < 42 && z > 56 && z < 136) return true;  // mountain
  return false;
}

// Adds one trunk and three overlapping crowns, all scaled by size from the foot upward. Exactly
// one random number is drawn per call, for the yaw; the side crowns' offsets are not turned by it,
// so every tree has its lower lobe toward +x and its upper one toward -x.
void add_tree(scenery_batch& trunks, scenery_batch& crowns, const QVector3D& foot, float size,
              const QColor& leaf, seeded_random& rng) {
  trunks.add(foot + QVector3D(0, 0.9f * size, 0), QVector3D(0.16f, 1.8f, 0.16f) * size, 0,
             hex("6b4a33"));
  const float yaw = float(rng.uniform_real(0, 6.283));
  crowns.add(foot + QVector3D(0, 2.3f * size, 0), QVector3D(1.2f, 1.0f, 1.2f) * size, yaw, leaf);
  // QColor's factors are percentages: darker(112) divides the brightness by 1.12, and lighter(110)
  // multiplies it by 1.1, which sets the three lobes apart.
  crowns.add(foot + QVector3D(0.45f * size, 2.0f * size, 0.2f * size),
             QVector3D(0.8f, 0.7f, 0.8f) * size, yaw, leaf.darker(112));
  crowns.add(foot + QVector3D(-0.4f * size, 2.7f * size, -0.25f * size),
             QVector3D(0.75f, 0.65f, 0.75f) * size, yaw, leaf.lighter(110));
}

}  // namespace

node3d* science_campus_scene::create() {
  auto* root = new node3d(QStringLiteral("ScienceCampus"));
  // The fixed seed ties the layout to the sequence of draws; a new draw in the planters would move
  // the flower beds and the woods as well.
  seeded_random rng(2027);
  auto uni = [&](double lo, double hi) { return float(rng.uniform_real(lo, hi)); };

  // Ground around the campus, a little below the lawn, so the world does not end at the walls:
  // four wide strips framing the lawn (x -28..28, z 11..47) rather than one sheet under it, so
  // no ground is drawn beneath the lawn and the campus lamps do not reach it.
  {
    auto ground_mat = standard_material::make(hex("2f4a32"), 0.0f, 1.0f);
    auto* ground = new node3d(QStringLiteral("SurroundingMeadow"), root);
    const float far = 600.0f, y = -0.85f;
    struct strip {
      float x0, x1, z0, z1;
    };
    // The first two strips span the full width and the side strips fill only z 11..47, so the
    // corners are covered once and no two sheets overlap. The first one, x -600..600 and z
    // -600..11, becomes a 1200 by 611 plane centred at (0, -294.5).
    const strip strips[] = {
        {-far, far, -far, 11.0f}, {-far, far, 47.0f, far},  // toward the museum, beyond the wall
        {-far, -28.0f, 11.0f, 47.0f}, {28.0f, far, 11.0f, 47.0f},  // the two sides
    };
    for (const strip& st : strips) {
      auto* m = new mesh_instance(primitive_mesh::plane(st.x1 - st.x0, st.z1 - st.z0), ground_mat, ground);
      m->set_position(QVector3D((st.x0 + st.x1) / 2, y, (st.z0 + st.z1) / 2));
      m->cast_shadow = false;
    }
  }

  scenery_batch trunks(root, QStringLiteral("CampusTreeTrunks"),
                       primitive_mesh::cylinder(0.5f, 0.5f, 1.0f, 10));
  scenery_batch crowns(root, QStringLiteral("CampusTreeCrowns"), primitive_mesh::sphere(1.0f, 10, 6));
  scenery_batch planters(root, QStringLiteral("CampusPlanters"), primitive_mesh::box({1, 1, 1}));
  scenery_batch hedges(root, QStringLiteral("CampusHedges"), primitive_mesh::box({1, 1, 1}));
  scenery_batch flowers(root, QStringLiteral("CampusFlowers"), primitive_mesh::sphere(1.0f, 4, 2),
                        0.8f, false);
  scenery_batch beds(root, QStringLiteral("CampusFlowerBeds"),
                     primitive_mesh::cylinder(1.0f, 1.0f, 1.0f, 24), 1.0f, false);

  const QColor leaf_colours[4] = {hex("4f7f45"), hex("5f8f4a"), hex("3f6f48"), hex("6d8f3e")};

  // Planters with trees on the invisible blocks at x +-21.
  for (const float x : {-21.0f, 21.0f}) {
    for (const float z : {17.0f, 25.0f, 35.0f, 42.0f}) {
      // The box spans y -0.2 to 0.7, and the thin soil slab on it ends at 0.75. The tree's foot at
      // 0.7 is therefore just inside the soil.
      planters.add(QVector3D(x, 0.25f, z), QVector3D(2.5f, 0.9f, 2.5f), 0, hex("8d8f86"));
      planters.add(QVector3D(x, 0.72f, z), QVector3D(2.2f, 0.06f, 2.2f), 0, hex("4a3526"));
      // The leaf colour follows from z without a draw: 17 and 25 give index 1, 35 gives 3 and 42
      // gives 2, the same on both sides.
      add_tree(trunks, crowns, QVector3D(x, 0.7f, z), 1.15f, leaf_colours[int(z) % 4], rng);
      for (int i = 0; i < 10; ++i)
        flowers.add(QVector3D(x + uni(-0.95, 0.95), 0.8f, z + uni(-0.95, 0.95)),
                    QVector3D(0.09f, 0.09f, 0.09f), 0,
                    i % 2 ? hex("f4d385") : hex("ef8590"));
    }
  }
  // Trees along the side walls and in the far corners.
  for (const float x : {-25.5f, 25.5f})
    for (const float z : {14.0f, 21.0f, 30.0f, 38.5f, 45.0f})
      add_tree(trunks, crowns, QVector3D(x, -0.2f, z), uni(1.1, 1.45),
               leaf_colours[int(rng.uniform_int(0, 3))], rng);
  // This row along the back leaves the middle open between x -9.5 and 9.5, where the bridge
  // corridor begins.
  for (const float x : {-16.0f, -9.5f, 9.5f, 16.0f})
    add_tree(trunks, crowns, QVector3D(x, -0.2f, 44.5f), uni(1.0, 1.3),
             leaf_colours[int(rng.uniform_int(0, 3))], rng);

  // Hedges inside the boundary walls (front wall beside the museum, the sides, the back).
  const QColor hedge = hex("3c6a3e");
  // Hedge boxes span y -0.2 to 0.6, the same base as the wall trees' feet. The two front pieces
  // end at x -19.25 and begin again at x 15.25, leaving the space between them to the museum.
  hedges.add(QVector3D(-23.5f, 0.2f, 11.7f), QVector3D(8.5f, 0.8f, 0.8f), 0, hedge);
  hedges.add(QVector3D(21.0f, 0.2f, 11.7f), QVector3D(11.5f, 0.8f, 0.8f), 0, hedge);
  for (const float x : {-27.3f, 27.3f}) hedges.add(QVector3D(x, 0.2f, 29), QVector3D(0.8f, 0.8f, 34), 0, hedge);
  // Each piece is 24 long, so they cover x -27..-3 and 3..27 and leave a 6 m opening on the way to
  // the bridge.
  for (const float x : {-15.0f, 15.0f}) hedges.add(QVector3D(x, 0.2f, 46.3f), QVector3D(24, 0.8f, 0.8f), 0, hedge);

  // Flower beds between the walks and the lawn features.
  struct bed {
    float x, z, r;
  };
  const bed bed_places[] = {{-7.5f, 20.5f, 1.4f}, {7.5f, 21.5f, 1.5f}, {-7.5f, 38.5f, 1.6f},
                            {5.5f, 40.5f, 1.3f},  {-16.5f, 35.5f, 1.8f}, {17.0f, 21.0f, 1.6f}};
  const QColor petal[4] = {hex("f4d385"), hex("ef8590"), hex("b99cf0"), hex("f7f3e8")};
  for (const bed& b : bed_places) {
    beds.add(QVector3D(b.x, -0.17f, b.z), QVector3D(b.r, 0.12f, b.r), 0, hex("5a3f2c"));
    // The number of flowers grows with the radius, rounded down: 1.4 gives 22 and 1.8 gives 28.
    const int n = int(b.r * 16);
    for (int i = 0; i < n; ++i) {
      // The square root spreads the flowers evenly over the disc; without it they would crowd at
      // the centre. A draw of 0.25 lands at half the usable radius, which stops 0.15 short of the
      // rim.
      const float a = uni(0, 6.283), d = std::sqrt(uni(0, 1)) * (b.r - 0.15f);
      flowers.add(QVector3D(b.x + std::cos(a) * d, -0.02f + uni(0, 0.12), b.z + std::sin(a) * d),
                  QVector3D(0.08f, 0.08f, 0.08f) * uni(0.8, 1.4), 0, petal[i % 4]);
    }
  }

  // Entrance banners on the invisible pillars.
  {
    auto* banners = new node3d(QStringLiteral("EntranceBanners"), root);
    auto pole_mat = standard_material::make(hex("a4c9c6"), 0.7f, 0.3f);
    auto cloth_teal = standard_material::make(hex("1f6f78"), 0.0f, 0.8f);
    auto cloth_gold = standard_material::make(hex("efc477"), 0.2f, 0.6f);
    cloth_teal->cull = material::cull_mode::disabled;
    auto pole = primitive_mesh::cylinder(0.06f, 0.06f, 4.1f, 12);
    auto cloth = primitive_mesh::box({0.04f, 2.2f, 0.9f});
    auto trim = primitive_mesh::box({0.05f, 0.1f, 0.92f});
    for (const float x : {-3.5f, 3.5f}) {
      auto* p = new mesh_instance(pole, pole_mat, banners);
      p->set_position(QVector3D(x, 1.9f, 15.5f));
      auto* c = new mesh_instance(cloth, cloth_teal, banners);
      // The cloth is 0.9 deep and centred 0.5 beyond the pole, so it hangs to one side, from z
      // 15.55 to 16.45. The trim at y 1.45 closes its lower edge at 1.5.
      c->set_position(QVector3D(x, 2.6f, 15.5f + 0.5f));
      auto* t = new mesh_instance(trim, cloth_gold, banners);
      t->set_position(QVector3D(x, 1.45f, 15.5f + 0.5f));
    }
  }

  // Woods around the campus: conifers (cone on a trunk) and round trees.
  {
    scenery_batch pines(root, QStringLiteral("SurroundingConifers"),
                        primitive_mesh::cylinder(0.0f, 1.0f, 1.0f, 10));
    int placed = 0;
    // The limit of 900 tries ends the loop even if fewer than 150 spots are found. A rejected
    // point uses two draws and an accepted one three.
    for (int tries = 0; tries < 900 && placed < 150; ++tries) {
      const float x = uni(-95, 95), z = uni(-60, 150);
      if (kept_clear(x, z)) continue;
      const float s = uni(0.9, 1.8);
      // The shade depends on the try, not on the number placed, so the lighter green falls on
      // about a third of the trees without another draw.
      const QColor c = tries % 3 ? hex("2f5a3c") : hex("3c6a44");
      // Heights start from the meadow at -0.85. For s 1 the trunk reaches 1.2 above it, the lower
      // cone spans 0.9 to 4.3 and the upper one 2.7 to 5.1, so the parts overlap without gaps.
      trunks.add(QVector3D(x, -0.85f + 0.6f * s, z), QVector3D(0.3f, 1.2f, 0.3f) * s, 0, hex("5a3f2c"));
      pines.add(QVector3D(x, -0.85f + 2.6f * s, z), QVector3D(1.5f, 3.4f, 1.5f) * s, 0, c);
      pines.add(QVector3D(x, -0.85f + 3.9f * s, z), QVector3D(1.05f, 2.4f, 1.05f) * s, 0, c.lighter(108));
      ++placed;
    }
  }

  // The museum's campus face: lit gallery windows in the front wall beside the door and a glowing
  // band along its top edge (the wall stands at z 11, 0.15 thick, 4.9 m high).
  {
    auto* facade = new node3d(QStringLiteral("MuseumFacade"), root);
    auto glass = standard_material::make(hex("2b6f86"), 0.1f, 0.3f);
    glass->emission = hex("63c9e4");
    glass->emission_energy = 0.35f;
    auto frame = standard_material::make(hex("a4c9c6"), 0.6f, 0.35f);
    auto band = standard_material::make(hex("53c9c7"), 0.0f, 0.5f);
    band->emission = hex("53c9c7");
    band->emission_energy = 0.6f;
    auto pane = primitive_mesh::box({2.0f, 1.7f, 0.04f});
    auto sill = primitive_mesh::box({2.2f, 0.08f, 0.1f});
    for (const float x : {-17.0f, -13.5f, -10.0f, -6.5f, 6.5f, 9.2f}) {
      auto* w = new mesh_instance(pane, glass, facade);
      // With the wall's face at about z 11.075, the pane's back at 11.15 stands clear of it, so
      // the two surfaces do not flicker against each other.
      w->set_position(QVector3D(x, 2.3f, 11.17f));
      w->cast_shadow = false;
      // The pane spans y 1.45 to 3.15, and these two bars of height 0.08 meet its lower and upper
      // edges exactly. Changing the pane's height means moving them too.
      for (const float y : {1.41f, 3.19f}) {
        auto* f = new mesh_instance(sill, frame, facade);
        f->set_position(QVector3D(x, y, 11.19f));
        f->cast_shadow = false;
      }
    }
    for (const float x : {-10.5f, 6.5f}) {
      // The lengths 17 and 9 give x -19..-2 and 2..11, leaving a 4 m gap in the band around x 0.
      auto* b = new mesh_instance(primitive_mesh::box({x < 0 ? 17.0f : 9.0f, 0.08f, 0.06f}), band, facade);
      b->set_position(QVector3D(x < 0 ? -10.5f : 6.5f, 4.8f, 11.18f));
      b->cast_shadow = false;
    }
  }

  // Neighbouring campus buildings beyond the side walls, with lit window bands.
  {
    auto* houses = new node3d(QStringLiteral("NeighbouringBuildings"), root);
    auto wall_mat = standard_material::make(hex("27384a"), 0.1f, 0.8f);
    auto roof_mat = standard_material::make(hex("1b303f"), 0.2f, 0.7f);
    auto window_mat = standard_material::make(hex("f4d385"), 0.0f, 0.5f);
    window_mat->emission = hex("f4d385");
    window_mat->emission_energy = 0.8f;
    struct house {
      QVector3D at, size;
    };
    const house list[] = {{{-42, 0, 24}, {12, 8, 20}}, {{43, 0, 32}, {14, 6, 16}},
                          {{-40, 0, 2}, {10, 5, 12}},  {{40, 0, 6}, {12, 9, 10}}};
    for (const house& h : list) {
      auto* b = new mesh_instance(primitive_mesh::box(h.size), wall_mat, houses);
      // Subtracting 0.85 puts the base on the meadow. The roof slab below rests on the wall's top
      // and overhangs it by 0.3 on each side.
      b->set_position(h.at + QVector3D(0, h.size.y() / 2 - 0.85f, 0));
      auto* r = new mesh_instance(primitive_mesh::box(QVector3D(h.size.x() + 0.6f, 0.4f, h.size.z() + 0.6f)),
                                  roof_mat, houses);
      r->set_position(h.at + QVector3D(0, h.size.y() - 0.85f + 0.2f, 0));
      // One band per storey, measured from the base and stopping 0.8 below the top: a building 8
      // high gets bands at 1.6, 3.8 and 6.0, one 6 high gets two.
      for (float y = 1.6f; y < h.size.y() - 0.8f; y += 2.2f) {
        // The band passes right through the building and sticks out 0.02 at each x side. Its depth
        // is only 0.8 of the wall's, so it shows on the faces toward and away from the campus and
        // stays hidden on the other two.
        auto* w = new mesh_instance(primitive_mesh::box(QVector3D(h.size.x() + 0.04f, 0.7f, h.size.z() * 0.8f)),
                                    window_mat, houses);
        w->set_position(h.at + QVector3D(0, y - 0.85f, 0));
        w->cast_shadow = false;
      }
    }
  }
  return root;
}

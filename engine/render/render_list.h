#pragma once
// render_list: what one frame of a world draws, worked out without GL: camera matrices, culling
// against the view frustum, opaque draws batched by mesh and material (one instanced draw per
// batch), transparent draws sorted back to front, lights chosen, shadow casters. The GL renderer
// only replays it, which keeps culling, batching and ordering testable headless.
#include <QMatrix4x4>
#include <QSize>
#include <QVector4D>
#include <array>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/occluder_set.h"

class world3d;
class camera3d;
class mesh_instance;
class multi_mesh_instance;
class label3d;
class directional_light;
class point_light;
class skeleton3d;
class node3d;

class render_list {
public:
  static constexpr int MAX_POINT_LIGHTS = 8;
  static constexpr float COARSE_PIXELS = 0.5f;

  // One instanced draw of copies of a mesh with one material.
  struct batch {
    const mesh* mesh_data = nullptr;
    mesh_ptr mesh_keep;
    material_ptr mat;  // never null (a default material is filled in)
    std::vector<QMatrix4x4> transforms;  // world
    std::vector<QVector4D> colours;      // empty = white
    // Per copy: bit i set when point light i can reach the copy's bounds (the shader loops only
    // over those). Multi-mesh and skinned draws use `mask` for the whole draw.
    std::vector<uint8_t> light_masks;
    uint8_t mask = 0;
    // Per copy: its material when standard materials that differ only in their values (colour,
    // metallic, roughness, emission) share the draw; empty = `mat` for every copy.
    std::vector<const material*> materials;
    const multi_mesh_instance* multi = nullptr;  // set for multi-mesh draws (cached upload)
    QMatrix4x4 multi_world;                       // the multi-mesh node's world transform
    // Multi-mesh draws with the copies culled in groups: the runs (first, count) of the
    // multi's group order that are in view. Empty: every copy.
    std::vector<std::pair<int, int>> multi_runs;
    const mesh_instance* skinned = nullptr;       // set for a skinned single draw
    std::vector<QMatrix4x4> skin;                 // bone matrices for `skinned`
    size_t skin_offset = 0;                       // where the GL renderer put them (bytes)
    bool cast_shadow = true;
  };
  struct label_item {
    const label3d* label = nullptr;
    QMatrix4x4 world;
  };
  // A transparent or overlay draw: either a batch or a label, with its sort depth.
  struct sorted_item {
    float depth = 0;  // distance along the view axis (larger = farther)
    int priority = 0;
    int batch_index = -1;  // into `transparent_batches`
    int label_index = -1;  // into `labels`
  };
  struct point_light_item {
    QVector3D position;
    QVector3D colour;  // linear, times energy
    float range;
    float attenuation;
  };

  // Builds the list for `world` seen through its camera at `pixel_size`. Without a camera the list
  // is empty but still carries the environment (background only).
  // With `savings` (software GL, where every triangle is set up on one thread), more is left
  // out that cannot show: the copies of an opaque multi-mesh are culled in their groups
  // (multi_mesh_instance::groups) and only the runs in view are drawn, and draws wholly behind
  // an occluder (node3d::occluder_box) are skipped. And a mesh with a coarse stand-in
  // (mesh::coarse) is drawn with it where the two shapes lie less than COARSE_PIXELS apart on
  // screen (its shadow keeps the full shape, so the kept shadow map does not change with it).
  void build(const world3d& world, const QSize& pixel_size, bool savings = false);
  // Whether a multi-mesh's copies are drawn in group order (opaque, depth-tested materials;
  // blended ones keep their own order).
  static bool draws_in_groups(const multi_mesh_instance& mm);

  bool has_camera = false;
  QMatrix4x4 view, projection, view_projection;
  QVector3D camera_position, camera_right, camera_up, camera_forward;
  float near_plane = 0.05f, far_plane = 100.0f;
  bool orthographic = false;

  std::vector<batch> opaque;               // drawn in this order, depth tested
  std::vector<batch> transparent_batches;  // referenced by `sorted`
  std::vector<label_item> labels;          // referenced by `sorted`
  std::vector<sorted_item> sorted;         // transparent then overlay items, in draw order
  // Opaque batches that cast shadows: the still ones, and those under a node marked
  // moving_shadow_caster (drawn into the shadow map every frame over the still ones).
  std::vector<batch> shadow_casters;
  std::vector<batch> moving_shadow_casters;

  bool has_sun = false;
  QVector3D sun_direction{0, -1, 0};  // the way light travels
  QVector3D sun_colour;               // linear, times energy
  bool sun_shadow = false;
  float sun_shadow_bias = 0.02f;
  std::vector<point_light_item> point_lights;  // at most MAX_POINT_LIGHTS, nearest first

  int culled = 0;  // visual instances skipped by the frustum or visibility range
  int occluded = 0;  // visual instances (or groups of copies) skipped behind occluders
  int coarse = 0;    // copies drawn with their mesh's coarse stand-in

  // Frustum planes (a, b, c, d) with inside where a*x + b*y + c*z + d >= 0.
  std::array<QVector4D, 6> frustum;
  bool in_frustum(const aabb& world_box) const;
  // Whether two materials can be drawn in one instanced draw (values per copy).
  static bool can_share_draw(const material& a, const material& b);
  // Bit mask of the chosen point lights whose range meets `world_box`.
  uint8_t lights_touching(const aabb& world_box) const;

private:
  void walk(const node3d* n, const QMatrix4x4& parent_world, const world3d& world, bool moving);
  void add_mesh(const mesh_instance* mi, const QMatrix4x4& w, bool moving);
  void add_multi(const multi_mesh_instance* mm, const QMatrix4x4& w, bool moving);
  void add_label(const label3d* l, const QMatrix4x4& w);
  bool range_hidden(float distance, float begin, float end) const;
  void collect_occluders(const node3d* n, const QMatrix4x4& parent_world);
  // In the frustum and not behind an occluder (counted in `culled` or `occluded` when not).
  bool shows(const aabb& world_box);
  // Whether `m`'s coarse stand-in, scaled by `scale`, strays under COARSE_PIXELS anywhere in
  // `world_box` (false without savings or a stand-in, and when the eye is inside the box).
  bool coarse_will_do(const mesh& m, float scale, const aabb& world_box) const;
  float pixels_per_unit_ = 0;  // on screen, of a length one unit from the eye (or anywhere: ortho)
  std::vector<std::pair<float, point_light_item>> point_candidates_;
  std::vector<const directional_light*> suns_;
  float shadow_distance_ = 0;
  float moving_shadow_distance_ = 0;
  bool shadows_on_ = false;
  bool savings_ = false;
  occluder_set occluders_;
};

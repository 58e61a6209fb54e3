/*
 * Turns a node tree into draw lists through build, which resets the object, takes matrices and
 * frustum planes from the camera, may gather occluders, then walks the tree. The walk passes
 * meshes, multi-meshes and labels to the add_ methods, which cull them and fill the lists, and
 * sets lights aside. Afterwards build picks the lights, computes light masks and sorts, in that
 * order, as each step needs the one before. The lists hold bare pointers to nodes and materials,
 * so the world has to outlive them.
 */
#include "engine/render/render_list.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/multi_mesh_instance.h"
#include "engine/render/point_light.h"
#include "engine/render/skeleton3d.h"
#include "engine/render/standard_material.h"
#include "engine/render/world3d.h"

namespace {
// Undoes the sRGB curve per channel, so that scaling by energy works on linear light, and drops
// alpha. A stored 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
QVector3D linear_of(const QColor& c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return QVector3D(lin(c.redF()), lin(c.greenF()), lin(c.blueF()));
}

const material_ptr& default_material() {
  static material_ptr m = std::make_shared<standard_material>();
  return m;
}

bool is_transparent(const material& m) { return m.transparent; }
} // namespace

// Rejects a box only when it lies wholly outside one plane. For the plane (1, 0, 0, 5), a box from
// x = -8 to -4 passes with -4 + 5 = 1, while one from -8 to -6 gives -1 and fails. A box near a
// frustum corner can pass unseen, which costs a draw but loses nothing.
bool render_list::in_frustum(const aabb& b) const {
  if (b.is_empty()) return false;
  for (const QVector4D& p : frustum) {
    // The box corner farthest along the plane normal.
    const QVector3D v(p.x() >= 0 ? b.max.x() : b.min.x(), p.y() >= 0 ? b.max.y() : b.min.y(),
                      p.z() >= 0 ? b.max.z() : b.min.z());
    if (p.x() * v.x() + p.y() * v.y() + p.z() * v.z() + p.w() < 0) return false;
  }
  return true;
}

// Compares the settings that one draw has to have in common; a new standard_material setting that
// cannot vary per copy belongs here too, or copies would take the first one's. Other material
// types never match, so they share a draw only through the same pointer.
bool render_list::can_share_draw(const material& a, const material& b) {
  auto* x = dynamic_cast<const standard_material*>(&a);
  auto* y = dynamic_cast<const standard_material*>(&b);
  if (!x || !y) return false;
  return x->albedo_texture == y->albedo_texture && x->unshaded == y->unshaded &&
         x->vertex_colour == y->vertex_colour && x->triplanar == y->triplanar &&
         x->uv_scale == y->uv_scale && x->receive_shadow == y->receive_shadow &&
         x->cull == y->cull && x->no_depth_test == y->no_depth_test &&
         x->depth_write == y->depth_write && x->transparent == y->transparent &&
         x->blend == y->blend;
}

// Needs point_lights to be chosen already. Lights 0 and 2 in reach give 1 | 4 = 5. The byte holds
// eight bits, so raising MAX_POINT_LIGHTS needs a wider mask.
uint8_t render_list::lights_touching(const aabb& b) const {
  uint8_t mask = 0;
  if (b.is_empty()) return mask;
  for (size_t i = 0; i < point_lights.size(); ++i)
    if (b.distance_squared_to(point_lights[i].position) <
        point_lights[i].range * point_lights[i].range)
      mask |= uint8_t(1u << i);
  return mask;
}

// Turns the coarse shape's error into pixels. A 90 degree view 1080 pixels high has 540 pixels per
// unit at distance 1. At 27 units that is 20, so an error of 0.02 at scale 1 covers 0.4 pixels and
// passes; at 18 units it covers 0.6 and the full mesh stays.
bool render_list::coarse_will_do(const mesh& m, float scale, const aabb& world_box) const {
  if (!savings_ || !m.coarse() || world_box.is_empty()) return false;
  float per_unit = pixels_per_unit_;
  if (!orthographic) {
    // The nearest point of the box sets the largest size on screen.
    const float d2 = world_box.distance_squared_to(camera_position);
    if (d2 <= near_plane * near_plane) return false;
    per_unit /= std::sqrt(d2);
  }
  return m.coarse_error() * scale * per_unit < COARSE_PIXELS;
}

// The begin is inclusive, the end exclusive, and an end of zero or less means no far limit. Two
// versions with ranges 0 to 50 and 50 to 0 thus swap at exactly 50, without gap or overlap.
bool render_list::range_hidden(float d, float begin, float end) const {
  return d < begin || (end > 0 && d >= end);
}

// Has to agree with the branch in add_multi that fills transparent_batches: only batches that get
// past it can carry multi_runs, which count in group order.
bool render_list::draws_in_groups(const multi_mesh_instance& mm) {
  const material_ptr& mat = mm.material_override ? mm.material_override : default_material();
  return !is_transparent(*mat) && !mat->no_depth_test;
}

void render_list::build(const world3d& world, const QSize& pixel_size, bool savings) {
  *this = render_list();
  savings_ = savings;
  const camera3d* cam = world.camera();
  // Returning on an empty size also keeps the aspect ratio from dividing by a zero height.
  if (!cam || pixel_size.isEmpty()) return;
  has_camera = true;
  const float aspect = float(pixel_size.width()) / float(pixel_size.height());
  view = cam->view_matrix();
  projection = cam->projection_matrix(aspect);
  view_projection = projection * view;
  // The inverse view matrix places the camera in the world: its columns are the right, up and
  // backward axes and the position, hence the minus sign for forward.
  const QMatrix4x4 inv_view = view.inverted();
  camera_position = inv_view.column(3).toVector3D();
  camera_right = inv_view.column(0).toVector3D().normalized();
  camera_up = inv_view.column(1).toVector3D().normalized();
  camera_forward = -inv_view.column(2).toVector3D().normalized();
  near_plane = cam->near_plane;
  far_plane = cam->far_plane;
  orthographic = cam->projection == camera3d::projection_kind::orthographic;
  shadows_on_ = world.env.shadows_enabled;
  shadow_distance_ = world.env.shadow_distance;
  moving_shadow_distance_ = world.env.moving_shadow_distance;

  // Half the picture's height over the tangent of half the view angle.
  pixels_per_unit_ = std::fabs(projection(1, 1)) * float(pixel_size.height()) * 0.5f;
  // A point is inside when -w <= x <= w in clip space, and likewise for y and z, so r3 + r0 is the
  // left plane and r3 - r0 the right, then bottom, top, near and far. Both tree passes below test
  // against these planes.
  const QMatrix4x4& m = view_projection;
  const QVector4D r0 = m.row(0), r1 = m.row(1), r2 = m.row(2), r3 = m.row(3);
  frustum = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};

  // Occluders get a pass of their own before the walk, since a node early in the tree may be
  // hidden by one that comes later.
  if (savings_) {
    occluders_.reset(camera_position, orthographic ? 0.0f : near_plane);
    if (!orthographic) collect_occluders(world.root(), QMatrix4x4());
    occluders_.finish();
  }
  walk(world.root(), QMatrix4x4(), world, false);

  // Lights.
  if (!suns_.empty()) {
    const directional_light* chosen = suns_.front();
    for (const directional_light* s : suns_)
      if (s->shadow) {
        chosen = s;
        break;
      }
    has_sun = true;
    sun_direction = chosen->direction();
    sun_colour = linear_of(chosen->colour) * chosen->energy;
    sun_shadow = chosen->shadow && shadows_on_;
    sun_shadow_bias = chosen->shadow_bias;
    // One directional light per world is drawn: the shadowed one, else the first found.
  }
  // The key is the distance to the edge of a light's reach: a light 30 units away with range 25
  // (key 5) goes before one 10 away with range 2 (key 8). It is negative when the camera is within
  // reach. Ties keep tree order.
  std::stable_sort(point_candidates_.begin(), point_candidates_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < point_candidates_.size() && i < size_t(MAX_POINT_LIGHTS); ++i)
    point_lights.push_back(point_candidates_[i].second);

  // Which point lights reach each draw.
  auto mask_batch = [this](batch& b) {
    if (b.multi) {
      b.mask = lights_touching(b.multi->local_bounds().transformed(b.multi_world));
      return;
    }
    const aabb& local = b.skinned ? b.skinned->local_bounds() : b.mesh_data->bounds();
    b.light_masks.resize(b.transforms.size());
    b.mask = 0;
    for (size_t i = 0; i < b.transforms.size(); ++i) {
      b.light_masks[i] = lights_touching(local.transformed(b.transforms[i]));
      b.mask |= b.light_masks[i];
    }
  };
  for (batch& b : opaque) mask_batch(b);
  for (batch& b : transparent_batches) mask_batch(b);

  // Opaque draws roughly front to back so the depth test rejects hidden pixels before shading:
  // copies of a batch nearest first, batches by their nearest copy's far side (large things such
  // as floors and walls go last).
  for (batch& b : opaque) {
    if (b.multi || b.transforms.size() < 2) continue;
    // transforms, light_masks and materials are parallel arrays, so indices are sorted and one
    // order is applied to all three. Squared distances 9, 1, 4 give the order 1, 2, 0.
    std::vector<std::pair<float, size_t>> keyed;
    keyed.reserve(b.transforms.size());
    for (size_t i = 0; i < b.transforms.size(); ++i)
      keyed.push_back({(b.transforms[i].column(3).toVector3D() - camera_position).lengthSquared(), i});
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<QMatrix4x4> t(keyed.size());
    std::vector<uint8_t> masks(keyed.size());
    std::vector<const material*> mats(b.materials.empty() ? 0 : keyed.size());
    for (size_t i = 0; i < keyed.size(); ++i) {
      t[i] = b.transforms[keyed[i].second];
      masks[i] = b.light_masks[keyed[i].second];
      if (!mats.empty()) mats[i] = b.materials[keyed[i].second];
    }
    b.transforms = std::move(t);
    b.light_masks = std::move(masks);
    b.materials = std::move(mats);
  }
  // Relies on the copy sort above, as it takes front() for the nearest copy. A crate with diagonal
  // 2 centred 10 units away scores 11, a floor with diagonal 100 centred 5 away scores 55, so the
  // floor is drawn later.
  auto far_side = [this](const batch& b) {
    const aabb box = b.multi ? b.multi->local_bounds().transformed(b.multi_world)
                             : b.mesh_data->bounds().transformed(b.transforms.front());
    return (box.center() - camera_position).length() + box.size().length() * 0.5f;
  };
  std::vector<std::pair<float, size_t>> order;
  for (size_t i = 0; i < opaque.size(); ++i) order.push_back({far_side(opaque[i]), i});
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  // transparent_batches is not reordered like this, because sorted_item refers to it by index.
  std::vector<batch> sorted_opaque;
  sorted_opaque.reserve(opaque.size());
  for (const auto& o : order) sorted_opaque.push_back(std::move(opaque[o.second]));
  opaque = std::move(sorted_opaque);

  // Back to front: transparent first, then overlays (no depth test) back to front.
  std::stable_sort(sorted.begin(), sorted.end(), [this](const sorted_item& a, const sorted_item& b) {
    // Priority outranks depth: among items that are not overlays, priority 0 at depth 9 is drawn
    // first, then priority 0 at depth 3, then priority 1 at depth 20.
    auto overlay = [this](const sorted_item& s) {
      if (s.label_index >= 0) return labels[size_t(s.label_index)].label->no_depth_test;
      return transparent_batches[size_t(s.batch_index)].mat->no_depth_test;
    };
    const bool oa = overlay(a), ob = overlay(b);
    if (oa != ob) return !oa;
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.depth > b.depth;
  });
}

// Composes transforms just as walk does. The set gets the local box with its matrix instead of the
// axis-aligned box of the view test, which for a rotated node covers more space than the occluder
// itself.
void render_list::collect_occluders(const node3d* n, const QMatrix4x4& parent_world) {
  if (!n->is_visible()) return;
  const QMatrix4x4 w = parent_world * n->local_transform();
  // Only occluders in view can hide anything in view (the line from the eye to a point in the
  // frustum stays inside it beyond the near plane).
  if (!n->occluder_box.is_empty() && in_frustum(n->occluder_box.transformed(w)))
    occluders_.add(n->occluder_box, w);
  for (const node3d* c : n->children()) collect_occluders(c, w);
}

bool render_list::shows(const aabb& world_box) {
  if (!in_frustum(world_box)) {
    ++culled;
    return false;
  }
  if (!occluders_.empty() && occluders_.hides(world_box)) {
    ++occluded;
    return false;
  }
  return true;
}

// A culled node does not stop the descent, since its children have bounds of their own; an
// invisible one does. `moving` stays set for everything below a marked node.
void render_list::walk(const node3d* n, const QMatrix4x4& parent_world, const world3d& world,
                       bool moving) {
  if (!n->is_visible()) return;
  const QMatrix4x4 w = parent_world * n->local_transform();
  moving = moving || n->moving_shadow_caster;
  if (auto* mi = qobject_cast<const mesh_instance*>(n)) {
    add_mesh(mi, w, moving);
  } else if (auto* mm = qobject_cast<const multi_mesh_instance*>(n)) {
    add_multi(mm, w, moving);
  } else if (auto* l = qobject_cast<const label3d*>(n)) {
    add_label(l, w);
  } else if (auto* d = qobject_cast<const directional_light*>(n)) {
    suns_.push_back(d);
  } else if (auto* p = qobject_cast<const point_light*>(n)) {
    const QVector3D pos = w.column(3).toVector3D();
    // Point lights are kept without a view test, because one outside the view can still light what
    // is in it.
    point_candidates_.push_back(
        {(pos - camera_position).length() - p->range,
         {pos, linear_of(p->colour) * p->energy, std::max(1e-3f, p->range), p->attenuation}});
  }
  for (const node3d* c : n->children()) walk(c, w, world, moving);
}

// Decides separately whether the mesh is seen and whether it throws a shadow, so it can end up in
// a visible list, a shadow list, both or neither. Distances run to the node's origin, not to its
// box.
void render_list::add_mesh(const mesh_instance* mi, const QMatrix4x4& w, bool moving) {
  if (!mi->mesh_resource || mi->mesh_resource->data().positions.empty()) return;
  const aabb box = mi->local_bounds().transformed(w).grown(mi->extra_cull_margin);
  const float distance = (w.column(3).toVector3D() - camera_position).length();
  const bool out_of_range =
      range_hidden(distance, mi->visibility_range_begin, mi->visibility_range_end);
  // Without visibility_range_shadows, a mesh out of range goes on as a possible shadow caster.
  if (out_of_range && mi->visibility_range_shadows) {
    ++culled;
    return;
  }
  const material_ptr& mat = mi->material_override ? mi->material_override : default_material();
  // Casters out of view still throw shadows into it; the renderer keeps those inside the
  // shadow map's region.
  const bool shadow = mi->cast_shadow && mat->cast_shadow && !is_transparent(*mat) && shadows_on_ &&
                      !(moving && distance > moving_shadow_distance_);
  // (Overlays drawn over everything are never hidden by an occluder.)
  bool visible = false;
  if (out_of_range) ++culled;
  else if (mat->no_depth_test && !(visible = in_frustum(box))) ++culled;
  else if (!mat->no_depth_test) visible = shows(box);
  if (!visible && !shadow) return;

  batch b;
  b.mesh_data = mi->mesh_resource.get();
  b.mesh_keep = mi->mesh_resource;
  b.mat = mat;
  b.transforms.push_back(w);
  b.cast_shadow = shadow;
  if (mi->skeleton && mi->mesh_resource->is_skinned()) {
    b.skinned = mi;
    b.skin = mi->skeleton->skin_matrices(w);
  }
  if (is_transparent(*mat) || mat->no_depth_test) {
    // An overlay can get here unseen because `shadow` was true; a blended mesh cannot, as it never
    // has a shadow. Neither kind reaches the shadow lists, since this branch returns first.
    if (!visible) return;
    sorted_item s;
    s.depth = QVector3D::dotProduct(box.center() - camera_position, camera_forward);
    s.priority = mat->render_priority;
    s.batch_index = int(transparent_batches.size());
    transparent_batches.push_back(std::move(b));
    sorted.push_back(s);
    return;
  }
  // Copies of one mesh share a draw when their materials differ only in values; shadow casters
  // of one mesh always do (depth only).
  auto merge_into = [&](std::vector<batch>& list, const batch& item, bool any_material) {
    // Matching on the mesh pointer also keeps full and coarse shapes in separate batches. A red, a
    // blue and a red crate of one mesh become one batch with three transforms and the materials
    // red, blue, red. Skinned meshes stay alone because each has its own bone matrices.
    if (!item.skinned)
      for (batch& e : list)
        if (!e.skinned && !e.multi && e.mesh_data == item.mesh_data &&
            (any_material || e.mat == item.mat || can_share_draw(*e.mat, *item.mat))) {
          e.transforms.push_back(w);
          if (!any_material) e.materials.push_back(item.mat.get());
          return;
        }
    list.push_back(item);
    if (!any_material) list.back().materials = {item.mat.get()};
  };
  // This has to come before the coarse swap below, while `b` still names the full mesh.
  if (shadow) merge_into(moving ? moving_shadow_casters : shadow_casters, b, true);
  if (!visible) return;
  if (!b.skinned && coarse_will_do(*b.mesh_data, largest_scale(w), box)) {
    b.mesh_keep = b.mesh_data->coarse();
    b.mesh_data = b.mesh_keep.get();
    ++coarse;
  }
  merge_into(opaque, b, false);
}

// Adds one opaque batch per node, or two when copies split between full and coarse shape, and
// never merges nodes. Unlike in add_mesh, being out of view or out of range drops the shadow as
// well.
void render_list::add_multi(const multi_mesh_instance* mm, const QMatrix4x4& w, bool moving) {
  if (!mm->mesh_resource || mm->visible_instance_count() == 0) return;
  const aabb box = mm->local_bounds().transformed(w).grown(mm->extra_cull_margin);
  if (range_hidden((w.column(3).toVector3D() - camera_position).length(),
                   mm->visibility_range_begin, mm->visibility_range_end)) {
    ++culled;
    return;
  }
  if (!in_frustum(box)) {
    ++culled;
    return;
  }
  // Hidden behind an occluder, it still throws its shadow.
  const bool hidden = !occluders_.empty() && occluders_.hides(box);
  if (hidden) ++occluded;
  const material_ptr& mat = mm->material_override ? mm->material_override : default_material();
  batch b;
  b.mesh_data = mm->mesh_resource.get();
  b.mesh_keep = mm->mesh_resource;
  b.mat = mat;
  b.multi = mm;
  b.multi_world = w;
  b.cast_shadow = mm->cast_shadow && mat->cast_shadow && !is_transparent(*mat) && shadows_on_ &&
                  !(moving && (w.column(3).toVector3D() - camera_position).length() >
                                  moving_shadow_distance_);
  if (is_transparent(*mat) || mat->no_depth_test) {
    if (hidden && !mat->no_depth_test) return;
    sorted_item s;
    s.depth = QVector3D::dotProduct(box.center() - camera_position, camera_forward);
    s.priority = mat->render_priority;
    s.batch_index = int(transparent_batches.size());
    transparent_batches.push_back(std::move(b));
    sorted.push_back(s);
    return;
  }
  // This copy carries no runs, so groups culled below still throw their shadows.
  if (b.cast_shadow) (moving ? moving_shadow_casters : shadow_casters).push_back(b);
  if (hidden) return;
  const mesh& shape = *mm->mesh_resource;
  if (savings_ && (mm->groups().size() > 1 || shape.coarse())) {
    // Only the groups of copies in view (a multi-mesh spread over the world, or a sky of
    // stars, is mostly outside it), each with the full or the coarse shape.
    const auto& groups = mm->groups();
    const float scale = largest_scale(w);
    std::vector<std::pair<int, int>> fine_runs, coarse_runs;
    // Joins groups that follow on directly: (0, 10), (10, 5) and (20, 4) become the runs (0, 15)
    // and (20, 4).
    auto add_run = [](std::vector<std::pair<int, int>>& runs,
                      const multi_mesh_instance::copy_group& g) {
      if (!runs.empty() && runs.back().first + runs.back().second == g.first)
        runs.back().second += g.count;
      else
        runs.push_back({g.first, g.count});
    };
    int drawn = 0, drawn_coarse = 0;
    for (const auto& g : groups) {
      const aabb gb = g.bounds.transformed(w).grown(mm->extra_cull_margin);
      // A lone group is not tested again, as the whole multi-mesh has just passed the same tests.
      if (groups.size() > 1 && (!in_frustum(gb) || (!occluders_.empty() && occluders_.hides(gb))))
        continue;
      const bool far = coarse_will_do(shape, scale * g.largest_scale, gb);
      add_run(far ? coarse_runs : fine_runs, g);
      drawn += g.count;
      if (far) drawn_coarse += g.count;
    }
    if (drawn == 0) return;
    coarse += drawn_coarse;
    // No runs: every copy.
    const bool all = drawn == mm->visible_instance_count();
    // Runs may stay empty only if one shape draws every copy. With 60 fine and 40 coarse copies
    // both batches need theirs, or each would draw all 100.
    if (!fine_runs.empty()) {
      batch f = b;
      if (!(all && coarse_runs.empty())) f.multi_runs = std::move(fine_runs);
      opaque.push_back(std::move(f));
    }
    if (!coarse_runs.empty()) {
      b.mesh_keep = shape.coarse();
      b.mesh_data = b.mesh_keep.get();
      if (!(all && drawn_coarse == drawn)) b.multi_runs = std::move(coarse_runs);
      opaque.push_back(std::move(b));
    }
    return;
  }
  opaque.push_back(std::move(b));
}

// Labels are not tested against occluders. They leave the priority at 0, so they mix by depth with
// blended batches of that priority.
void render_list::add_label(const label3d* l, const QMatrix4x4& w) {
  if (l->text().isEmpty()) return;
  const QVector3D pos = w.column(3).toVector3D();
  const float dist = (pos - camera_position).length();
  if (range_hidden(dist, l->visibility_range_begin, l->visibility_range_end)) {
    ++culled;
    return;
  }
  // Cull by the label's centre with a margin (its exact size needs the font).
  aabb box;
  box.expand(pos);
  // A label of fixed screen size covers more of the world the farther away it is, so its margin
  // grows: at 50 units it is 50 * 0.2 + 1 = 11.
  const float margin = l->fixed_size ? dist * 0.2f + 1.0f : 2.0f + l->extra_cull_margin;
  if (!in_frustum(box.grown(margin))) {
    ++culled;
    return;
  }
  sorted_item s;
  s.depth = QVector3D::dotProduct(pos - camera_position, camera_forward);
  s.label_index = int(labels.size());
  labels.push_back({l, w});
  sorted.push_back(s);
}

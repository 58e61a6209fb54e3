#pragma once
// gl_renderer: draws a world3d with OpenGL 3.3 core into the framebuffer bound by the caller's
// surface. One renderer per GL context. GPU objects (buffers, vertex arrays, textures, programs)
// are made lazily from the scene's resources and cached per resource; a resource whose version
// changed is uploaded again, and a resource that died is freed on the next frame.
//
// Life cycle: initialize() and render() with the context current; release() before the context
// goes away (the surfaces call it from QOpenGLContext::aboutToBeDestroyed). The destructor frees
// nothing on the GL side: by then the context may be gone.
//
// Per frame: an optional shadow pass (one directional light, one shadow map), the background
// (clear colour or procedural sky), opaque batches as instanced draws, then transparent draws and
// labels back to front, then overlays (no depth test). Lighting is a forward pass with the sun,
// ambient light and up to eight point lights in a uniform block; colours are lit in linear space
// and tone mapped (linear clamp or filmic) to sRGB output. With the environment's `tonemap_pass`
// every draw writes linear light instead and tonemap() maps the finished picture once.
//
// What keeps it fast on software GL: opaque copies of one mesh go out as one instanced draw even
// across standard materials that differ only in values (the values travel per copy); opaque draws
// run roughly front to back and the sky fills only what is left; each copy carries the list of
// point lights that can reach it, so pixels loop over those only; shader variants leave out what
// a material does not use; the shadow map of the still casters is drawn again only when its
// region or one of them changed, and casters marked moving (characters) are drawn over a copy
// of it, at most every other frame;
// labels share one atlas texture and go out as instanced runs.
// Known limits: normals of copies are transformed by the copy's matrix itself, which is exact for
// rotation with uniform scale (and for boxes under any scale); only one directional light is lit.
#include <QHash>
#include <QOpenGLExtraFunctions>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/render_list.h"

class world3d;
class environment;
class texture;
class label3d;
class multi_mesh_instance;
class shader_material;
class standard_material;

class gl_renderer : protected QOpenGLExtraFunctions {
public:
  struct frame_stats {
    int draw_calls = 0;
    int instances = 0;
    long long triangles = 0;
    int culled = 0;
    int occluded = 0;  // left out behind occluders (software savings)
    int coarse = 0;    // copies drawn with their mesh's coarse stand-in (software savings)
    int shadow_draws = 0;
    int point_lights = 0;  // point lights lit this frame (at most 8)
    // 1 when the map of the still casters was drawn again this frame (the moving casters of
    // nodes marked moving_shadow_caster are drawn over a copy of it without this).
    int shadow_still_redraws = 0;
    // Texels of the still map copied under the moving casters this frame.
    long long shadow_copied_texels = 0;
    // Milliseconds per pass, filled only while pass timing is on (see set_pass_timing).
    struct pass_times {
      double list = 0;         // culling, batching, sorting (CPU only)
      double upload = 0;       // copies, bone palettes, lights and new GPU resources
      double shadow = 0;       // the shadow maps
      double opaque = 0;       // opaque draws
      double sky = 0;          // the background sky
      double transparent = 0;  // transparent draws (and the low-resolution layer)
      double labels = 0;       // text labels
      // Samples that passed the depth test in the opaque pass (all shaded): over the
      // picture's pixels, how often each is shaded.
      long long opaque_samples = 0;
      double total() const { return list + upload + shadow + opaque + sky + transparent + labels; }
    } passes;
  };

  gl_renderer();
  ~gl_renderer();
  gl_renderer(const gl_renderer&) = delete;
  gl_renderer& operator=(const gl_renderer&) = delete;

  // Compiles the built-in programs. False (with last_error()) when the context is unusable.
  bool initialize();
  bool is_initialized() const { return initialized_; }
  // Draws `world` into the framebuffer object `target_fbo` (0 = the default one) of
  // `pixel_size` pixels. `device_pixel_ratio` scales fixed-size labels.
  // With a `low_fbo` (of `low_size`, no depth buffer), materials marked low_resolution are
  // drawn there instead, on black, for tonemap() to add back; without one they are drawn with
  // the rest.
  void render(const world3d& world, const QSize& pixel_size, unsigned target_fbo,
              float device_pixel_ratio = 1.0f, unsigned low_fbo = 0,
              const QSize& low_size = QSize());
  // The last pass of a world drawn with `tonemap_pass`: reads the linear picture from
  // `source_texture` of `source_size` (plus the low-resolution layer of `low_texture`, when
  // given) and writes
  // it, exposed, tone mapped and sRGB-encoded, stretched over `target_size` pixels of
  // `target_fbo`.
  void tonemap(unsigned source_texture, const QSize& source_size, unsigned target_fbo,
               const QSize& target_size, const environment& env, unsigned low_texture = 0);
  // Frees every GL object. Needs the context current. Safe to call twice.
  void release();

  const frame_stats& stats() const { return stats_; }
  // Benchmarks only: the GL is finished after each pass so that stats().passes says where the
  // time goes. It slows the frame down (the passes no longer overlap), so it stays off in play.
  void set_pass_timing(bool on) { pass_timing_ = on; }
  // The savings for software rasterisers (render_surface turns them on for llvmpipe and the
  // like): the same picture, within a few levels of colour at edges and highlights, for less
  // work. Off, every frame is drawn the plain way (real GPUs, and the reference pictures of
  // the tests). What they are:
  //  - the opaque pass is handed to the rasteriser in pieces (glFlush every few thousand
  //    triangles), so that its threads shade one piece while the calling thread transforms
  //    and bins the next;
  //  - draws wholly behind an occluder (node3d::occluder_box) and the groups of an opaque
  //    multi-mesh's copies outside the view are left out (render_list::build);
  //  - triplanar materials fetch only the planes that weigh in (one on a floor or a wall).
  void set_software_savings(bool on) { savings_ = on; }
  bool software_savings() const { return savings_; }
  const render_list& last_list() const { return list_; }
  // Errors met so far (shader compilation of custom materials, incomplete framebuffers).
  QString last_error() const { return error_; }

private:
  struct program;
  struct gpu_mesh;
  struct gpu_texture;
  struct gpu_multi;

  program* compile(const QByteArray& vs, const QByteArray& fs, const QByteArray& name);
  program* custom_program(const shader_material& m);
  program* standard_program(int variant);
  gpu_mesh* mesh_for(const render_list::batch& b);
  unsigned texture_for(const std::shared_ptr<texture>& t);
  unsigned label_texture(const label3d* l);
  gpu_multi* multi_for(const multi_mesh_instance* mm);
  void sweep();

  void upload_instances();
  void bind_instances(unsigned buffer, size_t byte_offset);
  // Fits the shadow map to the view and keeps the casters inside it; false: no shadow pass.
  bool fit_shadow(const world3d& world, const QSize& size);
  void shadow_pass();
  struct shadow_map {
    unsigned fbo = 0, texture = 0;
  };
  bool make_shadow_map(shadow_map& m, int size);
  QByteArray caster_signature(const std::vector<render_list::batch>& casters) const;
  void draw_casters(const std::vector<render_list::batch>& casters,
                    const std::vector<size_t>& offsets);
  // The shadow-map texels the casters cover, as rectangles that do not overlap.
  std::vector<QRect> light_rects(const std::vector<render_list::batch>& casters) const;
  static void merge_rects(std::vector<QRect>& rects);
  void draw_sky(const world3d& world);
  void draw_batch(const render_list::batch& b, size_t instance_offset, bool shadow);
  void set_material_state(const material& m, bool transparent);
  void use_standard(const standard_material& m, bool skinned, const world3d& world);
  // Labels share one atlas texture (their images packed in shelves) so that runs of labels are
  // drawn as one instanced draw; images too large for it get a texture of their own.
  static constexpr int ATLAS_SIZE = 2048;
  struct atlas_entry {
    QPointer<label3d> label;
    uint64_t version = 0;
    QRect rect;
    bool oversize = false;
  };
  bool atlas_place(const QSize& size, QRect& out);
  void prepare_labels();
  void draw_labels(size_t first, size_t count, float dpr, const QSize& size);
  void upload_skins();

  // Pass timing: finishes the GL and adds the time since the last mark to `slot`.
  void mark_pass(double& slot);
  bool pass_timing_ = false;
  bool savings_ = false;
  long long pass_mark_ns_ = 0;

  bool initialized_ = false;
  QString error_;
  frame_stats stats_;
  render_list list_;
  QSize frame_size_;

  std::vector<std::unique_ptr<program>> programs_;
  program* standard_ = nullptr;
  program* standard_skinned_ = nullptr;
  program* depth_ = nullptr;
  program* depth_skinned_ = nullptr;
  program* sky_ = nullptr;
  program* label_ = nullptr;
  program* tonemap_ = nullptr;
  bool linear_output_ = false;  // this frame draws linear light for the tone-mapping pass
  std::map<std::pair<uint64_t, QString>, program*> custom_;
  std::map<int, program*> standard_variants_;
  QHash<uint64_t, bool> failed_custom_;

  std::unordered_map<const void*, std::unique_ptr<gpu_mesh>> meshes_;
  std::unordered_map<const void*, std::unique_ptr<gpu_texture>> textures_;
  std::unordered_map<const void*, std::unique_ptr<gpu_texture>> labels_;
  std::unordered_map<const void*, std::unique_ptr<gpu_multi>> multis_;

  unsigned instance_buffer_ = 0;
  size_t instance_capacity_ = 0;
  std::vector<float> instance_data_;
  std::vector<float> skin_data_;  // this frame's bone palettes, MAX_BONES matrices each
  std::vector<size_t> opaque_offsets_, shadow_offsets_, moving_shadow_offsets_,
      transparent_offsets_;
  unsigned lights_ubo_ = 0;
  unsigned bones_ubo_ = 0;
  unsigned empty_vao_ = 0;
  unsigned quad_vao_ = 0, quad_vbo_ = 0;
  unsigned label_vao_ = 0, label_instance_buffer_ = 0, atlas_texture_ = 0;
  std::unordered_map<const void*, atlas_entry> atlas_;
  int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
  bool atlas_dirty_ = false;
  unsigned white_texture_ = 0;
  unsigned black_texture_ = 0;
  shadow_map still_map_;  // the still casters only
  shadow_map full_map_;   // a copy of still_map_ with the moving casters drawn over it
  unsigned shadow_texture_ = 0;  // the map the frame samples (one of the two)
  int shadow_size_ = 0;
  QMatrix4x4 light_matrix_;
  bool shadow_ready_ = false;
  QByteArray shadow_signature_;  // what still_map_ was drawn from
  QByteArray moving_signature_;  // what full_map_'s moving casters were drawn from
  std::vector<QRect> moving_rects_;  // where they were drawn into full_map_
  bool full_map_valid_ = false;
  bool moving_drawn_last_frame_ = false;
  QVector3D shadow_fit_centre_, shadow_fit_dir_;
  float shadow_fit_radius_ = -1;
  program* current_ = nullptr;
};

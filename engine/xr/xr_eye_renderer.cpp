/*
 * Draws every layer once per eye into that eye's texture and submits the textures together.
 * `render_and_submit` settles the size and the targets, then points the one shared eye camera at
 * each view in turn. `draw_layer` lends that camera to the layer's world and restores the world
 * afterwards. The targets are kept between frames and rebuilt only when a size or the view count
 * changes.
 */
#include "engine/xr/xr_eye_renderer.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <algorithm>
#include <cmath>

#include "engine/render/world3d.h"
#include "engine/xr/xr_interface.h"

namespace {

std::unique_ptr<QOpenGLFramebufferObject> target_of(const QSize& size, GLenum format, bool depth) {
  QOpenGLFramebufferObjectFormat f;
  f.setAttachment(depth ? QOpenGLFramebufferObject::CombinedDepthStencil
                        : QOpenGLFramebufferObject::NoAttachment);
  f.setInternalTextureFormat(format);
  return std::make_unique<QOpenGLFramebufferObject>(size, f);
}

}  // namespace

xr_eye_renderer::xr_eye_renderer() : eye_camera_(QStringLiteral("XREye")) {}

xr_eye_renderer::~xr_eye_renderer() = default;

void xr_eye_renderer::release() {
  if (QOpenGLContext::currentContext()) renderer_.release();
  // With the list empty and the pointers null, the next frame that draws builds its targets anew.
  eyes_.clear();
  linear_.reset();
  low_.reset();
}

void xr_eye_renderer::draw_layer(const xr_scene_layer& layer, camera3d& eye, unsigned target,
                                 const QSize& size) {
  world3d& world = *layer.world;
  camera3d* own = world.chosen_camera();
  world.set_camera(&eye);
  // The environment is copied whole because an overlay changes it below; it and the camera are put
  // back after drawing, so other users of this world see no change.
  const environment kept = world.env;
  if (layer.overlay) {
    // An overlay must keep the picture already in the eye, so it skips the linear target and is
    // drawn straight into `target`.
    world.env.background = environment::background_kind::keep;
    world.env.tonemap_pass = false;
  }
  if (world.env.tonemap_pass) {
    // Linear light into a half-float picture (and its low-resolution layer), tone mapped into
    // the eye.
    if (!linear_ || linear_->size() != size) linear_ = target_of(size, GL_RGBA16F, true);
    const QSize low_size = world.env.low_resolution_size(size);
    if (!low_ || low_->size() != low_size) low_ = target_of(low_size, GL_RGBA16F, false);
    renderer_.render(world, size, linear_->handle(), 1.0f, low_->handle(), low_size);
    renderer_.tonemap(linear_->texture(), size, target, size, world.env, low_->texture());
  } else {
    renderer_.render(world, size, target, 1.0f);
  }
  world.env = kept;
  world.set_camera(own);
}

bool xr_eye_renderer::render_and_submit(xr_interface& xr, const QList<xr_scene_layer>& layers) {
  QOpenGLContext* ctx = QOpenGLContext::currentContext();
  const QList<xr_view> views = xr.views();
  const bool drawable = std::any_of(layers.begin(), layers.end(),
                                    [](const xr_scene_layer& l) { return l.world != nullptr; });
  if (!ctx || views.isEmpty() || !drawable) {
    xr.submit_frame({});  // ends a frame the runtime opened, if any
    return false;
  }
  if (!renderer_.is_initialized() && !renderer_.initialize()) {
    xr.submit_frame({});
    return false;
  }
  const QSize recommended = xr.recommended_render_size().isValid()
                                ? xr.recommended_render_size()
                                : QSize(1024, 1024);
  // A non-finite scale has to be replaced before the clamp, which would let NaN through to the
  // rounding. With 1440x1600 recommended, a scale of 0.5 gives 720x800 and a scale of 3 is held at
  // 1.
  const float scale = std::clamp(std::isfinite(render_scale) ? render_scale : 1.0f, 0.1f, 1.0f);
  const QSize size(std::max(16, int(std::lround(recommended.width() * scale))),
                   std::max(16, int(std::lround(recommended.height() * scale))));
  eye_size_ = size;

  QOpenGLExtraFunctions* f = ctx->extraFunctions();
  // Drawing the eyes changes the framebuffer binding and the viewport, so the caller's are saved
  // here and restored before submitting.
  GLint old_fbo = 0;
  GLint old_viewport[4] = {0, 0, 0, 0};
  f->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old_fbo);
  f->glGetIntegerv(GL_VIEWPORT, old_viewport);

  // All eyes are made in one size, so checking the first one is enough.
  if (eyes_.size() != size_t(views.size()) || (eyes_.size() && eyes_[0]->size() != size)) {
    eyes_.clear();
    for (int i = 0; i < views.size(); ++i) eyes_.push_back(target_of(size, GL_RGBA8, true));
  }
  QList<unsigned> textures;
  for (int i = 0; i < views.size(); ++i) {
    const xr_view& view = views[i];
    QOpenGLFramebufferObject& eye = *eyes_[size_t(i)];
    for (const xr_scene_layer& layer : layers) {
      if (!layer.world) continue;
      eye_camera_.near_plane = layer.near_plane;
      eye_camera_.far_plane = layer.far_plane;
      eye_camera_.projection_override = view.projection(layer.near_plane, layer.far_plane);
      // Applied right to left: eye to play space, then play space to world. With the play space
      // moved to (10, 0, 0), an eye at (0, 1.6, 0) lands at (10, 1.6, 0).
      eye_camera_.set_local_transform(layer.world_from_play_space * view.eye.matrix());
      draw_layer(layer, eye_camera_, eye.handle(), size);
    }
    textures << eye.texture();
  }
  f->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(old_fbo));
  f->glViewport(old_viewport[0], old_viewport[1], old_viewport[2], old_viewport[3]);
  return xr.submit_frame(textures);
}

/*
 * Draws a scene into an image through a GL context and offscreen surface owned by one state
 * object. initialize() has to succeed first, as it alone fills gl_, which render() checks. Each
 * render() binds the context, draws into a framebuffer kept between calls, resolves it into a
 * plain one and reads that back.
 */
#include "engine/render/offscreen_renderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <algorithm>

#include "engine/render/gl_renderer.h"
#include "engine/render/render_surface.h"
#include "engine/render/world3d.h"

struct offscreen_renderer::gl_state {
  QOpenGLContext context;
  QOffscreenSurface surface;
  gl_renderer renderer;
  std::unique_ptr<QOpenGLFramebufferObject> target;
  std::unique_ptr<QOpenGLFramebufferObject> resolve;

  // GL objects must be deleted with their context current, so they go here, before the members'
  // own destructors run.
  ~gl_state() {
    if (context.makeCurrent(&surface)) {
      renderer.release();
      target.reset();
      resolve.reset();
      context.doneCurrent();
    }
  }
};

offscreen_renderer::offscreen_renderer() = default;

// Defaulted here because unique_ptr needs the complete gl_state to delete it.
offscreen_renderer::~offscreen_renderer() = default;

bool offscreen_renderer::initialize() {
  if (gl_) return true;
  // Built in a local and moved to gl_ only at the end, so a failed attempt leaves gl_ null and can
  // be repeated.
  auto gl = std::make_unique<gl_state>();
  gl->context.setFormat(render_surface::game_format());
  if (!gl->context.create()) {
    error_ = QStringLiteral("No OpenGL context could be created.");
    return false;
  }
  // Uses the format the context really got, which may differ from the one requested.
  gl->surface.setFormat(gl->context.format());
  gl->surface.create();
  if (!gl->context.makeCurrent(&gl->surface)) {
    error_ = QStringLiteral("The OpenGL context could not be made current.");
    return false;
  }
  if (!gl->renderer.initialize()) {
    error_ = gl->renderer.last_error();
    gl->context.doneCurrent();
    return false;
  }
  gl->context.doneCurrent();
  gl_ = std::move(gl);
  return true;
}

QImage offscreen_renderer::render(const world3d& world, const QSize& size_in, int samples) {
  if (!gl_ || !gl_->context.makeCurrent(&gl_->surface)) return QImage();
  const QSize size = size_in.expandedTo(QSize(1, 1));
  QOpenGLExtraFunctions* f = gl_->context.extraFunctions();
  GLint max_samples = 0;
  f->glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  samples = std::clamp(samples, 0, int(max_samples));
  if (!gl_->target || gl_->target->size() != size || gl_->target->format().samples() != samples) {
    QOpenGLFramebufferObjectFormat fmt;
    fmt.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    fmt.setSamples(samples);
    fmt.setInternalTextureFormat(GL_RGBA8);
    gl_->target = std::make_unique<QOpenGLFramebufferObject>(size, fmt);
    QOpenGLFramebufferObjectFormat plain;
    plain.setInternalTextureFormat(GL_RGBA8);
    gl_->resolve = std::make_unique<QOpenGLFramebufferObject>(size, plain);
  }
  gl_->renderer.render(world, size, gl_->target->handle());
  // A multisampled buffer can't be read back directly; the destination is the first argument.
  QOpenGLFramebufferObject::blitFramebuffer(gl_->resolve.get(), gl_->target.get());
  QImage image = gl_->resolve->toImage().convertToFormat(QImage::Format_RGB32);
  gl_->context.doneCurrent();
  return image;
}

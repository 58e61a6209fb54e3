/*
 * Shows a world in a Qt OpenGL widget. paintGL and draw_now both go through draw_frame, which
 * renders straight into the widget's framebuffer when it can, and otherwise into an offscreen
 * target that is then resolved, tone mapped or copied across. The targets are checked against the
 * wanted size and format on each frame and rebuilt on a mismatch. release_gl frees them with the
 * renderer and clears ready_, after which the next frame can set everything up again.
 */
#include "engine/render/render_surface.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <algorithm>
#include <cmath>

QSurfaceFormat render_surface::game_format() {
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  return format;
}

render_surface::render_surface(QWidget* parent)
    : QOpenGLWidget(parent), world_(std::make_shared<world3d>()) {
  // The format has to be set before the widget creates its context, so it is done here and not in
  // initializeGL.
  QSurfaceFormat f = format();
  f.setVersion(3, 3);
  f.setProfile(QSurfaceFormat::CoreProfile);
  f.setDepthBufferSize(24);
  f.setStencilBufferSize(8);
  f.setSamples(0);  // multisampling is done in our own target, per the world's environment
  setFormat(f);
  clock_.start();
  // Each swap asks for the next frame, which keeps the loop at the pace of the display. It needs a
  // first update() to start, which set_continuous gives.
  connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
    if (continuous_) update();
  });
}

render_surface::~render_surface() {
  // If the context still exists, free our objects while we can; otherwise they are gone already.
  if (context()) {
    // Without this, the context's destruction later in the base class would call release_gl on an
    // object whose members are already gone.
    disconnect(context(), nullptr, this, nullptr);
    if (ready_) {
      makeCurrent();
      release_gl();
      doneCurrent();
    }
  }
}

// A null world is replaced by an empty one, because draw_frame uses world_ without a check.
void render_surface::set_world(std::shared_ptr<world3d> world) {
  world_ = world ? std::move(world) : std::make_shared<world3d>();
  update();
}

void render_surface::set_continuous(bool on) {
  continuous_ = on;
  if (on) update();
}

// Rounds to device pixels, with at least 1 each way so that a framebuffer can be made: a width of
// 801 at ratio 1.25 is 1001.25 and gives 1001.
QSize render_surface::render_pixel_size() const {
  const qreal dpr = devicePixelRatioF();
  return QSize(std::max(1, int(std::lround(width() * dpr))),
               std::max(1, int(std::lround(height() * dpr))));
}

void render_surface::initializeGL() {
  ready_ = renderer_.initialize();
  if (const GLubyte* name = context()->functions()->glGetString(GL_RENDERER))
    gl_name_ = QString::fromLatin1(reinterpret_cast<const char*>(name));
  // Qt can give the widget a new context, for instance on reparenting, and then calls initializeGL
  // again. The direct connection makes the release run while the old context still exists.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &render_surface::release_gl,
          Qt::DirectConnection);
}

// The pointers are nulled after deletion, so a second call does no harm and draw_frame sees that
// it has to build new targets.
void render_surface::release_gl() {
  // Called with the context about to go; make it current so deletes reach it.
  if (context() && QOpenGLContext::currentContext() != context()) makeCurrent();
  renderer_.release();
  delete target_;
  target_ = nullptr;
  delete resolve_;
  resolve_ = nullptr;
  delete low_;
  low_ = nullptr;
  ready_ = false;
}

// Empty because draw_frame compares the sizes itself.
void render_surface::resizeGL(int, int) {}

// The probe runs once and its answer is kept for the life of the process.
bool render_surface::gl_available() {
  static const bool available = [] {
    QOpenGLContext probe;
    return probe.create();
  }();
  return available;
}

bool render_surface::software_gl() const {
  const QString name = gl_name_.toLower();
  return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("swrast");
}

void render_surface::draw_frame() {
  if (!ready_) {
    ready_ = renderer_.initialize();
    if (!ready_) return;
  }
  // A negative fixed_time_ means the running clock, in seconds; zero or more freezes the world at
  // that time.
  world_->time = fixed_time_ >= 0 ? fixed_time_ : clock_.elapsed() / 1000.0;
  renderer_.set_software_savings(savings_mode_ == savings_mode::on ||
                                 (savings_mode_ == savings_mode::automatic && software_gl()));
  const qreal dpr = devicePixelRatioF();
  const QSize out(std::max(1, int(std::lround(width() * dpr))),
                  std::max(1, int(std::lround(height() * dpr))));
  const QSize size = render_pixel_size();
  QOpenGLExtraFunctions* f = context()->extraFunctions();
  int samples = std::clamp(world_->env.msaa_samples, 0, 8);
  if (skip_software_msaa_ && software_gl()) samples = 0;
  if (samples > 0) {
    // GL refuses more samples than the driver's limit, so a wish for 8 on a driver that allows 4
    // becomes 4.
    GLint max_samples = 0;
    f->glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    samples = std::min(samples, int(max_samples));
  }
  // A world tone mapped as a last pass is drawn in linear light into a half-float target.
  const bool linear = world_->env.tonemap_pass;
  const GLenum colour_format = linear ? GL_RGBA16F : GL_RGBA8;
  // Nothing needs an extra step here, so the offscreen targets are freed and the world is drawn
  // directly.
  if (samples == 0 && size == out && !linear) {
    delete target_;
    target_ = nullptr;
    delete resolve_;
    resolve_ = nullptr;
    delete low_;
    low_ = nullptr;
    renderer_.render(*world_, size, defaultFramebufferObject(), float(dpr));
    present_ms_ = 0;
    return;
  }
  // The linear pass samples a plain texture, so a multisampled target always resolves first.
  const bool need_resolve = samples > 0 && (size != out || linear);
  if (!target_ || target_->size() != size || target_->format().samples() != samples ||
      target_->format().internalTextureFormat() != colour_format ||
      bool(resolve_) != need_resolve) {
    // resolve_ is nulled because it is not always made again, while target_ is replaced right
    // below.
    delete target_;
    delete resolve_;
    resolve_ = nullptr;
    QOpenGLFramebufferObjectFormat fmt;
    fmt.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    fmt.setSamples(samples);
    fmt.setInternalTextureFormat(colour_format);
    target_ = new QOpenGLFramebufferObject(size, fmt);
    if (need_resolve) {
      QOpenGLFramebufferObjectFormat plain;
      plain.setInternalTextureFormat(colour_format);
      resolve_ = new QOpenGLFramebufferObject(size, plain);
    }
  }
  // The low-resolution layer of a linear picture.
  const QSize low_size = world_->env.low_resolution_size(size);
  if (!linear) {
    delete low_;
    low_ = nullptr;
  } else if (!low_ || low_->size() != low_size) {
    delete low_;
    QOpenGLFramebufferObjectFormat plain;
    plain.setInternalTextureFormat(colour_format);
    low_ = new QOpenGLFramebufferObject(low_size, plain);
  }
  renderer_.render(*world_, size, target_->handle(), float(dpr), low_ ? low_->handle() : 0,
                   low_size);
  QElapsedTimer present;
  if (pass_timing_) present.start();
  QOpenGLFramebufferObject* source = target_;
  // A multisampled target of the widget's own size resolves straight into the widget.
  if (resolve_) {
    // A multisampled blit cannot scale, so samples are first resolved at equal size and the result
    // is stretched or tone mapped afterwards.
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->handle());
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_->handle());
    f->glBlitFramebuffer(0, 0, size.width(), size.height(), 0, 0, size.width(), size.height(),
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolve_;
  }
  if (linear) {
    renderer_.tonemap(source->texture(), size, defaultFramebufferObject(), out, world_->env,
                      low_ ? low_->texture() : 0);
  } else {
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, source->handle());
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, defaultFramebufferObject());
    f->glBlitFramebuffer(0, 0, size.width(), size.height(), 0, 0, out.width(), out.height(),
                         GL_COLOR_BUFFER_BIT, size == out ? GL_NEAREST : GL_LINEAR);
  }
  // The blits leave different read and draw bindings; what Qt does next with the widget expects
  // its own framebuffer on both.
  f->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
  if (pass_timing_) {
    // Without waiting for the GPU, the timer would stop as soon as the commands were queued.
    f->glFinish();
    present_ms_ = present.nsecsElapsed() / 1e6;
  }
}

void render_surface::paintGL() {
  draw_frame();
  emit frame_drawn();
}

// Draws outside the paint cycle and returns the milliseconds including the GPU's work, or -1
// without a context. frame_drawn is not emitted.
double render_surface::draw_now() {
  if (!context()) return -1;
  makeCurrent();
  QElapsedTimer t;
  t.start();
  draw_frame();
  context()->functions()->glFinish();
  const double ms = t.nsecsElapsed() / 1e6;
  doneCurrent();
  return ms;
}

// Returns a null image after a frame drawn directly, as no target exists then. For a linear world
// the picture is the one before tone mapping.
QImage render_surface::grab_render_target() {
  if (!context()) return QImage();
  makeCurrent();
  QImage img;
  if (resolve_) img = resolve_->toImage();
  else if (target_) img = target_->toImage();
  doneCurrent();
  return img;
}

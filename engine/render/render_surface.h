#pragma once
// render_surface: a Qt widget that shows a world3d through OpenGL 3.3 core. Qt widgets may be laid
// over it as children. The surface sizes its framebuffer in device pixels (widget size times the
// device pixel ratio), so it is sharp on high-DPI screens.
//
// The world is shared (several surfaces may show one world, and one surface may switch worlds).
// Rendering goes straight to the widget's framebuffer, or through an off-screen target when the
// world asks for multisampling or when render_pixel_size() differs from the widget's pixel size
// (viewport_widget), in which case the result is stretched over the widget. A world whose
// environment asks for `tonemap_pass` is drawn into a half-float target in linear light and
// tone mapped over the widget in one last pass (with the low-resolution layer of the materials
// that ask for it added in).
//
// GL objects are freed when the widget's context is about to be destroyed (Qt recreates it when
// the widget moves to another window), never in a destructor.
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <memory>

#include "engine/render/gl_renderer.h"
#include "engine/render/world3d.h"

class QOpenGLFramebufferObject;

class render_surface : public QOpenGLWidget {
  Q_OBJECT
public:
  explicit render_surface(QWidget* parent = nullptr);

  // The surface format the game draws with: OpenGL 3.3 core with a 24-bit depth buffer (set as
  // the application's default before the first window; off-screen renderers ask for it too).
  static QSurfaceFormat game_format();
  ~render_surface() override;

  // The world drawn (a fresh empty world at first). Never null.
  const std::shared_ptr<world3d>& world() const { return world_; }
  void set_world(std::shared_ptr<world3d> world);

  // Redraw every frame (after each swap) rather than only on update().
  void set_continuous(bool on);
  bool is_continuous() const { return continuous_; }

  // Pixel size the world is rendered at. The base uses the widget's device-pixel size.
  virtual QSize render_pixel_size() const;

  // Draws one frame into the widget's framebuffer now (making the context current) and waits for
  // the GL to finish; returns the time taken in milliseconds (benchmarks). -1 without a context.
  double draw_now();
  const gl_renderer::frame_stats& last_stats() const { return renderer_.stats(); }
  // Benchmarks only: per-pass timings in last_stats().passes, and the time of what follows the
  // world's passes (resolve, tone mapping, the copy to the widget) in last_present_ms().
  void set_pass_timing(bool on) {
    pass_timing_ = on;
    renderer_.set_pass_timing(on);
  }
  double last_present_ms() const { return present_ms_; }
  QString renderer_error() const { return renderer_.last_error(); }
  // True once the GL was set up successfully.
  bool is_ready() const { return ready_; }
  // The GL_RENDERER text of the context (e.g. "llvmpipe ..." for software GL), empty before the
  // first frame; lets callers pick cheaper settings (no multisampling) on software rendering.
  QString gl_renderer_name() const { return gl_name_; }
  // True when the GL is a software rasteriser (llvmpipe, softpipe, swrast).
  bool software_gl() const;
  // Whether this platform can make an OpenGL context at all (the offscreen platform cannot).
  // Screens build their surface only then and otherwise run headless. Asked once per run.
  static bool gl_available();
  // When set, the environment's multisampling is skipped on software GL, where it costs two to
  // three times the frame. Off by default, so benchmarks can measure both.
  void set_skip_multisample_on_software(bool skip) { skip_software_msaa_ = skip; }
  // The renderer's software savings (gl_renderer::set_software_savings): automatic (the
  // default) turns them on when software_gl(); on and off force them (tests, benchmarks).
  enum class savings_mode { automatic, on, off };
  void set_savings(savings_mode mode) { savings_mode_ = mode; }
  savings_mode savings() const { return savings_mode_; }
  // Whether the last frame was drawn with them.
  bool savings_active() const { return renderer_.software_savings(); }
  // Tests: every frame is drawn at this world time (seconds) instead of the surface's clock,
  // so that two frames of a still world are the same picture. Negative: the clock again.
  void set_fixed_time(double seconds) { fixed_time_ = seconds; }

  // The last off-screen image as a QImage (only when rendering goes through the off-screen
  // target; otherwise use grabFramebuffer()). For a world with `tonemap_pass` this is the linear
  // picture before tone mapping; grabFramebuffer() gives what is shown.
  QImage grab_render_target();

signals:
  // After every frame drawn; `world_time` advanced by the surface for shaders.
  void frame_drawn();

protected:
  void initializeGL() override;
  void paintGL() override;
  void resizeGL(int w, int h) override;

private:
  void release_gl();
  void draw_frame();

  std::shared_ptr<world3d> world_;
  gl_renderer renderer_;
  bool ready_ = false;
  bool continuous_ = false;
  QString gl_name_;
  bool skip_software_msaa_ = false;
  bool pass_timing_ = false;
  savings_mode savings_mode_ = savings_mode::automatic;
  double present_ms_ = 0;
  double fixed_time_ = -1;
  QOpenGLFramebufferObject* target_ = nullptr;    // multisampled or plain render target
  QOpenGLFramebufferObject* resolve_ = nullptr;   // single-sampled copy when target_ is multisampled
  QOpenGLFramebufferObject* low_ = nullptr;      // the low-resolution layer of a linear picture
  QElapsedTimer clock_;
};

#pragma once
// offscreen_renderer: draws a world3d into an image with a GL context of its own and no window
// (the asset generators render the trailer's frames and the character portraits with it, at
// build time). It needs a platform that gives OpenGL 3.3 core contexts (under a plain X server
// or Xvfb; not the "offscreen" platform plugin).
//
//   offscreen_renderer r;
//   if (!r.initialize()) error(r.error());
//   QImage frame = r.render(world, QSize(960, 540), 4);   // 4x multisampling
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

class world3d;

class offscreen_renderer {
 public:
  offscreen_renderer();
  ~offscreen_renderer();
  offscreen_renderer(const offscreen_renderer&) = delete;
  offscreen_renderer& operator=(const offscreen_renderer&) = delete;

  // Creates the context and compiles the renderer's programs; false (with error()) when the
  // platform gives no usable GL.
  bool initialize();
  QString error() const { return error_; }
  // Renders `world` at `size` with `samples`-times multisampling (0 for none) and reads the
  // picture back (RGB32). Null image before a successful initialize().
  QImage render(const world3d& world, const QSize& size, int samples = 4);

 private:
  struct gl_state;
  std::unique_ptr<gl_state> gl_;
  QString error_;
};

#pragma once
// bench_surface: the 3D area of a workbench screen (the solar playground, the 3D build screen).
//
// It holds the screen's own 3D world and shows it through the engine's viewport widget, which
// stretches its viewport to the area's size. Without OpenGL (the offscreen platform) the area
// is a plain widget and the world is kept and sized all the same, so the screen's input,
// picking and state work headless; only pixels need a display.
//
// Pointer, wheel and touch events that reach the area go to `on_input` (the screen's handler);
// `resized` follows every change of the viewport's size, `focus_lost` the area losing the
// keyboard focus. The viewport is 1000 x 600 pixels until the area first gets a size.
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>

#include "engine/render/world3d.h"

#include "engine/render/viewport_widget.h"

class bench_surface : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize START_VIEWPORT{1000, 600};

  explicit bench_surface(QWidget* parent = nullptr);

  world3d& world() const { return *world_; }
  // The widget that receives the area's pointer and touch events (the viewport widget, or the
  // area itself when headless).
  QWidget* input_widget() const;
  // Viewport pixels.
  QSize viewport_size() const;
  // A point of input_widget() in viewport pixels.
  QPointF to_viewport(const QPointF& point) const;
  // Asks for a new picture (does nothing headless).
  void redraw();

  std::function<void(QEvent* event)> on_input;

 signals:
  void resized();
  void focus_lost();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool forward(QEvent* e);

  std::shared_ptr<world3d> world_;
  QPointer<viewport_widget> view_;
  QSize size_seen_;
};

#pragma once
// viewport_widget: an off-screen viewport with a world of its own, rendered to a texture of the
// viewport's size and shown stretched over the widget. With `stretch` on (the default) the
// viewport follows the widget: its size becomes the widget's device-pixel size divided by the
// integer shrink factor (a cheap way to render fewer pixels on slow devices). With stretch off
// the viewport keeps the size set with set_viewport_size() and is scaled to fit the widget.
//
// Mapping widget points to viewport pixels (for picking): to_viewport(point).
#include "engine/render/render_surface.h"

class viewport_widget : public render_surface {
  Q_OBJECT
public:
  explicit viewport_widget(QWidget* parent = nullptr);

  bool stretch() const { return stretch_; }
  void set_stretch(bool on);
  int shrink() const { return shrink_; }
  void set_shrink(int factor);  // clamped to 1..8
  QSize viewport_size() const;
  void set_viewport_size(const QSize& size);  // used while stretch is off; at least 1 x 1

  // A point in widget coordinates -> the same place in viewport pixels.
  QPointF to_viewport(const QPointF& widget_point) const;

  QSize render_pixel_size() const override;

private:
  bool stretch_ = true;
  int shrink_ = 1;
  QSize fixed_size_{800, 650};
};

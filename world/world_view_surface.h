#pragma once
// world_view_surface: the widget that shows a world view. It draws the view's off-screen
// viewport stretched over itself (the viewport follows the widget's size divided by the view's
// shrink factor), tells the view its size, hands every pointer, wheel and touch event to the
// view's _input_workspace and tells it when the window loses focus.
//
// While the view runs in XR the surface also feeds the headset (xr_headset_output, a child): the
// window then mirrors the head camera.
//
// The view does not depend on the surface: without one it runs headless. The surface holds the
// view weakly and stops forwarding once the view is gone.
#include <QPointer>

#include "engine/render/viewport_widget.h"

class world_view;

class world_view_surface : public viewport_widget {
  Q_OBJECT
public:
  explicit world_view_surface(world_view* view, QWidget* parent = nullptr);

  world_view* view() const { return view_; }
  // Applies the view's shrink factor and reports the current size to the view.
  void sync_size();

protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  QPointer<world_view> view_;
};

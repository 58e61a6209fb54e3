#pragma once
// xr_headset_output: sends a world view in XR to the headset, from the desktop surface that
// draws the view (its GL context is the one the headset session shares).
//
// After every frame the surface draws (its `frame_drawn`, the context current), while the view
// runs in XR and the "OpenXR" interface is initialised:
//   1. the eyes of the runtime's open frame are drawn and submitted (xr_eye_renderer): the
//      view's own world seen from the tracked origin; while the XR layer shows an external world
//      (the galaxy studio), that world seen from its camera with the head's turn on top, and
//      the view's world (rig and panel, exhibit hidden) over it;
//   2. the runtime's next frame is opened (process_frame: it waits for the headset, locates the
//      eyes, head and hands and reads the buttons), ready for the next frame step of the view.
// The first pass starts the headset session. Outside XR, or without a runtime, it does nothing.
#include <QObject>
#include <QPointer>

#include "engine/xr/xr_eye_renderer.h"

class render_surface;
class world_view;

class xr_headset_output : public QObject {
  Q_OBJECT
 public:
  xr_headset_output(world_view* view, render_surface* surface);
  ~xr_headset_output() override;

  // Share of the runtime's recommended eye size that is drawn (1 on a headset; tests draw
  // less on software GL).
  float render_scale() const { return eyes_.render_scale; }
  void set_render_scale(float scale) { eyes_.render_scale = scale; }
  // Frames handed to the runtime so far.
  int frames_submitted() const { return submitted_; }

 private:
  void frame_drawn();
  void release();

  QPointer<world_view> view_;
  QPointer<render_surface> surface_;
  xr_eye_renderer eyes_;
  bool watching_context_ = false;
  int submitted_ = 0;
};

#pragma once
// The XR interface on the system's OpenXR loader.
//
// `initialize` creates an OpenXR instance with OpenGL support (XR_KHR_opengl_enable), finds a
// head-mounted system and reads the runtime's name and version, its view configuration
// (stereo when offered, else mono; the view count and recommended size) and its blend modes
// (opaque: VR; additive or alpha: AR). Every failure leaves the interface unavailable with a
// reason naming the OpenXR result, mapped here because the loader can only name results once
// an instance exists: no runtime installed or active gives XR_ERROR_RUNTIME_UNAVAILABLE (the
// normal case on a desktop without a headset runtime), no headset connected gives
// XR_ERROR_FORM_FACTOR_UNAVAILABLE.
//
// The headset session starts at the first `process_frame` after the main view's XR output was
// switched on, called with the game's OpenGL context current (an X11/GLX context: the session
// shares it). From then on each `process_frame` waits for and begins the runtime's frame,
// locates the eyes, the head and the two aim poses in the play space (the STAGE space when the
// runtime has one, else LOCAL) and reads the actions "select", "home", "move" and "turn" of
// both hands (bound for the simple, touch-style and index-style controller profiles).
// `submit_frame` copies one texture per eye into the runtime's swapchains and ends the frame;
// a frame that is not submitted is ended empty at the next `process_frame`. A session that
// cannot start, or that the runtime ends, makes the interface unavailable with the reason.
#include <QString>
#include <cstdint>
#include <memory>

#include "engine/xr/xr_interface.h"

class openxr_interface : public xr_interface {
  Q_OBJECT

 public:
  explicit openxr_interface(QObject* parent = nullptr);
  ~openxr_interface() override;

  QString interface_name() const override { return QStringLiteral("OpenXR"); }
  bool initialize() override;
  void uninitialize() override;
  void process_frame() override;
  QList<xr_view> views() const override;
  bool submit_frame(const QList<unsigned>& textures) override;

  // The symbolic name of an OpenXR result code ("XR_ERROR_RUNTIME_UNAVAILABLE"), or
  // "XrResult <n>" for codes not in the table.
  static QString result_name(std::int32_t result);

  // What the last `initialize` found, also when it then failed (for the status overlay).
  QString found_runtime() const { return found_runtime_; }
  // Whether the headset session is running (frames flow).
  bool session_running() const;

 private:
  struct runtime_state;
  void fail(const QString& reason);
  bool start_session();
  void poll_events();
  void read_inputs(std::int64_t time);
  void end_open_frame();

  std::unique_ptr<runtime_state> s_;
  QString found_runtime_;
};

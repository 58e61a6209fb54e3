#pragma once
// The XR interface on the system's OpenXR loader.
//
// `initialize` creates an OpenXR instance, finds a head-mounted system and reads the runtime's
// name and version, its view configuration (stereo when offered, else mono; the view count
// and recommended size) and its blend modes (opaque: VR; additive or alpha: AR). Every
// failure leaves the interface unavailable with a reason naming the OpenXR result, mapped here
// because the loader can only name results once an instance exists:
//   no runtime installed or active -> XR_ERROR_RUNTIME_UNAVAILABLE (the normal case on a
//   desktop without a headset runtime), no headset connected -> XR_ERROR_FORM_FACTOR_UNAVAILABLE.
//
// Headset sessions (the OpenGL graphics binding, swapchains, the action set for the
// controllers) are not part of this build yet: with a runtime and a headset present,
// `initialize` still reports unavailable and says so, with the runtime's name, rather than
// claiming an output that cannot be shown.
#include <QString>
#include <cstdint>

#include "engine/xr/xr_interface.h"

class openxr_interface : public xr_interface {
  Q_OBJECT

 public:
  explicit openxr_interface(QObject* parent = nullptr);
  ~openxr_interface() override;

  QString interface_name() const override { return QStringLiteral("OpenXR"); }
  bool initialize() override;
  void uninitialize() override;
  void process_frame() override {}
  QList<xr_view> views() const override { return {}; }
  bool submit_frame(const QList<unsigned>&) override { return false; }

  // The symbolic name of an OpenXR result code ("XR_ERROR_RUNTIME_UNAVAILABLE"), or
  // "XrResult <n>" for codes not in the table.
  static QString result_name(std::int32_t result);

  // What the last `initialize` found, also when it then failed (for the status overlay).
  QString found_runtime() const { return found_runtime_; }

 private:
  void destroy_instance();
  std::uint64_t instance_ = 0;  // XrInstance, kept opaque in this header
  QString found_runtime_;
};

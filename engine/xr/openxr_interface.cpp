#include "engine/xr/openxr_interface.h"

#include <openxr/openxr.h>

#include <QByteArray>
#include <cstring>
#include <vector>

namespace {

struct result_entry {
  XrResult code;
  const char* name;
};

const result_entry RESULT_NAMES[] = {
    {XR_SUCCESS, "XR_SUCCESS"},
    {XR_TIMEOUT_EXPIRED, "XR_TIMEOUT_EXPIRED"},
    {XR_SESSION_LOSS_PENDING, "XR_SESSION_LOSS_PENDING"},
    {XR_EVENT_UNAVAILABLE, "XR_EVENT_UNAVAILABLE"},
    {XR_ERROR_VALIDATION_FAILURE, "XR_ERROR_VALIDATION_FAILURE"},
    {XR_ERROR_RUNTIME_FAILURE, "XR_ERROR_RUNTIME_FAILURE"},
    {XR_ERROR_OUT_OF_MEMORY, "XR_ERROR_OUT_OF_MEMORY"},
    {XR_ERROR_API_VERSION_UNSUPPORTED, "XR_ERROR_API_VERSION_UNSUPPORTED"},
    {XR_ERROR_INITIALIZATION_FAILED, "XR_ERROR_INITIALIZATION_FAILED"},
    {XR_ERROR_FUNCTION_UNSUPPORTED, "XR_ERROR_FUNCTION_UNSUPPORTED"},
    {XR_ERROR_FEATURE_UNSUPPORTED, "XR_ERROR_FEATURE_UNSUPPORTED"},
    {XR_ERROR_EXTENSION_NOT_PRESENT, "XR_ERROR_EXTENSION_NOT_PRESENT"},
    {XR_ERROR_LIMIT_REACHED, "XR_ERROR_LIMIT_REACHED"},
    {XR_ERROR_SIZE_INSUFFICIENT, "XR_ERROR_SIZE_INSUFFICIENT"},
    {XR_ERROR_HANDLE_INVALID, "XR_ERROR_HANDLE_INVALID"},
    {XR_ERROR_INSTANCE_LOST, "XR_ERROR_INSTANCE_LOST"},
    {XR_ERROR_SESSION_LOST, "XR_ERROR_SESSION_LOST"},
    {XR_ERROR_SYSTEM_INVALID, "XR_ERROR_SYSTEM_INVALID"},
    {XR_ERROR_FILE_ACCESS_ERROR, "XR_ERROR_FILE_ACCESS_ERROR"},
    {XR_ERROR_FILE_CONTENTS_INVALID, "XR_ERROR_FILE_CONTENTS_INVALID"},
    {XR_ERROR_FORM_FACTOR_UNSUPPORTED, "XR_ERROR_FORM_FACTOR_UNSUPPORTED"},
    {XR_ERROR_FORM_FACTOR_UNAVAILABLE, "XR_ERROR_FORM_FACTOR_UNAVAILABLE"},
    {XR_ERROR_API_LAYER_NOT_PRESENT, "XR_ERROR_API_LAYER_NOT_PRESENT"},
    {XR_ERROR_GRAPHICS_DEVICE_INVALID, "XR_ERROR_GRAPHICS_DEVICE_INVALID"},
    {XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED, "XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED"},
    {XR_ERROR_ENVIRONMENT_BLEND_MODE_UNSUPPORTED, "XR_ERROR_ENVIRONMENT_BLEND_MODE_UNSUPPORTED"},
    {XR_ERROR_NAME_INVALID, "XR_ERROR_NAME_INVALID"},
    {XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING, "XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING"},
    {XR_ERROR_RUNTIME_UNAVAILABLE, "XR_ERROR_RUNTIME_UNAVAILABLE"},
};

QString why(XrResult r, const char* step) {
  QString sentence;
  switch (r) {
    case XR_ERROR_RUNTIME_UNAVAILABLE:
    case XR_ERROR_RUNTIME_FAILURE:
    case XR_ERROR_INSTANCE_LOST:
      sentence = QStringLiteral("No OpenXR runtime is installed or active on this system.");
      break;
    case XR_ERROR_FORM_FACTOR_UNAVAILABLE:
      sentence = QStringLiteral("The OpenXR runtime found no connected headset.");
      break;
    case XR_ERROR_FORM_FACTOR_UNSUPPORTED:
      sentence = QStringLiteral("The OpenXR runtime does not support head-mounted displays.");
      break;
    case XR_ERROR_API_VERSION_UNSUPPORTED:
      sentence = QStringLiteral("The OpenXR runtime does not support the OpenXR version this game needs.");
      break;
    default:
      sentence = QStringLiteral("The OpenXR runtime could not be started.");
      break;
  }
  return sentence + QStringLiteral(" (%1 at %2)").arg(openxr_interface::result_name(r),
                                                       QString::fromLatin1(step));
}

// A zeroed OpenXR structure with its type set, as every OpenXR call expects.
template <class T>
T xr_struct(XrStructureType type) {
  T v{};
  v.type = type;
  return v;
}

XrInstance as_instance(std::uint64_t h) { return reinterpret_cast<XrInstance>(static_cast<uintptr_t>(h)); }

}  // namespace

openxr_interface::openxr_interface(QObject* parent) : xr_interface(parent) {
  // The loader writes its own diagnostics to stderr unless told not to; ours go into the reason.
  if (qEnvironmentVariableIsEmpty("XR_LOADER_DEBUG")) qputenv("XR_LOADER_DEBUG", "none");
}

openxr_interface::~openxr_interface() { destroy_instance(); }

QString openxr_interface::result_name(std::int32_t result) {
  for (const result_entry& e : RESULT_NAMES)
    if (e.code == result) return QString::fromLatin1(e.name);
  return QStringLiteral("XrResult %1").arg(result);
}

void openxr_interface::destroy_instance() {
  if (instance_) {
    xrDestroyInstance(as_instance(instance_));
    instance_ = 0;
  }
}

bool openxr_interface::initialize() {
  if (is_initialized()) return true;
  destroy_instance();
  found_runtime_.clear();

  auto create = xr_struct<XrInstanceCreateInfo>(XR_TYPE_INSTANCE_CREATE_INFO);
  std::strncpy(create.applicationInfo.applicationName, VANTOREL_APP_NAME,
               XR_MAX_APPLICATION_NAME_SIZE - 1);
  create.applicationInfo.applicationVersion = 1;
  std::strncpy(create.applicationInfo.engineName, "Vantorel engine", XR_MAX_ENGINE_NAME_SIZE - 1);
  create.applicationInfo.engineVersion = 1;
  create.applicationInfo.apiVersion = XR_MAKE_VERSION(1, 0, 0);
  XrInstance instance = XR_NULL_HANDLE;
  XrResult r = xrCreateInstance(&create, &instance);
  if (XR_FAILED(r)) {
    set_unavailable(why(r, "xrCreateInstance"));
    return false;
  }
  instance_ = reinterpret_cast<uintptr_t>(instance);

  auto props = xr_struct<XrInstanceProperties>(XR_TYPE_INSTANCE_PROPERTIES);
  QString runtime = QStringLiteral("OpenXR runtime");
  QString version;
  if (XR_SUCCEEDED(xrGetInstanceProperties(instance, &props))) {
    if (props.runtimeName[0]) runtime = QString::fromUtf8(props.runtimeName);
    version = QStringLiteral("%1.%2.%3")
                  .arg(XR_VERSION_MAJOR(props.runtimeVersion))
                  .arg(XR_VERSION_MINOR(props.runtimeVersion))
                  .arg(XR_VERSION_PATCH(props.runtimeVersion));
  }
  found_runtime_ = version.isEmpty() ? runtime : runtime + QLatin1Char(' ') + version;

  auto sys_info = xr_struct<XrSystemGetInfo>(XR_TYPE_SYSTEM_GET_INFO);
  sys_info.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
  XrSystemId system = XR_NULL_SYSTEM_ID;
  r = xrGetSystem(instance, &sys_info, &system);
  if (XR_FAILED(r)) {
    destroy_instance();
    set_unavailable(why(r, "xrGetSystem"));
    return false;
  }

  // View configuration: stereo when offered.
  uint32_t n = 0;
  r = xrEnumerateViewConfigurations(instance, system, 0, &n, nullptr);
  std::vector<XrViewConfigurationType> configs(n);
  if (XR_SUCCEEDED(r) && n) r = xrEnumerateViewConfigurations(instance, system, n, &n, configs.data());
  if (XR_FAILED(r) || configs.empty()) {
    destroy_instance();
    set_unavailable(why(XR_FAILED(r) ? r : XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED,
                        "xrEnumerateViewConfigurations"));
    return false;
  }
  XrViewConfigurationType config = configs.front();
  for (XrViewConfigurationType c : configs)
    if (c == XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO) config = c;
  uint32_t views = 0;
  xrEnumerateViewConfigurationViews(instance, system, config, 0, &views, nullptr);
  std::vector<XrViewConfigurationView> view_info(
      views, xr_struct<XrViewConfigurationView>(XR_TYPE_VIEW_CONFIGURATION_VIEW));
  QSize size;
  if (views && XR_SUCCEEDED(xrEnumerateViewConfigurationViews(instance, system, config, views,
                                                              &views, view_info.data())))
    size = QSize(int(view_info[0].recommendedImageRectWidth), int(view_info[0].recommendedImageRectHeight));

  uint32_t modes_n = 0;
  xrEnumerateEnvironmentBlendModes(instance, system, config, 0, &modes_n, nullptr);
  std::vector<XrEnvironmentBlendMode> modes(modes_n);
  if (modes_n) xrEnumerateEnvironmentBlendModes(instance, system, config, modes_n, &modes_n, modes.data());
  unsigned caps = views >= 2 ? CAP_STEREO : CAP_MONO;
  for (XrEnvironmentBlendMode m : modes) {
    if (m == XR_ENVIRONMENT_BLEND_MODE_OPAQUE) caps |= CAP_VR;
    if (m == XR_ENVIRONMENT_BLEND_MODE_ADDITIVE || m == XR_ENVIRONMENT_BLEND_MODE_ALPHA_BLEND) caps |= CAP_AR;
  }
  Q_UNUSED(caps);
  Q_UNUSED(size);

  // A headset is there; without a session of ours nothing could be shown on it.
  destroy_instance();
  set_unavailable(QStringLiteral("%1 found a headset (%2 views), but this build cannot open an "
                                 "OpenXR session yet.")
                      .arg(found_runtime_)
                      .arg(views));
  return false;
}

void openxr_interface::uninitialize() {
  destroy_instance();
  set_unavailable(QStringLiteral("The XR interface has been shut down."));
}

/*
 * Drives a headset through OpenXR and OpenGL on X11. initialize() finds the runtime, the system
 * and its views without needing an OpenGL context; process_frame() later creates the session, once
 * a context is current, and from then on opens one frame per call and reads poses and inputs for
 * it. submit_frame() copies the rendered eye textures into the runtime's images and closes that
 * frame. The handles live in one runtime_state behind s_, and a fatal error goes through fail(),
 * which destroys it, so s_ has to be tested again after a call that can fail.
 */
#include "engine/xr/openxr_interface.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <dlfcn.h>

#include <cstring>
#include <vector>

// Platform headers last: Xlib defines macros (None, Bool, Status, ...) that Qt's headers use.
#include <GL/glx.h>
#include <X11/Xlib.h>
#define XR_USE_PLATFORM_XLIB
#define XR_USE_GRAPHICS_API_OPENGL
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

namespace {

// One row of the table that turns a result code into its symbolic name.
struct result_entry {
  XrResult code;
  const char* name;
};

// Searched from the top by result_name(). A code without a row is still reported, as its number,
// so the table may lag behind the OpenXR headers without losing information.
const result_entry RESULT_NAMES[] = {
    {XR_SUCCESS, "XR_SUCCESS"},
    {XR_TIMEOUT_EXPIRED, "XR_TIMEOUT_EXPIRED"},
    {XR_SESSION_LOSS_PENDING, "XR_SESSION_LOSS_PENDING"},
    {XR_EVENT_UNAVAILABLE, "XR_EVENT_UNAVAILABLE"},
    {XR_SESSION_NOT_FOCUSED, "XR_SESSION_NOT_FOCUSED"},
    {XR_FRAME_DISCARDED, "XR_FRAME_DISCARDED"},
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
    {XR_ERROR_SESSION_RUNNING, "XR_ERROR_SESSION_RUNNING"},
    {XR_ERROR_SESSION_NOT_RUNNING, "XR_ERROR_SESSION_NOT_RUNNING"},
    {XR_ERROR_SESSION_LOST, "XR_ERROR_SESSION_LOST"},
    {XR_ERROR_SYSTEM_INVALID, "XR_ERROR_SYSTEM_INVALID"},
    {XR_ERROR_PATH_INVALID, "XR_ERROR_PATH_INVALID"},
    {XR_ERROR_PATH_UNSUPPORTED, "XR_ERROR_PATH_UNSUPPORTED"},
    {XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED, "XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED"},
    {XR_ERROR_SESSION_NOT_READY, "XR_ERROR_SESSION_NOT_READY"},
    {XR_ERROR_REFERENCE_SPACE_UNSUPPORTED, "XR_ERROR_REFERENCE_SPACE_UNSUPPORTED"},
    {XR_ERROR_FILE_ACCESS_ERROR, "XR_ERROR_FILE_ACCESS_ERROR"},
    {XR_ERROR_FILE_CONTENTS_INVALID, "XR_ERROR_FILE_CONTENTS_INVALID"},
    {XR_ERROR_FORM_FACTOR_UNSUPPORTED, "XR_ERROR_FORM_FACTOR_UNSUPPORTED"},
    {XR_ERROR_FORM_FACTOR_UNAVAILABLE, "XR_ERROR_FORM_FACTOR_UNAVAILABLE"},
    {XR_ERROR_API_LAYER_NOT_PRESENT, "XR_ERROR_API_LAYER_NOT_PRESENT"},
    {XR_ERROR_CALL_ORDER_INVALID, "XR_ERROR_CALL_ORDER_INVALID"},
    {XR_ERROR_GRAPHICS_DEVICE_INVALID, "XR_ERROR_GRAPHICS_DEVICE_INVALID"},
    {XR_ERROR_POSE_INVALID, "XR_ERROR_POSE_INVALID"},
    {XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED, "XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED"},
    {XR_ERROR_ENVIRONMENT_BLEND_MODE_UNSUPPORTED, "XR_ERROR_ENVIRONMENT_BLEND_MODE_UNSUPPORTED"},
    {XR_ERROR_NAME_INVALID, "XR_ERROR_NAME_INVALID"},
    {XR_ERROR_ACTIONSET_NOT_ATTACHED, "XR_ERROR_ACTIONSET_NOT_ATTACHED"},
    {XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING, "XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING"},
    {XR_ERROR_RUNTIME_UNAVAILABLE, "XR_ERROR_RUNTIME_UNAVAILABLE"},
};

// Builds the reason given to fail(): a sentence for the player, then the code and the call for a
// log reader. XR_ERROR_FORM_FACTOR_UNAVAILABLE at xrGetSystem becomes "The OpenXR runtime found no
// connected headset. (XR_ERROR_FORM_FACTOR_UNAVAILABLE at xrGetSystem)".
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
    case XR_ERROR_SESSION_LOST:
      sentence = QStringLiteral("The headset session was lost.");
      break;
    default:
      sentence = QStringLiteral("The OpenXR runtime could not be used.");
      break;
  }
  // The two-argument arg() fills both places in one pass, so a percent sign in the first value
  // cannot be taken for a placeholder.
  return sentence + QStringLiteral(" (%1 at %2)").arg(openxr_interface::result_name(r),
                                                       QString::fromLatin1(step));
}

// A zeroed OpenXR structure with its type set, as every OpenXR call expects.
template <class T>
T xr_struct(XrStructureType type) {
  // Value initialisation also nulls the next pointer, which the runtime would otherwise follow as
  // a chain of extension structures.
  T v{};
  v.type = type;
  return v;
}

// No offset and no rotation. The w of 1 matters: an all-zero quaternion is not a rotation, and
// OpenXR rejects it with XR_ERROR_POSE_INVALID.
XrPosef identity_pose() {
  XrPosef p{};
  p.orientation.w = 1.0f;
  return p;
}

// Converts to Qt types with the numbers unchanged. QQuaternion takes the scalar first while
// XrQuaternionf stores it last, hence w, x, y, z here.
xr_pose to_pose(const XrPosef& p, bool valid) {
  xr_pose out;
  out.position = QVector3D(p.position.x, p.position.y, p.position.z);
  out.orientation = QQuaternion(p.orientation.w, p.orientation.x, p.orientation.y, p.orientation.z);
  out.valid = valid;
  return out;
}

// Both halves of the pose must be usable. The VALID bits are tested, not the TRACKED ones, so a
// pose the runtime merely estimates, for example during a short tracking loss, still counts.
bool location_valid(const XrSpaceLocation& l) {
  return (l.locationFlags & XR_SPACE_LOCATION_POSITION_VALID_BIT) &&
         (l.locationFlags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT);
}

// Frees memory that Xlib handed out. Xlib is loaded by the X11 platform plugin whenever there
// is an X11 display to talk to, so it is looked up there rather than linked into the engine.
void x_free(void* p) {
  using free_fn = int (*)(void*);
  // Looked up once, at the first call. start_session() calls this only after it has found an X11
  // display, so Xlib is in the process by then.
  static const auto fn = reinterpret_cast<free_fn>(dlsym(RTLD_DEFAULT, "XFree"));
  if (p && fn) fn(p);
}

// The OpenGL enum values, typed as int64_t because that is how OpenXR lists swapchain formats
// whatever the graphics API.
constexpr int64_t GL_RGBA8_FORMAT = 0x8058;
constexpr int64_t GL_SRGB8_ALPHA8_FORMAT = 0x8C43;

}  // namespace

// Everything obtained from the runtime. There is no destructor: destroy() has to run before the
// object is released or replaced, or the handles outlive it. The members down to blend are filled
// by initialize(), the rest by start_session() and the frame calls.
struct openxr_interface::runtime_state {
  XrInstance instance = XR_NULL_HANDLE;
  XrSystemId system = XR_NULL_SYSTEM_ID;
  XrViewConfigurationType config = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
  // One entry per eye view, in the runtime's order. swapchains, views and the textures given to
  // submit_frame() follow the same order and are matched by index.
  std::vector<XrViewConfigurationView> config_views;
  XrEnvironmentBlendMode blend = XR_ENVIRONMENT_BLEND_MODE_OPAQUE;

  XrSession session = XR_NULL_HANDLE;
  // True between xrBeginSession and xrEndSession. A session exists for some time before it runs,
  // and frame calls are allowed only while it does.
  bool running = false;
  XrSpace play_space = XR_NULL_HANDLE;
  XrSpace view_space = XR_NULL_HANDLE;
  XrActionSet action_set = XR_NULL_HANDLE;
  XrAction select = XR_NULL_HANDLE, home = XR_NULL_HANDLE, move = XR_NULL_HANDLE,
           turn = XR_NULL_HANDLE, aim = XR_NULL_HANDLE;
  // Index 0 is left and 1 is right, here, in aim_spaces and in the loop of read_inputs().
  XrPath hands[2] = {XR_NULL_PATH, XR_NULL_PATH};
  XrSpace aim_spaces[2] = {XR_NULL_HANDLE, XR_NULL_HANDLE};

  // The runtime's ring of textures for one eye; images holds their OpenGL names, indexed by what
  // xrAcquireSwapchainImage returns.
  struct swapchain {
    XrSwapchain handle = XR_NULL_HANDLE;
    int32_t width = 0, height = 0;
    std::vector<uint32_t> images;
  };
  std::vector<swapchain> swapchains;
  std::vector<XrView> views;
  // True from xrBeginFrame until the matching xrEndFrame. Whoever ends the frame clears it first,
  // so that a frame is not ended twice.
  bool frame_open = false;
  bool should_render = false;
  // The predicted time of the open frame. Poses are located for it, and xrEndFrame must be given
  // the same value back.
  XrTime display_time = 0;
  // The context the session was created with, not owned. The two framebuffers below belong to it,
  // as framebuffer objects are not shared between contexts.
  QOpenGLContext* gl = nullptr;
  GLuint read_fbo = 0, draw_fbo = 0;

  // Releases children before their parents: swapchains and spaces before the session, the instance
  // last. Null handles are skipped, so it also cleans up after a start that stopped half way, and
  // a second call does nothing. The actions need no call of their own because they go with their
  // action set.
  void destroy() {
    for (swapchain& s : swapchains)
      if (s.handle) xrDestroySwapchain(s.handle);
    swapchains.clear();
    for (XrSpace& a : aim_spaces)
      if (a) xrDestroySpace(a), a = XR_NULL_HANDLE;
    if (view_space) xrDestroySpace(view_space), view_space = XR_NULL_HANDLE;
    if (play_space) xrDestroySpace(play_space), play_space = XR_NULL_HANDLE;
    if (action_set) xrDestroyActionSet(action_set), action_set = XR_NULL_HANDLE;
    if (session) xrDestroySession(session), session = XR_NULL_HANDLE;
    if (instance) xrDestroyInstance(instance), instance = XR_NULL_HANDLE;
    // Framebuffers can be deleted only while their context is current. The comparison comes before
    // gl is used, so a context that is no longer current is not touched through the stored
    // pointer.
    if (gl && QOpenGLContext::currentContext() == gl && (read_fbo || draw_fbo)) {
      gl->extraFunctions()->glDeleteFramebuffers(1, &read_fbo);
      gl->extraFunctions()->glDeleteFramebuffers(1, &draw_fbo);
    }
    read_fbo = draw_fbo = 0;
    gl = nullptr;
    running = false;
    frame_open = false;
    views.clear();
  }
};

// The variable must be set before the loader is first called, which initialize() does. A value the
// user has set is kept.
openxr_interface::openxr_interface(QObject* parent) : xr_interface(parent) {
  // The loader writes its own diagnostics to stderr unless told not to; ours go into the reason.
  if (qEnvironmentVariableIsEmpty("XR_LOADER_DEBUG")) qputenv("XR_LOADER_DEBUG", "none");
}

openxr_interface::~openxr_interface() {
  if (s_) s_->destroy();
}

// Maps a code to its OpenXR name, or to its number when the table has no row: -9999 gives
// "XrResult -9999".
QString openxr_interface::result_name(std::int32_t result) {
  for (const result_entry& e : RESULT_NAMES)
    if (e.code == result) return QString::fromLatin1(e.name);
  return QStringLiteral("XrResult %1").arg(result);
}

bool openxr_interface::session_running() const { return s_ && s_->running; }

// The single way out after a fatal error. The handles are destroyed before s_ is dropped, since
// dropping it alone would release none of them, and set_unavailable() comes last, when
// session_running() is already false. Callers must not touch s_ afterwards.
void openxr_interface::fail(const QString& reason) {
  if (s_) s_->destroy();
  s_.reset();
  set_unavailable(reason);
}

// Works through runtime, instance, system, views, blend modes and OpenGL requirements, and stops
// at the first failure with a reason set. When already initialized it returns true at once;
// otherwise it starts from a fresh state, so nothing of an earlier attempt remains.
bool openxr_interface::initialize() {
  if (is_initialized()) return true;
  if (s_) s_->destroy();
  s_ = std::make_unique<runtime_state>();
  found_runtime_.clear();

  // The usual OpenXR pair of calls: the first, with capacity 0, tells the count, the second fills
  // an array of that size. The elements need their type set beforehand. An empty list skips the
  // second call.
  uint32_t n = 0;
  XrResult r = xrEnumerateInstanceExtensionProperties(nullptr, 0, &n, nullptr);
  std::vector<XrExtensionProperties> extensions(n, xr_struct<XrExtensionProperties>(XR_TYPE_EXTENSION_PROPERTIES));
  if (XR_SUCCEEDED(r) && n) r = xrEnumerateInstanceExtensionProperties(nullptr, n, &n, extensions.data());
  if (XR_FAILED(r)) {
    fail(why(r, "xrEnumerateInstanceExtensionProperties"));
    return false;
  }
  bool has_gl = false;
  for (const XrExtensionProperties& e : extensions)
    if (std::strcmp(e.extensionName, XR_KHR_OPENGL_ENABLE_EXTENSION_NAME) == 0) has_gl = true;

  auto create = xr_struct<XrInstanceCreateInfo>(XR_TYPE_INSTANCE_CREATE_INFO);
  // Copying at most size - 1 characters into a zeroed structure leaves the last byte zero, so a
  // name that is too long is cut but still terminated.
  std::strncpy(create.applicationInfo.applicationName, VANTOREL_APP_NAME, XR_MAX_APPLICATION_NAME_SIZE - 1);
  create.applicationInfo.applicationVersion = 1;
  std::strncpy(create.applicationInfo.engineName, "Vantorel engine", XR_MAX_ENGINE_NAME_SIZE - 1);
  create.applicationInfo.engineVersion = 1;
  create.applicationInfo.apiVersion = XR_MAKE_VERSION(1, 0, 0);
  const char* wanted[] = {XR_KHR_OPENGL_ENABLE_EXTENSION_NAME};
  // The instance is created even without the OpenGL extension, as requesting a missing extension
  // would make xrCreateInstance fail. That way the runtime can be asked for its name, which the
  // refusal further down includes.
  if (has_gl) {
    create.enabledExtensionCount = 1;
    create.enabledExtensionNames = wanted;
  }
  r = xrCreateInstance(&create, &s_->instance);
  if (XR_FAILED(r)) {
    fail(why(r, "xrCreateInstance"));
    return false;
  }
  XrInstance instance = s_->instance;

  auto props = xr_struct<XrInstanceProperties>(XR_TYPE_INSTANCE_PROPERTIES);
  // These stand when the properties cannot be read, which is not treated as an error.
  // found_runtime_ then reads "OpenXR runtime"; with a name and version 1.2.3 it is the name
  // followed by " 1.2.3".
  QString runtime = QStringLiteral("OpenXR runtime");
  QString version;
  if (XR_SUCCEEDED(xrGetInstanceProperties(instance, &props))) {
    if (props.runtimeName[0]) runtime = QString::fromUtf8(props.runtimeName);
    version = QStringLiteral("%1.%2.%3")
                  .arg(XR_VERSION_MAJOR(props.runtimeVersion))
                  .arg(XR_VERSION_MINOR(props.runtimeVersion))
                  .arg(XR_VERSION_PATCH(props.runtimeVersion));
  }
  // Kept outside s_, so it survives fail() and can appear in later reasons; only the next
  // initialize() clears it.
  found_runtime_ = version.isEmpty() ? runtime : runtime + QLatin1Char(' ') + version;
  if (!has_gl) {
    fail(found_runtime_ + QStringLiteral(" offers no OpenGL output (XR_KHR_opengl_enable)."));
    return false;
  }

  auto sys_info = xr_struct<XrSystemGetInfo>(XR_TYPE_SYSTEM_GET_INFO);
  // A runtime can be installed with no headset attached; this is where that shows, as
  // XR_ERROR_FORM_FACTOR_UNAVAILABLE from the next call.
  sys_info.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
  r = xrGetSystem(instance, &sys_info, &s_->system);
  if (XR_FAILED(r)) {
    fail(why(r, "xrGetSystem"));
    return false;
  }
  const XrSystemId system = s_->system;

  // View configuration: stereo when offered.
  n = 0;
  r = xrEnumerateViewConfigurations(instance, system, 0, &n, nullptr);
  std::vector<XrViewConfigurationType> configs(n);
  if (XR_SUCCEEDED(r) && n) r = xrEnumerateViewConfigurations(instance, system, n, &n, configs.data());
  // An empty list comes with a success code, so an error code is put in its place to give the
  // reason something to name.
  if (XR_FAILED(r) || configs.empty()) {
    fail(why(XR_FAILED(r) ? r : XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED, "xrEnumerateViewConfigurations"));
    return false;
  }
  // The first configuration is the fallback; stereo replaces it wherever it stands in the list.
  s_->config = configs.front();
  for (XrViewConfigurationType c : configs)
    if (c == XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO) s_->config = c;
  uint32_t views = 0;
  r = xrEnumerateViewConfigurationViews(instance, system, s_->config, 0, &views, nullptr);
  s_->config_views.assign(views, xr_struct<XrViewConfigurationView>(XR_TYPE_VIEW_CONFIGURATION_VIEW));
  if (XR_SUCCEEDED(r) && views)
    r = xrEnumerateViewConfigurationViews(instance, system, s_->config, views, &views, s_->config_views.data());
  if (XR_FAILED(r) || views == 0) {
    fail(why(XR_FAILED(r) ? r : XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED, "xrEnumerateViewConfigurationViews"));
    return false;
  }
  // The size reported to the outside is that of the first view. The swapchains are later made from
  // each view's own recommended size.
  const QSize size(int(s_->config_views[0].recommendedImageRectWidth),
                   int(s_->config_views[0].recommendedImageRectHeight));

  uint32_t modes_n = 0;
  xrEnumerateEnvironmentBlendModes(instance, system, s_->config, 0, &modes_n, nullptr);
  std::vector<XrEnvironmentBlendMode> modes(modes_n);
  if (modes_n) xrEnumerateEnvironmentBlendModes(instance, system, s_->config, modes_n, &modes_n, modes.data());
  // Two views or more count as stereo. With 2 views and the modes opaque and additive, caps ends
  // as CAP_STEREO, CAP_VR and CAP_AR together; with no modes listed neither CAP_VR nor CAP_AR is
  // set.
  unsigned caps = views >= 2 ? CAP_STEREO : CAP_MONO;
  for (XrEnvironmentBlendMode m : modes) {
    if (m == XR_ENVIRONMENT_BLEND_MODE_OPAQUE) caps |= CAP_VR;
    if (m == XR_ENVIRONMENT_BLEND_MODE_ADDITIVE || m == XR_ENVIRONMENT_BLEND_MODE_ALPHA_BLEND) caps |= CAP_AR;
  }
  // OpenXR lists blend modes in the runtime's order of preference, so the first is taken. With an
  // empty list the opaque default stays.
  if (!modes.empty()) s_->blend = modes.front();

  // The runtime requires this call before a session; it also tells the OpenGL versions it takes.
  PFN_xrGetOpenGLGraphicsRequirementsKHR requirements = nullptr;
  // An extension function is not exported by the loader and has to be fetched through the
  // instance. The pointer is checked along with the result before it is called.
  r = xrGetInstanceProcAddr(instance, "xrGetOpenGLGraphicsRequirementsKHR",
                            reinterpret_cast<PFN_xrVoidFunction*>(&requirements));
  auto req = xr_struct<XrGraphicsRequirementsOpenGLKHR>(XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_KHR);
  if (XR_SUCCEEDED(r) && requirements) r = requirements(instance, system, &req);
  if (XR_FAILED(r) || !requirements) {
    fail(why(XR_FAILED(r) ? r : XR_ERROR_FUNCTION_UNSUPPORTED, "xrGetOpenGLGraphicsRequirementsKHR"));
    return false;
  }
  // Only the lower bound is compared. A runtime asking for at least 4.3 passes, one asking for
  // more than 4.6 is refused.
  if (req.minApiVersionSupported > XR_MAKE_VERSION(4, 6, 0)) {
    fail(found_runtime_ + QStringLiteral(" needs a newer OpenGL than this game uses."));
    return false;
  }

  set_available(caps, int(views), size, runtime, version);
  return true;
}

// The same teardown as fail(), with a neutral reason. initialize() can be called again afterwards
// and builds a new state.
void openxr_interface::uninitialize() {
  if (s_) s_->destroy();
  s_.reset();
  set_unavailable(QStringLiteral("The XR interface has been shut down."));
}

// Creates the session and what hangs on it: spaces, actions, swapchains and framebuffers. False
// has two meanings: with no current context s_ is untouched and process_frame() tries again on its
// next call, while the other failures go through fail() and leave s_ empty.
bool openxr_interface::start_session() {
  QOpenGLContext* ctx = QOpenGLContext::currentContext();
  if (!ctx) return false;  // tried again at the next frame with a context
  // Null when the context is not a GLX one, for instance under EGL; the session binding used here
  // can describe only GLX.
  auto* glx = ctx->nativeInterface<QNativeInterface::QGLXContext>();
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!glx || !x11 || !x11->display()) {
    fail(QStringLiteral("Headset output needs the game to run on X11 with a GLX OpenGL context."));
    return false;
  }
  Display* dpy = x11->display();
  GLXContext glx_context = glx->nativeContext();
  auto binding = xr_struct<XrGraphicsBindingOpenGLXlibKHR>(XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR);
  binding.xDisplay = dpy;
  binding.glxContext = glx_context;
  binding.glxDrawable = glXGetCurrentDrawable();
  int config_id = 0;
  // The binding wants the framebuffer configuration the context was made with. Its id is read from
  // the context, and choosing by that id finds the configuration itself rather than a similar one.
  glXQueryContext(dpy, glx_context, GLX_FBCONFIG_ID, &config_id);
  const int attribs[] = {GLX_FBCONFIG_ID, config_id, 0};
  int found = 0;
  GLXFBConfig* configs = glXChooseFBConfig(dpy, DefaultScreen(dpy), attribs, &found);
  if (configs && found > 0) {
    binding.glxFBConfig = configs[0];
    // The visual description is allocated by Xlib for the caller, so it is freed once its id has
    // been copied.
    if (XVisualInfo* vi = glXGetVisualFromFBConfig(dpy, configs[0])) {
      binding.visualid = static_cast<uint32_t>(vi->visualid);
      x_free(vi);
    }
  }
  // Only the array is freed. The configuration copied out of it is a handle that stays good, and a
  // null array is accepted.
  x_free(configs);

  auto create = xr_struct<XrSessionCreateInfo>(XR_TYPE_SESSION_CREATE_INFO);
  // The OpenGL binding travels in the next chain, which is how xrCreateSession learns the graphics
  // API. It is a local, so it must stay in scope until that call returns.
  create.next = &binding;
  create.systemId = s_->system;
  XrResult r = xrCreateSession(s_->instance, &create, &s_->session);
  if (XR_FAILED(r)) {
    fail(why(r, "xrCreateSession"));
    return false;
  }
  // Remembered only after the session exists; submit_frame() refuses to draw with another context.
  s_->gl = ctx;

  // The play space: the room (STAGE) when the runtime knows it, else where the session began.
  uint32_t n = 0;
  xrEnumerateReferenceSpaces(s_->session, 0, &n, nullptr);
  std::vector<XrReferenceSpaceType> spaces(n);
  if (n) xrEnumerateReferenceSpaces(s_->session, n, &n, spaces.data());
  // LOCAL is the default because OpenXR runtimes have to offer it. A failed enumeration leaves the
  // list empty and so ends here too.
  XrReferenceSpaceType play = XR_REFERENCE_SPACE_TYPE_LOCAL;
  for (XrReferenceSpaceType t : spaces)
    if (t == XR_REFERENCE_SPACE_TYPE_STAGE) play = t;
  auto space_info = xr_struct<XrReferenceSpaceCreateInfo>(XR_TYPE_REFERENCE_SPACE_CREATE_INFO);
  space_info.poseInReferenceSpace = identity_pose();
  space_info.referenceSpaceType = play;
  r = xrCreateReferenceSpace(s_->session, &space_info, &s_->play_space);
  if (XR_SUCCEEDED(r)) {
    // The VIEW space moves with the head. Locating it in the play space is how process_frame()
    // obtains the head pose.
    space_info.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_VIEW;
    r = xrCreateReferenceSpace(s_->session, &space_info, &s_->view_space);
  }
  if (XR_FAILED(r)) {
    fail(why(r, "xrCreateReferenceSpace"));
    return false;
  }

  // Actions: the same names on both hands.
  auto set_info = xr_struct<XrActionSetCreateInfo>(XR_TYPE_ACTION_SET_CREATE_INFO);
  std::strncpy(set_info.actionSetName, "gameplay", XR_MAX_ACTION_SET_NAME_SIZE - 1);
  std::strncpy(set_info.localizedActionSetName, "Gameplay", XR_MAX_LOCALIZED_ACTION_SET_NAME_SIZE - 1);
  r = xrCreateActionSet(s_->instance, &set_info, &s_->action_set);
  if (XR_SUCCEEDED(r)) r = xrStringToPath(s_->instance, "/user/hand/left", &s_->hands[0]);
  if (XR_SUCCEEDED(r)) r = xrStringToPath(s_->instance, "/user/hand/right", &s_->hands[1]);
  // Adds one action to the set, readable per hand through the two subaction paths. It shares r
  // with the enclosing function: after a failure the remaining calls do nothing, so the first
  // error is the one reported.
  auto make_action = [&](const char* name, const char* label, XrActionType type, XrAction* out) {
    if (XR_FAILED(r)) return;
    auto info = xr_struct<XrActionCreateInfo>(XR_TYPE_ACTION_CREATE_INFO);
    std::strncpy(info.actionName, name, XR_MAX_ACTION_NAME_SIZE - 1);
    std::strncpy(info.localizedActionName, label, XR_MAX_LOCALIZED_ACTION_NAME_SIZE - 1);
    info.actionType = type;
    info.countSubactionPaths = 2;
    info.subactionPaths = s_->hands;
    r = xrCreateAction(s_->action_set, &info, out);
  };
  make_action("select", "Select", XR_ACTION_TYPE_BOOLEAN_INPUT, &s_->select);
  make_action("home", "Home", XR_ACTION_TYPE_BOOLEAN_INPUT, &s_->home);
  make_action("move", "Move", XR_ACTION_TYPE_VECTOR2F_INPUT, &s_->move);
  make_action("turn", "Turn", XR_ACTION_TYPE_VECTOR2F_INPUT, &s_->turn);
  make_action("aim_pose", "Aim pose", XR_ACTION_TYPE_POSE_INPUT, &s_->aim);
  // One check for the action set, the hand paths and the five actions; the reason names
  // xrCreateAction whichever of them failed.
  if (XR_FAILED(r)) {
    fail(why(r, "xrCreateAction"));
    return false;
  }

  struct binding_row {
    XrAction action;
    const char* path;
  };
  // Offers the runtime a default mapping for one controller type. Failures here are not fatal: a
  // path that cannot be converted is left out, and a rejected profile merely leaves that
  // controller to the other suggestions. The calls have to come before the action set is attached,
  // after which OpenXR accepts no more suggestions.
  auto suggest = [&](const char* profile, std::initializer_list<binding_row> rows) {
    std::vector<XrActionSuggestedBinding> list;
    for (const binding_row& b : rows) {
      XrPath p = XR_NULL_PATH;
      if (XR_SUCCEEDED(xrStringToPath(s_->instance, b.path, &p))) list.push_back({b.action, p});
    }
    XrPath profile_path = XR_NULL_PATH;
    if (XR_FAILED(xrStringToPath(s_->instance, profile, &profile_path))) return;
    auto info = xr_struct<XrInteractionProfileSuggestedBinding>(XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING);
    info.interactionProfile = profile_path;
    info.countSuggestedBindings = static_cast<uint32_t>(list.size());
    info.suggestedBindings = list.data();
    xrSuggestInteractionProfileBindings(s_->instance, &info);  // a profile the runtime lacks is skipped
  };
  // The basic profile has no thumbstick, so with it move and turn stay inactive and read_inputs()
  // reports zero vectors.
  suggest("/interaction_profiles/khr/simple_controller",
          {{s_->select, "/user/hand/left/input/select/click"},
           {s_->select, "/user/hand/right/input/select/click"},
           {s_->home, "/user/hand/left/input/menu/click"},
           {s_->home, "/user/hand/right/input/menu/click"},
           {s_->aim, "/user/hand/left/input/aim/pose"},
           {s_->aim, "/user/hand/right/input/aim/pose"}});
  // select is a boolean bound to an analogue trigger; the runtime applies the threshold. move and
  // turn share both sticks, so for one hand they carry the same values. home is on the left hand
  // only, where this profile has its menu button.
  suggest("/interaction_profiles/oculus/touch_controller",
          {{s_->select, "/user/hand/left/input/trigger/value"},
           {s_->select, "/user/hand/right/input/trigger/value"},
           {s_->home, "/user/hand/left/input/menu/click"},
           {s_->move, "/user/hand/left/input/thumbstick"},
           {s_->move, "/user/hand/right/input/thumbstick"},
           {s_->turn, "/user/hand/left/input/thumbstick"},
           {s_->turn, "/user/hand/right/input/thumbstick"},
           {s_->aim, "/user/hand/left/input/aim/pose"},
           {s_->aim, "/user/hand/right/input/aim/pose"}});
  suggest("/interaction_profiles/valve/index_controller",
          {{s_->select, "/user/hand/left/input/trigger/click"},
           {s_->select, "/user/hand/right/input/trigger/click"},
           {s_->home, "/user/hand/left/input/b/click"},
           {s_->home, "/user/hand/right/input/b/click"},
           {s_->move, "/user/hand/left/input/thumbstick"},
           {s_->move, "/user/hand/right/input/thumbstick"},
           {s_->turn, "/user/hand/left/input/thumbstick"},
           {s_->turn, "/user/hand/right/input/thumbstick"},
           {s_->aim, "/user/hand/left/input/aim/pose"},
           {s_->aim, "/user/hand/right/input/aim/pose"}});
  // Attaching can be done once per session and freezes the set, so actions and suggestions must be
  // complete by now.
  auto attach = xr_struct<XrSessionActionSetsAttachInfo>(XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO);
  attach.countActionSets = 1;
  attach.actionSets = &s_->action_set;
  r = xrAttachSessionActionSets(s_->session, &attach);
  // A pose action is read through a space, one per hand, rather than as a value. The loop stops at
  // the first failure, and the check below covers it together with the attach call.
  for (int i = 0; i < 2 && XR_SUCCEEDED(r); ++i) {
    auto info = xr_struct<XrActionSpaceCreateInfo>(XR_TYPE_ACTION_SPACE_CREATE_INFO);
    info.action = s_->aim;
    info.subactionPath = s_->hands[i];
    info.poseInActionSpace = identity_pose();
    r = xrCreateActionSpace(s_->session, &info, &s_->aim_spaces[i]);
  }
  if (XR_FAILED(r)) {
    fail(why(r, "xrAttachSessionActionSets"));
    return false;
  }

  // One swapchain per eye, in the 8-bit colour format the runtime offers (sRGB preferred).
  n = 0;
  xrEnumerateSwapchainFormats(s_->session, 0, &n, nullptr);
  std::vector<int64_t> formats(n);
  if (n) xrEnumerateSwapchainFormats(s_->session, n, &n, formats.data());
  // 0 means nothing suitable yet. sRGB wins in either order: RGBA8 then sRGB replaces the first
  // choice, while after sRGB a later RGBA8 is refused.
  int64_t format = 0;
  for (int64_t f : formats)
    if (f == GL_SRGB8_ALPHA8_FORMAT || (f == GL_RGBA8_FORMAT && format != GL_SRGB8_ALPHA8_FORMAT)) format = f;
  if (!format) {
    fail(found_runtime_ + QStringLiteral(" offers no 8-bit colour swapchain."));
    return false;
  }
  for (const XrViewConfigurationView& v : s_->config_views) {
    runtime_state::swapchain sc;
    sc.width = int32_t(v.recommendedImageRectWidth);
    sc.height = int32_t(v.recommendedImageRectHeight);
    auto info = xr_struct<XrSwapchainCreateInfo>(XR_TYPE_SWAPCHAIN_CREATE_INFO);
    // The images are written by a blit into a framebuffer they are attached to, which needs colour
    // attachment use; they are declared as transfer targets too.
    info.usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_TRANSFER_DST_BIT;
    info.format = format;
    info.sampleCount = 1;
    info.width = v.recommendedImageRectWidth;
    info.height = v.recommendedImageRectHeight;
    info.faceCount = 1;
    info.arraySize = 1;
    info.mipCount = 1;
    r = xrCreateSwapchain(s_->session, &info, &sc.handle);
    if (XR_FAILED(r)) {
      fail(why(r, "xrCreateSwapchain"));
      return false;
    }
    uint32_t count = 0;
    xrEnumerateSwapchainImages(sc.handle, 0, &count, nullptr);
    // The runtime fills in texture names it owns. They may be drawn into between acquire and
    // release, but not deleted here.
    std::vector<XrSwapchainImageOpenGLKHR> images(count, xr_struct<XrSwapchainImageOpenGLKHR>(XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR));
    r = xrEnumerateSwapchainImages(sc.handle, count, &count,
                                   reinterpret_cast<XrSwapchainImageBaseHeader*>(images.data()));
    for (const auto& im : images) sc.images.push_back(im.image);
    // Stored before the result is checked, so that fail() finds this swapchain and destroys it
    // with the others.
    s_->swapchains.push_back(std::move(sc));
    if (XR_FAILED(r) || count == 0) {
      fail(why(XR_FAILED(r) ? r : XR_ERROR_RUNTIME_FAILURE, "xrEnumerateSwapchainImages"));
      return false;
    }
  }
  // Framebuffers are made last, when nothing can fail any more. One holds the source texture and
  // the other the runtime's image during the copy.
  QOpenGLExtraFunctions* f = ctx->extraFunctions();
  f->glGenFramebuffers(1, &s_->read_fbo);
  f->glGenFramebuffers(1, &s_->draw_fbo);
  return true;
}

// Handles the queued events and follows the session state with them: READY begins the session,
// STOPPING ends it, and the final states drop everything. It can leave s_ null, so callers test it
// afterwards.
void openxr_interface::poll_events() {
  while (s_ && s_->instance) {
    // A fresh buffer for each round, because the previous event has overwritten the type that
    // xrPollEvent expects to find.
    auto event = xr_struct<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
    // An empty queue returns XR_EVENT_UNAVAILABLE, which is a success code. Testing with
    // XR_SUCCEEDED would therefore never leave the loop.
    if (xrPollEvent(s_->instance, &event) != XR_SUCCESS) return;
    if (event.type == XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING) {
      fail(QStringLiteral("The OpenXR runtime is shutting down."));
      return;
    }
    if (event.type != XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED) continue;
    // Event structures share their leading members, so the buffer can be read as the specific type
    // once the type field has been checked.
    const auto* changed = reinterpret_cast<const XrEventDataSessionStateChanged*>(&event);
    switch (changed->state) {
      // The runtime decides when frames may start. Until this state arrives process_frame()
      // returns before the frame calls.
      case XR_SESSION_STATE_READY: {
        auto begin = xr_struct<XrSessionBeginInfo>(XR_TYPE_SESSION_BEGIN_INFO);
        begin.primaryViewConfigurationType = s_->config;
        const XrResult r = xrBeginSession(s_->session, &begin);
        if (XR_FAILED(r)) {
          fail(why(r, "xrBeginSession"));
          return;
        }
        s_->running = true;
        break;
      }
      case XR_SESSION_STATE_STOPPING:
        // Clearing the flag drops the open frame without submitting it. running goes false as
        // well, but the session itself is kept, and a later READY can begin it again.
        s_->frame_open = false;
        s_->running = false;
        xrEndSession(s_->session);
        break;
      case XR_SESSION_STATE_EXITING:
      case XR_SESSION_STATE_LOSS_PENDING:
        fail(QStringLiteral("The headset session has ended."));
        return;
      default:
        break;
    }
  }
}

// Closes the frame with no layers, so nothing of ours is shown for it. OpenXR wants each begun
// frame ended, even when there is no picture. Does nothing if no frame is open.
void openxr_interface::end_open_frame() {
  if (!s_ || !s_->frame_open) return;
  s_->frame_open = false;
  auto end = xr_struct<XrFrameEndInfo>(XR_TYPE_FRAME_END_INFO);
  end.displayTime = s_->display_time;
  end.environmentBlendMode = s_->blend;
  end.layerCount = 0;
  xrEndFrame(s_->session, &end);
}

// Advances one frame: events, session start if needed, then wait, begin, locate and inputs, in
// that order. It leaves a frame open with fresh views for the caller to render and hand to
// submit_frame().
void openxr_interface::process_frame() {
  if (!s_ || !s_->instance || !is_initialized()) return;
  poll_events();
  // An event may have ended everything through fail().
  if (!s_) return;
  if (!s_->session) {
    // The session is created lazily, only once the output is wanted and a context is current.
    if (!main_view_output() || !start_session()) return;
    // The state change to READY may already be queued, so polling again can let the session run in
    // this same call.
    poll_events();
    if (!s_) return;
  }
  if (!s_->running) return;
  end_open_frame();  // a frame that was not submitted

  auto wait = xr_struct<XrFrameWaitInfo>(XR_TYPE_FRAME_WAIT_INFO);
  auto frame = xr_struct<XrFrameState>(XR_TYPE_FRAME_STATE);
  // Blocks until the runtime wants the next frame, which paces the calling loop to the headset. It
  // also predicts when that frame will be displayed.
  XrResult r = xrWaitFrame(s_->session, &wait, &frame);
  if (XR_FAILED(r)) {
    fail(why(r, "xrWaitFrame"));
    return;
  }
  auto begin = xr_struct<XrFrameBeginInfo>(XR_TYPE_FRAME_BEGIN_INFO);
  r = xrBeginFrame(s_->session, &begin);
  if (XR_FAILED(r)) {
    fail(why(r, "xrBeginFrame"));
    return;
  }
  s_->frame_open = true;
  s_->display_time = frame.predictedDisplayTime;
  // The runtime may ask for no picture, for instance while the session is not visible. The frame
  // must be begun and ended all the same.
  s_->should_render = frame.shouldRender == XR_TRUE;

  auto locate = xr_struct<XrViewLocateInfo>(XR_TYPE_VIEW_LOCATE_INFO);
  locate.viewConfigurationType = s_->config;
  locate.displayTime = frame.predictedDisplayTime;
  locate.space = s_->play_space;
  auto view_state = xr_struct<XrViewState>(XR_TYPE_VIEW_STATE);
  uint32_t count = uint32_t(s_->config_views.size());
  s_->views.assign(count, xr_struct<XrView>(XR_TYPE_VIEW));
  r = xrLocateViews(s_->session, &locate, &view_state, count, &count, s_->views.data());
  // Orientation alone is enough to keep the views. Without it they are cleared, views() returns an
  // empty list, and submit_frame() closes the frame with no picture because the counts differ.
  if (XR_FAILED(r) || !(view_state.viewStateFlags & XR_VIEW_STATE_ORIENTATION_VALID_BIT)) s_->views.clear();

  auto head = xr_struct<XrSpaceLocation>(XR_TYPE_SPACE_LOCATION);
  // If the call fails the last head pose stays in place. If it succeeds without valid data the
  // pose is passed on, marked as not valid.
  if (XR_SUCCEEDED(xrLocateSpace(s_->view_space, s_->play_space, frame.predictedDisplayTime, &head)))
    set_head_pose(to_pose(head.pose, location_valid(head)));
  read_inputs(frame.predictedDisplayTime);
}

// Reports buttons, sticks and aim for both hands, idle ones included, so a released button or a
// lost controller is passed on as well. time is the predicted display time, which makes the aim
// agree with the views of the same frame.
void openxr_interface::read_inputs(std::int64_t time) {
  XrActiveActionSet active{s_->action_set, XR_NULL_PATH};
  auto sync = xr_struct<XrActionsSyncInfo>(XR_TYPE_ACTIONS_SYNC_INFO);
  sync.countActiveActionSets = 1;
  sync.activeActionSets = &active;
  const bool synced = XR_SUCCEEDED(xrSyncActions(s_->session, &sync));  // not focused: all idle
  for (int i = 0; i < 2; ++i) {
    const QString hand = QString::fromLatin1(i == 0 ? LEFT : RIGHT);
    auto get = xr_struct<XrActionStateGetInfo>(XR_TYPE_ACTION_STATE_GET_INFO);
    // Limits the query to one hand. The structure is reused for each action of that hand, with
    // only the action changed.
    get.subactionPath = s_->hands[i];
    auto button = [&](XrAction action, const char* name) {
      get.action = action;
      auto st = xr_struct<XrActionStateBoolean>(XR_TYPE_ACTION_STATE_BOOLEAN);
      // XR_SESSION_NOT_FOCUSED is a success code, so synced is true in that case too. The runtime
      // then reports the actions as inactive, and isActive is what turns them into released
      // buttons.
      const bool down = synced && XR_SUCCEEDED(xrGetActionStateBoolean(s_->session, &get, &st)) &&
                        st.isActive && st.currentState;
      set_button(hand, QString::fromLatin1(name), down);
    };
    auto stick = [&](XrAction action, const char* name) {
      get.action = action;
      auto st = xr_struct<XrActionStateVector2f>(XR_TYPE_ACTION_STATE_VECTOR2F);
      // Starts as (0, 0), which is what gets reported when the stick is absent or cannot be read.
      QVector2D v;
      if (synced && XR_SUCCEEDED(xrGetActionStateVector2f(s_->session, &get, &st)) && st.isActive)
        v = QVector2D(st.currentState.x, st.currentState.y);
      set_vector2(hand, QString::fromLatin1(name), v);
    };
    button(s_->select, SELECT);
    button(s_->home, HOME);
    stick(s_->move, MOVE);
    stick(s_->turn, TURN);
    auto where = xr_struct<XrSpaceLocation>(XR_TYPE_SPACE_LOCATION);
    if (XR_SUCCEEDED(xrLocateSpace(s_->aim_spaces[i], s_->play_space, time, &where)))
      set_aim(hand, to_pose(where.pose, location_valid(where)));
    else
      set_aim(hand, xr_pose());
  }
}

// The eyes of the current frame in swapchain order, with the field of view as OpenXR gives it:
// signed angles in radians, left and down usually negative. Empty before the first frame and when
// orientation was not available.
QList<xr_view> openxr_interface::views() const {
  QList<xr_view> out;
  if (!s_) return out;
  for (const XrView& v : s_->views) {
    xr_view view;
    // Passed as valid because process_frame() has already discarded views without an orientation.
    view.eye = to_pose(v.pose, true);
    view.angle_left = v.fov.angleLeft;
    view.angle_right = v.fov.angleRight;
    view.angle_up = v.fov.angleUp;
    view.angle_down = v.fov.angleDown;
    out << view;
  }
  return out;
}

// Takes one texture per view, in the order of views(), and must follow process_frame() with the
// session's context current. True means the runtime accepted the frame. Unless no frame was open,
// it is closed on return, whatever the result.
bool openxr_interface::submit_frame(const QList<unsigned>& textures) {
  if (!s_ || !s_->frame_open) return false;
  const size_t n = s_->swapchains.size();
  QOpenGLContext* ctx = QOpenGLContext::currentContext();
  // Anything that rules out a complete picture closes the frame empty: with 2 swapchains and 1
  // texture, for example, neither eye is shown. The context is compared because the framebuffers
  // exist only in the one that made them.
  if (!main_view_output() || !s_->should_render || size_t(textures.size()) != n ||
      s_->views.size() != n || ctx != s_->gl) {
    end_open_frame();
    return false;
  }
  QOpenGLExtraFunctions* f = ctx->extraFunctions();
  GLint old_draw = 0, old_read = 0;
  // Draw and read bindings are saved separately, since the caller may have different framebuffers
  // bound to them.
  f->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &old_draw);
  f->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &old_read);

  // Sized before the loop, as the layer points into this array until xrEndFrame has read it.
  std::vector<XrCompositionLayerProjectionView> layer_views(
      n, xr_struct<XrCompositionLayerProjectionView>(XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW));
  bool ok = true;
  for (size_t i = 0; i < n && ok; ++i) {
    runtime_state::swapchain& sc = s_->swapchains[i];
    auto acquire = xr_struct<XrSwapchainImageAcquireInfo>(XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO);
    uint32_t index = 0;
    ok = XR_SUCCEEDED(xrAcquireSwapchainImage(sc.handle, &acquire, &index)) && index < sc.images.size();
    if (!ok) break;
    auto wait = xr_struct<XrSwapchainImageWaitInfo>(XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO);
    wait.timeout = 100000000;  // 100 ms
    // Acquiring only tells which image is next; the wait makes sure the compositor has finished
    // reading it. A timeout returns XR_TIMEOUT_EXPIRED, also a success code, hence the comparison
    // with XR_SUCCESS.
    ok = xrWaitSwapchainImage(sc.handle, &wait) == XR_SUCCESS;
    if (ok) {
      // Copy the eye's picture: our texture -> the runtime's image, scaled to its size.
      GLint src_w = 0, src_h = 0;
      // Bound only to ask for its size, so the caller may render at a resolution of its own. The
      // active unit is left with texture 0 bound.
      f->glBindTexture(GL_TEXTURE_2D, textures[int(i)]);
      f->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &src_w);
      f->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &src_h);
      f->glBindTexture(GL_TEXTURE_2D, 0);
      f->glBindFramebuffer(GL_READ_FRAMEBUFFER, s_->read_fbo);
      f->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[int(i)], 0);
      f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s_->draw_fbo);
      f->glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sc.images[index], 0);
      f->glBlitFramebuffer(0, 0, src_w, src_h, 0, 0, sc.width, sc.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      // Detached again so that the framebuffers hold on to neither the caller's texture nor the
      // runtime's image between frames.
      f->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
      f->glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    }
    auto release = xr_struct<XrSwapchainImageReleaseInfo>(XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO);
    xrReleaseSwapchainImage(sc.handle, &release);
    XrCompositionLayerProjectionView& lv = layer_views[i];
    // The pose and field of view the eye was rendered with, not newer ones: the compositor
    // corrects for head movement since then and needs to know where the picture was taken from.
    lv.pose = s_->views[i].pose;
    lv.fov = s_->views[i].fov;
    lv.subImage.swapchain = sc.handle;
    // The offset and array index stay 0 from the zeroed structure, so the rectangle covers the
    // whole image.
    lv.subImage.imageRect.extent = {sc.width, sc.height};
  }
  // Done before ok is looked at, so the caller gets its framebuffers back after a failure too.
  f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(old_draw));
  f->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(old_read));
  if (!ok) {
    end_open_frame();
    return false;
  }

  auto layer = xr_struct<XrCompositionLayerProjection>(XR_TYPE_COMPOSITION_LAYER_PROJECTION);
  // Must be the space the views were located in, otherwise the poses in the layer would mean
  // something else.
  layer.space = s_->play_space;
  layer.viewCount = uint32_t(n);
  layer.views = layer_views.data();
  const XrCompositionLayerBaseHeader* layers[] = {reinterpret_cast<const XrCompositionLayerBaseHeader*>(&layer)};
  auto end = xr_struct<XrFrameEndInfo>(XR_TYPE_FRAME_END_INFO);
  end.displayTime = s_->display_time;
  end.environmentBlendMode = s_->blend;
  end.layerCount = 1;
  end.layers = layers;
  // Cleared before the call, so that even if xrEndFrame fails the next process_frame() does not
  // try to end this frame again.
  s_->frame_open = false;
  return XR_SUCCEEDED(xrEndFrame(s_->session, &end));
}

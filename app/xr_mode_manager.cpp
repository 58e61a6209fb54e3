/*
 * Decides between the normal mode and VR from the state of the OpenXR interface, and keeps the
 * result in `mode` with texts for the player beside it. The entry points first find the interface
 * through look_up(), which also subscribes to its state changes; requests for VR then go through
 * activate(), the one place that checks for stereo and switches the output on. If the interface
 * stops being initialised during VR, the state handler returns to the normal mode and emits the
 * signal.
 */
#include "app/xr_mode_manager.h"

#include <QList>
#include <QSysInfo>

#include "engine/xr/xr_interface.h"
#include "engine/xr/xr_registry.h"

const QString xr_mode_manager::INTERFACE_NAME = QStringLiteral("OpenXR");
const QString xr_mode_manager::NO_STEREO = QStringLiteral(
    "OpenXR started, but this runtime did not provide stereoscopic VR output. Continuing in "
    "normal mode.");
const QString xr_mode_manager::NO_INTERFACE_REQUEST = QStringLiteral(
    "This build has no OpenXR interface. Use the Windows VR or Android XR export.");
const QString xr_mode_manager::NOT_STARTED_REQUEST = QStringLiteral(
    "OpenXR did not initialize at app startup. Enable the headset runtime, then close and "
    "relaunch the VR build to retry.");
const QString xr_mode_manager::NO_INTERFACE_DIAGNOSTIC = QStringLiteral(
    "OpenXR interface is missing from this build. Confirm the Android XR or Windows VR export "
    "preset and OpenXR loader.");

const QString xr_mode_manager::HEADSET_LOST = QStringLiteral(
    "The headset session ended: %1 The game goes on in this window; close and start the VR build "
    "again to return to the headset.");

namespace {

// A function-local static is built on first use, so the list is ready even for a manager created
// during static initialisation.
QList<xr_mode_manager*>& instances() {
  static QList<xr_mode_manager*> list;
  return list;
}

}  // namespace

xr_mode_manager::xr_mode_manager(QObject* parent, const QString& os_name) : QObject(parent) {
  setObjectName(QStringLiteral("XRModeManager"));
  // The comparison ignores case, so "Android" and "android" both give Mobile; any other name gives
  // Desktop.
  const QString os = os_name.isEmpty() ? QSysInfo::productType() : os_name;
  normal_ = os.compare(QLatin1String("android"), Qt::CaseInsensitive) == 0 ? xr_mode::Mobile
                                                                           : xr_mode::Desktop;
  mode = normal_;
  instances().append(this);
}

// With managers A and then B alive, shared() gives B; once B is destroyed it gives A again.
xr_mode_manager::~xr_mode_manager() { instances().removeAll(this); }

xr_mode_manager* xr_mode_manager::shared() {
  return instances().isEmpty() ? nullptr : instances().last();
}

// Connects only when the pointer is fetched, so repeated calls don't stack up connections. A
// failed search is not remembered, and the QPointer empties when the interface is destroyed; in
// both cases the next call searches again.
xr_interface* xr_mode_manager::look_up() {
  if (!openxr) {
    openxr = xr_registry::find(INTERFACE_NAME);
    if (openxr)
      connect(openxr, &xr_interface::state_changed, this, &xr_mode_manager::runtime_state_changed);
  }
  return openxr;
}

// Changes outside VR, or with the runtime still initialised, are ignored. The mode and message are
// set before the signal, so listeners read the new state, and a further change finds the mode no
// longer VR and emits nothing.
void xr_mode_manager::runtime_state_changed() {
  if (mode != xr_mode::VR || !openxr || openxr->is_initialized()) return;
  mode = normal_;
  runtime_summary.clear();
  startup_fallback_message = HEADSET_LOST.arg(openxr->unavailable_reason());
  emit headset_lost(startup_fallback_message);
}

void xr_mode_manager::set_output(bool on) {
  if (openxr) openxr->set_main_view_output(on);
}

// A runtime without a name but with version "1.2" gives "OpenXR runtime 1.2"; without a version
// the name stands alone.
void xr_mode_manager::fill_summary() {
  const QString name = openxr && !openxr->runtime_name().isEmpty() ? openxr->runtime_name()
                                                                  : QStringLiteral("OpenXR runtime");
  const QString version = openxr ? openxr->runtime_version() : QString();
  runtime_summary = version.isEmpty() ? name : name + QLatin1Char(' ') + version;
}

void xr_mode_manager::start() {
  mode = normal_;
  if (look_up() && openxr->is_initialized()) {
    mode = xr_mode::VR;
    fill_summary();
  } else {
    set_output(false);
  }
}

// Expects look_up() to have run, since it does not search itself. Each failure leaves the normal
// mode, the output off and a reason in startup_fallback_message.
bool xr_mode_manager::activate() {
  if (!openxr || !openxr->is_initialized()) {
    mode = normal_;
    set_output(false);
    startup_fallback_message = diagnostic_message();
    return false;
  }
  // Stereo needs a view per eye, so a runtime that reports CAP_VR with a single view is still
  // turned down.
  if (!(openxr->capabilities() & xr_interface::CAP_VR) || openxr->view_count() < 2) {
    mode = normal_;
    set_output(false);
    startup_fallback_message = NO_STEREO;
    return false;
  }
  set_output(true);
  mode = xr_mode::VR;
  fill_summary();
  // Drops the reason of an earlier failed attempt, which would otherwise remain beside working VR.
  startup_fallback_message.clear();
  return true;
}

bool xr_mode_manager::resolve_startup_mode(bool vr_requested) {
  startup_vr_requested = vr_requested;
  startup_fallback_message.clear();
  if (!vr_requested) {
    mode = normal_;
    // Needed even though VR is not wanted: set_output() does nothing until the interface has been
    // found.
    look_up();
    set_output(false);
    return false;
  }
  look_up();
  return activate();
}

bool xr_mode_manager::request_vr_mode() {
  look_up();
  if (activate()) return true;
  // Replaces the start-up diagnostic that activate() has just written with advice for a later
  // request. When stereo was the obstacle, neither branch applies and NO_STEREO stays.
  if (!openxr)
    startup_fallback_message = NO_INTERFACE_REQUEST;
  else if (!openxr->is_initialized())
    startup_fallback_message = NOT_STARTED_REQUEST;
  return false;
}

// More than a query: with an initialised runtime, activate() can switch the game to VR. Without
// one, startup_fallback_message is left alone, so the earlier reason stays readable.
bool xr_mode_manager::refresh_runtime_status() {
  if (!look_up() || !openxr->is_initialized()) {
    mode = normal_;
    runtime_summary.clear();
    return false;
  }
  return activate();
}

QString xr_mode_manager::diagnostic_message() const {
  // Being const, this can't store or connect the interface as look_up() does, so it asks the
  // registry directly when none is held.
  const xr_interface* xr = openxr ? openxr.data() : xr_registry::find(INTERFACE_NAME);
  if (!xr) return NO_INTERFACE_DIAGNOSTIC;
  // There is no output log to point to: the runtime's own answer is quoted instead.
  const QString reason = xr->unavailable_reason();
  const QString pointer = reason.isEmpty()
                              ? QStringLiteral("what the runtime reported")
                              : QStringLiteral("what the runtime reported (\"%1\")").arg(reason);
  return QStringLiteral(
             "OpenXR did not initialize. The headset runtime may be inactive or unavailable, or "
             "it may have rejected a required system/graphics capability. Enable the headset's "
             "OpenXR runtime and check %1 or Android logcat for the specific runtime error. "
             "Continuing in normal mode.")
      .arg(pointer);
}

QString xr_mode_manager::mode_name() const {
  switch (mode) {
    case xr_mode::Mobile: return QStringLiteral("Mobile");
    case xr_mode::VR: return QStringLiteral("VR");
    case xr_mode::Desktop: break;
  }
  return QStringLiteral("Desktop");
}

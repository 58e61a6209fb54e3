#pragma once
// xr_mode_manager: whether the game runs in its normal mode (desktop or mobile) or in VR
// through the OpenXR runtime, and why VR could not start, in sentences a player can read.
//
// One project-wide instance exists before any scene (the game's start makes it and keeps it
// for the whole run; shared() finds it, the XRModeManager of the rest of the game). It reaches
// the runtime only through engine/xr's interface registered as "OpenXR": whether it is
// initialised, its capabilities, view count and runtime name and version, and the main view's
// XR output. The VR build initialises that interface before the first scene (the runtime can
// only start then); the desktop build registers it uninitialised, so a request for VR there
// explains that the VR build is needed.
//
// For the Settings dialog and the VR status overlay:
//   request_vr_mode()         a later request; then world_app::enter_vr_mode() on success
//   refresh_runtime_status()  whether VR is active now (fills runtime_summary)
//   mode_name(), startup_fallback_message, runtime_summary, diagnostic_message()
// When the runtime stops while the game is in VR, `headset_lost` says why (the controller shows
// it in its toast bar: the desktop window is then all that is left).
#include <QObject>
#include <QPointer>
#include <QString>

class xr_interface;

class xr_mode_manager : public QObject {
  Q_OBJECT
 public:
  enum class xr_mode { Desktop, Mobile, VR };

  static const QString INTERFACE_NAME;
  static const QString NO_STEREO;
  static const QString NO_INTERFACE_REQUEST;
  static const QString NOT_STARTED_REQUEST;
  static const QString NO_INTERFACE_DIAGNOSTIC;
  // "%1": the runtime's reason.
  static const QString HEADSET_LOST;

  // `os_name` is the operating system's name ("Android" gives the mobile normal mode); empty:
  // this system's.
  explicit xr_mode_manager(QObject* parent = nullptr, const QString& os_name = QString());
  ~xr_mode_manager() override;

  // The instance of this run (the most recent one alive), or null.
  static xr_mode_manager* shared();

  xr_mode mode = xr_mode::Desktop;
  bool startup_vr_requested = false;
  QString startup_fallback_message;
  QPointer<xr_interface> openxr;
  QString runtime_summary;

  xr_mode normal_mode() const { return normal_; }
  // The start: normal mode, or VR when the interface is already initialised (no capability
  // check here); otherwise the XR output is switched off.
  void start();
  bool resolve_startup_mode(bool vr_requested);
  bool request_vr_mode();
  bool refresh_runtime_status();
  QString diagnostic_message() const;
  QString mode_name() const;

 signals:
  // The runtime stopped while the game was in VR (the headset session ended or was lost):
  // the mode is the normal one again and `message` (also the fallback message) says why.
  void headset_lost(const QString& message);

 private:
  xr_interface* look_up();
  void runtime_state_changed();
  bool activate();
  void fill_summary();
  void set_output(bool on);

  xr_mode normal_ = xr_mode::Desktop;
};

// The XR mode manager's branches against a simulated runtime (none, not initialised, mono,
// stereo), the immersive start, and the switch to VR at run time through the real controller.
#include <gtest/gtest.h>

#include "app/header_bar.h"
#include "app/immersive_startup.h"
#include "app/toast_bar.h"
#include "app/xr_mode_manager.h"
#include "engine/core/scene_registry.h"
#include "scenes/game_scenes.h"
#include "xr_game.h"

namespace {

using mode = xr_mode_manager::xr_mode;

// A runtime registered as "OpenXR" (or none), as the row asks.
struct runtime_row {
  // Printed with failed expectations to tell which row they came from.
  const char* name;
  // When false nothing is registered, and the remaining fields are not used.
  bool exists;
  bool initialised;
  // A combination of xr_interface::CAP_ flags.
  unsigned capabilities;
  int views;
};

// Keeps a simulated runtime in the registry for the lifetime of the object. A test declares it
// before the manager, so the manager is destroyed first and the runtime outlives it.
struct registered {
  simulated_xr_interface xr{nullptr, "OpenXR"};
  bool on = false;
  // The system's capabilities and views are set before initialize(), so an initialised row starts
  // with them in place.
  explicit registered(const runtime_row& r) : on(r.exists) {
    if (!on) return;
    xr.sim_system(r.capabilities, r.views, "Simulated runtime", "1.0.0");
    xr_registry::add(&xr);
    if (r.initialised) xr.initialize();
  }
  // Unregisters before the member is destroyed, so the registry never keeps a pointer to a dead
  // runtime and the next row starts without this one.
  ~registered() {
    if (on) xr_registry::remove(&xr);
  }
};

const QString STEREO_VR = "stereo";

TEST(xr_mode_manager, resolves_the_start_by_what_the_runtime_offers) {
  struct row {
    runtime_row runtime;
    bool vr;
    // Only the beginning of the message is compared; the text after it may vary.
    QString fallback_starts;
    // Whether the runtime's main view output should be on once the start has been resolved.
    bool output;
  };
  // VR needs both stereo and the VR capability. The mono row has VR with one view, the AR row has
  // two views without VR, and both are refused with the same message.
  const row rows[] = {
      {{"none", false, false, 0, 0}, false, "OpenXR interface is missing from this build.", false},
      {{"not initialised", true, false, 0, 0}, false, "OpenXR did not initialize. The headset runtime", false},
      {{"mono", true, true, xr_interface::CAP_MONO | xr_interface::CAP_VR, 1}, false,
       "OpenXR started, but this runtime did not provide stereoscopic VR output.", false},
      {{"stereo, no VR", true, true, xr_interface::CAP_STEREO | xr_interface::CAP_AR, 2}, false,
       "OpenXR started, but this runtime did not provide stereoscopic VR output.", false},
      {{"stereo VR", true, true, xr_interface::CAP_STEREO | xr_interface::CAP_VR, 2}, true, "", true},
  };
  for (const row& r : rows) {
    registered runtime(r.runtime);
    // The platform name decides the normal mode to fall back to: this one gives Desktop, while
    // "Android" gives Mobile in a later test.
    xr_mode_manager manager(nullptr, "debian");
    EXPECT_EQ(manager.resolve_startup_mode(true), r.vr) << r.runtime.name;
    // Records that VR was asked for, so it stays true for the rows where the request was refused.
    EXPECT_TRUE(manager.startup_vr_requested);
    EXPECT_EQ(manager.mode_name(), r.vr ? "VR" : "Desktop") << r.runtime.name;
    // An empty prefix passes here without a comparison; the next check then demands that a granted
    // start leaves no message at all.
    EXPECT_TRUE(r.fallback_starts.isEmpty() || manager.startup_fallback_message.startsWith(r.fallback_starts))
        << r.runtime.name << ": " << manager.startup_fallback_message.toStdString();
    EXPECT_EQ(manager.startup_fallback_message.isEmpty(), r.vr);
    EXPECT_EQ(manager.runtime_summary, r.vr ? "Simulated runtime 1.0.0" : "") << r.runtime.name;
    if (r.runtime.exists) {
      EXPECT_EQ(runtime.xr.main_view_output(), r.output) << r.runtime.name;
    }
    // Not asked for: the normal mode with the output off, and no message.
    EXPECT_FALSE(manager.resolve_startup_mode(false));
    EXPECT_EQ(manager.mode_name(), "Desktop");
    EXPECT_TRUE(manager.startup_fallback_message.isEmpty());
    if (r.runtime.exists) {
      EXPECT_FALSE(runtime.xr.main_view_output());
    }
  }
}

TEST(xr_mode_manager, the_diagnostic_quotes_the_runtimes_own_reason) {
  registered runtime({"not initialised", true, false, 0, 0});
  // Sets the failure and its text first, then initialises, so the runtime has a reason to report
  // when the manager asks.
  runtime.xr.sim_runtime(false, "No OpenXR runtime is installed or active on this system.");
  runtime.xr.initialize();
  xr_mode_manager manager;
  manager.resolve_startup_mode(true);
  const QString d = manager.diagnostic_message();
  // After a refused start the stored message is the full diagnostic, so both texts must be
  // identical.
  EXPECT_EQ(manager.startup_fallback_message, d);
  EXPECT_TRUE(d.contains("Enable the headset's OpenXR runtime and check what the runtime reported "
                         "(\"No OpenXR runtime is installed or active on this system.\") or Android "
                         "logcat for the specific runtime error. Continuing in normal mode."))
      << d.toStdString();
}

TEST(xr_mode_manager, a_later_request_explains_what_is_missing) {
  struct row {
    runtime_row runtime;
    bool granted;
    QString message;
  };
  const row rows[] = {
      {{"none", false, false, 0, 0}, false, xr_mode_manager::NO_INTERFACE_REQUEST},
      {{"not initialised", true, false, 0, 0}, false, xr_mode_manager::NOT_STARTED_REQUEST},
      {{"mono", true, true, xr_interface::CAP_MONO | xr_interface::CAP_VR, 1}, false, xr_mode_manager::NO_STEREO},
      {{"stereo VR", true, true, xr_interface::CAP_STEREO | xr_interface::CAP_VR, 2}, true, ""},
  };
  for (const row& r : rows) {
    registered runtime(r.runtime);
    xr_mode_manager manager;
    // The normal start may already have left a message of its own; the request that follows has to
    // replace it, or clear it when VR is granted.
    manager.start();
    EXPECT_EQ(manager.request_vr_mode(), r.granted) << r.runtime.name;
    EXPECT_EQ(manager.startup_fallback_message, r.message) << r.runtime.name;
    EXPECT_EQ(manager.mode == mode::VR, r.granted);
  }
  // "This build has no OpenXR interface" is the request's answer, not the diagnostic.
  EXPECT_NE(xr_mode_manager::NO_INTERFACE_REQUEST, xr_mode_manager::NO_INTERFACE_DIAGNOSTIC);
}

TEST(xr_mode_manager, the_status_refresh_keeps_the_last_reason) {
  xr_mode_manager manager;
  manager.resolve_startup_mode(true);  // no runtime at all
  const QString reason = manager.startup_fallback_message;
  ASSERT_FALSE(reason.isEmpty());
  // Plants a value that a failed refresh must clear, while the reason for the failed start has to
  // survive the same call.
  manager.runtime_summary = "stale";
  EXPECT_FALSE(manager.refresh_runtime_status());
  EXPECT_TRUE(manager.runtime_summary.isEmpty());
  EXPECT_EQ(manager.startup_fallback_message, reason);
  // A runtime that started meanwhile is found on the next refresh.
  registered runtime({"stereo VR", true, true, xr_interface::CAP_STEREO | xr_interface::CAP_VR, 2});
  // The same manager goes from its failed start to VR here, without being created again.
  EXPECT_TRUE(manager.refresh_runtime_status());
  EXPECT_EQ(manager.mode_name(), "VR");
  EXPECT_EQ(manager.runtime_summary, "Simulated runtime 1.0.0");
  // A runtime without a name or version is summarised plainly.
  runtime.xr.uninitialize();
  // The system is changed between uninitialize() and initialize(), so the runtime starts afresh
  // with an empty name and version. The summary must then use its fallback text instead of joining
  // two empty strings.
  runtime.xr.sim_system(xr_interface::CAP_STEREO | xr_interface::CAP_VR, 2, "", "");
  runtime.xr.initialize();
  EXPECT_TRUE(manager.refresh_runtime_status());
  EXPECT_EQ(manager.runtime_summary, "OpenXR runtime");
}

TEST(xr_mode_manager, the_start_and_the_normal_mode) {
  {
    // The inner block ends the first manager and its runtime before the second runtime is
    // registered under the same name.
    registered runtime({"stereo VR", true, true, xr_interface::CAP_STEREO | xr_interface::CAP_VR, 2});
    xr_mode_manager manager;
    manager.start();
    EXPECT_EQ(manager.mode_name(), "VR");
    EXPECT_EQ(manager.runtime_summary, "Simulated runtime 1.0.0");
    EXPECT_EQ(xr_mode_manager::shared(), &manager);
  }
  registered runtime({"not initialised", true, false, 0, 0});
  // Switches the output on by hand, so finding it off afterwards shows that start() turned it off.
  runtime.xr.set_main_view_output(true);
  xr_mode_manager android(nullptr, "Android");
  android.start();
  EXPECT_EQ(android.mode_name(), "Mobile");
  EXPECT_EQ(android.normal_mode(), mode::Mobile);
  EXPECT_FALSE(runtime.xr.main_view_output());
  // This manager is never started: its normal mode is set on construction, and constructing it is
  // enough to make it the shared one.
  xr_mode_manager desktop(nullptr, "debian");
  EXPECT_EQ(desktop.mode_name(), "Desktop");
  EXPECT_EQ(xr_mode_manager::shared(), &desktop) << "the most recent one";
}

TEST(immersive_startup, makes_the_controller_for_the_headset_or_for_normal_mode) {
  game_scenes::register_all();
  for (const bool headset : {true, false}) {
    // The runtime exists in both passes and only its initialisation differs, so the second pass
    // covers a headset build that falls back to normal mode.
    registered runtime({"runtime", true, headset, xr_interface::CAP_STEREO | xr_interface::CAP_VR, 2});
    xr_mode_manager manager;
    manager.start();
    // start() returns a raw pointer, and the test takes ownership because no window adopts the
    // controller here.
    std::unique_ptr<world_app> app(immersive_startup(manager).start());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->objectName(), "VantorelVR");
    EXPECT_TRUE(app->immersive_build);
    EXPECT_TRUE(app->immersive_vr_feature);
    EXPECT_EQ(app->launch_immersive_vr, headset);
    // In normal mode the controller carries the manager's message, so the player can be told why
    // the headset was not used.
    EXPECT_EQ(app->startup_mode_notice, headset ? QString() : manager.startup_fallback_message);
    EXPECT_FALSE(app->is_started()) << "the window starts it";
  }
  // Without a main scene there is nothing to start.
  scene_registry::remove("scenes/main");
  // With the main scene gone, start() has to return null instead of a controller. The scenes are
  // registered again at the end because the registry is shared with the other tests in the
  // process.
  xr_mode_manager manager;
  EXPECT_EQ(immersive_startup(manager).start(), nullptr);
  game_scenes::register_all();
}

TEST(world_app_vr, a_request_granted_later_switches_the_running_game_to_the_headset) {
  // The fixture registers and initialises its runtime even when the game starts in normal mode, so
  // the later request can be granted.
  xr_test::xr_game g(false);  // started in normal mode
  ASSERT_FALSE(g.view().is_immersive_xr());
  EXPECT_TRUE(g.app().mobile_top->isVisible());
  g.app().enter_vr_mode();
  EXPECT_TRUE(g.view().is_immersive_xr());
  EXPECT_TRUE(g.app().launch_immersive_vr);
  EXPECT_EQ(g.app().activity, "biology_lab");
  EXPECT_EQ(g.view().activity, "biology_lab");
  EXPECT_FALSE(g.app().mobile_top->isVisible());
  EXPECT_FALSE(g.app().mobile_bottom->isVisible());
  // Zero means no frame cap, since the headset's runtime sets the pace.
  EXPECT_EQ(g.game->loop->max_fps(), 0);
  // Once is enough: a second switch keeps the rig and the lab.
  xr_layer* rig = g.view().xr;
  g.app().enter_vr_mode();
  // Compares the pointers, so a rig that was rebuilt by the second switch would fail even if it
  // looked the same.
  EXPECT_EQ(g.view().xr, rig);
  EXPECT_EQ(g.app().activity, "biology_lab");
}

}  // namespace

namespace {

TEST(world_app_vr, a_headset_that_stops_says_why_in_the_window) {
  // The manager resolves to VR against this runtime before xr_game registers its own under the
  // same name, so this is the one to shut down below.
  registered runtime({"stereo VR", true, true, xr_interface::CAP_STEREO | xr_interface::CAP_VR, 2});
  xr_mode_manager manager;
  manager.start();
  ASSERT_EQ(manager.mode_name(), "VR");
  QStringList lost;
  QObject::connect(&manager, &xr_mode_manager::headset_lost, [&](const QString& m) { lost << m; });
  xr_test::xr_game g;  // the controller finds the manager at its start
  g.app().enter_activity("biology_lab");
  EXPECT_FALSE(g.app().mobile_bottom->isVisible());
  runtime.xr.uninitialize();
  // The signal arrives during uninitialize(), with no events processed in between. Exactly one is
  // expected, and the assertion also protects the lost[0] reads that follow.
  ASSERT_EQ(lost.size(), 1);
  // The manager's text has a placeholder that is filled with the reason given by the runtime; the
  // same full text must reach the stored message and the toast.
  EXPECT_EQ(lost[0], xr_mode_manager::HEADSET_LOST.arg("The XR interface has been shut down."));
  EXPECT_EQ(manager.mode_name(), "Desktop");
  EXPECT_TRUE(manager.runtime_summary.isEmpty());
  EXPECT_EQ(manager.startup_fallback_message, lost[0]);
  EXPECT_EQ(g.toast(), lost[0]);
  // The bottom bar, hidden while the lab ran in the headset, has to come back so that the game can
  // be used in the window.
  EXPECT_TRUE(g.app().mobile_bottom->isVisible());
}

}  // namespace

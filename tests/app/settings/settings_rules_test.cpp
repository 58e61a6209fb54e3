// The rules under the Account and VR status pages that need no window: how a maker's page
// address is composed (with the origin injected), which paths are refused, and what the VR status
// says for each state of the XR runtime.
#include <gtest/gtest.h>

#include <QUrl>

#include "app/maker_site.h"
#include "app/vr_status_overlay.h"
#include "app/xr_mode_manager.h"
#include "engine/xr/simulated_xr_interface.h"
#include "engine/xr/xr_registry.h"
#include "support/qstring_printer.h"

namespace {

TEST(maker_pages, the_account_pages_go_through_the_game_entry_and_others_stay_on_the_origin) {
  struct row {
    const char* name;
    QString origin;
    QString path;
    QString expected;  // "" when the path is refused
  };
  const QString site = "https://accounts.example.test:8443";
  const row rows[] = {
      {"account keys", site, "/ai_access_keys",
       site + "/account/game-access?destination=%2Fai_access_keys"},
      {"credits", site, "/ai-credits/checkout",
       site + "/account/game-access?destination=%2Fai-credits%2Fcheckout"},
      {"built-in origin", maker_site::origin(), "/ai_access_keys",
       maker_site::origin() + "/account/game-access?destination=%2Fai_access_keys"},
      {"another page as it is", site, "/help/start?topic=solar&x=1", site + "/help/start?topic=solar&x=1"},
      {"spaces, fragments and percent signs encoded", site, "/a b#c%d", site + "/a%20b%23c%25d"},
      {"a backslash cannot start a new authority", site, "/\\evil.example/x", site + "/%5Cevil.example/x"},
      {"a line break is encoded", site, "/x\r\nHost: evil.example", site + "/x%0D%0AHost:%20evil.example"},
      {"a double slash stays a path", site, "//evil.example/x", site + "//evil.example/x"},
      {"empty", site, "", ""},
      {"no leading slash", site, "ai_access_keys", ""},
      {"extends the host name", site, ".evil.example/x", ""},
      {"user info moves the host", site, "@evil.example/", ""},
      {"a port then user info", site, ":1@evil.example/", ""},
      {"a leading blank", site, " /ai_access_keys", ""},
      {"a leading backslash", site, "\\\\evil.example", ""},
      {"the account page spelled otherwise is an ordinary page", site, "/AI_ACCESS_KEYS", site + "/AI_ACCESS_KEYS"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const QString url = maker_site::page_url(r.origin, r.path);
    EXPECT_EQ(url, r.expected);
    if (url.isEmpty()) continue;
    const QUrl parsed(url);
    const QUrl origin(r.origin);
    EXPECT_EQ(parsed.host(), origin.host());
    EXPECT_EQ(parsed.port(), origin.port());
    EXPECT_EQ(parsed.scheme(), "https");
    EXPECT_TRUE(parsed.userInfo().isEmpty());
  }
}

// A runtime registered as "OpenXR" for the length of a test (or none).
struct runtime {
  simulated_xr_interface xr{nullptr, "OpenXR"};
  bool registered = false;
  runtime(bool exists, bool initialised, unsigned capabilities, int views) : registered(exists) {
    if (!exists) return;
    xr.sim_system(capabilities, views, "Simulated runtime", "1.0.0");
    xr_registry::add(&xr);
    if (initialised) xr.initialize();
  }
  ~runtime() {
    if (registered) xr_registry::remove(&xr);
  }
};

TEST(vr_status, the_overlay_text_follows_the_runtime) {
  constexpr unsigned STEREO_VR = xr_interface::CAP_STEREO | xr_interface::CAP_VR;
  constexpr unsigned MONO_VR = xr_interface::CAP_MONO | xr_interface::CAP_VR;
  struct row {
    const char* name;
    bool exists, initialised;
    unsigned capabilities;
    int views;
    bool request_first;  // Settings' "Request VR mode" ran before the status was asked
    QString expected;
  };
  const row rows[] = {
      {"no interface", false, false, 0, 0, false,
       vr_status_overlay::INACTIVE.arg(xr_mode_manager::NO_INTERFACE_DIAGNOSTIC, "Desktop")},
      {"no interface, after a request", false, false, 0, 0, true,
       vr_status_overlay::INACTIVE.arg(xr_mode_manager::NO_INTERFACE_REQUEST, "Desktop")},
      {"not started (the desktop program), after a request", true, false, 0, 0, true,
       vr_status_overlay::INACTIVE.arg(xr_mode_manager::NOT_STARTED_REQUEST, "Desktop")},
      {"one view only", true, true, MONO_VR, 1, false,
       vr_status_overlay::INACTIVE.arg(xr_mode_manager::NO_STEREO, "Desktop")},
      {"a headset", true, true, STEREO_VR, 2, false,
       vr_status_overlay::ACTIVE.arg("Simulated runtime 1.0.0")},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    runtime rt(r.exists, r.initialised, r.capabilities, r.views);
    xr_mode_manager modes(nullptr, "debian");
    modes.start();
    if (r.request_first) modes.request_vr_mode();
    EXPECT_EQ(vr_status_overlay::status_message(&modes), r.expected);
  }
  // The interface that did not start names what the runtime said, and the mode it left.
  runtime rt(true, false, 0, 0);
  xr_mode_manager modes(nullptr, "debian");
  modes.start();
  const QString text = vr_status_overlay::status_message(&modes);
  EXPECT_TRUE(text.startsWith(modes.diagnostic_message() + "\n\nCurrent mode: Desktop.")) << text.toStdString();
  xr_mode_manager android(nullptr, "Android");
  android.start();
  EXPECT_TRUE(vr_status_overlay::status_message(&android).contains("Current mode: Mobile."));
  // A game without the manager has no OpenXR interface at all.
  EXPECT_EQ(vr_status_overlay::status_message(nullptr),
            vr_status_overlay::INACTIVE.arg(xr_mode_manager::NO_INTERFACE_DIAGNOSTIC, "Desktop"));
}

}  // namespace

// The release check against a real HTTPS server on 127.0.0.1 (its authority made at test time):
// every reply the catalogue can give, the limits of the request, the panel's texts, the notice
// and its dismissal, the 15-minute timer, the preferences, the browser hand-offs, and the
// checker in the real controller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>
#include <memory>

#include "app/controller/controller_fixture.h"
#include "app/input_router.h"
#include "app/update_checker.h"
#include "app/update_service.h"
#include "engine/core/config_file.h"
#include "engine/core/encoding.h"
#include "engine/core/launch_options.h"
#include "engine/core/user_data.h"
#include "engine/net/http_client.h"
#include "engine/ui/toggle_switch.h"
#include "local_https_server.h"
#include "support/test_files.h"
#include "world/player_body.h"
#include "world/world_view.h"

namespace {

// One server is shared by the tests. Each address says which answer it wants, so no test has to
// set the server up or put it back.
local_https_server& server() { return local_https_server::shared(); }

// A catalogue served as the reply of its own address; "{origin}" stands for that address.
QString catalogue_origin(const QByteArray& json) {
  // Hex digits may stand in an address as they are, so any bytes can be asked for, even the
  // invalid UTF-8 of one failure row. The result serves as an origin: the service appends its own
  // path and query to it.
  return server().url("/reply/" + encoding::hex_encode(json));
}

// "{origin}" in the address becomes the address the catalogue was served from, so the release
// passes the service's check that a download lies on its own origin. The arguments are pasted in
// without escaping and must not hold quotes.
QByteArray one_release(const char* version, const char* platform = "Linux", const char* title = "Vantorel") {
  // Beginning with a QByteArray makes each plus join text; a char pointer can't be added to
  // another.
  return QByteArray(R"({"releases": [{"title": ")") + title + R"(", "platform": ")" + platform +
         R"(", "version": ")" + version + R"(", "download_url": "{origin}/downloads/game.zip"}]})";
}

// A service on a bare widget, without the controller. The host is declared before svc and so
// outlives it, which matters because svc is built on the host.
struct service_fixture {
  QWidget host;
  std::unique_ptr<update_service> svc;
  // Filled in the order of the calls; a test compares the whole list or clears it before the next
  // step.
  QStringList opened;  // addresses handed to the browser
  QString browser_answer;

  explicit service_fixture(bool test_mode = true, QSize size = QSize(1280, 720)) {
    launch_options o;
    o.test_mode = test_mode;
    // The options are global to the process. They are set before the service is made and reset to
    // the defaults once it has started, so a chosen mode doesn't leak into the next test. The
    // service goes on in the mode it began with.
    launch_options::set_current(o);
    host.resize(size);
    svc = std::make_unique<update_service>(&host);
    // Replaces the real browser, so no test opens one. The lambda keeps the fixture's address, so
    // the fixture has to stay where it was made.
    svc->browser_opener = [this](const QString& url) {
      opened << url;
      return browser_answer;
    };
    svc->start();
    // Has to come before the first check: the server's authority is made at test time and no
    // system knows it, so https to it would otherwise fail.
    svc->http()->add_ca_certificates(server().ca_certificates());
    launch_options::set_current(launch_options());
    host.show();
  }
  // Points the catalogue at `origin`, checks and waits for the answer.
  void check_at(const QString& origin, bool user = false) {
    // The origin is set again on each call, so one service can be sent through a whole table of
    // answers.
    svc->origin = origin;
    svc->check(user);
    // Waits with the event loop running, since the reply arrives through it. The 20 s are more
    // than the 15 s a request may take, so even a time-out is seen as an answer and not as a hang.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !svc->checking; }, 20000)) << origin.toStdString();
  }
  // Widgets are found by object name, so the names are part of what these tests fix, as much as
  // the texts.
  QString label(const char* name) const { return svc->panel->findChild<QLabel*>(name)->text(); }
  QPushButton* button(const char* name) const { return svc->panel->findChild<QPushButton*>(name); }
};

QString prefs_path() { return user_data::path(update_service::PREFS); }

}  // namespace

// Follows one service from its idle texts through a find, the notice and its count-down to a later
// check that fails.
TEST(update_service, a_newer_release_is_offered_with_its_version_as_listed) {
  service_fixture f;
  update_service& s = *f.svc;
  EXPECT_EQ(s.state, "idle");
  EXPECT_EQ(s.status_text, "Check for the latest release.");
  EXPECT_EQ(s.http()->timeout_s(), 15.0);
  EXPECT_EQ(s.http()->body_size_limit(), 100000);
  EXPECT_EQ(s.http()->max_redirects(), 2);
  EXPECT_EQ(s.app_title, "Vantorel");
  EXPECT_EQ(s.installed_version, QStringLiteral(VANTOREL_APP_VERSION));
  EXPECT_EQ(f.label("UpdateVersion"), "Vantorel\nInstalled: v" + s.installed_version + " | Linux\nLatest: Not checked");
  EXPECT_FALSE(f.button("UpdateDownload")->isEnabled());

  // Set by hand, so that the outcome doesn't depend on the version this build carries.
  s.installed_version = "1.4.0";
  QStringList seen;
  // The state is read at the moment of the signal, so it must already hold its new value when the
  // signal goes out. Two entries mean one change at the start of the check and one at its end.
  QObject::connect(&s, &update_service::state_changed, [&] { seen << s.state; });
  f.check_at(catalogue_origin(one_release("v1.4.1")));
  EXPECT_EQ(seen, QStringList({"checking", "available"}));
  EXPECT_EQ(s.latest_version, "v1.4.1");
  EXPECT_EQ(s.status_text, "Version v1.4.1 is available. Download it when you are ready; you can keep playing.");
  EXPECT_EQ(f.label("UpdateVersion"), "Vantorel\nInstalled: v1.4.0 | Linux\nLatest: v1.4.1") << "never vv1.4.1";
  EXPECT_EQ(f.label("UpdateStatus"), s.status_text);
  EXPECT_EQ(s.download_url, s.origin + "/downloads/game.zip");
  EXPECT_TRUE(f.button("UpdateDownload")->isEnabled());
  // The panel was closed: the notice shows at the top centre for 12 s.
  ASSERT_TRUE(s.notice->isVisible());
  EXPECT_EQ(s.notice->text(), "Update v1.4.1 available - view");
  const QRect n = s.notice->geometry();
  EXPECT_EQ(n.top(), 90);
  EXPECT_EQ(n.height(), 44);
  EXPECT_EQ(n.width(), std::max(290, s.notice->sizeHint().width())) << "290, or what its words need";
  // QRect::center rounds down. A notice 290 wide covers 495 to 784, and its centre is 639, one
  // less than half of 1280. At 291 it covers 495 to 785 and the centre is exactly 640.
  EXPECT_EQ(n.center().x(), 1280 / 2 - (n.width() % 2 ? 0 : 1));
  // The argument is the time passed in seconds, so the test needs no real waiting: 11.0 is inside
  // the 12 s, and 11.0 + 1.1 = 12.1 is past them.
  s.process(11.0);
  EXPECT_TRUE(s.notice->isVisible());
  s.process(1.1);
  EXPECT_FALSE(s.notice->isVisible());

  // A failed check later keeps what was found.
  f.check_at(server().url("/status/500"));
  EXPECT_EQ(s.state, "offline");
  EXPECT_EQ(s.latest_version, "v1.4.1");
  EXPECT_EQ(s.download_url.isEmpty(), false);
}

TEST(update_service, current_unknown_and_unpublished_answers) {
  service_fixture f;
  update_service& s = *f.svc;
  struct row {
    const char* installed;
    QByteArray catalogue;
    QString state;
    QString status;
  };
  // Equal versions and an older release both count as current but have different texts. An
  // installed version that can't be parsed, such as "1.4", can't be compared and gives "unknown"
  // even when a release is listed. A release whose address lies elsewhere counts as not listed at
  // all.
  const QList<row> rows = {
      {"1.4.0", one_release("1.4.0.0"), "current", "You have the latest release."},
      {"1.4.0", one_release("1.4.0"), "current", "You have the latest release."},
      {"2.0.0", one_release("1.9.9"), "current", "Your installed version is newer than the published release."},
      {"0.0.0", one_release("0.0.1"), "available",
       "Version v0.0.1 is available. Download it when you are ready; you can keep playing."},
      {"1.4.0", one_release("1.4.0.1"), "available",
       "Version v1.4.0.1 is available. Download it when you are ready; you can keep playing."},
      {"1.4", one_release("1.4.1"), "unknown", update_service::UNKNOWN_TEXT.arg("v1.4.1")},
      {"dev-build", one_release("0.0.1"), "unknown", update_service::UNKNOWN_TEXT.arg("v0.0.1")},
      {"1.4.0", one_release("9.0.0", "Windows"), "unpublished",
       "No compatible Linux release is listed yet. You can check the website."},
      {"1.4.0", one_release("9.0.0", "Linux", "Another Game"), "unpublished",
       "No compatible Linux release is listed yet. You can check the website."},
      {"1.4.0", R"({"releases": [{"title": "Vantorel", "platform": "Linux", "version": "2.0.0",
                   "download_url": "https://elsewhere.example/game.zip"}]})",
       "unpublished", "No compatible Linux release is listed yet. You can check the website."},
  };
  // One service goes through all the rows, so each starts from what the last one left. The
  // "available" rows come before the "unknown" ones on purpose for the check below: an address
  // found earlier must be cleared.
  for (const row& r : rows) {
    s.installed_version = r.installed;
    f.check_at(catalogue_origin(r.catalogue));
    EXPECT_EQ(s.state, r.state) << r.installed << " " << r.catalogue.constData();
    EXPECT_EQ(s.status_text, r.status) << r.catalogue.constData();
    // Unlike a failed check, an answer that offers nothing newer takes the download away, both the
    // address and the button.
    if (r.state != "available") {
      EXPECT_TRUE(s.download_url.isEmpty());
      EXPECT_FALSE(f.button("UpdateDownload")->isEnabled());
    }
    if (r.state == "unpublished") {
      // Here the version is cleared too. An "unknown" answer, in contrast, still names the release
      // in its text.
      EXPECT_TRUE(s.latest_version.isEmpty());
      EXPECT_TRUE(f.label("UpdateVersion").endsWith("Latest: No compatible release"));
    }
  }
}

TEST(update_service, every_failure_ends_offline_with_its_message) {
  service_fixture f;
  update_service& s = *f.svc;
  struct row {
    QString origin;
    QString status;
  };
  const QString offline = update_service::OFFLINE_TEXT, unreadable = update_service::UNREADABLE_TEXT;
  // Two texts share the state "offline". The first is for a request that brought no usable reply,
  // the second for a reply that was read but is no catalogue. The limits are tested from both
  // sides: 100000 bytes are read and 100001 are not, two redirects are followed and three are not.
  const QList<row> rows = {
      {server().url("/status/404"), offline},
      {server().url("/status/500"), offline},
      {server().url("/status/304"), offline},
      {server().url("/big/100001"), offline},        // one byte over the cap
      {server().url("/stream/150000"), offline},     // no length given: cut while it arrives
      {server().url("/to_http"), offline},           // a redirect that leaves https
      {server().url("/redirect/3"), offline},        // three redirects are one too many
      {"https://no-such-host.invalid", offline},
      {"http://127.0.0.1:1", offline},               // not https: the request is refused
      {server().url("/big/100000"), unreadable},     // at the cap: read, but not JSON
      {server().url("/redirect/2"), unreadable},     // two redirects followed, then not JSON
      {catalogue_origin("not json at all"), unreadable},
      {catalogue_origin("[1, 2, 3]"), unreadable},
      {catalogue_origin(R"({"releases": {"a": 1}})"), unreadable},
      {catalogue_origin(R"({"other": []})"), unreadable},
      {catalogue_origin(QByteArray("{\"releases\": [\xff\xfe]}")), unreadable},
  };
  for (const row& r : rows) {
    f.check_at(r.origin);
    EXPECT_EQ(s.state, "offline") << r.origin.toStdString();
    EXPECT_EQ(s.status_text, r.status) << r.origin.toStdString();
    // A failure must release the button that the check disabled, or the player could never try
    // again.
    EXPECT_TRUE(f.button("UpdateCheck")->isEnabled()) << "ready for the next try";
  }
  // The whole request has 15 s; here a shorter limit shows the time-out ends offline too.
  s.http()->set_timeout_s(0.5);
  QElapsedTimer t;
  t.start();
  f.check_at(server().url("/slow/3000"));
  // Well above the 0.5 s limit, to leave room for a busy machine, and still below the 3000 that
  // the address asks for.
  EXPECT_LT(t.elapsed(), 2500);
  EXPECT_EQ(s.status_text, offline);
}

TEST(update_service, the_request_carries_the_title_platform_version_and_headers) {
  service_fixture f;
  update_service& s = *f.svc;
  s.installed_version = "0.9.1";
  // This address answers with a release whose download address carries what the server saw: the
  // request's query and two of its headers.
  f.check_at(server().url("/catalog_echo"));
  // Must hold first, since the address is read from the release and only an offered release leaves
  // one there.
  ASSERT_EQ(s.state, "available") << s.status_text.toStdString();
  const QUrlQuery seen(QUrl(s.download_url).query());
  // There are two layers. The download address has the items "query", "accept" and "cache", and
  // the value of "query" is itself a whole query string, which has to be decoded once before it
  // can be taken apart.
  const QUrlQuery asked(seen.queryItemValue("query", QUrl::FullyDecoded));
  EXPECT_EQ(asked.queryItemValue("title"), "Vantorel");
  EXPECT_EQ(asked.queryItemValue("platform"), "Linux");
  EXPECT_EQ(asked.queryItemValue("current_version"), "0.9.1");
  EXPECT_EQ(seen.queryItemValue("accept", QUrl::FullyDecoded), "application/json");
  EXPECT_EQ(seen.queryItemValue("cache", QUrl::FullyDecoded), "no-cache");
}

TEST(update_service, one_check_at_a_time_and_the_panel_on_request) {
  service_fixture f;
  update_service& s = *f.svc;
  // The delay keeps the request under way while the lines below look at the service. check is
  // called directly because check_at would wait for the end.
  s.origin = server().url("/slow/800");
  s.check(false);
  EXPECT_TRUE(s.checking);
  EXPECT_EQ(s.state, "checking");
  EXPECT_EQ(s.status_text, "Checking for the latest Linux release...");
  EXPECT_FALSE(f.button("UpdateCheck")->isEnabled());
  EXPECT_FALSE(s.panel_visible()) << "an automatic check opens nothing";
  int changes = 0;
  // Connected after the first check has begun, so its change to "checking" isn't counted.
  QObject::connect(&s, &update_service::state_changed, [&] { ++changes; });
  // The argument says that the player asked for it. With a check running it opens the panel and
  // starts nothing, so the state doesn't change and no second request goes out.
  s.check(true);  // in flight: only the panel opens
  EXPECT_TRUE(s.panel_visible());
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !s.checking; }, 10000));
  // One change for the one request that ended. A second request would have added changes of its
  // own.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(s.status_text, update_service::UNREADABLE_TEXT);  // "slow" is no catalogue
}

TEST(update_service, closing_the_panel_dismisses_the_version_found) {
  // Needed before the service is made: outside test mode it reads the saved preferences as it
  // starts, and an earlier test may have left some.
  test_files::clear_data_folder();
  service_fixture f(false);
  update_service& s = *f.svc;
  s.installed_version = "1.0.0";
  int opened = 0, closed = 0;
  QObject::connect(&s, &update_service::notice_opened, [&] { ++opened; });
  QObject::connect(&s, &update_service::notice_closed, [&] { ++closed; });

  f.check_at(catalogue_origin(one_release("1.1.0")));
  ASSERT_TRUE(s.notice->isVisible());
  s.notice->click();  // the notice opens the panel
  EXPECT_TRUE(s.panel_visible());
  EXPECT_TRUE(s.shade->isVisible());
  EXPECT_FALSE(s.notice->isVisible());
  EXPECT_EQ(opened, 1);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Sent to the panel itself, as a key press would reach it with the focus there. Closing this way
  // has to do all that the close button does: hide the shade, report the notice closed and
  // remember the version.
  QApplication::sendEvent(s.panel, &escape);
  EXPECT_FALSE(s.panel_visible());
  EXPECT_FALSE(s.shade->isVisible());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(s.dismissed_version, "1.1.0");
  config_file prefs;
  // Read back from the disk while the service is still alive, which shows that closing the panel
  // saves at once and doesn't wait for the end.
  ASSERT_TRUE(prefs.load(prefs_path()).value("error").toString().isEmpty());
  EXPECT_EQ(prefs.get_value("updates", "dismissed_version").toString(), "1.1.0");
  EXPECT_EQ(prefs.get_value("updates", "automatic").toBool(), true);

  // The same version again raises no notice, in this session or the next; a newer one does.
  f.check_at(catalogue_origin(one_release("1.1.0")));
  EXPECT_EQ(s.state, "available");
  EXPECT_FALSE(s.notice->isVisible());
  {
    // A second service on the same data folder stands for the next session: it knows of the
    // dismissal only through the file.
    service_fixture next(false);
    EXPECT_EQ(next.svc->dismissed_version, "1.1.0");
    next.svc->installed_version = "1.0.0";
    next.check_at(catalogue_origin(one_release("1.1.0")));
    EXPECT_FALSE(next.svc->notice->isVisible());
  }
  f.check_at(catalogue_origin(one_release("1.2.0")));
  EXPECT_TRUE(s.notice->isVisible());
  EXPECT_EQ(s.notice->text(), "Update v1.2.0 available - view");
  // Shown once per version in a session, even when not dismissed.
  s.process(13.0);
  f.check_at(catalogue_origin(one_release("1.2.0")));
  EXPECT_FALSE(s.notice->isVisible());
  // An update found while the panel is open shows no notice.
  s.open_updates();
  f.check_at(catalogue_origin(one_release("1.3.0")));
  EXPECT_FALSE(s.notice->isVisible());
  // "X" closes the panel the same way.
  f.svc->panel->findChild<QPushButton*>("UpdatesClose")->click();
  // The version remembered is the latest one found, 1.3.0, although no notice was ever shown for
  // it.
  EXPECT_EQ(s.dismissed_version, "1.3.0");
}

TEST(update_service, the_timer_checks_every_fifteen_minutes_while_automatic_checks_are_on) {
  test_files::clear_data_folder();
  service_fixture f(false);
  update_service& s = *f.svc;
  s.origin = server().url("/status/404");
  EXPECT_EQ(s.state, "idle") << "no check by itself without a display";
  // Fifteen minutes are 900 s. After 899 nothing happens, and 1.5 more make 900.5, which starts
  // the check.
  s.process(899.0);
  EXPECT_EQ(s.state, "idle");
  s.process(1.5);
  EXPECT_TRUE(s.checking);
  // The clock starts again from zero; the half second over the limit isn't carried into the next
  // round.
  EXPECT_DOUBLE_EQ(s.elapsed, 0.0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !s.checking; }, 10000));

  auto* toggle = s.panel->findChild<toggle_switch*>("UpdateAutomatic");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isChecked());
  // Going through the switch tests its link to the service and the saving, which setting the field
  // would not.
  toggle->click();
  EXPECT_FALSE(s.automatic_checks);
  // More than two whole intervals, so a clock that still ran would have started a check.
  s.process(2000.0);
  EXPECT_FALSE(s.checking) << "the clock stands still";
  config_file prefs;
  ASSERT_TRUE(prefs.load(prefs_path()).value("error").toString().isEmpty());
  EXPECT_EQ(prefs.get_value("updates", "automatic").toBool(), false);
  // Made while the first service still lives, so the setting must have been written when the
  // switch was clicked.
  service_fixture next(false);
  EXPECT_FALSE(next.svc->automatic_checks);
  EXPECT_FALSE(next.svc->panel->findChild<toggle_switch*>("UpdateAutomatic")->isChecked());
}

TEST(update_service, preferences_of_the_wrong_kind_leave_the_defaults) {
  test_files::clear_data_folder();
  // The file is written directly here, and QFile doesn't make the folder it lies in.
  ASSERT_TRUE(QDir().mkpath(user_data::folder()));
  // Values of the wrong type, text that is no config file, and an empty file. The word "no" is a
  // string and not a bool, so it must not turn the checks off, and the number 12 must not become a
  // dismissed version.
  for (const char* body : {"[updates]\nautomatic=\"no\"\ndismissed_version=12\n", "garbage [", ""}) {
    QFile file(prefs_path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(body);
    // Closed before the service is made, so that the text is on the disk when it reads.
    file.close();
    service_fixture f(false);
    EXPECT_TRUE(f.svc->automatic_checks) << body;
    EXPECT_TRUE(f.svc->dismissed_version.isEmpty()) << body;
  }
  // Under test mode the player's preferences are neither read nor written.
  config_file prefs;
  // The file gets the opposite of the default, so a service that had read it would start with the
  // checks off.
  prefs.set_value("updates", "automatic", false);
  ASSERT_EQ(prefs.save(prefs_path()), "");
  service_fixture test_run(true);
  EXPECT_TRUE(test_run.svc->automatic_checks);
  test_run.svc->set_automatic_checks(true);
  ASSERT_TRUE(prefs.load(prefs_path()).value("error").toString().isEmpty());
  // Still the value saved above: the call under test mode left the player's file alone.
  EXPECT_EQ(prefs.get_value("updates", "automatic").toBool(), false);
}

TEST(update_service, browser_hand_offs_open_only_trusted_addresses) {
  service_fixture f;
  update_service& s = *f.svc;
  int before = 0;
  QObject::connect(&s, &update_service::before_download, [&] { ++before; });
  f.button("UpdateWebsite")->click();
  EXPECT_EQ(f.opened, QStringList({s.origin + "/#apps-games"}));
  EXPECT_EQ(s.status_text, update_service::IDLE_TEXT) << "success changes nothing";
  f.browser_answer = "no browser";
  f.button("UpdateWebsite")->click();
  // The message gives the address in words, so the player can go there without the hand-off.
  EXPECT_EQ(s.status_text, "Could not open your browser. Visit " + s.origin + " and choose Apps & Games.");
  EXPECT_EQ(s.state, "idle") << "the state stays";

  // Nothing to download, or an address off the maker's site: nothing opens.
  f.opened.clear();
  s.download_update();
  // Put in place directly, past the choice of a release. download_update therefore has to test the
  // address itself and not rely on that choice.
  s.download_url = "https://elsewhere.example/game.zip";
  s.download_update();
  EXPECT_TRUE(f.opened.isEmpty());
  // before_download is sent only when a hand-off really follows, so listeners don't act on a click
  // that leads nowhere.
  EXPECT_EQ(before, 0);

  s.installed_version = "1.0.0";
  f.check_at(catalogue_origin(one_release("1.0.1")));
  // The answer still says "no browser" from above; empty makes the next hand-off succeed.
  f.browser_answer.clear();
  f.button("UpdateDownload")->click();
  EXPECT_EQ(before, 1);
  EXPECT_EQ(f.opened, QStringList({s.download_url}));
  EXPECT_EQ(s.status_text,
            "Download opened in your browser. Save your work, close this app, then install the new version.");
  f.browser_answer = "refused";
  s.download_update();
  EXPECT_EQ(s.status_text, "Could not open your browser. Use Visit website or open " + s.origin + " manually.");
  // A failed hand-off changes the text only. The release is still on offer and the button can be
  // tried again.
  EXPECT_EQ(s.state, "available");
}

TEST(update_service, the_panel_is_centred_and_fits_small_windows) {
  // The panel is 620 by 550 at most and keeps 16 to each side and 24 above and below in a smaller
  // window. 480 by 400 gives 448 by 352. 960 by 540 is wide enough for 620 but only 492 high, so
  // the two limits work apart from each other.
  for (const QSize size : {QSize(1280, 720), QSize(480, 400), QSize(960, 540)}) {
    service_fixture f(true, size);
    f.svc->open_updates();
    // One frame's step after opening, as in the game, before the geometry is read.
    f.svc->process(0.016);
    const QRect r = f.svc->panel->geometry();
    EXPECT_EQ(r.width(), std::min(620, size.width() - 32)) << size.width();
    EXPECT_EQ(r.height(), std::min(550, size.height() - 48)) << size.height();
    EXPECT_EQ(r.center(), QRect(QPoint(), size).center());
    EXPECT_EQ(f.svc->shade->geometry(), QRect(QPoint(), size));
    auto* actions = f.svc->panel->findChild<QWidget*>("UpdateActions");
    ASSERT_NE(actions, nullptr);
    EXPECT_NE(actions->findChild<QLabel*>()->text(), "");
    EXPECT_EQ(actions->findChild<QPushButton*>("UpdatesClose")->toolTip(), "Close to game");
    // Buttons keep at least this height even where the panel had to shrink.
    for (QPushButton* b : f.svc->panel->findChildren<QPushButton*>())
      EXPECT_GE(b->minimumHeight(), 48) << b->text().toStdString();
  }
}

TEST(update_service, the_controllers_checker) {
  controller_test::fixture f;
  // The controller's object is an update_checker, and the members used below are the same as those
  // of the service tested above.
  auto* checker = qobject_cast<update_checker*>(f.app->update_checker.data());
  ASSERT_NE(checker, nullptr);
  EXPECT_EQ(checker->objectName(), "UpdateChecker");
  // As a child of the app it is deleted with it, so nothing here may delete it.
  EXPECT_EQ(checker->parent(), f.app.get());
  EXPECT_EQ(checker->state, "idle") << "test mode: no check by itself";
  // The galaxy studio's and the settings' request goes through the method's name.
  checker->origin = server().url("/status/404");
  checker->http()->add_ca_certificates(server().ca_certificates());
  // The result is true only if a method of this name taking a bool was found, so renaming check or
  // hiding it from the meta-object fails here and not silently in a studio.
  ASSERT_TRUE(QMetaObject::invokeMethod(checker, "check", Q_ARG(bool, true)));
  EXPECT_TRUE(checker->panel_visible());
  // The input state has to follow the panel both ways: set while it is open and cleared once it
  // closes.
  EXPECT_TRUE(f.app->input->state().update_panel);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !checker->checking; }, 10000));
  checker->close_updates();
  EXPECT_FALSE(f.app->input->state().update_panel);
  // The frame step drives the notice's count-down.
  checker->latest_version = "9.9.9";
  checker->notice->show();
  checker->toast_time = 1.0;
  // Two frames of 0.6 s use up the one second: 0.4 is left after the first, and the second takes
  // it below zero. Without the controller passing its frame time on, the notice would stay.
  f.frame(0.6);
  f.frame(0.6);
  EXPECT_FALSE(checker->notice->isVisible());
  // Opening the panel frees the pointer from the player's camera.
  ASSERT_TRUE(f.app->view && f.app->view->explorer);
  // Captured first, so that the check at the end shows a release and not merely a pointer that was
  // free all along.
  f.app->view->explorer->capture(true);
  checker->open_updates();
  EXPECT_FALSE(f.app->view->explorer->is_captured());
}

/*
 * Fetches the release catalog, picks the entry for this title and platform, compares it with the
 * installed version and shows the outcome in a panel and a short-lived notice. start() has to run
 * first: it reads the preferences, makes the HTTP client and builds the widgets. A check then goes
 * from check() through the client to on_reply(), and its outcome passes through enter(), which
 * stores state and text, refreshes the labels and signals. process() expects regular calls with
 * the seconds passed; it times the notice and the automatic checks and fits the widgets to the
 * host.
 */
#include "app/update_service.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/maker_site.h"
#include "app/ui_theme.h"
#include "engine/core/config_file.h"
#include "engine/core/encoding.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "engine/core/text_format.h"
#include "engine/core/user_data.h"
#include "engine/net/http_client.h"
#include "engine/ui/ui_marks.h"
#include "engine/ui/scroll_column.h"
#include "engine/ui/system_browser.h"
#include "engine/ui/toggle_switch.h"

// This path and the next begin with "/", and trusted_url() adds a "/" of its own, so the origin
// they are joined to must come without a trailing slash.
const QString update_service::CATALOG_PATH = QStringLiteral("/apps/latest.json");
const QString update_service::WEBSITE_PATH = QStringLiteral("/#apps-games");
const QString update_service::PREFS = QStringLiteral("update_preferences.cfg");
// The second header asks caches on the way to confirm with the server first, so that a stored copy
// does not hide a new release.
const QStringList update_service::REQUEST_HEADERS = {QStringLiteral("Accept: application/json"),
                                                     QStringLiteral("Cache-Control: no-cache")};

const QString update_service::IDLE_TEXT = QStringLiteral("Check for the latest release.");
// The %1 is the platform here and in UNPUBLISHED_TEXT; in the other patterns it is a version
// already passed through shown_version().
const QString update_service::CHECKING_TEXT = QStringLiteral("Checking for the latest %1 release...");
const QString update_service::UNPUBLISHED_TEXT =
    QStringLiteral("No compatible %1 release is listed yet. You can check the website.");
const QString update_service::AVAILABLE_TEXT =
    QStringLiteral("Version %1 is available. Download it when you are ready; you can keep playing.");
const QString update_service::CURRENT_TEXT = QStringLiteral("You have the latest release.");
const QString update_service::NEWER_TEXT =
    QStringLiteral("Your installed version is newer than the published release.");
const QString update_service::UNKNOWN_TEXT = QStringLiteral(
    "Installed version unknown, so it cannot be compared with version %1. Visit the website to "
    "see whether it is newer.");
const QString update_service::OFFLINE_TEXT = QStringLiteral(
    "Could not check for updates. You can keep playing offline. Try again or visit the website.");
const QString update_service::UNREADABLE_TEXT = QStringLiteral(
    "The release catalog could not be read. Visit the website or try again later.");
const QString update_service::NOTICE_TEXT = QStringLiteral("Update %1 available - view");

namespace {

const QString SECTION = QStringLiteral("updates");
constexpr qint64 PREFS_MAX_BYTES = 64 * 1024;
constexpr int MAX_DISMISSED_LENGTH = 64;
constexpr int NOTICE_WIDTH = 290;
constexpr int NOTICE_HEIGHT = 44;
constexpr int PANEL_WIDTH = 620;
constexpr int PANEL_HEIGHT = 550;
constexpr int MIN_BUTTON_HEIGHT = 48;

// The order of the tests matters: Qt defines Q_OS_LINUX on Android as well, so Android has to be
// asked for before Linux.
QString os_name() {
#if defined(Q_OS_ANDROID)
  return QStringLiteral("Android");
#elif defined(Q_OS_IOS)
  return QStringLiteral("iOS");
#elif defined(Q_OS_MACOS)
  return QStringLiteral("macOS");
#elif defined(Q_OS_WIN)
  return QStringLiteral("Windows");
#elif defined(Q_OS_FREEBSD)
  return QStringLiteral("FreeBSD");
#elif defined(Q_OS_NETBSD)
  return QStringLiteral("NetBSD");
#elif defined(Q_OS_OPENBSD)
  return QStringLiteral("OpenBSD");
#elif defined(Q_OS_LINUX)
  return QStringLiteral("Linux");
#else
  return QSysInfo::kernelType();
#endif
}

// Expects a name from platform_name(), not from os_name(). macOS, iOS and the Linux group all get
// the general text at the end.
QString help_line(const QString& platform) {
  if (platform == QLatin1String("Windows"))
    return QStringLiteral(
        "Download and extract the complete Windows package. Save your work, close the old app, then "
        "run the new one. Local saves stay on this device.");
  if (platform == QLatin1String("Android"))
    return QStringLiteral(
        "Download the new APK and install it over this app. Android will ask you to confirm. Keep "
        "this app installed to preserve local saves.");
  return QStringLiteral(
      "Download the package for this device. Save your work and close this app before installing "
      "the new version.");
}

// These are Qt's platform plugins that draw to no screen; start() makes no first check under them.
bool headless() {
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Class-level functions

QString update_service::catalog_url(const QString& o) { return o + CATALOG_PATH; }
QString update_service::website_url(const QString& o) { return o + WEBSITE_PATH; }

// Only the values are encoded, since an "&" inside one would otherwise begin a new query item. The
// version is sent along, but the comparison is made on this side, in on_reply().
QString update_service::request_url(const QString& o, const QString& title, const QString& plat,
                                    const QString& version) {
  return catalog_url(o) + QStringLiteral("?title=") + encoding::uri_encode(title) +
         QStringLiteral("&platform=") + encoding::uri_encode(plat) +
         QStringLiteral("&current_version=") + encoding::uri_encode(version);
}

// Maps a system name to the name the catalog entries are matched against: "FreeBSD" becomes
// "Linux", "macOS" stays. An unlisted name passes unchanged, and if no entry carries it the check
// ends as "unpublished".
QString update_service::platform_name_for(const QString& os) {
  static const QStringList SELF = {"Windows", "Android", "macOS", "iOS"};
  static const QStringList UNIX_LIKE = {"Linux", "FreeBSD", "NetBSD", "OpenBSD"};
  if (SELF.contains(os)) return os;
  if (UNIX_LIKE.contains(os)) return QStringLiteral("Linux");
  return os;
}

QString update_service::platform_name() { return platform_name_for(os_name()); }

// Accepts three or four dot-separated numbers after an optional "v"; an empty list means the text
// is not a version. "v1.4.2" gives 1, 4, 2, while "1.4" and "1.4.2-beta" give an empty list.
QList<int> update_service::version_parts(const QString& text) {
  QString t = text;
  if (t.startsWith(QLatin1Char('v'))) t.remove(0, 1);
  const QStringList parts = t.split(QLatin1Char('.'));
  if (parts.size() < 3 || parts.size() > 4) return {};
  QList<int> out;
  for (const QString& p : parts) {
    // Nine digits are at most 999999999, which fits an int, so toInt() below cannot overflow.
    if (p.isEmpty() || p.size() > 9) return {};
    // Compared with the plain range because QChar::isDigit() also accepts the digits of other
    // scripts.
    for (const QChar c : p)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    out << p.toInt();
  }
  return out;
}

// Compares number by number, not as text: 1.10.0 is newer than 1.9.0 because 10 > 9.
bool update_service::is_newer(const QString& latest, const QString& current) {
  const QList<int> a = version_parts(latest), b = version_parts(current);
  // False here means "cannot tell", not "older or equal". Callers that need the difference check
  // version_parts() themselves, as on_reply() does for the installed version.
  if (a.isEmpty() || b.isEmpty()) return false;
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
    const int x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    if (x != y) return x > y;
  }
  return false;
}

// Tells whether a link stays under the origin. The added "/" makes the host end there: with origin
// O, "O/file" passes, while "O" alone and "O.other/file" do not. An empty origin matches nothing,
// as otherwise a bare "/" would be enough.
bool update_service::trusted_url(const QString& url, const QString& o) {
  if (o.isEmpty() || !url.startsWith(o + QLatin1Char('/')) || url.size() > MAX_URL_LENGTH) return false;
  // Codes up to 32 are the control characters and the space.
  for (const QChar c : url)
    if (c.unicode() <= 32 || c == QLatin1Char('\\')) return false;
  return true;
}

// Returns the newest usable entry, or an empty map when there is none. An entry with a missing or
// mistyped field is passed over by itself, so one bad entry does not spoil the rest of the list.
QVariantMap update_service::select_release(const QVariant& data, const QString& title,
                                           const QString& plat, const QString& o) {
  if (data.typeId() != QMetaType::QVariantMap) return {};
  const QVariant releases = data.toMap().value("releases");
  if (releases.typeId() != QMetaType::QVariantList) return {};
  QVariantMap best;
  for (const QVariant& entry : releases.toList()) {
    if (entry.typeId() != QMetaType::QVariantMap) continue;
    const QVariantMap r = entry.toMap();
    // Gives an empty text for a value that is not a string, so a version written as the number 1.2
    // is not converted but fails version_parts().
    auto text = [&](const char* key) {
      const QVariant v = r.value(key);
      return v.typeId() == QMetaType::QString ? v.toString() : QString();
    };
    // The type is tested besides the text because text() turns a missing title into an empty one,
    // which would equal an empty `title`.
    if (r.value("title").typeId() != QMetaType::QString || text("title") != title) continue;
    if (r.value("platform").typeId() != QMetaType::QString || text("platform") != plat) continue;
    const QString version = text("version");
    const QString url = text("download_url");
    if (version_parts(version).isEmpty() || !trusted_url(url, o)) continue;
    // is_newer() is false for equal versions, so of two entries with the same version the earlier
    // one stays.
    if (best.isEmpty() || is_newer(version, best.value("version").toString()))
      best = {{"title", title}, {"platform", plat}, {"version", version}, {"download_url", url}};
  }
  return best;
}

QString update_service::shown_version(const QString& version) {
  return version.startsWith(QLatin1Char('v')) ? version : QStringLiteral("v") + version;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

update_service::update_service(QWidget* host, const panel_kit& kit)
    : QObject(host),
      origin(maker_site::origin()),
      browser_opener(system_browser::open_url),
      host_(host),
      kit_(kit) {
  // In test mode the preferences are neither read in start() nor written by save_preferences().
  persistence_enabled = !launch_options::current().test_mode;
  status_text = IDLE_TEXT;
}

update_service::~update_service() {
  // The three widgets are children of the host, not of this object, so they would outlive it along
  // with button actions that capture `this`. Deleting a null pointer does nothing, which covers a
  // service that was never started.
  delete panel.data();
  delete shade.data();
  delete notice.data();
}

// The order inside matters: the preferences come before build_panel(), which copies
// automatic_checks into the switch, and the widgets come before enter(), which fills their labels.
// A second call does nothing.
void update_service::start() {
  if (started_) return;
  started_ = true;
  app_title = QStringLiteral(VANTOREL_UPDATE_TITLE);
  if (app_title.isEmpty()) app_title = QStringLiteral(VANTOREL_APP_NAME);
  installed_version = QStringLiteral(VANTOREL_APP_VERSION);
  // Still a valid version, so each release above 0.0.0 is then offered as an update. A text that
  // is not a version, such as "dev", leads to the "unknown" state instead.
  if (installed_version.isEmpty()) installed_version = QStringLiteral("0.0.0");
  platform = platform_name();
  if (persistence_enabled) {
    config_file prefs;
    // An empty "error" entry is taken as success; otherwise the values the members already have
    // stay in force.
    if (prefs.load(user_data::path(PREFS), PREFS_MAX_BYTES).value("error").toString().isEmpty()) {
      const QVariant automatic = prefs.get_value(SECTION, "automatic");
      // A value of another type is ignored rather than converted, so a damaged entry keeps the
      // default.
      if (automatic.typeId() == QMetaType::Bool) automatic_checks = automatic.toBool();
      const QVariant dismissed = prefs.get_value(SECTION, "dismissed_version");
      if (dismissed.typeId() == QMetaType::QString)
        dismissed_version = text_format::left(dismissed.toString(), MAX_DISMISSED_LENGTH);
    }
  }
  http_ = new http_client(this);
  http_->set_timeout_s(TIMEOUT_S);
  http_->set_body_size_limit(MAX_BODY_BYTES);
  http_->set_max_redirects(MAX_REDIRECTS);
  connect(http_, &http_client::completed, this, &update_service::on_reply);
  build_panel();
  build_notice();
  enter(QStringLiteral("idle"), IDLE_TEXT);
  if (automatic_checks && !headless() && !launch_options::current().test_mode) {
    // The first check is put off so that start() can finish first; a zero timer runs once control
    // is back in the event loop. Passing false keeps the panel closed.
    auto later = [this] { check(false); };
    if (frame_loop* loop = frame_loop::current())
      loop->deferred().call(this, later);
    else
      QTimer::singleShot(0, this, later);
  }
}

void update_service::process(double dt) {
  // Zero means no countdown is running. open_updates() and the "current" outcome reset it when
  // they hide the notice, so that an old countdown does not cut a later notice short.
  if (toast_time > 0.0) {
    toast_time -= dt;
    if (toast_time <= 0.0) {
      toast_time = 0.0;
      if (notice) notice->hide();
    }
  }
  if (automatic_checks) {
    elapsed += dt;
    // check() sets `elapsed` back to 0 only when it really starts. While a request is still
    // running the condition stays true, and the next check follows on the first call after the
    // reply.
    if (elapsed >= CHECK_INTERVAL_SECONDS) check(false);
  }
  // The sizes are worked out again on each call, which is how the panel and the notice follow a
  // resized host; there is no resize handler.
  if (panel_visible()) layout_panel();
  if (notice && notice->isVisible()) layout_notice();
}

// ---------------------------------------------------------------------------------------------
// Checking

void update_service::check(bool user_requested) {
  // Comes before the test for a running check, so that a user who asks during one still gets to
  // see the panel and its progress.
  if (user_requested) open_updates();
  if (checking || !http_) return;
  checking = true;
  // Checks by hand count too: the wait for the next automatic one starts over from here.
  elapsed = 0.0;
  enter(QStringLiteral("checking"), CHECKING_TEXT.arg(platform));
  const QString refused =
      http_->request(QStringLiteral("GET"), request_url(origin, app_title, platform, installed_version),
                     REQUEST_HEADERS);
  // A non-empty answer is treated as a request that did not begin, so the flag is cleared here
  // instead of in on_reply(). It has to happen before enter(), whose refresh enables the check
  // button from it.
  if (!refused.isEmpty()) {
    checking = false;
    enter(QStringLiteral("offline"), OFFLINE_TEXT);
  }
}

void update_service::on_reply(const http_response& reply) {
  // Cleared first because each path below ends in enter(), and refresh() would otherwise leave the
  // check button disabled.
  checking = false;
  // A failed check leaves latest_version and download_url alone, so an update found earlier in
  // this run can still be downloaded.
  if (!reply.ok() || reply.status != 200) {
    enter(QStringLiteral("offline"), OFFLINE_TEXT);
    return;
  }
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &error);
  const QVariant data = doc.toVariant();
  // The list is checked here as well as in select_release(), because an empty result there cannot
  // tell a malformed catalog from one without a matching release. The state is "offline" in both
  // failures; only the text differs.
  if (error.error != QJsonParseError::NoError || !doc.isObject() ||
      data.toMap().value("releases").typeId() != QMetaType::QVariantList) {
    enter(QStringLiteral("offline"), UNREADABLE_TEXT);
    return;
  }
  const QVariantMap release = select_release(data, app_title, platform, origin);
  if (release.isEmpty()) {
    // Drops what an earlier check found, before enter() redraws the version line and the download
    // button from these members.
    latest_version.clear();
    download_url.clear();
    enter(QStringLiteral("unpublished"), UNPUBLISHED_TEXT.arg(platform));
    return;
  }
  latest_version = release.value("version").toString();
  if (version_parts(installed_version).isEmpty()) {
    // Nothing to compare with: the listed release is neither offered nor called older.
    download_url.clear();
    if (notice) notice->hide();
    enter(QStringLiteral("unknown"), UNKNOWN_TEXT.arg(shown_version(latest_version)));
    return;
  }
  if (is_newer(latest_version, installed_version)) {
    // Set before enter(), since refresh() enables the download button only for a non-empty link.
    download_url = release.value("download_url").toString();
    enter(QStringLiteral("available"), AVAILABLE_TEXT.arg(shown_version(latest_version)));
    // The notice is left out when the open panel already shows the news, when the user closed the
    // panel on this version (remembered between runs), or when it was announced earlier in this
    // run. Version 1.5.0 found by four checks in a row is thus announced once.
    if (!panel_visible() && latest_version != dismissed_version && latest_version != notified_version) {
      show_notice();
      notified_version = latest_version;
    }
    return;
  }
  download_url.clear();
  if (notice) notice->hide();
  toast_time = 0.0;
  // is_newer() was false the other way round, so what remains is an equal version or an installed
  // one ahead of the catalog.
  enter(QStringLiteral("current"),
        is_newer(installed_version, latest_version) ? NEWER_TEXT : CURRENT_TEXT);
}

// Listeners of state_changed() run last and find the state, the text and the labels already in
// agreement. Members that refresh() reads, such as download_url, must be set before this call.
void update_service::enter(const QString& new_state, const QString& text) {
  state = new_state;
  status_text = text;
  refresh();
  emit state_changed();
}

void update_service::refresh() {
  // This one label stands for all the panel's controls: build_panel() makes them together, and
  // without a host there are none.
  if (!version_label_) return;
  QString latest;
  if (!latest_version.isEmpty())
    latest = shown_version(latest_version);
  else
    latest = state == QLatin1String("unpublished") ? QStringLiteral("No compatible release")
                                                   : QStringLiteral("Not checked");
  version_label_->setText(app_title + QLatin1Char('\n') + QStringLiteral("Installed: ") +
                          shown_version(installed_version) + QStringLiteral(" | ") + platform +
                          QLatin1Char('\n') + QStringLiteral("Latest: ") + latest);
  status_label_->setText(status_text);
  check_button_->setEnabled(!checking);
  download_button_->setEnabled(!download_url.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Panel and notice

void update_service::build_panel() {
  // Without a host the panel and shade stay null; the functions that open, lay out or close them
  // test for that, and checks still run.
  if (!host_) return;
  shade = new QWidget(host_);
  shade->setObjectName("UpdatesShade");
  shade->setAttribute(Qt::WA_StyledBackground);
  // Keeps clicks on the shade from being passed on to the host behind it while the panel is open.
  shade->setAttribute(Qt::WA_NoMousePropagation);
  shade->setStyleSheet("background: rgba(1, 6, 13, 170);");
  shade->hide();

  panel = new QFrame(host_);
  panel->setObjectName("UpdatesPanel");
  ui_theme::make_panel(panel);
  panel->setFocusPolicy(Qt::StrongFocus);
  // Key presses reach the panel when it has the focus or when a focused child leaves them
  // unhandled; eventFilter() picks Escape out of them.
  panel->installEventFilter(this);
  panel->hide();
  auto* outer = new QVBoxLayout(panel);
  outer->setContentsMargins(16, 12, 16, 16);
  outer->setSpacing(10);

  auto* actions = new QWidget(panel);
  actions->setObjectName("UpdateActions");
  auto* row = new QHBoxLayout(actions);
  row->setContentsMargins(0, 0, 0, 0);
  QLabel* title = kit_.text(QStringLiteral("SETTINGS / UPDATES"), 20, actions);
  QFont tf = title->font();
  tf.setBold(true);
  title->setFont(tf);
  row->addWidget(title, 1);
  QPushButton* close = kit_.button(QStringLiteral("X"), [this] { close_updates(); }, actions);
  close->setObjectName("UpdatesClose");
  close->setToolTip(QStringLiteral("Close to game"));
  close->setMinimumSize(64, std::max(close->minimumHeight(), MIN_BUTTON_HEIGHT));
  ui_marks::set(close, ui_marks::ICON_ONLY, true);  // a plain "X", as the VR status has
  row->addWidget(close);
  outer->addWidget(actions);

  auto* scroll = new scroll_column(12, panel);
  scroll->column_layout()->setContentsMargins(0, 0, 8, 0);
  outer->addWidget(scroll, 1);
  QWidget* column = scroll->column();
  QVBoxLayout* layout = scroll->column_layout();

  auto label = [&](const QString& text, const char* name = nullptr) {
    QLabel* l = kit_.text(text, 16, column);
    if (name) l->setObjectName(name);
    layout->addWidget(l);
    return l;
  };
  auto button = [&](const QString& text, const char* name, std::function<void()> action) {
    QPushButton* b = kit_.button(text, std::move(action), column);
    b->setObjectName(name);
    // Raises the height to 48 where the kit's own minimum is lower, and keeps a larger one.
    b->setMinimumHeight(std::max(b->minimumHeight(), MIN_BUTTON_HEIGHT));
    layout->addWidget(b);
    return b;
  };

  QPushButton* music = button(QStringLiteral("♫ Music settings"), "MusicSettings", [this] {
    close_updates();
    emit music_requested();
  });
  music->setToolTip(QStringLiteral("Choose a track, play or stop, mute, adjust volume, or import music"));
  label(QStringLiteral("Choose background music, adjust volume, or add music from your device."));
  // Both labels begin empty; refresh() writes them, first through the enter() call at the end of
  // start().
  version_label_ = label(QString(), "UpdateVersion");
  status_label_ = label(QString(), "UpdateStatus");
  check_button_ = button(QStringLiteral("Check for updates"), "UpdateCheck", [this] { check(true); });
  download_button_ = button(QStringLiteral("Download update"), "UpdateDownload", [this] { download_update(); });
  // In Qt a single "&" in a button's text marks a shortcut letter instead of being shown, hence
  // the detour through literal() for this label.
  button(panel_kit::literal(QStringLiteral("Visit website - Apps & Games")), "UpdateWebsite",
         [this] { open_website(); });
  automatic_switch_ = new toggle_switch(QStringLiteral("Check automatically every 15 minutes"), column);
  automatic_switch_->setObjectName("UpdateAutomatic");
  // Set before the connection below, so that showing the loaded value does not count as a change
  // and write the preferences.
  automatic_switch_->setChecked(automatic_checks);
  connect(automatic_switch_, &QCheckBox::toggled, this, &update_service::set_automatic_checks);
  layout->addWidget(automatic_switch_);
  label(help_line(platform_name()), "UpdateHelp");
  // Takes up the spare height, so the rows stay together at the top when the column is taller than
  // they are.
  layout->addStretch(1);
}

void update_service::build_notice() {
  if (!host_) return;
  // The text stays empty until show_notice() knows the version. A click goes through
  // open_updates(), which also hides the notice.
  notice = kit_.button(QString(), [this] { open_updates(); }, host_);
  notice->setObjectName("UpdateNotice");
  notice->hide();
}

void update_service::show_notice() {
  if (!notice) return;
  notice->setText(NOTICE_TEXT.arg(shown_version(latest_version)));
  // process() counts this down and hides the notice at zero.
  toast_time = NOTICE_SECONDS;
  layout_notice();
  notice->show();
  notice->raise();
}

void update_service::layout_notice() {
  if (!notice || !host_) return;
  // As wide as its words need (an access-key hint makes them longer), never wider than the
  // window allows.
  const int w = std::min(std::max(NOTICE_WIDTH, notice->sizeHint().width()), host_->width() - 32);
  // With a host 800 wide and a hint of 250, w is 290 and x is 255. A host narrower than 32 makes w
  // negative, so at least 1 is passed on.
  notice->setGeometry((host_->width() - w) / 2, notice_top, std::max(1, w), NOTICE_HEIGHT);
}

void update_service::layout_panel() {
  if (!panel || !host_) return;
  const QSize area = host_->size();
  // This runs on each process() call while the panel is open, so geometry is set only when it has
  // changed.
  if (shade && shade->geometry() != QRect(QPoint(), area)) shade->setGeometry(QRect(QPoint(), area));
  // Leaves 16 at each side and 24 above and below in a small host: 500 x 400 gives a panel of 468
  // x 352 at (16, 24), while 1280 x 720 gives the full 620 x 550 at (330, 85).
  const int w = std::max(1, std::min(PANEL_WIDTH, area.width() - 32));
  const int h = std::max(1, std::min(PANEL_HEIGHT, area.height() - 48));
  const QRect r((area.width() - w) / 2, (area.height() - h) / 2, w, h);
  if (panel->geometry() != r) panel->setGeometry(r);
}

bool update_service::panel_visible() const { return panel && panel->isVisible(); }

QWidget* update_service::panel_widget() const { return panel.data(); }

void update_service::open_updates() {
  if (!panel) return;
  if (notice) notice->hide();
  toast_time = 0.0;
  emit notice_opened();  // the controller frees the pointer from the player's camera
  // Text and place are brought up to date before anything is shown, as process() lays out the
  // panel only while it is visible.
  refresh();
  layout_panel();
  // Shade and panel are siblings under the host, so the order of the raise() calls decides: shade
  // over the game, panel over the shade.
  shade->show();
  shade->raise();
  panel->show();
  panel->raise();
  // Gives Escape a receiver right after opening, without a click into the panel first.
  panel->setFocus(Qt::PopupFocusReason);
}

void update_service::close_updates() {
  if (shade) shade->hide();
  if (panel) panel->hide();
  // Closing the panel marks the latest known version as seen, whichever way it was closed, Music
  // settings included. on_reply() then gives no notice for it, also after a restart if the
  // preferences could be saved.
  if (!latest_version.isEmpty()) {
    dismissed_version = latest_version;
    save_preferences();
  }
  emit notice_closed();
}

bool update_service::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && panel_visible()) {
    close_updates();
    // Stops the key here, so the host does not act on the same Escape.
    return true;
  }
  return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Browser hand-offs and preferences

void update_service::open_website() {
  const QString failed = browser_opener ? browser_opener(website_url(origin)) : QStringLiteral("no browser");
  if (!failed.isEmpty()) {
    // Changes the text without enter(): the state is still the result of the last check, and
    // state_changed() is not sent. download_update() does the same.
    status_text = QStringLiteral("Could not open your browser. Visit ") + origin +
                  QStringLiteral(" and choose Apps & Games.");
    refresh();
  }
}

void update_service::download_update() {
  // Tests the link again at the moment of use. An empty one fails as well, so a call without an
  // available update ends here.
  if (!trusted_url(download_url, origin)) return;
  // Sent before the browser opens, so directly connected listeners have finished their work by
  // then.
  emit before_download();
  const QString failed = browser_opener ? browser_opener(download_url) : QStringLiteral("no browser");
  status_text = failed.isEmpty()
                    ? QStringLiteral("Download opened in your browser. Save your work, close this app, "
                                     "then install the new version.")
                    : QStringLiteral("Could not open your browser. Use Visit website or open ") + origin +
                          QStringLiteral(" manually.");
  refresh();
}

void update_service::set_automatic_checks(bool on) {
  automatic_checks = on;
  // When the call does not come from the switch, setChecked() fires toggled() and enters this
  // function once more; there the states already match, which ends the recursion.
  if (automatic_switch_ && automatic_switch_->isChecked() != on) automatic_switch_->setChecked(on);
  save_preferences();
}

// Writes a fresh file with just these two values, so a further setting has to be added here and in
// start() or the next save drops it. Returns what save() reports, or an empty text when
// persistence is off.
QString update_service::save_preferences() const {
  if (!persistence_enabled) return {};
  config_file prefs;
  prefs.set_value(SECTION, "automatic", automatic_checks);
  prefs.set_value(SECTION, "dismissed_version", dismissed_version);
  return prefs.save(user_data::path(PREFS));
}

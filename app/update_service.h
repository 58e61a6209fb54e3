#pragma once
// update_service: the release check.
//
// Asks the maker's release catalogue (an HTTPS GET of CATALOG_URL with the title, platform and
// installed version) whether a newer release exists for this platform, says so in the
// "UpdatesPanel" and, when the panel is closed, in a 12 s notice at the top of the window, and
// hands a trusted download link or the maker's apps page to the system browser. It never
// downloads or installs anything itself.
//
//   auto* checker = new update_checker(host);  // the controller's child "UpdateChecker"
//   checker->start();                          // preferences, panel, notice; maybe a check
//   // every frame: checker->process(dt)       // the notice's count-down, the 15 min timer
//   checker->check(true);                      // the player asked: open the panel and check
//
// States (`state`): "idle" → "checking" → "unpublished" | "available" | "current" | "unknown" |
// "offline", and back to "checking" on the next check. "unknown" is the answer when the
// installed version itself does not parse, so it cannot be compared with the listed one.
//
// The request allows 15 s in all, at most 100,000 bytes of body and at most 2 redirects, which
// may not leave https; the reply must be status 200 with a JSON object holding a `releases`
// array. A listed release is offered only when its version parses and its download address
// lies on the maker's site (trusted_url). Preferences `update_preferences.cfg` (section
// "updates": automatic, dismissed_version) are read at start and written when the toggle
// changes or the panel closes on a known version; "--test-mode" reads and writes none, and
// neither it nor a run without a display checks by itself.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "app/panel_kit.h"
#include "engine/net/http_response.h"

class http_client;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class toggle_switch;

class update_service : public QObject {
  Q_OBJECT
  // For screens that reach the checker as a plain object (the galaxy studio counts it as an
  // open overlay while its panel is shown).
  Q_PROPERTY(QWidget* panel READ panel_widget)

 public:
  static const QString CATALOG_PATH;  // "/apps/latest.json"
  static const QString WEBSITE_PATH;  // "/#apps-games"
  static constexpr double CHECK_INTERVAL_SECONDS = 900.0;
  static constexpr double NOTICE_SECONDS = 12.0;
  static constexpr double TIMEOUT_S = 15.0;
  static constexpr qint64 MAX_BODY_BYTES = 100000;
  static constexpr int MAX_REDIRECTS = 2;
  static constexpr int MAX_URL_LENGTH = 2048;
  static const QString PREFS;  // "update_preferences.cfg"
  static const QStringList REQUEST_HEADERS;

  // Status texts ("%1": the platform name or the version as shown).
  static const QString IDLE_TEXT;
  static const QString CHECKING_TEXT;
  static const QString UNPUBLISHED_TEXT;
  static const QString AVAILABLE_TEXT;
  static const QString CURRENT_TEXT;
  static const QString NEWER_TEXT;
  static const QString UNKNOWN_TEXT;
  static const QString OFFLINE_TEXT;
  static const QString UNREADABLE_TEXT;
  static const QString NOTICE_TEXT;

  explicit update_service(QWidget* host, const panel_kit& kit = panel_kit::plain());
  ~update_service() override;

  // The catalogue and the apps page on `origin`.
  static QString catalog_url(const QString& origin);
  static QString website_url(const QString& origin);
  // The catalogue request: catalog_url + "?title=...&platform=...&current_version=...", each
  // value URI-encoded.
  static QString request_url(const QString& origin, const QString& title, const QString& platform,
                             const QString& version);

  // "Windows", "Android", "macOS", "iOS" as they are; the BSDs and Linux as "Linux"; others
  // unchanged.
  static QString platform_name_for(const QString& os);
  // This system's platform name.
  static QString platform_name();
  // 3 or 4 numbers from "1.2.3" / "v1.2.3.4" (one leading "v" allowed; each part 1 to 9
  // digits); empty for anything else.
  static QList<int> version_parts(const QString& text);
  // Whether `latest` is strictly newer than `current` (false when either does not parse; a
  // missing fourth part counts as 0).
  static bool is_newer(const QString& latest, const QString& current);
  // A download address on `origin`: it begins with origin + "/", has at most 2048 characters,
  // no character at or below the space and no backslash.
  static bool trusted_url(const QString& url, const QString& origin);
  // The newest usable release for `title` and `platform` in a catalogue (parsed JSON as a
  // QVariant): {"title", "platform", "version", "download_url"}, or empty. Among equal
  // versions the first listed wins.
  static QVariantMap select_release(const QVariant& data, const QString& title,
                                    const QString& platform, const QString& origin);
  // A version as shown to the player: one "v" in front, never two.
  static QString shown_version(const QString& version);

  // Reads the settings and preferences, builds the panel and the notice (hidden), enters
  // "idle" and, when automatic checks are on, a display is present and "--test-mode" was not
  // given, starts one check after the current frame. Runs once.
  void start();
  // The frame step.
  void process(double dt);

  // --- members used by others --------------------------------------------------------------
  QString origin;  // the maker's web origin (tests point it at a local server)
  QString app_title;
  QString installed_version;
  QString platform;  // platform_name() at start
  QString latest_version;
  QString download_url;
  QString state = QStringLiteral("idle");
  QString status_text;
  bool checking = false;
  bool automatic_checks = true;
  QString dismissed_version;
  QString notified_version;
  double elapsed = 0.0;
  double toast_time = 0.0;
  // The notice's top edge (the controller keeps it clear of its header).
  int notice_top = 90;
  bool persistence_enabled = true;  // false under "--test-mode"
  QPointer<QFrame> panel;           // "UpdatesPanel"
  QPointer<QWidget> shade;
  QPointer<QPushButton> notice;     // "UpdateNotice"
  // Opens an address in the system browser: "" when it opened, else why not.
  std::function<QString(const QString&)> browser_opener;

  http_client* http() const { return http_; }
  bool panel_visible() const;
  QWidget* panel_widget() const;

  // --- operations ----------------------------------------------------------------------------
  Q_INVOKABLE void check(bool user_requested = true);
  void open_updates();
  void close_updates();
  void open_website();
  void download_update();
  void set_automatic_checks(bool on);
  QString save_preferences() const;

 signals:
  void music_requested();
  void notice_opened();
  void notice_closed();
  void before_download();
  void state_changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_panel();
  void build_notice();
  void layout_panel();
  void layout_notice();
  void enter(const QString& new_state, const QString& text);
  void refresh();
  void on_reply(const http_response& reply);
  void show_notice();

  QPointer<QWidget> host_;
  panel_kit kit_;
  http_client* http_ = nullptr;
  bool started_ = false;
  QLabel* version_label_ = nullptr;
  QLabel* status_label_ = nullptr;
  QPushButton* check_button_ = nullptr;
  QPushButton* download_button_ = nullptr;
  toggle_switch* automatic_switch_ = nullptr;
};

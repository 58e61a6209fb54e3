#pragma once
// account_pages: the controller's Account dialog ("AccountDialog", the controller's
// `account_dialog`) and the maker's web pages it opens, built once at the controller's start.
//
//   auto* account = new account_pages(app, settings->services);   // a child of the controller
//   account->show_account_settings();
//   account->open_quorvane_page(maker_site::CREDITS_PATH);
//
// The dialog takes part in the Back chain (opened from Settings, its "Back" returns there) and
// holds: "Customize / change character" (the character dialog as a child page), "AI account /
// connect API key" (the chat dialog's AI account view as a child page), "Manage Quorvane
// account" and "Buy AI credits" (the maker's pages in the system browser). A button whose
// screen does not exist yet is disabled.
//
// A maker's page opens only after the session record is saved with the outside page marked
// pending (session_autosave::open_external). When the save or the browser fails, the chat
// dialog's account panel says so (or, without the chat dialog, the toast line).
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/service_buttons.h"

class QAbstractButton;
class modal_dialog;
class world_app;
struct settings_services;

class account_pages : public QObject {
  Q_OBJECT

 public:
  static const QString TITLE;
  static const QString HEADING;
  static const QString AI_ACCOUNT_TITLE;
  static const QString OPEN_FAILED;
  static const QString REFUSED;
  static const QStringList BUTTONS;

  // How a page hand-off ended.
  enum class page_result { opened, refused, failed };

  account_pages(world_app& app, const settings_services& services);

  static account_pages* of(const world_app& app);

  modal_dialog* dialog() const { return dialog_; }
  QAbstractButton* button(const QString& label) const;

  // Frees the mouse and pops the dialog up centred (at most 440 x 420, 32 px clear of the
  // window's edges).
  void show_account_settings();
  // Opens the maker's page `path` (maker_site::page_url on the built-in origin) in the system
  // browser through the session record's hand-off. A path the address rules refuse opens
  // nothing and says so on the toast line.
  page_result open_quorvane_page(const QString& path);
  // The same on another origin (tests: the address as composed reaches the browser opener).
  page_result open_page_on(const QString& origin, const QString& path);

 private:
  void build();
  void refresh();
  void show_ai_account();
  void show_open_failure();
  QWidget* chat() const;

  world_app& app_;
  const settings_services& services_;
  modal_dialog* dialog_ = nullptr;
  service_buttons needs_;
};

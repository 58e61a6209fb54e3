/*
 * Builds one dialog of four buttons when the controller is constructed, and checks again which
 * buttons are usable when show_account_settings() runs. Two buttons lead to child pages through
 * menu_history, relying on hooks in settings_services; the other two compose a web address and
 * hand it to session_autosave. The hooks are read when needed, so one that is empty at
 * construction can be filled in later. A page that fails to open is reported through the chat
 * dialog when it and its feedback hook exist, otherwise through a toast.
 */
#include "app/account_pages.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/maker_site.h"
#include "app/menu_history.h"
#include "app/session_autosave.h"
#include "app/settings_services.h"
#include "app/ui_dialog_access.h"
#include "app/world_app.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/scroll_column.h"
#include "inventions/screen_kit.h"

const QString account_pages::TITLE = QStringLiteral("Account");
const QString account_pages::HEADING = QStringLiteral("Your character and Quorvane account");
const QString account_pages::AI_ACCOUNT_TITLE = QStringLiteral("AI account");
const QString account_pages::OPEN_FAILED = QStringLiteral(
    "Could not save your session or open the browser. Check available storage and try again.");
const QString account_pages::REFUSED = QStringLiteral("This page is not on the game's web site.");
// build() picks these by position, and each text also becomes the key that button() looks up, so
// order and wording both matter.
const QStringList account_pages::BUTTONS = {"Customize / change character",
                                            "AI account / connect API key",
                                            "Manage Quorvane account", "Buy AI credits"};

namespace {

constexpr int WIDTH = 440, HEIGHT = 420;
constexpr int CHAT_WIDTH = 820, CHAT_HEIGHT = 680;

}  // namespace

// Keeps a reference to the services, not a copy, so the struct must outlive this object. The
// application as QObject parent owns the object and lets of() find it.
account_pages::account_pages(world_app& app, const settings_services& services)
    : QObject(&app), app_(app), services_(services) {
  setObjectName("AccountPages");
  build();
  app_.account_dialog = dialog_;
}

account_pages* account_pages::of(const world_app& app) {
  return app.findChild<account_pages*>(QString(), Qt::FindDirectChildrenOnly);
}

// Matches the account_label property set in build(), so a lookup does not depend on how the button
// displays its text. An unknown label gives null.
QAbstractButton* account_pages::button(const QString& label) const {
  for (QAbstractButton* b : dialog_->content()->findChildren<QAbstractButton*>())
    if (b->property("account_label").toString() == label) return b;
  return nullptr;
}

QWidget* account_pages::chat() const { return qobject_cast<QWidget*>(app_.visitor_dialog.data()); }

void account_pages::build() {
  dialog_ = new modal_dialog(&app_, TITLE);
  dialog_->setObjectName("AccountDialog");
  app_.make_menu_page(dialog_);

  // A scrolling column: on a short window (the touch layout's tall buttons) nothing overlaps.
  auto* scroll = new scroll_column(12, dialog_->content());
  scroll->setObjectName("AccountScroll");
  scroll->column_layout()->setContentsMargins(0, 0, 8, 0);
  dialog_->content_layout()->addWidget(scroll);
  QWidget* column = scroll->column();
  QVBoxLayout* layout = scroll->column_layout();

  QLabel* heading = app_.text(HEADING, 20, column);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  layout->addWidget(heading);

  auto add = [&](const QString& label, std::function<void()> action, std::function<bool()> available = {}) {
    QPushButton* b = app_.button(label, std::move(action), column);
    b->setProperty("account_label", label);
    layout->addWidget(b);
    needs_.add(b, std::move(available));
  };
  // The availability checks outlive build(), so they capture these pointers by value; capturing
  // the locals by reference would leave them dangling.
  const world_app* app = &app_;
  const settings_services* hooks = &services_;
  add(
      BUTTONS[0],
      [this] {
        menu_history::open(dialog_, app_.character_dialog, services_.show_character_settings);
      },
      [app, hooks] { return app->character_dialog && hooks->show_character_settings; });
  add(
      BUTTONS[1], [this] { show_ai_account(); },
      [this, hooks] { return chat() && hooks->prepare_ai_account; });
  add(BUTTONS[2], [this] { open_quorvane_page(QLatin1String(maker_site::ACCOUNT_KEYS_PATH)); });
  add(BUTTONS[3], [this] { open_quorvane_page(QLatin1String(maker_site::CREDITS_PATH)); });
  layout->addStretch(1);
  app_.apply_size_conventions(dialog_);
}

void account_pages::refresh() { needs_.refresh(); }

void account_pages::show_account_settings() {
  screen_kit::release_player(app_);
  refresh();
  // As tall as its buttons need (the touch layout's are taller), as far as the window allows.
  const QSize room(std::max(1, app_.width() - 32), std::max(1, app_.height() - 32));
  // A 400 x 700 window leaves room for 368 x 668, so the box becomes 368 x 420: the width is cut
  // to fit, the height keeps its preferred value.
  const QSize box(std::min(WIDTH, room.width()), std::min(HEIGHT, room.height()));
  ui_dialog_access::popup_fitted(dialog_, box, room);
}

// Tests the same two conditions as the button's availability, since they may have changed after
// the last refresh. The preparation hook runs before the dialog is popped up.
void account_pages::show_ai_account() {
  QWidget* dialog = chat();
  if (!dialog || !services_.prepare_ai_account) return;
  menu_history::open(dialog_, dialog, [this, dialog] {
    services_.prepare_ai_account();
    const QSize area = app_.size();
    ui_dialog_access::popup_centered(
        dialog, {std::min(CHAT_WIDTH, area.width() - 32), std::min(CHAT_HEIGHT, area.height() - 32)});
  });
}

account_pages::page_result account_pages::open_quorvane_page(const QString& path) {
  return open_page_on(maker_site::origin(), path);
}

account_pages::page_result account_pages::open_page_on(const QString& origin, const QString& path) {
  const QString url = maker_site::page_url(origin, path);
  if (url.isEmpty()) {
    app_.show_toast(REFUSED);
    return page_result::refused;
  }
  // Without a session_autosave there is nothing to save through, so the page is not opened and the
  // result is failed, just as when open_external reports anything but opened.
  session_autosave* keeper = session_autosave::of(app_);
  if (keeper && keeper->open_external(url) == session_autosave::external_result::opened)
    return page_result::opened;
  show_open_failure();
  return page_result::failed;
}

void account_pages::show_open_failure() {
  QWidget* dialog = chat();
  if (!dialog || !services_.show_account_feedback) {
    // Without the chat dialog's account panel the toast line says it.
    app_.show_toast(OPEN_FAILED);
    return;
  }
  services_.show_account_feedback(OPEN_FAILED);
  // A chat dialog already on screen keeps its title, size and place; only the feedback text is
  // passed on.
  if (!dialog->isVisible()) {
    if (auto* modal = qobject_cast<modal_dialog*>(dialog)) modal->set_title(AI_ACCOUNT_TITLE);
    const QSize area = app_.size();
    ui_dialog_access::popup_centered(
        dialog, {std::min(CHAT_WIDTH, area.width() - 24), std::min(CHAT_HEIGHT, area.height() - 64)});
  }
}

// The Account dialog through the real controller, studio director and session record keeper:
// its buttons, the character and AI account pages as child pages, and the maker's pages opened
// only after the session is saved, with the failures said where the player looks.
#include <QDir>
#include <QScrollArea>

#include "app/maker_site.h"
#include "app/session/session_fixture.h"
#include "app/service_buttons.h"
#include "app/session_autosave.h"
#include "app/header_bar.h"
#include "settings_fixture.h"
#include "world/player_body.h"
#include "world/world_view.h"

using namespace settings_test;
using session_test::data_folder;
using session_test::read_record;

namespace {

TEST(account_dialog, holds_its_heading_and_four_buttons) {
  auto f = game();
  world_app& app = *f.app;
  EXPECT_EQ(app.account_dialog.data(), &account_dialog(app));
  EXPECT_EQ(account_dialog(app).title(), "Account");
  QStringList expected = {"Your character and Quorvane account"};
  for (const QString& b : account_pages::BUTTONS) expected << "[" + b + "]";
  EXPECT_EQ(column_of(account_dialog(app).findChild<QScrollArea*>("AccountScroll")->widget()), expected);
  // The header's Account: centred at its size, the mouse freed.
  app.view->explorer->capture(true);
  app.mobile_top->findChild<QPushButton*>("HeaderAccount")->click();
  EXPECT_TRUE(account_dialog(app).isVisible());
  EXPECT_EQ(account_dialog(app).size(), QSize(440, 420));
  EXPECT_FALSE(app.view->explorer->is_captured());
  // The character dialog and the chat's AI account are there.
  EXPECT_TRUE(account_button(app, "Customize / change character")->isEnabled());
  EXPECT_TRUE(account_button(app, "AI account / connect API key")->isEnabled());
  EXPECT_TRUE(account_button(app, "Manage Quorvane account")->isEnabled());
  EXPECT_TRUE(account_button(app, "Buy AI credits")->isEnabled());
}

TEST(account_dialog, the_character_and_the_ai_account_open_as_child_pages) {
  auto f = game();
  world_app& app = *f.app;
  modal_dialog* character = stand_in(app, "Your character");
  modal_dialog* chat = stand_in(app, "Chat");
  app.character_dialog = character;
  app.visitor_dialog = chat;
  QStringList calls;
  settings_services& s = pages(app).services;
  s.show_character_settings = [&] {
    calls << "character";
    character->popup_centered(QSize(500, 400));
  };
  s.prepare_ai_account = [&] {
    calls << "prepare";
    EXPECT_FALSE(chat->isVisible()) << "prepared before it pops up";
    chat->set_title("AI account");
  };
  // From Settings to Account, on to each page, and Back twice to Settings.
  for (const QString& label : {QString("Customize / change character"), QString("AI account / connect API key")}) {
    SCOPED_TRACE(label.toStdString());
    app.show_app_settings();
    settings_button(app, "Account")->click();
    ASSERT_TRUE(account_dialog(app).isVisible());
    ASSERT_TRUE(account_button(app, label)->isEnabled());
    account_button(app, label)->click();
    modal_dialog* page = label.startsWith("Customize") ? character : chat;
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(account_dialog(app).isVisible());
    EXPECT_EQ(page->ok_button()->text(), "Back");
    page->ok_button()->click();
    f.frame();
    EXPECT_TRUE(account_dialog(app).isVisible());
    account_dialog(app).ok_button()->click();
    f.frame();
    EXPECT_TRUE(settings_dialog(app).isVisible());
    settings_dialog(app).hide_dialog();
  }
  EXPECT_EQ(calls, QStringList({"character", "prepare"}));
  EXPECT_EQ(chat->title(), "AI account");
  EXPECT_EQ(chat->size(), QSize(820, 680));
  // Opened straight from the header, Account has no Back.
  app.show_account_settings();
  EXPECT_FALSE(account_dialog(app).ok_button()->isVisible());
}

TEST(account_dialog, a_maker_page_opens_after_the_session_is_saved_as_pending) {
  data_folder folder;
  session_test::game g;
  world_app& app = *g.app;
  QStringList opened;
  g.keeper().browser_opener = [&](const QString& url) {
    opened << url;
    // The record on disk says the player is away before the browser is asked.
    EXPECT_EQ(read_record(folder.file()).value("external_pending"), true);
    return QString();
  };
  app.show_account_settings();
  account_button(app, "Manage Quorvane account")->click();
  account_button(app, "Buy AI credits")->click();
  EXPECT_EQ(opened, QStringList({maker_site::origin() + "/account/game-access?destination=%2Fai_access_keys",
                                 maker_site::origin() + "/account/game-access?destination=%2Fai-credits%2Fcheckout"}));
  EXPECT_TRUE(g.keeper().external_pending);
  // Another origin, as the chat's links would reach it: composed the same way.
  opened.clear();
  EXPECT_EQ(account(app).open_page_on("https://other.example.test", "/help"),
            account_pages::page_result::opened);
  EXPECT_EQ(opened, QStringList({"https://other.example.test/help"}));
  // A path that could leave the site opens nothing and saves nothing.
  opened.clear();
  const QVariantMap before = read_record(folder.file());
  EXPECT_EQ(account(app).open_quorvane_page("@evil.example/"), account_pages::page_result::refused);
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_EQ(app.toast->text(), account_pages::REFUSED);
  EXPECT_EQ(read_record(folder.file()), before);
}

TEST(account_dialog, a_failed_hand_off_is_told_in_the_account_panel_or_the_toast) {
  struct row {
    const char* name;
    bool save_fails;
    bool browser_fails;
    bool chat;
  };
  const row rows[] = {
      {"the browser fails, with the chat dialog", false, true, true},
      {"the save fails, with the chat dialog", true, false, true},
      {"the browser fails, no chat dialog yet", false, true, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    data_folder folder;
    session_test::game g;
    world_app& app = *g.app;
    int asked = 0;
    g.keeper().browser_opener = [&](const QString&) {
      ++asked;
      return r.browser_fails ? QString("no browser") : QString();
    };
    if (r.save_fails) QDir().mkpath(folder.file() + ".tmp/blocked");
    modal_dialog* chat = nullptr;
    QStringList feedback;
    if (r.chat) {
      chat = stand_in(app, "Chat");
      app.visitor_dialog = chat;
      pages(app).services.show_account_feedback = [&](const QString& m) { feedback << m; };
    } else {
      app.visitor_dialog = nullptr;
    }
    app.open_quorvane_page(maker_site::CREDITS_PATH);
    EXPECT_EQ(asked, r.save_fails ? 0 : 1) << "no browser without a saved session";
    EXPECT_FALSE(g.keeper().external_pending);
    if (r.chat) {
      EXPECT_EQ(feedback, QStringList({account_pages::OPEN_FAILED}));
      EXPECT_TRUE(chat->isVisible());
      EXPECT_EQ(chat->title(), "AI account");
      EXPECT_EQ(chat->size(), QSize(820, 656));
    } else {
      EXPECT_EQ(app.toast->text(), account_pages::OPEN_FAILED);
    }
    if (!r.save_fails) {
      EXPECT_EQ(read_record(folder.file()).value("external_pending"), false)
          << "the refused page is not left pending on disk";
    }
  }
}

}  // namespace

// The notes dialog: each page replaces the last, the guide and its library button, studio
// notes, plain pages, links, the Back chain to the library and back, and its sizes.
#include <gtest/gtest.h>

#include <QTest>

#include "app/studio_notes.h"
#include "models/exhibit_registry.h"
#include "models/science_notes.h"
#include "reading_fixture.h"
#include "world/player_body.h"
#include "world/world_view.h"

using namespace reading_test;

TEST(notes_pages, each_page_replaces_the_last_and_the_guide_keeps_one_library_button) {
  auto f = game();
  world_app& app = *f.app;
  app.show_guide();
  // The guide is opened twice on purpose: if a new page did not clear the old one, a second
  // library button and scroll area would be counted below.
  app.show_guide();
  f.frame();
  EXPECT_EQ(page_of(app), notes_pages::GUIDE);
  ASSERT_EQ(guide_buttons(app).size(), 1);
  // The button's text may end in a key hint in brackets, so only the part before " [" is compared:
  // "Name [K]" would give "Name".
  EXPECT_EQ(qobject_cast<QPushButton*>(guide_buttons(app).front())->text().section(" [", 0, 0),
            notes_pages::LIBRARY_BUTTON_LABEL);
  EXPECT_EQ(notes(app).title(), world_app::NOTES_TITLE);
  EXPECT_EQ(notes(app).findChildren<QScrollArea*>().size(), 1);

  app.enter_activity("gravity");
  app.show_science();
  f.frame();
  EXPECT_EQ(page_of(app), science_notes::for_activity("gravity"));
  EXPECT_TRUE(guide_buttons(app).isEmpty());
  EXPECT_EQ(notes(app).findChildren<QScrollArea*>().size(), 1);

  // With false as the second argument the text is shown as it is, so neither the HTML tag nor the
  // bracket tags may be interpreted or removed.
  app.show_notes("Version 1 <b>bold?</b> [b]tags?[/b]", false, "About Vantorel");
  EXPECT_EQ(notes(app).title(), "About Vantorel");
  auto* label = notes(app).findChild<markup_label*>("NotesText");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->text(), "Version 1 <b>bold?</b> [b]tags?[/b]");
}

TEST(notes_pages, every_studio_notes_button_shows_its_own_notes) {
  auto f = game();
  world_app& app = *f.app;
  for (const QString& id : world_app::MODEL_ORDER) {
    app.enter_activity(id);
    // The panel's own button ("Scientific notes & sources", the gear lab's "Equations, ...").
    QPushButton* button = nullptr;
    // The studios label this button differently, and "sources" is the word the search relies on.
    // If several buttons contain it, the last one found is clicked.
    for (QPushButton* b : app.panel->findChildren<QPushButton*>())
      if (b->text().contains("sources")) button = b;
    ASSERT_NE(button, nullptr) << id.toStdString();
    button->click();
    EXPECT_TRUE(notes(app).isVisible());
    const QString expected = studio_notes::for_activity(app.activity);
    EXPECT_EQ(page_of(app), expected) << id.toStdString();
    // Two missing texts would compare equal above, so the page must also be shown to hold
    // something.
    EXPECT_FALSE(page_of(app).isEmpty()) << id.toStdString();
    notes(app).cancel();
  }
  app.enter_activity("gears");
  app.show_science();
  EXPECT_TRUE(page_of(app).contains("External gear transmission"));
}

TEST(notes_pages, links_go_to_the_browser_hand_off_and_only_web_links_are_links) {
  auto f = game();
  world_app& app = *f.app;
  auto* pages = app.findChild<notes_pages*>();
  ASSERT_NE(pages, nullptr);
  QStringList opened;
  // Replaces the hand-off to the browser with a recorder. The returned string is an error text,
  // and an empty one means that the address was opened.
  pages->link_opener = [&](const QString& address) {
    opened << address;
    return QString();
  };
  // Four candidates go in and one link comes out: only the https address becomes an anchor. The
  // raw HTML anchor is escaped to "&lt;a href", so it does not add to the count of "<a href".
  app.show_notes(
      "[url=https://example.org/notes]Source[/url] [url=javascript:alert(1)]Script[/url] "
      "[url=file:///etc/passwd]File[/url] <a href=\"file:///x\">raw</a>");
  auto* label = notes(app).findChild<markup_label*>("NotesText");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textFormat(), Qt::RichText);
  EXPECT_EQ(label->text().count("<a href"), 1) << label->text().toStdString();
  EXPECT_TRUE(label->text().contains("&lt;a href"));
  // Emitting the signal directly skips the rendered text, so this tests the handler's own filter:
  // the script and file addresses must be dropped there too, although the page never offered them
  // as links.
  emit label->linkActivated("https://example.org/notes");
  emit label->linkActivated("javascript:alert(1)");
  emit label->linkActivated("file:///etc/passwd");
  EXPECT_EQ(opened, QStringList{"https://example.org/notes"});
  // A failed hand-off leaves the page as it was.
  pages->link_opener = [](const QString&) { return QStringLiteral("refused"); };
  emit label->linkActivated("https://example.org/notes");
  EXPECT_TRUE(notes(app).isVisible());
}

TEST(notes_pages, the_guide_says_what_goes_online_and_claims_no_more) {
  // The guide is lowered once so that the phrases below match whatever their capitals. The section
  // headings further down are compared with the original text, capitals included.
  const QString guide = notes_pages::GUIDE.toLower();
  EXPECT_FALSE(guide.contains("telemetry"));
  EXPECT_FALSE(guide.contains("no cloud"));
  EXPECT_TRUE(guide.contains("stay on this device"));
  EXPECT_TRUE(guide.contains("ai"));
  EXPECT_TRUE(guide.contains("release check"));
  EXPECT_TRUE(guide.contains("turned off"));
  for (const char* section : {"[b]Explore[/b]", "[b]Studios[/b]", "[b]Scope[/b]", "[b]Local data[/b]"})
    EXPECT_TRUE(notes_pages::GUIDE.contains(section)) << section;
}

TEST(notes_pages, guide_to_library_and_back_and_a_close_dissolves_the_chain) {
  auto f = game();
  world_app& app = *f.app;
  app.show_guide();
  // The dialog's OK button serves as Back, and it is visible only when there is a page to return
  // to.
  EXPECT_FALSE(notes(app).ok_button()->isVisible()) << "no Back on a page opened by itself";
  ASSERT_NE(notes(app).close_control(), nullptr);
  EXPECT_TRUE(notes(app).close_control()->isVisible());

  // The guide's button hides the notes and opens the library with a Back link to the guide. Back
  // reverses this, and the guide must return with its single button and its normal size.
  qobject_cast<QPushButton*>(guide_buttons(app).front())->click();
  EXPECT_FALSE(notes(app).isVisible());
  ASSERT_TRUE(library(app).isVisible());
  EXPECT_TRUE(library(app).ok_button()->isVisible());
  EXPECT_EQ(library(app).ok_button()->text(), "Back");
  library(app).ok_button()->click();
  f.frame();
  EXPECT_FALSE(library(app).isVisible());
  ASSERT_TRUE(notes(app).isVisible());
  EXPECT_EQ(page_of(app), notes_pages::GUIDE);
  EXPECT_EQ(guide_buttons(app).size(), 1);
  EXPECT_EQ(notes(app).size(), QSize(notes_pages::WIDTH, notes_pages::HEIGHT));

  // The library's close control instead: nothing reopens, and the library by itself has no Back.
  qobject_cast<QPushButton*>(guide_buttons(app).front())->click();
  // Closing, unlike Back, ends the chain. The library is then opened by itself to show that no
  // link from the earlier visit is left over.
  library(app).close_control()->click();
  f.frame();
  EXPECT_FALSE(library(app).isVisible());
  EXPECT_FALSE(notes(app).isVisible());
  app.show_library();
  EXPECT_FALSE(library(app).ok_button()->isVisible());
  library(app).cancel();

  // From the library to the scope page: no way back to the library from there.
  app.show_guide();
  qobject_cast<QPushButton*>(guide_buttons(app).front())->click();
  // The library is open here with a link back to the guide. Moving on to the scope page must drop
  // that link, or the library would still offer Back when it is next opened alone.
  library(app).findChild<QPushButton*>("LibraryScope")->click();
  f.frame();
  EXPECT_FALSE(library(app).isVisible());
  ASSERT_TRUE(notes(app).isVisible());
  EXPECT_EQ(page_of(app), notes_pages::scope_page());
  EXPECT_FALSE(notes(app).ok_button()->isVisible());
  notes(app).close_control()->click();
  f.frame();
  EXPECT_FALSE(notes(app).isVisible());
  EXPECT_FALSE(library(app).isVisible());
  app.show_library();
  EXPECT_FALSE(library(app).ok_button()->isVisible()) << "the library's Back link went with the scope page";
}

TEST(notes_pages, the_scope_page_lists_every_roadmap_topic_in_order) {
  const QString page = notes_pages::scope_page();
  EXPECT_TRUE(page.startsWith("[font_size=25]Vantorel · complete scope[/font_size]"));
  int at = 0;
  for (const exhibit_registry::scope_category& category : exhibit_registry::SCOPE) {
    // Each search starts where the last match was found, so an entry that is out of order is not
    // found and gives -1. The ASSERT must stop the test then, because indexOf takes a negative
    // start as counted from the end of the text.
    at = page.indexOf("\n[b]" + category.category + "[/b]\n", at);
    ASSERT_GE(at, 0) << category.category.toStdString();
    for (const QString& topic : category.topics) {
      // The closing line break keeps a topic from matching a longer one that begins with the same
      // words.
      at = page.indexOf("• " + topic + "\n", at);
      ASSERT_GE(at, 0) << topic.toStdString();
    }
  }
  EXPECT_TRUE(page.contains("inverters"));
}

TEST(notes_pages, keys_open_the_pages_which_then_hold_the_key_map_back) {
  auto f = game();
  world_app& app = *f.app;
  press(app, Qt::Key_G);
  ASSERT_TRUE(notes(app).isVisible());
  EXPECT_EQ(page_of(app), notes_pages::GUIDE);
  // A number key must do nothing while a dialog is open: the activity stays "hub". The same is
  // checked with the library below.
  press(app, Qt::Key_3);
  EXPECT_EQ(app.activity, "hub");
  notes(app).cancel();
  // The mouse is captured first, so that the check below can show that opening the library
  // releases it.
  app.view->explorer->capture(true);
  press(app, Qt::Key_L);
  EXPECT_TRUE(library(app).isVisible());
  EXPECT_FALSE(app.view->explorer->is_captured());
  press(app, Qt::Key_3);
  EXPECT_EQ(app.activity, "hub");
}

TEST(notes_pages, on_the_touch_layout_both_dialogs_open_at_nine_tenths_of_the_window) {
  auto f = game(true);
  world_app& app = *f.app;
  // QSize scales both sides and rounds them to whole pixels; a window of 1280 by 720 would give
  // 1152 by 648.
  const QSize expected = app.size() * 0.9;
  app.show_guide();
  EXPECT_EQ(notes(app).size(), expected);
  notes(app).cancel();
  app.show_library();
  EXPECT_EQ(library(app).size(), expected);
  // Everything in them keeps the touch layout's sizes.
  for (QAbstractButton* b : library(app).findChildren<QAbstractButton*>()) {
    // Hidden buttons are skipped, as their height says nothing about what can be touched.
    if (b->isVisible()) {
      EXPECT_GE(b->height(), world_app::MIN_TOUCH_BUTTON_HEIGHT) << b->text().toStdString();
    }
  }
}

// The library: live search through the registry, the rows of a match, no-match, entering a
// studio from it, a studio still in development, and the scope button.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "app/panel_kit.h"
#include "models/exhibit_registry.h"
#include "reading_fixture.h"

using namespace reading_test;

namespace {

// The three rows of one registry record, as the library shows them.
QStringList record_rows(const QString& id) {
  // The expected rows are read from the registry at the time of the call, so a change to a
  // record's wording needs no change here, and a record registered by a test works too. The last
  // entry has the brackets that rows_of puts round a button's text.
  const QVariantMap r = exhibit_registry::get_project(id);
  return {r.value("name").toString() + " · " + r.value("category").toString(),
          r.value("status").toString() + " · " + r.value("model_type").toString() + "\n" +
              r.value("description").toString(),
          "[" + panel_kit::literal("Enter " + r.value("name").toString()) + "]"};
}

// A single row rather than a list, since the button is expected once, after the matches or the
// no-match text.
QString scope_row() { return "[" + panel_kit::literal(studio_library::SCOPE_BUTTON) + "]"; }

// The missions' not-available notice as the library sees it.
class missions_stand_in : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // Titles in the order of the calls. The test compares the whole list, so a second notice for the
  // same click would fail it.
  QStringList shown;
  // This class adds nothing to QObject that the controller could know by type, so the call arrives
  // by name through the meta-object. The name and the one QString argument are therefore part of
  // the contract. The Q_OBJECT above is also why the .moc file is included at the end.
  Q_INVOKABLE void show_unavailable(const QString& title) { shown << title; }
};

}  // namespace

TEST(studio_library, typing_searches_the_registry_live) {
  auto f = game();
  world_app& app = *f.app;
  // The dialog is never opened in this test: the search field and its rows work while the library
  // is still hidden.
  QLineEdit* search = library_of(app).library_search;
  EXPECT_EQ(search->placeholderText(), studio_library::PLACEHOLDER);
  struct row {
    QString typed;
    QStringList ids;
  };
  // "kirchhoff" in capitals with spaces round it must find the same record, so the search ignores
  // case and outer blanks. "solar" finds two, and their order counts because whole lists are
  // compared.
  const row rows[] = {
      {"kirchhoff", {"circuit"}},
      {"  KIRCHHOFF ", {"circuit"}},
      {"solar", {"solar", "orbits"}},
      {"zzz-nothing", {}},
  };
  for (const row& r : rows) {
    // keyClicks types into what is already there. Without the clear, the second row would search
    // for both words run together.
    search->clear();
    QTest::keyClicks(search, r.typed);
    f.frame();
    QStringList expected;
    for (const QString& id : r.ids) expected += record_rows(id);
    // With no match exactly two rows stay, the message and the scope button.
    if (r.ids.isEmpty()) expected << studio_library::NO_MATCH;
    expected << scope_row();
    EXPECT_EQ(rows_of(app), expected) << r.typed.toStdString();
  }
  // A blank search lists the registry in its order.
  search->clear();
  f.frame();
  const QStringList all = rows_of(app);
  // Three rows for each built-in record and one for the scope button. It is a lower bound because
  // records registered at run time can add rows of their own.
  ASSERT_GE(all.size(), 3 * exhibit_registry::EXHIBITS.size() + 1);
  // Record i takes rows 3i to 3i + 2, so the second record is compared with rows 3, 4 and 5.
  for (int i = 0; i < exhibit_registry::EXHIBITS.size(); ++i)
    EXPECT_EQ(all.mid(3 * i, 3), record_rows(exhibit_registry::EXHIBITS[i].id));
  EXPECT_EQ(all.back(), scope_row());
}

TEST(studio_library, the_search_and_list_stay_between_openings) {
  auto f = game();
  world_app& app = *f.app;
  app.show_library();
  EXPECT_EQ(library(app).title(), studio_library::TITLE);
  EXPECT_EQ(library(app).size(), QSize(studio_library::WIDTH, studio_library::HEIGHT));
  EXPECT_EQ(QApplication::focusWidget(), library_of(app).library_search);
  QTest::keyClicks(library_of(app).library_search, "heart");
  // Cancelling closes the dialog but must leave the typed text and its matches for the next
  // opening.
  library(app).cancel();
  app.show_library();
  EXPECT_EQ(library_of(app).library_search->text(), "heart");
  EXPECT_EQ(rows_of(app), record_rows("heart") << scope_row());
}

TEST(studio_library, enter_opens_the_studio_and_closes_the_library) {
  auto f = game();
  world_app& app = *f.app;
  app.show_library();
  QTest::keyClicks(library_of(app).library_search, "kirchhoff");
  // A studio's button is found by its object name, "Open_" followed by the record's id, and not by
  // its wording.
  library(app).findChild<QPushButton*>("Open_circuit")->click();
  f.frame();
  EXPECT_FALSE(library(app).isVisible());
  EXPECT_EQ(app.activity, "circuit");
  EXPECT_FALSE(app.return_location.isEmpty()) << "leaving the hub from the library remembers it";
}

TEST(studio_library, a_studio_in_development_leads_to_the_not_available_notice) {
  // Starting from a complete record keeps every field that this test doesn't care about filled in.
  // The id and the tag are invented words, so searching for the tag finds this record alone.
  QVariantMap record = exhibit_registry::get_project("gravity");
  record["id"] = "test_wave_tank";
  record["name"] = "Wave tank";
  record["tags"] = "zzwavetank";
  record["status"] = "In development";
  record["scene_path"] = exhibit_registry::SHARED_SCENE;
  // An empty string means the record was accepted; the assert stops here because the rest relies
  // on it being in the registry.
  ASSERT_EQ(exhibit_registry::register_project(record), "");

  auto f = game();
  world_app& app = *f.app;
  auto* missions = new missions_stand_in(&app);
  app.guided_missions = missions;
  app.show_library();
  QTest::keyClicks(library_of(app).library_search, "zzwavetank");
  const QStringList rows = rows_of(app);
  // Title, details, button and scope button. The assert also guards the index 2 below.
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[2], "[" + panel_kit::literal(studio_library::DEVELOPMENT_BUTTON) + "]");
  library(app).findChild<QPushButton*>("Open_test_wave_tank")->click();
  EXPECT_FALSE(library(app).isVisible());
  EXPECT_EQ(missions->shown, QStringList{"Wave tank"});
  EXPECT_EQ(app.activity, "hub");

  // Without the missions the toast says so.
  app.guided_missions = nullptr;
  // Nothing is typed this time: the search still holds "zzwavetank" from the first opening, so the
  // button is there to click.
  app.show_library();
  library(app).findChild<QPushButton*>("Open_test_wave_tank")->click();
  f.frame();
  EXPECT_TRUE(app.toast->text().startsWith("Wave tank is under development"));
}

#include "studio_library_test.moc"

// The controller at run time: the hover-prompt rule by activity and layout, the per-frame
// dispatch, the selection label, and the size and label conventions of its makers.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/desktop_shortcuts.h"
#include "app/header_bar.h"
#include "app/navigation_menu.h"
#include "controller_fixture.h"
#include "engine/ui/ui_marks.h"

using controller_test::fixture;
using controller_test::recording_host;

// The handler is called directly, with the activity written straight into the field, so the
// outcome depends on the rule alone and no studio has to be entered. In the hub the desktop layout
// passes the prompt through, while the touch layout swaps it for its own walking hint.
TEST(world_app_hover, prompt_reaches_the_toast_only_in_the_hub) {
  struct row {
    const char* name;
    bool mobile;
    const char* activity;
    QString expected;  // empty: the toast keeps its text
  };
  const row rows[] = {
      {"desktop hub", false, "hub", "Press T to talk"},
      {"desktop studio", false, "heart", ""},
      {"desktop galaxy", false, "galaxy", ""},
      {"touch hub (the view starts walking)", true, "hub", world_app::TOUCH_WALK_HINT},
      {"touch studio", true, "gears", ""},
  };
  for (const row& r : rows) {
    fixture f({.mobile = r.mobile});
    f.app->activity = r.activity;
    // A known text replaces the start notice, so an unchanged toast shows that the handler wrote
    // nothing.
    f.app->toast->setText("before");
    f.app->on_hover_changed("Press T to talk");
    EXPECT_EQ(f.app->toast->text(), r.expected.isEmpty() ? QString("before") : r.expected)
        << r.name;
  }
}

TEST(world_app_hover, a_prompt_of_several_lines_stays_on_the_one_toast_line) {
  fixture f;
  f.app->activity = "hub";
  // The line break turns into the separator the text already uses, and the two spaces after 05
  // stay, so only the break is rewritten.
  f.app->on_hover_changed("05  CHEMISTRY\nNONLIVING MATTER · [Click / E] Enter studio");
  EXPECT_EQ(f.app->toast->text(), "05  CHEMISTRY · NONLIVING MATTER · [Click / E] Enter studio");
}

TEST(world_app_frame, dispatch_by_activity) {
  struct row {
    const char* activity;
    QStringList calls;
  };
  const row rows[] = {
      {"hub", {}},
      {"gears", {"gear_lab"}},
      {"heart", {"intro"}},
      {"robotics", {"intro"}},
  };
  for (const row& r : rows) {
    recording_host host;
    fixture f({.host = &host});
    // Starting the controller has already recorded enter:hub; without this clear it would stand in
    // front of the calls made by the frame.
    host.calls.clear();
    f.app->activity = r.activity;
    f.frame();
    EXPECT_EQ(host.calls, r.calls) << r.activity;
  }
}

TEST(world_app_frame, an_open_external_studio_runs_itself) {
  recording_host host;
  fixture f({.host = &host});
  host.calls.clear();
  f.app->activity = "galaxy";
  auto* studio = new QWidget(f.app.get());
  f.app->external_studio = studio;
  // While the member points at a live widget, the frame step hands nothing to the host.
  f.frame();
  EXPECT_TRUE(host.calls.isEmpty());
  delete studio;  // freed: the weak member lets the frame step go on
  f.app->activity = "heart";
  f.frame();
  EXPECT_EQ(host.calls, QStringList({"intro"}));
}

TEST(world_app_selection, selection_label_shows_title_and_explanation) {
  fixture f;
  f.app->on_object_selected("Driver gear", "Turns the driven gear.");  // no label: nothing
  auto* label = f.app->text("", 16, f.app->panel);
  f.app->selection = label;
  f.app->on_object_selected("Driver gear", "Turns the driven gear.");
  EXPECT_EQ(label->text(), "Driver gear\nTurns the driven gear.");
}

TEST(world_app_makers, text_and_buttons_keep_the_minimum_sizes) {
  for (bool mobile : {false, true}) {
    fixture f({.mobile = mobile});
    // Requests below the minimum are raised and larger ones are kept: 12 becomes 18 on touch and
    // 16 on the desktop, while 30 stays 30 on both.
    const int min_text = mobile ? 18 : 16;
    const int min_button = mobile ? 72 : 42;
    EXPECT_EQ(f.app->text("small", 12)->font().pixelSize(), min_text);
    EXPECT_EQ(f.app->text("big", 30)->font().pixelSize(), 30);
    EXPECT_EQ(f.app->toast->font().pixelSize(), min_text) << "size 15 raised to the minimum";
    // Plain text format makes Qt show the tags as typed characters instead of reading them as
    // markup.
    QLabel* plain = f.app->text("<b>not bold</b>");
    EXPECT_EQ(plain->textFormat(), Qt::PlainText);
    // findChildren searches the whole tree, so buttons in nested rows, hidden ones included, are
    // held to the minimums too.
    for (QPushButton* b : f.app->findChildren<QPushButton*>()) {
      EXPECT_GE(b->minimumHeight(), min_button) << b->objectName().toStdString();
      EXPECT_GE(b->font().pixelSize(), min_text) << b->objectName().toStdString();
    }
  }
}

TEST(world_app_makers, key_hints_of_navigation_labels_survive_the_access_keys) {
  fixture f;
  f.app->shortcuts->refresh();
  auto* areas = f.app->mobile_top->findChild<QPushButton*>("HeaderAreas");
  auto* map = f.app->mobile_top->findChild<QPushButton*>("HeaderMap");
  EXPECT_EQ(areas->text(), "Areas [O]");
  EXPECT_EQ(map->text(), "Map [M]");
  EXPECT_EQ(f.app->walk_toggle->text(), "View [V]");
  // An empty mark means refresh() gave this button no access key, which the unchanged label alone
  // would not prove.
  EXPECT_TRUE(ui_marks::text(f.app->walk_toggle, ui_marks::ACCESS_KEY).isEmpty());
  // An enabled header button without such a hint gets an Alt key.
  auto* settings = f.app->mobile_top->findChild<QPushButton*>("HeaderSettings");
  f.app->shortcuts->refresh();
  EXPECT_TRUE(settings->isEnabled());
  // Only the prefix is compared, which leaves refresh() free to pick the letter.
  EXPECT_TRUE(settings->text().startsWith("Settings [Alt+")) << settings->text().toStdString();
  settings->click();
  EXPECT_TRUE(f.app->settings_dialog->isVisible());
}

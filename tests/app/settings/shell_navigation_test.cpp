// The controller's navigation shortcuts through the real controller, director and world view:
// the touch menu's numbers (mobile_navigation) and entries, the museum and campus teleports
// behind H, C and Home, the VR status behind B (Escape hides it), and the header's navigation
// labels with their key hints on the desktop and without them on the touch layout.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include "app/header_bar.h"
#include "app/input_router.h"
#include "app/navigation_menu.h"
#include "app/vr_status_overlay.h"
#include "settings_fixture.h"
#include "world/player_body.h"
#include "world/world_navigation.h"
#include "world/world_view.h"

using namespace settings_test;

namespace {

void press(world_app& app, int key) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : app.window();
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &down);
  QApplication::sendEvent(target, &up);
  controller_test::fixture::settle();
}

QVector3D where(const world_app& app) { return app.view->explorer->global_position(); }

QVector3D place(const QString& id) {
  for (const travel_place& p : world_navigation::PLACES)
    if (p.id == id) return p.position;
  return {};
}

bool near(const QVector3D& a, const QVector3D& b) { return (a - b).length() < 0.05f; }

// What each number of the touch menu did, read off the game.
struct navigation_row {
  int id;
  const char* name;
  std::function<bool(const world_app&)> happened;
};

TEST(shell_navigation, each_touch_menu_number_reaches_its_target) {
  const navigation_row rows[] = {
      {0, "museum", [](const world_app& a) { return near(where(a), place("museum")); }},
      {1, "campus doors", [](const world_app& a) { return near(where(a), place("doors")); }},
      {3, "character camera", [](const world_app& a) { return a.view->view_mode == 1; }},
      {4, "Settings", [](const world_app& a) { return a.settings_dialog->isVisible(); }},
      {5, "Account", [](const world_app& a) { return a.account_dialog->isVisible(); }},
      {6, "area views", [](const world_app& a) { return world_navigation::of(a)->is_open(); }},
      {7, "map", [](const world_app& a) { return world_navigation::of(a)->is_open(); }},
      {12, "task card",
       [](const world_app& a) {
         const auto* task = a.findChild<const QWidget*>(QStringLiteral("TaskDialog"));
         return task && task->isVisible();
       }},
  };
  for (const navigation_row& r : rows) {
    SCOPED_TRACE(r.name);
    auto f = game(true);
    world_app& app = *f.app;
    // Start somewhere else, in the first person.
    app.view->teleport_player(QVector3D(5.0f, 0.0f, 30.0f));
    ASSERT_EQ(app.view->view_mode, 0);
    app.mobile_navigation(r.id);
    f.frame();
    EXPECT_TRUE(r.happened(app));
  }
  // An unknown number does nothing; without the missions' task card, 12 says so.
  auto f = game(true);
  world_app& app = *f.app;
  const QVector3D before = where(app);
  app.mobile_navigation(2);
  EXPECT_EQ(where(app), before);
  pages(app).services.open_task = nullptr;
  app.mobile_navigation(12);
  EXPECT_EQ(app.toast->text(), "The task card is not available yet.");
}

TEST(shell_navigation, the_touch_menu_entries_in_order_and_the_teleports_from_a_studio) {
  auto f = game(true);
  world_app& app = *f.app;
  EXPECT_EQ(app.mobile_menu->entry_texts(),
            QStringList({"Museum entrance", "Outdoor campus", "Character camera", "Account", "Task",
                         "Area views", "Map / teleport", "Settings"}));
  for (const QString& entry : app.mobile_menu->entry_texts())
    EXPECT_TRUE(app.mobile_menu->entry(entry)->isEnabled()) << entry.toStdString();
  // From a studio, each teleport brings the player back into the hub at its place.
  for (const auto& [entry, id] : {std::pair<QString, QString>{"Outdoor campus", "doors"}, {"Museum entrance", "museum"}}) {
    app.enter_activity("gravity");
    ASSERT_EQ(app.activity, "gravity");
    app.mobile_menu->entry(entry)->trigger();
    f.frame();
    EXPECT_EQ(app.activity, "hub") << entry.toStdString();
    EXPECT_TRUE(near(where(app), place(id))) << entry.toStdString();
    EXPECT_TRUE(app.return_location.isEmpty()) << "no stale way back";
  }
}

TEST(shell_navigation, h_c_and_home_teleport_and_b_shows_the_vr_status) {
  auto f = game();
  world_app& app = *f.app;
  press(app, Qt::Key_C);
  EXPECT_TRUE(near(where(app), place("doors")));
  press(app, Qt::Key_H);
  EXPECT_TRUE(near(where(app), place("museum")));
  app.view->teleport_player(QVector3D(5.0f, 0.0f, 30.0f));
  ASSERT_TRUE(app.view->walk_mode);
  press(app, Qt::Key_Home);
  EXPECT_TRUE(near(where(app), place("museum"))) << "Home while walking in the hub";
  // H works from a studio too.
  app.enter_activity("orbits");
  press(app, Qt::Key_H);
  EXPECT_EQ(app.activity, "hub");
  EXPECT_TRUE(near(where(app), place("museum")));

  press(app, Qt::Key_B);
  ASSERT_NE(app.vr_status_overlay, nullptr);
  auto* overlay = qobject_cast<vr_status_overlay*>(app.vr_status_overlay.data());
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(overlay->geometry(), app.rect()) << "it covers the window";
  EXPECT_EQ(overlay->panel()->size(), QSize(760, 340));
  EXPECT_TRUE(app.input->state().vr_status);
  // While it shows, keys do nothing but Escape, which hides it.
  press(app, Qt::Key_C);
  EXPECT_TRUE(near(where(app), place("museum")));
  press(app, Qt::Key_Escape);
  EXPECT_FALSE(overlay->isVisible());
  // It keeps its layout when the window changes.
  app.show_vr_status();
  app.resize(700, 400);
  controller_test::fixture::settle();
  EXPECT_EQ(overlay->geometry(), app.rect());
  EXPECT_EQ(overlay->panel()->size(), QSize(652, 340));
}

TEST(shell_navigation, b_does_nothing_on_the_touch_layout_and_the_overlay_fits_it) {
  auto f = game(true);
  world_app& app = *f.app;
  press(app, Qt::Key_B);
  EXPECT_EQ(app.vr_status_overlay, nullptr);
  app.show_vr_status();
  auto* overlay = qobject_cast<vr_status_overlay*>(app.vr_status_overlay.data());
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->panel()->size(), QSize(640, 420));
  EXPECT_EQ(overlay->close_button()->minimumSize(), QSize(112, 64));
  EXPECT_EQ(overlay->close_button()->toolTip(), "Close to game");
}

TEST(shell_navigation, header_labels_carry_key_hints_only_on_the_desktop) {
  struct row {
    const char* name;
    QString desktop, touch;
  };
  const row rows[] = {
      {"HeaderAreas", "Areas [O]", "Areas"},
      {"HeaderMap", "Map [M]", "Map"},
      {"WalkToggle", "View [V]", "View"},
      {"HeaderAccount", "Account", "Account"},
      {"HeaderSettings", "Settings", "Settings"},
  };
  auto desktop = game(false);
  auto touch = game(true);
  for (const row& r : rows) {
    EXPECT_EQ(desktop.app->mobile_top->findChild<QPushButton*>(r.name)->text(), r.desktop) << r.name;
    EXPECT_EQ(touch.app->mobile_top->findChild<QPushButton*>(r.name)->text(), r.touch) << r.name;
    EXPECT_TRUE(desktop.app->mobile_top->findChild<QPushButton*>(r.name)->isEnabled()) << r.name;
  }
  // So does the Settings' guide button.
  EXPECT_EQ(pages(*desktop.app).button("Guide [G]")->text(), "Guide [G]");
  EXPECT_EQ(pages(*touch.app).button("Guide [G]")->text(), "Guide");
  EXPECT_EQ(desktop.app->navigation_label("Guide", "G"), "Guide [G]");
  EXPECT_EQ(touch.app->navigation_label("Guide", "G"), "Guide");
  EXPECT_EQ(desktop.app->navigation_label("Character camera", "Home"), "Character camera [Home]");
}

}  // namespace

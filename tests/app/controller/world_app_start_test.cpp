// The start sequence: which nodes exist, in which order, with which names; the models; the
// frame-rate cap; the touch layout and the immersive build.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>

#include "app/desktop_shortcuts.h"
#include "app/fade_cover.h"
#include "app/header_bar.h"
#include "app/heading_label.h"
#include "app/navigation_menu.h"
#include "app/side_panel.h"
#include "app/telemetry_box.h"
#include "app/toast_bar.h"
#include "app/ui_theme.h"
#include "controller_fixture.h"
#include "engine/ui/modal_dialog.h"
#include "models/plant_model.h"

using controller_test::fixture;
using controller_test::options;

namespace {

// Lists direct children only, in the order Qt keeps them. That is creation order until a widget is
// raised or lowered, which moves it within the list, so for widgets the result also tells the
// stacking. Objects without a name, such as a plain layout, are skipped.
QStringList child_names(const QObject* parent) {
  QStringList names;
  for (const QObject* c : parent->children()) {
    if (!c->objectName().isEmpty()) names << c->objectName();
  }
  return names;
}

// `names` appear in `all` in this order (others may sit between them).
bool in_order(const QStringList& all, const QStringList& names) {
  // Starting at -1 makes the first search begin at index 0, and each later one begins just after
  // the previous hit. With all = {A, B, C}, the names {A, C} are found at 0 and 2 and pass; {C, A}
  // finds C at 2, searches for A from 3 and fails. A name given twice needs two hits, and an empty
  // list of names passes.
  int at = -1;
  for (const QString& n : names) {
    const int found = int(all.indexOf(n, at + 1));
    if (found < 0) return false;
    at = found;
  }
  return true;
}

}  // namespace

TEST(world_app_start, desktop_layers_are_children_in_start_order) {
  fixture f;
  const QStringList names = child_names(f.app.get());
  // Other named children may sit between these, so adding a layer does not break the test, but
  // swapping two of them does.
  EXPECT_TRUE(in_order(names, {"HeaderBar", "Transport", "Crosshair", "Telemetry", "Sidebar",
                               "BottomBar", "Details", "TransitionCover", "SessionAutosave",
                               "DesktopShortcuts"}))
      << names.join(", ").toStdString();
  // Touch-only nodes are absent on the desktop.
  EXPECT_FALSE(names.contains("NavigationMenu"));
  EXPECT_FALSE(names.contains("ReturnToMuseum"));

  // Members point at those nodes.
  EXPECT_EQ(f.app->mobile_top->objectName(), "HeaderBar");
  // These compare pointers: each member has to be the very widget inside its container, not a
  // second one that looks the same, or text written through the member would not show up in the
  // container.
  EXPECT_EQ(f.app->readout_box, f.app->telemetry->column());
  EXPECT_EQ(f.app->panel, f.app->sidebar->column());
  EXPECT_EQ(f.app->toast, f.app->mobile_bottom->toast());
  EXPECT_EQ(f.app->shortcuts->objectName(), desktop_shortcuts::NODE_NAME);
  EXPECT_EQ(f.app->shortcuts->parent(), f.app.get());
  EXPECT_FALSE(f.app->shortcuts->own_timer()) << "driven by the frame step";
  EXPECT_EQ(f.app->activity, "hub");
  EXPECT_TRUE(ui_theme::has_theme(f.app.get()));

  // The notes dialog: titled, its size set, closed until something shows it.
  ASSERT_NE(f.app->details, nullptr);
  EXPECT_EQ(f.app->details->title(), "Science notes & exhibit guide");
  EXPECT_EQ(f.app->details->size(), QSize(740, 570));
  EXPECT_FALSE(f.app->details->is_open());
  f.app->details->popup_centered();
  EXPECT_TRUE(f.app->details->is_open());
  // Opening must not let the dialog shrink or grow to fit its content, so the size is read once
  // more after the popup.
  EXPECT_EQ(f.app->details->size(), QSize(740, 570));
}

TEST(world_app_start, header_row_holds_logo_heading_and_buttons_in_order) {
  fixture f;
  QWidget* row = f.app->mobile_top->findChild<QWidget*>(header_bar::ROW_NAME);
  ASSERT_NE(row, nullptr);
  // Unlike the layer test, this is an exact match: one more named child in the row, or one in
  // another place, fails it.
  EXPECT_EQ(child_names(row), QStringList({"BrandLogo", "Heading", "HeaderTask", "HeaderAreas",
                                           "HeaderMap", "WalkToggle", "HeaderAccount"}));
  // Settings sits at the end of the header, outside the row.
  auto* settings = f.app->mobile_top->findChild<QPushButton*>("HeaderSettings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->parentWidget(), f.app->mobile_top);
  EXPECT_GT(settings->geometry().left(), row->geometry().left());

  auto* logo = row->findChild<QLabel*>("BrandLogo");
  EXPECT_EQ(logo->size(), QSize(48, 48));
  EXPECT_EQ(logo->toolTip(), "Vantorel - Interactive Science & Engineering Simulator");
  EXPECT_FALSE(logo->pixmap().isNull()) << "the packaged brand image";

  EXPECT_EQ(f.app->heading->text(), "VANTOREL");
  EXPECT_EQ(f.app->heading->font().pixelSize(), 23);
  EXPECT_FALSE(f.app->heading->wordWrap());
  // The heading is neither wrapped nor trimmed on the desktop; the touch layout turns trimming on
  // and uses a smaller font.
  EXPECT_FALSE(f.app->heading->trimmed());

  struct expected {
    const char* name;
    const char* label;
    const char* tooltip;
  };
  const expected rows[] = {
      {"HeaderTask", "Task", ""},
      {"HeaderAreas", "Areas [O]",
       "Inspect museum, rooftop, grounds and mountain layouts without moving your character"},
      {"HeaderMap", "Map [M]", "Open the map and teleport to a place"},
      {"WalkToggle", "View [V]",
       "Character camera (V): first person or third person. Areas (O) inspects layouts; Map (M) "
       "teleports."},
  };
  for (const expected& e : rows) {
    auto* b = row->findChild<QPushButton*>(e.name);
    ASSERT_NE(b, nullptr) << e.name;
    EXPECT_EQ(b->text(), e.label) << e.name;
    // The empty tooltip of HeaderTask is an expectation as well: that button must have none.
    EXPECT_EQ(b->toolTip(), e.tooltip) << e.name;
  }
  EXPECT_FALSE(f.app->walk_toggle->icon().isNull()) << "the eye icon";
}

TEST(world_app_start, twelve_models_in_their_order_all_paused) {
  fixture f;
  EXPECT_EQ(f.app->model_ids(), world_app::MODEL_ORDER);
  // The list is spelled out in addition to the constant, because comparing with MODEL_ORDER alone
  // would still pass if the constant itself were changed.
  EXPECT_EQ(f.app->model_ids(),
            QStringList({"gears", "gravity", "orbits", "heart", "molecules", "solar", "circuit",
                         "plants", "biology_lab", "robotics", "aeronautics", "earth_science"}));
  EXPECT_EQ(f.app->model_for("gears"), f.app->model) << "the gear model held since creation";
  for (const auto& [id, m] : f.app->models) {
    ASSERT_NE(m, nullptr) << id.toStdString();
    EXPECT_TRUE(m->paused) << id.toStdString();
    // Exactly zero, not nearly: a model that had been stepped even once before its studio opened
    // would show here.
    EXPECT_EQ(m->elapsed, 0.0) << id.toStdString();
  }
  // The biology lab has a plant model of its own.
  auto plants = f.app->model_for("plants");
  auto lab = f.app->model_for("biology_lab");
  // Both are plant models but separate objects, so running or changing one leaves the state of the
  // other alone.
  EXPECT_NE(plants, lab);
  EXPECT_NE(dynamic_cast<plant_model*>(plants.get()), nullptr);
  EXPECT_NE(dynamic_cast<plant_model*>(lab.get()), nullptr);
  // An id without a model gives null, so callers have to check before they use the result. The
  // galaxy is an activity but has no entry among the models.
  EXPECT_EQ(f.app->model_for("galaxy"), nullptr);
}

// The launch flag decides, not the build flag alone: with both set the cap is 0, with only the
// build flag it is the desktop's 60.
TEST(world_app_start, frame_rate_cap_by_layout_and_build) {
  struct row {
    const char* name;
    options o;
    int cap;
  };
  const row rows[] = {
      {"desktop", {}, 60},
      {"touch", {.mobile = true}, 30},
      {"immersive", {.immersive_build = true, .launch_immersive_vr = true}, 0},
      // The immersive build whose headset did not start runs in normal mode.
      {"immersive without VR", {.immersive_build = true}, 60},
  };
  for (const row& r : rows) {
    fixture f(r.o);
    EXPECT_EQ(f.app->frame_rate_cap(), r.cap) << r.name;
    // The controller's answer and the loop's setting are read separately, since a correct answer
    // that was not handed to the loop would change nothing at run time.
    EXPECT_EQ(f.loop->max_fps(), r.cap) << r.name;
  }
}

TEST(world_app_start, layers_start_hidden_or_shown_as_they_should) {
  fixture f;
  EXPECT_FALSE(f.app->crosshair->isVisible());
  EXPECT_EQ(f.app->crosshair->text(), "+");
  EXPECT_TRUE(f.app->crosshair->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_TRUE(f.app->telemetry->testAttribute(Qt::WA_TransparentForMouseEvents));
  // In Qt a widget is visible only if its ancestors are too, so this also shows that the window
  // itself is up and that the hidden layers here are hidden by themselves.
  EXPECT_TRUE(f.app->mobile_top->isVisible());
  // Studio layers wait, empty and hidden, for the first studio.
  EXPECT_FALSE(f.app->transport->isVisible());
  EXPECT_FALSE(f.app->sidebar->isVisible());
  EXPECT_FALSE(f.app->telemetry->isVisible());
  EXPECT_EQ(f.app->toast->text(), world_app::FIRST_TOAST);
  EXPECT_EQ(f.app->transition_cover->alpha(), 0.0);
  // At alpha 0 the cover cannot be seen but still spans the window, so without this attribute it
  // would take the mouse input meant for the widgets beneath it.
  EXPECT_TRUE(f.app->transition_cover->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(f.app->transition_cover->geometry(), f.app->rect());
  // Above everything created before it; only the session record keeper (not a widget) comes
  // between it and the access keys.
  EXPECT_EQ(f.app->children().indexOf(f.app->transition_cover),
            f.app->children().indexOf(f.app->session_autosave) - 1);
  EXPECT_EQ(f.app->children().indexOf(f.app->session_autosave),
            f.app->children().indexOf(f.app->shortcuts) - 1);
  // The transport row and the side panel start 12 px below the header.
  const int below = f.app->mobile_top->geometry().bottom() + 1 + world_app::HEADER_GAP;
  // QRect::bottom() is the last row inside the rectangle, hence the added 1. A header at y 0 with
  // a height of 60 has its bottom at 59, and the layers start at 59 + 1 + 12 = 72.
  EXPECT_EQ(f.app->transport->y(), below);
  EXPECT_EQ(f.app->sidebar->y(), below);
  // right() is the last column inside, so width - 13 leaves a margin of 12 px: in a window 1280
  // wide it is 1267, and columns 1268 to 1279 stay free.
  EXPECT_EQ(f.app->sidebar->geometry().right(), f.app->width() - 13);
  EXPECT_EQ(f.app->panel->layout()->spacing(), side_panel::COLUMN_SPACING);
}

TEST(world_app_start, touch_layout_hides_the_header_and_offers_the_menu) {
  fixture f({.mobile = true});
  EXPECT_TRUE(f.app->mobile_ui);
  EXPECT_FALSE(f.app->mobile_top->isVisible());
  // isHidden() reads each button's own state. isVisible() would be false for all of them merely
  // because the header around them is hidden, and would prove nothing about the buttons.
  for (QAbstractButton* b : f.app->mobile_top->row()->findChildren<QAbstractButton*>())
    EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
  EXPECT_EQ(f.app->heading->font().pixelSize(), 20);
  EXPECT_TRUE(f.app->heading->trimmed());
  // Navigation labels lose their key hint on the touch layout.
  EXPECT_EQ(f.app->mobile_top->findChild<QPushButton*>("HeaderAreas")->text(), "Areas");
  EXPECT_EQ(f.app->walk_toggle->text(), "View");

  ASSERT_NE(f.app->mobile_menu, nullptr);
  EXPECT_EQ(f.app->mobile_menu->objectName(), "NavigationMenu");
  EXPECT_EQ(f.app->mobile_menu->text(), "Menu");
  EXPECT_EQ(f.app->mobile_menu->size(), QSize(112, 72));
  EXPECT_EQ(f.app->mobile_menu->geometry().right(), f.app->width() - 13) << "top right";
  EXPECT_EQ(f.app->mobile_menu->y(), 12);
  EXPECT_TRUE(f.app->mobile_menu->isVisible());
  EXPECT_EQ(f.app->mobile_menu->entry_texts(),
            QStringList({"Museum entrance", "Outdoor campus", "Character camera", "Account", "Task",
                         "Area views", "Map / teleport", "Settings"}));

  ASSERT_NE(f.app->mobile_back, nullptr);
  EXPECT_EQ(f.app->mobile_back->objectName(), "ReturnToMuseum");
  EXPECT_EQ(f.app->mobile_back->text(), "←");
  EXPECT_EQ(f.app->mobile_back->toolTip(), "Return to where you entered from");
  EXPECT_EQ(f.app->mobile_back->size(), QSize(64, 72));
  EXPECT_EQ(f.app->mobile_back->pos(), QPoint(12, 12)) << "top left";
  EXPECT_FALSE(f.app->mobile_back->isVisible());

  // No desktop access keys on the touch layout.
  EXPECT_EQ(f.app->shortcuts, nullptr);
  // The search goes beyond the null member: it would also find an object that was created but not
  // stored.
  EXPECT_EQ(f.app->findChild<desktop_shortcuts*>(), nullptr);
}

TEST(world_app_start, touch_menu_and_back_button_scale_with_the_canvas) {
  fixture f({.mobile = true});
  f.app->resize(1920, 1080);
  fixture::settle();
  // At scale 2 the sizes, margins and fonts double: the menu grows from 112 x 72 to 224 x 144, its
  // margin from 12 to 24, its left edge lands at 1920 - 24 - 224 = 1672, and the 18 px text
  // becomes 36 px.
  EXPECT_DOUBLE_EQ(f.app->canvas().scale, 2.0);
  EXPECT_EQ(f.app->mobile_menu->geometry(), QRect(1920 - 24 - 224, 24, 224, 144));
  EXPECT_EQ(f.app->mobile_back->geometry(), QRect(24, 24, 128, 144));
  EXPECT_EQ(f.app->mobile_menu->font().pixelSize(), 36);
  EXPECT_EQ(f.app->toast->font().pixelSize(), 36);
}

TEST(world_app_start, touch_menu_entries_open_the_settings_pages_and_go_back) {
  controller_test::recording_host host;
  fixture f({.mobile = true, .host = &host});
  f.app->mobile_menu->entry("Account")->trigger();
  EXPECT_TRUE(f.app->account_dialog->isVisible());
  f.app->mobile_menu->entry("Settings")->trigger();
  EXPECT_TRUE(f.app->settings_dialog->isVisible());
  // The back button is hidden in the hub, but click() needs a button to be enabled, not visible,
  // so its connection can be tried without entering a studio.
  f.app->mobile_back->click();
  EXPECT_EQ(host.calls.last(), "return");
}

TEST(world_app_start, start_enters_the_hub_and_shows_the_start_notice) {
  controller_test::recording_host host;
  fixture f({.startup_notice = "VR is not available here.", .host = &host});
  // The fixture has already run the start, so the one recorded call comes from there.
  EXPECT_EQ(host.calls, QStringList({"enter:hub"}));
  EXPECT_EQ(f.app->toast->text(), "VR is not available here.");
  // A second start does nothing.
  f.app->start();
  EXPECT_EQ(host.calls.size(), 1);
}

TEST(world_app_start, immersive_build_hides_the_2d_layers) {
  struct row {
    bool feature;
    QStringList calls;
  };
  // The feature flag adds a second step: the hub is entered first in both cases, and the biology
  // lab follows only when the flag is set.
  for (const row& r : {row{false, {"enter:hub"}}, row{true, {"enter:hub", "enter:biology_lab"}}}) {
    controller_test::recording_host host;
    fixture f({.immersive_build = true,
               .immersive_vr_feature = r.feature,
               .launch_immersive_vr = true,
               .host = &host});
    // The casts bring the different widget classes to one pointer type, which the braced list
    // needs. The header and the bottom bar matter most here, since the other four layers start
    // hidden in a normal build as well.
    for (QWidget* layer :
         {static_cast<QWidget*>(f.app->mobile_top), f.app->transport,
          static_cast<QWidget*>(f.app->crosshair), static_cast<QWidget*>(f.app->telemetry),
          static_cast<QWidget*>(f.app->sidebar), static_cast<QWidget*>(f.app->mobile_bottom)})
      EXPECT_FALSE(layer->isVisible()) << layer->objectName().toStdString();
    EXPECT_EQ(f.loop->max_fps(), 0);
    EXPECT_EQ(host.calls, r.calls);
  }
}

TEST(world_app_start, an_immersive_build_without_its_headset_shows_why_in_normal_mode) {
  // The reason would sit unread in a hidden toast bar: the layers stay, the cap too.
  controller_test::recording_host host;
  // launch_immersive_vr is left at its default, and that alone keeps the layers and the cap of
  // normal mode. The feature flag is set on purpose, to show that it does not lead into the
  // biology lab by itself.
  fixture f({.immersive_build = true,
             .immersive_vr_feature = true,
             .startup_notice = "OpenXR did not initialize.",
             .host = &host});
  EXPECT_TRUE(f.app->mobile_top->isVisible());
  EXPECT_TRUE(f.app->mobile_bottom->isVisible());
  EXPECT_EQ(f.app->toast->text(), "OpenXR did not initialize.");
  EXPECT_EQ(f.loop->max_fps(), 60);
  EXPECT_EQ(host.calls, QStringList({"enter:hub"}));
}

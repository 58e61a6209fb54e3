// The touch layout on the real controller (offscreen): the move pad's axis, the action panel,
// the per-frame update, and the layout from 800 x 480 to 2560 x 1440.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/mobile_layout.h"
#include "app/navigation_menu.h"
#include "app/side_panel.h"
#include "app/telemetry_box.h"
#include "app/toast_bar.h"
#include "app/touch_layer.h"
#include "app/touch_pad.h"
#include "controller_fixture.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/pinch_gesture.h"
#include "engine/ui/ui_marks.h"
#include "world/explorer.h"
#include "world/explorer_player_link.h"
#include "world/world_view.h"

using namespace controller_test;

namespace {

// qobject_cast gives null when touch_controls holds nothing or an object of another type, so a
// null result means there is no touch layer to test.
touch_layer* layer_of(world_app& app) { return qobject_cast<touch_layer*>(app.touch_controls.data()); }

explorer* player_of(world_app& app) { return explorer_player_link::explorer_of(app.view->explorer); }

// A rectangle of `w` in the controller's coordinates.
QRect in_app(QWidget* w, world_app& app) { return QRect(w->mapTo(&app, QPoint()), w->size()); }

}  // namespace

// axis_for needs no widget, so the table runs without a fixture. The offset is divided by 56, a
// length below about 0.12 becomes zero, and a length over 1 is scaled back to 1. For (100, 100)
// that is 1.786 on each axis, length 2.525, hence 0.7071 each.
TEST(touch_pad, axis_table) {
  struct row {
    const char* name;
    QPointF offset;  // canvas units from the centre
    QVector2D axis;
  };
  // The limit is 0.12 x 56 = 6.72, so 6.7 falls inside and 6.8 outside. Past the dead zone the
  // axis is not rescaled to start from zero: 10 units give 10 / 56 = 0.179. Up on the screen is
  // negative y.
  const row rows[] = {
      {"6.7 units (0.12 of 56) are the dead zone", {6.7, 0}, {0, 0}},
      {"6.8 units are just outside it", {0, 6.8}, {0, 6.8f / 56}},
      {"10 units give 0.18", {10, 0}, {10.0f / 56, 0}},
      {"half way right", {28, 0}, {0.5f, 0}},
      {"full deflection at 56", {0, -56}, {0, -1}},
      {"100 units right is (1, 0)", {100, 0}, {1, 0}},
      {"a diagonal beyond the ring stays length 1", {100, 100}, {0.70710678f, 0.70710678f}},
  };
  for (const row& r : rows) {
    const QVector2D a = touch_pad::axis_for(r.offset);
    EXPECT_NEAR(a.x(), r.axis.x(), 1e-5f) << r.name;
    EXPECT_NEAR(a.y(), r.axis.y(), 1e-5f) << r.name;
  }
}

TEST(touch_pad, one_finger_drives_it_and_its_lift_lets_go) {
  fixture f({.mobile = true});
  touch_layer* layer = layer_of(*f.app);
  ASSERT_NE(layer, nullptr);
  touch_pad* pad = layer->pad;
  ASSERT_EQ(pad->objectName(), "MovePad");
  ASSERT_TRUE(pad->isVisible()) << "the hub starts walking";
  explorer* player = player_of(*f.app);
  QSignalSpy axes(pad, &touch_pad::axis_changed);
  QPointingDevice* device = QTest::createTouchDevice();
  const QPoint centre = pad->rect().center();
  // Widget pixels for 56 canvas units. The cast drops any fraction, so a press can land slightly
  // short of full deflection, and the checks at this distance allow 0.02.
  const int full = int(56 * pad->unit());
  // The event goes out when the temporary sequence is destroyed at the end of the statement, so
  // the pad's state can be read on the next line. The pad keeps the id of the finger that drives
  // it, 4 here, and holds -1 when there is none.
  QTest::touchEvent(pad, device).press(4, centre + QPoint(full, 0));
  EXPECT_EQ(pad->finger, 4);
  EXPECT_NEAR(pad->axis.x(), 1.0f, 0.02f);
  EXPECT_NEAR(player->touch_axis.x(), 1.0f, 0.02f) << "the axis is the player's";
  // Dragged past the ring, the finger still drives the pad, at full deflection.
  QTest::touchEvent(pad, device).move(4, centre + QPoint(full * 2, 0));
  EXPECT_NEAR(pad->axis.x(), 1.0f, 1e-4f);
  // A second finger on the pad changes nothing; the driver's drag does.
  QTest::touchEvent(pad, device).stationary(4).press(5, centre + QPoint(0, full));
  EXPECT_EQ(pad->finger, 4);
  // Had finger 5 taken over, its position straight below the centre would have turned the axis to
  // (0, 1).
  EXPECT_NEAR(pad->axis.x(), 1.0f, 0.02f);
  QTest::touchEvent(pad, device).move(4, centre + QPoint(0, -full)).stationary(5);
  EXPECT_NEAR(pad->axis.y(), -1.0f, 0.02f);
  QTest::touchEvent(pad, device).stationary(4).release(5, centre);
  EXPECT_EQ(pad->finger, 4) << "the other finger's lift leaves the driver";
  QTest::touchEvent(pad, device).release(4, centre + QPoint(0, -full));
  EXPECT_EQ(pad->finger, -1);
  EXPECT_EQ(pad->axis, QVector2D());
  EXPECT_EQ(player->touch_axis, QVector2D());
  // Three changes are certain: the press, the driver's move upwards and the lift. The drag past
  // the ring may add one, depending on how much the cast to int cut off.
  EXPECT_GE(axes.count(), 3);
  // The mouse stands in for a finger on a desktop run with "--mobile-ui".
  QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, centre + QPoint(0, full));
  EXPECT_EQ(pad->finger, touch_pad::MOUSE_FINGER);
  EXPECT_NEAR(player->touch_axis.y(), 1.0f, 0.02f);
  QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, centre + QPoint(0, full));
  EXPECT_EQ(player->touch_axis, QVector2D());
  // Sitting down lets go of a held pad.
  QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, centre + QPoint(full, 0));
  // An ASSERT, because the checks after sitting down would pass without meaning if the press had
  // not taken hold.
  ASSERT_NE(pad->finger, -1);
  // No frame runs and no release is sent before the checks, so sit_at itself has to make the pad
  // let go.
  player->sit_at(player->position_now(), 0.0f);
  EXPECT_EQ(pad->finger, -1);
  EXPECT_EQ(player->touch_axis, QVector2D());
}

TEST(touch_controls, the_action_panel_is_built_as_icons) {
  fixture f({.mobile = true});
  touch_layer* layer = layer_of(*f.app);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->mobile_actions->objectName(), "ActionPanel");
  EXPECT_EQ(layer->mobile_actions->layout()->objectName(), "Actions");
  struct row {
    QPushButton* button;
    const char* tooltip;
  };
  // The third tooltip holds because the player starts in first person; the text names the view a
  // press would switch to. The first button has its tooltip even while it is hidden, as nobody is
  // seated here.
  const row rows[] = {{layer->mobile_open, "Stand up from the bench"},
                      {layer->mobile_sprint, "Toggle sprint while using the movement pad"},
                      {layer->mobile_camera, "Switch to third person"}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.tooltip);
    f.frame();
    EXPECT_TRUE(r.button->text().isEmpty());
    EXPECT_EQ(r.button->toolTip(), r.tooltip);
    EXPECT_TRUE(ui_marks::has(r.button, ui_marks::ICON_ONLY));
    EXPECT_FALSE(r.button->icon().isNull());
    // NoFocus keeps a tap from taking the keyboard focus away from the widget that has it.
    EXPECT_EQ(r.button->focusPolicy(), Qt::NoFocus);
    EXPECT_GE(r.button->minimumHeight(), touch_layer::BUTTON_SIZE);
  }
  EXPECT_TRUE(layer->mobile_sprint->isCheckable());
  // isVisibleTo asks whether the button would show if the layer did, so a layer hidden for another
  // reason cannot make this pass.
  EXPECT_FALSE(layer->mobile_zoom->isVisibleTo(layer));
}

TEST(touch_controls, what_shows_follows_the_activity_walk_mode_seat_and_dialogs) {
  fixture f({.mobile = true, .director = true});
  touch_layer* layer = layer_of(*f.app);
  explorer* player = player_of(*f.app);
  world_view* view = f.app->view;
  struct seen {
    bool layer, pad, stand, run;
  };
  // The frame comes first because visibility is brought up to date by the per-frame update.
  // isVisible also counts hidden parents, so a hidden layer makes all four values false.
  auto look = [&] {
    f.frame();
    return seen{layer->isVisible(), layer->pad->isVisible(), layer->mobile_open->isVisible(),
                layer->mobile_sprint->isVisible()};
  };
  auto expect = [](seen s, seen want, const char* name) {
    EXPECT_EQ(s.layer, want.layer) << name;
    EXPECT_EQ(s.pad, want.pad) << name;
    EXPECT_EQ(s.stand, want.stand) << name;
    EXPECT_EQ(s.run, want.run) << name;
  };
  expect(look(), {true, true, false, true}, "hub walking");

  // Both values are set straight on the player, bypassing the pad and the button. The next look is
  // called only for its frame: the toggle must pick up the run, and the area view must then clear
  // both.
  player->touch_running = true;
  player->touch_axis = QVector2D(0, -1);
  look();
  EXPECT_TRUE(layer->mobile_sprint->isChecked()) << "the toggle shows the player's run";
  view->set_walk_mode(false);
  expect(look(), {true, false, false, false}, "area view");
  EXPECT_EQ(player->touch_axis, QVector2D()) << "not walking: no axis";
  EXPECT_FALSE(player->touch_running);
  EXPECT_FALSE(layer->mobile_sprint->isChecked());
  view->set_walk_mode(true);

  player->sit_at(player->position_now(), 0.0f);
  expect(look(), {true, true, true, false}, "seated");
  layer->mobile_open->click();
  EXPECT_FALSE(player->sitting) << "Stand up stands up";
  expect(look(), {true, true, false, true}, "standing again");

  // Any open page blocks the controls and the view's two-finger gesture.
  view->pinch->finger_down(1, {0, 0});
  // The second finger makes this a pinch, so the later check for no pinching has something to end.
  // The axis is set to a non-zero value for the same reason.
  view->pinch->finger_down(2, {100, 0});
  player->touch_axis = QVector2D(1, 0);
  f.app->details->show();
  expect(look(), {false, false, false, false}, "notes open");
  EXPECT_EQ(player->touch_axis, QVector2D());
  EXPECT_FALSE(view->pinch->pinching());
  f.app->details->hide();
  expect(look(), {true, true, false, true}, "notes closed");

  f.app->enter_activity("heart");
  expect(look(), {false, false, false, false}, "studio");
  f.app->enter_activity("hub");
  expect(look(), {true, true, false, true}, "back in the hub");
}

TEST(touch_controls, run_and_camera_answer_and_focus_loss_releases_run_without_firing) {
  fixture f({.mobile = true});
  touch_layer* layer = layer_of(*f.app);
  explorer* player = player_of(*f.app);
  f.frame();
  layer->mobile_sprint->click();
  EXPECT_TRUE(player->touch_running);
  f.frame();
  EXPECT_TRUE(layer->mobile_sprint->isChecked());
  // Counting starts after the click above, so that click's own toggled signal is left out. The
  // count must stay 0 although focus_lost changes the checked state, which a plain setChecked
  // would signal.
  int toggles = 0;
  QObject::connect(layer->mobile_sprint, &QPushButton::toggled, [&] { ++toggles; });
  f.app->focus_lost();
  EXPECT_FALSE(player->touch_running);
  EXPECT_FALSE(layer->mobile_sprint->isChecked());
  EXPECT_EQ(toggles, 0);

  const bool third = player->third_person;
  layer->mobile_camera->click();
  EXPECT_NE(player->third_person, third);
  f.frame();
  EXPECT_EQ(layer->mobile_camera->toolTip(),
            player->third_person ? touch_layer::FIRST_PERSON_TOOLTIP : touch_layer::THIRD_PERSON_TOOLTIP);
}

TEST(mobile_layout, stretch_factor_table) {
  struct row {
    QSize canvas;
    int factor;
  };
  // The rows fit the longer side divided by 1280 and rounded up: 1280 gives 1, 1281 gives 2, 2560
  // gives 2 and 2561 gives 3. In portrait the height counts, as 540 x 1440 shows with 2.
  const row rows[] = {{{960, 540}, 1}, {{540, 960}, 1}, {{1280, 540}, 1}, {{1281, 540}, 2},
                      {{540, 1440}, 2}, {{2560, 540}, 2}, {{2561, 540}, 3}};
  for (const row& r : rows)
    EXPECT_EQ(mobile_layout::stretch_factor(r.canvas), r.factor) << r.canvas.width() << "x" << r.canvas.height();
}

TEST(mobile_layout, holds_from_800x480_to_2560x1440_portrait_and_landscape) {
  const QSize sizes[] = {{800, 480}, {480, 800},   {960, 540},  {540, 960},
                         {1280, 720}, {1920, 1080}, {2560, 1440}, {1440, 2560}};
  for (const QSize& size : sizes) {
    SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
    fixture f({.mobile = true, .director = true, .size = size});
    world_app& app = *f.app;
    touch_layer* layer = layer_of(app);
    f.frame();
    f.frame();
    ASSERT_EQ(app.size(), size);
    const QRect window = app.rect();
    // The canvas is 960 x 540 or 540 x 960 expanded: the view renders at factor 1 whatever the
    // pixel size.
    EXPECT_EQ(app.view->shrink_factor, 1);

    // Hub: the pad, the action buttons and the two top buttons are whole, inside the window,
    // and apart; the hint keeps clear of the controls.
    const QRect pad = in_app(layer->pad, app);
    EXPECT_EQ(pad.width(), pad.height());
    // geometry() is relative to the parent, so widgets nested in the layer are mapped to the app's
    // coordinates before they are compared.
    const QRect run = in_app(layer->mobile_sprint, app);
    const QRect camera = in_app(layer->mobile_camera, app);
    const QRect menu = app.mobile_menu->geometry();
    const QRect toast = app.mobile_bottom->geometry();
    for (const QRect& r : {pad, run, camera, menu, toast}) EXPECT_TRUE(window.contains(r)) << r.x() << "," << r.y();
    for (QPushButton* b : {layer->mobile_sprint, layer->mobile_camera}) {
      EXPECT_GE(b->width(), b->minimumSizeHint().width());
      EXPECT_GE(b->height(), b->minimumHeight());
    }
    EXPECT_FALSE(pad.intersects(run) || pad.intersects(camera) || run.intersects(camera));
    EXPECT_FALSE(toast.intersects(pad) || toast.intersects(run) || toast.intersects(camera));
    EXPECT_FALSE(menu.intersects(run) || menu.intersects(pad));
    // A mask limits a widget to its region, and touches outside it reach what lies beneath. The
    // pad must be in it and the centre left out, or the layer would swallow gestures meant for the
    // view.
    EXPECT_TRUE(layer->mask().contains(pad.center()));
    EXPECT_FALSE(layer->mask().contains(window.center())) << "the middle of the view takes touches";

    // A studio: the readings show whole, and the panels, the transport row and the hint are
    // inside the window and apart.
    app.enter_activity("solar");
    f.frame();
    f.frame();
    EXPECT_FALSE(layer->isVisible());
    app.layout_mobile();
    EXPECT_EQ(app.toast->text(), mobile_layout::STUDIO_HINT);
    const QRect transport = app.transport->geometry();
    const QRect side = app.sidebar->geometry();
    const QRect readout = app.telemetry->geometry();
    const QRect hint = app.mobile_bottom->geometry();
    const QRect back = app.mobile_back->geometry();
    for (const QRect& r : {transport, side, readout, hint, back})
      EXPECT_TRUE(window.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    // The height the readings need depends on the width the layout gave the box, so it is worked
    // out for that width and not for a preferred one.
    EXPECT_GE(readout.height(), app.telemetry->height_for(readout.width())) << "no reading is cut";
    EXPECT_FALSE(readout.intersects(side));
    EXPECT_FALSE(readout.intersects(transport));
    EXPECT_FALSE(side.intersects(transport));
    EXPECT_FALSE(hint.intersects(side) || hint.intersects(readout));
    EXPECT_FALSE(back.intersects(transport) || menu.intersects(transport));
    // A button's position is relative to the transport row, so it is compared with a rectangle of
    // the row's size at the origin, not with the row's place in the window.
    for (QPushButton* b : app.transport->findChildren<QPushButton*>())
      EXPECT_TRUE(QRect(QPoint(), transport.size()).contains(b->geometry())) << b->text().toStdString();
  }
}

TEST(mobile_layout, a_very_wide_canvas_renders_the_view_at_half_size) {
  fixture f({.mobile = true, .size = {2600, 540}});
  // The height fits the 540 base at scale 1, so the canvas keeps the window's size. 2600 / 1280
  // then rounds up to a shrink factor of 3.
  EXPECT_EQ(f.app->canvas().size, QSize(2600, 540));
  EXPECT_EQ(f.app->view->shrink_factor, 3);
  f.app->resize(1400, 540);
  fixture::settle();
  EXPECT_EQ(f.app->view->shrink_factor, 2);
  // 1400 / 1280 rounds up to 2, and the viewport is the canvas divided by that: 1400 / 2 = 700 and
  // 540 / 2 = 270.
  EXPECT_EQ(f.app->view->viewport_size, QSize(700, 270));
}

TEST(mobile_layout, the_start_notice_outlasts_the_touch_hint) {
  fixture f({.mobile = true, .startup_notice = "VR is not available here."});
  // The touch hints use this same toast, so a hint set during start-up must not replace the
  // notice.
  EXPECT_EQ(f.app->toast->text(), "VR is not available here.");
}

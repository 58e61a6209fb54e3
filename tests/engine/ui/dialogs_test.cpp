/*
 * Opens dialogs over a host widget, clicks and types at them, and checks which notices come out,
 * how often, and where the parts end up. Signal spies count the notices, and the host counts mouse
 * presses that get past the dialog's backdrop. Most tests reopen one dialog several times, so the
 * counts add up through a test. The last test covers named marks and links attached to widgets,
 * apart from their Qt properties.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/ui_marks.h"
#include "engine/ui/ui_tree.h"

namespace {

// Stands in for the 3D surface: counts the clicks that reach it.
struct counting_host : QWidget {
  int presses = 0;
  // Qt hands a press that a child widget ignores on to its parent, so this also counts clicks that
  // the backdrop lets through.
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

struct host_fixture : testing::Test {
  counting_host host;
  void SetUp() override {
    host.resize(960, 540);
    // The host must be shown, because a child of a hidden widget never counts as visible and the
    // visibility checks would fail.
    host.show();
  }
};

TEST_F(host_fixture, modal_dialog_notices_and_placement) {
  // The dialog is a local variable with a parent. It is destroyed before the fixture's host and
  // leaves the host's child list, so it is not deleted twice.
  modal_dialog d(&host, "Notes");
  QSignalSpy popup(&d, &modal_dialog::about_to_popup);
  QSignalSpy ok(&d, &modal_dialog::confirmed);
  QSignalSpy cancel(&d, &modal_dialog::cancelled);
  EXPECT_FALSE(d.is_open());

  d.popup_centered(QSize(740, 570));  // taller than the host: capped
  EXPECT_EQ(popup.count(), 1);
  EXPECT_TRUE(d.is_open());
  EXPECT_LE(d.height(), 540);
  // QRect::center rounds down: 0 to 959 gives 479. A panel 740 wide placed at 110 spans 110 to 849
  // and gives 479 too.
  EXPECT_EQ(d.geometry().center().x(), QRect(0, 0, 960, 540).center().x());
  // The backdrop is found by its object name, so renaming it breaks this lookup and the one in the
  // freeing test.
  auto* backdrop = host.findChild<QWidget*>("modal_backdrop");
  ASSERT_TRUE(backdrop);
  EXPECT_TRUE(backdrop->isVisible());
  EXPECT_EQ(backdrop->geometry(), QRect(0, 0, 960, 540));
  // The backdrop swallows the click: the host sees no press, and the dialog neither closes nor
  // cancels.
  QTest::mouseClick(backdrop, Qt::LeftButton, {}, QPoint(5, 5));  // outside the panel
  EXPECT_EQ(host.presses, 0);
  EXPECT_TRUE(d.is_open());
  host.resize(800, 400);  // the panel follows the host
  EXPECT_EQ(backdrop->geometry(), QRect(0, 0, 800, 400));
  EXPECT_LE(d.height(), 400);

  QTest::mouseClick(d.ok_button(), Qt::LeftButton);
  EXPECT_EQ(ok.count(), 1);
  EXPECT_EQ(cancel.count(), 0);
  EXPECT_FALSE(d.is_open());
  EXPECT_FALSE(backdrop->isVisible());

  d.popup_centered();
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_EQ(cancel.count(), 1);
  EXPECT_EQ(ok.count(), 1);

  d.popup_centered();
  d.hide_dialog();  // no notice
  // The sum is still the one confirm and one cancel from before, so hide_dialog closed without
  // either notice.
  EXPECT_EQ(cancel.count() + ok.count(), 2);
  d.cancel();  // closed already: nothing
  EXPECT_EQ(cancel.count(), 1);
}

TEST_F(host_fixture, confirmation_dialog_buttons_are_enumerable) {
  confirmation_dialog d(&host, "Reset?");
  QSignalSpy ok(&d, &modal_dialog::confirmed);
  QSignalSpy cancel(&d, &modal_dialog::cancelled);
  QSignalSpy action(&d, &modal_dialog::custom_action);
  QPushButton* extra = d.add_button("Details", "details");
  const auto own = d.own_buttons();
  ASSERT_EQ(own.size(), 3);
  // An added button goes in front of the built-in pair, and the ok button stays last.
  EXPECT_EQ(own[0], extra);
  EXPECT_EQ(own[1], d.cancel_button());
  EXPECT_EQ(own[2], d.ok_button());
  // The whole-tree walk finds them too, before any button added later to the host.
  auto* later = new QPushButton("Later", &host);
  const auto all = ui_tree::buttons(&host);
  EXPECT_TRUE(all.contains(d.ok_button()));
  EXPECT_TRUE(all.contains(d.cancel_button()));
  EXPECT_EQ(all.last(), later);

  d.popup_centered();
  EXPECT_TRUE(ui_tree::visible_on_screen(d.cancel_button()));
  // A custom button sends the name it was added with and leaves the dialog open; closing it is up
  // to whoever handles the notice.
  QTest::mouseClick(extra, Qt::LeftButton);
  EXPECT_EQ(action.count(), 1);
  EXPECT_EQ(action[0][0].toString(), "details");
  EXPECT_TRUE(d.is_open());
  QTest::mouseClick(d.cancel_button(), Qt::LeftButton);
  EXPECT_EQ(cancel.count(), 1);
  EXPECT_EQ(ok.count(), 0);
  EXPECT_FALSE(ui_tree::visible_on_screen(d.cancel_button()));
}

TEST_F(host_fixture, close_control_and_leading_widgets_are_not_own_buttons) {
  modal_dialog d(&host, "Library");
  QSignalSpy ok(&d, &modal_dialog::confirmed);
  QSignalSpy cancel(&d, &modal_dialog::cancelled);
  EXPECT_EQ(d.close_control(), nullptr);
  QToolButton* close = d.show_close_control(QIcon());
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(d.show_close_control(QIcon()), close) << "one control, however often shown";
  EXPECT_EQ(close->toolButtonStyle(), Qt::ToolButtonIconOnly);
  auto* leading = new QPushButton("Open searchable library");
  d.add_leading_widget(leading);
  QPushButton* extra = d.add_button("Details", "details");
  // The leading widget is a QPushButton as well, so the list cannot be a plain search by type: it
  // has to leave that one out.
  EXPECT_EQ(d.own_buttons(), (QList<QPushButton*>{extra, d.ok_button()}));

  // Positions are compared only after the popup, since a layout places its widgets when the dialog
  // is shown.
  d.popup_centered(QSize(600, 400));
  // The leading widget sits left of the dialog's own buttons, in their row.
  EXPECT_LT(leading->geometry().right(), extra->geometry().left());
  EXPECT_EQ(leading->geometry().center().y(), d.ok_button()->geometry().center().y());
  // The close control acts as a cancel, not as a silent hide.
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(d.is_open());
  EXPECT_EQ(cancel.count(), 1);
  EXPECT_EQ(ok.count(), 0);
  // Freeing the leading widget takes it out of the row.
  delete leading;
  d.popup_centered();
  EXPECT_EQ(d.own_buttons().size(), 2);
}

TEST_F(host_fixture, freeing_a_dialog_frees_its_backdrop) {
  auto* d = new modal_dialog(&host);
  d->popup_centered(QSize(200, 100));
  delete d;
  // No event loop runs between the delete and this check, so the backdrop has to go at once; a
  // deleteLater would still leave it to be found.
  EXPECT_EQ(host.findChild<QWidget*>("modal_backdrop"), nullptr);
}

TEST(ui_marks, marks_are_kept_apart_from_properties) {
  QPushButton b("Apply");
  ui_marks::set(&b, "text", "mark value");
  EXPECT_EQ(b.text(), "Apply");  // a mark never changes a real property
  EXPECT_EQ(ui_marks::get(&b, "text").toString(), "mark value");
  // A mark set without a value reads as true.
  ui_marks::set(&b, ui_marks::ICON_ONLY);
  EXPECT_TRUE(ui_marks::has(&b, "icon_only"));
  EXPECT_TRUE(ui_marks::get(&b, "icon_only").toBool());
  // The names come back sorted: "text" was set first but is listed second.
  EXPECT_EQ(ui_marks::names(&b), (QStringList{"icon_only", "text"}));
  ui_marks::remove(&b, "text");
  EXPECT_FALSE(ui_marks::has(&b, "text"));
  EXPECT_EQ(ui_marks::get(&b, "text", 7).toInt(), 7);

  auto* target = new QWidget;
  ui_marks::set_link(&b, ui_marks::PREVIOUS_MENU, target);
  EXPECT_EQ(ui_marks::link(&b, "previous_menu"), target);
  delete target;  // a link never dangles
  // The mark outlives its target, so has() cannot tell whether the widget still exists; link()
  // can, by returning null. It also gives null for a mark that holds no widget.
  EXPECT_TRUE(ui_marks::has(&b, "previous_menu"));
  EXPECT_EQ(ui_marks::link(&b, "previous_menu"), nullptr);
  EXPECT_EQ(ui_marks::link(&b, "icon_only"), nullptr);
}

}  // namespace

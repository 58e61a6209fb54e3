/*
 * Checks how dialogs opened from one another form a chain, and how that chain is walked back or
 * dissolved. open() hides the parent, shows the child through a callback and stores the parent in
 * the child's PREVIOUS_MENU mark, while the child's OK button turns into "Back". That button
 * brings the parent back, whereas rejecting the dialog clears the links of the whole chain. The
 * return is put off to the end of the frame, so the tests end a frame before they look at the
 * outcome.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "app/menu_history.h"
#include "engine/ui/ui_marks.h"
#include "ui_test_support.h"

namespace marks = ui_marks;

namespace {

class menu_history_test : public testing::Test {
protected:
  void SetUp() override {
    owner.resize(800, 600);
    owner.show();
    guide = ui_test::make_dialog(&owner, "Guide");
    library = ui_test::make_dialog(&owner, "Library");
    guide->resize(420, 300);
    library->resize(500, 360);
  }

  // Opens `child` from `parent` the way the game's screens do.
  static void open_from(QDialog* parent, QDialog* child) {
    menu_history::open(parent, child, [child] { child->show(); });
  }

  QWidget owner;
  QDialog* guide = nullptr;
  QDialog* library = nullptr;
};

}  // namespace

TEST_F(menu_history_test, configure_marks_once_and_hides_ok) {
  menu_history::configure(guide);
  EXPECT_TRUE(marks::has(guide, marks::MENU_NAVIGATION));
  // isVisible() would be false anyway while the dialog is closed, so isHidden() asks for the
  // button's own state.
  EXPECT_TRUE(ui_test::ok_of(guide)->isHidden());
  // Shown on its own (not opened from another), it keeps its OK hidden.
  guide->show();
  EXPECT_TRUE(ui_test::ok_of(guide)->isHidden());
  // A second configure connects nothing more: Back still reopens just once.
  menu_history::configure(guide);
  EXPECT_TRUE(marks::has(guide, marks::MENU_NAVIGATION));
}

TEST_F(menu_history_test, back_reopens_the_earlier_dialog_at_its_size) {
  guide->show();
  open_from(guide, library);
  EXPECT_FALSE(guide->isVisible());
  ASSERT_TRUE(library->isVisible());
  QAbstractButton* back = ui_test::ok_of(library);
  EXPECT_TRUE(back->isVisible());
  EXPECT_EQ(back->text(), "Back");
  EXPECT_EQ(marks::text(back, marks::ACCESS_BASE_LABEL), "Back");
  EXPECT_EQ(marks::text(back, marks::ACCESS_LAST_LABEL), "Back");
  EXPECT_EQ(marks::link(library, marks::PREVIOUS_MENU), guide);

  back->click();
  EXPECT_FALSE(library->isVisible());
  EXPECT_FALSE(guide->isVisible()) << "the return waits for the end of the frame";
  ui_test::end_frame();
  EXPECT_TRUE(guide->isVisible());
  EXPECT_EQ(guide->size(), QSize(420, 300));
  // Going back uses up the link and hides the button again, so no "Back" without a target is left
  // behind.
  EXPECT_FALSE(marks::has(library, marks::PREVIOUS_MENU));
  EXPECT_TRUE(ui_test::ok_of(library)->isHidden());
  EXPECT_TRUE(ui_test::ok_of(guide)->isHidden()) << "the guide was not opened from another";
}

TEST_F(menu_history_test, closing_any_other_way_dissolves_the_whole_chain) {
  QDialog* settings = ui_test::make_dialog(&owner, "Settings");
  settings->show();
  open_from(settings, guide);
  open_from(guide, library);
  library->reject();  // the close control or Escape
  // Ending the frame gives a deferred return its chance to run; only then does a hidden parent
  // prove that none was pending.
  ui_test::end_frame();
  EXPECT_FALSE(library->isVisible());
  EXPECT_FALSE(guide->isVisible());
  EXPECT_FALSE(settings->isVisible());
  for (QDialog* d : {settings, guide, library}) EXPECT_FALSE(marks::has(d, marks::PREVIOUS_MENU));
}

TEST_F(menu_history_test, a_middle_dialog_shows_back_again_when_reopened) {
  QDialog* settings = ui_test::make_dialog(&owner, "Settings");
  settings->show();
  open_from(settings, guide);
  open_from(guide, library);
  // Uses up only the link from library to guide. The one from guide to settings stays, so the
  // guide shows "Back" again.
  ui_test::ok_of(library)->click();
  ui_test::end_frame();
  ASSERT_TRUE(guide->isVisible());
  EXPECT_TRUE(ui_test::ok_of(guide)->isVisible()) << "the guide still leads back to settings";
  ui_test::ok_of(guide)->click();
  ui_test::end_frame();
  EXPECT_TRUE(settings->isVisible());
}

TEST_F(menu_history_test, back_to_a_freed_dialog_just_closes) {
  guide->show();
  open_from(guide, library);
  // The destructor takes the dialog out of owner's child list, so owner will not delete it a
  // second time.
  delete guide;
  guide = nullptr;
  // The link reads as null once its target is freed, so "Back" has nothing to reopen and only
  // closes the library and removes the mark.
  EXPECT_EQ(marks::link(library, marks::PREVIOUS_MENU), nullptr);
  ui_test::ok_of(library)->click();
  ui_test::end_frame();
  EXPECT_FALSE(library->isVisible());
  EXPECT_FALSE(marks::has(library, marks::PREVIOUS_MENU));
}

TEST_F(menu_history_test, go_back_waits_while_the_dialog_is_still_shown) {
  guide->show();
  open_from(guide, library);
  // Called while the library is still open, it neither shows the guide at once nor drops the link,
  // which a later close still needs.
  menu_history::go_back(library);
  EXPECT_FALSE(guide->isVisible());
  EXPECT_EQ(marks::link(library, marks::PREVIOUS_MENU), guide);
}

// Opening back and forth makes the links loop; closing must still end and dissolve them.
TEST_F(menu_history_test, a_chain_that_loops_back_is_still_cleared) {
  guide->show();
  open_from(guide, library);
  open_from(library, guide);
  ASSERT_EQ(marks::link(guide, marks::PREVIOUS_MENU), library);
  ASSERT_EQ(marks::link(library, marks::PREVIOUS_MENU), guide);
  // The links now run from guide to library and back to guide. A walk that ended only at a missing
  // link would circle forever if it left the links in place.
  guide->reject();
  ui_test::end_frame();
  EXPECT_FALSE(marks::has(guide, marks::PREVIOUS_MENU));
  EXPECT_FALSE(marks::has(library, marks::PREVIOUS_MENU));
  EXPECT_FALSE(guide->isVisible());
  EXPECT_FALSE(library->isVisible());
}

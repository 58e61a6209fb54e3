/*
 * Checks how buttons below a root widget get Alt key combinations and how the bracketed hint stays
 * in step with the label. Keys are given out in tree order by refresh(), which process() also
 * triggers when its countdown ends. A pass leaves out buttons that are hidden, disabled or behind
 * an open in-window dialog, and the keys of later buttons move up. Text, shortcut and marks must
 * agree after a pass, so the tests compare them side by side. One test switches the object's own
 * timer on; the others drive the passes by hand.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QElapsedTimer>
#include <QTest>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/desktop_shortcuts.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/ui_marks.h"
#include "ui_test_support.h"

namespace marks = ui_marks;

namespace {

class desktop_shortcuts_test : public testing::Test {
protected:
  void SetUp() override {
    keys = new desktop_shortcuts(&root);
    keys->set_own_timer(false);
    root.resize(600, 400);
    root.show();
  }

  // The explicit show() matters: a child added to a parent that is already visible stays hidden,
  // and hidden buttons get no key.
  QPushButton* add(const QString& label) {
    auto* b = new QPushButton(label, &root);
    b->show();
    return b;
  }

  QWidget root;
  // Owned by root as its child, so no teardown is needed.
  desktop_shortcuts* keys = nullptr;
};

}  // namespace

TEST(desktop_shortcuts_keys, hints_and_key_combinations_by_index) {
  struct row {
    int index;
    const char* hint;
    QKeySequence key;
  };
  // Each modifier group holds 35 keys, the digits 1 to 9 and then A to Z. Index 46 is 35 + 11, and
  // position 11 is two past A at position 9, hence Alt+Shift+C. Three groups cover 0 to 104; from
  // 105 on, both the hint and the key are empty.
  const row rows[] = {
      {0, "Alt+1", QKeySequence(Qt::ALT | Qt::Key_1)},
      {8, "Alt+9", QKeySequence(Qt::ALT | Qt::Key_9)},
      {9, "Alt+A", QKeySequence(Qt::ALT | Qt::Key_A)},
      {34, "Alt+Z", QKeySequence(Qt::ALT | Qt::Key_Z)},
      {35, "Alt+Shift+1", QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_1)},
      {46, "Alt+Shift+C", QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_C)},
      {70, "Alt+Ctrl+Shift+1", QKeySequence(Qt::ALT | Qt::CTRL | Qt::SHIFT | Qt::Key_1)},
      {104, "Alt+Ctrl+Shift+Z", QKeySequence(Qt::ALT | Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
      {105, "", QKeySequence()},
  };
  for (const row& r : rows) {
    EXPECT_EQ(desktop_shortcuts::hint_for_index(r.index), QString(r.hint)) << r.index;
    EXPECT_EQ(desktop_shortcuts::key_for_index(r.index), r.key) << r.index;
  }
}

TEST_F(desktop_shortcuts_test, is_named_and_keys_follow_the_tree_order) {
  EXPECT_EQ(root.findChild<desktop_shortcuts*>("DesktopShortcuts"), keys);
  QPushButton* a = add("Settings");
  // The nested button sits between a and c in the tree. Its Alt+2 shows that the walk finishes one
  // child's subtree before going on to the next sibling.
  auto* inner = new QWidget(&root);
  auto* layout = new QVBoxLayout(inner);
  auto* b = new QPushButton("Account", inner);
  layout->addWidget(b);
  inner->show();
  QPushButton* c = add("Apply & reset");
  keys->refresh();
  EXPECT_EQ(a->text(), "Settings [Alt+1]");
  EXPECT_EQ(b->text(), "Account [Alt+2]");
  EXPECT_EQ(c->text(), "Apply & reset [Alt+3]");
  EXPECT_EQ(marks::text(c, marks::ACCESS_BASE_LABEL), "Apply & reset");
  EXPECT_EQ(marks::text(c, marks::ACCESS_LAST_LABEL), "Apply & reset [Alt+3]");
  EXPECT_EQ(marks::text(c, marks::ACCESS_KEY), "Alt+3");
  // The label's "&" would make Qt set a mnemonic; the assigned key wins.
  EXPECT_EQ(c->shortcut(), QKeySequence(Qt::ALT | Qt::Key_3));
  keys->refresh();
  EXPECT_EQ(c->text(), "Apply & reset [Alt+3]") << "a second pass changes nothing";
}

// Many buttons: modifiers step up, and no two buttons ever share a key.
TEST_F(desktop_shortcuts_test, no_two_buttons_share_a_key_when_keys_run_out) {
  QList<QPushButton*> buttons;
  for (int i = 0; i < 110; ++i) buttons << add(QString("Item %1").arg(i + 1));
  keys->refresh();
  EXPECT_EQ(buttons[35]->text(), "Item 36 [Alt+Shift+1]");
  EXPECT_EQ(buttons[70]->text(), "Item 71 [Alt+Ctrl+Shift+1]");
  EXPECT_EQ(buttons[104]->text(), "Item 105 [Alt+Ctrl+Shift+Z]");
  QSet<QString> seen;
  for (int i = 0; i < 105; ++i) {
    // Compares the real shortcuts and not just the hints: Qt reports a sequence shared by two
    // active buttons as ambiguous and then clicks neither.
    const QString key = buttons[i]->shortcut().toString();
    EXPECT_FALSE(key.isEmpty());
    EXPECT_FALSE(seen.contains(key)) << key.toStdString();
    seen.insert(key);
  }
  // With 105 keys for 110 buttons, the last five keep a bare label and carry neither a shortcut
  // nor a key mark.
  for (int i = 105; i < 110; ++i) {
    EXPECT_EQ(buttons[i]->text(), QString("Item %1").arg(i + 1));
    EXPECT_TRUE(buttons[i]->shortcut().isEmpty());
    EXPECT_FALSE(marks::has(buttons[i], marks::ACCESS_KEY));
  }
  // Hiding one of the first buttons frees a key for the first one left out.
  buttons[0]->hide();
  // Every remaining button moves up one place, so "Item 106" takes index 104, the last key.
  keys->refresh();
  EXPECT_EQ(buttons[105]->text(), "Item 106 [Alt+Ctrl+Shift+Z]");
  EXPECT_EQ(buttons[0]->text(), "Item 1");
}

TEST_F(desktop_shortcuts_test, passes_over_global_hints_empty_labels_and_other_kinds) {
  QPushButton* global = add("Guide [G]");
  QPushButton* home = add("Go home [Home]");
  QPushButton* empty = add("");
  auto* link = new QCommandLinkButton("Open the page", &root);
  link->show();
  auto* picture = new QToolButton(&root);
  picture->setText("Picture");
  picture->show();
  auto* check = new QCheckBox("Subtitles", &root);
  check->show();
  QPushButton* guide = add("Guide");
  keys->refresh();
  EXPECT_EQ(global->text(), "Guide [G]");
  EXPECT_EQ(home->text(), "Go home [Home]");
  EXPECT_EQ(empty->text(), "");
  EXPECT_EQ(link->text(), "Open the page");
  EXPECT_EQ(picture->text(), "Picture");
  // Five buttons come earlier in the tree, yet the first key is still free: a button that is
  // passed over uses up no index.
  EXPECT_EQ(check->text(), "Subtitles [Alt+1]") << "check boxes count as buttons";
  EXPECT_EQ(guide->text(), "Guide [Alt+2]");
}

TEST_F(desktop_shortcuts_test, disabling_removes_the_hint_and_shifts_later_keys) {
  QPushButton* run = add("Run");
  QPushButton* step = add("Step");
  keys->process(0.05);  // the first frame refreshes
  ASSERT_EQ(run->text(), "Run [Alt+1]");
  ASSERT_EQ(step->text(), "Step [Alt+2]");
  run->setEnabled(false);
  keys->process(0.1);
  EXPECT_EQ(run->text(), "Run [Alt+1]") << "not yet: the countdown has 0.2 s";
  // Completes the 0.2 s. The same pass takes Alt+1 from the disabled button and gives it to the
  // next one, so the two never hold it together after a refresh.
  keys->process(0.1);
  EXPECT_EQ(run->text(), "Run");
  EXPECT_TRUE(run->shortcut().isEmpty());
  EXPECT_FALSE(marks::has(run, marks::ACCESS_KEY));
  EXPECT_EQ(step->text(), "Step [Alt+1]");
  EXPECT_EQ(step->shortcut(), QKeySequence(Qt::ALT | Qt::Key_1));
}

TEST_F(desktop_shortcuts_test, buttons_of_hidden_windows_get_no_key) {
  QDialog* dialog = ui_test::make_dialog(&root, "Notes");
  QPushButton* before = add("Save");
  keys->refresh();
  EXPECT_EQ(ui_test::ok_of(dialog)->text(), "OK") << "dialog not shown";
  EXPECT_EQ(before->text(), "Save [Alt+1]");
  dialog->show();
  keys->refresh();
  EXPECT_EQ(ui_test::ok_of(dialog)->text(), "OK [Alt+1]") << "a dialog's own button is included";
  // The button in the parent window keeps a key while this separate dialog is shown; an open
  // modal_dialog would take it away.
  EXPECT_EQ(before->text(), "Save [Alt+2]") << "keys follow the tree, the dialog came first";
}

TEST_F(desktop_shortcuts_test, set_label_keeps_the_hint_and_other_code_sets_a_new_base) {
  QPushButton* a = add("One");
  QPushButton* b = add("Two");
  QPushButton* run = add("Run");
  keys->refresh();
  ASSERT_EQ(run->text(), "Run [Alt+3]");
  desktop_shortcuts::set_label(run, "Pause");
  EXPECT_EQ(run->text(), "Pause [Alt+3]");
  // QAbstractButton::setText() replaces the shortcut with the mnemonic of the new text, here none,
  // so set_label() has to put the key back.
  EXPECT_EQ(run->shortcut(), QKeySequence(Qt::ALT | Qt::Key_3));
  EXPECT_EQ(marks::text(run, marks::ACCESS_BASE_LABEL), "Pause");
  keys->refresh();
  EXPECT_EQ(run->text(), "Pause [Alt+3]");

  // Without a key: the bare label.
  auto* lone = new QPushButton("Hidden");
  desktop_shortcuts::set_label(lone, "Still hidden");
  EXPECT_EQ(lone->text(), "Still hidden");
  delete lone;

  // A label set directly becomes the new base at the next refresh.
  b->setText("Deux");
  keys->refresh();
  EXPECT_EQ(b->text(), "Deux [Alt+2]");
  EXPECT_EQ(a->text(), "One [Alt+1]");
}

TEST_F(desktop_shortcuts_test, own_timer_gives_out_keys_without_frames) {
  QPushButton* b = add("Map");
  keys->set_own_timer(true);
  // The timer needs a running event loop, so frames are ended until the label changes. After 3 s
  // the loop gives up, and a timer that never fires shows as a failed comparison and not as a
  // hang.
  QElapsedTimer waited;
  waited.start();
  while (b->text() == "Map" && waited.elapsed() < 3000) ui_test::end_frame();
  EXPECT_EQ(b->text(), "Map [Alt+1]");
}

// While an in-window dialog is open only its own buttons have keys; a key given out before the
// dialog opened does not reach the button behind it, even before the next refresh.
TEST_F(desktop_shortcuts_test, buttons_behind_an_open_dialog_get_no_key) {
  QPushButton* behind = add("Reset");
  int clicks = 0;
  QObject::connect(behind, &QPushButton::clicked, [&clicks] { ++clicks; });
  auto* dialog = new modal_dialog(&root, "Notes");
  keys->refresh();
  ASSERT_EQ(behind->text(), "Reset [Alt+1]");

  // Qt matches shortcuts only in the active window, so the key press has to wait for activation.
  root.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
  // The key works while nothing is in front.
  QTest::keyClick(&root, Qt::Key_1, Qt::AltModifier);
  // A shortcut clicks a button through animateClick(), which emits clicked only after a short
  // delay; 250 ms leaves room for it.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 250) ui_test::end_frame();
  ASSERT_EQ(clicks, 1);
  clicks = 0;

  dialog->popup_centered(QSize(300, 200));
  // No refresh has run since the dialog opened, so the button behind still has its shortcut and
  // the key press itself must be kept from it.
  QTest::keyClick(dialog, Qt::Key_1, Qt::AltModifier);
  // Waits as long as before, since a count of zero read at once could just mean that the click was
  // still to come.
  waited.start();
  while (waited.elapsed() < 250) ui_test::end_frame();
  EXPECT_EQ(clicks, 0);

  keys->refresh();
  EXPECT_EQ(behind->text(), "Reset");
  EXPECT_TRUE(behind->shortcut().isEmpty());
  // With the button behind left out, the dialog's OK is first in the tree and takes over Alt+1.
  EXPECT_EQ(dialog->ok_button()->text(), "OK [Alt+1]");

  dialog->hide_dialog();
  keys->refresh();
  EXPECT_EQ(behind->text(), "Reset [Alt+1]");
}

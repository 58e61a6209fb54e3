/*
 * Checks which icon and wording a button receives, first through the label-to-icon lookup alone
 * and then through the service working on live widgets under one root. The fixture turns the
 * service's own timer off, so a test decides when decoration happens by ending a frame or by
 * calling process() or refresh(). Results are read back from the button text, from icon cache keys
 * and from the marks left on the widgets. Two tests also bring in menu_history or
 * desktop_shortcuts, which write to the same button labels.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "app/button_presentation.h"
#include "app/desktop_shortcuts.h"
#include "app/menu_history.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/ui_marks.h"
#include "ui_test_support.h"

namespace marks = ui_marks;

TEST(button_presentation_icons, icon_for_a_label) {
  struct row {
    const char* label;
    const char* icon;
  };
  // Matching goes by whole words: "Steps" gives play but "Stepper" falls through to action, and
  // "Run" gives play while "Running" does not. Case and a mnemonic "&" make no difference, so
  // "CLOSE" and "&Close" both give back. "Zoom in" and "Zoom out" have to be recognised before the
  // bare "Zoom", which gives camera.
  const row rows[] = {
      {"Save studio", "save"},
      {"Load studio", "open"},
      {"Open searchable library", "guide"},  // the guide group comes before the open group
      {"Zoom in", "zoom_in"},
      {"+", "zoom_in"},
      {" + ", "zoom_in"},
      {"Zoom", "camera"},
      {"Zoom out", "zoom_out"},
      {"\u2212", "zoom_out"},
      {"A + B", "action"},  // a sign only counts on its own
      {"Back to game [Alt+Shift+3]", "back"},
      {"Step", "play"},
      {"Steps", "play"},
      {"Stepper", "action"},
      {"Running", "action"},
      {"Run", "play"},
      {"CLOSE", "back"},
      {"&Close", "back"},
      {"Delete progress", "reset"},
      {"Settings", "settings"},
      {"Account key", "account"},
      {"Observatory rooftop", "map"},
      {"Mute music", "volume"},
      {"OK", "check"},
      {"Galaxy flight", "science"},
      {"Something else", "action"},
      {"", "action"},
  };
  // The minus sign row is not ASCII, so labels are decoded as UTF-8. All rows share one assertion,
  // and the printed label tells which one failed.
  for (const row& r : rows)
    EXPECT_EQ(button_presentation::icon_key_for(QString::fromUtf8(r.label)), QString(r.icon)) << r.label;
}

namespace {

class button_presentation_test : public testing::Test {
protected:
  void SetUp() override {
    service = std::make_unique<button_presentation>();
    service->set_own_timer(false);
    root.resize(600, 400);
    root.show();
    // Runs what showing root has queued, so that a test's first end_frame() comes after its own
    // widgets were added.
    ui_test::end_frame();
  }

  // Members are destroyed in reverse order, which would take root and its buttons away before the
  // service. Resetting here ends the service while those widgets still exist.
  void TearDown() override { service.reset(); }

  // Names the service icon a button carries, "own" for a picture from elsewhere and an empty
  // string for none. Equal cache keys mean shared icon data, so this relies on icon() handing out
  // the same icon each time for one key; an icon loaded anew would have another cache key and read
  // as "own".
  QString icon_of(const QAbstractButton* b) const {
    for (const QString& key : button_presentation::ICON_KEYS)
      if (!b->icon().isNull() && b->icon().cacheKey() == service->icon(key).cacheKey()) return key;
    return b->icon().isNull() ? QString() : QString("own");
  }

  std::unique_ptr<button_presentation> service;
  QWidget root;
};

}  // namespace

TEST_F(button_presentation_test, every_icon_is_packaged_and_loads) {
  for (const QString& key : button_presentation::ICON_KEYS) {
    const QIcon icon = service->icon(key);
    ASSERT_FALSE(icon.isNull()) << key.toStdString();
    // A QIcon built from a file name can be non-null although its image cannot be read; asking for
    // a pixmap forces the actual load.
    EXPECT_FALSE(icon.pixmap(22, 22).isNull()) << key.toStdString();
  }
  // The loop would also pass on a shortened list, so the count makes a dropped key fail.
  EXPECT_EQ(button_presentation::ICON_KEYS.size(), 25);
}

TEST_F(button_presentation_test, added_buttons_get_icons_and_wording_at_the_end_of_the_frame) {
  auto* save = new QPushButton(&root);
  save->setText("Save studio");  // set after creation: the decoration waits for it
  auto* close = new QPushButton("Close", &root);
  auto* shouting = new QPushButton("CLOSE", &root);
  auto* own = new QPushButton(QIcon(QPixmap(8, 8)), "Load studio", &root);
  auto* icon_only = new QPushButton("Chat", &root);
  // The marks must be in place before the frame ends, because that is when the service first
  // decorates these buttons.
  marks::set(icon_only, marks::ICON_ONLY);
  auto* portrait = new QPushButton("Close", &root);
  marks::set(portrait, marks::PORTRAIT_BUTTON);
  auto* check = new QCheckBox("Subtitles", &root);
  auto* option = new QRadioButton("Play music", &root);
  EXPECT_TRUE(save->icon().isNull()) << "nothing before the end of the frame";

  ui_test::end_frame();
  EXPECT_EQ(icon_of(save), "save");
  EXPECT_EQ(marks::text(save, marks::SEMANTIC_ICON), "save");
  EXPECT_EQ(save->iconSize(), QSize(22, 22));
  EXPECT_EQ(close->text(), "Back to game");
  EXPECT_EQ(icon_of(close), "back");
  EXPECT_EQ(shouting->text(), "CLOSE") << "the wording rule is exact";
  EXPECT_EQ(icon_of(shouting), "back");
  // "Load studio" maps to open, so "own" shows that a picture set by the creator is not replaced.
  EXPECT_EQ(icon_of(own), "own");
  EXPECT_TRUE(icon_only->icon().isNull());
  EXPECT_EQ(portrait->text(), "Close");
  EXPECT_TRUE(portrait->icon().isNull());
  EXPECT_TRUE(check->icon().isNull());
  EXPECT_TRUE(option->icon().isNull());
  // The check box is tracked even though it gets no icon, so it was not simply overlooked.
  EXPECT_TRUE(marks::has(check, marks::PRESENTATION_TRACKED));
}

TEST_F(button_presentation_test, relabelled_buttons_follow_and_freed_ones_drop_out) {
  auto* run = new QPushButton("Run", &root);
  auto* gone = new QPushButton("Stop", &root);
  ui_test::end_frame();
  ASSERT_EQ(icon_of(run), "play");
  // Comparing with this earlier value keeps the test independent of whatever else is being
  // tracked.
  const int tracked = service->tracked_count();
  run->setText("Pause [Alt+3]");
  delete gone;
  // After 0.3 s the new label is still unread; the next 0.1 s completes the 0.4 s, and that one
  // refresh updates the icon and drops the deleted button.
  service->process(0.3);
  EXPECT_EQ(icon_of(run), "play") << "the refresh runs after 0.4 s";
  service->process(0.1);
  EXPECT_EQ(icon_of(run), "pause");
  EXPECT_EQ(service->tracked_count(), tracked - 1);
}

// A label that opens with its own pictogram is not given a second picture, also when it is
// relabelled from a word that had one; a lone plus sign is still a zoom word.
TEST_F(button_presentation_test, labels_with_their_own_pictogram_get_no_icon) {
  auto* run = new QPushButton("▶ Run [Alt+4]", &root);
  auto* pause = new QPushButton("Ⅱ Pause", &root);
  auto* back = new QPushButton("←", &root);
  auto* plus = new QPushButton("+", &root);
  auto* step = new QPushButton("Step", &root);
  ui_test::end_frame();
  EXPECT_TRUE(run->icon().isNull());
  EXPECT_TRUE(pause->icon().isNull());
  EXPECT_TRUE(back->icon().isNull());
  EXPECT_EQ(icon_of(plus), "zoom_in");
  ASSERT_EQ(icon_of(step), "play");
  // The play icon came from the service, so the refresh has to take back both the icon and its
  // mark.
  step->setText("▶ Step");
  service->process(0.5);
  EXPECT_TRUE(step->icon().isNull());
  EXPECT_FALSE(marks::has(step, marks::SEMANTIC_ICON));
}

TEST_F(button_presentation_test, plain_dialogs_read_back_to_game_others_keep_their_wording) {
  QDialog* plain = ui_test::make_dialog(&root, "Notice");
  QDialog* confirm = ui_test::make_dialog(&root, "Reset?", true);
  QDialog* chained_from = ui_test::make_dialog(&root, "Guide");
  QDialog* chained = ui_test::make_dialog(&root, "Library");
  chained_from->show();
  // Runs before the frame ends, so "Back" is already on the button when the service decorates it
  // and must survive.
  menu_history::open(chained_from, chained, [chained] { chained->show(); });
  ui_test::end_frame();

  QAbstractButton* ok = ui_test::ok_of(plain);
  EXPECT_EQ(ok->text(), "Back to game");
  // The label marks move along with the text, so a key hint added later builds on the new wording.
  EXPECT_EQ(marks::text(ok, marks::ACCESS_BASE_LABEL), "Back to game");
  EXPECT_EQ(marks::text(ok, marks::ACCESS_LAST_LABEL), "Back to game");
  EXPECT_EQ(icon_of(ok), "back");
  EXPECT_EQ(ui_test::ok_of(confirm)->text(), "OK");
  EXPECT_EQ(ui_test::ok_of(chained)->text(), "Back");
  EXPECT_TRUE(marks::has(plain, marks::PRESENTATION_TRACKED));
}

TEST_F(button_presentation_test, in_window_dialogs_are_decorated_like_system_dialogs) {
  auto* plain = new modal_dialog(&root, "Notice");
  auto* confirm = new confirmation_dialog(&root, "Reset?");
  ui_test::end_frame();
  service->process(0.5);

  ASSERT_NE(plain->ok_button(), nullptr);
  EXPECT_EQ(plain->ok_button()->text(), "Back to game");
  EXPECT_EQ(icon_of(plain->ok_button()), "back");
  EXPECT_NE(confirm->ok_button()->text(), "Back to game");
  EXPECT_TRUE(marks::has(plain, marks::PRESENTATION_TRACKED));
}

TEST_F(button_presentation_test, access_keys_and_decoration_work_together) {
  // A stack object with root as its parent: it goes out of scope before root does and leaves
  // root's child list, so it is not deleted twice.
  desktop_shortcuts keys(&root);
  keys.set_own_timer(false);
  QDialog* notice = ui_test::make_dialog(&root, "Saved");
  notice->show();
  ui_test::end_frame();
  // Keys are given out after decoration, so the hint is added to the new wording: "OK", then "Back
  // to game", then "Back to game [Alt+1]".
  keys.refresh();
  QAbstractButton* ok = ui_test::ok_of(notice);
  EXPECT_EQ(ok->text(), "Back to game [Alt+1]");
  service->refresh();
  EXPECT_EQ(ok->text(), "Back to game [Alt+1]") << "a hinted label keeps its hint";
  EXPECT_EQ(icon_of(ok), "back");
}

TEST_F(button_presentation_test, menu_items_without_icons_get_the_icon_of_their_text) {
  auto* menu = new QMenu(&root);
  menu->addAction("Save studio");
  menu->addSeparator();
  QAction* own = menu->addAction(QIcon(QPixmap(8, 8)), "Load studio");
  const qint64 own_key = own->icon().cacheKey();
  ui_test::end_frame();
  const QList<QAction*> items = menu->actions();
  EXPECT_EQ(items[0]->icon().cacheKey(), service->icon("save").cacheKey());
  // A separator has no text, and an empty label would map to action, so separators need to be left
  // out on purpose.
  EXPECT_TRUE(items[1]->icon().isNull());
  EXPECT_EQ(own->icon().cacheKey(), own_key);
}

TEST_F(button_presentation_test, the_existing_tree_is_decorated_at_start) {
  // With no service alive, nothing sees the button being created. The new service can only
  // decorate it by looking through the widgets that already exist.
  service.reset();
  auto* early = new QPushButton("Open library", &root);
  service = std::make_unique<button_presentation>();
  service->set_own_timer(false);
  ui_test::end_frame();
  EXPECT_EQ(icon_of(early), "guide");
}

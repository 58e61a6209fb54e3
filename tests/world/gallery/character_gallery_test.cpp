/*
 * Checks the start-up character picker through real widgets: a lone preview first, then the
 * gallery of cards with its enlarged dialog. The tests call the selection methods or click a card,
 * then read back the texts, pressed cards and dialog that result. Two things happen late: a body
 * is built once its stage shows or on request, and the dialog is re-centred in steps over the
 * following frames. Frames pass when a test advances them, so each test decides which steps have
 * run.
 */
#include "world/character_gallery.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>

#include "engine/core/frame_loop.h"
#include "engine/ui/modal_dialog.h"
#include "world/animated_human.h"
#include "world/portrait_card.h"

namespace {

// Members are destroyed in reverse order, so the host window goes before the frame loop and the
// loop outlives the widgets. The fixture itself never deletes the gallery through its pointer,
// which lets a test delete it early.
struct gallery_fixture {
  frame_loop loop;
  QWidget host;
  character_gallery* gallery = nullptr;
  explicit gallery_fixture(QSize visible = {1280, 720}) {
    host.resize(visible);
    gallery = new character_gallery(&host);
    gallery->set_dialog_host(&host);
    // Qt reports a child as visible only while its ancestors are shown, so the isVisible checks
    // depend on this call.
    host.show();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) loop.advance(1.0 / 60.0);
  }
};

}  // namespace

TEST(character_preview, shows_the_character_and_rebuilds_the_body_only_for_a_new_look) {
  startup_character_preview preview;
  preview.show_character("female", "botanist", "  Maya ", 3);
  EXPECT_EQ(preview.caption->text(), "Maya · Botanist");
  EXPECT_FALSE(preview.avatar->visual) << "dressed only once the stage shows (or on request)";
  preview.build_body();
  EXPECT_EQ(preview.badge_text(), "Maya\nBotanist");
  ASSERT_TRUE(preview.avatar);
  EXPECT_EQ(preview.avatar->model_variant, "female");
  EXPECT_EQ(preview.avatar->profession_id, "botanist");
  EXPECT_EQ(preview.avatar->identity.value("appearance_index"), 3);
  EXPECT_EQ(preview.avatar->identity.value("hairstyle"), "bun");
  // A QPointer turns null when its object is deleted, so the comparison below fails if the body
  // was rebuilt, even at the same address.
  const QPointer<node3d> body = preview.avatar->visual;
  ASSERT_TRUE(body);

  preview.show_character("female", "botanist", "Maya Lopez", 3);
  EXPECT_EQ(preview.avatar->visual, body) << "a new name only rewrites the texts";
  EXPECT_EQ(preview.badge_text(), "Maya Lopez\nBotanist");

  struct row {
    const char* gender;
    const char* profession;
    const char* name;
    const char* variant;
    const char* shown_profession;
    const char* caption;
  };
  // The fallbacks: a blank name becomes "Your character", an unknown gender becomes male and an
  // unknown profession becomes doctor, while "explorer" maps to software_developer.
  const row rows[] = {
      {"male", "doctor", "   ", "male", "doctor", "Your character · Doctor"},
      {"robot", "teacher", "", "male", "teacher", "Your character · Teacher"},
      {"female", "explorer", "Ada", "female", "software_developer", "Ada · IT & Computer Systems Specialist"},
      {"female", "no_such_job", "Ada", "female", "doctor", "Ada · Doctor"},
  };
  for (const row& r : rows) {
    preview.show_character(r.gender, r.profession, r.name, 0);
    EXPECT_EQ(preview.shown_variant(), r.variant) << r.gender;
    EXPECT_EQ(preview.shown_profession(), r.shown_profession) << r.profession;
    EXPECT_EQ(preview.caption->text(), r.caption);
    EXPECT_TRUE(preview.badge_text().startsWith(preview.display_name() + "\n"));
  }
}

TEST(character_gallery, a_card_sets_gender_profession_and_look_and_presses_only_itself) {
  gallery_fixture f;
  character_gallery& g = *f.gallery;
  // Male cards come first, ten of each, so a card's index is 0 or 10 plus its look: card 15 is
  // female look 5.
  ASSERT_EQ(g.cards.size(), 20);
  QList<QPair<QString, int>> chosen;
  QObject::connect(&g, &character_gallery::appearance_selected,
                   [&](const QString& gender, int index) { chosen << qMakePair(gender, index); });
  g.show_character("female", "doctor", "Ada", 0);
  g.cards[15]->click();  // the sixth female card
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen[0].first, "female");
  EXPECT_EQ(chosen[0].second, 5);
  EXPECT_EQ(g.current_profession, "astronomer");
  EXPECT_EQ(g.current_appearance, 5);
  EXPECT_EQ(g.caption->text(), "Ada · Astronomer");
  // Checking all twenty cards also proves that the card pressed by show_character was released.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(g.cards[i]->isChecked(), i == 15) << i;
  EXPECT_TRUE(g.gender_sections["female"]->isVisible());
  EXPECT_FALSE(g.gender_sections["male"]->isVisible());
  ASSERT_TRUE(g.enlarged);
  EXPECT_TRUE(g.enlarged->isVisible());
  EXPECT_EQ(g.enlarged->title(), "Character preview");
  EXPECT_EQ(g.enlarged_preview->caption->text(), "Ada · Astronomer");
  EXPECT_EQ(g.cards[15]->toolTip(), "Female · Astronomer · Select and enlarge");

  // Showing another character presses its card without telling anyone.
  g.show_character("robot", "geologist", "Ada", 6);
  EXPECT_EQ(chosen.size(), 1);
  // The unknown gender falls back to male, so look 6 is card 0 + 6.
  EXPECT_TRUE(g.cards[6]->isChecked());
  EXPECT_FALSE(g.cards[15]->isChecked());
  EXPECT_TRUE(g.gender_sections["male"]->isVisible());
  EXPECT_EQ(g.enlarged_preview->shown_profession(), "geologist") << "the enlarged one follows";
}

TEST(character_gallery, the_enlarged_dialog_fits_the_visible_area_and_is_recentred) {
  // A margin of 60 is taken off each side length (700 - 60 = 640, 500 - 60 = 440); on a large
  // screen the size stops at 640 by 620.
  EXPECT_EQ(character_gallery::enlarged_size({700, 500}), QSize(640, 440));
  EXPECT_EQ(character_gallery::enlarged_size({1920, 1080}), QSize(640, 620));
  EXPECT_GE(character_gallery::enlarged_stage_height(440), 308);
  EXPECT_EQ(character_gallery::enlarged_stage_height(200), 120);

  gallery_fixture f({700, 500});
  f.gallery->select_card("male", 2);
  modal_dialog* dialog = f.gallery->enlarged;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->size(), QSize(640, 440));
  EXPECT_GE(f.gallery->enlarged_preview->surface->minimumHeight(), 308);
  // The layout pushes the dialog about; each of the three steps puts it back, centred.
  dialog->setGeometry(0, 0, 300, 200);
  f.frames(2);
  // Centred in 700 by 500: (700 - 640) / 2 = 30 and (500 - 440) / 2 = 30.
  EXPECT_EQ(dialog->geometry(), QRect(30, 30, 640, 440));
  dialog->setGeometry(5, 5, 100, 100);
  f.frames(4);
  EXPECT_EQ(dialog->geometry(), QRect(30, 30, 640, 440));
  dialog->setGeometry(5, 5, 100, 100);
  f.frames(6);
  // The steps were used up within the first six frames, so six more leave this geometry as set.
  EXPECT_EQ(dialog->geometry(), QRect(5, 5, 100, 100)) << "three steps, then it is left alone";
}

TEST(character_gallery, re_centring_steps_after_the_screen_went_away_do_nothing) {
  {
    gallery_fixture f;
    f.gallery->select_card("female", 1);
    // The start-up screen frees itself (and the gallery, and with it the dialog) while steps
    // are still queued.
    delete f.gallery;
    // There is nothing left to compare here; the test passes if the queued steps run without
    // touching the deleted widgets.
    f.frames(10);
  }
  {
    gallery_fixture f;
    f.gallery->select_card("male", 4);
    f.gallery->enlarged->confirm();  // closed before the first step
    f.gallery->enlarged->setGeometry(1, 1, 50, 50);
    // Ten frames are more than the steps need, so a step that ignored the closing would have moved
    // the dialog by now.
    f.frames(10);
    EXPECT_EQ(f.gallery->enlarged->geometry(), QRect(1, 1, 50, 50));
  }
}

TEST(character_gallery, typing_shows_the_stage_and_a_missing_portrait_leaves_an_empty_card) {
  gallery_fixture f;
  EXPECT_FALSE(f.gallery->avatar->visual) << "the cards show; the stage waits";
  f.gallery->set_typing(true);
  EXPECT_TRUE(f.gallery->avatar->visual) << "shown: the character is dressed";
  EXPECT_EQ(f.gallery->badge_text(), "Alex\nDoctor");
  EXPECT_FALSE(f.gallery->gallery->isVisible());
  EXPECT_TRUE(f.gallery->surface->isVisible());
  f.gallery->set_typing(false);
  EXPECT_TRUE(f.gallery->gallery->isVisible());
  EXPECT_FALSE(f.gallery->surface->isVisible());
  // The packaged portraits load as their cards appear.
  EXPECT_FALSE(f.gallery->cards[0]->portrait().isNull());

  portrait_card missing("assets/characters/portraits/nobody_0.png", "Nobody");
  missing.resize(120, 150);
  missing.show();
  // Loaded means that loading was attempted: it is true here although the picture is null.
  EXPECT_TRUE(missing.portrait_loaded());
  EXPECT_TRUE(missing.portrait().isNull());
  missing.grab();  // paints without a picture
}

/*
 * Offers the characters as portrait cards, one section per gender with only the current one
 * visible, and opens a larger preview of the chosen card. A click runs through select_card, which
 * announces the choice, has show_character update the cards and the stored selection, and then
 * brings up the dialog. That dialog is built on first use, kept for later clicks and recentred
 * over a few frames after opening. Listeners and delayed calls can outlive or destroy the gallery,
 * so guarded pointers are checked after both.
 */
#include "world/character_gallery.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/core/frame_loop.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/ui_marks.h"
#include "world/character_identities.h"
#include "world/portrait_card.h"

const QString character_gallery::PORTRAIT_FOLDER = QStringLiteral("assets/characters/portraits/");

namespace {

const char* const GENDERS[] = {"male", "female"};

QString heading_of(const QString& gender) {
  return gender == QLatin1String("female") ? QStringLiteral("Female") : QStringLiteral("Male");
}

}  // namespace

character_gallery::character_gallery(QWidget* parent) : startup_character_preview(parent) {
  build_gallery();
  surface->hide();  // the cards stand in for the small stage
  QFont f = caption->font();
  f.setPixelSize(GALLERY_CAPTION_FONT);
  caption->setFont(f);
  show_character(QStringLiteral("male"), QStringLiteral("doctor"), QStringLiteral("Alex"), 0);
}

character_gallery::~character_gallery() {
  // The enlarged dialog lives on its host; it goes with the gallery.
  delete enlarged.data();
}

// The number is the row in PROFESSIONS, as in female_3.png, so reordering that list means renaming
// the pictures.
QString character_gallery::portrait_path(const QString& gender, int index) {
  return PORTRAIT_FOLDER + gender + QLatin1Char('_') + QString::number(index) +
         QStringLiteral(".png");
}

// Leaves a margin inside the host: 800 by 600 gives 640 by 540, and 600 by 700 gives 560 by 620.
QSize character_gallery::enlarged_size(const QSize& visible) {
  return QSize(std::min(640, visible.width() - 40), std::min(620, visible.height() - 60));
}

// A dialog 620 high gets a stage of 488; below 252 the floor of 120 takes over.
int character_gallery::enlarged_stage_height(int dialog_height) {
  return std::max(120, dialog_height - 132);
}

void character_gallery::build_gallery() {
  gallery = new QWidget(this);
  gallery->setObjectName(QStringLiteral("CharacterGallery"));
  auto* sections = new QVBoxLayout(gallery);
  sections->setContentsMargins(0, 0, 0, 0);
  sections->setSpacing(4);
  for (const char* g : GENDERS) {
    const QString gender = QString::fromLatin1(g);
    auto* section = new QWidget(gallery);
    section->setObjectName(heading_of(gender) + QStringLiteral("Section"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* heading = new QLabel(heading_of(gender), section);
    heading->setTextFormat(Qt::PlainText);
    QFont hf = heading->font();
    hf.setPixelSize(16);
    heading->setFont(hf);
    column->addWidget(heading);
    auto* grid = new QGridLayout();
    grid->setSpacing(6);
    for (int i = 0; i < int(character_identities::PROFESSIONS.size()); ++i) {
      const QVariantMap& row = character_identities::PROFESSIONS[i];
      const QString title = row.value(QStringLiteral("title")).toString();
      auto* card = new portrait_card(portrait_path(gender, i),
                                     character_identities::short_title_of(row), section);
      card->setObjectName(QStringLiteral("Card_%1_%2").arg(gender).arg(i));
      ui_marks::set(card, ui_marks::PORTRAIT_BUTTON, true);
      card->setToolTip(QStringLiteral("%1 · %2 · Select and enlarge").arg(heading_of(gender), title));
      card->set_title_font_size(CARD_TITLE_FONT);
      // Gender and index are captured by value, because both loop variables are gone by the time a
      // card is clicked.
      connect(card, &QPushButton::clicked, this, [this, gender, i] { select_card(gender, i); });
      grid->addWidget(card, i / COLUMNS, i % COLUMNS);
      // Cards are appended male first, then female, each in PROFESSIONS order. show_character
      // finds a card by that position.
      cards << card;
    }
    column->addLayout(grid, 1);
    gender_sections.insert(gender, section);
    sections->addWidget(section, 1);
  }
  box()->insertWidget(0, gallery, 1);
}

void character_gallery::show_character(const QString& gender, const QString& profession,
                                       const QString& player_name, int appearance_index) {
  startup_character_preview::show_character(gender, profession, player_name, appearance_index);
  if (!gallery) return;  // the preview's own first show, before the cards exist
  // Read back from the preview instead of copied from the arguments, so the cards match the
  // character it really shows.
  current_gender = shown_variant();
  current_profession = shown_profession();
  current_name = player_name;
  current_appearance = appearance_index;
  for (auto it = gender_sections.cbegin(); it != gender_sections.cend(); ++it)
    it.value()->setVisible(it.key() == current_gender);
  // Position in the flat card list, where the female cards follow ten male ones: female 3 is card
  // 13. The offset has to equal the number of professions.
  const int pressed = appearance_index + (current_gender == QLatin1String("female") ? 10 : 0);
  for (int i = 0; i < int(cards.size()); ++i) {
    // setChecked emits toggled when the state changes; blocking it keeps this refresh from looking
    // like a user's action.
    QSignalBlocker quiet(cards[i]);
    cards[i]->setChecked(i == pressed);
  }
  if (enlarged_preview)
    enlarged_preview->show_character(current_gender, current_profession, player_name,
                                     appearance_index);
}

// A gender other than female counts as male, and an index outside PROFESSIONS is dropped before it
// is used for lookup or announced.
void character_gallery::select_card(const QString& gender, int index) {
  const int count = int(character_identities::PROFESSIONS.size());
  if (index < 0 || index >= count) return;
  const QString chosen = gender == QLatin1String("female") ? QStringLiteral("female")
                                                           : QStringLiteral("male");
  QPointer<character_gallery> self(this);
  emit appearance_selected(chosen, index);
  if (!self) return;  // a listener may have closed the screen
  show_character(chosen,
                 character_identities::PROFESSIONS[index].value(QStringLiteral("id")).toString(),
                 current_name, index);
  ensure_enlarged();
  // Still empty when there was no host to put the dialog on; the selection itself has already been
  // made.
  if (!enlarged) return;
  QWidget* host = dialog_host();
  // Without a host the size is worked out from 640 by 620, which gives 600 by 560.
  const QSize size = enlarged_size(host ? host->size() : QSize(640, 620));
  if (enlarged_preview && enlarged_preview->surface)
    enlarged_preview->surface->setMinimumHeight(enlarged_stage_height(size.height()));
  enlarged->popup_centered(size);
  place_enlarged(size);
  recentre(RECENTRE_STEPS, size);
}

// The cards and the small stage trade places, so just one of them is on view; the stage is redrawn
// when it comes back.
void character_gallery::set_typing(bool typing) {
  typing_ = typing;
  gallery->setVisible(!typing);
  surface->setVisible(typing);
  if (typing) redraw();
}

// Takes full effect only before the first card is chosen. An existing dialog keeps the parent it
// was built with, and a later host changes just the size and centring.
void character_gallery::set_dialog_host(QWidget* host) {
  host_ = host;
}

QWidget* character_gallery::dialog_host() const {
  return host_ ? host_.data() : window();
}

// Does nothing while a dialog exists. One destroyed along with its host leaves the pointer empty,
// and the next selection builds a new one.
void character_gallery::ensure_enlarged() {
  if (enlarged) return;
  QWidget* host = dialog_host();
  if (!host) return;
  auto* dialog = new modal_dialog(host, QStringLiteral("Character preview"));
  dialog->setObjectName(QStringLiteral("EnlargedPreview"));
  dialog->ok_button()->setText(QStringLiteral("Back to selection"));
  // Readable at a glance: the title and the button at the screens' usual sizes.
  for (QWidget* w : dialog->findChildren<QWidget*>(QStringLiteral("dialog_title"))) {
    QFont f = w->font();
    f.setPixelSize(20);
    w->setFont(f);
  }
  QFont bf = dialog->ok_button()->font();
  bf.setPixelSize(18);
  dialog->ok_button()->setFont(bf);
  dialog->ok_button()->setMinimumHeight(44);
  auto* preview = new startup_character_preview(dialog->content());
  preview->setObjectName(QStringLiteral("EnlargedCharacter"));
  dialog->content_layout()->addWidget(preview, 1);
  enlarged = dialog;
  enlarged_preview = preview;
  // show_character ran before this preview existed, so the stored selection is passed on once
  // here; later changes reach it through show_character.
  preview->show_character(current_gender, current_profession, current_name, current_appearance);
}

void character_gallery::place_enlarged(const QSize& size) {
  if (!enlarged) return;
  enlarged->resize(size);
  // Uses the dialog's size after the resize, since a minimum size can make it larger than asked.
  // In a host of 800 by 600, a 640 by 540 dialog lands at (80, 30).
  if (QWidget* host = dialog_host())
    enlarged->move((host->width() - enlarged->width()) / 2,
                   (host->height() - enlarged->height()) / 2);
}

// A chain of delayed calls: each waits RECENTRE_FRAMES, places the dialog and schedules the next
// with one step fewer, so steps_left 3 gives three placements. Closing the dialog breaks the
// chain, and without a frame loop it does not begin.
void character_gallery::recentre(int steps_left, QSize size) {
  frame_loop* loop = frame_loop::current();
  if (steps_left <= 0 || !loop || !enlarged) return;
  QPointer<character_gallery> self(this);
  QPointer<modal_dialog> dialog(enlarged);
  loop->deferred().call_after(RECENTRE_FRAMES, dialog, [self, dialog, steps_left, size] {
    // The start-up screen frees itself (and this gallery) once the game is loaded: every
    // continuation checks that both are still there, and that the dialog is still open.
    if (!self || !dialog || !dialog->isVisible()) return;
    self->place_enlarged(size);
    self->recentre(steps_left - 1, size);
  });
}

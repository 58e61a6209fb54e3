/*
 * Runs the character dialog on two maps: the saved profile and a draft. Each control writes its
 * change into the draft and calls refresh_character_preview(), which compares the two and sets the
 * preview, buttons and status. Saving writes the file first, then updates the live player and the
 * session, and only then makes the draft the new saved profile; discarding copies the saved
 * profile back. Both maps stay empty until show_character_settings() fills them, and until then
 * the handlers ignore every change.
 */
#include "app/character_settings.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "app/character_record.h"
#include "app/ui_theme.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "engine/ui/modal_dialog.h"
#include "world/character_gallery.h"
#include "world/character_identities.h"
#include "world/character_profile.h"
#include "world/player_body.h"
#include "world/world_view.h"

const QString character_settings::TITLE = QStringLiteral("Your character");
const QString character_settings::UNSAVED =
    QStringLiteral("Unsaved changes. Press Save changes to continue.");
const QString character_settings::CLEAN = QStringLiteral("No unsaved changes.");
const QString character_settings::SAVE_FIRST =
    QStringLiteral("Save your changes before returning to the game.");
const QString character_settings::NAME_NEEDED = QStringLiteral("Enter your name before saving.");
const QString character_settings::SAVE_FAILED =
    QStringLiteral("Could not save. Your changes are still here. Please try again.");
const QString character_settings::SAVED =
    QStringLiteral("Character saved. You can return to the game.");
const QString character_settings::DISCARDED =
    QStringLiteral("Changes discarded. Your saved character is shown.");

namespace {

// The draft, the saved profile and the map handed to the player share these keys. Unsaved changes
// are found by comparing whole maps, so a key added to one map only would make the form look
// changed for good.
const QString NAME = QStringLiteral("name");
const QString VARIANT = QStringLiteral("variant");
const QString APPEARANCE = QStringLiteral("appearance");
const QString PROFESSION = QStringLiteral("profession");

QVariantMap profile_of(const QString& name, const QString& variant, int appearance,
                       const QString& profession) {
  return {{NAME, name}, {VARIANT, variant}, {APPEARANCE, appearance}, {PROFESSION, profession}};
}

}  // namespace

character_settings::character_settings(world_app& app) : QObject(&app), app_(app) {
  setObjectName(QStringLiteral("CharacterSettings"));
  // The path the save writes to; it is a member, so it can differ from the default.
  character_save_path = character_profile::default_path();
  build();
}

character_settings::~character_settings() {
  // The dialog was created on the application window, not on this object, so it would not go away
  // with it. Deleting a null pointer does nothing.
  delete character_dialog.data();
}

void character_settings::build() {
  auto* dialog = new modal_dialog(&app_, TITLE);
  dialog->setObjectName(QStringLiteral("CharacterDialog"));
  dialog->setMinimumSize(320, 240);
  // OK and Escape ask; the dialog closes only while nothing is unsaved.
  dialog->set_close_handler([this](bool by_ok) { request_character_close(by_ok); });
  dialog->ok_button()->setText(QStringLiteral("Back to game"));
  character_dialog = dialog;

  QVBoxLayout* column = dialog->content_layout();
  column->setSpacing(12);
  column->addWidget(app_.text(QStringLiteral("Choose your player character"), 20, dialog->content()));

  // Kept as a member because configure_character_layout() turns its direction when the dialog
  // becomes narrow or wide.
  character_settings_layout = new QBoxLayout(QBoxLayout::LeftToRight);
  character_settings_layout->setSpacing(24);
  column->addLayout(character_settings_layout, 1);

  character_settings_preview = new character_gallery(dialog->content());
  character_settings_preview->setObjectName(QStringLiteral("CharacterPreview"));
  character_settings_preview->set_dialog_host(&app_);
  character_settings_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  character_settings_layout->addWidget(character_settings_preview, 3);
  connect(character_settings_preview, &character_gallery::appearance_selected, this,
          [this](const QString& gender, int index) {
            // Ignores selections reported while the form is being filled and before a profile has
            // been loaded.
            if (character_form_loading || character_draft.isEmpty()) return;
            const QString id =
                character_identities::PROFESSIONS[index].value(QStringLiteral("id")).toString();
            // Variant, appearance and profession change together: the index is both the appearance
            // number and the row in PROFESSIONS, so writing only one would leave the draft
            // contradicting itself.
            character_draft.insert(VARIANT, gender);
            character_draft.insert(APPEARANCE, index);
            character_draft.insert(PROFESSION, id);
            // Setting the two boxes emits their change signals. The flag silences those handlers,
            // so the draft is not written again and the preview is refreshed once, below, instead
            // of up to three times.
            character_form_loading = true;
            character_choice->setCurrentIndex(gender == QLatin1String("female") ? 1 : 0);
            character_profession_choice->setCurrentIndex(index);
            character_form_loading = false;
            character_identity_description->setText(
                character_identities::PROFESSIONS[index].value(QStringLiteral("about")).toString());
            // Must come after the flag is cleared; with it set, the refresh would only disable the
            // discard button and return.
            refresh_character_preview();
          });

  character_form = new QScrollArea(dialog->content());
  character_form->setObjectName(QStringLiteral("CharacterForm"));
  character_form->setWidgetResizable(true);
  character_form->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  character_form->setFrameShape(QFrame::NoFrame);
  character_form->setMinimumSize(280, 150);
  auto* form = new QWidget(character_form);
  form->setMinimumWidth(280);
  auto* fields = new QVBoxLayout(form);
  fields->setContentsMargins(0, 0, 8, 0);
  fields->setSpacing(6);

  fields->addWidget(app_.text(QStringLiteral("Name"), 15, form));
  character_name_input = new QLineEdit(form);
  character_name_input->setObjectName(QStringLiteral("CharacterName"));
  character_name_input->setMaxLength(NAME_MAX_LENGTH);
  character_name_input->setPlaceholderText(QStringLiteral("Your name"));
  character_name_input->setMinimumSize(280, 48);
  connect(character_name_input, &QLineEdit::textChanged, this, [this](const QString& text) {
    // QLineEdit also sends textChanged for setText(), so filling the form would count as typing
    // without this test.
    if (character_form_loading || character_draft.isEmpty()) return;
    character_draft.insert(NAME, text);
    refresh_character_preview();
  });
  fields->addWidget(character_name_input);

  fields->addWidget(app_.text(QStringLiteral("Character"), 15, form));
  character_choice = new QComboBox(form);
  character_choice->setObjectName(QStringLiteral("CharacterVariant"));
  // The order is fixed by the code around it: index 0 is read and written as male, index 1 as
  // female.
  character_choice->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
  character_choice->setMinimumSize(280, 64);
  connect(character_choice, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
    if (character_form_loading || character_draft.isEmpty()) return;
    character_draft.insert(VARIANT, i == 1 ? QStringLiteral("female") : QStringLiteral("male"));
    refresh_character_preview();
  });
  fields->addWidget(character_choice);

  fields->addWidget(app_.text(QStringLiteral("Profession"), 15, form));
  character_profession_choice = new QComboBox(form);
  character_profession_choice->setObjectName(QStringLiteral("CharacterProfession"));
  // The rows go in unsorted and unfiltered, because the box index is used directly as the index
  // into PROFESSIONS.
  for (const QVariantMap& row : character_identities::PROFESSIONS)
    character_profession_choice->addItem(row.value(QStringLiteral("title")).toString());
  character_profession_choice->setMinimumSize(280, 56);
  // Both names point to the same box: choosing a profession also chooses the appearance.
  character_appearance_choice = character_profession_choice;
  connect(character_profession_choice, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &character_settings::choose_profession);
  fields->addWidget(character_profession_choice);

  character_identity_description = app_.text(QString(), 15, form);
  character_identity_description->setObjectName(QStringLiteral("CharacterAbout"));
  fields->addWidget(character_identity_description);
  QLabel* hint = app_.text(
      QStringLiteral("Preview your changes, then press Save changes before returning to the game."),
      15, form);
  fields->addWidget(hint);
  fields->addStretch(1);
  // The scroll area takes ownership of the form here, with the fields already laid out in it.
  character_form->setWidget(form);
  ui_theme::see_through(character_form);
  character_settings_layout->addWidget(character_form, 2);

  character_save_status = app_.text(CLEAN, 15, dialog->content());
  character_save_status->setObjectName(QStringLiteral("CharacterSaveStatus"));
  column->addWidget(character_save_status);

  character_discard_button = dialog->add_button(QStringLiteral("Discard changes"), "discard");
  character_discard_button->setObjectName(QStringLiteral("CharacterDiscard"));
  character_save_button = dialog->add_button(QStringLiteral("Save changes"), "save");
  character_save_button->setObjectName(QStringLiteral("CharacterSave"));
  connect(dialog, &modal_dialog::custom_action, this, [this](const QString& action) {
    if (action == QLatin1String("save")) save_character_changes();
    if (action == QLatin1String("discard")) discard_character_changes();
  });
  app_.apply_size_conventions(dialog);
  // Done after the dialog-wide size call, so that these three fields end up with their own, larger
  // text.
  for (QWidget* field : {static_cast<QWidget*>(character_name_input),
                         static_cast<QWidget*>(character_choice),
                         static_cast<QWidget*>(character_profession_choice)}) {
    QFont f = field->font();
    f.setPixelSize(app_.text_size(18));
    field->setFont(f);
  }
  // Lets this object see the dialog's resize events, which decide between the two layouts.
  dialog->installEventFilter(this);
  // The draft is still empty, so this call does no more than disable the discard button.
  refresh_character_preview();
}

bool character_settings::eventFilter(QObject* watched, QEvent* event) {
  if (watched == character_dialog && event->type() == QEvent::Resize) layout_character_settings();
  return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Form

void character_settings::choose_profession(int index) {
  if (character_form_loading || character_draft.isEmpty()) return;
  // QComboBox reports -1 when nothing is selected, which must not reach the list.
  if (index < 0 || index >= int(character_identities::PROFESSIONS.size())) return;
  const QVariantMap& row = character_identities::PROFESSIONS[index];
  character_draft.insert(PROFESSION, row.value(QStringLiteral("id")).toString());
  character_draft.insert(APPEARANCE, index);
  character_identity_description->setText(row.value(QStringLiteral("about")).toString());
  refresh_character_preview();
}

// Puts a profile into the controls without touching the draft. The flag holds back every handler,
// so nothing is refreshed either: callers set the draft first and call refresh_character_preview()
// afterwards.
void character_settings::fill_form(const QVariantMap& profile) {
  character_form_loading = true;
  character_choice->setCurrentIndex(profile.value(VARIANT).toString() == QLatin1String("female") ? 1
                                                                                               : 0);
  character_name_input->setText(profile.value(NAME).toString());
  const QString id = profile.value(PROFESSION).toString();
  character_profession_choice->setCurrentIndex(character_identities::profession_index(id));
  character_identity_description->setText(
      character_identities::profession(id).value(QStringLiteral("about")).toString());
  character_form_loading = false;
}

bool character_settings::character_has_unsaved_changes() const {
  // Compares values, not whether something was touched: changing "Alex" to "Alexa" counts as
  // unsaved, and deleting the added letter makes the form clean again.
  if (character_draft != character_saved_profile) return true;
  // The field is checked as well because the draft follows it only through a handler that is
  // silent while the form loads.
  return character_name_input->text() != character_saved_profile.value(NAME).toString();
}

void character_settings::refresh_character_preview() {
  // Without a loaded profile there is nothing to show or to discard.
  if (character_form_loading || character_draft.isEmpty()) {
    if (character_discard_button) character_discard_button->setEnabled(false);
    return;
  }
  character_settings_preview->show_character(
      character_draft.value(VARIANT).toString(), character_draft.value(PROFESSION).toString(),
      character_draft.value(NAME).toString(), character_draft.value(APPEARANCE).toInt());
  const bool dirty = character_has_unsaved_changes();
  // The three buttons mirror one state: leaving is possible only when clean, saving and discarding
  // only when something differs.
  character_dialog->ok_button()->setEnabled(!dirty);
  character_save_button->setEnabled(dirty);
  character_discard_button->setEnabled(dirty);
  // Every refresh overwrites the status line, so a method with a message of its own has to set it
  // after refreshing, as saving and discarding do.
  character_save_status->setText(dirty ? UNSAVED : CLEAN);
}

// ---------------------------------------------------------------------------------------------
// Closing, saving

void character_settings::request_character_close(bool by_ok) {
  if (!character_dialog) return;
  if (character_has_unsaved_changes()) {
    character_save_status->setText(SAVE_FIRST);
    // The reopening is deferred so that the current close request finishes first. If the dialog is
    // still visible by then, the deferred call does nothing.
    if (frame_loop* loop = app_.loop())
      loop->deferred().call(this, [this] { reopen_unsaved_character(); });
    return;
  }
  // Closing as by OK returns through the Back chain (to Account); any other way ends it.
  if (by_ok)
    character_dialog->confirm();
  else
    character_dialog->cancel();
}

void character_settings::reopen_unsaved_character() {
  // Everything is tested again because the dialog may have been deleted, shown again or become
  // clean between the request and this call.
  if (!character_dialog || character_dialog->isVisible() || !character_has_unsaved_changes()) return;
  character_dialog->popup_centered(character_dialog->size());
}

void character_settings::save_character_changes() {
  if (character_draft.isEmpty()) return;
  // The draft keeps the name exactly as typed, while the shortened one goes into a copy. If the
  // save stops early, the player's own text is still in the form.
  character_draft.insert(NAME, character_name_input->text());
  refresh_character_preview();
  QVariantMap profile = character_draft;
  profile.insert(NAME, character_profile::cut_name(character_name_input->text()));
  // Tested after cut_name(), so what counts is the name that would really be stored, not what the
  // field shows.
  if (profile.value(NAME).toString().isEmpty()) {
    character_save_status->setText(NAME_NEEDED);
    return;
  }
  character_profile chosen;
  chosen.name = profile.value(NAME).toString();
  chosen.variant = profile.value(VARIANT).toString();
  chosen.profession = profile.value(PROFESSION).toString();
  chosen.appearance = profile.value(APPEARANCE).toInt();
  // Written whole through the atomic store (a temporary file, then the rename), so a failed
  // write never leaves half a file; the draft stays as it is.
  if (!chosen.save(character_save_path).isEmpty()) {
    // save() answers with an empty text on success, so any text means failure. Returning here
    // leaves the player, the session and the saved profile untouched; the form stays unsaved and
    // Save can be pressed again.
    character_save_status->setText(SAVE_FAILED);
    return;
  }
  if (app_.view && app_.view->explorer) {
    // The player must be changed first, because carry_into_session() reads the identity back from
    // the player. The false only updates the session snapshots in memory.
    app_.view->explorer->apply_character_profile(profile);
    character_record::carry_into_session(app_, false);
  }
  // Both maps take the same profile, including the shortened name, so the comparison in the
  // refresh below finds nothing unsaved.
  character_draft = profile;
  character_saved_profile = profile;
  // The field gets the stored name; the flag keeps this from being handled as typing.
  character_form_loading = true;
  character_name_input->setText(profile.value(NAME).toString());
  character_form_loading = false;
  refresh_character_preview();
  character_save_status->setText(SAVED);
}

void character_settings::discard_character_changes() {
  // Empty means that no profile was ever loaded, so there is nothing to go back to.
  if (character_saved_profile.isEmpty()) return;
  character_draft = character_saved_profile;
  fill_form(character_draft);
  refresh_character_preview();
  character_save_status->setText(DISCARDED);
}

// ---------------------------------------------------------------------------------------------
// Showing and layout

QSize character_settings::window_size() const {
  return app_.size();
}

void character_settings::show_character_settings() {
  if (!character_dialog) return;
  player_body* player = app_.view ? app_.view->explorer : nullptr;
  if (player) player->capture(false);
  // The starting point is the live player, not the file; the fixed profile serves when there is no
  // player.
  character_saved_profile =
      player ? profile_of(player->character_name(), player->character_variant(),
                          player->character_appearance(), player->character_profession())
             : profile_of(QStringLiteral("Alex"), QStringLiteral("male"), 0, QStringLiteral("doctor"));
  // The draft has to be set before the refresh below, which gives up on an empty one.
  character_draft = character_saved_profile;
  fill_form(character_saved_profile);
  refresh_character_preview();

  const QSize window = window_size();
  // In a window of 1280 by 720 this gives min(1000, 1248) = 1000 by min(680, 656) = 656. A window
  // of 600 by 900 gives 568 by min(840, 836) = 836, the higher limit leaving room for stacked
  // parts.
  const int width = std::min(1000, window.width() - 32);
  const int height = std::min(window.width() < 720 ? 840 : 680, window.height() - 64);
  // A very small window would make the differences negative; at least one pixel remains in each
  // direction.
  const QSize size(std::max(1, width), std::max(1, height));
  // Tests the dialog's width, not the window's: a window 740 wide gives a dialog of 708 and so the
  // stacked layout. It is set before the dialog appears, so that it does not open in the wrong
  // arrangement.
  configure_character_layout(width < 720);
  character_dialog->popup_centered(size);
  character_dialog->resize(size);
  layout_character_settings();
  fit_character_dialog(size);
}

void character_settings::fit_character_dialog(const QSize& dimensions) {
  frame_loop* loop = app_.loop();
  if (!loop || !character_dialog) return;
  // A weak pointer, because the dialog may be closed or deleted before the deferred call runs;
  // both cases are tested there.
  QPointer<modal_dialog> dialog(character_dialog);
  loop->deferred().call_after(2, dialog, [this, dialog, dimensions] {
    if (!dialog || !dialog->isVisible()) return;
    // Sets the intended size once more after the first layout. The position is worked out from the
    // size really reached, since the minimum size can keep the dialog larger than asked: 1000 in a
    // window of 1280 puts the left edge at 140.
    dialog->resize(dimensions);
    dialog->move((app_.width() - dialog->width()) / 2, (app_.height() - dialog->height()) / 2);
  });
}

void character_settings::layout_character_settings() {
  if (!character_dialog) return;
  // Reached from showing and from every resize. The window limits the width, so a dialog wider
  // than its window is arranged for the space that can be seen.
  const int width = std::min(character_dialog->width(), window_size().width() - 32);
  // The limit belongs to the wide layout: 719 stacks the parts, 720 puts them side by side.
  configure_character_layout(width < 720);
}

void character_settings::configure_character_layout(bool compact) {
  compact_ = compact;
  character_settings_layout->setDirection(compact ? QBoxLayout::TopToBottom
                                                  : QBoxLayout::LeftToRight);
  character_settings_preview->gallery->setMinimumHeight(compact ? 240 : 0);
  // In the wide layout the stage follows the window's height within bounds: 720 gives 420, cut to
  // 360; 500 gives 200; 400 gives 100, raised to 160.
  const int stage = compact ? 160 : std::clamp(window_size().height() - 300, 160, 360);
  character_settings_preview->surface->setMinimumHeight(stage);
  // When stacked, the preview may not grow beyond its preferred height, so spare height goes to
  // the form below it; side by side it fills its column.
  character_settings_preview->setSizePolicy(
      QSizePolicy::Expanding, compact ? QSizePolicy::Maximum : QSizePolicy::Expanding);
  // The empty alignment matters when returning to the wide layout: it removes the top alignment,
  // which would keep the preview from filling its cell.
  character_settings_layout->setAlignment(character_settings_preview,
                                          compact ? Qt::AlignTop : Qt::Alignment());
}

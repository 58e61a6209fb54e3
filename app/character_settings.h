#pragma once
// character_settings: the "Your character" dialog, where the player changes name, body variant
// and profession during play (the profession's index is also the look).
//
// Built once at the controller's start; opened by show_character_settings (from Account). Every
// opening starts from the player's current character: the form edits a draft, which the
// gallery's live preview shows, and nothing reaches the player until "Save changes" writes the
// character file (player_character.cfg, through the atomic store) and hands the profile to the
// player. While the draft differs from the saved character the dialog will not close: its OK
// button is disabled and a close request keeps it open, saying why. "Discard changes" puts the
// saved character back into the form, so a player whose saves keep failing (a full disk, a
// read-only folder) can always leave; a failed save keeps the draft.
//
// Saving also brings the new character into the session record's hub snapshot and into the
// return location (see character_record), so leaving a studio does not bring the old one back.
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariantMap>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class character_gallery;
class modal_dialog;
class world_app;

class character_settings : public QObject {
  Q_OBJECT

 public:
  static const QString TITLE;           // "Your character"
  static const QString UNSAVED;         // "Unsaved changes. Press Save changes to continue."
  static const QString CLEAN;           // "No unsaved changes."
  static const QString SAVE_FIRST;      // "Save your changes before returning to the game."
  static const QString NAME_NEEDED;     // "Enter your name before saving."
  static const QString SAVE_FAILED;     // "Could not save. Your changes are still here. ..."
  static const QString SAVED;           // "Character saved. You can return to the game."
  static const QString DISCARDED;       // "Changes discarded."
  static constexpr int NAME_MAX_LENGTH = 24;

  // build_character_settings: the dialog over the controller, hidden.
  explicit character_settings(world_app& app);
  ~character_settings() override;

  // --- state ------------------------------------------------------------------------------
  QVariantMap character_draft;          // name, variant, appearance, profession
  QVariantMap character_saved_profile;  // as saved, or as the player had it on opening
  bool character_form_loading = false;
  QString character_save_path;          // player_character.cfg in the data folder

  // --- parts ------------------------------------------------------------------------------
  QPointer<modal_dialog> character_dialog;
  QLineEdit* character_name_input = nullptr;
  QComboBox* character_choice = nullptr;             // "Male", "Female"
  QComboBox* character_profession_choice = nullptr;  // the profession titles; also the look
  QComboBox* character_appearance_choice = nullptr;  // the same control
  QLabel* character_identity_description = nullptr;
  character_gallery* character_settings_preview = nullptr;
  QBoxLayout* character_settings_layout = nullptr;
  QPushButton* character_save_button = nullptr;
  QPushButton* character_discard_button = nullptr;
  QLabel* character_save_status = nullptr;
  QScrollArea* character_form = nullptr;

  // --- operations -------------------------------------------------------------------------
  void show_character_settings();
  void layout_character_settings();
  void configure_character_layout(bool compact);
  void refresh_character_preview();
  bool character_has_unsaved_changes() const;
  void request_character_close(bool by_ok = true);
  void reopen_unsaved_character();
  void save_character_changes();
  void discard_character_changes();
  // Sets the dialog's size again after two frames and centres it (the layout may resize the
  // dialog while its content settles).
  void fit_character_dialog(const QSize& dimensions);

  // Whether the layout is stacked (narrow windows).
  bool compact() const { return compact_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void fill_form(const QVariantMap& profile);
  void choose_profession(int index);
  QSize window_size() const;

  world_app& app_;
  bool compact_ = false;
};

#pragma once
// character_gallery: the character preview with a gallery of twenty portrait cards above it
// (ten professions for each gender), used by the start-up screen's picker and the "Your
// character" dialog.
//
// Above the stage sits `gallery`: a "Male" and a "Female" section (heading, then a grid of five
// columns holding one card per profession in table order); only the section of the gender
// shown is visible, and exactly the card of the character shown is pressed. The small stage is
// hidden while the cards are shown; set_typing(true) (the on-screen keyboard is up) swaps them.
//
// Choosing a card (select_card) emits `appearance_selected(gender, index)`, shows that character
// and opens `enlarged`, a "Character preview" dialog over the dialog host with a large preview
// of the same character and the button "Back to selection". The dialog is sized to the host's
// visible area (at most 640 x 620, 40 x 60 short of it) and set to that size and centred again
// three times, two frames apart, because the layout may resize it while its content settles;
// each of those steps first checks that the gallery and the dialog still exist and that the
// dialog is still open.
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include "world/startup_character_preview.h"

class modal_dialog;
class portrait_card;

class character_gallery : public startup_character_preview {
  Q_OBJECT

 public:
  static const QString PORTRAIT_FOLDER;  // "assets/characters/portraits/"
  static constexpr int COLUMNS = 5;
  static constexpr int GALLERY_CAPTION_FONT = 18;
  static constexpr int CARD_TITLE_FONT = 14;
  static constexpr int RECENTRE_STEPS = 3;
  static constexpr int RECENTRE_FRAMES = 2;

  explicit character_gallery(QWidget* parent = nullptr);
  ~character_gallery() override;

  // The packaged portrait of a card: PORTRAIT_FOLDER + gender + "_" + index + ".png".
  static QString portrait_path(const QString& gender, int index);
  // The enlarged dialog's size for a visible area (whole pixels).
  static QSize enlarged_size(const QSize& visible);
  // The enlarged stage's minimum height for a dialog height.
  static int enlarged_stage_height(int dialog_height);

  void show_character(const QString& gender, const QString& profession,
                      const QString& player_name, int appearance_index = 0) override;
  // A card was chosen (bound to each card's press).
  void select_card(const QString& gender, int index);
  // The on-screen keyboard is up: the small stage replaces the cards while typing.
  void set_typing(bool typing);
  bool is_typing() const { return typing_; }

  // Where the enlarged dialog opens (by default the gallery's window).
  void set_dialog_host(QWidget* host);

  QWidget* gallery = nullptr;
  QList<portrait_card*> cards;  // ten "male" cards, then ten "female" cards
  QMap<QString, QWidget*> gender_sections;
  QPointer<modal_dialog> enlarged;
  QPointer<startup_character_preview> enlarged_preview;

  QString current_gender = QStringLiteral("male");
  QString current_profession = QStringLiteral("doctor");
  QString current_name = QStringLiteral("Alex");
  int current_appearance = 0;

 signals:
  void appearance_selected(const QString& gender, int index);

 private:
  void build_gallery();
  void ensure_enlarged();
  void place_enlarged(const QSize& size);
  void recentre(int steps_left, QSize size);
  QWidget* dialog_host() const;

  bool typing_ = false;
  QPointer<QWidget> host_;
};

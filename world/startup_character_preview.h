#pragma once
// startup_character_preview: the player's character on a small 3D stage of its own, with a
// caption under it. The start-up screen's picker and the "Your character" dialog show the
// character being chosen with it (through character_gallery, which extends it).
//
// Layout: a vertical box holding `surface` (the stage's off-screen viewport stretched to the
// surface; at least 280 high, expanding horizontally; the owners resize it) and `caption`
// (centred, word-wrapping, "Name · Profession title", font 22).
//
// Stage: background 0b1e31, ambient d4e5f2 at 0.8, a directional light turned -35° about x and
// -25° about y at 1.3, a camera at (1.1, 1.15, 4.3) with a 28° field of view looking at
// (0, 0.95, 0), and one animated human standing in its rest pose (never animated; it wears the
// chosen variant, profession and look, and a badge with the name and title). The stage is drawn
// only when something changed and while the surface is on screen. The body itself is dressed
// the first time the stage is shown (or build_body is called): a screen that never shows its
// stage, such as the start-up screen of a player who goes straight in, never pays for it.
// Without OpenGL (the offscreen platform) the surface is a plain placeholder and the stage is
// built all the same.
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

class animated_human;
class label3d;
class world3d;

class startup_character_preview : public QWidget {
  Q_OBJECT

 public:
  static constexpr int SURFACE_MIN_HEIGHT = 280;
  static constexpr int CAPTION_FONT = 22;

  explicit startup_character_preview(QWidget* parent = nullptr);
  ~startup_character_preview() override;

  // Shows the character: `gender` "male" or "female" (anything else: "male"); `player_name`
  // trimmed ("Your character" when blank); `appearance_index` the look (0..9). The body is
  // rebuilt only when the variant, profession or look changed; a new name only rewrites texts.
  virtual void show_character(const QString& gender, const QString& profession,
                              const QString& player_name, int appearance_index = 0);

  QPointer<animated_human> avatar;
  QLabel* caption = nullptr;
  QWidget* surface = nullptr;

  // What the stage shows now (after show_character).
  QString shown_variant() const { return variant_; }
  QString shown_profession() const { return profession_; }
  int shown_appearance() const { return appearance_; }
  QString display_name() const { return display_name_; }
  // The text of the avatar's badge ("" without one, or before the body is built).
  QString badge_text() const;
  // Dresses the body for what show_character asked now, if it waits for the stage to show.
  void build_body();
  const std::shared_ptr<world3d>& stage() const { return stage_; }
  // Draws the stage again (when it is on screen).
  void redraw();

  // The name the preview shows for a typed name.
  static QString display_name_for(const QString& player_name);

 protected:
  QVBoxLayout* box() const { return box_; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_stage();
  // The avatar's badge (null without one, or before the body is built).
  label3d* badge_label() const;

  QVBoxLayout* box_ = nullptr;
  std::shared_ptr<world3d> stage_;
  QString variant_;
  QString profession_;
  int appearance_ = -1;
  QString display_name_;
  QString title_;
  // What the body wears now (empty before it was first built).
  QString body_variant_;
  QString body_profession_;
  int body_appearance_ = -1;
};

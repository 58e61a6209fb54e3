#pragma once
// screen_kit: the label and button makers of the inventions area's full-window screens (the
// solar playground, the 3D build screen), over the controller's own makers, so the screens keep
// the game's sizes (text at least 16 px, 18 on the touch layout; buttons at least 42 px, 72 on
// the touch layout) and its look.
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <functional>

class modal_dialog;
class world_app;

class screen_kit {
 public:
  static const QColor BACKGROUND;  // the screens' dark ground
  static const QColor TEXT;
  static const QColor GREETING;  // warm yellow

  explicit screen_kit(const world_app& app) : app_(app) {}

  // A text line that wraps at word boundaries (plain text).
  QLabel* line(const QString& text, QWidget* parent, int size = 16,
               const QColor& colour = TEXT) const;
  // A label for a wrapping row: it does not wrap itself.
  QLabel* word(const QString& text, QWidget* parent) const;
  // A button at least `min_height` pixels high (and at least the game's button height).
  QPushButton* tool_button(const QString& label, std::function<void()> action,
                           int min_height = 46) const;
  int button_height() const;
  // Gives a field (line, text box, number or list) the screen's text size and a height a
  // finger can hit; `monospace` for program text.
  void fit_field(QWidget* field, bool monospace = false) const;
  // A row that wraps its items onto further lines when it runs out of width.
  QWidget* row(QWidget* parent) const;
  // Adds an item to a row made by row().
  void add(QWidget* row, QWidget* item) const;

  // The player's display name ("Alex" without a player).
  static QString player_name(const world_app& app);
  // A screen opening over the game: the player lets go of the mouse, and so does an open
  // external studio that offers release_mouse().
  static void release_player(world_app& app);
  // A dialog with an OK button of its own (`label`, "Back to game") that the Settings also open
  // as a page of their Back chain: the chain relabels that button "Back" and hides it whenever
  // the dialog is not opened from another; opened any other way, the dialog shows its own
  // button again. Call it once, when the dialog is built.
  static void keep_own_ok(modal_dialog* dialog, const QString& label);
  // Whether a text field (one line, several lines or a number field) has the keyboard focus.
  static bool text_field_focused();

 private:
  const world_app& app_;
};

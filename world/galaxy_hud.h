#pragma once
// galaxy_hud: the controls the galaxy studio lays over its 3D view, on the desktop or on the
// touch layout, and the help dialog.
//
// Desktop: a top panel (title "GALAXY EXPLORER", "Museum", the caption, and a toolbar with the
// galaxy choice, the tour button, "Reset" and the "Controls" menu) and a footer without a
// background (the status line and the hint). Touch: a top column without a background (back
// button, title and "Menu"; the status line; the toolbar with the galaxy choice and three icon
// buttons for the tour, the overview and hiding the HUD), which moves the toolbar into the
// header row when the studio is at least 800 px wide; the "HUD" button brings hidden controls
// back. Every touch button is at least 64 × 64.
//
// The HUD only builds and lays out widgets and forwards choices to the studio's operations;
// the studio asks it to refresh the tour button and the status line every frame.
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>

#include "engine/ui/modal_dialog.h"

class galaxy_studio;
class QAbstractButton;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

class galaxy_hud {
 public:
  static const QString DESKTOP_HINT;
  static const QString TOUR_LABEL;
  static const QString PAUSE_TOUR_LABEL;
  static const QString TOUCH_TOUR_LABEL;
  static const QString TOUCH_PAUSE_LABEL;
  static const QStringList DESKTOP_MENU;
  static const QStringList TOUCH_MENU;
  static const QString DESKTOP_HELP_TITLE;
  static const QString DESKTOP_HELP;
  static const QString TOUCH_HELP_TITLE;
  static const QString TOUCH_HELP;
  // The touch toolbar joins the header row from this studio width on.
  static constexpr int WIDE_LAYOUT = 800;
  static constexpr int TOUCH_BUTTON = 64;

  explicit galaxy_hud(galaxy_studio& studio);
  ~galaxy_hud();
  galaxy_hud(const galaxy_hud&) = delete;
  galaxy_hud& operator=(const galaxy_hud&) = delete;

  void build_desktop_controls();
  void build_mobile_controls();
  // Places the panels for the studio's size; on the touch layout also the toolbar.
  void layout(int width, int height);
  void layout_mobile_hud(int width);

  // The tour button's label for the studio's state, and the status line (both only when they
  // changed).
  void refresh(bool touring, const QString& status);
  void set_caption(const QString& text);
  // Shows the galaxy in the choice without choosing it again.
  void show_galaxy(int index);
  void toggle_controls();
  bool controls_hidden() const { return hidden_; }
  // Pops the help dialog up centred, min(680, width − 32) × min(470, height − 32).
  void show_help();
  // A short notice over the view (about 3 s).
  void show_notice(const QString& text);
  // True while the help dialog, the menu or the galaxy choice's list is shown.
  bool blocking() const;

  // The parts, for the studio and for tests (null where the layout has none).
  QWidget* top_panel() const { return top_panel_; }
  QWidget* footer() const { return footer_; }
  QLabel* title() const { return title_; }
  QLabel* caption() const { return caption_; }
  QLabel* status() const { return status_; }
  QLabel* hint() const { return hint_; }
  QLabel* notice() const { return notice_; }
  QComboBox* galaxy_choice() const { return choice_; }
  QAbstractButton* tour_button() const { return tour_; }
  QAbstractButton* reset_button() const { return reset_; }
  QAbstractButton* museum_button() const { return museum_; }
  QAbstractButton* back_button() const { return back_; }
  QAbstractButton* menu_button() const { return menu_button_; }
  QAbstractButton* hide_button() const { return hide_; }
  QAbstractButton* show_button() const { return show_; }
  QMenu* menu() const { return menu_; }
  QWidget* toolbar() const { return toolbar_; }
  modal_dialog* help() const { return help_; }

 private:
  QLabel* label_in(const QString& text, int font_size, bool wrap, QWidget* parent) const;
  QPushButton* touch_button(const QString& text, const QString& tooltip, QWidget* parent) const;
  // The toolbar row under the top panel, with the galaxy choice first.
  QHBoxLayout* build_toolbar();
  void build_galaxy_choice(QWidget* parent);
  void build_menu(const QStringList& entries);
  void choose_menu_entry(int id);
  void build_help(const QString& title, const QString& text, bool markup);

  galaxy_studio& studio_;
  QWidget* top_panel_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  QHBoxLayout* header_row_ = nullptr;
  QWidget* footer_ = nullptr;
  QWidget* toolbar_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* caption_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* hint_ = nullptr;
  QLabel* notice_ = nullptr;
  QComboBox* choice_ = nullptr;
  QAbstractButton* tour_ = nullptr;
  QAbstractButton* reset_ = nullptr;
  QAbstractButton* museum_ = nullptr;
  QAbstractButton* back_ = nullptr;
  QAbstractButton* menu_button_ = nullptr;
  QAbstractButton* hide_ = nullptr;
  QAbstractButton* show_ = nullptr;
  QPointer<QMenu> menu_;
  QPointer<modal_dialog> help_;
  bool hidden_ = false;
  bool toolbar_in_header_ = false;
  bool touring_shown_ = false;
  bool tour_label_set_ = false;
};

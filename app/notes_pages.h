#pragma once
// notes_pages: the reading pages of the notes dialog (the controller's `details`, "Details"):
// a studio's science notes, the in-game guide, the scope roadmap and any other text a caller
// hands in (the About text).
//
//   auto* pages = new notes_pages(app);          // a child of the controller; builds `dialog`
//   pages->show_notes(text, false, "About Vantorel");
//
// Each page replaces the previous one: its scrolling text and the guide's library button go.
// Text is shown as plain text unless the caller says it is the game's own markup (bold,
// font-size and link tags), which goes through engine/ui's converter, so a note can never
// carry markup of Qt's own. A clicked link is handed to `link_opener` (by default the system
// browser, which opens only http, https and mailto addresses) and nothing is saved first.
//
// The dialog takes part in the Back chain (menu_history): its OK button shows only as "Back"
// when it was opened from another dialog; its close control (top right) and Escape close it.
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>

class modal_dialog;
class world_app;

class notes_pages : public QObject {
  Q_OBJECT

 public:
  static constexpr int WIDTH = 740;
  static constexpr int HEIGHT = 570;
  // The guide's button that opens the library.
  static const QString LIBRARY_BUTTON_NAME;
  static const QString LIBRARY_BUTTON_LABEL;
  // The in-game guide and the scope page (the game's markup).
  static const QString GUIDE;
  static QString scope_page();

  explicit notes_pages(world_app& app);

  modal_dialog* dialog() const { return dialog_; }
  // Opens an address from a note; "" when it was opened.
  std::function<QString(const QString& address)> link_opener;

  void show_notes(const QString& value, bool use_bbcode, const QString& window_title);
  // The guide, with a button that opens the library (whose "Back" returns to the guide).
  void show_guide();
  // The notes of the current activity (an empty page for an activity without notes).
  void show_science();
  // The whole scope roadmap.
  void show_scope();

 private:
  world_app& app_;
  modal_dialog* dialog_ = nullptr;
};

#pragma once
// studio_library: the library dialog (the controller's `library_dialog`, "Library"), the list
// route into every studio besides walking to its station.
//
//   auto* library = new studio_library(app);   // a child of the controller; builds the dialog
//   library->show_library();                   // the L key and the guide's library button
//
// A search field over a scrolling list: every change of its text lists the registry's studios
// that match (exhibit_registry::all_projects, registry order), each with its name and field,
// its status, model and objective, and a button: "Enter …" opens the studio, and a studio
// still in development leads to the missions' not-available notice. A search with no match
// says so. The list always ends with the button to the scope roadmap (the notes dialog). Text
// from the registry is shown as plain text. The search text and the list stay between
// openings.
//
// The dialog takes part in the Back chain (menu_history): opened from the guide it shows
// "Back"; its close control (top right) and Escape close it. Leaving it for a studio, the
// not-available notice or the scope page cuts that Back link.
#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QVBoxLayout;
class QWidget;
class modal_dialog;
class world_app;

class studio_library : public QObject {
  Q_OBJECT

 public:
  static constexpr int WIDTH = 760;
  static constexpr int HEIGHT = 620;
  static constexpr int ROW_SPACING = 12;
  static constexpr int NAME_TEXT_SIZE = 20;
  static const QString TITLE;
  static const QString PLACEHOLDER;
  static const QString NO_MATCH;
  static const QString SCOPE_BUTTON;
  static const QString DEVELOPMENT_BUTTON;

  explicit studio_library(world_app& app);

  modal_dialog* dialog() const { return dialog_; }
  QLineEdit* library_search = nullptr;
  // The list of result rows.
  QWidget* library_results = nullptr;

  // Rebuilds the list for a search text.
  void refresh_library(const QString& query);
  // Lets go of the mouse and opens the library as it was left.
  void show_library();

 private:
  // Closes the library for good (no Back link is kept).
  void leave();
  void enter(const QString& id);
  void show_unavailable(const QString& name);

  world_app& app_;
  modal_dialog* dialog_ = nullptr;
  QVBoxLayout* rows_ = nullptr;
};

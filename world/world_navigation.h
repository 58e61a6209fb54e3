#pragma once
// world_navigation: travel in the world, the controller's child "WorldNavigation".
//
// Two dialogs and the operations behind them:
// - the map dialog ("Map · teleport to a place"): the drawn map (campus_map) with the four
//   places of MAP_DESTINATIONS and one button per place; a choice teleports the player there;
// - the area dialog ("Area views · inspect the layout"): one button per AREAS row, which moves
//   only the camera to an overview of that area, and "Return to character camera".
// The header's Map [M] and Areas [O] buttons, the M and O keys and the touch menu open them.
//
//   auto* travel = new world_navigation(app);   // after the chat dialog and the greetings
//   travel->teleport_to("summit");
//
// Every operation ends in the hub activity with an empty return location: from a studio it
// first enters the hub, puts the player back where the session record keeper last saw it in
// the hub, and raises the controller's navigation_generation, which drops the restores that
// entering the hub queued (a later "Back to game" has nothing stale to apply). A teleport
// raises the generation once more, stands a seated player up, quiets the greeting offers for
// GREETING_QUIET_S, and saves the session record. Unknown place or area ids do nothing.
//
// Services of later subsystems are reached through the controller's members, each only when it
// exists and offers what is asked: the greeting offers' `finish_offer(bool)` (invokable) and
// writable property `quiet_remaining` (seconds), the chat dialog (hidden; its invokable
// `end_conversation()`), the session record keeper's `hub`, `capture_hub` and `save_session`.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <functional>

#include "world/travel_place.h"

class campus_map;
class modal_dialog;
class world_app;
class QGridLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

class world_navigation : public QObject {
  Q_OBJECT

 public:
  // A camera-only overview: target, distance (metres), pitch and yaw (radians).
  struct area_view {
    QString id;
    QString title;
    QVector3D target;
    float distance = 0.0f;
    float pitch = 0.0f;
    float yaw = 0.0f;
  };

  // The nine teleport targets, in this order.
  static const QList<travel_place> PLACES;
  // The places offered on the map, in this order.
  static const QStringList MAP_DESTINATIONS;
  // The six area views, in this order.
  static const QList<area_view> AREAS;

  static constexpr double GREETING_QUIET_S = 3.0;
  static constexpr int BUTTON_MIN_HEIGHT = 48;
  static constexpr int MIN_DIALOG_WIDTH = 300;
  static constexpr int MIN_DIALOG_HEIGHT = 240;
  static const QString MAP_TITLE;
  static const QString AREA_TITLE;

  explicit world_navigation(world_app& app);
  ~world_navigation() override;

  // The controller's travel service, or null before it exists.
  static world_navigation* of(const world_app& app);

  // The place or area with that id, or null.
  static const travel_place* find_place(const QString& id);
  static const area_view* find_area(const QString& id);
  // The map dialog's layout for a controller of `size`: grid columns (3 on a low, wide window,
  // else 2) and the map's height (30 % of the height, within 120..250).
  static int grid_columns(const QSize& size);
  static int map_height(const QSize& size);

  world_app& app;
  modal_dialog* map_dialog = nullptr;
  modal_dialog* area_dialog = nullptr;
  campus_map* map_view = nullptr;
  QGridLayout* destination_grid = nullptr;

  // Opens the map dialog with the player's dot where the player is now.
  void open_map();
  // Opens the area-views dialog.
  void open_areas();
  // Either dialog is shown.
  bool is_open() const;
  // Moves the player to a place ("Arrived at …" on the toast line).
  void teleport_to(const QString& id);
  // Jumps the camera to an area view; the player stays where it is.
  void show_area(const QString& id);
  // Back to the player's own camera (first or third person, as it was).
  void return_to_character();

 private:
  void build_map_dialog();
  void build_area_dialog();
  // A dialog over the controller: its title, a scrolling column that starts with `intro`, and
  // the confirm button's label.
  modal_dialog* make_dialog(const QString& title, const QString& intro, const QString& confirm,
                            QVBoxLayout*& column);
  // The house sizes for the dialog's labels and buttons, and its confirm button's height.
  void finish_dialog(modal_dialog* dialog);
  QPushButton* add_button(QWidget* parent, const QString& label, std::function<void()> action);
  void set_grid_columns(int columns);
  // Before every operation: the mouse is let go, a greeting offer ends, both dialogs hide.
  void prepare();
  // Leaves any other activity for the hub (see the header) and clears the return location.
  void ensure_hub();
  void toast(const QString& message);

  QList<QPushButton*> destination_buttons_;
};

/*
 * Builds two dialogs, a map whose choices teleport the player and a list of camera-only overviews,
 * and carries out what is chosen in them. Both dialogs are made once by the constructor and then
 * reused; opening one refreshes what depends on the player's position and the window size. The
 * travel operations share one order: prepare() releases the mouse and hides the dialogs,
 * ensure_hub() brings the app into the hub, and then app.view is changed, because entering the hub
 * rebuilds the scene and may put the player back somewhere else. Work on the session record comes
 * last, so that it sees the finished move.
 */
#include "world/world_navigation.h"

#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/session_autosave.h"
#include "app/ui_dialog_access.h"
#include "app/world_app.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/scroll_column.h"
#include "world/campus_map.h"
#include "world/player_body.h"
#include "world/world_view.h"

// Position and facing go unchanged into world_view::teleport_player(), so the facing is a yaw in
// radians: float(M_PI) turns the player half round compared with 0. The ids missing from
// MAP_DESTINATIONS, such as "solar", have no button on the map but still work as arguments of
// teleport_to().
const QList<travel_place> world_navigation::PLACES = {
    {"museum", "Museum interior", "Museum", {-2.3f, 0.0f, 8.6f}, -0.15f, QPointF(-5, -8)},
    {"doors", "Outside museum doors", "Doors", {0.0f, 0.0f, 16.8f}, 0.0f, QPointF(-4, 16.8)},
    {"campus", "Campus grounds", "Grounds", {0.0f, 0.0f, 32.0f}, float(M_PI), QPointF(-3, 34)},
    {"solar", "Solar garden", "Solar", {-2.5f, 0.0f, 24.0f}, float(M_PI / 2), std::nullopt},
    {"observatory", "Outdoor observatory", "Observatory", {7.0f, 0.0f, 38.0f}, float(-M_PI / 2),
     QPointF(12, 38)},
    {"rooftop", "Museum rooftop", "Rooftop", {0.0f, 5.25f, 6.0f}, float(M_PI), QPointF(6, -8)},
    {"bridge", "Bridge entrance", "Bridge", {0.0f, 0.0f, 44.0f}, float(M_PI), QPointF(0, 51)},
    {"mountain", "Mountain trail", "Trail", {0.0f, 11.15f, 78.0f}, float(M_PI), std::nullopt},
    {"summit", "Mountain lookout", "Lookout", {0.0f, 14.55f, 106.0f}, 0.0f, std::nullopt},
};

// Each id has to match one in PLACES exactly; build_map_dialog() silently leaves out an id that
// find_place() does not know.
const QStringList world_navigation::MAP_DESTINATIONS = {"museum", "campus", "rooftop", "summit"};

// The last two numbers are pitch, then yaw. Ids and targets also decide whether
// world_view::process() shows the roof deck outside walk mode: "rooftop" and "all" are tested by
// name, while "doors", "grounds" and "mountain" pass because their target z (17, 30, 96) is above
// 11. "museum" at z 0 passes neither test, so the roof is hidden and the hall can be seen from
// above.
const QList<world_navigation::area_view> world_navigation::AREAS = {
    {"museum", "Museum interior layout", {0, 1, 0}, 32.0f, -0.95f, 0.0f},
    {"doors", "Outside the museum doors", {0, 1, 17}, 25.0f, -0.4f, 0.0f},
    {"rooftop", "Museum rooftop layout", {0, 5.5f, 4.5f}, 26.0f, -0.75f, 0.3f},
    {"grounds", "Campus grounds layout", {0, 1, 30}, 46.0f, -1.1f, 0.0f},
    {"mountain", "Mountain and lookout layout", {0, 13, 96}, 43.0f, -0.8f, float(M_PI)},
    {"all", "Complete museum and mountain grounds", {0, 6, 43}, 200.0f, -1.2f, 0.0f},
};

const QString world_navigation::MAP_TITLE = QStringLiteral("Map · teleport to a place");
const QString world_navigation::AREA_TITLE = QStringLiteral("Area views · inspect the layout");

namespace {

constexpr int COLUMN_SPACING = 10;
constexpr int GRID_SPACING = 8;

// An optional operation of a service node: called when the node exists and offers it.
bool call_if_offered(QObject* node, const char* signature, const std::function<bool()>& call) {
  // The null test has to come first, as the rest dereferences `node`. indexOfMethod() compares
  // normalized signatures, so write "finish_offer(bool)" without spaces or parameter names; a
  // mismatch skips the call without a message.
  return node && node->metaObject()->indexOfMethod(signature) >= 0 && call();
}

}  // namespace

// The controller is the QObject parent and so deletes this object with itself. Both dialogs are
// built here because prepare(), which the operations run first, uses their pointers without a null
// test.
world_navigation::world_navigation(world_app& controller) : QObject(&controller), app(controller) {
  setObjectName("WorldNavigation");
  build_map_dialog();
  build_area_dialog();
}

world_navigation::~world_navigation() = default;

// qobject_cast gives null both for an unset member and for an object of another class.
world_navigation* world_navigation::of(const world_app& app) {
  return qobject_cast<world_navigation*>(app.world_navigation.data());
}

// The result points into the static list, so it stays valid and must not be deleted.
const travel_place* world_navigation::find_place(const QString& id) {
  for (const travel_place& place : PLACES)
    if (place.id == id) return &place;
  return nullptr;
}

const world_navigation::area_view* world_navigation::find_area(const QString& id) {
  for (const area_view& area : AREAS)
    if (area.id == id) return &area;
  return nullptr;
}

// 900x500 gives 3 columns; 900x700 is too tall and 700x500 too narrow, so both give 2.
int world_navigation::grid_columns(const QSize& size) {
  return size.height() < 600 && size.width() >= 800 ? 3 : 2;
}

// Integer arithmetic, then the clamp: a height of 700 gives 210, 300 gives 90 and is raised to
// 120, 1000 gives 300 and is cut to 250.
int world_navigation::map_height(const QSize& size) {
  return std::clamp(size.height() * 3 / 10, 120, 250);
}

// ---------------------------------------------------------------------------------------------
// Building

modal_dialog* world_navigation::make_dialog(const QString& title, const QString& intro,
                                            const QString& confirm, QVBoxLayout*& column) {
  // `column` is handed back through the reference: it is the layout inside the scroll column, to
  // which the caller appends its own widgets below the intro text. Content taller than the dialog
  // scrolls instead of stretching it.
  auto* dialog = new modal_dialog(&app, title);
  dialog->setMinimumSize(MIN_DIALOG_WIDTH, MIN_DIALOG_HEIGHT);
  dialog->ok_button()->setText(confirm);
  auto* scroll = new scroll_column(COLUMN_SPACING, dialog->content());
  column = scroll->column_layout();
  QLabel* text = app.text(intro, world_app::MIN_TEXT_SIZE, scroll->column());
  text->setWordWrap(true);
  column->addWidget(text);
  dialog->content_layout()->addWidget(scroll);
  return dialog;
}

QPushButton* world_navigation::add_button(QWidget* parent, const QString& label,
                                          std::function<void()> action) {
  QPushButton* b = app.button(label, std::move(action), parent);
  b->setMinimumHeight(std::max(BUTTON_MIN_HEIGHT, app.button_height()));
  // Each fills its cell, and a label wider than the cell never widens the dialog's column
  // (a word-wrapping button grows in height instead).
  QSizePolicy policy = b->sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Ignored);
  b->setSizePolicy(policy);
  return b;
}

// Runs at the end of both build methods, once the labels and buttons exist, so that the size
// conventions reach them. Taking the larger height afterwards keeps a taller confirm button as it
// is.
void world_navigation::finish_dialog(modal_dialog* dialog) {
  app.apply_size_conventions(dialog);
  QPushButton* ok = dialog->ok_button();
  ok->setMinimumHeight(std::max(ok->minimumHeight(), BUTTON_MIN_HEIGHT));
}

void world_navigation::build_map_dialog() {
  QVBoxLayout* column = nullptr;
  map_dialog = make_dialog(MAP_TITLE,
                           "Choose one of four places. The blue dot is you. Campus includes the "
                           "bridge entrance. Mountain Lookout includes the mountain trail.",
                           QStringLiteral("Close map"), column);
  map_dialog->setObjectName("MapDialog");
  // The widget that the column layout is installed on; what goes into the layout is created with
  // it as parent.
  QWidget* inner = column->parentWidget();

  map_view = new campus_map(inner);
  // The places are copied into the map in the order of MAP_DESTINATIONS, which thereby also sets
  // the order of the buttons below.
  for (const QString& id : MAP_DESTINATIONS)
    if (const travel_place* place = find_place(id)) map_view->places << *place;
  // A starting height; open_map() replaces it with map_height() for the current window.
  map_view->setMinimumHeight(250);
  connect(map_view, &campus_map::destination_selected, this, &world_navigation::teleport_to);
  column->addWidget(map_view);

  auto* grid_holder = new QWidget(inner);
  destination_grid = new QGridLayout(grid_holder);
  destination_grid->setContentsMargins(0, 0, 0, 0);
  destination_grid->setHorizontalSpacing(GRID_SPACING);
  destination_grid->setVerticalSpacing(GRID_SPACING);
  // Taking the buttons from the map's own list keeps the drawn places and the buttons the same.
  // Both ways of choosing end in teleport_to().
  for (const travel_place& place : map_view->places) {
    // A copy for the lambda, which outlives this loop.
    const QString id = place.id;
    QPushButton* b = add_button(grid_holder, place.title, [this, id] { teleport_to(id); });
    b->setObjectName("Teleport_" + id);
    destination_buttons_ << b;
  }
  set_grid_columns(2);
  column->addWidget(grid_holder);
  column->addStretch(1);
  finish_dialog(map_dialog);
}

void world_navigation::build_area_dialog() {
  QVBoxLayout* column = nullptr;
  area_dialog = make_dialog(AREA_TITLE,
                            "These views move only the camera. Your character stays in place. "
                            "Use V / Character view to return to your character, or Map to "
                            "teleport.",
                            QStringLiteral("Close"), column);
  area_dialog->setObjectName("AreaDialog");
  QWidget* inner = column->parentWidget();
  for (const area_view& area : AREAS) {
    const QString id = area.id;
    QPushButton* b = add_button(inner, area.title, [this, id] { show_area(id); });
    b->setObjectName("Area_" + id);
    column->addWidget(b);
  }
  QPushButton* back = add_button(inner, QStringLiteral("Return to character camera"),
                                 [this] { return_to_character(); });
  back->setObjectName("ReturnToCharacter");
  column->addWidget(back);
  column->addStretch(1);
  finish_dialog(area_dialog);
}

void world_navigation::set_grid_columns(int columns) {
  // removeWidget() takes the buttons out of the layout without deleting them, so they can be
  // placed again row by row. With four buttons and 3 columns, the one at index 3 goes to row 1,
  // column 0.
  for (QPushButton* b : destination_buttons_) destination_grid->removeWidget(b);
  for (int i = 0; i < destination_buttons_.size(); ++i)
    destination_grid->addWidget(destination_buttons_[i], i / columns, i % columns);
  // The third column's stretch is set back to 0 for a two-column grid; otherwise it would keep its
  // share of the width after a change from 3 to 2.
  for (int c = 0; c < 3; ++c) destination_grid->setColumnStretch(c, c < columns ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Dialogs

void world_navigation::open_map() {
  prepare();
  // Without a view or a player the dot stays at its last position.
  if (app.view && app.view->explorer) map_view->player_position = app.view->explorer->global_position();
  map_view->update();
  const QSize size = app.size();
  set_grid_columns(grid_columns(size));
  map_view->setMinimumHeight(map_height(size));
  // The margins keep the dialog inside the window: a 700x500 window gives 676x436, a large one
  // stops at 760x620.
  map_dialog->popup_centered(
      QSize(std::min(760, size.width() - 24), std::min(620, size.height() - 64)));
}

void world_navigation::open_areas() {
  prepare();
  const QSize size = app.size();
  area_dialog->popup_centered(
      QSize(std::min(640, size.width() - 24), std::min(650, size.height() - 64)));
}

bool world_navigation::is_open() const {
  return (map_dialog && map_dialog->isVisible()) || (area_dialog && area_dialog->isVisible());
}

void world_navigation::prepare() {
  if (app.view && app.view->explorer) app.view->explorer->capture(false);
  QObject* greetings = app.professional_greetings;
  // The method is found and called by name, so this code does not need the class of the greetings
  // object. False is passed as its one argument.
  call_if_offered(greetings, "finish_offer(bool)", [greetings] {
    return QMetaObject::invokeMethod(greetings, "finish_offer", Q_ARG(bool, false));
  });
  map_dialog->hide_dialog();
  area_dialog->hide_dialog();
}

void world_navigation::ensure_hub() {
  if (app.activity != QLatin1String("hub")) {
    // The keeper's hub place, taken before entering the hub: entering may replace it.
    session_autosave* keeper = session_autosave::of(app);
    const QVariantMap last_hub = keeper ? keeper->hub : QVariantMap();
    // Skipped when the app is already in the hub, so the player's place there is left alone.
    app.enter_activity(QStringLiteral("hub"));
    // Has to follow enter_activity(): raised earlier, it would not outdate the restores which that
    // call queues.
    ++app.navigation_generation;
    // With an empty record the player stays where entering the hub left it.
    if (!last_hub.isEmpty() && app.view) app.view->restore_hub_snapshot(last_hub);
  }
  app.return_location.clear();
}

void world_navigation::toast(const QString& message) {
  app.show_toast(message);
}

// ---------------------------------------------------------------------------------------------
// Operations

void world_navigation::teleport_to(const QString& id) {
  const travel_place* place = find_place(id);
  // Returning before prepare() leaves an open dialog and a running conversation untouched when the
  // id is unknown.
  if (!place) return;
  prepare();
  if (auto* chat = qobject_cast<QWidget*>(app.visitor_dialog.data()))
    ui_dialog_access::hide_dialog(chat);
  QObject* chat = app.visitor_dialog;
  call_if_offered(chat, "end_conversation()",
                  [chat] { return QMetaObject::invokeMethod(chat, "end_conversation"); });
  // Must come before the teleport, because it may restore the old hub position, which would
  // otherwise overwrite the destination.
  ensure_hub();

  ++app.navigation_generation;
  if (app.view) app.view->teleport_player(place->position, place->facing);
  if (app.professional_greetings)
    app.professional_greetings->setProperty("quiet_remaining", GREETING_QUIET_S);
  if (session_autosave* keeper = session_autosave::of(app)) {
    // Captured before saving, so that the saved record holds the place of arrival.
    keeper->capture_hub();
    keeper->save_session();
  }
  toast("Arrived at " + place->title + ". V: character camera · O: area views · M: map");
}

void world_navigation::show_area(const QString& id) {
  const area_view* area = find_area(id);
  if (!area) return;
  prepare();
  ensure_hub();
  ++app.navigation_generation;
  if (world_view* view = app.view) {
    // Has to come before the id and the camera values: for a seated player, leaving walk mode
    // frames the bench and writes the same goal fields.
    view->set_walk_mode(false);
    view->area_view_id = area->id;
    // Goal and current camera alike: the camera jumps there without easing.
    view->goal_target = view->target = area->target;
    view->goal_distance = view->distance = area->distance;
    view->goal_pitch = view->pitch = area->pitch;
    view->goal_yaw = view->yaw = area->yaw;
    view->_update_camera();
  }
  toast(area->title + " · Camera only. V: return to character · M: teleport map");
  // Follows the camera change, so that the new overview is what gets captured. Unlike a teleport,
  // this does not call save_session().
  if (session_autosave* keeper = session_autosave::of(app)) keeper->capture_hub();
}

void world_navigation::return_to_character() {
  prepare();
  ensure_hub();
  if (world_view* view = app.view) {
    // Leaving walk mode sets view_mode to 2 but does not touch character_view_mode, so that field
    // still holds the first- or third-person choice from before the overview.
    view->view_mode = view->character_view_mode;
    view->set_walk_mode(true);
  }
}

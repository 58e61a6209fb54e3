/*
 * Runs the greeting offers on campus: it finds a nearby walker, shows the panel, has the greeting
 * spoken and cleans up afterwards. process() drives it frame by frame and reaches show_offer()
 * only after the blocked, re-arm, offer-up and quiet checks, in that order; buttons, keys and the
 * chat act between frames. The ways out of an offer meet in finish_offer(), which releases
 * `current`, records it in `must_leave` and restarts `quiet_remaining`. start() has to run before
 * the first offer, because it builds the panel and label that show_offer() writes to.
 */
#include "professionals/professional_greetings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/input_router.h"
#include "app/ui_theme.h"
#include "app/world_app.h"
#include "engine/core/launch_options.h"
#include "engine/core/node_groups.h"
#include "professionals/campus_visitor_directory.h"
#include "professionals/conversation_services.h"
#include "professionals/professional_voice.h"
#include "professionals/visitor_dialog.h"
#include "world/campus_walker.h"
#include "world/player_body.h"
#include "world/player_presence.h"
#include "world/world_view.h"

namespace {

QList<campus_walker*> campus_walkers() {
  return node_groups::shared().members_of_type<campus_walker>(
      QString::fromLatin1(campus_visitor_directory::GROUP));
}

}  // namespace

professional_greetings::professional_greetings(world_app& host) : QObject(&host), app(host) {
  setObjectName(QString::fromLatin1(NODE_NAME));
}

professional_greetings::~professional_greetings() { app.removeEventFilter(this); }

QString professional_greetings::offer_text(const QString& name, const QString& occupation) {
  return QStringLiteral("Hi! I'm %1, your friendly %2. Keep exploring, or talk if you'd like.")
      .arg(name, occupation.toLower());
}

void professional_greetings::start() {
  if (started_) return;
  started_ = true;
  // In test mode the panel is still built, but process() returns at once, so offers appear only
  // when show_offer() is called directly.
  enabled = !launch_options::current().test_mode;

  panel = new QWidget(&app);
  panel->setObjectName(QString::fromLatin1(PANEL_NAME));
  ui_theme::make_panel(panel);
  auto* column = new QVBoxLayout(panel);
  column->setSpacing(10);
  message = app.text(QString(), 18, panel);
  message->setObjectName(QStringLiteral("GreetingMessage"));
  message->setWordWrap(true);
  message->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(message, 1);
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  talk_button = app.button(app.mobile_ui ? QStringLiteral("Talk (optional)")
                                         : QStringLiteral("Talk (optional) [T]"),
                           [this] { accept_talk(); }, panel);
  talk_button->setObjectName(QStringLiteral("GreetingTalk"));
  leave_button = app.button(QStringLiteral("Dismiss"), [this] { dismiss(); }, panel);
  leave_button->setObjectName(QStringLiteral("GreetingDismiss"));
  for (QPushButton* b : {talk_button, leave_button}) {
    // Without focus the buttons cannot take the keyboard from whatever holds it when the panel
    // appears; T and Escape come in through handle_key().
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(std::max(48, app.button_height()));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(b, 1);
  }
  column->addLayout(row);
  panel->hide();
  app.installEventFilter(this);  // the controller's resize lays the panel out again
  layout_panel();

  // The chat dialog must already exist here: the connection is tried only this once.
  if (auto* chat = qobject_cast<visitor_dialog*>(app.visitor_dialog.data()))
    connect(chat, &visitor_dialog::conversation_ended, this,
            &professional_greetings::conversation_ended);
}

bool professional_greetings::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &app && event->type() == QEvent::Resize) layout_panel();
  return QObject::eventFilter(watched, event);
}

void professional_greetings::layout_panel() {
  if (!panel) return;
  // Leaves 16 pixels on each side of a narrow window. A 1280 wide window gives width 560 at x 360;
  // a 400 wide one gives 368 at x 16. Below 32 the width stays at 0 instead of going negative.
  const int width = std::max(0, std::min(PANEL_WIDTH, app.width() - 32));
  panel->setGeometry((app.width() - width) / 2, PANEL_TOP, width, PANEL_BOTTOM - PANEL_TOP);
  panel->raise();
}

QObject* professional_greetings::player_node() const {
  return app.view && app.view->explorer ? app.view->explorer->body_node() : nullptr;
}

// Falls back to the origin while there is no view or explorer. A sitting player whose body node is
// no player_presence is measured at the ordinary position.
QVector3D professional_greetings::player_position() const {
  if (!app.view || !app.view->explorer) return {};
  player_body* player = app.view->explorer;
  if (player->is_sitting())
    if (const auto* presence = dynamic_cast<const player_presence*>(player->body_node()))
      return presence->seated_body_position();
  return player->global_position();
}

bool professional_greetings::blocked() const {
  // A missing view or input router counts as blocked, so process() goes no further until both
  // exist. professional_voice asks this too, so a new condition here also cuts off speech.
  if (!app.view || !app.input) return true;
  const input_state s = app.input->state();
  return s.navigation_open || s.activity != QLatin1String("hub") || !app.view->walk_mode ||
         app.view->is_immersive_xr() || s.blocking || s.notes_or_library || s.update_panel ||
         s.external_studio || s.menu_list;
}

bool professional_greetings::reachable(const campus_walker* actor, float radius) const {
  if (!actor || !app.view || !actor->probe_in_tree() || !app.view->in_tree(actor) ||
      !actor->is_visible_in_tree())
    return false;
  const QVector3D player = player_position();
  const QVector3D at = actor->position_now();
  // Both limits are inclusive, and the radius is a straight 3D distance. Feet at 1.0 and 0.1
  // differ by 0.9, over the limit of 0.8, so someone on a raised floor is refused even when
  // standing right above.
  if (std::abs(player.y() - at.y()) > HEIGHT_LIMIT) return false;
  if ((player - at).length() > radius) return false;
  // The ray runs from one body's place to the other's, so either body could otherwise be what it
  // hits and sight would seem blocked.
  QList<const physics_body*> excluded{&const_cast<campus_walker*>(actor)->body()};
  if (const physics_body* own = app.view->explorer ? app.view->explorer->collision_body() : nullptr)
    excluded << own;
  const QVector3D up(0.0f, SIGHT_HEIGHT, 0.0f);
  return !app.view->space.intersect_ray(at + up, player + up, SIGHT_MASK, excluded).hit;
}

void professional_greetings::stop_voice() {
  if (auto* voice = qobject_cast<professional_voice*>(app.professional_voice.data())) voice->stop();
}

void professional_greetings::show_offer(campus_walker* actor) {
  if (!actor) return;
  current = actor;
  actor->begin_greeting(player_node());
  // greet() may decline, for instance when speech is off or no English voice is known. The offer
  // then lasts just OFFER_SECONDS, since process() finds no active greeting to wait for.
  if (auto* voice = qobject_cast<professional_voice*>(app.professional_voice.data()))
    voice->greet(actor);
  offer_remaining = OFFER_SECONDS;
  message->setText(offer_text(actor->visitor_name, actor->occupation));
  layout_panel();
  panel->show();
  panel->raise();
}

void professional_greetings::mark_greeted(QObject* actor) {
  // Ids are kept instead of pointers, so an entry may outlive its walker until process() drops it.
  // The quiet time starts even when `actor` is null or no walker.
  if (auto* walker = qobject_cast<campus_walker*>(actor)) must_leave.insert(walker->instance_id());
  quiet_remaining = QUIET_AFTER_OFFER;
}

// Can be called with no offer up, as process() does on every blocked frame: without a `current`
// nothing is marked and the quiet time is not restarted. With true, a greeting being spoken may
// run to its end after the panel is gone.
void professional_greetings::finish_offer(bool let_voice_finish) {
  if (!let_voice_finish) stop_voice();
  if (campus_walker* walker = current.data()) {
    walker->end_greeting();
    mark_greeted(walker);
  }
  current = nullptr;
  if (panel) panel->hide();
  offer_remaining = 0.0;
}

void professional_greetings::dismiss() {
  stop_voice();
  finish_offer(true);
}

void professional_greetings::accept_talk() {
  campus_walker* walker = current.data();
  // Uses the wider leave distance, like process(), so the button works as long as the offer
  // stands: at 2.5 m a walker would get no new offer but can still be talked to. The offer itself
  // is closed by manual_talk().
  if (walker && reachable(walker, LEAVE_DISTANCE))
    conversation_services::talk_to_visitor(app, walker);
  else
    finish_offer(true);
}

void professional_greetings::manual_talk(QObject* actor) {
  // The running offer may belong to this same walker, so it is ended first; the fields set below
  // then come after its end_greeting().
  finish_offer(false);
  mark_greeted(actor);
  if (auto* walker = qobject_cast<campus_walker*>(actor)) {
    walker->social_player = player_node();
    walker->greeting_elapsed = 0.0;
  }
}

void professional_greetings::conversation_ended(QObject* actor) {
  auto* walker = qobject_cast<campus_walker*>(actor);
  if (!walker) return;
  walker->end_greeting();
  // process() runs the quiet time down even while blocked, so the second started by manual_talk()
  // is usually spent by now. Marking again keeps an offer from popping up as the chat closes.
  mark_greeted(walker);
}

bool professional_greetings::handle_key(const QKeyEvent* event) {
  if (!panel || !panel->isVisible() || !event || event->type() != QEvent::KeyPress ||
      event->isAutoRepeat())
    return false;
  if (blocked()) {
    finish_offer(false);
    return false;
  }
  // T is taken even if the walker has moved out of reach and the offer merely closes.
  if (event->key() == Qt::Key_T) {
    accept_talk();
    return true;
  }
  // Escape closes the offer but is reported as not taken, so the caller can still use it for its
  // own purpose.
  if (event->key() == Qt::Key_Escape) dismiss();
  return false;
}

void professional_greetings::process(double dt) {
  if (!enabled) return;
  // A bad time step counts as zero; a NaN would otherwise spread into the countdowns.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  quiet_remaining = std::max(0.0, quiet_remaining - dt);
  if (blocked()) {
    finish_offer(false);
    return;
  }

  // Re-arm, and forget professionals that are gone.
  const QList<campus_walker*> walkers = campus_walkers();
  const QVector3D player = player_position();
  QSet<quint64> present;
  for (const campus_walker* w : walkers) {
    present.insert(w->instance_id());
    // Re-arming beyond 2.6 m while offers start below 2.2 m leaves a gap, so a walker hovering
    // around the greeting distance is not offered again and again.
    if ((w->position_now() - player).length() > REARM_DISTANCE) must_leave.remove(w->instance_id());
  }
  must_leave.intersect(present);

  // The visible panel is tested as well because `current` turns null by itself when its walker is
  // deleted; the panel must still be taken down then.
  if (!current.isNull() || (panel && panel->isVisible())) {
    campus_walker* walker = current.data();
    offer_remaining = std::max(0.0, offer_remaining - dt);
    const auto* voice = qobject_cast<const professional_voice*>(app.professional_voice.data());
    if (!walker || !reachable(walker, LEAVE_DISTANCE)) {
      stop_voice();
      finish_offer(true);
    } else if (offer_remaining <= 0.0 && !(voice && voice->is_greeting_active(walker))) {
      finish_offer(true);
    }
    return;
  }
  if (quiet_remaining > 0.0) return;
  // Reached only when idle and past the quiet time, so the scan timer stands still otherwise. It
  // restarts in full without carrying a remainder: with 0.1 s frames a scan comes every second
  // frame, every 0.2 s.
  scan_remaining -= dt;
  if (scan_remaining > 0.0) return;
  scan_remaining = SCAN_PERIOD;

  campus_walker* best = nullptr;
  float best_distance = GREET_DISTANCE;
  for (campus_walker* w : walkers) {
    if (w->talking || must_leave.contains(w->instance_id())) continue;
    const float d = (w->position_now() - player).length();
    // The distance is compared first, so a ray is cast only for a walker closer than the best so
    // far. With one at 1.4 m behind a wall and one at 1.9 m in view, the second wins; on equal
    // distances the first found stays.
    if (d < best_distance && reachable(w, GREET_DISTANCE)) {
      best = w;
      best_distance = d;
    }
  }
  if (best) show_offer(best);
}

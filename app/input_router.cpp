/*
 * Connects Qt's event stream to the pure routing functions and performs what they decide. For each
 * key or captured pointer event the filter takes a fresh snapshot of the game, asks for a route
 * and runs it, and the route's handled flag decides whether Qt may deliver the event further. A
 * key can pass through twice, at its first widget and again at the window, and the two passes ask
 * different routing functions. The capture flag follows the shared mouse mode and governs both the
 * hidden cursor and whether pointer events are looked at.
 */
#include "app/input_router.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/header_bar.h"
#include "app/navigation_menu.h"
#include "app/side_panel.h"
#include "app/studio_host.h"
#include "app/world_app.h"
#include "engine/ui/modal_dialog.h"
#include "world/input_actions.h"
#include "world/mouse_mode.h"
#include "world/player_body.h"
#include "world/world_view.h"
#include "world/world_view_surface.h"

namespace {

// Null, a node that is not a widget and a widget inside a hidden parent all count as not shown, so
// members can be passed without checks.
bool shown(const QObject* node) {
  const auto* w = qobject_cast<const QWidget*>(node);
  return w && w->isVisible();
}

// Stops at the first probe that answers true, so later ones may not be called; empty functions are
// skipped.
bool any(const QList<std::function<bool()>>& probes) {
  for (const auto& p : probes)
    if (p && p()) return true;
  return false;
}

// Spin boxes count because they accept typing; a combo box counts only when editable, as a plain
// list takes no typed text.
bool is_text_field(const QWidget* w) {
  if (!w) return false;
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
      qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
    return true;
  const auto* combo = qobject_cast<const QComboBox*>(w);
  return combo && combo->isEditable();
}

}  // namespace

QString input_router::NOT_AVAILABLE(input_action action) {
  switch (action) {
    case input_action::visit_museum:
    case input_action::visit_campus: return QStringLiteral("Travel is not available yet.");
    case input_action::show_vr_status: return QStringLiteral("VR status is not available yet.");
    case input_action::show_library: return QStringLiteral("The library is not available yet.");
    case input_action::show_guide: return QStringLiteral("The guide is not available yet.");
    case input_action::open_areas: return QStringLiteral("Area views are not available yet.");
    case input_action::open_map: return QStringLiteral("The map is not available yet.");
    default: return QStringLiteral("This is not available yet.");
  }
}

// The controller is also the QObject parent, so the router is deleted with it. The guarded pointer
// turns null when the controller goes, which is why the methods test it before use.
input_router::input_router(world_app& controller) : QObject(&controller), app_(&controller) {
  qApp->installEventFilter(this);
  connect(&mouse_mode::shared(), &mouse_mode::mode_changed, this,
          &input_router::on_capture_changed);
  // A key let go while another application is active sends no release here, so held keys would
  // otherwise stay down.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState s) {
    if (s != Qt::ApplicationActive) input_actions::shared().release_all();
  });
  // Catches up with a capture that began before the connection was made; when nothing is captured
  // this returns at once.
  on_capture_changed(mouse_mode::shared().is_captured());
}

input_router::~input_router() {
  if (qApp) qApp->removeEventFilter(this);
  input_actions::shared().release_all();
  // Override cursors form a stack in Qt, so the loop pops until none is left. Without this the
  // application would keep a blank cursor after a captured session.
  if (captured_)
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// Built anew on each call and never cached. If the controller is gone the defaults are returned,
// which report no view and no player, so the early handler does nothing with the pointer.
input_state input_router::state() const {
  input_state s;
  if (!app_) return s;
  const world_app& a = *app_;
  s.navigation_open = services.navigation_open && services.navigation_open();
  s.blocking = shown(a.visitor_dialog) || shown(a.character_dialog) || shown(a.settings_dialog) ||
               shown(a.account_dialog) || shown(a.reset_game_dialog) ||
               shown(a.invention_workshop) || shown(a.solar_build) || shown(a.build_workshop) ||
               any(services.blockers);
  s.external_studio = !a.external_studio.isNull();
  s.update_panel = services.update_panel_visible && services.update_panel_visible();
  s.vr_status = services.vr_status_visible && services.vr_status_visible();
  s.has_view = a.view != nullptr;
  // True only when the view exists too, so the later lines that test has_player may dereference
  // both view and explorer.
  s.has_player = a.view && a.view->explorer;
  s.activity = a.activity;
  s.walk_mode = a.view && a.view->walk_mode;
  s.captured = s.has_player && a.view->explorer->is_captured();
  s.view_touch = a.view && a.view->touch_ui;
  s.mobile_layout = a.mobile_ui;
  s.sitting = s.has_player && a.view->explorer->is_sitting();
  s.notes_or_library = shown(a.details) || shown(a.library_dialog);
  s.text_focus = is_text_field(QApplication::focusWidget());
  s.menu_list = a.mobile_menu && a.mobile_menu->entries() && a.mobile_menu->entries()->isVisible();
  return s;
}

// Comparing top-level windows excludes popups and separate dialog windows, while child widgets at
// any depth are included.
bool input_router::in_window(const QObject* watched) const {
  const auto* w = qobject_cast<const QWidget*>(watched);
  return w && app_ && w->window() == app_->window();
}

// Returning true ends the delivery of the event, false lets Qt continue. Before the controller has
// started, everything passes untouched.
bool input_router::eventFilter(QObject* watched, QEvent* event) {
  if (!app_ || !app_->is_started()) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      // A key event is offered to each widget up the parent chain until one uses it. The first
      // delivery (to the focus widget, or to the window when nothing has the focus) is the
      // early one; arriving at the window itself means no widget used it.
      auto* key = static_cast<QKeyEvent*>(event);
      // A released walking key is let go wherever the release lands (a popup menu may have
      // taken the keyboard meanwhile); letting go twice changes nothing.
      if (event->type() == QEvent::KeyRelease) input_actions::shared().key_event(*key);
      QWidget* top = app_->window();
      QWidget* first = QApplication::focusWidget();
      if (!first) first = top;
      // The focus is in another window, such as a separate dialog, whose keys are not the
      // controller's. A release has already been passed on above.
      if (first->window() != top) return false;
      const input_event e = input_event::of(*event);
      // When the window itself is the first receiver, this block and the next both run in the same
      // delivery, early handler first.
      if (watched == first) {
        // Presses are reported here and releases above, so a release on its way up the parents may
        // be reported several times but a press is reported once per delivery to the first widget.
        if (event->type() == QEvent::KeyPress) input_actions::shared().key_event(*key);
        const input_route early = input_routing::early(e, state(), [this, key] {
          return services.greeting_key && services.greeting_key(key);
        });
        run(early, event);
        if (early.handled) return true;
      }
      if (watched == top && event->type() == QEvent::KeyPress) {
        // The state is read again, because the early action or a widget on the way may have
        // changed it since the first delivery.
        const input_route mapped = input_routing::unhandled(e, state());
        run(mapped, event);
        if (mapped.handled) return true;
        // No action also results when a dialog holds the key map back, so these hooks are asked
        // then as well and must judge the situation themselves.
        if (mapped.action == input_action::none)
          for (const auto& take : services.unhandled_keys)
            if (take && take(key)) return true;
      }
      return false;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      // Only a captured pointer is the controller's; a handled event stops at its first widget.
      if (!captured_ || !in_window(watched)) return false;
      const input_route early = input_routing::early(input_event::of(*event), state());
      run(early, event);
      return early.handled;
    }
    case QEvent::Hide:
      // Once the window is hidden it may not receive the releases of keys still held down.
      if (watched == app_->window()) input_actions::shared().release_all();
      return false;
    case QEvent::FocusIn: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // Focus given by a click or the Tab key carries other reasons and stays where the player put
      // it.
      if ((reason == Qt::ActiveWindowFocusReason || reason == Qt::OtherFocusReason) &&
          is_layer_button(watched))
        QMetaObject::invokeMethod(this, &input_router::hand_focus_to_world, Qt::QueuedConnection);
      return false;
    }
    default:
      return false;
  }
}

bool input_router::is_layer_button(const QObject* watched) const {
  const auto* button = qobject_cast<const QAbstractButton*>(watched);
  if (!button || !app_) return false;
  const QWidget* layers[] = {app_->mobile_top, app_->transport, app_->sidebar};
  // A layer that does not exist is skipped, and buttons at any depth inside one are found.
  for (const QWidget* layer : layers)
    if (layer && layer->isAncestorOf(button)) return true;
  return false;
}

void input_router::hand_focus_to_world() {
  QWidget* focused = QApplication::focusWidget();
  // The focus may have moved on since the call was queued; then it is left alone. A null focus
  // widget also ends here.
  if (!app_ || !is_layer_button(focused)) return;
  auto* surface = app_->findChild<world_view_surface*>();
  if (surface && surface->isVisible())
    surface->setFocus(Qt::OtherFocusReason);
  else
    focused->clearFocus();
}

// Routes from the key map do not require a view or a player, so each case that uses one tests it
// first. A handled route without an action, as from an accepted greeting, returns at once.
void input_router::run(const input_route& route, QEvent* event) {
  if (!app_ || route.action == input_action::none) return;
  world_app& a = *app_;
  world_view* view = a.view;
  player_body* player = view ? view->explorer : nullptr;
  switch (route.action) {
    case input_action::none: break;
    case input_action::look: {
      // The motion is taken before the player is tested, so the pointer goes back to the centre
      // even if nobody uses the movement.
      const QPoint moved = take_pointer_motion();
      if (player && !moved.isNull()) player->look(QPointF(moved));
      break;
    }
    case input_action::forward_pointer:
      if (view) view->_input_workspace(event);
      break;
    case input_action::talk:
      if (view) view->talk_to_nearby_professional();
      break;
    case input_action::interact:
      if (view) view->interact_hovered();
      break;
    case input_action::release_mouse:
      if (player) player->capture(false);
      break;
    case input_action::toggle_capture:
      if (player) player->capture(!player->is_captured());
      break;
    case input_action::hide_vr_status:
      if (services.hide_vr_status) services.hide_vr_status();
      break;
    case input_action::leave_text_field:
      if (QWidget* field = QApplication::focusWidget()) field->clearFocus();
      break;
    case input_action::visit_museum: call_or_tell(services.visit_museum, route.action); break;
    case input_action::visit_campus: call_or_tell(services.visit_campus, route.action); break;
    case input_action::show_vr_status: call_or_tell(services.show_vr_status, route.action); break;
    case input_action::show_library: call_or_tell(services.show_library, route.action); break;
    case input_action::show_guide: call_or_tell(services.show_guide, route.action); break;
    case input_action::open_areas: call_or_tell(services.open_areas, route.action); break;
    case input_action::open_map: call_or_tell(services.open_map, route.action); break;
    case input_action::enter_activity: a.enter_activity(route.activity); break;
    case input_action::cycle_view:
      if (view) view->cycle_view();
      break;
    case input_action::toggle_run:
      if (a.host()) a.host()->toggle_run();
      break;
    case input_action::reset_activity:
      if (a.host()) a.host()->reset_activity();
      break;
    case input_action::home_camera:
      if (view) view->home_camera();
      break;
    case input_action::zoom_view:
      if (view) view->zoom_view(route.factor);
      break;
    case input_action::return_to_saved_location: a.return_to_saved_location(); break;
  }
}

// An unset hook still gives the player an answer: the toast text is chosen from the action that
// was asked for.
void input_router::call_or_tell(const std::function<void()>& target, input_action action) {
  if (target)
    target();
  else
    tell(NOT_AVAILABLE(action));
}

void input_router::tell(const QString& message) {
  if (app_) app_->show_toast(message);
}

// Global coordinates, as QCursor uses them; the origin when the controller is gone.
QPoint input_router::window_centre() const {
  QWidget* top = app_ ? app_->window() : nullptr;
  return top ? top->mapToGlobal(top->rect().center()) : QPoint();
}

QPoint input_router::take_pointer_motion() {
  // The pointer's real position now (not the event's, which may be older than the last time it
  // was put back), so no movement counts twice.
  const QPoint centre = window_centre();
  // With the centre at (640, 360) and the pointer at (652, 355) this gives (12, -5); after the
  // pointer is put back, a second call gives (0, 0).
  const QPoint moved = QCursor::pos() - centre;
  // Moving the pointer can itself cause a motion event. That event finds no offset and stops here,
  // so the recentring does not feed itself.
  if (!moved.isNull()) QCursor::setPos(centre);
  return moved;
}

void input_router::on_capture_changed(bool captured) {
  // Repeated signals with the same value must not push a second blank cursor or move the pointer.
  if (captured == captured_) return;
  captured_ = captured;
  if (captured) {
    QApplication::setOverrideCursor(Qt::BlankCursor);
    // Starts from zero offset; otherwise the first look would turn by the whole distance between
    // the pointer and the centre.
    QCursor::setPos(window_centre());
  } else {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
}

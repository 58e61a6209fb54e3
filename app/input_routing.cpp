/*
 * Decides, without side effects of its own, what an event means in a given game state. Events are
 * first reduced to a small value type, then two functions test their conditions from the most
 * general to the most specific and return at the first match. An empty route means that the event
 * is left to others, while a route can also be handled without carrying an action. Because the
 * tests run in sequence, moving one changes which situation wins.
 */
#include "app/input_routing.h"

#include <QKeyEvent>

// The position is the key: entry 0 belongs to key 1. A change in length needs the same change in
// the key range tested in unhandled().
const QStringList input_routing::NUMBER_KEY_ACTIVITIES = {"gears", "gravity", "orbits", "heart",
                                                          "molecules", "solar", "circuit"};

namespace {

input_route act(input_action action, bool handled = false) {
  input_route r;
  r.action = action;
  r.handled = handled;
  return r;
}

// Navigation and the VR status overlay are left out because the callers that care test them
// separately, with their own outcome.
bool held_back(const input_state& s) { return s.blocking || s.external_studio || s.update_panel; }

}  // namespace

input_event input_event::of(const QEvent& event) {
  input_event e;
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto& k = static_cast<const QKeyEvent&>(event);
      e.type = event.type() == QEvent::KeyPress ? kind::key_press : kind::key_release;
      e.key = k.key();
      e.repeat = k.isAutoRepeat();
      // Shift is not in the mask, so a plus typed as Shift and the equals key still counts as an
      // unmodified key.
      e.command_modifier =
          k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
      e.keypad = k.modifiers() & Qt::KeypadModifier;
      break;
    }
    case QEvent::MouseMove:
      e.type = kind::mouse_motion;
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      e.type = kind::mouse_button;
      break;
    // Other events keep kind::other, for which both routing functions return an empty route.
    default:
      break;
  }
  return e;
}

input_event input_event::press(int key, bool command, bool keypad) {
  input_event e;
  e.type = kind::key_press;
  e.key = key;
  e.command_modifier = command;
  e.keypad = keypad;
  return e;
}

input_route input_routing::early(const input_event& event, const input_state& s,
                                 const std::function<bool()>& greeting_takes_key) {
  if (s.navigation_open) return {};
  const bool key = event.type == input_event::kind::key_press ||
                   event.type == input_event::kind::key_release;
  // Asked before the blocking test and for releases and repeats too, so the callback itself must
  // decide which key events it accepts. The empty action with handled set stops the event without
  // running anything.
  if (key && greeting_takes_key && greeting_takes_key()) return act(input_action::none, true);
  if (held_back(s)) return {};
  if (!s.has_view || !s.has_player) return {};
  const bool hub_walking = s.hub() && s.walk_mode;
  if (event.type == input_event::kind::mouse_motion) {
    if (hub_walking && s.captured) return act(input_action::look, true);
    return {};
  }
  if (event.type == input_event::kind::mouse_button) {
    if (hub_walking && s.captured && !s.view_touch) return act(input_action::forward_pointer, true);
    return {};
  }
  if (event.type != input_event::kind::key_press || event.repeat) return {};
  // A letter typed into a field, or one held with a command modifier, is not a game key.
  const bool plain = !s.text_focus && !event.command_modifier;
  const bool pages_closed = !s.notes_or_library;
  switch (event.key) {
    case Qt::Key_T:
      if (plain && s.hub() && pages_closed) return act(input_action::talk, true);
      break;
    case Qt::Key_E:
    case Qt::Key_Space:
      // Needs neither walk mode nor closed pages, unlike the E test further down, so a seated
      // player can get up while notes are shown.
      if (plain && s.hub() && s.sitting) return act(input_action::interact, true);
      break;
    default:
      break;
  }
  // Does not depend on `plain`, so Escape frees the mouse even when a text field has the focus or
  // a modifier is held.
  if (event.key == Qt::Key_Escape && s.captured) return act(input_action::release_mouse, true);
  if (plain && hub_walking && pages_closed) {
    if (event.key == Qt::Key_Tab) return act(input_action::toggle_capture, true);
    if (event.key == Qt::Key_E) return act(input_action::interact, true);
  }
  return {};
}

input_route input_routing::unhandled(const input_event& event, const input_state& s) {
  if (s.navigation_open) return {};
  if (s.vr_status) {
    // Tested ahead of held_back(), so Escape hides the overlay even while something else is
    // blocking.
    if (event.type == input_event::kind::key_press && event.key == Qt::Key_Escape)
      return act(input_action::hide_vr_status, true);
    return {};
  }
  if (held_back(s)) return {};
  if (event.type != input_event::kind::key_press || event.repeat) return {};
  if (event.command_modifier || event.keypad || s.notes_or_library) return {};
  if (s.text_focus) {
    // Escape leaves the field, so that the next Escape reaches the game.
    if (event.key == Qt::Key_Escape) return act(input_action::leave_text_field);
    return {};
  }
  const bool hub = s.hub();
  switch (event.key) {
    case Qt::Key_H:
      return act(input_action::visit_museum);
    case Qt::Key_Escape:
      // In the hub this repeats the release for an Escape that the early handler did not take; in
      // a studio it leads back to the saved place.
      return act(hub ? input_action::release_mouse : input_action::return_to_saved_location);
    case Qt::Key_B:
      return s.mobile_layout ? input_route{} : act(input_action::show_vr_status);
    case Qt::Key_L:
      return act(input_action::show_library);
    case Qt::Key_C:
      return act(input_action::visit_campus);
    case Qt::Key_G:
      return act(input_action::show_guide);
    case Qt::Key_V:
      return hub ? act(input_action::cycle_view) : input_route{};
    case Qt::Key_O:
      return act(input_action::open_areas);
    case Qt::Key_M:
      return act(input_action::open_map);
    case Qt::Key_Space:
      // The empty route still lets the router offer Space to its additional key hooks.
      return hub || s.activity == QLatin1String("molecules") ? input_route{}
                                                             : act(input_action::toggle_run);
    case Qt::Key_R:
      return hub ? input_route{} : act(input_action::reset_activity);
    case Qt::Key_Home:
      return act(hub && s.walk_mode ? input_action::visit_museum : input_action::home_camera);
    case Qt::Key_Plus:
    case Qt::Key_Equal: {
      input_route r = act(input_action::zoom_view);
      r.factor = 0.9f;
      return r;
    }
    case Qt::Key_Minus: {
      input_route r = act(input_action::zoom_view);
      r.factor = 1.1f;
      return r;
    }
    default:
      break;
  }
  if (event.key >= Qt::Key_1 && event.key <= Qt::Key_7) {
    input_route r = act(input_action::enter_activity);
    // Qt numbers the digit keys consecutively, so key 3 gives index 2, "orbits"; the range test
    // above keeps the index within 0 to 6.
    r.activity = NUMBER_KEY_ACTIVITIES.at(event.key - Qt::Key_1);
    return r;
  }
  return {};
}

// Stricter than held_back(): open pages, the menu's list and navigation block touch as well. The
// VR status overlay does not.
bool input_routing::touch_blocked(const input_state& s) {
  return s.external_studio || s.notes_or_library || s.blocking || s.update_panel || s.menu_list ||
         s.navigation_open;
}

#pragma once
// input_routing: where an input event goes, decided from the event and the game's state alone.
//
// Every event passes, in this order, through the controller's early handler (early()), then the
// game's dialogs and controls, and last, when no control used it, through the key map of
// unhandled keys (unhandled()). Both are plain functions: input_router reads the state from the
// controller, asks them, and carries the answer out. The touch controls ask touch_blocked().
//
// Early handler, for every event:
//   1. world navigation's dialog open: nothing;
//   2. a key event that a shown greeting offer takes (T accepts it): handled, nothing else;
//   3. anything of the blocking set, an open external studio or the update panel: nothing;
//   4. no world view or no player: nothing;
//   5. mouse motion in hub walk mode with the mouse captured: the player looks; handled;
//   6. a mouse button in hub walk mode with the mouse captured (not on the view's touch layout):
//      the world view's pointer handler; handled;
//   7. a key press, not a repeat, first match: T in the hub (notes and library closed) talks;
//      E or Space in the hub while seated interacts (stands up); Escape with the mouse captured
//      releases it; in hub walk mode (notes and library closed) Tab toggles the capture and E
//      interacts. Each of these is handled. T, E, Space and Tab are left alone while a text
//      field has the focus or Ctrl, Alt or Meta is held (a typed letter is never a shortcut).
//
// Key map of unhandled keys:
//   1. world navigation's dialog open: nothing;
//   2. the VR status overlay shown: Escape hides it (handled); every other key nothing;
//   3. the blocking set, an open external studio or the update panel: nothing;
//   4. only presses that are not repeats, without Ctrl, Alt or Meta, not from the keypad, while
//      neither the notes/guide dialog nor the library is shown and no text field has the focus
//      (there Escape only takes the focus out of the field);
//   5. the table in unhandled() (none of its keys marks the event handled).
#include <QString>
#include <QStringList>
#include <functional>

class QEvent;

// What routing reads of an input event.
struct input_event {
  enum class kind { key_press, key_release, mouse_motion, mouse_button, other };
  kind type = kind::other;
  int key = 0;  // Qt::Key of a key event (the logical key)
  bool repeat = false;
  bool command_modifier = false;  // Ctrl, Alt or Meta held
  bool keypad = false;

  static input_event of(const QEvent& event);
  static input_event press(int key, bool command = false, bool keypad = false);
};

// What routing reads of the game.
struct input_state {
  bool navigation_open = false;  // world navigation's map or area dialog
  // The blocking set: the chat, the music menu, the character dialog, Settings, Account or the
  // reset confirmation, the invention workshop, the solar playground, the build screen or the
  // guided missions shown.
  bool blocking = false;
  bool external_studio = false;
  bool update_panel = false;
  bool vr_status = false;
  bool has_view = false;
  bool has_player = false;
  QString activity = QStringLiteral("hub");
  bool walk_mode = true;
  bool captured = false;
  bool view_touch = false;     // the world view's touch handling
  bool mobile_layout = false;  // the controller's touch layout
  bool sitting = false;
  bool notes_or_library = false;  // the notes/guide dialog or the library shown
  bool text_focus = false;        // a one-line or multi-line text field has the focus
  bool menu_list = false;         // the touch menu's list is open

  bool hub() const { return activity == QLatin1String("hub"); }
};

enum class input_action {
  none,
  look,             // the player's look by the captured pointer's motion
  forward_pointer,  // the world view's pointer handler for the hub
  talk,             // the world view's talk_to_nearby_professional
  interact,         // the world view's interact_hovered
  release_mouse,
  toggle_capture,
  hide_vr_status,
  leave_text_field,
  visit_museum,
  visit_campus,
  show_vr_status,
  enter_activity,  // input_route::activity
  show_library,
  show_guide,
  cycle_view,
  open_areas,
  open_map,
  toggle_run,
  reset_activity,
  home_camera,
  zoom_view,  // input_route::factor
  return_to_saved_location,
};

struct input_route {
  input_action action = input_action::none;
  bool handled = false;  // the event goes no further
  QString activity;
  float factor = 1.0f;

  bool operator==(const input_route& other) const {
    return action == other.action && handled == other.handled && activity == other.activity &&
           factor == other.factor;
  }
};

class input_routing {
 public:
  // The studios of the keys 1 to 7, in that order.
  static const QStringList NUMBER_KEY_ACTIVITIES;

  // The early handler. `greeting_takes_key` is asked (only for key events, and only after the
  // navigation check) whether a shown greeting offer takes the key; it may be empty.
  static input_route early(const input_event& event, const input_state& state,
                           const std::function<bool()>& greeting_takes_key = {});
  // The key map of unhandled keys.
  static input_route unhandled(const input_event& event, const input_state& state);
  // Whether the touch controls are blocked: an external studio, the notes/guide dialog, the
  // library, the blocking set, the update panel, the touch menu's list or world navigation's
  // dialog.
  static bool touch_blocked(const input_state& state);
};

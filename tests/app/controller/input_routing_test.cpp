// The routing decisions as plain functions of (event, state): the key map of unhandled keys,
// the early handler's order, and when the touch controls are blocked.
#include <gtest/gtest.h>

#include <functional>

#include "app/input_routing.h"

namespace {

using A = input_action;

// The states the tables start from.
input_state hub_walking() {
  // Flags not set here, such as captured, sitting, blocking and text_focus, keep the defaults of
  // input_state, so a row switches on only what it is about.
  input_state s;
  s.has_view = true;
  s.has_player = true;
  s.activity = "hub";
  s.walk_mode = true;
  return s;
}

input_state in_studio(const QString& id) {
  // Only the activity changes; walk_mode stays true. The studio rows therefore also show that
  // walk_mode alone is not enough: Home in "heart" expects home_camera although the flag is still
  // set.
  input_state s = hub_walking();
  s.activity = id;
  return s;
}

// A copy of `value` with `change` applied.
template <typename T, typename F>
T with(T value, F change) {
  // `value` came in by value, so the base states shared by a table stay as they were. The change
  // has to take its argument by reference, or its edit would be lost.
  change(value);
  return value;
}

// The defaults describe an unhandled route without activity or zoom, which lets many key map rows
// name just the action. The early handler's rows pass handled as true whenever something is
// expected to take the event.
input_route route(A action, bool handled = false, const QString& activity = {}, float factor = 1.0f) {
  input_route r;
  r.action = action;
  r.handled = handled;
  r.activity = activity;
  r.factor = factor;
  return r;
}

input_event mouse(input_event::kind kind) {
  input_event e;
  e.type = kind;
  return e;
}

std::string describe(const input_route& r) {
  return QString("action %1, handled %2, activity '%3', factor %4")
      .arg(int(r.action))
      .arg(r.handled)
      .arg(r.activity)
      .arg(double(r.factor))
      .toStdString();
}

}  // namespace

// Each row goes through input_routing::unhandled on its own, with no widgets or event loop. The
// rows before the refusals pin the map itself, the later ones which states keep a key from it.
// Precedence matters too: Escape with vr_status gives hide_vr_status, but with navigation_open set
// as well it gives none.
TEST(input_routing, key_map_table) {
  struct row {
    const char* name;
    // In the rows, the second argument of press stands for a modifier, as Ctrl+1 and Alt+M both
    // pass it as true, and the third marks the keypad. Either one turns a mapped key into no
    // action.
    input_event event;
    input_state state;
    input_route expected;
  };
  const input_state hub = hub_walking();
  // Still the hub, but not walking. This separates the two answers for Home: visit_museum while
  // walking, home_camera in the area view.
  const input_state area = with(hub, [](input_state& s) { s.walk_mode = false; });
  const input_state heart = in_studio("heart");
  // A second studio is needed because Space depends on which one is open: toggle_run in "heart",
  // nothing in "molecules". R still resets in "molecules", so the exception does not extend to it.
  const input_state molecules = in_studio("molecules");
  // Factors below 1 zoom in (0.9f for plus and equals) and above 1 zoom out (1.1f for minus). The
  // zoom rows pass {} as the activity just to reach the factor argument.
  const row rows[] = {
      {"H anywhere visits the museum", input_event::press(Qt::Key_H), heart, route(A::visit_museum)},
      {"Escape in the hub lets go of the mouse", input_event::press(Qt::Key_Escape), hub,
       route(A::release_mouse)},
      {"Escape in a studio returns", input_event::press(Qt::Key_Escape), heart,
       route(A::return_to_saved_location)},
      {"B on the desktop shows VR status", input_event::press(Qt::Key_B), hub, route(A::show_vr_status)},
      {"B on the touch layout does nothing", input_event::press(Qt::Key_B),
       with(hub, [](input_state& s) { s.mobile_layout = true; }), route(A::none)},
      {"1 enters the gears", input_event::press(Qt::Key_1), hub, route(A::enter_activity, false, "gears")},
      {"4 enters the heart", input_event::press(Qt::Key_4), heart, route(A::enter_activity, false, "heart")},
      {"7 enters the circuit", input_event::press(Qt::Key_7), hub, route(A::enter_activity, false, "circuit")},
      {"8 is not mapped", input_event::press(Qt::Key_8), hub, route(A::none)},
      {"L shows the library", input_event::press(Qt::Key_L), heart, route(A::show_library)},
      {"C visits the campus", input_event::press(Qt::Key_C), hub, route(A::visit_campus)},
      {"G shows the guide", input_event::press(Qt::Key_G), hub, route(A::show_guide)},
      {"V in the hub cycles the view", input_event::press(Qt::Key_V), area, route(A::cycle_view)},
      {"V in a studio does nothing", input_event::press(Qt::Key_V), heart, route(A::none)},
      {"O opens the areas", input_event::press(Qt::Key_O), heart, route(A::open_areas)},
      {"M opens the map", input_event::press(Qt::Key_M), hub, route(A::open_map)},
      {"Space in a studio runs", input_event::press(Qt::Key_Space), heart, route(A::toggle_run)},
      {"Space in the molecules studio does nothing", input_event::press(Qt::Key_Space), molecules,
       route(A::none)},
      {"Space in the hub does nothing", input_event::press(Qt::Key_Space), hub, route(A::none)},
      {"R in a studio resets", input_event::press(Qt::Key_R), molecules, route(A::reset_activity)},
      {"R in the hub does nothing", input_event::press(Qt::Key_R), hub, route(A::none)},
      {"Home walking in the hub visits the museum", input_event::press(Qt::Key_Home), hub,
       route(A::visit_museum)},
      {"Home in an area view homes the camera", input_event::press(Qt::Key_Home), area,
       route(A::home_camera)},
      {"Home in a studio homes the camera", input_event::press(Qt::Key_Home), heart, route(A::home_camera)},
      {"plus zooms in", input_event::press(Qt::Key_Plus), heart, route(A::zoom_view, false, {}, 0.9f)},
      {"equals zooms in", input_event::press(Qt::Key_Equal), hub, route(A::zoom_view, false, {}, 0.9f)},
      {"minus zooms out", input_event::press(Qt::Key_Minus), heart, route(A::zoom_view, false, {}, 1.1f)},
      // Refusals.
      {"Ctrl+1", input_event::press(Qt::Key_1, true), hub, route(A::none)},
      {"Alt+M", input_event::press(Qt::Key_M, true), hub, route(A::none)},
      {"keypad 1", input_event::press(Qt::Key_1, false, true), hub, route(A::none)},
      {"keypad minus", input_event::press(Qt::Key_Minus, false, true), heart, route(A::none)},
      {"1 typed into a text field", input_event::press(Qt::Key_1),
       with(hub, [](input_state& s) { s.text_focus = true; }), route(A::none)},
      {"Escape in a text field leaves the field", input_event::press(Qt::Key_Escape),
       with(heart, [](input_state& s) { s.text_focus = true; }), route(A::leave_text_field)},
      {"a repeat", with(input_event::press(Qt::Key_1), [](input_event& e) { e.repeat = true; }), hub,
       route(A::none)},
      {"a release", with(input_event::press(Qt::Key_1), [](input_event& e) {
         // The event keeps Key_1 and differs from the mapped press in its type alone, so the row
         // fails if the key is looked up without checking the kind.
         e.type = input_event::kind::key_release;
       }), hub, route(A::none)},
      {"notes open", input_event::press(Qt::Key_1),
       with(hub, [](input_state& s) { s.notes_or_library = true; }), route(A::none)},
      {"notes open, Escape", input_event::press(Qt::Key_Escape),
       with(heart, [](input_state& s) { s.notes_or_library = true; }), route(A::none)},
      {"chat open", input_event::press(Qt::Key_M),
       with(hub, [](input_state& s) { s.blocking = true; }), route(A::none)},
      {"external studio", input_event::press(Qt::Key_Escape),
       with(in_studio("galaxy"), [](input_state& s) { s.external_studio = true; }), route(A::none)},
      {"update panel", input_event::press(Qt::Key_H),
       with(hub, [](input_state& s) { s.update_panel = true; }), route(A::none)},
      {"travel dialog", input_event::press(Qt::Key_Escape),
       with(heart, [](input_state& s) { s.navigation_open = true; }), route(A::none)},
      {"VR status shown: Escape hides it", input_event::press(Qt::Key_Escape),
       with(heart, [](input_state& s) { s.vr_status = true; }), route(A::hide_vr_status, true)},
      {"VR status shown: other keys do nothing", input_event::press(Qt::Key_1),
       with(heart, [](input_state& s) { s.vr_status = true; }), route(A::none)},
      {"VR status behind a travel dialog", input_event::press(Qt::Key_Escape),
       with(heart, [](input_state& s) { s.vr_status = s.navigation_open = true; }), route(A::none)},
  };
  for (const row& r : rows) {
    const input_route got = input_routing::unhandled(r.event, r.state);
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. The message needs
    // the row's name because all rows fail at this same line.
    EXPECT_TRUE(got == r.expected) << r.name << ": got " << describe(got);
  }
}

// The early handler gets a third argument, a callback that offers the key to the greeting. Each
// row fixes the callback's answer, and both the route and whether the callback was called are
// checked.
TEST(input_routing, early_handler_table) {
  struct row {
    const char* name;
    input_event event;
    input_state state;
    // What the callback answers. When it is asked and says true, the expected route is none but
    // handled: the greeting has used up the key and no action is left to run. With the travel
    // dialog open the answer is not read, and the route stays unhandled.
    bool greeting_takes;
    input_route expected;
    // Whether the callback has to be called. This is true for each key row except the one with a
    // travel dialog, even for Ctrl+T, repeats and states that refuse keys, and false for the
    // pointer rows. Refusing a key before asking would break rows such as Ctrl+T.
    bool greeting_asked;
  };
  using K = input_event::kind;
  const input_state hub = hub_walking();
  // Capture outranks text focus for Escape: with both set the route is still release_mouse.
  // Without capture the early handler leaves Escape alone, and in the hub the key map then gives
  // release_mouse.
  const input_state captured = with(hub, [](input_state& s) { s.captured = true; });
  // Sitting matters for Space, which gives interact here but none while walking. E gives interact
  // in both cases.
  const input_state seated = with(hub, [](input_state& s) { s.sitting = true; });
  const input_state heart = in_studio("heart");
  const row rows[] = {
      {"a shown greeting offer takes T first", input_event::press(Qt::Key_T), hub, true,
       route(A::none, true), true},
      {"even with the chat open", input_event::press(Qt::Key_T),
       with(hub, [](input_state& s) { s.blocking = true; }), true, route(A::none, true), true},
      {"but not past a travel dialog", input_event::press(Qt::Key_T),
       with(hub, [](input_state& s) { s.navigation_open = true; }), true, route(A::none), false},
      {"T without an offer talks", input_event::press(Qt::Key_T), hub, false, route(A::talk, true), true},
      {"T in a studio", input_event::press(Qt::Key_T), heart, false, route(A::none), true},
      {"T with the notes open", input_event::press(Qt::Key_T),
       with(hub, [](input_state& s) { s.notes_or_library = true; }), false, route(A::none), true},
      {"T typed into a field", input_event::press(Qt::Key_T),
       with(hub, [](input_state& s) { s.text_focus = true; }), false, route(A::none), true},
      {"Ctrl+T", input_event::press(Qt::Key_T, true), hub, false, route(A::none), true},
      {"E seated stands up", input_event::press(Qt::Key_E), seated, false, route(A::interact, true), true},
      {"Space seated stands up", input_event::press(Qt::Key_Space), seated, false,
       route(A::interact, true), true},
      {"Space walking is left to the key map", input_event::press(Qt::Key_Space), hub, false,
       route(A::none), true},
      {"E walking interacts", input_event::press(Qt::Key_E), hub, false, route(A::interact, true), true},
      {"E in an area view", input_event::press(Qt::Key_E),
       with(hub, [](input_state& s) { s.walk_mode = false; }), false, route(A::none), true},
      {"Escape captured lets go", input_event::press(Qt::Key_Escape), captured, false,
       route(A::release_mouse, true), true},
      {"Escape captured, even from a field", input_event::press(Qt::Key_Escape),
       with(captured, [](input_state& s) { s.text_focus = true; }), false, route(A::release_mouse, true),
       true},
      {"Escape free is left to the dialogs and the key map", input_event::press(Qt::Key_Escape), hub,
       false, route(A::none), true},
      {"Tab walking toggles the capture", input_event::press(Qt::Key_Tab), hub, false,
       route(A::toggle_capture, true), true},
      {"Tab in a studio moves the focus", input_event::press(Qt::Key_Tab), heart, false, route(A::none),
       true},
      {"Tab with the library open", input_event::press(Qt::Key_Tab),
       with(hub, [](input_state& s) { s.notes_or_library = true; }), false, route(A::none), true},
      {"a repeated T", with(input_event::press(Qt::Key_T), [](input_event& e) { e.repeat = true; }), hub,
       false, route(A::none), true},
      {"keys wait for a blocking dialog", input_event::press(Qt::Key_E),
       with(hub, [](input_state& s) { s.blocking = true; }), false, route(A::none), true},
      {"and for the update panel", input_event::press(Qt::Key_Tab),
       with(hub, [](input_state& s) { s.update_panel = true; }), false, route(A::none), true},
      {"no player", input_event::press(Qt::Key_Tab),
       with(hub, [](input_state& s) { s.has_player = false; }), false, route(A::none), true},
      // The captured pointer.
      {"motion captured looks", mouse(K::mouse_motion), captured, false, route(A::look, true), false},
      {"motion free goes on to the view", mouse(K::mouse_motion), hub, false, route(A::none), false},
      {"motion captured with the chat open", mouse(K::mouse_motion),
       with(captured, [](input_state& s) { s.blocking = true; }), false, route(A::none), false},
      {"motion captured in an external studio", mouse(K::mouse_motion),
       with(captured, [](input_state& s) { s.external_studio = true; }), false, route(A::none), false},
      {"a button captured reaches the view's hub handler", mouse(K::mouse_button), captured, false,
       route(A::forward_pointer, true), false},
      {"not on the view's touch layout", mouse(K::mouse_button),
       with(captured, [](input_state& s) { s.view_touch = true; }), false, route(A::none), false},
  };
  for (const row& r : rows) {
    // Declared inside the loop so that each row starts as not asked; a flag shared between rows
    // would stay true after the first one.
    bool asked = false;
    // The lambda refers to locals of this pass, so the callback has to run during the call to
    // early and must not be kept for later.
    const input_route got = input_routing::early(r.event, r.state, [&] {
      asked = true;
      return r.greeting_takes;
    });
    EXPECT_TRUE(got == r.expected) << r.name << ": got " << describe(got);
    // The route alone cannot show this: for Ctrl+T it is none whether or not the greeting was
    // offered the key.
    EXPECT_EQ(asked, r.greeting_asked) << r.name;
  }
}

// Each row sets a single flag on the walking hub, so each flag is shown to be enough by itself. A
// row that set two could hide that one of them is ignored.
TEST(input_routing, touch_controls_are_blocked_by_any_open_page) {
  // Each lambda has a type of its own, and std::function lets them share one array. The menu_list
  // flag is set here and in neither of the key tables.
  const std::pair<const char*, std::function<void(input_state&)>> rows[] = {
      {"external studio", [](input_state& s) { s.external_studio = true; }},
      {"notes or library", [](input_state& s) { s.notes_or_library = true; }},
      {"blocking set", [](input_state& s) { s.blocking = true; }},
      {"update panel", [](input_state& s) { s.update_panel = true; }},
      {"touch menu list", [](input_state& s) { s.menu_list = true; }},
      {"travel dialog", [](input_state& s) { s.navigation_open = true; }},
  };
  // Without this baseline, a touch_blocked that returned true for every state would pass all the
  // rows.
  EXPECT_FALSE(input_routing::touch_blocked(hub_walking()));
  // Text focus differs from the open pages: it keeps Key_1 from the key map, but it does not block
  // the touch controls.
  EXPECT_FALSE(input_routing::touch_blocked(with(hub_walking(), [](input_state& s) { s.text_focus = true; })));
  for (const auto& [name, change] : rows)
    EXPECT_TRUE(input_routing::touch_blocked(with(hub_walking(), change))) << name;
}

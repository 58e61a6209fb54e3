#pragma once
// input_router: the controller's two input handlers, carried out on the real window.
//
// It watches every event of the application on behalf of the controller (an application event
// filter) and, for the controller's own window:
// - passes every key press and release to the player's input actions (walking keys), at the
//   widget the key was sent to, before any widget sees it;
// - runs the early handler (input_routing::early) at that same first delivery, before the
//   dialogs and controls; a handled event goes no further;
// - runs the key map (input_routing::unhandled) when a key press reaches the top of the window
//   with no widget having used it;
// - keeps the pointer hidden at the window's centre while the player has the mouse captured and
//   turns the captured pointer's motion into the player's look;
// - lets go of every held key when the window hides or the application loses focus;
// - keeps keyboard focus that moves on its own (the window becoming active, a focused button
//   being hidden with its panel) off the header, transport row and side panel buttons: it goes
//   to the 3D view, so Space or Enter never presses a button the player did not choose.
//
// Services of later subsystems: the keys that open them, and the parts of the game's state they
// own, go through `services`. Each hook stays empty until its service exists; until then its
// key answers with a short "not available yet" message (see NOT_AVAILABLE) and its state counts
// as closed. Dialogs that are widgets and live in the controller's members (the chat, character,
// Settings, Account and reset dialogs, the workshop, playground and build screen, the notes
// dialog and the library) are read from those members directly.
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

#include "app/input_routing.h"

class QKeyEvent;
class world_app;

class input_router : public QObject {
  Q_OBJECT

 public:
  struct hooks {
    // World navigation's map or area dialog is shown (travel).
    std::function<bool()> navigation_open;
    // The greeting offers' handle_key: true when a shown offer took the key (T).
    std::function<bool(QKeyEvent* key)> greeting_key;
    // Further members of the blocking set that are not widget members of the controller: the
    // music menu (`is_menu_open`), the guided missions (`is_open`), ...
    QList<std::function<bool()>> blockers;
    // Keys that reached the window unused and that no entry of the key map takes (F4 opens the
    // missions' Task dialog): each is asked in turn; true takes the key.
    QList<std::function<bool(QKeyEvent* key)>> unhandled_keys;
    // The release checker's panel is shown.
    std::function<bool()> update_panel_visible;
    // The VR status overlay: shown, and hiding it.
    std::function<bool()> vr_status_visible;
    std::function<void()> hide_vr_status;
    // Targets of the key map.
    std::function<void()> visit_museum;  // H, and Home in hub walk mode
    std::function<void()> visit_campus;  // C
    std::function<void()> show_vr_status;  // B (desktop layout)
    std::function<void()> show_library;  // L
    std::function<void()> show_guide;    // G
    std::function<void()> open_areas;    // O
    std::function<void()> open_map;      // M
  };

  // The message of a key whose service does not exist yet, by action.
  static QString NOT_AVAILABLE(input_action action);

  explicit input_router(world_app& controller);
  ~input_router() override;

  hooks services;

  // The game's state as the routing reads it, now.
  input_state state() const;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Carries a route out; `event` is the event it was decided for.
  void run(const input_route& route, QEvent* event);
  void call_or_tell(const std::function<void()>& target, input_action action);
  void tell(const QString& message);
  void on_capture_changed(bool captured);
  QPoint window_centre() const;
  // How far the captured pointer moved since it was last put back at the centre (and puts it
  // back).
  QPoint take_pointer_motion();
  bool in_window(const QObject* watched) const;
  bool is_layer_button(const QObject* watched) const;
  void hand_focus_to_world();

  QPointer<world_app> app_;
  bool captured_ = false;
};

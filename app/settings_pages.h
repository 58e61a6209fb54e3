#pragma once
// settings_pages: the controller's Settings dialog ("SettingsDialog"), its reset confirmation
// ("ResetGameDialog") and the pages opened from Settings, built once at the controller's start
// (the controller keeps them as `settings_dialog` and `reset_game_dialog`; the Account dialog is
// account_pages').
//
//   auto* pages = new settings_pages(app);   // a child of the controller
//   pages->show_app_settings();
//
// Settings holds, in a scrolling column: the spoken greetings' switch and volume (shown as the
// voice has them each time the dialog opens), the mode line (as it was when the game started),
// and twelve buttons. Pages that are dialogs open as child pages through the Back chain
// (menu_history), so their "Back" reopens Settings. Pages that are not dialogs (the solar
// playground, the VR status overlay, the update panel) get a "Back" button of their own in
// their action row, named "PreviousMenuBack", shown only when the page was opened from Settings
// (add_settings_back). A button whose screen does not exist yet is disabled.
//
// The reset confirmation's "Delete progress and reset" runs the game reset (game_reset); its
// Cancel (or Escape) shows Settings again once the current event is over.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/service_buttons.h"

#include "app/settings_services.h"

class QAbstractButton;
class QSlider;
class confirmation_dialog;
class modal_dialog;
class toggle_switch;
class vr_status_overlay;
class world_app;

class settings_pages : public QObject {
  Q_OBJECT

 public:
  static const QString TITLE;
  static const QString RESET_TITLE;
  static const QString RESET_TEXT;
  static const QString RESET_CONFIRM;
  static const QString VOICE_NOTE;
  static const QString MODE_NOTE;
  // The settings Back button of pages that are not dialogs.
  static const QString BACK_NAME;  // "PreviousMenuBack"
  // The Settings buttons, in their order, as the desktop labels them (the touch layout shows
  // "Guide" without its key).
  static const QStringList BUTTONS;

  explicit settings_pages(world_app& app);

  static settings_pages* of(const world_app& app);

  // What the dialogs and the reset need of screens built elsewhere (see settings_services.h).
  settings_services services;
  // Ends the program ("Exit game", after the session is saved); by default the application's
  // quit. Tests put a recorder here.
  std::function<void()> quit;

  modal_dialog* dialog() const { return dialog_; }
  confirmation_dialog* reset_dialog() const { return reset_; }
  // A Settings button by its label (BUTTONS), or null.
  QAbstractButton* button(const QString& label) const;

  // Frees the mouse, sizes the dialog to the window (at most 460 x 620, 32 px clear of the
  // edges), refreshes the voice controls and the buttons, and pops it up centred.
  void show_app_settings();
  // Hides Settings and pops the reset confirmation up centred (460 x 300, or larger when its
  // text and buttons need it and the window has room).
  void show_reset_confirmation();
  // "Request VR mode": Settings hides; when the XR mode manager grants VR the game switches to
  // the headset (world_app::enter_vr_mode); either way the VR status then says how it went.
  void request_vr_mode();
  // Saves the session record, then quits.
  void exit_game();
  // Gives `page` (not a dialog) a "Back" in its `actions` row that runs `close_page` and shows
  // Settings; that button hides whenever the page hides, so it shows only while the page was
  // opened from Settings. Safe to call each time the page opens.
  void add_settings_back(QWidget* page, QWidget* actions, std::function<void()> close_page);

  // Wires H, C, Home and B and the VR status overlay into the controller's input routing.
  void join_input_routing();

 private:
  void build_settings();
  void build_reset_confirmation();
  void add_buttons(QWidget* column);
  void refresh();
  void hide_settings();
  vr_status_overlay* overlay() const;

  world_app& app_;
  modal_dialog* dialog_ = nullptr;
  confirmation_dialog* reset_ = nullptr;
  toggle_switch* voice_switch_ = nullptr;
  QSlider* voice_volume_ = nullptr;
  // Buttons whose screen may not exist yet, with the test that it does.
  service_buttons needs_;
};

#pragma once
// settings_services: what the Settings and Account dialogs and the game reset need of screens
// that other parts of the game build (the spoken greeting, the chat dialog's AI account view,
// the character dialog, the invention workshop and the guided missions).
//
// Each hook stays empty until its screen exists; the screen (or the controller's start, where
// it creates the screen) fills it:
//
//   settings_pages::of(app)->services.reset_missions = [missions] { missions->reset_progress(); };
//
// While a hook is empty, the button that needs it is shown disabled (the dialogs look again
// each time they open) and the reset skips its step. Every hook is called on the main loop.
#include <QString>
#include <QWidget>
#include <functional>

struct settings_services {
  // The spoken greeting (`professional_voice`): whether it speaks, and its volume 0..100. The
  // Settings toggle and slider show these each time the dialog opens and write through the
  // setters; all four are needed.
  std::function<bool()> voice_enabled;
  std::function<int()> voice_volume;
  std::function<void(bool on)> set_voice_enabled;
  std::function<void(int volume)> set_voice_volume;

  // The character dialog (the controller's `character_dialog`): fills and pops it up on the
  // player's current character ("Customize / change character" opens it as a child page).
  std::function<void()> show_character_settings;

  // The chat dialog (the controller's `visitor_dialog`) as the AI account page: ends its
  // conversation, forgets its current thread, renders the empty transcript, titles itself "AI
  // account" and shows its account panel, without popping up (the caller does).
  std::function<void()> prepare_ai_account;
  // Writes a message into the account panel's connection feedback line and shows the panel.
  std::function<void(const QString& message)> show_account_feedback;

  // The invention workshop (the controller's `invention_workshop`): reloads the science journal
  // and pops the workshop up on its Journal tab (the Settings' "Science Knowledge Journal").
  std::function<void()> show_journal;
  // The game reset: a new free solar experiment with its defaults, the design name cleared.
  std::function<void()> reset_experiment;

  // The guided missions: the missions dialog (their `panel`), filled with the failed attempts
  // and shown ("Failed missions / retry"); the mission task card ("Task" of the touch menu); and
  // the game reset's fresh mission ledger, written to its file.
  std::function<QWidget*()> missions_panel;
  std::function<void()> show_failed_missions;
  std::function<void()> open_task;
  std::function<void()> reset_missions;
};

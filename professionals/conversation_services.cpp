/*
 * Creates the voice, the chat and the greetings, stores each in a field of world_app, and links
 * them through hooks. Later functions find those objects again by casting the field, so one that
 * runs too early silently skips the link. The hooks hold weak pointers and fall back to false, 0
 * or no action once their object is gone.
 */
#include "professionals/conversation_services.h"

#include <QKeyEvent>

#include "app/input_router.h"
#include "app/settings_pages.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "professionals/professional_greetings.h"
#include "professionals/professional_voice.h"
#include "professionals/visitor_dialog.h"
#include "world/player_body.h"
#include "world/world_view.h"

namespace conversation_services {

void create_voice(world_app& app) {
  auto* voice = new professional_voice(&app);
  app.professional_voice = voice;
  voice->start();
  if (frame_loop* loop = app.loop())
    QObject::connect(loop, &frame_loop::frame_step, voice, &professional_voice::process);
}

// The field is set before join_settings(), which looks the chat up there. open_page keeps a
// reference to the controller, which must therefore outlive the chat.
void create_chat(world_app& app) {
  auto* chat = new visitor_dialog(app);
  app.visitor_dialog = chat;
  chat->start();
  chat->open_page = [&app](const QString& path) { app.open_quorvane_page(path); };
  join_settings(app);
}

// Needs the settings pages, and the voice if its hooks are to be set; a missing voice or chat
// leaves only its own hooks untouched.
void join_settings(world_app& app) {
  settings_pages* pages = settings_pages::of(app);
  if (!pages) return;
  settings_services& hooks = pages->services;
  if (auto* voice = qobject_cast<professional_voice*>(app.professional_voice.data())) {
    const QPointer<professional_voice> v(voice);
    hooks.voice_enabled = [v] { return v && v->enabled; };
    hooks.voice_volume = [v] { return v ? v->volume : 0; };
    hooks.set_voice_enabled = [v](bool on) {
      if (v) v->set_enabled(on);
    };
    hooks.set_voice_volume = [v](int level) {
      if (v) v->set_volume(level);
    };
  }
  if (auto* chat = qobject_cast<visitor_dialog*>(app.visitor_dialog.data())) {
    const QPointer<visitor_dialog> c(chat);
    hooks.prepare_ai_account = [c] {
      if (c) c->show_account_view();
    };
    hooks.show_account_feedback = [c](const QString& message) {
      if (c) c->show_account_feedback(message);
    };
  }
}

void create_greetings(world_app& app) {
  auto* greetings = new professional_greetings(app);
  app.professional_greetings = greetings;
  greetings->start();
  if (frame_loop* loop = app.loop())
    QObject::connect(loop, &frame_loop::frame_step, greetings, &professional_greetings::process);
}

// Does nothing until both the input router and the greetings exist, so it has to run after both.
void join_input_routing(world_app& app) {
  auto* greetings = qobject_cast<professional_greetings*>(app.professional_greetings.data());
  if (!app.input || !greetings) return;
  const QPointer<professional_greetings> g(greetings);
  app.input->services.greeting_key = [g](QKeyEvent* key) { return g && g->handle_key(key); };
}

void talk_to_visitor(world_app& app, QObject* visitor) {
  if (app.view && app.view->explorer) app.view->explorer->capture(false);
  // manual_talk() may run code that frees the walker; the guard then turns null and the chat stays
  // closed, as it does for a null visitor.
  const QPointer<QObject> guard(visitor);
  if (auto* greetings = qobject_cast<professional_greetings*>(app.professional_greetings.data()))
    greetings->manual_talk(visitor);
  if (auto* chat = qobject_cast<visitor_dialog*>(app.visitor_dialog.data()); chat && guard)
    chat->talk_to(guard.data());
}

}  // namespace conversation_services

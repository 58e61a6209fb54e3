#include "professionals/conversation_services.h"

#include <QKeyEvent>

#include "app/input_router.h"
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

void create_chat(world_app& app) {
  auto* chat = new visitor_dialog(app);
  app.visitor_dialog = chat;
  chat->start();
}

void create_greetings(world_app& app) {
  auto* greetings = new professional_greetings(app);
  app.professional_greetings = greetings;
  greetings->start();
  if (frame_loop* loop = app.loop())
    QObject::connect(loop, &frame_loop::frame_step, greetings, &professional_greetings::process);
}

void join_input_routing(world_app& app) {
  auto* greetings = qobject_cast<professional_greetings*>(app.professional_greetings.data());
  if (!app.input || !greetings) return;
  const QPointer<professional_greetings> g(greetings);
  app.input->services.greeting_key = [g](QKeyEvent* key) { return g && g->handle_key(key); };
}

void talk_to_visitor(world_app& app, QObject* visitor) {
  if (app.view && app.view->explorer) app.view->explorer->capture(false);
  const QPointer<QObject> guard(visitor);
  if (auto* greetings = qobject_cast<professional_greetings*>(app.professional_greetings.data()))
    greetings->manual_talk(visitor);
  if (auto* chat = qobject_cast<visitor_dialog*>(app.visitor_dialog.data()); chat && guard)
    chat->talk_to(guard.data());
}

}  // namespace conversation_services

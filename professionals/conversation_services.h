#pragma once
// conversation_services: how the controller takes in the professionals' services, each created
// at its step of the start sequence:
//   create_voice      the spoken greeting `professional_voice` (before the Settings dialog)
//   create_chat       the chat dialog `visitor_dialog` (after the character dialog); it opens the
//                     maker's pages through the controller and joins the Settings and Account
//                     dialogs (join_settings)
//   create_greetings  the greeting offers `professional_greetings` (after the chat dialog)
//   join_input_routing  the offers' T and Escape, once the input router exists
// and talk_to_visitor, the controller's answer to a professional picked in the world, T near one,
// or an accepted greeting: the player lets go of the mouse, the offers hear of the talk and the
// chat opens with that professional.
#include <QObject>

class world_app;

namespace conversation_services {

void create_voice(world_app& app);
void create_chat(world_app& app);
// The Settings' greeting switch and volume, Account's "AI account" view and the account panel's
// failure message, through the settings dialogs' hooks (settings_services).
void join_settings(world_app& app);
void create_greetings(world_app& app);
void join_input_routing(world_app& app);
void talk_to_visitor(world_app& app, QObject* visitor);

}  // namespace conversation_services

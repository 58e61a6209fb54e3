/*
 * Copies the player's current identity into the two hub snapshots that can later restore it: the
 * one in the return location and the session keeper's own.
 */
#include "app/character_record.h"

#include "app/session_autosave.h"
#include "app/world_app.h"
#include "world/player_body.h"
#include "world/world_view.h"

void character_record::write_identity(QVariantMap& hub, const QString& variant,
                                      const QString& profession, const QString& name) {
  hub.insert(QStringLiteral("variant"), variant);
  hub.insert(QStringLiteral("profession"), profession);
  hub.insert(QStringLiteral("character_name"), name);
}

void character_record::carry_into_session(world_app& app, bool save) {
  if (!app.view || !app.view->explorer) return;
  const player_body& player = *app.view->explorer;
  const QString variant = player.character_variant();
  const QString profession = player.character_profession();
  const QString name = player.character_name();
  if (app.return_location.contains(QStringLiteral("hub"))) {
    // The nested map is a copy, so it has to be inserted again after the change. A missing or
    // empty hub is left alone, or it would become a snapshot holding nothing but an identity.
    QVariantMap hub = app.return_location.value(QStringLiteral("hub")).toMap();
    if (!hub.isEmpty()) {
      write_identity(hub, variant, profession, name);
      app.return_location.insert(QStringLiteral("hub"), hub);
    }
  }
  session_autosave* keeper = session_autosave::of(app);
  if (!keeper) return;
  write_identity(keeper->hub, variant, profession, name);
  if (save) keeper->save_session();
}

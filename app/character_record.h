#pragma once
// character_record: carries the player's character into the session record once it changed
// (the start-up screen's hand-off, the character dialog's save).
//
// The keeper's remembered hub snapshot gets the player's `variant`, `profession` and
// `character_name`, so a record restored in a studio brings the new character back into the
// hub. The controller's return location holds a copy of that snapshot taken earlier (when the
// player left the hub, or when the restore entered a studio): its hub gets the same three
// values, or "Back to game" would put the old character back (and save it over the new one).
#include <QVariantMap>

class world_app;

class character_record {
 public:
  // Writes the player's identity into the keeper's hub and the return location's hub (an
  // empty return location stays empty). With `save`, the session record is saved afterwards.
  // Does nothing without a world view or a player.
  static void carry_into_session(world_app& app, bool save);
  // The three identity values of a hub snapshot, from a CharacterProfile-like record.
  static void write_identity(QVariantMap& hub, const QString& variant, const QString& profession,
                             const QString& name);
};

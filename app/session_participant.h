#pragma once
// session_participant: a screen's own part of the session record.
//
// The session record keeper (session_autosave) saves the whole game every 5 s and on every
// life-cycle notice, and puts it back at the next start. The state that belongs to a screen
// (the chat's threads, the build screen's drafts, the galaxy camera...) is written and read
// through this interface, which the screen implements next to its QObject base:
//
//   class visitor_dialog : public modal_dialog, public session_participant { ... };
//
// Nothing registers: the keeper looks at the controller's member that stands for each record
// key and uses it when that object implements the interface (a missing screen, or one that
// does not implement it, simply has no part in the record):
//
//   record key          controller member                       what it holds
//   "chat"              visitor_dialog                          ChatResumeSnapshot
//   "workshop"          build_workshop                          {mode, drafts}
//   "solar_build"       solar_build                             InventionDesign + draft_name
//   "experiment_draft"  invention_workshop                      {kind, parameters, name}
//   "galaxy"            external_studio, while the activity     GalaxyViewState
//                       is "galaxy"
//
// capture(): called on every save, on the main loop; keep it cheap (no file work). Return
// plain data of the kinds config files hold: dictionaries, lists, texts, flags, integers, reals
// and vec3 (engine/core/vec3.h) for positions. A value the file cannot hold leaves this key out
// of the record (the rest is still saved), so a QVector3D or a QObject pointer costs the
// screen its own part only.
//
// restore(saved): called once, on the start's restore, and only when the record holds a
// dictionary under the key. The record is outside input: check every value before use, with
// documented defaults. Before it is handed on the keeper has already
//   - "experiment_draft": made sure `kind` is a text and `parameters` a dictionary, and made
//     `name` a text ("" by default); the workshop still checks the kind and parameters with
//     the catalogue's validate_parameters and ignores a draft it refuses;
//   - "galaxy": clamped every value to its range with its default (galaxy_view_state), so the
//     studio applies them in the table's order (select_galaxy(index) first, since it resets the
//     viewpoint; `position` is present only when it is usable).
// Restore order: "galaxy" right after the activity and camera, while the keeper's `restoring`
// is still set (a save asked for from there is dropped); then "workshop", "solar_build",
// "experiment_draft" and "chat", after `restoring` was cleared (their saves go through).
#include <QVariantMap>

class session_participant {
 public:
  virtual ~session_participant() = default;

  // This screen's part of the next save.
  virtual QVariantMap capture() = 0;
  // This screen's part of the restored record (always a dictionary, see above).
  virtual void restore(const QVariantMap& saved) = 0;
};

#pragma once
// workshop_link: what the solar playground asks of the invention workshop.
//
// The workshop (the controller's `invention_workshop`, a widget) implements it next to its
// base; the playground finds it there and, without one, says that the workshop is not
// available yet:
//
//   class invention_workshop : public modal_dialog, public workshop_link { ... };
#include <QVariantMap>

class world_app;

class workshop_link {
 public:
  virtual ~workshop_link() = default;

  // "Missions / Journal" outside a mission: the workshop on the solar kind with this build in
  // its editors (select_kind("solar"), the parameters, refresh_editor), opened on its Missions
  // tab (index 1).
  virtual void open_solar_design(const QVariantMap& parameters) = 0;

  // The controller's workshop when it implements this, else null.
  static workshop_link* of(const world_app& app);
};

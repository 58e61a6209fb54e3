#pragma once
// A started game in the headset, offscreen: the real controller with its studio director and
// the immersive world view (scenes/immersive_world), and a simulated runtime registered as
// "OpenXR" standing in for the headset.
#include <memory>

#include "app/controller/controller_fixture.h"
#include "app/studio_director.h"
#include "engine/render/label3d.h"
#include "engine/xr/simulated_xr_interface.h"
#include "engine/xr/xr_registry.h"
#include "support/qstring_printer.h"
#include "app/side_panel.h"
#include "world/player_body.h"
#include "world/world_view.h"
#include "world/xr_layer.h"

namespace xr_test {

struct xr_game {
  simulated_xr_interface runtime{nullptr, "OpenXR"};
  std::unique_ptr<controller_test::fixture> game;

  explicit xr_game(bool in_headset = true) {
    xr_registry::add(&runtime);
    runtime.initialize();
    game = std::make_unique<controller_test::fixture>(
        controller_test::options{.launch_immersive_vr = in_headset, .director = true});
  }
  ~xr_game() {
    game.reset();
    xr_registry::remove(&runtime);
  }

  world_app& app() const { return *game->app; }
  world_view& view() const { return *game->app->view; }
  studio_director& director() const { return *static_cast<studio_director*>(game->app->host()); }
  simulation& model() const { return *game->app->model; }
  QString toast() const { return app().toast ? app().toast->text() : QString(); }
  QString status() const {
    return view().xr && view().xr->xr_control_status ? view().xr->xr_control_status->text() : QString();
  }
  QString caption(const char* key) const {
    auto* label = qobject_cast<label3d*>(world_view::node_of(view().moving.value(key)));
    return label ? label->text() : QString();
  }
  void frames(int count = 1) {
    for (int i = 0; i < count; ++i) game->frame();
  }
  // Selects the view's entry with `id` (exhibit first, then the XR panel), as a trigger would.
  bool select(const QString& id) {
    for (const QList<pickable_entry>* list : {&view().pickables, &view().xr_pickables})
      for (const pickable_entry& e : *list)
        if (e.id == id) return view().select_hit(e);
    return false;
  }
};

}  // namespace xr_test

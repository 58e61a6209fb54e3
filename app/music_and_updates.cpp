#include "app/music_and_updates.h"

#include <QMetaObject>
#include <algorithm>

#include "app/background_music.h"
#include "app/header_bar.h"
#include "engine/ui/modal_dialog.h"
#include "app/input_router.h"
#include "app/panel_kit.h"
#include "app/update_checker.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "world/player_body.h"
#include "world/world_view.h"

namespace {

// The player's camera lets go of the pointer.
void release_player(world_app& app) {
  if (app.view && app.view->explorer) app.view->explorer->capture(false);
}

// ... and so does an open external studio.
void release_pointer(world_app& app) {
  release_player(app);
  QObject* studio = app.external_studio.data();
  if (studio && studio->metaObject()->indexOfMethod("release_mouse()") >= 0)
    QMetaObject::invokeMethod(studio, "release_mouse");
}

}  // namespace

void music_and_updates::create_update_checker(world_app& app) {
  auto* checker = new update_checker(&app, panel_kit::of(app));
  app.update_checker = checker;
  checker->start();
  app.apply_size_conventions(checker->panel);
  if (frame_loop* loop = app.loop())
    QObject::connect(loop, &frame_loop::frame_step, checker, &update_service::process);
  QObject::connect(checker, &update_service::notice_opened, &app, [a = &app] { release_player(*a); });
  // The notice sits just below the desktop header, however tall the header grows.
  if (header_bar* header = app.mobile_ui ? nullptr : app.mobile_top) {
    QObject::connect(header, &header_bar::resized, checker, [checker, header] {
      checker->notice_top = std::max(90, header->geometry().bottom() + 8);
    });
  }
}

void music_and_updates::create_background_music(world_app& app) {
  auto* music = new background_music(&app, panel_kit::of(app));
  app.background_music = music;
  music->start();
  if (modal_dialog* panel = music->panel) {
    // Like the other pages of the settings: a close control always, and the OK button only as
    // "Back" when the panel was opened from another dialog.
    app.make_menu_page(panel);
    app.apply_size_conventions(panel);  // the dialog's own title and buttons too
  }
  if (auto* checker = qobject_cast<update_service*>(app.update_checker.data()))
    QObject::connect(checker, &update_service::music_requested, music, &background_music::show_panel);
  QObject::connect(music, &background_music::opened, &app, [a = &app] { release_pointer(*a); });
}

void music_and_updates::join_input_routing(world_app& app) {
  if (!app.input) return;
  if (auto* music = qobject_cast<background_music*>(app.background_music.data())) {
    const QPointer<background_music> m(music);
    app.input->services.blockers << [m] { return m && m->is_menu_open(); };
  }
  if (auto* checker = qobject_cast<update_service*>(app.update_checker.data())) {
    const QPointer<update_service> c(checker);
    app.input->services.update_panel_visible = [c] { return c && c->panel_visible(); };
  }
}

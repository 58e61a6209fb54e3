// The music panel, the release panel and its notice in the real game window, on the desktop and
// the touch layout: drawn over the hub in the theme's colours, nothing cut off. With
// VANTOREL_SHOT_DIR set the pictures are kept (music_panel*.png, updates_panel*.png,
// update_notice.png) for a look by eye.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "app/background_music.h"
#include "app/game_window.h"
#include "app/release_info.h"
#include "app/update_service.h"
#include "app/world_app.h"
#include "engine/core/encoding.h"
#include "engine/net/http_client.h"
#include "engine/ui/modal_dialog.h"
#include "local_https_server.h"
#include "support/test_window.h"
#include "support/window_pictures.h"

using window_pictures::run_for;
using window_pictures::run_until;
using window_pictures::shoot;

namespace {

struct game {
  std::unique_ptr<game_window> window;
  explicit game(bool mobile) {
    window = make_test_window(mobile);
    window->show();
    EXPECT_TRUE(run_until([&] { return window->loop()->frames() >= 6; }));
  }
  world_app* app() const { return window->controller(); }
};

// No label inside `root` is cut: each is as tall as its wrapped text needs and lies inside its
// scroll area's width.
void expect_labels_whole(QWidget* root) {
  for (QLabel* l : root->findChildren<QLabel*>()) {
    if (!l->isVisible() || l->text().isEmpty()) continue;
    if (l->wordWrap()) {
      EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->text().toStdString();
    } else {
      EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    }
    EXPECT_GE(l->font().pixelSize(), 16) << l->text().toStdString();
  }
  for (QScrollArea* s : root->findChildren<QScrollArea*>())
    EXPECT_FALSE(s->horizontalScrollBar()->isVisible());
}

}  // namespace

TEST(music_and_updates_gl, panels_over_the_game_window) {
  local_https_server& server = local_https_server::shared();
  for (bool mobile : {false, true}) {
    game g(mobile);
    world_app* app = g.app();
    ASSERT_NE(app, nullptr);
    const QString suffix = mobile ? "_touch.png" : ".png";
    auto* music = qobject_cast<background_music*>(app->background_music.data());
    auto* checker = qobject_cast<update_service*>(app->update_checker.data());
    ASSERT_TRUE(music && checker);

    music->show_panel();
    music->select_track(2);
    run_for(300);
    expect_labels_whole(music->panel);
    const QImage m = shoot(*g.window, "music_panel" + suffix);
    const QPoint centre = music->panel->geometry().center();
    EXPECT_LT(qGray(m.pixel(centre.x(), music->panel->geometry().top() + 30)), 70) << "a dark panel";
    EXPECT_TRUE(music->is_playing());
    music->panel->cancel();

    // A newer release found: the notice at the top, then the panel it opens.
    checker->http()->add_ca_certificates(server.ca_certificates());
    const QByteArray catalogue = R"({"releases": [{"title": "Vantorel", "platform": "Linux",
        "version": "v9.1.0", "download_url": "{origin}/downloads/vantorel-9.1.0.zip"}]})";
    checker->origin = server.url("/reply/" + encoding::hex_encode(catalogue));
    checker->check(false);
    ASSERT_TRUE(run_until([&] { return !checker->checking; }, 20000));
    ASSERT_EQ(checker->state, "available");
    // The access-key hint joins the notice's text after it is shown, and the next frame widens
    // the notice for it: wait for that frame rather than a fixed time (a busy machine may not
    // draw one in 200 ms).
    const auto notice_fits = [&] {
      return checker->notice->isVisible() &&
             checker->notice->width() >= checker->notice->sizeHint().width() - 8;
    };
    run_until(notice_fits, 5000);
    if (!mobile) shoot(*g.window, "update_notice.png");
    ASSERT_TRUE(checker->notice->isVisible());
    EXPECT_GE(checker->notice->width(), checker->notice->sizeHint().width() - 8) << "the notice's words fit";
    checker->notice->click();
    run_for(300);
    expect_labels_whole(checker->panel);
    const QImage u = shoot(*g.window, "updates_panel" + suffix);
    EXPECT_LT(qGray(u.pixel(checker->panel->geometry().center().x(), checker->panel->geometry().top() + 8)), 90);
    EXPECT_TRUE(checker->panel->findChild<QPushButton*>("UpdateDownload")->isEnabled());
    checker->close_updates();

    // The About text, as the settings will show it: plain text in the notes dialog.
    app->show_notes(release_info::notice_text(), false, "About Vantorel");
    run_for(300);
    ASSERT_TRUE(app->details && app->details->isVisible());
    EXPECT_EQ(app->details->title(), "About Vantorel");
    shoot(*g.window, "about" + suffix);
    app->details->cancel();
    g.window->close();
  }
}

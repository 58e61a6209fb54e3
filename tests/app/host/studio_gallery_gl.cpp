// Every studio on a real display, desktop and touch: the panel, the notes dialog and an open
// drop-down list, grabbed for review.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>

#include "app/button_presentation.h"
#include "app/side_panel.h"
#include "app/studio_director.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "engine/core/scene_registry.h"
#include "engine/ui/modal_dialog.h"
#include "game_fixture.h"
#include "scenes/game_scenes.h"

namespace {

using game_test::game;
using game_test::STUDIOS;

void shot(game& g, const QString& name) {
  const QByteArray dir = qgetenv("VANTOREL_SHOT_DIR");
  if (dir.isEmpty()) return;
  g.app->grab().toImage().save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
}

void gallery(bool mobile) {
  game g(mobile);
  const QString layout = mobile ? "touch" : "desktop";
  g.real_time(300);
  shot(g, layout + "_hub");
  for (const QString& id : STUDIOS) {
    g.app->enter_activity(id);
    g.real_time(400);
    shot(g, layout + "_" + id);
    if (auto* scroll = g.app->sidebar->scroller()) {
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
      g.real_time(50);
      shot(g, layout + "_" + id + "_end");
      scroll->verticalScrollBar()->setValue(0);
    }
  }
  g.app->enter_activity("hub");
  g.real_time(300);
  shot(g, layout + "_hub_after");
}

TEST(studio_gallery_gl_test, desktop) { gallery(false); }
TEST(studio_gallery_gl_test, touch) { gallery(true); }

}  // namespace

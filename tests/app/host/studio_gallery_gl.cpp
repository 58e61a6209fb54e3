// Every studio as the player sees it on a real display, desktop (1280 x 720) and touch
// (960 x 540): the 3D exhibit under the panel, readout box and header, the notes dialog and an
// open drop-down list. The pictures are checked (text on a dark ground, the open list readable)
// and, with VANTOREL_SHOT_DIR=<folder>, kept for review.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "app/header_bar.h"
#include "app/side_panel.h"
#include "app/telemetry_box.h"
#include "app/toast_bar.h"
#include "engine/ui/modal_dialog.h"
#include "game_fixture.h"
#include "ui_audit.h"
#include "world/world_view.h"

namespace {

using game_test::game;

void keep(const QImage& picture, const QString& name) {
  const QByteArray dir = qgetenv("VANTOREL_SHOT_DIR");
  if (!dir.isEmpty()) picture.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
}

std::string report(const QString& where, const QStringList& faults) {
  return (where + ":\n  " + faults.join("\n  ")).toStdString();
}

QStringList grounds(game& g, const QImage& picture) {
  QStringList faults;
  QList<QWidget*> layers;
  layers << g.app->mobile_top << g.app->sidebar << g.app->telemetry << g.app->transport
         << g.app->mobile_bottom;
  for (QWidget* layer : layers)
    if (layer->isVisible()) faults << ui_audit::dark_grounds(picture, layer, g.app.get());
  return faults;
}

void gallery(bool mobile) {
  game g(mobile);
  ASSERT_TRUE(g.app->view);
  const QString layout = mobile ? "touch" : "desktop";
  g.real_time(300);
  keep(g.app->grab().toImage(), layout + "_hub");
  for (const QString& id : game_test::STUDIOS) {
    g.app->enter_activity(id);
    g.settle_interface();
    g.real_time(300);  // the cover's fade runs on real time
    const QImage picture = g.app->grab().toImage();
    keep(picture, layout + "_" + id);
    QStringList faults = grounds(g, picture);
    QScrollBar* bar = g.app->sidebar->scroller()->verticalScrollBar();
    bar->setValue(bar->maximum());
    g.frames(2);
    const QImage end = g.app->grab().toImage();
    keep(end, layout + "_" + id + "_end");
    faults << grounds(g, end);
    bar->setValue(0);
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << report(layout + " " + id, faults);
  }

  // The notes dialog over a studio.
  g.app->enter_activity("solar");
  g.settle_interface();
  g.real_time(300);
  for (QAbstractButton* b : g.app->panel->findChildren<QAbstractButton*>())
    if (b->text().startsWith("Scientific notes")) b->click();
  g.frames(3);
  modal_dialog* notes = g.app->details;
  ASSERT_TRUE(notes && notes->isVisible());
  const QImage with_notes = g.app->grab().toImage();
  keep(with_notes, layout + "_notes");
  const QStringList note_faults = ui_audit::dark_grounds(with_notes, notes, g.app.get());
  EXPECT_TRUE(note_faults.isEmpty()) << report(layout + " notes", note_faults);
  notes->hide_dialog();
  g.frames(2);

  // An open drop-down list: a window of its own, so the screen is grabbed.
  QList<QComboBox*> lists = g.app->panel->findChildren<QComboBox*>();
  ASSERT_FALSE(lists.isEmpty());
  QComboBox* list = lists.last();
  g.app->sidebar->scroller()->ensureWidgetVisible(list);
  g.frames(2);
  list->showPopup();
  g.real_time(200);
  QAbstractItemView* popup = list->view();
  ASSERT_TRUE(popup->isVisible());
  // What is on the screen now (the window drawn afresh first).
  g.app->repaint();
  popup->window()->repaint();
  g.frames(2);
  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  keep(screen, layout + "_dropdown");
  const QRect shown(popup->mapToGlobal(QPoint(0, 0)), popup->size());
  EXPECT_LT(ui_audit::luminance(ui_audit::dominant(screen, shown)), 0.3)
      << "the open list lies on a light ground";
  EXPECT_GE(popup->width() + 2, popup->sizeHintForColumn(0)) << "items cut in the open list";
  list->hidePopup();
  g.frames(2);
}

TEST(studio_gallery_gl_test, desktop) { gallery(false); }
TEST(studio_gallery_gl_test, touch) { gallery(true); }

}  // namespace

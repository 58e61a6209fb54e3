// Every studio as a student first meets it, at the desktop layout (1280 x 720) and the touch
// layout (960 x 540), through the real controller, studio director and world view: nothing in
// the side panel, readout box or header is wider than its place or cut off, all text is in the
// theme's colours on a dark ground and at least the layout's minimum size, and the science notes
// read the same way. The checks walk the widget trees, so they hold for controls added later.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>

#include "app/header_bar.h"
#include "app/navigation_menu.h"
#include "app/side_panel.h"
#include "app/telemetry_box.h"
#include "app/toast_bar.h"
#include "engine/ui/modal_dialog.h"
#include "world/exhibit_framing.h"
#include "world/world_view.h"
#include "game_fixture.h"
#include "ui_audit.h"

namespace {

using game_test::game;

std::string report(const QString& where, const QStringList& faults) {
  return (where + ":\n  " + faults.join("\n  ")).toStdString();
}

// All faults of the studio screen as it stands.
QStringList audit_screen(game& g) {
  world_app& app = *g.app;
  const int minimum = g.mobile ? world_app::MIN_TOUCH_TEXT_SIZE : world_app::MIN_TEXT_SIZE;
  QStringList faults;
  faults << ui_audit::fits(app.sidebar, app.sidebar->rect(), true);
  faults << ui_audit::fits(app.telemetry, app.telemetry->contentsRect(), true);
  if (app.mobile_top->isVisible())
    faults << ui_audit::fits(app.mobile_top, app.mobile_top->rect(), true);
  faults << ui_audit::fits(app.mobile_bottom, app.mobile_bottom->rect(), true);
  QList<QWidget*> layered;
  layered << app.mobile_top << app.sidebar << app.telemetry << app.transport << app.mobile_bottom;
  for (QWidget* layer : layered) {
    if (!layer->isVisible()) continue;
    faults << ui_audit::uncut(layer) << ui_audit::themed(layer) << ui_audit::legible(layer, minimum);
  }
  // The layers keep out of each other's way and inside the window.
  QList<QWidget*> layers;
  QList<QWidget*> all;
  all << app.mobile_top << app.sidebar << app.telemetry << app.transport << app.mobile_bottom
      << app.mobile_menu << app.mobile_back;
  for (QWidget* layer : all)
    if (layer && layer->isVisible()) layers << layer;
  for (int i = 0; i < layers.size(); ++i) {
    if (!app.rect().contains(layers[i]->geometry()))
      faults << ui_audit::describe(layers[i]) + " leaves the window";
    for (int j = i + 1; j < layers.size(); ++j)
      if (layers[i]->geometry().intersects(layers[j]->geometry()))
        faults << ui_audit::describe(layers[i]) + " overlaps " + ui_audit::describe(layers[j]);
  }
  const QImage picture = app.grab().toImage();
  for (QWidget* layer : layers) faults << ui_audit::dark_grounds(picture, layer, &app);
  return faults;
}

// The exhibit, as the orbit camera shows it now, lies whole inside one of the areas that the 2D
// layers leave clear (its ground may run under them).
QStringList exhibit_in_the_clear(game& g) {
  world_view* view = g.app->view;
  camera3d* camera = view->camera;
  QList<const node3d*> roots = {view->exhibit};
  for (const node3d* gear : view->gears) roots << gear;
  const QList<exhibit_framing::mark> outline =
      exhibit_framing::outline(roots, {view->star_canopy.data()}, camera->view_matrix());
  const QSizeF control(view->control_size);
  const QMatrix4x4 projection = camera->projection_matrix(float(control.width() / control.height()));
  QRectF seen;
  for (const exhibit_framing::mark& m : outline) {
    const QPointF ndc = projection.map(m.at).toPointF();
    const QPointF px((ndc.x() + 1) * 0.5 * control.width(), (1 - ndc.y()) * 0.5 * control.height());
    const QPointF half(std::max(0.01, m.half_pixels.width()), std::max(0.01, m.half_pixels.height()));
    const QRectF drawn(px - half, px + half);
    seen = seen.isNull() ? drawn : seen.united(drawn);
  }
  for (const QRectF& area : view->clear_areas)
    if (area.adjusted(-2, -2, 2, 2).contains(seen)) return {};
  QStringList areas;
  for (const QRectF& area : view->clear_areas)
    areas << QString("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
  return {QString("the exhibit spans %1,%2 %3x%4, outside every clear area (%5)")
              .arg(seen.x())
              .arg(seen.y())
              .arg(seen.width())
              .arg(seen.height())
              .arg(areas.join("; "))};
}

void walk_every_studio(bool mobile) {
  game g(mobile);
  for (const QString& id : game_test::STUDIOS) {
    g.app->enter_activity(id);
    g.settle_interface();
    ASSERT_EQ(g.app->activity, id);
    EXPECT_TRUE(g.app->sidebar->isVisible() && g.app->telemetry->isVisible());
    QStringList faults = audit_screen(g);
    faults << exhibit_in_the_clear(g);
    // The end of the panel as well as its start.
    QScrollBar* bar = g.app->sidebar->scroller()->verticalScrollBar();
    bar->setValue(bar->maximum());
    g.frames(1);
    faults << audit_screen(g);
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << report(id + (mobile ? " (touch)" : " (desktop)"), faults);
  }
  // A solar scenario enters the studio again from its own drop-down list: the panel still
  // starts at its left edge and fits.
  g.app->enter_activity("solar");
  g.frames(2);
  QComboBox* scenarios = g.app->panel->findChildren<QComboBox*>().value(0);
  ASSERT_TRUE(scenarios);
  scenarios->setFocus();
  g.choose(scenarios, 2);
  g.settle_interface();
  EXPECT_EQ(g.app->sidebar->scroller()->horizontalScrollBar()->value(), 0);
  EXPECT_TRUE(audit_screen(g).isEmpty()) << report("solar scenario", audit_screen(g));
  // Back in the hub the header is as it was before any studio.
  g.app->enter_activity("hub");
  g.settle_interface();
  EXPECT_TRUE(audit_screen(g).isEmpty()) << report("hub", audit_screen(g));
}

TEST(studio_readability_test, every_studio_fits_and_reads_at_the_desktop_layout) {
  walk_every_studio(false);
}

TEST(studio_readability_test, every_studio_fits_and_reads_at_the_touch_layout) {
  walk_every_studio(true);
}

// The header is laid out again for every heading: the hub's height comes back after a studio
// whose heading wrapped the row.
TEST(studio_readability_test, the_header_follows_its_heading) {
  game g(false);
  const int hub_height = g.app->mobile_top->height();
  for (const QString& id : game_test::STUDIOS) {
    g.app->enter_activity(id);
    g.frames(2);
    const QStringList faults = ui_audit::fits(g.app->mobile_top, g.app->mobile_top->rect(), true);
    EXPECT_TRUE(faults.isEmpty()) << report(id, faults);
    EXPECT_LE(g.app->transport->geometry().top(), g.app->mobile_top->geometry().bottom() + 14);
    EXPECT_GE(g.app->transport->geometry().top(), g.app->mobile_top->geometry().bottom());
  }
  g.app->enter_activity("hub");
  g.frames(2);
  EXPECT_EQ(g.app->mobile_top->height(), hub_height);
}

// The science notes of every studio (the gear lab's "Equations, assumptions & sources"
// included) open in the notes dialog with readable text on its dark ground.
void notes_of_every_studio(bool mobile) {
  game g(mobile);
  const int minimum = mobile ? world_app::MIN_TOUCH_TEXT_SIZE : world_app::MIN_TEXT_SIZE;
  for (const QString& id : game_test::STUDIOS) {
    g.app->enter_activity(id);
    g.frames(2);
    QAbstractButton* notes = nullptr;
    for (QAbstractButton* b : g.app->panel->findChildren<QAbstractButton*>())
      if (b->text().startsWith("Scientific notes && sources") ||
          b->text().startsWith("Equations, assumptions && sources"))
        notes = b;
    ASSERT_TRUE(notes) << id.toStdString();
    notes->click();
    g.frames(2);
    modal_dialog* dialog = g.app->details;
    ASSERT_TRUE(dialog && dialog->isVisible()) << id.toStdString();
    QStringList faults;
    QString shown;
    for (QLabel* l : dialog->findChildren<QLabel*>())
      if (l->isVisibleTo(dialog) && l->text().size() > 100) shown = l->text();
    if (shown.isEmpty()) faults << "the notes page is empty";
    faults << ui_audit::fits(dialog, dialog->rect(), true) << ui_audit::themed(dialog)
           << ui_audit::legible(dialog, minimum)
           << ui_audit::dark_grounds(g.app->grab().toImage(), dialog, g.app.get());
    EXPECT_TRUE(faults.isEmpty()) << report(id + " notes", faults);
    dialog->hide_dialog();
  }
}

TEST(studio_readability_test, science_notes_read_at_both_layouts) {
  notes_of_every_studio(false);
  notes_of_every_studio(true);
}

}  // namespace

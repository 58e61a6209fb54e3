// Every enabled button a student can press in the header, the transport row and every studio's
// panel leads somewhere, through the real controller, studio director and world view: pressing
// it changes something the game shows or keeps (a model, the toast, a dialog, the camera, the
// readings, the activity ...). The buttons are found by walking the widget trees, so a button
// added later that does nothing fails here.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QJsonDocument>
#include <QMenu>
#include <QPushButton>

#include "app/header_bar.h"
#include "app/heading_label.h"
#include "app/navigation_menu.h"
#include "engine/ui/modal_dialog.h"
#include "game_fixture.h"
#include "world/world_view.h"

namespace {

using game_test::game;

QString json(const QVariant& value) {
  return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
}

// What the game shows or keeps, as one text.
QString fingerprint(game& g) {
  world_app& a = *g.app;
  QStringList parts;
  parts << a.activity << a.toast->text() << a.heading->text();
  for (const auto& [id, m] : a.models) parts << id + json(m->serialize()) + (m->paused ? "p" : "r");
  for (modal_dialog* d : a.findChildren<modal_dialog*>())
    if (d->isVisible()) parts << "dialog " + d->objectName() + d->title();
  parts << json(a.samples) << json(a.history) << json(a.baseline) << json(a.settings)
        << json(a.progress) << QString::number(a.studio_time_scale)
        << QString::number(a.orbit_days_per_second)
        << QString("%1 %2 %3 %4 %5 %6 %7 %8")
               .arg(a.robot_pose.x())
               .arg(a.robot_pose.y())
               .arg(a.robot_target.x())
               .arg(a.robot_target.y())
               .arg(a.robot_target_animation)
               .arg(a.robot_demo_active)
               .arg(a.robot_demo_carrying)
               .arg(a.robot_demo_delivered);
  if (studio_director* d = g.director())
    parts << json(d->circuit_comparison) << json(d->solar_comparison);
  if (a.readings) parts << a.readings->text();
  if (a.selection) parts << a.selection->text();
  if (world_view* v = a.view)
    parts << QString("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                 .arg(v->goal_yaw)
                 .arg(v->goal_pitch)
                 .arg(v->goal_distance)
                 .arg(v->goal_target.x())
                 .arg(v->goal_target.y())
                 .arg(v->goal_target.z())
                 .arg(v->view_mode)
                 .arg(v->walk_mode)
                 .arg(v->orbit_rotate_drag)
                 .arg(v->orbit_focus_id);
  return parts.join('\n');
}

// The enabled, visible buttons of the header, the transport row and the side panel, in tree
// order. A button that opens a menu is checked through its entries instead.
QList<QAbstractButton*> pressable(world_app& app) {
  QList<QAbstractButton*> out;
  QList<QWidget*> layers;
  layers << app.mobile_top << app.transport << app.panel;
  for (QWidget* layer : layers) {
    if (!layer->isVisible()) continue;
    for (QAbstractButton* b : layer->findChildren<QAbstractButton*>()) {
      auto* push = qobject_cast<QPushButton*>(b);
      if (b->isVisible() && b->isEnabled() && !(push && push->menu())) out << b;
    }
  }
  return out;
}

// A studio (or the hub) as a student finds it a little while after coming in: the model has
// run and is paused, and the camera has been turned, so that Reset, Step and the camera buttons
// have something to undo. Nothing moves by itself from here, so any change is the button's.
void arrive(game& g, const QString& id) {
  g.app->enter_activity(id);
  g.frames(2);
  if (id != "hub") {
    g.app->model->resume();
    g.frames(8);
    g.app->model->pause();
    g.app->view->zoom_view(1.1f);
    g.app->view->goal_yaw += 0.2f;
    g.frames(2);
  }
}

void every_button_leads_somewhere(bool mobile) {
  game g(mobile);
  QStringList places = {"hub"};
  places << game_test::STUDIOS;
  for (const QString& id : places) {
    arrive(g, id);
    const int count = int(pressable(*g.app).size());
    ASSERT_GT(count, id == "hub" && mobile ? -1 : 0) << id.toStdString();
    for (int i = 0; i < count; ++i) {
      arrive(g, id);
      const QList<QAbstractButton*> buttons = pressable(*g.app);
      ASSERT_EQ(buttons.size(), count) << id.toStdString();
      QAbstractButton* b = buttons[i];
      const QString label = b->text();
      const QString before = fingerprint(g);
      b->click();
      g.frames(3);
      EXPECT_NE(fingerprint(g), before)
          << (mobile ? "touch " : "desktop ") << id.toStdString() << ": \"" << label.toStdString()
          << "\" changed nothing";
      for (modal_dialog* d : g.app->findChildren<modal_dialog*>()) d->hide_dialog();
    }
  }
  // The touch menu's entries: each enabled one leads somewhere too.
  if (navigation_menu* menu = g.app->mobile_menu) {
    for (QAction* entry : menu->entries()->actions()) {
      if (!entry->isEnabled()) continue;
      arrive(g, "gears");
      const QString before = fingerprint(g);
      entry->trigger();
      g.frames(3);
      EXPECT_NE(fingerprint(g), before) << "menu entry \"" << entry->text().toStdString()
                                        << "\" changed nothing";
    }
  }
}

TEST(studio_buttons_test, every_enabled_button_leads_somewhere_at_the_desktop_layout) {
  every_button_leads_somewhere(false);
}

TEST(studio_buttons_test, every_enabled_button_leads_somewhere_at_the_touch_layout) {
  every_button_leads_somewhere(true);
}

}  // namespace

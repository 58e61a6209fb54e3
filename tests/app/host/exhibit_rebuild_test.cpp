// Through the real controller, studio director and world view: rebuilding the circuit board or
// the molecule replaces the one shown (never a second copy on top), the robot cell's belt starts
// again with every build, and the wheel over the panel scrolls it unless a field was focused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "app/parameter_field.h"
#include "app/side_panel.h"
#include "engine/render/label3d.h"
#include "game_fixture.h"
#include "world/world_view.h"

namespace {

using game_test::game;

int captions_reading(world_view* view, const QString& text) {
  int n = 0;
  for (label3d* l : view->exhibit->findChildren<label3d*>())
    if (l->text() == text) ++n;
  return n;
}

QAbstractButton* panel_button(world_app& app, const QString& starts) {
  for (QAbstractButton* b : app.panel->findChildren<QAbstractButton*>())
    if (b->text().startsWith(starts)) return b;
  return nullptr;
}

TEST(exhibit_rebuild_test, the_circuit_board_is_replaced_not_stacked) {
  game g(false);
  world_view* view = g.app->view;
  ASSERT_TRUE(view);
  g.app->enter_activity("circuit");
  g.frames(2);
  EXPECT_EQ(captions_reading(view, "R1"), 1);
  auto* topology = qobject_cast<QComboBox*>(g.app->circuit_topology_control.data());
  ASSERT_TRUE(topology);
  g.choose(topology, 1);
  EXPECT_EQ(g.app->model->parameters.value("topology").toString(), "parallel");
  EXPECT_EQ(captions_reading(view, "R1"), 1);
  EXPECT_EQ(captions_reading(view, "R2"), 1);
  QAbstractButton* apply = panel_button(*g.app, "Apply parameters");
  ASSERT_TRUE(apply);
  apply->click();
  g.frames(2);
  EXPECT_EQ(captions_reading(view, "R1"), 1);
  int sources = 0;
  for (const pickable_entry& p : view->pickables) sources += p.id == "source";
  EXPECT_EQ(sources, 1);
}

TEST(exhibit_rebuild_test, a_new_molecule_replaces_the_old_one) {
  game g(false);
  world_view* view = g.app->view;
  ASSERT_TRUE(view);
  g.app->enter_activity("molecules");
  g.frames(2);
  EXPECT_EQ(captions_reading(view, "Water · H₂O"), 1);
  auto* choice = qobject_cast<QComboBox*>(g.app->molecule_choice.data());
  ASSERT_TRUE(choice);
  for (int index : {2, 1}) g.choose(choice, index);
  EXPECT_EQ(captions_reading(view, "Carbon dioxide · CO₂"), 1);
  EXPECT_EQ(captions_reading(view, "Methane · CH₄"), 0);
  EXPECT_EQ(captions_reading(view, "Water · H₂O"), 0);
  // Three atoms of carbon dioxide, each with its element letter.
  EXPECT_EQ(captions_reading(view, "O"), 2);
  EXPECT_EQ(captions_reading(view, "C"), 1);
  EXPECT_EQ(captions_reading(view, "H"), 0);
}

TEST(exhibit_rebuild_test, the_robot_cells_belt_restarts_with_each_build) {
  game g(false);
  world_view* view = g.app->view;
  ASSERT_TRUE(view);
  g.app->enter_activity("robotics");
  g.frames(60);
  EXPECT_NEAR(view->moving.value("robotics_belt_phase").toDouble(), 0.7, 0.02);
  g.app->enter_activity("gears");
  g.app->enter_activity("robotics");
  g.frames(1);
  EXPECT_NEAR(view->moving.value("robotics_belt_phase").toDouble(), 0.7 / 60.0, 1e-6);
}

// One notch of the wheel over `target`, from the window system (so it goes to the widget under
// the pointer and travels up from there while nobody takes it).
void wheel_over(QWidget* target) {
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // Delivered as QTest delivers input: straight to notify, which sendEvent would not mark as
  // coming from the window system.
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  qApp->notify(target, &wheel);
  game::settle();
}

TEST(exhibit_rebuild_test, the_wheel_scrolls_the_panel_until_a_field_is_focused) {
  game g(false);
  g.app->enter_activity("solar");
  g.frames(2);
  QScrollBar* bar = g.app->sidebar->scroller()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  auto* field = g.app->panel->findChild<parameter_field*>("Field_irradiance_w_m2");
  auto* appliance = qobject_cast<QComboBox*>(g.app->panel->findChildren<QComboBox*>().value(1));
  ASSERT_TRUE(field && appliance);
  g.app->sidebar->scroller()->ensureWidgetVisible(field);
  g.frames(1);
  const double value = field->value();
  const int choice = appliance->currentIndex();
  const int scrolled = bar->value();
  wheel_over(field);
  wheel_over(appliance);
  EXPECT_EQ(field->value(), value);
  EXPECT_EQ(appliance->currentIndex(), choice);
  EXPECT_GT(bar->value(), scrolled) << "the wheel went on to the panel";

  // Once the player has clicked into it, the field takes the wheel.
  field->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(field->hasFocus());
  const int before = bar->value();
  wheel_over(field);
  EXPECT_NE(field->value(), value);
  EXPECT_EQ(bar->value(), before);
}

}  // namespace

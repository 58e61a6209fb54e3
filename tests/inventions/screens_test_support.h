#pragma once
// What the tests of the solar playground and the 3D build screen share: the real controller
// (offscreen), the two screens typed, stand-ins for the guided missions and the workshop, and
// pointer events at world points.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include "app/controller/controller_fixture.h"
#include "engine/render/camera3d.h"
#include "inventions/bench_surface.h"
#include "inventions/build_workshop.h"
#include "inventions/mission_link.h"
#include "inventions/solar_build_playground.h"
#include "inventions/workshop_link.h"
#include "inventions_test_support.h"

namespace screens_test {

// The guided missions as the screens see them.
struct fake_missions : QObject, mission_link {
  QString active, completed, failed, progress = "Task: 1 of 3 checks";
  int shown = 0, retried = 0, next = 0;
  QString active_id() const override { return active; }
  QString last_completed_id() const override { return completed; }
  QString last_failed_id() const override { return failed; }
  QString task_progress() const override { return progress; }
  void show_current() override { ++shown; }
  void retry_task() override { ++retried; }
  void next_task() override { ++next; }
};

// The invention workshop: a widget whose visibility the playground reads.
struct fake_workshop : QWidget, workshop_link {
  using QWidget::QWidget;
  QList<QVariantMap> opened;
  void open_solar_design(const QVariantMap& parameters) override { opened.append(parameters); }
};

// The real controller with both screens, in test mode; a fresh data folder for every test.
class screens : public inventions_test::data_folder_test {
 protected:
  void SetUp() override {
    data_folder_test::SetUp();
    controller_test::options o;
    o.director = true;
    game = std::make_unique<controller_test::fixture>(o);
  }
  void TearDown() override {
    game.reset();
    data_folder_test::TearDown();
  }

  world_app& app() const { return *game->app; }
  solar_build_playground& solar() const {
    return *qobject_cast<solar_build_playground*>(game->app->solar_build.data());
  }
  build_workshop& build() const {
    return *qobject_cast<build_workshop*>(game->app->build_workshop.data());
  }
  void frames(int n, double dt = 1.0 / 60.0) const {
    for (int i = 0; i < n; ++i) game->frame(dt);
  }

  // A world point as a position on a screen's 3D surface (input widget pixels); nothing when it
  // lies behind the camera.
  static QPointF on_surface(const bench_surface& surface, const camera3d& camera,
                            const QVector3D& world) {
    const QSize vs = surface.viewport_size();
    const QPointF p = camera.unproject_position(world, QSizeF(vs));
    const QWidget* w = surface.input_widget();
    return QPointF(p.x() * w->width() / vs.width(), p.y() * w->height() / vs.height());
  }

  // Mouse events through the surface, as the window would deliver them.
  static void mouse(const bench_surface& surface, QEvent::Type type, const QPointF& at,
                    Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, at, surface.input_widget()->mapToGlobal(at), button,
                  type == QEvent::MouseMove ? held : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(surface.input_widget(), &e);
  }
  static void press(const bench_surface& s, const QPointF& at) {
    mouse(s, QEvent::MouseButtonPress, at);
  }
  static void drag(const bench_surface& s, const QPointF& at) { mouse(s, QEvent::MouseMove, at); }
  static void release(const bench_surface& s, const QPointF& at) {
    mouse(s, QEvent::MouseButtonRelease, at);
  }
  static void wheel(const bench_surface& s, int steps) {
    QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.input_widget(), &e);
  }
  // One finger of a touch event at a surface position.
  struct finger {
    int id;
    QEventPoint::State state;
    QPointF at;
  };
  // A touch event delivered by the window system to the surface (fingers in widget pixels).
  static void touch(const bench_surface& s, const QList<finger>& fingers) {
    static QPointingDevice* device = QTest::createTouchDevice();
    {
      QTest::QTouchEventWidgetSequence sequence = QTest::touchEvent(s.input_widget(), device);
      for (const finger& f : fingers) {
        const QPoint at = f.at.toPoint();
        switch (f.state) {
          case QEventPoint::Pressed:
            sequence.press(f.id, at);
            break;
          case QEventPoint::Updated:
            sequence.move(f.id, at);
            break;
          case QEventPoint::Released:
            sequence.release(f.id, at);
            break;
          default:
            sequence.stationary(f.id);
            break;
        }
      }
    }
    controller_test::fixture::settle();
  }

  // A key press and release where the window would deliver it: the focus widget, else the
  // window.
  void key(int code) const {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : app().window();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent e(type, code, Qt::NoModifier, code == Qt::Key_R ? QStringLiteral("r") : QString());
      QApplication::sendEvent(target, &e);
    }
    controller_test::fixture::settle();
  }

  std::unique_ptr<controller_test::fixture> game;
};

}  // namespace screens_test

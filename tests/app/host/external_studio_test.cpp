// External studios: a registry studio with a scene of its own replaces the world view until it
// asks to go back, and the player returns to the place the hub was left from.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "app/side_panel.h"
#include "engine/core/scene_registry.h"
#include "host_fixture.h"

namespace {

// The smallest external studio: a 2D control that can ask to go back.
class fake_studio : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
 signals:
  void return_to_world();
};

// A scene root that is not a studio (no return_to_world).
class not_a_studio : public QWidget {
  Q_OBJECT
};

const QString GALAXY_SCENE = "scenes/galaxy_studio";

TEST(external_studio_test, opens_over_the_world_and_returns_to_the_saved_place) {
  QPointer<fake_studio> opened;
  scene_registry::add(GALAXY_SCENE, [&] { return opened = new fake_studio; });
  host_test::fixture f;
  f.director->enter_activity("gravity");
  f.director->toggle_run();
  f.frames(10);
  f.director->enter_activity("galaxy");
  ASSERT_TRUE(opened);
  EXPECT_EQ(f.app->activity, "galaxy");
  EXPECT_EQ(f.app->external_studio, opened.data());
  EXPECT_EQ(opened->parent(), f.app.get());
  EXPECT_FALSE(f.app->sidebar->isVisible());
  EXPECT_FALSE(f.app->transport->isVisible());
  EXPECT_TRUE(f.app->model_for("gravity")->paused);
  EXPECT_FALSE(f.app->studio_histories.value("gravity").toList().isEmpty());
  f.frames(5);  // the controller leaves the external studio to run itself

  emit opened->return_to_world();
  EXPECT_EQ(f.app->activity, "hub");
  EXPECT_FALSE(f.app->external_studio);
  f.frames(1);
  EXPECT_FALSE(opened);  // freed
  EXPECT_EQ(f.stage.restored, f.stage.place);
  scene_registry::remove(GALAXY_SCENE);
}

TEST(external_studio_test, a_root_without_the_return_signal_is_refused) {
  scene_registry::add(GALAXY_SCENE, [] { return new not_a_studio; });
  host_test::fixture f;
  f.director->enter_activity("galaxy");
  EXPECT_EQ(f.app->activity, "hub");
  EXPECT_FALSE(f.app->external_studio);
  EXPECT_TRUE(f.app->return_location.isEmpty());
  scene_registry::remove(GALAXY_SCENE);
}

}  // namespace

#include "external_studio_test.moc"

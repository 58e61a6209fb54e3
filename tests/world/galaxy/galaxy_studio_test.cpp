// The galaxy studio as a screen (offscreen): its start, galaxy choice, flight keys and captured
// mouse, what blocks flight, the touch HUD, the records other screens read, and its opening
// through the real controller and studio host.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWheelEvent>

#include "app/host/host_fixture.h"
#include "app/session/session_fixture.h"
#include "engine/core/vec3.h"
#include "engine/render/camera3d.h"
#include "engine/render/viewport_widget.h"
#include "engine/render/world3d.h"
#include "engine/ui/modal_dialog.h"
#include "inventions/invention_extensions.h"
#include "inventions/invention_models.h"
#include "models/exhibit_registry.h"
#include "scenes/game_scenes.h"
#include "world/galaxy_experiment_model.h"
#include "world/galaxy_hud.h"
#include "world/galaxy_sprites.h"
#include "world/galaxy_studio.h"

namespace {

// Counts how often a signal of `sender` fires.
struct signal_count {
  int n = 0;
  template <typename Sender, typename Signal>
  signal_count(Sender* sender, Signal signal) {
    // The lambda holds this counter's address, and the connection lasts as long as the sender. The
    // counter must therefore stay where it is and must not be gone while the sender can still
    // emit. Declared after the studio fixture, it dies first, once the test has finished.
    QObject::connect(sender, signal, sender, [this] { ++n; });
  }
  int count() const { return n; }
};

// Owns a studio without a parent and shows it, so that sizes and visibility are real. No game loop
// runs: time passes only through frames, which is why positions can be checked against exact
// speeds.
struct studio_fixture {
  std::unique_ptr<galaxy_studio> studio;
  explicit studio_fixture(bool mobile = false, QSize size = QSize(1280, 720)) {
    studio = std::make_unique<galaxy_studio>(mobile, nullptr);
    studio->resize(size);
    studio->show();
    QApplication::processEvents();
  }
  galaxy_studio& s() { return *studio; }
  galaxy_hud& hud() { return studio->hud(); }
  // At the default step 60 calls make one second of flight.
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) studio->process(dt);
  }
  // A key as the window delivers it: to the focused widget, else the window.
  void key(int qt_key, bool press) {
    // Falls back to the window when nothing has the focus, so key handling is tested from wherever
    // the focus happens to be.
    QWidget* target = QApplication::focusWidget();
    if (!target) target = studio->window();
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, qt_key, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  }
  // Sends press and release straight to the middle of the space. sendEvent returns after the event
  // has been handled, so capture or a stopped tour can be checked at once.
  void click_space() {
    QWidget* space = studio->space();
    const QPointF at(space->width() / 2.0, space->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, space->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(space, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, space->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(space, &release);
  }
  // Qt counts 120 units of angle for one notch of a common wheel; a positive number of notches
  // turns it away from the user.
  void wheel(int notches) {
    QWidget* space = studio->space();
    const QPointF at(space->width() / 2.0, space->height() / 2.0);
    QWheelEvent e(at, space->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(space, &e);
  }
  QString status() { return hud().status()->text(); }
  // Each call carries all the fingers down at that moment. A gesture is a series of calls that
  // keep the same point ids from Begin to End.
  void touch(QEvent::Type type, const QList<QEventPoint>& points) {
    QTouchEvent e(type, QPointingDevice::primaryPointingDevice(), Qt::NoModifier, points);
    QApplication::sendEvent(studio->space(), &e);
  }
};

TEST(galaxy_studio, starts_on_galaxy_zero_at_the_overview) {
  studio_fixture f;
  galaxy_studio& s = f.s();
  EXPECT_EQ(s.galaxy_index(), 0);
  ASSERT_EQ(s.generated_fields().size(), 4);
  // The order of the list is fixed: stars, dust, glow, sky. Tests below reach the glow as entry 2
  // and the sky as entry 3.
  EXPECT_EQ(s.star_field(), s.generated_fields()[0].data());
  EXPECT_EQ(s.cloud_field(), s.generated_fields()[1].data());
  EXPECT_EQ(galaxy_sprites::point_count(s.star_field()), 22000);
  EXPECT_EQ(galaxy_sprites::point_count(s.cloud_field()), 950);
  EXPECT_EQ(galaxy_sprites::point_count(s.generated_fields()[2]), 2);
  EXPECT_EQ(galaxy_sprites::point_count(s.generated_fields()[3]), 2200);
  for (const auto& field : s.generated_fields()) EXPECT_EQ(field->parent(), s.cosmos());
  // The fields hold the generator's points.
  const auto data = galaxy_generator::generate(0, false);
  // Star 4510 is the first of the bar, and star 31 below is an enlarged one, so a shifted index
  // would show in the comparison.
  EXPECT_EQ(galaxy_sprites::point(s.star_field(), 4510), data[0].points[4510]);
  EXPECT_EQ(galaxy_sprites::color(s.star_field(), 4510), data[0].colors[4510]);
  EXPECT_EQ(galaxy_sprites::size(s.star_field(), 31), data[0].sizes[31]);
  EXPECT_EQ(s.camera()->position(), QVector3D(0, 100, 155));
  EXPECT_FLOAT_EQ(s.camera()->fov, 64.0f);
  EXPECT_FLOAT_EQ(s.camera()->near_plane, 0.04f);
  EXPECT_FLOAT_EQ(s.camera()->far_plane, 4000.0f);
  EXPECT_EQ(s.speed(), 18.0);
  EXPECT_FALSE(s.touring());
  const environment& env = s.world().env;
  EXPECT_EQ(env.tonemap, environment::tonemap_kind::filmic);
  EXPECT_TRUE(env.tonemap_pass);
  EXPECT_EQ(env.background_colour, QColor("#010207"));
  // The caption's separator is a middle dot from the start.
  EXPECT_EQ(f.hud().caption()->text(),
            QStringLiteral("Barred spiral \u00b7 warm central bar and four blue spiral arms \u00b7 "
                           "procedural artistic scale"));
  EXPECT_TRUE(f.status().startsWith(QStringLiteral("Milky Way-inspired \u00b7 Zoom 1.0\u00d7")));
  EXPECT_EQ(f.hud().galaxy_choice()->objectName(), "GalaxyChoice");
  EXPECT_EQ(f.hud().galaxy_choice()->count(), 7);
  EXPECT_EQ(f.hud().hint()->text(), galaxy_hud::DESKTOP_HINT);
}

TEST(galaxy_studio, choosing_a_galaxy_regenerates_all_four_fields) {
  studio_fixture f;
  galaxy_studio& s = f.s();
  // Holds guarded pointers, which turn null when the old fields are deleted; plain pointers could
  // not be tested after that.
  const QList<QPointer<mesh_instance>> old = s.generated_fields();
  // Moves the camera and narrows the field of view to 32 degrees first, so the checks below can
  // tell that the new galaxy starts again from the overview at zoom 1.0.
  s.set_destination("Core");
  s.zoom_by(0.5);
  s.select_galaxy(2);
  f.frames(1);
  EXPECT_EQ(s.galaxy_index(), 2);
  ASSERT_EQ(s.generated_fields().size(), 4);
  for (const auto& gone : old) EXPECT_TRUE(gone.isNull());
  EXPECT_FALSE(s.cloud_field()->is_visible());  // no dust in the elliptical galaxy
  EXPECT_EQ(galaxy_sprites::size(s.generated_fields()[2], 0), 100.0f);
  EXPECT_EQ(s.camera()->position(), QVector3D(0, 100, 155));
  EXPECT_EQ(f.hud().galaxy_choice()->currentIndex(), 2);
  EXPECT_TRUE(f.hud().caption()->text().endsWith(galaxy_studio::CAPTION_SUFFIX));
  EXPECT_TRUE(f.status().startsWith(QStringLiteral("Elliptical galaxy \u00b7 Zoom 1.0\u00d7")));
  s.select_galaxy(3);
  EXPECT_FALSE(s.generated_fields()[2]->is_visible());  // no core glow in the irregular one
  // Out of range: nothing happens.
  for (int bad : {7, -1, 100}) {
    s.select_galaxy(bad);
    // The index is still 3 from the last accepted choice; a bad number is ignored, not clamped to
    // the nearest galaxy.
    EXPECT_EQ(s.galaxy_index(), 3);
  }
  // The list itself chooses through select_galaxy.
  emit f.hud().galaxy_choice()->activated(5);
  EXPECT_EQ(s.galaxy_index(), 5);
}

TEST(galaxy_studio, flight_keys_fly_only_while_the_mouse_is_captured) {
  studio_fixture f;
  galaxy_studio& s = f.s();
  signal_count leaving(&s, &galaxy_studio::return_to_world);
  // From (0, 4, 160) the camera looks nearly along -z, so flying forward shows as a falling z.
  s.set_destination("Edge-on");
  // Pressed before the capture and not released until later: the key's state must be remembered
  // even while it does not fly.
  f.key(Qt::Key_W, true);
  f.frames(30);
  EXPECT_EQ(s.camera()->position(), QVector3D(0, 4, 160));  // free mouse: keys do not fly
  f.click_space();
  ASSERT_TRUE(s.mouse_captured());
  f.frames(60);  // W still held: a second forward at 18
  // The pitch is about -0.025, so one second at 18 moves z by 17.99, to about 142.01.
  EXPECT_NEAR(s.camera()->position().z(), 160 - 18 * std::cos(s.flight().pitch), 0.05);
  f.key(Qt::Key_W, false);
  // Read right after the release, with no frame in between: the ten frames that follow must not
  // drift at all.
  const QVector3D stopped = s.camera()->position();
  f.frames(10);
  EXPECT_EQ(s.camera()->position(), stopped);
  // Escape with the mouse captured only frees it ...
  f.key(Qt::Key_Escape, true);
  f.key(Qt::Key_Escape, false);
  // The first Escape is used up by freeing the mouse, so the signal has not fired yet; only the
  // next one can leave.
  EXPECT_FALSE(s.mouse_captured());
  EXPECT_EQ(leaving.count(), 0);
  // ... and a second Escape leaves the studio.
  f.key(Qt::Key_Escape, true);
  EXPECT_EQ(leaving.count(), 1);
}

TEST(galaxy_studio, a_click_stops_the_tour_and_the_wheel_zooms_once_per_notch) {
  studio_fixture f;
  galaxy_studio& s = f.s();
  s.toggle_tour();
  f.frames(60);
  EXPECT_TRUE(s.touring());
  EXPECT_NE(s.camera()->position(), QVector3D(0, 100, 155));
  f.click_space();
  EXPECT_FALSE(s.touring());
  f.wheel(1);
  // One notch forward multiplies the 64 degrees by 0.85, giving 54.4. Were the event handled
  // twice, by the window and by the space, it would be 46.24.
  EXPECT_NEAR(s.flight().fov, 64 * 0.85, 1e-9);  // while captured, through the window
  // Frees the mouse, so that the next notch takes the other path, through the space itself.
  f.key(Qt::Key_Escape, true);
  f.wheel(-1);
  // A notch back divides by 0.85, so one in and one out end exactly at the start.
  EXPECT_NEAR(s.flight().fov, 64.0, 1e-9);  // on the free space
  EXPECT_FLOAT_EQ(s.camera()->fov, 64.0f);
  // A captured pointer's movement looks around.
  f.click_space();
  const double yaw = s.flight().yaw;
  s.look_by(QPointF(10, 0));
  // 10 pixels at 0.003 radians each; moving right lowers the yaw.
  EXPECT_NEAR(s.flight().yaw, yaw - 0.03, 1e-9);
}

TEST(galaxy_studio, an_open_popup_or_dialog_blocks_flight) {
  studio_fixture f;
  galaxy_studio& s = f.s();
  s.set_destination("Edge-on");
  // Flying with W held, then the Controls popup opens.
  f.click_space();
  // Stays down while the popup is open. Without the block, the 60 frames below would carry the
  // camera 18 units.
  f.key(Qt::Key_W, true);
  f.hud().menu()->popup(QPoint(100, 100));
  QApplication::processEvents();
  ASSERT_TRUE(s.flight_blocked());
  const QVector3D at = s.camera()->position();
  f.frames(60);
  EXPECT_EQ(s.camera()->position(), at);
  EXPECT_FALSE(s.mouse_captured());  // freed while blocked
  f.hud().menu()->hide();
  // Released by hand, as the fixture remembers no keys and W would otherwise still count as held
  // in the later steps.
  f.key(Qt::Key_W, false);
  EXPECT_FALSE(s.flight_blocked());
  // The tour pauses under the popup and goes on after it.
  s.toggle_tour();
  f.frames(1);
  // The tour is already moving here, so equal positions after 60 frames mean that it is paused,
  // and the change one frame after hiding the popup means that it goes on by itself.
  const QVector3D touring = s.camera()->position();
  f.hud().menu()->popup(QPoint(100, 100));
  QApplication::processEvents();
  f.frames(60);
  EXPECT_EQ(s.camera()->position(), touring);
  f.hud().menu()->hide();
  f.frames(1);
  EXPECT_NE(s.camera()->position(), touring);
  EXPECT_TRUE(s.touring());

  // The help dialog, and the host's overlay (a control, or an object with a panel).
  s.show_help();
  EXPECT_TRUE(s.flight_blocked());
  EXPECT_TRUE(f.hud().help()->is_open());
  f.hud().help()->hide_dialog();
  // Both widgets are children of the studio but live on the stack. They are declared after the
  // fixture, so they are destroyed first and take themselves off the studio's list of children; in
  // the opposite order the studio would try to delete them.
  QWidget overlay(&s);
  overlay.show();
  s.set_overlay_blocker(&overlay);
  EXPECT_TRUE(s.flight_blocked());
  overlay.hide();
  // The blocker is still set but hidden: what blocks flight is its visibility, not its presence.
  EXPECT_FALSE(s.flight_blocked());
  QObject checker;
  QWidget panel(&s);
  // The second kind of blocker has no visibility of its own; the studio looks at the widget in its
  // "panel" property.
  checker.setProperty("panel", QVariant::fromValue<QObject*>(&panel));
  // Set by property name this time, which must reach the same blocker that the getter returns.
  s.setProperty("overlay_blocker", QVariant::fromValue<QObject*>(&checker));
  EXPECT_EQ(s.overlay_blocker(), &checker);
  panel.show();
  EXPECT_TRUE(s.flight_blocked());
  // Escape while blocked is the dialog's, not the studio's.
  signal_count leaving(&s, &galaxy_studio::return_to_world);
  // The panel is still showing, so this key must not make the studio emit its leaving signal.
  f.key(Qt::Key_Escape, true);
  EXPECT_EQ(leaving.count(), 0);
}

TEST(galaxy_studio, menu_entries_run_their_operations) {
  studio_fixture f;
  galaxy_studio& s = f.s();
  QMenu* menu = f.hud().menu();
  // Stops the test here if the counts differ, as the entries are picked by index below.
  ASSERT_EQ(menu->actions().size(), galaxy_hud::DESKTOP_MENU.size());
  QStringList names;
  for (QAction* a : menu->actions()) names << a->text();
  EXPECT_EQ(names, galaxy_hud::DESKTOP_MENU);
  menu->actions()[0]->trigger();  // Zoom in
  // Zooming in multiplies 64 by 0.8, and zooming out multiplies by 1.25, which brings 51.2 back to
  // 64.
  EXPECT_NEAR(s.flight().fov, 51.2, 1e-9);
  menu->actions()[1]->trigger();  // Zoom out
  EXPECT_NEAR(s.flight().fov, 64.0, 1e-9);
  menu->actions()[4]->trigger();  // Core
  EXPECT_EQ(s.camera()->position(), QVector3D(15, 5, 20));
  menu->actions()[6]->trigger();  // Slower flight
  // Slower divides by 1.5, taking 18 to 12, and faster multiplies by the same factor.
  EXPECT_NEAR(s.speed(), 12.0, 1e-9);
  menu->actions()[7]->trigger();  // Faster flight
  EXPECT_NEAR(s.speed(), 18.0, 1e-9);
  menu->actions()[8]->trigger();  // About this view
  EXPECT_TRUE(f.hud().help()->is_open());
  EXPECT_EQ(f.hud().help()->title(), "Galaxy Explorer");
  // The tour button follows the tour, through the access-key label service.
  f.hud().help()->hide_dialog();
  f.hud().tour_button()->click();
  // The button's text is checked after a frame has run since the click.
  f.frames(1);
  EXPECT_EQ(f.hud().tour_button()->text(), galaxy_hud::PAUSE_TOUR_LABEL);
  // The reset has to do two things: stop the tour and put the camera back at the overview.
  f.hud().reset_button()->click();
  f.frames(1);
  EXPECT_EQ(f.hud().tour_button()->text(), galaxy_hud::TOUR_LABEL);
  EXPECT_EQ(s.camera()->position(), QVector3D(0, 100, 155));
  signal_count leaving(&s, &galaxy_studio::return_to_world);
  f.hud().museum_button()->click();
  EXPECT_EQ(leaving.count(), 1);
}

TEST(galaxy_studio, touch_hud_buttons_layout_and_menu) {
  studio_fixture f(true, QSize(1280, 720));
  galaxy_studio& s = f.s();
  EXPECT_TRUE(s.mobile_mode);
  EXPECT_EQ(galaxy_sprites::point_count(s.star_field()), 9000);
  EXPECT_EQ(galaxy_sprites::point_count(s.cloud_field()), 300);
  EXPECT_EQ(galaxy_sprites::point_count(s.generated_fields()[3]), 600);
  EXPECT_EQ(f.hud().back_button()->objectName(), "ReturnToEntry");
  EXPECT_EQ(f.hud().back_button()->accessibleName(), "Back to previous location");
  EXPECT_EQ(f.status(), QStringLiteral("1.0\u00d7 zoom \u00b7 18 units/s \u00b7 Free flight"));
  for (QAbstractButton* b : s.findChildren<QAbstractButton*>()) {
    // Passes over buttons that are hidden or belong to another window, such as a dialog or popup;
    // the size rule is checked for what lies on the studio itself.
    if (!b->isVisibleTo(&s) || b->window() != &s) continue;
    // Touch targets are at least 64 pixels each way, and none of them takes the keyboard focus.
    EXPECT_GE(b->minimumWidth(), 64) << b->objectName().toStdString();
    EXPECT_GE(b->minimumHeight(), 64) << b->objectName().toStdString();
    EXPECT_EQ(b->focusPolicy() == Qt::NoFocus, true) << b->objectName().toStdString();
  }
  // Wide: the toolbar joins the header row; narrow: the end of the column.
  QWidget* toolbar = f.hud().toolbar();
  // The toolbar is in the header row when it lies above the status line. The lambda reads the
  // positions afresh on each call, so it can be used again after every resize.
  auto in_header = [&] { return toolbar->y() < f.hud().status()->y(); };
  EXPECT_TRUE(in_header());
  s.resize(540, 960);
  // The layout must have been worked out before the positions are read.
  QApplication::processEvents();
  EXPECT_FALSE(in_header());
  s.resize(1280, 720);
  QApplication::processEvents();
  EXPECT_TRUE(in_header());
  // The tour sign and hiding the HUD.
  f.hud().tour_button()->click();
  f.frames(1);
  EXPECT_EQ(f.hud().tour_button()->text(), QStringLiteral("\u2161"));
  EXPECT_EQ(f.status(), QStringLiteral("1.0\u00d7 zoom \u00b7 18 units/s \u00b7 Tour"));
  f.hud().hide_button()->click();
  EXPECT_FALSE(f.hud().top_panel()->isVisible());
  EXPECT_TRUE(f.hud().show_button()->isVisible());
  f.hud().show_button()->click();
  EXPECT_TRUE(f.hud().top_panel()->isVisible());
  // The menu: leaving, and settings with nobody to answer.
  QStringList names;
  for (QAction* a : f.hud().menu()->actions()) names << a->text();
  EXPECT_EQ(names, galaxy_hud::TOUCH_MENU);
  signal_count updates(&s, &galaxy_studio::updates_requested);
  // The counter hears the signal but does not respond to it, so the studio has to show its own
  // notice.
  f.hud().menu()->actions()[8]->trigger();
  EXPECT_EQ(updates.count(), 1);
  ASSERT_TRUE(f.hud().notice());
  EXPECT_TRUE(f.hud().notice()->isVisible());
  EXPECT_EQ(f.hud().notice()->text(), galaxy_studio::UPDATES_UNAVAILABLE);
  signal_count leaving(&s, &galaxy_studio::return_to_world);
  f.hud().menu()->actions()[0]->trigger();
  EXPECT_EQ(leaving.count(), 1);
  f.hud().menu()->actions()[7]->trigger();
  EXPECT_EQ(f.hud().help()->title(), "Galaxy flight controls");
  // A click on the touch layout stops the tour but captures nothing.
  f.hud().help()->hide_dialog();
  s.toggle_tour();
  // A tap has to take over from the tour here too, although the touch layout has no pointer to
  // capture.
  f.click_space();
  EXPECT_FALSE(s.touring());
  EXPECT_FALSE(s.mouse_captured());
}

TEST(galaxy_studio, one_finger_looks_two_fingers_zoom_and_travel) {
  studio_fixture f(true);
  galaxy_studio& s = f.s();
  s.set_destination("Edge-on");
  s.toggle_tour();
  using P = QEventPoint;
  // Each point has an id, a state, a position in the scene and a global position; the last two are
  // kept equal here.
  f.touch(QEvent::TouchBegin, {P(1, P::Pressed, {400, 300}, {400, 300})});
  f.touch(QEvent::TouchUpdate, {P(1, P::Updated, {450, 300}, {450, 300})});
  // 50 pixels to the right at 0.003 radians each turn the yaw to -0.15, and looking also ends the
  // tour.
  EXPECT_NEAR(s.flight().yaw, -50 * 0.003, 1e-9);
  EXPECT_FALSE(s.touring());
  // A second finger: a pinch, closing from 100 to 50 pixels apart, zooms out by 2.
  f.touch(QEvent::TouchUpdate, {P(1, P::Stationary, {450, 300}, {450, 300}),
                                P(2, P::Pressed, {550, 300}, {550, 300})});
  // Both fingers move 25 pixels inwards, so their midpoint stays at x = 500. It is a pure pinch,
  // without any travel mixed in.
  f.touch(QEvent::TouchUpdate, {P(1, P::Updated, {475, 300}, {475, 300}),
                                P(2, P::Updated, {525, 300}, {525, 300})});
  // The factor is the old distance over the new one, 100 / 50 = 2. That would give 128 degrees, so
  // the limit of 90 applies.
  EXPECT_NEAR(s.flight().fov, 90.0, 1e-9);  // 64 × 2, clamped
  EXPECT_NEAR(s.flight().yaw, -50 * 0.003, 1e-9);  // the gesture did not look
  // Both fingers moving up together: the camera rises by pixels × speed × 0.006.
  const float y = s.camera()->position().y();
  f.touch(QEvent::TouchUpdate, {P(1, P::Updated, {475, 250}, {475, 250}),
                                P(2, P::Updated, {525, 250}, {525, 250})});
  // The gap stays at 50 pixels, so nothing zooms; 50 × 18 × 0.006 raises the camera by 5.4 units.
  EXPECT_NEAR(s.camera()->position().y(), y + 50 * 18 * 0.006, 1e-3);
  f.touch(QEvent::TouchEnd, {P(1, P::Released, {475, 250}, {475, 250}),
                             P(2, P::Released, {525, 250}, {525, 250})});
  // Blocked: a gesture's notices change nothing.
  s.show_help();
  const double fov = s.flight().fov;
  // Called directly, past the touch events, so the block must also hold inside these methods.
  s.pinch_zoomed(0.5);
  s.swipe_vertical(100);
  EXPECT_EQ(s.flight().fov, fov);
  EXPECT_NEAR(s.camera()->position().y(), y + 50 * 18 * 0.006, 1e-3);
}

TEST(galaxy_studio, records_for_the_session_journal_and_missions) {
  studio_fixture f;
  galaxy_studio& s = f.s();
  s.select_galaxy(4);
  s.set_destination("Core");
  s.set_speed(400);
  // Above the limit the speed is clamped to 250, while a value that is not a number is ignored and
  // leaves the 250 in place.
  EXPECT_EQ(s.speed(), 250.0);
  s.set_speed(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(s.speed(), 250.0);
  // The observation set-up: the studio's 250 comes back as the model's 200, and it validates.
  const QVariantMap set_up = s.observation_parameters();
  EXPECT_EQ(set_up.value("galaxy"), "Ring galaxy");
  EXPECT_EQ(set_up.value("view"), "Core");
  EXPECT_EQ(set_up.value("flight_speed").toDouble(), 200.0);
  galaxy_experiment_model m;
  EXPECT_EQ(m.validate(set_up), "");
  s.look_by(QPointF(5, 5));
  f.click_space();
  f.key(Qt::Key_S, true);
  // Five frames backwards at 250 units per second move the camera about 20.8 units, well away from
  // the Core viewpoint. The look alone would have left its position there.
  f.frames(5);
  f.key(Qt::Key_S, false);
  EXPECT_EQ(s.observation_parameters().value("view"), "Overview");  // no viewpoint matched

  // The view for the session record, and back.
  s.toggle_tour();
  s.zoom_by(0.5);
  const QVariantMap state = s.capture_view_state();
  EXPECT_EQ(state.value("index").toInt(), 4);
  EXPECT_EQ(state.value("speed").toDouble(), 250.0);
  studio_fixture g;
  g.s().restore_view_state(state);
  EXPECT_EQ(g.s().galaxy_index(), 4);
  EXPECT_EQ(g.s().camera()->position(), s.camera()->position());
  // The record holds 250, but restoring limits the speed to 200, a narrower range than flight
  // itself allows.
  EXPECT_EQ(g.s().speed(), 200.0);  // the record's range
  EXPECT_TRUE(g.s().touring());
  EXPECT_FLOAT_EQ(g.s().camera()->fov, 32.0f);
}

TEST(galaxy_studio, saved_views_come_back_within_their_ranges) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double INF = std::numeric_limits<double>::infinity();
  const QVector3D overview(0, 100, 155);
  // A state is followed by what the studio must show after restoring it. Keys a state lacks fall
  // back to defaults, angles to 0: the empty state puts the camera at the overview's position with
  // pitch 0, not the -0.573 that choosing the viewpoint gives.
  struct row {
    const char* name;
    QVariantMap state;
    int index;
    QVector3D position;
    double yaw, pitch, fov, speed;
    bool touring;
  };
  const row rows[] = {
      {"a whole view",
       {{"index", 6}, {"position", QVariant::fromValue(vec3{10, 20, 30})}, {"yaw", 0.5},
        {"pitch", -0.2}, {"fov", 40.0}, {"speed", 60.0}, {"touring", true}, {"angle", 1.25}},
       6, {10, 20, 30}, 0.5, -0.2, 40, 60, true},
      {"empty: galaxy 0 at its overview", {}, 0, overview, 0, 0, 64, 18, false},
      {"index past the end, position past the radius",
       {{"index", 9}, {"position", QVariantList{0.0, 0.0, 5000.0}}}, 6, {0, 0, 700}, 0, 0, 64, 18,
       false},
      {"index below 0", {{"index", -2}}, 0, overview, 0, 0, 64, 18, false},
      {"narrow restore ranges", {{"fov", 3.0}, {"speed", 250.0}, {"pitch", 3.0}}, 0, overview, 0,
       1.5, 20, 200, false},
      {"not finite",
       {{"index", INF}, {"position", QVariantList{NaN, 0.0, 0.0}}, {"yaw", NaN}, {"pitch", INF},
        {"fov", NaN}, {"speed", -INF}},
       0, overview, 0, 0, 64, 18, false},
      {"wrong kinds",
       {{"index", QStringLiteral("3")}, {"position", QStringLiteral("0,0,0")},
        {"yaw", QStringLiteral("1")}, {"touring", 1}, {"speed", QStringLiteral("fast")}},
       0, overview, 0, 0, 64, 18, false},
  };
  studio_fixture f;
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The studio is shared by all the rows. Starting each from galaxy 3 at the Core, which no row
    // expects afterwards, makes a restore that left things untouched fail.
    f.s().select_galaxy(3);
    f.s().set_destination("Core");
    f.s().restore_view_state(r.state);
    EXPECT_EQ(f.s().galaxy_index(), r.index);
    // Measured as a distance, since pulling a far position back onto the 700-unit sphere rounds
    // its coordinates.
    EXPECT_NEAR((f.s().camera()->position() - r.position).length(), 0.0f, 1e-2f);
    EXPECT_NEAR(f.s().flight().yaw, r.yaw, 1e-9);
    EXPECT_DOUBLE_EQ(f.s().flight().pitch, r.pitch);
    EXPECT_DOUBLE_EQ(f.s().flight().fov, r.fov);
    EXPECT_DOUBLE_EQ(f.s().speed(), r.speed);
    EXPECT_EQ(f.s().touring(), r.touring);
  }
  // The session record reaches the studio through its participant interface.
  session_participant& part = f.s();
  // Goes through the interface that the session uses. The map leaves out the position and angles,
  // so a partial record must be accepted here as well.
  part.restore({{"index", 2}, {"speed", 30.0}});
  EXPECT_EQ(f.s().galaxy_index(), 2);
  EXPECT_EQ(part.capture().value("speed").toDouble(), 30.0);
}

TEST(galaxy_studio, the_inventions_galaxy_kind_uses_its_model_and_names) {
  game_scenes::register_all();
  // Works only after register_all above, which puts the galaxy maker in place.
  const simulation_ptr made = invention_models::make("galaxy");
  ASSERT_TRUE(std::dynamic_pointer_cast<galaxy_experiment_model>(made));
  // The catalogue's choice lists are the studio's own, in its order.
  EXPECT_EQ(invention_extensions::GALAXIES, galaxy_studio::GALAXIES);
  EXPECT_EQ(invention_extensions::VIEWS, galaxy_experiment_model::VIEWS);
  // Replaces the maker with an empty one, so the registration does not carry over into tests that
  // run later in the same process.
  invention_models::set_maker("galaxy", {});
}

TEST(galaxy_studio, the_session_record_brings_the_galaxy_and_its_view_back) {
  // Declared outside the inner block because both games use it: the first writes its record here,
  // and the second reads it.
  session_test::data_folder folder;
  // Copied out of the first game, whose studio no longer exists once the inner block ends.
  QVector3D flown;
  {
    session_test::game a;
    a.director->enter_activity("galaxy");
    auto* studio = qobject_cast<galaxy_studio*>(a.app->external_studio.data());
    ASSERT_TRUE(studio);
    studio->select_galaxy(5);
    studio->set_destination("Spiral arm");
    studio->change_speed(1.5);
    studio->look_by(QPointF(20, 10));
    flown = studio->camera()->position();
    ASSERT_TRUE(a.keeper().save_session());
  }
  // Nothing enters the galaxy by hand this time: the activity and the studio must come from the
  // saved session as the game starts.
  session_test::game b;
  ASSERT_EQ(b.app->activity, "galaxy");
  auto* studio = qobject_cast<galaxy_studio*>(b.app->external_studio.data());
  ASSERT_TRUE(studio);
  EXPECT_EQ(studio->galaxy_index(), 5);
  EXPECT_EQ(studio->camera()->position(), flown);
  // One faster step from 18: 18 × 1.5 = 27.
  EXPECT_DOUBLE_EQ(studio->speed(), 27.0);
  // The viewpoint's angles less the look: 1.1071 - 0.06 = 1.0471 for the yaw, and -0.0279 - 0.03 =
  // -0.0579 for the pitch.
  EXPECT_NEAR(studio->flight().yaw, 1.1071 - 20 * 0.003, 1e-3);   // the look is kept
  EXPECT_NEAR(studio->flight().pitch, -0.0279 - 10 * 0.003, 1e-3);
}

TEST(galaxy_studio, opens_from_the_hub_through_the_registry_and_returns) {
  game_scenes::register_all();
  // Its record passes the registry's check now that the scene and its source exist.
  EXPECT_EQ(exhibit_registry::validate_project(exhibit_registry::get_project("galaxy")), "");
  session_test::data_folder folder;
  host_test::fixture f(false, false);
  f.director->enter_activity("galaxy");
  auto* studio = qobject_cast<galaxy_studio*>(f.app->external_studio.data());
  ASSERT_TRUE(studio);
  EXPECT_EQ(f.app->activity, "galaxy");
  // The game window is the parent, and the studio covers it completely with the transport controls
  // hidden.
  EXPECT_EQ(studio->parent(), f.app.get());
  EXPECT_EQ(studio->geometry(), f.app->rect());
  EXPECT_TRUE(studio->isVisible());
  EXPECT_FALSE(f.app->transport->isVisible());
  // The game's loop drives it.
  studio->toggle_tour();
  const QVector3D at = studio->camera()->position();
  // Nothing here calls the studio's process itself; the camera can move only because the host's
  // frames pass their time on to it.
  f.frames(30);
  EXPECT_NE(studio->camera()->position(), at);
  f.app->resize(1000, 600);
  f.settle();
  EXPECT_EQ(studio->size(), QSize(1000, 600));
  // The plain pointer must not be used once the studio has been freed, so a guarded one is kept
  // for the check.
  QPointer<galaxy_studio> open = studio;
  studio->hud().museum_button()->click();
  // The activity changes within the click itself, while the studio's deletion is checked only
  // after two more frames. The host's own reference must be empty by then as well.
  EXPECT_EQ(f.app->activity, "hub");
  f.frames(2);
  EXPECT_TRUE(open.isNull());  // freed on the way back
  EXPECT_FALSE(f.app->external_studio);
}

}  // namespace

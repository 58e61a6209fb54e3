// The headset panels' buttons through the real studio director, its studio panels and the
// immersive world view (offscreen, a simulated headset): the studios' inputs, the status line,
// the hub's travel and the galaxy studio's flight.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>

#include "app/input_router.h"
#include "app/parameter_field.h"
#include "app/xr_studio_actions.h"
#include "world/galaxy_studio.h"
#include "xr_game.h"

namespace {

// Puts the player inside one studio of the simulated headset game before a test body starts. Tests
// then press buttons either with select(), which goes through the view like the trigger, or with
// act(), and compare the model, the app's state and the status line afterwards.
struct studio : xr_test::xr_game {
  explicit studio(const QString& id) {
    app().enter_activity(id);
    frames();
  }
  // Hands the id straight to the director, so no panel button has to be hit and there is no result
  // to assert on.
  void act(const QString& id) { director().handle_xr_studio_action(id); }
  QStringList keys() const { return app().xr_parameter_keys; }
  // The tests dereference the result unchecked, so the key has to belong to the studio that was
  // opened.
  parameter_field* field(const QString& key) const {
    return director().controls().fields.value(key);
  }
};

TEST(xr_studio_actions, run_step_and_reset_drive_the_studio_and_the_status_line) {
  studio g("gravity");
  EXPECT_EQ(g.status(), "PAUSED · NEXT INPUT TO CHOOSE A VALUE") << "written when the panel is built";
  EXPECT_EQ(g.view().explorer->global_position(), QVector3D(0, 0, 3.4f)) << "the studio's spawn";
  ASSERT_TRUE(g.select("xr_run"));  // through the view, as the trigger does
  EXPECT_FALSE(g.model().paused);
  EXPECT_EQ(g.status(), "RUNNING · NEXT INPUT TO CHOOSE A VALUE");
  // The clock has to be past zero before the pause, or the reset to 0.0 further down would prove
  // nothing.
  g.frames(5);
  ASSERT_GT(g.model().elapsed, 0.0);
  g.act("xr_run");
  EXPECT_TRUE(g.model().paused);
  const double before = g.model().elapsed;
  // A step moves the clock even though the model is paused, and must not leave it running.
  g.act("xr_step");
  EXPECT_GT(g.model().elapsed, before);
  EXPECT_TRUE(g.model().paused);
  // Reset: the clock and the fields go back to the model's values.
  g.field("height_m")->setValue(20.0);
  g.act("xr_reset");
  EXPECT_EQ(g.model().elapsed, 0.0);
  EXPECT_DOUBLE_EQ(g.field("height_m")->value(), g.model().parameters.value("height_m").toDouble());
  EXPECT_EQ(g.app().field_text.value("height_m").toString(), g.field("height_m")->text());
  EXPECT_EQ(g.status(), "PAUSED · NEXT INPUT TO CHOOSE A VALUE");
}

TEST(xr_studio_actions, next_walks_the_numeric_fields_in_panel_order) {
  studio g("solar");
  g.act("xr_input_next");
  const QStringList solar = {"irradiance_w_m2",  "rated_power_w", "cell_temperature_k", "load_w",
                             "initial_soc",      "capacity_j",    "controller_efficiency"};
  // Compares the whole list, so a numeric field added to this studio has to be added above in its
  // panel position too.
  EXPECT_EQ(g.keys(), solar) << "the rate is not offered while there are fields";
  EXPECT_EQ(g.app().xr_parameter_index, 0);
  EXPECT_EQ(g.status(), "PAUSED · IRRADIANCE W M2: " + g.field("irradiance_w_m2")->text());
  // The press before the loop chose index 0. Presses 1 to 6 reach indexes 1 to 6, and the seventh
  // wraps to 7 % 7 = 0.
  for (int i = 1; i <= 7; ++i) {
    g.act("xr_input_next");
    EXPECT_EQ(g.app().xr_parameter_index, i % 7);
  }
  // Entering a studio forgets the selection: the first NEXT selects the first input again.
  g.act("xr_input_next");
  // The press above left index 1. A selection that survived would move on to 2, so the 0 below can
  // only come from a fresh start.
  g.app().enter_activity("solar");
  EXPECT_TRUE(g.keys().isEmpty());
  g.act("xr_input_next");
  EXPECT_EQ(g.app().xr_parameter_index, 0);
}

TEST(xr_studio_actions, input_steps_apply_like_the_panel_and_a_maximum_still_resets) {
  studio g("gravity");
  g.act("xr_input_next");  // height_m, step 0.5
  ASSERT_EQ(g.keys().value(0), "height_m");
  const double height = g.model().parameters.value("height_m").toDouble();
  g.act("xr_input_up");
  EXPECT_DOUBLE_EQ(g.model().parameters.value("height_m").toDouble(), height + 0.5);
  EXPECT_EQ(g.toast(), studio_director::APPLIED_TOAST);
  EXPECT_EQ(g.status(), "PAUSED · HEIGHT M: " + g.field("height_m")->text());
  // The value stands at height + 0.5: the first press brings it back to height, the second takes
  // it to height - 0.5.
  g.act("xr_input_down");
  g.act("xr_input_down");
  EXPECT_DOUBLE_EQ(g.model().parameters.value("height_m").toDouble(), height - 0.5);
  // At the maximum the value stays, but the Apply still configures: time 0, paused, no samples.
  g.field("height_m")->setValue(30.0);
  g.director().apply_parameters();
  // Resumed directly on the model, so that there is a running clock and a list of samples for the
  // next Apply to clear.
  g.model().resume();
  g.frames(5);
  ASSERT_GT(g.model().elapsed, 0.0);
  ASSERT_FALSE(g.app().samples.isEmpty());
  // One step up would be 30.5, which is held at 30. Skipping the Apply because the value did not
  // change would leave the clock running and fail the checks below.
  g.act("xr_input_up");
  EXPECT_DOUBLE_EQ(g.model().parameters.value("height_m").toDouble(), 30.0);
  EXPECT_EQ(g.model().elapsed, 0.0);
  EXPECT_TRUE(g.model().paused);
  EXPECT_LE(g.app().samples.size(), 1) << "only the refresh's own sample";
}

TEST(xr_studio_actions, the_orbits_studio_offers_only_its_orbit_rate) {
  studio g("orbits");
  EXPECT_EQ(g.view().explorer->global_position(), QVector3D(0, 32, 50));
  g.act("xr_input_next");
  // With no numeric fields the rate becomes the single input, where the solar studio leaves it
  // out.
  EXPECT_EQ(g.keys(), QStringList({xr_studio_actions::ORBIT_RATE_KEY}));
  const double days = g.app().orbit_days_per_second;
  g.act("xr_input_up");
  EXPECT_NEAR(g.app().orbit_days_per_second, days + 0.1, 1e-9);
  EXPECT_EQ(g.status(), QString::asprintf("PAUSED · ORBIT SPEED %.1f DAYS/SEC", days + 0.1));
  auto* control = g.director().controls().orbital_rate_control.data();
  ASSERT_NE(control, nullptr);
  EXPECT_NEAR(control->value(), days + 0.1, 1e-9);
  // Moving the control has to reach the app's rate as well: if it did not, the next press would
  // give days + 0.2 instead of 5000.
  control->setValue(5000.0);
  g.act("xr_input_up");
  EXPECT_DOUBLE_EQ(g.app().orbit_days_per_second, 5000.0) << "held at its top";
}

TEST(xr_studio_actions, the_molecules_studio_cycles_its_structures) {
  studio g("molecules");
  // Three structures but four presses: the last one shows the wrap back to the first.
  const QStringList order = {"carbon_dioxide", "methane", "water", "carbon_dioxide"};
  for (const QString& expected : order) {
    g.act("xr_input_next");
    EXPECT_EQ(g.model().parameters.value("molecule").toString(), expected);
    // NEXT changes the structure at once instead of selecting an input, so the key list stays
    // empty and the status line keeps its prompt.
    EXPECT_TRUE(g.keys().isEmpty());
    EXPECT_EQ(g.status(), "PAUSED · NEXT INPUT TO CHOOSE A VALUE");
  }
  g.act("xr_input_up");  // nothing selected: nothing to change
  EXPECT_EQ(g.model().parameters.value("molecule").toString(), "carbon_dioxide");
}

TEST(xr_studio_actions, return_goes_back_to_where_the_hub_was_left) {
  studio g("heart");
  ASSERT_FALSE(g.app().return_location.isEmpty());
  ASSERT_TRUE(g.select("xr_return"));
  g.frames(2);
  EXPECT_EQ(g.app().activity, "hub");
  EXPECT_LT((g.view().explorer->global_position() - QVector3D(-2.3f, 0, 8.6f)).length(), 0.05f);
  // The play space has to move with the explorer, or the headset would keep looking from another
  // place than the one the player stands in.
  EXPECT_LT((g.view().xr->xr_origin->world_position() - g.view().explorer->global_position()).length(), 1e-3f);
}

TEST(xr_studio_actions, the_hub_panel_travels_to_the_museum_and_the_campus) {
  xr_test::xr_game g;
  // Travel's own teleports, with the play space carried along.
  ASSERT_TRUE(g.select("xr_nav_campus"));
  EXPECT_LT((g.view().explorer->global_position() - QVector3D(0, 0, 16.8f)).length(), 0.05f);
  EXPECT_LT((g.view().xr->xr_origin->world_position() - g.view().explorer->global_position()).length(), 1e-3f);
  // The campus comes first because the museum point is also where the return test ends up in the
  // hub: the explorer has to be moved away for this check to mean something.
  ASSERT_TRUE(g.select("xr_nav_museum"));
  EXPECT_LT((g.view().explorer->global_position() - QVector3D(-2.3f, 0, 8.6f)).length(), 0.05f);
  // The keys' own targets, once they are filled, go first.
  QStringList asked;
  // These only record the call. The exact list compared below also shows that each ran once and
  // that "xr_run" reached neither.
  g.app().input->services.visit_museum = [&] { asked << "museum"; };
  g.app().input->services.visit_campus = [&] { asked << "campus"; };
  g.select("xr_nav_museum");
  g.select("xr_nav_campus");
  g.director().handle_xr_studio_action("xr_run");  // not a hub button: nothing
  EXPECT_EQ(asked, QStringList({"museum", "campus"}));
  EXPECT_EQ(g.app().activity, "hub");
}

TEST(xr_studio_actions, the_galaxy_panel_flies_the_galaxy_studio) {
  xr_test::xr_game g;
  g.app().enter_activity("galaxy");
  g.frames();
  // Gives null if the external studio is of another type, and everything below goes through this
  // pointer, hence the assert.
  auto* galaxy = qobject_cast<galaxy_studio*>(g.app().external_studio.data());
  ASSERT_NE(galaxy, nullptr);
  EXPECT_EQ(g.view().xr->xr_control_panel->name(), "XRGalaxyControls");
  EXPECT_EQ(g.view().xr->external_world().get(), &galaxy->world()) << "the headset sees the galaxy";
  EXPECT_EQ(g.view().xr->external_camera(), galaxy->camera());
  EXPECT_FALSE(g.view().exhibit->is_visible());
  EXPECT_FALSE(g.view().explorer->is_enabled());

  // The index counts from 0 and the status line from 1, so index 1 reads "GALAXY 2 OF 7".
  ASSERT_TRUE(g.select("xr_ext_next"));
  EXPECT_EQ(galaxy->galaxy_index(), 1);
  EXPECT_EQ(g.status(), "GALAXY 2 OF 7");
  galaxy->select_galaxy(6);
  g.select("xr_ext_next");
  EXPECT_EQ(galaxy->galaxy_index(), 0) << "after the seventh, the first";
  EXPECT_EQ(g.status(), "GALAXY 1 OF 7");
  g.select("xr_ext_tour");
  EXPECT_TRUE(galaxy->touring());
  EXPECT_EQ(g.status(), "GUIDED FLIGHT RUNNING");
  g.select("xr_ext_tour");
  EXPECT_EQ(g.status(), "GUIDED FLIGHT PAUSED");
  g.select("xr_ext_reset");
  EXPECT_EQ(g.status(), "GALAXY OVERVIEW");
  EXPECT_EQ(galaxy->camera()->position(), QVector3D(0, 100, 155));
  // Read after the reset, so one step in followed by one step out has to end on this same value.
  const double zoom = galaxy->flight().zoom();
  g.select("xr_ext_zoom_in");
  EXPECT_EQ(g.status(), "ZOOMED IN");
  EXPECT_GT(galaxy->flight().zoom(), zoom);
  g.select("xr_ext_zoom_out");
  EXPECT_EQ(g.status(), "ZOOMED OUT");
  EXPECT_NEAR(galaxy->flight().zoom(), zoom, 1e-6);
  // The studio's own buttons count only: "xr_run" does nothing here.
  g.director().handle_xr_studio_action("xr_run");
  EXPECT_EQ(g.app().activity, "galaxy");
  // The home button (xr_return) leaves like the panel's RETURN.
  g.director().handle_xr_studio_action("xr_return");
  g.frames(2);
  // The app has let go of the studio by now, so the galaxy pointer must not be used from here on.
  EXPECT_EQ(g.app().external_studio, nullptr);
  EXPECT_EQ(g.app().activity, "hub");
  EXPECT_TRUE(g.view().exhibit->is_visible());
  EXPECT_EQ(g.view().xr->xr_control_panel->name(), "XRStudioControls");
  EXPECT_EQ(g.view().xr->external_world(), nullptr);
}

TEST(xr_studio_actions, a_solar_mission_opens_the_studio_itself_in_the_headset) {
  xr_test::xr_game g;
  // The playground would be a 2D screen nobody in the headset can see.
  g.director().solar_mission_active = [] { return true; };
  g.app().enter_activity("solar");
  EXPECT_EQ(g.app().activity, "solar");
  EXPECT_EQ(g.view().activity, "solar");
}

TEST(xr_studio_actions, outside_the_headset_there_is_no_status_line) {
  // Without the headset view().xr is null, so this test presses through the director and not
  // through a panel.
  xr_test::xr_game g(false);
  g.app().enter_activity("gravity");
  g.director().handle_xr_studio_action("xr_run");  // still runs the model: the host answers
  EXPECT_FALSE(g.model().paused);
  EXPECT_EQ(g.view().xr, nullptr);
  EXPECT_TRUE(g.status().isEmpty());
}

}  // namespace

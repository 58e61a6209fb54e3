// A test of every mission against the real models: passing sets, each failing rule, the
// mission's fixed values and duration, wrong keys and durations, with the exact evidence.
#include "inventions/invention_engine.h"
#include "inventions/invention_models.h"
#include "inventions_test_support.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace inventions_test;

namespace {

using changes = std::initializer_list<std::pair<const char*, QVariant>>;

// Applies several changes to a copy of the set. If a key is listed twice the later value wins, and
// a key the set lacks is added, which would turn the case into a key-count refusal.
QVariantMap with(QVariantMap base, changes values) {
  for (const auto& [key, value] : values) base.insert(key, value);
  return base;
}

// Begins with the mission's starting set, so a case names only what the player would change;
// everything else keeps the mission's conditions.
QVariantMap starter_with(const char* mission, changes values) {
  return with(invention_engine::starter(mission), values);
}

// Begins with the model's own defaults, for cases where the mission's fixed values have to be
// applied by evaluate itself.
QVariantMap defaults_with(const char* kind, changes values) { return with(invention_engine::defaults(kind), values); }

// The default values make a case with just a name and a candidate an expected failure: it is run,
// must not pass, and its evidence text is not compared.
struct evaluate_case {
  std::string name;
  QVariantMap candidate;
  // Passed to evaluate in every case, but it becomes the tested duration only when the mission
  // lets the player choose; otherwise it just has to be a valid duration.
  double seconds = 60.0;
  bool passed = false;
  QString evidence = {};  // compared exactly when given
};

// Runs the cases of one mission: each is tested and, when `evidence` is given, its text compared.
void run_mission(const QString& mission, const std::vector<evaluate_case>& cases) {
  const mission_definition& task = invention_engine::mission(mission);
  ASSERT_FALSE(task.is_empty());
  for (const evaluate_case& c : cases) {
    SCOPED_TRACE(mission.toStdString() + ": " + c.name);
    const QVariantMap r = invention_engine::evaluate(task.kind, c.candidate, mission, c.seconds);
    // A case here must produce a result, even a failing one. Broken limits that evaluate reports
    // as errors belong in error_of checks, since an error stops this function and skips the
    // remaining cases.
    ASSERT_FALSE(r.contains("error")) << r.value("error").toString().toStdString();
    EXPECT_EQ(r.value("passed").toBool(), c.passed);
    EXPECT_EQ(r.value("kind"), task.kind);
    EXPECT_EQ(r.value("mission_id"), mission);
    EXPECT_FALSE(r.value("free_experiment").toBool());
    // Heart_period shows the replacement: its cases pass in 60 seconds, yet the evidence speaks of
    // 6.00 seconds.
    EXPECT_EQ(r.value("seconds").toDouble(), task.choose_duration ? c.seconds : task.seconds);
    // The fixed values are what was tested, whatever the candidate said.
    const QVariantMap tested = r.value("parameters").toMap();
    for (auto it = task.fixed.cbegin(); it != task.fixed.cend(); ++it) EXPECT_EQ(tested.value(it.key()), it.value());
    if (!c.evidence.isEmpty()) {
      EXPECT_EQ(r.value("evidence").toString(), c.evidence);
    }
  }
}

// Returns an empty string when the test was not refused, so comparing with a message also proves
// that a refusal happened.
QString error_of(const QString& kind, const QVariantMap& candidate, const QString& mission, double seconds) {
  return invention_engine::evaluate(kind, candidate, mission, seconds).value("error").toString();
}

// The galaxy member is present for each test in this fixture, which galaxy_edge needs to get a
// result at all.
class evaluate_test : public testing::Test {
 protected:
  galaxy_model_installed galaxy;
};

}  // namespace

TEST_F(evaluate_test, cloudy_lights) {
  // The sunlight is 200 W/m², so a 300 W panel gives 60 W and an 80 W panel 16 W. The lamp needs
  // 40 W for an hour. With 80 W the books close at 18.5 Wh: 16 from the panel and 2.5 from a 10 Wh
  // battery at 25%, against 17.45 delivered and 1.05 lost.
  run_mission("cloudy_lights",
              {{"300 W panel fills the battery", starter_with("cloudy_lights", {{"rated_power_w", 300.0}}), 60.0,
                true,
                "Delivered 40.0 / 40.0 Wh (100.00%)\n"
                "Battery 100.00% · PV available 60.00 W · current delivered power 40.00 W\n"
                "Energy balance residual 0.000000 J · losses 3.38 Wh"},
               {"80 W panel runs the battery flat", invention_engine::starter("cloudy_lights"), 60.0, false,
                "Delivered 17.4 / 40.0 Wh (43.62%)\n"
                "Battery 0.00% · PV available 16.00 W · current delivered power 15.20 W\n"
                "Energy balance residual 0.000000 J · losses 1.05 Wh"},
               {"battery disconnected", starter_with("cloudy_lights", {{"rated_power_w", 300.0},
                                                                        {"battery_connected", false}})},
               {"lamp disconnected", starter_with("cloudy_lights", {{"rated_power_w", 300.0}, {"load_connected", false}})},
               // The candidate's sunlight, load and battery are replaced by the mission's.
               {"fixed values win", starter_with("cloudy_lights", {{"rated_power_w", 300.0}, {"load_w", 10.0},
                                                                    {"irradiance_w_m2", 1000.0}, {"initial_soc", 1.0},
                                                                    {"load_kind", "fan"}}),
                60.0, true}});
  // 300 W passes above, so the limit is inclusive. Going over it is a refusal with an error, not a
  // failed test.
  EXPECT_EQ(error_of("solar", starter_with("cloudy_lights", {{"rated_power_w", 310.0}}), "cloudy_lights", 60.0),
            "Mission limit: panel rating must be at most 300 W.");
}

TEST_F(evaluate_test, irrigation) {
  // The pump needs 60 W for half an hour, which is 30 Wh. The water follows from the delivered
  // energy: 108000 J × 0.45 / (1000 × 9.81 × 8) is 0.6193 m³, or 619.3 L. The 40 W starter
  // delivers 13.2 Wh and so lifts only 272.5 L.
  run_mission("irrigation",
              {{"180 W panel and 100 Wh battery",
                starter_with("irrigation", {{"rated_power_w", 180.0}, {"capacity_j", 360000.0}}), 60.0, true,
                "Delivered 30.0 / 30.0 Wh (100.00%)\n"
                "Battery 39.17% · PV available 108.00 W · current delivered power 60.00 W\n"
                "Energy balance residual 0.000000 J · losses 4.83 Wh\n"
                "Ideal water lifted 619.3 L through 8 m head (45% pump efficiency)"},
               {"40 W starter panel lifts too little", invention_engine::starter("irrigation"), 60.0, false,
                "Delivered 13.2 / 30.0 Wh (44.00%)\n"
                "Battery 0.00% · PV available 24.00 W · current delivered power 22.80 W\n"
                "Energy balance residual 0.000000 J · losses 0.80 Wh\n"
                "Ideal water lifted 272.5 L through 8 m head (45% pump efficiency)"},
               {"pump reversed", starter_with("irrigation", {{"rated_power_w", 180.0}, {"polarity_ok", false}})}});
  // Keeps the starter's 10 Wh battery and changes only the panel. The water is the same as with
  // 100 Wh, because it depends on the energy delivered and not on the energy stored.
  const QVariantMap served = invention_engine::evaluate(
      "solar", starter_with("irrigation", {{"rated_power_w", 180.0}}), "irrigation", 60.0);
  EXPECT_NEAR(served.value("measurements").toMap().value("water_litres").toDouble(), 619.27, 0.01);
  EXPECT_EQ(error_of("solar", starter_with("irrigation", {{"rated_power_w", 190.0}}), "irrigation", 60.0),
            "Mission limit: panel ≤180 W and battery ≤360000 J (100 Wh).");
  // 363600 J is 101 Wh, just over the limit, while exactly 360000 J passes above. Either excess
  // gives the same message.
  EXPECT_EQ(error_of("solar", starter_with("irrigation", {{"capacity_j", 363600.0}}), "irrigation", 60.0),
            "Mission limit: panel ≤180 W and battery ≤360000 J (100 Wh).");
  // Only the irrigation mission reports water.
  EXPECT_FALSE(invention_engine::evaluate("solar", invention_engine::starter("irrigation"), "", 60.0)
                   .value("measurements").toMap().contains("water_litres"));
}

TEST_F(evaluate_test, safe_lamp) {
  // The figures fit a 12 V source with 0.5 Ω inside. Two 12 Ω resistors in series draw 12 / 24.5 =
  // 0.490 A and take 0.490² × 24 = 5.758 W. Two 48 Ω resistors in parallel also make 24 Ω, so they
  // pass too. The last case asks for 48 V and 10 Ω and still passes, because the mission replaces
  // the source.
  run_mission("safe_lamp",
              {{"12 + 12 Ω in series", defaults_with("circuit", {{"r1_ohm", 12.0}, {"r2_ohm", 12.0}}), 60.0, true,
                "Load 5.758 W · source current 0.490 A · equivalent resistance 24.000 Ω\n"
                "Load energy 345.456 J · power residual 0.000000 W · energy residual 0.000000 J"},
               {"6 + 6 Ω draws 11 W", invention_engine::defaults("circuit"), 60.0, false,
                "Load 11.059 W · source current 0.960 A · equivalent resistance 12.000 Ω\n"
                "Load energy 663.552 J · power residual 0.000000 W · energy residual 0.000000 J"},
               {"48 + 48 Ω in parallel", defaults_with("circuit", {{"r1_ohm", 48.0}, {"r2_ohm", 48.0},
                                                                   {"topology", "parallel"}}), 60.0, true},
               {"too little power", defaults_with("circuit", {{"r1_ohm", 10000.0}})},
               {"switch open", defaults_with("circuit", {{"r1_ohm", 12.0}, {"r2_ohm", 12.0}, {"switch_closed", false}})},
               {"fixed source", defaults_with("circuit", {{"r1_ohm", 12.0}, {"r2_ohm", 12.0}, {"voltage_v", 48.0},
                                                          {"internal_ohm", 10.0}}), 60.0, true}});
}

TEST_F(evaluate_test, gear_drive) {
  // The ratio is 60 / 12 = 5. With 2 N·m going in and 5% lost, the output is 2 × 5 × 0.95 = 9.5
  // N·m at -6 / 5 = -1.2 rad/s. The case that is too slow has torque enough, but at the starter's
  // 3 rad/s it turns at only 0.45 rad/s.
  run_mission("gear_drive",
              {{"12 → 60 teeth at 6 rad/s", starter_with("gear_drive", {{"driver_teeth", 12}, {"driven_teeth", 60},
                                                                         {"omega_rad_s", 6.0}}), 60.0, true,
                "Ratio 5.000 · output torque 9.500 N·m · output speed -1.200 rad/s\n"
                "Input 12.000 W · output 11.400 W · transmission loss 0.600 W"},
               {"reverse input at the limit", starter_with("gear_drive", {{"driver_teeth", 12}, {"driven_teeth", 60},
                                                                           {"omega_rad_s", -6.0}}), 60.0, true},
               {"ratio 2 gives too little torque", invention_engine::starter("gear_drive")},
               {"too slow", starter_with("gear_drive", {{"driver_teeth", 12}, {"driven_teeth", 80}})},
               {"gears apart", starter_with("gear_drive", {{"driver_teeth", 12}, {"driven_teeth", 60},
                                                            {"omega_rad_s", 6.0}, {"assembled", false}})}});
  const QString limit = "Mission limit: input speed ≤6 rad/s and torque ≤3 N·m.";
  // The limit applies to the size of the speed: -6 rad/s passes above and -6.1 is refused,
  // although it is a smaller number than 6.
  EXPECT_EQ(error_of("gears", starter_with("gear_drive", {{"omega_rad_s", -6.1}}), "gear_drive", 10.0), limit);
  EXPECT_EQ(error_of("gears", starter_with("gear_drive", {{"torque_nm", 3.1}}), "gear_drive", 10.0), limit);
}

TEST_F(evaluate_test, drop_timing) {
  auto height = [](double h) { return starter_with("drop_timing", {{"height_m", h}}); };
  // The fall time is √(2h / 9.81), so 19.62 m takes exactly 2 s. Accepted heights of 19.24 m and
  // 20.0 m land about 0.019 s off; the refused 19.2 m and 20.05 m are about 0.022 s off. The
  // tolerance therefore lies between these two, and a change to it shows up on either side.
  run_mission("drop_timing",
              {{"19.62 m lands at 2 s", height(19.62), 5.0, true,
                "First contact 2.00000 s · height 0.000 m · velocity -19.620 m/s\n"
                "Mechanical energy 192.47220 J · conservation residual 0.00000000 J"},
               {"19.24 m", height(19.24), 60.0, true},
               {"20.0 m", height(20.0), 60.0, true},
               {"19.2 m is early", height(19.2)},
               {"20.05 m is late", height(20.05)},
               {"10 m", invention_engine::defaults("gravity")},
               // Moon gravity, a throw and a heavy ball are all replaced by the mission's values.
               {"fixed values win", with(height(19.62), {{"gravity_m_s2", 1.62}, {"velocity_m_s", 5.0},
                                                         {"mass_kg", 50.0}}), 60.0, true}});
}

TEST_F(evaluate_test, orbital_quarter_uses_the_players_duration) {
  // A quarter of 365.256 days is 91.314 days, which is why the Earth angle in the evidence is
  // exactly 90°.
  const double quarter = 91.314 * 86400.0;
  const double period = 365.256 * 86400.0;
  // The candidates are empty because orbits has no parameters; only the duration decides. A miss
  // of 0.3 days passes and 0.31 days does not. The last case puts the Earth at the same angle one
  // period later and still fails, so the angle alone is not enough.
  run_mission("orbital_quarter",
              {{"a quarter of the mean period", {}, quarter, true,
                "Observation duration 91.314000 days\n"
                "Earth angle 90.0000° · Moon angle 123.1843°\n"
                "Fixed mean Earth period 365.256 days; positions are model epochs, not current observations."},
               {"0.3 days later", {}, quarter + 0.3 * 86400.0, true},
               {"0.3 days earlier", {}, quarter - 0.3 * 86400.0, true},
               {"0.31 days later", {}, quarter + 0.31 * 86400.0, false},
               {"one day", {}, 86400.0, false},
               {"the same angle one orbit later", {}, quarter + period, false}});
}

TEST_F(evaluate_test, balanced_resources) {
  auto plants = [](double light, double water, double co2) {
    return QVariantMap{{"light", light}, {"water", water}, {"co2", co2}};
  };
  // The rate is the smallest of the three resources, and the total is their sum. A set must
  // satisfy both rules: 0.7 each has a better rate but adds up to 2.1, and 0.59 keeps the total at
  // 1.79 but pulls the rate under 0.6. Equal shares of 0.6 are what meets both.
  run_mission("balanced_resources",
              {{"0.6 each", plants(0.6, 0.6, 0.6), 60.0, true,
                "Normalized rate 0.6000 · limiting: light, water, co2\n"
                "Total resource allocation 1.8000 normalized units. Not a real growth rate."},
               {"starter oversupplies light", invention_engine::starter("balanced_resources"), 60.0, false,
                "Normalized rate 0.2000 · limiting: water, co2\n"
                "Total resource allocation 1.4000 normalized units. Not a real growth rate."},
               {"over budget", plants(0.7, 0.7, 0.7)},
               {"rate short", plants(0.59, 0.6, 0.6)}});
}

TEST_F(evaluate_test, robot_target) {
  auto arm = [](double shoulder, double elbow) {
    return starter_with("robot_target", {{"shoulder_deg", shoulder}, {"elbow_deg", elbow}});
  };
  // The shoulder is measured from the vertical and the elbow from the first link, so 0° and 90°
  // put the gripper at the link lengths, 0.70 m across and 0.85 m up. Turning the elbow alone
  // moves it along a chord of 2 × 0.70 × sin(half the error): 24 mm for 2° and 37 mm for 3°. The
  // mission's tolerance falls between them.
  run_mission("robot_target",
              {{"straight up, then right", arm(0.0, 90.0), 60.0, true,
                "Gripper x 0.70000 m · y 0.85000 m\n"
                "Reach 1.10114 m · distance to mission target 0.00000 m"},
               {"2° short: 24 mm away", arm(0.0, 88.0), 60.0, true},
               {"3° short: 37 mm away", arm(0.0, 87.0)},
               {"default pose", invention_engine::defaults("robotics")},
               {"long links are replaced", with(arm(0.0, 90.0), {{"link_1_m", 1.5}, {"link_2_m", 1.5}}), 60.0, true}});
  // Every robotics test reports the distance to the target, with or without the mission.
  const QVariantMap free = invention_engine::evaluate("robotics", arm(0.0, 87.0), "", 1.0);
  // Three degrees short gives 1.4 × sin(1.5°), about 0.03665 m, so the tolerance has to be wide
  // enough for the rounded value written here.
  EXPECT_NEAR(free.value("measurements").toMap().value("target_error_m").toDouble(), 0.03664, 1e-5);
}

TEST_F(evaluate_test, wing_efficiency) {
  auto wing = [](double area, double span, double angle) {
    return starter_with("wing_efficiency", {{"area_m2", area}, {"span_m", span}, {"angle_deg", angle}});
  };
  // Lift is pressure × CL × area: 551.25 × 0.5 × 12 = 3307.5 N. At 4° it falls to about 2646 N.
  // The wing with too much drag has span 6 m, an aspect ratio of exactly 3, which the model still
  // accepts. A wing over the mission's area or span gets a failing result here, not an error as in
  // the solar missions.
  run_mission("wing_efficiency",
              {{"12 m² at 5°", wing(12.0, 12.0, 5.0), 60.0, true,
                "Lift 3307.500 N · drag 187.134 N\n"
                "Dynamic pressure 551.250 Pa · CL 0.5000 · CD 0.02829 · aspect ratio 12.000"},
               {"not enough lift", wing(12.0, 12.0, 4.0)},
               {"too much drag", wing(12.0, 6.0, 10.0)},
               {"wing too large", wing(13.0, 12.0, 5.0)},
               {"span too wide", wing(12.0, 13.0, 5.0)},
               {"fixed air", with(wing(12.0, 12.0, 5.0), {{"speed_m_s", 80.0}, {"density_kg_m3", 0.2}}), 60.0, true}});
}

TEST_F(evaluate_test, rain_garden) {
  auto garden = [](double infiltration, double capacity) {
    return starter_with("rain_garden", {{"infiltration_mm_h", infiltration}, {"capacity_mm", capacity}});
  };
  // Of 30 mm of rain, 25 mm soak in and 5 mm run off, which over 100 m² is 0.5 m³. The soil ends
  // at 41 of 80 mm. With a capacity of 20 mm, at least 10 mm must run off however fast the soil
  // drinks. Storage or infiltration over the mission's limit makes the test fail without an error.
  run_mission("rain_garden",
              {{"25 mm/h into 80 mm of soil", garden(25.0, 80.0), 60.0, true,
                "Rain 30.000 mm · infiltrated 25.000 mm · runoff 5.000 mm (0.5000 m³)\n"
                "Soil 51.25% full · water-balance residual 0.00000000 mm"},
               {"all soaks in", garden(40.0, 80.0), 60.0, true},
               {"default soil runs off", invention_engine::defaults("earth_science")},
               {"storage over the limit", garden(30.0, 90.0)},
               {"infiltration over the limit", garden(45.0, 80.0)},
               {"shallow soil fills up", garden(40.0, 20.0)},
               {"a bigger storm is replaced", with(garden(25.0, 80.0), {{"rain_mm_h", 100.0}, {"area_m2", 1000.0}}),
                60.0, true}});
}

TEST_F(evaluate_test, heart_period) {
  auto rate = [](double bpm) { return QVariantMap{{"heart_rate_bpm", bpm}}; };
  // The interval is 60 / rate, so 80 beats/min gives 0.75 s and 8 cycles in 6 seconds. One beat
  // either way shifts the interval by a little over 0.009 s and already fails, so the tolerance
  // must stay under that.
  run_mission("heart_period",
              {{"80 beats/min", rate(80.0), 60.0, true,
                "Illustration rate 80.00 beats/min · interval 0.75000 s\n"
                "8.0000 illustrated cycles in 6.00 seconds. No medical inference."},
               {"79 beats/min", rate(79.0)},
               {"81 beats/min", rate(81.0)}});
}

TEST_F(evaluate_test, linear_molecule) {
  // Carbon dioxide and water both have three atoms and two bonds, so only the geometry separates
  // the passing case from the failing one.
  run_mission("linear_molecule", {{"carbon dioxide", {{"molecule", "carbon_dioxide"}}, 60.0, true,
                                   "Geometry: Linear · bond angle 180.0000°\n"
                                   "Atoms 3 · bond connections 2. Fixed idealized geometry only."},
                                  {"water", {{"molecule", "water"}}, 60.0, false,
                                   "Geometry: Bent · bond angle 104.5000°\n"
                                   "Atoms 3 · bond connections 2. Fixed idealized geometry only."},
                                  {"methane", {{"molecule", "methane"}}}});
}

TEST_F(evaluate_test, galaxy_edge) {
  // Writes out all three keys, so each case is a complete set and only the galaxy and the view
  // vary.
  auto setup = [](const char* galaxy, const char* view) {
    return QVariantMap{{"galaxy", galaxy}, {"view", view}, {"flight_speed", 18.0}};
  };
  // Galaxy and view are judged together: two of the presets pass edge-on, the Whirlpool galaxy
  // fails with the same view, and the Milky Way fails from the core.
  run_mission("galaxy_edge",
              {{"Milky Way edge-on", setup("Milky Way-inspired", "Edge-on"), 60.0, true,
                "Preset: Milky Way-inspired\n"
                "Observation view: Edge-on · flight speed 18.0 display units/s\n"
                "Setup checked only. Open the actual explorer and record your own observations; no real "
                "distances or dynamics are inferred."},
               {"Andromeda edge-on", setup("Andromeda-inspired", "Edge-on"), 60.0, true},
               {"Whirlpool edge-on", setup("Whirlpool galaxy", "Edge-on")},
               {"Milky Way core", setup("Milky Way-inspired", "Core")}});
}

TEST_F(evaluate_test, refusals_come_in_order_and_carry_nothing_else) {
  const QVariantMap gears = invention_engine::starter("gear_drive");
  QVariantMap extra = gears;
  extra.insert("colour", "red");
  QVariantMap swapped = gears;
  swapped.remove("torque_nm");
  swapped.insert("torque", 2.0);
  const QString DURATION = invention_engine::BAD_DURATION;
  struct row {
    const char* name;
    QString kind;
    QVariantMap candidate;
    QString mission;
    double seconds;
    QString error;
  };
  // Some rows break two rules at once to fix the order of the checks: an extra key with zero
  // seconds reports the key. The drop_timing row is refused for zero seconds even though the
  // mission would have replaced them. An unknown mission id and a mission of another kind give the
  // same message.
  const row rows[] = {
      {"unknown kind", "teleporter", {}, "", 60.0, "Unsupported invention type."},
      {"extra key", "gears", extra, "gear_drive", 10.0, invention_engine::WRONG_KEY_COUNT},
      {"swapped key", "gears", swapped, "gear_drive", 10.0, "Unknown design parameter."},
      {"keys before duration", "gears", extra, "", 0.0, invention_engine::WRONG_KEY_COUNT},
      {"zero duration", "gears", gears, "", 0.0, DURATION},
      {"negative duration", "gears", gears, "", -1.0, DURATION},
      {"infinite duration", "gears", gears, "", INF, DURATION},
      {"NaN duration", "gears", gears, "", NaN, DURATION},
      {"a day and a second", "gears", gears, "", 86401.0, DURATION},
      {"replaced duration still checked", "gravity", invention_engine::defaults("gravity"), "drop_timing", 0.0, DURATION},
      {"orbits beyond a thousand years", "orbits", {}, "orbital_quarter", 31558118400.0 + 1e6, DURATION},
      {"mission of another kind", "circuit", invention_engine::defaults("circuit"), "gear_drive", 10.0,
       invention_engine::OTHER_MISSION_KIND},
      {"no such mission", "gears", gears, "moon_landing", 10.0, invention_engine::OTHER_MISSION_KIND},
      {"model refuses a value", "gears", with(gears, {{"driver_teeth", 20.5}}), "", 10.0,
       "Tooth counts must be integers from 12 to 80."},
      {"free test checks every value", "solar", with(invention_engine::defaults("solar"), {{"load_w", 900.0}}), "", 60.0,
       "Outside this educational system's operating limits."},
  };
  for (const row& r : rows) {
    const QVariantMap result = invention_engine::evaluate(r.kind, r.candidate, r.mission, r.seconds);
    // Comparing the whole map means that a refusal holds nothing but its error, with no partial
    // measurements or verdict for a caller to pick up.
    EXPECT_EQ(result, (QVariantMap{{"error", r.error}})) << r.name;
  }
  // A value the mission replaces never refuses the test: 900 W is out of range, 40 W is tested.
  const QVariantMap replaced = invention_engine::evaluate(
      "solar", starter_with("cloudy_lights", {{"load_w", 900.0}}), "cloudy_lights", 60.0);
  ASSERT_FALSE(replaced.contains("error")) << replaced.value("error").toString().toStdString();
  // The result reports the values that were tested, not those the player sent in.
  EXPECT_EQ(replaced.value("parameters").toMap().value("load_w").toDouble(), 40.0);
}

TEST_F(evaluate_test, free_experiments_never_pass_and_keep_their_duration) {
  // The same gears pass the gear_drive mission, so the missing pass below can only come from
  // leaving out the mission id.
  const QVariantMap winning = starter_with("gear_drive", {{"driver_teeth", 12}, {"driven_teeth", 60}, {"omega_rad_s", 6.0}});
  const QVariantMap r = invention_engine::evaluate("gears", winning, "", 42.5);
  ASSERT_FALSE(r.contains("error"));
  EXPECT_FALSE(r.value("passed").toBool());
  EXPECT_TRUE(r.value("free_experiment").toBool());
  EXPECT_EQ(r.value("mission_id"), "");
  // Without a mission nothing replaces the duration, and the model's own clock confirms below that
  // it ran for all 42.5 seconds.
  EXPECT_EQ(r.value("seconds").toDouble(), 42.5);
  EXPECT_EQ(r.value("parameters").toMap(), winning);
  EXPECT_EQ(r.value("measurements").toMap().value("time_s").toDouble(), 42.5);
  // QVariantMap keeps its keys sorted, so the expected list is alphabetical. It is the complete
  // list, so adding a key to the result means adding it here.
  EXPECT_EQ(r.keys(), (QStringList{"evidence", "free_experiment", "kind", "measurements", "mission_id", "parameters",
                                   "passed", "seconds"}));
  // An hour of solar operation and a thousand years of orbits are one step each.
  EXPECT_FALSE(invention_engine::evaluate("solar", invention_engine::defaults("solar"), "", 86400.0).contains("error"));
  const QVariantMap ages = invention_engine::evaluate("orbits", {}, "", invention_engine::MAX_ORBITS_DURATION_S);
  // The longest duration is a thousand periods of 365.256 days, or 365256 days. The small
  // tolerance covers the rounding when seconds are turned into days.
  EXPECT_NEAR(ages.value("measurements").toMap().value("day").toDouble(), 365256.0, 1e-6);
}

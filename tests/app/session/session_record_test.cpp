// The record's read-back rules on their own: each key of a damaged or hostile record takes its
// documented default or range, and only the three structural checks refuse a whole record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/galaxy_view_state.h"
#include "app/session_record.h"
#include "engine/core/config_file.h"
#include "engine/core/vec3.h"
#include "world/variant_reading.h"

namespace {

// The two non-finite inputs for the rows below. NaN compares false with everything, so a range
// check built on comparisons alone can let it through; the readers have to test for finiteness
// before they clamp.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();
// The studio ids handed to the readers as the known ones. "galaxy", "hub" and "planned_flight" are
// left out on purpose of the cases below: the first two are still valid activities, the last is an
// unknown id.
const QStringList IDS = {"gears", "gravity", "orbits", "molecules", "solar", "plants"};

// Wraps the engine's own vec3 in a QVariant, the form in which camera targets and galaxy positions
// are read. A plain list of numbers is not accepted in its place.
QVariant v3(double x, double y, double z) {
  return QVariant::fromValue(vec3{x, y, z});
}

}  // namespace

// check_data answers with a text that is empty when the record is usable, so each row compares
// isEmpty() with the expected verdict.
TEST(session_record_check, only_structure_refuses_a_record) {
  struct row {
    const char* name;
    QVariant data;
    bool usable;
  };
  const QVariantMap models{{"gears", QVariantMap{}}};
  // The version must be a real number equal to 1 or 2: 2.0 passes, but "2" and true are refused
  // although QVariant would convert them to 2 and 1. An empty models map is enough, while a list
  // or a missing key is not.
  const row rows[] = {
      {"version 2", QVariantMap{{"version", 2}, {"models", models}}, true},
      {"version 1", QVariantMap{{"version", 1}, {"models", QVariantMap{}}}, true},
      {"version 2 as a real", QVariantMap{{"version", 2.0}, {"models", models}}, true},
      {"version 3", QVariantMap{{"version", 3}, {"models", models}}, false},
      {"version 0", QVariantMap{{"version", 0}, {"models", models}}, false},
      {"version as text", QVariantMap{{"version", "2"}, {"models", models}}, false},
      {"version as a flag", QVariantMap{{"version", true}, {"models", models}}, false},
      {"no version", QVariantMap{{"models", models}}, false},
      {"models a list", QVariantMap{{"version", 2}, {"models", QVariantList{}}}, false},
      {"no models", QVariantMap{{"version", 2}}, false},
      {"a list", QVariantList{2}, false},
      {"a text", QString("session"), false},
      {"nothing", QVariant(), false},
  };
  for (const row& r : rows)
    EXPECT_EQ(session_record::check_data(r.data).isEmpty(), r.usable) << r.name;

  // The file's own check: an empty or header-only file is no record.
  const struct {
    const char* name;
    QString text;
    bool usable;
  } files[] = {
      {"empty", "", false},
      {"comments only", "; nothing here\n", false},
      {"header only", "[session]\n", false},
      {"other section", "[other]\ndata={\"version\": 2, \"models\": {}}\n", false},
      {"the record", "[session]\ndata={\"version\": 2, \"models\": {}}\n", true},
  };
  // Parsing has to succeed first, so that a refusal comes from the record check and not from a
  // syntax error.
  for (const auto& f : files) {
    // A new config_file for each text keeps a section parsed in one round from making the next one
    // look usable.
    config_file file;
    ASSERT_FALSE(file.parse(f.text).contains("error")) << f.name;
    EXPECT_EQ(session_record::check(file).isEmpty(), f.usable) << f.name;
  }
}

TEST(session_record_read, numbers_take_their_ranges_and_defaults) {
  struct row {
    const char* name;
    double got;
    double expected;
  };
  // Finite numbers go to the nearest bound, while anything else takes the default. So an orbit
  // rate of 100000 becomes 5000, but an infinite one becomes 8 and not 5000; text and flags are
  // not converted either.
  const row rows[] = {
      {"orbit rate 0", session_record::orbit_rate(0), 0.1},
      {"orbit rate 100000", session_record::orbit_rate(100000), 5000.0},
      {"orbit rate missing", session_record::orbit_rate(QVariant()), 8.0},
      {"orbit rate NaN", session_record::orbit_rate(NaN), 8.0},
      {"orbit rate infinite", session_record::orbit_rate(INF), 8.0},
      {"orbit rate as text", session_record::orbit_rate("12"), 8.0},
      {"orbit rate as flag", session_record::orbit_rate(true), 8.0},
      {"orbit rate 12", session_record::orbit_rate(12), 12.0},
      // The current rate keeps to the studio's own slider.
      {"gravity 5", session_record::current_rate(5.0, "gravity"), 2.0},
      {"solar 500", session_record::current_rate(500.0, "solar"), 120.0},
      {"solar 60", session_record::current_rate(60.0, "solar"), 60.0},
      {"gravity 0", session_record::current_rate(0.0, "gravity"), 0.1},
      {"gravity missing", session_record::current_rate(QVariant(), "gravity"), 1.0},
      {"gravity NaN", session_record::current_rate(NaN, "gravity"), 1.0},
      {"gravity -inf", session_record::current_rate(-INF, "gravity"), 1.0},
      {"hub 1e300", session_record::current_rate(1e300, "hub"), 1000.0},
      {"orbits 0", session_record::current_rate(0.0, "orbits"), 0.01},
  };
  // Exact comparison works because bounds and defaults come back as they are. It also catches a
  // NaN that slips through, since NaN equals nothing.
  for (const row& r : rows) EXPECT_EQ(r.got, r.expected) << r.name;
}

TEST(session_record_read, rates_keep_studios_with_finite_numbers_in_their_range) {
  // Two kinds of bad entry are treated differently. A finite number out of range is clamped (solar
  // 400 to 120, gears -1e300 to 0.01), but NaN and text are dropped with no default put in. "hub"
  // and "planned_flight" go because they are not in IDS, however good their numbers.
  const QVariantMap saved{{"gravity", 1.5},        {"solar", 400.0}, {"orbits", 3.0},
                          {"planned_flight", 1.0}, {"hub", 1.0},     {"plants", NaN},
                          {"molecules", "fast"},   {"gears", -1e300}};
  const QVariantMap rates = session_record::rates(saved, IDS);
  EXPECT_EQ(rates,
            (QVariantMap{{"gravity", 1.5}, {"solar", 120.0}, {"orbits", 3.0}, {"gears", 0.01}}));
  // A list where the map should be gives an empty result, even with a valid number inside.
  EXPECT_TRUE(session_record::rates(QVariantList{1.0}, IDS).isEmpty());
}

TEST(session_record_read, progress_keeps_flags_up_to_the_cap) {
  // Only real booleans survive: 3 is dropped and not read as true, and false is kept as a value of
  // its own. Keys are not checked against IDS, so "mission:m1" stays.
  QVariantMap saved{
      {"gravity_opened", true}, {"mission:m1", false}, {"count", 3}, {"name", "x"}, {"nan", NaN}};
  EXPECT_EQ(session_record::progress(saved),
            (QVariantMap{{"gravity_opened", true}, {"mission:m1", false}}));
  QVariantMap huge;
  // Zero padding gives distinct keys from k00000 to k10049, 50 more than the cap. Only the size is
  // checked, not which 50 are left out.
  for (int i = 0; i < 10050; ++i) huge.insert(QString("k%1").arg(i, 5, 10, QChar('0')), true);
  EXPECT_EQ(session_record::progress(huge).size(), 10000);
  EXPECT_TRUE(session_record::progress(QVariantList{}).isEmpty());
}

// The match is exact: "orbits " with its trailing space is not trimmed, and a number or a list
// holding a valid id is not converted. "galaxy" is accepted although IDS lacks it.
TEST(session_record_read, activity_is_a_known_id_or_the_hub) {
  const struct {
    QVariant saved;
    QString expected;
  } rows[] = {{"orbits", "orbits"},
              {"galaxy", "galaxy"},
              {"hub", "hub"},
              {"planned_flight", "hub"},
              {"build_workshop", "hub"},
              {"", "hub"},
              {5, "hub"},
              {QVariantList{"orbits"}, "hub"},
              {QVariant(), "hub"},
              {"orbits ", "hub"}};
  for (const auto& r : rows)
    EXPECT_EQ(session_record::activity(r.saved, IDS), r.expected)
        << r.saved.toString().toStdString();
}

TEST(session_record_read, camera_goals_are_clamped_with_defaults) {
  // The activity defaults to "gravity" because it selects the pitch range; only the cases for the
  // orbits range have to name another one.
  auto read = [](const QVariantMap& camera, const QString& activity = "gravity") {
    return session_record::camera(camera, activity);
  };
  // The target is the one part without a default. If it is missing, not finite or not a vec3,
  // there is no camera at all, and the caller must test the result before using it.
  EXPECT_FALSE(read({{"distance", 10.0}})) << "no target";
  EXPECT_FALSE(read({{"target", v3(NaN, 0, 0)}}));
  EXPECT_FALSE(read({{"target", QVariantList{1.0, 2.0}}}));
  EXPECT_FALSE(session_record::camera(QVariantList{}, "gravity"));

  const auto defaults = read({{"target", v3(1, 2, 3)}});
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->target, QVector3D(1, 2, 3));
  EXPECT_FLOAT_EQ(defaults->distance, 18.0f);
  EXPECT_FLOAT_EQ(defaults->yaw, 0.0f);
  EXPECT_FLOAT_EQ(defaults->pitch, -0.6f);

  // A distance of 1e9 is finite and is clamped to 120. The pitch of -INF is not, so it takes the
  // default -0.6 and not the lower bound -1.45.
  const auto hostile =
      read({{"target", v3(0, 1, 0)}, {"distance", 1e9}, {"yaw", NaN}, {"pitch", -INF}});
  ASSERT_TRUE(hostile);
  EXPECT_FLOAT_EQ(hostile->distance, 120.0f);
  EXPECT_FLOAT_EQ(hostile->yaw, 0.0f);
  EXPECT_FLOAT_EQ(hostile->pitch, -0.6f);

  const auto steep =
      read({{"target", v3(0, 0, 0)}, {"distance", 0.5}, {"yaw", 1e300}, {"pitch", -1.5}});
  EXPECT_FLOAT_EQ(steep->distance, 3.0f);
  // 1e300 is far beyond the float range, so the yaw has to be wrapped while it is still a double;
  // narrowing it first would lose the direction.
  EXPECT_LE(std::fabs(steep->yaw), float(M_PI)) << "a yaw no float can hold, as a direction";
  // 7.0 - 2π is about 0.717, inside the half turn on either side of zero.
  EXPECT_NEAR(read({{"target", v3(0, 0, 0)}, {"yaw", 7.0}})->yaw, 7.0 - 2 * M_PI, 1e-6)
      << "the same direction, so the camera does not spin a whole turn to reach it";
  EXPECT_FLOAT_EQ(steep->pitch, -1.45f);
  // The orbits studio looks further up and down.
  EXPECT_FLOAT_EQ(read({{"target", v3(0, 0, 0)}, {"pitch", -1.5}}, "orbits")->pitch, -1.5f);
  // The same pitch of 2.0 stops at 1.55 in orbits but at 0.3 in gravity, so the activity passed in
  // must be the one the camera was saved for.
  EXPECT_FLOAT_EQ(read({{"target", v3(0, 0, 0)}, {"pitch", 2.0}}, "orbits")->pitch, 1.55f);
  EXPECT_FLOAT_EQ(read({{"target", v3(0, 0, 0)}, {"pitch", 2.0}})->pitch, 0.3f);
}

TEST(session_record_read, an_area_view_hub_borrows_the_studio_camera) {
  const QVariantMap camera{{"target", v3(1, 0, 1)}, {"distance", 50.0}};
  // View mode 2 is the area view. With no area camera of its own, the hub receives the whole
  // studio camera map unchanged.
  const QVariantMap area = session_record::hub(QVariantMap{{"view_mode", 2}}, camera);
  EXPECT_EQ(area.value("area_camera").toMap(), camera);
  // Its own area camera wins; other view modes get none; a hub that is no dictionary is {}.
  const QVariantMap own{{"view_mode", 2}, {"area_camera", QVariantMap{{"distance", 9.0}}}};
  // The hub's own area camera is not merged with the studio's: it keeps distance 9.0 and gains no
  // target from the other map.
  EXPECT_EQ(session_record::hub(own, camera), own);
  EXPECT_FALSE(session_record::hub(QVariantMap{{"view_mode", 1}}, camera).contains("area_camera"));
  EXPECT_FALSE(
      session_record::hub(QVariantMap{{"view_mode", NaN}}, camera).contains("area_camera"));
  // The studio camera is untrusted too: the 5 passed here ends up as an empty map and not as a
  // number under "area_camera".
  EXPECT_EQ(session_record::hub(QVariantMap{{"view_mode", 2}}, 5).value("area_camera"),
            QVariantMap());
  EXPECT_TRUE(session_record::hub("hub", camera).isEmpty());
}

TEST(session_record_read, paused_flag_defaults_to_paused) {
  // Only an explicit boolean false lets a studio run on. The plants entry shows that the entry
  // itself may have the wrong type, not just its flag.
  const QVariantMap models{{"gravity", QVariantMap{{"paused", false}}},
                           {"solar", QVariantMap{{"paused", 0}}},
                           {"plants", QVariantList{}}};
  EXPECT_FALSE(session_record::paused(models, "gravity"));
  EXPECT_TRUE(session_record::paused(models, "solar")) << "0 is not a flag";
  EXPECT_TRUE(session_record::paused(models, "plants"));
  EXPECT_TRUE(session_record::paused(models, "orbits")) << "missing entry";
}

TEST(session_record_read, plots_keep_clean_pairs_no_later_than_the_clock) {
  // Stands in for the models' clocks. Gravity's last sample at 2.0 is exactly on its clock, so the
  // limit includes the clock's own time.
  auto clock = [](const QString& id) { return id == "gravity" ? 2.0 : 10.0; };
  auto pairs = [](std::initializer_list<std::pair<double, double>> list) {
    QVariantList rows;
    // The inner list is wrapped in a QVariant because streaming one QVariantList into another
    // appends its elements, which would flatten the pairs into a single row of numbers.
    for (auto [t, v] : list) rows << QVariant(QVariantList{t, v});
    return rows;
  };
  const QVariantMap saved{
      {"gravity", pairs({{0.0, 5.0}, {1.0, 3.5}, {2.0, -1.0}})},
      {"solar", pairs({{0.0, 1.0}, {11.0, 1.0}})},       // ahead of its clock
      {"plants", pairs({{1.0, 1.0}, {0.5, 1.0}})},       // out of order
      {"orbits", QVariantList{QVariantList{0.0, NaN}}},  // not finite
      {"molecules", QVariantList{QVariantList{0.0}}},    // not a pair
      {"gears", pairs({{0.0, 1.0}})},                    // the gear lab has no plot
      {"planned_flight", pairs({{0.0, 1.0}})},           // no such studio
  };
  const QVariantMap plots = session_record::plots(saved, IDS, clock);
  // One bad row costs the studio its whole plot: solar and plants both begin with a good pair, yet
  // neither key remains.
  EXPECT_EQ(plots.keys(), QStringList({"gravity"}));
  EXPECT_EQ(plots.value("gravity").toList(), pairs({{0.0, 5.0}, {1.0, 3.5}, {2.0, -1.0}}));

  QVariantList too_many;
  // These pairs are finite, never step back in time and lie behind solar's clock of 10, so their
  // number is what sets the case apart. The plot is dropped whole, unlike progress, which is cut
  // to its cap.
  for (int i = 0; i < 601; ++i) too_many << QVariant(QVariantList{0.0, 1.0});
  EXPECT_TRUE(session_record::plots(QVariantMap{{"solar", too_many}}, IDS, clock).isEmpty());
}

TEST(session_record_read, experiment_draft_needs_a_kind_and_parameters) {
  const QVariantMap p{{"speed_m_s", 3.0}};
  // The result carries all three keys even when no name was saved, so a reader finds an empty name
  // and not a missing one. A name of the wrong type, such as 7, also becomes empty and does not
  // cost the draft.
  EXPECT_EQ(session_record::experiment_draft(QVariantMap{{"kind", "wing"}, {"parameters", p}}),
            (QVariantMap{{"kind", "wing"}, {"parameters", p}, {"name", ""}}));
  EXPECT_EQ(session_record::experiment_draft(
                QVariantMap{{"kind", "wing"}, {"parameters", p}, {"name", "Glider"}})
                .value("name"),
            "Glider");
  EXPECT_EQ(session_record::experiment_draft(
                QVariantMap{{"kind", "wing"}, {"parameters", p}, {"name", 7}})
                .value("name"),
            "");
  // Kind and parameters are both required with the right type; if either is wrong, the other is
  // discarded with it.
  EXPECT_TRUE(
      session_record::experiment_draft(QVariantMap{{"kind", 3}, {"parameters", p}}).isEmpty());
  EXPECT_TRUE(
      session_record::experiment_draft(QVariantMap{{"kind", "wing"}, {"parameters", 1}}).isEmpty());
  EXPECT_TRUE(session_record::experiment_draft("wing").isEmpty());
}

TEST(galaxy_view_state, every_value_is_clamped_or_defaulted) {
  struct row {
    const char* name;
    QVariantMap saved;
    const char* key;
    QVariant expected;
  };
  // Each row saves at most one key and reads it back, so the other keys are missing while it is
  // checked. An index of 1e300 must be clamped before it becomes an integer, and a yaw of -7 wraps
  // to about -0.717, the same direction.
  const row rows[] = {
      {"index 6", {{"index", 6}}, "index", 6},
      {"index 9", {{"index", 9}}, "index", 6},
      {"index -2", {{"index", -2}}, "index", 0},
      {"index 1e300", {{"index", 1e300}}, "index", 6},
      {"index NaN", {{"index", NaN}}, "index", 0},
      {"index text", {{"index", "3"}}, "index", 0},
      {"fov 10", {{"fov", 10.0}}, "fov", 20.0},
      {"fov 120", {{"fov", 120.0}}, "fov", 90.0},
      {"fov missing", {}, "fov", 64.0},
      {"speed 250", {{"speed", 250.0}}, "speed", 200.0},
      {"speed NaN", {{"speed", NaN}}, "speed", 18.0},
      {"pitch 3", {{"pitch", 3.0}}, "pitch", 1.5},
      {"pitch -inf", {{"pitch", -INF}}, "pitch", 0.0},
      {"yaw NaN", {{"yaw", NaN}}, "yaw", 0.0},
      {"yaw 2", {{"yaw", 2.0}}, "yaw", 2.0},
      {"yaw -7", {{"yaw", -7.0}}, "yaw", -7.0 + 2 * M_PI},
      {"touring 1", {{"touring", 1}}, "touring", false},
      {"touring", {{"touring", true}}, "touring", true},
      {"angle inf", {{"angle", INF}}, "angle", 0.0},
  };
  for (const row& r : rows)
    EXPECT_EQ(galaxy_view_state::read(r.saved).value(r.key), r.expected) << r.name;

  // The position: only a finite 3-vector, pulled back onto the flight sphere.
  EXPECT_FALSE(
      galaxy_view_state::read(QVariantMap{{"position", v3(NaN, 0, 0)}}).contains("position"));
  EXPECT_FALSE(galaxy_view_state::read(QVariantMap{{"position", "far"}}).contains("position"));
  // This point is about 184 from the origin, well inside the radius of 700, so it must come back
  // unchanged.
  const auto near = variant_reading::finite_vector(
      galaxy_view_state::read(QVariantMap{{"position", v3(0, 100, 155)}}).value("position"));
  EXPECT_EQ(*near, QVector3D(0, 100, 155));
  // 3e38 still fits a float, but its square does not, so a length worked out in floats can
  // overflow to infinity and spoil the scaling.
  const auto far = variant_reading::finite_vector(
      galaxy_view_state::read(QVariantMap{{"position", v3(3e38, 0, 0)}}).value("position"));
  ASSERT_TRUE(far);
  EXPECT_NEAR(far->length(), 700.0, 0.01);
  // The length alone would accept a point anywhere on the sphere; x near 700 shows that the
  // direction was kept.
  EXPECT_GT(far->x(), 699.0f);
  // Nothing usable at all: every default, no position.
  EXPECT_EQ(galaxy_view_state::read(QString("galaxy")), (QVariantMap{{"index", 0},
                                                                     {"yaw", 0.0},
                                                                     {"pitch", 0.0},
                                                                     {"fov", 64.0},
                                                                     {"speed", 18.0},
                                                                     {"touring", false},
                                                                     {"angle", 0.0}}));
}

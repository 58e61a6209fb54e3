// The session record keeper through the real controller, studio director and world view
// (offscreen): a round trip of every key, damaged and hostile records, the backup, failed
// saves, the browser hand-off, the life-cycle notices, the order of the restore, test mode.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <cmath>
#include <limits>

#include "app/galaxy_view_state.h"
#include "app/step_slider.h"
#include "engine/core/scene_registry.h"
#include "engine/core/vec3.h"
#include "session_fixture.h"
#include "world/player_body.h"
#include "world/variant_reading.h"
#include "world/world_view.h"

using session_test::data_folder;
using session_test::fake_screen;
using session_test::game;
using session_test::options;
using session_test::read_record;
using session_test::write_record;
using session_test::write_text;

namespace {

// Used to put non-finite numbers into records. Comparisons with NaN are false, so the tests check
// the value that replaces it, or std::isfinite, rather than the NaN itself.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();
// The registry key shared by the test that adds a fake galaxy studio and the test that removes the
// scene. The second removes it itself and so does not depend on which test ran before.
const QString GALAXY_SCENE = "scenes/galaxy_studio";

QVariant v3(double x, double y, double z) {
  return QVariant::fromValue(vec3{x, y, z});
}

// Returns a copy, so a position read here can still be compared after the player has moved or the
// game is gone.
QVector3D player_position(const game& g) {
  return g.app->view->explorer->global_position();
}

// Where a hub record puts the player.
QVariantMap hub_at(double x, double z, double facing = 0.0) {
  // One test compares the keeper's hub with this map as a whole, so the keys here have to be
  // exactly the ones the keeper holds after a restore.
  return {{"position", v3(x, 0.0, z)},
          {"rotation", v3(0, facing, 0)},
          {"view_mode", 0},
          {"walk_mode", true}};
}

// Builds a valid record first and then lets `extra` overwrite it, because insert() replaces the
// value of an existing key. Passing {"version", 3} therefore gives a record with version 3 and
// everything else intact, which is how the damaged rows spoil one key at a time.
QVariantMap record(const QString& activity, const QVariantMap& extra = {}) {
  QVariantMap r{{"version", 2}, {"activity", activity}, {"models", QVariantMap{}}};
  for (auto it = extra.cbegin(); it != extra.cend(); ++it) r.insert(it.key(), it.value());
  return r;
}

// `paused` false means that the model should run on after the restore, so its clock has to be read
// before any frame is played.
QVariantMap model_entry(const QVariantMap& state, bool paused) {
  return {{"state", state}, {"paused", paused}};
}

// The elapsed time is passed through unchecked, so callers can also put NaN or 1e13 here to test
// what the restore does with it. The parameters stay valid in those cases.
QVariantMap gravity_state(double elapsed, double height = 10.0) {
  return {
      {"parameters",
       QVariantMap{
           {"height_m", height}, {"velocity_m_s", 0.0}, {"gravity_m_s2", 9.81}, {"mass_kg", 1.0}}},
      {"elapsed_s", elapsed}};
}

// An external studio that keeps its camera in the record, as the galaxy studio will.
class fake_galaxy : public QWidget, public session_participant {
  Q_OBJECT
 public:
  // What capture() hands out. A test sets it by hand after the studio has opened.
  QVariantMap state;
  // A list rather than a single map, so that a test can tell one restore from none or two.
  QList<QVariantMap> restored;
  // Starts false, and save_went_through starts true: each begins at the value its test rejects, so
  // a restore() that was never called cannot pass for a good one.
  bool restoring_seen = false;
  bool save_went_through = true;
  QVariantMap capture() override { return state; }
  void restore(const QVariantMap& saved) override {
    restored << saved;
    // The scene factory creates the widget without a parent, so this cast succeeds only if the app
    // has become its parent before the state is handed over. Otherwise app and keeper are null,
    // and restoring_seen stays false.
    auto* app = qobject_cast<world_app*>(parent());
    session_autosave* keeper = app ? session_autosave::of(*app) : nullptr;
    restoring_seen = keeper && keeper->restoring;
    // Asks for a save from inside the restore on purpose. The return value shows whether the
    // keeper let it through.
    save_went_through = keeper && keeper->save_session();
  }
 signals:
  void return_to_world();
};

// The four screens of the record with their parts, set before the restore runs.
struct screens {
  // All four screens write to this one list, which makes the order between them visible. They get
  // its address, so a `screens` object has to outlive the game; the tests declare it first, and
  // locals are destroyed in reverse order.
  QStringList log;
  // QPointer turns null when the widget is destroyed, so nothing here dangles once the game that
  // held the screens has ended.
  QPointer<fake_screen> chat, workshop, solar_build, experiment_draft;
  // Has to run from the before_restore hook: the restore hands the saved parts to whatever the
  // app's pointers refer to at that time, so screens put in later would get nothing.
  void install(world_app& app) {
    chat = new fake_screen("chat", &app, &log);
    workshop = new fake_screen("workshop", &app, &log);
    solar_build = new fake_screen("solar_build", &app, &log);
    experiment_draft = new fake_screen("experiment_draft", &app, &log);
    app.visitor_dialog = chat.data();
    app.build_workshop = workshop.data();
    app.solar_build = solar_build.data();
    app.invention_workshop = experiment_draft.data();
    // The keeper is already attached to the app when the hook runs, so of(app) finds it here.
    for (fake_screen* s :
         {chat.data(), workshop.data(), solar_build.data(), experiment_draft.data()})
      s->keeper = session_autosave::of(app);
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Round trip

TEST(session_round_trip, every_key_comes_back) {
  // Lives outside the block of the first game, because the second game has to find the file that
  // the first one left.
  data_folder folder;
  screens before;
  // The four parts mix nested maps, lists, strings and numbers, and are later compared whole, so a
  // value that changes type or depth on its way through the file is noticed.
  const QVariantMap chat{{"threads", QVariantMap{{"Ada:doctor", QVariantList{"hello"}}}},
                         {"current_key", "Ada:doctor"}};
  const QVariantMap workshop{{"mode", "house"}, {"drafts", QVariantMap{{"house", QVariantMap{}}}}};
  const QVariantMap solar{{"name", "Current build"},
                          {"layout", QVariantList{QVariantList{1.0, 2.0, 0.5}}},
                          {"draft_name", "Roof"}};
  const QVariantMap draft{
      {"kind", "wing"}, {"parameters", QVariantMap{{"span_m", 4.0}}}, {"name", "Glider"}};

  // These values are copied out of the first game, since its app and models no longer exist when
  // the second game is compared with them.
  QMap<QString, QVariantMap> states;
  QVariantMap hub_saved;
  float saved_distance = 0, saved_yaw = 0, saved_pitch = 0;
  QString saved_focus;
  {
    game a({.before_restore = [&](world_app& app) { before.install(app); }});
    before.chat->state = chat;
    before.workshop->state = workshop;
    before.solar_build->state = solar;
    before.experiment_draft->state = draft;
    // A plain widget is enough in place of the dialog: what the record is checked for is the
    // account_open flag, which comes out true because the widget is visible.
    auto* account = new QWidget(a.app.get());
    a.app->account_dialog = account;
    account->show();

    // The player's place in the hub, then a studio entered from there.
    a.app->view->teleport_player(QVector3D(4.0f, 0.0f, 6.0f), 0.7f);
    a.frames(10);
    // Read after the frames rather than taken from the teleport arguments, so any settling of the
    // player is already included.
    const QVector3D place = player_position(a);
    a.director->enter_activity("orbits");
    hub_saved = a.keeper().hub;
    ASSERT_LT(
        (variant_reading::finite_vector(hub_saved.value("position")).value() - place).length(),
        1e-4f)
        << "entering a studio from the hub captured the keeper's hub";

    // Every model away from its defaults.
    int n = 0;
    // Each model is stepped by a different amount, 1.5 for the first, 2.5 for the second and so
    // on, so states swapped between models would not go unnoticed. All of them end paused, which
    // leaves the orbits studio as the only one that may run after the restore.
    for (const auto& [id, m] : a.app->models) {
      if (id == "orbits") continue;
      m->resume();
      m->step_simulation(1.5 + n++);
      m->pause();
    }
    // configure() answers with an error text, and an empty one means the parameters were accepted.
    // The height of 30 differs from the 10 that gravity_state() uses by default.
    ASSERT_EQ(a.model("gravity").configure(gravity_state(0, 30.0).value("parameters").toMap()), "");
    a.model("gravity").resume();
    a.model("gravity").step_simulation(2.5);
    a.model("gravity").pause();
    a.app->studio_rates = {{"gravity", 1.7}, {"solar", 60.0}};
    a.app->studio_histories = {
        {"gravity", QVariantList{QVariantList{0.0, 30.0}, QVariantList{2.0, 10.4}}}};
    // Far from the 8.0 of a game without a record, so a rate that was lost cannot look like one
    // that was restored.
    a.director->set_orbit_days_per_second(250.0);
    a.app->progress.insert("mission:m1", true);

    // The orbits studio runs, focused on a body, zoomed out again.
    a.app->view->inspect_orbital_body(4);
    ASSERT_FALSE(a.app->view->orbit_focus_id.isEmpty());
    // Focusing a body picks a zoom of its own, so the distance is changed after it. The restore
    // has to work in the same order, focus first and distance second; the other way round the
    // focus zoom would replace the saved 40.
    a.app->view->goal_distance = 40.0f;
    a.director->toggle_run();
    a.frames(20);
    a.keeper().external_pending = true;  // closed while an outside page was open

    // Taken with no frame between here and quit(), so the running orbits model cannot advance past
    // the state that is about to be saved.
    for (const auto& [id, m] : a.app->models) states.insert(id, m->serialize_state());
    saved_distance = a.app->view->goal_distance;
    saved_yaw = a.app->view->goal_yaw;
    saved_pitch = a.app->view->goal_pitch;
    saved_focus = a.app->view->orbit_focus_id;
    a.quit();  // the keeper saves as it leaves
  }

  const QVariantMap saved = read_record(folder.file());
  // QMap returns its keys sorted, so this list is alphabetical. It is compared exactly: a new key
  // in the record has to be added here at its sorted place.
  EXPECT_EQ(
      QStringList(saved.keys()),
      QStringList({"account_open", "activity", "camera", "chat", "current_rate", "experiment_draft",
                   "external_pending", "hub", "models", "orbit_focus", "orbit_rate", "plots",
                   "progress", "rates", "solar_build", "version", "workshop"}))
      << "no galaxy outside the galaxy studio";
  EXPECT_EQ(saved.value("version"), 2);
  EXPECT_EQ(saved.value("activity"), "orbits");
  // One entry for each model, including the ones whose studio was never opened in this game.
  EXPECT_EQ(saved.value("models").toMap().size(), 12);
  EXPECT_EQ(saved.value("account_open"), true);
  EXPECT_EQ(saved.value("external_pending"), true);
  EXPECT_EQ(saved.value("orbit_focus"), saved_focus);

  screens after;
  game b({.before_restore = [&](world_app& app) { after.install(app); }});
  EXPECT_EQ(b.app->activity, "orbits");
  for (const auto& [id, m] : b.app->models) {
    // Holds for the running orbits model too, because no frame has been played yet: the restore
    // itself must not advance a clock.
    EXPECT_EQ(m->serialize_state(), states.value(id)) << id.toStdString();
    EXPECT_EQ(m->paused, id != "orbits") << id.toStdString();
  }
  EXPECT_EQ(b.app->orbit_days_per_second, 250.0);
  EXPECT_EQ(b.app->studio_rates, (QVariantMap{{"gravity", 1.7}, {"solar", 60.0}}));
  EXPECT_EQ(b.app->studio_histories.value("gravity").toList().size(), 2);
  EXPECT_EQ(b.app->progress.value("mission:m1"), true);
  // Was not inserted by this test, unlike the mission entry. It comes from opening the orbits
  // studio.
  EXPECT_EQ(b.app->progress.value("orbits_opened"), true);
  // The camera: the focused body again, at the saved distance (not the focus zoom).
  EXPECT_EQ(b.app->view->orbit_focus_id, saved_focus);
  EXPECT_FLOAT_EQ(b.app->view->goal_distance, saved_distance);
  EXPECT_FLOAT_EQ(b.app->view->goal_yaw, saved_yaw);
  EXPECT_FLOAT_EQ(b.app->view->goal_pitch, saved_pitch);
  // The screens got their parts, after the restore proper, in the documented order.
  EXPECT_EQ(after.log, QStringList({"workshop:restored", "solar_build:restored",
                                    "experiment_draft:restored", "chat:restored"}));
  // value(0) gives an empty map if the screen was never restored, so a missing restore shows as a
  // failed comparison and not as a read past the end of the list.
  EXPECT_EQ(after.chat->restored.value(0), chat);
  EXPECT_EQ(after.workshop->restored.value(0), workshop);
  EXPECT_EQ(after.solar_build->restored.value(0), solar);
  EXPECT_EQ(after.experiment_draft->restored.value(0), draft);
  EXPECT_TRUE(b.app->account_dialog->isVisible()) << "the Account dialog, open when the game closed";
  // The outside page is over: cleared, and saved so.
  EXPECT_FALSE(b.keeper().external_pending);
  // Checks the file as well as the flag in memory: if the mark were cleared only in memory, the
  // next start would still take the outside page for open.
  EXPECT_EQ(read_record(folder.file()).value("external_pending"), false);
  EXPECT_EQ(b.keeper().last_save_status, session_autosave::SAVED);

  // "Back to game" returns to the place the hub was left from.
  EXPECT_EQ(b.app->return_location, (QVariantMap{{"hub", hub_saved}}));
  b.director->return_to_saved_location();
  // The player is put back in the hub with a delay, so two frames have to pass before the position
  // is read. The tolerance of 0.05 leaves room for movement in those frames.
  b.frames(2);
  EXPECT_EQ(b.app->activity, "hub");
  EXPECT_LT(
      (player_position(b) - variant_reading::finite_vector(hub_saved.value("position")).value())
          .length(),
      0.05f);
}

TEST(session_round_trip, the_current_studio_comes_back_with_its_plot_rate_and_clock) {
  data_folder folder;
  QVariantList plot;
  double elapsed = 0;
  {
    // There is no explicit save in this block. The record is written as the game ends with the
    // scope, so the values read last are the ones the second game has to show.
    game a;
    a.director->enter_activity("gravity");
    // Slowly enough that the ball is still falling when the game closes.
    a.director->set_time_scale(0.6);
    a.director->toggle_run();
    a.frames(60);
    plot = a.app->samples;
    elapsed = a.model("gravity").elapsed;
    // Makes sure there is a real plot to compare; two empty lists would be equal as well.
    ASSERT_GT(plot.size(), 5);
  }
  game b;
  EXPECT_EQ(b.app->activity, "gravity");
  // Exact equality on a double: the number has to survive being written as text and read back
  // without losing a digit.
  EXPECT_EQ(b.model("gravity").elapsed, elapsed);
  EXPECT_FALSE(b.model("gravity").paused) << "it was running";
  EXPECT_EQ(b.app->samples, plot);
  EXPECT_DOUBLE_EQ(b.app->studio_time_scale, 0.6);
  auto* slider = qobject_cast<step_slider*>(b.app->rate_slider.data());
  ASSERT_NE(slider, nullptr);
  EXPECT_NEAR(slider->real_value(), 0.6, 1e-9) << "the slider shows the restored rate";
  b.frames(10);
  EXPECT_GT(b.model("gravity").elapsed, elapsed) << "and runs on";
  EXPECT_GT(b.app->samples.size(), plot.size()) << "its plot goes on from the saved samples";
}

TEST(session_round_trip, every_studio_comes_back_running_with_its_clock) {
  for (const QString& id : world_app::MODEL_ORDER) {
    // Outside XR the biology lab is the plants studio, which the next row covers.
    if (id == "biology_lab") continue;
    SCOPED_TRACE(id.toStdString());
    // A new folder for each studio, so no round can restore the record of the round before it.
    data_folder folder;
    QVariantMap state;
    {
      game a;
      a.director->enter_activity(id);
      ASSERT_EQ(a.app->activity, id);
      // Toggled only when paused, because toggling a studio that already runs after entry would
      // stop it, and the check for a running model below would fail.
      if (a.model(id).paused) a.director->toggle_run();
      a.frames(3);
      state = a.model(id).serialize_state();
    }
    game b;
    EXPECT_EQ(b.app->activity, id);
    EXPECT_EQ(b.model(id).serialize_state(), state);
    EXPECT_FALSE(b.model(id).paused);
    EXPECT_TRUE(b.app->panel->findChildren<QWidget*>().size() > 3) << "its panel is built";
  }
}

TEST(session_round_trip, the_galaxy_view_is_kept_only_while_the_galaxy_is_open) {
  data_folder folder;
  // The scene factory sets this to the newest instance. It turns null when the first game deletes
  // its studio, so finding it set in the second game proves that a new one was created there.
  QPointer<fake_galaxy> opened;
  const options with_fake{.scenes = [&] {
    scene_registry::add(GALAXY_SCENE, [&] { return opened = new fake_galaxy; });
  }};
  // Index 9 is out of range on purpose. It is written to the file as it is and comes back as 6,
  // which shows that the clamping happens on reading and not on saving.
  const QVariantMap view{
      {"index", 9},     {"position", v3(0, 0, 900)}, {"yaw", 0.5},   {"pitch", -0.2}, {"fov", 10.0},
      {"speed", 250.0}, {"touring", true},           {"angle", 1.25}};
  {
    game a(with_fake);
    a.director->enter_activity("galaxy");
    ASSERT_TRUE(opened);
    opened->state = view;
    // Saved explicitly, so the file can be read while the galaxy is still the open studio.
    ASSERT_TRUE(a.keeper().save_session());
    EXPECT_EQ(read_record(folder.file()).value("galaxy").toMap(), view);
  }
  game b(with_fake);
  EXPECT_EQ(b.app->activity, "galaxy");
  ASSERT_TRUE(opened);
  ASSERT_EQ(opened->restored.size(), 1);
  EXPECT_EQ(opened->restored[0], galaxy_view_state::read(view)) << "clamped before it is handed on";
  EXPECT_EQ(opened->restored[0].value("index"), 6);
  EXPECT_TRUE(opened->restoring_seen) << "applied while the restore still runs";
  EXPECT_FALSE(opened->save_went_through) << "so a save asked for from there is dropped";

  // Back in the hub, the record has no galaxy.
  b.director->return_to_saved_location();
  b.frames(2);
  ASSERT_TRUE(b.keeper().save_session());
  EXPECT_FALSE(read_record(folder.file()).contains("galaxy"));
  // The registry outlives both games, and the factory in it refers to the local `opened`.
  scene_registry::remove(GALAXY_SCENE);
}

// ---------------------------------------------------------------------------------------------
// Damaged and hostile records

TEST(session_damaged, each_record_restores_a_sane_game) {
  // Expected to give two progress entries: the saved mission, and one more that entering the
  // gravity studio adds. The version 1 row reuses the models but has no progress, so there only
  // the one from entering is left.
  const QVariantMap good_gravity = record(
      "gravity", {{"models", QVariantMap{{"gravity", model_entry(gravity_state(1.25), false)}}},
                  {"orbit_rate", 40.0},
                  {"progress", QVariantMap{{"mission:m1", true}}}});
  const QByteArray good_text = [&] {
    config_file f;
    f.set_value("session", "data", good_gravity);
    return f.to_text();
  }();

  struct row {
    const char* name;
    // A null array means that no file is written at all, while "" is empty but not null and
    // produces a file of zero bytes. These are two different rows.
    QByteArray text;         // the file as it is on disk
    QString activity;        // expected after the restore
    double gravity_elapsed;  // the gravity model's clock
    // A game without a usable value runs at 8.0 here and at 1.0 for time_scale, so those numbers
    // in the rows below mean that the saved value was refused.
    double orbit_rate;
    double time_scale;
    int progress;  // entries
  };
  // Rows with wrong values go through config_file, so their text is well formed and only the
  // content is bad. Rows with broken syntax are given as raw text instead.
  auto text_of = [](const QVariantMap& r) {
    config_file f;
    f.set_value("session", "data", r);
    return f.to_text();
  };
  // There are three outcomes. A file that cannot be parsed, has an unknown version or has no
  // models dictionary gives a fresh game in the hub. A bad single value costs only itself: an
  // infinite orbit_rate becomes 8.0 while the gravity studio still opens. A finite but huge rate
  // is clamped, so 1e308 gives 5000 for the orbit rate and 2.0 for the time scale, whereas an
  // elapsed time of 1e13 is dropped to 0.
  const row rows[] = {
      {"no file", QByteArray(), "hub", 0.0, 8.0, 1.0, 0},
      {"the good record", good_text, "gravity", 1.25, 40.0, 1.0, 2},
      {"truncated", good_text.left(good_text.size() * 2 / 3), "hub", 0.0, 8.0, 1.0, 0},
      {"empty", "", "hub", 0.0, 8.0, 1.0, 0},
      {"header only", "[session]\n", "hub", 0.0, 8.0, 1.0, 0},
      {"not a config file", "\x01\x02garbage{{{", "hub", 0.0, 8.0, 1.0, 0},
      {"an integer too large",
       "[session]\ndata={\"version\": 2, \"models\": {}, \"orbit_rate\": 99999999999999999999}\n",
       "hub", 0.0, 8.0, 1.0, 0},
      {"unknown version", text_of(record("gravity", {{"version", 3}})), "hub", 0.0, 8.0, 1.0, 0},
      {"models not a dictionary", text_of(record("gravity", {{"models", QVariantList{}}})), "hub",
       0.0, 8.0, 1.0, 0},
      {"version 1",
       text_of(record("gravity", {{"version", 1}, {"models", good_gravity.value("models")}})),
       "gravity", 1.25, 8.0, 1.0, 1},
      {"wrong types",
       text_of(
           record("x", {{"activity", 5},
                        {"hub", "x"},
                        {"models", QVariantMap{{"gravity", "state"},
                                               {"solar", QVariantMap{{"state", QVariantList{1, 2}},
                                                                     {"paused", "no"}}}}},
                        {"orbit_rate", "fast"},
                        {"rates", QVariantList{1.0}},
                        {"current_rate", true},
                        {"plots", "many"},
                        {"progress", "all"},
                        {"camera", 3},
                        {"orbit_focus", 9},
                        {"external_pending", "yes"},
                        {"chat", QVariantList{}},
                        {"account_open", 1}})),
       "hub", 0.0, 8.0, 1.0, 0},
      {"NaN and infinities",
       text_of(record("gravity",
                      {{"models", QVariantMap{{"gravity", model_entry(gravity_state(NaN), false)}}},
                       {"hub", QVariantMap{{"position", v3(INF, 0, 0)}}},
                       {"orbit_rate", INF},
                       {"current_rate", NaN},
                       {"rates", QVariantMap{{"gravity", NaN}}},
                       {"camera", QVariantMap{{"target", v3(NaN, 0, 0)}, {"distance", NaN}}}})),
       "gravity", 0.0, 8.0, 1.0, 1},
      {"huge numbers",
       text_of(
           record("gravity",
                  {{"models", QVariantMap{{"gravity", model_entry(gravity_state(1e13), false)}}},
                   {"orbit_rate", 1e308},
                   {"current_rate", 1e308},
                   {"camera", QVariantMap{{"target", v3(1e30, 0, 0)},
                                          {"distance", 1e308},
                                          {"yaw", 1e308},
                                          {"pitch", -1e308}}}})),
       "gravity", 0.0, 5000.0, 2.0, 1},
      {"a studio that does not exist", text_of(record("planned_flight")), "hub", 0.0, 8.0, 1.0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The folder holds no .bak file, so a damaged main file has nothing to fall back on, and the
    // row sees the bare defaults.
    data_folder folder;
    if (!r.text.isNull()) write_text(folder.file(), r.text);
    game g;
    EXPECT_EQ(g.app->activity, r.activity);
    // Compared before the first frame. Several rows leave the model running, and its clock would
    // otherwise have moved on.
    EXPECT_EQ(g.model("gravity").elapsed, r.gravity_elapsed);
    EXPECT_EQ(g.app->orbit_days_per_second, r.orbit_rate);
    EXPECT_EQ(g.app->studio_time_scale, r.time_scale);
    EXPECT_EQ(g.app->progress.size(), r.progress);
    // The row with wrong types stores "yes" here and 1 for account_open. Neither may be taken for
    // true, so the flags have to be real booleans in the record.
    EXPECT_FALSE(g.keeper().external_pending);
    EXPECT_FALSE(g.app->account_dialog->isVisible());
    // Whatever the file said, the game goes on with finite places and cameras.
    g.frames(5);
    const world_view& v = *g.app->view;
    // A single length covers all three components of the target, since NaN or infinity in any of
    // them makes the length non-finite too.
    EXPECT_TRUE(std::isfinite(v.goal_distance) && std::isfinite(v.goal_yaw) &&
                std::isfinite(v.goal_pitch) && std::isfinite(v.goal_target.length()));
    // The row with huge numbers asks for a distance of 1e308, which has to end at or below this
    // limit.
    EXPECT_LE(v.goal_distance, 120.0f);
    EXPECT_TRUE(std::isfinite(player_position(g).length()));
  }
}

TEST(session_damaged, a_damaged_main_file_falls_back_to_the_good_backup_and_never_replaces_it) {
  // external_pending is true so that the restore ends with a save. That save is the moment when a
  // damaged main file could be moved over the good backup. The model is paused, so 0.75 stays
  // 0.75.
  const QVariantMap good = record(
      "gravity", {{"models", QVariantMap{{"gravity", model_entry(gravity_state(0.75), true)}}},
                  {"external_pending", true}});
  const struct {
    const char* name;
    QByteArray main;
  } rows[] = {{"truncated", "[session]\ndata={\"version\": 2, \"mod"},
              {"empty", ""},
              {"header only", "[session]\n"},
              {"unknown version", "[session]\ndata={\"version\": 7, \"models\": {}}\n"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    data_folder folder;
    write_record(folder.file() + ".bak", good);
    write_text(folder.file(), r.main);
    // Asked before any game exists, with just the file name. It has to look into the backup as
    // well, because the main file of each row has no usable record.
    EXPECT_TRUE(session_autosave::external_resume_requested(folder.file()));

    game g;
    EXPECT_EQ(g.app->activity, "gravity");
    EXPECT_EQ(g.model("gravity").elapsed, 0.75);
    // The restore ended with a save (the outside page is over): a good main file now, and the
    // damaged one did not push out the backup.
    EXPECT_EQ(read_record(folder.file()).value("external_pending"), false);
    EXPECT_EQ(read_record(folder.file() + ".bak"), good);
    // From now on the good main file is the one that becomes the backup.
    ASSERT_TRUE(g.keeper().save_session());
    // The main file written at the end of the restore has the mark cleared, so finding false here
    // shows that it has moved into the backup's place, where `good` with its true was before.
    const QVariantMap written = read_record(folder.file() + ".bak");
    EXPECT_EQ(written.value("external_pending"), false);
    // And a main file damaged after the keeper wrote it is still no backup.
    write_text(folder.file(), r.main);
    // The save succeeds but leaves the backup alone. The keeper therefore has to judge the file on
    // disk at each save and cannot rely on having written a good one earlier.
    ASSERT_TRUE(g.keeper().save_session());
    EXPECT_EQ(read_record(folder.file() + ".bak"), written);
  }
}

// ---------------------------------------------------------------------------------------------
// Failed saves

TEST(session_failed_save, every_failing_step_keeps_the_previous_record_and_says_so) {
  // Each obstacle is a directory with a child in it, placed where the save needs a file. A
  // non-empty directory can neither be opened for writing nor be replaced by a rename, so exactly
  // the named step fails.
  const struct {
    const char* name;
    // Puts an obstacle in the way of one step of the save.
    std::function<void(const data_folder&)> block;
    // Where the previous record is to be found afterwards.
    const char* previous_in;
  } rows[] = {
      {"the .tmp file cannot be written",
       [](const data_folder& f) { QDir().mkpath(f.file() + ".tmp/x"); }, ""},
      {"the main file cannot become the backup",
       [](const data_folder& f) { QDir().mkpath(f.file() + ".bak/x"); }, ""},
      {"the new file cannot replace the main one",
       [](const data_folder& f) {
         // Moves the good record aside first, since the directory is to take the main file's name.
         // That is why this row looks for the previous record under .bak.
         QFile::rename(f.file(), f.file() + ".bak");
         QDir().mkpath(f.file() + "/x");
       },
       ".bak"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    data_folder folder;
    game g;
    g.director->enter_activity("gravity");
    ASSERT_TRUE(g.keeper().save_session());
    const QVariantMap previous = read_record(folder.file());
    // Clears the name for the obstacles: the second row needs a directory there, and QFile::rename
    // in the third refuses to overwrite an existing file.
    QFile::remove(folder.file() + ".bak");
    r.block(folder);

    // Changes the state after the good save, so a new record that slipped through would differ
    // from `previous`.
    g.director->toggle_run();
    g.frames(10);
    // A known text, so that the toast found afterwards must have been set by this save. "hint"
    // below does the same for the second failure, which has to leave it unchanged.
    g.app->toast->setText("before");
    EXPECT_FALSE(g.keeper().save_session());
    EXPECT_EQ(g.keeper().last_save_status, session_autosave::NOT_SAVED);
    EXPECT_EQ(g.app->toast->text(), session_autosave::SAVE_FAILED_TOAST) << "the player is told";
    g.app->toast->setText("hint");
    EXPECT_FALSE(g.keeper().save_session());
    EXPECT_EQ(g.app->toast->text(), "hint") << "once, not every 5 s";
    EXPECT_EQ(read_record(folder.file() + r.previous_in), previous);
    // isFile() is false for a directory, so the obstacle of the first row does not count as a
    // leftover.
    EXPECT_FALSE(QFileInfo(folder.file() + ".tmp").isFile()) << "no half-written file is left";

    // The hand-off refuses: the browser is not asked and nothing is pending.
    int opened = 0;
    // Counts the call and returns an empty text, which stands for success. The refusal below
    // therefore comes from the failed save and not from the browser.
    g.keeper().browser_opener = [&](const QString&) { return ++opened, QString(); };
    EXPECT_EQ(g.keeper().open_external("https://example.org/account"),
              session_autosave::external_result::not_saved);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(g.keeper().external_pending);
  }
}

TEST(session_failed_save, a_record_too_large_to_read_back_is_not_written) {
  data_folder folder;
  screens s;
  game g({.before_restore = [&](world_app& app) { s.install(app); }});
  ASSERT_TRUE(g.keeper().save_session());
  const QVariantMap previous = read_record(folder.file());
  // More than nine million characters in one part are enough to make the whole record too large.
  // Unlike the unwritable part below, this fails the save as a whole.
  s.chat->state = {{"draft", QString(9 * 1024 * 1024, QChar('x'))}};
  EXPECT_FALSE(g.keeper().save_session());
  EXPECT_EQ(read_record(folder.file()), previous);
  // A screen whose part the file cannot hold costs only that part.
  s.chat->state = {{"speaker", QVariant::fromValue<QObject*>(s.chat.data())}};
  // Changed together with the bad chat part, so finding it in the file proves that the rest of the
  // record was really written.
  s.workshop->state = {{"mode", "car"}};
  ASSERT_TRUE(g.keeper().save_session());
  EXPECT_FALSE(read_record(folder.file()).contains("chat"));
  EXPECT_EQ(read_record(folder.file()).value("workshop").toMap(), s.workshop->state);
}

TEST(session_failed_save, a_read_only_folder_keeps_the_previous_record) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  data_folder folder;
  game g;
  ASSERT_TRUE(g.keeper().save_session());
  const QVariantMap previous = read_record(folder.file());
  // Read and execute without write: files in the folder can still be opened by name, but none can
  // be created, renamed or removed.
  ASSERT_TRUE(QFile::setPermissions(folder.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  g.director->enter_activity("gravity");
  EXPECT_FALSE(g.keeper().save_session());
  EXPECT_EQ(g.keeper().last_save_status, session_autosave::NOT_SAVED);
  // Write permission comes back before the last save, which needs it, and before `folder` goes out
  // of scope.
  QFile::setPermissions(folder.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(read_record(folder.file()), previous);
  EXPECT_TRUE(g.keeper().save_session()) << "and saving resumes once it is writable";
}

// ---------------------------------------------------------------------------------------------
// The browser hand-off and the life-cycle notices

TEST(session_handoff, opens_after_a_save_and_undoes_the_mark_when_the_browser_fails) {
  data_folder folder;
  game g;
  QStringList asked;
  QString answer;
  // Notes the address and then returns `answer`. An empty answer means that the browser opened,
  // any other text is an error. It is captured by reference, so setting it later switches this
  // opener from success to failure.
  g.keeper().browser_opener = [&](const QString& url) { return asked << url, answer; };

  EXPECT_EQ(g.keeper().open_external("https://example.org/account"),
            session_autosave::external_result::opened);
  EXPECT_EQ(asked, QStringList({"https://example.org/account"}));
  EXPECT_TRUE(g.keeper().external_pending);
  // The mark has to be in the file as well, because the game may be closed while the page is open
  // and the next start can only learn of it from there.
  EXPECT_EQ(read_record(folder.file()).value("external_pending"), true);
  EXPECT_TRUE(session_autosave::external_resume_requested(folder.file()));
  // Back from the browser: the window gets the focus again.
  g.keeper().handle_notice(session_autosave::notice::focus_in);
  EXPECT_FALSE(g.keeper().external_pending);
  EXPECT_EQ(read_record(folder.file()).value("external_pending"), false);

  // From here on the opener fails. The hand-off then has to take back its mark in memory and in
  // the file, or the next start would wait for a page that never opened.
  answer = "No browser could be started.";
  EXPECT_EQ(g.keeper().open_external("https://example.org/credits"),
            session_autosave::external_result::browser_failed);
  EXPECT_FALSE(g.keeper().external_pending);
  EXPECT_EQ(read_record(folder.file()).value("external_pending"), false) << "saved again";
  EXPECT_FALSE(session_autosave::external_resume_requested(folder.file()));
}

TEST(session_notices, each_notice_saves_and_pause_marks_an_outside_page) {
  data_folder folder;
  game g;
  struct step {
    const char* name;
    std::function<void()> act;
    // What external_pending must be in the file after the step.
    bool pending;
  };
  int n = 0;
  // The steps build on each other: pause sets the mark, focus in clears it, focus out leaves it
  // cleared, the second pause sets it again and closing the window keeps it. Reordering them
  // changes the expected values.
  const step steps[] = {
      {"paused", [&] { g.keeper().handle_notice(session_autosave::notice::paused); }, true},
      {"focus in", [&] { g.keeper().handle_notice(session_autosave::notice::focus_in); }, false},
      {"focus out", [&] { g.keeper().handle_notice(session_autosave::notice::focus_out); }, false},
      {"paused again", [&] { g.keeper().handle_notice(session_autosave::notice::paused); }, true},
      {"window closed", [&] { g.app->close(); }, true},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.name);
    // A new key for every step. Finding it in the file proves that this very step saved, as an
    // earlier record cannot contain it.
    const QString key = QString("step_%1").arg(++n);
    g.app->progress.insert(key, true);
    s.act();
    const QVariantMap saved = read_record(folder.file());
    EXPECT_EQ(saved.value("progress").toMap().value(key), true) << "saved by the notice";
    EXPECT_EQ(saved.value("external_pending"), s.pending);
  }
}

// ---------------------------------------------------------------------------------------------
// Restore order

TEST(session_restore_order, nothing_is_saved_or_captured_before_or_during_the_restore) {
  data_folder folder;
  // Away from where a fresh game puts the player, so a hub captured by mistake while entering the
  // studio would differ from it.
  const QVariantMap hub = hub_at(5.0, 4.0);
  write_record(folder.file(), record("gravity", {{"hub", hub}}));
  // Raw bytes rather than a parsed record, so even a rewrite with the same content in another form
  // would be seen.
  const QByteArray before = [&] {
    QFile f(folder.file());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  // Starts true, so the test also fails if the hook never runs.
  bool early_save = true;
  screens s;
  game g({.before_restore = [&](world_app& app) {
    s.install(app);
    session_autosave& keeper = *session_autosave::of(app);
    // Stays true if either half is: a save that went through, or a restore that already counts as
    // done before it has begun.
    early_save = keeper.save_session() || keeper.restore_done();
    // A close before the first frame must not put a fresh game over the record either.
    keeper.handle_notice(session_autosave::notice::close_request);
  }});
  EXPECT_FALSE(early_save);
  EXPECT_EQ(s.chat->captures, 0) << "no save ran before the restore";
  EXPECT_EQ(g.app->activity, "gravity");
  // Entering the saved studio captured neither the spawn as the hub nor a return location
  // of its own: both are the record's.
  EXPECT_EQ(g.keeper().hub, hub);
  EXPECT_EQ(g.app->return_location, (QVariantMap{{"hub", hub}}));
  EXPECT_FALSE(g.keeper().restoring);
  QFile f(folder.file());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before)
      << "the restore itself wrote nothing (no outside page was pending)";
  // After it, saves go through again.
  EXPECT_TRUE(g.keeper().save_session());
  // Exactly one capture for one save: neither the restore nor the refused requests have asked the
  // screen for its state.
  EXPECT_EQ(s.chat->captures, 1);
}

TEST(session_restore_order, acts_on_the_activity_actually_entered) {
  // No galaxy scene: the galaxy studio cannot open.
  const options without_galaxy{.scenes = [] { scene_registry::remove(GALAXY_SCENE); }};
  // Both rows use the same record with a camera distance of 100. It must be ignored when the game
  // ends up in the hub and applied when the plants studio opens, so the decision has to follow the
  // entered activity and not the saved one.
  const struct {
    const char* name;
    QString saved;
    QString entered;
  } rows[] = {{"the galaxy studio cannot open", "galaxy", "hub"},
              {"the biology lab outside XR is the plants studio", "biology_lab", "plants"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    data_folder folder;
    write_record(
        folder.file(),
        record(r.saved, {{"hub", hub_at(6.0, 3.0)},
                         {"models", QVariantMap{{"plants", model_entry({}, false)}}},
                         {"camera", QVariantMap{{"target", v3(0, 50, 0)}, {"distance", 100.0}}}}));
    game g(without_galaxy);
    EXPECT_EQ(g.app->activity, r.entered);
    if (r.entered == "hub") {
      // The player is back at the saved hub place, and no studio camera or return location
      // was put in.
      EXPECT_LT((player_position(g) - QVector3D(6, 0, 3)).toVector2D().length(), 0.01f);
      EXPECT_TRUE(g.app->return_location.isEmpty());
      EXPECT_NE(g.app->view->goal_distance, 100.0f);
    } else {
      // The record has an entry for "plants" but none for "biology_lab". The flag is found only if
      // it is looked up under the studio that was really entered.
      EXPECT_FALSE(g.model(r.entered).paused) << "the entered studio's own paused flag";
      EXPECT_EQ(g.app->view->goal_distance, 100.0f);
    }
  }
}

TEST(session_restore_order, the_director_reaches_the_keeper_when_the_hub_is_left_and_entered) {
  data_folder folder;
  game g;
  g.app->view->teleport_player(QVector3D(-3.0f, 0.0f, 5.0f), 0.0f);
  g.frames(5);
  // Keeps the place the player leaves from. Entering the studio has to store it in the keeper,
  // with no save asked for.
  const QVector3D place = player_position(g);
  g.director->enter_activity("heart");
  const auto kept = variant_reading::finite_vector(g.keeper().hub.value("position"));
  ASSERT_TRUE(kept);
  EXPECT_LT((*kept - place).length(), 1e-4f);
  // Back without a return location: the keeper's own deferred restore brings the player back.
  g.app->return_location.clear();
  // Moves the player away while the studio is open, so that being back at `place` can only come
  // from the hub restore and not from the player never having moved.
  g.app->view->teleport_player(QVector3D(0.0f, 0.0f, 0.0f), 0.0f);
  g.director->enter_activity("hub");
  g.frames(2);
  EXPECT_LT((player_position(g) - place).length(), 0.05f);
}

// ---------------------------------------------------------------------------------------------
// Test mode

TEST(session_test_mode, reads_and_writes_nothing) {
  data_folder folder;
  // Two usable records with different studios: starting in gravity would mean that the main file
  // was read, starting in heart the backup. Only the hub shows that neither was.
  write_record(folder.file(), record("gravity"));
  write_record(folder.file() + ".bak", record("heart"));
  // Lists name, size and modification time in milliseconds, so a new or removed entry is noticed,
  // and so is a rewrite that keeps the size.
  auto listing = [&] {
    QStringList out;
    for (const QFileInfo& i :
         QDir(folder.dir.path()).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
      out << i.fileName() + ":" + QString::number(i.size()) + ":" +
                 QString::number(i.lastModified().toMSecsSinceEpoch());
    return out;
  };
  const QStringList before = listing();
  {
    game g({.test_mode = true});
    EXPECT_FALSE(g.keeper().enabled);
    EXPECT_EQ(g.app->activity, "hub") << "nothing restored";
    // Entering a studio, running it and the notices below are occasions for the keeper to act, so
    // an unchanged folder afterwards means something.
    g.director->enter_activity("gravity");
    g.director->toggle_run();
    g.frames(10);
    EXPECT_FALSE(g.keeper().save_session());
    for (auto n : {session_autosave::notice::paused, session_autosave::notice::focus_out,
                   session_autosave::notice::focus_in, session_autosave::notice::close_request})
      g.keeper().handle_notice(n);
    // The hand-off opens the page without any save.
    int opened = 0;
    g.keeper().browser_opener = [&](const QString&) { return ++opened, QString(); };
    // Differs from a failed save, where the hand-off answers not_saved and never asks the browser.
    // Here save_session() returns false as well, yet the page has to open.
    EXPECT_EQ(g.keeper().open_external("https://example.org/a"),
              session_autosave::external_result::opened);
    EXPECT_EQ(opened, 1);
    g.app->close();
  }
  // Taken after the game has ended, so the save on leaving is covered as well.
  EXPECT_EQ(listing(), before);
}

#include "session_autosave_test.moc"

// The save stores with the game's own models: what a studio saves, it loads back exactly.
#include "models/model_factory.h"
#include "models/storage.h"
#include "models/studio_storage.h"
#include "store_test_support.h"

using namespace store_test;

namespace {

// The game's model for a studio.
simulation_ptr studio_model(const QString& id) { return model_factory::make_model(id); }

// The real models, as the game probes with them.
class real_models : public testing::Test {
 protected:
  // Puts the real factory where store_fixture puts size_model, so a state is judged by its own
  // model's rules during a write or read.
  void SetUp() override {
    save_probe::set_maker(studio_model);
    store_fixture_clear();
  }
  // Takes the maker out again, so that later tests do not probe with these models by accident.
  void TearDown() override {
    save_probe::set_maker({});
    store_fixture_clear();
  }
  // Removes plain files directly in the folder; a subfolder would stay, and the tests here make
  // none.
  static void store_fixture_clear() {
    QDir dir(user_data::folder());
    for (const QString& name : dir.entryList(QDir::Files)) QFile::remove(dir.filePath(name));
  }
};

// Advances a model as its studio would for a few frames and samples a plot history.
QVariantList run(const simulation_ptr& model, const QString& id) {
  // Four steps cover four days for orbits, four minutes for earth_science and 1 s for the rest.
  // That 1 s keeps gravity short of its first contact at about 1.428 s.
  const double dt = id == "orbits" ? 86400.0 : id == "earth_science" ? 60.0 : 0.25;
  QVariantList history;
  // A fresh model is paused, and its clock would not move under step_simulation.
  model->resume();
  for (int i = 0; i < 4; ++i) {
    model->step_simulation(dt);
    // The outer QVariant keeps the pair as one row; appending a bare QVariantList would add its
    // two numbers as separate entries. The second number is made up, not measured.
    history << QVariant(QVariantList{model->elapsed, 1.0 + i});
  }
  model->pause();
  return history;
}

} // namespace

TEST_F(real_models, every_studio_round_trips_through_its_save) {
  int covered = 0;
  for (auto it = studio_storage::MODELS.begin(); it != studio_storage::MODELS.end(); ++it) {
    const QString id = it.key();
    const simulation_ptr model = studio_model(id);
    ASSERT_TRUE(model) << id.toStdString();
    ++covered;
    // Two tables name the class for a studio, the store's and the factory's, and they must agree.
    EXPECT_EQ(model_factory::class_name(id), it.value()) << id.toStdString();
    const QVariantList history = run(model, id);
    const QVariantMap ui = {{"time_scale", 1.0}, {"orbit_days_per_second", 1000.0}};
    ASSERT_EQ(studio_storage::write_state(id, model->serialize_state(), history, ui), "")
        << id.toStdString();

    const QVariantMap back = studio_storage::read_state(id);
    ASSERT_FALSE(back.contains("error")) << back.value("error").toString().toStdString();
    // Loading into a fresh model shows that the saved state alone is enough to rebuild it.
    const simulation_ptr loaded = studio_model(id);
    ASSERT_EQ(loaded->load_state(back.value("state").toMap()), "") << id.toStdString();
    EXPECT_TRUE(loaded->paused);
    EXPECT_EQ(loaded->elapsed, model->elapsed) << id.toStdString();
    // Measurements are compared as well as the clock, so a parameter or total lost on the way
    // shows up in the results.
    EXPECT_EQ(json_of(loaded->measurements()), json_of(model->measurements())) << id.toStdString();
    EXPECT_EQ(back.value("ui").toMap().value("orbit_days_per_second").toDouble(), 1000.0);
  }
  // Fails when a studio is added to or dropped from the table, and keeps an empty table from
  // passing unnoticed.
  EXPECT_EQ(covered, 9);
}

TEST_F(real_models, gear_project_round_trips_and_probes_with_the_gear_model) {
  const simulation_ptr gears = model_factory::make_model("gears");
  ASSERT_TRUE(gears);
  QVariantList history;
  gears->resume();
  for (int i = 0; i < 5; ++i) {
    gears->step(0.05);
    // A map converts to a single QVariant, so each call adds one whole row with the model's own
    // field names. The last row is taken at the final clock time, which the store allows.
    history << gears->measurements();
  }
  const QVariantMap data = {{"version", 1},
                            {"project", "gears"},
                            {"simulation", gears->serialize()},
                            {"history", history},
                            {"settings", QVariantMap{{"light_theme", false}}},
                            {"progress", QVariantMap{{"meshed", true}}}};
  ASSERT_EQ(storage::write_data(data), "");
  const QVariantMap back = storage::read_data();
  ASSERT_FALSE(back.contains("error")) << back.value("error").toString().toStdString();
  // Tooth counts come back from JSON as numbers of another type and are still accepted.
  const simulation_ptr loaded = model_factory::make_model("gears");
  ASSERT_EQ(loaded->restore(back.value("simulation").toMap()), "");
  EXPECT_EQ(json_of(loaded->measurements()), json_of(gears->measurements()));

  // The gear model's own refusal reaches the player unchanged.
  QVariantMap bad = data;
  // These maps are copies, so the changed parameters go back into the state and the state into the
  // record. A value of 20.5 lies between 12 and 80, so only its fraction is wrong.
  QVariantMap state = gears->serialize();
  QVariantMap parameters = state["parameters"].toMap();
  parameters["driver_teeth"] = 20.5;
  state["parameters"] = parameters;
  bad["simulation"] = state;
  EXPECT_EQ(storage::write_data(bad), "Tooth counts must be integers from 12 to 80.");
}

TEST_F(real_models, gravity_save_beyond_first_contact_is_refused) {
  const simulation_ptr gravity = model_factory::make_model("gravity");
  ASSERT_TRUE(gravity);
  QVariantMap state = gravity->serialize_state();
  state["elapsed_s"] = 1.5;  // the default drop lands at about 1.428 s
  // A time of 1.5 s is far below the general clock limit, so the refusal comes from the gravity
  // model's own check.
  EXPECT_EQ(studio_storage::write_state("gravity", state),
            "Saved gravity time is outside the trajectory before first contact.");
  EXPECT_FALSE(QFile::exists(user_data::path(studio_storage::file_name("gravity"))));
}

TEST_F(real_models, ledger_refusals_reach_the_player_unchanged) {
  // Energy totals that do not balance: the circuit's own restore check refuses the save.
  const simulation_ptr circuit = studio_model("circuit");
  circuit->resume();
  circuit->step(10.0);
  QVariantMap state = circuit->serialize_state();
  // One joule too many in a single total is enough to break the balance with the others.
  state["load_energy_j"] = state.value("load_energy_j").toDouble() + 1.0;
  EXPECT_EQ(studio_storage::write_state("circuit", state), "Circuit energy ledger is inconsistent.");

  const simulation_ptr solar = studio_model("solar");
  state = solar->serialize_state();
  state["energy_j"] = 1e9;
  EXPECT_EQ(studio_storage::write_state("solar", state), "Saved battery energy exceeds capacity.");
  // Neither refusal may leave a file behind, not even a temporary one.
  EXPECT_TRUE(QDir(user_data::folder()).entryList(QDir::Files).isEmpty());

  // The same refusal on read, from a file edited by hand.
  ASSERT_EQ(studio_storage::write_state("circuit", circuit->serialize_state()), "");
  const QString path = user_data::path(studio_storage::file_name("circuit"));
  QVariantMap file = QJsonDocument::fromJson(read_file(path)).object().toVariantMap();
  QVariantMap saved = file["state"].toMap();
  // The load total keeps its energy while the source now claims to have supplied none. Writing the
  // file directly goes round the writer's check, so the reader has to catch it.
  saved["source_energy_j"] = 0.0;
  file["state"] = saved;
  write_file(path, json_of(file));
  EXPECT_EQ(studio_storage::read_state("circuit").value("error"), "Circuit energy ledger is inconsistent.");
}

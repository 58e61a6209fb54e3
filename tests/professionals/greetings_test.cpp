// The greeting offers and the spoken greeting through the real controller and world view
// (offscreen): distances, height, the sight ray, quiet times, keys, the blocking set, freed
// walkers; the voice's choice of voice, its words, volume and preferences, and how a greeting
// reaches the speech service (pitch, rate, volume, one end notice per utterance).
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "chat_fixture.h"
#include "engine/core/config_file.h"
#include "engine/physics/static_body.h"
#include "engine/speech/speech_service.h"
#include "professionals/conversation_services.h"
#include "professionals/professional_greetings.h"
#include "professionals/professional_voice.h"
#include "support/qstring_printer.h"
#include "world/player_body.h"
#include "world/world_navigation.h"
#include "world/world_view.h"

using namespace chat_test;

namespace {

// A speech engine that speaks until told it is done.
struct fake_engine : speech_engine {
  // One request as the engine received it, kept in full so a test can check what the service
  // passed on.
  struct said {
    QString text, voice;
    double volume, pitch, rate;
  };
  QList<speech_voice> installed;
  QList<said> log;
  int stops = 0;
  QString engine_name() const override { return "fake"; }
  QList<speech_voice> voices() const override { return installed; }
  void say(const QString& text, const QString& voice, double volume, double pitch,
           double rate) override {
    // A request is only recorded. Nothing here reports an end, so a greeting counts as being
    // spoken until a test calls finish() or the voice gives up.
    log << said{text, voice, volume, pitch, rate};
  }
  // Counts the request without emitting speaking_finished, so a stop never looks like an utterance
  // that ran to its end.
  void stop() override { ++stops; }
  void finish() { emit speaking_finished(); }
};

const QVector3D SPOT(0.0f, 0.0f, 32.0f);  // open campus ground

// Runs the real game with a fake engine under the speech service. The three raw pointers are
// borrowed: the app holds the greetings and the voice, and the speech service takes over the
// engine.
struct greetings_test : testing::Test {
  session_test::data_folder folder;
  chat_game g;
  professional_greetings* greetings = nullptr;
  professional_voice* voice = nullptr;
  fake_engine* engine = nullptr;

  void SetUp() override {
    g.start(true, false);
    greetings = qobject_cast<professional_greetings*>(g.app().professional_greetings.data());
    voice = qobject_cast<professional_voice*>(g.app().professional_voice.data());
    ASSERT_TRUE(greetings && voice);
    greetings->enabled = true;  // off under "--test-mode"
    auto made = std::make_unique<fake_engine>();
    made->installed = {{"v1", "Mark", "en-US"}, {"v2", "Susan", "en-GB"}};
    // Taken before the move below, which leaves the unique_ptr empty. The pointer is good only
    // while the voice keeps this speech service.
    engine = made.get();
    voice->set_speech_service(std::make_unique<speech_service>(std::move(made)));
    g.app().view->teleport_player(SPOT, 0.0f);
    g.frames(2);
    // Everyone stays put and out of the way unless a test calls them up.
    for (campus_walker* w : walkers()) {
      w->talking = true;
      // 30 m is far outside the 2.2 m offer range, so a walker that was not called up cannot win
      // an offer by being nearer.
      w->place_at(SPOT + QVector3D(30.0f, 0.0f, 0.0f));
    }
  }
  static QList<campus_walker*> walkers() {
    return node_groups::shared().members_of_type<campus_walker>("campus_visitors");
  }
  // The offset counts from where the player stands at this moment. After a teleport the walker has
  // to be placed again.
  campus_walker* call_up(const QString& name, const QVector3D& offset) {
    campus_walker* w = walker_named(name);
    w->talking = false;
    w->place_at(player() + offset);
    return w;
  }
  QVector3D player() const { return greetings->player_position(); }
  // Frame steps of the offers and the voice alone (the walkers stand where they were put).
  void step(double seconds, double dt = 0.05) {
    // Adding dt over and over can end a hair below the target through rounding. The 1e-9 prevents
    // an extra step then, so step(0.2) makes exactly four steps of 0.05.
    for (double t = 0; t < seconds - 1e-9; t += dt) {
      greetings->process(dt);
      voice->process(dt);
    }
    // Queued events are delivered once after the last step, so what they change is not seen by the
    // steps before it.
    QCoreApplication::processEvents();
  }
  // Both parts are needed: a visible panel alone could belong to another walker.
  bool offered(const campus_walker* w) const {
    return greetings->panel->isVisible() && greetings->current.data() == w;
  }
};

// Passes a key press straight to the handler and returns its answer: true when the key was used
// up, false when it goes on to the game. The repeat argument marks the press as coming from a held
// key.
bool key(professional_greetings* g, int k, bool repeat = false) {
  QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, QString(), repeat);
  return g->handle_key(&e);
}

}  // namespace

TEST_F(greetings_test, a_professional_is_offered_only_near_on_the_same_floor_and_in_sight) {
  // The range limit is exclusive: 2.19 m gets an offer and 2.2 m does not. The last walker is only
  // about 1.35 m away in a straight line (1.0 across, 0.9 up), so it is the height that rules her
  // out.
  const struct {
    QVector3D offset;
    bool offered;
  } cases[] = {
      {{2.19f, 0.0f, 0.0f}, true},
      {{2.2f, 0.0f, 0.0f}, false},
      {{0.0f, 0.0f, 1.0f}, true},
      {{1.0f, 0.9f, 0.0f}, false},  // stairs: too high
  };
  for (const auto& c : cases) {
    // The round before may have marked Maya as greeted and started a quiet time. Either would
    // suppress the offer and make a "false" case pass for the wrong reason.
    greetings->must_leave.clear();
    greetings->quiet_remaining = 0;
    campus_walker* maya = call_up("Maya", c.offset);
    step(0.2);
    EXPECT_EQ(offered(maya), c.offered) << c.offset.x() << " " << c.offset.y();
    // Also called in the rounds where no offer came up, so that each case starts without one.
    greetings->finish_offer(false);
  }

  // A sight-blocking wall between them, at eye height.
  greetings->must_leave.clear();
  greetings->quiet_remaining = 0;
  campus_walker* maya = call_up("Maya", {1.6f, 0.0f, 0.0f});
  // The wall stands at 0.8 m, halfway to Maya at 1.6 m, and its centre is 1.2 m up. She is well
  // within range, so only the sight check can refuse her.
  auto wall = std::make_unique<static_body>(&g.app().view->space,
                                            collision_shape::box({0.1f, 3.0f, 3.0f}),
                                            player() + QVector3D(0.8f, 1.2f, 0.0f), QQuaternion(),
                                            collision_layer::bit(2));
  step(0.3);
  EXPECT_FALSE(offered(maya));
  wall.reset();
  // Neither must_leave nor the quiet time is reset here: being refused for lack of sight does not
  // count as being greeted, so the offer comes as soon as the view is free.
  step(0.3);
  ASSERT_TRUE(offered(maya));
  EXPECT_EQ(greetings->message->text(),
            "Hi! I'm Maya, your friendly botanist. Keep exploring, or talk if you'd like.");
  EXPECT_TRUE(maya->greeting);
  // The wall comes back during the offer: it ends at the next frame.
  wall = std::make_unique<static_body>(&g.app().view->space, collision_shape::box({0.1f, 3.0f, 3.0f}),
                                       player() + QVector3D(0.8f, 1.2f, 0.0f), QQuaternion(),
                                       collision_layer::bit(2));
  step(0.05);
  EXPECT_FALSE(greetings->panel->isVisible());
  EXPECT_FALSE(voice->speech_active);
}

TEST_F(greetings_test, the_nearer_is_offered_then_quiet_time_and_re_arming_keep_offers_apart) {
  campus_walker* far = call_up("Maya", {2.0f, 0.0f, 0.0f});
  campus_walker* near = nullptr;
  // Any walker but Maya will do; the loop ends up with the last one in the group.
  for (campus_walker* w : walkers())
    if (w != far) near = w;
  near->talking = false;
  // At 1.5 m against Maya's 2.0 m both are in range, so the choice rests on distance alone.
  near->place_at(player() + QVector3D(-1.5f, 0.0f, 0.0f));
  step(0.2);
  ASSERT_TRUE(offered(near));

  // Dismissed: one quiet second, then the other one; the dismissed one waits to be re-armed.
  greetings->dismiss();
  EXPECT_TRUE(greetings->must_leave.contains(near->instance_id()));
  step(0.9);
  EXPECT_FALSE(greetings->panel->isVisible());
  // Now 1.2 s have passed since the dismissal, beyond the quiet second. The nearer walker is still
  // in must_leave, so the offer goes to the farther one.
  step(0.3);
  ASSERT_TRUE(offered(far));
  greetings->dismiss();
  step(3.0);
  EXPECT_FALSE(greetings->panel->isVisible()) << "both greeted, neither re-armed";

  // He walks off beyond 2.6 m and back: offered again.
  near->place_at(player() + QVector3D(-2.7f, 0.0f, 0.0f));
  // The step between the two moves matters, since re-arming happens when a frame finds him beyond
  // 2.6 m. The gap between 2.2 m for an offer and 2.6 m for re-arming keeps a walker at the edge
  // from being offered again and again.
  step(0.1);
  EXPECT_FALSE(greetings->must_leave.contains(near->instance_id()));
  near->place_at(player() + QVector3D(-1.5f, 0.0f, 0.0f));
  step(0.3);
  EXPECT_TRUE(offered(near));

  // After a teleport travel sets three quiet seconds.
  greetings->finish_offer(false);
  greetings->must_leave.clear();
  // Sets the quiet time directly to watch it run down: nothing at 2.9 s, an offer by 3.2 s. The
  // teleport test below goes through real travel.
  greetings->quiet_remaining = 3.0;
  step(2.9);
  EXPECT_FALSE(greetings->panel->isVisible());
  step(0.3);
  EXPECT_TRUE(greetings->panel->isVisible());
}

TEST_F(greetings_test, an_offer_lasts_two_seconds_or_while_its_greeting_is_spoken) {
  campus_walker* maya = call_up("Maya", {1.5f, 0.0f, 0.0f});
  // Has to be set before the offer starts, because the greeting picks its voice then. "female"
  // leads to Susan (v2) rather than Mark (v1).
  maya->model_variant = "female";
  step(0.2);
  ASSERT_TRUE(offered(maya));
  QCoreApplication::processEvents();
  ASSERT_EQ(engine->log.size(), 1);
  EXPECT_EQ(engine->log[0].text, "Hi! I'm Maya, a botanist. Nice to meet you!");
  EXPECT_EQ(engine->log[0].voice, "v2");
  EXPECT_DOUBLE_EQ(engine->log[0].volume, 0.8);
  EXPECT_DOUBLE_EQ(engine->log[0].pitch, 0.0) << "the voice's own pitch";
  EXPECT_DOUBLE_EQ(engine->log[0].rate, 0.0) << "the voice's own rate";
  // Each greeting gets the next number, starting at 101; a second greeting by the same voice gets
  // 102.
  EXPECT_EQ(voice->utterance_id, 101);
  // Well past the usual two seconds, yet short of the twenty after which the voice stops by
  // itself.
  step(4.0);
  EXPECT_TRUE(offered(maya)) << "kept up while she is still speaking";

  QSignalSpy ended(voice->service(), &speech_service::utterance_ended);
  QSignalSpy cancelled(voice->service(), &speech_service::utterance_cancelled);
  engine->finish();
  engine->finish();  // a late second report of the same end changes nothing
  EXPECT_EQ(ended.size(), 1);
  EXPECT_EQ(cancelled.size(), 0);
  EXPECT_FALSE(voice->speech_active);
  // The end notice only clears speech_active. The offer is closed by the next frame, which finds
  // the speech over.
  step(0.05);
  EXPECT_FALSE(greetings->panel->isVisible());
  EXPECT_FALSE(maya->greeting);

  // With speech off the offer stays its two seconds.
  voice->set_enabled(false);
  greetings->must_leave.clear();
  greetings->quiet_remaining = 0;
  step(0.2);
  ASSERT_TRUE(offered(maya));
  // The offer started during the 0.2 s step above, so it is not yet two seconds old after another
  // 1.8 s. The following 0.2 s take it to its end.
  step(1.8);
  EXPECT_TRUE(greetings->panel->isVisible());
  step(0.2);
  EXPECT_FALSE(greetings->panel->isVisible());
}

TEST_F(greetings_test, t_talks_escape_dismisses_and_held_keys_do_nothing) {
  campus_walker* maya = call_up("Maya", {1.5f, 0.0f, 0.0f});
  step(0.2);
  ASSERT_TRUE(offered(maya));
  EXPECT_FALSE(key(greetings, Qt::Key_T, true)) << "a repeat";
  EXPECT_TRUE(greetings->panel->isVisible());
  // False here does not mean that nothing happened: the offer is closed and the key is passed on
  // as well.
  EXPECT_FALSE(key(greetings, Qt::Key_Escape)) << "Escape goes on to the game";
  EXPECT_FALSE(greetings->panel->isVisible());
  EXPECT_FALSE(voice->speech_active);

  greetings->must_leave.clear();
  greetings->quiet_remaining = 0;
  step(0.2);
  ASSERT_TRUE(offered(maya));
  EXPECT_TRUE(key(greetings, Qt::Key_T));
  auto* chat = g.chat;
  ASSERT_TRUE(chat->isVisible());
  EXPECT_EQ(chat->visitor.data(), maya);
  EXPECT_FALSE(greetings->panel->isVisible());
  EXPECT_FALSE(voice->speech_active) << "the chat silences the greeting";

  // While the chat is open nothing is offered; its end marks her greeted with a quiet second.
  step(0.5);
  EXPECT_FALSE(greetings->panel->isVisible());
  chat->cancel();
  EXPECT_TRUE(greetings->must_leave.contains(maya->instance_id()));
  // Exactly 1.0, as no frame has run since the chat ended and so nothing has been counted down.
  EXPECT_DOUBLE_EQ(greetings->quiet_remaining, 1.0);
  // This outlasts the quiet second, so afterwards only Maya's entry in must_leave still holds the
  // offer back.
  step(1.5);
  EXPECT_FALSE(greetings->panel->isVisible());
}

TEST_F(greetings_test, a_teleport_ends_the_chat_and_keeps_offers_away_for_three_seconds) {
  campus_walker* maya = call_up("Maya", {1.5f, 0.0f, 0.0f});
  // Opens the chat directly, without an offer first, so the teleport has just the chat to end.
  conversation_services::talk_to_visitor(g.app(), maya);
  ASSERT_TRUE(g.chat->isVisible());
  world_navigation::of(g.app())->teleport_to("campus");  // where she stands
  EXPECT_FALSE(g.chat->isVisible());
  EXPECT_FALSE(maya->talking);
  EXPECT_TRUE(g.chat->visitor.isNull());
  // With the greeted mark gone, only the quiet time set by the teleport can hold the offer back.
  // It is left untouched on purpose, as it is what the next steps measure.
  greetings->must_leave.clear();
  maya->place_at(player() + QVector3D(1.5f, 0.0f, 0.0f));
  step(2.9);
  EXPECT_FALSE(greetings->panel->isVisible());
  step(0.3);
  EXPECT_TRUE(offered(maya));
}

TEST_F(greetings_test, talk_after_she_walked_off_only_closes_the_offer) {
  campus_walker* maya = call_up("Maya", {1.5f, 0.0f, 0.0f});
  step(0.2);
  ASSERT_TRUE(offered(maya));
  // 2.7 m is out of reach, and no frame runs before the click. The panel is therefore still up,
  // and the button itself has to check that she is near.
  maya->place_at(player() + QVector3D(2.7f, 0.0f, 0.0f));
  greetings->talk_button->click();
  EXPECT_FALSE(g.chat->isVisible());
  EXPECT_FALSE(greetings->panel->isVisible());
}

TEST_F(greetings_test, any_blocking_screen_withdraws_the_offer_and_silences_the_voice) {
  campus_walker* maya = call_up("Maya", {1.5f, 0.0f, 0.0f});
  step(0.2);
  ASSERT_TRUE(offered(maya));
  QCoreApplication::processEvents();
  ASSERT_TRUE(voice->speech_active);
  g.app().show_notes("Some notes");
  g.frames(1);
  ASSERT_TRUE(greetings->blocked());
  step(0.05);
  EXPECT_FALSE(greetings->panel->isVisible());
  EXPECT_FALSE(voice->speech_active);
  // The flag going false is not enough: the engine must have been told to stop, or the sound would
  // go on.
  EXPECT_GE(engine->stops, 1);
  // Longer than the quiet second, so it is the open screen that keeps offers away.
  step(1.5);
  EXPECT_FALSE(greetings->panel->isVisible()) << "nothing new while blocked";
  g.app().details->hide_dialog();
  g.frames(1);
  EXPECT_FALSE(greetings->blocked());
}

TEST_F(greetings_test, a_freed_walker_is_let_go_and_a_rebuilt_one_is_greeted_again) {
  campus_walker* maya = call_up("Maya", {1.5f, 0.0f, 0.0f});
  step(0.2);
  ASSERT_TRUE(offered(maya));
  QCoreApplication::processEvents();
  // The offer and the voice hold guarded pointers that turn null when she is deleted. The next
  // frame has to notice this and close up without touching her.
  delete maya;  // the exhibit tree is rebuilt under the offer
  step(0.05);
  EXPECT_FALSE(greetings->panel->isVisible());
  EXPECT_TRUE(greetings->current.isNull());
  EXPECT_TRUE(voice->speaker.isNull());

  // A greeted walker that goes leaves no id behind.
  campus_walker* other = walkers().first();
  other->talking = false;
  other->place_at(player() + QVector3D(1.5f, 0.0f, 0.0f));
  greetings->quiet_remaining = 0;
  step(0.2);
  ASSERT_TRUE(offered(other));
  greetings->dismiss();
  // Read while the walker still exists; after the delete the id is the only thing left to look up.
  const quint64 id = other->instance_id();
  ASSERT_TRUE(greetings->must_leave.contains(id));
  delete other;
  step(0.05);
  EXPECT_FALSE(greetings->must_leave.contains(id)) << "no id of a walker that is gone stays";
}

TEST_F(greetings_test, the_voice_stops_beyond_four_metres_and_after_twenty_seconds) {
  campus_walker* maya = call_up("Maya", {1.5f, 0.0f, 0.0f});
  voice->greet(maya);
  // Just over the four metre limit. The voice checks the distance in its own process(), so no
  // offer needs to be running.
  maya->place_at(player() + QVector3D(4.1f, 0.0f, 0.0f));
  voice->process(0.016);
  EXPECT_FALSE(voice->speech_active);

  maya->place_at(player() + QVector3D(1.5f, 0.0f, 0.0f));
  voice->greet(maya);
  EXPECT_EQ(voice->utterance_id, 102);
  // A late notice for 101 must not end 102, which is why the id is compared before speech is
  // marked as over.
  voice->speech_finished(101);  // an older utterance's notice
  EXPECT_TRUE(voice->is_greeting_active(maya));
  // Maya is back at 1.5 m, so only time can end the greeting: 19.9 s is still allowed, 20.1 s in
  // total is not.
  voice->process(19.9);
  EXPECT_TRUE(voice->speech_active);
  voice->process(0.2);
  EXPECT_FALSE(voice->speech_active);

  // Opening the chat stops it too.
  voice->greet(maya);
  conversation_services::talk_to_visitor(g.app(), maya);
  voice->process(0.016);
  EXPECT_FALSE(voice->speech_active);
}

// --- the voice on its own ---

TEST(professional_voice_test, voices_words_volume_and_preferences) {
  // The voice list is filled in by hand, so the choice depends on these entries and not on what
  // the machine has installed.
  professional_voice v(nullptr);
  v.voices = {{"a", "Plain One", "en-US"},   {"b", "Deutsch Male", "de-DE"},
              {"c", "Ana Female", "EN-GB"},  {"d", "Some Male", "en-AU"},
              {"e", "Nameless", ""}};
  // "EN-GB" counts as English, so the language is compared without regard to case. "Deutsch Male"
  // stays out for either variant because it is German.
  EXPECT_EQ(v.voice_for("female"), "c");
  EXPECT_EQ(v.voice_for("male"), "d") << "\"female\" never passes for \"male\"";
  v.voices = {{"a", "Plain One", "en-US"}, {"e", "Mark", ""}};
  EXPECT_EQ(v.voice_for("female"), "a") << "no hint: the first English voice";
  EXPECT_EQ(v.voice_for("male"), "a") << "an empty language is not English";
  v.voices = {{"x", "Mark", "fr-FR"}};
  // With no English voice installed the answer is an empty name, even though Mark would fit by
  // name.
  EXPECT_EQ(v.voice_for("male"), "");

  // The profession is put in lower case, and its first letter decides between "a" and "an".
  EXPECT_EQ(professional_voice::greeting_words("Iris", "Astronomer"),
            "Hi! I'm Iris, an astronomer. Nice to meet you!");
  EXPECT_EQ(professional_voice::greeting_words("Sam", "Doctor"),
            "Hi! I'm Sam, a doctor. Nice to meet you!");

  session_test::data_folder folder;
  {
    professional_voice stored(nullptr);
    // The path has to be set before start(), which reads the stored preferences from it.
    stored.preferences_path = folder.file("voice.cfg");
    stored.start();
    // Volume is kept as a whole number from 0 to 100: 37.6 rounds to 38, 50.5 rounds up to 51 and
    // -5 is held at 0.
    stored.set_volume(37.6);
    EXPECT_EQ(stored.volume, 38);
    stored.set_volume(-5);
    EXPECT_EQ(stored.volume, 0);
    stored.set_volume(50.5);
    EXPECT_EQ(stored.volume, 51);
    stored.set_enabled(false);
  }
  config_file f;
  ASSERT_TRUE(f.load(folder.file("voice.cfg"), 4096).value("error").toString().isEmpty());
  EXPECT_EQ(f.get_value("speech", "volume").toLongLong(), 51);
  EXPECT_EQ(f.get_value("speech", "enabled").toBool(), false);

  // A value no setter would store, as if the file had been edited by hand. Reading must limit it
  // too, so 150 becomes 100.
  f.set_value("speech", "volume", qint64(150));
  f.set_value("speech", "enabled", true);
  f.save(folder.file("voice.cfg"));
  professional_voice reread(nullptr);
  reread.preferences_path = folder.file("voice.cfg");
  reread.start();
  EXPECT_EQ(reread.volume, 100);
  EXPECT_TRUE(reread.enabled);
}

/*
 * Runs the speech service on the silent engine and compares the notices it sends with an expected
 * order. A journal writes each notice down as a short text, and the tests wait for such a text
 * while the Qt event loop runs, since starts and ends come from the loop and not from inside
 * speak. Cancel notices differ: an interrupting speak or a stop has sent them by the time it
 * returns. The caller picks most ids, so the expected lists can name them.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "engine/speech/silent_speech_engine.h"
#include "engine/speech/speech_service.h"

namespace {

// Records every notice as "started 1", "ended 1", "cancelled 2", in order.
struct journal {
  QStringList events;
  QObject context;
  explicit journal(speech_service& s) {
    // The connections hang on context, so they end with the journal. In the fixture log is
    // destroyed before service, and no late notice can then reach a dead events list.
    QObject::connect(&s, &speech_service::utterance_started, &context,
                     [this](int id) { events << QStringLiteral("started %1").arg(id); });
    QObject::connect(&s, &speech_service::utterance_ended, &context,
                     [this](int id) { events << QStringLiteral("ended %1").arg(id); });
    QObject::connect(&s, &speech_service::utterance_cancelled, &context,
                     [this](int id) { events << QStringLiteral("cancelled %1").arg(id); });
  }
  // Looks through the whole list, so an event recorded before the call counts at once. A timeout
  // returns false.
  bool wait_for(const QString& event, int ms = 5000) {
    return QTest::qWaitFor([&] { return events.contains(event); }, ms);
  }
};

struct silent_fixture : testing::Test {
  // Declaration order matters: the service takes ownership of the engine, and log connects to the
  // finished service. The raw pointer stays only to let the tests adjust the engine.
  silent_speech_engine* engine = new silent_speech_engine;
  speech_service service{std::unique_ptr<speech_engine>(engine)};
  journal log{service};
  void SetUp() override { engine->set_ms_per_character(1); }
};

TEST_F(silent_fixture, the_silent_engine_offers_a_voice) {
  ASSERT_EQ(service.voices().size(), 1);
  EXPECT_TRUE(service.voices()[0].language.startsWith("en"));
  EXPECT_TRUE(service.is_silent());
}

TEST_F(silent_fixture, queued_utterances_end_in_order) {
  EXPECT_EQ(service.speak("Hi! I'm Ada, an engineer.", "silent", 80, 1.0, 1.0, 101), 101);
  EXPECT_EQ(service.speak("Second.", "silent", 80, 1.0, 1.0, 102), 102);
  EXPECT_TRUE(log.events.isEmpty());  // nothing from inside speak
  ASSERT_TRUE(log.wait_for("ended 102"));
  // Comparing the full list also shows that 102 did not start before 101 ended and that no notice
  // came twice.
  EXPECT_EQ(log.events, (QStringList{"started 101", "ended 101", "started 102", "ended 102"}));
  EXPECT_FALSE(service.is_speaking());
  EXPECT_EQ(engine->last_text(), "Second.");
}

TEST_F(silent_fixture, interrupt_and_stop_cancel_with_notices) {
  engine->set_ms_per_character(50);  // long enough to be interrupted
  service.speak("A long greeting that takes a while.", "silent", 80, 1.0, 1.0, 1);
  service.speak("Queued behind it.", "silent", 80, 1.0, 1.0, 2);
  ASSERT_TRUE(log.wait_for("started 1"));
  service.speak("Interrupting.", "silent", 80, 1.0, 1.0, 3, true);
  // There is no wait before this check, so both cancels came from inside speak, the running
  // utterance first and the queued one after it. The start of 3 comes later, from the event loop.
  EXPECT_EQ(log.events, (QStringList{"started 1", "cancelled 1", "cancelled 2"}));
  ASSERT_TRUE(log.wait_for("started 3"));
  service.stop();
  EXPECT_EQ(log.events.last(), "cancelled 3");
  EXPECT_FALSE(service.is_speaking());
  EXPECT_FALSE(engine->speaking());
  // Nothing more arrives for the stopped utterances.
  QTest::qWait(100);
  // The five are started 1, cancelled 1, cancelled 2, started 3 and cancelled 3.
  EXPECT_EQ(log.events.size(), 5);
  service.stop();  // idle: no notices
  EXPECT_EQ(log.events.size(), 5);
}

TEST_F(silent_fixture, watchdog_cancels_an_utterance_that_never_ends) {
  engine->set_never_finish(true);
  // The engine reports no end here, so the queue can move on only through the watchdog. The
  // setting also holds for 8, which is why the test waits for its start and not its end.
  service.set_watchdog(0.1, 0.0);
  service.speak("Stuck.", "silent", 80, 1.0, 1.0, 7);
  service.speak("Next.", "silent", 80, 1.0, 1.0, 8);
  ASSERT_TRUE(log.wait_for("cancelled 7", 3000));
  ASSERT_TRUE(log.wait_for("started 8"));  // the queue goes on
  EXPECT_FALSE(log.events.contains("ended 7"));
}

TEST_F(silent_fixture, own_ids_and_empty_text) {
  // Empty text still gets an id and a start and end pair, and an unknown voice name is accepted
  // too, so a caller waiting for the end is not left hanging.
  const int a = service.speak("", "silent");
  const int b = service.speak("x", "unknown-voice");
  EXPECT_NE(a, b);
  ASSERT_TRUE(log.wait_for(QStringLiteral("ended %1").arg(b)));
  EXPECT_EQ(log.events.first(), QStringLiteral("started %1").arg(a));
  EXPECT_EQ(log.events[1], QStringLiteral("ended %1").arg(a));
  // Ids given by the caller move the service's own counter past them.
  EXPECT_GT(service.speak("y", "silent", 50, 1.0, 1.0, 500), 0);
  EXPECT_EQ(service.speak("z", "silent"), 501);
}

TEST(speech_service, a_handler_may_speak_again_from_a_notice) {
  auto* engine = new silent_speech_engine;
  engine->set_ms_per_character(1);
  speech_service service{std::unique_ptr<speech_engine>(engine)};
  journal log(service);
  QObject::connect(&service, &speech_service::utterance_ended, &log.context, [&](int id) {
    // The check on id stops a chain: without it the end of 2 would queue another utterance, and so
    // on.
    if (id == 1) service.speak("follow-up", "silent", 80, 1.0, 1.0, 2);
  });
  service.speak("first", "silent", 80, 1.0, 1.0, 1);
  ASSERT_TRUE(log.wait_for("ended 2"));
  EXPECT_EQ(log.events, (QStringList{"started 1", "ended 1", "started 2", "ended 2"}));
}

}  // namespace

/*
 * Speaks through the machine's own speech engine and checks the notices for one utterance that is
 * interrupted, one that runs to its end and one that is stopped. It needs a real engine and an
 * English voice: without the engine the test is skipped, without the voice it fails. The waits are
 * in real time, because the engine reports while it speaks.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "engine/speech/speech_service.h"
#include "engine/speech/system_speech_engine.h"

namespace {

// One engine for the program: it takes seconds to create.
speech_service* system_service() {
  // The initialiser runs once, on the first call. A null result is kept as well, so a machine
  // without an engine is not asked again.
  static speech_service* s = [] {
    std::unique_ptr<speech_engine> engine = system_speech_engine::create();
    return engine ? new speech_service(std::move(engine)) : nullptr;
  }();
  return s;
}

QString english_voice(const speech_service& s) {
  // Takes the first voice whose language begins with "en" in any letter case, such as "en-GB" or
  // "EN". With no match the result is empty, which the test reports as a failure.
  for (const speech_voice& v : s.voices())
    if (v.language.toLower().startsWith("en")) return v.id;
  return QString();
}

TEST(system_speech, speaks_and_reports_each_end_and_cancel) {
  speech_service* s = system_service();
  if (!s) GTEST_SKIP() << "this machine has no speech-dispatcher engine";
  EXPECT_EQ(s->engine_name(), "speechd");
  const QString voice = english_voice(*s);
  ASSERT_FALSE(voice.isEmpty()) << s->voices().size() << " voices, none English";

  QStringList events;
  QElapsedTimer clock;
  // With -1 in both, a missing start and end give a difference of 0, which fails the check for
  // more than 400 ms.
  qint64 short_started = -1, short_ended = -1;
  // The service outlives this test, but the handlers refer to its local variables. ctx is declared
  // after them and so destroyed first, which cuts the connections in time.
  QObject ctx;
  QObject::connect(s, &speech_service::utterance_started, &ctx, [&](int id) {
    events << QStringLiteral("started %1").arg(id);
    if (id == 2) short_started = clock.elapsed();
  });
  QObject::connect(s, &speech_service::utterance_ended, &ctx, [&](int id) {
    events << QStringLiteral("ended %1").arg(id);
    if (id == 2) short_ended = clock.elapsed();
  });
  QObject::connect(s, &speech_service::utterance_cancelled, &ctx,
                   [&](int id) { events << QStringLiteral("cancelled %1").arg(id); });
  clock.start();

  s->speak("This is a rather long sentence that the next one will interrupt before it ends.",
           voice, 80, 1.0, 1.0, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.contains("started 1"); }, 5000));
  QTest::qWait(300);
  s->speak("Hello there, and welcome.", voice, 80, 1.2, 1.1, 2, true);
  // Accepting a cancel too ends the wait early on a wrong outcome, and the list comparison below
  // then shows what happened.
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.contains("ended 2") || events.contains("cancelled 2"); }, 15000))
      << events.join(", ").toStdString();
  EXPECT_EQ(events, (QStringList{"started 1", "cancelled 1", "started 2", "ended 2"}));
  // The interrupted utterance's late notice did not end the new one: it was really spoken.
  EXPECT_GT(short_ended - short_started, 400);

  s->speak("One more sentence to stop in the middle of its words.", voice, 80, 1.0, 1.0, 3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.contains("started 3"); }, 5000));
  QTest::qWait(200);
  s->stop();
  EXPECT_EQ(events.last(), "cancelled 3");
  QTest::qWait(800);  // the system's own late notice must not show up as an end
  EXPECT_FALSE(events.contains("ended 3"));
}

}  // namespace

// Every built-in track, chosen in the music panel, reaches the sound output: the test runs with
// a private PulseAudio whose null sink we record (parec), and measures what arrives.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <memory>

#include "app/background_music.h"
#include "engine/core/launch_options.h"
#include "engine/core/packaged_resources.h"

namespace {

constexpr int RATE = 22050;

// Records the null sink's monitor as 16-bit mono samples.
struct recorder {
  QProcess parec;
  QByteArray data;
  recorder() {
    QObject::connect(&parec, &QProcess::readyReadStandardOutput, [this] { data += parec.readAllStandardOutput(); });
    parec.start("parec", {"-d", "nullsink.monitor", "--format=s16le", "--rate=22050", "--channels=1", "--raw",
                          "--latency-msec=50"});
  }
  ~recorder() {
    parec.kill();
    parec.waitForFinished(2000);
  }
  qsizetype samples() const { return data.size() / 2; }
  // The RMS level (0..1) of the samples recorded since `from`.
  double rms_since(qsizetype from) const {
    const auto* s = reinterpret_cast<const qint16*>(data.constData());
    double sum = 0;
    qsizetype n = 0;
    for (qsizetype i = from; i < samples(); ++i, ++n) sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / double(n)) / 32768.0 : 0.0;
  }
};

}  // namespace

TEST(music_playback, every_built_in_track_reaches_the_sound_output) {
  for (int i = 0; i < background_music::BUILT_IN_COUNT; ++i) {
    const QString file = packaged_resources::find(background_music::built_in_path(i));
    ASSERT_FALSE(file.isEmpty()) << background_music::built_in_path(i).toStdString();
    EXPECT_GT(QFileInfo(file).size(), 60LL * RATE * 2) << "at least a minute long";
  }
  launch_options o;
  o.test_mode = true;
  launch_options::set_current(o);
  QWidget host;
  host.resize(1280, 720);
  background_music music(&host, panel_kit::plain());
  music.start();
  music.set_volume(1.0);

  recorder rec;
  ASSERT_TRUE(rec.parec.waitForStarted(5000)) << "parec from pulseaudio-utils";
  QTest::qWait(400);
  EXPECT_LT(rec.rms_since(0), 0.002) << "nothing plays before a track is chosen";

  for (int i = 0; i < background_music::BUILT_IN_COUNT; ++i) {
    music.select_track(i);
    ASSERT_TRUE(music.is_playing()) << i;
    // Half a second of the track at an audible level, within a few seconds of choosing it (the
    // first stream takes a moment to open, and an idle sink is suspended until then).
    double level = 0;
    QElapsedTimer waited;
    waited.start();
    while (level <= 0.01 && waited.elapsed() < 8000) {
      const qsizetype from = rec.samples();
      QTest::qWait(500);
      if (rec.samples() - from > RATE / 4) level = rec.rms_since(from);
    }
    EXPECT_GT(level, 0.01) << background_music::TRACKS[i].title.toStdString() << " reached the sink at "
                           << level;
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(music.feedback_text(), background_music::FIRST_FEEDBACK) << "no failure was reported";
  }

  // Muted, the track plays on without reaching the speakers.
  music.set_muted(true);
  QTest::qWait(500);
  qsizetype from = rec.samples();
  QTest::qWait(700);
  EXPECT_TRUE(music.is_playing());
  EXPECT_LT(rec.rms_since(from), 0.002);
  // Stopped, nothing plays.
  music.set_muted(false);
  music.stop_music();
  QTest::qWait(500);
  from = rec.samples();
  QTest::qWait(600);
  EXPECT_LT(rec.rms_since(from), 0.002);
  launch_options::set_current(launch_options());
}

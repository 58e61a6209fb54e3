#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "engine/media/audio_player.h"
#include "engine/media/media_backend.h"
#include "engine/media/video_player.h"

namespace {

// A 16-bit mono PCM WAV of a sine tone, written by hand.
QByteArray make_wav(double seconds, int rate = 22050) {
  const int samples = static_cast<int>(seconds * rate);
  QByteArray out;
  QDataStream s(&out, QIODevice::WriteOnly);
  s.setByteOrder(QDataStream::LittleEndian);
  const quint32 data_bytes = samples * 2;
  s.writeRawData("RIFF", 4);
  s << quint32(36 + data_bytes);
  s.writeRawData("WAVEfmt ", 8);
  s << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
    << quint16(2) << quint16(16);
  s.writeRawData("data", 4);
  s << data_bytes;
  for (int i = 0; i < samples; ++i)
    s << qint16(std::lround(8000 * std::sin(2 * M_PI * 440.0 * i / rate)));
  return out;
}

// The clips, made once per program in a temporary folder.
struct media_files {
  QTemporaryDir dir;
  QString error;
  media_files() {
    QFile wav(dir.filePath("tone.wav"));
    if (!wav.open(QIODevice::WriteOnly) || wav.write(make_wav(0.4)) < 0) error = "cannot write tone.wav";
    wav.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("sh", {QStringLiteral(VANTOREL_FIXTURES_DIR "/make_test_media.sh"), dir.path()});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
      error = "make_test_media.sh failed: " + QString::fromLocal8Bit(p.readAll());
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  QByteArray bytes(const QString& name) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

const media_files& files() {
  static const media_files* f = new media_files;
  return *f;
}

const char* const SOUNDS[] = {"tone.wav", "tone.mp3", "tone.ogg"};

// The sound-server variant repeats only the end-to-end playback cases: a null sink takes about
// a second longer per clip, and the control logic does not depend on the output.
#ifdef VANTOREL_WITH_SOUND_SERVER
#define SKIP_WITH_SOUND_SERVER() GTEST_SKIP() << "covered by the run without a sound server"
#else
#define SKIP_WITH_SOUND_SERVER() (void)0
#endif

TEST(audio_player, every_format_reaches_its_end_from_file_and_from_memory) {
  ASSERT_TRUE(files().error.isEmpty()) << files().error.toStdString();
  audio_player player;
  player.set_volume(0.5);
  QSignalSpy finished(&player, &audio_player::finished);
  QSignalSpy failed(&player, &audio_player::failed);
  int expected = 0;
  for (const char* name : SOUNDS) {
    for (bool from_memory : {false, true}) {
      const QString err = from_memory ? player.play_buffer(files().bytes(name))
                                      : player.play_file(files().path(name));
      ASSERT_EQ(err, QString()) << name;
      EXPECT_TRUE(player.is_playing());
      ++expected;
      EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() == expected; }, 10000))
          << name << (from_memory ? " from memory" : " from file");
      EXPECT_FALSE(player.is_playing());
      EXPECT_EQ(failed.count(), 0) << name << ": " << (failed.isEmpty() ? "" : failed[0][0].toString().toStdString());
    }
  }
  EXPECT_DOUBLE_EQ(player.volume(), 0.5);
}

TEST(audio_player, buffer_format_may_be_named) {
  SKIP_WITH_SOUND_SERVER();
  ASSERT_TRUE(files().error.isEmpty());
  audio_player player;
  QSignalSpy finished(&player, &audio_player::finished);
  ASSERT_EQ(player.play_buffer(files().bytes("tone.ogg"), "ogg"), QString());
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 10000));
  // A name that does not match the bytes is refused rather than fed to the wrong decoder.
  EXPECT_NE(player.play_buffer(files().bytes("tone.ogg"), "mp3"), QString());
  EXPECT_NE(player.play_buffer(files().bytes("tone.wav"), "flac"), QString());
}

TEST(audio_player, looping_stop_and_replacing_give_no_end_notice) {
  SKIP_WITH_SOUND_SERVER();
  ASSERT_TRUE(files().error.isEmpty());
  audio_player player;
  QSignalSpy finished(&player, &audio_player::finished);
  player.set_looping(true);
  ASSERT_EQ(player.play_file(files().path("tone.wav")), QString());
  QTest::qWait(1000);  // more than two lengths of the clip
  EXPECT_EQ(finished.count(), 0);
  EXPECT_TRUE(player.is_playing());
  player.stop();
  EXPECT_FALSE(player.is_playing());

  player.set_looping(false);
  ASSERT_EQ(player.play_file(files().path("tone.ogg")), QString());
  QTest::qWait(100);
  player.stop();
  QTest::qWait(600);
  EXPECT_EQ(finished.count(), 0);

  // A new stream replaces the one playing: only the new one ends.
  ASSERT_EQ(player.play_file(files().path("tone.mp3")), QString());
  QTest::qWait(100);
  ASSERT_EQ(player.play_buffer(files().bytes("tone.wav")), QString());
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 10000));
  QTest::qWait(300);
  EXPECT_EQ(finished.count(), 1);
}

TEST(audio_player, refuses_what_is_no_sound) {
  ASSERT_TRUE(files().error.isEmpty());
  audio_player player;
  EXPECT_NE(player.play_file(files().path("missing.ogg")), QString());
  EXPECT_NE(player.play_file(files().path("clip.ogv") + "x"), QString());
  EXPECT_NE(player.play_buffer(QByteArray()), QString());
  EXPECT_NE(player.play_buffer("<html>not a sound</html>"), QString());
  QFile text(files().path("fake.mp3"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("just text, named like a sound");
  text.close();
  EXPECT_NE(player.play_file(files().path("fake.mp3")), QString());
  EXPECT_FALSE(player.is_playing());
}

TEST(audio_player, undecodable_data_fails_with_a_notice) {
  SKIP_WITH_SOUND_SERVER();
  ASSERT_TRUE(files().error.isEmpty());
  audio_player player;
  QSignalSpy finished(&player, &audio_player::finished);
  QSignalSpy failed(&player, &audio_player::failed);
  // Right signature, broken stream: accepted at first, then reported as a failure.
  QByteArray broken = files().bytes("tone.ogg").left(64);
  broken += QByteArray(4096, 'z');
  ASSERT_EQ(player.play_buffer(broken), QString());
  EXPECT_TRUE(QTest::qWaitFor([&] { return failed.count() + finished.count() > 0; }, 10000));
  EXPECT_EQ(failed.count(), 1);
  EXPECT_EQ(finished.count(), 0);
  EXPECT_FALSE(player.is_playing());
}

TEST(audio_player, probe_tells_playable_sounds_and_their_length) {
  ASSERT_TRUE(files().error.isEmpty());
  for (const char* name : SOUNDS) {
    const sound_probe p = audio_player::probe(files().bytes(name));
    EXPECT_TRUE(p.ok) << name << ": " << p.error.toStdString();
    EXPECT_NEAR(p.duration_s, 0.4, 0.1) << name;
    EXPECT_EQ(p.format, QFileInfo(name).suffix());
  }
  QByteArray broken = files().bytes("tone.ogg").left(64);
  broken += QByteArray(4096, 'z');
  const sound_probe bad = audio_player::probe(broken);
  EXPECT_FALSE(bad.ok);
  EXPECT_FALSE(bad.error.isEmpty());
  EXPECT_FALSE(audio_player::probe("plain text").ok);
  EXPECT_FALSE(audio_player::probe(files().bytes("tone.wav"), "mp3").ok);
}

TEST(media_backend, sniffs_sound_formats) {
  EXPECT_EQ(media_backend::sniff_audio_format(make_wav(0.01)), "wav");
  EXPECT_EQ(media_backend::sniff_audio_format("OggS\0\2"), "ogg");
  EXPECT_EQ(media_backend::sniff_audio_format("ID3\4\0"), "mp3");
  EXPECT_EQ(media_backend::sniff_audio_format(QByteArray("\xFF\xFB\x90\x00", 4)), "mp3");
  EXPECT_EQ(media_backend::sniff_audio_format(QByteArray("\xFF\xE0", 2)), "");  // reserved layer
  EXPECT_EQ(media_backend::sniff_audio_format("RIFF0000AVI "), "");
}

TEST(video_player, theora_reaches_the_widget_and_its_end) {
  ASSERT_TRUE(files().error.isEmpty()) << files().error.toStdString();
  video_player video;
  video.resize(320, 240);
  video.show();
  video.set_volume(0.3);
  QSignalSpy finished(&video, &video_player::finished);
  QSignalSpy failed(&video, &video_player::failed);
  ASSERT_EQ(video.play_file(files().path("clip.ogv")), QString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 10000))
      << (failed.isEmpty() ? "" : failed[0][0].toString().toStdString());
  EXPECT_GT(video.frames_shown(), 0);
  EXPECT_EQ(video.current_frame().size(), QSize(64, 48));
  EXPECT_FALSE(video.is_playing());
  EXPECT_DOUBLE_EQ(video.volume(), 0.3);

  // Stopped early: no end notice.
  ASSERT_EQ(video.play_file(files().path("clip.ogv")), QString());
  QTest::qWait(50);
  video.stop();
  QTest::qWait(700);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_NE(video.play_file(files().path("tone.wav")), QString());  // not an Ogg file
}

}  // namespace

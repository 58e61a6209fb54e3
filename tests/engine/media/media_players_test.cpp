/*
 * Plays short clips through the audio and video players and checks the parts beneath them: format
 * sniffing, WAV parsing and the looping PCM device. A play call returns an empty string when it
 * accepts the clip and an error text otherwise. The end of an accepted clip comes later as a
 * finished or failed signal, so the tests spin the event loop and count these on signal spies.
 * With VANTOREL_WITH_SOUND_SERVER defined, some playback tests skip themselves and one that
 * records the sink's output is added.
 */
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
#include "engine/media/pcm_loop_device.h"
#include "engine/media/pcm_wav.h"
#include "engine/media/video_player.h"
#include "test_media.h"

namespace {

using test_media::make_wav;

// The clip set can carry an error, which the tests that use it assert to be empty before they play
// anything.
const test_media::clips& files() { return test_media::clips::get(); }

// The suffix doubles as the format name that the probe test expects.
const char* const SOUNDS[] = {"tone.wav", "tone.mp3", "tone.ogg"};

// The sound-server variant repeats only the end-to-end playback cases: a null sink takes about
// a second longer per clip, and the control logic does not depend on the output.
#ifdef VANTOREL_WITH_SOUND_SERVER
#define SKIP_WITH_SOUND_SERVER() GTEST_SKIP() << "covered by the run without a sound server"
#else
// Expands to a statement without effect, so the call reads the same in both builds.
#define SKIP_WITH_SOUND_SERVER() (void)0
#endif

TEST(audio_player, every_format_reaches_its_end_from_file_and_from_memory) {
  ASSERT_TRUE(files().error.isEmpty()) << files().error.toStdString();
  audio_player player;
  player.set_volume(0.5);
  QSignalSpy finished(&player, &audio_player::finished);
  QSignalSpy failed(&player, &audio_player::failed);
  // The spy keeps counting over all six runs, so the target grows by one per clip instead of
  // starting again.
  int expected = 0;
  for (const char* name : SOUNDS) {
    for (bool from_memory : {false, true}) {
      const QString err = from_memory ? player.play_buffer(files().bytes(name))
                                      : player.play_file(files().path(name));
      ASSERT_EQ(err, QString()) << name;
      // Playing is reported as soon as the call is accepted, before the event loop has run.
      EXPECT_TRUE(player.is_playing());
      ++expected;
      EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() == expected; }, 10000))
          << name << (from_memory ? " from memory" : " from file");
      EXPECT_FALSE(player.is_playing());
      EXPECT_EQ(failed.count(), 0) << name << ": " << (failed.isEmpty() ? "" : failed[0][0].toString().toStdString());
    }
  }
  // The volume set at the start has to outlast six changes of source.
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
  // The clip lasts about 0.4 s, so its natural end would fall within this wait and a stray notice
  // would be counted.
  QTest::qWait(600);
  EXPECT_EQ(finished.count(), 0);

  // A new stream replaces the one playing: only the new one ends.
  ASSERT_EQ(player.play_file(files().path("tone.mp3")), QString());
  QTest::qWait(100);
  ASSERT_EQ(player.play_buffer(files().bytes("tone.wav")), QString());
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 10000));
  // Waits on after the first notice, so that a second one from the replaced clip would still be
  // seen.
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
  // This file exists and has the suffix of a sound, so only a look at its contents can refuse it.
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
  // The first 64 bytes keep the `OggS` signature, and the filler holds no further page for a
  // decoder to find.
  broken += QByteArray(4096, 'z');
  ASSERT_EQ(player.play_buffer(broken), QString());
  // Waiting for either notice avoids the full 10 seconds if the wrong one comes; the counts then
  // tell which it was.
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
    // The tolerance leaves room for codecs such as MP3, whose fixed-size frames round the length
    // up.
    EXPECT_NEAR(p.duration_s, 0.4, 0.1) << name;
    EXPECT_EQ(p.format, QFileInfo(name).suffix());
  }
  QByteArray broken = files().bytes("tone.ogg").left(64);
  broken += QByteArray(4096, 'z');
  // Playback accepts the same bytes and fails later, while the probe has to give its verdict in
  // the return value.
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
  // The byte 0xFB completes the frame sync and has the layer bits 01, which mean Layer III; 0xE0
  // below has 00 there. The explicit length keeps the final zero byte, at which a QByteArray made
  // from the literal alone would stop.
  EXPECT_EQ(media_backend::sniff_audio_format(QByteArray("\xFF\xFB\x90\x00", 4)), "mp3");
  EXPECT_EQ(media_backend::sniff_audio_format(QByteArray("\xFF\xE0", 2)), "");  // reserved layer
  // RIFF is only the container: the form type at byte 8 is `AVI ` here, not `WAVE`.
  EXPECT_EQ(media_backend::sniff_audio_format("RIFF0000AVI "), "");
}

// A WAV made of chunks as given: "fmt " with the fields below, then the listed extra chunks and
// "data" with `data_bytes` bytes (declared as `declared` bytes when that is not -1).
QByteArray wav_of(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int data_bytes,
                  const QByteArray& extra = {}, qint64 declared = -1, bool extensible = false) {
  QByteArray out;
  QDataStream s(&out, QIODevice::WriteOnly);
  // WAV fields are little-endian, while QDataStream writes big-endian by default.
  s.setByteOrder(QDataStream::LittleEndian);
  s.writeRawData("RIFF", 4);
  // The RIFF size stays 0 and good rows must still parse, so the parser cannot depend on it.
  s << quint32(0);
  s.writeRawData("WAVEfmt ", 8);
  // The tag 0xFFFE marks the extensible form, whose 40-byte chunk carries the real tag further on.
  // Byte rate and frame size follow from the other fields: 2 channels of 16 bits at 44100 Hz give
  // 4 bytes per frame and 176400 per second.
  s << quint32(extensible ? 40 : 16) << quint16(extensible ? 0xFFFE : tag) << channels << rate
    << quint32(rate * channels * bits / 8) << quint16(channels * bits / 8) << bits;
  if (extensible) {
    // These 22 bytes are the valid bits (2), the channel mask (4) and a 16-byte GUID that begins
    // with the real tag.
    s << quint16(22) << bits << quint32(0) << tag;
    const QByteArray guid_tail = QByteArray::fromHex("000000001000800000aa00389b71");
    s.writeRawData(guid_tail.constData(), int(guid_tail.size()));
  }
  s.writeRawData(extra.constData(), int(extra.size()));
  s.writeRawData("data", 4);
  s << quint32(declared >= 0 ? quint32(declared) : quint32(data_bytes));
  // The bytes count up from 0, so a wrong data offset shows in the first four.
  for (int i = 0; i < data_bytes; ++i) s << quint8(i & 0xff);
  return out;
}

TEST(pcm_wav, reads_the_layout_of_uncompressed_wav_files) {
  struct row {
    const char* name;
    QByteArray wav;
    bool ok;
    // This and the size keep their defaults in refused rows, which leave the loop before the two
    // are compared.
    QAudioFormat::SampleFormat format = QAudioFormat::Unknown;
    qsizetype data_size = 0;
  };
  // A parser that skips the declared 3 bytes without the padding would look for `data` one byte
  // too early.
  const QByteArray odd_chunk = QByteArray::fromHex("4c495354" "03000000" "616263" "00");  // padded to even
  // The row that declares 1000 bytes holds 101: the size is cut to what is there and then to whole
  // 2-byte frames, which gives 100. Three bytes with 4-byte frames leave no whole frame, so that
  // row is refused.
  const QList<row> rows = {
      {"16-bit mono", wav_of(1, 1, 22050, 16, 100), true, QAudioFormat::Int16, 100},
      {"8-bit stereo", wav_of(1, 2, 8000, 8, 64), true, QAudioFormat::UInt8, 64},
      {"32-bit integer", wav_of(1, 2, 48000, 32, 80), true, QAudioFormat::Int32, 80},
      {"32-bit float", wav_of(3, 1, 44100, 32, 40), true, QAudioFormat::Float, 40},
      {"extensible 16-bit", wav_of(1, 2, 44100, 16, 40, {}, -1, true), true, QAudioFormat::Int16, 40},
      {"an odd chunk before the data", wav_of(1, 1, 22050, 16, 10, odd_chunk), true, QAudioFormat::Int16, 10},
      {"data declared longer than the file", wav_of(1, 1, 22050, 16, 101, {}, 1000), true, QAudioFormat::Int16, 100},
      {"24-bit", wav_of(1, 1, 44100, 24, 30), false},
      {"compressed (ADPCM)", wav_of(2, 1, 22050, 4, 30), false},
      {"no channels", wav_of(1, 0, 22050, 16, 30), false},
      {"rate too low", wav_of(1, 1, 4000, 16, 30), false},
      {"no samples", wav_of(1, 1, 22050, 16, 0), false},
      {"half a frame", wav_of(1, 2, 22050, 16, 3), false},
      {"not RIFF", QByteArray("OggS") + QByteArray(60, '\0'), false},
      {"header only", wav_of(1, 1, 22050, 16, 0).left(20), false},
  };
  for (const row& r : rows) {
    const std::optional<pcm_wav> w = pcm_wav::parse(r.wav);
    ASSERT_EQ(w.has_value(), r.ok) << r.name;
    if (!w) continue;
    EXPECT_EQ(w->format.sampleFormat(), r.format) << r.name;
    EXPECT_EQ(w->data_size, r.data_size) << r.name;
    EXPECT_EQ(r.wav.mid(w->data_offset, 4), QByteArray("\x00\x01\x02\x03", 4)) << r.name;
  }
  const std::optional<pcm_wav> tone = pcm_wav::parse(make_wav(0.5));
  ASSERT_TRUE(tone.has_value());
  EXPECT_NEAR(tone->duration_s(), 0.5, 1e-3);
}

TEST(pcm_loop_device, starts_again_at_the_first_sample_without_a_gap) {
  pcm_loop_device d(QByteArray("abcdef"), 2);
  ASSERT_TRUE(d.isOpen());
  // With frames of 2 bytes, a request for 5 is rounded down to 4.
  EXPECT_EQ(d.read(5), "abcd") << "whole frames only";
  // Goes on at offset 4 and wraps twice: 2 bytes to the end, all 6, then 2 more.
  EXPECT_EQ(d.read(10), "efabcdefab");
  EXPECT_EQ(d.bytes_read(), 14);
  // While looping, far more than the 6 stored bytes are on offer, since the samples never run out.
  EXPECT_GT(d.bytesAvailable(), 1000);
  d.set_looping(false);
  // Turning looping off keeps the position after `ab`, so the rest of this round still comes out,
  // and then nothing.
  EXPECT_EQ(d.read(10), "cdef");
  EXPECT_TRUE(d.at_end_of_samples());
  EXPECT_EQ(d.read(10), "");
}

#ifdef VANTOREL_WITH_SOUND_SERVER
// Records the private null sink while a one-second tone loops: the tone never drops out.
TEST(audio_player, a_looping_wav_restarts_without_a_gap) {
  // The recorder starts before the player, so that the recording takes in the beginning of the
  // tone.
  QProcess parec;
  QByteArray recorded;
  QObject::connect(&parec, &QProcess::readyReadStandardOutput, [&] { recorded += parec.readAllStandardOutput(); });
  parec.start("parec", {"-d", "nullsink.monitor", "--format=s16le", "--rate=22050", "--channels=1", "--raw",
                        "--latency-msec=20"});
  ASSERT_TRUE(parec.waitForStarted(5000));
  audio_player player;
  player.set_looping(true);
  ASSERT_EQ(player.play_buffer(make_wav(1.0)), QString());
  QTest::qWait(5000);
  player.stop();
  parec.kill();
  parec.waitForFinished(2000);
  const auto* s = reinterpret_cast<const qint16*>(recorded.constData());
  const qsizetype n = recorded.size() / 2;
  // Leading silence is skipped: the tone starts at the first sample whose size reaches 1000.
  qsizetype first = 0;
  while (first < n && std::abs(s[first]) < 1000) ++first;
  // Drops the last 2205 samples, a tenth of a second at 22050 Hz, so that the stop does not count
  // as a gap, and looks at 4 seconds at most.
  const qsizetype end = std::min<qsizetype>(n - 2205, first + 4 * 22050);
  // The clip lasts one second, so more than 2.5 seconds of sound take in the restarts at 1 and 2
  // seconds.
  ASSERT_GT(end - first, qsizetype(2.5 * 22050)) << "the tone reached the sink for two restarts";
  // 5 ms windows from the first sound on.
  int quiet = 0;
  // 110 samples are 5 ms at 22050 Hz; the first 1000, about 45 ms, are passed over as the onset.
  for (qsizetype i = first + 1000; i + 110 < end; i += 110) {
    double sum = 0;
    for (int k = 0; k < 110; ++k) sum += double(s[i + k]) * s[i + k];
    // The root mean square is taken over a window because single samples of a tone pass through
    // zero anyway.
    if (std::sqrt(sum / 110) < 2000) ++quiet;
  }
  EXPECT_EQ(quiet, 0) << "windows of silence in the loop";
}
#endif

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
  // The frame has the clip's own size, not the 320 by 240 of the widget.
  EXPECT_EQ(video.current_frame().size(), QSize(64, 48));
  EXPECT_FALSE(video.is_playing());
  EXPECT_DOUBLE_EQ(video.volume(), 0.3);

  // Stopped early: no end notice.
  ASSERT_EQ(video.play_file(files().path("clip.ogv")), QString());
  QTest::qWait(50);
  video.stop();
  QTest::qWait(700);
  // Still the one notice from the first run.
  EXPECT_EQ(finished.count(), 1);
  EXPECT_NE(video.play_file(files().path("tone.wav")), QString());  // not an Ogg file
}

}  // namespace

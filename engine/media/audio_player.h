#pragma once
// Plays one sound stream at a time (music tracks, effects): WAV, MP3 and Ogg Vorbis, from a
// file (a path, or a packaged resource beginning ":/") or from bytes in memory.
//
// Starting a new stream stops the current one without an end notice. `finished` comes when a
// stream plays to its end (never while looping, never after `stop`); `failed` when it cannot
// be played, with a sentence fit for a status line. Volume is linear, 0..1, and stays across
// streams. Works without a sound card: GStreamer then plays into a fake output, in real time.
//
// A looping uncompressed WAV goes straight to the sound device as samples that start again at
// the first one, so its loop has no gap (the general decoder pauses for a moment at each
// restart); with no sound device it is played like every other sound.
#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class QAudioOutput;
class QAudioSink;
class QMediaPlayer;
class pcm_loop_device;

// What `audio_player::probe` found out about a sound.
struct sound_probe {
  bool ok = false;
  double duration_s = 0.0;  // > 0 when ok
  QString format;           // "wav", "mp3" or "ogg"
  QString error;            // a sentence when not ok
};

class audio_player : public QObject {
  Q_OBJECT

 public:
  // Refuse in-memory sounds larger than this (imported music is capped well below).
  static constexpr qint64 MAX_BUFFER_BYTES = 64 * 1024 * 1024;

  explicit audio_player(QObject* parent = nullptr);
  ~audio_player() override;

  // Return "" when playback started, else why not (then no notice follows).
  QString play_file(const QString& path);
  // `format` is "wav", "mp3" or "ogg"; empty means: tell from the bytes.
  QString play_buffer(const QByteArray& data, const QString& format = QString());
  void stop();

  bool is_playing() const { return playing_; }
  void set_volume(double volume);
  double volume() const { return volume_; }
  // Applies to the current stream and the following ones.
  void set_looping(bool on);
  bool looping() const { return looping_; }
  // Position in the current stream, seconds.
  double position_s() const;

  // Checks that bytes decode as a sound of positive length before they are kept (an imported
  // track). Waits for the decoder in a local event loop, at most `timeout_ms`.
  static sound_probe probe(const QByteArray& data, const QString& format = QString(),
                           int timeout_ms = 5000);

 signals:
  void finished();
  void failed(const QString& message);

 private:
  QString start(const QUrl& url, QIODevice* device);
  // Plays a WAV's samples in a seamless loop on the sound device; false when it cannot (no
  // device, a format the device or the WAV reader does not take).
  bool start_seamless_loop(const QByteArray& wav);
  void stop_seamless_loop();
  void on_status();
  void on_error();
  void on_sink_state();

  QMediaPlayer* player_ = nullptr;
  QAudioOutput* output_ = nullptr;
  std::unique_ptr<QBuffer> buffer_;
  QByteArray data_;
  QAudioSink* sink_ = nullptr;
  pcm_loop_device* samples_ = nullptr;
  double samples_duration_s_ = 0.0;
  bool playing_ = false;
  bool looping_ = false;
  double volume_ = 1.0;
};

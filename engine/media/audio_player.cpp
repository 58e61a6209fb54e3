/*
 * Routes one sound at a time to one of two outputs. `play_file` and `play_buffer` check the bytes,
 * stop the old stream, then either feed WAV samples to a QAudioSink through a pcm_loop_device or
 * hand a file or buffer to the QMediaPlayer. Both outputs share `playing_`: it is set when a
 * stream starts, and the status handlers ignore what arrives while it is false. `probe` stands
 * apart with a player of its own and leaves the current stream alone.
 */
#include "engine/media/audio_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QAudioSink>
#include <QMediaDevices>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <cmath>

#include "engine/media/media_backend.h"
#include "engine/media/pcm_loop_device.h"
#include "engine/media/pcm_wav.h"

namespace {
const QStringList FORMATS = {QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("ogg")};
}

audio_player::audio_player(QObject* parent) : QObject(parent) {
  media_backend::select_gstreamer();
  player_ = new QMediaPlayer(this);
  output_ = new QAudioOutput(this);
  player_->setAudioOutput(output_);
  output_->setVolume(static_cast<float>(volume_));
  connect(player_, &QMediaPlayer::mediaStatusChanged, this, &audio_player::on_status);
  connect(player_, &QMediaPlayer::errorOccurred, this, &audio_player::on_error);
}

audio_player::~audio_player() {
  stop_seamless_loop();
  // Disconnected first, so stopping cannot call back into a half-destroyed object. The player is a
  // child object and outlives the members, so it is stopped here while `buffer_` and `data_` still
  // exist.
  player_->disconnect(this);
  player_->stop();
}

// A packaged resource is read whole and its suffix, if it has one, must agree with its bytes; for
// a path on disk the suffix is ignored and the first 16 bytes decide. The refusals here come
// before `stop`, so a bad path leaves the current stream running.
QString audio_player::play_file(const QString& path) {
  if (path.startsWith(QLatin1String(":/")) || path.startsWith(QLatin1String("qrc:"))) {
    // Drops "qrc" but keeps the colon: "qrc:/a.wav" becomes ":/a.wav", the form QFile opens.
    QFile f(path.startsWith(QLatin1String("qrc:")) ? path.mid(3) : path);
    if (f.size() > MAX_BUFFER_BYTES) return QStringLiteral("The sound file is too large.");
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("The sound file could not be read.");
    return play_buffer(f.readAll(), QFileInfo(path).suffix().toLower());
  }
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) return QStringLiteral("The sound file could not be found.");
  QFile f(path);
  QByteArray head;
  if (f.open(QIODevice::ReadOnly)) head = f.read(16);
  const QString sniffed = media_backend::sniff_audio_format(head);
  if (sniffed.isEmpty()) return QStringLiteral("The sound file is not WAV, MP3 or Ogg Vorbis.");
  // A looping WAV above the limit is not refused: it falls through and the player streams it from
  // disk.
  if (looping_ && sniffed == QLatin1String("wav") && info.size() <= MAX_BUFFER_BYTES) {
    f.seek(0);
    return play_buffer(f.readAll(), sniffed);  // may loop without a gap
  }
  stop();
  return start(QUrl::fromLocalFile(info.absoluteFilePath()), nullptr);
}

QString audio_player::play_buffer(const QByteArray& data, const QString& format) {
  if (data.isEmpty()) return QStringLiteral("The sound is empty.");
  if (data.size() > MAX_BUFFER_BYTES) return QStringLiteral("The sound is too large.");
  const QString sniffed = media_backend::sniff_audio_format(data.left(16));
  QString fmt = format.toLower();
  if (fmt == QLatin1String("oga")) fmt = QStringLiteral("ogg");
  if (fmt.isEmpty()) fmt = sniffed;
  // A wrong label is refused, not corrected: "mp3" with Ogg bytes fails here.
  if (!FORMATS.contains(fmt) || sniffed != fmt)
    return QStringLiteral("The sound is not WAV, MP3 or Ogg Vorbis data.");
  stop();
  // When the sink cannot take the samples, the same bytes go on to the player below.
  if (looping_ && fmt == QLatin1String("wav") && start_seamless_loop(data)) return QString();
  data_ = data;  // the buffer reads from our own copy, which lives as long as the stream
  buffer_ = std::make_unique<QBuffer>(&data_);
  buffer_->open(QIODevice::ReadOnly);
  // The address only names the format for the decoder; nothing is read from it.
  return start(QUrl(QStringLiteral("sound.") + fmt), buffer_.get());
}

QString audio_player::start(const QUrl& url, QIODevice* device) {
  // Set before the player is touched, because `on_status` and `on_error` drop what comes while it
  // is false and an early failure would be lost.
  playing_ = true;
  player_->setLoops(looping_ ? QMediaPlayer::Infinite : 1);
  if (device)
    player_->setSourceDevice(device, url);
  else
    player_->setSource(url);
  player_->play();
  return QString();
}

bool audio_player::start_seamless_loop(const QByteArray& wav) {
  const std::optional<pcm_wav> layout = pcm_wav::parse(wav);
  if (!layout) return false;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull() || !device.isFormatSupported(layout->format)) return false;
  samples_ = new pcm_loop_device(wav.mid(layout->data_offset, layout->data_size),
                                 layout->format.bytesPerFrame(), this);
  sink_ = new QAudioSink(device, layout->format, this);
  sink_->setVolume(volume_);
  connect(sink_, &QAudioSink::stateChanged, this, &audio_player::on_sink_state);
  samples_duration_s_ = layout->duration_s();
  // `playing_` is still false, so `on_sink_state` stays quiet while starting. A sink that fails at
  // once is taken down without a `failed` notice, and `play_buffer` turns to the player.
  sink_->start(samples_);
  if (sink_->error() != QAudio::NoError) {
    stop_seamless_loop();
    return false;
  }
  playing_ = true;
  return true;
}

void audio_player::stop_seamless_loop() {
  if (sink_) {
    // Without the disconnect, stopping could report back to `on_sink_state`. The sink is deleted
    // before `samples_`, which it reads from.
    sink_->disconnect(this);
    sink_->stop();
    delete sink_;
    sink_ = nullptr;
  }
  delete samples_;
  samples_ = nullptr;
  samples_duration_s_ = 0.0;
}

void audio_player::on_sink_state() {
  if (!sink_ || !playing_) return;
  // A sink also goes idle when it is merely short of data, so the end counts only once a single
  // pass has been read out.
  if (sink_->state() == QAudio::IdleState && samples_ && samples_->at_end_of_samples()) {
    playing_ = false;
    stop_seamless_loop();
    emit finished();
  } else if (sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
    playing_ = false;
    stop_seamless_loop();
    emit failed(QStringLiteral("The sound could not be played."));
  }
}

void audio_player::stop() {
  // Cleared before the outputs are stopped, so the state changes this causes give no notice.
  playing_ = false;
  stop_seamless_loop();
  player_->stop();
  player_->setSource(QUrl());
  buffer_.reset();  // only once the player no longer reads it
  data_.clear();
}

void audio_player::set_volume(double volume) {
  if (!std::isfinite(volume)) return;
  // Out-of-range values are clamped (1.5 becomes 1.0); NaN and infinity leave the old volume in
  // place.
  volume_ = qBound(0.0, volume, 1.0);
  output_->setVolume(static_cast<float>(volume_));
  if (sink_) sink_->setVolume(volume_);
}

void audio_player::set_looping(bool on) {
  looping_ = on;
  player_->setLoops(on ? QMediaPlayer::Infinite : 1);
  // Switching looping off lets the current pass run to its end, and `on_sink_state` then emits
  // `finished`. Switching it on does not move a stream from the player to the sink.
  if (samples_) samples_->set_looping(on);
}

double audio_player::position_s() const {
  // The sink counts time over all passes, so the remainder gives the place in the sound: 2.5 s
  // processed of a 2 s loop is 0.5 s.
  if (sink_ && samples_duration_s_ > 0)
    return std::fmod(sink_->processedUSecs() / 1e6, samples_duration_s_);
  return player_->position() / 1000.0;
}

void audio_player::on_status() {
  if (!playing_) return;
  const QMediaPlayer::MediaStatus s = player_->mediaStatus();
  if (s == QMediaPlayer::EndOfMedia && !looping_) {
    // Cleared before the signal, so a slot may start the next sound without its `playing_` being
    // overwritten.
    playing_ = false;
    emit finished();
  } else if (s == QMediaPlayer::InvalidMedia) {
    playing_ = false;
    emit failed(QStringLiteral("The sound could not be played."));
  }
}

void audio_player::on_error() {
  // One bad sound can raise both an error and an InvalidMedia status; whichever comes first clears
  // `playing_`, so `failed` is emitted once.
  if (!playing_ || player_->error() == QMediaPlayer::NoError) return;
  playing_ = false;
  player_->stop();
  emit failed(QStringLiteral("The sound could not be played."));
}

sound_probe audio_player::probe(const QByteArray& data, const QString& format, int timeout_ms) {
  sound_probe out;
  const QString sniffed = media_backend::sniff_audio_format(data.left(16));
  QString fmt = format.toLower();
  if (fmt == QLatin1String("oga")) fmt = QStringLiteral("ogg");
  if (fmt.isEmpty()) fmt = sniffed;
  if (data.isEmpty() || data.size() > MAX_BUFFER_BYTES || !FORMATS.contains(fmt) || sniffed != fmt) {
    out.error = QStringLiteral("The sound is not WAV, MP3 or Ogg Vorbis data.");
    return out;
  }
  media_backend::select_gstreamer();
  QByteArray copy = data;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QMediaPlayer player;  // it only loads; GStreamer needs an output all the same
  QAudioOutput silent;
  silent.setMuted(true);
  player.setAudioOutput(&silent);
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  auto check = [&] {
    const QMediaPlayer::MediaStatus st = player.mediaStatus();
    if (st == QMediaPlayer::InvalidMedia || st == QMediaPlayer::LoadedMedia ||
        st == QMediaPlayer::BufferedMedia || player.error() != QMediaPlayer::NoError)
      loop.quit();
  };
  QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, check);
  QObject::connect(&player, &QMediaPlayer::durationChanged, &loop, check);
  QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, check);
  player.setSourceDevice(&buffer, QUrl(QStringLiteral("sound.") + fmt));
  // A zero or negative timeout becomes 1 ms. If time runs out before the sound is loaded, the
  // result is the "could not be decoded" error.
  limit.start(qMax(1, timeout_ms));
  check();
  if (limit.isActive()) loop.exec();
  const bool loaded = player.mediaStatus() == QMediaPlayer::LoadedMedia ||
                      player.mediaStatus() == QMediaPlayer::BufferedMedia;
  // An MP3 without a length header reports no duration until played: count its frames.
  double seconds = player.duration() / 1000.0;
  // Only tried after the decoder has loaded the data, so a plausible run of frame headers alone
  // does not pass as a sound.
  if (loaded && seconds <= 0 && fmt == QLatin1String("mp3")) seconds = media_backend::mp3_duration_s(data);
  if (player.error() == QMediaPlayer::NoError && loaded && seconds > 0) {
    out.ok = true;
    out.duration_s = seconds;
    out.format = fmt;
  } else {
    out.error = QStringLiteral("The sound could not be decoded.");
  }
  player.setSource(QUrl());
  return out;
}

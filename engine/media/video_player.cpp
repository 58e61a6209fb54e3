/*
 * Decodes with a QMediaPlayer into a QVideoSink and paints the pictures itself. Each valid frame
 * goes through `on_frame` into `frame_`, and `paintEvent` draws that image when Qt next repaints.
 * `playing_` gates frames, end and error notices, so it is cleared before the player is paused or
 * stopped and set before a new source is given.
 */
#include "engine/media/video_player.h"

#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPainter>
#include <QUrl>
#include <QVideoFrame>
#include <QTimer>
#include <QVideoSink>
#include <cmath>

#include "engine/media/media_backend.h"

video_player::video_player(QWidget* parent) : QWidget(parent) {
  media_backend::select_gstreamer();
  player_ = new QMediaPlayer(this);
  output_ = new QAudioOutput(this);
  sink_ = new QVideoSink(this);
  player_->setAudioOutput(output_);
  player_->setVideoSink(sink_);
  connect(sink_, &QVideoSink::videoFrameChanged, this, &video_player::on_frame);
  connect(player_, &QMediaPlayer::mediaStatusChanged, this, &video_player::on_status);
  connect(player_, &QMediaPlayer::errorOccurred, this, [this] {
    if (!playing_ || player_->error() == QMediaPlayer::NoError) return;
    playing_ = false;
    player_->stop();
    emit failed(QStringLiteral("The video could not be played."));
  });
  // Tells Qt not to erase the background, so `paintEvent` has to fill the whole widget each time.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

video_player::~video_player() {
  player_->disconnect(this);
  sink_->disconnect(this);
  player_->stop();
}

QString video_player::play_file(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) return QStringLiteral("The video file could not be found.");
  QFile f(path);
  // Only the Ogg container is checked here; a stream that cannot be decoded is reported later
  // through `failed`.
  if (!f.open(QIODevice::ReadOnly) || !f.read(4).startsWith("OggS"))
    return QStringLiteral("The video is not an Ogg Theora file.");
  // A new file replaces the old one at once.
  playing_ = false;
  player_->stop();
  // With a null image `paintEvent` draws plain black, so the old video's last picture is not shown
  // for the new one.
  frame_ = QImage();
  frames_ = 0;
  playing_ = true;
  player_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
  player_->play();
  return QString();
}

void video_player::stop() {
  playing_ = false;
  // Stopping a stream that is still running waits about a third of a second on the media
  // framework, a visible stall; pausing is at once, and a stop some time later is quick. No
  // picture or end notice gets through meanwhile (`playing_` is already false).
  player_->pause();
  QTimer::singleShot(RELEASE_DELAY_MS, this, [this] {
    // Without this check the delayed release would cut off a video started within the delay. With
    // `this` as context, the timer's call is dropped if the widget is destroyed first.
    if (playing_) return;  // playing again meanwhile
    player_->stop();
    player_->setSource(QUrl());
  });
}

void video_player::set_volume(double volume) {
  if (!std::isfinite(volume)) return;
  volume_ = qBound(0.0, volume, 1.0);
  output_->setVolume(static_cast<float>(volume_));
}

void video_player::on_frame(const QVideoFrame& frame) {
  // Invalid frames are skipped too, so the last real picture stays on show.
  if (!playing_ || !frame.isValid()) return;
  frame_ = frame.toImage();
  ++frames_;
  update();
}

void video_player::on_status() {
  if (!playing_) return;
  const QMediaPlayer::MediaStatus s = player_->mediaStatus();
  if (s == QMediaPlayer::EndOfMedia) {
    // Cleared before the signal, so a slot may call `play_file` without its state being
    // overwritten.
    playing_ = false;
    emit finished();
  } else if (s == QMediaPlayer::InvalidMedia) {
    playing_ = false;
    emit failed(QStringLiteral("The video could not be played."));
  }
}

void video_player::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (frame_.isNull()) return;
  QSize s = frame_.size();
  s.scale(size(), Qt::KeepAspectRatio);
  // Centres the picture: a 1920x1080 frame in an 800x600 widget becomes 800x450 and starts at y =
  // 75.
  const QRect target(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, frame_);
}

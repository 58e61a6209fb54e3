#pragma once
// Plays an Ogg Theora video (with its Vorbis sound, if any) inside the window: the trailer
// and the lesson videos.
//
// The frames are drawn by this widget itself (scaled to fit, keeping their shape, on black),
// so other widgets can lie over it and it works on every platform plugin. `finished` comes when
// the video plays to its end (not after `stop`), `failed` when it cannot be played.
#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;
class QVideoFrame;

class video_player : public QWidget {
  Q_OBJECT

 public:
  explicit video_player(QWidget* parent = nullptr);
  ~video_player() override;

  // Returns "" when playback started, else why not.
  QString play_file(const QString& path);
  // Stops at once (no more pictures, no end notice); the stream is released a moment later.
  void stop();
  static constexpr int RELEASE_DELAY_MS = 300;
  bool is_playing() const { return playing_; }

  void set_volume(double volume);  // linear 0..1
  double volume() const { return volume_; }

  // The frame on show (null before the first), and how many arrived since `play_file`.
  QImage current_frame() const { return frame_; }
  int frames_shown() const { return frames_; }

 signals:
  void finished();
  void failed(const QString& message);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void on_frame(const QVideoFrame& frame);
  void on_status();

  QMediaPlayer* player_ = nullptr;
  QAudioOutput* output_ = nullptr;
  QVideoSink* sink_ = nullptr;
  QImage frame_;
  int frames_ = 0;
  bool playing_ = false;
  double volume_ = 1.0;
};

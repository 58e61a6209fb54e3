#pragma once
// startup_opening: the intro trailer layer of the start-up screen, over the whole screen and
// clipping what overflows.
//
// A black backdrop; a 16:9 frame that covers the screen (the overflow cropped) holding the
// poster (covering the frame) and, above it, the video. The video widget stays hidden until its
// first picture arrives, so the poster shows while the video starts and whenever it cannot be
// played. A row at the top right holds the "Mute" toggle (pressed: -80 dB and "Unmute";
// released: -8 dB and "Mute") and the skip button; a strip along the bottom, which lets the
// mouse through, holds the progress widgets the start-up screen lends it while the trailer
// plays.
//
// Layout (layout_opening): inset = screen height × 0.12, clamped to 64..96; the top row spans
// from 32 to 32 short of the right edge, from the inset down to inset + 56; the bottom strip
// spans the same width, from inset + 56 above the bottom edge to inset above it.
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class video_player;

class startup_opening : public QWidget {
  Q_OBJECT

 public:
  static constexpr double PLAYING_DB = -8.0;
  static constexpr double MUTED_DB = -80.0;

  // `mobile_mode` shortens the skip button's caption to "Skip".
  startup_opening(bool mobile_mode, QWidget* parent = nullptr);

  // Starts the trailer (`video_file` may be empty or broken: the poster stays) over the poster
  // (`poster_file` may be empty: the frame stays black). Returns "" or why the video does not
  // play.
  QString play(const QString& video_file, const QString& poster_file);
  void stop();

  // The places of the top row, the frame and the bottom strip for the current size.
  void layout_opening();
  // The inset of the rows from the top and bottom edges for a screen height.
  static int inset_for(int screen_height);
  // The 16:9 rectangle covering a screen of that size, centred.
  static QRect cover_rect(const QSize& screen);

  QPushButton* skip_button() const { return skip_; }
  video_player* video() const { return video_; }
  QHBoxLayout* bottom_layout() const { return bottom_layout_; }
  QWidget* frame() const { return frame_; }
  QImage poster() const { return poster_; }
  // Linear volume of a level in decibels.
  static double volume_of(double db);

 signals:
  void skip_requested();
  // The video played to its end.
  void ended();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void set_muted(bool muted);

  QWidget* frame_ = nullptr;
  QWidget* poster_view_ = nullptr;
  video_player* video_ = nullptr;
  QWidget* top_row_ = nullptr;
  QPushButton* mute_ = nullptr;
  QPushButton* skip_ = nullptr;
  QWidget* bottom_ = nullptr;
  QHBoxLayout* bottom_layout_ = nullptr;
  QImage poster_;
};

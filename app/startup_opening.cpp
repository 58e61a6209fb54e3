/*
 * Stacks the trailer's poster, video, button row and progress strip, and sizes them by hand from
 * the widget's current size. The constructor builds everything except the poster view, which
 * play() creates before it starts the video. Skipping and the end of the video are only passed on
 * as signals; nothing here closes the layer or calls stop() in response. Each resize runs
 * layout_opening again.
 */
#include "app/startup_opening.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "engine/media/video_player.h"

namespace {

// The poster, scaled to cover its widget (cropped, never stretched).
class cover_image : public QWidget {
 public:
  cover_image(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (image_.isNull()) return;
    QSize s = image_.size();
    // The expanding scale makes the picture at least as large as the widget on both axes, and the
    // draw offset then goes negative on the overflowing one. An 800x600 image in a 960x540 widget
    // becomes 960x720, drawn at y = -90.
    s.scale(size(), Qt::KeepAspectRatioByExpanding);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), image_);
  }

 private:
  QImage image_;
};

}  // namespace

startup_opening::startup_opening(bool mobile_mode, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Opening"));
  // A QWidget subclass does not paint its style sheet background without this attribute. The
  // #Opening selector matches the object name, which keeps the black off the child widgets.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#Opening { background-color: black; }"));

  frame_ = new QWidget(this);
  frame_->setObjectName(QStringLiteral("TrailerFrame"));
  video_ = new video_player(frame_);
  video_->setObjectName(QStringLiteral("Trailer"));
  video_->setAttribute(Qt::WA_TransparentForMouseEvents);
  video_->hide();
  connect(video_, &video_player::finished, this, &startup_opening::ended);
  // A failure does not emit ended(), so the layer stays up with the poster showing until its owner
  // acts.
  connect(video_, &video_player::failed, this, [this] { video_->hide(); });

  top_row_ = new QWidget(this);
  top_row_->setObjectName(QStringLiteral("OpeningControls"));
  auto* row = new QHBoxLayout(top_row_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  row->addStretch(1);
  mute_ = new QPushButton(QStringLiteral("Mute"), top_row_);
  mute_->setObjectName(QStringLiteral("MuteTrailer"));
  mute_->setCheckable(true);
  mute_->setMinimumHeight(56);
  connect(mute_, &QPushButton::toggled, this, &startup_opening::set_muted);
  row->addWidget(mute_);
  skip_ = new QPushButton(mobile_mode ? QStringLiteral("Skip") : QStringLiteral("Skip [Esc / Space]"),
                          top_row_);
  skip_->setObjectName(QStringLiteral("SkipTrailer"));
  skip_->setMinimumSize(150, 56);
  connect(skip_, &QPushButton::clicked, this, &startup_opening::skip_requested);
  row->addWidget(skip_);

  bottom_ = new QWidget(this);
  bottom_->setObjectName(QStringLiteral("OpeningProgress"));
  bottom_->setAttribute(Qt::WA_TransparentForMouseEvents);
  bottom_layout_ = new QHBoxLayout(bottom_);
  bottom_layout_->setContentsMargins(0, 0, 0, 0);
  bottom_layout_->setSpacing(12);
}

// Amplitude ratio, hence the divisor 20: -8 dB gives about 0.398 and -80 dB gives 0.0001, which is
// close to silence but not zero.
double startup_opening::volume_of(double db) {
  return std::pow(10.0, db / 20.0);
}

QString startup_opening::play(const QString& video_file, const QString& poster_file) {
  if (!poster_file.isEmpty()) poster_.load(poster_file);
  // Replaces the view of an earlier play(); on the first call the pointer is null and the delete
  // does nothing.
  delete poster_view_;
  poster_view_ = new cover_image(poster_, frame_);
  poster_view_->setObjectName(QStringLiteral("TrailerPoster"));
  poster_view_->setGeometry(frame_->rect());
  poster_view_->show();
  // The poster view was just created and so lies on top of its siblings; without this it would
  // cover the video.
  video_->raise();
  // toggled fires only on a change, so the volume that matches the button has to be applied here
  // for the first play.
  set_muted(mute_->isChecked());
  QString problem = video_file.isEmpty() ? QStringLiteral("The video file could not be found.")
                                         : video_->play_file(video_file);
  // The first picture shows the video (see the frame step of the start-up screen); until then,
  // and when it never comes, the poster stays.
  video_->hide();
  return problem;
}

void startup_opening::stop() {
  video_->stop();
}

void startup_opening::set_muted(bool muted) {
  video_->set_volume(volume_of(muted ? MUTED_DB : PLAYING_DB));
  mute_->setText(muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
}

int startup_opening::inset_for(int screen_height) {
  // A height of 600 gives 72; 400 would give 48 and is raised to 64; 1080 would give 130 and is
  // cut to 96.
  return std::clamp(int(std::lround(screen_height * 0.12)), 64, 96);
}

QRect startup_opening::cover_rect(const QSize& screen) {
  const int w = std::max(1, screen.width());
  const int h = std::max(1, screen.height());
  int fw = w;
  int fh = int(std::ceil(w * 9.0 / 16.0));
  // Full width is tried first, then full height if that leaves a gap. For 1000x700 the width gives
  // a height of 563, too short, so the frame becomes 1245x700 at x = -122. Rounding up avoids an
  // uncovered pixel row at the edge.
  if (fh < h) {
    fh = h;
    fw = int(std::ceil(h * 16.0 / 9.0));
  }
  return QRect((w - fw) / 2, (h - fh) / 2, fw, fh);
}

void startup_opening::layout_opening() {
  const int w = width();
  const int h = height();
  const int inset = inset_for(h);
  frame_->setGeometry(cover_rect(size()));
  // A resize can arrive before play() has created the poster view. Both children use the frame's
  // own coordinates, so they take its rect and not its geometry.
  if (poster_view_) poster_view_->setGeometry(frame_->rect());
  video_->setGeometry(frame_->rect());
  const int row_width = std::max(1, w - 64);
  top_row_->setGeometry(32, inset, row_width, 56);
  bottom_->setGeometry(32, h - inset - 56, row_width, 56);
}

void startup_opening::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layout_opening();
}

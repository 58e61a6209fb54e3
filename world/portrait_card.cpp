/*
 * Shows a portrait above a caption inside a toggle button. The layout holds just the title at the
 * bottom, and painting reads the title's current geometry to find the room left for the picture,
 * so both adapt when the card is resized. The image is fetched through load_portrait, from the
 * first show or from an earlier explicit call.
 */
#include "world/portrait_card.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <QVBoxLayout>

#include "engine/render/decoded_assets.h"

portrait_card::portrait_card(const QString& portrait_path, const QString& title, QWidget* parent)
    : QPushButton(parent), path_(portrait_path) {
  setCheckable(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
  column->setSpacing(2);
  column->addStretch(1);  // the picture is painted into the room above the title
  title_ = new QLabel(title, this);
  title_->setObjectName(QStringLiteral("CardTitle"));
  title_->setTextFormat(Qt::PlainText);
  title_->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  title_->setMinimumHeight(TITLE_MIN_HEIGHT);
  title_->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(title_);
}

void portrait_card::set_title_font_size(int size) {
  title_size_ = std::max(MIN_TITLE_FONT, size);
  fit_title();
}

void portrait_card::fit_title() {
  // A card 120 wide leaves 120 - 8 - 4 = 108 pixels for a word. The floor of 1 keeps the room
  // positive on a card narrower than its margins.
  const int room = std::max(1, width() - 2 * MARGIN - 4);
  const QStringList words = title_->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QFont f = title_->font();
  int size = title_size_;
  for (; size > MIN_TITLE_FONT; --size) {
    f.setPixelSize(size);
    const QFontMetrics metrics(f);
    int widest = 0;
    for (const QString& w : words) widest = std::max(widest, metrics.horizontalAdvance(w));
    if (widest <= room) break;
  }
  f.setPixelSize(size);
  // Setting the font only when it differs spares the label a needless new layout on each resize.
  if (title_->font() != f) title_->setFont(f);
}

void portrait_card::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  fit_title();
}

void portrait_card::load_portrait() {
  if (loaded_) return;
  // Set before decoding, so a picture that fails to load is not tried again on every show.
  loaded_ = true;
  image_ = decoded_assets::image(path_);
  update();
}

QSize portrait_card::sizeHint() const {
  return {120, 150};
}

QSize portrait_card::minimumSizeHint() const {
  return {64, TITLE_MIN_HEIGHT + 2 * MARGIN + 24};
}

void portrait_card::showEvent(QShowEvent* event) {
  QPushButton::showEvent(event);
  load_portrait();
}

QRect portrait_card::picture_rect() const {
  const int top = MARGIN;
  const int bottom = title_->geometry().top() - 2;
  return QRect(MARGIN, top, width() - 2 * MARGIN, std::max(0, bottom - top));
}

void portrait_card::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);  // the button's own frame, pressed or not
  if (image_.isNull()) return;
  const QRect room = picture_rect();
  if (room.width() < 2 || room.height() < 2) return;
  QSize s = image_.size();
  // An image of 400 x 800 in a room of 112 x 100 becomes 50 x 100 and starts 31 pixels from the
  // room's left edge.
  s.scale(room.size(), Qt::KeepAspectRatio);
  const QRect target(room.x() + (room.width() - s.width()) / 2,
                     room.y() + (room.height() - s.height()) / 2, s.width(), s.height());
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, image_);
}

/*
 * Keeps a label's text and style and paints them into an image on demand. Setters store a value,
 * clamped where it has a range, and call touch() for a fresh version; image() lays out and paints
 * again only when that differs from the version it last drew. Pixel and world sizes come from that
 * image, so asking for them can trigger the layout, while local_bounds() works from the text's
 * length alone.
 */
#include "engine/render/label3d.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
std::atomic<uint64_t> next_label_version{1};
constexpr int MAX_IMAGE_SIDE = 4096;
} // namespace

label3d::label3d(const QString& text, node3d* parent) : visual_instance3d(QString(), parent) {
  set_text(text);
  cast_shadow = false;
}

void label3d::touch() { version_ = ++next_label_version; }
void label3d::set_text(const QString& value) {
  // Setting the same text again keeps the version, so it costs no redraw.
  if (value == text_) return;
  text_ = value;
  touch();
}
void label3d::set_font_family(const QString& value) {
  font_family_ = value;
  touch();
}
void label3d::set_font_size(int value) {
  font_size_ = std::clamp(value, 1, 512);
  touch();
}
void label3d::set_outline_size(int value) {
  outline_size_ = std::clamp(value, 0, 128);
  touch();
}
void label3d::set_colour(const QColor& value) {
  colour_ = value;
  touch();
}
void label3d::set_outline_colour(const QColor& value) {
  outline_colour_ = value;
  touch();
}
void label3d::set_width(int value) {
  width_ = std::max(0, value);
  touch();
}
void label3d::set_alignment(alignment value) {
  alignment_ = value;
  touch();
}
void label3d::set_bold(bool value) {
  bold_ = value;
  touch();
}

const QImage& label3d::image() const {
  if (image_version_ == version_) return image_;
  // Recorded before the early return below, so the null image of an empty text counts as current
  // too.
  image_version_ = version_;
  image_ = QImage();
  if (text_.isEmpty()) return image_;

  QFont font(font_family_);
  font.setPixelSize(font_size_);
  font.setBold(bold_);
  font.setStyleStrategy(QFont::PreferAntialias);
  const QFontMetricsF fm(font);
  const qreal wrap = width_ > 0 ? qreal(width_) : 1e9;

  // Lay out every paragraph ("\n") with wrapping, as plain text.
  struct line_info {
    QString text;
    qreal width;
  };
  std::vector<line_info> lines;
  QString plain = text_;
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (const QString& para : plain.split('\n')) {
    if (para.isEmpty()) {
      lines.push_back({QString(), 0});
      continue;
    }
    QTextLayout layout(para, font);
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
      l.setLineWidth(wrap);
      // Trimming drops the space left at a wrap, which would otherwise widen the line and shift
      // centred or right-aligned text.
      const QString piece = para.mid(l.textStart(), l.textLength()).trimmed();
      lines.push_back({piece, fm.horizontalAdvance(piece)});
    }
    layout.endLayout();
  }
  const qreal line_h = fm.height();
  qreal max_w = 0;
  for (const auto& l : lines) max_w = std::max(max_w, l.width);
  // The outline reaches outline_size_ pixels beyond the glyphs, and 2 more leave room for smoothed
  // edges. With outline 12 and a widest line of 100.3, pad is 14 and the image is 101 + 28 = 129
  // wide.
  const int pad = outline_size_ + 2;
  const int w = std::min(MAX_IMAGE_SIDE, int(std::ceil(max_w)) + 2 * pad);
  const int h = std::min(MAX_IMAGE_SIDE, int(std::ceil(line_h * lines.size())) + 2 * pad);
  image_ = QImage(std::max(1, w), std::max(1, h), QImage::Format_RGBA8888_Premultiplied);
  image_.fill(Qt::transparent);

  QPainterPath path;
  for (size_t i = 0; i < lines.size(); ++i) {
    qreal x = pad;
    if (alignment_ == alignment::centre) x = pad + (max_w - lines[i].width) * 0.5;
    if (alignment_ == alignment::right) x = pad + (max_w - lines[i].width);
    path.addText(QPointF(x, pad + fm.ascent() + line_h * qreal(i)), font, lines[i].text);
  }
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing);
  if (outline_size_ > 0 && outline_colour_.alpha() > 0) {
    // A stroke is centred on the path, so it needs twice the width; the fill painted afterwards
    // covers its inner half.
    QPen pen(outline_colour_, outline_size_ * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.strokePath(path, pen);
  }
  p.fillPath(path, colour_);
  p.end();
  return image_;
}

QSizeF label3d::world_size() const {
  const QSize s = image_size();
  return QSizeF(s.width() * pixel_size, s.height() * pixel_size);
}

aabb label3d::local_bounds() const {
  aabb b;
  if (text_.isEmpty()) return b;
  // Without laying out (which needs fonts), bound generously by the text's length.
  const float guess = float(font_size_ + 2 * outline_size_) *
                      float(std::max<qsizetype>(1, text_.size())) * pixel_size;
  // A billboard can turn any way, so the box reaches equally far along each axis. Five characters
  // at the default sizes give (32 + 24) * 5 * 0.005 = 1.4 metres.
  b.expand(QVector3D(-guess, -guess, -guess));
  b.expand(QVector3D(guess, guess, guess));
  return b;
}

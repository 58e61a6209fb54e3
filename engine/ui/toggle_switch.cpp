/*
 * Lays out and paints a check box as a wrapped label beside a sliding track. text_rect() gives the
 * label's width to both heightForWidth() and paintEvent(), so the measured height matches the
 * lines drawn. The checked state comes from QCheckBox; only size, hit area and painting are
 * replaced.
 */
#include "engine/ui/toggle_switch.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int PAD = 6;  // room around the text and the switch
constexpr int FLAGS = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
}  // namespace

toggle_switch::toggle_switch(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
  setCursor(Qt::PointingHandCursor);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Without this flag a layout would not ask heightForWidth(), and a wrapped label could be cut
  // off.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QRect toggle_switch::text_rect(int width) const {
  // A width of 200 leaves 128 for the label. The large height is only room to measure in, and at
  // least one pixel of width remains however narrow the widget is.
  return QRect(PAD, 0, std::max(1, width - TRACK_WIDTH - GAP - 2 * PAD), 10000);
}

int toggle_switch::heightForWidth(int width) const {
  const QFontMetrics fm(font());
  const QRect r = fm.boundingRect(text_rect(width), FLAGS, text());
  return std::max({r.height() + 2 * PAD, TRACK_HEIGHT + 2 * PAD, minimumHeight()});
}

QSize toggle_switch::sizeHint() const {
  const QFontMetrics fm(font());
  const int w = fm.horizontalAdvance(text()) + TRACK_WIDTH + GAP + 2 * PAD;
  return QSize(w, heightForWidth(w));
}

QSize toggle_switch::minimumSizeHint() const {
  return QSize(TRACK_WIDTH + GAP + 2 * PAD + 60, TRACK_HEIGHT + 2 * PAD);
}

// The whole widget toggles, since the style's own check box area does not match the switch drawn
// here.
bool toggle_switch::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void toggle_switch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPalette& pal = palette();
  const bool on = isChecked();
  const bool enabled = isEnabled();

  p.setPen(pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.setFont(font());
  QRect tr = text_rect(width());
  // The measuring height gives way to the real one, or the label would be centred far below the
  // widget.
  tr.setHeight(height());
  p.drawText(tr, FLAGS, text());

  const QRectF track(width() - PAD - TRACK_WIDTH, (height() - TRACK_HEIGHT) / 2.0, TRACK_WIDTH,
                     TRACK_HEIGHT);
  QColor fill = on ? on_colour_ : off_colour_;
  if (!enabled) fill.setAlphaF(0.45f);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(track, TRACK_HEIGHT / 2.0, TRACK_HEIGHT / 2.0);
  const double knob = TRACK_HEIGHT - 6;
  // At a width of 200 the track runs from 146 to 194 and the knob is 20 wide, so it starts at 171
  // when on and at 149 when off.
  const double x = on ? track.right() - 3 - knob : track.left() + 3;
  QColor knob_colour = knob_colour_;
  if (!enabled) knob_colour.setAlphaF(0.6f);
  p.setBrush(knob_colour);
  p.drawEllipse(QRectF(x, track.top() + 3, knob, knob));
  if (hasFocus()) {
    p.setPen(QPen(on_colour_, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(track.adjusted(-3, -3, 3, 3), TRACK_HEIGHT / 2.0 + 3, TRACK_HEIGHT / 2.0 + 3);
  }
}

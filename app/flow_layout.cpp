/*
 * Lays items out in wrapping lines, with arrange() doing both the measuring and the placing.
 * heightForWidth() runs it without moving anything and setGeometry() runs it again to apply, so
 * for the same width the reported height matches the lines placed. Empty items stay in the list
 * but take neither room nor gap.
 */
#include "app/flow_layout.h"

#include <QWidget>
#include <algorithm>

flow_layout::flow_layout(QWidget* parent, int spacing) : QLayout(parent) {
  setSpacing(spacing);
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; takeAt(0) returns null once the list is empty, which ends the loop.
flow_layout::~flow_layout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void flow_layout::addItem(QLayoutItem* item) {
  items_.append(item);
}

int flow_layout::count() const {
  return int(items_.size());
}

QLayoutItem* flow_layout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* flow_layout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations flow_layout::expandingDirections() const {
  return {};
}

bool flow_layout::hasHeightForWidth() const {
  return true;
}

int flow_layout::heightForWidth(int width) const {
  return arrange(QRect(0, 0, width, 0), false);
}

// The widest item sets the minimum width, since a line can shrink to a single item.
QSize flow_layout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_) {
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  }
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize flow_layout::sizeHint() const {
  // One line holding everything: the widest the row wants to be.
  int width = 0;
  int height = 0;
  int shown = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    width += hint.width() + (shown > 0 ? spacing() : 0);
    height = std::max(height, hint.height());
    ++shown;
  }
  const QMargins m = contentsMargins();
  return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void flow_layout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int flow_layout::arrange(const QRect& rect, bool apply) const {
  const QMargins m = contentsMargins();
  const QRect area = rect.marginsRemoved(m);
  const int gap = std::max(0, spacing());
  // Break into lines first, then place each item centred in its line's height.
  struct placed {
    QLayoutItem* item;
    QSize hint;
    int x;
  };
  QList<QList<placed>> lines(1);
  QList<int> heights(1, 0);
  int x = area.x();
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;  // hidden widgets take no room
    const QSize hint = item->sizeHint();
    // right() is one less than x plus width, hence the + 1: in a width of 100 with gap 8, two
    // items of 46 end exactly at 100 and share a line, while a second of 47 wraps. The first test
    // keeps an over-wide item from leaving an empty line before it.
    if (x > area.x() && x + hint.width() > area.right() + 1) {
      lines.append(QList<placed>());
      heights.append(0);
      x = area.x();
    }
    lines.last().append({item, hint, x});
    heights.last() = std::max(heights.last(), hint.height());
    x += hint.width() + gap;
  }
  int y = area.y();
  for (int i = 0; i < lines.size(); ++i) {
    if (apply) {
      for (const placed& p : lines[i])
        p.item->setGeometry(QRect(QPoint(p.x, y + (heights[i] - p.hint.height()) / 2), p.hint));
    }
    y += heights[i] + (i + 1 < lines.size() ? gap : 0);
  }
  // y already counts the top margin, so only the bottom one is added.
  return y - rect.y() + m.bottom();
}

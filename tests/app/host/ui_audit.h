#pragma once
// Readability checks over any widget tree, whatever its widgets are: each returns one sentence
// per fault found (empty when the tree is sound), naming the widget by its class and text.
//
//   fits(container, area, vertical)  no visible widget under `container` reaches outside `area`
//                                    (container coordinates; `vertical` false: only sideways);
//                                    what scrolls must fit its scrolling area's width
//   uncut(root)                      every visible text widget is given the size its text needs
//   themed(root)                     text in the theme's colours, lists on a dark ground
//   legible(root, minimum)           every visible text widget's font at least `minimum` px
//   dark_grounds(image, root, host)  in a picture of `host`, the ground under each visible text
//                                    widget of `root` is dark (light text must not sit on light)
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

#include "app/ui_theme.h"

namespace ui_audit {

inline QString describe(const QWidget* w) {
  QString text;
  if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  else if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  else if (auto* c = qobject_cast<const QComboBox*>(w)) text = c->currentText();
  else if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) text = s->text();
  text.replace('\n', ' ');
  if (text.size() > 40) text = text.left(40) + "…";
  const QString name = w->objectName().isEmpty() ? QString() : "#" + w->objectName();
  return QString("%1%2 \"%3\"").arg(w->metaObject()->className(), name, text);
}

// Visible widgets under `root` (not `root`), depth first.
inline QList<QWidget*> visible_under(QWidget* root) {
  QList<QWidget*> out;
  if (!root) return out;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (w->isVisibleTo(root) && !w->isWindow()) out << w;
  }
  return out;
}

inline bool shows_text(const QWidget* w) {
  return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

// A picture-only label (the brand logo) or an empty one shows no text.
inline bool has_text(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return !l->text().isEmpty();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return !b->text().isEmpty();
  return shows_text(w);
}

// The viewport of the nearest scrolling area that `w` scrolls in, below `container`.
inline QWidget* scrolling_viewport(QWidget* w, QWidget* container) {
  for (QWidget* p = w->parentWidget(); p && p != container; p = p->parentWidget())
    if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
      return p;
  return nullptr;
}

inline QStringList fits(QWidget* container, const QRect& area, bool vertical) {
  QStringList faults;
  for (QWidget* w : visible_under(container)) {
    // What scrolls must fit its viewport sideways; it may run on below and above it.
    QWidget* frame = scrolling_viewport(w, container);
    QWidget* place = frame ? frame : container;
    const QRect bounds = frame ? frame->rect() : area;
    const QRect r(w->mapTo(place, QPoint(0, 0)), w->size());
    const bool sideways = r.left() < bounds.left() || r.right() > bounds.right();
    const bool up_down =
        vertical && !frame && (r.top() < bounds.top() || r.bottom() > bounds.bottom());
    if (sideways || up_down)
      faults << QString("%1 at x %2..%3, y %4..%5 leaves its area x %6..%7, y %8..%9")
                    .arg(describe(w))
                    .arg(r.left())
                    .arg(r.right())
                    .arg(r.top())
                    .arg(r.bottom())
                    .arg(bounds.left())
                    .arg(bounds.right())
                    .arg(bounds.top())
                    .arg(bounds.bottom());
  }
  return faults;
}

// The width a drop-down list needs to show its longest item whole.
inline int combo_needed_width(const QComboBox* c) {
  int widest = 0;
  for (int i = 0; i < c->count(); ++i)
    widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = c->isEditable();
  return c->style()
      ->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(widest, c->fontMetrics().height()), c)
      .width();
}

inline QStringList uncut(QWidget* root) {
  QStringList faults;
  for (QWidget* w : visible_under(root)) {
    if (!has_text(w)) continue;
    const QSize have = w->size();
    QSize need;
    if (auto* l = qobject_cast<QLabel*>(w)) {
      need = l->wordWrap() ? QSize(l->minimumSizeHint().width(), l->heightForWidth(have.width()))
                           : l->sizeHint();
    } else if (w->hasHeightForWidth()) {
      need = QSize(w->minimumSizeHint().width(), w->heightForWidth(have.width()));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      need = QSize(combo_needed_width(c), c->minimumSizeHint().height());
    } else if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w)) {
      need = w->minimumSizeHint();
    } else if (qobject_cast<QAbstractButton*>(w)) {
      need = w->sizeHint();
    } else {
      continue;
    }
    if (have.width() + 1 < need.width() || have.height() + 1 < need.height())
      faults << QString("%1 is %2 x %3 but needs %4 x %5")
                    .arg(describe(w))
                    .arg(have.width())
                    .arg(have.height())
                    .arg(need.width())
                    .arg(need.height());
  }
  return faults;
}

inline double luminance(const QColor& c) {
  return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

inline QStringList themed(QWidget* root) {
  QStringList faults;
  const QList<QRgb> THEME_TEXT = {ui_theme::PAPER, ui_theme::MUTED, ui_theme::TEAL, ui_theme::AMBER};
  auto check = [&](QWidget* w) {
    const QPalette::ColorGroup group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor fg = w->palette().color(group, w->foregroundRole());
    const QColor text = w->palette().color(group, QPalette::Text);
    const bool field = qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w) ||
                       qobject_cast<QAbstractItemView*>(w) || qobject_cast<QComboBox*>(w);
    const QColor shown = field ? text : fg;
    if (!THEME_TEXT.contains(shown.rgb()))
      faults << QString("%1 draws its text in %2, not a theme colour").arg(describe(w), shown.name());
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
      const QColor ground = view->palette().color(group, QPalette::Base);
      if (luminance(ground) > 0.25)
        faults << QString("%1 lists on a light ground %2").arg(describe(w), ground.name());
    }
  };
  for (QWidget* w : visible_under(root))
    if (shows_text(w) && has_text(w)) check(w);
  // The open list of a drop-down is a window of its own: checked whether shown or not.
  for (QComboBox* c : root->findChildren<QComboBox*>())
    if (c->isVisibleTo(root)) check(c->view());
  return faults;
}

inline QStringList legible(QWidget* root, int minimum) {
  QStringList faults;
  auto check = [&](QWidget* w) {
    const int px = QFontInfo(w->font()).pixelSize();
    if (px < minimum) faults << QString("%1 uses %2 px text, under %3").arg(describe(w)).arg(px).arg(minimum);
  };
  for (QWidget* w : visible_under(root))
    if (shows_text(w) && has_text(w)) check(w);
  for (QComboBox* c : root->findChildren<QComboBox*>())
    if (c->isVisibleTo(root)) check(c->view());
  return faults;
}

// The most common colour (in steps of 16 per channel) inside `r` of `image`.
inline QColor dominant(const QImage& image, const QRect& r) {
  QHash<QRgb, int> counts;
  const QRect area = r.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); y += 2)
    for (int x = area.left(); x <= area.right(); x += 2) {
      const QRgb p = image.pixel(x, y);
      ++counts[qRgb(qRed(p) & 0xf0, qGreen(p) & 0xf0, qBlue(p) & 0xf0)];
    }
  QRgb best = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) most = it.value(), best = it.key();
  return QColor(best);
}

inline QStringList dark_grounds(const QImage& image, QWidget* root, QWidget* host) {
  QStringList faults;
  for (QWidget* w : visible_under(root)) {
    if (!shows_text(w) || !has_text(w) || w->width() < 4 || w->height() < 4) continue;
    // Only what shows: a widget scrolled out of its panel is not on the picture.
    const QRect seen = w->visibleRegion().boundingRect();
    if (seen.width() < 4 || seen.height() < 4) continue;
    const QRect r(w->mapTo(host, seen.topLeft()), seen.size());
    const QColor ground = dominant(image, r);
    if (luminance(ground) > 0.35)
      faults << QString("%1 sits on a light ground %2").arg(describe(w), ground.name());
  }
  return faults;
}

}  // namespace ui_audit

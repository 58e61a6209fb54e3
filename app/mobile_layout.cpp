#include "app/mobile_layout.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "app/header_bar.h"
#include "app/navigation_menu.h"
#include "app/side_panel.h"
#include "app/telemetry_box.h"
#include "app/toast_bar.h"
#include "app/touch_layer.h"
#include "app/world_app.h"

const QString mobile_layout::HUB_HINT = QStringLiteral("Move pad · swipe to look · tap objects");
const QString mobile_layout::STUDIO_HINT = QStringLiteral("Swipe to orbit · scroll controls");

namespace {

constexpr int MENU_ICON = 22;
constexpr int GAP = 8;
constexpr int WIDEN_STEP = 24;

}  // namespace

int mobile_layout::stretch_factor(const QSize& canvas) {
  const int longer = std::max(canvas.width(), canvas.height());
  return std::max(1, int(std::ceil(double(longer) / STRETCH_STEP)));
}

mobile_layout::plan mobile_layout::for_canvas(const QSize& canvas, bool portrait, bool hub) {
  const int w = canvas.width();
  const int h = canvas.height();
  plan p;
  p.portrait = portrait;
  p.header = QRect(QPoint(EDGE, EDGE), QPoint(w - EDGE - 1, 108 - 1));
  p.pad = QRect(20, h - 180, 160, 160);
  p.transport_top = 104;
  if (portrait)
    p.sidebar = QRect(QPoint(EDGE, int(std::lround(h - 0.42 * h))), QPoint(w - EDGE - 1, h - 80 - 1));
  else
    p.sidebar = QRect(QPoint(w - 430, 194), QPoint(w - EDGE - 1, h - 80 - 1));
  const int telemetry_top = portrait ? 198 : 194;
  const int telemetry_bottom = portrait ? int(std::lround(0.56 * h)) : h - 90;
  p.telemetry = QRect(QPoint(EDGE, telemetry_top), QPoint(270 - 1, telemetry_bottom - 1));
  p.actions = QRect(QPoint(w - 260, h - 172), QPoint(w - 20 - 1, h - 20 - 1));
  p.menu = QRect(w - EDGE - MENU_WIDTH, EDGE, MENU_WIDTH, TOP_BUTTON_HEIGHT);
  p.back = QRect(EDGE, EDGE, BACK_WIDTH, TOP_BUTTON_HEIGHT);
  if (!hub)
    p.bottom_band = QRect(QPoint(EDGE, 0), QPoint(w - EDGE - 1, h - 1));
  else if (portrait)
    p.bottom_band = QRect(QPoint(EDGE, 0), QPoint(w - EDGE - 1, p.pad.top() - GAP - 1));
  else
    p.bottom_band = QRect(QPoint(p.pad.right() + 1 + EDGE, 0), QPoint(p.actions.left() - EDGE - 1, h - 1));
  return p;
}

void mobile_layout::place(world_app& app) {
  const touch_canvas c = app.canvas();
  const plan p = for_canvas(c.size, app.width() < app.height(), app.activity == "hub");

  if (app.mobile_top) app.mobile_top->setGeometry(c.to_window(p.header));
  // The top corners' buttons, and their lettering, scale with the canvas.
  const int text_px = std::max(1, c.to_window(world_app::MIN_TOUCH_TEXT_SIZE));
  for (QPushButton* b : std::initializer_list<QPushButton*>{app.mobile_menu, app.mobile_back}) {
    if (!b) continue;
    b->setMinimumHeight(c.to_window(TOP_BUTTON_HEIGHT));
    QFont f = b->font();
    f.setPixelSize(text_px);
    b->setFont(f);
  }
  if (app.mobile_menu) {
    app.mobile_menu->setGeometry(c.to_window(p.menu));
    app.mobile_menu->setIconSize(QSize(c.to_window(MENU_ICON), c.to_window(MENU_ICON)));
  }
  if (app.mobile_back) app.mobile_back->setGeometry(c.to_window(p.back));

  if (auto* layer = qobject_cast<touch_layer*>(app.touch_controls.data())) {
    layer->setGeometry(app.rect());
    layer->place(c, p.pad, p.actions);
  }

  if (app.transport) {
    const QRect row = c.to_window(QRect(EDGE, p.transport_top, c.size.width() - 2 * EDGE, 1));
    const int height = app.transport->layout()->heightForWidth(row.width());
    app.transport->setGeometry(row.x(), row.y(), row.width(), std::max(0, height));
  }
  QRect band(0, app.height(), app.width(), 0);  // no bar: nothing at the bottom edge
  if (app.mobile_bottom && app.toast) {
    band = c.to_window(p.bottom_band);
    QFont f = app.toast->font();
    f.setPixelSize(text_px);
    app.toast->setFont(f);
    // One line where it fits; a longer text wraps and the bar grows upward.
    app.toast->setWordWrap(true);
    int height = app.mobile_bottom->heightForWidth(band.width());
    if (height <= 0) height = app.mobile_bottom->sizeHint().height();
    band.setTop(band.bottom() + 1 - height);
    app.mobile_bottom->setGeometry(band);
  }
  // The side panel scrolls its column; it ends above the bottom bar when the bar grew.
  QRect side = c.to_window(p.sidebar);
  if (side.bottom() >= band.top()) side.setBottom(band.top() - c.to_window(GAP) - 1);
  if (app.sidebar) app.sidebar->setGeometry(side);
  if (app.telemetry) {
    // The readout box shows every reading: it is as high as they need, grows downward past its
    // planned bottom when they need more (down to the side panel in portrait, the bottom bar in
    // landscape) and, only as far as that is not enough, widens toward the side panel.
    // Its text has a fixed pixel size (at least 18 px), so on a window smaller than the canvas
    // the box keeps the width it has on the 960 x 540 canvas.
    QRect box = c.to_window(p.telemetry);
    box.setWidth(std::max(box.width(), p.telemetry.width()));
    const int gap = c.to_window(GAP);
    const int lowest = (p.portrait ? side.top() : band.top()) - gap;
    const int widest = (p.portrait ? app.width() - c.to_window(EDGE) : side.left() - gap) - box.left();
    const int room = std::max(1, lowest - box.top());
    int needed = app.telemetry->height_for(box.width());
    const int step = std::max(1, c.to_window(WIDEN_STEP));
    while (needed > room && box.width() < widest) {
      box.setWidth(std::min(widest, box.width() + step));
      needed = app.telemetry->height_for(box.width());
    }
    box.setHeight(std::min(needed, room));
    app.telemetry->setGeometry(box);
  }
}

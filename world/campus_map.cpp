/*
 * Draws the grounds and turns presses on them into place ids. project() is the one mapping from
 * world to widget pixels, shared by the blocks, the path, the dots and the hit test, so what is
 * drawn and what can be pressed stay aligned after a resize. Mouse presses and ended touches meet
 * in choose_at(), which emits the signal. Painting runs from back to front, so later items cover
 * earlier ones.
 */
#include "world/campus_map.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTouchEvent>
#include <cmath>

#include "app/ui_theme.h"

namespace {

// Colours of the drawing (RGB).
constexpr QRgb PANEL_FILL = 0xff102532;
constexpr QRgb PANEL_EDGE = 0xff31516d;
constexpr QRgb MOUNTAIN = 0xff355842;
constexpr QRgb CAMPUS = 0xff294735;
constexpr QRgb MUSEUM = 0xff31516d;
constexpr QRgb PATH = 0xffbd9b64;
constexpr QRgb BRIDGE = 0xff9eb8ba;
constexpr QRgb AREA_TEXT = 0xffc9d9cc;
constexpr QRgb DOT = 0xffefc477;
constexpr QRgb DOT_CORE = 0xff102532;
constexpr QRgb PLACE_TEXT = 0xffe7f5ff;
constexpr QRgb PLAYER = 0xff63e4ff;

// The blocks, as two opposite world (x, z) corners each, and the path's three stretches along
// x = 0 (z from, z to).
struct block {
  QPointF a, b;
  QRgb colour;
};
const block BLOCKS[] = {{{-22, 112}, {22, 76}, MOUNTAIN},
                        {{-22, 46}, {22, 13}, CAMPUS},
                        {{-11, 12}, {11, -24}, MUSEUM}};
struct stretch {
  double z_from, z_to;
  QRgb colour;
};
const stretch PATHS[] = {{12, 46, PATH}, {46, 76, BRIDGE}, {76, 110, PATH}};

// The bridge's name follows world z as the widget's height changes, while its x and the mountain's
// whole position are fixed pixels.
constexpr double BRIDGE_LABEL_Z = 59.0;
const QPointF MOUNTAIN_LABEL(32, 44);
constexpr double BRIDGE_LABEL_X = 32.0;

}  // namespace

campus_map::campus_map(QWidget* parent) : QWidget(parent) {
  setObjectName("CampusMap");
  // Without this attribute Qt sends the widget no touch events, and the touch cases in event()
  // would not run.
  setAttribute(Qt::WA_AcceptTouchEvents);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
}

// Larger z is higher up. On a 448 x 328 widget the inner area is 400 x 280, so world (0, 12) lands
// at x 24 + 0.5 * 400 = 224 and y 24 + 102 / 140 * 280 = 228.
QPointF campus_map::project(const QPointF& world_xz, const QSizeF& size) {
  return {MARGIN + (world_xz.x() - WORLD_X_MIN) / WORLD_X_SPAN * (size.width() - 2 * MARGIN),
          MARGIN + (WORLD_Z_TOP - world_xz.y()) / WORLD_Z_SPAN * (size.height() - 2 * MARGIN)};
}

QPointF campus_map::dot_of(const travel_place& place) const {
  return project(place.map_point(), QSizeF(size()));
}

QString campus_map::place_at(const QPointF& at) const {
  QString best;
  // Starting from the radius lets one comparison do both jobs: a dot exactly 22 pixels away is
  // already too far.
  double best_distance = PICK_RADIUS;
  for (const travel_place& place : places) {
    const QPointF d = dot_of(place) - at;
    const double distance = std::hypot(d.x(), d.y());
    // Strictly nearer than the best so far: on a tie the earlier place stays chosen.
    if (distance < best_distance) {
      best_distance = distance;
      best = place.id;
    }
  }
  return best;
}

bool campus_map::label_on_right(const travel_place& place) const {
  if (place.id == QLatin1String("museum")) return false;
  if (place.id == QLatin1String("rooftop")) return true;
  // A place at world x 0 falls exactly on the middle, and the strict comparison writes its name on
  // the left.
  return dot_of(place).x() < width() / 2.0;
}

QSize campus_map::sizeHint() const {
  return {400, std::max(minimumHeight(), 120)};
}

bool campus_map::choose_at(const QPointF& at) {
  const QString id = place_at(at);
  // An empty id means no hit, so a place must have a non-empty id to be chosen.
  if (id.isEmpty()) return false;
  emit destination_selected(id);
  return true;
}

bool campus_map::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton && choose_at(m->position())) {
        e->accept();
        return true;
      }
      // A press that chooses nothing is left ignored, so Qt can still offer it to the parent
      // widget.
      e->ignore();
      return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
      // Taking the touch's start is what brings its end here.
      e->accept();
      // Qt makes no mouse press out of an accepted touch, so one tap does not choose twice.
      return true;
    case QEvent::TouchEnd: {
      const auto* t = static_cast<QTouchEvent*>(e);
      // The position is where the finger lifts, so sliding onto another dot before letting go
      // chooses that one.
      if (!t->points().isEmpty()) choose_at(t->points().first().position());
      e->accept();
      return true;
    }
    case QEvent::TouchCancel:
      e->accept();
      return true;
    default:
      return QWidget::event(e);
  }
}

void campus_map::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QSizeF area(size());

  // The panel: the theme's flat box.
  const ui_theme::style_box panel = ui_theme::box(QColor(PANEL_FILL), QColor(PANEL_EDGE));
  p.setPen(QPen(panel.edge, panel.border_top));
  p.setBrush(panel.fill);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), panel.radius, panel.radius);

  p.setPen(Qt::NoPen);
  for (const block& b : BLOCKS) {
    p.setBrush(QColor(b.colour));
    p.drawRect(QRectF(project(b.a, area), project(b.b, area)).normalized());
  }
  for (const stretch& s : PATHS) {
    // Flat caps end each stretch exactly at its z, so the path and bridge colours meet at 46 and
    // 76 without overlapping.
    p.setPen(QPen(QColor(s.colour), PATH_WIDTH, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(project({0, s.z_from}, area), project({0, s.z_to}, area));
  }

  QFont font = this->font();
  font.setPixelSize(FONT_SIZE);
  p.setFont(font);
  p.setPen(QColor(AREA_TEXT));
  p.drawText(MOUNTAIN_LABEL, QStringLiteral("MOUNTAIN"));
  p.drawText(QPointF(BRIDGE_LABEL_X, project({0, BRIDGE_LABEL_Z}, area).y()),
             QStringLiteral("BRIDGE"));

  for (const travel_place& place : places) {
    const QPointF dot = dot_of(place);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(DOT));
    p.drawEllipse(dot, DOT_RADIUS, DOT_RADIUS);
    p.setBrush(QColor(DOT_CORE));
    p.drawEllipse(dot, DOT_CORE_RADIUS, DOT_CORE_RADIUS);
  }

  // The player: a dot inside a ring.
  const QPointF me = project({player_position.x(), player_position.z()}, area);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(PLAYER));
  p.drawEllipse(me, PLAYER_RADIUS, PLAYER_RADIUS);
  QPolygonF ring;
  // Runs one step past the last segment: a polyline does not close itself, so the 25th point
  // repeats the first.
  for (int i = 0; i <= PLAYER_RING_SEGMENTS; ++i) {
    const double a = 2.0 * M_PI * i / PLAYER_RING_SEGMENTS;
    ring << me + QPointF(std::cos(a), std::sin(a)) * PLAYER_RING_RADIUS;
  }
  p.setPen(QPen(QColor(PLAYER), 2.0));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(ring);

  // The places' names last, so the player's ring never hides one.
  const QFontMetricsF metrics(font);
  p.setPen(QColor(PLACE_TEXT));
  for (const travel_place& place : places) {
    const QPointF dot = dot_of(place);
    // Text is drawn rightward from its start, so a name on the left is also moved by its own
    // width: a dot at 200 and a 50 pixel name give 200 - 13 - 50 = 137.
    const double x = label_on_right(place)
                         ? dot.x() + LABEL_GAP
                         : dot.x() - LABEL_GAP - metrics.horizontalAdvance(place.short_name);
    p.drawText(QPointF(x, dot.y() + LABEL_DROP), place.short_name);
  }
}

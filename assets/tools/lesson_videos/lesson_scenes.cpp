/*
 * Draws small captioned teaching animations with QPainter. Each scene works out its whole picture
 * from the time passed in and keeps nothing between calls, so frames can be drawn singly and in
 * any order. A table pairs each drawing function with its name and caption, and the frame function
 * clears the picture, runs the scene and lays the caption bar over the bottom. The small helpers
 * leave their pen, brush or font set on the painter, so a drawing step that follows one must set
 * what it needs.
 */
#include "lesson_scenes.h"

#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace lesson_scenes {

namespace {

// The game's colours.
const QColor GROUND(0x07, 0x16, 0x2a);
const QColor PANEL(0x10, 0x27, 0x41);
const QColor EDGE(0x47, 0x67, 0x82);
const QColor TEAL(0x63, 0xe4, 0xff);
const QColor AMBER(0xef, 0xc4, 0x77);
const QColor PAPER(0xe7, 0xf5, 0xff);
const QColor RED(0xec, 0x6f, 0x7d);
const QColor GREEN(0x5f, 0xae, 0x5a);
const QColor BLUE(0x39, 0x6f, 0xd8);

constexpr double TAU = 2.0 * M_PI;

// The point is the left end of the baseline, so the letters stand above it. Only the size of the
// painter's current font changes; its family is kept.
void text(QPainter& p, const QPointF& at, const QString& s, int size = 13, const QColor& c = PAPER) {
  QFont f = p.font();
  f.setPixelSize(size);
  p.setFont(f);
  p.setPen(c);
  p.drawText(at, s);
}

// Leaves the painter without a pen, so lines drawn afterwards need a new one.
void dot(QPainter& p, const QPointF& at, double r, const QColor& c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(at, r, r);
}

// The label's baseline lies 6 pixels above the top edge, so a labelled box needs free space over
// it.
void box(QPainter& p, const QRectF& r, const QColor& fill, const QString& label = QString()) {
  p.setPen(QPen(EDGE, 2));
  p.setBrush(fill);
  p.drawRoundedRect(r, 6, 6);
  if (!label.isEmpty()) text(p, QPointF(r.left() + 4, r.top() - 6), label, 12);
}

// A point `f` (0..1) of the way along a polyline.
QPointF along(const QList<QPointF>& path, double f) {
  // Measures the whole path, then takes off segments until the wanted distance falls inside one.
  // On segments of 30 and 10, f = 0.875 asks for 35, which is 5 into the second, or halfway along
  // it. Values past 1 wrap (1.25 acts as 0.25) and negative ones count as 0. The path must not be
  // empty.
  double total = 0;
  for (int i = 1; i < path.size(); ++i) total += QLineF(path[i - 1], path[i]).length();
  double want = std::fmod(std::max(0.0, f), 1.0) * total;
  for (int i = 1; i < path.size(); ++i) {
    const double len = QLineF(path[i - 1], path[i]).length();
    if (want <= len) return path[i - 1] + (path[i] - path[i - 1]) * (want / len);
    want -= len;
  }
  // Reached when rounding leaves a sliver of distance after the last segment.
  return path.last();
}

// Speed is in path lengths per second, so at 0.5 a dot takes 2 s from end to end however long the
// path is. The dots are spread evenly, and one that leaves the end comes back at the start.
void flow(QPainter& p, const QList<QPointF>& path, double t, double speed, int dots, const QColor& c) {
  p.setPen(QPen(EDGE, 3));
  for (int i = 1; i < path.size(); ++i) p.drawLine(path[i - 1], path[i]);
  for (int k = 0; k < dots; ++k) dot(p, along(path, t * speed + double(k) / dots), 3.5, c);
}

// The outline is centred on the origin, so callers translate and rotate the painter to place it.
// Each tooth takes four points, the middle two at the tip and the outer two at the root: radius 27
// with tooth 6 gives 33 and 24.6.
QPainterPath gear_path(double radius, int teeth, double tooth) {
  QPainterPath path;
  for (int i = 0; i < teeth * 4; ++i) {
    const double a = i / double(teeth * 4) * TAU;
    const double r = (i % 4 == 1 || i % 4 == 2) ? radius + tooth : radius - tooth * 0.4;
    const QPointF pt(r * std::cos(a), r * std::sin(a));
    if (i == 0)
      path.moveTo(pt);
    else
      path.lineTo(pt);
  }
  path.closeSubpath();
  return path;
}

void solar(QPainter& p, double t) {
  const double pulse = 0.5 + 0.5 * std::sin(t * 2.0);
  // The sun and its rays.
  p.setPen(QPen(AMBER, 2));
  for (int i = 0; i < 10; ++i) {
    const double a = i / 10.0 * TAU + t * 0.3;
    p.drawLine(QPointF(60 + 30 * std::cos(a), 55 + 30 * std::sin(a)),
               QPointF(60 + (38 + 4 * pulse) * std::cos(a), 55 + (38 + 4 * pulse) * std::sin(a)));
  }
  dot(p, QPointF(60, 55), 22, AMBER);
  // The panel, controller, battery and lamp.
  box(p, QRectF(40, 130, 80, 50), BLUE, "Panel");
  box(p, QRectF(200, 130, 70, 50), GREEN.darker(140), "Controller");
  box(p, QRectF(350, 70, 70, 45), PANEL, "Battery");
  // Rises from 0.25 at the start of the loop to 0.85 at its end.
  const double charge = 0.25 + 0.6 * (t / LOOP_S);
  p.setPen(Qt::NoPen);
  p.setBrush(TEAL);
  // The top edge moves while the bottom stays at 109: a charge of 0.25 gives a top of 100.75 and a
  // height of 8.25.
  p.drawRect(QRectF(356, 76 + 33 * (1 - charge), 58, 33 * charge));
  box(p, QRectF(350, 165, 70, 45), PANEL, "Lamp");
  // For lighter(), 100 means unchanged, so the lamp swings between plain amber and 30 % brighter.
  dot(p, QPointF(385, 182), 12, AMBER.lighter(100 + int(30 * pulse)));
  // Sunlight down to the panel, then energy along the wires.
  flow(p, {QPointF(70, 85), QPointF(80, 128)}, t, 0.8, 3, AMBER);
  flow(p, {QPointF(122, 155), QPointF(198, 155)}, t, 0.6, 4, AMBER);
  flow(p, {QPointF(272, 148), QPointF(310, 148), QPointF(310, 92), QPointF(348, 92)}, t, 0.5, 5, TEAL);
  flow(p, {QPointF(272, 162), QPointF(310, 162), QPointF(310, 188), QPointF(348, 188)}, t, 0.5, 5, AMBER);
  text(p, QPointF(200, 225), "40 W for 1 h = 40 Wh", 13, AMBER);
}

void circuit(QPainter& p, double t) {
  // The first point is repeated at the end to close the loop; otherwise the dots would jump across
  // the missing side.
  const QList<QPointF> loop{QPointF(90, 200), QPointF(90, 60), QPointF(390, 60), QPointF(390, 200),
                            QPointF(90, 200)};
  // The wire goes down first so that the source and resistors cover it. The dots climb the left
  // side from the source's long plate and go round clockwise. The loop is 880 pixels long, so at
  // 0.12 a lap takes a little over 8 s.
  flow(p, loop, t, 0.12, 18, TEAL);
  // The source.
  p.setPen(QPen(PAPER, 3));
  p.drawLine(QPointF(75, 120), QPointF(105, 120));
  p.drawLine(QPointF(82, 134), QPointF(98, 134));
  text(p, QPointF(20, 132), "12 V", 13);
  // Two resistors in series.
  for (int k = 0; k < 2; ++k) {
    const double x0 = 160 + k * 130;
    QPainterPath zig;
    zig.moveTo(x0, 60);
    // Odd steps go up and even ones down, 12 pixels either side of the wire at y = 60.
    for (int i = 1; i <= 6; ++i) zig.lineTo(x0 + i * 10, 60 + (i % 2 ? -12 : 12));
    zig.lineTo(x0 + 70, 60);
    p.setPen(QPen(AMBER, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(zig);
    text(p, QPointF(x0 + 14, 95), k == 0 ? "R1 12 Ω" : "R2 12 Ω", 13, AMBER);
  }
  // These results are fixed text and must be changed along with the resistor labels. 12 / 24.5 is
  // 0.4898 A, and its square times the resistors' 24 Ω is about 5.76 W.
  text(p, QPointF(170, 140), "I = 12 / 24.5 ≈ 0.49 A", 16);
  text(p, QPointF(170, 165), "P = I²R ≈ 5.76 W", 16);
}

// Both gears come from the same tooth size, and their radii and tooth counts share the ratio 3, so
// the driven one turns at a third of the rate, the other way. The labels use 20 and 60 teeth where
// 12 and 36 are drawn; the ratio is the same.
void gears(QPainter& p, double t) {
  const double w = 1.6;  // the driver's turn rate, rad/s
  const double r = 27;   // the driver's pitch radius; the driven gear's is three times it
  const QPainterPath small = gear_path(r, 12, 6);
  const QPainterPath large = gear_path(3 * r, 36, 6);
  p.save();
  p.translate(75, 130);
  p.rotate(qRadiansToDegrees(w * t));
  p.setPen(QPen(EDGE, 2));
  p.setBrush(TEAL.darker(130));
  p.drawPath(small);
  p.setBrush(PAPER);
  // A bar from the hub to near the rim makes the turning easy to see.
  p.drawRect(QRectF(0, -3, r - 4, 6));
  p.restore();
  p.save();
  // The centres lie apart by the sum of the pitch radii, 27 + 81, plus 3 pixels of clearance.
  p.translate(75 + 4 * r + 3, 130);
  // The driven gear's teeth are 360 / 36 = 10 degrees apart, so the extra 5 turns it by half a
  // tooth.
  p.rotate(qRadiansToDegrees(-w * t / 3.0) + 5);
  p.setPen(QPen(EDGE, 2));
  p.setBrush(AMBER.darker(130));
  p.drawPath(large);
  p.setBrush(PAPER);
  p.drawRect(QRectF(0, -3, 3 * r - 8, 6));
  p.restore();
  text(p, QPointF(300, 70), "20 → 60 teeth: ratio 3", 14);
  text(p, QPointF(300, 100), "6 rad/s in → 2 rad/s out", 13, TEAL);
  text(p, QPointF(300, 130), "3 N·m × 3 × 0.95", 13, AMBER);
  text(p, QPointF(300, 150), "= 8.55 N·m out", 13, AMBER);
}

void gravity(QPainter& p, double t) {
  const double fall = 1.0;  // seconds for the drop shown (the lesson's example, not the task's)
  // The scene repeats every 2 s: one second of falling, then one with the ball at rest on the
  // ground.
  const double local = std::fmod(t, 2.0);
  const double ft = std::min(local, fall);
  const double top = 35, ground = 215;
  // Distance grows with the square of time: after 0.5 s the ball is a quarter of the way down, at
  // 35 + 180 * 0.25 = 80.
  const double y = top + (ground - top) * (ft * ft) / (fall * fall);
  p.setPen(QPen(EDGE, 2));
  p.drawLine(QPointF(140, top), QPointF(140, ground));
  for (int i = 0; i <= 8; ++i) {
    const double yy = top + (ground - top) * i / 8.0;
    p.drawLine(QPointF(132, yy), QPointF(148, yy));
  }
  p.setPen(QPen(PAPER, 2));
  p.drawLine(QPointF(80, ground + 2), QPointF(260, ground + 2));
  // Raised by its radius, so the underside of the ball marks the height and meets the ground at
  // the end.
  dot(p, QPointF(190, y - 10), 10, AMBER);
  text(p, QPointF(280, 80), QString("t = %1 s").arg(ft, 0, 'f', 2), 20, TEAL);
  text(p, QPointF(280, 115), "height = ½ × g × t²", 15);
  text(p, QPointF(280, 140), "½ × 9.81 × 1² = 4.905 m", 14, AMBER);
}

void orbits(QPainter& p, double t) {
  const QPointF sun(200, 125);
  const double r = 90;
  // Reaches a quarter turn after 6 s and then holds; at 3 s it stands at 45 degrees.
  const double angle = std::min(1.0, t / 6.0) * (M_PI / 2);
  p.setPen(QPen(EDGE, 2, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(sun, r, r);
  // The angle swept so far.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x63, 0xe4, 0xff, 60));
  // drawPie counts in sixteenths of a degree, anticlockwise from three o'clock, so 90 degrees is
  // 1440. The planet's minus sign on the sine makes it go the same way, as y points down on the
  // screen.
  p.drawPie(QRectF(sun.x() - r, sun.y() - r, 2 * r, 2 * r), 0, int(qRadiansToDegrees(angle) * 16));
  dot(p, sun, 20, AMBER);
  dot(p, sun + QPointF(r * std::cos(angle), -r * std::sin(angle)), 9, BLUE.lighter(130));
  dot(p, sun + QPointF(r, 0), 3, PAPER);
  text(p, QPointF(320, 90), QString("%1°").arg(qRadiansToDegrees(angle), 0, 'f', 0), 24, TEAL);
  text(p, QPointF(320, 125), "period ÷ 4 → 90°", 15);
  text(p, QPointF(320, 150), "days × 86400 = seconds", 13, AMBER);
}

void plants(QPainter& p, double t) {
  const double light = 0.8 + 0.15 * std::sin(t * 0.9);
  const double water = 0.35 + 0.3 * (0.5 + 0.5 * std::sin(t * 0.7 + 1));
  const double co2 = 0.6 + 0.2 * std::sin(t * 1.1 + 2);
  const double values[3] = {light, water, co2};
  const char* names[3] = {"Light", "Water", "CO₂"};
  // The scarcest resource sets the rate: light 0.8, water 0.5 and CO₂ 0.6 give 0.5, and the water
  // bar turns amber.
  const double rate = std::min({light, water, co2});
  for (int i = 0; i < 3; ++i) {
    const double x = 50 + i * 70, h = 150 * values[i];
    // An exact comparison works here because the rate is a copy of one of these values, not a
    // computed number.
    const bool limits = values[i] == rate;
    box(p, QRectF(x, 210 - h, 44, h), limits ? AMBER : TEAL.darker(150));
    text(p, QPointF(x, 228), names[i], 13, limits ? AMBER : PAPER);
  }
  // The plant grows with the rate.
  const double stem = 40 + 100 * rate;
  p.setPen(QPen(GREEN, 5));
  p.drawLine(QPointF(370, 215), QPointF(370, 215 - stem));
  p.setPen(Qt::NoPen);
  p.setBrush(GREEN);
  p.drawEllipse(QRectF(370, 200 - stem * 0.6, 40 * rate + 10, 14));
  p.drawEllipse(QRectF(330 - 40 * rate, 190 - stem * 0.8, 40 * rate + 10, 14));
  text(p, QPointF(280, 40), QString("rate = min(...) = %1").arg(rate, 0, 'f', 2), 15, AMBER);
}

void robotics(QPainter& p, double t) {
  const QPointF base(170, 215);
  const double scale = 110;  // pixels per metre
  // The shoulder angle is measured from straight up, so x takes the sine and y the cosine, negated
  // for the screen. The elbow angle is measured from the first link, which is why the second link
  // uses s + e.
  const double s = qDegreesToRadians(40 * std::sin(t * 0.8));
  const double e = qDegreesToRadians(60 + 35 * std::sin(t * 0.55));
  const QPointF j1 = base + QPointF(0.85 * scale * std::sin(s), -0.85 * scale * std::cos(s));
  const QPointF end = j1 + QPointF(0.7 * scale * std::sin(s + e), -0.7 * scale * std::cos(s + e));
  // The target.
  const QPointF target = base + QPointF(0.7 * scale, -0.85 * scale);
  p.setPen(QPen(RED, 2));
  p.drawLine(target + QPointF(-8, 0), target + QPointF(8, 0));
  p.drawLine(target + QPointF(0, -8), target + QPointF(0, 8));
  p.setPen(QPen(TEAL, 10, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(base, j1);
  p.setPen(QPen(AMBER, 8, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(j1, end);
  dot(p, base, 9, PAPER);
  dot(p, j1, 7, PAPER);
  box(p, QRectF(base.x() - 30, base.y(), 60, 12), PANEL);
  // The same sums as for the drawing, but in metres with y upwards, so the readings do not depend
  // on the scale.
  const double x = 0.85 * std::sin(s) + 0.7 * std::sin(s + e);
  const double y = 0.85 * std::cos(s) + 0.7 * std::cos(s + e);
  text(p, QPointF(320, 70), QString("x = %1 m").arg(x, 0, 'f', 2), 16, TEAL);
  text(p, QPointF(320, 95), QString("y = %1 m").arg(y, 0, 'f', 2), 16, TEAL);
  text(p, QPointF(320, 125), "target (0.70, 0.85)", 13, RED);
}

void aeronautics(QPainter& p, double t) {
  const double angle = 3 + 5 * std::sin(t * 0.7);
  // Air flowing past.
  p.setPen(QPen(EDGE, 2));
  for (int row = 0; row < 6; ++row) {
    const double y = 55 + row * 30;
    for (int k = 0; k < 5; ++k) {
      // Five streaks 100 apart fill the wrap length of 500 exactly, so the spacing stays even
      // where they wrap. The row term staggers the rows.
      const double x = std::fmod(t * 90 + k * 100 + row * 37, 500) - 20;
      p.drawLine(QPointF(x, y), QPointF(x + 26, y));
    }
  }
  // The wing.
  p.save();
  p.translate(230, 135);
  p.rotate(-angle);
  QPainterPath wing;
  wing.moveTo(-90, 0);
  wing.cubicTo(-70, -22, 40, -16, 90, 0);
  wing.cubicTo(40, 6, -70, 10, -90, 0);
  p.setPen(QPen(PAPER, 2));
  p.setBrush(PANEL.lighter(160));
  p.drawPath(wing);
  p.restore();
  // Lift up, drag back.
  const double lift = 12 * angle + 20;
  p.setPen(QPen(TEAL, 4));
  p.drawLine(QPointF(230, 130), QPointF(230, 130 - lift));
  p.drawLine(QPointF(230, 130 - lift), QPointF(222, 140 - lift));
  p.drawLine(QPointF(230, 130 - lift), QPointF(238, 140 - lift));
  const double drag = 10 + 0.5 * angle * angle;
  p.setPen(QPen(AMBER, 4));
  p.drawLine(QPointF(330, 135), QPointF(330 + drag, 135));
  text(p, QPointF(240, 60), "Lift", 14, TEAL);
  text(p, QPointF(340, 125), "Drag", 14, AMBER);
  text(p, QPointF(20, 230), QString("angle %1°").arg(angle, 0, 'f', 1), 15);
}

void earth_science(QPainter& p, double t) {
  // The limit makes this exactly 1 from 5 s on, which the runoff test below depends on.
  const double fill = std::min(1.0, t / 5.0);
  // Rain.
  p.setPen(QPen(TEAL, 2));
  for (int k = 0; k < 24; ++k) {
    // 53 and 260 share no factor, so the 24 drops fall in different columns. The 37 below starts
    // them at different heights, and each wraps before it reaches the soil at 140.
    const double x = 40 + (k * 53) % 260;
    const double y = std::fmod(t * 140 + k * 37, 110) + 20;
    p.drawLine(QPointF(x, y), QPointF(x - 3, y + 9));
  }
  // The soil and the water stored in it.
  box(p, QRectF(30, 140, 280, 80), QColor(0x6b, 0x4a, 0x2e));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x39, 0x6f, 0xd8, 150));
  // The water rises from a fixed bottom at 218, inside the box's outline: half full gives a top of
  // 180 and a height of 38.
  p.drawRect(QRectF(32, 218 - 76 * fill, 276, 76 * fill));
  text(p, QPointF(40, 160), QString("soil %1 % full").arg(int(fill * 100)), 14);
  // Runoff once the soil is full.
  if (fill >= 1.0) {
    flow(p, {QPointF(310, 138), QPointF(360, 160), QPointF(420, 190)}, t, 0.9, 6, TEAL);
    text(p, QPointF(340, 120), "runoff", 15, AMBER);
  } else {
    text(p, QPointF(330, 120), "soaking in", 15, TEAL);
  }
}

void heart(QPainter& p, double t) {
  const double period = 1.0;  // the lesson's example, 60 beats per minute
  const double phase = std::fmod(t, period) / period;
  // The heart swells and shrinks back within the first 15 % of the beat, peaking at 1.18 times its
  // size halfway through that.
  const double beat = phase < 0.15 ? 1.0 + 0.18 * std::sin(phase / 0.15 * M_PI) : 1.0;
  p.save();
  // The shape is drawn around the origin, so the scaling swells it in place instead of shifting
  // it.
  p.translate(130, 120);
  p.scale(beat, beat);
  QPainterPath shape;
  shape.moveTo(0, 60);
  shape.cubicTo(-90, 0, -50, -70, 0, -30);
  shape.cubicTo(50, -70, 90, 0, 0, 60);
  p.setPen(QPen(PAPER, 2));
  p.setBrush(RED.darker(120));
  p.drawPath(shape);
  p.restore();
  // The trace: one spike per beat.
  QPainterPath trace;
  const double x0 = 250, width = 210, y0 = 130;
  for (int i = 0; i <= 210; ++i) {
    // The right end of the trace is the present moment and 70 pixels are one second, so the 210
    // pixels show the last three beats.
    const double time = t - (width - i) / 70.0;
    // Times before the start are negative and fmod keeps the sign, so a period is added and the
    // remainder taken again: -0.25 becomes 0.75.
    const double ph = std::fmod(std::fmod(time, period) + period, period) / period;
    const double y = y0 - (ph < 0.06 ? 45 * std::sin(ph / 0.06 * M_PI) : 0);
    if (i == 0)
      trace.moveTo(x0 + i, y);
    else
      trace.lineTo(x0 + i, y);
  }
  p.setPen(QPen(TEAL, 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(trace);
  text(p, QPointF(260, 190), "60 beats per minute:", 14, AMBER);
  text(p, QPointF(260, 212), "60 / 60 = 1 s", 14, AMBER);
}

void molecules(QPainter& p, double t) {
  const double turn = t * 0.6;
  // Water: bent.
  auto atom = [&](const QPointF& at, double r, const QColor& c) {
    p.setPen(QPen(GROUND, 1));
    p.setBrush(c);
    p.drawEllipse(at, r, r);
  };
  auto bond = [&](const QPointF& a, const QPointF& b, int lines) {
    for (int i = 0; i < lines; ++i) {
      const QPointF off = lines > 1 ? QPointF(0, (i - 0.5) * 6) : QPointF();
      p.setPen(QPen(EDGE.lighter(150), 4));
      p.drawLine(a + off, b + off);
    }
  };
  // Each hydrogen sits half the angle to one side of straight down, which puts the full 104.5
  // degrees between them.
  const double half = qDegreesToRadians(104.5 / 2);
  const QPointF o(80, 110);
  const QPointF h1 = o + QPointF(-45 * std::sin(half), 45 * std::cos(half));
  const QPointF h2 = o + QPointF(45 * std::sin(half), 45 * std::cos(half));
  // Bonds go before atoms, so the circles cover the line ends.
  bond(o, h1, 1);
  bond(o, h2, 1);
  atom(o, 16, RED);
  atom(h1, 10, PAPER);
  atom(h2, 10, PAPER);
  text(p, QPointF(45, 200), "bent 104.5°", 13);
  // Carbon dioxide: linear.
  const QPointF c(240, 120);
  bond(c + QPointF(-50, 0), c, 2);
  bond(c, c + QPointF(50, 0), 2);
  atom(c, 13, QColor(0x56, 0x67, 0x77));
  atom(c + QPointF(-50, 0), 16, RED);
  atom(c + QPointF(50, 0), 16, RED);
  text(p, QPointF(200, 200), "linear 180°", 13, AMBER);
  // Methane: tetrahedral, turning.
  const QPointF m(395, 115);
  // Four alternate corners of a cube, seen from its centre, lie about 109.5 degrees apart, which
  // is the tetrahedral angle.
  const double v[4][3] = {{1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}};
  for (const auto& d : v) {
    // Turns the molecule about its vertical axis and ignores depth, so the hydrogens slide
    // sideways at a constant height.
    const double x = d[0] * std::cos(turn) + d[2] * std::sin(turn);
    const QPointF h = m + QPointF(x * 28, -d[1] * 28);
    bond(m, h, 1);
    atom(h, 9, PAPER);
  }
  atom(m, 13, QColor(0x56, 0x67, 0x77));
  text(p, QPointF(350, 200), "tetrahedral 109.5°", 13);
}

void galaxy(QPainter& p, double t) {
  // Overview to edge-on and back: the disk's apparent thickness.
  const double tilt = 0.5 + 0.5 * std::cos(t / LOOP_S * TAU);
  // Starts at 1, the round view, falls to 0.06 halfway through the loop and comes back, so the
  // disk never shrinks to a bare line.
  const double squash = 0.06 + 0.94 * tilt;
  const QPointF centre(240, 118);
  p.setPen(Qt::NoPen);
  for (int arm = 0; arm < 2; ++arm) {
    for (int i = 0; i < 260; ++i) {
      const double r = 6 + i * 0.62;
      // The angle grows with the radius, which bends each arm into a spiral, and the arms start
      // half a turn apart. The last term scatters the stars by up to 0.18 rad; it depends only on
      // i, so a star keeps its place in the arm from frame to frame.
      const double a = arm * M_PI + r * 0.045 + t * 0.15 + std::sin(i * 12.9898) * 0.18;
      const QPointF pt(r * std::cos(a), r * std::sin(a) * squash);
      const int shade = 160 + (i * 37) % 90;
      p.setBrush(QColor(shade, shade, 255, 200));
      p.drawEllipse(centre + pt, 1.6, 1.6);
    }
  }
  QRadialGradient core(centre, 26);
  core.setColorAt(0, QColor(255, 236, 190));
  core.setColorAt(1, QColor(255, 236, 190, 0));
  p.setBrush(core);
  // The core is flattened no further than 0.35, so it still bulges out of the disk when seen
  // edge-on: 9.1 pixels against 1.56.
  p.drawEllipse(centre, 26, 26 * std::max(0.35, squash));
  text(p, QPointF(20, 40), tilt > 0.5 ? "Overview" : "Edge-on", 16, TEAL);
}

}  // namespace

// Built on the first call and kept until the program ends, so references into it stay valid. A new
// scene needs a drawing function above and a row here.
const QList<scene>& all() {
  static const QList<scene> scenes = {
      {"solar", "Sunlight → panel → controller → battery and lamp", solar},
      {"circuit", "Series resistors add: less current, a steady load", circuit},
      {"gears", "A larger driven gear: less speed, more torque", gears},
      {"gravity", "From rest the drop time sets the height", gravity},
      {"orbits", "A quarter of the period sweeps a quarter turn", orbits},
      {"plants", "The smallest resource limits the rate", plants},
      {"robotics", "Two joint angles and two links place the gripper", robotics},
      {"aeronautics", "More angle gives more lift, and more drag", aeronautics},
      {"earth_science", "Rain fills the soil first; the rest runs off", earth_science},
      {"heart", "Beat interval = 60 / beats per minute", heart},
      {"molecules", "Bent, linear and tetrahedral shapes", molecules},
      {"galaxy", "Overview to edge-on: the thin disk from the side", galaxy},
  };
  return scenes;
}

// A scene that moves the painter has to restore it, or the caption bar would be shifted too.
void frame(QPainter& p, const scene& s, double t) {
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRect(0, 0, WIDTH, HEIGHT), GROUND);
  s.draw(p, t);
  // Painted after the scene, so it covers anything that reaches into the bottom 30 pixels.
  p.fillRect(QRect(0, HEIGHT - 30, WIDTH, 30), PANEL);
  text(p, QPointF(12, HEIGHT - 10), s.caption, 15, PAPER);
}

}  // namespace lesson_scenes

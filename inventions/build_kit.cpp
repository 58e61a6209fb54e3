/*
 * Holds the piece tables of the two toys and decides where a moved piece comes to rest. The
 * constructor copies a toy's table and fills two maps keyed by piece id, one for the place and one
 * for the fitted state. move_piece() then clamps, snaps and records one piece at a time, and works
 * out completion again from the fitted map after each accepted move.
 */
#include "inventions/build_kit.h"

#include <algorithm>
#include <cmath>

const QString build_kit::CAR = QStringLiteral("car");
const QString build_kit::BUILDING = QStringLiteral("building");

namespace {

// Start places: four along the back edge, the rest along the front, 3 m apart.
QVector3D start_place(int index, float height) {
  // Index 5 gives 5 % 4 = 1, so x = -1.5 on the front edge. Index 8 would land on the place of
  // index 4, so the layout has room for eight pieces.
  return QVector3D(-4.5f + float(index % 4) * 3.0f, height, index < 4 ? -2.8f : 2.8f);
}

QList<build_kit::piece> with_starts(QList<build_kit::piece> list) {
  for (int i = 0; i < list.size(); ++i) list[i].start = start_place(i, list[i].target.y());
  return list;
}

}  // namespace

QString build_kit::piece_id(const QString& prefix, double x, double z) {
  return prefix + QString::number(x) + QLatin1Char('_') + QString::number(z);
}

QList<build_kit::piece> build_kit::pieces_of(const QString& toy) {
  // Fills the start field until with_starts() sets it, and the size of wheels, whose measures are
  // the WHEEL_ constants.
  const QVector3D none;
  if (toy == CAR) {
    QList<piece> car{{"Body", {0, 0.65f, 0}, {1.6f, 0.4f, 2.5f}, QColor("#3f7fe0"), false, none}};
    for (const double x : {-1.0, 1.0})
      for (const double z : {-0.85, 0.85})
        car.append({piece_id("Wheel_", x, z), QVector3D(float(x), 0.4f, float(z)), none,
                    QColor("#1c2630"), true, none});
    car.append({"Motor", {0, 1.0f, 0.7f}, {0.6f, 0.35f, 0.55f}, QColor("#2fb8a6"), false, none});
    car.append({"Battery", {0, 1.0f, -0.6f}, {0.6f, 0.35f, 0.6f}, QColor("#f2cf3d"), false, none});
    return with_starts(car);
  }
  if (toy == BUILDING) {
    QList<piece> house{{"Foundation", {0, 0.15f, 0}, {3, 0.3f, 3}, QColor("#6f86a0"), false, none}};
    for (const double x : {-1.1, 1.1})
      for (const double z : {-1.1, 1.1})
        house.append({piece_id("Post_", x, z),
                      QVector3D(float(x), 1.25f, float(z)),
                      {0.35f, 2, 0.35f},
                      QColor("#e3c58e"),
                      false,
                      none});
    house.append({"Roof", {0, 2.4f, 0}, {3.2f, 0.3f, 3.2f}, QColor("#b4483a"), false, none});
    return with_starts(house);
  }
  return {};
}

build_kit::build_kit(const QString& toy) : toy_(toy), pieces_(pieces_of(toy)) {
  for (const piece& p : pieces_) {
    position_.insert(p.id, p.start);
    fitted_.insert(p.id, false);
  }
}

build_kit::move_result build_kit::move_piece(const QString& id, const QVector3D& point) {
  // An empty kit holds no ids, so it stops here and cannot count as complete through all_of on an
  // empty map.
  if (complete_ || !position_.contains(id)) return move_result::ignored;
  const auto row =
      std::find_if(pieces_.cbegin(), pieces_.cend(), [&id](const piece& p) { return p.id == id; });
  const QVector3D target = row->target;
  QVector3D place(std::clamp(point.x(), -float(X_LIMIT), float(X_LIMIT)), target.y(),
                  std::clamp(point.z(), -float(Z_LIMIT), float(Z_LIMIT)));
  // In the pieces' own (float) precision, so a drop SNAP_M away stays unfitted.
  const bool fits = std::hypot(place.x() - target.x(), place.z() - target.z()) < float(SNAP_M);
  if (fits) place = target;
  position_[id] = place;
  // A fitted piece can be dragged off its target again until the build is complete, and then its
  // flag goes back to false.
  fitted_[id] = fits;
  complete_ = std::all_of(fitted_.cbegin(), fitted_.cend(), [](bool f) { return f; });
  return complete_ ? move_result::completed : move_result::moved;
}

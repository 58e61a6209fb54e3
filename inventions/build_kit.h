#pragma once
// build_kit: the snap-together toys of the 3D build screen (the car and the house), without a
// window: the pieces with their see-through targets, where they start, and the snapping rule.
//
// Every piece moves at its target's height within x -5..5 and z -3.5..3.5; a piece dropped
// less than SNAP_M (in the bench plane) from its target sits exactly on it and counts as
// fitted. Pieces may overlap; only the distance to their own target counts. Once every piece
// is fitted the build is complete and nothing moves any more.
//
//   build_kit kit(build_kit::CAR);
//   kit.move_piece("Body", {0.3, 5, 0.2});   // -> fitted, at (0, 0.65, 0)
#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector3D>

class build_kit {
 public:
  struct piece {
    QString id;  // also the key of saved layouts
    QVector3D target;
    QVector3D size;  // a box's size; a wheel is a cylinder of WHEEL_RADIUS and WHEEL_WIDTH
    QColor colour;
    bool wheel = false;
    QVector3D start;  // where it waits at first (at its target's height)
  };

  static constexpr double SNAP_M = 0.65;
  static constexpr double X_LIMIT = 5.0;
  static constexpr double Z_LIMIT = 3.5;
  static constexpr float WHEEL_RADIUS = 0.36f;
  static constexpr float WHEEL_WIDTH = 0.25f;

  static const QString CAR;       // "car"
  static const QString BUILDING;  // "building"

  // The pieces of a toy ("car" or "building") in their fixed order; empty for anything else.
  static QList<piece> pieces_of(const QString& toy);
  // "Wheel_" / "Post_" ids: the prefix, the target's x, "_" and its z, each number in its
  // shortest text form ("Wheel_-1_-0.85", "Post_1.1_-1.1").
  static QString piece_id(const QString& prefix, double x, double z);

  // What move_piece did.
  enum class move_result { ignored, moved, completed };

  // A toy with its pieces at their start places; an unknown toy has none.
  explicit build_kit(const QString& toy = QString());

  const QString& toy() const { return toy_; }
  const QList<piece>& pieces() const { return pieces_; }
  bool has(const QString& id) const { return position_.contains(id); }
  QVector3D position(const QString& id) const { return position_.value(id); }
  bool fitted(const QString& id) const { return fitted_.value(id); }
  bool complete() const { return complete_; }

  // Moves a piece toward `point` by the rules above; `completed` when this move fitted the last
  // piece. Unknown ids and moves after completion are ignored.
  move_result move_piece(const QString& id, const QVector3D& point);

 private:
  QString toy_;
  QList<piece> pieces_;
  QMap<QString, QVector3D> position_;
  QMap<QString, bool> fitted_;
  bool complete_ = false;
};

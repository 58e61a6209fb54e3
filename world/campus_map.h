#pragma once
// campus_map: the drawn map of the grounds in the travel map dialog.
//
// It paints, with QPainter and nothing loaded: the panel, the mountain, campus and museum
// blocks, the path along x = 0 (the bridge in its own colour), two area names, one dot per
// place of `places`, the player's dot at `player_position`, and over them each place's short
// name. A left mouse press, or a touch that ends without being cancelled, within PICK_RADIUS
// pixels of a place's dot chooses the nearest such place (the first in list order on a tie)
// and emits `destination_selected` with its id; anywhere else nothing happens.
//
// Projection: world x from -23 to 23 spans the width and world z from 114 (top) to -26
// (bottom) the height, inside a MARGIN-pixel border (see project()).
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVector3D>
#include <QWidget>

#include "world/travel_place.h"

class campus_map : public QWidget {
  Q_OBJECT

 public:
  static constexpr double MARGIN = 24.0;
  static constexpr double WORLD_X_MIN = -23.0;
  static constexpr double WORLD_X_SPAN = 46.0;
  static constexpr double WORLD_Z_TOP = 114.0;
  static constexpr double WORLD_Z_SPAN = 140.0;
  // A press chooses a place only closer than this to its dot (pixels, strict).
  static constexpr double PICK_RADIUS = 22.0;
  static constexpr double DOT_RADIUS = 9.0;
  static constexpr double DOT_CORE_RADIUS = 4.0;
  static constexpr double PLAYER_RADIUS = 5.0;
  static constexpr double PLAYER_RING_RADIUS = 10.0;
  static constexpr int PLAYER_RING_SEGMENTS = 24;
  static constexpr double PATH_WIDTH = 8.0;
  static constexpr int FONT_SIZE = 14;
  // A label starts (or, to the left, ends) this far beside its dot, and sits this much lower.
  static constexpr double LABEL_GAP = 13.0;
  static constexpr double LABEL_DROP = 5.0;

  explicit campus_map(QWidget* parent = nullptr);

  QList<travel_place> places;
  QVector3D player_position;

  // Widget pixels of world (x, z) on a widget of `size`.
  static QPointF project(const QPointF& world_xz, const QSizeF& size);
  // Where a place's dot is drawn on this widget.
  QPointF dot_of(const travel_place& place) const;
  // The id of the place chosen by a press at `at`, or "" when none is close enough.
  QString place_at(const QPointF& at) const;
  // Whether a place's short name is written right of its dot (else it ends left of it): right
  // in the left half of the widget, left in the right half; the museum's always left and the
  // rooftop's always right, so the two neighbouring dots keep their names apart.
  bool label_on_right(const travel_place& place) const;

  QSize sizeHint() const override;

 signals:
  void destination_selected(const QString& id);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Chooses the place at `at`; true (the event is used) when there was one.
  bool choose_at(const QPointF& at);
};

#pragma once
// The readout box in the bottom-left corner (the controller's `telemetry`): a panel that grows
// upward with its content and lets the mouse through to the 3D view. Studios put their readings
// into its column (the controller's `readout_box`).
#include <QFrame>

class QVBoxLayout;

class telemetry_box : public QFrame {
  Q_OBJECT

 public:
  explicit telemetry_box(QWidget* parent = nullptr);

  QWidget* column() const { return column_; }
  QVBoxLayout* column_layout() const { return column_layout_; }

  // The height the box needs to show every reading when it is `width` pixels wide: each shown
  // line's own height for that width (the readings wrap to it; a layout's cached height lags a
  // frame behind a text that just changed), the spacing, the margins and the frame the panel
  // style draws around the column.
  int height_for(int width) const;
  // Puts the box in the bottom-left corner of `area`, `width` pixels wide and as tall as its
  // lines need. When they need more than the area's height the box widens (up to `widest`) so
  // that fewer lines wrap; it never leaves the area.
  void place(const QRect& area, int width, int widest);

 private:
  QWidget* column_ = nullptr;
  QVBoxLayout* column_layout_ = nullptr;
};

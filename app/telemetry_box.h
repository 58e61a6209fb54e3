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
  // The height the box needs to show every reading when it is `width` pixels wide: the readings
  // wrap to the width, plus the frame the panel style draws around the column.
  int height_for(int width) const;
  QVBoxLayout* column_layout() const { return column_layout_; }

 private:
  QWidget* column_ = nullptr;
  QVBoxLayout* column_layout_ = nullptr;
};

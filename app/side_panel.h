#pragma once
// The side panel along the right edge (the controller's `sidebar`): a panel with a vertically
// scrolling column (the controller's `panel`, spacing 10) that holds the current studio's panel.
// Only vertical scrolling: the column is as wide as the panel.
#include <QFrame>

class QScrollArea;
class QVBoxLayout;

class side_panel : public QFrame {
  Q_OBJECT

 public:
  static constexpr int COLUMN_SPACING = 10;

  explicit side_panel(QWidget* parent = nullptr);

  QScrollArea* scroller() const { return scroll_; }
  QWidget* column() const { return column_; }
  QVBoxLayout* column_layout() const { return column_layout_; }

 private:
  QScrollArea* scroll_ = nullptr;
  QWidget* column_ = nullptr;
  QVBoxLayout* column_layout_ = nullptr;
};

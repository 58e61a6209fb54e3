#pragma once
// scroll_column: a vertically scrolling column of widgets that lets the panel or dialog under it
// show through.
//
//   auto* scroll = new scroll_column(10, dialog->content());
//   scroll->column_layout()->addWidget(label);
//
// The column fills the area's width (horizontal scrolling is off) and scrolls when it is taller
// than the area.
#include <QScrollArea>

class QVBoxLayout;

class scroll_column : public QScrollArea {
  Q_OBJECT

 public:
  explicit scroll_column(int spacing, QWidget* parent = nullptr);

  QWidget* column() const { return column_; }
  QVBoxLayout* column_layout() const { return column_layout_; }

 private:
  QWidget* column_ = nullptr;
  QVBoxLayout* column_layout_ = nullptr;
};

#pragma once
// A row that flows: its items are placed left to right and wrap onto a new line when the width
// runs out, like words in a paragraph. The header's button row and the studio transport row
// use it so that narrow windows keep every button reachable.
//
// The layout reports its height for a given width (hasHeightForWidth), so a widget holding it
// grows and shrinks with the number of lines it needs.
#include <QLayout>
#include <QList>

class flow_layout : public QLayout {
 public:
  explicit flow_layout(QWidget* parent = nullptr, int spacing = 8);
  ~flow_layout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items inside `rect` (only measures when `apply` is false); returns the height.
  int arrange(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> items_;
};

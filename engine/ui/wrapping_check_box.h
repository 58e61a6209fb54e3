#pragma once
// A check box whose label wraps onto further lines when the box is narrower than it, like
// wrapping_button. Clicking anywhere on it toggles it.
#include <QCheckBox>
#include <QString>

class wrapping_check_box : public QCheckBox {
  Q_OBJECT

 public:
  explicit wrapping_check_box(const QString& text = QString(), QWidget* parent = nullptr);

  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QString shown_text(int width) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;

 private:
  QSize size_for(const QString& label) const;
};

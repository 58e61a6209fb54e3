#pragma once
// portrait_card: one card of the character gallery: a toggle button showing a packaged portrait
// (kept in shape, centred, filling the card) over a short title. The picture is decoded the
// first time the card is shown; a missing or unreadable picture leaves the card empty above its
// title. The picture and the title ignore the mouse, so a press anywhere on the card presses it.
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QString>

class portrait_card : public QPushButton {
  Q_OBJECT

 public:
  static constexpr int TITLE_MIN_HEIGHT = 34;
  static constexpr int MARGIN = 4;

  portrait_card(const QString& portrait_path, const QString& title, QWidget* parent = nullptr);

  QString portrait_path() const { return path_; }
  // The decoded picture (null before the first show, or when it is missing).
  QImage portrait() const { return image_; }
  bool portrait_loaded() const { return loaded_; }
  // Decodes the picture now (the first show does it otherwise).
  void load_portrait();
  QLabel* title_label() const { return title_; }
  // The title's font size; a title whose longest word would not fit the card's width is set
  // smaller, down to MIN_TITLE_FONT, so no word is ever cut.
  void set_title_font_size(int size);
  static constexpr int MIN_TITLE_FONT = 10;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect picture_rect() const;
  void fit_title();

  QString path_;
  QImage image_;
  bool loaded_ = false;
  QLabel* title_ = nullptr;
  int title_size_ = 14;
};

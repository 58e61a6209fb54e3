#pragma once
// A label that shows plain text by default and the game's markup on request.
//
// Plain mode (the default, also for every text from players, files or services): Qt::PlainText,
// nothing is interpreted. Markup mode: the text goes through `markup_text::to_rich_text`, so
// only its tags take effect and everything else is escaped. Links are never opened by the
// label itself: a click (or Enter on a focused link) emits `link_clicked` with the target, and
// the owner decides (normally `system_browser::open_url`).
#include <QLabel>
#include <QString>

class markup_label : public QLabel {
  Q_OBJECT

 public:
  explicit markup_label(QWidget* parent = nullptr);
  markup_label(const QString& text, bool use_markup, QWidget* parent = nullptr);

  // Shows `text`, interpreting the markup when `use_markup` is true.
  void set_content(const QString& text, bool use_markup);
  // The text as given to `set_content` (tags included).
  QString source_text() const { return source_; }
  bool uses_markup() const { return markup_; }

  // A word-wrapping plain-text label: the default for text the game did not write itself.
  static QLabel* plain(const QString& text, QWidget* parent = nullptr);

 signals:
  void link_clicked(const QString& target);

 private:
  QString source_;
  bool markup_ = false;
};

/*
 * Switches a QLabel between plain text and converted markup, and passes activated links on as
 * `link_clicked`. `set_content` chooses the mode and keeps the source text.
 */
#include "engine/ui/markup_label.h"

#include "engine/ui/markup_text.h"

markup_label::markup_label(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setOpenExternalLinks(false);
  connect(this, &QLabel::linkActivated, this, [this](const QString& target) {
    // Only targets the converter made into links can arrive here; check again all the same.
    if (markup_ && markup_text::is_allowed_link(target)) emit link_clicked(target);
  });
}

markup_label::markup_label(const QString& text, bool use_markup, QWidget* parent)
    : markup_label(parent) {
  set_content(text, use_markup);
}

void markup_label::set_content(const QString& text, bool use_markup) {
  source_ = text;
  markup_ = use_markup;
  if (use_markup) {
    setTextFormat(Qt::RichText);
    // Links react to mouse and keyboard, but the text cannot be selected.
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setText(markup_text::to_rich_text(text));
  } else {
    // The format changes before the text, so new plain text is never read as rich text left over
    // from an earlier call.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setText(text);
  }
}

// The label belongs to `parent`; without one the caller must delete it.
QLabel* markup_label::plain(const QString& text, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  l->setText(text);
  return l;
}

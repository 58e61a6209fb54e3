/*
 * Gives studio panels label and button makers as function objects, so panel code creates widgets
 * the same way with or without a controller. The makers from of() forward to the controller, those
 * from plain() build the widgets themselves, and the static helpers work without a kit.
 */
#include "app/panel_kit.h"

#include "app/world_app.h"
#include "engine/ui/wrapping_button.h"
#include "engine/ui/wrapping_check_box.h"

panel_kit panel_kit::plain() {
  panel_kit kit;
  kit.text = [](const QString& content, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(content);
    QFont f = label->font();
    // Sizes below 16 pixels are raised: 12 becomes 16, while 20 stays 20.
    f.setPixelSize(std::max(16, size));
    label->setFont(f);
    return label;
  };
  kit.button = [](const QString& label, std::function<void()> action, QWidget* parent) {
    auto* b = new wrapping_button(label, parent);
    b->setMinimumHeight(42);
    if (action) QObject::connect(b, &QPushButton::clicked, b, [action] { action(); });
    return b;
  };
  return kit;
}

QCheckBox* panel_kit::toggle(const QString& label, bool on, QWidget* parent) {
  auto* box = new wrapping_check_box(label, parent);
  box->setChecked(on);
  return box;
}

QComboBox* panel_kit::choice(const QStringList& items, int current, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->addItems(items);
  box->setCurrentIndex(current);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(6);
  box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return box;
}

panel_kit panel_kit::of(const world_app& app) {
  panel_kit kit;
  // The makers keep this pointer, so they must not be called after the controller is gone.
  const world_app* a = &app;
  kit.text = [a](const QString& t, int size, QWidget* parent) { return a->text(t, size, parent); };
  kit.button = [a](const QString& l, std::function<void()> action, QWidget* parent) {
    return a->button(l, std::move(action), parent);
  };
  // Copied once: a later layout change does not reach an existing kit.
  kit.mobile_ui = app.mobile_ui;
  return kit;
}

QString panel_kit::literal(const QString& label) {
  QString text = label;
  // Apply this once per label, since a second pass would double the ampersands again.
  return text.replace('&', "&&");
}

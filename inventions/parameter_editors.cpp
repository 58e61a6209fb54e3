/*
 * Turns the catalogue's tables for one kind into Qt widgets in a column and later gathers their
 * values again. build() and read() meet in `controls`: build() picks the widget type for each key
 * and read() finds it again by casting, so a new editor type has to be added to both. The column
 * owns the widgets; the map holds guarded pointers that turn null when a widget is destroyed.
 */
#include "inventions/parameter_editors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <cmath>

#include "app/panel_kit.h"
#include "app/world_app.h"
#include "engine/ui/arithmetic_spin_box.h"
#include "engine/ui/wheel_focus_guard.h"
#include "inventions/invention_engine.h"
#include "inventions/workshop_style.h"

const QString parameter_editors::ASSEMBLE_HEADING = QStringLiteral("Assemble / connect components");
const QString parameter_editors::LOCKED_SUFFIX = QStringLiteral(" (mission condition)");

QString parameter_editors::key_words(const QString& key) {
  // Empty parts must be skipped because the next line touches the first letter of each word:
  // "pv__connected" gives two words, not three.
  QStringList words = key.split(QLatin1Char('_'), Qt::SkipEmptyParts);
  for (QString& w : words) w[0] = w[0].toUpper();
  return words.join(QLatin1Char(' '));
}

// Tries 0 to 5 decimals until the scaled value is whole within a small tolerance for binary
// rounding, else gives 6. Step 0.25 needs 2 (25) and minimum 0.5 needs 1 (5), so the editor shows
// 2. The minimum counts because the step grid starts there.
int parameter_editors::decimals_for(double step, double minimum) {
  auto places = [](double v) {
    for (int d = 0; d < 6; ++d) {
      const double scaled = std::abs(v) * std::pow(10.0, d);
      if (std::abs(scaled - std::round(scaled)) < 1e-6) return d;
    }
    return 6;
  };
  return std::max(places(step), places(minimum));
}

void parameter_editors::clear() {
  controls.clear();
  if (!column_) return;
  // Deleting a direct child takes its own children along. Unparenting takes effect at once, so a
  // build() that follows starts with an empty column, while deleteLater() lets an editor whose
  // signal led here finish first.
  for (QWidget* child : column_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    child->hide();
    child->setParent(nullptr);
    child->deleteLater();
  }
}

void parameter_editors::build(QWidget* column, const QString& kind, const QVariantMap& values,
                              const QVariantMap& locked) {
  // Runs before `column_` changes, so the previous column is emptied even when the new one is
  // another widget or null.
  clear();
  column_ = column;
  if (!column) return;
  // The column must already have a layout; none is created here.
  QLayout* layout = column->layout();

  for (const invention_kind::field& f : invention_engine::fields(kind)) {
    const bool fixed = locked.contains(f.key);
    QLabel* label = app_.text(f.label + (fixed ? LOCKED_SUFFIX : QString()), LABEL_SIZE, column);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* box = new arithmetic_spin_box(column);
    box->setObjectName("Editor_" + f.key);
    const bool whole = kind == QLatin1String("gears") && f.key.endsWith(QLatin1String("teeth"));
    // Decimals come first because a Qt double spin box rounds its limits and value to the current
    // decimals. The range must likewise precede the value, which would otherwise be clamped to the
    // old limits.
    box->setDecimals(whole ? 0 : decimals_for(f.step, f.minimum));
    box->setRange(f.minimum, f.maximum);
    box->setSingleStep(f.step);
    box->set_snap_to_step(true);
    box->set_snapped_value(values.value(f.key).toDouble());
    box->setReadOnly(fixed);
    box->setButtonSymbols(fixed ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    box->setFocusPolicy(Qt::StrongFocus);
    box->setMinimumHeight(CONTROL_HEIGHT);
    workshop_style::set_font_size(box, app_.text_size(world_app::MIN_TEXT_SIZE));
    label->setBuddy(box);
    layout->addWidget(box);
    controls.insert(f.key, box);
  }

  QLabel* heading = app_.text(ASSEMBLE_HEADING, HEADING_SIZE, column);
  heading->setWordWrap(true);
  layout->addWidget(heading);

  for (const QString& key : invention_engine::bools(kind)) {
    QCheckBox* box = panel_kit::toggle(key_words(key), values.value(key).toBool(), column);
    box->setObjectName("Editor_" + key);
    box->setMinimumHeight(CONTROL_HEIGHT);
    workshop_style::set_font_size(box, app_.text_size(world_app::MIN_TEXT_SIZE));
    layout->addWidget(box);
    controls.insert(key, box);
  }

  for (const invention_kind::choice& c : invention_engine::enums(kind)) {
    QLabel* label = app_.text(key_words(c.key), LABEL_SIZE, column);
    layout->addWidget(label);
    QComboBox* list = workshop_style::choice(c.values, app_, column);
    list->setObjectName("Editor_" + c.key);
    // A value that is not in the list gives index -1, raised to 0: the first option is shown, and
    // read() will then return that option.
    list->setCurrentIndex(std::max(0, int(c.values.indexOf(values.value(c.key).toString()))));
    list->setEnabled(!locked.contains(c.key));
    layout->addWidget(list);
    controls.insert(c.key, list);
  }
  // The page scrolls: a field changes by the wheel only once the player has chosen it.
  wheel_focus_guard::protect(column);
}

QVariantMap parameter_editors::read(const QVariantMap& base, bool commit) const {
  QVariantMap out = base;
  for (auto it = controls.constBegin(); it != controls.constEnd(); ++it) {
    QWidget* w = it.value();
    // An editor already destroyed leaves the value from `base` in place.
    if (!w) continue;
    if (auto* box = qobject_cast<arithmetic_spin_box*>(w)) {
      // Committing changes the widget although read() is const. Without `commit`, typed text is
      // evaluated but stays in the box as the player wrote it.
      if (box->typed() && commit) box->commit_typed_text();
      out.insert(it.key(), commit || !box->typed() ? box->value() : box->pending_value());
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      out.insert(it.key(), check->isChecked());
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
      out.insert(it.key(), list->currentText());
    }
  }
  return out;
}

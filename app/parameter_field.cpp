/*
 * Sets up a spin box from one studio field entry and passes both committed text and values set by
 * code through snapped.
 */
#include "app/parameter_field.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

parameter_field::parameter_field(const studio_fields::entry& entry, QWidget* parent)
    : arithmetic_spin_box(parent), key_(entry.key), step_(entry.step) {
  setObjectName("Field_" + entry.key);
  // Comes before the range, because QDoubleSpinBox rounds its limits to the current number of
  // decimals.
  setDecimals(studio_fields::decimals_for(entry.step));
  setRange(entry.minimum, entry.maximum);
  setSingleStep(entry.step);
  setKeyboardTracking(false);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(entry.label);
}

double parameter_field::snapped(double value) const {
  if (!std::isfinite(value)) return this->value();
  double v = std::clamp(value, minimum(), maximum());
  // Rounding can overshoot: with range 0 to 10 and step 4, 10 becomes 12 and is clamped back.
  if (step_ > 0.0)
    v = std::clamp(minimum() + std::round((v - minimum()) / step_) * step_, minimum(), maximum());
  return v;
}

double parameter_field::commit() {
  commit_typed_text();
  show_value(value());
  return value();
}

void parameter_field::show_value(double value) {
  setValue(snapped(value));
}

#pragma once
// parameter_field: the numeric field of one model parameter in a studio panel.
//
// The player may type freely, arithmetic included ("2*9.81"); the text counts only when
// committed (Apply, Enter, focus out): it is evaluated, clamped to the field's range and
// snapped to its step. A text that does not evaluate keeps the previous value. The panel remembers
// the text each field showed after the last successful Apply, so Apply takes only the fields
// the player edited since.
#include <QString>

#include "app/studio_fields.h"
#include "engine/ui/arithmetic_spin_box.h"

class parameter_field : public arithmetic_spin_box {
  Q_OBJECT

 public:
  parameter_field(const studio_fields::entry& entry, QWidget* parent = nullptr);

  const QString& key() const { return key_; }
  // Evaluates the text being edited and takes its value (clamped and snapped); returns it.
  double commit();
  // Shows `value` (clamped and snapped).
  void show_value(double value);
  // `value` clamped to the range and snapped to the step grid from the minimum.
  double snapped(double value) const;

 private:
  QString key_;
  double step_;
};

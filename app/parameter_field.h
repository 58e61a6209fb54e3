#pragma once
// parameter_field: the numeric field of one model parameter in a studio panel.
//
// The player may type freely; the text counts only when committed (Apply, Enter, focus out):
// it is evaluated, clamped to the field's range and snapped to its step. The panel remembers
// the text each field showed after the last successful Apply, so Apply takes only the fields
// the player edited since.
#include <QDoubleSpinBox>
#include <QString>

#include "app/studio_fields.h"

class parameter_field : public QDoubleSpinBox {
  Q_OBJECT

 public:
  parameter_field(const studio_fields::spec& spec, QWidget* parent = nullptr);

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

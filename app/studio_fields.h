#pragma once
// studio_fields: the parameter fields of every studio panel, in panel order.
//
// A field is key, label, minimum, maximum and step; the panel shows the model's current value
// of the key in a numeric field with that range and step. The orbits, molecules and biology
// lab studios have no fields.
#include <QList>
#include <QString>

class studio_fields {
 public:
  struct entry {
    QString key;
    QString label;
    double minimum;
    double maximum;
    double step;
  };

  // The fields of a studio ("gears" included), empty for one without fields.
  static QList<entry> for_studio(const QString& activity);
  // Decimals a field needs to show every multiple of its step exactly (at most 6).
  static int decimals_for(double step);
};

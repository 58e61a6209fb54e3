#pragma once
// One invention kind of the catalogue: the studio model it tests and how the workshop edits its
// parameter set. The parameter set holds exactly the model's DEFAULTS keys, each of which is in
// exactly one of `fields`, `bools` and `choices`.
#include <QList>
#include <QString>
#include <QStringList>

struct invention_kind {
  // A numeric parameter: the editor's label, bounds (the model's own validation range) and
  // increment.
  struct field {
    QString key;
    QString label;
    double minimum = 0.0;
    double maximum = 0.0;
    double step = 1.0;
  };
  // A parameter chosen from a list of texts, in display order.
  struct choice {
    QString key;
    QStringList values;
  };

  QString kind;         // "solar", "circuit", ...
  QString model_class;  // "solar_model", ...
  QString title;        // "Solar power system", ...
  QString formulas;     // the Science page text: formulas, then the model's limits
  QList<field> fields;  // display order
  QStringList bools;    // on/off keys, display order
  QList<choice> choices;
};

#pragma once
// The evidence lines of a test: printf-style templates ("%.3f" a real with three decimals, "%d"
// a whole number, "%s" a text, "%%" a percent sign) filled in order, as text_format does.
//
// One difference from plain printf: a reading that rounds to zero is written without a sign, so
// a residual of -1e-12 J reads "0.000000 J", not "-0.000000 J".
#include <QString>
#include <QStringList>
#include <QVariantList>

class evidence_format {
 public:
  // One line: the template filled with the values.
  static QString line(const QString& templ, const QVariantList& values);
  // The lines of a test joined with line breaks.
  static QString join(const QStringList& lines);
};

#include "inventions/evidence_format.h"

#include "engine/core/text_format.h"

#include <QRegularExpression>

QString evidence_format::line(const QString& templ, const QVariantList& values) {
  // A minus sign before a number made only of zeros ("-0", "-0.000"), not inside a longer
  // number or a word.
  static const QRegularExpression NEGATIVE_ZERO(QStringLiteral("(?<![\\w.])-(?=0(?:\\.0+)?(?![\\w.]))"));
  QString out = text_format::format(templ, values);
  out.remove(NEGATIVE_ZERO);
  return out;
}

QString evidence_format::join(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

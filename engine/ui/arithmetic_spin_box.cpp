#include "engine/ui/arithmetic_spin_box.h"

#include <QLineEdit>
#include <QRegularExpression>

#include "engine/expr/expression_evaluator.h"

arithmetic_spin_box::arithmetic_spin_box(QWidget* parent) : QDoubleSpinBox(parent) {
  // Typed text is only judged on commit, so keyboard tracking would fire on half-typed input.
  setKeyboardTracking(false);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  // "1,2" must not be read as 12: a comma is the evaluator's business (and refused there).
  QLocale l = locale();
  l.setNumberOptions(l.numberOptions() | QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
  setLocale(l);
  connect(this, &QAbstractSpinBox::editingFinished, this, &arithmetic_spin_box::report_pending);
}

QString arithmetic_spin_box::strip_affixes(const QString& text) const {
  QString t = text;
  if (!prefix().isEmpty() && t.startsWith(prefix())) t.remove(0, prefix().size());
  if (!suffix().isEmpty() && t.endsWith(suffix())) t.chop(suffix().size());
  return t.trimmed();
}

QValidator::State arithmetic_spin_box::validate(QString& input, int& pos) const {
  // Only a plain decimal number is left to the base class, which would otherwise read
  // separators in its own way ("1,2" as 12).
  static const QRegularExpression plain_number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)?$"));
  QString body = strip_affixes(input);
  body.replace(locale().decimalPoint(), QStringLiteral("."));
  if (plain_number.match(body).hasMatch()) {
    // A number out of range (or a lone sign) may still be the start of arithmetic; it is
    // clamped or refused when committed.
    const QValidator::State plain = QDoubleSpinBox::validate(input, pos);
    return plain == QValidator::Invalid ? QValidator::Intermediate : plain;
  }
  // Anything may be typed; it is evaluated when committed (see fixup).
  return QValidator::Intermediate;
}

void arithmetic_spin_box::fixup(QString& input) const {
  QString expr = strip_affixes(input);
  if (locale().decimalPoint() == QStringLiteral(",")) {
    // Where the comma is the decimal point, the player writes "2*1,5" and separates function
    // arguments with ";", as spreadsheets there do.
    expr.replace(QLatin1Char(','), QLatin1Char('.')).replace(QLatin1Char(';'), QLatin1Char(','));
  }
  const expression_result r = expression_evaluator::evaluate(expr);
  if (!r.ok) {
    pending_error_ = r.error;
    return;  // left unchanged: the spin box keeps its previous value
  }
  pending_error_.clear();
  const double v = qBound(minimum(), r.value, maximum());
  input = prefix() + textFromValue(v) + suffix();
}

QString arithmetic_spin_box::commit_typed_text() {
  pending_error_.clear();
  interpretText();  // runs fixup for typed arithmetic
  report_pending();
  return last_error_;
}

void arithmetic_spin_box::report_pending() {
  if (pending_error_.isEmpty()) {
    last_error_.clear();
    return;
  }
  last_error_ = pending_error_;
  pending_error_.clear();
  // Show the value that stayed instead of the refused text.
  lineEdit()->setText(prefix() + textFromValue(value()) + suffix());
  emit expression_refused(last_error_);
}

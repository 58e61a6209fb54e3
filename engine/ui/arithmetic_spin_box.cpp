#include "engine/ui/arithmetic_spin_box.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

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
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { typed_ = true; });
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] { typed_ = false; });
}

double arithmetic_spin_box::snapped(double value) const {
  double v = qBound(minimum(), value, maximum());
  if (snap_ && singleStep() > 0.0) {
    v = minimum() + std::round((v - minimum()) / singleStep()) * singleStep();
    v = qBound(minimum(), v, maximum());
  }
  const double scale = std::pow(10.0, decimals());
  return std::round(v * scale) / scale;
}

void arithmetic_spin_box::set_snapped_value(double value) {
  setValue(snapped(value));
}

double arithmetic_spin_box::valueFromText(const QString& text) const {
  return snapped(QDoubleSpinBox::valueFromText(text));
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

bool arithmetic_spin_box::interpret(const QString& text, double* value, QString* error) const {
  QString expr = strip_affixes(text);
  if (locale().decimalPoint() == QStringLiteral(",")) {
    // Where the comma is the decimal point, the player writes "2*1,5" and separates function
    // arguments with ";", as spreadsheets there do.
    expr.replace(QLatin1Char(','), QLatin1Char('.')).replace(QLatin1Char(';'), QLatin1Char(','));
  }
  const expression_result r = expression_evaluator::evaluate(expr);
  if (!r.ok) {
    *error = r.error;
    return false;
  }
  *value = snapped(r.value);
  return true;
}

void arithmetic_spin_box::fixup(QString& input) const {
  double v = 0.0;
  QString error;
  if (!interpret(input, &v, &error)) {
    pending_error_ = error;
    return;  // left unchanged: the spin box keeps its previous value
  }
  pending_error_.clear();
  input = prefix() + textFromValue(v) + suffix();
}

double arithmetic_spin_box::pending_value() const {
  if (!typed_) return value();
  double v = 0.0;
  QString error;
  return interpret(lineEdit()->text(), &v, &error) ? v : value();
}

QString arithmetic_spin_box::commit_typed_text() {
  pending_error_.clear();
  interpretText();  // runs fixup for typed arithmetic
  report_pending();
  typed_ = false;
  // A typed number that lands on the value already held leaves its own text behind; the
  // field shows the value it holds.
  lineEdit()->setText(prefix() + textFromValue(value()) + suffix());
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

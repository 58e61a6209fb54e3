#pragma once
// A spin box for real numbers whose typed text may be arithmetic ("91.314*86400", "2^10/3").
//
// While the player types, any text is allowed. When the text is committed (Enter, focus out,
// `commit_typed_text()`), it is evaluated with `expression_evaluator` (no named inputs, so
// it can only compute); a finite result is clamped to the range, rounded to the decimals and
// becomes the value. Anything else keeps the previous value, and `expression_refused` reports
// why. The prefix and suffix, when set, are ignored around the typed expression. In locales
// whose decimal point is a comma, "2*1,5" is 3 and function arguments are separated by ";".
//
// With set_snap_to_step(true) every value keeps to the grid minimum() + k x singleStep(), as
// stepping does: a typed value, and one set through set_snapped_value(), lands on the nearest
// grid point within the range.
#include <QDoubleSpinBox>
#include <QString>

class arithmetic_spin_box : public QDoubleSpinBox {
  Q_OBJECT

 public:
  explicit arithmetic_spin_box(QWidget* parent = nullptr);

  // Evaluates the text being edited now and takes its value. Returns "" on success or the
  // refusal text (the value then stays).
  QString commit_typed_text();
  // The last refusal text, "" after a successful commit.
  QString last_error() const { return last_error_; }

  // True from the player's first keystroke in the text until that text is committed.
  bool typed() const { return typed_; }
  // The value the text being edited would commit to, leaving the text as it is: value() when
  // nothing is typed or the text would be refused.
  double pending_value() const;

  void set_snap_to_step(bool on) { snap_ = on; }
  bool snaps_to_step() const { return snap_; }
  // `value` within the range and, when snapping, on the step grid (rounded to the decimals).
  double snapped(double value) const;
  // setValue(snapped(value)).
  void set_snapped_value(double value);

  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  double valueFromText(const QString& text) const override;

 signals:
  void expression_refused(const QString& error);

 private:
  void report_pending();
  QString strip_affixes(const QString& text) const;
  // The committed value of a typed text, or why it is refused.
  bool interpret(const QString& text, double* value, QString* error) const;
  QString last_error_;
  bool typed_ = false;
  bool snap_ = false;
  mutable QString pending_error_;
};

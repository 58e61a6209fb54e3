#pragma once
// Arithmetic with named inputs, for typed numbers in spin boxes and the formula builder.
//
// An expression may use numbers, + - * / ^, parentheses, comparisons, the ternary ?:, the
// math built-ins of the parser (sin, sqrt, min, sum, ...) and the named inputs given to
// `parse`. The inputs are bound as constants of a private parser made for each evaluation,
// so an expression can read them but never write anything: "x = 7" is refused, and no name
// other than the inputs and the built-ins is known. A result counts only when there is
// exactly one and it is finite ("1, 2", "1/0" and "sqrt(-1)" are refused). Text holding a NUL
// character is refused (the parser would stop reading there).
// Nothing throws: every failure comes back as a sentence in `error`.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct expression_result {
  bool ok = false;
  double value = 0.0;
  QString error;  // empty when ok
};

class expression_evaluator {
 public:
  // Longest expression text accepted (typed text and formula fields are short).
  static constexpr int MAX_LENGTH = 1000;

  // Checks `text` against the given input names (letters, digits and "_", not starting
  // with a digit). Returns "" on success or an error text; on failure nothing is kept.
  QString parse(const QString& text, const QStringList& input_names = {});

  // Evaluates the parsed expression with one value per input name, in the order given to
  // `parse`. Fails when nothing is parsed or the count differs.
  expression_result execute(const QList<double>& input_values = {}) const;

  bool is_parsed() const { return parsed_; }
  const QString& text() const { return text_; }
  const QStringList& input_names() const { return names_; }

  // One-shot form: inputs by name (values must convert to finite numbers).
  static expression_result evaluate(const QString& text, const QVariantMap& inputs = {});

 private:
  QString text_;
  QStringList names_;
  bool parsed_ = false;
};

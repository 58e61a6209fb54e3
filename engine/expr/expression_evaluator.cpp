/*
 * Evaluates formula text with muParser, defining the named inputs as constants. parse checks the
 * text and names and stores them only on success; execute builds a new parser from the stored text
 * on each call, so it can be repeated with other values and leaves the object unchanged. evaluate
 * runs both steps for a map of inputs. Errors raised by the parser are caught and returned as
 * messages.
 */
#include "engine/expr/expression_evaluator.h"

#include <muParser.h>

#include <QRegularExpression>
#include <cmath>
#include <string>

namespace {

const QRegularExpression& name_pattern() {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
  return re;
}

// Builds a parser for `text` with the inputs as constants and evaluates it.
expression_result run(const QString& text, const QStringList& names, const QList<double>& values) {
  expression_result r;
  try {
    mu::Parser parser;
    for (qsizetype i = 0; i < names.size(); ++i)
      parser.DefineConst(names[i].toStdString(), values[i]);
    parser.SetExpr(text.toStdString());
    const double v = parser.Eval();
    // A comma list such as "1, 2" can evaluate without an exception yet yield two results, so the
    // count is checked after Eval.
    if (parser.GetNumResults() != 1) {
      r.error = QStringLiteral("The expression must give exactly one result.");
      return r;
    }
    // A formula such as "1/0" may come back as infinity rather than as an exception.
    if (!std::isfinite(v)) {
      r.error = QStringLiteral("The result is not a finite number.");
      return r;
    }
    r.ok = true;
    r.value = v;
  } catch (const mu::Parser::exception_type& e) {
    r.error = QString::fromStdString(e.GetMsg());
    if (r.error.isEmpty()) r.error = QStringLiteral("The expression could not be read.");
  } catch (...) {
    r.error = QStringLiteral("The expression could not be read.");
  }
  return r;
}

}  // namespace

QString expression_evaluator::parse(const QString& text, const QStringList& input_names) {
  // Reset before any check, so that after a failed parse execute reports an error instead of
  // running the earlier expression.
  parsed_ = false;
  text_.clear();
  names_.clear();
  if (text.trimmed().isEmpty()) return QStringLiteral("The expression is empty.");
  if (text.size() > MAX_LENGTH) return QStringLiteral("The expression is too long.");
  // The parser stops reading at a NUL, so the rest would silently not count.
  if (text.contains(QChar(0))) return QStringLiteral("The expression contains a NUL character.");
  for (const QString& n : input_names) {
    if (!name_pattern().match(n).hasMatch())
      return QStringLiteral("Invalid input name: ") + n;
    if (input_names.count(n) > 1) return QStringLiteral("Duplicate input name: ") + n;
  }
  // Syntax and names are checked by compiling once with neutral values; a result that is not
  // finite for these values is no parse error, so only parser errors count here.
  try {
    mu::Parser parser;
    for (const QString& n : input_names) parser.DefineConst(n.toStdString(), 1.0);
    parser.SetExpr(text.toStdString());
    // Eval forces the compile, which SetExpr alone does not do. With x at 1.0, "1/(x-1)" may give
    // infinity; the value is dropped here, so the text still passes.
    parser.Eval();
  } catch (const mu::Parser::exception_type& e) {
    const QString msg = QString::fromStdString(e.GetMsg());
    return msg.isEmpty() ? QStringLiteral("The expression could not be read.") : msg;
  } catch (...) {
    return QStringLiteral("The expression could not be read.");
  }
  text_ = text;
  names_ = input_names;
  parsed_ = true;
  return QString();
}

expression_result expression_evaluator::execute(const QList<double>& input_values) const {
  if (!parsed_) {
    expression_result r;
    r.error = QStringLiteral("No expression has been parsed.");
    return r;
  }
  // Values are matched to names by position, in the order given to parse, so the counts must agree
  // before run indexes both lists.
  if (input_values.size() != names_.size()) {
    expression_result r;
    r.error = QStringLiteral("Expected %1 input values, got %2.")
                  .arg(names_.size())
                  .arg(input_values.size());
    return r;
  }
  return run(text_, names_, input_values);
}

expression_result expression_evaluator::evaluate(const QString& text, const QVariantMap& inputs) {
  QStringList names;
  QList<double> values;
  for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
    bool ok = false;
    const double v = it.value().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
      expression_result r;
      r.error = QStringLiteral("Input is not a finite number: ") + it.key();
      return r;
    }
    // Both lists grow in step and in the map's key order, which keeps each value at the position
    // of its name.
    names << it.key();
    values << v;
  }
  expression_evaluator e;
  const QString err = e.parse(text, names);
  if (!err.isEmpty()) {
    expression_result r;
    r.error = err;
    return r;
  }
  return e.execute(values);
}

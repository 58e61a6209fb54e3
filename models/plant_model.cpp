/*
 * Applies a minimum rule to three resource fractions and names those that set the rate. validate()
 * guards candidates, but measurements() copes with unchecked values by itself, because parameters
 * can be written directly.
 */
#include "models/plant_model.h"

#include "models/model_checks.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

const QVariantMap plant_model::DEFAULTS = {{"light", 1.0}, {"water", 1.0}, {"co2", 1.0}};

plant_model::plant_model() {
  parameters = DEFAULTS;
}

QString plant_model::validate(const QVariantMap& candidate) {
  for (const char* key : RESOURCES) {
    const QVariant value = candidate.value(key);
    // A missing key fails here as a non-number. A stored NaN counts as a number, so it passes this
    // test and gets the range message below.
    if (!model_checks::is_number(value)) return QString("Missing resource: ") + key;
    if (!model_checks::in_range(value, 0.0, 1.0)) {
      return "Resource fractions must be between 0 and 1.";
    }
  }
  return "";
}

QVariantMap plant_model::measurements() {
  // A NaN (a value of the wrong type written in place) makes the rate NaN rather than being
  // skipped by min().
  double rate = model_checks::number_or_nan(parameters, RESOURCES[0]);
  for (const char* key : RESOURCES) {
    const double value = model_checks::number_or_nan(parameters, key);
    rate = std::isnan(value) || std::isnan(rate) ? NAN : std::min(rate, value);
  }
  QStringList limiting;
  for (const char* key : RESOURCES) {
    // Ties are all listed: light 0.5, water 1 and co2 0.5 give rate 0.5 and "light, co2". When the
    // rate is NaN nothing compares equal, so the text stays empty.
    if (model_checks::approx_equal(model_checks::number_or_nan(parameters, key), rate)) {
      limiting << key;
    }
  }
  return {
      {"time_s", elapsed},
      {"rate", rate},
      {"limiting", limiting.join(", ")},
      {"phase", model_checks::wrap(elapsed * rate * 0.2, 1.0)},
  };
}

bool plant_model::reference_case_holds(simulation& model) {
  // Infinity lets the first finite fraction replace it. The minimum is taken from the parameters
  // separately, so the check does not lean on the loop in measurements().
  double smallest = INFINITY;
  for (const char* key : RESOURCES) {
    const QVariant value = model.parameters.value(key);
    if (!model_checks::is_finite_number(value)) return false;
    smallest = std::min(smallest, value.toDouble());
  }
  const QVariant rate = model.measurements().value("rate");
  return model_checks::is_finite_number(rate) &&
         model_checks::approx_equal(rate.toDouble(), smallest);
}

bool plant_model::numerical_verification() {
  // Checks this instance with its present parameters, so a wrongly typed value written in place
  // makes it return false.
  return reference_case_holds(*this);
}

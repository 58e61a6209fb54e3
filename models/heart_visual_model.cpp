/*
 * Derives heartbeat timing from a stored rate and the base clock, and holds the fixed tables for
 * the exhibit. The constructor loads the default rate, validate() judges a candidate without
 * storing it, and measurements() works out period, beat count and phase afresh on each call. The
 * tables take no part in that arithmetic.
 */
#include "models/heart_visual_model.h"

#include "models/model_checks.h"

const QVariantMap heart_visual_model::DEFAULTS = {{"heart_rate_bpm", 72.0}};

// The rows of ROUTES repeat these two values as literals, so a changed colour has to be changed
// there too.
const QString heart_visual_model::OXYGEN_POOR_COLOUR = "739fe8";
const QString heart_visual_model::OXYGEN_RICH_COLOUR = "ed7387";

const std::array<heart_visual_model::chamber, 4> heart_visual_model::CHAMBERS = {{
    {"ra", "Right atrium",
     "Receives oxygen-poor blood from the body through the venae cavae. Blood passes through "
     "the tricuspid valve to the right ventricle.",
     {-1.0, 0.9, 0.0}, "779be0"},
    {"rv", "Right ventricle",
     "Pumps oxygen-poor blood through the pulmonary valve and pulmonary arteries toward the "
     "lungs.",
     {-1.0, -0.9, 0.0}, "527ac3"},
    {"la", "Left atrium",
     "Receives oxygen-rich blood from the lungs through the pulmonary veins. Blood passes "
     "through the mitral valve to the left ventricle.",
     {1.0, 0.9, 0.0}, "ec8290"},
    {"lv", "Left ventricle",
     "Pumps oxygen-rich blood through the aortic valve and aorta toward the body.",
     {1.0, -0.9, 0.0}, "d84b66"},
}};

// The polylines form one closed loop: each starts where the previous one ends, and the last
// returns to the body point {0.0, -3.2, 0.0}. Ends that meet a chamber repeat its position from
// CHAMBERS, so the two tables must be moved together.
const std::array<heart_visual_model::route, 6> heart_visual_model::ROUTES = {{
    {"Body → venae cavae → right atrium", "739fe8",
     {{0.0, -3.2, 0.0}, {-3.0, -3.2, 0.0}, {-3.0, 0.9, 0.0}, {-1.0, 0.9, 0.0}}},
    {"Right atrium → tricuspid valve → right ventricle", "739fe8",
     {{-1.0, 0.9, 0.0}, {-1.0, -0.9, 0.0}}},
    {"Right ventricle → pulmonary valve → lungs", "739fe8",
     {{-1.0, -0.9, 0.0}, {-2.0, -0.9, -0.4}, {-2.0, 3.0, -0.4}, {0.0, 3.0, 0.0}}},
    {"Lungs → pulmonary veins → left atrium", "ed7387",
     {{0.0, 3.0, 0.0}, {2.0, 3.0, 0.0}, {2.0, 0.9, 0.0}, {1.0, 0.9, 0.0}}},
    {"Left atrium → mitral valve → left ventricle", "ed7387",
     {{1.0, 0.9, 0.0}, {1.0, -0.9, 0.0}}},
    {"Left ventricle → aortic valve → body", "ed7387",
     {{1.0, -0.9, 0.0}, {3.0, -0.9, 0.0}, {3.0, -3.2, 0.0}, {0.0, -3.2, 0.0}}},
}};

heart_visual_model::heart_visual_model() { parameters = DEFAULTS; }

QString heart_visual_model::validate(const QVariantMap& candidate) {
  if (!model_checks::key_in_range(candidate, "heart_rate_bpm", 40.0, 180.0)) {
    return "Illustration rate must be 40–180 beats/min; not a clinical range assessment.";
  }
  return "";
}

QVariantMap heart_visual_model::measurements() {
  const double rate = model_checks::number_or_nan(parameters, "heart_rate_bpm");
  const double period = 60.0 / rate;
  // At 72 beats/min the period is 0.8333 s, so 2 s on the clock gives 2.4 beats and a phase of
  // 0.4. A rate stored as text is NaN here and makes period, beats and phase NaN too.
  const double beats = elapsed / period;
  return {
      {"time_s", elapsed},
      {"heart_rate_bpm", rate},
      {"period_s", period},
      {"cycle_phase", model_checks::wrap(beats, 1.0)},
      {"beats_elapsed", beats},
  };
}

bool heart_visual_model::reference_case_holds(simulation& model) {
  // A model that reports no period_s reads as 0.0 and fails the comparison.
  return model_checks::approx_equal(model.measurements().value("period_s").toDouble(),
                                    60.0 / 72.0);
}

bool heart_visual_model::numerical_verification() {
  heart_visual_model fresh;
  return reference_case_holds(fresh);
}

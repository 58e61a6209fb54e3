/*
 * Describes a galaxy observation as three parameters, checks a proposed set and reports the
 * current one. The constructor fills the parameters from DEFAULTS; validate reads only its
 * candidate and changes nothing, while measurements reads only the stored parameters.
 */
#include "world/galaxy_experiment_model.h"

#include "models/model_checks.h"
#include "world/galaxy_generator.h"

// These spellings match the names in galaxy_flight::VIEWPOINTS, where viewpoint_named turns an
// unknown name into the overview.
const QStringList galaxy_experiment_model::VIEWS = {
    QStringLiteral("Overview"), QStringLiteral("Spiral arm"), QStringLiteral("Core"),
    QStringLiteral("Edge-on")};

const QVariantMap galaxy_experiment_model::DEFAULTS = {
    {"galaxy", QStringLiteral("Milky Way-inspired")},
    {"view", QStringLiteral("Overview")},
    {"flight_speed", 18.0},
};

const QString galaxy_experiment_model::CHOICE_MESSAGE =
    QStringLiteral("Choose an existing galaxy and observation view.");
const QString galaxy_experiment_model::SPEED_MESSAGE =
    QStringLiteral("Flight speed must be 0.5\u2013200 display units/s.");

galaxy_experiment_model::galaxy_experiment_model() { parameters = DEFAULTS; }

namespace {

// A text value that is one of `allowed`, compared exactly.
bool one_of(const QVariant& value, const QStringList& allowed) {
  return model_checks::is_text(value) && allowed.contains(value.toString());
}

}  // namespace

QString galaxy_experiment_model::validate(const QVariantMap& candidate) {
  // The texts are tested before the speed, so a wrong view together with a speed of 500 reports
  // only CHOICE_MESSAGE.
  if (!one_of(candidate.value("galaxy"), galaxy_generator::GALAXIES) ||
      !one_of(candidate.value("view"), VIEWS))
    return CHOICE_MESSAGE;
  if (!model_checks::key_in_range(candidate, "flight_speed", MIN_FLIGHT_SPEED, MAX_FLIGHT_SPEED))
    return SPEED_MESSAGE;
  return QString();
}

QVariantMap galaxy_experiment_model::measurements() {
  const QString galaxy = parameters.value("galaxy").toString();
  // An unknown galaxy gives -1 and an empty description; otherwise the index requires
  // GALAXY_DETAILS to keep the order of GALAXIES.
  const int index = galaxy_generator::GALAXIES.indexOf(galaxy);
  return {
      {"galaxy", parameters.value("galaxy")},
      {"view", parameters.value("view")},
      {"flight_speed", parameters.value("flight_speed")},
      {"description", index >= 0 ? galaxy_generator::GALAXY_DETAILS[index] : QString()},
  };
}

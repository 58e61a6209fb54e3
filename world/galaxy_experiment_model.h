#pragma once
// galaxy_experiment_model: a galaxy observation set-up as a model, so the invention catalogue
// can treat it like any other experiment kind ("galaxy"). Its parameters name a galaxy preset
// (one of the galaxy studio's GALAXIES), an observation view (one of VIEWS, the studio's
// viewpoints) and a display flight speed; a test only checks that set-up. Everything but
// validate and measurements is the model contract's own behaviour.
//
// The game's studio models do not include it: the galaxy is flown in the galaxy studio.
#include <QStringList>
#include <QVariantMap>

#include "models/simulation.h"

class galaxy_experiment_model : public simulation {
 public:
  static const QStringList VIEWS;
  static const QVariantMap DEFAULTS;
  static constexpr double MIN_FLIGHT_SPEED = 0.5;
  static constexpr double MAX_FLIGHT_SPEED = 200.0;
  static const QString CHOICE_MESSAGE;
  static const QString SPEED_MESSAGE;

  galaxy_experiment_model();

  // 1. `galaxy` not one of GALAXIES or `view` not one of VIEWS (exact texts; a missing key
  //    counts as neither): CHOICE_MESSAGE;
  // 2. `flight_speed` not a finite number within 0.5..200: SPEED_MESSAGE;
  // 3. "". Other keys are not examined.
  QString validate(const QVariantMap& candidate) override;
  // Exactly `galaxy`, `view`, `flight_speed` (copied from the parameters) and `description`
  // (the galaxy's detail line); no `time_s`.
  QVariantMap measurements() override;
};

#pragma once
// The limiting-resource rule of photosynthesis: the relative rate is set by the scarcest of
// light, water and carbon dioxide.
//
// Used twice: by the plants studio and, as an independent instance, by the biology lab, whose
// actions write `light`, `water` and `co2` in place. The clock is the base clock; it only
// drives the animation `phase`.
#include "models/simulation.h"

#include <array>

class plant_model : public simulation {
 public:
  // {"light": 1.0, "water": 1.0, "co2": 1.0}: resource fractions from 0 to 1.
  static const QVariantMap DEFAULTS;
  // The resource keys in their fixed order; validation and the `limiting` text follow it.
  static constexpr std::array<const char*, 3> RESOURCES = {"light", "water", "co2"};

  plant_model();

  // For light, water, co2 in turn (both checks for one key before the next):
  // missing or not a number -> "Missing resource: <key>";
  // not finite, below 0 or above 1 -> "Resource fractions must be between 0 and 1.".
  QString validate(const QVariantMap& candidate) override;
  // time_s, rate (the smallest fraction), limiting (the keys approximately equal to the rate,
  // in RESOURCES order, joined by ", ") and phase (elapsed * rate * 0.2, wrapped to 0..1).
  QVariantMap measurements() override;
  // With the current parameters the reported rate is the smallest of the three fractions.
  bool numerical_verification() override;

  // True when every resource of `model` is a finite number and its measured `rate` is
  // approximately the smallest of them.
  static bool reference_case_holds(simulation& model);
};

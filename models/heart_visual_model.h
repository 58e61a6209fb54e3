#pragma once
// Heartbeat timing for the heart exhibit, plus the tables the exhibit is built from: the four
// chambers and the six circulation routes.
//
// Exhibit coordinates: x to the viewer's right, y up. Colours are six-digit hexadecimal RGB.
// The rate is an illustration setting, not a clinical assessment.
#include "models/simulation.h"

#include <array>
#include <vector>

class heart_visual_model : public simulation {
 public:
  struct exhibit_point {
    double x;
    double y;
    double z;
  };
  struct chamber {
    QString id;
    QString name;
    QString explanation;
    exhibit_point position;
    QString colour;
  };
  // A polyline followed in the direction of flow; blue for oxygen-poor, red for oxygen-rich.
  struct route {
    QString label;
    QString colour;
    std::vector<exhibit_point> points;
  };

  // heart_rate_bpm 72.
  static const QVariantMap DEFAULTS;
  // "ra", "rv", "la", "lv", in this order.
  static const std::array<chamber, 4> CHAMBERS;
  // From the body through the right heart, the lungs and the left heart back to the body.
  static const std::array<route, 6> ROUTES;
  static const QString OXYGEN_POOR_COLOUR;
  static const QString OXYGEN_RICH_COLOUR;

  heart_visual_model();

  // heart_rate_bpm a finite number from 40 to 180.
  QString validate(const QVariantMap& candidate) override;
  // time_s, heart_rate_bpm, period_s (60 / rate), cycle_phase (0..1 within the beat),
  // beats_elapsed.
  QVariantMap measurements() override;
  // A fresh default model beats with a period of 60/72 s (see reference_case_holds).
  bool numerical_verification() override;

  // True when `model` reports the default beat period 60/72 s. The self-check hands it a
  // fresh default instance.
  static bool reference_case_holds(simulation& model);
};

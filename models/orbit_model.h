#pragma once
// Circular teaching orbits of the eight planets and Pluto around the Sun and of the Moon
// around the Earth, each advancing at its documented mean period.
//
// The model has no parameters: `parameters` stays the empty dictionary and only an empty
// candidate is accepted. Its only input is the clock. All bodies start aligned at angle 0.
// BODIES and body_description also feed the solar-system exhibit and the studio's body list.
#include "models/simulation.h"

#include <array>

class orbit_model : public simulation {
 public:
  static constexpr double DAY_S = 86400.0;
  static constexpr double EARTH_PERIOD_S = 365.256 * DAY_S;  // 31,558,118.4 s
  static constexpr double MOON_PERIOD_S = 27.3217 * DAY_S;   // 2,360,594.88 s
  static constexpr double EARTH_DISTANCE_M = 149598000000.0;
  static constexpr double MOON_DISTANCE_M = 384400000.0;

  // One row of BODIES. Only the period drives the motion; the orbit and sphere radii are
  // exhibit units (compressed spacing, symbolic sizes). The lower-cased name is the body id.
  struct body {
    const char* name;
    double distance_million_km;  // mean distance from the Sun
    double period_days;          // orbital period in Earth days
    double orbit_radius;         // radius of the drawn teaching orbit
    double sphere_radius;
    const char* colour;  // hexadecimal RGB
  };
  static constexpr std::array<body, 9> BODIES = {{
      {"Mercury", 57.9, 88.0, 2.0, 0.18, "a69e93"},
      {"Venus", 108.2, 224.7, 3.2, 0.3, "dfbd83"},
      {"Earth", 149.598, 365.256, 4.8, 0.32, "4697c7"},
      {"Mars", 228.0, 687.0, 6.5, 0.24, "c66e4b"},
      {"Jupiter", 778.5, 4331.0, 8.5, 0.7, "d6b18c"},
      {"Saturn", 1432.0, 10747.0, 10.7, 0.58, "d9c58d"},
      {"Uranus", 2867.0, 30589.0, 12.8, 0.44, "8dd5db"},
      {"Neptune", 4515.0, 59800.0, 14.7, 0.43, "497ee1"},
      {"Pluto", 5906.4, 90560.0, 16.5, 0.16, "c1a99b"},
  }};

  // The id of BODIES row `index`: its name in lower case ("" outside 0..8).
  static QString body_id(int index);
  // The inspection text of BODIES row `index` (0..8): the kind line, the mean distance, the
  // period in days and years, and the teaching-orbit caveat, joined by line breaks. An index
  // outside 0..8 gives "".
  static QString body_description(int index);

  // Accepts only the empty dictionary; any key gives
  // "This demonstrator uses fixed documented mean orbital parameters.".
  QString validate(const QVariantMap& candidate) override;
  // time_s, day, earth_angle_rad, planet_angles (id -> angle), moon_angle_rad,
  // earth_distance_m, moon_distance_m, earth_period_s, moon_period_s, earth_speed_m_s,
  // moon_speed_m_s. Angles are 2*pi*t/period wrapped by fmod to one turn.
  QVariantMap measurements() override;
  // A fresh model stepped by a quarter of EARTH_PERIOD_S shows the Earth at about pi/2.
  bool numerical_verification() override;

  // Resumes `model`, steps it by a quarter of EARTH_PERIOD_S and checks that its
  // `earth_angle_rad` is approximately pi/2. The self-check hands it a fresh orbit model.
  static bool reference_case_holds(simulation& model);
};

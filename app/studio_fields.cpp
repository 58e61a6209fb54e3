/*
 * Maps a studio id to the rows its panel turns into numeric inputs, and derives how many decimals
 * such an input must show. The table is constant and a lookup hands out a copy of the row list, so
 * callers cannot alter it. A key also names an entry in the model's parameters, from which the
 * panel takes the starting value, so both sides must spell it the same.
 */
#include "app/studio_fields.h"

#include <QMap>
#include <cmath>

namespace {

// Built on the first call, so it does not depend on the initialization order of static objects
// elsewhere. Units appear only in keys and labels; nothing here converts them.
const QMap<QString, QList<studio_fields::entry>>& table() {
  static const QMap<QString, QList<studio_fields::entry>> FIELDS = {
      {"gears",
       {{"driver_teeth", "Driver teeth", 12, 80, 1},
        {"driven_teeth", "Driven teeth", 12, 80, 1},
        {"omega_rad_s", "Input speed · rad/s", -20, 20, 0.1},
        {"torque_nm", "Input torque magnitude · N·m", 0, 100, 0.1},
        {"efficiency", "Transmission efficiency", 0, 1, 0.01}}},
      {"robotics",
       {{"shoulder_deg", "Shoulder angle · degrees", -90, 90, 1},
        {"elbow_deg", "Elbow angle · degrees", -135, 135, 1},
        {"link_1_m", "Upper link · m", 0.2, 1.5, 0.05},
        {"link_2_m", "Forearm · m", 0.2, 1.5, 0.05}}},
      {"aeronautics",
       {{"speed_m_s", "Air speed · m/s", 0, 80, 1},
        {"angle_deg", "Angle of attack · degrees", -10, 10, 0.5},
        {"area_m2", "Wing area · m²", 1, 30, 0.5},
        {"span_m", "Wing span · m", 6, 20, 0.5},
        {"density_kg_m3", "Air density · kg/m³", 0.2, 1.5, 0.025}}},
      {"earth_science",
       {{"rain_mm_h", "Rainfall · mm/hour", 0, 100, 1},
        {"infiltration_mm_h", "Infiltration limit · mm/hour", 0, 100, 1},
        {"capacity_mm", "Soil storage capacity · mm", 5, 200, 5},
        {"initial_fraction", "Initial soil-water fraction", 0, 1, 0.05},
        {"area_m2", "Catchment area · m²", 10, 1000, 10}}},
      {"plants",
       {{"light", "Available light", 0, 1, 0.05},
        {"water", "Available water", 0, 1, 0.05},
        {"co2", "Available CO₂", 0, 1, 0.05}}},
      {"circuit",
       {{"voltage_v", "Source emf · V", 0, 48, 0.1},
        {"r1_ohm", "R1 resistance · Ω", 1, 10000, 0.1},
        {"r2_ohm", "R2 resistance · Ω", 1, 10000, 0.1},
        {"internal_ohm", "Source internal resistance · Ω", 0.1, 10, 0.1}}},
      {"solar",
       {{"irradiance_w_m2", "Effective sunlight · W/m²", 0, 1200, 10},
        {"rated_power_w", "PV reference rating · W", 10, 1000, 10},
        {"cell_temperature_k", "Cell temperature · K", 273.15, 353.15, 0.01},
        {"load_w", "DC load demand · W", 0, 500, 5},
        {"initial_soc", "Initial battery fraction", 0, 1, 0.05},
        {"capacity_j", "Battery energy capacity · J", 36000, 36000000, 36000},
        {"controller_efficiency", "Controller efficiency", 0.5, 1, 0.01}}},
      {"gravity",
       {{"height_m", "Release height · m", 1, 30, 0.5},
        {"velocity_m_s", "Initial vertical velocity · m/s (up +)", -10, 10, 0.5},
        {"gravity_m_s2", "Gravity magnitude · m/s²", 0.1, 25, 0.01},
        {"mass_kg", "Mass · kg", 0.1, 100, 0.1}}},
      {"heart", {{"heart_rate_bpm", "Illustration rate · beats/min", 40, 180, 1}}},
  };
  return FIELDS;
}

}  // namespace

// An unknown id yields QMap's default value, an empty list, so a studio without fields needs no
// row in the table.
QList<studio_fields::entry> studio_fields::for_studio(const QString& activity) {
  return table().value(activity);
}

// Tries 0, 1, 2... decimals until the scaled step is a whole number. For 0.025 the values are
// 0.025, 0.25, 2.5 and 25, so the answer is 3.
int studio_fields::decimals_for(double step) {
  for (int decimals = 0; decimals < 6; ++decimals) {
    const double scaled = step * std::pow(10.0, decimals);
    // The tolerance absorbs binary rounding: a decimal step such as 0.05 has no exact double, so
    // its product may miss the integer slightly.
    if (std::abs(scaled - std::round(scaled)) < 1e-9) return decimals;
  }
  return 6;
}

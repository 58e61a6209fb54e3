#pragma once
// life_stages: the heart, molecule and plant stages.
//
// build_heart: the four chambers (`moving.ra` .. `moving.lv`), the lungs and body props and the six
// circulation routes of heart_visual_model::ROUTES as tubes with arrowheads, each with a tracer in
// `flow_paths` ({points, length, particle}). present_heart runs every tracer a full route per beat
// (each 0.13 of a route behind the previous one) and contracts the ventricles by up to 6 % in the
// first half of the beat.
//
// build_molecule(id): the ball-and-stick model of molecule_data::structure(id). An id the molecule
// table does not know falls back to DEFAULT_MOLECULE ("water", the model's default), so the stage
// is never empty. The molecule stage has nothing to present (the controller turns the camera).
//
// build_plant: pot, stem, leaves, roots and three tracers (`moving.water`, `sugar`, `oxygen`) with
// the rate caption `moving.plant_meter`; present_plant moves the tracers by `phase` and shows them
// while the rate is above 0. present_biology_lab does the same for the biology lab's bench.
#include <QString>
#include <QVariantMap>

class stage_host;

class life_stages {
public:
  static constexpr const char* DEFAULT_MOLECULE = "water";
  static constexpr float ATOM_DISTANCE = 1.7f;
  static const char* const ATOM_NOTE;

  static void build_heart(stage_host& host);
  static void present_heart(stage_host& host, const QVariantMap& values);

  // The id actually drawn for a requested id (the fallback for unknown ids).
  static QString molecule_or_default(const QString& id);
  static void build_molecule(stage_host& host, const QString& id);

  static void build_plant(stage_host& host);
  static void present_plant(stage_host& host, const QVariantMap& values);

  // The biology lab's props and tracers (built by the lab's own builder into `moving`:
  // `light_beam`, `light_lamp`, `water_tank`, `co2_molecule`, `co2_oxygen_atoms`, `water`,
  // `sugar`, `oxygen`, `lab_rate`, `lab_inputs`): the beam and tank follow the current model's
  // light and water fractions, the CO2 molecule shows while CO2 > 0, the tracers run by `phase`
  // while the rate is above 0 and the captions show rate, limiting resource and inputs. The
  // fractions are clamped to 0..1 (0 when missing).
  static void present_biology_lab(stage_host& host, const QVariantMap& values);
};

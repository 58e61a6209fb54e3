#pragma once
// Three documented molecular geometries (water, carbon dioxide, methane) and the element table
// the molecule exhibit is drawn from.
//
// The model's only parameter is the molecule id. Its measurements describe the current
// molecule and carry no `time_s`; the clock still advances (the studio host turns the exhibit
// with it).
#include "models/simulation.h"

#include <QStringList>

class molecule_data : public simulation {
 public:
  // {"molecule": "water"}.
  static const QVariantMap DEFAULTS;
  // The accepted molecule ids, in the order of the studio's choice list.
  static const QStringList MOLECULES;
  // Element symbol -> {"name", "number" (atomic number), "color" (hex RGB), "radius" (exhibit
  // units)} for "H", "C" and "O".
  static const QVariantMap ELEMENTS;

  molecule_data();

  // The geometry record of a molecule id: {"name", "geometry", "angle_deg", "atoms", "bonds"}.
  // `atoms` is a list of [element symbol, [x, y, z] unit direction from the central atom], the
  // central atom first (at the origin); `bonds` a list of [atom index, atom index, bond order].
  // Any other id gives an empty dictionary. Needs no instance.
  static QVariantMap structure(const QString& id);

  // `molecule` must be one of MOLECULES ("Unsupported molecule." otherwise, missing included).
  QString validate(const QVariantMap& candidate) override;
  // name, geometry, angle_deg, atoms (count) and bonds (count) of the current molecule.
  QVariantMap measurements() override;
  // The water record's two hydrogen directions enclose about 104.5 degrees.
  bool numerical_verification() override;

  // True when the angle between the directions of atoms 1 and 2 of `record` is approximately
  // 104.5 degrees (false for a record without two such atoms). The self-check hands it the
  // water record.
  static bool reference_case_holds(const QVariantMap& record);
};

#pragma once
// Fresh model instances for the invention kinds: every default, validation and test of the
// catalogue creates its own, so the controller's studio models are never touched.
//
// The eleven studio kinds come from the models' own factory. The galaxy kind's observation
// model belongs to the galaxy studio in world/; until that model is built into the game,
// make("galaxy") gives nullptr and the catalogue answers "not available yet" for the kind.
// set_maker() is the seam: the galaxy studio (or a test) hands in the maker of its model.
#include "models/simulation.h"

#include <QString>
#include <functional>

class invention_models {
 public:
  using maker = std::function<simulation_ptr()>;

  // A fresh model for a kind of the catalogue, or nullptr when its model is not built in.
  static simulation_ptr make(const QString& kind);
  // Replaces the maker of one kind (an empty maker restores the built-in one).
  static void set_maker(const QString& kind, maker make_model);
};

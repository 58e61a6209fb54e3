#pragma once
// The fresh models that the save stores restore a saved state into before accepting it (the
// probe), so that a refused state never touches the model in use.
#include "models/simulation.h"

#include <QString>
#include <functional>

namespace save_probe {

using maker = std::function<simulation_ptr(const QString& activity_id)>;

// A fresh model for the activity from the current maker, or nullptr for an unknown id.
simulation_ptr make(const QString& activity_id);

// Replaces the maker (tests give models of their own); an empty maker restores the default,
// the game's model factory.
void set_maker(maker make_model);

} // namespace save_probe

#pragma once
// Makes a fresh studio model from its activity id ("gears", "heart", ...).
//
// Used to build the probe that a saved state is restored into before it touches the model in
// use, and by the self-check program, which runs every model it knows. A fresh model holds
// its class's defaults, its clock at 0, paused.
#include "models/simulation.h"

#include <QString>
#include <QStringList>

namespace model_factory {

// A fresh model for the activity, or nullptr for an id the factory does not know.
simulation_ptr make_model(const QString& activity_id);
// The activity ids the factory knows, in table order.
QStringList activity_ids();
// The model class made for an activity ("gear_model" for "gears"), "" for an unknown id.
QString class_name(const QString& activity_id);

} // namespace model_factory

/*
 * Creates models from a table of replaceable makers, with the models' own factory as the fallback
 * for a kind that has no entry.
 */
#include "inventions/invention_models.h"

#include "models/model_factory.h"

#include <QMap>

namespace {

// The table is built on first use, so set_maker() also works during another file's static
// initialisation.
QMap<QString, invention_models::maker>& makers() {
  static QMap<QString, invention_models::maker> table;
  return table;
}

}  // namespace

simulation_ptr invention_models::make(const QString& kind) {
  const auto found = makers().constFind(kind);
  if (found != makers().constEnd()) return (*found)();
  // The studio kinds share their ids with the studios.
  return model_factory::make_model(kind);
}

void invention_models::set_maker(const QString& kind, maker make_model) {
  if (make_model)
    makers().insert(kind, std::move(make_model));
  else
    makers().remove(kind);
}

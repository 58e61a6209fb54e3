// The per-studio save reader with the model restore: a file's contents through read_state's
// checks for the studio it names, then what "Load studio" does with it.
// Properties: an accepted save restores into the studio's model in use, the game can save it
// again ("Save studio" after "Load studio" never fails), and reading that save back keeps the
// state, history and preferences value for value.
#include <QJsonDocument>
#include <QJsonObject>

#include "fuzz_target.h"
#include "models/model_factory.h"
#include "models/studio_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
  // The studio the file names, so that every studio's model is reached.
  QString id = QJsonDocument::fromJson(text).object().value("id").toString();
  if (!studio_storage::MODELS.contains(id)) id = QStringLiteral("orbits");

  const QVariantMap loaded = studio_storage::decode_state(id, text);
  if (loaded.contains("error")) {
    FUZZ_REQUIRE(!loaded.value("error").toString().isEmpty());
    return 0;
  }
  // "Load studio": the state goes into the model in use.
  const simulation_ptr model = model_factory::make_model(id);
  FUZZ_REQUIRE(model);
  const QString refused = model->load_state(loaded.value("state").toMap());
  FUZZ_REQUIRE_WHY(refused.isEmpty(), refused);

  // "Save studio": what the model serializes, with the history and preferences it loaded.
  const QVariantMap state = model->serialize_state();
  const QVariantList history = loaded.value("history").toList();
  const QVariantMap ui = loaded.value("ui").toMap();
  QString why;
  const QByteArray again = studio_storage::encode_state(id, state, history, ui, &why);
  FUZZ_REQUIRE_WHY(why.isEmpty() && !again.isEmpty(), why);

  const QVariantMap reread = studio_storage::decode_state(id, again);
  FUZZ_REQUIRE_WHY(!reread.contains("error"), reread.value("error").toString());
  FUZZ_REQUIRE(fuzz::same_value(reread.value("state"), state));
  FUZZ_REQUIRE(fuzz::same_value(reread.value("history"), history));
  FUZZ_REQUIRE(fuzz::same_value(reread.value("ui"), ui));

  // A second load gives the same model state again.
  const simulation_ptr second = model_factory::make_model(id);
  FUZZ_REQUIRE(second->load_state(reread.value("state").toMap()).isEmpty());
  FUZZ_REQUIRE(fuzz::same_value(second->serialize_state(), state));
  return 0;
}

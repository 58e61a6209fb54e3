// The gear project save reader with the gear model's restore, then what the gear lab's "Load"
// does with it.
// Properties: an accepted save restores into the gear model in use, the lab can save it again,
// and reading that save back keeps every value.
#include "fuzz_target.h"
#include "models/model_factory.h"
#include "models/storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
  const QVariantMap loaded = storage::decode_data(text);
  if (loaded.contains("error")) {
    FUZZ_REQUIRE(!loaded.value("error").toString().isEmpty());
    return 0;
  }
  const simulation_ptr model = model_factory::make_model(QStringLiteral("gears"));
  FUZZ_REQUIRE(model);
  const QString refused = model->restore(loaded.value("simulation").toMap());
  FUZZ_REQUIRE_WHY(refused.isEmpty(), refused);

  QVariantMap project = loaded;
  project.insert("simulation", model->serialize());
  QString why;
  const QByteArray again = storage::encode_data(project, &why);
  FUZZ_REQUIRE_WHY(why.isEmpty() && !again.isEmpty(), why);

  const QVariantMap reread = storage::decode_data(again);
  FUZZ_REQUIRE_WHY(!reread.contains("error"), reread.value("error").toString());
  FUZZ_REQUIRE(fuzz::same_value(reread, project));

  const simulation_ptr second = model_factory::make_model(QStringLiteral("gears"));
  FUZZ_REQUIRE(second->restore(reread.value("simulation").toMap()).isEmpty());
  FUZZ_REQUIRE(fuzz::same_value(second->serialize(), project.value("simulation")));
  return 0;
}

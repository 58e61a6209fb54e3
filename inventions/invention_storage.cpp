/*
 * Checks, reads and writes the library of saved designs. The checks run from the record down to
 * each entry and its layout, and each level returns the first refusal as a sentence or an empty
 * string. The shared store gets validate() as its rule, so loading and saving apply the same
 * checks. Parameter sets and duration limits come from invention_engine, which keeps the file's
 * rules in step with the tests.
 */
#include "inventions/invention_storage.h"

#include "engine/core/backed_up_store.h"
#include "engine/core/random_id.h"
#include "engine/core/text_format.h"
#include "inventions/invention_engine.h"
#include "inventions/invention_files.h"
#include "inventions/record_list.h"
#include "models/model_checks.h"

#include <cmath>
#include <numbers>

const QString invention_storage::PATH = QString::fromLatin1(invention_files::DESIGNS);

namespace {

const char* const LAYOUT_PARTS[] = {"panel", "controller", "battery", "load"};

bool is_map(const QVariant& v) { return v.typeId() == QMetaType::QVariantMap; }
bool is_list(const QVariant& v) { return v.typeId() == QMetaType::QVariantList; }

QString check_layout(const QVariant& value) {
  if (!is_map(value)) return "Invalid build layout.";
  const QVariantMap layout = value.toMap();
  if (layout.size() != 4) return "Invalid build layout.";
  // The third bound leaves 0.001 rad above pi, so a yaw of a half turn that was rounded up on its
  // way through JSON, such as 3.1416, still passes.
  const double limits[3] = {invention_storage::LAYOUT_X_M, invention_storage::LAYOUT_Z_M,
                            std::numbers::pi + 0.001};
  // A missing part gives an invalid value, which is no list and is refused. Together with the size
  // of 4 above, this also rules out extra keys.
  for (const char* part : LAYOUT_PARTS) {
    const QVariant place = layout.value(part);
    if (!is_list(place) || place.toList().size() != 3) return "Invalid part position.";
    const QVariantList xyz = place.toList();
    // This must come before the range check: a text would convert to 0 and pass it, and a
    // comparison with NaN is false, so NaN would pass too.
    for (const QVariant& item : xyz)
      if (!model_checks::is_finite_number(item)) return "Invalid layout coordinate.";
    for (int i = 0; i < 3; ++i)
      if (std::abs(xyz.at(i).toDouble()) > limits[i]) return "Build layout is outside the workbench.";
  }
  return {};
}

// The caller's `ids` set is shared by the entries of one check, which is how a repeated ID is
// noticed.
QString check_entry(const QVariant& value, QSet<QString>& ids) {
  if (!is_map(value)) return "Invalid invention entry.";
  const QVariantMap entry = value.toMap();
  if (!record_list::fresh_id(entry.value("id"), ids)) return "Invalid or duplicate invention ID.";
  const QVariant name = entry.value("name");
  // Blankness is judged on the trimmed name but the length on the name as stored, so 60 letters
  // with 5 trailing spaces count as 65 and are refused. new_design() trims first.
  if (!model_checks::is_text(name) || name.toString().trimmed().isEmpty() ||
      text_format::length(name.toString()) > invention_storage::MAX_NAME_LENGTH)
    return QString::fromUtf8("Name each invention using 1–64 characters.");
  const QVariant kind = entry.value("kind");
  if (!model_checks::is_text(kind) || !is_map(entry.value("parameters")))
    return "Invalid invention type or parameters.";
  const QString refused = invention_engine::validate_parameters(kind.toString(), entry.value("parameters").toMap());
  if (!refused.isEmpty()) return refused;
  if (entry.contains("layout")) {
    if (kind.toString() != QLatin1String("solar")) return "Invalid build layout.";
    const QString bad_layout = check_layout(entry.value("layout"));
    if (!bad_layout.isEmpty()) return bad_layout;
  }
  if (entry.contains("test_seconds")) {
    const QVariant seconds = entry.value("test_seconds");
    if (!model_checks::is_finite_number(seconds) || seconds.toDouble() <= 0.0 ||
        seconds.toDouble() > invention_engine::max_duration(kind.toString()))
      return "Invalid saved experiment duration.";
  }
  return {};
}

// Built on the first call and then shared. The messages are matched by position, so their order
// must not change.
const backed_up_store& store() {
  static const backed_up_store STORE(
      {
          "Cannot read invention library or file exceeds size limit.",
          "Invalid invention library JSON.",
          "Invention library exceeds size limit.",
          "Could not save the invention library.",
          "The library is corrupt; restore it before saving.",
          "Could not replace the corrupt library.",
          "Could not preserve the previous library.",
          "Could not finish saving inventions.",
          "Recovered the previous complete invention library from backup.",
      },
      invention_storage::MAX_BYTES, &invention_storage::validate);
  return STORE;
}

}  // namespace

QString invention_storage::default_path() { return invention_files::designs(); }

QString invention_storage::validate(const QVariantMap& data) {
  return record_list::check(data, "designs", LIMIT, "Invalid invention library.", &check_entry);
}

QVariantMap invention_storage::read_file(const QString& path) { return store().read_file(path); }

QVariantMap invention_storage::load_library(const QString& path) {
  return store().load(path, {{"version", 1}, {"designs", QVariantList()}});
}

QString invention_storage::save_library(const QVariantList& designs, const QString& path) {
  return store().save({{"version", 1}, {"designs", designs}}, path);
}

QVariantMap invention_storage::new_design(const QString& name, const QString& kind,
                                          const QVariantMap& parameters, double test_seconds) {
  return {{"id", random_id::generate()},
          {"name", name.trimmed()},
          {"kind", kind},
          {"parameters", parameters},
          {"test_seconds", test_seconds}};
}

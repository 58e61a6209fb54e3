/*
 * Judges whether an untyped record can serve as a draft, stopping at the first failure. The mode
 * comes first, so a bad mode gets its own verdict whatever else is wrong; after it come the
 * layout, the texts and the formula fields. Nothing is changed or filled in.
 */
#include "inventions/build_draft.h"

#include <cmath>

#include "engine/core/text_format.h"
#include "models/model_checks.h"

const QStringList build_draft::MODES = {"car", "building", "coding", "formulas"};
const QString build_draft::INVALID = QStringLiteral("This saved build is invalid.");

namespace {

bool is_map(const QVariant& v) {
  // Compares the exact type, so a value merely convertible to a map is refused.
  return v.typeId() == QMetaType::QVariantMap;
}

// Absent, or a text of at most `limit` code points.
bool short_text(const QVariantMap& d, const char* key, int limit) {
  if (!d.contains(key)) return true;
  const QVariant v = d.value(key);
  return model_checks::is_text(v) && text_format::length(v.toString()) <= limit;
}

bool place(const QVariant& v) {
  if (v.typeId() != QMetaType::QVariantList) return false;
  const QVariantList xyz = v.toList();
  if (xyz.size() != 3) return false;
  for (const QVariant& c : xyz)
    if (!model_checks::in_range(c, -build_draft::MAX_COORDINATE_M, build_draft::MAX_COORDINATE_M))
      return false;
  return true;
}

}  // namespace

build_draft::verdict build_draft::check(const QVariant& data) {
  if (!is_map(data)) return verdict::invalid_mode;
  const QVariantMap d = data.toMap();
  const QVariant mode = d.value("mode");
  if (!model_checks::is_text(mode) || !MODES.contains(mode.toString()))
    return verdict::invalid_mode;
  // The layout is required in every mode: an absent one is an invalid QVariant and fails here. An
  // empty map passes, and piece ids are not checked.
  if (!is_map(d.value("layout"))) return verdict::malformed;
  const QVariantMap layout = d.value("layout").toMap();
  for (auto it = layout.cbegin(); it != layout.cend(); ++it)
    if (!place(it.value())) return verdict::malformed;
  if (!short_text(d, "code", MAX_CODE) || !short_text(d, "formula", MAX_FORMULA))
    return verdict::malformed;
  if (mode.toString() == QLatin1String("formulas")) {
    const QVariant kind = d.value("formula_kind");
    // Whole and real numbers both work: 1.0 passes, 0.5 does not.
    if (!model_checks::is_finite_number(kind) || (kind.toDouble() != 0 && kind.toDouble() != 1))
      return verdict::malformed;
    if (!model_checks::in_range(d.value("speed"), 0, MAX_FIELD) ||
        !model_checks::in_range(d.value("time"), 0, MAX_FIELD))
      return verdict::malformed;
  }
  return verdict::valid;
}

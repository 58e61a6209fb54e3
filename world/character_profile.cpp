/*
 * Turns untrusted stored values into a complete character and writes characters back out. Config
 * files and maps both pass through the same per-value normalisers, so a bad value costs only its
 * own field. Loading tries the whole file first, then the lines of a damaged one that parse by
 * themselves, and then the defaults. One record check decides what counts as a character for
 * loading, saving and parsing raw text. Writing applies no normalisation, so that is left to the
 * caller or to the next read.
 */
#include "world/character_profile.h"

#include <QStringDecoder>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "engine/core/atomic_store.h"
#include "engine/core/config_file.h"
#include "engine/core/text_format.h"
#include "engine/core/user_data.h"
#include "world/character_identities.h"

namespace {
const QString SECTION = QStringLiteral("character");
// This list serves both as the filter for salvaged lines and as the test for whether a file holds
// a character. A new stored field has to be added here or salvage will drop it.
const QStringList KEYS = {QStringLiteral("variant"), QStringLiteral("profession"),
                          QStringLiteral("name"), QStringLiteral("appearance")};

// The lines of a damaged file that still read on their own, as a file with the one section.
// A key counts inside the character section, or before any well-formed section header (so a
// damaged header does not lose the keys under it); the first good line of each key wins.
config_file salvaged(const QByteArray& data) {
  config_file out;
  bool inside = true;
  for (const QByteArray& raw : data.split('\n')) {
    // Each line gets its own decoder, so invalid bytes spoil only the line they are in.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString line = decode(raw);
    if (decode.hasError()) continue;
    // Parsing the line alone puts a key in the unnamed section, which is why the keys are read
    // from the empty section name below.
    config_file one;
    if (one.parse(line).contains(QStringLiteral("error"))) continue;
    const QStringList sections = one.sections();
    // One named section without keys means the line was a header. A different section's header
    // switches collecting off until the character header appears again; a header that fails to
    // parse was skipped above and leaves the state as it was.
    if (sections.size() == 1 && !sections[0].isEmpty() && one.section_keys(sections[0]).isEmpty()) {
      inside = sections[0] == SECTION;
      continue;
    }
    if (!inside) continue;
    for (const QString& key : one.section_keys(QString()))
      if (KEYS.contains(key) && !out.has_section_key(SECTION, key))
        out.set_value(SECTION, key, one.get_value(QString(), key));
  }
  return out;
}
}  // namespace

QString character_profile::default_path() {
  return user_data::path(file_name());
}

QString character_profile::normalised_variant(const QString& value) {
  // The match is case-sensitive, so "Female" reads as "male".
  return value == QLatin1String("female") ? QStringLiteral("female") : QStringLiteral("male");
}

QString character_profile::normalised_profession(const QString& value) {
  return character_identities::profession(value).value(QStringLiteral("id")).toString();
}

QString character_profile::cut_name(const QString& value) {
  // Half of a character outside the basic plane (a text field's length limit counts UTF-16
  // units and may cut one in two) is dropped rather than kept as a broken letter.
  QString whole;
  whole.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    // Both halves of a valid pair are copied together and the index moves past the second, so the
    // next turn does not see it as a lone half.
    if (c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
      whole += c;
      whole += value[++i];
    } else if (!c.isSurrogate()) {
      whole += c;
    }
  }
  // Cut after trimming, by code points, then trim again so a cut never leaves trailing blanks.
  return text_format::left(whole.trimmed(), NAME_MAX_LENGTH).trimmed();
}

// Input made only of blanks or unpaired surrogates is empty after the cut and so becomes the
// default name.
QString character_profile::normalised_name(const QString& value) {
  const QString cut = cut_name(value);
  return cut.isEmpty() ? QStringLiteral("Alex") : cut;
}

// The stored type decides the result before the value does: text is not converted, so the string
// "3" gives 0 while the integer 3 gives 3.
int character_profile::normalised_appearance(const QVariant& value) {
  qint64 n = 0;
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
      n = value.toLongLong();
      break;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      // The limit is applied while the value is still unsigned; a huge number converted first
      // could turn negative and end up as 0 instead of 9.
      n = qint64(std::min<qulonglong>(value.toULongLong(), APPEARANCE_MAX));
      break;
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = value.toDouble();
      // Infinities, NaN and fractions give 0 instead of being rounded: 3.0 is accepted as 3, but
      // 3.5 gives 0.
      if (!std::isfinite(d) || d != std::floor(d)) return 0;
      // The range is settled before the cast because converting a double outside the integer's
      // range is undefined. 1e300 becomes 9 and -2.0 becomes 0.
      n = d < 0 ? 0 : (d > APPEARANCE_MAX ? APPEARANCE_MAX : qint64(d));
      break;
    }
    default:
      return 0;
  }
  return int(std::clamp<qint64>(n, 0, APPEARANCE_MAX));
}

character_profile character_profile::normalised() const {
  character_profile p;
  p.variant = normalised_variant(variant);
  p.profession = normalised_profession(profession);
  p.name = normalised_name(name);
  p.appearance = normalised_appearance(appearance);
  return p;
}

// Text fields are used only when the stored type is a string. Without that test a number stored as
// the name would be converted and kept as text.
character_profile character_profile::from_config(const config_file& file) {
  character_profile p;
  const QVariant variant = file.get_value(SECTION, QStringLiteral("variant"));
  if (variant.typeId() == QMetaType::QString) p.variant = normalised_variant(variant.toString());
  const QVariant profession = file.get_value(SECTION, QStringLiteral("profession"));
  p.profession = normalised_profession(
      profession.typeId() == QMetaType::QString ? profession.toString() : QString());
  const QVariant name = file.get_value(SECTION, QStringLiteral("name"));
  p.name = normalised_name(name.typeId() == QMetaType::QString ? name.toString() : QString());
  p.appearance = normalised_appearance(file.get_value(SECTION, QStringLiteral("appearance")));
  return p;
}

// One key is enough, and its value is not looked at: bad values are repaired by the normalisers
// and do not make the file damaged.
QString character_profile::check_record(const config_file& file) {
  for (const QString& key : KEYS)
    if (file.has_section_key(SECTION, key)) return QString();
  return QStringLiteral("The file holds no character.");
}

character_profile character_profile::load(const QString& path) {
  config_file file;
  const QVariantMap result = file.load(path, config_file::DEFAULT_MAX_BYTES, &check_record);
  if (!result.contains(QStringLiteral("error"))) return from_config(file);
  if (result.value(QStringLiteral("missing")).toBool()) return character_profile();
  // No whole copy is left: keep what the damaged file still holds.
  const QVariantMap raw = atomic_store::read(path, config_file::DEFAULT_MAX_BYTES);
  // This second read fetches the raw bytes at the path, because the failed load gave no usable
  // parsed file.
  if (raw.contains(QStringLiteral("error"))) return character_profile();
  return from_file_text(raw.value(QStringLiteral("data")).toByteArray());
}

// The check yields only an error text, so contents that pass are parsed again to get at the
// values.
character_profile character_profile::from_file_text(const QByteArray& data) {
  if (config_file::check_record(data, &check_record).isEmpty()) {
    config_file file;
    file.parse(QString::fromUtf8(data));
    return from_config(file);
  }
  return from_config(salvaged(data));
}

// Starting from an empty config means other keys or sections in the existing file are not carried
// over. The fields are written as they stand, so call normalised() first if they may be out of
// range.
QString character_profile::save(const QString& path) const {
  config_file file;
  file.set_value(SECTION, QStringLiteral("variant"), variant);
  file.set_value(SECTION, QStringLiteral("profession"), profession);
  file.set_value(SECTION, QStringLiteral("name"), name);
  file.set_value(SECTION, QStringLiteral("appearance"), qint64(appearance));
  return file.save(path, true, &check_record);
}

QVariantMap character_profile::to_map() const {
  QVariantMap map;
  map.insert(QStringLiteral("name"), name);
  map.insert(QStringLiteral("variant"), variant);
  map.insert(QStringLiteral("profession"), profession);
  map.insert(QStringLiteral("appearance"), appearance);
  return map;
}

// Absent keys arrive as invalid variants and take the same path as values of the wrong type: an
// empty profession resolves to "doctor" and an empty name to the default.
character_profile character_profile::from_map(const QVariantMap& map) {
  character_profile p;
  const QVariant variant = map.value(QStringLiteral("variant"));
  if (variant.typeId() == QMetaType::QString) p.variant = normalised_variant(variant.toString());
  const QVariant profession = map.value(QStringLiteral("profession"));
  p.profession = normalised_profession(
      profession.typeId() == QMetaType::QString ? profession.toString() : QString());
  const QVariant name = map.value(QStringLiteral("name"));
  p.name = normalised_name(name.typeId() == QMetaType::QString ? name.toString() : QString());
  p.appearance = normalised_appearance(map.value(QStringLiteral("appearance")));
  return p;
}

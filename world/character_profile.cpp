#include "world/character_profile.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

#include "engine/core/config_file.h"
#include "engine/core/text_format.h"
#include "engine/core/user_data.h"
#include "world/character_identities.h"

namespace {
const QString SECTION = QStringLiteral("character");
}

QString character_profile::default_path() {
  return user_data::path(file_name());
}

QString character_profile::normalised_variant(const QString& value) {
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

QString character_profile::normalised_name(const QString& value) {
  const QString cut = cut_name(value);
  return cut.isEmpty() ? QStringLiteral("Alex") : cut;
}

int character_profile::normalised_appearance(const QVariant& value) {
  qint64 n = 0;
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
      n = value.toLongLong();
      break;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      n = qint64(std::min<qulonglong>(value.toULongLong(), APPEARANCE_MAX));
      break;
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = value.toDouble();
      if (!std::isfinite(d) || d != std::floor(d)) return 0;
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

character_profile character_profile::load(const QString& path) {
  config_file file;
  const QVariantMap result = file.load(path);
  if (result.contains(QStringLiteral("error"))) return character_profile();
  return from_config(file);
}

QString character_profile::save(const QString& path) const {
  config_file file;
  file.set_value(SECTION, QStringLiteral("variant"), variant);
  file.set_value(SECTION, QStringLiteral("profession"), profession);
  file.set_value(SECTION, QStringLiteral("name"), name);
  file.set_value(SECTION, QStringLiteral("appearance"), qint64(appearance));
  return file.save(path);
}

QVariantMap character_profile::to_map() const {
  QVariantMap map;
  map.insert(QStringLiteral("name"), name);
  map.insert(QStringLiteral("variant"), variant);
  map.insert(QStringLiteral("profession"), profession);
  map.insert(QStringLiteral("appearance"), appearance);
  return map;
}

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

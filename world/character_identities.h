#pragma once
// character_identities: the two constant tables that give every person in the game an identity,
// and the lookups by profession id.
//
// PROFESSIONS holds the ten professions a player can take (and the walking professionals
// practise); its order is the profession index 0..9, which is also the appearance index of the
// character gallery and of the saved character. Row 0 ("doctor") is the fallback of every lookup.
// VISITORS holds the ten walking professionals, one per profession, in spawn order.
//
// Rows are string-keyed records (QVariantMap) so that callers copy them straight into dialogs,
// prompts and saved records. Both tables are immutable for the whole run; the lookups hand out
// the table's own row, so a reader that wants to change a row copies it first.
//
// ProfessionRecord keys: id, title, style, color, trousers, about; the software_developer row
// also has short_title and expertise (use short_title_of / expertise_of, which fall back to
// title and about for the other rows).
// VisitorPreset keys: name, gender, profession, skin, hair, hairstyle, face_width.
#include <QList>
#include <QString>
#include <QVariantMap>

class character_identities {
public:
  character_identities() = delete;

  static const QList<QVariantMap> PROFESSIONS;
  static const QList<QVariantMap> VISITORS;

  // The row of `id`. Legacy ids of older saves are read first ("explorer" as
  // "software_developer", "athlete" as "environmental_specialist"); any id of no row, the empty
  // text included, gives row 0 ("doctor"). Never fails.
  static const QVariantMap& profession(const QString& id);
  // True only for exactly one of the ten ids (legacy ids are not valid).
  static bool valid_profession(const QString& id);
  // Index 0..9 of the row profession(id) returns.
  static int profession_index(const QString& id);

  // Narrow-label title and the longer chat scope of a row, with the documented fallbacks.
  static QString short_title_of(const QVariantMap& row);
  static QString expertise_of(const QVariantMap& row);
};

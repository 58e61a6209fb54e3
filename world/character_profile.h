#pragma once
// character_profile: the player's chosen character (name, body variant, profession and
// appearance index) and its file `player_character.cfg` in the per-user data folder.
//
// File layout (one section, key order has no meaning, no version key):
//   [character]
//   variant="female"
//   profession="botanist"
//   name="Maya"
//   appearance=3
//
// Every value is checked where it enters, key by key, so a damaged or partly filled file still
// gives a whole profile:
//   variant     "male" or "female"; anything else (or a missing key) reads as "male"
//   profession  mapped through character_identities::profession (legacy ids such as "explorer"
//               become their current id, unknown ids "doctor"); the canonical id is kept
//   name        trimmed of surrounding white space, cut to 24 code points, "Alex" when empty
//   appearance  an integer clamped to 0..9 (an integral real is accepted; anything else gives 0)
// Saving keeps the previous good file as "player_character.cfg.bak"; a file counts as good when
// it reads and holds the section with at least one of the four keys (an empty or header-only
// file is no profile and never replaces a good backup). Loading falls back to the backup when
// the file is damaged; when no whole copy is left, the lines of the damaged file that still
// read on their own are kept, key by key, and the rest take their defaults. A file that is
// missing or cannot be read at all gives the defaults.
#include <QString>
#include <QVariant>
#include <QVariantMap>

class config_file;

class character_profile {
 public:
  static constexpr int NAME_MAX_LENGTH = 24;
  static constexpr int APPEARANCE_MAX = 9;

  QString variant = QStringLiteral("male");
  QString profession = QStringLiteral("doctor");
  QString name = QStringLiteral("Alex");
  int appearance = 0;

  // The file's name inside the per-user data folder.
  static QString file_name() { return QStringLiteral("player_character.cfg"); }
  // Its full path (user_data::path of file_name()).
  static QString default_path();

  // A typed name trimmed and cut to 24 code points (trimmed again after the cut), without any
  // half character (an unpaired surrogate); may be empty, which the screens refuse to save.
  static QString cut_name(const QString& value);
  // The normalisation rules above, one value at a time.
  static QString normalised_variant(const QString& value);
  static QString normalised_profession(const QString& value);
  static QString normalised_name(const QString& value);
  // An integer (or integral real) clamped to 0..9; any other value gives 0.
  static int normalised_appearance(const QVariant& value);

  // This profile with every value normalised.
  character_profile normalised() const;

  // Reads the section "character" of an already parsed file, key by key.
  static character_profile from_config(const config_file& file);
  // Loads `path` (or its backup); missing or unreadable files give the defaults.
  static character_profile load(const QString& path);
  // The profile one file's contents give on their own: the whole file when it reads and holds a
  // profile, else the lines that still read.
  static character_profile from_file_text(const QByteArray& data);
  // Writes a fresh file with the four keys (atomically, keeping the previous good file as the
  // backup). Returns "" or why it failed.
  QString save(const QString& path) const;
  // The record check of the file: "" when it holds a profile, else why not.
  static QString check_record(const config_file& file);

  // The CharacterProfile dictionary: keys name, variant, profession, appearance.
  QVariantMap to_map() const;
  // A profile from such a dictionary; missing or damaged values are normalised as in a file.
  static character_profile from_map(const QVariantMap& map);

  friend bool operator==(const character_profile& a, const character_profile& b) {
    return a.variant == b.variant && a.profession == b.profession && a.name == b.name &&
           a.appearance == b.appearance;
  }
};

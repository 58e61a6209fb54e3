#pragma once
// Sectioned key-value files: the player's preferences and the session record.
//
//   ; a comment line (also "#")
//   [music]
//   volume_db=-6.5
//   playlist=["a.ogg", "b.ogg"]
//   [character]
//   name="Ada \"the engineer\""
//   spawn=vec3(1.5, 0.0, -2.25)
//
// A file is a list of sections, each a list of key=value lines, both in the order they were
// first set (kept on writing). Values use the syntax of config_value.h and may span several
// lines inside brackets. Keys before any section belong to the section "". Section names and
// keys made of letters, digits and "_-./:" are written bare; others are written as quoted
// texts (["odd name"], "key with spaces"=1), so any name round-trips.
//
// The reader builds plain data only and never throws: anything malformed makes the whole
// file be refused with an error record naming the line, and the object is left unchanged.
// Loading reads through atomic_store, so a damaged file falls back to its ".bak" copy, and
// refuses files beyond the size cap before reading them.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class config_file {
 public:
  // Default size cap for load(): 8 MiB.
  static constexpr qint64 DEFAULT_MAX_BYTES = 8LL * 1024 * 1024;

  // Sets a value (a new section or key goes last). Values must be of the types config_value
  // writes; others make to_text()/save() fail with a message.
  void set_value(const QString& section, const QString& key, const QVariant& value);
  // The value, or `fallback` when the section or key is missing.
  QVariant get_value(const QString& section, const QString& key,
                     const QVariant& fallback = QVariant()) const;
  bool has_section(const QString& section) const;
  bool has_section_key(const QString& section, const QString& key) const;
  QStringList sections() const;
  QStringList section_keys(const QString& section) const;
  void erase_section(const QString& section);
  void erase_section_key(const QString& section, const QString& key);
  void clear() { sections_.clear(); }

  // Replaces the contents with the parsed text. Returns {} on success, else
  // {"error": sentence, "line": line number}; the contents are then unchanged.
  QVariantMap parse(const QString& text);
  // The file text (UTF-8). On an unstorable value returns an empty array and sets *error.
  QByteArray to_text(QString* error = nullptr) const;

  // A record's own check of a well-formed file: "" when the file holds a usable record (the
  // sections and keys it needs, a known version, ...), else why not. A file can parse and
  // still be no record at all: empty, only comments, only a header.
  using record_check = std::function<QString(const config_file&)>;

  // Loads `path` (falling back to "<path>.bak" when the main file is missing, too large,
  // malformed or refused by `is_record`). Returns {"file": the name read, "from_backup": bool}
  // on success, else an error record {"error": sentence, "missing": true when neither file
  // exists}.
  QVariantMap load(const QString& path, qint64 max_bytes = DEFAULT_MAX_BYTES,
                   const record_check& is_record = {});
  // Saves atomically (see atomic_store.h); with `keep_backup` the previous file becomes
  // "<path>.bak", but only when it is itself good: well-formed and, when `is_record` is given,
  // accepted by it (so an empty or damaged main file never pushes out a good backup). The new
  // contents must pass `is_record` too. Returns "" or a sentence.
  QString save(const QString& path, bool keep_backup = false,
               const record_check& is_record = {}) const;

  // "" when `data` is a well-formed config file, else why not (atomic_store's validator).
  static QString check_text(const QByteArray& data);
  // "" when `data` is well-formed and accepted by `is_record` (when given), else why not.
  static QString check_record(const QByteArray& data, const record_check& is_record);

 private:
  struct section {
    QString name;
    QList<QPair<QString, QVariant>> entries;
  };
  const section* find(const QString& name) const;
  section* find(const QString& name);
  QList<section> sections_;
};

/*
 * Holds named sections of key and value pairs and converts them to and from a line-based text,
 * with config_value handling the values. parse() builds a separate list and stores it only after
 * the last line, so refused text leaves the object unchanged. load() and save() hand atomic_store
 * a validator that parses the bytes into a throwaway config_file, so one grammar decides both
 * whether to fall back to the backup and whether the current file may become it.
 */
#include "engine/core/config_file.h"

#include <QStringDecoder>

#include "engine/core/atomic_store.h"
#include "engine/core/config_value.h"

namespace {

// The writer uses this set to decide on quoting and the reader to find where a name ends, so both
// must agree. It must not gain a character the parser gives a meaning, such as '=', ']', ';', '#'
// or a quote.
bool is_bare_char(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         u == '-' || u == '.' || u == '/' || u == ':';
}

bool is_bare(const QString& name) {
  if (name.isEmpty()) return false;
  for (const QChar c : name)
    if (!is_bare_char(c)) return false;
  return true;
}

QString name_text(const QString& name) {
  return is_bare(name) ? name : config_value::to_text(QVariant(name));
}

QString line_error(int line, const QString& why) {
  return QStringLiteral("Line %1: %2").arg(line).arg(why);
}

}  // namespace

// The pointer leads into `sections_` and lasts only until that list is next changed.
const config_file::section* config_file::find(const QString& name) const {
  for (const section& s : sections_)
    if (s.name == name) return &s;
  return nullptr;
}

config_file::section* config_file::find(const QString& name) {
  for (section& s : sections_)
    if (s.name == name) return &s;
  return nullptr;
}

void config_file::set_value(const QString& section_name, const QString& key,
                            const QVariant& value) {
  section* s = find(section_name);
  if (!s) {
    sections_.append(section{section_name, {}});
    s = &sections_.last();
  }
  // Overwriting in place keeps the key's position in the written text; a new key goes last.
  for (auto& entry : s->entries) {
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  }
  s->entries.append({key, value});
}

QVariant config_file::get_value(const QString& section_name, const QString& key,
                                const QVariant& fallback) const {
  const section* s = find(section_name);
  if (!s) return fallback;
  for (const auto& entry : s->entries)
    if (entry.first == key) return entry.second;
  return fallback;
}

bool config_file::has_section(const QString& section_name) const {
  return find(section_name);
}

bool config_file::has_section_key(const QString& section_name, const QString& key) const {
  const section* s = find(section_name);
  if (!s) return false;
  for (const auto& entry : s->entries)
    if (entry.first == key) return true;
  return false;
}

QStringList config_file::sections() const {
  QStringList out;
  for (const section& s : sections_) out << s.name;
  return out;
}

QStringList config_file::section_keys(const QString& section_name) const {
  QStringList out;
  if (const section* s = find(section_name))
    for (const auto& entry : s->entries) out << entry.first;
  return out;
}

void config_file::erase_section(const QString& section_name) {
  sections_.removeIf([&](const section& s) { return s.name == section_name; });
}

void config_file::erase_section_key(const QString& section_name, const QString& key) {
  section* s = find(section_name);
  if (!s) return;
  // The section stays even when its last key goes, so has_section() remains true and a named one
  // still gets its header.
  s->entries.removeIf([&](const QPair<QString, QVariant>& e) { return e.first == key; });
}

QByteArray config_file::to_text(QString* error) const {
  QString out;
  // Keys of the unnamed section must come before any header to stay in it.
  QList<const section*> order;
  if (const section* unnamed = find(QString())) order << unnamed;
  for (const section& s : sections_)
    if (!s.name.isEmpty()) order << &s;
  for (const section* s : order) {
    if (!s->name.isEmpty() || s != order.first()) {
      if (!out.isEmpty()) out += '\n';
      out += '[' + name_text(s->name) + "]\n";
    }
    for (const auto& entry : s->entries) {
      QString why;
      const QString value = config_value::to_text(entry.second, &why);
      // One value that cannot be stored voids the whole text. An empty config also gives empty
      // bytes, so a caller must look at `error` to tell the two apart.
      if (!why.isEmpty()) {
        if (error)
          *error = QStringLiteral("Cannot store [%1] %2: %3").arg(s->name, entry.first, why);
        return {};
      }
      out += name_text(entry.first) + '=' + value + '\n';
    }
  }
  return out.toUtf8();
}

QVariantMap config_file::parse(const QString& text) {
  QList<section> parsed;
  section* current = nullptr;
  // A header given twice continues the earlier section. Appending may move the list's elements and
  // leave older pointers dangling, so `current` is the one pointer kept and it is reassigned from
  // each call.
  auto section_named = [&](const QString& name) -> section* {
    for (section& s : parsed)
      if (s.name == name) return &s;
    parsed.append(section{name, {}});
    return &parsed.last();
  };
  auto refuse = [](int line, const QString& why) {
    return QVariantMap{{"error", line_error(line, why)}, {"line", line}};
  };

  qsizetype pos = 0;
  int line = 1;
  const qsizetype n = text.size();
  auto skip_blanks = [&] {
    while (pos < n && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r')) ++pos;
  };
  // After a header or a value: only blanks or a comment may remain on the line.
  auto end_of_line = [&]() -> bool {
    skip_blanks();
    if (pos < n && (text[pos] == ';' || text[pos] == '#'))
      while (pos < n && text[pos] != '\n') ++pos;
    // The end of the text also ends a line, so the last one needs no newline.
    if (pos >= n) return true;
    if (text[pos] != '\n') return false;
    ++pos;
    ++line;
    return true;
  };
  // A bare or quoted name ending before `stop`.
  auto read_name = [&](QChar stop, QString* name, QString* why) -> bool {
    skip_blanks();
    if (pos < n && text[pos] == '"') {
      QVariant v = config_value::parse_at(text, &pos, &line, why);
      if (!why->isEmpty()) return false;
      if (v.metaType().id() != QMetaType::QString) {
        *why = QStringLiteral("A quoted name must be a text.");
        return false;
      }
      *name = v.toString();
    } else {
      const qsizetype start = pos;
      while (pos < n && is_bare_char(text[pos])) ++pos;
      *name = text.mid(start, pos - start);
      // For "=5" the bare run is empty and the character "=" is named as unexpected; at the end of
      // a line or of the text the name is called missing.
      if (name->isEmpty()) {
        *why = pos < n && text[pos] != '\n'
                   ? QStringLiteral("Unexpected character \"%1\".").arg(text[pos])
                   : QStringLiteral("A name is missing.");
        return false;
      }
    }
    skip_blanks();
    if (pos >= n || text[pos] != stop) {
      *why = QStringLiteral("Expected \"%1\".").arg(stop);
      return false;
    }
    ++pos;
    return true;
  };

  if (n > 0 && text[0] == QChar(0xfeff)) pos = 1;  // a byte-order mark
  while (pos < n) {
    skip_blanks();
    if (pos >= n) break;
    const QChar c = text[pos];
    if (c == '\n' || c == ';' || c == '#') {
      // Cannot fail, since `c` is a newline or starts a comment. It moves past the line, which
      // keeps the loop advancing.
      end_of_line();
      continue;
    }
    const int at = line;
    QString why;
    if (c == '[') {
      ++pos;
      QString name;
      if (!read_name(']', &name, &why)) return refuse(at, why);
      if (!end_of_line())
        return refuse(at, QStringLiteral("Unexpected text after the section name."));
      current = section_named(name);
      continue;
    }
    QString key;
    if (!read_name('=', &key, &why)) return refuse(at, why);
    // The value starts on the key's line (it may then run on inside brackets).
    skip_blanks();
    if (pos >= n || text[pos] == '\n' || text[pos] == ';' || text[pos] == '#')
      return refuse(at, QStringLiteral("A value is missing."));
    const QVariant value = config_value::parse_at(text, &pos, &line, &why);
    if (!why.isEmpty()) return refuse(line, why);
    if (!end_of_line()) return refuse(line, QStringLiteral("Unexpected text after the value."));
    if (!current) current = section_named(QString());
    // Unlike set_value(), which overwrites, the parser refuses a repeated key, also when the two
    // stand under separate headers of the same name.
    for (const auto& entry : current->entries)
      if (entry.first == key) return refuse(at, QStringLiteral("Key \"%1\" given twice.").arg(key));
    current->entries.append({key, value});
  }
  sections_ = parsed;
  return {};
}

QString config_file::check_text(const QByteArray& data) { return check_record(data, {}); }

QString config_file::check_record(const QByteArray& data, const record_check& is_record) {
  // Stateless makes a sequence cut off at the end of the data an error; otherwise the decoder
  // would hold it back, waiting for more input.
  QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decode(data);
  // Must come after `text` is built, since the decoding happens in that conversion.
  if (decode.hasError()) return QStringLiteral("The file is not valid UTF-8.");
  config_file probe;
  const QVariantMap result = probe.parse(text);
  if (result.contains("error")) return result.value("error").toString();
  return is_record ? is_record(probe) : QString();
}

QVariantMap config_file::load(const QString& path, qint64 max_bytes,
                              const record_check& is_record) {
  // The validator runs on each candidate file, so a main file that does not parse, or that
  // `is_record` refuses, makes the read fall back to the backup.
  const QVariantMap got = atomic_store::read(
      path, max_bytes, [&](const QByteArray& data) { return check_record(data, is_record); });
  if (got.contains("error")) return got;
  const QVariantMap parsed = parse(QString::fromUtf8(got.value("data").toByteArray()));
  if (parsed.contains("error")) return parsed;  // cannot happen: the validator parsed it
  return {{"file", got.value("file")}, {"from_backup", got.value("from_backup")}};
}

QString config_file::save(const QString& path, bool keep_backup,
                          const record_check& is_record) const {
  QString why;
  const QByteArray text = to_text(&why);
  if (!why.isEmpty()) return why;
  if (is_record) {
    why = is_record(*this);
    if (!why.isEmpty()) return why;
  }
  // The validator judges the file already on disk, not `text`, and is used only with
  // `keep_backup`. A current file it refuses is overwritten without becoming the backup, so the
  // older backup survives.
  return atomic_store::write(
      path, text, keep_backup, [&](const QByteArray& data) { return check_record(data, is_record); });
}

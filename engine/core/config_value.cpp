#include "engine/core/config_value.h"

#include <QVariantList>
#include <QVariantMap>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/vec3.h"

namespace config_value {

namespace {

QString real_text(double v) {
  if (std::isnan(v)) return QStringLiteral("nan");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest round-trip form
  QString s = QString::fromLatin1(buf, int(res.ptr - buf));
  if (!s.contains('.') && !s.contains('e') && !s.contains('n')) s += QStringLiteral(".0");
  return s;
}

void append_text_literal(QString& out, const QString& s) {
  out += '"';
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    const char16_t u = c.unicode();
    switch (u) {
      case '"':
        out += QStringLiteral("\\\"");
        continue;
      case '\\':
        out += QStringLiteral("\\\\");
        continue;
      case '\n':
        out += QStringLiteral("\\n");
        continue;
      case '\r':
        out += QStringLiteral("\\r");
        continue;
      case '\t':
        out += QStringLiteral("\\t");
        continue;
      case '\b':
        out += QStringLiteral("\\b");
        continue;
      case '\f':
        out += QStringLiteral("\\f");
        continue;
      default:
        break;
    }
    bool escape = u < 0x20 || u == 0x7f || (u >= 0x2028 && u <= 0x2029);
    if (c.isHighSurrogate()) {
      if (i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        out += c;
        out += s[++i];
        continue;
      }
      escape = true;  // a lone surrogate: keep it, escaped, so the text round-trips
    } else if (c.isLowSurrogate()) {
      escape = true;
    }
    if (escape)
      out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QChar('0'));
    else
      out += c;
  }
  out += '"';
}

bool write_value(QString& out, const QVariant& v, int depth, QString* error) {
  if (depth > MAX_DEPTH) {
    if (error) *error = QStringLiteral("Value nested deeper than %1 levels.").arg(MAX_DEPTH);
    return false;
  }
  const int id = v.metaType().id();
  if (!v.isValid() || id == QMetaType::Nullptr) {
    out += QStringLiteral("null");
    return true;
  }
  switch (id) {
    case QMetaType::Bool:
      out += v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
      return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
      out += QString::number(v.toLongLong());
      return true;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
      const qulonglong u = v.toULongLong();
      if (u > qulonglong(std::numeric_limits<qint64>::max())) {
        if (error) *error = QStringLiteral("Integer %1 is too large to store.").arg(u);
        return false;
      }
      out += QString::number(u);
      return true;
    }
    case QMetaType::Float:
      out += real_text(double(v.toFloat()));
      return true;
    case QMetaType::Double:
      out += real_text(v.toDouble());
      return true;
    case QMetaType::QString:
      append_text_literal(out, v.toString());
      return true;
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
      const QVariantList list = v.toList();
      out += '[';
      for (qsizetype i = 0; i < list.size(); ++i) {
        if (i) out += QStringLiteral(", ");
        if (!write_value(out, list[i], depth + 1, error)) return false;
      }
      out += ']';
      return true;
    }
    case QMetaType::QVariantHash:
    case QMetaType::QVariantMap: {
      const QVariantMap map = v.toMap();  // a hash becomes a map: keys come out sorted
      out += '{';
      bool first = true;
      for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!first) out += QStringLiteral(", ");
        first = false;
        append_text_literal(out, it.key());
        out += QStringLiteral(": ");
        if (!write_value(out, it.value(), depth + 1, error)) return false;
      }
      out += '}';
      return true;
    }
    default:
      break;
  }
  if (v.metaType() == QMetaType::fromType<vec3>()) {
    const vec3 p = v.value<vec3>();
    out += QStringLiteral("vec3(%1, %2, %3)").arg(real_text(p.x), real_text(p.y), real_text(p.z));
    return true;
  }
  if (error)
    *error = QStringLiteral("Values of type %1 cannot be stored.")
                 .arg(QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "unknown"));
  return false;
}

// Recursive-descent reader over a QString.
struct reader {
  const QString& s;
  qsizetype& pos;
  int& line;
  QString error;

  bool fail(const QString& why) {
    if (error.isEmpty()) error = why;
    return false;
  }
  bool at_end() const { return pos >= s.size(); }
  QChar peek() const { return at_end() ? QChar() : s[pos]; }

  void skip_space() {
    while (!at_end()) {
      const QChar c = s[pos];
      if (c == '\n') {
        ++line;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        break;
      }
      ++pos;
    }
  }

  bool word(const char* w) {
    const QLatin1StringView lw(w);
    if (s.mid(pos, lw.size()) != lw) return false;
    const qsizetype end = pos + lw.size();
    if (end < s.size() && (s[end].isLetterOrNumber() || s[end] == '_')) return false;
    pos = end;
    return true;
  }

  bool number(QVariant& out) {
    const qsizetype start = pos;
    if (peek() == '-' || peek() == '+') ++pos;
    if (word("inf")) {
      out = s[start] == '-' ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
      return true;
    }
    if (pos == start && word("nan")) {
      out = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    bool is_real = false;
    bool digits = false;
    while (!at_end()) {
      const QChar c = s[pos];
      if (c.unicode() >= '0' && c.unicode() <= '9') {
        digits = true;
      } else if (c == '.' || c == 'e' || c == 'E') {
        is_real = true;
      } else if ((c == '-' || c == '+') && (s[pos - 1] == 'e' || s[pos - 1] == 'E')) {
        // exponent sign
      } else {
        break;
      }
      ++pos;
    }
    if (!digits) return fail(QStringLiteral("Number expected."));
    if (!at_end() && (s[pos].isLetter() || s[pos] == '_'))
      return fail(QStringLiteral("Malformed number."));
    QByteArray text = s.mid(start, pos - start).toLatin1();
    if (text.startsWith('+')) text.remove(0, 1);
    const char* b = text.constData();
    const char* e = b + text.size();
    if (is_real) {
      double d = 0;
      const auto res = std::from_chars(b, e, d);
      if (res.ec == std::errc::result_out_of_range) {
        // Overflow reads as infinity, underflow as zero, the way any reader of reals does.
        d = std::strtod(text.constData(), nullptr);
      } else if (res.ec != std::errc() || res.ptr != e) {
        return fail(QStringLiteral("Malformed number."));
      }
      out = d;
    } else {
      qint64 i = 0;
      const auto res = std::from_chars(b, e, i);
      if (res.ec == std::errc::result_out_of_range)
        return fail(QStringLiteral("Integer out of range."));
      if (res.ec != std::errc() || res.ptr != e) return fail(QStringLiteral("Malformed number."));
      out = i;
    }
    return true;
  }

  bool hex4(uint& out) {
    if (pos + 4 > s.size()) return fail(QStringLiteral("Bad \\u escape in text."));
    out = 0;
    for (int k = 0; k < 4; ++k) {
      const char16_t h = s[pos + k].unicode();
      uint d = 0;
      if (h >= '0' && h <= '9')
        d = h - '0';
      else if (h >= 'a' && h <= 'f')
        d = h - 'a' + 10;
      else if (h >= 'A' && h <= 'F')
        d = h - 'A' + 10;
      else
        return fail(QStringLiteral("Bad \\u escape in text."));
      out = out * 16 + d;
    }
    pos += 4;
    return true;
  }

  bool text(QString& out) {
    ++pos;  // opening quote
    while (true) {
      if (at_end()) return fail(QStringLiteral("Unterminated text."));
      const QChar c = s[pos++];
      if (c == '"') return true;
      if (c == '\n') return fail(QStringLiteral("Unterminated text."));
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_end()) return fail(QStringLiteral("Unterminated text."));
      const QChar e = s[pos++];
      switch (e.unicode()) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          uint u = 0;
          if (!hex4(u)) return false;
          out += QChar(char16_t(u));  // surrogate halves combine in the QString as written
          break;
        }
        default:
          return fail(QStringLiteral("Unknown escape \\%1 in text.").arg(e));
      }
    }
  }

  bool value(QVariant& out, int depth) {
    if (depth > MAX_DEPTH) return fail(QStringLiteral("Value nested too deeply."));
    skip_space();
    if (at_end()) return fail(QStringLiteral("Value expected."));
    const QChar c = s[pos];
    if (c == '"') {
      QString t;
      if (!text(t)) return false;
      out = t;
      return true;
    }
    if (c == '[') {
      ++pos;
      QVariantList list;
      skip_space();
      if (peek() == ']') {
        ++pos;
        out = list;
        return true;
      }
      while (true) {
        QVariant item;
        if (!value(item, depth + 1)) return false;
        list.append(item);
        skip_space();
        if (peek() == ',') {
          ++pos;
          continue;
        }
        if (peek() == ']') {
          ++pos;
          out = list;
          return true;
        }
        return fail(at_end() ? QStringLiteral("Unterminated array.")
                             : QStringLiteral("Expected \",\" or \"]\" in array."));
      }
    }
    if (c == '{') {
      ++pos;
      QVariantMap map;
      skip_space();
      if (peek() == '}') {
        ++pos;
        out = map;
        return true;
      }
      while (true) {
        skip_space();
        if (at_end()) return fail(QStringLiteral("Unterminated dictionary."));
        if (peek() != '"') return fail(QStringLiteral("Dictionary key must be a text."));
        QString key;
        if (!text(key)) return false;
        if (map.contains(key)) return fail(QStringLiteral("Key \"%1\" given twice.").arg(key));
        skip_space();
        if (peek() != ':') return fail(QStringLiteral("Expected \":\" after a dictionary key."));
        ++pos;
        QVariant item;
        if (!value(item, depth + 1)) return false;
        map.insert(key, item);
        skip_space();
        if (peek() == ',') {
          ++pos;
          continue;
        }
        if (peek() == '}') {
          ++pos;
          out = map;
          return true;
        }
        return fail(at_end() ? QStringLiteral("Unterminated dictionary.")
                             : QStringLiteral("Expected \",\" or \"}\" in dictionary."));
      }
    }
    if (word("null")) {
      out = QVariant();
      return true;
    }
    if (word("true")) {
      out = true;
      return true;
    }
    if (word("false")) {
      out = false;
      return true;
    }
    if (word("vec3")) {
      skip_space();
      if (peek() != '(') return fail(QStringLiteral("Expected \"(\" after vec3."));
      ++pos;
      double xyz[3];
      for (int k = 0; k < 3; ++k) {
        skip_space();
        QVariant n;
        if (!number(n)) return fail(QStringLiteral("vec3 needs three numbers."));
        xyz[k] = n.toDouble();
        skip_space();
        const QChar want = k < 2 ? QChar(',') : QChar(')');
        if (peek() != want) return fail(QStringLiteral("vec3 needs three numbers."));
        ++pos;
      }
      out = QVariant::fromValue(vec3{xyz[0], xyz[1], xyz[2]});
      return true;
    }
    const QStringView ahead = QStringView(s).mid(pos, 3);
    if (c == '-' || c == '+' || (c.unicode() >= '0' && c.unicode() <= '9') || c == '.' ||
        ahead == u"inf" || ahead == u"nan")
      return number(out);
    qsizetype end = pos;
    while (end < s.size() && (s[end].isLetterOrNumber() || s[end] == '_')) ++end;
    if (end > pos)
      return fail(
          QStringLiteral("Unknown word \"%1\".").arg(s.mid(pos, qMin<qsizetype>(end - pos, 40))));
    return fail(QStringLiteral("Unexpected character \"%1\".").arg(c));
  }
};

}  // namespace

QString to_text(const QVariant& value, QString* error) {
  QString out;
  QString why;
  if (!write_value(out, value, 0, &why)) {
    if (error) *error = why;
    return {};
  }
  return out;
}

QVariant parse_at(const QString& text, qsizetype* pos, int* line, QString* error) {
  reader r{text, *pos, *line, {}};
  QVariant out;
  if (!r.value(out, 0)) {
    if (error) *error = r.error;
    return {};
  }
  return out;
}

QVariant parse(const QString& text, QString* error) {
  qsizetype pos = 0;
  int line = 1;
  QString why;
  QVariant out = parse_at(text, &pos, &line, &why);
  if (!why.isEmpty()) {
    if (error) *error = why;
    return {};
  }
  while (pos < text.size() && text[pos].isSpace()) ++pos;
  if (pos < text.size()) {
    if (error) *error = QStringLiteral("Unexpected text after the value.");
    return {};
  }
  return out;
}

}  // namespace config_value

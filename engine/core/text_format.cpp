/*
 * Expands printf-style templates into text, and counts or cuts strings in code points rather than
 * UTF-16 units. format_checked walks the template once: it reads each directive into a struct,
 * takes the next argument and hands both to a formatter chosen by the conversion letter, with pad
 * applying the width at the end. A problem does not stop the walk; the first one is kept in the
 * error string and output goes on.
 */
#include "engine/core/text_format.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/config_value.h"

namespace text_format {

namespace {

bool is_integer_type(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return true;
    default:
      return false;
  }
}

bool is_real_type(const QVariant& v) {
  const int id = v.metaType().id();
  return id == QMetaType::Double || id == QMetaType::Float;
}

// Without a precision, std::to_chars writes the fewest digits that read back as the same double,
// so 0.1 gives "0.1". nan and the infinities are handled first to fix their spelling.
QString shortest_real(double d) {
  if (std::isnan(d)) return QStringLiteral("nan");
  if (std::isinf(d)) return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, d);
  return QString::fromLatin1(buf, int(r.ptr - buf));
}

QString value_text(const QVariant& v) {
  const int id = v.metaType().id();
  if (id == QMetaType::QString) return v.toString();
  if (id == QMetaType::Bool) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  // Unsigned types take their own path, since a value above the qint64 maximum would turn negative
  // through toLongLong below.
  if (id == QMetaType::ULongLong || id == QMetaType::ULong || id == QMetaType::UInt)
    return QString::number(v.toULongLong());
  if (is_integer_type(v)) return QString::number(v.toLongLong());
  if (is_real_type(v)) return shortest_real(v.toDouble());
  const QString t = config_value::to_text(v);
  if (!t.isEmpty()) return t;
  return v.toString();
}

// A width or precision of -1 means not given, which differs from a written 0: "%.0f" asks for no
// decimals, while "%f" gets six.
struct directive {
  bool left = false, zero = false, plus = false, space = false;
  int width = -1, precision = -1;
  char conv = 0;
};

qsizetype cp_length(const QString& s) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
    ++n;
  }
  return n;
}

// The first `count` code points of `s`.
QString cp_left(const QString& s, qsizetype count) {
  qsizetype i = 0, n = 0;
  while (i < s.size() && n < count) {
    if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
    ++i;
    ++n;
  }
  return s.left(i);
}

QString pad(const QString& body, const directive& sp) {
  const qsizetype len = cp_length(body);
  // An absent width is -1 and so returns the body unchanged.
  if (sp.width <= len) return body;
  const QString fill(sp.width - len, ' ');
  return sp.left ? body + fill : fill + body;
}

// Sign, zero padding and width for a number whose digits (without sign) are `digits`.
QString pad_number(bool negative, const QString& digits, const directive& sp, bool finite) {
  QString sign;
  if (negative)
    sign = "-";
  else if (sp.plus)
    sign = "+";
  else if (sp.space)
    sign = " ";
  QString body = sign + digits;
  // The zeros go between sign and digits: "%06d" of -42 has a 3-character body, so three zeros are
  // inserted, giving "-00042". Left-aligned and non-finite values are padded with spaces instead.
  if (sp.zero && !sp.left && finite && sp.width > body.size())
    body = sign + QString(sp.width - body.size(), '0') + digits;
  return pad(body, sp);
}

QString format_integer(qint64 value, const directive& sp) {
  const bool negative = value < 0;
  // Magnitude without overflow for the most negative value.
  const quint64 mag = negative ? quint64(0) - quint64(value) : quint64(value);
  const int base = sp.conv == 'x' || sp.conv == 'X' ? 16 : sp.conv == 'o' ? 8 : 10;
  QString digits = QString::number(mag, base);
  if (sp.conv == 'X') digits = digits.toUpper();
  // For integers the precision is a minimum digit count: "%.3d" of 7 gives "007", and "%.0d" of 0
  // gives no digits, as in printf.
  if (sp.precision >= 0) {
    if (sp.precision == 0 && mag == 0)
      digits.clear();
    else if (digits.size() < sp.precision)
      digits.prepend(QString(sp.precision - digits.size(), '0'));
  }
  directive s2 = sp;
  if (sp.precision >= 0) s2.zero = false;  // as printf: a precision turns off zero padding
  return pad_number(negative, digits, s2, true);
}

// Formats the magnitude and adds the sign afterwards, so the finished digits can be tested for
// zero before a minus is written.
QString format_real(double value, const directive& sp) {
  const bool negative = std::signbit(value) && !std::isnan(value);
  const double mag = std::fabs(value);
  if (!std::isfinite(value))
    return pad_number(negative, std::isnan(value) ? "nan" : "inf", sp, false);
  const int precision = sp.precision < 0 ? 6 : sp.precision;
  std::chars_format fmt = std::chars_format::fixed;
  if (sp.conv == 'e') fmt = std::chars_format::scientific;
  if (sp.conv == 'g') fmt = std::chars_format::general;
  // Fixed notation of 1e308 with 1000 digits fits in 1400 characters.
  char buf[1500];
  const auto r = std::to_chars(buf, buf + sizeof buf, mag, fmt,
                               sp.conv == 'g' && precision == 0 ? 1 : precision);
  if (r.ec != std::errc()) return pad_number(negative, shortest_real(mag), sp, true);
  const QString digits = QString::fromLatin1(buf, int(r.ptr - buf));
  // A value that rounds to zero reads as zero, never "-0.000".
  const qsizetype mantissa_end = digits.indexOf('e');
  // The exponent is cut off because its letter and sign would fail the zero test: "%.1e" of -0.0
  // gives "0.0e+00", whose mantissa "0.0" counts as zero, so no minus is written.
  const QString mantissa = mantissa_end < 0 ? digits : digits.left(mantissa_end);
  const bool zero = std::all_of(mantissa.cbegin(), mantissa.cend(),
                                [](QChar c) { return c == '0' || c == '.'; });
  return pad_number(negative && !zero, digits, sp, true);
}

void note(QString* error, const QString& why) {
  if (error && error->isEmpty()) *error = why;
}

}  // namespace

qsizetype length(const QString& text) {
  return cp_length(text);
}

QString left(const QString& text, qsizetype count) {
  return cp_left(text, count);
}

QString format_checked(const QString& templ, const QVariantList& args, QString* error) {
  if (error) error->clear();
  QString out;
  qsizetype next_arg = 0;
  const qsizetype n = templ.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = templ[i];
    if (c != '%') {
      out += c;
      continue;
    }
    const qsizetype start = i;
    qsizetype j = i + 1;
    if (j < n && templ[j] == '%') {
      out += '%';
      i = j;
      continue;
    }
    directive sp;
    // Flags may repeat and come in any order; the first other character ends them, so a leading 0
    // is taken as a flag, not as part of the width.
    for (; j < n; ++j) {
      const QChar f = templ[j];
      if (f == '-')
        sp.left = true;
      else if (f == '0')
        sp.zero = true;
      else if (f == '+')
        sp.plus = true;
      else if (f == ' ')
        sp.space = true;
      else
        break;
    }
    bool too_wide = false;
    // Reads digits at j and returns whether there were any; without digits the target keeps its
    // value. Once v exceeds MAX_WIDTH it stops growing, so a long digit run cannot overflow:
    // "99999" goes 9, 99, 999, 9999, stays there and sets too_wide.
    auto read_int = [&](int& target) {
      qint64 v = 0;
      bool any = false;
      while (j < n && templ[j].unicode() >= '0' && templ[j].unicode() <= '9') {
        if (v <= MAX_WIDTH) v = v * 10 + (templ[j].unicode() - '0');
        any = true;
        ++j;
      }
      if (v > MAX_WIDTH) too_wide = true;
      if (any) target = int(qMin<qint64>(v, MAX_WIDTH));
      return any;
    };
    read_int(sp.width);
    if (j < n && templ[j] == '.') {
      ++j;
      // A point without digits means precision 0, so "%.f" acts as "%.0f".
      if (!read_int(sp.precision)) sp.precision = 0;
    }
    const QString written = templ.mid(start, j + 1 - start);
    if (j >= n) {
      note(error, QStringLiteral("Incomplete directive \"%1\" at the end.").arg(templ.mid(start)));
      out += templ.mid(start);
      break;
    }
    const char16_t conv = templ[j].unicode();
    i = j;
    // This check and the two after it run before next_arg advances, so a directive copied to the
    // output leaves its argument for the next one: "%q %d" with the single argument 5 gives "%q
    // 5".
    if (QStringLiteral("sdifegxXoc").indexOf(QChar(conv)) < 0) {
      note(error, QStringLiteral("Unknown directive \"%1\".").arg(written));
      out += written;
      continue;
    }
    if (too_wide) {
      note(error,
           QStringLiteral("Width or precision above %1 in \"%2\".").arg(MAX_WIDTH).arg(written));
      out += written;
      continue;
    }
    if (next_arg >= args.size()) {
      note(error, QStringLiteral("No argument for \"%1\".").arg(written));
      out += written;
      continue;
    }
    const QVariant& arg = args[next_arg++];
    sp.conv = char(conv == 'i' ? 'd' : conv);
    const bool integer = is_integer_type(arg);
    const bool real = is_real_type(arg);
    switch (sp.conv) {
      case 's': {
        QString t = value_text(arg);
        // Cut first, then padded: "%5.2s" of "abcdef" gives three spaces and "ab".
        if (sp.precision >= 0) t = cp_left(t, sp.precision);
        out += pad(t, sp);
        break;
      }
      case 'c': {
        QString t;
        if (integer) {
          const qint64 cp = arg.toLongLong();
          // Zero, surrogates and numbers above 0x10ffff are not accepted as characters: they are
          // noted, t stays empty and the width still applies.
          if (cp > 0 && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff)) {
            const char32_t u = char32_t(cp);
            t = QString::fromUcs4(&u, 1);
          } else {
            note(error, QStringLiteral("%1 is not a character.").arg(cp));
          }
        } else {
          t = cp_left(value_text(arg), 1);
        }
        out += pad(t, sp);
        break;
      }
      case 'd':
      case 'x':
      case 'X':
      case 'o': {
        if (integer) {
          if (arg.metaType().id() == QMetaType::ULongLong &&
              arg.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
            out += pad(value_text(arg), sp);
          } else {
            out += format_integer(arg.toLongLong(), sp);
          }
        } else if (real && std::isfinite(arg.toDouble()) && std::fabs(arg.toDouble()) < 9.2e18) {
          // The 9.2e18 bound keeps this cast inside qint64, whose maximum is about 9.22e18;
          // converting a double beyond the range is undefined. The cast truncates, so -3.7 becomes
          // -3.
          out += format_integer(qint64(arg.toDouble()), sp);
        } else {
          // A real that gets here is nan, infinite or at least 9.2e18 in magnitude; it is written
          // as text without a note.
          if (!real) note(error, QStringLiteral("\"%1\" needs a number.").arg(written));
          out += pad(value_text(arg), sp);
        }
        break;
      }
      default: {  // f e g
        if (integer || real) {
          out += format_real(arg.toDouble(), sp);
        } else {
          note(error, QStringLiteral("\"%1\" needs a number.").arg(written));
          out += pad(value_text(arg), sp);
        }
        break;
      }
    }
  }
  if (next_arg < args.size())
    note(error, QStringLiteral("%1 argument(s) left over.").arg(args.size() - next_arg));
  return out;
}

QString format(const QString& templ, const QVariantList& args) {
  return format_checked(templ, args, nullptr);
}

}  // namespace text_format

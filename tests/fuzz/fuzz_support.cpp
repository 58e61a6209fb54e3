/*
 * Reports failed properties, compares values deeply and prepares the process for a target.
 * LLVMFuzzerInitialize runs once before the first input; a target can then compare values with
 * same_value and hand a failure to property_failed, which does not return. same_value calls itself
 * on the elements of maps and lists, carrying the same comparison mode down.
 */
#include "fuzz_target.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/vec3.h"

namespace fuzz {

const char* current_input = nullptr;

void property_failed(const char* what, const char* file, int line, const QString& detail) {
  std::fprintf(stderr, "property does not hold: %s (%s:%d)%s%s%s%s\n", what, file, line,
               detail.isEmpty() ? "" : ": ", qPrintable(detail),
               current_input ? " for input " : "", current_input ? current_input : "");
  std::fflush(stderr);
  std::abort();
}

namespace {

bool is_number(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

bool is_real(const QVariant& v) {
  return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// Unsigned types are ruled out first, since toLongLong would turn a value of 2^63 or more into a
// negative number.
bool negative(const QVariant& v) {
  return v.typeId() != QMetaType::UInt && v.typeId() != QMetaType::ULongLong && v.toLongLong() < 0;
}

bool same_real(double x, double y, reals how) {
  // Comparing bytes tells -0.0 from 0.0 and one NaN pattern from another, which == cannot.
  if (how == reals::bit_exact) return std::memcmp(&x, &y, sizeof x) == 0;
  return x == y || (x != x && y != y);
}

}  // namespace

bool same_value(const QVariant& a, const QVariant& b, reals how) {
  if (is_number(a) && is_number(b)) {
    if (is_real(a) || is_real(b)) return same_real(a.toDouble(), b.toDouble(), how);
    // Without the sign test, -1 would equal the largest quint64, as both have the same 64 bits.
    if (negative(a) != negative(b)) return false;
    return negative(a) ? a.toLongLong() == b.toLongLong() : a.toULongLong() == b.toULongLong();
  }
  if (a.metaType() != b.metaType()) return false;
  if (a.metaType() == QMetaType::fromType<vec3>()) {
    const vec3 x = a.value<vec3>(), y = b.value<vec3>();
    return same_real(x.x, y.x, how) && same_real(x.y, y.y, how) && same_real(x.z, y.z, how);
  }
  if (a.typeId() == QMetaType::QVariantMap) {
    const QVariantMap x = a.toMap(), y = b.toMap();
    if (x.size() != y.size()) return false;
    // QMap iterates in key order, so equal maps line up pair by pair; the size test keeps j in
    // range.
    for (auto i = x.cbegin(), j = y.cbegin(); i != x.cend(); ++i, ++j)
      if (i.key() != j.key() || !same_value(i.value(), j.value(), how)) return false;
    return true;
  }
  if (a.typeId() == QMetaType::QVariantList) {
    const QVariantList x = a.toList(), y = b.toList();
    if (x.size() != y.size()) return false;
    for (qsizetype i = 0; i < x.size(); ++i)
      if (!same_value(x[i], y[i], how)) return false;
    return true;
  }
  return a == b;
}

}  // namespace fuzz

// Before the first input: the Qt application object the readers expect, and a private data
// folder so that nothing a target does can touch the player's files.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // QCoreApplication keeps references to argc and argv, so they must live as long as app.
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  static QTemporaryDir data_dir;
  qputenv("VANTOREL_DATA_DIR", data_dir.path().toUtf8());
  return 0;
}

#pragma once
// variant_reading: strict reading of values that come out of saved records (the session record,
// return locations). A value counts as present only when it has the expected kind and, for
// numbers, is finite; anything else reads as missing, so the caller applies its documented
// default. Texts are never parsed as numbers: a record written by this game stores numbers as
// numbers.
#include <QVariant>
#include <QVector3D>
#include <optional>

class variant_reading {
public:
  variant_reading() = delete;

  // A finite real from an integer or real value (not a flag, not a text).
  static std::optional<double> finite_number(const QVariant& value);
  // A flag from a bool value only.
  static std::optional<bool> flag(const QVariant& value);
  // A text value.
  static std::optional<QString> text(const QVariant& value);
  // A 3-vector with finite components from a vec3, a QVector3D, or a list of three numbers.
  static std::optional<QVector3D> finite_vector(const QVariant& value);
  // The form vectors are written in records: the core's vec3, which config files store as
  // vec3(x, y, z).
  static QVariant vector_value(const QVector3D& v);
};

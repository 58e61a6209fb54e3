#pragma once
// Failure messages show texts as text rather than as lists of UTF-16 units.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

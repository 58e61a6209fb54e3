#pragma once
// Fuzz targets: one per reader of hostile input (files, typed text, markup). Each target source
// defines
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
//
// which feeds one input to the reader and then checks properties beyond "no crash" with
// FUZZ_REQUIRE (a round trip keeps the values, an accepted save loads and saves again, ...).
//
// The same source builds two ways (tests/fuzz/CMakeLists.txt): with clang and libFuzzer into a
// fuzzer under AddressSanitizer and UndefinedBehaviorSanitizer (tools/fuzz runs those), and with
// the ordinary compiler, linked with replay_main.cpp, into a program that feeds every file of
// the committed seed corpus and of the regression inputs through the target (CTest runs that).
#include <QString>
#include <QVariant>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// Reports a property that does not hold (with the input being replayed, if any) and aborts, so
// that libFuzzer keeps the input as a finding and the replay program fails.
[[noreturn]] void property_failed(const char* what, const char* file, int line,
                                  const QString& detail = {});

// The name of the input being replayed, for reports (null while fuzzing).
extern const char* current_input;

// How reals compare in same_value: bit for bit (config files keep every real exactly, -0 and
// NaN included), or by value (JSON keeps numbers, not the sign of a zero).
enum class reals { bit_exact, by_value };

// Deep equality of two values as the readers give them back: dictionaries and lists element by
// element, integers and reals equal when the numbers are (JSON brings integers back as reals),
// NaN equal to NaN.
bool same_value(const QVariant& a, const QVariant& b, reals how = reals::by_value);

}  // namespace fuzz

#define FUZZ_REQUIRE(condition) \
  do {                          \
    if (!(condition)) fuzz::property_failed(#condition, __FILE__, __LINE__); \
  } while (0)

#define FUZZ_REQUIRE_WHY(condition, detail) \
  do {                                      \
    if (!(condition)) fuzz::property_failed(#condition, __FILE__, __LINE__, (detail)); \
  } while (0)

// The 3D build screen's LED language (the coding mode's instruction editor) on any text, and
// the runner over the program it gives.
// Properties: a text over the limit is refused whole; a voided program is empty; every wait
// lies within 0.05..2 s; writing the program out again in the canonical form compiles to the
// same program; the runner stays within the program, runs at most one instruction per frame,
// and never changes the LED sooner than its hold after the last change.
#include <QList>
#include <QStringList>
#include <cmath>

#include "engine/core/text_format.h"
#include "fuzz_target.h"
#include "inventions/led_program.h"
#include "inventions/led_runner.h"

namespace {

QString canonical(const QList<led_program::instruction>& program) {
  QStringList lines;
  for (const led_program::instruction& i : program) {
    if (i.wait)
      lines << QStringLiteral("delay(%1);").arg(qRound(i.seconds * 1000.0));
    else
      lines << (i.on ? QStringLiteral("digitalWrite(13, HIGH);")
                     : QStringLiteral("digitalWrite(13, LOW);"));
  }
  return lines.join(QLatin1Char('\n'));
}

bool same(const QList<led_program::instruction>& a, const QList<led_program::instruction>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i].wait != b[i].wait || a[i].on != b[i].on ||
        std::fabs(a[i].seconds - b[i].seconds) > 1e-12)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const led_program p = led_program::compile(text);
  using outcome = led_program::outcome;

  FUZZ_REQUIRE((p.result == outcome::too_long) ==
               (text_format::length(text) > led_program::MAX_TEXT));
  if (p.result != outcome::running) {
    FUZZ_REQUIRE(p.program.isEmpty());
    FUZZ_REQUIRE(p.message ==
                 (p.result == outcome::too_long ? led_program::TOO_LONG : led_program::VOIDED));
    return 0;
  }
  FUZZ_REQUIRE(p.message == led_program::RUNNING);
  FUZZ_REQUIRE(p.program.size() <= text.count(QLatin1Char('\n')) + 1);
  for (const led_program::instruction& i : p.program)
    if (i.wait) FUZZ_REQUIRE(i.seconds >= led_program::MIN_WAIT_S && i.seconds <= 2.0);

  // The canonical text holds waits of at least 50 ms, which keep their length.
  const led_program again = led_program::compile(canonical(p.program));
  FUZZ_REQUIRE(again.result == outcome::running ||
               text_format::length(canonical(p.program)) > led_program::MAX_TEXT);
  if (again.result == outcome::running) FUZZ_REQUIRE(same(again.program, p.program));

  // Run it with frame times taken from the input (1 to 256 ms).
  led_runner r;
  r.load(p.program);
  bool lit = false;
  double now = 0.0, last_change = -1.0;
  for (size_t frame = 0; frame < 400; ++frame) {
    const double dt = (size ? data[frame % size] + 1 : 16) / 1000.0;
    now += dt;
    const int before = r.instruction;
    const std::optional<bool> written = r.step(dt, lit);
    FUZZ_REQUIRE(p.program.isEmpty() || (r.instruction >= 0 && r.instruction < p.program.size()));
    FUZZ_REQUIRE(p.program.isEmpty() || r.instruction == before ||
                 r.instruction == (before + 1) % int(p.program.size()));
    if (written && *written != lit) {
      if (last_change >= 0) FUZZ_REQUIRE(now - last_change >= led_runner::WRITE_HOLD_S - 1e-9);
      last_change = now;
      lit = *written;
    }
  }
  return 0;
}

#include "engine/core/seeded_random.h"

#include <cmath>

void seeded_random::reseed(quint64 seed, quint64 stream) {
  // The reference seeding of PCG32.
  seed_ = seed;
  state_ = 0;
  increment_ = (stream << 1u) | 1u;
  next_u32();
  state_ += seed;
  next_u32();
  has_spare_ = false;
  spare_ = 0.0;
}

void seeded_random::restore(const state& s) {
  state_ = s.state;
  increment_ = s.increment | 1u;
  has_spare_ = s.has_spare;
  spare_ = s.spare;
}

quint32 seeded_random::next_u32() {
  const quint64 old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const quint32 xorshifted = quint32(((old >> 18u) ^ old) >> 27u);
  const quint32 rot = quint32(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

quint64 seeded_random::next_u64() {
  const quint64 hi = next_u32();
  return (hi << 32) | next_u32();
}

qint64 seeded_random::uniform_int(qint64 lo, qint64 hi) {
  if (lo > hi) qSwap(lo, hi);
  // Span as unsigned; the full 64-bit range wraps to 0.
  const quint64 span = quint64(hi) - quint64(lo) + 1u;
  if (span == 0) return qint64(next_u64());
  if (span <= 0xffffffffULL) {
    // Rejection on 32-bit draws: values past the last whole multiple of span are redrawn.
    const quint32 s = quint32(span);
    const quint32 limit = quint32(0x100000000ULL - (0x100000000ULL % s));
    quint32 r;
    do {
      r = next_u32();
    } while (limit != 0 && r >= limit);
    return qint64(quint64(lo) + (r % s));
  }
  const quint64 limit = span * (~0ULL / span);  // largest multiple of span
  quint64 r;
  do {
    r = next_u64();
  } while (r >= limit);
  return qint64(quint64(lo) + (r % span));
}

double seeded_random::uniform01() {
  // 53 bits scaled by 2^-53: exact, so identical everywhere.
  return double(next_u64() >> 11) * 0x1.0p-53;
}

double seeded_random::uniform_real(double lo, double hi) {
  if (lo == hi) return lo;
  const double v = lo + (hi - lo) * uniform01();
  return v < hi ? v : lo;  // rounding can reach hi; keep the range half-open
}

double seeded_random::normal(double mean, double deviation) {
  if (has_spare_) {
    has_spare_ = false;
    return mean + deviation * spare_;
  }
  double u, v, s;
  do {
    u = uniform01() * 2.0 - 1.0;
    v = uniform01() * 2.0 - 1.0;
    s = u * u + v * v;
  } while (s >= 1.0 || s == 0.0);
  const double f = std::sqrt(-2.0 * std::log(s) / s);
  spare_ = v * f;
  has_spare_ = true;
  return mean + deviation * (u * f);
}

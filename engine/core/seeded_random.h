#pragma once
// A seeded pseudo-random generator: the same seed gives the same sequence on every machine
// and with every compiler (walker routes, procedural galaxies and tests depend on that).
//
// The generator is PCG32 (XSH-RR output, 64-bit state), implemented here rather than taken
// from <random>, whose distributions differ between standard libraries. Uniform draws use
// only integer arithmetic and exact scaling, so they are bit-identical everywhere. Normal
// draws use the Marsaglia polar method (one std::log and std::sqrt per pair); they are
// identical wherever the C library's log agrees, which holds across the machines we ship for.
//
// Not for secrets or ids: use random_id for those.
#include <QtGlobal>

class seeded_random {
 public:
  explicit seeded_random(quint64 seed = 0, quint64 stream = DEFAULT_STREAM) {
    reseed(seed, stream);
  }

  static constexpr quint64 DEFAULT_STREAM = 0xda3e39cb94b95bdbULL;

  // Restarts the sequence; different streams give independent sequences for one seed.
  void reseed(quint64 seed, quint64 stream = DEFAULT_STREAM);
  quint64 seed() const { return seed_; }

  // The next raw 32-bit output.
  quint32 next_u32();
  // Uniform integer in [lo, hi] (both included, no modulo bias); lo > hi are swapped.
  qint64 uniform_int(qint64 lo, qint64 hi);
  // Uniform real in [0, 1) with 53 random bits.
  double uniform01();
  // Uniform real in [lo, hi) (lo when lo == hi).
  double uniform_real(double lo, double hi);
  // Normal draw with the given mean and standard deviation.
  double normal(double mean = 0.0, double deviation = 1.0);

  // The complete state, to save and restore a sequence in progress.
  struct state {
    quint64 state = 0;
    quint64 increment = 0;
    bool has_spare = false;
    double spare = 0.0;
  };
  state save() const { return {state_, increment_, has_spare_, spare_}; }
  void restore(const state& s);

 private:
  quint64 next_u64();
  quint64 seed_ = 0;
  quint64 state_ = 0;
  quint64 increment_ = 1;
  bool has_spare_ = false;
  double spare_ = 0.0;
};

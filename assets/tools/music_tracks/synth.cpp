/*
 * Turns a note into a mono buffer of samples and lays such buffers into a loop that has no audible
 * seam. A call to render picks a generator by the note's voice, which shapes oscillators, decaying
 * partials or filtered noise with an envelope, and then scales the result by a per-voice trim. The
 * loop is treated as a circle: mix_wrapped carries tails past the end back to the start, and the
 * echo, reverb and high-pass run over it twice so that their memory at the first sample already
 * holds the end. Random voices draw from one generator passed in by the caller, so the order in
 * which notes are rendered is part of the result.
 */
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace synth {
namespace {

constexpr double PI = std::numbers::pi;
constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double DT = 1.0 / RATE;
// Half the sample rate, the highest frequency the samples can hold. Partials above it would fold
// back as wrong pitches, and the filter's tangent has its pole there.
constexpr double NYQUIST = RATE / 2.0;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Attack, decay, sustain, release: a held note. The release eases to silence with a squared
// fall, so nothing ends with a step (a click).
struct adsr {
  double attack = 0.01, decay = 0.2, sustain = 0.7, release = 0.3;

  // Envelope value t seconds into a note whose key is let go at gate. The release starts from the
  // level actually reached, so a note shorter than its attack does not jump: with attack 0.07 and
  // gate 0.05 it falls from sin(0.5 * PI * 0.05 / 0.07), about 0.90. Halfway through the release a
  // quarter of that level is left.
  double level(double t, double gate) const {
    auto held = [&](double u) {
      if (u < attack) return std::sin(0.5 * PI * u / attack);  // soft start
      if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
      return sustain;
    };
    if (t < gate) return held(t);
    const double x = (t - gate) / release;
    if (x >= 1.0) return 0.0;
    return held(gate) * (1.0 - x) * (1.0 - x);
  }
  // Time at which level reaches zero; buffers of this length therefore need no extra fade.
  double length(double gate) const { return gate + release; }
};

// A fade over the last few milliseconds of a sound, so a cut tail never clicks.
void fade_tail(std::vector<float>& s, double seconds = 0.006) {
  // Short sounds are faded over their whole length, and an empty one is left alone. At 22,050
  // samples per second the default covers 132 samples; i counts back from the end, so the last
  // sample becomes exactly 0.
  const int n = std::min<int>(int(s.size()), int(seconds * RATE));
  for (int i = 0; i < n; ++i) s[s.size() - 1 - i] *= float(double(i) / n);
}

// Band-limited sawtooth (PolyBLEP), phase in [0, 1).
double poly_blep(double t, double dt) {
  // The correction is nonzero only within one sample of the phase wrap, where dt is the phase step
  // per sample. At phase 0 it is -1, so saw gives 2 * 0 - 1 + 1 = 0, the middle of the jump,
  // instead of a hard edge that would alias.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
double saw(double phase, double dt) { return 2.0 * phase - 1.0 - poly_blep(phase, dt); }
// Two edges need smoothing: the rise at phase 0 and the fall at 0.5. Shifting the phase by half a
// cycle brings the fall to the wrap point, where poly_blep can correct it with the opposite sign.
double square(double phase, double dt) {
  double v = phase < 0.5 ? 1.0 : -1.0;
  v += poly_blep(phase, dt);
  v -= poly_blep(std::fmod(phase + 0.5, 1.0), dt);
  return v;
}

// State-variable filter in its trapezoidal form: stable at any cutoff below Nyquist.
struct svf {
  // ic1 and ic2 are the filter's memory, the rest are coefficients. With the coefficients still at
  // zero run returns silence, so set must come before the first run.
  double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
  // Recomputes the coefficients and leaves the memory alone, so the cutoff can move during a note
  // without a restart. The upper clamp keeps the tangent's argument below PI / 2, where it would
  // blow up; a larger q means less damping and a sharper peak.
  void set(double cutoff, double q) {
    cutoff = std::clamp(cutoff, 20.0, NYQUIST * 0.92);
    const double g = std::tan(PI * cutoff / RATE);
    k = 1.0 / q;
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  // Returns low-pass; band-pass and high-pass through the pointers.
  double run(double x, double* band = nullptr, double* high = nullptr) {
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    if (band) *band = v1;
    if (high) *high = x - k * v1 - v2;
    return v2;
  }
};

// One draw from the shared generator per call. Changing how many draws a voice makes shifts the
// noise of the notes rendered after it.
double white(seeded_random& r) { return r.uniform_real(-1.0, 1.0); }

// Silent buffer, rounded up to whole samples and never shorter than one, so callers may index from
// its end even for a zero length.
std::vector<float> buffer_for(double seconds) {
  return std::vector<float>(std::size_t(std::max(1.0, std::ceil(seconds * RATE))), 0.0f);
}

// --- pads ------------------------------------------------------------------------------------

std::vector<float> detuned_saw_pad(const note& n, seeded_random& r, const adsr& env,
                                   double cutoff_ratio, double detune_cents, double vibrato) {
  // Three saws, one in tune, one sharp and one flat by detune_cents, beat slowly against each
  // other over a sine an octave below. For 7 cents the ratio is 2^(7/1200), about 1.004, so at 440
  // Hz the outer saws sit some 1.8 Hz either side.
  auto out = buffer_for(env.length(n.length_s));
  const double f = frequency(n.pitch);
  const double detune = std::pow(2.0, detune_cents / 1200.0);
  // Random start phases keep the notes of a chord from starting with their waves lined up. These
  // draws and the two for the slow filter wobble are made in a fixed order, which the
  // repeatability of a track relies on.
  double p1 = r.uniform01(), p2 = r.uniform01(), p3 = r.uniform01(), sub = 0.0;
  const double lfo_rate = 0.17 + 0.06 * r.uniform01();
  const double lfo_phase = r.uniform01() * TWO_PI;
  svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * DT;
    // Vibrato is absent for the first 0.35 s and reaches full depth at 0.95 s, so the start of the
    // note is steady.
    const double vib = 1.0 + vibrato * std::sin(TWO_PI * 5.1 * t) * clamp01((t - 0.35) / 0.6);
    const double f1 = f * vib, f2 = f * detune * vib, f3 = f / detune * vib;
    const double s = saw(p1, f1 * DT) + saw(p2, f2 * DT) + 0.8 * saw(p3, f3 * DT) +
                     0.6 * std::sin(TWO_PI * sub);
    p1 = std::fmod(p1 + f1 * DT, 1.0);
    p2 = std::fmod(p2 + f2 * DT, 1.0);
    p3 = std::fmod(p3 + f3 * DT, 1.0);
    sub = std::fmod(sub + 0.5 * f * DT, 1.0);
    // The tangent in set is costly, so the cutoff moves once per 16 samples, under a millisecond.
    // Index 0 qualifies, which sets the filter before its first run. For pitch 60 with ratio 2.6
    // the cutoff opens from about 374 Hz to 680 Hz before the wobble of up to 18 percent.
    if (i % 16 == 0) {
      const double open = 0.55 + 0.45 * clamp01(t / (env.attack + 0.8));
      const double wobble = 1.0 + 0.18 * std::sin(TWO_PI * lfo_rate * t + lfo_phase);
      filter.set(std::clamp(f * cutoff_ratio * open * wobble, 300.0, 4200.0), 0.75);
    }
    out[i] = float(filter.run(s) * env.level(t, n.length_s) * 0.22 * n.velocity);
  }
  return out;
}

std::vector<float> glass_pad(const note& n, seeded_random& r) {
  const adsr env{1.6, 1.0, 0.85, 2.4};
  auto out = buffer_for(env.length(n.length_s));
  const double f = frequency(n.pitch);
  const double shimmer = 0.11 + 0.05 * r.uniform01();
  const double phase0 = r.uniform01() * TWO_PI;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * DT;
    // One slow wave, a cycle in roughly 6 to 9 s, drives both the phase of the octave and the
    // strength of the third partial, so the colour drifts while the fundamental stays put.
    const double w = std::sin(TWO_PI * shimmer * t + phase0);
    const double s = std::sin(TWO_PI * f * t) + 0.35 * std::sin(TWO_PI * f * 2.0 * t + 0.5 * w) +
                     0.18 * (0.5 + 0.5 * w) * std::sin(TWO_PI * f * 3.0 * t) +
                     0.12 * std::sin(TWO_PI * f * 1.5 * t * 1.0007);
    out[i] = float(s * env.level(t, n.length_s) * 0.2 * n.velocity);
  }
  return out;
}

// --- struck and plucked -------------------------------------------------------------------------

std::vector<float> fm_tone(const note& n, double ratio, double index, double index_decay,
                           double amp_decay, double release, double level, double tremolo = 0.0) {
  const double gate = n.length_s;
  // The sound ends with the release or after seven decay times, whichever is sooner; by then
  // exp(-7) leaves about 0.0009 of the level, and fade_tail removes the remaining step.
  const double tail = std::min(gate + release, amp_decay * 7.0);
  auto out = buffer_for(tail);
  const double f = frequency(n.pitch);
  const double vel_index = index * (0.55 + 0.6 * n.velocity);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * DT;
    // The modulation dies away faster or slower than the loudness according to index_decay, so a
    // tone starts bright and settles towards a plain sine. Through vel_index, harder notes are
    // also brighter: the index is scaled by 0.55 at velocity 0 and 1.15 at velocity 1.
    const double mod = vel_index * std::exp(-t / index_decay) * std::sin(TWO_PI * f * ratio * t);
    double amp = std::exp(-t / amp_decay) * std::min(1.0, t / 0.003);
    if (t > gate) amp *= std::max(0.0, 1.0 - (t - gate) / release);
    // Tremolo only lowers the level, between 1 - tremolo and 1, so it cannot raise the peak.
    if (tremolo > 0) amp *= 1.0 - tremolo * (0.5 + 0.5 * std::sin(TWO_PI * 4.6 * t));
    out[i] = float(std::sin(TWO_PI * f * t + mod) * amp * level * n.velocity);
  }
  fade_tail(out);
  return out;
}

std::vector<float> e_piano(const note& n) {
  // Body (ratio 1) plus a faint tine (ratio 14) that gives the attack its bell.
  const double f = frequency(n.pitch);
  // Higher notes ring for less time: 2.2 s at middle C, about 1.56 s an octave up, held within the
  // clamp at the extremes. The other struck voices scale their decays in a similar way.
  const double decay = std::clamp(2.2 * std::sqrt(261.6 / f), 0.7, 3.5);
  auto body = fm_tone(n, 1.0, 1.6, 0.45, decay, 0.35, 0.3, 0.12);
  auto tine = fm_tone(n, 14.0, 0.6, 0.05, 0.12, 0.1, 0.05);
  // The tine has both the shorter release and the shorter decay, so its buffer is never longer
  // than the body's and nothing of it is lost here.
  for (std::size_t i = 0; i < std::min(body.size(), tine.size()); ++i) body[i] += tine[i];
  return body;
}

std::vector<float> partial_tone(const note& n, const std::vector<std::array<double, 3>>& partials,
                                double release, double level) {
  // partials: {frequency ratio, amplitude, decay time}
  double longest = 0.0;
  for (const auto& p : partials) longest = std::max(longest, p[2]);
  const double f = frequency(n.pitch);
  // The slowest partial decides the length: after 6.5 of its decay times about 0.0015 of it is
  // left.
  auto out = buffer_for(std::min(n.length_s + release, longest * 6.5));
  for (const auto& p : partials) {
    const double fp = f * p[0];
    // A partial near or above Nyquist is dropped, as it would fold back out of tune. The limit is
    // 9922.5 Hz, so a ratio of 9.6 drops out from pitch 84 upwards (9.6 * 1046.5 is about 10046).
    if (fp >= NYQUIST * 0.9) continue;
    const double w = TWO_PI * fp * DT;
    // Recurrence sine: exact for a fixed frequency and much faster than calling sin().
    double s0 = 0.0, s1 = std::sin(-w);
    const double c = 2.0 * std::cos(w);
    const double decay = std::exp(-DT / p[2]);
    double amp = p[1];
    for (std::size_t i = 0; i < out.size(); ++i) {
      // Uses sin(x + w) = 2 cos(w) sin(x) - sin(x - w). After the shift s1 holds the current
      // sample and s0 the next one, so the first output is sin(0) = 0. The frequency must stay
      // fixed within a note, which is why this tone has no vibrato.
      const double s = c * s0 - s1;
      s1 = s0;
      s0 = s;
      out[i] += float(s1 * amp);
      amp *= decay;
    }
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * DT;
    // Onset, level and release are shared by the partials, so they are applied once to the sum;
    // only the decays differ per partial.
    double a = std::min(1.0, t / 0.002) * level * n.velocity;
    if (t > n.length_s) a *= std::max(0.0, 1.0 - (t - n.length_s) / release);
    out[i] *= float(a);
  }
  fade_tail(out);
  return out;
}

std::vector<float> marimba(const note& n) {
  const double f = frequency(n.pitch);
  const double d = std::clamp(0.9 * std::sqrt(261.6 / f), 0.25, 1.4);
  // The upper modes fade far sooner than the fundamental, leaving a knock at the start and then a
  // nearly pure tone.
  return partial_tone(n, {{1.0, 1.0, d}, {3.93, 0.32, d * 0.18}, {9.6, 0.08, 0.02}}, 0.25, 0.42);
}

std::vector<float> kalimba(const note& n) {
  const double f = frequency(n.pitch);
  const double d = std::clamp(1.4 * std::sqrt(261.6 / f), 0.4, 2.0);
  return partial_tone(n, {{1.0, 1.0, d}, {5.93, 0.22, 0.05}, {2.0, 0.12, d * 0.4}}, 0.4, 0.36);
}

std::vector<float> bell(const note& n) {
  const double f = frequency(n.pitch);
  const double d = std::clamp(2.6 * std::sqrt(523.0 / f), 1.2, 4.0);
  auto a = fm_tone(n, 3.5, 1.4, 0.9, d, 1.2, 0.2);
  auto b = partial_tone(n, {{2.0, 0.3, d * 0.6}, {3.01, 0.12, d * 0.3}}, 1.2, 0.2);
  // The two layers can differ in length, so the buffer is grown to the longer one before adding.
  a.resize(std::max(a.size(), b.size()), 0.0f);
  for (std::size_t i = 0; i < b.size(); ++i) a[i] += b[i];
  return a;
}

std::vector<float> vibes(const note& n) {
  const double f = frequency(n.pitch);
  const double d = std::clamp(2.4 * std::sqrt(392.0 / f), 0.8, 3.2);
  auto out = partial_tone(n, {{1.0, 1.0, d}, {4.0, 0.16, d * 0.2}, {10.0, 0.03, 0.015}}, 0.5, 0.34);
  // Tremolo is laid over the finished tone, its gain moving between 0.78 and 1. It is timed from
  // the note's own start, so notes struck apart pulse apart.
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] *= float(1.0 - 0.22 * (0.5 + 0.5 * std::sin(TWO_PI * 5.2 * double(i) * DT)));
  return out;
}

std::vector<float> piano(const note& n) {
  const double f = frequency(n.pitch);
  const double slow = std::clamp(4.5 * std::pow(261.6 / f, 0.6), 0.8, 9.0);
  const double fast = slow * 0.18;
  // Velocity changes the colour as well as the level. For the ninth partial the amplitude before
  // the split is 1.2^8 / 9^1.25, about 0.28, at velocity 1, but only about 0.028 at velocity 0.5,
  // where bright is 0.9.
  const double bright = 0.6 + 0.6 * n.velocity;
  const double B = 0.00025;  // string stiffness: upper partials run slightly sharp
  std::vector<std::array<double, 3>> partials;
  for (int k = 1; k <= 9; ++k) {
    // Stretches the partials increasingly: the ninth lands at about 9.09 times the fundamental
    // rather than 9.
    const double ratio = k * std::sqrt(1.0 + B * k * k);
    const double amp = std::pow(bright, k - 1) / std::pow(double(k), 1.25);
    const double kd = 1.0 / (1.0 + 0.45 * (k - 1));
    partials.push_back({ratio, 0.55 * amp, fast * kd});       // the quick first decay
    partials.push_back({ratio * 1.0009, 0.45 * amp, slow * kd});  // the long ring, a hair apart
  }
  auto out = partial_tone(n, partials, 0.22, 0.26);
  return out;
}

// Plucked string: a noise burst circulating in a tuned, slightly lossy delay line.
std::vector<float> plucked_string(const note& n, seeded_random& r, double brightness,
                                  double sustain_s, double level) {
  const double f = frequency(n.pitch);
  const double period = RATE / f;
  const double gate = std::max(n.length_s, 0.05);
  // A long note is cut at 1.6 times the sustain, when the string has all but died; a short one
  // keeps 0.25 s after the gate for the muted ring.
  const double total = std::min(gate + 0.25, sustain_s * 1.6);
  auto out = buffer_for(total);
  // The line is at least 3.5 samples longer than the delay, which leaves room for the two
  // neighbours used by the interpolation.
  const std::size_t size = std::size_t(period) + 4;
  std::vector<double> line(size, 0.0);
  // The excitation: noise, smoothed more for a darker (softer) pluck.
  double lp = 0.0;
  // A weight between 0.15 and 0.95 for brightness and velocity in 0 to 1. With brightness 0.8 it
  // is 0.31 at velocity 1 and 0.63 at velocity 0, so soft plucks start duller.
  const double smooth = 0.15 + 0.8 * (1.0 - brightness * (0.5 + 0.5 * n.velocity));
  for (std::size_t i = 0; i < size; ++i) {
    lp += (white(r) - lp) * (1.0 - smooth);
    line[i] = lp;
  }
  // Loss per round trip so that the tone falls by 60 dB in about `sustain_s`.
  const double loss = std::pow(10.0, -3.0 / (sustain_s * f));
  std::size_t write = 0;
  const double delay = period - 0.5;  // the averaging filter adds half a sample
  double prev = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * DT;
    // Adding twice the size keeps the position positive before the conversion to unsigned. For 440
    // Hz the period is 50.11, size 54 and delay 49.61; at write 0 the position is 58.39, so cells
    // 4 and 5 are mixed 0.61 to 0.39. Rounding to whole samples instead would put high notes out
    // of tune.
    const double read_pos = double(write) - delay + double(size) * 2.0;
    const std::size_t i0 = std::size_t(read_pos) % size;
    const std::size_t i1 = (i0 + 1) % size;
    const double frac = read_pos - std::floor(read_pos);
    const double y = line[i0] * (1.0 - frac) + line[i1] * frac;
    double damp = loss;
    // This too acts once per period, so high strings are muted sooner: at 440 Hz the 0.25 s tail
    // has 110 trips, and 0.985^110 is about 0.19.
    if (t > gate) damp *= 0.985;  // released: the finger mutes the string
    const double fed = damp * 0.5 * (y + prev);
    prev = y;
    line[write] = fed;
    write = (write + 1) % size;
    out[i] = float(y * level * (0.6 + 0.4 * n.velocity) * std::min(1.0, t / 0.0015));
  }
  fade_tail(out, 0.02);
  return out;
}

std::vector<float> flute(const note& n, seeded_random& r) {
  const adsr env{0.07, 0.15, 0.85, 0.18};
  auto out = buffer_for(env.length(n.length_s));
  const double f = frequency(n.pitch);
  double phase = 0.0;
  svf breath;
  breath.set(f * 2.0, 2.5);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * DT;
    const double vib = 1.0 + 0.0045 * std::sin(TWO_PI * 5.0 * t) * clamp01((t - 0.25) / 0.4);
    // The phase is accumulated because the frequency varies; computing it as frequency times t
    // would make the vibrato swing wider as the note goes on.
    phase = std::fmod(phase + f * vib * DT, 1.0);
    const double tone = std::sin(TWO_PI * phase) + 0.12 * std::sin(2.0 * TWO_PI * phase) +
                        0.04 * std::sin(3.0 * TWO_PI * phase);
    double band = 0.0;
    breath.run(white(r), &band);
    // Breath noise starts at 2.5 times its steady level and settles with a 50 ms time constant,
    // marking the attack.
    const double chiff = 1.0 + 1.5 * std::exp(-t / 0.05);
    out[i] = float((tone + 0.09 * chiff * band) * env.level(t, n.length_s) * 0.24 * n.velocity);
  }
  return out;
}

std::vector<float> lead(const note& n) {
  const adsr env{0.03, 0.25, 0.7, 0.2};
  auto out = buffer_for(env.length(n.length_s));
  const double f = frequency(n.pitch);
  double phase = 0.0;
  svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * DT;
    const double vib = 1.0 + 0.004 * std::sin(TWO_PI * 5.4 * t) * clamp01((t - 0.2) / 0.4);
    const double fi = f * vib;
    phase = std::fmod(phase + fi * DT, 1.0);
    const double s = 0.55 * square(phase, fi * DT) + 0.45 * saw(phase, fi * DT);
    // The cutoff follows the pitch, closing from 4.7 f to 2.2 f, so low and high notes keep a
    // similar colour.
    if (i % 16 == 0) filter.set(f * (2.2 + 2.5 * std::exp(-t / 0.25)), 0.8);
    out[i] = float(filter.run(s) * env.level(t, n.length_s) * 0.16 * n.velocity);
  }
  return out;
}

std::vector<float> synth_pluck(const note& n) {
  const double gate = n.length_s;
  const double decay = 0.32;
  auto out = buffer_for(std::min(gate + 0.12, decay * 6.0));
  const double f = frequency(n.pitch);
  double phase = 0.0, phase2 = 0.25;
  svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * DT;
    phase = std::fmod(phase + f * DT, 1.0);
    phase2 = std::fmod(phase2 + f * 1.004 * DT, 1.0);
    const double s = saw(phase, f * DT) + 0.6 * saw(phase2, f * 1.004 * DT);
    // The sweep from 8.3 f to 1.3 f has a time constant of just 70 ms, hence updates twice as
    // often as in the pads.
    if (i % 8 == 0) filter.set(f * (1.3 + 7.0 * std::exp(-t / 0.07)), 1.1);
    double amp = std::exp(-t / decay) * std::min(1.0, t / 0.002);
    if (t > gate) amp *= std::max(0.0, 1.0 - (t - gate) / 0.12);
    out[i] = float(filter.run(s) * amp * 0.2 * n.velocity);
  }
  fade_tail(out);
  return out;
}

std::vector<float> bass(const note& n) {
  const adsr env{0.008, 0.3, 0.75, 0.12};
  auto out = buffer_for(env.length(n.length_s));
  const double f = frequency(n.pitch);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * DT;
    phase = std::fmod(phase + f * DT, 1.0);
    const double s = std::sin(TWO_PI * phase) + 0.22 * std::sin(2.0 * TWO_PI * phase) +
                     0.06 * std::sin(3.0 * TWO_PI * phase);
    out[i] = float(s * env.level(t, n.length_s) * 0.42 * n.velocity);
  }
  return out;
}

std::vector<float> upright_bass(const note& n) {
  const double f = frequency(n.pitch);
  const double d = std::clamp(1.1 * std::sqrt(110.0 / f), 0.5, 1.6);
  auto out = partial_tone(n, {{1.0, 1.0, d}, {2.0, 0.45, d * 0.5}, {3.0, 0.18, d * 0.25},
                              {4.0, 0.08, d * 0.15}},
                          0.09, 0.5);
  return out;
}

// --- percussion ------------------------------------------------------------------------------

std::vector<float> kick(const note& n) {
  auto out = buffer_for(0.45);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * DT;
    // The pitch drops from 116 Hz to 46 Hz, which gives the beat its thump. The note's own pitch
    // and length play no part.
    const double f = 46.0 + 70.0 * std::exp(-t / 0.035);
    phase = std::fmod(phase + f * DT, 1.0);
    const double amp = std::exp(-t / 0.16) * std::min(1.0, t / 0.002);
    out[i] = float(std::sin(TWO_PI * phase) * amp * 0.62 * n.velocity);
  }
  // At 0.45 s about 6 percent of the level is still sounding, so the end must be faded.
  fade_tail(out);
  return out;
}

std::vector<float> noise_hit(const note& n, seeded_random& r, double centre, double q,
                             double attack, double decay, double level, bool high_pass) {
  auto out = buffer_for(attack + decay * 6.0);
  svf filter;
  filter.set(centre, q);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * DT;
    double band = 0.0, high = 0.0;
    filter.run(white(r), &band, &high);
    // Rises linearly over attack, then decays from full level; the buffer covers six decay times
    // beyond the attack.
    const double amp = std::min(1.0, t / attack) * std::exp(-std::max(0.0, t - attack) / decay);
    out[i] = float((high_pass ? high : band) * amp * level * n.velocity);
  }
  fade_tail(out);
  return out;
}

std::vector<float> woodblock(const note& n) {
  // A fixed pitch, whatever the note: two damped modes of a small block.
  auto out = buffer_for(0.15);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * DT;
    const double s = std::sin(TWO_PI * 1150.0 * t) * std::exp(-t / 0.028) +
                     0.45 * std::sin(TWO_PI * 1690.0 * t) * std::exp(-t / 0.018);
    out[i] = float(s * std::min(1.0, t / 0.0008) * 0.22 * n.velocity);
  }
  fade_tail(out);
  return out;
}

std::vector<float> tom(const note& n) {
  auto out = buffer_for(0.9);
  double phase = 0.0;
  const double base = frequency(n.pitch);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * DT;
    const double f = base * (1.0 + 0.35 * std::exp(-t / 0.05));
    phase = std::fmod(phase + f * DT, 1.0);
    const double amp = std::exp(-t / 0.28) * std::min(1.0, t / 0.003);
    // The factors 2.0 and 1.5 multiply to a third harmonic. Being a whole multiple, it has no jump
    // when phase wraps from 1 to 0.
    out[i] = float((std::sin(TWO_PI * phase) + 0.2 * std::sin(2.0 * TWO_PI * phase * 1.5)) * amp *
                   0.42 * n.velocity);
  }
  fade_tail(out);
  return out;
}

}  // namespace

// Equal temperament: 69 gives 440 Hz, 81 gives 880 and 60 about 261.6. The divisor must stay a
// floating-point number, or pitches within an octave would collapse together.
double frequency(int pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

namespace {

// Output trims, so that each instrument at part level 1 sits at a similar loudness in the mix
// (measured: pads and basses carry much more energy per note than a shaker or a pluck).
float trim_of(voice v) {
  switch (v) {
    case voice::warm_pad: return 0.5f;
    case voice::strings: return 0.5f;
    case voice::glass_pad: return 0.55f;
    case voice::e_piano: return 0.8f;
    case voice::pluck: return 1.6f;
    case voice::pizzicato: return 1.8f;
    case voice::lead: return 2.0f;
    case voice::synth_pluck: return 1.2f;
    case voice::bass: return 0.55f;
    case voice::upright_bass: return 0.35f;
    case voice::kick: return 0.4f;
    case voice::brush: return 2.5f;
    case voice::shaker: return 2.0f;
    case voice::hat: return 2.2f;
    case voice::woodblock: return 1.2f;
    // Bell, marimba, vibes, kalimba, piano, flute and tom come here and keep the level of their
    // generators.
    default: return 1.0f;
  }
}

std::vector<float> render_voice(const note& n, seeded_random& noise) {
  switch (n.kind) {
    case voice::warm_pad:
      return detuned_saw_pad(n, noise, adsr{0.9, 1.2, 0.8, 1.6}, 2.6, 7.0, 0.0);
    case voice::strings:
      return detuned_saw_pad(n, noise, adsr{0.35, 0.6, 0.85, 0.9}, 4.0, 9.0, 0.0035);
    case voice::glass_pad: return glass_pad(n, noise);
    case voice::e_piano: return e_piano(n);
    case voice::bell: return bell(n);
    case voice::marimba: return marimba(n);
    case voice::vibes: return vibes(n);
    case voice::kalimba: return kalimba(n);
    case voice::pluck: return plucked_string(n, noise, 0.8, 2.4, 0.5);
    case voice::pizzicato: return plucked_string(n, noise, 0.45, 0.6, 0.55);
    case voice::piano: return piano(n);
    case voice::flute: return flute(n, noise);
    case voice::lead: return lead(n);
    case voice::synth_pluck: return synth_pluck(n);
    case voice::bass: return bass(n);
    case voice::upright_bass: return upright_bass(n);
    case voice::kick: return kick(n);
    case voice::brush: return noise_hit(n, noise, 3200.0, 0.7, 0.004, 0.07, 0.34, false);
    case voice::shaker: return noise_hit(n, noise, 6500.0, 0.8, 0.012, 0.028, 0.2, true);
    case voice::hat: return noise_hit(n, noise, 8000.0, 0.9, 0.001, 0.022, 0.18, true);
    case voice::woodblock: return woodblock(n);
    case voice::tom: return tom(n);
  }
  // A kind without a case yields an empty sound, which adds nothing when mixed.
  return {};
}

}  // namespace

std::vector<float> render(const note& n, seeded_random& noise) {
  std::vector<float> out = render_voice(n, noise);
  const float trim = trim_of(n.kind);
  for (float& s : out) s *= trim;
  return out;
}

void mix_wrapped(std::vector<float>& loop, const std::vector<float>& sound, std::int64_t start,
                 float gain) {
  const std::int64_t size = std::int64_t(loop.size());
  if (size == 0) return;
  // The remainder of a negative number is negative in C++, so the size is added before a second
  // remainder: in a loop of 100, start -3 becomes 97. A sound longer than the loop goes round
  // again and adds to itself.
  std::int64_t at = ((start % size) + size) % size;
  for (float s : sound) {
    loop[std::size_t(at)] += s * gain;
    if (++at == size) at = 0;
  }
}

std::vector<float> reverb_loop(const std::vector<float>& dry, float room, float damping) {
  // Delay lengths in samples at 22.05 kHz, mutually prime so the echoes never line up.
  static constexpr std::array<int, 8> COMBS = {557, 593, 641, 677, 709, 743, 779, 809};
  static constexpr std::array<int, 4> ALLPASSES = {277, 221, 171, 113};
  const std::size_t n = dry.size();
  std::vector<float> wet(n, 0.0f);
  if (n == 0) return wet;
  struct comb {
    std::vector<float> line;
    std::size_t at = 0;
    float store = 0.0f;
  };
  std::array<comb, 8> combs;
  for (std::size_t c = 0; c < combs.size(); ++c) combs[c].line.assign(std::size_t(COMBS[c]), 0.0f);
  std::array<comb, 4> passes;
  for (std::size_t a = 0; a < passes.size(); ++a)
    passes[a].line.assign(std::size_t(ALLPASSES[a]), 0.0f);
  // Stays below 1 for room in 0 to 1 (0.7 to 0.98), so the combs die away; 0.6 gives 0.868.
  const float feedback = 0.7f + 0.28f * room;
  // The lines are not cleared between passes. The first pass fills them with the tail of the
  // loop's end, and the second, which is the one written out, starts with that tail ringing.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < n; ++i) {
      const float in = dry[i] * 0.05f;
      float sum = 0.0f;
      for (auto& c : combs) {
        const float out = c.line[c.at];
        // A low-pass inside the feedback path: a higher damping dulls the echoes more on each
        // trip.
        c.store = out * (1.0f - damping) + c.store * damping;
        c.line[c.at] = in + c.store * feedback;
        if (++c.at == c.line.size()) c.at = 0;
        sum += out;
      }
      for (auto& a : passes) {
        // These stages smear the combs' output into a denser tail while passing all frequencies at
        // equal strength. They leave the store field unused.
        const float buffered = a.line[a.at];
        a.line[a.at] = sum + buffered * 0.5f;
        if (++a.at == a.line.size()) a.at = 0;
        sum = buffered - sum;
      }
      if (pass == 1) wet[i] = sum;
    }
  }
  return wet;
}

std::vector<float> echo_loop(const std::vector<float>& dry, double delay_s, float feedback) {
  const std::size_t n = dry.size();
  std::vector<float> out(n, 0.0f);
  const std::size_t d = std::size_t(std::max(1.0, std::round(delay_s * RATE)));
  // A delay as long as the loop or longer gives silence, as does an empty loop.
  if (n == 0 || d >= n) return out;
  std::vector<float> line(d, 0.0f);
  std::size_t at = 0;
  float lp = 0.0f;
  // Below 1, so the repeats fade out.
  feedback = std::clamp(feedback, 0.0f, 0.9f);
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < n; ++i) {
      const float delayed = line[at];
      lp += (delayed - lp) * 0.45f;  // each repeat a little darker
      // The output holds the repeats without the dry sound, which the caller mixes in. The
      // feedback does not scale the first repeat, only those after it.
      line[at] = dry[i] + lp * feedback;
      if (++at == d) at = 0;
      if (pass == 1) out[i] = lp;
    }
  }
  return out;
}

void high_pass_loop(std::vector<float>& loop) {
  const double a = std::exp(-TWO_PI * 25.0 / RATE);
  double prev_in = 0.0, prev_out = 0.0;
  std::vector<float> result(loop.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
      // A constant offset cancels in loop[i] - prev_in, and what remains in prev_out shrinks by a
      // at each sample, so the loop ends up centred on zero. The first pass lets this settle, so
      // the start of the result continues from its end.
      const double y = a * (prev_out + loop[i] - prev_in);
      prev_in = loop[i];
      prev_out = y;
      if (pass == 1) result[i] = float(y);
    }
  }
  loop.swap(result);
}

}  // namespace synth

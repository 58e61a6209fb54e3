// music_track_generator <stem> <output.wav> [--stats]
//
// Composes and renders one of the ten built-in background-music tracks as a seamless loop:
// 16-bit mono PCM WAV at 22,050 samples per second. The composition comes from the track's
// plan (track_book.cpp) and its seed, so every build writes the same file. With --stats it
// prints the track's length and levels. Exit code 0 when the file was written.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "composer.h"
#include "engine/core/seeded_random.h"
#include "synth.h"

namespace {

constexpr double TARGET_RMS = 0.12;   // about -18 dBFS: every track at a similar loudness
constexpr double LIMIT_KNEE = 0.7;    // above this the soft limiter bends the peaks
constexpr double MAX_LEVEL = 0.97;

struct mixdown {
  std::vector<float> samples;
  double rms_before = 0, peak_before = 0, gain = 1;
};

mixdown render_track(const composer::track_plan& plan) {
  const composer::arrangement a = composer::arrange(plan);
  const std::size_t n = std::size_t(std::llround(a.seconds * synth::RATE));
  std::vector<float> dry(n, 0.0f), reverb(n, 0.0f), echo(n, 0.0f);
  seeded_random noise(plan.seed * 7919ULL + 3);
  for (const composer::placed_note& p : a.notes) {
    const std::vector<float> sound = synth::render(p.n, noise);
    const auto start = std::int64_t(std::llround(p.n.start_s * synth::RATE));
    synth::mix_wrapped(dry, sound, start, p.gain);
    synth::mix_wrapped(reverb, sound, start, p.gain * p.reverb * plan.reverb_send);
    if (p.echo) synth::mix_wrapped(echo, sound, start, p.gain * plan.echo_send);
  }
  if (plan.echo_beats > 0) {
    const std::vector<float> repeats =
        synth::echo_loop(echo, plan.echo_beats * 60.0 / plan.bpm, plan.echo_feedback);
    for (std::size_t i = 0; i < n; ++i) {
      dry[i] += repeats[i];
      reverb[i] += repeats[i] * plan.reverb_send;
    }
  }
  const std::vector<float> wet = synth::reverb_loop(reverb, plan.reverb_room, plan.reverb_damping);
  mixdown out;
  out.samples.resize(n);
  for (std::size_t i = 0; i < n; ++i) out.samples[i] = dry[i] + wet[i];
  synth::high_pass_loop(out.samples);

  double sum = 0, peak = 0;
  for (float s : out.samples) {
    sum += double(s) * s;
    peak = std::max(peak, double(std::abs(s)));
  }
  out.rms_before = std::sqrt(sum / double(std::max<std::size_t>(1, n)));
  out.peak_before = peak;
  out.gain = out.rms_before > 0 ? TARGET_RMS / out.rms_before : 1.0;
  for (float& s : out.samples) {
    double x = s * out.gain;
    const double m = std::abs(x);
    if (m > LIMIT_KNEE) {
      const double room = MAX_LEVEL - LIMIT_KNEE;
      x = std::copysign(LIMIT_KNEE + room * std::tanh((m - LIMIT_KNEE) / room), x);
    }
    s = float(x);
  }
  return out;
}

void put_u32(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xff));
}
void put_u16(std::string& b, std::uint16_t v) {
  b.push_back(char(v & 0xff));
  b.push_back(char((v >> 8) & 0xff));
}

bool write_wav(const std::string& path, const std::vector<float>& samples, unsigned seed) {
  const std::uint32_t data_bytes = std::uint32_t(samples.size() * 2);
  std::string b;
  b.reserve(44 + data_bytes);
  b += "RIFF";
  put_u32(b, 36 + data_bytes);
  b += "WAVEfmt ";
  put_u32(b, 16);
  put_u16(b, 1);  // PCM
  put_u16(b, 1);  // mono
  put_u32(b, synth::RATE);
  put_u32(b, synth::RATE * 2);
  put_u16(b, 2);
  put_u16(b, 16);
  b += "data";
  put_u32(b, data_bytes);
  // Triangular dither of one step before rounding to 16 bits.
  seeded_random dither(seed, 99);
  for (float s : samples) {
    const double d = dither.uniform01() - dither.uniform01();
    const long v = std::lround(std::clamp(double(s) * 32767.0 + d, -32768.0, 32767.0));
    put_u16(b, std::uint16_t(std::int16_t(v)));
  }
  const std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(b.data(), std::streamsize(b.size()));
    if (!f) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: music_track_generator <stem> <output.wav> [--stats]\n");
    return 2;
  }
  const composer::track_plan* plan = composer::plan_for(argv[1]);
  if (!plan) {
    std::fprintf(stderr, "music_track_generator: unknown track %s\n", argv[1]);
    return 2;
  }
  const mixdown m = render_track(*plan);
  if (!write_wav(argv[2], m.samples, plan->seed)) {
    std::fprintf(stderr, "music_track_generator: cannot write %s\n", argv[2]);
    return 1;
  }
  if (argc > 3 && std::string(argv[3]) == "--stats") {
    std::printf("%s: %.2f s, rms %.4f peak %.4f before, gain %.2f\n", argv[1],
                double(m.samples.size()) / synth::RATE, m.rms_before, m.peak_before, m.gain);
  }
  return 0;
}

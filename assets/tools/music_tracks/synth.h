#pragma once
// The instruments and effects of the music generator: a small offline synthesiser.
//
// Every sound is rendered on its own (a note from its onset to the end of its tail) and then
// mixed into a loop buffer at its onset, wrapping round at the loop's end, so a note that rings
// past the end of the track sounds at its start: played in a loop, the track has no seam.
// The effects (reverb, echo) run over the loop twice and keep the second pass, so their tails
// wrap round the same way.
#include <cstdint>
#include <vector>

#include "engine/core/seeded_random.h"

namespace synth {

constexpr int RATE = 22050;  // samples per second of every track (mono)

enum class voice {
  warm_pad,     // soft detuned saws through a slowly opening low-pass filter
  strings,      // bowed ensemble: brighter saws, slow attack, vibrato
  glass_pad,    // sine-and-fifth pad with a slow shimmer (ambient)
  e_piano,      // two-operator FM electric piano
  bell,         // inharmonic FM bell with a long ring
  marimba,      // struck bar: fundamental plus the bar's fourth partial
  vibes,        // vibraphone: pure tone with a slow tremolo
  kalimba,      // thumb piano: short metallic partial over a sine
  pluck,        // plucked string (Karplus-Strong)
  pizzicato,    // short plucked string with a dark tone
  piano,        // additive piano: slightly stretched partials, two-stage decay
  flute,        // breathy sine lead with delayed vibrato
  lead,         // soft square-saw synth lead
  synth_pluck,  // saw with a fast closing filter
  bass,         // round sine bass
  upright_bass, // plucked double bass for walking lines
  kick,         // soft bass drum
  brush,        // brushed snare
  shaker,       // shaker
  hat,          // closed hi-hat
  woodblock,    // wooden click
  tom,          // low tom / frame drum
};

struct note {
  double start_s = 0.0;   // onset in the loop
  double length_s = 0.0;  // how long the key is held (percussion ignores it)
  int pitch = 60;         // MIDI note number (percussion: ignored by most)
  float velocity = 0.8f;  // 0..1
  voice kind = voice::warm_pad;
};

// The sound of one note, tail included, at RATE (the first sample is the onset).
std::vector<float> render(const note& n, seeded_random& noise);

// Adds `sound` × gain into the loop buffer from `start` on, wrapping at the buffer's end.
void mix_wrapped(std::vector<float>& loop, const std::vector<float>& sound, std::int64_t start,
                 float gain);

// A plate-like reverb (parallel combs, then allpasses) run over the loop as a cycle: the
// result is the loop's second pass, so the tail of the end rings into the start.
std::vector<float> reverb_loop(const std::vector<float>& dry, float room, float damping);

// A feedback echo run over the loop as a cycle (delay in seconds, feedback 0..0.9, the repeats
// darkened by a low-pass).
std::vector<float> echo_loop(const std::vector<float>& dry, double delay_s, float feedback);

// Removes the DC offset and the lowest rumble (below about 25 Hz), as a cycle.
void high_pass_loop(std::vector<float>& loop);

// MIDI note number to frequency (A4 = 69 = 440 Hz).
double frequency(int pitch);

}  // namespace synth

#pragma once
// The composer: turns a track's plan (key, tempo, chord cycle, sections and the parts each
// section plays) into the notes of the whole loop.
//
// Harmony is diatonic: a chord is named by the scale degree of its root and is built by
// stacking thirds of the scale. The parts follow it:
//   pad       the chord held, each voice moving to the nearest tone of the next chord;
//   bass      the root (and fifth) in one of a few patterns, or a walking line;
//   arpeggio  the pad's tones broken into a pattern, or struck together as chords;
//   melody    an eight-bar period made of small motifs (a b a' c | a b a' d): fresh bars are
//             drawn from the scale by a weighted walk that prefers steps and lands on chord
//             tones on the strong beats; repeated bars follow the harmony as sequences;
//   counter   a slow line on the chords' thirds and fifths;
//   drums     patterns written out on a sixteenth-note grid.
// Everything random comes from the track's seed, so a track is the same on every build.
#include <string>
#include <vector>

#include "synth.h"

namespace composer {

enum part : unsigned {
  PAD = 1u << 0,
  BASS = 1u << 1,
  ARPEGGIO = 1u << 2,
  MELODY_A = 1u << 3,
  MELODY_B = 1u << 4,
  COUNTER = 1u << 5,
  DRUMS = 1u << 6,
  DRUMS_LIGHT = 1u << 7,  // only the light drum lines (those marked light)
};

enum class bass_style { held, root_fifth, pulse, bounce, walking, waltz, drone };

struct chord {
  int degree = 0;     // scale degree of the root (0 = tonic)
  double beats = 4;   // how long it lasts
  bool seventh = false;
};

struct drum_line {
  synth::voice kind;
  std::string pattern;  // one bar on a sixteenth grid: 'X' accent, 'x' normal, 'o' soft, '.' rest
  int pitch = 60;       // for tuned percussion (toms)
  bool light = false;   // also plays in DRUMS_LIGHT sections
};

struct section {
  int cycles = 1;     // times through the chord cycle
  unsigned parts = 0; // which parts play
};

struct track_plan {
  const char* stem;
  double bpm;
  int beats_per_bar;
  int tonic;                      // MIDI pitch of the tonic (octave of the pad)
  std::vector<int> scale;         // seven steps in semitones from the tonic
  std::vector<chord> cycle;       // the chord cycle
  std::vector<section> sections;  // the form, in order; the last leads back into the first

  synth::voice pad = synth::voice::warm_pad;
  float pad_level = 0.8f;
  int pad_centre = 62;            // MIDI pitch around which the pad is voiced

  synth::voice bass = synth::voice::bass;
  bass_style bass_pattern = bass_style::held;
  float bass_level = 0.8f;

  synth::voice arpeggio = synth::voice::pluck;
  std::string arpeggio_pattern;   // per step: a digit = tone index of the broken chord, 'c' =
                                  // the whole chord, '.' = rest; the pattern repeats
  double arpeggio_step = 0.5;     // beats per step
  int arpeggio_shift = 0;         // semitones added to the pad's tones
  bool arpeggio_ring = false;     // let each tone ring until the chord changes
  float arpeggio_level = 0.7f;

  synth::voice melody = synth::voice::flute;
  synth::voice melody_b = synth::voice::flute;
  int melody_centre = 74;         // MIDI pitch the melody gravitates to
  int melody_span = 5;            // scale steps allowed either side
  std::vector<int> melody_degrees;  // allowed scale degrees (empty: all seven)
  std::vector<std::string> rhythms;  // four one-bar rhythms on an eighth grid ('x' note,
                                     // '-' held, '.' rest): a, b, half cadence, full cadence
  float melody_level = 0.8f;

  synth::voice counter = synth::voice::strings;
  int counter_centre = 67;
  float counter_level = 0.5f;

  std::vector<drum_line> drums;
  float drum_level = 0.7f;

  double swing = 0.0;             // 0 straight; 1/6 of a beat delays each off-beat eighth
  float reverb_room = 0.6f;       // 0..1
  float reverb_damping = 0.4f;    // 0..1
  float reverb_send = 0.3f;       // how much of everything goes to the reverb
  double echo_beats = 0.0;        // 0 = no echo; else the delay in beats
  float echo_feedback = 0.35f;
  float echo_send = 0.25f;        // of the melody and the arpeggio
  unsigned seed = 1;
};

struct placed_note {
  synth::note n;
  float gain = 1.0f;
  float reverb = 1.0f;  // send scale
  bool echo = false;
};

struct arrangement {
  double seconds = 0.0;  // loop length
  std::vector<placed_note> notes;
};

arrangement arrange(const track_plan& plan);

// The ten built-in tracks' plans, by stem ("campus_morning", ...); nullptr when unknown.
const track_plan* plan_for(const std::string& stem);
std::vector<std::string> stems();

}  // namespace composer

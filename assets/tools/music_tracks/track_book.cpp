// The ten built-in tracks: each one's key, tempo, chords, form and instruments.
#include "composer.h"

namespace composer {
namespace {

using synth::voice;

// Semitones above the tonic for the seven scale steps, indexed 0 to 6. The chord cycles below name
// their roots by these indices: with tonic 62, index 4 of MAJOR is 62 + 7 = 69, the note A. The
// cycles go up to index 6, so a mode needs all seven entries.
const std::vector<int> MAJOR = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> MINOR = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> DORIAN = {0, 2, 3, 5, 7, 9, 10};
// These are positions in a seven-step scale, not semitones like the lists above. Read through
// DORIAN or MINOR they give the same 0, 3, 5, 7, 10, because those modes differ only at index 5,
// which is skipped here. Read through MAJOR they would give 0, 4, 5, 7, 11.
const std::vector<int> PENTATONIC = {0, 2, 3, 4, 6};  // of a minor mode: 1 b3 4 5 b7

// Each block fills its own plan and appends a copy, so a block can be edited without touching the
// others; their order is the order stems() reports. The strings are cut to the metre: a rhythm
// character is half a beat, a drum character a quarter of a beat, and an arpeggio character lasts
// arpeggio_step beats. A four-beat bar therefore has 8 rhythm characters and 16 drum characters.
std::vector<track_plan> make_book() {
  std::vector<track_plan> book;

  {  // Campus Morning: a bright D major stroll, guitar-like picking under a flute.
    // A fresh, value-initialised plan: whatever a block leaves unset, such as the echo here, has
    // the starting value track_plan gives it and not a leftover from the track before.
    track_plan t{};
    t.stem = "campus_morning";
    t.bpm = 100;
    t.beats_per_bar = 4;
    t.tonic = 62;
    t.scale = MAJOR;
    // Each entry is a zero-based scale index and a length in beats. Over D major, 0, 4, 5, 3 are
    // the roots D, A, B and G, one bar each; at 0.6 s a beat the sixteen beats take 9.6 s.
    t.cycle = {{0, 4}, {4, 4}, {5, 4}, {3, 4}};
    // Each section has a count and a mask of its layers. The layers build up to the fourth section
    // and thin out in the last.
    t.sections = {{1, PAD | ARPEGGIO},
                  {2, PAD | ARPEGGIO | BASS | MELODY_A},
                  {2, PAD | ARPEGGIO | BASS | MELODY_B | DRUMS_LIGHT},
                  {2, PAD | ARPEGGIO | BASS | MELODY_A | COUNTER | DRUMS},
                  {1, PAD | ARPEGGIO | BASS}};
    t.pad = voice::warm_pad;
    t.pad_level = 0.45f;
    t.pad_centre = 62;
    t.bass = voice::bass;
    t.bass_pattern = bass_style::root_fifth;
    t.bass_level = 0.7f;
    t.arpeggio = voice::pluck;
    t.arpeggio_pattern = "01234232";
    t.arpeggio_step = 0.5;
    t.arpeggio_level = 0.55f;
    t.melody = voice::flute;
    t.melody_b = voice::flute;
    t.melody_centre = 76;
    t.melody_span = 5;
    t.rhythms = {"x--xx-x-", "x-x-x---", "x-xxx---", "x--x----"};
    t.melody_level = 0.85f;
    t.counter = voice::strings;
    t.counter_centre = 67;
    t.counter_level = 0.48f;
    // Sixteen characters to the bar: the brush strokes at positions 4 and 12 land on the second
    // and fourth beats, the kick at 0 and 8 on the first and third.
    t.drums = {{voice::shaker, "o.x.o.x.o.x.o.x.", 60, true},
               {voice::kick, "X.......x.......", 36, false},
               {voice::brush, "....x.......x...", 60, false}};
    t.drum_level = 0.6f;
    t.reverb_room = 0.55f;
    t.reverb_send = 0.25f;
    t.seed = 11;
    book.push_back(t);
  }

  {  // Quiet Library: slow F major seventh chords on an electric piano, a sparse piano tune.
    track_plan t{};
    t.stem = "quiet_library";
    t.bpm = 70;
    t.beats_per_bar = 4;
    t.tonic = 65;
    t.scale = MAJOR;
    // The third value asks for the seventh on top of the chord. The roots are F, D, G and C, and
    // at 70 beats a minute one pass takes about 13.7 s.
    t.cycle = {{0, 4, true}, {5, 4, true}, {1, 4, true}, {4, 4, true}};
    t.sections = {{1, PAD | ARPEGGIO},
                  {2, PAD | ARPEGGIO | BASS | MELODY_A},
                  {1, PAD | ARPEGGIO | BASS | MELODY_B},
                  {2, PAD | ARPEGGIO | BASS | MELODY_A | COUNTER},
                  {1, PAD | ARPEGGIO}};
    t.pad = voice::warm_pad;
    t.pad_level = 0.35f;
    t.pad_centre = 60;
    t.bass = voice::bass;
    t.bass_pattern = bass_style::held;
    t.bass_level = 0.6f;
    t.arpeggio = voice::e_piano;
    t.arpeggio_pattern = "c..c....";
    t.arpeggio_step = 0.5;
    t.arpeggio_ring = true;
    t.arpeggio_level = 0.5f;
    t.melody = voice::piano;
    t.melody_b = voice::vibes;
    t.melody_centre = 72;
    t.melody_span = 5;
    t.rhythms = {"x---x-x-", "x-x-x---", "x-----x-", "x-------"};
    t.melody_level = 0.8f;
    t.counter = voice::strings;
    t.counter_centre = 69;
    t.counter_level = 0.45f;
    t.reverb_room = 0.7f;
    t.reverb_send = 0.35f;
    t.seed = 23;
    book.push_back(t);
  }

  {  // Mountain Air: E dorian, open strings and a pentatonic flute with an echo off the rocks.
    track_plan t{};
    t.stem = "mountain_air";
    t.bpm = 84;
    t.beats_per_bar = 4;
    t.tonic = 64;
    t.scale = DORIAN;
    // The roots are E, D, A and E. The mode's index 5, C sharp, is the third of the A chord and
    // makes it major; under MINOR that note would be C and the chord minor.
    t.cycle = {{0, 4}, {6, 4}, {3, 4}, {0, 4}};
    t.sections = {{1, PAD | BASS},
                  {2, PAD | BASS | ARPEGGIO | MELODY_A},
                  {2, PAD | BASS | ARPEGGIO | MELODY_B | DRUMS_LIGHT},
                  {2, PAD | BASS | ARPEGGIO | MELODY_A | COUNTER | DRUMS},
                  {1, PAD | BASS | ARPEGGIO}};
    t.pad = voice::strings;
    t.pad_level = 0.42f;
    t.pad_centre = 60;
    t.bass = voice::bass;
    t.bass_pattern = bass_style::drone;
    t.bass_level = 0.55f;
    t.arpeggio = voice::pluck;
    t.arpeggio_pattern = "0213";
    t.arpeggio_step = 1.0;
    t.arpeggio_ring = true;
    t.arpeggio_level = 0.5f;
    t.melody = voice::flute;
    t.melody_b = voice::flute;
    t.melody_centre = 76;
    t.melody_span = 6;
    t.melody_degrees = PENTATONIC;
    t.rhythms = {"x--xx---", "x-x-x--.", "x--x----", "x-------"};
    t.melody_level = 0.85f;
    t.counter = voice::glass_pad;
    t.counter_centre = 71;
    t.counter_level = 0.48f;
    t.drums = {{voice::tom, "X.......o.......", 45, true},
               {voice::shaker, "..o...o...o...o.", 60, false}};
    t.drum_level = 0.6f;
    t.reverb_room = 0.8f;
    t.reverb_send = 0.35f;
    // At 84 beats a minute this is 0.75 × 60 / 84, about 0.54 s. A delay given in beats keeps its
    // place in the rhythm when bpm changes, whereas echo_loop wants seconds.
    t.echo_beats = 0.75;
    t.echo_feedback = 0.35f;
    t.echo_send = 0.25f;
    t.seed = 37;
    book.push_back(t);
  }

  {  // Orchard Walk: a bouncy G major walk with marimba, plucked bass and woodblock.
    track_plan t{};
    t.stem = "orchard_walk";
    t.bpm = 112;
    t.beats_per_bar = 4;
    t.tonic = 67;
    t.scale = MAJOR;
    t.cycle = {{0, 4}, {5, 4}, {1, 4}, {4, 4}};
    t.sections = {{1, BASS | ARPEGGIO | DRUMS_LIGHT},
                  {2, PAD | BASS | ARPEGGIO | MELODY_A | DRUMS_LIGHT},
                  {2, PAD | BASS | ARPEGGIO | MELODY_B | DRUMS},
                  {2, PAD | BASS | ARPEGGIO | MELODY_A | COUNTER | DRUMS},
                  {1, BASS | ARPEGGIO | DRUMS_LIGHT}};
    t.pad = voice::warm_pad;
    t.pad_level = 0.3f;
    t.pad_centre = 62;
    t.bass = voice::pizzicato;
    t.bass_pattern = bass_style::bounce;
    t.bass_level = 0.85f;
    t.arpeggio = voice::pluck;
    t.arpeggio_pattern = ".c.c.c.c";
    t.arpeggio_step = 0.5;
    t.arpeggio_level = 0.35f;
    t.melody = voice::marimba;
    t.melody_b = voice::kalimba;
    t.melody_centre = 76;
    t.melody_span = 5;
    t.rhythms = {"xxx-x-x-", "x-xxx-x-", "xx-xx---", "x-x-x---"};
    t.melody_level = 0.9f;
    t.counter = voice::vibes;
    t.counter_centre = 71;
    t.counter_level = 0.51f;
    t.drums = {{voice::woodblock, "....x.......x...", 60, true},
               {voice::shaker, "o.o.o.o.o.o.o.o.", 60, true},
               {voice::kick, "X.......X.......", 36, false},
               {voice::brush, "....x.......x...", 60, false}};
    t.drum_level = 0.6f;
    t.reverb_room = 0.5f;
    t.reverb_send = 0.2f;
    t.seed = 41;
    book.push_back(t);
  }

  {  // Starlight Terrace: slow and dreamy in E major, bells with echoes over a glassy pad.
    track_plan t{};
    t.stem = "starlight_terrace";
    t.bpm = 66;
    t.beats_per_bar = 4;
    t.tonic = 64;
    t.scale = MAJOR;
    t.cycle = {{5, 4}, {3, 4}, {0, 4}, {4, 4}};
    t.sections = {{1, PAD | ARPEGGIO},
                  {2, PAD | ARPEGGIO | BASS | MELODY_A},
                  {1, PAD | ARPEGGIO | BASS | COUNTER | MELODY_B},
                  {2, PAD | ARPEGGIO | BASS | MELODY_A | COUNTER},
                  {1, PAD | ARPEGGIO}};
    t.pad = voice::glass_pad;
    t.pad_level = 0.6f;
    t.pad_centre = 62;
    t.bass = voice::bass;
    t.bass_pattern = bass_style::held;
    t.bass_level = 0.5f;
    t.arpeggio = voice::bell;
    t.arpeggio_pattern = "0213";
    t.arpeggio_step = 1.0;
    t.arpeggio_shift = 12;
    t.arpeggio_level = 0.32f;
    t.melody = voice::vibes;
    t.melody_b = voice::e_piano;
    t.melody_centre = 76;
    t.melody_span = 5;
    t.rhythms = {"x---x-x-", "x-x-x---", "x---x---", "x-------"};
    t.melody_level = 0.8f;
    t.counter = voice::strings;
    t.counter_centre = 68;
    t.counter_level = 0.45f;
    t.reverb_room = 0.85f;
    t.reverb_send = 0.4f;
    t.echo_beats = 0.75;
    // The share of each repeat that is fed back: at 0.4 the second repeat has 0.4 and the third
    // 0.16 of the first one's level, before the low-pass darkens them. echo_loop takes 0 to 0.9.
    t.echo_feedback = 0.4f;
    t.echo_send = 0.3f;
    t.seed = 53;
    book.push_back(t);
  }

  {  // Galaxy Drift: D minor in long two-bar chords, a deep drone, distant bells and a slow line.
    track_plan t{};
    t.stem = "galaxy_drift";
    t.bpm = 60;
    t.beats_per_bar = 4;
    t.tonic = 62;
    t.scale = MINOR;
    t.cycle = {{0, 8}, {5, 8}, {2, 8}, {6, 8}};
    t.sections = {{1, PAD | BASS | ARPEGGIO},
                  {1, PAD | BASS | ARPEGGIO | MELODY_A},
                  {1, PAD | BASS | ARPEGGIO | MELODY_B | COUNTER}};
    t.pad = voice::glass_pad;
    t.pad_level = 0.75f;
    t.pad_centre = 60;
    t.bass = voice::bass;
    t.bass_pattern = bass_style::drone;
    t.bass_level = 0.5f;
    t.arpeggio = voice::bell;
    // Sixteen characters of one beat run across two of the eight-beat chords. The strikes fall on
    // beats 0, 3, 6, 10 and 13, so the gaps are uneven and the bells do not mark the bar.
    t.arpeggio_pattern = "0..2..4...1..3..";
    t.arpeggio_step = 1.0;
    t.arpeggio_shift = 12;
    t.arpeggio_level = 0.26f;
    t.melody = voice::flute;
    t.melody_b = voice::vibes;
    t.melody_centre = 74;
    t.melody_span = 5;
    t.melody_degrees = PENTATONIC;
    t.rhythms = {"x-------", "x---x---", "x---x-x-", "x-------"};
    t.melody_level = 0.75f;
    t.counter = voice::strings;
    t.counter_centre = 65;
    t.counter_level = 0.40f;
    t.reverb_room = 0.92f;
    t.reverb_damping = 0.5f;
    t.reverb_send = 0.5f;
    t.echo_beats = 1.5;
    t.echo_feedback = 0.5f;
    t.echo_send = 0.4f;
    t.seed = 67;
    book.push_back(t);
  }

  {  // Solar Day: upbeat C major with sixteenth-note synth plucks and a steady beat.
    track_plan t{};
    t.stem = "solar_day";
    t.bpm = 122;
    t.beats_per_bar = 4;
    t.tonic = 60;
    t.scale = MAJOR;
    t.cycle = {{3, 4}, {0, 4}, {4, 4}, {5, 4}};
    t.sections = {{1, ARPEGGIO | BASS | DRUMS_LIGHT},
                  {2, PAD | ARPEGGIO | BASS | MELODY_A | DRUMS_LIGHT},
                  {2, PAD | ARPEGGIO | BASS | MELODY_B | DRUMS},
                  {2, PAD | ARPEGGIO | BASS | MELODY_A | COUNTER | DRUMS},
                  {1, PAD | ARPEGGIO | BASS | DRUMS_LIGHT}};
    t.pad = voice::warm_pad;
    t.pad_level = 0.35f;
    t.pad_centre = 62;
    t.bass = voice::bass;
    t.bass_pattern = bass_style::pulse;
    t.bass_level = 0.6f;
    t.arpeggio = voice::synth_pluck;
    t.arpeggio_pattern = "0123212301232124";
    t.arpeggio_step = 0.25;
    t.arpeggio_shift = 12;
    t.arpeggio_level = 0.36f;
    t.melody = voice::lead;
    t.melody_b = voice::e_piano;
    t.melody_centre = 74;
    t.melody_span = 5;
    t.rhythms = {"x-.xx-x-", "x-x-x-xx", "x-x-x---", "x--x----"};
    t.melody_level = 0.85f;
    t.counter = voice::strings;
    t.counter_centre = 67;
    t.counter_level = 0.45f;
    t.drums = {{voice::kick, "X...X...X...X...", 36, true},
               {voice::hat, "..x...x...x...x.", 60, true},
               {voice::brush, "....X.......X...", 60, false},
               {voice::shaker, "o.o.o.o.o.o.o.o.", 60, false}};
    t.drum_level = 0.55f;
    t.reverb_room = 0.5f;
    t.reverb_send = 0.2f;
    // Three of the arpeggio's quarter-beat steps, about 0.37 s at this tempo, so the repeats land
    // on the same grid as the plucks.
    t.echo_beats = 0.75;
    t.echo_feedback = 0.3f;
    t.echo_send = 0.2f;
    t.seed = 79;
    book.push_back(t);
  }

  {  // Gentle Discovery: a B-flat major waltz for kalimba and pizzicato strings.
    track_plan t{};
    t.stem = "gentle_discovery";
    t.bpm = 96;
    // Three beats to the bar set the other lengths in this block: chords of 3 beats, rhythms of 6
    // characters, a drum row of 12 and an arpeggio of 3 one-beat steps. Change the metre and they
    // all have to be cut again.
    t.beats_per_bar = 3;
    t.tonic = 58;
    t.scale = MAJOR;
    t.cycle = {{0, 3}, {3, 3}, {1, 3}, {4, 3}};
    t.sections = {{1, PAD | BASS | ARPEGGIO},
                  {2, PAD | BASS | ARPEGGIO | MELODY_A},
                  {2, PAD | BASS | ARPEGGIO | MELODY_B | DRUMS_LIGHT},
                  {2, PAD | BASS | ARPEGGIO | MELODY_A | COUNTER | DRUMS_LIGHT},
                  {2, PAD | BASS | ARPEGGIO | MELODY_B | COUNTER},
                  {1, PAD | BASS | ARPEGGIO}};
    t.pad = voice::strings;
    t.pad_level = 0.3f;
    t.pad_centre = 62;
    t.bass = voice::pizzicato;
    t.bass_pattern = bass_style::waltz;
    t.bass_level = 0.8f;
    t.arpeggio = voice::pizzicato;
    t.arpeggio_pattern = ".cc";
    t.arpeggio_step = 1.0;
    t.arpeggio_level = 0.32f;
    t.melody = voice::kalimba;
    t.melody_b = voice::marimba;
    t.melody_centre = 74;
    t.melody_span = 5;
    t.rhythms = {"x-x-x-", "x--xx-", "x-x---", "x-----"};
    t.melody_level = 0.9f;
    t.counter = voice::flute;
    t.counter_centre = 70;
    t.counter_level = 0.40f;
    t.drums = {{voice::shaker, "o.o.o.o.o.o.", 60, true}};
    t.drum_level = 0.5f;
    t.reverb_room = 0.6f;
    t.reverb_send = 0.3f;
    t.seed = 89;
    book.push_back(t);
  }

  {  // Evening Museum: swung E-flat major jazz: walking bass, brushes, e-piano and vibes.
    track_plan t{};
    t.stem = "evening_museum";
    t.bpm = 84;
    t.beats_per_bar = 4;
    t.tonic = 63;
    t.scale = MAJOR;
    t.cycle = {{1, 4, true}, {4, 4, true}, {0, 4, true}, {5, 4, true}};
    t.sections = {{1, ARPEGGIO | BASS | DRUMS_LIGHT},
                  {2, ARPEGGIO | BASS | MELODY_A | DRUMS_LIGHT},
                  {2, PAD | ARPEGGIO | BASS | MELODY_B | DRUMS},
                  {2, ARPEGGIO | BASS | MELODY_A | COUNTER | DRUMS},
                  {1, ARPEGGIO | BASS | DRUMS_LIGHT}};
    t.pad = voice::strings;
    t.pad_level = 0.25f;
    t.pad_centre = 63;
    t.bass = voice::upright_bass;
    t.bass_pattern = bass_style::walking;
    t.bass_level = 0.8f;
    t.arpeggio = voice::e_piano;
    // Sixteen half-beats make two bars, so the figure differs from bar to bar: strikes fall 0 and
    // 1.5 beats into the first bar, then 0 and 2.5 beats into the second.
    t.arpeggio_pattern = "c..c....c....c..";
    t.arpeggio_step = 0.5;
    t.arpeggio_level = 0.42f;
    t.melody = voice::vibes;
    t.melody_b = voice::flute;
    t.melody_centre = 75;
    t.melody_span = 5;
    t.rhythms = {"xxx-x-.x", "x-xxx-x-", ".xxx-x--", "x-x-x---"};
    t.melody_level = 0.8f;
    t.counter = voice::strings;
    t.counter_centre = 67;
    t.counter_level = 0.40f;
    t.drums = {{voice::hat, "x...x.x.x...x.x.", 60, true},
               {voice::brush, "....o.......o...", 60, true},
               {voice::kick, "o.......o.......", 36, false}};
    t.drum_level = 0.55f;
    // A sixth of a beat. Added to an off-beat at one half it gives 1/2 + 1/6 = 2/3, the last third
    // of the beat, which is the triplet feel of swing. At 84 beats a minute the shift is about
    // 0.12 s.
    t.swing = 1.0 / 6.0;
    t.reverb_room = 0.6f;
    t.reverb_send = 0.25f;
    t.seed = 97;
    book.push_back(t);
  }

  {  // Returning Home: a warm A major piano piece over an eight-bar descending progression.
    track_plan t{};
    t.stem = "returning_home";
    t.bpm = 76;
    t.beats_per_bar = 4;
    t.tonic = 57;
    t.scale = MAJOR;
    t.cycle = {{0, 4}, {4, 4}, {5, 4}, {2, 4}, {3, 4}, {0, 4}, {3, 4}, {4, 4}};
    t.sections = {{1, PAD | ARPEGGIO | BASS},
                  {1, PAD | ARPEGGIO | BASS | MELODY_A},
                  {1, PAD | ARPEGGIO | BASS | MELODY_B | COUNTER},
                  {1, PAD | ARPEGGIO | BASS | MELODY_A | COUNTER}};
    t.pad = voice::strings;
    t.pad_level = 0.32f;
    t.pad_centre = 62;
    t.bass = voice::bass;
    t.bass_pattern = bass_style::held;
    t.bass_level = 0.5f;
    t.arpeggio = voice::piano;
    t.arpeggio_pattern = "01232123";
    t.arpeggio_step = 0.5;
    // An octave down. The picking and the tune share the piano voice, and the shift holds the
    // accompaniment below the tune's centre at 76.
    t.arpeggio_shift = -12;
    t.arpeggio_ring = true;
    t.arpeggio_level = 0.42f;
    t.melody = voice::piano;
    t.melody_b = voice::piano;
    t.melody_centre = 76;
    t.melody_span = 5;
    t.rhythms = {"x--xx-x-", "x-x-x---", "x-xxx---", "x-------"};
    t.melody_level = 0.85f;
    t.counter = voice::strings;
    t.counter_centre = 69;
    t.counter_level = 0.48f;
    t.reverb_room = 0.7f;
    t.reverb_send = 0.35f;
    t.seed = 101;
    book.push_back(t);
  }

  return book;
}

// Builds the book on the first call and returns the same object afterwards. The scale lists above
// are themselves filled at run time, so the delay also matters for order: a static initialiser in
// another source file that called in here too early could find them still empty.
const std::vector<track_plan>& book() {
  static const std::vector<track_plan> b = make_book();
  return b;
}

}  // namespace

// Walks the plans in book order and compares the whole stem, case included; if two plans shared a
// stem, the first would win. The pointer leads into the static book, which does not change once
// built, so the caller may keep it but must not delete it. An unknown or empty stem gives null.
const track_plan* plan_for(const std::string& stem) {
  for (const track_plan& t : book())
    if (stem == t.stem) return &t;
  return nullptr;
}

// Returns copies in book order, so the caller may sort or change the list; each entry, passed to
// plan_for, finds its plan.
std::vector<std::string> stems() {
  std::vector<std::string> out;
  for (const track_plan& t : book()) out.push_back(t.stem);
  return out;
}

}  // namespace composer

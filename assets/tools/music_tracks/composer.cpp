/*
 * Turns a track plan into a flat list of timed notes for a looping piece of music. The plan's
 * chord cycle is first laid out in beats as a timeline of sections and chords; each section then
 * runs the part writers its flag bits ask for, and these hand their notes to one function that
 * converts beats to seconds. The parts share a random generator, the chord voicings, the cached
 * melodies and the last bass and counter pitches. The timeline must therefore exist before a part
 * is written, and the order of the parts affects the result.
 */
#include "composer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace composer {
namespace {

// Division rounded down for a positive b, where C++ rounds towards zero. floor_div(-1, 7) is -((1
// + 6) / 7) = -1, so floor_mod(-1, 7) is 6: the degree below the tonic becomes the top scale step,
// not a negative index.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int floor_mod(int a, int b) { return a - b * floor_div(a, b); }

// One chord of the timeline.
struct placed_chord {
  double beat = 0;   // start, in beats from the loop's start
  double beats = 0;  // length
  int degree = 0;
  bool seventh = false;
};

// One section of the timeline.
struct placed_section {
  double beat = 0;
  double beats = 0;
  unsigned parts = 0;
  int bars = 0;
};

// Meant for a single run(): the timeline is appended to, so a second call would add the sections
// again. The plan is held by reference and must outlive the object.
class arranger {
 public:
  explicit arranger(const track_plan& p) : plan_(p), random_(p.seed) {}

  arrangement run() {
    lay_out_timeline();
    arrangement out;
    out.seconds = total_beats_ * seconds_per_beat();
    notes_ = &out.notes;
    // The parts draw from the same random_, so swapping two of these calls, or adding a draw to
    // one, can change later notes for the same seed.
    for (const placed_section& s : sections_) {
      if (s.parts & PAD) pad_part(s);
      if (s.parts & BASS) bass_part(s);
      if (s.parts & ARPEGGIO) arpeggio_part(s);
      if (s.parts & MELODY_A) melody_part(s, 0);
      if (s.parts & MELODY_B) melody_part(s, 1);
      if (s.parts & COUNTER) counter_part(s);
      // With both drum flags set, the full pattern wins.
      if (s.parts & (DRUMS | DRUMS_LIGHT)) drum_part(s, (s.parts & DRUMS) == 0);
    }
    return out;
  }

 private:
  // --- timeline and theory ------------------------------------------------------------------

  double seconds_per_beat() const { return 60.0 / plan_.bpm; }

  // Repeats the chord cycle s.cycles times per section on one running beat count. A 16-beat cycle
  // played twice at 4 beats per bar gives a section of 32 beats and 8 bars.
  void lay_out_timeline() {
    const double cycle_beats = std::accumulate(
        plan_.cycle.begin(), plan_.cycle.end(), 0.0,
        [](double sum, const chord& c) { return sum + c.beats; });
    double beat = 0;
    for (const section& s : plan_.sections) {
      placed_section ps{beat, s.cycles * cycle_beats, s.parts,
                        int(std::lround(s.cycles * cycle_beats / plan_.beats_per_bar))};
      sections_.push_back(ps);
      for (int c = 0; c < s.cycles; ++c) {
        for (const chord& ch : plan_.cycle) {
          chords_.push_back({beat, ch.beats, ch.degree, ch.seventh});
          beat += ch.beats;
        }
      }
    }
    total_beats_ = beat;
  }

  // A chord owns its start but not its end, and the 1e-9 tolerance puts a beat with a tiny
  // rounding error at a boundary into the later chord. A beat outside the timeline gets the last
  // chord, so chords_ must not be empty.
  const placed_chord& chord_at(double beat) const {
    for (const placed_chord& c : chords_)
      if (beat >= c.beat - 1e-9 && beat < c.beat + c.beats - 1e-9) return c;
    return chords_.back();
  }
  const placed_chord& chord_after(const placed_chord& c) const {
    const double next = c.beat + c.beats;
    return next >= total_beats_ - 1e-9 ? chords_.front() : chord_at(next);
  }

  // The pitch of a scale degree counted from the tonic (negative and > 6 reach other octaves).
  int degree_pitch(int degree) const {
    // The scale holds seven semitone offsets. Degree 7 gives tonic + 12 + scale[0], and degree -1
    // gives tonic - 12 + scale[6].
    return plan_.tonic + 12 * floor_div(degree, 7) + plan_.scale[std::size_t(floor_mod(degree, 7))];
  }
  // The scale degrees (0..6) of a chord's tones: root, third, fifth (and seventh).
  std::vector<int> chord_degrees(const placed_chord& c) const {
    // Thirds are stacked within the scale, so the scale decides whether a chord is major or minor.
    // Degree 4 with a seventh gives 4, 6, 1, 3.
    std::vector<int> d = {floor_mod(c.degree, 7), floor_mod(c.degree + 2, 7),
                          floor_mod(c.degree + 4, 7)};
    if (c.seventh) d.push_back(floor_mod(c.degree + 6, 7));
    return d;
  }
  std::vector<int> chord_classes(const placed_chord& c) const {
    std::vector<int> pcs;
    for (int d : chord_degrees(c)) pcs.push_back(floor_mod(degree_pitch(d), 12));
    return pcs;
  }
  bool is_chord_degree(const placed_chord& c, int degree) const {
    const auto ds = chord_degrees(c);
    return std::find(ds.begin(), ds.end(), floor_mod(degree, 7)) != ds.end();
  }
  // The pitch of pitch class `pc` nearest to `target`.
  static int nearest_pitch(int pc, int target) {
    // Takes the highest match at or below target, then goes up an octave if that is more than 6
    // semitones away. For pc 0, target 67 gives 60 and then 72; target 66 is a tie and stays at
    // 60.
    int p = target - floor_mod(target - pc, 12);
    if (target - p > 6) p += 12;
    return p;
  }

  double jitter(double ms) { return random_.uniform_real(-ms, ms) / 1000.0; }

  // Each part adds its notes through here, so swing, jitter and the limits apply to all alike.
  // Jitter spreads the start to either side by up to jitter_ms; a start that falls before the loop
  // is moved to 0.
  void add(synth::voice v, double beat, double beats, int pitch, float velocity, float gain,
           float reverb = 1.0f, bool echo = false, double jitter_ms = 0.0) {
    placed_note pn;
    pn.n.kind = v;
    pn.n.start_s = std::max(0.0, swung(beat) * seconds_per_beat() + jitter(jitter_ms));
    pn.n.length_s = std::max(0.02, beats * seconds_per_beat());
    pn.n.pitch = pitch;
    pn.n.velocity = std::clamp(velocity, 0.05f, 1.0f);
    pn.gain = gain;
    pn.reverb = reverb;
    pn.echo = echo && plan_.echo_beats > 0;
    notes_->push_back(pn);
  }

  // An off-beat eighth is played late by the swing amount.
  double swung(double beat) const {
    if (plan_.swing <= 0) return beat;
    const double within = beat - std::floor(beat);
    // Only a fraction of one half is moved; sixteenths at .25 and .75 stay. With swing 0.1, beat
    // 2.5 becomes 2.6.
    if (std::abs(within - 0.5) < 1e-6) return beat + plan_.swing;
    return beat;
  }

  // --- pad ------------------------------------------------------------------------------------

  std::vector<int> voice_chord(const placed_chord& c) {
    // Tries each chord tone as the lowest note and keeps the cheapest stack. last_voicing_ is read
    // and then replaced, so the result depends on the chord voiced before. For pitch classes 0, 4,
    // 7 around centre 60 with no earlier chord, the candidates are 60 64 67, 52 55 60 and 55 60
    // 64; the last has its mean nearest 60 and wins.
    const std::vector<int> pcs = chord_classes(c);
    std::vector<int> best;
    double best_cost = 1e9;
    for (std::size_t k = 0; k < pcs.size(); ++k) {
      // Close position starting from tone k, with its lowest note placed near the centre.
      for (int base = plan_.pad_centre - 9; base <= plan_.pad_centre + 2; ++base) {
        if (floor_mod(base, 12) != pcs[k]) continue;
        std::vector<int> v = {base};
        for (std::size_t j = 1; j < pcs.size(); ++j) {
          const int pc = pcs[(k + j) % pcs.size()];
          int p = v.back() + 1;
          while (floor_mod(p, 12) != pc) ++p;
          v.push_back(p);
        }
        const double mean = std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
        double cost = 0.35 * std::abs(mean - plan_.pad_centre);
        if (!last_voicing_.empty()) {
          if (last_voicing_.size() == v.size()) {
            // Sums how far each voice moves, paired from the bottom up. Voicings of unequal size
            // cannot be paired, so the other branch compares their means.
            for (std::size_t j = 0; j < v.size(); ++j) cost += std::abs(v[j] - last_voicing_[j]);
          } else {
            const double last_mean = std::accumulate(last_voicing_.begin(), last_voicing_.end(), 0.0) /
                                     double(last_voicing_.size());
            cost += 2.0 * std::abs(mean - last_mean);
          }
        }
        if (cost < best_cost) {
          best_cost = cost;
          best = v;
        }
      }
    }
    last_voicing_ = best;
    return best;
  }

  void pad_part(const placed_section& s) {
    for (const placed_chord& c : chords_in(s)) {
      const std::vector<int> v = voicing_of(c);
      for (int p : v) add(plan_.pad, c.beat, c.beats * 0.98, p, 0.62f, plan_.pad_level, 1.0f);
    }
  }

  std::vector<placed_chord> chords_in(const placed_section& s) const {
    std::vector<placed_chord> out;
    for (const placed_chord& c : chords_)
      if (c.beat >= s.beat - 1e-9 && c.beat < s.beat + s.beats - 1e-9) out.push_back(c);
    return out;
  }

  // The voicing of a chord, worked out once per chord of the timeline (in timeline order, so
  // the voice leading runs through the whole loop).
  const std::vector<int>& voicing_of(const placed_chord& c) {
    // The start beat works as a map key because chords_in() hands out copies holding the same
    // double, not a recomputed one.
    if (voicings_.empty()) {
      for (const placed_chord& each : chords_) voicings_[each.beat] = voice_chord(each);
      // Once more from the end, so the first chord is led from the last (the loop's seam).
      voicings_[chords_.front().beat] = voice_chord(chords_.front());
    }
    return voicings_[c.beat];
  }

  // --- bass -----------------------------------------------------------------------------------

  int bass_root(const placed_chord& c, int lo, int hi) {
    // The first note aims for the middle of the range, later ones for the pitch nearest the last
    // root. The range must span at least twelve semitones, or some pitch class would have no place
    // in it; 31 to 42 has exactly one for each.
    const int pc = floor_mod(degree_pitch(c.degree), 12);
    int p = nearest_pitch(pc, last_bass_ == 0 ? (lo + hi) / 2 : last_bass_);
    while (p < lo) p += 12;
    while (p > hi) p -= 12;
    last_bass_ = p;
    return p;
  }

  void bass_part(const placed_section& s) {
    const float g = plan_.bass_level;
    const synth::voice v = plan_.bass;
    // Runs on across the section's chords, so the waltz keeps alternating root and fifth when the
    // chord changes.
    int bar_counter = 0;
    for (const placed_chord& c : chords_in(s)) {
      const int root = bass_root(c, plan_.bass_pattern == bass_style::drone ? 31 : 36,
                                 plan_.bass_pattern == bass_style::drone ? 42 : 49);
      const int fifth = root + (degree_pitch(c.degree + 4) - degree_pitch(c.degree));
      switch (plan_.bass_pattern) {
        case bass_style::held: add(v, c.beat, c.beats * 0.97, root, 0.75f, g, 0.5f, false, 4); break;
        case bass_style::drone:
          add(v, c.beat, c.beats * 0.99, root, 0.7f, g, 0.6f);
          add(v, c.beat, c.beats * 0.99, root + 12, 0.35f, g, 0.6f);
          break;
        case bass_style::root_fifth: {
          const double half = c.beats >= 2 ? c.beats / 2 : c.beats;
          add(v, c.beat, half * 0.95, root, 0.78f, g, 0.5f, false, 4);
          if (c.beats >= 2) add(v, c.beat + half, half * 0.95, fifth, 0.68f, g, 0.5f, false, 4);
          break;
        }
        case bass_style::pulse:
          for (double b = 0; b < c.beats - 1e-9; b += 0.5) {
            const bool on = std::abs(b - std::round(b)) < 1e-9;
            add(v, c.beat + b, 0.38, root, on ? 0.8f : 0.6f, g, 0.4f, false, 3);
          }
          break;
        case bass_style::bounce:
          // dotted quarter root, eighth root, quarter fifth, quarter octave (per 4 beats)
          for (double b = 0; b < c.beats - 1e-9; b += 4) {
            // The checks drop notes that would begin after the chord has ended: a 3-beat chord
            // gets the notes at 0, 1.5 and 2, but not the octave at 3.
            add(v, c.beat + b, 1.4, root, 0.8f, g, 0.4f, false, 4);
            if (b + 1.5 < c.beats) add(v, c.beat + b + 1.5, 0.45, root, 0.62f, g, 0.4f, false, 4);
            if (b + 2 < c.beats) add(v, c.beat + b + 2, 0.9, fifth, 0.72f, g, 0.4f, false, 4);
            if (b + 3 < c.beats) add(v, c.beat + b + 3, 0.9, root + 12, 0.6f, g, 0.4f, false, 4);
          }
          break;
        case bass_style::waltz: {
          // Root and fifth by turns on each bar's first beat, the fifth below the root when the
          // register allows.
          const int low_fifth = fifth - 12 >= 33 ? fifth - 12 : fifth;
          for (double b = 0; b < c.beats - 1e-9; b += plan_.beats_per_bar) {
            add(v, c.beat + b, 1.0, bar_counter % 2 == 0 ? root : low_fifth, 0.75f, g, 0.4f, false, 4);
            ++bar_counter;
          }
          break;
        }
        case bass_style::walking: walking_bass(c, root, fifth); break;
      }
    }
  }

  // Plays one note per beat: the root, then a third or fifth, then a fifth or octave, while the
  // last beat leads to the next chord. A one-beat chord has only its root.
  void walking_bass(const placed_chord& c, int root, int fifth) {
    const float g = plan_.bass_level;
    const int third = root + (degree_pitch(c.degree + 2) - degree_pitch(c.degree));
    const placed_chord& next = chord_after(c);
    const int next_root = nearest_pitch(floor_mod(degree_pitch(next.degree), 12), root);
    const int beats = int(std::lround(c.beats));
    for (int b = 0; b < beats; ++b) {
      int p = root;
      if (b == beats - 1 && beats > 1) {
        // Approach the next root from a half step above or below.
        p = next_root + (random_.uniform01() < 0.5 ? -1 : 1);
        // With roots a half step apart the approach may repeat the current root: from 40 to 41, a
        // step of -1 gives 40, so 39 is played.
        if (p == root) p = next_root - 2;
      } else if (b == 1) {
        p = random_.uniform01() < 0.5 ? third : fifth;
      } else if (b == 2) {
        p = random_.uniform01() < 0.6 ? fifth : root + 12;
      }
      while (p < 33) p += 12;
      while (p > 52) p -= 12;
      add(plan_.bass, c.beat + b, 0.92, p, b == 0 ? 0.82f : 0.68f, g, 0.4f, false, 5);
    }
    last_bass_ = root;
  }

  // --- arpeggio -------------------------------------------------------------------------------

  void arpeggio_part(const placed_section& s) {
    if (plan_.arpeggio_pattern.empty()) return;
    const std::size_t len = plan_.arpeggio_pattern.size();
    for (const placed_chord& c : chords_in(s)) {
      // A copy, because the shift must not reach the cached voicing, which the pad also uses.
      std::vector<int> tones = voicing_of(c);
      for (int& t : tones) t += plan_.arpeggio_shift;
      // Broken-chord tones: the voicing, then its lower tones an octave up.
      std::vector<int> broken = tones;
      for (std::size_t j = 0; j < tones.size() && broken.size() < 6; ++j) broken.push_back(tones[j] + 12);
      const int steps = int(std::lround(c.beats / plan_.arpeggio_step));
      for (int k = 0; k < steps; ++k) {
        const double beat = c.beat + k * plan_.arpeggio_step;
        // The pattern runs on from the section's start, so it does not restart on every chord.
        const std::size_t at =
            std::size_t(std::lround((beat - s.beat) / plan_.arpeggio_step)) % len;
        const char step = plan_.arpeggio_pattern[at];
        if (step == '.') continue;
        const bool on_beat = std::abs(beat - std::round(beat)) < 1e-9;
        const float vel = (on_beat ? 0.72f : 0.58f) + float(random_.uniform_real(-0.05, 0.05));
        const double gate = plan_.arpeggio_ring ? (c.beat + c.beats - beat) : plan_.arpeggio_step * 0.9;
        if (step == 'c') {
          for (int t : tones) add(plan_.arpeggio, beat, gate, t, vel * 0.8f, plan_.arpeggio_level, 1.0f, true, 3);
        } else if (step >= '0' && step <= '9') {
          // The remainder keeps each digit playable: with six tones, '7' picks index 1.
          const int t = broken[std::size_t(step - '0') % broken.size()];
          add(plan_.arpeggio, beat, gate, t, vel, plan_.arpeggio_level, 1.0f, true, 3);
        }
      }
    }
  }

  // --- melody ---------------------------------------------------------------------------------

  struct melody_note {
    double beat;  // from the section's start
    double beats;
    int degree;   // scale degree from the tonic (may be negative or above 6)
    float velocity;
  };

  struct rhythm_note {
    double beat;
    double beats;
  };

  std::vector<rhythm_note> parse_rhythm(const std::string& r) const {
    std::vector<rhythm_note> out;
    // One character is half a beat: "x--x" gives a note of 1.5 beats at 0 and one of 0.5 at 1.5. A
    // '-' extends only a note that reaches it, so after a rest it stays silent.
    for (std::size_t i = 0; i < r.size(); ++i) {
      if (r[i] == 'x') {
        out.push_back({i * 0.5, 0.5});
      } else if (r[i] == '-' && !out.empty() && out.back().beat + out.back().beats >= i * 0.5 - 1e-9) {
        out.back().beats += 0.5;
      }
    }
    return out;
  }

  bool allowed(int degree) const {
    if (plan_.melody_degrees.empty()) return true;
    return std::find(plan_.melody_degrees.begin(), plan_.melody_degrees.end(), floor_mod(degree, 7)) !=
           plan_.melody_degrees.end();
  }

  // The scale degree nearest to a MIDI pitch.
  int degree_near(int pitch) const {
    int best = 0, best_d = 1000;
    for (int d = -14; d <= 28; ++d) {
      const int dist = std::abs(degree_pitch(d) - pitch);
      if (dist < best_d) {
        best_d = dist;
        best = d;
      }
    }
    return best;
  }

  // A weighted step of the melody's walk from `prev` to a new degree.
  int choose_degree(int prev, int last_step, const placed_chord& c, bool strong, int centre) {
    // Indexed by step size in scale degrees, from a repeated note (0) to an octave (7).
    static constexpr double STEP_WEIGHT[] = {0.45, 3.0, 2.0, 1.1, 0.7, 0.35, 0.15, 0.3};
    std::vector<std::pair<int, double>> options;
    for (int d = centre - plan_.melody_span; d <= centre + plan_.melody_span; ++d) {
      if (!allowed(d)) continue;
      const int step = d - prev;
      const int size = std::abs(step);
      double w = size < 8 ? STEP_WEIGHT[size] : 0.02;
      const bool tone = is_chord_degree(c, d);
      // On a strong beat a chord tone is favoured by 3.2 to 0.12, about 27 to 1; on a weak beat
      // other degrees are nearly as likely.
      w *= strong ? (tone ? 3.2 : 0.12) : (tone ? 1.4 : 1.0);
      const double off = double(d - centre) / (plan_.melody_span * 0.8);
      w *= std::exp(-off * off);
      if (std::abs(last_step) >= 3 && step * last_step < 0 && size <= 2) w *= 2.5;  // recover a leap
      if (std::abs(last_step) >= 3 && step * last_step > 0) w *= 0.3;
      if (last_step != 0 && step * last_step > 0 && size <= 2) w *= 1.25;  // keep a run going
      options.push_back({d, w});
    }
    double total = 0;
    for (const auto& o : options) total += o.second;
    // Weighted draw: with weights 3 and 1 and a draw of 0.8, pick is 3.2, then 0.2, then below
    // zero, so the second is taken. The final return covers a rounding remainder, or keeps prev
    // when no degree was allowed.
    double pick = random_.uniform01() * total;
    for (const auto& o : options) {
      pick -= o.second;
      if (pick <= 0) return o.first;
    }
    return options.empty() ? prev : options.back().first;
  }

  // The nearest chord tone (allowed by the melody's degrees) to `degree`.
  int snap_to_chord(int degree, const placed_chord& c) const {
    // Nearer offsets come first, and the lower wins a tie. A chord tone is at most one degree
    // away, so the wider offsets matter only when allowed() rules out the near ones.
    for (int k : {0, -1, 1, -2, 2, -3, 3})
      if (is_chord_degree(c, degree + k) && allowed(degree + k)) return degree + k;
    return degree;
  }

  std::vector<melody_note> compose_melody(const placed_section& s, int variant) {
    // Builds the tune from composed bars and shifted copies of earlier ones. Eight bars use
    // rhythms 0 1 0 2 0 1 0 3: bars 0, 1, 3 and 7 are composed, bars 2 and 4 copy bar 0, bar 5
    // copies bar 1 and bar 6 copies bar 2.
    const int bars = s.bars;
    const int bpb = plan_.beats_per_bar;
    int centre = degree_near(plan_.melody_centre + (variant == 1 ? 2 : 0));
    std::vector<std::vector<melody_note>> by_bar{std::size_t(bars)};
    int prev = centre;
    int last_step = 0;
    for (int i = 0; i < bars; ++i) {
      const bool last = i == bars - 1;
      const int rhythm = last ? 3 : i % 4 == 3 ? 2 : i % 2;
      int source = -1;
      if (!last && i >= 8 && rhythm_of(i - 8, bars) == rhythm) source = i - 8;
      else if (!last && i >= 4 && rhythm_of(i - 4, bars) == rhythm) source = i - 4;
      else if (i == 2) source = 0;
      const double bar_beat = double(i * bpb);
      std::vector<melody_note>& out = by_bar[std::size_t(i)];
      if (source >= 0) {
        const placed_chord& here = chord_at(s.beat + bar_beat);
        const placed_chord& there = chord_at(s.beat + source * bpb);
        // The shortest move between the two chords, from -3 to 3 degrees. From degree 0 to 5 it is
        // (8 mod 7) - 3 = -2, two down rather than five up.
        int shift = floor_mod(here.degree - there.degree + 3, 7) - 3;
        const auto& src = by_bar[std::size_t(source)];
        if (!src.empty() && std::abs(src.front().degree + shift - prev) > 5)
          shift += src.front().degree + shift > prev ? -7 : 7;
        for (const melody_note& m : src) {
          melody_note t = m;
          t.beat = m.beat - source * bpb + bar_beat;
          t.degree = m.degree + shift;
          const placed_chord& c = chord_at(s.beat + t.beat);
          const bool strong = is_strong(t.beat - bar_beat);
          if (strong && !is_chord_degree(c, t.degree)) t.degree = snap_to_chord(t.degree, c);
          while (t.degree > centre + plan_.melody_span) t.degree -= 7;
          while (t.degree < centre - plan_.melody_span) t.degree += 7;
          if (!allowed(t.degree)) t.degree = snap_to_chord(t.degree, c);
          out.push_back(t);
        }
      } else {
        // The remainder allows a plan with fewer than four rhythms: with two, 2 and 3 become 0 and
        // 1.
        const auto notes = parse_rhythm(plan_.rhythms[std::size_t(rhythm) % plan_.rhythms.size()]);
        for (std::size_t k = 0; k < notes.size(); ++k) {
          const double beat = bar_beat + notes[k].beat;
          const placed_chord& c = chord_at(s.beat + beat);
          const bool strong = is_strong(notes[k].beat) || k == 0;
          int d = choose_degree(prev, last_step, c, strong, centre);
          if (last && k + 1 == notes.size()) {
            // The period ends on the tonic (an octave choice nearest the previous note).
            d = 7 * int(std::lround(prev / 7.0));
            if (!allowed(d)) d = snap_to_chord(d, c);
          } else if ((rhythm == 2 && k + 1 == notes.size()) || (strong && notes[k].beats >= 1.0)) {
            // A held note on a strong beat, and the half cadence, rest on a chord tone.
            d = snap_to_chord(d, c);
          }
          out.push_back({beat, notes[k].beats, d, 0.7f});
          last_step = d - prev;
          prev = d;
        }
      }
      if (!out.empty()) prev = out.back().degree;
    }
    std::vector<melody_note> all;
    for (int i = 0; i < bars; ++i) {
      for (melody_note m : by_bar[std::size_t(i)]) {
        // Loudness is set in a second pass, replacing the 0.7 given above, so copied bars are
        // shaped by their own position. Over 8 bars, arch rises from about 0.20 in the first to
        // 0.98 in bars 3 and 4, then falls again.
        const bool strong = is_strong(m.beat - i * bpb);
        const double arch = std::sin(3.14159 * (i + 0.5) / bars);
        m.velocity = float(0.62 + (strong ? 0.1 : 0.0) + 0.1 * arch + random_.uniform_real(-0.04, 0.04));
        all.push_back(m);
      }
    }
    return all;
  }

  int rhythm_of(int bar, int bars) const { return bar == bars - 1 ? 3 : bar % 4 == 3 ? 2 : bar % 2; }

  bool is_strong(double beat_in_bar) const {
    if (std::abs(beat_in_bar) < 1e-9) return true;
    return plan_.beats_per_bar == 4 && std::abs(beat_in_bar - 2.0) < 1e-9;
  }

  void melody_part(const placed_section& s, int variant) {
    if (plan_.rhythms.empty()) return;
    // Sections with equally many bars share one tune per variant. It still fits the harmony,
    // because each section starts at the top of the same chord cycle and the notes are stored
    // relative to the section's start.
    const auto key = std::make_pair(variant, s.bars);
    if (!melodies_.count(key)) melodies_[key] = compose_melody(s, variant);
    const synth::voice v = variant == 0 ? plan_.melody : plan_.melody_b;
    for (const melody_note& m : melodies_[key]) {
      add(v, s.beat + m.beat, m.beats * 0.93, degree_pitch(m.degree), m.velocity, plan_.melody_level,
          1.0f, true, 7);
    }
  }

  // --- counter line ----------------------------------------------------------------------------

  void counter_part(const placed_section& s) {
    for (const placed_chord& c : chords_in(s)) {
      int best = 0, best_cost = 1000;
      // The root is left out. Without a seventh the third is listed twice, which changes nothing,
      // since an equal cost does not replace the best.
      for (int d : {c.degree + 2, c.degree + 4, c.seventh ? c.degree + 6 : c.degree + 2}) {
        const int pc = floor_mod(degree_pitch(d), 12);
        const int p = nearest_pitch(pc, last_counter_ == 0 ? plan_.counter_centre : last_counter_);
        // Movement plus half the distance from the centre, so the line moves little but does not
        // drift away. Starting at centre 60 with pitch classes 4 and 7, 64 costs 4 + 2 and 55
        // costs 5 + 2, so 64 wins.
        const int cost = std::abs(p - (last_counter_ == 0 ? plan_.counter_centre : last_counter_)) +
                         std::abs(p - plan_.counter_centre) / 2;
        if (cost < best_cost) {
          best_cost = cost;
          best = p;
        }
      }
      last_counter_ = best;
      add(plan_.counter, c.beat, c.beats * 0.96, best, 0.6f, plan_.counter_level, 1.0f, false, 0);
    }
  }

  // --- drums ------------------------------------------------------------------------------------

  void drum_part(const placed_section& s, bool light_only) {
    // A pattern character is a sixteenth, so a four-beat bar has 16. The pattern restarts in each
    // bar; a short one leaves the rest silent and a long one is cut off.
    const int steps_per_bar = plan_.beats_per_bar * 4;
    for (int bar = 0; bar < s.bars; ++bar) {
      for (const drum_line& line : plan_.drums) {
        if (light_only && !line.light) continue;
        for (int k = 0; k < steps_per_bar && k < int(line.pattern.size()); ++k) {
          const char ch = line.pattern[std::size_t(k)];
          if (ch == '.') continue;
          const float vel = ch == 'X' ? 0.95f : ch == 'x' ? 0.72f : 0.45f;
          // add() swings the off-beat eighths (k % 4 == 2) like every other part.
          const double beat = s.beat + bar * plan_.beats_per_bar + k * 0.25;
          add(line.kind, beat, 0.1, line.pitch, vel + float(random_.uniform_real(-0.06, 0.04)),
              plan_.drum_level, 0.45f, false, 2.5);
        }
      }
    }
  }

  const track_plan& plan_;
  seeded_random random_;
  std::vector<placed_section> sections_;
  std::vector<placed_chord> chords_;
  double total_beats_ = 0;
  // Points into the arrangement local to run(), so add() may be called only while run() is
  // working.
  std::vector<placed_note>* notes_ = nullptr;
  std::vector<int> last_voicing_;
  std::map<double, std::vector<int>> voicings_;
  std::map<std::pair<int, int>, std::vector<melody_note>> melodies_;
  // 0 means no note yet; after that the pitch carries over from section to section, as
  // last_counter_ does.
  int last_bass_ = 0;
  int last_counter_ = 0;
};

}  // namespace

// A new arranger per call, so no voicing, register or cached tune passes from one plan to the
// next.
arrangement arrange(const track_plan& plan) { return arranger(plan).run(); }

}  // namespace composer

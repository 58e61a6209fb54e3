#pragma once
// formula_builder: the 3D build screen's maths mode. A typed formula over the two inputs
// `speed` and `time` gives a car's distance or a tower's floors.
//
// Only arithmetic is accepted: numbers (digits with an optional decimal point), the two names,
// + - * / ^, parentheses and blanks. The text is checked against that before the arithmetic
// evaluator (engine/expr) sees it, so no function, constant, assignment, comparison, list or
// any other operation of the program can be reached from a formula; the evaluator then
// computes it over copies of the inputs. The result must be one finite number within 0...100.
//
//   const formula_builder::result r = formula_builder::evaluate("speed * time", 2, 3);
//   if (r.verdict == formula_builder::outcome::accepted) use(r.value); else show(r.message);
#include <QString>

class formula_builder {
 public:
  static constexpr int MAX_TEXT = 128;
  static constexpr double MIN_RESULT = 0.0;
  static constexpr double MAX_RESULT = 100.0;
  static constexpr int MAX_FLOORS = 10;
  static constexpr double MAX_DRIVE_M = 6.0;
  static constexpr double DRIVE_S = 3.0;
  static constexpr double TRACK_START_Z = -3.0;

  // The refusals, as the player reads them.
  static const QString NOT_READABLE;  // "Try speed * time, or a number sentence such as 2 + 3."
  static const QString NOT_A_NUMBER;  // "Use a number formula. No objects or program ..."
  static const QString OUT_OF_RANGE;  // "Choose a result from 0 to 100."

  enum class outcome {
    accepted,
    not_readable,  // not a formula of the allowed arithmetic (or empty, or too long)
    not_a_number,  // a name or sign outside the arithmetic, or no finite result
    out_of_range,  // finite, but below 0 or above 100
  };
  struct result {
    outcome verdict = outcome::not_readable;
    double value = 0.0;  // when accepted
    QString message;     // "" when accepted
  };

  static result evaluate(const QString& text, double speed, double time);

  // Whole floors of a tower for a result, 0...MAX_FLOORS (3.9 -> 3, 12 -> 10, 0.5 -> 0).
  static int floors(double value);
  // The car's place along the track `clock` seconds after the formula was accepted: from
  // TRACK_START_Z it drives the result's metres (at most MAX_DRIVE_M) within DRIVE_S.
  static double car_z(double clock, double value);
};

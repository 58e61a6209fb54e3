#pragma once
// build_draft: the BuildDraft record, the state of one mode of the 3D build screen, and the
// checks every draft passes before the screen takes it (from the session record, from the build
// copy file or from the screen's own memory of a mode the player left).
//
// BuildDraft (string keys; keys beyond these are ignored; numbers may be whole or real):
//   mode          "car", "building", "coding" or "formulas"
//   layout        piece id -> [x, y, z] in metres, each finite and within -10..10 (car and
//                 building; an empty object in the other modes)
//   code          the LED program text, at most 2000 code points ("" when absent)
//   formula       the formula text, at most 128 code points ("" when absent)
//   formula_kind  0 (car distance) or 1 (tower floors)     } checked in the formulas mode
//   speed, time   finite, 0..10                             } only
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class build_draft {
 public:
  static const QStringList MODES;  // the four modes a draft can hold
  static constexpr double MAX_COORDINATE_M = 10.0;
  static constexpr int MAX_CODE = 2000;
  static constexpr int MAX_FORMULA = 128;
  static constexpr double MAX_FIELD = 10.0;

  static const QString INVALID;  // "This saved build is invalid."

  enum class verdict {
    valid,
    invalid_mode,  // not a record, or no mode of the four: INVALID is shown
    malformed,     // the mode is fine but a value is not
  };
  static verdict check(const QVariant& data);
};

#pragma once
// The notes page of each studio, as the notes dialog shows it ("Scientific notes & sources",
// the gear lab's "Equations, assumptions & sources").
//
// The studios' own notes come from science_notes; the controller holds two more: the gear lab's
// (equations, model, limits, a worked reference case and sources) and the robot cell's (forward
// kinematics of the two-link arm), so no studio's notes button opens an empty page. The texts
// use the notes markup (font size, bold and link tags).
#include <QString>

class studio_notes {
 public:
  static const QString GEAR_NOTE;
  static const QString ROBOT_NOTE;

  // The notes of an activity id; empty for an id without a studio.
  static QString for_activity(const QString& id);
};

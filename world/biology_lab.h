#pragma once
// biology_lab: the immersive biology lab, the studio "biology_lab" of the headset build.
//
// A walk-in room (14 x 14 m, doorway on the +z side, walls and floor solid) with a specimen
// bench: a potted plant between its three resource props (the lamp `light_lamp` with its beam
// `light_beam`, the water tank `water_tank`, the CO2 molecule `co2_molecule` with
// `co2_oxygen_atoms`), three tracers (`water`, `sugar`, `oxygen`) and the rate captions
// (`lab_rate`, `lab_inputs`), which the exhibit presenter moves from the lab model every frame;
// an enlarged plant cell with five inspectable parts and a microscope prop; in-room buttons
// (resource rows, the trials, the next lesson, the way back); on the back wall the instruction
// board `lab_lesson` with five lessons, the message board `lab_message` and a three-answer
// knowledge check. Every button and specimen is a pick entry whose id is a LabActionId ("lab_" or
// "bio_"); the world view reports them through `biology_lab_action` and the application
// controller answers them.
//
// install() makes it the view's builder of "biology_lab". The controller reaches the boards
// through the view's set_biology_lab_lesson and set_biology_lab_message, which do nothing while
// the lab is not built.
#include <QString>
#include <QStringList>
#include <QVector3D>

class world_view;

class biology_lab {
 public:
  // Five two-line lessons, index 0 to 4.
  static const QStringList LESSONS;
  static const QString BUTTON_DESCRIPTION;
  static const QString FIRST_MESSAGE;

  static void install(world_view& view);
  static void build_biology_lab(world_view& view);
  static void make_biology_lab_button(world_view& view, const QVector3D& at,
                                      const QString& label_text, const QString& action,
                                      const QString& title, const QString& color);
  // Shows lesson `step_index` clamped to 0..4.
  static void set_biology_lab_lesson(world_view& view, int step_index);
  static void set_biology_lab_message(world_view& view, const QString& message);
};

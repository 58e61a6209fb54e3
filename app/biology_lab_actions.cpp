/*
 * Turns the lab's action names into changes of the plant simulation and into text for the player.
 * handle() is the entry: it ignores actions outside the lab, answers specimen, quiz and return
 * actions at once, and lets the others run on to a final update of the exhibit. Results are told
 * in two places, a short toast of the application and a longer message on the director's stage.
 * The lesson number and quiz state live in world_app.
 */
#include "app/biology_lab_actions.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

#include "app/studio_director.h"
#include "app/world_app.h"
#include "models/plant_model.h"

// The keys are the action names themselves, so adding an entry is enough for handle() to answer a
// new specimen.
const QMap<QString, QString> biology_lab_actions::SPECIMEN_NOTES = {
    {"bio_info_membrane",
     "CELL MEMBRANE  ·  Selectively regulates exchange between the cell and its surroundings."},
    {"bio_info_cell_wall",
     "CELL WALL  ·  Cellulose-rich support outside the plasma membrane. It helps the cell resist "
     "expansion."},
    {"bio_info_vacuole",
     "CENTRAL VACUOLE  ·  Stores water and solutes; its contents contribute to turgor pressure in "
     "many plant tissues."},
    {"bio_info_nucleus",
     "NUCLEUS  ·  Stores most genetic information and coordinates cell activity."},
    {"bio_info_chloroplast",
     "CHLOROPLAST  ·  Thylakoid light reactions oxidize water and release O2. In the stroma, the "
     "Calvin cycle uses ATP/NADPH to fix CO2 into G3P."},
    {"bio_info_microscope",
     "SPECIMEN STATION  ·  Select the enlarged plant cell and its parts to inspect this teaching "
     "model."},
};
const QString biology_lab_actions::QUIZ_CORRECT = QStringLiteral(
    "CORRECT  ·  The released O2 forms when water is oxidized in the light reactions. CO2 "
    "supplies carbon for carbon fixation.");
const QString biology_lab_actions::QUIZ_ALREADY_SOLVED = QStringLiteral(
    "ALREADY SOLVED  ·  The released O2 comes from water oxidized in the light reactions; CO2 "
    "supplies carbon for carbon fixation.");
const QString biology_lab_actions::QUIZ_CO2 = QStringLiteral(
    "TRY AGAIN  ·  CO2 supplies carbon for carbohydrate synthesis. The O2 released by "
    "photosynthesis comes from water split in the light reactions.");
const QString biology_lab_actions::QUIZ_LIGHT = QStringLiteral(
    "TRY AGAIN  ·  Light supplies energy; it is not the source of oxygen atoms. The released O2 "
    "comes from water in the light reactions.");

biology_lab_actions::biology_lab_actions(world_app& app, studio_director& director)
    : app_(app), director_(director) {}

void biology_lab_actions::message(const QString& text) {
  director_.stage().set_biology_lab_message(text);
}

void biology_lab_actions::toast(const QString& text) {
  if (app_.toast) app_.toast->setText(text);
}

// Writes the parameter directly instead of through the model's configure(), so the clamping and
// rounding here are what keep it in range.
void biology_lab_actions::change_resource(const QString& key, double change) {
  simulation& m = *app_.model;
  const double old = m.parameters.value(key).toDouble();
  // A missing value reads as 0, and one that is not finite is treated as 0 too, since NaN would
  // survive the clamp. The rounding that follows turns 0.52 into 0.5 and cannot leave the range,
  // as 0 and 1 are themselves multiples of 0.05.
  double value = std::clamp((std::isfinite(old) ? old : 0.0) + change, 0.0, 1.0);
  value = std::round(value * 20.0) / 20.0;  // the nearest multiple of 0.05
  m.parameters.insert(key, value);
  const QString name = key.toUpper();
  // A named array keeps the bytes alive for both asprintf calls, which receive only a raw pointer.
  const QByteArray tag = name.toUtf8();
  toast(QString::asprintf("%s set to %.0f%%", tag.constData(), value * 100.0));
  message(QString::asprintf(
      "%s adjusted to %.0f%%. The lowest of light, water and CO2 sets this model's relative "
      "rate.",
      tag.constData(), value * 100.0));
}

void biology_lab_actions::configure(double light, double water, double co2) {
  // The candidate is a full set built from the defaults with the three resources replaced, so it
  // takes nothing from earlier adjustments.
  QVariantMap candidate = plant_model::DEFAULTS;
  candidate.insert("light", light);
  candidate.insert("water", water);
  candidate.insert("co2", co2);
  const QString refused = app_.model->configure(candidate);
  if (!refused.isEmpty()) toast(refused);
}

void biology_lab_actions::handle(const QString& action) {
  // 1. Only in the lab, with its model.
  // (Entering the lab made its model the current one.)
  if (app_.activity != "biology_lab" || !app_.model_for("biology_lab") || !app_.model) return;
  // Bound only after the check above, which rules out a null model.
  simulation& m = *app_.model;

  // 2. Specimens and the knowledge check.
  if (SPECIMEN_NOTES.contains(action)) {
    message(SPECIMEN_NOTES.value(action));
    return;
  }
  if (action == "bio_quiz_water") {
    // The text is chosen before the flag is set; the other way round, even the first right answer
    // would read as already solved.
    message(app_.biology_quiz_answered ? QUIZ_ALREADY_SOLVED : QUIZ_CORRECT);
    app_.biology_quiz_answered = true;
    return;
  }
  if (action == "bio_quiz_co2" || action == "bio_quiz_light") {
    // Wrong answers neither set nor clear the solved flag.
    message(action == "bio_quiz_co2" ? QUIZ_CO2 : QUIZ_LIGHT);
    return;
  }
  // 9. Back to where the player came from.
  if (action == "lab_return") {
    director_.return_to_saved_location();
    return;
  }

  // 3. Resources.
  for (const char* key : plant_model::RESOURCES) {
    const QString prefix = QStringLiteral("lab_") + QLatin1String(key) + QLatin1Char('_');
    // The whole name is compared, because lab_water_challenge shares the prefix lab_water_ and has
    // to reach the branches below.
    if (action == prefix + "up" || action == prefix + "down") {
      change_resource(QLatin1String(key), action.endsWith("up") ? RESOURCE_STEP : -RESOURCE_STEP);
      // Leaves only the loop; no later branch matches this name, so control reaches the exhibit
      // update at the end.
      break;
    }
  }
  // 4-8. Trials, reset, lessons.
  if (action == "lab_run") {
    if (m.paused) {
      m.resume();
      toast("Photosynthesis trial running. Read the rate and limiting input above the specimen.");
      message("TRIAL RUNNING  ·  Follow the water, sugar and oxygen tracers; compare the rate "
              "with its limiting input.");
    } else {
      m.pause();
      toast("Trial paused. Change one input to compare conditions.");
      message("TRIAL PAUSED  ·  Change one resource or choose a limiting-factor trial, then run "
              "again.");
    }
  } else if (action == "lab_water_challenge") {
    // With the lowest input setting the rate, the smallest of 1.0, 0.25 and 1.0 gives the 25%
    // named in the toast.
    configure(1.0, 0.25, 1.0);
    toast("Water-limited trial prepared: the teaching model predicts a 25% relative rate.");
    message("WATER-LIMITED TRIAL  ·  Water is 25%; light and CO2 are 100%. Predict the rate, then "
            "press RUN.");
  } else if (action == "lab_co2_challenge") {
    configure(1.0, 1.0, 0.35);
    toast("CO₂-limited trial prepared: the teaching model predicts a 35% relative rate.");
    message("CARBON-LIMITED TRIAL  ·  CO2 is 35%; light and water are 100%. Predict the rate, "
            "then press RUN.");
  } else if (action == "lab_reset") {
    const QString refused = m.configure(plant_model::DEFAULTS);
    if (!refused.isEmpty()) toast(refused);
    // Goes back to the first lesson; the quiz flag is kept.
    app_.biology_lesson_index = 0;
    director_.stage().set_biology_lab_lesson(0);
    toast("Experiment reset to equal resource availability.");
    message("RESET  ·  All three resources are back at 100%. Compare a new limiting-factor trial.");
  } else if (action == "lab_next_lesson") {
    // Stops at the last lesson instead of wrapping. The index counts from 0 and the texts from 1,
    // so index 0 moves to 1 and shows as lesson 2.
    app_.biology_lesson_index = std::min(app_.biology_lesson_index + 1, LAST_LESSON);
    director_.stage().set_biology_lab_lesson(app_.biology_lesson_index);
    const int shown = app_.biology_lesson_index + 1;
    toast(QString::asprintf("Lesson %d of 5", shown));
    message(QString::asprintf(
        "LESSON %d OF 5  ·  Follow the instruction board and test one variable at a time.", shown));
  }
  // 10. The exhibit shows the change at once.
  director_.process_intro(0.0);
}

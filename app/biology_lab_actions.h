#pragma once
// biology_lab_actions: the application controller's answers to the immersive biology lab's
// controls and specimens (the LabActionIds the world view reports through
// `biology_lab_action`), for the studio director.
//
// Acts only while the activity is "biology_lab" and the lab has its model (the second plant
// model). Every answer leaves a line on the lab's message board (a tag in capitals, two blanks,
// a middle dot, two blanks and a sentence) and most a toast:
//   bio_info_*         the specimen's note;
//   bio_quiz_*         the knowledge check: water is right (CORRECT the first time since the
//                      lab was entered, ALREADY SOLVED afterwards), CO2 and light are wrong;
//   lab_<key>_down/up  light, water or CO2 by -0.2 / +0.2, clamped to 0..1 and snapped to 0.05,
//                      written into the model's parameters (no reset: the clock and the run go
//                      on);
//   lab_run            run or pause; lab_water_challenge / lab_co2_challenge the prepared trials
//                      (configured: time 0, paused); lab_reset the defaults and lesson 0;
//   lab_next_lesson    the next of the five lessons, the last one staying;
//   lab_return         back to where the player entered from.
// After the resource, trial, reset and lesson answers (and any other id) the studio is
// refreshed once with zero time, so the exhibit shows the change at once.
#include <QMap>
#include <QString>

class studio_director;
class world_app;

class biology_lab_actions {
 public:
  static const QMap<QString, QString> SPECIMEN_NOTES;
  static const QString QUIZ_CORRECT;
  static const QString QUIZ_ALREADY_SOLVED;
  static const QString QUIZ_CO2;
  static const QString QUIZ_LIGHT;
  static constexpr int LAST_LESSON = 4;
  static constexpr double RESOURCE_STEP = 0.2;

  biology_lab_actions(world_app& app, studio_director& director);

  void handle(const QString& action);

 private:
  void message(const QString& text);
  void toast(const QString& text);
  void change_resource(const QString& key, double change);
  void configure(double light, double water, double co2);

  world_app& app_;
  studio_director& director_;
};

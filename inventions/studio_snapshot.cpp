/*
 * Turns the state of the studio the player is in into one flat map that the journal can store and
 * later show. `current_kind` decides which studio counts, and `take` branches on it: the galaxy
 * kind is read from the open studio widget, each other kind from a simulation model. Both branches
 * fill the same parameters, measurements and evidence lines, which the single return at the end
 * packs together.
 */
#include "inventions/studio_snapshot.h"

#include <QStringList>

#include "app/world_app.h"
#include "engine/core/text_format.h"
#include "inventions/invention_engine.h"
#include "inventions/solar_build_playground.h"
#include "inventions/science_journal.h"
#include "world/galaxy_studio.h"

const QString studio_snapshot::CAUTION = QStringLiteral(
    "Current 3D studio snapshot. Controls may have changed during the run; these are not "
    "necessarily the original constant conditions.");
const QString studio_snapshot::NOT_IN_STUDIO =
    QStringLiteral("Enter a science studio first, then reopen the Journal to record its results.");
const QString studio_snapshot::TOO_LONG = QStringLiteral(
    "This run exceeds the journal's per-test time range. Record a shorter experiment.");
const QString studio_snapshot::FREE_FLIGHT_VIEW = QStringLiteral("Free-flight camera snapshot");
const QString studio_snapshot::FREE_FLIGHT_LINE = QStringLiteral(
    "Free-flight camera coordinates are recorded. Reusing this snapshot selects Overview; it "
    "does not recreate an arbitrary camera path.");
const QString studio_snapshot::ARTISTIC_LINE =
    QStringLiteral("Artistic procedural galaxy; no real distances or dynamics.");

// The visible playground is checked last, so it wins over the activity: with activity
// "biology_lab" and the playground shown, the result is "solar", not "plants".
QString studio_snapshot::current_kind(const world_app& app) {
  QString kind = app.activity == QLatin1String("biology_lab") ? QStringLiteral("plants") : app.activity;
  if (const auto* p = solar_build_playground::of(app); p && p->isVisible()) kind = QStringLiteral("solar");
  return invention_engine::is_kind(kind) ? kind : QString();
}

QVariantMap studio_snapshot::take(const world_app& app) {
  const QString kind = current_kind(app);
  if (kind.isEmpty()) return {{"error", NOT_IN_STUDIO}};
  QStringList lines{CAUTION};
  QVariantMap parameters;
  QVariantMap measurements;
  double seconds = 0.0;

  if (kind == QLatin1String("galaxy")) {
    // The cast gives null both when no studio is open and when the open one is of another type.
    // The empty map then makes `record_live_studio` stop without a message, while an "error" entry
    // would be shown.
    const auto* studio = qobject_cast<const galaxy_studio*>(app.external_studio.data());
    if (!studio) return {};
    // An empty name means the camera is not within the tolerance of a viewpoint. It decides both
    // the measured view and whether the free-flight line is added.
    const QString matched = studio->flight().viewpoint_at(VIEWPOINT_TOLERANCE);
    parameters = studio->observation_parameters();
    const QVector3D camera = studio->flight().position;
    measurements = {{"galaxy", parameters.value("galaxy")},
                    {"view", matched.isEmpty() ? FREE_FLIGHT_VIEW : matched},
                    {"flight_speed", parameters.value("flight_speed")},
                    {"camera_x_display", double(camera.x())},
                    {"camera_y_display", double(camera.y())},
                    {"camera_z_display", double(camera.z())}};
    if (matched.isEmpty()) lines << FREE_FLIGHT_LINE;
    lines << ARTISTIC_LINE;
  } else {
    solar_build_playground* playground = solar_build_playground::of(app);
    // The model is looked up by activity, not by `kind`, because the two differ: the biology lab's
    // kind is "plants".
    simulation* model = playground && playground->isVisible() ? &playground->bench.model
                                                              : app.model_for(app.activity).get();
    if (!model) return {{"error", NOT_IN_STUDIO}};
    parameters = model->parameters;
    measurements = model->get_measurements();
    seconds = model->elapsed;
    // A run of exactly the maximum duration is still accepted; only a longer one is refused.
    if (seconds > invention_engine::max_duration(kind)) return {{"error", TOO_LONG}};
    for (auto it = measurements.constBegin(); it != measurements.constEnd(); ++it)
      lines << it.key() + ": " + text_format::format("%s", {it.value()});
  }
  // The snapshot is marked as a free experiment that did not pass, so it never reads as a
  // completed mission.
  return {{"kind", kind},
          {"mission_id", QString()},
          {"passed", false},
          {"free_experiment", true},
          {"seconds", seconds},
          {"measurements", measurements},
          {"evidence", lines.join('\n')},
          {"parameters", parameters},
          {"source", science_journal::LIVE_SNAPSHOT}};
}

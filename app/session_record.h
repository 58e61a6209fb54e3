#pragma once
// session_record: the SessionRecord as it is stored and the rules that read it back.
//
// The file `autosave.cfg` in the per-user data folder is a config file (engine/core
// config_file) with one section "session" and one key "data", whose value is the record:
//
//   key               value                                  read back as
//   version           integer 2                              1 or 2, else the record is refused
//   activity          ActivityId                             "hub", "galaxy" or a model id, else
//                                                            "hub"
//   hub               HubSnapshot or {}                      a dictionary, else {}; one in view
//                                                            mode 2 without an area camera gets
//                                                            `camera` as its area camera
//   models            id -> {state: ModelState, paused}      must be a dictionary, else the
//                                                            record is refused; each state goes
//                                                            through a probe model first
//   orbit_rate        Earth days per real second             clamped to 0.1..5000, default 8
//   rates             studio id -> studio time scale         only model ids with finite numbers,
//                                                            clamped to that studio's range
//   current_rate      the current studio's time scale        clamped the same way, default 1
//   plots             studio id -> [[time_s, value], ...]    per studio: at most 600 pairs of
//                                                            finite numbers in time order, none
//                                                            later than the studio's clock
//   progress          ExplorationProgress                    text keys with flag values, at most
//                                                            10,000 entries
//   camera            {target, distance, yaw, pitch}         outside the hub, when target is a
//                                                            finite 3-vector (camera_goal):
//                                                            distance 3..120 (default 18), yaw
//                                                            as an angle, pitch -1.45..0.3 (in
//                                                            "orbits" -1.55..1.55; default -0.6)
//   orbit_focus       text                                   text, else ""
//   external_pending  flag                                   flag, else false
//   account_open      flag                                   flag, else false
//   chat, workshop,   the screens' own parts                 handed to the screens when they
//   solar_build,      (session_participant.h)                are dictionaries
//   experiment_draft,
//   galaxy
//
// A studio's range is its rate slider's (studio_panel::rate_slider_range); a studio without a
// slider (and the hub) uses 0.01..1000. A number that is not finite or not a number at all
// takes its default; a value of the wrong kind is replaced by its default or left out, never
// fatal. Only the three checks of `check_data` refuse the whole record.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector3D>
#include <functional>
#include <optional>
#include <utility>

class config_file;

class session_record {
 public:
  static constexpr int VERSION = 2;
  static const QString FILE_NAME;  // "autosave.cfg"
  static const QString SECTION;    // "session"
  static const QString KEY;        // "data"

  static constexpr double ORBIT_RATE_MIN = 0.1;
  static constexpr double ORBIT_RATE_MAX = 5000.0;
  static constexpr double ORBIT_RATE_DEFAULT = 8.0;
  static constexpr double RATE_MIN = 0.01;
  static constexpr double RATE_MAX = 1000.0;
  static constexpr double RATE_DEFAULT = 1.0;
  static constexpr double CAMERA_DISTANCE_MIN = 3.0;
  static constexpr double CAMERA_DISTANCE_MAX = 120.0;
  static constexpr double CAMERA_DISTANCE_DEFAULT = 18.0;
  static constexpr double CAMERA_PITCH_MIN = -1.45;
  static constexpr double CAMERA_PITCH_MAX = 0.3;
  static constexpr double ORBITS_PITCH_LIMIT = 1.55;
  static constexpr double CAMERA_PITCH_DEFAULT = -0.6;
  static constexpr int MAX_PLOT_SAMPLES = 600;

  // "" when `data` is a usable record: a dictionary whose version is 1 or 2 and whose `models`
  // is a dictionary; else why not.
  static QString check_data(const QVariant& data);
  // The file's own check (config_file::record_check): section "session", key "data", and
  // check_data. An empty or header-only file is no record.
  static QString check(const config_file& file);

  // --- reading back, one rule per key (see the table) ------------------------------------
  static QString activity(const QVariant& saved, const QStringList& model_ids);
  static QVariantMap hub(const QVariant& saved_hub, const QVariant& saved_camera);
  // The `paused` flag of a model's entry; true when the entry or the flag is missing.
  static bool paused(const QVariant& saved_models, const QString& id);
  static double orbit_rate(const QVariant& saved);
  // The range a studio's time scale is kept in.
  static std::pair<double, double> rate_range(const QString& activity);
  static QVariantMap rates(const QVariant& saved, const QStringList& model_ids);
  static double current_rate(const QVariant& saved, const QString& activity);
  // `elapsed_of(id)` is the studio's clock after the models were restored.
  static QVariantMap plots(const QVariant& saved, const QStringList& model_ids,
                           const std::function<double(const QString&)>& elapsed_of);
  static QVariantMap progress(const QVariant& saved);

  struct camera_goal {
    QVector3D target;
    float distance = float(CAMERA_DISTANCE_DEFAULT);
    float yaw = 0.0f;
    float pitch = float(CAMERA_PITCH_DEFAULT);
  };
  // The camera goal to restore for `activity`; none when `target` is not a finite 3-vector.
  static std::optional<camera_goal> camera(const QVariant& saved, const QString& activity);

  // {kind, parameters, name} when `kind` is a text and `parameters` a dictionary (name: a
  // text, else ""), else {}.
  static QVariantMap experiment_draft(const QVariant& saved);

  // A turn angle in radians as the same direction within -pi..pi (default 0): any finite
  // angle is a direction, and the camera eases to it the short way, not through many turns.
  static double angle(const QVariant& saved);
  static bool flag(const QVariant& saved, bool fallback = false);
  static QString text(const QVariant& saved);
};

/*
 * Picks a voice for a greeting, hands the words to the speech service and tracks whether they are
 * still being spoken. greet() sets `speaker`, `speech_active` and a new `utterance_id`;
 * speech_finished() clears the first two on the platform's notice, and stop() does so early.
 * process() ends speech that no longer fits the situation, while professional_greetings reads
 * is_greeting_active() to decide how long its offer stays up. The service may arrive long after
 * start(), so greet() quietly does nothing as long as `voices` is empty.
 */
#include "professionals/professional_voice.h"

#include <QGuiApplication>
#include <QWidget>
#include <cmath>

#include "app/world_app.h"
#include "engine/core/config_file.h"
#include "engine/core/launch_options.h"
#include "engine/core/user_data.h"
#include "engine/speech/speech_service.h"
#include "professionals/professional_greetings.h"
#include "world/campus_walker.h"
#include "world/player_body.h"
#include "world/world_view.h"

const QString professional_voice::PREFERENCES = QStringLiteral("professional_voice.cfg");

namespace {

// Passed to the loader as the largest size to read, 65,536 bytes; the file needs only two short
// settings.
constexpr qint64 PREFERENCES_MAX_BYTES = 64 * 1024;

// The name is empty when no platform plugin is loaded, as in a program without a QGuiApplication.
bool headless() {
  const QString p = QGuiApplication::platformName();
  return p.isEmpty() || p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

// Hints must be lowercase, since they are compared with lowercased voice names.
const QStringList FEMALE_HINTS = {"zira", "hazel", "susan", "samantha", "female", "aria", "jenny"};
const QStringList MALE_HINTS = {"david", "mark", "george", "daniel", "male", "guy", "ryan"};

// For the hint "male", "english female 1" is reduced to "english  1" and fails, while "english
// male 1" passes.
bool name_has_hint(const QString& lowered_name, const QString& hint) {
  // "female" contains "male": a female voice never passes for a male one.
  if (hint == QLatin1String("male")) {
    QString rest = lowered_name;
    rest.remove(QStringLiteral("female"));
    return rest.contains(hint);
  }
  return lowered_name.contains(hint);
}

}  // namespace

// With neither a parent nor an app the object has no Qt parent, and its creator must delete it.
// The two default outputs look up `service_` when called, so they work with a service adopted
// later and do nothing before that.
professional_voice::professional_voice(world_app* app, QObject* parent)
    : QObject(parent ? parent : static_cast<QObject*>(app)), app_(app) {
  setObjectName(QString::fromLatin1(NODE_NAME));
  preferences_path = user_data::path(PREFERENCES);
  speak_output = [this](const QString& words, const QString& voice_id, int level) {
    if (service_)
      service_->speak(words, voice_id, level, PITCH, RATE, utterance_id, /*interrupt=*/true);
  };
  stop_output = [this] {
    if (service_) service_->stop();
  };
}

// Defined here, where speech_service is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
professional_voice::~professional_voice() = default;

void professional_voice::set_speech_service(std::unique_ptr<speech_service> service) {
  adopt_service(std::move(service));
}

// The old service is disconnected first so that it cannot report into this object while being
// replaced. `voices` is a snapshot taken now, and a null service leaves it empty, which silences
// greet().
void professional_voice::adopt_service(std::unique_ptr<speech_service> service) {
  if (service_) service_->disconnect(this);
  service_ = std::move(service);
  voices.clear();
  if (!service_) return;
  voices = service_->voices();
  connect(service_.get(), &speech_service::utterance_ended, this,
          &professional_voice::speech_finished);
  connect(service_.get(), &speech_service::utterance_cancelled, this,
          &professional_voice::speech_finished);
}

void professional_voice::start() {
  if (started_) return;
  started_ = true;
  // Paused, in the background or closing: nobody is listening any more.
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
      if (s != Qt::ApplicationActive) stop();
    });
  if (QCoreApplication* core = QCoreApplication::instance())
    connect(core, &QCoreApplication::aboutToQuit, this, &professional_voice::stop);
  // Set before anything can save, so a test run neither reads nor overwrites the player's
  // preferences.
  persistence_enabled = !launch_options::current().test_mode;
  if (!persistence_enabled) {
    // Under "--test-mode" nothing is spoken unless a test brought its own service.
    if (!service_) voices.clear();
    return;
  }
  // Loaded before the check for an existing service, so a service handed in earlier also follows
  // the player's settings.
  load_preferences();
  if (service_ || headless()) return;
  speech_service::create_default_in_background(this, [this](std::unique_ptr<speech_service> s) {
    // Checked again because a service may have been set while this one was being created; the one
    // already there is kept.
    if (!service_) adopt_service(std::move(s));
  });
}

// Each setting stands alone: an unreadable file, a missing key or a value of the wrong type leaves
// the current value in place. A volume of 150 becomes 100 and 72.6 becomes 73, while text or a
// non-finite number is ignored.
void professional_voice::load_preferences() {
  config_file file;
  if (!file.load(preferences_path, PREFERENCES_MAX_BYTES).value("error").toString().isEmpty())
    return;
  const QString section = QString::fromLatin1(SECTION);
  const QVariant on = file.get_value(section, QStringLiteral("enabled"));
  if (on.typeId() == QMetaType::Bool) enabled = on.toBool();
  const QVariant level = file.get_value(section, QStringLiteral("volume"));
  const bool number = level.typeId() == QMetaType::LongLong || level.typeId() == QMetaType::Int ||
                      level.typeId() == QMetaType::Double;
  if (number && std::isfinite(level.toDouble()))
    volume = int(std::lround(std::clamp(level.toDouble(), 0.0, 100.0)));
}

void professional_voice::save_preferences() {
  if (!persistence_enabled) return;
  config_file file;
  const QString section = QString::fromLatin1(SECTION);
  file.set_value(section, QStringLiteral("enabled"), enabled);
  file.set_value(section, QStringLiteral("volume"), qint64(volume));
  file.save(preferences_path);  // a failed save is not reported: the setting still holds now
}

// Goes through the voices in their installed order and takes the first whose name holds any
// fitting hint, so the order of the hints does not matter. With "Daniel" and "Samantha", "female"
// gives Samantha; with Daniel alone it gives Daniel, as any English voice is preferred to silence.
// An empty gender uses the male hints.
QString professional_voice::voice_for(const QString& gender) const {
  QList<const speech_voice*> english;
  for (const speech_voice& v : voices)
    if (v.language.toLower().startsWith(QLatin1String("en"))) english << &v;
  if (english.isEmpty()) return {};
  const QStringList& hints = gender == QLatin1String("female") ? FEMALE_HINTS : MALE_HINTS;
  for (const speech_voice* v : english) {
    const QString name = v->name.toLower();
    for (const QString& hint : hints)
      if (name_has_hint(name, hint)) return v->id;
  }
  return english.first()->id;
}

// "Engineer" gives "an engineer" and "Doctor" gives "a doctor"; an empty occupation takes "a".
QString professional_voice::greeting_words(const QString& name, const QString& occupation) {
  const QString lowered = occupation.toLower();
  const bool vowel = !lowered.isEmpty() && QStringLiteral("aeiou").contains(lowered.at(0));
  return QStringLiteral("Hi! I'm %1, %2 %3. Nice to meet you!")
      .arg(name, vowel ? QStringLiteral("an") : QStringLiteral("a"), lowered);
}

void professional_voice::greet(QObject* actor) {
  auto* walker = qobject_cast<campus_walker*>(actor);
  if (!enabled || volume <= 0 || !walker) return;
  const QString voice = voice_for(walker->model_variant);
  if (voice.isEmpty()) return;
  // Runs only after the checks above, so a greeting that cannot be spoken does not cut off one in
  // progress. It also comes before the id is raised: if 101 is cut short and its cancellation
  // arrives late, `utterance_id` is already 102 and the notice is ignored.
  stop();
  speaker = walker;
  ++utterance_id;
  speech_active = true;
  speech_elapsed = 0.0;
  // Called last, because the default output reads `utterance_id` and because an end notice raised
  // during the call must not be overwritten by the lines above.
  if (speak_output) speak_output(greeting_words(walker->visitor_name, walker->occupation), voice, volume);
}

void professional_voice::stop() {
  // Remembered before `speaker` is cleared. Repeated calls, such as one per blocked frame,
  // therefore reach the output just once.
  const bool had_speaker = !speaker.isNull();
  speech_active = false;
  speaker = nullptr;
  if (had_speaker && stop_output) stop_output();
}

void professional_voice::speech_finished(int id) {
  if (id != utterance_id) return;
  speech_active = false;
  speaker = nullptr;
}

bool professional_voice::is_greeting_active(const QObject* actor) const {
  // The test of `speaker` matters after its walker is deleted: the pointer is then null while
  // `speech_active` may still be true, and a null actor would otherwise match.
  return speech_active && speaker && speaker.data() == actor;
}

void professional_voice::set_enabled(bool value) {
  enabled = value;
  if (!enabled) stop();
  save_preferences();
}

// A non-finite value is dropped without saving, as it has no whole-number form. 0.4 rounds to 0,
// which stops the speech at once; any other level applies from the next greeting, since the volume
// is handed over when speaking starts.
void professional_voice::set_volume(double value) {
  if (!std::isfinite(value)) return;
  volume = int(std::clamp(std::round(value), 0.0, 100.0));  // std::round: halves away from zero
  if (volume == 0) stop();
  save_preferences();
}

void professional_voice::process(double dt) {
  auto* walker = qobject_cast<campus_walker*>(speaker.data());
  if (!walker) return;
  if (std::isfinite(dt) && dt > 0) speech_elapsed += dt;
  // The time limit also covers a platform that never reports the end. Without it `speech_active`
  // would stay set, and professional_greetings would keep its offer up for as long as the player
  // stood near.
  bool end = speech_elapsed > MAX_SPEECH_S || !walker->is_visible_in_tree() ||
             !walker->probe_in_tree();
  if (!end && app_) {
    const auto* chat = qobject_cast<const QWidget*>(app_->visitor_dialog.data());
    const auto* greetings = qobject_cast<const professional_greetings*>(
        app_->professional_greetings.data());
    // Asks blocked() directly instead of relying on the offers' own frame step, which does nothing
    // while they are disabled.
    end = app_->activity != QLatin1String("hub") || (chat && chat->isVisible()) ||
          (greetings && greetings->blocked());
    // Without a view or explorer the distance check is left out and the speech goes on.
    if (!end && app_->view && app_->view->explorer) {
      const QVector3D player = app_->view->explorer->global_position();
      end = (walker->position_now() - player).length() > STOP_DISTANCE_M;
    }
  }
  if (end) stop();
}

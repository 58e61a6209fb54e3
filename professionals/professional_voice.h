#pragma once
// professional_voice: speaks a professional's greeting aloud through the system's speech when a
// greeting offer is shown. It picks an installed English voice that suits the professional's
// body model, stops when the situation no longer fits, and keeps the player's two preferences,
// spoken greetings on or off and their volume, in professional_voice.cfg:
//
//   [speech]
//   enabled=true      a flag (default true)
//   volume=80         a whole number, clamped to 0..100 on reading (default 80)
//
// The file is read once at start and written after every change (never under "--test-mode").
// No AI credits are involved.
//
// Life: the controller creates it early (before its Settings dialog, which shows and sets
// `enabled` and `volume`) and calls start(): that reads the preferences and, with a display and
// outside "--test-mode", connects to the system's speech in the background (the silent engine
// stands in where there is none, so a greeting still takes the time it would take to say).
// Until then, and under "--test-mode" or without a display, `voices` stays empty and nothing is
// spoken; the greeting stays on screen only. A test hands in its own speech service before
// start().
//
// Utterance ids start at 100 and grow by one per greeting (the first is 101). The platform's
// notice of the current utterance's end or cancellation ends `speech_active`; notices of older
// utterances are ignored.
//
// Frame step (process, while a speaker is set): the greeting stops after 20 s, outside the hub,
// while the chat is open, while the greeting offers are blocked, when the professional is no
// longer visible, or when it is more than 4 m from the player.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "engine/speech/speech_engine.h"

class speech_service;
class world_app;

class professional_voice : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool enabled MEMBER enabled)
  Q_PROPERTY(int volume MEMBER volume)

 public:
  static constexpr const char* NODE_NAME = "ProfessionalVoice";
  static constexpr const char* SECTION = "speech";
  static constexpr int FIRST_UTTERANCE = 100;
  static constexpr double MAX_SPEECH_S = 20.0;
  static constexpr float STOP_DISTANCE_M = 4.0f;
  // Pitch and rate of every greeting: the voice's own (1.0 is normal in speech_service).
  static constexpr double PITCH = 1.0;
  static constexpr double RATE = 1.0;
  static const QString PREFERENCES;  // "professional_voice.cfg"

  // `app` may be null (tests of the voice alone): the frame step then checks only the time and
  // the professional's visibility.
  explicit professional_voice(world_app* app, QObject* parent = nullptr);
  ~professional_voice() override;

  bool enabled = true;
  int volume = 80;
  QString preferences_path;
  bool persistence_enabled = true;
  QList<speech_voice> voices;
  QPointer<QObject> speaker;  // the campus walker whose greeting is being spoken
  int utterance_id = FIRST_UTTERANCE;
  bool speech_active = false;
  double speech_elapsed = 0.0;

  // Output operations, replaceable by another object before use. By default they speak through
  // the speech service (interrupting anything in progress) and stop it.
  std::function<void(const QString& words, const QString& voice_id, int volume)> speak_output;
  std::function<void()> stop_output;

  // A speech service of the caller's (tests, or a service made elsewhere); call before start().
  void set_speech_service(std::unique_ptr<speech_service> service);
  speech_service* service() const { return service_.get(); }

  // Reads the preferences and the voices (see the class comment). Once.
  void start();

  // The id of the voice for a body model ("female" or anything else), "" without English voices.
  QString voice_for(const QString& gender) const;
  // Speaks "Hi! I'm <name>, a/an <occupation>. Nice to meet you!" for a campus walker.
  Q_INVOKABLE void greet(QObject* actor);
  Q_INVOKABLE void stop();
  void speech_finished(int id);
  bool is_greeting_active(const QObject* actor) const;
  Q_INVOKABLE void set_enabled(bool value);
  // Rounds to the nearest whole number (halves away from zero) and clamps to 0..100.
  Q_INVOKABLE void set_volume(double value);
  void save_preferences();

  // The words of a greeting.
  static QString greeting_words(const QString& name, const QString& occupation);

  // Frame step.
  void process(double dt);

 private:
  void adopt_service(std::unique_ptr<speech_service> service);
  void load_preferences();

  world_app* app_ = nullptr;
  std::unique_ptr<speech_service> service_;
  bool started_ = false;
};

#pragma once
// The operating system's speech (QtTextToSpeech with the speech-dispatcher engine "speechd").
//
// Creating it talks to speech-dispatcher and takes about two seconds: create one per run.
// `create` returns nullptr when the engine is missing or reports an error, so the caller can
// fall back to the silent engine. Voices are listed once, per language (the system reports a
// voice's language only through the language it is listed under).
//
// Qt reports no utterance identity: every say goes Speaking -> Ready, and an interruption gives
// a Ready as well. An utterance counts as finished only on a Ready that follows its own
// Speaking, and a stopped utterance is forgotten at once, so late notices of the system never
// end the wrong utterance.
#include <QHash>
#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>
#include <memory>

#include "engine/speech/speech_engine.h"

class system_speech_engine : public speech_engine {
  Q_OBJECT

 public:
  static constexpr const char* ENGINE = "speechd";

  // nullptr when the system has no usable speech engine.
  static std::unique_ptr<system_speech_engine> create(QObject* parent = nullptr);

  QString engine_name() const override { return QString::fromLatin1(ENGINE); }
  QList<speech_voice> voices() const override { return voices_; }
  void say(const QString& text, const QString& voice_id, double volume, double pitch,
           double rate) override;
  void stop() override;

 private:
  explicit system_speech_engine(QTextToSpeech* tts, QObject* parent);
  void list_voices();
  void on_state(QTextToSpeech::State state);

  QTextToSpeech* tts_;
  QList<speech_voice> voices_;
  struct voice_ref {
    QLocale locale;
    QVoice voice;
  };
  QHash<QString, voice_ref> by_id_;
  bool active_ = false;
  bool seen_speaking_ = false;
};

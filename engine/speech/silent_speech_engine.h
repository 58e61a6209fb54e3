#pragma once
// A speech engine that makes no sound: each utterance "lasts" as long as it would take to read
// aloud (70 ms per character by default, at least 0.2 s) and then ends. Used where the system
// has no speech engine, so the game behaves the same, and by tests.
#include <QTimer>

#include "engine/speech/speech_engine.h"

class silent_speech_engine : public speech_engine {
  Q_OBJECT

 public:
  explicit silent_speech_engine(QObject* parent = nullptr);

  QString engine_name() const override { return QStringLiteral("silent"); }
  QList<speech_voice> voices() const override;
  void say(const QString& text, const QString& voice_id, double volume, double pitch,
           double rate) override;
  void stop() override;

  // Tests: time per character, and an engine that never ends an utterance.
  void set_ms_per_character(int ms) { ms_per_char_ = qMax(0, ms); }
  void set_never_finish(bool on) { never_finish_ = on; }
  bool speaking() const { return timer_.isActive() || hanging_; }
  QString last_text() const { return last_text_; }

 private:
  QTimer timer_;
  int ms_per_char_ = 70;
  bool never_finish_ = false;
  bool hanging_ = false;
  QString last_text_;
};

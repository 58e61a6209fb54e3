#pragma once
// A text-to-speech backend speaking one utterance at a time. `speech_service` keeps the queue
// and the utterance ids on top of it; callers use the service, not an engine.
//
// Contract: after `say`, the engine emits `speaking_finished` once when that utterance ends by
// itself. After `stop` it emits nothing more for the stopped utterance, even when the system
// reports the interruption late.
#include <QList>
#include <QObject>
#include <QString>

struct speech_voice {
  QString id;        // pass to say()
  QString name;      // the system's name of the voice
  QString language;  // BCP 47, e.g. "en-US"
};

class speech_engine : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~speech_engine() override = default;

  virtual QString engine_name() const = 0;
  virtual QList<speech_voice> voices() const = 0;
  // volume 0..1; pitch and rate -1..1 with 0 normal. An unknown voice id keeps the current voice.
  virtual void say(const QString& text, const QString& voice_id, double volume, double pitch,
                   double rate) = 0;
  virtual void stop() = 0;

 signals:
  void speaking_finished();
};

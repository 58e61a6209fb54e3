#pragma once
// Text-to-speech for the game: voices, a queue of utterances with the caller's own ids, and a
// notice for each utterance when it ends or is cancelled.
//
// `speak` takes the volume as 0..100 and pitch and rate as factors where 1.0 is the voice's
// normal (0.5 is an octave lower / half speed, 2.0 an octave higher / double speed; values
// are clamped to 0.5..2). With `interrupt` the utterance in progress and everything queued are
// cancelled first; without it the utterance waits its turn.
//
// Every accepted utterance gets exactly one final notice: `utterance_ended` when it was spoken
// to its end, `utterance_cancelled` when `stop`, an interrupting `speak` or the watchdog ended
// it. Destroying the service silences it without notices. `utterance_started` comes when the
// utterance goes to the engine.
// Notices are never emitted from inside `speak` or `stop` for the utterance being added, so a
// handler may call them freely; cancellations of earlier utterances are.
//
// The watchdog cancels an utterance that has not ended after a generous time for its length
// (with no audio output a system engine may never report the end).
//
// `create_default` uses the system engine ("speechd"); where there is none, a silent engine
// that takes the same time and sends the same notices, so the game runs the same. The system
// engine takes about two seconds to connect; `create_default_in_background` connects on a
// worker thread and hands the finished service over on the main loop, so the game never
// stalls for it.
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "engine/speech/speech_engine.h"

class speech_service : public QObject {
  Q_OBJECT

 public:
  // Takes ownership of the engine.
  explicit speech_service(std::unique_ptr<speech_engine> engine, QObject* parent = nullptr);
  ~speech_service() override;

  // The system engine, or the silent one. Blocks about two seconds: call once per run.
  static std::unique_ptr<speech_service> create_default(QObject* parent = nullptr);
  // The same without blocking: the system engine is made on a worker thread, and `ready` is
  // called on the main loop with the service (system or silent), unless `context` was
  // destroyed meanwhile (the service is then freed). Call from the main thread.
  static void create_default_in_background(
      QObject* context, std::function<void(std::unique_ptr<speech_service>)> ready);

  QString engine_name() const { return engine_->engine_name(); }
  bool is_silent() const { return engine_name() == QLatin1String("silent"); }
  // The installed voices, read once at creation.
  QList<speech_voice> voices() const { return voices_; }

  // Returns the utterance's id: `utterance_id` when it is >= 0, else a new id of ours.
  // Empty text is accepted and ends at once (with its notices).
  int speak(const QString& text, const QString& voice_id, int volume = 100, double pitch = 1.0,
            double rate = 1.0, int utterance_id = -1, bool interrupt = false);
  // Cancels the utterance in progress and every queued one.
  void stop();

  bool is_speaking() const { return current_.has_value(); }
  int current_utterance() const { return current_ ? current_->id : -1; }
  int queued_count() const { return static_cast<int>(queue_.size()); }

  // Watchdog: an utterance may take base + per_character × its length (seconds).
  void set_watchdog(double base_s, double per_character_s);

 signals:
  void utterance_started(int id);
  void utterance_ended(int id);
  void utterance_cancelled(int id);

 private:
  struct utterance {
    int id;
    QString text;
    QString voice;
    double volume, pitch, rate;
  };
  void start_next();
  void on_engine_finished();
  void on_watchdog();

  std::unique_ptr<speech_engine> engine_;
  QList<speech_voice> voices_;
  QList<utterance> queue_;
  std::optional<utterance> current_;
  QTimer watchdog_;
  QTimer kick_;  // starts the next utterance from the event loop
  double watchdog_base_s_ = 10.0;
  double watchdog_per_char_s_ = 0.2;
  int next_id_ = 1;
};

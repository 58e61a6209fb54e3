/*
 * Queues utterances and feeds them one at a time to an engine, reporting each as started and then
 * ended or cancelled. speak() only queues and arms a zero-delay timer; start_next() then takes the
 * head, and the engine's finished signal or the watchdog clears it and arms the timer again.
 * Signal handlers may call back into the service, so state is updated before a signal goes out and
 * checked again after it.
 */
#include "engine/speech/speech_service.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <cmath>
#include <optional>

#include "engine/speech/silent_speech_engine.h"
#include "engine/speech/system_speech_engine.h"

namespace {

// A factor around 1.0 to the engine's -1..1 scale (an octave or a doubling per unit).
double to_engine_scale(double factor) {
  if (!std::isfinite(factor) || factor <= 0) return 0.0;
  // Factor 2 gives 1, 1 gives 0 and 0.5 gives -1; 4 is clamped to 1.
  return qBound(-1.0, std::log2(factor), 1.0);
}

}  // namespace

speech_service::speech_service(std::unique_ptr<speech_engine> engine, QObject* parent)
    : QObject(parent), engine_(std::move(engine)) {
  if (!engine_) engine_ = std::make_unique<silent_speech_engine>();
  voices_ = engine_->voices();
  connect(engine_.get(), &speech_engine::speaking_finished, this, &speech_service::on_engine_finished);
  watchdog_.setSingleShot(true);
  connect(&watchdog_, &QTimer::timeout, this, &speech_service::on_watchdog);
  kick_.setSingleShot(true);
  // Zero delay starts speech from the event loop, so speak() returns its id before
  // utterance_started is emitted for it.
  kick_.setInterval(0);
  connect(&kick_, &QTimer::timeout, this, &speech_service::start_next);
}

speech_service::~speech_service() {
  // Silence the engine without notices: the listeners may be half destroyed already (the
  // service is often a child of the object that listens to it).
  engine_->disconnect(this);
  kick_.stop();
  watchdog_.stop();
  if (current_) engine_->stop();
}

std::unique_ptr<speech_service> speech_service::create_default(QObject* parent) {
  std::unique_ptr<speech_engine> engine = system_speech_engine::create();
  if (!engine) engine = std::make_unique<silent_speech_engine>();
  return std::make_unique<speech_service>(std::move(engine), parent);
}

void speech_service::create_default_in_background(
    QObject* context, std::function<void(std::unique_ptr<speech_service>)> ready) {
  QThread* main = QCoreApplication::instance() ? QCoreApplication::instance()->thread()
                                               : QThread::currentThread();
  // The context may be deleted while the worker runs; the weak pointer lets the queued call notice
  // and drop the engine.
  const QPointer<QObject> alive(context);
  QThread* worker = QThread::create([main, alive, ready = std::move(ready)]() mutable {
    // Made here, then given to the main thread (an object moves only from its own thread).
    speech_engine* engine = system_speech_engine::create().release();
    if (engine) engine->moveToThread(main);
    QObject* receiver = QCoreApplication::instance();
    // With no application object there is no one to deliver to, so the engine is deleted here.
    if (!receiver) {
      delete engine;
      return;
    }
    QMetaObject::invokeMethod(
        receiver,
        [alive, engine, ready = std::move(ready)]() mutable {
          // Ownership is taken back first, so the early return below also frees the engine.
          std::unique_ptr<speech_engine> owned(engine);
          if (!alive) return;
          if (!owned) owned = std::make_unique<silent_speech_engine>();
          ready(std::make_unique<speech_service>(std::move(owned)));
        },
        Qt::QueuedConnection);
  });
  QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start(QThread::LowPriority);
}

void speech_service::set_watchdog(double base_s, double per_character_s) {
  if (std::isfinite(base_s) && base_s > 0) watchdog_base_s_ = base_s;
  if (std::isfinite(per_character_s) && per_character_s >= 0) watchdog_per_char_s_ = per_character_s;
}

int speech_service::speak(const QString& text, const QString& voice_id, int volume, double pitch,
                          double rate, int utterance_id, bool interrupt) {
  if (interrupt) stop();
  const int id = utterance_id >= 0 ? utterance_id : next_id_++;
  // Keeps automatic ids above any the caller chose: after an explicit 10 the next is 11.
  if (id >= next_id_) next_id_ = id + 1;
  queue_.append({id, text, voice_id, qBound(0, volume, 100) / 100.0, to_engine_scale(pitch),
                 to_engine_scale(rate)});
  // While something is being spoken, its end arms the timer instead.
  if (!current_) kick_.start();
  return id;
}

void speech_service::stop() {
  kick_.stop();
  watchdog_.stop();
  // Ids are collected first and announced once the queue is empty, so a handler that calls speak()
  // here adds to a clean queue and its utterance is not swept away.
  QList<int> cancelled;
  if (current_) {
    engine_->stop();
    cancelled << current_->id;
    current_.reset();
  }
  for (const utterance& u : queue_) cancelled << u.id;
  queue_.clear();
  for (int id : cancelled) emit utterance_cancelled(id);
}

void speech_service::start_next() {
  if (current_ || queue_.isEmpty()) return;
  current_ = queue_.takeFirst();
  // A copy, because handlers of the signal below may reset current_.
  const utterance u = *current_;
  emit utterance_started(u.id);
  if (!current_ || current_->id != u.id) return;  // a handler stopped or replaced it
  // Blank text never reaches the engine but still gets its started and ended pair.
  if (u.text.trimmed().isEmpty()) {
    current_.reset();
    emit utterance_ended(u.id);
    if (!current_ && !queue_.isEmpty()) kick_.start();
    return;
  }
  const double limit_s = watchdog_base_s_ + watchdog_per_char_s_ * u.text.size();
  // With a base of 5 s and 0.1 s per character, 50 characters allow 10 s. The cap of 600 s also
  // keeps the milliseconds within an int.
  watchdog_.start(static_cast<int>(qMin(limit_s, 600.0) * 1000.0));
  engine_->say(u.text, u.voice, u.volume, u.pitch, u.rate);
}

void speech_service::on_engine_finished() {
  if (!current_) return;
  watchdog_.stop();
  const int id = current_->id;
  // Cleared before the signal, so a handler's speak() sees the service idle and arms the timer.
  current_.reset();
  emit utterance_ended(id);
  if (!current_ && !queue_.isEmpty()) kick_.start();
}

void speech_service::on_watchdog() {
  if (!current_) return;
  // The engine went quiet without finishing; it is stopped so that a late end isn't credited to
  // the next utterance, and this one counts as cancelled.
  engine_->stop();
  const int id = current_->id;
  current_.reset();
  emit utterance_cancelled(id);
  if (!current_ && !queue_.isEmpty()) kick_.start();
}

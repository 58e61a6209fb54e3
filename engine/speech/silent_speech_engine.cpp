/*
 * Imitates speech with a single-shot timer whose timeout is the finished signal; stopping the
 * timer is therefore enough to keep a cancelled utterance from reporting its end.
 */
#include "engine/speech/silent_speech_engine.h"

#include <cmath>

silent_speech_engine::silent_speech_engine(QObject* parent) : speech_engine(parent) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &speech_engine::speaking_finished);
}

QList<speech_voice> silent_speech_engine::voices() const {
  return {{QStringLiteral("silent"), QStringLiteral("Silent voice"), QStringLiteral("en")}};
}

void silent_speech_engine::say(const QString& text, const QString&, double, double, double rate) {
  stop();
  last_text_ = text;
  if (never_finish_) {
    hanging_ = true;
    return;
  }
  // Faster speech ends sooner, as with a real voice (rate -1..1 is half to double speed).
  const double speed = std::pow(2.0, qBound(-1.0, rate, 1.0));
  // Twenty characters at 70 ms and rate 1 take 1400 / 2 = 700 ms.
  const int ms = static_cast<int>(text.size() * ms_per_char_ / speed);
  // Even a zero delay finishes through the event loop, never inside say().
  timer_.start(ms_per_char_ == 0 ? 0 : qMax(ms, 200));
}

void silent_speech_engine::stop() {
  timer_.stop();
  hanging_ = false;
}

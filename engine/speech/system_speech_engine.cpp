/*
 * Speaks through one QTextToSpeech object and turns its state changes into at most one
 * `speaking_finished` per utterance. The constructor lists the voices into `voices_` for callers
 * and `by_id_` for `say`. `say` sets voice and levels, arms `active_` and hands over the text;
 * `on_state` then waits for Speaking followed by Ready, or for an Error.
 */
#include "engine/speech/system_speech_engine.h"

std::unique_ptr<system_speech_engine> system_speech_engine::create(QObject* parent) {
  if (!QTextToSpeech::availableEngines().contains(QString::fromLatin1(ENGINE))) return nullptr;
  auto* tts = new QTextToSpeech(QString::fromLatin1(ENGINE));
  if (tts->state() == QTextToSpeech::Error) {
    delete tts;
    return nullptr;
  }
  std::unique_ptr<system_speech_engine> engine(new system_speech_engine(tts, parent));
  // An engine without voices counts as unusable; leaving here destroys the wrapper and the
  // QTextToSpeech parented to it.
  if (engine->voices_.isEmpty()) return nullptr;
  return engine;
}

system_speech_engine::system_speech_engine(QTextToSpeech* tts, QObject* parent)
    : speech_engine(parent), tts_(tts) {
  tts_->setParent(this);
  list_voices();
  connect(tts_, &QTextToSpeech::stateChanged, this, &system_speech_engine::on_state);
}

void system_speech_engine::list_voices() {
  const QLocale start = tts_->locale();
  for (const QLocale& locale : tts_->availableLocales()) {
    tts_->setLocale(locale);
    for (const QVoice& v : tts_->availableVoices()) {
      const QString id = v.name();
      // The first voice under a name wins, so an id leads to exactly one locale.
      if (id.isEmpty() || by_id_.contains(id)) continue;
      by_id_.insert(id, {locale, v});
      voices_.append({id, v.name(), locale.bcp47Name()});
    }
  }
  tts_->setLocale(start);
}

void system_speech_engine::say(const QString& text, const QString& voice_id, double volume,
                               double pitch, double rate) {
  stop();
  const auto it = by_id_.constFind(voice_id);
  if (it != by_id_.cend()) {
    // The locale goes first, because the voices on offer depend on it.
    if (tts_->locale() != it->locale) tts_->setLocale(it->locale);
    tts_->setVoice(it->voice);
  }
  tts_->setVolume(qBound(0.0, volume, 1.0));
  tts_->setPitch(qBound(-1.0, pitch, 1.0));
  tts_->setRate(qBound(-1.0, rate, 1.0));
  active_ = true;
  seen_speaking_ = false;
  tts_->say(text);
}

void system_speech_engine::stop() {
  const bool was = active_;
  // Cleared before `tts_->stop()`, so a state change sent from within that call is ignored.
  active_ = false;
  seen_speaking_ = false;
  if (was) tts_->stop();
}

void system_speech_engine::on_state(QTextToSpeech::State state) {
  if (!active_) return;
  if (state == QTextToSpeech::Speaking) {
    seen_speaking_ = true;
  } else if ((state == QTextToSpeech::Ready && seen_speaking_) ||
             state == QTextToSpeech::Error) {
    // Reset before emitting: a handler may call `say`, whose fresh flags must not be wiped
    // afterwards.
    active_ = false;
    seen_speaking_ = false;
    emit speaking_finished();
  }
}

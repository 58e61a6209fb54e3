/*
 * Tries the credential store first and lets its answers settle backend_, which starts as unknown.
 * While backend_ is file, load() and save() go straight to the file and start no job. Jobs answer
 * later through the event loop, with context_ as receiver, so destroying this object drops a
 * pending answer and `done` is not called.
 */
#include "professionals/guest_identity_keychain.h"

#include <qt6keychain/keychain.h>

#include "professionals/ai_service_settings.h"

guest_identity_keychain::guest_identity_keychain(QString service, QString key,
                                                 QString fallback_file)
    : service_(std::move(service)), key_(std::move(key)), file_(std::move(fallback_file)) {}

void guest_identity_keychain::load(std::function<void(const QString&)> done) {
  if (backend_ == backend::file) {
    file_.load(std::move(done));
    return;
  }
  auto* job = new QKeychain::ReadPasswordJob(service_);
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  job->setKey(key_);
  QObject::connect(job, &QKeychain::Job::finished, &context_,
                   [this, job, done = std::move(done)](QKeychain::Job*) {
                     switch (job->error()) {
                       case QKeychain::NoError:
                         backend_ = backend::keychain;
                         done(job->textData());
                         return;
                       // The store answered but has no entry, so the file is checked for a token
                       // to move.
                       case QKeychain::EntryNotFound: {
                         backend_ = backend::keychain;
                         // An earlier run without a credential store kept it in the file.
                         const QString kept = file_.read();
                         // Text that does not pass as a guest token is neither returned nor moved,
                         // and stays in the file.
                         if (!ai_service_settings::is_guest_token(kept)) {
                           done(QString());
                           return;
                         }
                         write_keychain(kept, [this, kept, done](bool moved) {
                           // The file copy goes only after the store has confirmed the write; on
                           // failure it remains for a later run. The caller gets the token either
                           // way.
                           if (moved) file_.forget();
                           done(kept);
                         });
                         return;
                       }
                       // Every other error switches to the file, for this load and the calls after
                       // it.
                       default:
                         backend_ = backend::file;
                         file_.load(done);
                         return;
                     }
                   });
  job->start();
}

void guest_identity_keychain::save(const QString& token, std::function<void(bool)> done) {
  if (backend_ == backend::file) {
    file_.save(token, std::move(done));
    return;
  }
  write_keychain(token, [this, token, done = std::move(done)](bool kept) {
    if (kept) {
      done(true);
      return;
    }
    // Set before the file is written, so later calls skip the store even if this file save fails.
    backend_ = backend::file;
    file_.save(token, done);
  });
}

// Records only success in backend_. What a failure means is left to the caller: load() keeps the
// file copy, save() switches to the file.
void guest_identity_keychain::write_keychain(const QString& token, std::function<void(bool)> done) {
  auto* job = new QKeychain::WritePasswordJob(service_);
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  job->setKey(key_);
  job->setTextData(token);
  QObject::connect(job, &QKeychain::Job::finished, &context_,
                   [this, job, done = std::move(done)](QKeychain::Job*) {
                     const bool kept = job->error() == QKeychain::NoError;
                     if (kept) backend_ = backend::keychain;
                     done(kept);
                   });
  job->start();
}

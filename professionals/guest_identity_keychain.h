#pragma once
// guest_identity_keychain: the guest token in the system's credential store (the desktop's
// secret service, through QtKeychain), falling back to guest_identity_file where no credential
// store answers (no secret service, a locked or refused keyring). QtKeychain's own clear-text
// fallback is never used.
//
// A token that an earlier run had to keep in the file moves into the credential store the first
// time one answers, and is then removed from the file.
#include <QObject>

#include "professionals/guest_identity_file.h"

class guest_identity_keychain : public guest_identity_store {
 public:
  // `service` and `key` name the credential-store entry (tests use names of their own).
  guest_identity_keychain(QString service, QString key, QString fallback_file = QString());

  void load(std::function<void(const QString& token)> done) override;
  void save(const QString& token, std::function<void(bool saved)> done) override;

  // Where the token lives now (known after the first answer of the credential store).
  enum class backend { unknown, keychain, file };
  backend current_backend() const { return backend_; }

 private:
  void write_keychain(const QString& token, std::function<void(bool)> done);

  QString service_;
  QString key_;
  guest_identity_file file_;
  backend backend_ = backend::unknown;
  QObject context_;  // ends the credential store's answers with this object
};

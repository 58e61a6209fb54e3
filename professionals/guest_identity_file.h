#pragma once
// guest_identity_file: the guest token in a small sectioned file (section "guest", key
// "token"), vantorel_guest_identity.cfg in the per-user data folder. The file is written through
// the atomic store (a temporary file, then a rename) and is readable by the user only (0600);
// other sections and keys already in it are written back unchanged. No backup copy is kept of a
// credential.
#include "professionals/guest_identity_store.h"

class guest_identity_file : public guest_identity_store {
 public:
  // `file` defaults to vantorel_guest_identity.cfg in the per-user data folder.
  explicit guest_identity_file(QString file = QString());

  void load(std::function<void(const QString& token)> done) override;
  void save(const QString& token, std::function<void(bool saved)> done) override;

  // The token now in the file ("" when none), synchronously.
  QString read() const;
  // Writes the token; true when it is kept.
  bool write(const QString& token) const;
  // Removes the token from the file (other entries stay; an empty file is deleted).
  bool forget() const;

  const QString& path() const { return path_; }

 private:
  QString path_;
};

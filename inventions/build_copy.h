#pragma once
// build_copy: the 3D build screen's one saved copy, a BuildDraft (build_draft.h) as compact
// JSON in the per-user data folder (invention_files::build_copy(): "build_workshop_v1.json",
// under test mode "build_workshop_testmode.json"). Each save replaces the copy, whatever its
// mode; there is no backup.
//
// A save checks the draft first (only a draft the screen would take back is written) and goes
// through atomic_store, so a crash mid-save leaves the previous copy whole. A load reads at most
// MAX_BYTES and hands back the parsed record; whether the screen takes it is build_draft's
// check, run by the caller.
#include <QString>
#include <QVariantMap>

class build_copy {
 public:
  static constexpr qint64 MAX_BYTES = 20000;

  static const QString SAVED;          // "Build copy saved on this device. Progress also ..."
  static const QString NOT_SAVED;      // "Could not save this build."
  static const QString NOTHING_SAVED;  // "Save a build first."
  static const QString UNREADABLE;     // "Could not read this build."

  // "" when written, else NOT_SAVED (a draft that fails the check, is too large or cannot be
  // written; the previous copy is then untouched).
  static QString save(const QVariantMap& draft, const QString& path);

  struct loaded {
    QVariantMap draft;  // the JSON object read, when `error` is empty
    QString error;      // NOTHING_SAVED, UNREADABLE (too large, unreadable, not a JSON object)
  };
  static loaded load(const QString& path);
};

#pragma once
// A JSON object file with one backup copy: the form of the stores whose loss would hurt the
// player most (saved designs, the journal). Over atomic_store, with each store's own sentences.
//
//   read_file(path)  the validated record of that one file, or {"error": ...}; no fallback.
//   load(path)       neither the file nor "<path>.bak" exists: the empty record; the file when
//                    good; else the backup when good, with "warning" set; else the file's error.
//   save(record)     validates the record and what a reader would get back from its encoding
//                    (compact JSON within the size cap); refuses when the current file is
//                    damaged and the backup cannot stand in for it (nothing on disk changes);
//                    otherwise writes "<path>.tmp", moves a good current file to "<path>.bak"
//                    (one rename: there is always a backup) or a damaged one to
//                    "<path>.damaged" (never over the backup), and renames the new file into
//                    place. A failed last rename puts the moved file back.
//
// Numbers in a record read back may be integers or reals; the record check must accept both.
#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>

class backed_up_store {
 public:
  // The sentences a store shows for each outcome.
  struct messages {
    QString cannot_read;       // missing, unreadable or larger than the cap (read_file)
    QString bad_json;          // not JSON, or the top level is not an object
    QString too_large;         // the encoded record is larger than the cap (save)
    QString cannot_write;      // the temporary file could not be written
    QString corrupt;           // the current file is damaged and so is the backup (or none)
    QString cannot_set_aside;  // the damaged current file could not be moved aside
    QString cannot_back_up;    // the good current file could not become the backup
    QString cannot_finish;     // the new file could not be put in place
    QString recovered;         // the warning of a load that used the backup
  };
  // "" when the parsed record is valid, else the store's message.
  using record_check = std::function<QString(const QVariantMap&)>;

  backed_up_store(messages texts, qint64 max_bytes, record_check check);

  QVariantMap read_file(const QString& path) const;
  QVariantMap load(const QString& path, const QVariantMap& empty_record) const;
  QString save(const QVariantMap& record, const QString& path) const;

  // The compact JSON text of a record (keys of every object in alphabetical order).
  static QByteArray encode(const QVariantMap& record);

 private:
  // The record in `data`, or {"error": ...}.
  QVariantMap parse(const QByteArray& data) const;
  // read_file(), also handing back the contents of a good file.
  QVariantMap read_one(const QString& path, QByteArray* contents) const;

  messages texts_;
  qint64 max_bytes_;
  record_check check_;
};

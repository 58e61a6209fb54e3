#pragma once
// The game's catalogue of its twelve studios and of the subjects it plans to cover.
//
// Each studio has one ProjectRecord (a QVariantMap): what it teaches, which model and scene run
// it, which parameters and measurements it shows, which outside references back it, what it
// leaves out and how far it is implemented. Records are built lazily from EXHIBITS and DETAILS
// into a class-wide cache on first use; the cache only grows (registration, packages) and is
// never written to disk.
//
// Every operation hands out copies: a caller may change a returned record freely without
// changing what the registry holds. All operations run on the main thread (no locking).
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class exhibit_registry {
 public:
  // One studio row: the six texts shown in the library.
  struct exhibit_row {
    QString id;
    QString name;
    QString discipline;
    QString tags;  // search keywords separated by single blanks
    QString kind;
    QString objective;
  };

  // The technical detail of one studio.
  struct detail_row {
    QStringList principles;
    QStringList parameters;
    QStringList measurements;
    QStringList references;
    QString limitations;
    QString script;  // the model class name
    QString scene;   // the packaged scene path, "" for the shared studio scene
    QString status;  // "Functional", "Educational visualization" or "In development"
  };

  // One roadmap category and its planned topics, in order.
  struct scope_category {
    QString category;
    QStringList topics;
  };

  // The twelve studios in registry order: every search lists its results in this order.
  static const QList<exhibit_row> EXHIBITS;
  static const QMap<QString, detail_row> DETAILS;
  // The roadmap: subjects the game commits to but does not yet simulate.
  static const QList<scope_category> SCOPE;

  // The shared scene of the ordinary studios.
  static const QString SHARED_SCENE;
  // The packaged test program that checks the studio models.
  static const QString MODEL_TESTS;

  // Records whose search text contains the trimmed, lower-cased query (all for a blank query),
  // in registry order, at most `limit` of them (at most 10,000; none for limit <= 0).
  static QList<QVariantMap> all_projects(const QString& query = "", int limit = 60);
  // The record with that id, or an empty record.
  static QVariantMap get_project(const QString& id);
  // "" when `entry` is a valid ProjectRecord, else the first problem found. Leaves the cache alone.
  static QString validate_project(const QVariantMap& entry);
  // Adds a valid record under a new id, after every record already known. "" or why not.
  static QString register_project(const QVariantMap& entry);
  // Adds every record of a packaged JSON array file, all or none. "" or why not. The path must
  // be a packaged-resource path; anything else is refused before a file is opened.
  static QString load_package(const QString& path);

  // The packaged source file of a model class ("gear_model" -> "models/gear_model.cpp").
  static QString script_path(const QString& script);
};

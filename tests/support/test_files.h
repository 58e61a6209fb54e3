#pragma once
// File helpers shared by the store tests: whole-file reads and writes, the compact JSON text of
// a record, and emptying the per-user data folder between tests.
#include "engine/core/user_data.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

namespace test_files {

// The file's bytes; empty when it is missing or unreadable.
inline QByteArray read_file(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

inline void write_file(const QString& path, const QByteArray& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(data);
}

inline QByteArray json_of(const QVariantMap& map) {
  return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

// Removes every file and folder in the per-user data folder.
inline void clear_data_folder() {
  QDir dir(user_data::folder());
  for (const QString& name : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFileInfo info(dir.filePath(name));
    if (info.isDir())
      QDir(info.filePath()).removeRecursively();
    else
      QFile::remove(info.filePath());
  }
}

}  // namespace test_files

/*
 * Writes a checked draft to disk as JSON and reads it back. Saving parses its own output again
 * before writing, using the same object_in helper as loading, so both sides agree on what is
 * readable. Failures come back as ready-made messages, and an empty string means success.
 */
#include "inventions/build_copy.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

#include "engine/core/atomic_store.h"
#include "inventions/build_draft.h"

const QString build_copy::SAVED =
    QStringLiteral("Build copy saved on this device. Progress also saves automatically.");
const QString build_copy::NOT_SAVED = QStringLiteral("Could not save this build.");
const QString build_copy::NOTHING_SAVED = QStringLiteral("Save a build first.");
const QString build_copy::UNREADABLE = QStringLiteral("Could not read this build.");

namespace {

// The object in `data`, or nothing (a parse error or any other top level).
std::optional<QVariantMap> object_in(const QByteArray& data) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
  // An array at the top level parses without error, so the object test is needed too.
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return doc.object().toVariantMap();
}

}  // namespace

QString build_copy::save(const QVariantMap& draft, const QString& path) {
  if (build_draft::check(draft) != build_draft::verdict::valid) return NOT_SAVED;
  const QByteArray text =
      QJsonDocument(QJsonObject::fromVariantMap(draft)).toJson(QJsonDocument::Compact);
  // What a load would give back must pass the same check (JSON cannot carry every value).
  const std::optional<QVariantMap> back = object_in(text);
  // This is the same limit load passes to the store, so an accepted save is never too large to
  // read back; exactly 20000 bytes still passes.
  if (text.size() > MAX_BYTES || !back || build_draft::check(*back) != build_draft::verdict::valid)
    return NOT_SAVED;
  return atomic_store::write(path, text).isEmpty() ? QString() : NOT_SAVED;
}

build_copy::loaded build_copy::load(const QString& path) {
  loaded out;
  // Tested first so that a missing file gets its own message instead of UNREADABLE.
  if (!QFileInfo::exists(path)) {
    out.error = NOTHING_SAVED;
    return out;
  }
  const QVariantMap read = atomic_store::read(path, MAX_BYTES);
  const std::optional<QVariantMap> draft =
      read.contains("error") ? std::nullopt : object_in(read.value("data").toByteArray());
  if (!draft)
    out.error = UNREADABLE;
  else
    out.draft = *draft;
  return out;
}

/*
 * Loads, cleans and saves the conversation threads as one JSON file, and keeps metadata, active
 * and deleted beside them as members. load_threads() fills those members and returns the threads,
 * which the caller holds and hands back to save_threads(). Both directions pass messages through
 * clean_messages(), so recognised credentials are replaced whether they come from the file or from
 * memory. Two things carry over between saves: each thread's finished JSON, reused while its list
 * is unchanged, and the last known content of the main file, which spares checking it again.
 */
#include "professionals/conversation_history.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

#include "engine/core/atomic_store.h"
#include "engine/core/text_format.h"
#include "engine/core/user_data.h"
#include "professionals/ai_service_settings.h"

const QString conversation_history::REDACTED = QStringLiteral("[API key removed]");
const QString conversation_history::STORAGE_FULL =
    QStringLiteral("History storage is full. Delete an older conversation to save more.");
const QString conversation_history::CANNOT_OPEN =
    QStringLiteral("Could not save chat history. Check available device storage.");
const QString conversation_history::CANNOT_WRITE =
    QStringLiteral("Could not finish saving chat history.");
const QString conversation_history::CANNOT_BACK_UP =
    QStringLiteral("Could not update the saved chat history.");
const QString conversation_history::CANNOT_REPLACE =
    QStringLiteral("Could not finish updating chat history.");

namespace {

// Credit counts are whole numbers; a JSON number beyond 2^53 is no longer one.
constexpr double MAX_COUNT = 9007199254740992.0;

}  // namespace

// Gives -1 for anything that is not a usable count, so callers test for n >= 0. 2.9 becomes 2; -3,
// NaN and the text "5" give -1.
qint64 conversation_history::credit_count(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short: {
      const qint64 n = v.toLongLong();
      return n >= 0 ? n : -1;
    }
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort: {
      const quint64 n = v.toULongLong();
      // Compared while still unsigned, because a large value could turn negative in the cast.
      return n <= quint64(MAX_COUNT) ? qint64(n) : -1;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = v.toDouble();
      if (!std::isfinite(d) || d < 0 || d > MAX_COUNT) return -1;
      return qint64(std::floor(d));
    }
    default:
      return -1;
  }
}

namespace {

QString text_or(const QVariant& v, const QString& fallback) {
  return v.metaType().id() == QMetaType::QString ? v.toString() : fallback;
}

}  // namespace

conversation_history::conversation_history(QString file)
    : path(file.isEmpty() ? user_data::path(QStringLiteral("professional_conversations.json"))
                          : std::move(file)) {}

// Seconds since the epoch with a fraction, unless a clock function is set, whose value is then
// used.
double conversation_history::now() const {
  return clock ? clock() : double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// Looks for the nearer of the two prefixes, checks the digits after it, and copies the text
// between matches unchanged. A prefix without its full run of digits is ordinary text and stays.
QString conversation_history::redact(const QString& value) {
  const QString account = ai_service_settings::account_key_prefix();
  const QString guest = ai_service_settings::guest_token_prefix();
  QString out;
  qsizetype copied = 0;  // value[0, copied) is in `out` already
  qsizetype from = 0;
  while (from < value.size()) {
    const qsizetype a = value.indexOf(account, from, Qt::CaseSensitive);
    const qsizetype g = value.indexOf(guest, from, Qt::CaseSensitive);
    if (a < 0 && g < 0) break;
    // Takes the earlier hit, or the only one when the other search gave -1.
    const qsizetype at = a < 0 ? g : g < 0 ? a : std::min(a, g);
    // The form whose prefix starts here and whose digits follow; the account form first.
    qsizetype length = 0;
    if (value.mid(at, account.size()) == account &&
        ai_service_settings::hex_run(value, at + account.size(),
                                     ai_service_settings::ACCOUNT_KEY_DIGITS))
      length = account.size() + ai_service_settings::ACCOUNT_KEY_DIGITS;
    else if (value.mid(at, guest.size()) == guest &&
             ai_service_settings::hex_run(value, at + guest.size(),
                                          ai_service_settings::GUEST_TOKEN_DIGITS))
      length = guest.size() + ai_service_settings::GUEST_TOKEN_DIGITS;
    if (length == 0) {
      // Moves on by one character, not by the prefix length, so a real key that begins inside the
      // failed match is still found.
      from = at + 1;
      continue;
    }
    out += QStringView(value).mid(copied, at - copied);
    out += REDACTED;
    copied = from = at + length;
  }
  // Every replacement moves `copied` past 0, so 0 means nothing was found and the text goes back
  // as it came.
  if (copied == 0) return value;
  out += QStringView(value).mid(copied);
  return out;
}

// Builds each message anew from known fields, so anything else stored in it is lost here. A
// message with another role or without text content is dropped; a missing source becomes "local",
// and an unusable credit count is left out rather than stored as 0.
QVariantList conversation_history::clean_messages(const QVariantList& messages) {
  QVariantList out;
  out.reserve(messages.size());
  for (const QVariant& element : messages) {
    if (element.metaType().id() != QMetaType::QVariantMap) continue;
    const QVariantMap m = element.toMap();
    const QString role = text_or(m.value(QStringLiteral("role")), QString());
    if (role != QLatin1String("user") && role != QLatin1String("assistant")) continue;
    const QVariant content = m.value(QStringLiteral("content"));
    if (content.metaType().id() != QMetaType::QString) continue;
    QVariantMap clean;
    clean.insert(QStringLiteral("role"), role);
    clean.insert(QStringLiteral("content"), redact(content.toString()));
    clean.insert(QStringLiteral("source"),
                 text_or(m.value(QStringLiteral("source")), QStringLiteral("local")));
    clean.insert(QStringLiteral("speaker"), text_or(m.value(QStringLiteral("speaker")), QString()));
    for (const char* key : {"credits_used", "credits_remaining"}) {
      const qint64 n = credit_count(m.value(QLatin1String(key)));
      if (n >= 0) clean.insert(QLatin1String(key), n);
    }
    out.append(clean);
  }
  return out;
}

QString conversation_history::clean_question(const QString& text) {
  // The cut comes last, because cutting first could split a key at the limit and leave a piece
  // that redact() does not recognise.
  return text_format::left(redact(text.trimmed()), QUESTION_LIMIT);
}

// An empty text means the data is good; otherwise it names the reason. Loading and saving use the
// same test, so a file accepted by one is accepted by the other.
QString conversation_history::check_file(const QByteArray& data) {
  QJsonParseError parse{};
  const QJsonDocument doc = QJsonDocument::fromJson(data, &parse);
  if (parse.error != QJsonParseError::NoError || !doc.isObject())
    return QStringLiteral("not a JSON object");
  const QJsonObject root = doc.object();
  const QJsonValue version = root.value(QStringLiteral("version"));
  // The version must be a JSON number equal to 1; the text "1" is refused.
  if (!version.isDouble() || version.toDouble() != 1.0) return QStringLiteral("unknown version");
  if (!root.value(QStringLiteral("threads")).isObject())
    return QStringLiteral("threads are not an object");
  return {};
}

QVariantMap conversation_history::load_threads() {
  if (!enabled) return {};
  const QVariantMap file = atomic_store::read(path, MAX_BYTES, &check_file);
  // On a failed read the metadata, active and deleted tables keep the values they had.
  if (file.contains(QStringLiteral("error"))) return {};
  const QByteArray data = file.value(QStringLiteral("data")).toByteArray();
  // last_written_ stands for the main file's content. Data from the backup says nothing about that
  // file, so it is not recorded, and the next save checks the main file in full.
  if (!file.value(QStringLiteral("from_backup")).toBool()) last_written_ = data;
  const QJsonObject root = QJsonDocument::fromJson(data).object();
  auto table = [&root](const char* key) {
    const QJsonValue v = root.value(QLatin1String(key));
    return v.isObject() ? v.toObject().toVariantMap() : QVariantMap();
  };
  metadata = table("metadata");
  active = table("active");
  // Must be filled before the loop below, which uses it to keep deleted threads from coming back.
  deleted = table("deleted");

  QVariantMap threads;
  const QJsonObject stored = root.value(QStringLiteral("threads")).toObject();
  for (auto it = stored.begin(); it != stored.end(); ++it) {
    if (!it.value().isArray() || deleted.contains(it.key())) continue;
    threads.insert(it.key(), clean_messages(it.value().toArray().toVariantList()));
  }
  return threads;
}

// Leaves an existing record alone, including its time. The key is read as owner and field around a
// colon: "Ada:law" gives owner and speaker "Ada" and field "law", and a key without a colon gets
// an empty field.
void conversation_history::ensure_thread(const QString& key) {
  if (metadata.value(key).metaType().id() == QMetaType::QVariantMap) return;
  const QStringList parts = key.split(QLatin1Char(':'));
  QVariantMap record;
  record.insert(QStringLiteral("owner"), parts.value(0));
  record.insert(QStringLiteral("field"), parts.value(1));
  record.insert(QStringLiteral("speaker"), parts.value(0));
  record.insert(QStringLiteral("updated"), now());
  metadata.insert(key, record);
}

// Puts the file's text together by hand so that an unchanged thread's JSON can be inserted as it
// is, without cleaning and encoding it again. When storing is disabled it reports success and
// writes nothing.
bool conversation_history::save_threads(const QVariantMap& threads) {
  if (!enabled) return true;
  // A QJsonDocument holds only an array or an object at the top, so a bare string such as a thread
  // key needs this wrapper: the text ["a"] becomes "a" with its quotes and escapes intact.
  auto json = [](const QJsonValue& v) {
    // A one-element array gives any value's compact text; its brackets are dropped.
    return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
  };
  QHash<QString, cached_thread> next;
  QByteArray stored_threads = "{";
  for (auto it = threads.begin(); it != threads.end(); ++it) {
    if (deleted.contains(it.key()) || it.value().metaType().id() != QMetaType::QVariantList)
      continue;
    const QVariantList list = it.value().toList();
    const auto cached = cache_.constFind(it.key());
    // The cached list shares its buffer with the caller's, and any write to either detaches it, so
    // an equal address and size prove equal content without comparing messages.
    const bool unchanged = cached != cache_.constEnd() &&
                           cached->source.constData() == list.constData() &&
                           cached->source.size() == list.size();
    const QByteArray messages =
        unchanged ? cached->json
                  : QJsonDocument(QJsonArray::fromVariantList(clean_messages(list)))
                        .toJson(QJsonDocument::Compact);
    next.insert(it.key(), {list, messages});
    // The text starts as a lone brace, so a size above 1 means a thread is already in it. Testing
    // the iterator instead would put a comma first whenever the first thread is skipped.
    if (stored_threads.size() > 1) stored_threads += ',';
    stored_threads += json(it.key()) + ':' + messages;
  }
  stored_threads += '}';
  cache_ = std::move(next);

  const QByteArray text = "{\"active\":" + json(QJsonObject::fromVariantMap(active)) +
                          ",\"deleted\":" + json(QJsonObject::fromVariantMap(deleted)) +
                          ",\"metadata\":" + json(QJsonObject::fromVariantMap(metadata)) +
                          ",\"threads\":" + stored_threads + ",\"version\":1}";
  // Measured in encoded bytes and tested before the disk is touched, so a history that is too
  // large leaves the saved file as it was.
  if (text.size() > MAX_BYTES) {
    error = STORAGE_FULL;
    return false;
  }
  // The main file becomes the backup only when it is a good store (what this store wrote itself
  // is known to be one); a damaged one is set aside as ".damaged", never over the backup.
  const atomic_store::validator good_main = [this](const QByteArray& data) {
    // Comparing bytes with the last known content avoids parsing a file of up to MAX_BYTES on
    // every save; different bytes get the full check.
    return data == last_written_ ? QString() : check_file(data);
  };
  atomic_store::write_options options;
  options.keep_backup = true;
  options.keep_damaged = true;
  options.max_bytes = MAX_BYTES;
  options.is_good = good_main;
  // Each step that can fail maps to one of four messages for the player. All failures return
  // before last_written_ changes.
  switch (atomic_store::write_with(path, text, options).failed) {
    case atomic_store::write_step::none:
      break;
    case atomic_store::write_step::folder:
    case atomic_store::write_step::temporary:
      error = CANNOT_OPEN;
      return false;
    case atomic_store::write_step::flush:
      error = CANNOT_WRITE;
      return false;
    case atomic_store::write_step::damaged_aside:
    case atomic_store::write_step::backup:
      error = CANNOT_BACK_UP;
      return false;
    case atomic_store::write_step::replace:
    case atomic_store::write_step::sync:
      error = CANNOT_REPLACE;
      return false;
  }
  error.clear();
  // Recorded only after complete success. If a save fails, a main file that differs from the old
  // text simply goes through check_file() next time.
  last_written_ = text;
  return true;
}

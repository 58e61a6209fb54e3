/*
 * Turns the dialog's state into a plain variant map and turns such a map back into checked values.
 * build() sorts the threads, trims and cleans them through a cache that lives as long as the
 * object, and spends a character budget on them. read() is static and works on the record alone:
 * it accepts threads first, because a pending request is kept only if its thread was accepted or
 * is in memory. Values of the wrong type become empty, false or nullopt instead of failing the
 * whole record; only a missing thread map does that.
 */
#include "professionals/chat_resume_snapshot.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

#include "engine/core/text_format.h"
#include "engine/core/vec3.h"
#include "professionals/conversation_history.h"
#include "professionals/professional_ai_client.h"

namespace {

bool is_map(const QVariant& v) { return v.metaType().id() == QMetaType::QVariantMap; }
bool is_list(const QVariant& v) { return v.metaType().id() == QMetaType::QVariantList; }
bool is_text(const QVariant& v) { return v.metaType().id() == QMetaType::QString; }

// Only a stored bool counts: the number 1 or the text "true" reads as false.
bool flag(const QVariantMap& m, const char* key) {
  const QVariant v = m.value(QLatin1String(key));
  return v.metaType().id() == QMetaType::Bool && v.toBool();
}

QString text_of(const QVariantMap& m, const char* key) {
  const QVariant v = m.value(QLatin1String(key));
  return is_text(v) ? v.toString() : QString();
}

// A whole number: an integer, or a real without a fraction, within ±2^53.
std::optional<qint64> whole(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
      return v.toLongLong();
    case QMetaType::Double: {
      const double d = v.toDouble();
      // The range is tested before the cast, because converting a double that does not fit into
      // qint64 is undefined. 2.0 gives 2, while 2.5 gives nullopt.
      if (std::isfinite(d) && d == std::floor(d) && std::abs(d) <= 9007199254740992.0)
        return qint64(d);
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::optional<QVector3D> position_of(const QVariant& v) {
  double x = 0, y = 0, z = 0;
  // build() stores a vec3; a list of exactly three numbers is accepted as well.
  if (v.metaType() == QMetaType::fromType<vec3>()) {
    const vec3 p = v.value<vec3>();
    x = p.x, y = p.y, z = p.z;
  } else if (is_list(v) && v.toList().size() == 3) {
    const QVariantList l = v.toList();
    for (const QVariant& c : l)
      if (c.metaType().id() != QMetaType::Double && c.metaType().id() != QMetaType::LongLong &&
          c.metaType().id() != QMetaType::Int)
        return std::nullopt;
    x = l[0].toDouble(), y = l[1].toDouble(), z = l[2].toDouble();
  } else {
    return std::nullopt;
  }
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return std::nullopt;
  // The distance is taken in doubles, before narrowing to float. The limit itself is refused:
  // (600, 0, 800) is exactly 1000 from the origin and gives nullopt.
  if (std::sqrt(x * x + y * y + z * z) >= chat_resume_snapshot::POSITION_LIMIT_M)
    return std::nullopt;
  return QVector3D(float(x), float(y), float(z));
}

// Counts UTF-16 units of the content texts only; speakers, keys and other fields do not weigh on
// the budget.
qint64 characters_of(const QVariantList& messages) {
  qint64 n = 0;
  for (const QVariant& m : messages) n += m.toMap().value(QStringLiteral("content")).toString().size();
  return n;
}

QVariantMap pending_record(const pending_request& r) {
  return {{"id", r.id},
          {"key", r.key},
          {"prompt", conversation_history::redact(r.prompt)},
          {"retryable", true},
          {"speaker", r.speaker},
          {"guest_mode", r.guest_mode}};
}

}  // namespace

// The cut comes before the cleaning, so a message dropped as malformed is not replaced by an older
// one and the result can be shorter than 60.
QVariantList chat_resume_snapshot::trimmed_thread(const QVariantList& messages) {
  return conversation_history::clean_messages(
      messages.size() > THREAD_MESSAGES ? messages.mid(messages.size() - THREAD_MESSAGES)
                                        : messages);
}

bool chat_resume_snapshot::request_id_form(const QString& id) {
  static const QString prefix = QStringLiteral("vantorel-");
  // The prefix has 9 characters, so only ids of exactly 41 go on to the digit check.
  if (id.size() != prefix.size() + 32 || !id.startsWith(prefix)) return false;
  for (qsizetype i = prefix.size(); i < id.size(); ++i) {
    const QChar c = id.at(i);
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
          (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
      return false;
  }
  return true;
}

bool chat_resume_snapshot::builder_layout(const QString& prompt) {
  const qsizetype split = prompt.lastIndexOf(QLatin1Char('\n'));
  // Refuses a prompt without a newline (-1) and one whose only newline is its first character (0),
  // since neither has an instruction before the JSON line.
  if (split <= 0) return false;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(prompt.mid(split + 1).toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
  const QJsonObject line = doc.object();
  return line.value(QStringLiteral("question")).isString() &&
         line.value(QStringLiteral("history")).isArray();
}

QVariantMap chat_resume_snapshot::build(const state& s) {
  QVariantMap out;
  // Threads: the shown one first, then by latest activity, within the budget.
  QVariantMap threads;
  if (s.threads) {
    QStringList keys;
    for (auto it = s.threads->cbegin(); it != s.threads->cend(); ++it)
      if (!(s.deleted && s.deleted->contains(it.key()))) keys << it.key();
    const auto updated = [&](const QString& key) {
      return s.metadata ? s.metadata->value(key).toMap().value(QStringLiteral("updated")).toDouble()
                        : 0.0;
    };
    // Threads with equal times, or with no metadata (0.0), keep the map's key order, so the same
    // state always gives the same choice.
    std::stable_sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
      if ((a == s.key) != (b == s.key)) return a == s.key;
      return updated(a) > updated(b);
    });
    QHash<QString, cached_thread> next;
    qint64 budget = THREAD_BUDGET;
    for (const QString& key : keys) {
      const QVariantList list = s.threads->value(key).toList();
      cached_thread entry;
      const auto cached = cache_.constFind(key);
      // QVariantList is implicitly shared, and the cache holds its own reference: a write by the
      // dialog detaches to another buffer, and the cached buffer cannot be freed and reused. The
      // same address and size therefore mean the same messages.
      if (cached != cache_.cend() && cached->source.constData() == list.constData() &&
          cached->source.size() == list.size()) {
        entry = *cached;
      } else {
        entry.source = list;
        entry.trimmed = trimmed_thread(list);
        entry.characters = characters_of(entry.trimmed);
      }
      next.insert(key, entry);  // also a thread over the budget: it costs nothing next time
      // Skips rather than stops, so a smaller, older thread can still fit. With 2,097,152 to
      // spend, a shown thread of 2,000,000 leaves 97,152: a next one of 100,000 is left out, and
      // one of 50,000 after it goes in. The shown thread is exempt and may push the budget below
      // zero.
      if (key != s.key && entry.characters > budget) continue;
      budget -= entry.characters;
      threads.insert(key, entry.trimmed);
    }
    // Swapping in the new table also drops the entries of threads that are gone or deleted, which
    // releases their lists.
    cache_ = std::move(next);
  }
  out.insert(QStringLiteral("threads"), threads);
  out.insert(QStringLiteral("key"), s.key);
  out.insert(QStringLiteral("draft"), conversation_history::redact(s.draft));
  out.insert(QStringLiteral("visible"), s.visible);
  out.insert(QStringLiteral("account"), s.account);
  out.insert(QStringLiteral("ai_mode"), s.ai_mode);
  QVariantList pending;
  if (s.requests) {
    const QList<pending_request>& all = s.requests->in_order();
    // Starts at the tenth from the end: 13 requests start at index 3, and 4 requests start at 0
    // instead of -6.
    for (qsizetype i = std::max<qsizetype>(0, all.size() - PENDING_LIMIT); i < all.size(); ++i)
      pending << pending_record(all[i]);
  }
  out.insert(QStringLiteral("pending"), pending);
  out.insert(QStringLiteral("failed_id"), s.failed_id);
  out.insert(QStringLiteral("scroll"), qint64(s.scroll));
  out.insert(QStringLiteral("guest_mode"), s.guest_mode);
  out.insert(QStringLiteral("history_metadata"), s.metadata ? *s.metadata : QVariantMap());
  if (s.has_visitor) {
    out.insert(QStringLiteral("visitor"), s.visitor);
    out.insert(QStringLiteral("position"),
               QVariant::fromValue(vec3{s.position.x(), s.position.y(), s.position.z()}));
    out.insert(QStringLiteral("route_option"), qint64(s.route_option));
    out.insert(QStringLiteral("waypoint"), qint64(s.waypoint));
  }
  return out;
}

std::optional<chat_resume_snapshot::restored> chat_resume_snapshot::read(
    const QVariantMap& data, const QVariantMap& deleted, const QVariantMap& in_memory) {
  if (!is_map(data.value(QStringLiteral("threads")))) return std::nullopt;
  restored r;
  const QVariantMap threads = data.value(QStringLiteral("threads")).toMap();
  const QVariant metadata_value = data.value(QStringLiteral("history_metadata"));
  const QVariantMap metadata = is_map(metadata_value) ? metadata_value.toMap() : QVariantMap();
  for (auto it = threads.cbegin(); it != threads.cend(); ++it) {
    // A thread in memory wins over the saved copy, which may be older or trimmed.
    if (!is_list(it.value()) || deleted.contains(it.key()) || in_memory.contains(it.key())) continue;
    r.threads.insert(it.key(), trimmed_thread(it.value().toList()));
    if (is_map(metadata.value(it.key()))) r.metadata.insert(it.key(), metadata.value(it.key()));
  }

  r.key = text_of(data, "key");
  r.key_deleted = deleted.contains(r.key);

  // Pending requests: a list in creation order (a dictionary from older records is read too,
  // in its own order); the last ten.
  const QVariant pending_value = data.value(QStringLiteral("pending"));
  QVariantList entries;
  if (is_list(pending_value)) {
    entries = pending_value.toList();
  } else if (is_map(pending_value)) {
    const QVariantMap m = pending_value.toMap();
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
      QVariantMap entry = it.value().toMap();
      // In the dictionary form the id is the map key, so it is copied into the entry to let one
      // loop check both forms. An entry that is no map becomes an invalid variant, which that loop
      // skips.
      if (is_map(it.value())) entry.insert(QStringLiteral("id"), it.key());
      entries << (is_map(it.value()) ? QVariant(entry) : QVariant());
    }
  }
  // The limit applies before the checks, so a malformed entry among the last ten still uses up a
  // place.
  if (entries.size() > PENDING_LIMIT) entries = entries.mid(entries.size() - PENDING_LIMIT);
  for (const QVariant& e : entries) {
    if (!is_map(e)) continue;
    const QVariantMap m = e.toMap();
    if (!is_text(m.value("id")) || !is_text(m.value("prompt")) || !is_text(m.value("key")))
      continue;
    pending_request p;
    p.id = m.value("id").toString();
    p.key = m.value("key").toString();
    // Redaction runs before the length and layout checks, so they judge the text that is really
    // kept.
    p.prompt = conversation_history::redact(m.value("prompt").toString());
    if (!request_id_form(p.id) || deleted.contains(p.key) ||
        !(in_memory.contains(p.key) || r.threads.contains(p.key)) ||
        text_format::length(p.prompt) > professional_ai_client::MAX_PROMPT ||
        !builder_layout(p.prompt))
      continue;
    p.speaker = text_of(m, "speaker");
    p.retryable = true;
    p.guest_mode = flag(m, "guest_mode");
    r.pending.append(p);
  }

  r.failed_id = text_of(data, "failed_id");
  // Without a saved id, the shown thread's newest pending request is taken: the loop has no break,
  // so the last match wins.
  if (r.failed_id.isEmpty())
    for (const pending_request& p : r.pending)
      if (p.key == r.key) r.failed_id = p.id;

  r.visible = flag(data, "visible");
  r.account = flag(data, "account");
  r.ai_mode = flag(data, "ai_mode");
  r.visitor = text_of(data, "visitor");
  r.position = position_of(data.value(QStringLiteral("position")));
  r.route_option = whole(data.value(QStringLiteral("route_option")));
  r.waypoint = whole(data.value(QStringLiteral("waypoint")));
  // Redacting first matters: a cut through the middle of a key would leave a piece that no longer
  // matches the key's form.
  r.draft = text_format::left(conversation_history::redact(text_of(data, "draft")), DRAFT_LIMIT);
  // A negative position becomes 0 and a huge one 16,777,216, so the cast to int cannot overflow.
  if (const auto scroll = whole(data.value(QStringLiteral("scroll"))))
    r.scroll = int(std::clamp<qint64>(*scroll, 0, 1 << 24));
  return r;
}

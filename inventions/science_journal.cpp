/*
 * Keeps recorded tests as entries of a JSON journal file and compares two of them in words. No
 * entries stay in memory between calls: record() and update_notes() load the journal, change a
 * copy of its list and save the list whole. Reading and writing go through store(), which is given
 * validate() as its check, and that runs check_entry() on the entries. Functions returning a map
 * report failure under "error"; save() and update_notes() return a message that is empty on
 * success.
 */
#include "inventions/science_journal.h"

#include "engine/core/backed_up_store.h"
#include "engine/core/random_id.h"
#include "engine/core/text_format.h"
#include "inventions/evidence_format.h"
#include "inventions/invention_engine.h"
#include "inventions/invention_files.h"
#include "inventions/record_list.h"
#include "models/model_checks.h"

#include <QDateTime>
#include <QStringList>

const QString science_journal::PATH = QString::fromLatin1(invention_files::JOURNAL);
// This text is stored in journal files and compared in check_entry(). Changing it would make
// stored snapshots with zero seconds invalid.
const QString science_journal::LIVE_SNAPSHOT = QStringLiteral("live_studio_snapshot");

namespace {

// These limits bound the free-form part of an entry, its `result`, through safe_value(). A value
// handed in at depth 0 may have five levels below it.
constexpr int MAX_DEPTH = 5;
constexpr int MAX_TEXT = 6000;
constexpr int MAX_KEYS = 200;
constexpr int MAX_KEY_LENGTH = 100;
constexpr int MAX_ITEMS = 100;

bool is_map(const QVariant& v) { return v.typeId() == QMetaType::QVariantMap; }
bool is_list(const QVariant& v) { return v.typeId() == QMetaType::QVariantList; }

bool text_within(const QVariant& v, int limit) {
  return model_checks::is_text(v) && text_format::length(v.toString()) <= limit;
}

// Returns the first problem found, or an empty text. Types are tested before contents, because
// toMap() and toString() quietly turn a wrong type into an empty value and the later checks would
// then judge that instead.
QString check_entry(const QVariant& value, QSet<QString>& ids) {
  if (!is_map(value)) return "Invalid journal entry.";
  const QVariantMap entry = value.toMap();
  if (!record_list::fresh_id(entry.value("id"), ids)) return "Invalid or duplicate journal ID.";
  if (!text_within(entry.value("title"), science_journal::MAX_TITLE) ||
      !text_within(entry.value("hypothesis"), science_journal::MAX_HYPOTHESIS) ||
      !text_within(entry.value("notes"), science_journal::MAX_NOTES))
    return "Journal text exceeds its limit.";
  const QVariant created = entry.value("created_at");
  if (!model_checks::is_finite_number(created) || created.toDouble() < 0.0) return "Invalid journal timestamp.";

  const QVariant result_value = entry.value("result");
  if (!is_map(result_value)) return "Invalid recorded test.";
  const QVariantMap result = result_value.toMap();
  if (!model_checks::is_text(result.value("kind")) || !is_map(result.value("parameters")) ||
      !is_map(result.value("measurements")) || !model_checks::is_text(result.value("evidence")))
    return "Invalid recorded test.";
  const QString kind = result.value("kind").toString();
  // An empty answer from validate_parameters() means accepted. safe_value() gets the whole result,
  // so extra keys beside the parameters and measurements are bounded too.
  if (!invention_engine::validate_parameters(kind, result.value("parameters").toMap()).isEmpty() ||
      !science_journal::safe_value(result))
    return "Invalid recorded parameters or measurements.";
  if (!model_checks::is_flag(result.value("passed")) || !model_checks::is_flag(result.value("free_experiment")))
    return "Invalid test outcome.";
  const QVariant seconds = result.value("seconds");
  // A live snapshot may have run for 0 seconds; a result from another source must be above 0. Both
  // are held to the kind's maximum duration.
  const bool live = result.value("source") == science_journal::LIVE_SNAPSHOT;
  if (!model_checks::is_finite_number(seconds) || seconds.toDouble() < 0.0 ||
      (seconds.toDouble() == 0.0 && !live) || seconds.toDouble() > invention_engine::max_duration(kind))
    return "Invalid recorded duration.";
  return {};
}

const backed_up_store& store() {
  // Built on the first call and then shared, so it does not depend on the order in which static
  // objects of different files are set up. The messages are matched by position alone: swapping
  // two still compiles but reports the wrong failure.
  static const backed_up_store STORE(
      {
          "Could not read the journal or file exceeds size limit.",
          "Journal JSON is invalid.",
          "Journal exceeds its size limit.",
          "Could not write the journal.",
          "Restore the corrupt journal before saving.",
          "Could not replace the damaged journal.",
          "Could not back up the journal.",
          "Could not finish saving the journal.",
          "Recovered the previous complete journal backup.",
      },
      science_journal::MAX_BYTES, &science_journal::validate);
  return STORE;
}

// Numbers compare by value, whatever their stored type (a file gives integers back for reals
// without a fraction).
bool same_value(const QVariant& a, const QVariant& b) {
  // The comparison is exact, without tolerance: 5 equals 5.0, but 0.3 and 0.1 + 0.2 differ.
  if (model_checks::is_number(a) && model_checks::is_number(b)) return a.toDouble() == b.toDouble();
  return a == b;
}

}  // namespace

QString science_journal::default_path() { return invention_files::journal(); }

bool science_journal::safe_value(const QVariant& value, int depth) {
  // Ends the recursion. Each map or list entered adds one to the depth, so deep nesting is refused
  // before it is walked.
  if (depth > MAX_DEPTH) return false;
  // Empty and null values pass, since JSON has a null of its own.
  if (!value.isValid() || value.typeId() == QMetaType::Nullptr || model_checks::is_flag(value)) return true;
  if (model_checks::is_number(value)) return model_checks::is_finite_number(value);
  if (model_checks::is_text(value)) return text_format::length(value.toString()) <= MAX_TEXT;
  if (is_map(value)) {
    const QVariantMap map = value.toMap();
    if (map.size() > MAX_KEYS) return false;
    // Keys are measured as well as values, as a key may come from the file and be of any length.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
      if (text_format::length(it.key()) > MAX_KEY_LENGTH || !safe_value(it.value(), depth + 1)) return false;
    return true;
  }
  if (is_list(value)) {
    const QVariantList list = value.toList();
    if (list.size() > MAX_ITEMS) return false;
    for (const QVariant& item : list)
      if (!safe_value(item, depth + 1)) return false;
    return true;
  }
  // Types with no place in the cases above, such as a QDateTime, are refused.
  return false;
}

QString science_journal::validate(const QVariantMap& data) {
  return record_list::check(data, "entries", LIMIT, "Invalid journal schema or entry limit.", &check_entry);
}

QVariantMap science_journal::read_file(const QString& path) { return store().read_file(path); }

QVariantMap science_journal::load_journal(const QString& path) {
  return store().load(path, {{"version", 1}, {"entries", QVariantList()}});
}

// `entries` replaces the stored list, so the caller must pass the complete list and not just the
// changed entry.
QString science_journal::save(const QVariantList& entries, const QString& path) {
  return store().save({{"version", 1}, {"entries", entries}}, path);
}

// Title and hypothesis are cut to their limits, so long input is shortened rather than refused by
// check_entry(). `test` is stored as given and must meet check_entry() by itself. The returned
// entry carries the new id, which update_notes() needs later.
QVariantMap science_journal::record(const QVariantMap& test, const QString& title, const QString& hypothesis,
                                    const QString& path) {
  const QVariantMap journal = load_journal(path);
  // Leaving here keeps a journal that could not be loaded from being replaced by a list with just
  // the new entry.
  if (journal.contains("error")) return journal;
  const QVariantMap entry = {{"id", random_id::generate()},
                             {"created_at", QDateTime::currentSecsSinceEpoch()},
                             {"title", text_format::left(title, MAX_TITLE)},
                             {"hypothesis", text_format::left(hypothesis, MAX_HYPOTHESIS)},
                             {"notes", QString()},
                             {"result", test}};
  QVariantList entries = journal.value("entries").toList();
  entries << entry;
  // New entries go to the end, so the first is the oldest. One removal is enough, because
  // validate() allows no more than LIMIT entries before the new one is added.
  const bool oldest_removed = entries.size() > LIMIT;
  if (oldest_removed) entries.removeFirst();
  const QString refused = save(entries, path);
  if (!refused.isEmpty()) return {{"error", refused}};
  return {{"entry", entry}, {"oldest_removed", oldest_removed}};
}

// Loads the journal afresh, so the entry may have gone since the caller last saw it, for instance
// as the oldest one dropped by record(). In that case nothing is written and the last line's
// message is returned.
QString science_journal::update_notes(const QString& id, const QString& notes, const QString& path) {
  const QVariantMap journal = load_journal(path);
  if (journal.contains("error")) return journal.value("error").toString();
  QVariantList entries = journal.value("entries").toList();
  for (QVariant& value : entries) {
    QVariantMap entry = value.toMap();
    if (entry.value("id").toString() != id) continue;
    entry.insert("notes", text_format::left(notes, MAX_NOTES));
    // `entry` is a copy; without this the new notes would never reach the list that is saved.
    value = entry;
    return save(entries, path);
  }
  return "The selected journal entry no longer exists.";
}

// Takes two whole journal entries, not their results. The order matters: differences are second
// minus first.
QString science_journal::compare(const QVariantMap& first, const QVariantMap& second) {
  const QVariantMap a = first.value("result").toMap();
  const QVariantMap b = second.value("result").toMap();
  if (a.value("kind") != b.value("kind")) return "Choose two tests from the same studio to compare.";

  QStringList lines;
  lines << QString::fromUtf8("Comparison: ") + first.value("title").toString() + QString::fromUtf8(" → ") +
               second.value("title").toString();
  lines << "Changed conditions:";
  const QVariantMap pa = a.value("parameters").toMap();
  const QVariantMap pb = b.value("parameters").toMap();
  // Follows the first test's keys. A parameter the second test lacks yields an invalid value,
  // which differs from any real one and is therefore listed as changed.
  for (auto it = pa.cbegin(); it != pa.cend(); ++it)
    if (!same_value(it.value(), pb.value(it.key())))
      lines << text_format::format(QString::fromUtf8("%s: %s → %s"), {it.key(), it.value(), pb.value(it.key())});
  if (!same_value(a.value("seconds"), b.value("seconds")))
    lines << evidence_format::line(QString::fromUtf8("Requested duration: %.3f → %.3f s"),
                                   {a.value("seconds"), b.value("seconds")});
  lines << QString::fromUtf8("Measured changes (second − first):");
  const QVariantMap ma = a.value("measurements").toMap();
  const QVariantMap mb = b.value("measurements").toMap();
  for (auto it = ma.cbegin(); it != ma.cend(); ++it) {
    const QVariant other = mb.value(it.key());
    // Texts, flags and measurements the second test lacks have no difference to compute and are
    // left out. For a pair of numbers such as 12.5 and 10 the last figure is -2.5.
    if (!model_checks::is_number(it.value()) || !model_checks::is_number(other)) continue;
    const double x = it.value().toDouble();
    const double y = other.toDouble();
    lines << evidence_format::line(QString::fromUtf8("%s: %.5f → %.5f (Δ %.5f)"), {it.key(), x, y, y - x});
  }
  lines << "Differences are observations within the model, not proof that one changed variable caused "
           "every change.";
  return lines.join(QLatin1Char('\n'));
}

/*
 * Builds the journal page and connects its buttons to reading, annotating, comparing, reusing and
 * recording entries. `journal_entries` holds the loaded entries with the last stored one first,
 * and both drop-down lists are filled in the same order, so a list index is also an index into it.
 * The handlers fetch their entry through `selected_entry`, while the file itself is reached
 * through `science_journal` with the workshop's path. `build_page` must run before the methods
 * that use the widgets, and `reload_journal` has to follow it before entries appear.
 */
#include "inventions/workshop_journal.h"

#include <QDateTime>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/world_app.h"
#include "engine/core/text_format.h"
#include "engine/ui/scroll_column.h"
#include "inventions/invention_engine.h"
#include "inventions/invention_workshop.h"
#include "inventions/science_journal.h"
#include "inventions/studio_snapshot.h"
#include "inventions/workshop_style.h"

const QString workshop_journal::HEADING = QStringLiteral("Science Knowledge Journal");
const QString workshop_journal::EMPTY_DETAILS =
    QStringLiteral("No recorded tests yet. Run any experiment to start your notebook.");
const QString workshop_journal::NOT_OVERWRITTEN = QStringLiteral(" The existing journal was not overwritten.");
const QString workshop_journal::NOTES_SAVED = QStringLiteral("Notes saved on this device.");
const QString workshop_journal::RECORDED =
    QStringLiteral("Current studio results recorded. Add your observations below.");
const QString workshop_journal::REUSED = QStringLiteral(
    "Historical setup loaded in free mode. Change one condition and run a fresh test; recorded "
    "results are not reused as new evidence.");

workshop_journal::workshop_journal(invention_workshop& workshop)
    : QObject(&workshop), workshop_(workshop) {
  setObjectName("WorkshopJournal");
}

// The returned widget has no parent yet, so the caller takes it over by placing it in a layout or
// tab. The lists start empty and disabled, and `reload_journal` enables them once there is
// something to choose.
QWidget* workshop_journal::build_page() {
  world_app& app = workshop_.app;
  auto* scroll = new scroll_column(12);
  scroll->setObjectName("Journal");
  QWidget* page = scroll->column();
  QVBoxLayout* col = scroll->column_layout();
  col->setAlignment(Qt::AlignTop);
  col->setContentsMargins(14, 12, 14, 12);
  col->addWidget(workshop_style::line(app, HEADING, workshop_style::HEADING_SIZE, page));
  col->addWidget(workshop_style::button(app, QStringLiteral("Record current 3D studio result"),
                                        [this] { record_live_studio(); }, page));
  col->addWidget(workshop_style::line(
      app,
      QStringLiteral("Each valid test records conditions, results and your prediction, including "
                     "unsuccessful attempts. Add observations below. The latest 250 tests are kept "
                     "on this device; older entries are removed when the limit is reached. Visual "
                     "setups are labelled as setups, not real measurements."),
      workshop_style::LINE_SIZE, page));
  journal_choice = workshop_style::choice({}, app, page);
  journal_choice->setObjectName("JournalEntries");
  journal_choice->setEnabled(false);
  // `activated` fires only when the user picks an item, not when code changes the index. Refilling
  // the list therefore does not redraw the details once per step, and `reload_journal` calls
  // `show_journal_entry` itself at its end.
  connect(journal_choice, qOverload<int>(&QComboBox::activated), this, [this] { show_journal_entry(); });
  col->addWidget(journal_choice);
  journal_details = workshop_style::line(app, EMPTY_DETAILS, workshop_style::LINE_SIZE, page);
  journal_details->setObjectName("JournalDetails");
  col->addWidget(journal_details);
  col->addWidget(workshop_style::line(
      app, QStringLiteral("Your observations / discoveries / mistakes (up to 1500 characters)"),
      workshop_style::LINE_SIZE, page));
  journal_notes = new QPlainTextEdit(page);
  journal_notes->setObjectName("JournalNotes");
  journal_notes->setMinimumHeight(120);
  journal_notes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  workshop_style::set_font_size(journal_notes, app.text_size(world_app::MIN_TEXT_SIZE));
  col->addWidget(journal_notes);
  col->addWidget(workshop_style::button(app, QStringLiteral("Save journal notes"),
                                        [this] { save_journal_notes(); }, page));
  col->addWidget(workshop_style::line(
      app, QStringLiteral("Compare the selected entry with another test in the same studio"),
      workshop_style::LINE_SIZE, page));
  comparison_choice = workshop_style::choice({}, app, page);
  comparison_choice->setObjectName("JournalComparison");
  comparison_choice->setEnabled(false);
  col->addWidget(comparison_choice);
  col->addWidget(workshop_style::button(app, QStringLiteral("Compare recorded results"),
                                        [this] { compare_journal_entries(); }, page));
  col->addWidget(workshop_style::button(app, QStringLiteral("Reuse selected test setup"),
                                        [this] { reuse_journal_setup(); }, page));
  col->addWidget(workshop_style::button(app, QStringLiteral("Refresh journal"),
                                        [this] { reload_journal(); }, page));
  journal_status = workshop_style::line(app, QString(), workshop_style::LINE_SIZE, page);
  journal_status->setObjectName("JournalStatus");
  col->addWidget(journal_status);
  return scroll;
}

QString workshop_journal::local_time_text(qint64 unix_seconds) {
  // The offset of the entry's own instant: an entry from summer keeps its summer time.
  return QDateTime::fromSecsSinceEpoch(unix_seconds, Qt::LocalTime)
      .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString workshop_journal::item_text(const QVariantMap& entry) {
  // The time is read as a double and cut to whole seconds, so 1700000000.9 is shown as second
  // 1700000000. An entry without the field counts as 0 and shows the start of 1970.
  return local_time_text(qint64(entry.value("created_at").toDouble())) + QStringLiteral(" · ") +
         entry.value("title").toString();
}

QString workshop_journal::details_text(const QVariantMap& entry) {
  const QVariantMap r = entry.value("result").toMap();
  QStringList lines;
  lines << entry.value("title").toString();
  lines << invention_engine::TITLES.value(r.value("kind").toString());
  // The order of these tests matters. A live snapshot also carries `free_experiment` true, so its
  // source has to be tested first, or it would be labelled a free experiment. `passed` is
  // consulted only for real mission runs, which leaves "Mission not solved" for those alone.
  if (r.value("source") == science_journal::LIVE_SNAPSHOT)
    lines << QStringLiteral("Live studio snapshot");
  else if (r.value("free_experiment").toBool())
    lines << QStringLiteral("Free experiment / observation");
  else if (r.value("passed").toBool())
    lines << QStringLiteral("Mission completed");
  else
    lines << QStringLiteral("Mission not solved");
  const QString prediction = entry.value("hypothesis").toString();
  lines << QStringLiteral("Prediction: ") + (prediction.isEmpty() ? QStringLiteral("Not recorded") : prediction);
  lines << text_format::format("Recorded duration %.3f s", {r.value("seconds")});
  lines << QStringLiteral("Conditions / current controls:");
  const QVariantMap p = r.value("parameters").toMap();
  // The map iterates in key order, so two entries of one studio list their conditions in the same
  // order and are easy to compare by eye.
  for (auto it = p.constBegin(); it != p.constEnd(); ++it)
    lines << it.key() + ": " + text_format::format("%s", {it.value()});
  lines << QStringLiteral("Results:");
  lines << r.value("evidence").toString();
  return lines.join('\n');
}

// Works for either list, since both share the order of `journal_entries`. An empty list has index
// -1 and yields an empty map, which the callers treat as nothing selected. The result is a copy,
// so a change to it must be written back to `journal_entries`.
QVariantMap workshop_journal::selected_entry(const QComboBox* list) const {
  const int i = list->currentIndex();
  if (i < 0 || i >= journal_entries.size()) return {};
  return journal_entries[i].toMap();
}

void workshop_journal::reload_journal() {
  const QVariantMap loaded = science_journal::load_journal(workshop_.journal_path);
  // Returning before anything is cleared keeps the entries already on screen when the file cannot
  // be read.
  if (loaded.contains("error")) {
    journal_status->setText(loaded.value("error").toString() + NOT_OVERWRITTEN);
    return;
  }
  const QVariantList entries = loaded.value("entries").toList();
  journal_entries.clear();
  // Walks the stored list backwards: entries stored as A, B, C become C, B, A, so index 0 is the
  // one stored last.
  for (auto it = entries.crbegin(); it != entries.crend(); ++it) journal_entries << *it;
  journal_choice->clear();
  comparison_choice->clear();
  // Both lists get the same items in one loop, which keeps their indexes matched to
  // `journal_entries`. Filling one in another order would make `selected_entry` return the wrong
  // test.
  for (const QVariant& e : journal_entries) {
    const QString text = item_text(e.toMap());
    journal_choice->addItem(text);
    comparison_choice->addItem(text);
  }
  const bool any = !journal_entries.isEmpty();
  journal_choice->setEnabled(any);
  comparison_choice->setEnabled(any);
  if (any) journal_choice->setCurrentIndex(0);
  // Preselects the last two tests, so a comparison works at once. With a single entry the second
  // list stays on index 0, the same entry as the first.
  if (journal_entries.size() > 1) comparison_choice->setCurrentIndex(1);
  // This replaces whatever the status line said, so a caller with its own message has to set it
  // after the reload.
  journal_status->setText(loaded.value("warning").toString() + "\n" +
                          text_format::format("%d recorded tests · latest %d kept.",
                                              {journal_entries.size(), science_journal::LIMIT}));
  show_journal_entry();
}

void workshop_journal::show_journal_entry() {
  const QVariantMap entry = selected_entry(journal_choice);
  // With no selection the notes box is emptied too, so text of an earlier entry does not stay
  // under the placeholder.
  if (entry.isEmpty()) {
    journal_details->setText(EMPTY_DETAILS);
    journal_notes->clear();
    return;
  }
  journal_details->setText(details_text(entry));
  journal_notes->setPlainText(entry.value("notes").toString());
}

void workshop_journal::save_journal_notes() {
  QVariantMap entry = selected_entry(journal_choice);
  if (entry.isEmpty()) return;
  const QString text = journal_notes->toPlainText();
  // The file is updated first, and the copy in memory follows only on success. On failure the
  // typed text stays in the box, so the player can try again.
  const QString failed =
      science_journal::update_notes(entry.value("id").toString(), text, workshop_.journal_path);
  if (!failed.isEmpty()) {
    journal_status->setText(failed);
    return;
  }
  const QString kept = text_format::left(text, science_journal::MAX_NOTES);
  entry.insert("notes", kept);
  // Without this write-back, choosing another entry and returning would show the old notes until
  // the next reload, because `show_journal_entry` reads from memory, not from the file.
  journal_entries[journal_choice->currentIndex()] = entry;
  // Setting the text resets the cursor and the undo history, so it is done only when the limit
  // really shortened the notes.
  if (journal_notes->toPlainText() != kept) journal_notes->setPlainText(kept);
  journal_status->setText(NOTES_SAVED);
}

void workshop_journal::compare_journal_entries() {
  const QVariantMap first = selected_entry(journal_choice);
  const QVariantMap second = selected_entry(comparison_choice);
  if (first.isEmpty() || second.isEmpty()) return;
  // The comparison takes the place of the entry's details until an entry is picked again or the
  // journal is reloaded.
  journal_details->setText(science_journal::compare(first, second));
}

void workshop_journal::reuse_journal_setup() {
  const QVariantMap entry = selected_entry(journal_choice);
  if (entry.isEmpty()) return;
  const QVariantMap r = entry.value("result").toMap();
  // An empty string means the parameters are accepted; otherwise it holds the reason. Checking
  // here keeps an entry whose values no longer fit the present rules from reaching the workshop,
  // and the player sees why.
  const QString refused =
      invention_engine::validate_parameters(r.value("kind").toString(), r.value("parameters").toMap());
  if (!refused.isEmpty()) {
    journal_status->setText(QStringLiteral("This historical setup cannot be reused: ") + refused);
    return;
  }
  // The whole entry is passed on, not just its result.
  workshop_.reuse_setup(entry);
}

void workshop_journal::record_live_studio() {
  const QVariantMap snapshot = studio_snapshot::take(workshop_.app);
  // An empty snapshot means there was nothing to take, and the status line stays as it was. An
  // "error" snapshot is shown, and in both cases nothing is written to the journal.
  if (snapshot.isEmpty()) return;
  if (snapshot.contains("error")) {
    journal_status->setText(snapshot.value("error").toString());
    return;
  }
  // The text now in the workshop's hypothesis field is stored with the record and later appears as
  // its prediction.
  const QVariantMap recorded = science_journal::record(
      snapshot,
      QStringLiteral("Studio: ") + invention_engine::TITLES.value(snapshot.value("kind").toString()),
      workshop_.hypothesis->text(), workshop_.journal_path);
  reload_journal();
  // Set after the reload, because `reload_journal` writes its own count into the same label and
  // would hide this message.
  journal_status->setText(recorded.contains("error") ? recorded.value("error").toString() : RECORDED);
}

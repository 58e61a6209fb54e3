#pragma once
// workshop_journal: the workshop's Journal page (tab 4), "Science Knowledge Journal".
//
// It lists the science journal's entries (science_journal) newest first, shows one with its
// conditions and evidence, keeps the player's notes on it, compares two entries of the same
// studio, hands a recorded set-up back to the workshop's Build page, and records the running
// 3D studio as a live snapshot (studio_snapshot). It reads the journal file afresh for every
// list; a journal that cannot be read is never written over from here.
//
// Entry times are written in the local time of each entry's own instant (its time zone and
// daylight-saving rules at that moment), as "yyyy-MM-dd HH:mm:ss".
#include <QComboBox>
#include <QLabel>
#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class invention_workshop;
class QWidget;

class workshop_journal : public QObject {
  Q_OBJECT

 public:
  static const QString HEADING;
  static const QString EMPTY_DETAILS;
  static const QString NOT_OVERWRITTEN;  // follows a read failure in the status
  static const QString NOTES_SAVED;
  static const QString RECORDED;
  static const QString REUSED;           // the Build page's result after a reuse

  explicit workshop_journal(invention_workshop& workshop);

  // The page (built once, by the workshop's construction).
  QWidget* build_page();

  QComboBox* journal_choice = nullptr;
  QLabel* journal_details = nullptr;
  QPlainTextEdit* journal_notes = nullptr;
  QComboBox* comparison_choice = nullptr;
  QLabel* journal_status = nullptr;
  // The entries newest first, in the order of both lists.
  QVariantList journal_entries;

  void reload_journal();
  void show_journal_entry();
  void save_journal_notes();
  void compare_journal_entries();
  void reuse_journal_setup();
  void record_live_studio();

  // "yyyy-MM-dd HH:mm:ss" of a Unix time in the local time of that instant.
  static QString local_time_text(qint64 unix_seconds);
  // The list item of an entry: its local time, " · " and its title.
  static QString item_text(const QVariantMap& entry);
  // The details text of an entry (title, kind, outcome, prediction, duration, conditions,
  // results).
  static QString details_text(const QVariantMap& entry);

 private:
  QVariantMap selected_entry(const QComboBox* list) const;

  invention_workshop& workshop_;
};

#pragma once
// mission_lessons: the short lesson shown before and during a guided mission, one row per
// invention kind. Every mission of a kind shares that kind's lesson: the briefing and the lesson
// review show its text above the mission's brief.
//
// Each row also holds a quiz question with three choices and the index of the right one. They
// are kept with the lesson, but nothing presents or scores them (the briefing tells the player
// there is no quiz to pass).
#include <QMap>
#include <QString>
#include <QStringList>

class mission_lessons {
 public:
  struct lesson {
    QString text;         // one plain paragraph: what to do, the relation with an example, limits
    QString question;     // an incomplete sentence ending in "…" or a question
    QStringList choices;  // three short answers
    int answer = 0;       // index of the right choice, 0..2
  };

  // Keyed by invention kind: all twelve kinds of the catalogue.
  static const QMap<QString, lesson> LESSONS;

  // The lesson text of a kind; "" for a kind outside the table.
  static QString text(const QString& kind);
};

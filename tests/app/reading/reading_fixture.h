#pragma once
// What the reading-page tests share: the real controller with the real studio director, and
// quick looks into the notes dialog and the library.
#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>

#include "app/controller/controller_fixture.h"
#include "app/notes_pages.h"
#include "app/studio_library.h"
#include "engine/ui/markup_label.h"
#include "engine/ui/modal_dialog.h"
#include "support/qstring_printer.h"

namespace reading_test {

inline controller_test::fixture game(bool mobile = false) {
  controller_test::options o;
  o.director = true;
  o.mobile = mobile;
  return controller_test::fixture(o);
}

inline modal_dialog& notes(world_app& app) { return *app.details; }
inline modal_dialog& library(world_app& app) {
  return *qobject_cast<modal_dialog*>(app.library_dialog.data());
}
inline studio_library& library_of(world_app& app) {
  return *app.findChild<studio_library*>();
}

// The text the notes dialog shows now, as given (markup included).
inline QString page_of(world_app& app) {
  const QList<markup_label*> labels = notes(app).findChildren<markup_label*>("NotesText");
  return labels.size() == 1 ? labels.front()->source_text() : QStringLiteral("<%1 pages>").arg(labels.size());
}

inline QList<QWidget*> guide_buttons(world_app& app) {
  return notes(app).findChildren<QWidget*>(notes_pages::LIBRARY_BUTTON_NAME);
}

// The library's rows top to bottom: a label's text, or "[" + a button's text + "]".
inline QStringList rows_of(world_app& app) {
  QStringList rows;
  QWidget* list = library_of(app).library_results;
  for (int i = 0; i < list->layout()->count(); ++i) {
    QWidget* w = list->layout()->itemAt(i)->widget();
    if (!w) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) rows << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) rows << "[" + button->text() + "]";
  }
  return rows;
}

inline void press(world_app& app, int key) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : app.window();
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &up);
}

}  // namespace reading_test

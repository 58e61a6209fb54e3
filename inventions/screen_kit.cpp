/*
 * Builds labels, buttons and wrapping rows from widgets the app makes or plain Qt ones, and sizes
 * them at the moment of the call, so a later change of text size does not reach widgets already
 * built. A row comes from row() and is then filled through add(). The static helpers need no kit:
 * they work on the app, a dialog or the focused widget.
 */
#include "inventions/screen_kit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

#include "app/desktop_shortcuts.h"
#include "app/flow_layout.h"
#include "app/menu_history.h"
#include "app/world_app.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/ui_marks.h"
#include "world/player_body.h"
#include "world/world_view.h"

const QColor screen_kit::BACKGROUND("#081426");
const QColor screen_kit::TEXT("#e7f5ff");
const QColor screen_kit::GREETING("#ffd36b");

QLabel* screen_kit::line(const QString& text, QWidget* parent, int size,
                         const QColor& colour) const {
  QLabel* l = app_.text(text, size, parent);
  l->setWordWrap(true);
  l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
  return l;
}

QLabel* screen_kit::word(const QString& text, QWidget* parent) const {
  QLabel* l = app_.text(text, 16, parent);
  l->setWordWrap(false);
  l->setStyleSheet(QStringLiteral("color: %1;").arg(TEXT.name()));
  return l;
}

QPushButton* screen_kit::tool_button(const QString& label, std::function<void()> action,
                                     int min_height) const {
  // The taller of the two heights wins: a request of 46 stays 46 over a game height of 42, but
  // becomes 72 where the game asks for 72.
  QPushButton* b = app_.button(label, std::move(action));
  b->setMinimumHeight(std::max(min_height, app_.button_height()));
  return b;
}

int screen_kit::button_height() const {
  return std::max(46, app_.button_height());
}

void screen_kit::fit_field(QWidget* field, bool monospace) const {
  QFont f = field->font();
  if (monospace) f.setFamily(QStringLiteral("DejaVu Sans Mono"));
  f.setPixelSize(app_.text_size(16));
  field->setFont(f);
  // A plain multi-line box keeps the height its screen gives it.
  if (!qobject_cast<QPlainTextEdit*>(field)) field->setMinimumHeight(button_height());
}

QWidget* screen_kit::row(QWidget* parent) const {
  auto* r = new QWidget(parent);
  // Built on r, the layout becomes r's own; the next line and add() rely on it being there.
  new flow_layout(r, 8);
  r->layout()->setContentsMargins(0, 0, 0, 0);
  return r;
}

void screen_kit::add(QWidget* row, QWidget* item) const {
  item->setParent(row);
  row->layout()->addWidget(item);
}

QString screen_kit::player_name(const world_app& app) {
  if (app.view && app.view->explorer) return app.view->explorer->character_name();
  return QStringLiteral("Alex");
}

void screen_kit::release_player(world_app& app) {
  if (app.view && app.view->explorer) app.view->explorer->capture(false);
  // The studio is reached by method name, so its type need not be known here; one without
  // release_mouse() is left alone.
  QObject* studio = app.external_studio.data();
  if (studio && studio->metaObject()->indexOfMethod("release_mouse()") >= 0)
    QMetaObject::invokeMethod(studio, "release_mouse");
}

void screen_kit::keep_own_ok(modal_dialog* dialog, const QString& label) {
  // Taking part in the chain from the start puts the chain's notice first: this one runs after
  // it and has the last word.
  menu_history::configure(dialog);
  QObject::connect(dialog, &modal_dialog::about_to_popup, dialog, [dialog, label] {
    // Opened from another menu, the dialog keeps the chain's "Back" button.
    if (ui_marks::has(dialog, ui_marks::PREVIOUS_MENU)) return;
    desktop_shortcuts::set_label(dialog->ok_button(), label);
    dialog->ok_button()->show();
  });
}

bool screen_kit::text_field_focused() {
  // With no focus the pointer is null, the casts give null and the answer is false.
  const QWidget* w = QApplication::focusWidget();
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

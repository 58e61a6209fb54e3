#pragma once
// What the Settings tests share: the real controller with the real studio director and world
// view (offscreen, under "--test-mode" unless a test brings its own data folder), quick looks
// into the Settings and Account dialogs, and stand-ins for screens built elsewhere.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSlider>
#include <QStringList>

#include "app/account_pages.h"
#include "app/controller/controller_fixture.h"
#include "app/settings_pages.h"
#include "app/toast_bar.h"
#include "engine/ui/modal_dialog.h"
#include "support/qstring_printer.h"

namespace settings_test {

inline controller_test::fixture game(bool mobile = false, QSize size = {}) {
  controller_test::options o;
  o.director = true;
  o.mobile = mobile;
  o.size = size;
  return controller_test::fixture(o);
}

inline settings_pages& pages(const world_app& app) { return *settings_pages::of(app); }
inline account_pages& account(const world_app& app) { return *account_pages::of(app); }
inline modal_dialog& settings_dialog(const world_app& app) { return *pages(app).dialog(); }
inline modal_dialog& account_dialog(const world_app& app) { return *account(app).dialog(); }

// A Settings or Account button by its label.
inline QAbstractButton* settings_button(const world_app& app, const QString& label) {
  return pages(app).button(label);
}
inline QAbstractButton* account_button(const world_app& app, const QString& label) {
  return account(app).button(label);
}

// Labels and buttons of a column in order: a label's text, or "[" + a button's label + "]"
// (the label it was made with, not the access-key hint added later).
inline QStringList column_of(QWidget* column) {
  QStringList rows;
  QLayout* layout = column->layout();
  for (int i = 0; i < layout->count(); ++i) {
    QWidget* w = layout->itemAt(i)->widget();
    if (!w) continue;
    if (auto* toggle = qobject_cast<QCheckBox*>(w))
      rows << "(" + toggle->text() + ")";
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
      rows << "[" + b->property("settings_label").toString() + b->property("account_label").toString() + "]";
    else if (auto* label = qobject_cast<QLabel*>(w))
      rows << label->text();
    else if (qobject_cast<QSlider*>(w))
      rows << "<slider>";
  }
  return rows;
}

// The visible "Back" that a page outside the Back chain got from Settings, or null.
inline QPushButton* settings_back(QWidget* actions) {
  auto* back = actions ? actions->findChild<QPushButton*>(settings_pages::BACK_NAME) : nullptr;
  return back && back->isVisible() ? back : nullptr;
}

// An in-window dialog standing in for a screen built elsewhere (the chat, the character
// dialog, the workshop, the missions' panel).
inline modal_dialog* stand_in(world_app& app, const QString& name) {
  auto* dialog = new modal_dialog(&app, name);
  dialog->setObjectName(name);
  return dialog;
}

}  // namespace settings_test

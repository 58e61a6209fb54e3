#pragma once
// service_buttons: buttons that need a screen or service which may not exist yet, each with the
// test that it does. refresh() enables exactly those whose test passes (a disabled one says why
// in its tooltip); dialogs call it each time they open, since later parts of the start (or later
// screens) fill their hooks.
//
//   needs.add(journal_button, [this] { return bool(services.show_journal); });
//   needs.refresh();
#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class service_buttons {
 public:
  static const QString NOT_YET;  // the tooltip of a disabled one

  void add(QAbstractButton* button, std::function<bool()> available);
  void refresh() const;

 private:
  struct entry {
    QPointer<QAbstractButton> button;
    std::function<bool()> available;
    QString tooltip;  // its own, shown while it is enabled
  };
  QList<entry> buttons_;
};

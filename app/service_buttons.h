#pragma once
// service_buttons: buttons that need a screen or service which may not exist yet, each with the
// test that it does. refresh() enables exactly those whose test passes; dialogs call it each
// time they open, since later parts of the start (or later screens) fill their hooks.
//
//   needs.add(journal_button, [this] { return bool(services.show_journal); });
//   needs.refresh();
#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <functional>
#include <utility>

class service_buttons {
 public:
  void add(QAbstractButton* button, std::function<bool()> available);
  void refresh() const;

 private:
  QList<std::pair<QPointer<QAbstractButton>, std::function<bool()>>> buttons_;
};

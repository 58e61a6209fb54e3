#pragma once
// While alive, the packaged resources come from an empty folder, so no realistic character
// model can load and every animated human takes its stylised body (which is built in code).
#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

class stylised_only {
 public:
  stylised_only() : saved_(qgetenv("VANTOREL_RESOURCE_DIRS")) {
    qputenv("VANTOREL_RESOURCE_DIRS", empty_.path().toUtf8());
  }
  ~stylised_only() { qputenv("VANTOREL_RESOURCE_DIRS", saved_); }
  stylised_only(const stylised_only&) = delete;
  stylised_only& operator=(const stylised_only&) = delete;

 private:
  QByteArray saved_;
  QTemporaryDir empty_;
};

/*
 * Stores each mark as a dynamic property whose name is the prefix plus the mark's name in UTF-8.
 * Reading, listing and removing all go through that key, and a mark exists exactly while its
 * property holds a valid value. Links are ordinary marks holding a QPointer.
 */
#include "engine/ui/ui_marks.h"

#include <QPointer>

namespace {

const QByteArray PREFIX = QByteArrayLiteral("_mark:");

QByteArray key(const QString& name) { return PREFIX + name.toUtf8(); }

}  // namespace

namespace ui_marks {

void set(QObject* element, const QString& name, const QVariant& value) {
  if (!element || name.isEmpty()) return;
  // Qt removes a dynamic property that is set to an invalid QVariant, so a flag has to be stored
  // as true; remove() relies on the same rule.
  element->setProperty(key(name).constData(), value.isValid() ? value : QVariant(true));
}

QVariant get(const QObject* element, const QString& name, const QVariant& fallback) {
  if (!element) return fallback;
  const QVariant v = element->property(key(name).constData());
  return v.isValid() ? v : fallback;
}

bool has(const QObject* element, const QString& name) {
  return element && element->property(key(name).constData()).isValid();
}

QString text(const QObject* element, const QString& name, const QString& fallback) {
  return has(element, name) ? get(element, name).toString() : fallback;
}

void remove(QObject* element, const QString& name) {
  if (element) element->setProperty(key(name).constData(), QVariant());
}

QStringList names(const QObject* element) {
  QStringList out;
  if (!element) return out;
  for (const QByteArray& p : element->dynamicPropertyNames())
    if (p.startsWith(PREFIX)) out << QString::fromUtf8(p.mid(PREFIX.size()));
  out.sort();
  return out;
}

void set_link(QObject* element, const QString& name, QObject* target) {
  set(element, name, QVariant::fromValue(QPointer<QObject>(target)));
}

QObject* link(const QObject* element, const QString& name) {
  const QVariant v = get(element, name);
  // A missing mark, or one holding another kind of value, ends here as null.
  if (!v.canConvert<QPointer<QObject>>()) return nullptr;
  return v.value<QPointer<QObject>>().data();
}

}  // namespace ui_marks

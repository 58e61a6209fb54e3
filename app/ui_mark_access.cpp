/*
 * Keeps named values on elements as dynamic properties, with property_name() giving readers and
 * writers the same key. Presence equals validity: an invalid QVariant means "no mark" throughout.
 */
#include "app/ui_mark_access.h"

#include <QPointer>

namespace {

QByteArray property_name(const QString& name) { return QByteArrayLiteral("_mark:") + name.toUtf8(); }

}  // namespace

namespace ui_mark_access {

void set(QObject* element, const QString& name, const QVariant& value) {
  if (!element || name.isEmpty()) return;
  // Setting a dynamic property to an invalid QVariant deletes it, so a flag without a value is
  // stored as true. remove() relies on that same deletion.
  element->setProperty(property_name(name).constData(), value.isValid() ? value : QVariant(true));
}

QVariant get(const QObject* element, const QString& name, const QVariant& fallback) {
  if (!element) return fallback;
  const QVariant v = element->property(property_name(name).constData());
  return v.isValid() ? v : fallback;
}

bool has(const QObject* element, const QString& name) {
  return element && element->property(property_name(name).constData()).isValid();
}

void remove(QObject* element, const QString& name) {
  if (element) element->setProperty(property_name(name).constData(), QVariant());
}

QString text(const QObject* element, const QString& name, const QString& fallback) {
  const QVariant v = get(element, name);
  return v.isValid() ? v.toString() : fallback;
}

void set_link(QObject* element, const QString& name, QObject* target) {
  set(element, name, QVariant::fromValue(QPointer<QObject>(target)));
}

QObject* link(const QObject* element, const QString& name) {
  const QVariant v = get(element, name);
  // A mark of this name that was stored with set() as, say, a number is no link and reads as null.
  if (!v.canConvert<QPointer<QObject>>()) return nullptr;
  return v.value<QPointer<QObject>>().data();
}

}  // namespace ui_mark_access

#pragma once
// Named marks on interface elements, as the UI conventions use them.
//
// A mark is a small value kept on one element (a button, a dialog): the access-key labels, the
// Back-chain link, "leave this button alone" flags. Marks live in QObject dynamic properties
// under the "_mark:" prefix, the same storage the engine's mark helper uses, so marks set by any
// screen are seen here. A link mark holds a weak reference and reads back as null once its
// target is freed.
//
// This accessor is the one place the app's UI conventions touch mark storage; it has the same
// shape as the engine helper so that callers can move to it without other changes.
#include <QObject>
#include <QString>
#include <QVariant>

namespace ui_mark_access {

inline constexpr const char* ACCESS_BASE_LABEL = "access_base_label";
inline constexpr const char* ACCESS_LAST_LABEL = "access_last_label";
inline constexpr const char* ACCESS_KEY = "access_key";
inline constexpr const char* MENU_NAVIGATION = "menu_navigation";
inline constexpr const char* PREVIOUS_MENU = "previous_menu";
inline constexpr const char* ICON_ONLY = "icon_only";
inline constexpr const char* PORTRAIT_BUTTON = "portrait_button";
inline constexpr const char* SEMANTIC_ICON = "semantic_icon";
inline constexpr const char* PRESENTATION_TRACKED = "presentation_tracked";

// An invalid `value` stores `true` (a flag mark).
void set(QObject* element, const QString& name, const QVariant& value = QVariant());
QVariant get(const QObject* element, const QString& name, const QVariant& fallback = QVariant());
bool has(const QObject* element, const QString& name);
void remove(QObject* element, const QString& name);
// The mark as text, or `fallback` when the element has no such mark.
QString text(const QObject* element, const QString& name, const QString& fallback = QString());

// Weak link marks: link() gives null when there is no link or its target was freed.
void set_link(QObject* element, const QString& name, QObject* target);
QObject* link(const QObject* element, const QString& name);

}  // namespace ui_mark_access

#pragma once
// Named marks on any interface element: small values that several modules keep on buttons
// and dialogs (for example "access_base_label", "icon_only", "previous_menu").
//
// Marks are QObject dynamic properties under a private prefix, so a mark never collides with a
// real property of the widget ("text" as a mark does not change a button's text). A link mark
// holds a weak reference: it reads back as null once the target is freed.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ui_marks {

// Well-known mark names shared by several screens.
inline constexpr const char* ACCESS_BASE_LABEL = "access_base_label";
inline constexpr const char* ACCESS_LAST_LABEL = "access_last_label";
inline constexpr const char* ACCESS_KEY = "access_key";
inline constexpr const char* MENU_NAVIGATION = "menu_navigation";
inline constexpr const char* PREVIOUS_MENU = "previous_menu";
inline constexpr const char* ICON_ONLY = "icon_only";
inline constexpr const char* PORTRAIT_BUTTON = "portrait_button";
inline constexpr const char* SEMANTIC_ICON = "semantic_icon";
inline constexpr const char* PRESENTATION_TRACKED = "presentation_tracked";

// Sets a mark; with no value (an invalid QVariant) the mark is the flag true.
void set(QObject* element, const QString& name, const QVariant& value = {});
// The mark's value, or `fallback` when the element has no such mark.
QVariant get(const QObject* element, const QString& name, const QVariant& fallback = {});
bool has(const QObject* element, const QString& name);
// The mark as text, or `fallback` when the element has no such mark.
QString text(const QObject* element, const QString& name, const QString& fallback = {});
void remove(QObject* element, const QString& name);
// Names of every mark on the element, sorted.
QStringList names(const QObject* element);

// Weak link marks.
void set_link(QObject* element, const QString& name, QObject* target);
// The linked object, or nullptr when there is no such mark or the target was freed.
QObject* link(const QObject* element, const QString& name);

}  // namespace ui_marks

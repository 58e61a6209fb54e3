#include "app/desktop_shortcuts.h"

#include <QEvent>

#include "app/ui_dialog_access.h"
#include "app/ui_element_kinds.h"
#include "engine/ui/ui_marks.h"

namespace marks = ui_marks;

const QStringList desktop_shortcuts::GLOBAL_KEY_HINTS = {"[H]", "[C]", "[G]", "[L]", "[Home]",
                                                         "[V]", "[B]", "[O]", "[M]", "[T]"};

namespace {

constexpr int OWN_TIMER_MS = 50;

bool ends_with_global_hint(const QString& label) {
  for (const QString& hint : desktop_shortcuts::GLOBAL_KEY_HINTS)
    if (label.endsWith(hint)) return true;
  return false;
}

QString with_hint(const QString& label, const QString& hint) { return label + " [" + hint + "]"; }

// The in-window modal dialog in front, when one is open (the last one open in tree order: a
// dialog that pops up is raised to the end of its siblings).
QWidget* front_dialog(QObject* root) {
  QWidget* front = nullptr;
  for (QWidget* w : ui_element_kinds::widgets_under(root))
    if (!w->isWindow() && ui_dialog_access::is_modal_dialog(w) && ui_dialog_access::is_open(w)) front = w;
  return front;
}

bool behind(const QWidget* button, const QWidget* front) { return front && !front->isAncestorOf(button); }

}  // namespace

desktop_shortcuts::desktop_shortcuts(QObject* parent) : QObject(parent) {
  setObjectName(NODE_NAME);
  connect(&timer_, &QTimer::timeout, this, [this] {
    process(clock_.restart() / 1000.0);
  });
  set_own_timer(true);
}

void desktop_shortcuts::set_own_timer(bool on) {
  if (on) {
    clock_.start();
    timer_.start(OWN_TIMER_MS);
  } else {
    timer_.stop();
  }
}

QString desktop_shortcuts::hint_for_index(int index) {
  if (index < 0 || index >= KEY_COUNT) return QString();
  QString hint = QStringLiteral("Alt+");
  if (index >= 2 * ALPHABET_SIZE) hint += QStringLiteral("Ctrl+");
  if (index >= ALPHABET_SIZE) hint += QStringLiteral("Shift+");
  return hint + QChar::fromLatin1(ALPHABET[index % ALPHABET_SIZE]);
}

QKeySequence desktop_shortcuts::key_for_index(int index) {
  if (index < 0 || index >= KEY_COUNT) return QKeySequence();
  // Qt's key codes for digits and capital letters are their Latin-1 codes.
  const auto key = Qt::Key(ALPHABET[index % ALPHABET_SIZE]);
  Qt::KeyboardModifiers mods = Qt::AltModifier;
  if (index >= ALPHABET_SIZE) mods |= Qt::ShiftModifier;
  if (index >= 2 * ALPHABET_SIZE) mods |= Qt::ControlModifier;
  return QKeySequence(QKeyCombination(mods, key));
}

void desktop_shortcuts::set_label(QAbstractButton* button, const QString& label) {
  if (!button) return;
  marks::set(button, marks::ACCESS_BASE_LABEL, label);
  const QString hint = marks::text(button, marks::ACCESS_KEY);
  const QKeySequence key = button->shortcut();
  const bool keyed = !key.isEmpty() && !hint.isEmpty();
  const QString shown = keyed ? with_hint(label, hint) : label;
  marks::set(button, marks::ACCESS_LAST_LABEL, shown);
  if (button->text() != shown) {
    button->setText(shown);
    // setText() replaces the shortcut with the text's mnemonic; keep the assigned key.
    if (keyed) button->setShortcut(key);
  }
}

bool desktop_shortcuts::eventFilter(QObject* watched, QEvent* event) {
  // A dialog that opened since the last refresh: the keys of the buttons behind it are dead at
  // once, not only from the next refresh on.
  if (event->type() == QEvent::Shortcut && watched->isWidgetType())
    return behind(static_cast<QWidget*>(watched), front_dialog(parent()));
  return false;
}

void desktop_shortcuts::process(double delta_s) {
  if (!(delta_s > 0.0)) delta_s = 0.0;
  countdown_s_ -= delta_s;
  if (countdown_s_ > 0.0) return;
  countdown_s_ = REFRESH_S;
  refresh();
}

void desktop_shortcuts::refresh() {
  int index = 0;
  const QWidget* front = front_dialog(parent());
  for (QAbstractButton* b : ui_element_kinds::buttons_under(parent())) {
    if (!ui_element_kinds::is_push_button_kind(b)) continue;

    // A text other than the one shown last was set by other code: it is the new base label.
    const QString current = b->text();
    if (current != marks::text(b, marks::ACCESS_LAST_LABEL)) marks::set(b, marks::ACCESS_BASE_LABEL, current);
    const QString base = marks::text(b, marks::ACCESS_BASE_LABEL, current);

    const bool on_screen = b->isVisible() && b->window() && b->window()->isVisible();
    const bool skip = !on_screen || !b->isEnabled() || base.isEmpty() || ends_with_global_hint(base) ||
                      behind(b, front) || index >= KEY_COUNT;
    if (skip) {
      if (marks::has(b, marks::ACCESS_KEY)) {
        marks::set(b, marks::ACCESS_LAST_LABEL, base);
        if (b->text() != base) b->setText(base);
        b->setShortcut(QKeySequence());
        marks::remove(b, marks::ACCESS_KEY);
      }
      continue;
    }

    const QString hint = hint_for_index(index);
    const QKeySequence key = key_for_index(index);
    const QString shown = with_hint(base, hint);
    if (b->text() != shown) {
      b->setText(shown);
      marks::set(b, marks::ACCESS_LAST_LABEL, shown);
    }
    // Also repairs a shortcut that setText() replaced with a mnemonic of the label.
    if (marks::text(b, marks::ACCESS_KEY) != hint || b->shortcut() != key) {
      b->setShortcut(key);
      marks::set(b, marks::ACCESS_KEY, hint);
      // Once is enough; installing again only moves the filter to the front.
      b->installEventFilter(this);
    }
    ++index;
  }
}

/*
 * Decorates the interface along two paths that meet in decorate(). The application-wide event
 * filter notes new widgets in pending_, and one deferred flush hands over the whole batch; a timer
 * or the frame loop drives process(), which periodically sends everything in tracked_ through
 * again. Marks stored on the widgets tell later passes what is already tracked and which icons
 * were set here. Both lists hold weak pointers, because the widgets belong to the interface and
 * may be freed between passes.
 */
#include "app/button_presentation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QImageReader>
#include <QMenu>
#include <QRegularExpression>

#include "app/ui_dialog_access.h"
#include "app/ui_element_kinds.h"
#include "app/ui_frame_access.h"
#include "engine/ui/ui_marks.h"
#include "engine/core/packaged_resources.h"

namespace marks = ui_marks;

// Only the keys listed here are loaded, so a group in ICON_GROUPS that names another key would
// leave its buttons without an icon.
const QStringList button_presentation::ICON_KEYS = {
    "settings", "account", "guide", "map",   "reset", "exit",   "chat",   "credits", "save",
    "play",     "pause",   "stop",  "check", "update", "music", "volume", "action",  "science",
    "back",     "camera",  "menu",  "open",  "run",    "zoom_in", "zoom_out"};

// The order settles labels that hold words of several groups: "Reset view" gets the reset icon
// because that group stands before camera, and "zoom in" has to come before camera's plain "zoom".
const QList<button_presentation::icon_group> button_presentation::ICON_GROUPS = {
    {"back", {"back", "return", "close", "goodbye", "cancel", "leave"}},
    {"settings", {"setting", "parameter", "configure"}},
    {"account", {"account", "character", "identity", "male", "female", "profession"}},
    {"reset", {"reset", "restart", "delete progress", "retry", "new conversation"}},
    {"exit", {"exit", "quit"}},
    {"guide", {"guide", "help", "about", "library", "notes", "journal"}},
    {"credits", {"credit", "buy", "purchase", "balance"}},
    {"chat", {"talk", "chat", "send", "question", "connect", "disconnect", "key"}},
    {"map",
     {"map", "teleport", "areas", "campus", "mountain", "rooftop", "museum", "garden", "observatory", "summit",
      "bridge"}},
    {"zoom_in", {"zoom in", "+"}},
    {"zoom_out", {"zoom out", QString(QChar(0x2212))}},
    {"volume", {"mute", "volume", "sound"}},
    {"music", {"music", "track"}},
    {"update", {"update", "download", "install", "refresh"}},
    {"save", {"save", "export"}},
    {"open", {"open", "load", "import"}},
    {"pause", {"pause"}},
    {"stop", {"stop"}},
    {"play", {"play", "run", "start", "continue", "resume", "skip", "step"}},
    {"camera", {"view", "camera", "orbit", "focus", "zoom", "vr"}},
    {"menu", {"menu"}},
    {"check", {"apply", "confirm", "ok", "verify", "approve"}},
    {"science",
     {"invent", "invention", "workshop", "solar", "galaxy", "galaxies", "experiment", "circuit", "plant", "robot",
      "gear", "molecule"}},
};

namespace {

// Much shorter than REFRESH_S: a refresh falls due after roughly eight ticks.
constexpr int OWN_TIMER_MS = 50;

// The text a button or menu item shows: mnemonic markers removed ("&Close" shows "Close").
QString shown_text(const QString& text) {
  if (!text.contains('&')) return text;
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // A doubled marker stands for a real ampersand, so "Save && exit" gives "Save & exit"; the
      // extra increment skips the second one.
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// One compiled test per word; "+" and the minus sign match only a label that is just that sign.
struct word_test {
  QString group;
  QString word;
  // Signs need a plain comparison because a word boundary requires a word character on one side: a
  // bounded "+" would miss the bare label "+" yet match inside "a+b".
  bool lone_sign = false;
  QRegularExpression pattern;
};

// Built once, on the first call, and flattened in table order, so a plain scan that stops at the
// first hit keeps the priority of the groups.
const QList<word_test>& word_tests() {
  static const QList<word_test> tests = [] {
    QList<word_test> out;
    const QString minus(QChar(0x2212));
    for (const auto& g : button_presentation::ICON_GROUPS) {
      for (const QString& w : g.words) {
        word_test t;
        t.group = g.icon;
        t.word = w;
        t.lone_sign = w == "+" || w == minus;
        // The boundaries let "setting" match "settings" but not "start" match "restart". The
        // patterns are case-sensitive and the words lower case, so the label must be lowered
        // before matching.
        if (!t.lone_sign)
          t.pattern = QRegularExpression("\\b" + QRegularExpression::escape(w) + "s?\\b",
                                         QRegularExpression::UseUnicodePropertiesOption);
        out << t;
      }
    }
    return out;
  }();
  return tests;
}

// A label that opens with a pictogram of its own ("▶ Run", "Ⅱ Pause", "←") already shows its
// picture; a lone "+" or "−" is a word of the icon table instead.
bool opens_with_pictogram(const QString& label) {
  const QString trimmed = label.trimmed();
  if (trimmed.isEmpty() || trimmed == QStringLiteral("+") || trimmed == QStringLiteral("−"))
    return false;
  const QChar first = trimmed.front();
  const bool picture = first.category() == QChar::Symbol_Other ||
                       first.category() == QChar::Symbol_Math ||
                       first.category() == QChar::Number_Letter;
  // The blank after the sign is what separates a picture from text: "+ Add" counts as a pictogram,
  // "+5" does not.
  return picture && (trimmed.size() == 1 || trimmed.at(1).isSpace());
}

// Expects a label already in lower case. "ok" must be the whole label, while the other two may go
// on, as in "close window".
bool is_back_to_game_label(const QString& lower) {
  return lower == "ok" || lower.startsWith("close") || lower.startsWith("goodbye");
}

}  // namespace

button_presentation::button_presentation(QObject* parent) : QObject(parent) {
  for (const QString& key : ICON_KEYS) {
    const QString path = packaged_resources::find("assets/ui/" + key + ".svg");
    if (path.isEmpty()) continue;
    // The image is decoded once as a test because a QIcon made from a bad file is still not null,
    // and would count as an icon although it draws nothing.
    QImageReader probe(path);
    if (probe.read().isNull()) continue;  // unreadable image: no icon
    icons_.insert(key, QIcon(path));
  }
  if (qApp) qApp->installEventFilter(this);
  // The tree that exists already, at the end of the first frame.
  for (QWidget* top : QApplication::topLevelWidgets()) schedule_tree(top);

  connect(&timer_, &QTimer::timeout, this, [this] { process(clock_.restart() / 1000.0); });
  set_own_timer(true);
}

// The application object may already be gone at this point, hence the test.
button_presentation::~button_presentation() {
  if (qApp) qApp->removeEventFilter(this);
}

void button_presentation::set_own_timer(bool on) {
  if (on) {
    // Restarting the clock together with the timer keeps the time spent stopped out of the first
    // measured step.
    clock_.start();
    timer_.start(OWN_TIMER_MS);
  } else {
    timer_.stop();
  }
}

QString button_presentation::icon_key_for(const QString& label) {
  // Fallback results are cached too, so the periodic refresh costs one lookup per label instead of
  // a scan over all patterns.
  static QHash<QString, QString> cache;
  QString cut = shown_text(label).toLower();
  // Cutting the hint keeps its text out of the word search and lets "Save [Alt+S]" and "Save"
  // share one cache entry.
  const qsizetype hint = cut.indexOf(QStringLiteral(" [alt+"));
  if (hint >= 0) cut.truncate(hint);
  const auto hit = cache.constFind(cut);
  if (hit != cache.constEnd()) return hit.value();

  QString key = FALLBACK_ICON;
  const QString trimmed = cut.trimmed();
  for (const word_test& t : word_tests()) {
    const bool found = t.lone_sign ? trimmed == t.word : t.pattern.match(cut).hasMatch();
    if (found) {
      key = t.group;
      break;
    }
  }
  cache.insert(cut, key);
  return key;
}

bool button_presentation::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded: {
      // The child may be only partly constructed here, so nothing beyond its widget flag is asked;
      // the casts wait until decorate().
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child && child->isWidgetType()) schedule(child);
      break;
    }
    case QEvent::Show:
      // Windows without a parent never arrive as added children.
      if (watched->isWidgetType() && !watched->parent()) schedule(watched);
      break;
    default:
      break;
  }
  // The filter only observes: returning true would swallow the event for the whole application.
  return false;
}

void button_presentation::schedule(QObject* element) {
  // Only a weak reference: an element added now may still be under construction.
  pending_ << QPointer<QObject>(element);
  // One flush serves all elements added before it runs, so a dialog with thirty buttons queues a
  // single call.
  if (flush_queued_) return;
  flush_queued_ = true;
  ui_frame_access::defer(this, [this] { flush_pending(); });
}

void button_presentation::schedule_tree(QWidget* root) {
  schedule(root);
  for (QWidget* w : ui_element_kinds::widgets_under(root)) schedule(w);
}

void button_presentation::flush_pending() {
  flush_queued_ = false;
  // The flag is cleared and the list taken out before decorating, so elements added meanwhile form
  // a new batch with a flush of their own and the list being walked does not change.
  const QList<QPointer<QObject>> batch = std::exchange(pending_, {});
  for (const QPointer<QObject>& w : batch)
    if (w) decorate(w.data());
}

void button_presentation::decorate(QObject* element) {
  auto* w = qobject_cast<QWidget*>(element);
  if (!w) return;
  auto* button = qobject_cast<QAbstractButton*>(w);
  const bool dialog = ui_dialog_access::is_modal_dialog(w);
  const bool menu = ui_element_kinds::is_popup_menu(w);
  if (!button && !dialog && !menu) return;

  // The mark keeps tracked_ free of duplicates however often an element is scheduled. Tracking
  // comes before the finer checks, so a button skipped now is looked at again once its label
  // changes.
  if (!marks::has(w, marks::PRESENTATION_TRACKED)) {
    marks::set(w, marks::PRESENTATION_TRACKED, true);
    tracked_ << QPointer<QObject>(w);
  }
  if (dialog) decorate_dialog(w);
  if (button) decorate_button(button);
  if (menu) decorate_menu(w);
}

void button_presentation::decorate_dialog(QWidget* dialog) {
  if (marks::has(dialog, marks::MENU_NAVIGATION)) return;
  if (ui_dialog_access::own_buttons(dialog).size() != 1) return;  // none, or a confirmation
  QAbstractButton* ok = ui_dialog_access::ok_button(dialog);
  if (!ok) return;
  const QString label = shown_text(marks::text(ok, marks::ACCESS_BASE_LABEL, ok->text())).toLower();
  if (!is_back_to_game_label(label)) return;
  const QString back = QStringLiteral("Back to game");
  if (ok->text() != back) ok->setText(back);
  // Both label marks follow the new text, so the stored label does not bring back the old wording.
  // "back to game" is no back label itself, which ends later passes early.
  marks::set(ok, marks::ACCESS_BASE_LABEL, back);
  marks::set(ok, marks::ACCESS_LAST_LABEL, back);
}

void button_presentation::decorate_button(QAbstractButton* button) {
  if (!ui_element_kinds::is_push_button_kind(button) || ui_element_kinds::is_check_like(button)) return;
  if (marks::has(button, marks::PORTRAIT_BUTTON) || marks::has(button, marks::ICON_ONLY)) return;
  if (shown_text(button->text()) == QStringLiteral("Close")) button->setText(QStringLiteral("Back to game"));
  // An icon without the mark was set by someone else and stays; one with the mark was chosen here
  // and may be replaced when the label changes.
  if (!button->icon().isNull() && !marks::has(button, marks::SEMANTIC_ICON)) return;  // its own icon
  if (opens_with_pictogram(shown_text(button->text()))) {
    // Its own pictogram is the picture; an icon chosen earlier (for another label) goes.
    if (marks::has(button, marks::SEMANTIC_ICON)) {
      button->setIcon(QIcon());
      marks::remove(button, marks::SEMANTIC_ICON);
    }
    return;
  }

  const QString key = icon_key_for(button->text());
  const QIcon chosen = icon(key);
  // Copies of one icon share a cache key, so an unchanged button is not set again on every
  // refresh.
  if (button->icon().cacheKey() != chosen.cacheKey()) button->setIcon(chosen);
  marks::set(button, marks::SEMANTIC_ICON, key);
  const QSize size(ICON_WIDTH, ICON_WIDTH);
  if (button->iconSize() != size) button->setIconSize(size);
}

void button_presentation::decorate_menu(QWidget* menu) {
  for (QAction* action : static_cast<QMenu*>(menu)->actions()) {
    // Unlike buttons, menu items carry no mark, so an icon given once is kept even if the item's
    // text changes.
    if (action->isSeparator() || !action->icon().isNull()) continue;
    action->setIcon(icon_for(action->text()));
  }
}

void button_presentation::refresh() {
  QList<QPointer<QObject>> alive;
  alive.reserve(tracked_.size());
  for (const QPointer<QObject>& p : tracked_)
    if (p) alive << p;
  tracked_ = alive;
  for (const QPointer<QObject>& p : alive)
    if (p) decorate(p.data());
}

void button_presentation::process(double delta_s) {
  // Zero and negative steps add nothing. With steps of 0.15 s the third reaches 0.45 and
  // refreshes; the surplus is dropped, so one long step causes a single refresh.
  if (delta_s > 0.0) accumulator_s_ += delta_s;
  if (accumulator_s_ < REFRESH_S) return;
  accumulator_s_ = 0.0;
  refresh();
}

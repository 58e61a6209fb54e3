/*
 * Shows the chat's saved conversations as rows that open or delete them, newest first. The chat
 * dialog owns the conversations and their metadata; this class reads them and passes clicks back
 * to it. Opening the window rebuilds the rows from the current data, shows the dialog, then fits
 * it again one frame later. The rows are a snapshot, so a change to the conversations appears here
 * after refresh_history_rows() has run.
 */
#include "professionals/chat_history_window.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/panel_kit.h"
#include "app/world_app.h"
#include "engine/core/text_format.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/scroll_column.h"
#include "engine/ui/tooltip_text.h"
#include "engine/ui/ui_marks.h"
#include "professionals/conversation_history.h"
#include "professionals/professional_ai_client.h"
#include "professionals/visitor_dialog.h"
#include "world/character_identities.h"

const QString chat_history_window::TITLE = QStringLiteral("Conversation history");
const QString chat_history_window::NOTICE =
    QStringLiteral("Saved on this device. Delete removes the selected local conversation.");
const QString chat_history_window::EMPTY =
    QStringLiteral("No saved conversations yet. Ask a professional a question to begin.");
const QString chat_history_window::UNAVAILABLE =
    QStringLiteral("That professional is not available in this world right now.");

namespace {

constexpr int OPEN_MIN_WIDTH = 100;
constexpr int OPEN_MIN_HEIGHT = 64;
constexpr int DELETE_MIN_WIDTH = 78;
constexpr int DELETE_MIN_HEIGHT = 48;

// Decides whether a thread is worth listing: one holding only assistant messages, such as a
// greeting, or no messages at all, gives false.
bool has_question(const QVariantList& messages) {
  for (const QVariant& m : messages)
    if (m.toMap().value(QStringLiteral("role")).toString() == QLatin1String("user")) return true;
  return false;
}

}  // namespace

// The dialog's parent is the app window, while this object's parent is the chat, so the two
// lifetimes are separate and the destructor has to delete the dialog itself.
chat_history_window::chat_history_window(visitor_dialog& chat) : QObject(&chat), chat_(chat) {
  world_app& app = chat.app;
  history_dialog = new modal_dialog(&app, TITLE);
  history_dialog->setObjectName(QStringLiteral("ConversationHistory"));
  history_dialog->ok_button()->setText(QStringLiteral("Back"));

  auto* scroll = new scroll_column(10, history_dialog->content());
  scroll->setMinimumSize(240, 100);
  QVBoxLayout* column = scroll->column_layout();
  column->setAlignment(Qt::AlignTop);
  history_notice = app.text(NOTICE, 16, scroll->column());
  history_notice->setObjectName(QStringLiteral("HistoryNotice"));
  history_notice->setWordWrap(true);
  column->addWidget(history_notice);
  history_new_button = app.button(QStringLiteral("New conversation"), [this] {
    // Checked again at the click, because the button's enabled state dates from the last refresh
    // and the client may have become busy since.
    if (!chat_.visitor || !chat_.ai_client || chat_.ai_client->busy()) return;
    chat_.clear_conversation();
    history_dialog->hide_dialog();
  }, scroll->column());
  history_new_button->setObjectName(QStringLiteral("HistoryNewConversation"));
  history_new_button->setMinimumHeight(std::max(48, app.button_height()));
  column->addWidget(history_new_button);
  history_rows = new QWidget(scroll->column());
  history_rows->setObjectName(QStringLiteral("HistoryRows"));
  rows_ = new QVBoxLayout(history_rows);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(8);
  column->addWidget(history_rows);
  history_dialog->content_layout()->addWidget(scroll, 1);
  app.apply_size_conventions(history_dialog);
}

chat_history_window::~chat_history_window() { delete history_dialog.data(); }

// Leaves 40 pixels of the area's width and 90 of its height free, within the maximum size. An area
// of 300 by 400 allows at most 260 by 310; one smaller than the margins still gives at least 1 by
// 1, never a negative size.
QSize chat_history_window::fitted_size(const QSize& area) {
  return {std::max(1, std::min(MAX_WIDTH, area.width() - 40)),
          std::max(1, std::min(MAX_HEIGHT, area.height() - 90))};
}

// Also prepares the store: ensure_thread() runs for each listed key before the sort reads its
// metadata, so a call can change `store`.
QStringList chat_history_window::history_keys(const QVariantMap& threads,
                                              conversation_history& store) {
  QStringList keys;
  for (auto it = threads.cbegin(); it != threads.cend(); ++it) {
    if (!has_question(it.value().toList())) continue;
    store.ensure_thread(it.key());
    keys << it.key();
  }
  const auto updated = [&store](const QString& key) {
    // A missing or non-numeric time reads as 0, which places that thread after those with a
    // positive time.
    return store.metadata.value(key).toMap().value(QStringLiteral("updated")).toDouble();
  };
  // Threads with equal times keep the order of the map, which is sorted by key, so rows do not
  // swap places between refreshes.
  std::stable_sort(keys.begin(), keys.end(),
                   [&](const QString& a, const QString& b) { return updated(a) > updated(b); });
  return keys;
}

// Uses the first user message, the question that opened the conversation, and falls back to a
// fixed word when there is none.
QString chat_history_window::preview_of(const QVariantList& messages) {
  for (const QVariant& item : messages) {
    const QVariantMap m = item.toMap();
    if (m.value(QStringLiteral("role")).toString() != QLatin1String("user")) continue;
    // Redacted before the line breaks are replaced and the text is cut, so the credential search
    // sees the message as it was stored.
    QString text = conversation_history::redact(m.value(QStringLiteral("content")).toString());
    // Keeps the preview on one line of the button; a "\r\n" pair becomes two spaces.
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text_format::left(text, PREVIEW_LIMIT);
  }
  return QStringLiteral("Conversation");
}

void chat_history_window::show_history() {
  // Filled before the popup so that the dialog opens with current rows.
  refresh_history_rows();
  history_dialog->popup_centered(fitted_size(chat_.app.size()));
  // The dialog may have been closed by the time this runs; fit_history_to_screen() then returns at
  // once.
  chat_.after_frames(1, [this] { fit_history_to_screen(); });
}

void chat_history_window::fit_history_to_screen() {
  if (!history_dialog || !history_dialog->isVisible()) return;
  const QSize area = chat_.app.size();
  const QSize size = fitted_size(area);
  history_dialog->resize(size);
  // Centres the dialog: a width of 600 in an area of 1000 gives x = 200.
  history_dialog->move((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
}

void chat_history_window::refresh_history_rows() {
  // takeAt() hands over the layout item, but deleting the item does not delete its widget, so the
  // two are released separately.
  while (QLayoutItem* item = rows_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Hidden at once because deleteLater() waits for the event loop. The delay matters when a
      // rebuild is started by a button in one of these rows: that button must outlive its own
      // click handler.
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  world_app& app = chat_.app;
  // A store error takes the place of the usual notice until a later refresh finds it cleared.
  history_notice->setText(chat_.history.error.isEmpty() ? NOTICE : chat_.history.error);
  const QStringList keys = history_keys(chat_.conversations, chat_.history);
  // No early return here: the row loop has nothing to do, but the "New conversation" button below
  // still needs its state set.
  if (keys.isEmpty()) {
    QLabel* empty = app.text(EMPTY, 16, history_rows);
    empty->setWordWrap(true);
    rows_->addWidget(empty);
  }
  // Each line of the open button is cut to what its width shows.
  const int text_width = std::max(
      60, fitted_size(app.size()).width() - DELETE_MIN_WIDTH - 120);
  for (const QString& key : keys) {
    const QVariantMap meta = chat_.history.metadata.value(key).toMap();
    QString owner = meta.value(QStringLiteral("owner")).toString();
    // Without a stored owner the part of the key before its first colon is shown, or the whole key
    // if it has no colon.
    if (owner.isEmpty()) owner = key.section(QLatin1Char(':'), 0, 0);
    QString field = meta.value(QStringLiteral("field")).toString();
    // Only an absent field falls back to "scientist"; a field stored as empty stays empty.
    if (!meta.contains(QStringLiteral("field"))) field = QStringLiteral("scientist");
    const QString title =
        character_identities::profession(field).value(QStringLiteral("title")).toString();
    const QString preview = preview_of(chat_.conversations.value(key).toList());

    auto* row = new QWidget(history_rows);
    // Tags the row with its thread key, so a row can be matched to its conversation without
    // reading the button's text.
    ui_marks::set(row, QString::fromLatin1(KEY_MARK), key);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // The key is captured by value, as the loop's reference and the list behind it are gone by the
    // time of the click.
    auto* open = app.button(QString(), [this, key] { chat_.open_history_conversation(key); }, row);
    // Measures with the button's own font, so the cut matches what is drawn. A fitted dialog 500
    // pixels wide leaves 500 - 78 - 120 = 302 for each line.
    const QFontMetrics metrics(open->font());
    // The two lines are shortened separately, so a long owner and title cannot use up the
    // preview's room.
    open->setText(panel_kit::literal(
        metrics.elidedText(owner + QStringLiteral(" · ") + title, Qt::ElideRight, text_width) +
        QLatin1Char('\n') + metrics.elidedText(preview, Qt::ElideRight, text_width)));
    open->setToolTip(tooltip_text::plain(preview));
    open->setMinimumSize(OPEN_MIN_WIDTH, std::max(OPEN_MIN_HEIGHT, app.button_height()));
    open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    open->setStyleSheet(QStringLiteral("text-align: left;"));
    line->addWidget(open, 1);
    auto* remove = app.button(QStringLiteral("Delete"), [this, key] { chat_.delete_conversation(key); },
                              row);
    remove->setIcon(world_app::packaged_icon(QStringLiteral("assets/ui/reset.svg")));
    remove->setToolTip(QStringLiteral("Delete this saved conversation"));
    remove->setMinimumSize(DELETE_MIN_WIDTH, std::max(DELETE_MIN_HEIGHT, app.button_height()));
    line->addWidget(remove);
    rows_->addWidget(row);
  }
  // Starting afresh needs an idle client and a current visitor, the same conditions the click
  // handler tests. With no client the button keeps its earlier state, and the handler ignores the
  // click.
  if (chat_.ai_client)
    history_new_button->setEnabled(!chat_.ai_client->busy() && chat_.visitor);
}

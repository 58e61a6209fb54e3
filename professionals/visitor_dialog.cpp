/*
 * Runs the chat in which the player talks to a campus character, answered either from built-in
 * knowledge or by an AI client. start() builds the controls and talk_to() binds a character and a
 * thread key; answer() then puts the question in that thread and hands it to the offline answers
 * or to the client, whose signals return through ai_answer_received() and ai_request_failed().
 * Threads sit in one map from key to message list, and current_key picks the one on screen, so a
 * late reply goes to the thread it was asked in. A request stays in a table under its id until it
 * is answered, which is what makes a retry possible.
 */
#include "professionals/visitor_dialog.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/flow_layout.h"
#include "app/session_autosave.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "engine/core/random_id.h"
#include "engine/ui/scroll_column.h"
#include "engine/ui/ui_marks.h"
#include "professionals/campus_visitor_directory.h"
#include "professionals/chat_account_panel.h"
#include "professionals/chat_credit_display.h"
#include "professionals/chat_history_window.h"
#include "professionals/chat_transcript.h"
#include "professionals/local_professional_knowledge.h"
#include "professionals/professional_ai_client.h"
#include "world/campus_walker.h"
#include "world/player_body.h"
#include "world/world_view.h"

const QString visitor_dialog::TITLE = QStringLiteral("Talk to a professional");
const QString visitor_dialog::ACCOUNT_TITLE = QStringLiteral("AI account");
const QString visitor_dialog::FIRST_STATUS = QStringLiteral(
    "Offline: this character answers from built-in knowledge about their profession. AI: uses "
    "your QUORVANE account credits.");
const QString visitor_dialog::OFFLINE_STATUS = QStringLiteral(
    "Offline professional guide · no credits used. Built-in lessons and specialist handovers.");
const QString visitor_dialog::THINKING_STATUS =
    QStringLiteral("Thinking… AI uses your QUORVANE credits.");
const QString visitor_dialog::BUSY_STATUS =
    QStringLiteral("An AI answer is still arriving. Please wait.");
const QString visitor_dialog::RETRYING_STATUS =
    QStringLiteral("Retrying the same request · duplicate debits are prevented by QUORVANE.");
const QString visitor_dialog::RECONNECT_TO_RETRY = QStringLiteral("Reconnect to retry.");
const QString visitor_dialog::WRONG_ACCESS_STATUS =
    QStringLiteral("Reconnect the original AI access mode before retrying this request.");
// Entry 0 is the heading of the box, not a question. The handler in build() returns to it after a
// pick and sends an entry just when its index is above 0, so new questions belong after it.
const QStringList visitor_dialog::QUICK_QUESTIONS = {
    QStringLiteral("Quick question…"),       QStringLiteral("Tell me about your profession"),
    QStringLiteral("Where are you going?"),  QStringLiteral("Mountain and plants"),
    QStringLiteral("Rooftop and galaxies"),  QStringLiteral("Inside the museum")};

namespace {

const QString PAGES_NOT_AVAILABLE =
    QStringLiteral("Opening the maker's pages is not available in this build yet.");
const QString RESTORED_FEEDBACK = QStringLiteral(
    "Your game and chat were restored. Reconnect your Quorvane API key to continue with AI; keys "
    "are not saved on this device.");
const QString RESTORED_WITH_REQUESTS = QStringLiteral(
    "Reconnect your account before retrying an interrupted AI question. Retry keeps the same "
    "request ID.");
const QString RESTORED_WITHOUT_REQUESTS =
    QStringLiteral("Game and chat restored. Reconnect your account to use AI.");
const QString BUY_TOOLTIP = QStringLiteral(
    "Buy credits for the same Quorvane account. Credits become available after payment "
    "verification; return to the game or refresh your balance.");

constexpr int BODY_SPACING = 10;
// A view this close to the bottom, in pixels, still counts as being at the end. With a maximum of
// 500, a value of 476 follows new text and 475 stays where it is.
constexpr int SCROLL_END_SLACK = 24;

// The result is null for an object that is no conversation partner, so callers test it before use.
conversation_partner* partner(QObject* o) { return offline_answers::partner_of(o); }

}  // namespace

// The controls do not exist yet after construction: start() has to run before talk_to() or another
// method that uses them.
visitor_dialog::visitor_dialog(world_app& host) : modal_dialog(&host, TITLE), app(host) {
  setObjectName(QString::fromLatin1(NODE_NAME));
}

visitor_dialog::~visitor_dialog() {
  // Nothing of the half-destroyed dialog may hear the controller's events any more.
  app.removeEventFilter(this);
  // The history window was built with a reference to this dialog, so it goes while the dialog's
  // members are still alive.
  delete history_window;
  history_window = nullptr;
  // Leaving: the professional stops talking. The client goes first, quietly.
  if (ai_client) {
    // Cut before the delete, so that a signal emitted during the client's teardown cannot reach
    // slots that use ai_client and the labels.
    ai_client->disconnect(this);
    delete ai_client;
    ai_client = nullptr;
  }
  // Null if start() never ran.
  if (offline_) offline_->end_conversation();
}

QString visitor_dialog::format_reply(const QString& value) { return chat_transcript::format_reply(value); }

QString visitor_dialog::redact_key(const QString& value) { return offline_answers::redact_key(value); }

// Appends 12 random bytes as 24 hex digits, so "Ada:botanist" becomes "Ada:botanist:" plus 24
// digits. The name stays the first section, which the speaker fallbacks in ai_answer_received()
// and open_history_conversation() cut out again.
QString visitor_dialog::new_thread_key(const QString& base) {
  return base + QLatin1Char(':') + QString::fromLatin1(random_id::bytes(12).toHex());
}

// The cast yields null both for a null actor and for one that is no partner, and the key is then a
// null string.
QString visitor_dialog::base_key_of(const QObject* actor) {
  const auto* p = dynamic_cast<const conversation_partner*>(actor);
  return p ? p->partner_name() + QLatin1Char(':') + p->partner_profession_id() : QString();
}

// Leaves 24 pixels of width and 64 of height around the dialog, up to the maximum size. An area of
// 400 by 500 gives 376 by 436 if the maxima are larger; the lower bound of 1 keeps a tiny area
// from giving a zero or negative size.
QSize visitor_dialog::fitted_size(const QSize& area) {
  return {std::max(1, std::min(MAX_WIDTH, area.width() - 24)),
          std::max(1, std::min(MAX_HEIGHT, area.height() - 64))};
}

bool visitor_dialog::short_screen() const { return app.height() < SHORT_SCREEN; }

void visitor_dialog::after_frames(int frames, std::function<void()> work) {
  if (frame_loop* loop = app.loop()) {
    loop->deferred().call_after(frames, this, std::move(work));
    return;
  }
  // No frame loop (a bare test): each event-loop turn stands for a frame.
  QTimer::singleShot(0, this, [this, frames, work = std::move(work)]() mutable {
    // Counts down one per turn: 3 passes through 2 and 1 and runs the work on the third turn. Zero
    // or less still waits for one turn, so the work never runs inside the caller.
    if (frames <= 1)
      work();
    else
      after_frames(frames - 1, std::move(work));
  });
}

// ---------------------------------------------------------------------------------------------
// Building

void visitor_dialog::start() {
  // A second call does nothing, so the controls are built and their signals connected once.
  if (started_) return;
  // Set this early because set_ai_client() below refreshes the controls, and those refreshes
  // return at once while the flag is false.
  started_ = true;
  // Copied once. build() and talk_to() go by this copy, so the touch handling chosen for the
  // controls does not change later.
  mobile_mode = app.mobile_ui;
  // Test mode switches the stored history off, and delete_conversation() then leaves the session
  // autosave alone too.
  history_enabled = !launch_options::current().test_mode;
  directory_ = std::make_unique<campus_visitor_directory>();
  offline_ = std::make_unique<offline_answers>(*this, *directory_);
  build();
  set_title(TITLE);
  setMinimumSize(280, 240);
  // A client may have been set before start(); it is kept, and a default one is made just when
  // there is none.
  if (!ai_client)
    set_ai_client(new professional_ai_client(this));
  else
    connect_client();
  ok_button()->setText(QStringLiteral("Goodbye · Esc"));
  // Inside the Account dialog's back chain the confirm button only shows as "Back": the close
  // control always closes the chat.
  QToolButton* close = show_close_control(world_app::packaged_icon(world_app::CLOSE_ICON_PATH));
  close->setMinimumSize(app.button_height(), app.button_height());
  connect(this, &modal_dialog::confirmed, this, &visitor_dialog::end_conversation);
  connect(this, &modal_dialog::cancelled, this, &visitor_dialog::end_conversation);
  connect(this, &modal_dialog::about_to_popup, this, [this] { after_frames(1, [this] { fit_to_screen(); }); });
  // Both filters go in after build(), because their handler reaches into the transcript, the
  // status line and the account panel.
  app.installEventFilter(this);
  account_panel->installEventFilter(this);

  // The switch is set before the load, so that load_threads() already runs under it.
  history.enabled = history_enabled;
  conversations = history.load_threads();
  history_window = new chat_history_window(*this);
  app.apply_size_conventions(this);
  update_controls();
  refresh_credit_display();
  adapt_layout();
}

void visitor_dialog::build() {
  QVBoxLayout* box = content_layout();
  box->setSpacing(8);

  // Toolbar.
  toolbar_ = new QWidget(content());
  QWidget* toolbar = toolbar_;
  toolbar->setObjectName(QStringLiteral("ChatToolbar"));
  auto* flow = new flow_layout(toolbar, 8);
  toolbar_flow_ = flow;
  // eventFilter() answers the toolbar's resize events by setting the minimum height that the
  // wrapped rows need.
  toolbar->installEventFilter(this);
  mode_choice = new QComboBox(toolbar);
  mode_choice->setObjectName(QStringLiteral("ModeChoice"));
  mode_choice->addItems({QStringLiteral("Offline · free"), QStringLiteral("AI · credits")});
  mode_choice->setMinimumHeight(app.button_height());
  QFont choice_font = mode_choice->font();
  choice_font.setPixelSize(app.text_size(world_app::MIN_TEXT_SIZE));
  mode_choice->setFont(choice_font);
  mode_choice->setMinimumWidth(180);
  mode_choice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  flow->addWidget(mode_choice);
  account_button = app.button(QStringLiteral("AI account"), [this] {
    // isHidden() reads the panel's own flag, whereas isVisible() would also be false whenever the
    // dialog itself is closed.
    const bool show = account_panel->isHidden();
    set_account_panel_visible(show);
    // The panel is the first item of the scrolled body, so a view left at the latest message would
    // not show it.
    if (show) body_scroll->verticalScrollBar()->setValue(0);
  }, toolbar);
  flow->addWidget(account_button);
  history_button = app.button(QStringLiteral("History"), [this] { show_history(); }, toolbar);
  flow->addWidget(history_button);
  buy_button = app.button(QStringLiteral("Buy credits"),
                          [this] { request_page(QStringLiteral("/ai-credits/checkout")); }, toolbar);
  buy_button->setToolTip(BUY_TOOLTIP);
  // refresh_credit_display() shows it together with the controls for a paid account.
  buy_button->hide();
  flow->addWidget(buy_button);
  box->addWidget(toolbar);

  credit_label = app.text(QStringLiteral("QUORVANE credits: not connected"), 16, content());
  credit_label->setObjectName(QStringLiteral("CreditLabel"));
  credit_label->setWordWrap(true);
  box->addWidget(credit_label);
  credit_usage_label = app.text(QString(), 16, content());
  credit_usage_label->setObjectName(QStringLiteral("CreditUsage"));
  credit_usage_label->setWordWrap(true);
  credit_usage_label->setStyleSheet(QStringLiteral("color: #63e4ff;"));
  credit_usage_label->hide();
  box->addWidget(credit_usage_label);
  allowance_label = app.text(
      QStringLiteral("Select AI for 5,000 free online credits. No account or API key required."),
      14, content());
  allowance_label->setObjectName(QStringLiteral("AllowanceLabel"));
  allowance_label->setWordWrap(true);
  box->addWidget(allowance_label);

  // Body: the account panel and the transcript, scrolled together.
  auto* scroll = new scroll_column(BODY_SPACING, content());
  body_scroll = scroll;
  body_scroll->setObjectName(QStringLiteral("ChatBody"));
  body_scroll->setMinimumHeight(90);
  body_scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  QWidget* body = scroll->column();
  QVBoxLayout* column = scroll->column_layout();
  account_panel = new chat_account_panel(app, body);
  column->addWidget(account_panel);
  transcript = new QLabel(body);
  transcript->setObjectName(QStringLiteral("Transcript"));
  // Questions and replies are shown as typed. With automatic format detection, text that looks
  // like HTML would be rendered as markup.
  transcript->setTextFormat(Qt::PlainText);
  transcript->setWordWrap(true);
  transcript->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  transcript->setMinimumHeight(200);
  transcript->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Selecting text and dragging to scroll are the same gesture on a touch screen, so mobile mode
  // gives up the selection.
  if (mobile_mode)
    transcript->setAttribute(Qt::WA_TransparentForMouseEvents);  // drags reach the scroll area
  else
    transcript->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(transcript, 1);
  box->addWidget(body_scroll, 1);

  quick_topics = new QComboBox(content());
  quick_topics->setObjectName(QStringLiteral("QuickTopics"));
  quick_topics->addItems(QUICK_QUESTIONS);
  quick_topics->setMinimumHeight(app.button_height());
  quick_topics->setFont(choice_font);
  box->addWidget(quick_topics);

  auto* compose = new QHBoxLayout();
  question = new QLineEdit(content());
  question->setObjectName(QStringLiteral("Question"));
  // The field also cuts text set from code, such as a restored draft. Quick topics go straight to
  // answer() and do not pass through this limit.
  question->setMaxLength(QUESTION_LIMIT);
  question->setPlaceholderText(QStringLiteral("Ask this professional…"));
  question->setMinimumHeight(std::max(48, app.button_height()));
  QFont field_font = question->font();
  field_font.setPixelSize(app.text_size(world_app::MIN_TEXT_SIZE));
  question->setFont(field_font);
  compose->addWidget(question, 1);
  send_button = app.button(QStringLiteral("Send"), [this] { answer(question->text()); }, content());
  send_button->setObjectName(QStringLiteral("Send"));
  send_button->setMinimumSize(64, std::max(48, app.button_height()));
  compose->addWidget(send_button);
  jump_button = app.button(QStringLiteral("↓"), [this] { scroll_latest(); }, content());
  jump_button->setObjectName(QStringLiteral("JumpToLatest"));
  ui_marks::set(jump_button, QString::fromLatin1(ui_marks::ICON_ONLY), true);
  QFont arrow = jump_button->font();
  arrow.setPixelSize(24);
  jump_button->setFont(arrow);
  jump_button->setToolTip(QStringLiteral("Jump to the latest message"));
  jump_button->setMinimumSize(48, std::max(48, app.button_height()));
  compose->addWidget(jump_button);
  box->addLayout(compose);

  // The status line shares the bottom row with the dialog's own button.
  status = app.text(QString(), 16, this);
  status->setObjectName(QStringLiteral("ChatStatus"));
  status->setWordWrap(true);
  status->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  add_leading_widget(status);
  set_status(FIRST_STATUS);

  auto* actions = new QVBoxLayout();
  retry_button = app.button(QStringLiteral("Retry same request"), [this] { retry_answer(); }, content());
  retry_button->setObjectName(QStringLiteral("RetrySameRequest"));
  // update_controls() brings it up once a failed request of the shown thread can be sent again.
  retry_button->hide();
  actions->addWidget(retry_button);
  new_chat_button =
      app.button(QStringLiteral("New conversation"), [this] { clear_conversation(); }, content());
  new_chat_button->setObjectName(QStringLiteral("NewConversation"));
  actions->addWidget(new_chat_button);
  box->addLayout(actions);

  // The controls' actions.
  connect(mode_choice, &QComboBox::activated, this, [this](int index) {
    // Choosing AI without a connection asks for the free access. account_changed() later sets the
    // box to match the outcome, so a failed attempt ends in offline mode.
    if (index == MODE_AI && ai_client && !ai_client->connected()) ai_client->connect_free();
    update_controls();
  });
  connect(quick_topics, &QComboBox::activated, this, [this](int index) {
    const QString text = quick_topics->itemText(index);
    // Going back to the heading from code does not emit activated, so this handler is not entered
    // again.
    quick_topics->setCurrentIndex(0);
    if (index > 0) answer(text);
  });
  connect(question, &QLineEdit::returnPressed, this, [this] { answer(question->text()); });
  // The handlers look up ai_client at the moment of the click, so they reach the new client after
  // set_ai_client() has swapped it.
  connect(account_panel->connect_free_button, &QPushButton::clicked, this, [this] {
    if (ai_client) ai_client->connect_free();
  });
  connect(account_panel->connect_button, &QPushButton::clicked, this, &visitor_dialog::connect_account);
  connect(account_panel->disconnect_button, &QPushButton::clicked, this, [this] {
    if (ai_client) ai_client->disconnect_account();
  });
  connect(account_panel->refresh_button, &QPushButton::clicked, this, [this] {
    if (ai_client) ai_client->refresh_balance();
  });
  connect(account_panel->get_key_button, &QPushButton::clicked, this,
          [this] { request_page(QStringLiteral("/ai_access_keys")); });
  connect(account_panel->credits_button, &QPushButton::clicked, this,
          [this] { request_page(QStringLiteral("/ai-credits/checkout")); });

  if (mobile_mode) {
    // A scroll bar a finger can hold.
    body_scroll->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: 28px; background: #040d20; border: none; margin: 0px; }"
        "QScrollBar::handle:vertical { background: #31516d; border-radius: 8px;"
        " min-height: 48px; margin: 24px 3px 24px 3px; }"
        "QScrollBar::handle:vertical:hover { background: #476782; }"
        "QScrollBar::handle:vertical:pressed { background: #63e4ff; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
  }
}

// Takes ownership by making the client a child of the dialog. Null is accepted and leaves the
// dialog without a client; answer(), retry_answer() and update_controls() then return early.
void visitor_dialog::set_ai_client(professional_ai_client* client) {
  // Passing the current client again must not reach the code below, which would schedule the one
  // in use for deletion.
  if (client == ai_client) return;
  if (ai_client) {
    ai_client->disconnect(this);
    // Deletion waits for the event loop, so a swap made from within one of the old client's
    // signals does not destroy the object that is still emitting.
    ai_client->deleteLater();
  }
  ai_client = client;
  if (ai_client) {
    ai_client->setParent(this);
    connect_client();
  }
  // Before start() there are no controls to refresh; start() does it at its end.
  if (started_) {
    update_controls();
    refresh_credit_display();
  }
}

void visitor_dialog::connect_client() {
  // The unique flag makes a repeated call harmless: start() connects again a client that
  // set_ai_client() already connected, and without the flag each reply would then arrive twice.
  connect(ai_client, &professional_ai_client::answer_received, this,
          &visitor_dialog::ai_answer_received, Qt::UniqueConnection);
  connect(ai_client, &professional_ai_client::request_failed, this,
          &visitor_dialog::ai_request_failed, Qt::UniqueConnection);
  connect(ai_client, &professional_ai_client::connection_changed, this,
          &visitor_dialog::account_changed, Qt::UniqueConnection);
  connect(ai_client, &professional_ai_client::credits_changed, this,
          &visitor_dialog::refresh_credit_display, Qt::UniqueConnection);
  connect(ai_client, &professional_ai_client::allowance_changed, this,
          &visitor_dialog::refresh_credit_display, Qt::UniqueConnection);
}

bool visitor_dialog::eventFilter(QObject* watched, QEvent* event) {
  // These two events report a change of the panel's own flag even while the dialog is hidden,
  // which plain Show and Hide do not. The status line gives way to the open panel, which has its
  // own feedback label.
  if (watched == account_panel &&
      (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
    status->setVisible(account_panel->isHidden());
    adapt_layout();
  } else if (watched == toolbar_ && event->type() == QEvent::Resize) {
    // The flowing toolbar is as tall as its rows need at this width.
    const int needed = toolbar_flow_->heightForWidth(toolbar_->width());
    // Setting the height causes another resize event. The comparison ends that chain, since the
    // second event finds the height already equal.
    if (needed > 0 && toolbar_->minimumHeight() != needed) toolbar_->setMinimumHeight(needed);
  } else if (watched == &app && event->type() == QEvent::Resize) {
    adapt_layout();
    if (history_window) history_window->fit_history_to_screen();
  }
  return modal_dialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Layout

void visitor_dialog::adapt_layout() {
  if (!started_) return;
  const bool tight = short_screen();
  // On a short screen the transcript may shrink to 90 pixels, and the quick topics and the new
  // conversation button go, so that the question line keeps its room.
  transcript->setMinimumHeight(tight ? 90 : 160);
  quick_topics->setVisible(!tight);
  new_chat_button->setVisible(!tight);
  // On a short screen the allowance text shows just while the account panel is open, where the
  // free access is chosen.
  allowance_label->setVisible(!tight || !account_panel->isHidden());
  if (isVisible()) after_frames(1, [this] { fit_to_screen(); });
}

void visitor_dialog::fit_to_screen() {
  if (!started_) return;
  // The target size is worked out once for the three passes. They take six frames in all, two for
  // each.
  fit_pass(3, fitted_size(app.size()));
}

// Repeats the resize because wrapped labels and the flowing toolbar can change their needed height
// after a new width, which moves the dialog's real size away from the target. The app's size is
// read afresh in each pass, so a window that shrinks meanwhile still bounds the dialog.
void visitor_dialog::fit_pass(int remaining, QSize target) {
  if (remaining <= 0) return;
  after_frames(2, [this, remaining, target] {
    // A dialog closed during the wait ends the chain; the next popup starts a new one.
    if (!isVisible()) return;
    const QSize area = app.size();
    resize(target.boundedTo(area));
    // Centred with the size that resize() really gave, which a minimum size may have raised. In an
    // area of 800 by 600, a dialog of 700 by 500 lands at 50, 50.
    move((area.width() - width()) / 2, (area.height() - height()) / 2);
    fit_pass(remaining - 1, target);
  });
}

void visitor_dialog::scroll_latest() {
  // The wait lets the layout take in new text first. Read at once, the maximum would still be that
  // of the old text and the view would stop short of the last message.
  after_frames(2, [this] {
    QScrollBar* bar = body_scroll->verticalScrollBar();
    bar->setValue(bar->maximum());
  });
}

void visitor_dialog::scroll_to(QWidget* widget) {
  // The guarded pointer turns null if the widget is deleted during the wait.
  after_frames(1, [this, widget = QPointer<QWidget>(widget)] {
    if (widget) body_scroll->ensureWidgetVisible(widget);
  });
}

void visitor_dialog::restore_scroll(int value) {
  // Four frames, twice the wait of scroll_latest(), so that in a restore the saved position is
  // applied after the jump to the end that talk_to() has queued. Shortening it would let that jump
  // win.
  after_frames(4, [this, value] { body_scroll->verticalScrollBar()->setValue(std::max(0, value)); });
}

void visitor_dialog::set_account_panel_visible(bool visible) { account_panel->setVisible(visible); }

void visitor_dialog::set_status(const QString& text) {
  // The plain message is kept apart from what is shown, so save_history() can pass it in again
  // when a save error appears or goes. The error stands on a line above the message, and a message
  // equal to the error is shown once.
  status_text_ = text;
  status->setText(save_error_.isEmpty() || text == save_error_ ? text
                                                               : save_error_ + QLatin1Char('\n') + text);
}

// ---------------------------------------------------------------------------------------------
// Credits and the AI account

void visitor_dialog::refresh_credit_display() {
  // Can be reached through client signals before start() has made the labels.
  if (!ai_client || !started_) return;
  const chat_credit_display::texts t = chat_credit_display::describe(*ai_client);
  credit_usage_label->setVisible(t.usage_visible);
  credit_usage_label->setText(t.usage);
  account_panel->paid_account_controls->setVisible(t.paid_visible);
  buy_button->setVisible(t.paid_visible);
  credit_label->setText(t.credit);
  allowance_label->setText(t.allowance);
  // Opens the panel on demand but never closes it, so a panel the player opened stays open through
  // a balance update.
  if (t.open_account_panel) set_account_panel_visible(true);
}

void visitor_dialog::connect_account() {
  if (!ai_client) return;
  ai_client->connect_account(account_panel->account_key->text());
  // The field is emptied once the client holds a key, so the key does not stay in the dialog. If
  // the client holds none, the typed text remains for correction.
  if (!ai_client->access_key().isEmpty()) account_panel->account_key->clear();
  scroll_to(account_panel->connection_feedback);
}

// Receives progress and failure reports as well as successes; connected tells them apart. Without
// a connection the mode falls back to offline, so the next question is answered locally.
void visitor_dialog::account_changed(bool connected, const QString& message) {
  set_status(message);
  account_panel->connection_feedback->setText(message);
  mode_choice->setCurrentIndex(connected ? MODE_AI : MODE_OFFLINE);
  // A guest connection with nothing left counts as a reason to keep the panel open, although it is
  // connected.
  const bool used_up = ai_client && ai_client->guest_mode() && ai_client->credits_remaining() == 0;
  if (connected && !used_up) {
    set_account_panel_visible(false);
  } else {
    set_account_panel_visible(true);
    scroll_to(account_panel->connection_feedback);
  }
  adapt_layout();
  // Comes after the mode has been set, because the state of the Send button depends on it.
  update_controls();
  refresh_credit_display();
  // A question asked before the connection existed goes out once it does; the reports of the
  // connection being made (which are not connected yet) leave it waiting.
  if (connected && queued_free_question) {
    // The flag and the text are taken out before the question is sent again, so a later report of
    // a connection cannot send it twice.
    queued_free_question = false;
    const QString text = queued_free_text;
    queued_free_text.clear();
    // The question is dropped if the talk has ended, another thread is shown or no credits remain;
    // it must not land in a conversation it was not asked in.
    if (visitor && current_key == queued_free_key && ai_client->credits_remaining() > 0)
      after_frames(1, [this, text] { answer(text); });
  }
}

void visitor_dialog::show_account_view() {
  end_conversation();
  // An empty key blanks the transcript and makes pending_on_shown_thread() false, so no retry is
  // offered here. The method does not pop the dialog up itself.
  current_key.clear();
  render_conversation();
  set_title(ACCOUNT_TITLE);
  set_account_panel_visible(true);
}

void visitor_dialog::request_page(const QString& path) {
  if (open_page) {
    open_page(path);
    return;
  }
  set_account_panel_visible(true);
  // Written in both places because the status line is hidden while the panel is open.
  account_panel->connection_feedback->setText(PAGES_NOT_AVAILABLE);
  set_status(PAGES_NOT_AVAILABLE);
}

void visitor_dialog::show_account_feedback(const QString& message) {
  set_account_panel_visible(true);
  account_panel->connection_feedback->setText(message);
  scroll_to(account_panel->connection_feedback);
}

// ---------------------------------------------------------------------------------------------
// The conversation

void visitor_dialog::append_local_answer(const QString& content, const QString& speaker) {
  append_message(current_key, QStringLiteral("assistant"), content, QStringLiteral("local"), speaker);
}

void visitor_dialog::end_conversation() {
  // The offline answers exist from start() on; before that there is just the pointer to clear.
  if (offline_)
    offline_->end_conversation();
  else
    visitor = nullptr;
}

void visitor_dialog::talk_to(QObject* actor, const QString& thread_key) {
  // The pointer turns null if the actor is destroyed while the previous talk is being ended, and
  // the check below then stops.
  const QPointer<QObject> guard(actor);
  // Ended before the new actor is checked, so a call with an unusable actor still closes the old
  // talk. Talking again to the same actor also ends first, so the talking flag set below is not
  // undone.
  end_conversation();
  conversation_partner* p = partner(guard.data());
  if (!p) return;
  visitor = actor;
  p->set_partner_talking(true);
  const QString base = base_key_of(actor);
  // The thread is chosen in this order: the key asked for, the one last active for this character,
  // then the plain base key. A deleted key is never opened again, since append_message() drops
  // whatever is sent to it; "Ada:botanist" is then replaced by "Ada:botanist:" and a random
  // suffix.
  QString key = thread_key;
  if (key.isEmpty()) key = history.active.value(base).toString();
  if (key.isEmpty()) key = base;
  if (history.deleted.contains(key)) key = new_thread_key(base);
  history.active.insert(base, key);
  history.ensure_thread(key);
  set_title(p->partner_name() + QStringLiteral(" · ") + p->partner_occupation());
  // A new thread begins with a greeting. It goes straight into the map and not through
  // append_message(), so opening a character does not trigger a save by itself.
  if (!conversations.contains(key)) {
    const QVariantMap intro{
        {"role", QStringLiteral("assistant")},
        {"content", local_professional_knowledge::introduction(p->partner_name(),
                                                               p->partner_profession_id()) +
                        QStringLiteral(" What would you like to know?")},
        {"source", QStringLiteral("local")},
        {"speaker", p->partner_name()}};
    conversations.insert(key, QVariantList{intro});
  }
  current_key = key;
  question->clear();
  render_conversation();
  update_controls();
  adapt_layout();
  popup_centered(fitted_size(app.size()));
  // Focus waits a frame for the popup. Mobile mode leaves it out, since focusing a text field
  // there can raise the on-screen keyboard over the chat.
  if (!mobile_mode)
    after_frames(1, [this] {
      if (isVisible()) question->setFocus(Qt::OtherFocusReason);
    });
  scroll_latest();
}

void visitor_dialog::append_message(const QString& key, const QString& role, const QString& content,
                                    const QString& source, const QString& speaker,
                                    const QVariantMap& usage) {
  // A reply may arrive after its thread was deleted. Adding it would bring the thread back into
  // the map.
  if (history.deleted.contains(key)) return;
  const bool assistant = role == QLatin1String("assistant");
  QVariantMap message{{"role", role},
                      {"content", assistant ? format_reply(content) : content},
                      {"source", source},
                      {"speaker", assistant ? speaker : QString()}};
  // Credit figures are kept for replies that came through the client. A negative count is left
  // out, so a missing figure stays distinct from a real 0.
  if (assistant && (source == QLatin1String("ai") || source == QLatin1String("platform_local"))) {
    for (const char* field : {"credits_used", "credits_remaining"}) {
      const qint64 count = conversation_history::credit_count(usage.value(QLatin1String(field)));
      if (count >= 0) message.insert(QLatin1String(field), count);
    }
  }
  // The map holds each list by value, so the thread is taken out, extended and put back; changing
  // the copy alone would lose the message.
  QVariantList thread = conversations.value(key).toList();
  thread.append(message);
  conversations.insert(key, thread);
  history.ensure_thread(key);
  QVariantMap meta = history.metadata.value(key).toMap();
  // Times are in seconds with a fraction, hence the division by 1000. A clock set on the history
  // takes the place of the system time.
  meta.insert(QStringLiteral("updated"),
              history.clock ? history.clock() : QDateTime::currentMSecsSinceEpoch() / 1000.0);
  if (assistant && !speaker.isEmpty()) meta.insert(QStringLiteral("speaker"), speaker);
  history.metadata.insert(key, meta);
  save_history();
  if (key == current_key) {
    render_conversation();
    // The player's own message always moves the view to the end. A reply moves it just when
    // render_conversation() finds the view already there, so reading older text is not
    // interrupted.
    if (!assistant) scroll_latest();
  }
}

void visitor_dialog::render_conversation() {
  if (!started_) return;
  const QScrollBar* bar = body_scroll->verticalScrollBar();
  // Measured before the text is replaced, because the new text changes the maximum and a view that
  // was at the end would no longer look so.
  const bool at_end = bar->value() >= bar->maximum() - SCROLL_END_SLACK;
  transcript->setText(current_key.isEmpty()
                          ? QString()
                          : chat_transcript::render(conversations.value(current_key).toList(),
                                                    current_key));
  if (at_end) scroll_latest();
}

void visitor_dialog::answer(const QString& prompt) {
  conversation_partner* p = partner(visitor.data());
  if (!p || prompt.trimmed().isEmpty() || !ai_client) return;
  const QString asked = conversation_history::clean_question(prompt);
  // Offline questions are finished within this call and do not touch the request table, so they
  // work while an AI answer is still on its way.
  if (mode_choice->currentIndex() == MODE_OFFLINE) {
    append_message(current_key, QStringLiteral("user"), asked, QStringLiteral("local"));
    offline_->answer_locally(asked);
    question->clear();
    set_status(OFFLINE_STATUS);
    return;
  }
  if (!ai_client->connected()) {
    // The question waits for account_changed() and is not in the transcript yet; the typed text
    // stays in the field. There is one slot, so a second question asked before the connection
    // replaces the first.
    queued_free_question = true;
    queued_free_key = current_key;
    queued_free_text = asked;
    ai_client->connect_free();
    return;
  }
  // Checked before a request is created, so the question stays in the field and nothing is left
  // pending.
  if (ai_client->guest_mode() && ai_client->credits_remaining() == 0) {
    const QString used_up = ai_client->error_message(402);
    set_account_panel_visible(true);
    set_status(used_up);
    account_panel->connection_feedback->setText(used_up);
    return;
  }
  if (ai_client->busy()) {
    set_status(BUSY_STATUS);
    return;
  }
  const QString id = professional_ai_client::new_request_id();
  // Without a view or a player body the prompt still needs a name, so a fixed one is used.
  const QString player = app.view && app.view->explorer ? app.view->explorer->character_name()
                                                        : QStringLiteral("Alex");
  // Composed before the question is appended below. In the other order the thread passed in would
  // already contain the question, and the prompt would carry it twice.
  const QString composed = professional_ai_client::build_prompt(
      p->partner_name(), p->partner_occupation(), player,
      conversations.value(current_key).toList(), asked);
  // Recorded before sending, so that a failure reported from within send_prompt() finds its entry.
  // The access mode is stored too, because retry_answer() compares it.
  requests.add({id, current_key, composed, p->partner_name(), false, ai_client->guest_mode()});
  last_failed_id.clear();
  append_message(current_key, QStringLiteral("user"), asked, QStringLiteral("ai"));
  question->clear();
  // Set before sending, so that an error shown during send_prompt() is not overwritten by this
  // text.
  set_status(THINKING_STATUS);
  ai_client->send_prompt(composed, id);
  update_controls();
}

void visitor_dialog::ai_answer_received(const QString& id, const QString& content,
                                        const QVariantMap& usage) {
  const pending_request* found = requests.find(id);
  // The id is unknown when its thread was deleted or its answer already came. The text is dropped,
  // but the controls still follow the client's busy state.
  if (!found) {
    update_controls();
    return;
  }
  // Copied because the entry is removed below, which would leave the pointer dangling.
  const pending_request r = *found;
  // Without a stored speaker the name is cut from the key: "Ada:botanist" gives "Ada".
  const QString speaker = r.speaker.isEmpty() ? r.key.section(QLatin1Char(':'), 0, 0) : r.speaker;
  const bool local = chat_transcript::is_local_reply(usage);
  requests.remove(id);
  if (last_failed_id == id) last_failed_id.clear();
  append_message(r.key, QStringLiteral("assistant"), content,
                 local ? QStringLiteral("platform_local") : QStringLiteral("ai"), speaker, usage);
  // A reply for another thread is stored there without changing the status of the one on screen.
  if (r.key == current_key)
    set_status(chat_transcript::reply_status(usage, ai_client->credits_remaining()));
  update_controls();
}

void visitor_dialog::ai_request_failed(const QString& id, const QString& message, bool retryable) {
  if (pending_request* r = requests.find(id)) {
    // The entry stays in the table with its prompt and id for a retry. last_failed_id remembers
    // one failure, so a newer one takes its place.
    r->retryable = retryable;
    last_failed_id = id;
    if (r->key == current_key) set_status(message);
  }
  update_controls();
}

bool visitor_dialog::pending_on_shown_thread(const pending_request& r) const {
  // An empty key means that no thread is shown, and a request stored with an empty key must not
  // match it.
  return r.key == current_key && !current_key.isEmpty();
}

void visitor_dialog::retry_answer() {
  const pending_request* found = requests.find(last_failed_id);
  if (!found || !found->retryable || !ai_client || ai_client->busy()) return;
  if (!pending_on_shown_thread(*found)) return;
  // Works on a copy, since signals raised while sending may change the table.
  const pending_request r = *found;
  // A request begun with free access is not repeated on a paid account, nor the other way round.
  if (r.guest_mode != ai_client->guest_mode()) {
    set_status(WRONG_ACCESS_STATUS);
    return;
  }
  if (!ai_client->connected()) {
    set_status(RECONNECT_TO_RETRY);
    return;
  }
  // The stored prompt and the first id, unchanged: the service recognises the same request.
  if (ai_client->send_prompt(r.prompt, r.id)) set_status(RETRYING_STATUS);
  update_controls();
}

void visitor_dialog::update_controls() {
  if (!ai_client || !started_) return;
  const bool busy = ai_client->busy();
  // Send is locked just in AI mode; offline answers do not need the client.
  send_button->setEnabled(!(mode_choice->currentIndex() == MODE_AI && busy));
  new_chat_button->setEnabled(!busy);
  if (history_window) history_window->history_new_button->setEnabled(!busy && visitor);
  account_panel->connect_button->setEnabled(!busy && !ai_client->connecting());
  account_panel->disconnect_button->setEnabled(!busy && ai_client->connected());
  const pending_request* r = requests.find(last_failed_id);
  // These conditions mirror the checks in retry_answer(), so a change to one belongs in both.
  // While the client is busy the button stays visible but disabled.
  const bool offered = r && pending_on_shown_thread(*r) && r->retryable && ai_client->connected() &&
                       r->guest_mode == ai_client->guest_mode();
  retry_button->setVisible(offered);
  retry_button->setEnabled(!busy);
}

void visitor_dialog::clear_conversation() {
  if (!ai_client || ai_client->busy() || !visitor) return;
  save_history();
  QObject* actor = visitor.data();
  // The old thread stays in the history. talk_to() makes the new key the active one, so the next
  // meeting with this character continues the new thread.
  talk_to(actor, new_thread_key(base_key_of(actor)));
  // The failed request belongs to the thread just left, so its retry is withdrawn.
  last_failed_id.clear();
  save_history();
  update_controls();
}

void visitor_dialog::save_history() {
  if (history.save_threads(conversations)) {
    // After a success that follows a failure, the status is written again so that the error line
    // disappears; otherwise it is left alone.
    if (!save_error_.isEmpty()) {
      save_error_.clear();
      set_status(status_text_);
    }
  } else {
    save_error_ = history.error;
    set_status(status_text_);
  }
  if (history_window && history_window->history_dialog &&
      history_window->history_dialog->isVisible())
    history_window->refresh_history_rows();
}

// ---------------------------------------------------------------------------------------------
// History window

void visitor_dialog::show_history() {
  if (history_window) history_window->show_history();
}

void visitor_dialog::open_history_conversation(const QString& key) {
  if (!conversations.contains(key) || history.deleted.contains(key)) return;
  history.ensure_thread(key);
  // The speaker comes from the metadata, or from the first section of the key when none was
  // recorded.
  QString speaker = history.metadata.value(key).toMap().value(QStringLiteral("speaker")).toString();
  if (speaker.isEmpty()) speaker = key.section(QLatin1Char(':'), 0, 0);
  // A thread can be continued only with a character now in the directory, and the first one with
  // the same name is taken. If there is none, the thread is kept and the notice says so.
  for (QObject* walker : directory_->visitors()) {
    const conversation_partner* p = partner(walker);
    if (!p || p->partner_name() != speaker) continue;
    if (history_window->history_dialog) history_window->history_dialog->hide_dialog();
    talk_to(walker, key);
    return;
  }
  history_window->history_notice->setText(chat_history_window::UNAVAILABLE);
}

void visitor_dialog::delete_conversation(const QString& key) {
  if (!conversations.contains(key)) return;
  // The key is recorded as deleted along with the time. This is what makes append_message() refuse
  // late replies and talk_to() avoid the key.
  history.deleted.insert(key, history.clock ? history.clock()
                                            : QDateTime::currentMSecsSinceEpoch() / 1000.0);
  conversations.remove(key);
  history.metadata.remove(key);
  // keys() returns a separate list, so removing entries inside the loop does not disturb the
  // iteration.
  for (const QString& base : history.active.keys())
    if (history.active.value(base).toString() == key) history.active.remove(base);
  if (requests.remove_thread(key).contains(last_failed_id)) last_failed_id.clear();
  // A question still waiting for a connection goes with its thread; otherwise it would stay queued
  // for a key that is gone.
  if (queued_free_key == key) {
    queued_free_question = false;
    queued_free_key.clear();
    queued_free_text.clear();
  }
  if (current_key == key) {
    question->clear();
    current_key.clear();
    // With a character still present the talk goes on in a fresh thread, so the dialog is not left
    // on a deleted one.
    if (QObject* actor = visitor.data())
      talk_to(actor, new_thread_key(base_key_of(actor)));
    else
      transcript->clear();
  }
  // Twice: each save turns the previous file into the backup, so neither keeps the thread.
  save_history();
  save_history();
  if (session_autosave* keeper = history_enabled ? session_autosave::of(app) : nullptr) {
    keeper->save_session();
    keeper->save_session();
  }
  history_window->refresh_history_rows();
  update_controls();
}

// ---------------------------------------------------------------------------------------------
// Resume snapshot

QVariantMap visitor_dialog::resume_snapshot() {
  chat_resume_snapshot::state s;
  // The state holds pointers to the live maps, not copies, so it must not outlive this call.
  s.threads = &conversations;
  s.deleted = &history.deleted;
  s.metadata = &history.metadata;
  s.requests = &requests;
  s.key = current_key;
  // The checks on the controls let a snapshot be taken before start() has built them.
  s.draft = question ? question->text() : QString();
  s.visible = isVisible();
  s.account = account_panel && !account_panel->isHidden();
  s.ai_mode = mode_choice && mode_choice->currentIndex() == MODE_AI;
  s.failed_id = last_failed_id;
  s.scroll = body_scroll ? body_scroll->verticalScrollBar()->value() : 0;
  s.guest_mode = ai_client && ai_client->guest_mode();
  // Position and route are recorded for a campus walker; another kind of partner leaves these
  // fields at their defaults.
  if (const auto* walker = qobject_cast<const campus_walker*>(visitor.data())) {
    s.has_visitor = true;
    s.visitor = walker->visitor_name;
    s.position = walker->position_now();
    s.route_option = walker->route_option();
    s.waypoint = walker->waypoint;
  }
  return snapshot_.build(s);
}

void visitor_dialog::restore_resume_snapshot(const QVariantMap& data) {
  if (!started_) return;
  // The deleted keys and the present threads are passed in for the reading to take into account.
  // If it yields nothing, the dialog is left as it is.
  const auto saved = chat_resume_snapshot::read(data, history.deleted, conversations);
  if (!saved) return;
  for (auto it = saved->threads.cbegin(); it != saved->threads.cend(); ++it) {
    conversations.insert(it.key(), it.value());
    if (saved->metadata.contains(it.key()))
      history.metadata.insert(it.key(), saved->metadata.value(it.key()));
    history.ensure_thread(it.key());
  }
  current_key = saved->key;
  // Pending requests are replaced, not merged, so the failed id restored below refers to the saved
  // table.
  requests.clear();
  for (const pending_request& r : saved->pending) requests.add(r);
  last_failed_id = saved->failed_id;

  if (saved->visible) {
    campus_walker* found = nullptr;
    for (QObject* o : directory_->visitors()) {
      auto* w = qobject_cast<campus_walker*>(o);
      if (w && w->visitor_name == saved->visitor) {
        found = w;
        break;
      }
    }
    if (found && saved->position) {
      // The character is put back in place before the talk begins.
      found->place_at(*saved->position);
      if (!found->route_options.isEmpty()) {
        const qint64 last_option = found->route_options.size() - 1;
        // Saved numbers are forced into the present range, as the routes may differ now. With
        // three options a saved 7 becomes 2, and a missing option becomes 0.
        found->set_route_option(int(std::clamp<qint64>(saved->route_option.value_or(0), 0, last_option)));
        // Measured after the option is set, so the limit is that of the chosen route. A missing
        // waypoint becomes 1, but a route of one point or none brings it down to 0.
        const qint64 last_point = std::max<qint64>(0, found->route.size() - 1);
        found->waypoint = int(std::clamp<qint64>(saved->waypoint.value_or(1), 0, last_point));
      }
    }
    if (found) {
      // For a deleted thread the empty key lets talk_to() choose the active or a new one.
      talk_to(found, saved->key_deleted ? QString() : saved->key);
    } else {
      // The character is not there, so the saved thread is shown without a partner to answer.
      render_conversation();
      set_title(ACCOUNT_TITLE);
      popup_centered(fitted_size(app.size()));
    }
  }
  // Must follow talk_to(), which clears the field. The draft of a deleted thread is not brought
  // back.
  question->setText(saved->key_deleted ? QString() : saved->draft);
  set_account_panel_visible(saved->account || saved->ai_mode);
  // Starts offline even if AI was chosen; account_changed() switches the mode once a connection
  // really exists.
  mode_choice->setCurrentIndex(MODE_OFFLINE);
  if (saved->ai_mode) {
    const QVariant guest = data.value(QStringLiteral("guest_mode"));
    // Only a true boolean counts. A text or a number in its place leads to the branch that asks
    // for a key.
    if (guest.metaType().id() == QMetaType::Bool && guest.toBool()) {
      ai_client->connect_free();
    } else {
      account_panel->paid_account_controls->show();
      account_panel->connection_feedback->setText(RESTORED_FEEDBACK);
      set_status(saved->pending.isEmpty() ? RESTORED_WITHOUT_REQUESTS : RESTORED_WITH_REQUESTS);
    }
  }
  adapt_layout();
  update_controls();
  // Writes the merged threads to the history at once, without waiting for the next message.
  save_history();
  restore_scroll(saved->scroll);
}

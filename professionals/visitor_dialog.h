#pragma once
// visitor_dialog: the one window in which the player talks with a campus professional. The
// controller creates it once (its member `visitor_dialog`), after the character dialog and
// before the music panel, and calls start(), which builds it. It owns the AI service client
// (`ai_client`) and the conversation store (`history`).
//
// Shown states:
//   a conversation   `visitor` set, titled "<name> · <occupation>" (talk_to)
//   the AI account   no professional, no thread, titled "AI account", the account panel open
//                    (the Account dialog's "AI account / connect API key"); sending does nothing
// Confirming or cancelling it (the Back button, Escape, the close control) hides it and ends
// the conversation: the professional stops talking and `conversation_ended` tells the greeting
// offers.
//
// Conversation flow: the mode choice picks Offline (index 0: the built-in knowledge, through
// offline_answers, with specialist handovers) or AI (index 1: the AI client; choosing it while
// not connected starts the free guest connection). Every question and answer is appended to
// the shown thread and the whole set of threads saved; an AI question is kept as a pending
// request with its composed prompt and request id until its answer arrives, so "Retry same
// request" sends exactly the same request again and the service never charges twice. A question
// asked in AI mode before the connection exists waits for it and is then sent.
//
// Threads: "<name>:<profession id>" for a professional's first thread, with ":" and 24
// hexadecimal digits for later ones ("New conversation"). The history window lists them,
// reopens one with its professional and deletes one for good (from the conversation file, the
// session record and the backup copies of both).
//
// The session record carries the chat's resume snapshot (session_participant, key "chat").
//
// Everything from players, files and the service is shown as plain text, and tooltips are
// escaped. Walkers are held weakly: they are freed whenever the exhibit tree is rebuilt.
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "app/session_participant.h"
#include "engine/ui/modal_dialog.h"
#include "professionals/chat_pending_requests.h"
#include "professionals/chat_resume_snapshot.h"
#include "professionals/conversation_history.h"
#include "professionals/offline_answers.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;
class campus_visitor_directory;
class chat_account_panel;
class chat_history_window;
class flow_layout;
class professional_ai_client;
class world_app;

class visitor_dialog : public modal_dialog,
                       public offline_answer_host,
                       public session_participant {
  Q_OBJECT
  Q_PROPERTY(QString current_key MEMBER current_key)

 public:
  static constexpr const char* NODE_NAME = "VisitorDialog";
  static constexpr int MODE_OFFLINE = 0;
  static constexpr int MODE_AI = 1;
  static constexpr int MAX_WIDTH = 820;
  static constexpr int MAX_HEIGHT = 680;
  static constexpr int SHORT_SCREEN = 760;
  static constexpr int QUESTION_LIMIT = 1500;

  static const QString TITLE;
  static const QString ACCOUNT_TITLE;
  static const QString FIRST_STATUS;
  static const QString OFFLINE_STATUS;
  static const QString THINKING_STATUS;
  static const QString BUSY_STATUS;
  static const QString RETRYING_STATUS;
  static const QString RECONNECT_TO_RETRY;
  static const QString WRONG_ACCESS_STATUS;
  static const QStringList QUICK_QUESTIONS;

  explicit visitor_dialog(world_app& app);
  ~visitor_dialog() override;

  // Builds the dialog (once), loads the threads and builds the history window.
  void start();

  // --- members (read by the greeting offers, the voice, the controller and the tests) ---
  world_app& app;
  conversation_history history;
  bool history_enabled = true;  // false under "--test-mode"
  QVariantMap conversations;    // thread key -> array of ChatMessage
  chat_pending_requests requests;
  QString current_key;
  QString last_failed_id;
  QPointer<QObject> visitor;  // the campus walker talked to
  bool queued_free_question = false;
  QString queued_free_key;
  QString queued_free_text;
  bool mobile_mode = false;
  professional_ai_client* ai_client = nullptr;

  QComboBox* mode_choice = nullptr;
  QComboBox* quick_topics = nullptr;
  QLineEdit* question = nullptr;
  QPushButton* send_button = nullptr;
  QPushButton* jump_button = nullptr;
  QPushButton* retry_button = nullptr;
  QPushButton* new_chat_button = nullptr;
  QPushButton* account_button = nullptr;
  QPushButton* history_button = nullptr;
  QPushButton* buy_button = nullptr;
  QLabel* transcript = nullptr;
  QLabel* status = nullptr;
  QLabel* credit_label = nullptr;
  QLabel* credit_usage_label = nullptr;
  QLabel* allowance_label = nullptr;
  chat_account_panel* account_panel = nullptr;
  QScrollArea* body_scroll = nullptr;
  chat_history_window* history_window = nullptr;

  // Opens a page of the maker's site ("/ai_access_keys", "/ai-credits/checkout"): the
  // controller's page opener, which reports a failure through show_account_feedback. While it is
  // not set, the links say so.
  std::function<void(const QString& path)> open_page;

  // A client of the caller's (tests point one at their own service). Replaces the current one
  // (which is freed) and connects its signals; call while no AI answer is on its way.
  void set_ai_client(professional_ai_client* client);

  // --- the conversation ---
  void talk_to(QObject* actor, const QString& thread_key = QString());
  Q_INVOKABLE void end_conversation();
  Q_INVOKABLE void render_conversation();
  void append_message(const QString& key, const QString& role, const QString& content,
                      const QString& source, const QString& speaker = QString(),
                      const QVariantMap& usage = {});
  void answer(const QString& prompt);
  void ai_answer_received(const QString& id, const QString& content, const QVariantMap& usage);
  void ai_request_failed(const QString& id, const QString& message, bool retryable);
  void retry_answer();
  void update_controls();
  void clear_conversation();
  void save_history();
  static QString format_reply(const QString& value);
  static QString new_thread_key(const QString& base);
  static QString redact_key(const QString& value);
  // The base thread key of a professional: "<name>:<profession id>".
  static QString base_key_of(const QObject* actor);

  // --- the AI account view, layout, credits ---
  // The Account dialog's "AI account / connect API key": no conversation, no thread, the
  // account panel open, titled "AI account". The caller shows the dialog (through the menu
  // back-chain).
  Q_INVOKABLE void show_account_view();
  // A message for the account panel (the page opener's failure): the panel opens and shows it.
  // The caller shows the dialog when it is hidden.
  Q_INVOKABLE void show_account_feedback(const QString& message);
  void set_account_panel_visible(bool visible);
  void adapt_layout();
  void fit_to_screen();
  void scroll_latest();
  void refresh_credit_display();
  void connect_account();
  void account_changed(bool connected, const QString& message);
  // The status line. A failed save of the history stays in front of anything written after it
  // until a save succeeds.
  void set_status(const QString& text);
  // The window's size for a visible area: min(820, w - 24) by min(680, h - 64).
  static QSize fitted_size(const QSize& area);
  bool short_screen() const;

  // --- history window and resume snapshot ---
  void show_history();
  void open_history_conversation(const QString& key);
  void delete_conversation(const QString& key);
  QVariantMap resume_snapshot();
  void restore_resume_snapshot(const QVariantMap& data);
  void restore_scroll(int value);

  // session_participant
  QVariantMap capture() override { return resume_snapshot(); }
  void restore(const QVariantMap& saved) override { restore_resume_snapshot(saved); }

  // offline_answer_host
  QObject* current_visitor() const override { return visitor.data(); }
  void set_current_visitor(QObject* v) override { visitor = v; }
  void append_local_answer(const QString& content, const QString& speaker) override;
  void set_conversation_title(const QString& title) override { set_title(title); }
  void conversation_released(QObject* v) override { emit conversation_ended(v); }

  // Runs `work` at the end of the `frames`-th frame from now (1: this frame's end), unless the
  // dialog is gone by then.
  void after_frames(int frames, std::function<void()> work);

 signals:
  void conversation_ended(QObject* actor);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void connect_client();
  void fit_pass(int remaining, QSize target);
  void request_page(const QString& path);
  void scroll_to(QWidget* widget);
  bool pending_on_shown_thread(const pending_request& r) const;

  QWidget* toolbar_ = nullptr;
  flow_layout* toolbar_flow_ = nullptr;
  std::unique_ptr<campus_visitor_directory> directory_;
  std::unique_ptr<offline_answers> offline_;
  chat_resume_snapshot snapshot_;
  QString save_error_;   // the failed save shown in front of the status line
  QString status_text_;  // what the status line says besides it
  bool started_ = false;
};

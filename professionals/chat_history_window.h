#pragma once
// chat_history_window: the chat's "Conversation history" window. It lists the saved threads
// that hold a question of the player, latest activity first, each as a row with an open button
// ("<owner> · <profession title>" over the first question) and "Delete"; its own "New
// conversation" starts a fresh thread with the professional talked to.
//
// It lays itself over the whole game window (its host is the controller) and belongs to the
// chat dialog, which frees it. Opening and deleting are the dialog's operations; the window
// only lists and asks.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class conversation_history;
class modal_dialog;
class visitor_dialog;

class chat_history_window : public QObject {
  Q_OBJECT

 public:
  static constexpr int MAX_WIDTH = 660;
  static constexpr int MAX_HEIGHT = 600;
  static constexpr int PREVIEW_LIMIT = 70;
  static const QString TITLE;
  static const QString NOTICE;
  static const QString EMPTY;
  static const QString UNAVAILABLE;
  static constexpr const char* KEY_MARK = "conversation_key";

  explicit chat_history_window(visitor_dialog& chat);
  ~chat_history_window() override;

  // The listed threads: those holding a question of the player, latest `updated` first (their
  // metadata is made when missing).
  static QStringList history_keys(const QVariantMap& threads, conversation_history& store);
  // A thread's preview: its first question, redacted, on one line, at most 70 code points.
  static QString preview_of(const QVariantList& messages);

  void show_history();
  void fit_history_to_screen();
  void refresh_history_rows();
  // The window's size for a visible area: min(660, w - 40) by min(600, h - 90).
  static QSize fitted_size(const QSize& area);

  // A child of the controller (it may go first when the controller is torn down).
  QPointer<modal_dialog> history_dialog;
  QWidget* history_rows = nullptr;
  QLabel* history_notice = nullptr;
  QPushButton* history_new_button = nullptr;

 private:
  visitor_dialog& chat_;
  QVBoxLayout* rows_ = nullptr;
};

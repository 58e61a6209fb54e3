#pragma once
// chat_account_panel: the AI account part of the chat dialog, placed first in its body: the
// free guest connection, the connection messages and, once a paid key is in play, the account
// key field with Connect, Disconnect and Refresh and the links to the maker's key and credit
// pages. The key field masks its text; the key is handed to the AI client and never stored.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class world_app;

class chat_account_panel : public QWidget {
  Q_OBJECT

 public:
  static const QString FIRST_FEEDBACK;

  chat_account_panel(world_app& app, QWidget* parent);

  QPushButton* connect_free_button = nullptr;
  QLabel* connection_feedback = nullptr;
  QWidget* paid_account_controls = nullptr;
  QLabel* paid_explanation = nullptr;
  QLineEdit* account_key = nullptr;
  QPushButton* connect_button = nullptr;
  QPushButton* disconnect_button = nullptr;
  QPushButton* refresh_button = nullptr;
  QPushButton* get_key_button = nullptr;
  QPushButton* credits_button = nullptr;
};

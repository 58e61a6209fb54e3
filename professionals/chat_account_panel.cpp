/*
 * Builds the account widgets once, in the constructor, and leaves them as public pointers for the
 * dialog to connect and update. The free connection and its feedback sit directly in the panel,
 * while everything about a personal key sits in paid_account_controls, so one show or hide
 * switches that whole group. Both the group and the panel start hidden. Qt's parent chain owns the
 * widgets, so they go with the panel.
 */
#include "professionals/chat_account_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/world_app.h"
#include "professionals/ai_service_settings.h"

// Text for the feedback label before any connection attempt; public, so other code can set the
// same wording again.
const QString chat_account_panel::FIRST_FEEDBACK = QStringLiteral(
    "Start with 5,000 free online AI credits. An API key is only needed after the free "
    "allowance is used up.");

chat_account_panel::chat_account_panel(world_app& app, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("AccountPanel"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  // The buttons' actions are connected by the dialog.
  connect_free_button = app.button(QStringLiteral("Connect free AI — no API key"), {}, this);
  connect_free_button->setObjectName(QStringLiteral("ConnectFreeAi"));
  column->addWidget(connect_free_button);
  connection_feedback = app.text(FIRST_FEEDBACK, 16, this);
  connection_feedback->setObjectName(QStringLiteral("ConnectionFeedback"));
  connection_feedback->setWordWrap(true);
  column->addWidget(connection_feedback);

  paid_account_controls = new QWidget(this);
  paid_account_controls->setObjectName(QStringLiteral("PaidAccountControls"));
  auto* paid = new QVBoxLayout(paid_account_controls);
  paid->setContentsMargins(0, 0, 0, 0);
  paid->setSpacing(8);
  const QString host = QUrl(ai_service_settings::origin()).host();
  paid_explanation = app.text(
      QStringLiteral("Get a personal API key from %1 → AI Access Keys, then paste it below. Use "
                     "the same key in supported Quorvane apps with one shared account balance. "
                     "Vantorel does not create keys. Your key stays in memory for this session; "
                     "weekly free game credits remain separate from purchased account credits.")
          .arg(host),
      16, paid_account_controls);
  paid_explanation->setWordWrap(true);
  paid->addWidget(paid_explanation);
  account_key = new QLineEdit(paid_account_controls);
  account_key->setObjectName(QStringLiteral("AccountKey"));
  // Masks what is shown; text() still returns the real key to the code that reads it.
  account_key->setEchoMode(QLineEdit::Password);
  // QLineEdit cuts longer input to this length. An account key has 56 characters, so a whole key
  // fits with room to spare.
  account_key->setMaxLength(100);
  account_key->setMinimumHeight(std::max(48, app.button_height()));
  account_key->setPlaceholderText(ai_service_settings::account_key_prefix() +
                                  QStringLiteral(" account access key"));
  QFont key_font = account_key->font();
  key_font.setPixelSize(app.text_size(world_app::MIN_TEXT_SIZE));
  account_key->setFont(key_font);
  paid->addWidget(account_key);
  // Created without a parent; addLayout() below hands it to `paid`. The buttons already belong to
  // paid_account_controls.
  auto* actions = new QHBoxLayout();
  connect_button = app.button(QStringLiteral("Connect"), {}, paid_account_controls);
  disconnect_button = app.button(QStringLiteral("Disconnect"), {}, paid_account_controls);
  refresh_button = app.button(QStringLiteral("Refresh"), {}, paid_account_controls);
  for (QPushButton* b : {connect_button, disconnect_button, refresh_button}) actions->addWidget(b);
  paid->addLayout(actions);
  auto* links = new QHBoxLayout();
  get_key_button = app.button(QStringLiteral("Get API key"), {}, paid_account_controls);
  credits_button = app.button(QStringLiteral("Credits"), {}, paid_account_controls);
  links->addWidget(get_key_button);
  links->addWidget(credits_button);
  paid->addLayout(links);
  // An explicit hide keeps the group hidden when the panel itself is shown, so it needs its own
  // show() call.
  paid_account_controls->hide();
  column->addWidget(paid_account_controls);
  // findChildren() searches recursively, so the buttons inside paid_account_controls are enabled
  // too.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setEnabled(true);
  hide();
}

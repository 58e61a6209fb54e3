#pragma once
// professional_ai_client: the chat's connection to the maker's AI web service over HTTPS. The
// chat dialog creates it as its child and is its only user.
//
// Two kinds of access: the free guest allowance, identified by a guest token that the client
// makes once and keeps in a guest identity store (the system's credential store, else a 0600
// file), or the player's own account key, pasted by the player and held in memory only. The
// client asks for the balance, sends one chat question at a time with an idempotency key (the
// request id; a retry with the same id is not charged twice), turns every outcome into signals
// with player-facing messages, and formats the balance, renewal and offer labels.
//
// Wire protocol (every request: "Authorization: Bearer <credential>", JSON in and out, no
// redirects followed, bodies cut at 131,072 decoded bytes, certificates always verified):
//   account balance   GET  /api/v1/credits?app=vantorel         20 s
//   guest session     POST /api/v1/vantorel_guest/session  "{}"  20 s (also the guest balance)
//   account chat      POST /api/v1/chat                          40 s, Idempotency-Key
//   guest chat        POST /api/v1/vantorel_guest/chat           40 s, Idempotency-Key
//
// Nothing about requests, credentials or answers is logged, printed or stored by the client.
// Signals arrive on the main loop; a request cancelled by a newer one or by a disconnect ends
// quietly.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

#include "engine/net/http_response.h"
#include "professionals/ai_service_endpoint.h"
#include "professionals/guest_identity_store.h"

class http_client;

class professional_ai_client : public QObject {
  Q_OBJECT

 public:
  static constexpr int MAX_PROMPT = 4000;  // code points
  static constexpr qint64 MAX_BODY_BYTES = 131072;
  static constexpr double BALANCE_TIMEOUT_S = 20.0;
  static constexpr double CHAT_TIMEOUT_S = 40.0;
  static constexpr int GUEST_ALLOWANCE = 5000;

  // `identity` defaults to the system credential store with the guest identity file as its
  // fallback. Tests pass their own endpoint and store.
  explicit professional_ai_client(QObject* parent = nullptr,
                                  ai_service_endpoint endpoint = ai_service_endpoint::maker(),
                                  std::unique_ptr<guest_identity_store> identity = nullptr);
  ~professional_ai_client() override;

  // Start account access with a pasted key (checked for its form before anything is sent).
  void connect_account(const QString& token);
  // Start guest access (the token is made and kept on first use).
  void connect_free();
  // Drop any access and forget every credential and figure.
  void disconnect_account();
  // Ask for the balance with the current access.
  void refresh_balance();
  // Send one question with its request id. False when nothing was sent; the request then always
  // ends with request_failed for that id (a refusal here, or a request that could not start), so
  // a caller waiting for the answer is never left waiting.
  bool send_prompt(const QString& prompt, const QString& request_id);
  // "vantorel-" and 32 lowercase hexadecimal digits from 16 strong random bytes.
  static QString new_request_id();
  // The player-facing message of an HTTP status (depends on the access mode and allowance).
  QString error_message(int code) const;
  // "YYYY-MM-DD HH:MM:SS (local time)" of the weekly renewal, or "" when none is known.
  QString renewal_label() const;
  // "Recommended: 10,000 credits for EUR 4.99", or where to see the packages.
  QString offer_label() const;
  // 1234567 -> "1,234,567".
  static QString group_credits(qint64 value);

  // The composed prompt of a question (see ai_prompt_builder).
  static QString build_prompt(const QString& actor_name, const QString& profession,
                              const QString& player_name, const QVariantList& history,
                              const QString& question);
  static bool asks_about_game(const QString& question);
  // The JSON chat body of a composed prompt: {prompt, context, mode, app}.
  static QByteArray request_payload(const QString& composed_prompt);

  // The application came back to the foreground: refresh a connected, idle client's balance.
  // Called by the application's activation notice; tests call it directly.
  void notify_focus_in();

  qint64 credits_remaining() const { return credits_remaining_; }
  qint64 last_credits_used() const { return last_credits_used_; }
  bool last_reply_received() const { return last_reply_received_; }
  qint64 weekly_free_remaining() const { return weekly_free_remaining_; }
  qint64 weekly_free_limit() const { return weekly_free_limit_; }
  qint64 weekly_reset_at() const { return weekly_reset_at_; }
  qint64 account_credits_remaining() const { return account_credits_remaining_; }
  const QVariantMap& purchase_offer() const { return purchase_offer_; }
  bool connected() const { return connected_; }
  bool connecting() const { return connecting_; }
  bool busy() const { return busy_; }
  const QString& access_key() const { return access_key_; }
  bool guest_mode() const { return guest_mode_; }
  const QString& guest_token() const { return guest_token_; }
  const QString& pending_prompt() const { return pending_prompt_; }
  const QString& pending_id() const { return pending_id_; }
  const ai_service_endpoint& endpoint() const { return endpoint_; }

 signals:
  void answer_received(const QString& request_id, const QString& content, const QVariantMap& usage);
  void request_failed(const QString& request_id, const QString& message, bool retryable);
  void connection_changed(bool connected, const QString& message);
  void credits_changed(qint64 balance);
  void allowance_changed();

 private:
  QStringList headers() const;
  QString chat_endpoint() const;
  void request_guest_balance();
  void continue_guest_connect(quint64 attempt, const QString& stored);
  static QVariantMap decode_body(const QByteArray& body);
  void read_allowance(const QVariantMap& payload);
  void balance_completed(const http_response& response);
  void chat_completed(const http_response& response);
  QString balance_failure_message(const http_response& response, bool numeric_balance) const;

  ai_service_endpoint endpoint_;
  std::unique_ptr<guest_identity_store> identity_;
  http_client* chat_request_ = nullptr;
  http_client* balance_request_ = nullptr;
  // Bumped by every disconnect, so a guest identity answer that arrives late is dropped.
  quint64 access_generation_ = 0;

  qint64 credits_remaining_ = -1;
  qint64 last_credits_used_ = -1;
  bool last_reply_received_ = false;
  qint64 weekly_free_remaining_ = -1;
  qint64 weekly_free_limit_ = GUEST_ALLOWANCE;
  qint64 weekly_reset_at_ = 0;
  qint64 account_credits_remaining_ = -1;
  QVariantMap purchase_offer_;
  bool connected_ = false;
  bool connecting_ = false;
  bool busy_ = false;
  QString access_key_;
  bool guest_mode_ = false;
  QString guest_token_;
  QString pending_prompt_;
  QString pending_id_;
};

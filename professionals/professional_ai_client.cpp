/*
 * Connects the chat to the online AI service with either an account key or a guest token, and
 * sends one question at a time. Connecting stores the credential and then checks it with a balance
 * request; only a good balance answer sets connected_, which send_prompt requires. Balance and
 * chat use separate HTTP clients whose results arrive in balance_completed and chat_completed, and
 * outcomes leave as signals. guest_mode_ selects credential, paths and messages together.
 * disconnect_account resets all of this and raises access_generation_, so that late answers of the
 * identity store are ignored.
 */
#include "professionals/professional_ai_client.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "engine/core/encoding.h"
#include "engine/core/random_id.h"
#include "engine/core/text_format.h"
#include "engine/net/http_client.h"
#include "professionals/ai_prompt_builder.h"
#include "professionals/guest_identity_keychain.h"

namespace {

// These are appended to endpoint_.origin. The account balance is read with GET, while the guest
// session is a POST; both answers go through balance_completed.
const QString ACCOUNT_BALANCE_PATH = QStringLiteral("/api/v1/credits?app=vantorel");
const QString GUEST_SESSION_PATH = QStringLiteral("/api/v1/vantorel_guest/session");
const QString ACCOUNT_CHAT_PATH = QStringLiteral("/api/v1/chat");
const QString GUEST_CHAT_PATH = QStringLiteral("/api/v1/vantorel_guest/chat");

const QString DISCONNECTED = QStringLiteral("AI disconnected. Offline mode is available.");
const QString GUEST_IDENTITY_FAILED =
    QStringLiteral("Could not save your free AI identity. Check device storage and try again.");
// The promise in this text depends on the retry passing the same request_id to send_prompt, which
// sends it as the Idempotency-Key header.
const QString CHAT_TRANSPORT_FAILED = QStringLiteral(
    "The connection ended before an answer arrived. Retry reuses this request ID to prevent a "
    "second debit.");

// Credit figures are whole numbers within what a JSON number holds exactly.
constexpr double MAX_FIGURE = 9007199254740992.0;
// The last second that a four-digit year can show.
constexpr qint64 MAX_RESET_AT = 253402300799;

// The number at `key`, when the field holds one (a flag or a text is no number).
bool number_at(const QVariantMap& payload, const char* key, double* out) {
  const QVariant v = payload.value(QLatin1String(key));
  switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
      const double d = v.toDouble();
      if (!std::isfinite(d)) return false;
      *out = d;
      return true;
    }
    default:
      return false;
  }
}

// A number as a whole figure (the fraction dropped), at least `floor_value`.
qint64 figure(double d, qint64 floor_value = 0) {
  // The clamp must come before the cast, since converting a double outside the range of qint64 is
  // undefined. With the default floor, 12.9 becomes 12, -3.5 becomes 0 and 1e300 becomes
  // 9007199254740992.
  d = std::clamp(std::trunc(d), -MAX_FIGURE, MAX_FIGURE);
  return std::max(qint64(d), floor_value);
}

// The field as a figure of at least 0, or `missing` when it is no number.
qint64 figure_at(const QVariantMap& payload, const char* key, qint64 missing) {
  double d = 0;
  return number_at(payload, key, &d) ? figure(d) : missing;
}

}  // namespace

professional_ai_client::professional_ai_client(QObject* parent, ai_service_endpoint endpoint,
                                               std::unique_ptr<guest_identity_store> identity)
    : QObject(parent), endpoint_(std::move(endpoint)), identity_(std::move(identity)) {
  // Passing no identity store selects the keychain. A caller can supply its own store instead.
  if (!identity_)
    identity_ = std::make_unique<guest_identity_keychain>(QStringLiteral(VANTOREL_APP_NAME),
                                                          QStringLiteral("guest_token"));
  // A scale that is zero, negative, infinite or not a number counts as 1.0, so the timeouts stay
  // positive and finite.
  const double scale = std::isfinite(endpoint_.timeout_scale) && endpoint_.timeout_scale > 0
                           ? endpoint_.timeout_scale
                           : 1.0;
  // Both clients get the same limits, including the chat timeout, which is replaced for the
  // balance client after the loop. Their requests carry a bearer credential for endpoint_.origin,
  // hence the redirect limit of 0.
  for (http_client** request : {&chat_request_, &balance_request_}) {
    *request = new http_client(this);
    (*request)->set_timeout_s(CHAT_TIMEOUT_S * scale);
    (*request)->set_max_redirects(0);
    (*request)->set_body_size_limit(MAX_BODY_BYTES);
    if (!endpoint_.extra_authorities.isEmpty())
      (*request)->add_ca_certificates(endpoint_.extra_authorities);
  }
  balance_request_->set_timeout_s(BALANCE_TIMEOUT_S * scale);
  connect(chat_request_, &http_client::completed, this, &professional_ai_client::chat_completed);
  connect(balance_request_, &http_client::completed, this,
          &professional_ai_client::balance_completed);
  // Without a QGuiApplication the cast gives null and there is no refresh on activation;
  // notify_focus_in can still be called directly. Naming this as the context object ends the
  // connection together with the client.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(app, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
              if (state == Qt::ApplicationActive) notify_focus_in();
            });
}

// The HTTP clients are children of this object, so they are still alive while this body runs and
// can be disconnected here.
professional_ai_client::~professional_ai_client() {
  // Requests still in flight end without reaching the handlers of a half-destroyed client.
  chat_request_->disconnect(this);
  balance_request_->disconnect(this);
}

// Does not check that the credential is filled. refresh_balance refuses an empty one before it
// gets here, and send_prompt relies on connected_.
QStringList professional_ai_client::headers() const {
  return {QStringLiteral("Authorization: Bearer ") + (guest_mode_ ? guest_token_ : access_key_),
          QStringLiteral("Content-Type: application/json"),
          QStringLiteral("Accept: application/json")};
}

// Uses the same flag as headers(), so a guest token goes to the guest path and an account key to
// the account path.
QString professional_ai_client::chat_endpoint() const {
  return endpoint_.origin + (guest_mode_ ? GUEST_CHAT_PATH : ACCOUNT_CHAT_PATH);
}

QString professional_ai_client::new_request_id() {
  return QStringLiteral("vantorel-") + random_id::generate();
}

void professional_ai_client::connect_account(const QString& token) {
  if (busy_ || connecting_) {
    // Repeats the present connected_ value, so only the message changes and a working connection
    // is not reported as lost.
    emit connection_changed(
        connected_, connecting_
                        ? QStringLiteral("A connection check is already in progress. Please wait.")
                        : QStringLiteral("Wait for the current answer before changing accounts."));
    return;
  }
  // Runs before the new key is looked at. An empty or malformed key therefore also ends the former
  // connection.
  disconnect_account();
  const QString key = token.trimmed();
  if (key.isEmpty()) {
    emit connection_changed(
        false,
        QStringLiteral(
            "Paste your Quorvane API key, then press Connect. Get a key using Get API key."));
    return;
  }
  if (!ai_service_settings::is_account_key(key)) {
    emit connection_changed(false,
                            QStringLiteral("That key format is not valid. Paste the complete ") +
                                ai_service_settings::account_key_prefix() +
                                QStringLiteral(" key from Quorvane → AI Access Keys, not your "
                                               "email or password."));
    return;
  }
  // The key is stored but not yet proven. connecting_ stays set until balance_completed runs or
  // the request fails to start, and it blocks further connection attempts until then.
  access_key_ = key;
  connecting_ = true;
  emit connection_changed(
      false, QStringLiteral("Connecting to Quorvane… Checking your key and credits. Please wait."));
  refresh_balance();
}

void professional_ai_client::connect_free() {
  if (busy_ || connecting_) return;
  disconnect_account();
  guest_mode_ = true;
  connecting_ = true;  // while the identity store answers
  // Taken after disconnect_account, which raises the counter. If this attempt holds 5 and another
  // disconnect makes the counter 6, the late answer no longer matches and is dropped.
  const quint64 attempt = access_generation_;
  // The store may answer after the client is gone, so the callback goes through a guarded pointer
  // instead of this. All state is set beforehand, so an immediate answer works as well.
  QPointer<professional_ai_client> alive(this);
  identity_->load([alive, attempt](const QString& stored) {
    if (alive) alive->continue_guest_connect(attempt, stored);
  });
}

void professional_ai_client::continue_guest_connect(quint64 attempt, const QString& stored) {
  if (attempt != access_generation_ || !guest_mode_) return;  // disconnected meanwhile
  // Captures a bare this, so it may be called only where the client is known to exist: directly in
  // this method, or after the alive check in the save callback.
  auto start = [this](const QString& token) {
    guest_token_ = token;
    emit connection_changed(false, QStringLiteral("Connecting to your free online AI allowance. No "
                                                  "account or API key is required."));
    refresh_balance();
  };
  // A stored token of valid form is used again, which keeps the same guest identity across
  // connections. Anything else, including an empty result, leads to a new one.
  if (ai_service_settings::is_guest_token(stored)) {
    start(stored);
    return;
  }
  // 32 random bytes become 64 hex digits after the prefix.
  const QString made =
      ai_service_settings::guest_token_prefix() + encoding::hex_encode(random_id::bytes(32));
  QPointer<professional_ai_client> alive(this);
  // The new token is put to use only once it has been saved. Otherwise the service would know an
  // identity that this device could not present again next time.
  identity_->save(made, [alive, attempt, made, start](bool saved) {
    if (!alive || attempt != alive->access_generation_ || !alive->guest_mode_) return;
    // guest_mode_ stays on with an empty token, so a later refresh_balance reports the same
    // storage failure instead of asking for an API key.
    if (!saved) {
      alive->guest_token_.clear();
      alive->connecting_ = false;
      emit alive->connection_changed(false, GUEST_IDENTITY_FAILED);
      return;
    }
    start(made);
  });
}

void professional_ai_client::disconnect_account() {
  // Raised first, so that a load or save still pending from the previous attempt is recognised as
  // outdated.
  ++access_generation_;
  // A cancelled request reports `cancelled`, which both handlers pass over quietly.
  balance_request_->cancel();
  chat_request_->cancel();
  busy_ = connected_ = connecting_ = guest_mode_ = false;
  access_key_.clear();
  guest_token_.clear();
  pending_id_.clear();
  pending_prompt_.clear();
  purchase_offer_.clear();
  // -1 stands for unknown and differs from 0, which means used up; error_message chooses its text
  // for status 402 by that difference.
  credits_remaining_ = last_credits_used_ = weekly_free_remaining_ = account_credits_remaining_ =
      -1;
  last_reply_received_ = false;
  weekly_reset_at_ = 0;
  // The signals come after every field is reset, so a slot that reads the client sees the
  // disconnected state throughout.
  emit credits_changed(-1);
  emit allowance_changed();
  emit connection_changed(false, DISCONNECTED);
}

void professional_ai_client::refresh_balance() {
  // Skipped silently while a question is running, because the chat answer can bring its own credit
  // figures.
  if (busy_) return;
  if (guest_mode_) {
    if (guest_token_.isEmpty()) {
      // No token: its identity is still being read, or it could not be kept. A bearer
      // credential of nothing is never sent.
      if (!connecting_) emit connection_changed(false, GUEST_IDENTITY_FAILED);
      return;
    }
    request_guest_balance();
    return;
  }
  if (access_key_.isEmpty()) {
    emit connection_changed(
        false,
        QStringLiteral("Paste your Quorvane API key and press Connect before refreshing credits."));
    return;
  }
  // Drops an older check, so that only the newest answer is applied.
  balance_request_->cancel();
  // request() returns an empty text when the request has started and an error otherwise. On an
  // error connecting_ has to be cleared here, or connect_account and connect_free would keep
  // refusing.
  if (!balance_request_
           ->request(QStringLiteral("GET"), endpoint_.origin + ACCOUNT_BALANCE_PATH, headers())
           .isEmpty()) {
    connecting_ = false;
    emit connection_changed(
        false, QStringLiteral("Could not check the account balance. Try connecting again."));
  }
}

// Expects guest_token_ to be filled, which refresh_balance has checked. The body is an empty JSON
// object, as the token in the headers identifies the guest.
void professional_ai_client::request_guest_balance() {
  balance_request_->cancel();
  if (!balance_request_
           ->request(QStringLiteral("POST"), endpoint_.origin + GUEST_SESSION_PATH, headers(),
                     QByteArrayLiteral("{}"))
           .isEmpty()) {
    connecting_ = false;
    emit connection_changed(
        false,
        QStringLiteral("Could not check free AI credits. Check your internet and try again."));
  }
}

// Refreshes an existing connection only. Returning to the app does not reconnect a client that was
// disconnected.
void professional_ai_client::notify_focus_in() {
  if (connected_ && !busy_ && balance_request_) refresh_balance();
}

// Broken JSON and JSON that is not an object both give an empty map, so later lookups simply find
// their fields missing.
QVariantMap professional_ai_client::decode_body(const QByteArray& body) {
  const QJsonDocument doc = QJsonDocument::fromJson(body);
  return doc.isObject() ? doc.object().toVariantMap() : QVariantMap();
}

// Also called for failed answers. A payload that matches neither branch, such as an empty one,
// keeps the previous figures, yet allowance_changed is still emitted.
void professional_ai_client::read_allowance(const QVariantMap& payload) {
  const QVariant guest = payload.value(QStringLiteral("guest_access"));
  const QVariant app = payload.value(QStringLiteral("credit_app"));
  // The type is tested as well as the value, so the text "true" or the number 1 does not select
  // the guest branch. Guests have no renewal date and no account credits, so both become 0.
  if (guest.metaType().id() == QMetaType::Bool && guest.toBool()) {
    weekly_free_remaining_ = figure_at(payload, "free_credits_remaining", 0);
    weekly_free_limit_ = GUEST_ALLOWANCE;
    weekly_reset_at_ = 0;
    account_credits_remaining_ = 0;
  } else if (app.metaType().id() == QMetaType::QString &&
             app.toString() == QLatin1String("vantorel")) {
    weekly_free_remaining_ = figure_at(payload, "weekly_free_remaining", 0);
    weekly_free_limit_ = figure_at(payload, "weekly_free_limit", GUEST_ALLOWANCE);
    // Capped so that the date stays within four-digit years. 0 means no known date, and
    // renewal_label then returns an empty text.
    weekly_reset_at_ = std::min(figure_at(payload, "weekly_free_reset_at_unix", 0), MAX_RESET_AT);
    account_credits_remaining_ = figure_at(payload, "account_credits_remaining", 0);
  }
  const QVariant offer = payload.value(QStringLiteral("purchase_offer"));
  // An answer without an offer leaves the last one in place until disconnect_account clears it.
  if (offer.metaType().id() == QMetaType::QVariantMap) purchase_offer_ = offer.toMap();
  emit allowance_changed();
}

QString professional_ai_client::balance_failure_message(const http_response& r,
                                                        bool numeric_balance) const {
  // The transport result is judged first, as the status has a meaning only when an HTTP answer
  // arrived. Only success leaves the switch and goes on to the status checks.
  switch (r.kind) {
    case http_result_kind::time_out:
      return QStringLiteral(
          "Connection timed out. Check your internet, then press Connect or Refresh to retry.");
    case http_result_kind::name_not_resolved:
      return QStringLiteral("Could not find ") + ai_service_settings::bare_domain() +
             QStringLiteral(". Check Wi-Fi, mobile data or DNS, then retry.");
    case http_result_kind::tls_handshake_failure:
      return QStringLiteral(
          "Secure connection failed. Check your device date/time and internet connection, then "
          "retry.");
    case http_result_kind::success:
      break;
    default:
      return QStringLiteral(
          "Could not connect to Quorvane. Check your internet connection and try again.");
  }
  if (r.status == 200 && !numeric_balance)
    return QStringLiteral(
        "The credits service returned an unexpected response. Press Refresh to retry.");
  if (r.status == 429)
    return QStringLiteral("Too many connection attempts. Wait a minute, then press Connect again.");
  if (r.status == 404 && guest_mode_)
    return QStringLiteral(
        "Free online AI requires the Quorvane server update. Try again after deployment; Offline "
        "mode is available.");
  // Server errors end here, so the gateway texts in error_message are used for chat answers and
  // not for balance checks.
  if (r.status >= 500)
    return QStringLiteral(
        "Quorvane is temporarily unavailable. Try Connect again later; Offline chat is still "
        "available.");
  return error_message(r.status);
}

void professional_ai_client::balance_completed(const http_response& r) {
  if (r.kind == http_result_kind::cancelled) return;  // a newer request or a disconnect
  connecting_ = false;
  const QVariantMap payload = r.ok() ? decode_body(r.body) : QVariantMap();
  double balance = 0;
  const bool numeric = number_at(payload, "balance", &balance);
  // A balance of 0 still counts as connected: the credential was accepted, and only the message
  // says that no credits are left. A 200 answer without a numeric balance is treated as a failure.
  if (r.ok() && r.status == 200 && numeric) {
    connected_ = true;
    // The balance and allowance are stored before any signal announces the connection, and
    // error_message(402) below may read them.
    credits_remaining_ = figure(balance);
    read_allowance(payload);
    emit credits_changed(credits_remaining_);
    QString message;
    if (guest_mode_)
      message = credits_remaining_ > 0
                    ? QStringLiteral("Free online AI is ready. No API key required.")
                    : error_message(402);
    else
      message =
          credits_remaining_ > 0
              ? QStringLiteral("Connected to your QUORVANE credits. AI messages use this balance.")
              : QStringLiteral(
                    "Connected, but no AI credits are available. Check the weekly renewal "
                    "date or use Buy credits.");
    emit connection_changed(true, message);
    return;
  }
  connected_ = false;
  // Only a refused credential is forgotten. After a timeout or server error the key is kept, so
  // refresh_balance can try again without a new paste.
  if (r.ok() && (r.status == 401 || r.status == 403)) access_key_.clear();
  read_allowance(payload);
  emit connection_changed(false, balance_failure_message(r, numeric));
}

// Returns true only when the request has started. False comes with request_failed, except for a
// repeat of the question already in flight.
bool professional_ai_client::send_prompt(const QString& prompt, const QString& request_id) {
  QString refusal;
  bool retryable = true;
  // Must come before the general busy test. Reporting a failure under this ID would mark the
  // running question as failed while its answer is still on the way.
  if (busy_ && request_id == pending_id_) return false;  // that request is in flight already
  if (!connected_) {
    refusal = QStringLiteral("AI is not connected. Connect again, then retry this request.");
  } else if (busy_) {
    refusal = QStringLiteral("An AI answer is still arriving. Please wait.");
  } else if (prompt.isEmpty() || text_format::length(prompt) > MAX_PROMPT) {
    // Not retryable, since the same text would be refused again. The other refusals pass with time
    // or after a new connection.
    refusal = QStringLiteral("This question cannot be sent. Please shorten it and try again.");
    retryable = false;
  }
  if (!refusal.isEmpty()) {
    emit request_failed(request_id, refusal, retryable);
    return false;
  }
  // A balance read before this question is charged could otherwise arrive late and overwrite the
  // newer figures of the chat answer. refresh_balance starts no new check while busy_ is set.
  balance_request_->cancel();
  pending_prompt_ = prompt;
  pending_id_ = request_id;
  busy_ = true;
  QStringList lines = headers();
  lines << QStringLiteral("Idempotency-Key: ") + request_id;
  // If the request cannot start, busy_ is released at once, as nothing else would clear it for
  // this question. pending_id_ is kept, and a retry under the same ID passes the repeat test
  // because that test also needs busy_.
  if (!chat_request_
           ->request(QStringLiteral("POST"), chat_endpoint(), lines, request_payload(prompt))
           .isEmpty()) {
    busy_ = false;
    emit request_failed(
        request_id,
        QStringLiteral("Could not send the question. Retry uses the same request and charge ID."),
        true);
    return false;
  }
  return true;
}

void professional_ai_client::chat_completed(const http_response& r) {
  if (r.kind == http_result_kind::cancelled) return;  // a disconnect: no failure to report
  // Cleared before any signal, so a slot can send the next question straight away.
  busy_ = false;
  const QVariantMap payload = r.ok() ? decode_body(r.body) : QVariantMap();
  const QVariant content = payload.value(QStringLiteral("content"));
  // Blank or non-text content does not count as an answer, even with status 200. It is then
  // reported as a retryable failure.
  const bool answered = r.ok() && r.status == 200 &&
                        content.metaType().id() == QMetaType::QString &&
                        !content.toString().trimmed().isEmpty();
  if (answered) {
    last_reply_received_ = true;
    double used = 0;
    // A missing or negative charge is stored as -1 for unknown, while 2.7 is stored as 2.
    last_credits_used_ = number_at(payload, "credits_used", &used) && used >= 0 ? figure(used) : -1;
  }
  double remaining = 0;
  const bool has_remaining = number_at(payload, "credits_remaining", &remaining);
  if (has_remaining) credits_remaining_ = figure(remaining);
  // Runs for failures too, and before the error text is built. A 402 answer that reports
  // weekly_free_remaining as 0 thus gets the weekly renewal message.
  read_allowance(payload);
  if (has_remaining) emit credits_changed(credits_remaining_);
  if (answered) {
    // Copied and cleared before the signal, because a slot may call send_prompt, which sets
    // pending_id_ for the next question.
    const QString id = pending_id_;
    pending_id_.clear();
    pending_prompt_.clear();
    emit answer_received(id, content.toString(), payload);
    return;
  }
  if (r.ok() && r.status == 401) {
    connected_ = false;
    access_key_.clear();
    emit connection_changed(false, error_message(401));
  }
  // 200 is listed because it reaches this point only without usable content. Codes such as 402,
  // 409 and 422 are left out, as repeating the same request would not help. A transport failure is
  // always retryable.
  static const QList<int> RETRYABLE = {200, 408, 429, 500, 502, 503, 504};
  emit request_failed(pending_id_, r.ok() ? error_message(r.status) : CHAT_TRANSPORT_FAILED,
                      !r.ok() || RETRYABLE.contains(r.status));
}

// The text depends on the current mode and allowance as well as the code, so those fields must be
// up to date before the call. Codes without a case, including 200 and 500, get the general text.
QString professional_ai_client::error_message(int code) const {
  const QString domain = ai_service_settings::bare_domain();
  switch (code) {
    case 401:
      return guest_mode_
                 ? QStringLiteral("Free AI session could not be verified. Reconnect free AI.")
                 : QStringLiteral("Access key invalid or revoked. Connect an account key again.");
    case 403:
      return QStringLiteral("Confirm your QUORVANE email before using AI.");
    case 402: {
      if (guest_mode_)
        return QStringLiteral(
                   "Your 5,000 free online AI credits are used up. Get your personal API key and "
                   "buy credits at ") +
               domain + QStringLiteral(" to continue, or use Offline mode.");
      // Matches only a known 0. With -1 for unknown, the text about adding credits is used, which
      // claims nothing about the weekly allowance.
      if (weekly_free_remaining_ == 0) {
        const QString renewal = renewal_label();
        return QStringLiteral(
                   "Your weekly free AI credits are used up. They renew %1. Buy more "
                   "credits on ")
                   .arg(renewal.isEmpty() ? QStringLiteral("every week") : renewal) +
               domain + QStringLiteral(" to continue sooner, or use Offline mode.");
      }
      return QStringLiteral(
          "No AI credits remain. Add credits in your QUORVANE account or use Offline mode.");
    }
    case 409:
      return QStringLiteral("This request ID belongs to another question. Start a new message.");
    case 422:
      return QStringLiteral("The service rejected this question. Please shorten it and try again.");
    case 429:
      return QStringLiteral("Too many questions. Wait a minute, then retry.");
    case 502:
    case 503:
    case 504:
      return QStringLiteral(
          "The AI service is temporarily unavailable. You can retry or use Offline mode.");
    default:
      return QStringLiteral(
          "The service did not return a usable answer. You can retry or use Offline mode.");
  }
}

QString professional_ai_client::renewal_label() const {
  if (weekly_reset_at_ <= 0) return {};
  const QDateTime at = QDateTime::fromSecsSinceEpoch(weekly_reset_at_, Qt::LocalTime);
  if (!at.isValid()) return {};
  return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" (local time)");
}

// Needs both quantity and price as numbers; if either is missing, the label points to the website.
// An amount of 1999 cents is shown as 19.99, and a currency that is not text is left blank.
QString professional_ai_client::offer_label() const {
  double quantity = 0, cents = 0;
  if (!number_at(purchase_offer_, "quantity", &quantity) ||
      !number_at(purchase_offer_, "amount_cents", &cents))
    return QStringLiteral("See current packages and prices on ") +
           ai_service_settings::bare_domain();
  const QVariant currency = purchase_offer_.value(QStringLiteral("currency"));
  return text_format::format(
      QStringLiteral("Recommended: %s credits for %s %.2f"),
      {group_credits(figure(quantity, qint64(-MAX_FIGURE))),
       currency.metaType().id() == QMetaType::QString ? currency.toString() : QString(),
       cents / 100.0});
}

QString professional_ai_client::group_credits(qint64 value) {
  const bool negative = value < 0;
  // Subtracting as unsigned also works for the smallest qint64, whose negation would overflow as a
  // signed value.
  const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
  const QString digits = QString::number(magnitude);
  QString out;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the number of digits still to come is a multiple of three. For
    // 1234567 that is before index 1 (six left) and index 4 (three left), giving 1,234,567. The
    // test for i > 0 prevents a leading comma in 123456.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += QLatin1Char(',');
    out += digits[i];
  }
  return negative ? QLatin1Char('-') + out : out;
}

QString professional_ai_client::build_prompt(const QString& actor_name, const QString& profession,
                                             const QString& player_name,
                                             const QVariantList& history, const QString& question) {
  return ai_prompt_builder::build_prompt(actor_name, profession, player_name, history, question);
}

bool professional_ai_client::asks_about_game(const QString& question) {
  return ai_prompt_builder::asks_about_game(question);
}

// Splits a composed prompt into the fields the service takes. If the last line is a JSON object
// with a text question, that question becomes the prompt, and the lines above it plus the history
// become the context. "Rules", a line break and {"question":"Hi","history":[]} give the prompt
// "Hi" and a context of "Rules" followed by {"history":[]}.
QByteArray professional_ai_client::request_payload(const QString& composed_prompt) {
  QJsonObject body;
  body.insert(QStringLiteral("mode"), QStringLiteral("professional"));
  body.insert(QStringLiteral("app"), QStringLiteral("vantorel"));
  // The last line break is the divider. JSON escapes line breaks inside strings, so one typed in
  // the question does not move the split as long as the object is on one line.
  const qsizetype split = composed_prompt.lastIndexOf(QLatin1Char('\n'));
  if (split >= 0) {
    const QJsonDocument tail = QJsonDocument::fromJson(composed_prompt.mid(split + 1).toUtf8());
    if (tail.isObject() && tail.object().value(QStringLiteral("question")).isString()) {
      const QJsonObject carried = tail.object();
      QJsonObject history;
      // The context always carries a history field, an empty array when none was given. Other
      // fields of the last line are not passed on.
      history.insert(QStringLiteral("history"), carried.contains(QStringLiteral("history"))
                                                    ? carried.value(QStringLiteral("history"))
                                                    : QJsonValue(QJsonArray()));
      body.insert(QStringLiteral("prompt"), carried.value(QStringLiteral("question")));
      body.insert(QStringLiteral("context"),
                  composed_prompt.left(split) + QLatin1Char('\n') +
                      QString::fromUtf8(QJsonDocument(history).toJson(QJsonDocument::Compact)));
      return QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
  }
  // Text without a line break, or whose last line is not such an object, is sent whole as the
  // prompt with an empty context.
  body.insert(QStringLiteral("prompt"), composed_prompt);
  body.insert(QStringLiteral("context"), QString());
  return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

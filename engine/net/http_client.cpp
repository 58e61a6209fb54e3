/*
 * Sends one https request at a time and reports its outcome through `completed`. `request` checks
 * its input, resets the per-request state and starts the reply and the timer; the reply's signals
 * then fill `body_` and enforce the size limit. Timeout, cancel and oversize go through
 * `stop_with`, which notes the reason in `forced_failure_` and aborts. Aborted or not, the reply
 * ends in `on_finished`, which turns reason, Qt error and HTTP status into one result.
 */
#include "engine/net/http_client.h"

#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

const QStringList METHODS = {"GET", "POST", "PUT", "PATCH", "DELETE", "HEAD"};

bool is_http_status_error(QNetworkReply::NetworkError e) {
  // Errors that only restate the HTTP status of a response that did arrive (Qt reports 400 and
  // 418 as an invalid protocol operation).
  return (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
         e == QNetworkReply::ProtocolInvalidOperationError ||
         (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

}  // namespace

http_client::http_client(QObject* parent)
    : QObject(parent), manager_(std::make_unique<QNetworkAccessManager>()) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { stop_with(QStringLiteral("time_out")); });
}

http_client::~http_client() {
  if (reply_) {
    // Disconnected first, so the abort does not run `on_finished` and emit `completed` from an
    // object being destroyed. The reply is deleted here, before the `manager_` that made it.
    reply_->disconnect(this);
    reply_->abort();
    delete reply_.data();
  }
}

void http_client::set_timeout_s(double seconds) {
  // A longer wait would not fit the timer's milliseconds (and would then never fire).
  if (std::isfinite(seconds) && seconds > 0) timeout_s_ = std::min(seconds, MAX_TIMEOUT_S);
}

void http_client::set_max_redirects(int count) {
  // Zero is allowed and means that redirects are not followed; a negative count is ignored.
  if (count >= 0) max_redirects_ = count;
}

void http_client::set_body_size_limit(qint64 bytes) {
  if (bytes > 0) body_limit_ = bytes;
}

void http_client::add_ca_certificates(const QList<QSslCertificate>& certificates) {
  extra_ca_ += certificates;
  trust_changed_ = true;  // kept-alive connections were made under the old trust
}

// Returns "" once the request is sent, else a reason, in which case no `completed` follows from
// this call. The checks come before the state is reset, so a refusal changes nothing.
QString http_client::request(const QString& method, const QString& url, const QStringList& headers,
                             const QByteArray& body) {
  if (busy()) return QStringLiteral("A request is already in progress.");
  const QString verb = method.trimmed().toUpper();
  if (!METHODS.contains(verb)) return QStringLiteral("Unsupported request method: ") + method;
  const QUrl target(url, QUrl::StrictMode);
  if (!target.isValid() || target.scheme() != QLatin1String("https") || target.host().isEmpty())
    return QStringLiteral("Only https addresses can be requested.");

  QNetworkRequest req(target);
  static const QRegularExpression token(QStringLiteral("^[!#$%&'*+.^_`|~0-9A-Za-z-]+$"));
  for (const QString& line : headers) {
    // A line break inside a header would let one entry write further header lines into the
    // request.
    if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
      return QStringLiteral("A header contains a line break.");
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    const QString name = colon > 0 ? line.left(colon).trimmed() : QString();
    if (name.isEmpty() || !token.match(name).hasMatch())
      return QStringLiteral("Invalid header: ") + line;
    req.setRawHeader(name.toLatin1(), line.mid(colon + 1).trimmed().toUtf8());
  }
  // This policy follows redirects but not from https down to http; such a step ends as
  // "insecure_redirect". With a limit of 0 the 3xx response itself comes back for `on_finished` to
  // judge.
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   max_redirects_ > 0 ? QNetworkRequest::NoLessSafeRedirectPolicy
                                      : QNetworkRequest::ManualRedirectPolicy);
  req.setMaximumRedirectsAllowed(max_redirects_);
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  // Adds to the default authorities; it does not replace them.
  if (!extra_ca_.isEmpty()) tls.addCaCertificates(extra_ca_);
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  req.setSslConfiguration(tls);

  if (trust_changed_) {
    manager_->clearConnectionCache();
    trust_changed_ = false;
  }
  body_.clear();
  forced_failure_.clear();
  redirects_ = 0;
  head_request_ = verb == QLatin1String("HEAD");

  QNetworkReply* r = nullptr;
  // `body` is not sent with GET or HEAD.
  if (verb == QLatin1String("GET"))
    r = manager_->get(req);
  else if (verb == QLatin1String("HEAD"))
    r = manager_->head(req);
  else
    r = manager_->sendCustomRequest(req, verb.toLatin1(), body);
  reply_ = r;
  connect(r, &QNetworkReply::readyRead, this, &http_client::on_ready_read);
  connect(r, &QNetworkReply::metaDataChanged, this, &http_client::on_meta_data);
  connect(r, &QNetworkReply::redirected, this, [this](const QUrl&) { ++redirects_; });
  connect(r, &QNetworkReply::finished, this, &http_client::on_finished);
  // One limit for the whole exchange, redirects included; arriving data does not restart it.
  // Rounding up keeps a tiny timeout from becoming 0 ms.
  timer_.start(static_cast<int>(std::ceil(timeout_s_ * 1000.0)));
  return QString();
}

void http_client::cancel() {
  if (busy()) stop_with(QStringLiteral("cancelled"));
}

void http_client::stop_with(const QString& failure) {
  // The first reason wins. It has to be stored before the abort, because `on_finished` reads it
  // during that call.
  if (!reply_ || !forced_failure_.isEmpty()) return;
  forced_failure_ = failure;
  reply_->abort();  // emits finished
}

void http_client::on_meta_data() {
  if (!reply_) return;
  bool ok = false;
  // Lets an oversized response be stopped before its body is downloaded. Without a usable length
  // `ok` is false, and the count in `on_ready_read` decides. A redirect's own length is ignored,
  // as its body is not the one wanted.
  const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool redirect = status >= 300 && status < 400 && max_redirects_ > 0;
  // A HEAD response announces the length of a body it does not send.
  if (ok && announced > body_limit_ && !redirect && !head_request_) stop_with(QStringLiteral("body_too_large"));
}

void http_client::on_ready_read() {
  if (!reply_ || !forced_failure_.isEmpty()) return;
  // Reads at most one byte past the limit, enough to tell "full" from "too large": with a limit of
  // 100 and 90 bytes held it asks for 11, and a body of exactly 100 passes.
  body_ += reply_->read(body_limit_ + 1 - body_.size());
  if (body_.size() > body_limit_ || reply_->bytesAvailable() > 0)
    stop_with(QStringLiteral("body_too_large"));
}

void http_client::on_finished() {
  QNetworkReply* r = reply_;
  if (!r) return;
  timer_.stop();
  // Released before anything is reported, so a late `stop_with` finds no reply. `deleteLater`
  // leaves `r` readable for the rest of this method, which runs inside the reply's own signal.
  reply_ = nullptr;
  r->deleteLater();

  http_response out;
  out.redirects = redirects_;
  out.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  out.headers = r->rawHeaderPairs();
  out.detail = r->errorString();

  // Drops the body but keeps status, headers and Qt's error text for the caller.
  auto fail = [&out](http_result_kind kind, const QString& code) {
    out.kind = kind;
    out.failure = code;
    out.body.clear();
  };

  const QNetworkReply::NetworkError e = r->error();
  // Our own reasons are tested before Qt's error, which after an abort says no more than that the
  // operation was cancelled and would end up as "network".
  if (forced_failure_ == QLatin1String("time_out")) {
    fail(http_result_kind::time_out, forced_failure_);
  } else if (forced_failure_ == QLatin1String("cancelled")) {
    fail(http_result_kind::cancelled, forced_failure_);
  } else if (!forced_failure_.isEmpty()) {
    fail(http_result_kind::other, forced_failure_);
  } else if (e == QNetworkReply::NoError || (is_http_status_error(e) && out.status > 0)) {
    const bool redirect = out.status == 301 || out.status == 302 || out.status == 303 ||
                          out.status == 307 || out.status == 308;
    if (redirect && max_redirects_ == 0) {
      // With redirects off (limit 0) a redirect response ends the request as a failure.
      fail(http_result_kind::other, QStringLiteral("too_many_redirects"));
    } else {
      // Success means that a response arrived, whatever its status: a 404 lands here with its
      // body. Qt's error text is cleared because it would only restate that status.
      out.kind = http_result_kind::success;
      out.detail.clear();
      // Picks up bytes not yet taken by `on_ready_read`, under the same cap.
      body_ += r->read(body_limit_ + 1 - body_.size());
      if (body_.size() > body_limit_)
        fail(http_result_kind::other, QStringLiteral("body_too_large"));
      else
        out.body = body_;
    }
  } else {
    switch (e) {
      case QNetworkReply::HostNotFoundError:
        fail(http_result_kind::name_not_resolved, QStringLiteral("name_not_resolved"));
        break;
      case QNetworkReply::SslHandshakeFailedError:
        fail(http_result_kind::tls_handshake_failure, QStringLiteral("tls_handshake_failure"));
        break;
      case QNetworkReply::TimeoutError:
        fail(http_result_kind::time_out, QStringLiteral("time_out"));
        break;
      case QNetworkReply::TooManyRedirectsError:
        fail(http_result_kind::other, QStringLiteral("too_many_redirects"));
        break;
      case QNetworkReply::InsecureRedirectError:
        fail(http_result_kind::other, QStringLiteral("insecure_redirect"));
        break;
      case QNetworkReply::ConnectionRefusedError:
        fail(http_result_kind::other, QStringLiteral("connection_refused"));
        break;
      default:
        fail(http_result_kind::other, QStringLiteral("network"));
        break;
    }
  }
  // Reset before the signal, since a slot may start the next request; nothing after the emit
  // touches the members.
  body_.clear();
  forced_failure_.clear();
  emit completed(out);
}

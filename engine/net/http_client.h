#pragma once
// An HTTPS client for one request at a time (the release check, the AI service).
//
// Every request has a total time-out (from `request` to the last byte, not an idle timer), a
// redirect limit (0: a redirect response ends the request as a failure) and a body-size limit
// checked as the data arrives: the transfer is cut as soon as the body (or its announced
// length) passes the limit. The result always arrives through `completed`, exactly once per
// accepted request, never from inside `request` itself.
//
// Security: only https addresses are accepted; server certificates are always verified
// against the system's authorities plus any given to `add_ca_certificates` (meant for test
// programs with their own authority); certificate errors are never ignored. A redirect may
// not leave https. Header names and values may not contain line breaks.
#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "engine/net/http_response.h"

class http_client : public QObject {
  Q_OBJECT

 public:
  explicit http_client(QObject* parent = nullptr);
  ~http_client() override;

  // The longest time-out: about 24.8 days, the longest a timer can wait.
  static constexpr double MAX_TIMEOUT_S = 2147483.0;

  // Limits for the requests that follow (defaults: 30 s, 2 redirects, 1 MiB). Time-out in
  // seconds (> 0; longer ones are cut to MAX_TIMEOUT_S), redirects >= 0, body limit in bytes
  // (> 0); other values are ignored.
  void set_timeout_s(double seconds);
  void set_max_redirects(int count);
  void set_body_size_limit(qint64 bytes);
  double timeout_s() const { return timeout_s_; }
  int max_redirects() const { return max_redirects_; }
  qint64 body_size_limit() const { return body_limit_; }

  // Trusts these authorities too, for this client only. Drops kept-alive connections.
  void add_ca_certificates(const QList<QSslCertificate>& certificates);

  // Starts a request. `method` is GET, POST, PUT, PATCH, DELETE or HEAD; `headers` are
  // "Name: value" lines. Returns "" when started, else why it was refused (busy, not an
  // https address, bad method or header); a refused request gives no `completed`.
  QString request(const QString& method, const QString& url, const QStringList& headers = {},
                  const QByteArray& body = {});
  // Stops the request in flight; `completed` reports `cancelled` before this returns, so a
  // new request may follow at once. No effect when idle.
  void cancel();
  bool busy() const { return reply_ != nullptr; }

 signals:
  void completed(const http_response& response);

 private:
  void on_ready_read();
  void on_meta_data();
  void on_finished();
  void stop_with(const QString& failure);

  std::unique_ptr<QNetworkAccessManager> manager_;
  QList<QSslCertificate> extra_ca_;
  bool trust_changed_ = false;
  QPointer<QNetworkReply> reply_;
  QTimer timer_;
  QByteArray body_;
  QString forced_failure_;
  bool head_request_ = false;  // set when we abort: "time_out", "body_too_large", "cancelled"
  int redirects_ = 0;
  double timeout_s_ = 30.0;
  int max_redirects_ = 2;
  qint64 body_limit_ = 1 << 20;
};

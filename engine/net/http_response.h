#pragma once
// What one HTTPS request ended with.
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

// How the transfer ended. `success` means an HTTP response arrived in full (whatever its
// status: a 404 is a success with status 404). Failures of the redirect limit, the body limit,
// refused connections and the like are `other`, told apart by `http_response::failure`.
// `cancelled` is reported only for a request stopped by `http_client::cancel`.
enum class http_result_kind { success, time_out, name_not_resolved, tls_handshake_failure, other, cancelled };

struct http_response {
  http_result_kind kind = http_result_kind::other;
  // "" on success, else a short code: "time_out", "name_not_resolved", "tls_handshake_failure",
  // "too_many_redirects", "insecure_redirect", "body_too_large", "connection_refused",
  // "cancelled", "network".
  QString failure;
  QString detail;   // the network layer's own message, for diagnostics (never shown as is)
  int status = 0;   // the HTTP status of the final response, 0 when none arrived
  QList<QPair<QByteArray, QByteArray>> headers;  // of the final response
  QByteArray body;  // empty for failures
  int redirects = 0;  // redirects followed

  bool ok() const { return kind == http_result_kind::success; }
  QByteArray header(const QByteArray& name) const;  // case-insensitive, "" when absent
};

Q_DECLARE_METATYPE(http_response)

// "success", "time_out", ... for logs of tests and diagnostics.
QString to_string(http_result_kind kind);

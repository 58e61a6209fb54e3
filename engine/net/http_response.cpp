/*
 * Looks up a header in a finished response by linear search and turns a result kind into its text.
 */
#include "engine/net/http_response.h"

QByteArray http_response::header(const QByteArray& name) const {
  // The first match wins, so a header that arrived twice yields its earlier value.
  for (const auto& h : headers)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
  return QByteArray();
}

QString to_string(http_result_kind kind) {
  switch (kind) {
    case http_result_kind::success: return QStringLiteral("success");
    case http_result_kind::time_out: return QStringLiteral("time_out");
    case http_result_kind::name_not_resolved: return QStringLiteral("name_not_resolved");
    case http_result_kind::tls_handshake_failure: return QStringLiteral("tls_handshake_failure");
    case http_result_kind::other: return QStringLiteral("other");
    case http_result_kind::cancelled: return QStringLiteral("cancelled");
  }
  // Reached for a value outside the enumerators.
  return QStringLiteral("other");
}

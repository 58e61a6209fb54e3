/*
 * Drives the HTTPS client against a shared local server and checks what it reports for delivered
 * responses, failures, limits, cancelling and refused input. A request that cannot start returns
 * an error text at once; an accepted one returns an empty string and later ends in one completed
 * signal with the response. `waiter` listens for that signal and spins the event loop until it
 * comes, so it has to exist before the request is made. `fetch` joins these steps for requests
 * that should be accepted.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTimer>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/net/http_client.h"
#include "local_https_server.h"

namespace {

local_https_server& server() { return local_https_server::shared(); }

// Waits for the client's completion (at most `limit_ms`); counts every completion seen.
struct waiter {
  // Empty until a completion arrives. Reset it before waiting again with the same waiter, or
  // `wait` returns at once with the old response.
  std::optional<http_response> last;
  int count = 0;
  QObject context;  // ends the connection with the waiter
  explicit waiter(http_client& c) {
    QObject::connect(&c, &http_client::completed, &context, [this](const http_response& r) {
      last = r;
      ++count;
    });
  }
  bool wait(int limit_ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!last && t.elapsed() < limit_ms) {
      // Loops of 10 ms let the condition and the time limit be checked again and again, so the
      // slot need not quit any loop.
      QEventLoop loop;
      QTimer::singleShot(10, &loop, &QEventLoop::quit);
      loop.exec();
    }
    return last.has_value();
  }
};

std::unique_ptr<http_client> trusting_client() {
  auto c = std::make_unique<http_client>();
  // Without these certificates the handshake with the local server fails, as the last test shows.
  c->add_ca_certificates(server().ca_certificates());
  return c;
}

http_response fetch(http_client& c, const QString& path, const QString& method = "GET",
                    const QStringList& headers = {}, const QByteArray& body = {}) {
  waiter w(c);
  const QString err = c.request(method, server().url(path), headers, body);
  EXPECT_EQ(err, QString()) << path.toStdString();
  EXPECT_TRUE(w.wait()) << path.toStdString();
  EXPECT_EQ(w.count, 1);
  // The fatal ASSERT macros cannot be used in a function that returns a value, so after a failure
  // the test goes on with a default response.
  return w.last.value_or(http_response{});
}

TEST(http_client, responses_arrive_with_status_headers_and_body) {
  auto c = trusting_client();
  http_response r = fetch(*c, "/ok");
  EXPECT_EQ(r.kind, http_result_kind::success) << r.detail.toStdString();
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello");
  EXPECT_EQ(r.header("content-type"), "text/plain");

  // An HTTP error status is still a delivered response, whatever error Qt files it under.
  for (int status : {400, 401, 404, 409, 418, 422, 429, 500, 503}) {
    r = fetch(*c, QStringLiteral("/status/%1").arg(status));
    EXPECT_EQ(r.kind, http_result_kind::success) << status;
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.body, QByteArray("status ") + QByteArray::number(status));
  }

  r = fetch(*c, "/echo", "POST",
            {"Content-Type: application/json", "Authorization: Bearer abc", "X-Idem:  k1 "},
            R"({"q":1})");
  ASSERT_EQ(r.kind, http_result_kind::success);
  const QJsonObject echo = QJsonDocument::fromJson(r.body).object();
  EXPECT_EQ(echo["method"].toString(), "POST");
  EXPECT_EQ(echo["body"].toString(), R"({"q":1})");
  EXPECT_EQ(echo["headers"].toObject()["authorization"].toString(), "Bearer abc");
  // The spaces around the value are gone by the time the server echoes it.
  EXPECT_EQ(echo["headers"].toObject()["x-idem"].toString(), "k1");

  r = fetch(*c, "/redirect/2");  // within the default limit of 2
  EXPECT_EQ(r.kind, http_result_kind::success);
  EXPECT_EQ(r.body, "landed");
  EXPECT_EQ(r.redirects, 2);
}

struct kind_case {
  const char* name;
  QString url;  // full address
  double timeout_s;
  int max_redirects;
  qint64 body_limit;
  // False leaves the server's CA certificates out, which makes the handshake fail.
  bool trust;
  http_result_kind kind;
  // Several failures share the kind `other`, and this name tells them apart.
  const char* failure;
};

TEST(http_client, failures_are_told_apart) {
  QTcpServer closed;  // a port that surely refuses: listen, note it, stop
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  // Has to be read before the close, since a server that no longer listens reports port 0.
  const int dead_port = closed.serverPort();
  closed.close();

  // The redirect limit counts the hops that may be followed: 5 are too many for a limit of 2, and
  // with a limit of 0 a single one is. The body limit of 100000 is tried with 200000 announced
  // bytes and with a streamed body.
  const kind_case cases[] = {
      {"time-out", server().url("/slow/3000"), 0.3, 2, 1 << 20, true, http_result_kind::time_out,
       "time_out"},
      {"unknown host", "https://no-such-host.invalid/x", 10, 2, 1 << 20, true,
       http_result_kind::name_not_resolved, "name_not_resolved"},
      {"untrusted certificate", server().url("/ok"), 10, 2, 1 << 20, false,
       http_result_kind::tls_handshake_failure, "tls_handshake_failure"},
      {"too many redirects", server().url("/redirect/5"), 10, 2, 1 << 20, true,
       http_result_kind::other, "too_many_redirects"},
      {"redirect with limit 0", server().url("/redirect/1"), 10, 0, 1 << 20, true,
       http_result_kind::other, "too_many_redirects"},
      {"redirect leaving https", server().url("/to_http"), 10, 2, 1 << 20, true,
       http_result_kind::other, "insecure_redirect"},
      {"announced body over the limit", server().url("/big/200000"), 10, 2, 100000, true,
       http_result_kind::other, "body_too_large"},
      {"streamed body over the limit", server().url("/stream/8000000"), 10, 2, 100000, true,
       http_result_kind::other, "body_too_large"},
      {"refused connection", QStringLiteral("https://127.0.0.1:%1/").arg(dead_port), 10, 2,
       1 << 20, true, http_result_kind::other, "connection_refused"},
  };
  for (const kind_case& k : cases) {
    // A new client for each row keeps trust and limits from carrying over to the next.
    http_client c;
    if (k.trust) c.add_ca_certificates(server().ca_certificates());
    c.set_timeout_s(k.timeout_s);
    c.set_max_redirects(k.max_redirects);
    c.set_body_size_limit(k.body_limit);
    waiter w(c);
    QElapsedTimer t;
    t.start();
    ASSERT_EQ(c.request("GET", k.url), QString()) << k.name;
    ASSERT_TRUE(w.wait()) << k.name;
    EXPECT_EQ(w.count, 1) << k.name;
    // Compared as text, so that a mismatch prints names rather than raw enum values.
    EXPECT_EQ(to_string(w.last->kind), to_string(k.kind)) << k.name << ": " << w.last->detail.toStdString();
    EXPECT_EQ(w.last->failure, k.failure) << k.name;
    // Whatever arrived before the failure is not handed over as a partial body.
    EXPECT_TRUE(w.last->body.isEmpty()) << k.name;
    EXPECT_LT(t.elapsed(), 2500) << k.name;  // cut early, not run to the end
    EXPECT_FALSE(c.busy()) << k.name;
  }
}

// A time-out beyond what the timer's milliseconds hold used to overflow the conversion (the
// request then never timed out); it is cut to the longest wait, and refused values are ignored.
TEST(http_client, time_outs_are_kept_within_what_the_timer_can_wait) {
  http_client c;
  const struct {
    double set;
    double kept;
  } cases[] = {
      {2147484.0, http_client::MAX_TIMEOUT_S},
      {1e300, http_client::MAX_TIMEOUT_S},
      {std::numeric_limits<double>::infinity(), 30.0},
      {-1.0, 30.0},
      {0.0, 30.0},
      {http_client::MAX_TIMEOUT_S, http_client::MAX_TIMEOUT_S},
      {0.25, 0.25},
  };
  for (const auto& k : cases) {
    // Gives each row the same starting value, so an ignored setting reads back as 30 and one that
    // is cut as the maximum.
    c.set_timeout_s(30.0);
    c.set_timeout_s(k.set);
    EXPECT_EQ(c.timeout_s(), k.kept) << k.set;
  }
  // An int of milliseconds ends at 2147483647, nearly 25 days; the 2147484 s in the table are
  // 2147484000 ms, just past it.
  EXPECT_LE(std::ceil(http_client::MAX_TIMEOUT_S * 1000.0), double(std::numeric_limits<int>::max()));

  // The longest time-out still lets an ordinary request finish.
  auto client = trusting_client();
  client->set_timeout_s(1e12);
  const http_response r = fetch(*client, "/ok");
  EXPECT_EQ(r.kind, http_result_kind::success);
}

TEST(http_client, body_at_the_limit_is_kept_whole) {
  auto c = trusting_client();
  // The limit is inclusive: exactly 100000 bytes pass, whether announced or streamed.
  c->set_body_size_limit(100000);
  http_response r = fetch(*c, "/big/100000");
  EXPECT_EQ(r.kind, http_result_kind::success);
  EXPECT_EQ(r.body.size(), 100000);
  r = fetch(*c, "/stream/100000");
  EXPECT_EQ(r.kind, http_result_kind::success);
  EXPECT_EQ(r.body.size(), 100000);
  // HEAD announces a length it does not send: that is no body over the limit.
  r = fetch(*c, "/big/200000", "HEAD");
  EXPECT_EQ(r.kind, http_result_kind::success) << r.failure.toStdString();
  EXPECT_EQ(r.header("content-length"), "200000");
  EXPECT_TRUE(r.body.isEmpty());
}

TEST(http_client, cancel_reports_once_and_frees_the_client) {
  auto c = trusting_client();
  waiter w(*c);
  ASSERT_EQ(c->request("GET", server().url("/slow/3000")), QString());
  EXPECT_TRUE(c->busy());
  // The refused call must not disturb the one under way or send a completion of its own, which the
  // count of 1 below confirms.
  EXPECT_NE(c->request("GET", server().url("/ok")), QString());  // one at a time
  c->cancel();
  ASSERT_TRUE(w.last.has_value());  // reported before cancel returned
  EXPECT_EQ(w.last->kind, http_result_kind::cancelled);
  EXPECT_FALSE(c->busy());
  c->cancel();  // idle: nothing
  EXPECT_EQ(w.count, 1);

  // The client is ready for the next request at once.
  w.last.reset();
  ASSERT_EQ(c->request("GET", server().url("/ok")), QString());
  ASSERT_TRUE(w.wait());
  EXPECT_EQ(w.last->kind, http_result_kind::success);
  // One completion for the cancelled request and one for its successor.
  EXPECT_EQ(w.count, 2);
}

TEST(http_client, refuses_unsafe_or_malformed_requests) {
  http_client c;
  waiter w(c);
  EXPECT_NE(c.request("GET", "http://127.0.0.1/ok"), QString());  // no plain http
  EXPECT_NE(c.request("GET", "file:///etc/passwd"), QString());
  EXPECT_NE(c.request("GET", "not a url"), QString());
  EXPECT_NE(c.request("TRACE", server().url("/ok")), QString());
  // A line break in the value would start a second header on the wire, so the request is refused
  // as a whole.
  EXPECT_NE(c.request("GET", server().url("/ok"), {"X-A: 1\r\nX-Injected: 2"}), QString());
  EXPECT_NE(c.request("GET", server().url("/ok"), {"no colon"}), QString());
  EXPECT_NE(c.request("GET", server().url("/ok"), {"Bad Name: 1"}), QString());
  EXPECT_FALSE(c.busy());
  // A completion could still be on its way through the event loop, so that runs for 50 ms before
  // the count is read.
  QEventLoop loop;
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(w.count, 0);
}

TEST(http_client, trust_belongs_to_one_client) {
  auto trusting = trusting_client();
  // The trusting client goes first and stays alive, so that its connection may still be open when
  // the plain one asks.
  EXPECT_EQ(fetch(*trusting, "/ok").kind, http_result_kind::success);
  http_client plain;  // a connection kept alive by the other client is not reused here
  EXPECT_EQ(fetch(plain, "/ok").kind, http_result_kind::tls_handshake_failure);
}

}  // namespace

/*
 * Runs professional_ai_client against a fake service on this machine and compares the requests
 * that arrive there with the signals that come back. The fixture turns each signal into an event
 * in one list, so the order of reports can be checked as well as their text. A usual test connects
 * as guest or by account key, scripts the next reply of one path, sends or refreshes, and lets the
 * event loop run until the client reports. The fake service is shared by the tests, with its
 * request log, accounts and balances, whereas each test starts with a new client and a new
 * identity store. Tests therefore clear the log or look at its last entries before judging what
 * was sent.
 */
#include "professionals/professional_ai_client.h"

#include <gtest/gtest.h>

#include "support/qstring_printer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <functional>

#include "engine/core/random_id.h"
#include "engine/core/text_format.h"
#include "fake_ai_service.h"
#include "professionals/ai_service_settings.h"

namespace {

using scripted = fake_ai_service::scripted;

// Guests use the session path both to connect and to refresh their balance; accounts do the same
// through the credits path. Scripts and log lookups are keyed by these paths.
const QString GUEST_SESSION = "/api/v1/vantorel_guest/session";
const QString GUEST_CHAT = "/api/v1/vantorel_guest/chat";
const QString ACCOUNT_CHAT = "/api/v1/chat";
const QString ACCOUNT_BALANCE = "/api/v1/credits";
// One text stands for every way a chat can end without a complete, acceptable response: a
// time-out, a cut connection, a redirect or a body over the limit.
const QString TRANSPORT_FAILED =
    "The connection ended before an answer arrived. Retry reuses this request ID to prevent a "
    "second debit.";

// One service for the whole program: making the authority takes a moment.
fake_ai_service& service() {
  // Started on first use and deliberately left undeleted, so it stays alive until the process
  // ends. A failed start is reported against whichever test asks first.
  static fake_ai_service* s = [] {
    auto* made = new fake_ai_service;
    const QString err = made->start();
    if (!err.isEmpty()) ADD_FAILURE() << "fake AI service: " << err.toStdString();
    return made;
  }();
  return *s;
}

// The part after the prefix is one random id plus 16 characters of a second. A new key for each
// use keeps accounts apart in the shared service.
QString new_account_key() {
  return ai_service_settings::account_key_prefix() + random_id::generate() +
         random_id::generate().left(16);
}

// A guest identity store in memory; it can refuse to save and answer later.
class memory_identity : public guest_identity_store {
 public:
  QString token;
  // When set, save leaves token as it was and reports false.
  bool refuse_save = false;
  // When set, load answers from the event loop after 20 ms instead of inside the call.
  bool answer_later = false;
  int saves = 0;
  // The delayed answer carries copies of the callback and of the token as it was at the time of
  // the call, so the timer needs nothing from this store when it fires. Without the delay, done
  // runs before load returns.
  void load(std::function<void(const QString&)> done) override {
    if (answer_later)
      QTimer::singleShot(20, [done, t = token] { done(t); });
    else
      done(token);
  }
  // Refused attempts are counted too, so saves tells how often the client tried, not how often it
  // succeeded.
  void save(const QString& t, std::function<void(bool)> done) override {
    ++saves;
    if (!refuse_save) token = t;
    done(!refuse_save);
  }
};

// One signal as it arrived, with args in the signal's own order: for "failed" these are the id,
// the message and the retryable flag.
struct event {
  QString name;
  QVariantList args;
};

// Holds the client under test and the record of its signals; make can be called again in a test to
// start over with other settings.
struct client_test : testing::Test {
  // Borrowed from the store that the client owns, so it changes with every make; flags set on it
  // before a make are lost.
  memory_identity* identity = nullptr;
  std::unique_ptr<professional_ai_client> client;
  std::vector<event> events;

  void SetUp() override { make(service().origin()); }

  // A client of `origin`; `trusted` adds the fake's test authority; timers scaled by `scale`.
  void make(const QString& origin, bool trusted = true, double scale = 1.0) {
    // The old client and its store go first, so no two clients write into events at once.
    client.reset();
    auto store = std::make_unique<memory_identity>();
    // The address has to be taken before the store is moved into the client.
    identity = store.get();
    // Without the extra authority the client has no ground to accept the fake's certificate, which
    // one transport row relies on.
    ai_service_endpoint e{origin, trusted ? service().ca_certificates() : QList<QSslCertificate>{},
                          scale};
    client = std::make_unique<professional_ai_client>(nullptr, e, std::move(store));
    // Drops what the previous client reported, so indexes and counts start from zero.
    events.clear();
    auto* c = client.get();
    // The client is also the context object of each connection, so the connections end with it.
    QObject::connect(c, &professional_ai_client::answer_received, c,
                     [this](const QString& id, const QString& content, const QVariantMap& usage) {
                       events.push_back({"answer", {id, content, usage}});
                     });
    QObject::connect(c, &professional_ai_client::request_failed, c,
                     [this](const QString& id, const QString& message, bool retryable) {
                       events.push_back({"failed", {id, message, retryable}});
                     });
    QObject::connect(c, &professional_ai_client::connection_changed, c,
                     [this](bool connected, const QString& message) {
                       events.push_back({"connection", {connected, message}});
                     });
    QObject::connect(c, &professional_ai_client::credits_changed, c, [this](qint64 balance) {
      events.push_back({"credits", {balance}});
    });
    // The signal has no arguments; the tests read the figures from the client's getters.
    QObject::connect(c, &professional_ai_client::allowance_changed, c, [this] {
      events.push_back({"allowance", {}});
    });
  }

  // The client works through the event loop of this thread, so waiting has to keep that loop
  // running. It runs in slices of 5 ms with the condition checked between them. The last check
  // decides the result, so a condition met just at the limit still counts, and one that is already
  // true returns without running the loop.
  bool wait_until(const std::function<bool()>& done, int limit_ms = 15000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limit_ms) {
      QEventLoop loop;
      QTimer::singleShot(5, &loop, &QEventLoop::quit);
      loop.exec();
    }
    return done();
  }
  // Lets the loop run a little, for "nothing else happens" checks.
  void settle(int ms = 150) {
    // There is no condition to end this early. To prove that a delayed reply has no effect, ms
    // must be longer than the delay, such as 600 for a reply held back 400.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  // Returns copies, which stay valid when more events arrive.
  std::vector<event> named(const QString& name) const {
    std::vector<event> out;
    for (const event& e : events)
      if (e.name == name) out.push_back(e);
    return out;
  }
  // The pointer leads into events, so it is good only until the next event is added or the list is
  // cleared; null if there is no such event.
  const event* last(const QString& name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
  bool settled_connection() const {
    return !client->connecting() && last("connection") &&
           (client->connected() || !last("connection")->args[0].toBool());
  }

  // Leaves a connected guest and an empty event list. With credits of zero or more, the service's
  // balance is changed and read back. A failed ASSERT in here ends only this helper, and the
  // calling test goes on.
  void connect_guest(qint64 credits = -1) {
    client->connect_free();
    // Waits for the check to end rather than for success, so a failed connection shows up at once
    // at the last ASSERT instead of after the full time limit.
    ASSERT_TRUE(wait_until([&] { return !client->connecting(); }));
    if (credits >= 0) {
      // Can only happen after connecting, because that is when the client gets the token the
      // balance belongs to.
      service().set_guest_credits(client->guest_token(), credits);
      client->refresh_balance();
      ASSERT_TRUE(wait_until([&] { return client->credits_remaining() == credits; }));
    }
    ASSERT_TRUE(client->connected());
    events.clear();
  }
  // Registers the account before the client asks for it, and returns the key for later comparison.
  // It uses EXPECT because ASSERT cannot be used in a function that returns a value.
  QString connect_account(const fake_ai_service::account& a) {
    const QString key = new_account_key();
    service().add_account(key, a);
    client->connect_account(key);
    EXPECT_TRUE(wait_until([&] { return !client->connecting(); }));
    // Removes the reports of the connection itself. A test that wants the connected message has to
    // refresh and wait for it again.
    events.clear();
    return key;
  }
  // Sends and waits for the request's end (answer or failure).
  void send(const QString& prompt, const QString& id) {
    // Taken before sending, so a report made inside send_prompt counts and an answer to an earlier
    // question does not.
    const size_t before = events.size();
    // Only for prompts the client accepts; tests of refused prompts call send_prompt directly.
    EXPECT_TRUE(client->send_prompt(prompt, id));
    EXPECT_TRUE(wait_until([&] {
      for (size_t i = before; i < events.size(); ++i)
        if (events[i].name == "answer" || events[i].name == "failed") return true;
      return false;
    }));
  }
  // Gives the latest failure since events was last cleared, or an empty text if there was none.
  QString failure_message() const {
    return last("failed") ? last("failed")->args[1].toString() : "";
  }
  // Also false when nothing failed, so a check for false means something only next to a check of
  // the message.
  bool failure_retryable() const { return last("failed") && last("failed")->args[2].toBool(); }
};

// Builds an instruction line followed by compact JSON; for "q" the second line is
// {"history":[],"question":"q"}. The fake's ordinary answer repeats the question.
QString prompt_of(const QString& question) {
  return "Instruction.\n" + QString::fromUtf8(QJsonDocument(QJsonObject{{"history", QJsonArray()},
                                                                        {"question", question}})
                                                  .toJson(QJsonDocument::Compact));
}

}  // namespace

// Follows the first connection of a guest from an empty identity store, then a second one that
// finds the token in place.
TEST_F(client_test, guest_access_makes_a_token_once_and_connects) {
  client->connect_free();
  EXPECT_TRUE(client->guest_mode());
  ASSERT_TRUE(wait_until([&] { return client->connected(); }));
  const QString token = client->guest_token();
  EXPECT_TRUE(ai_service_settings::is_guest_token(token));
  EXPECT_EQ(identity->token, token);
  EXPECT_EQ(identity->saves, 1);

  // The log is shared with other tests, so the newest entry is the one that belongs to this
  // client.
  const auto sessions = service().requests_to(GUEST_SESSION);
  ASSERT_FALSE(sessions.isEmpty());
  const auto& r = sessions.last();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.body, "{}");
  EXPECT_EQ(r.headers.value("authorization"), "Bearer " + token);
  EXPECT_EQ(r.headers.value("content-type"), "application/json");
  EXPECT_EQ(r.headers.value("accept"), "application/json");

  const auto connections = named("connection");
  // connect_free first drops any access that was open, which is why a disconnect message comes
  // before the connecting and ready messages.
  ASSERT_EQ(connections.size(), 3u);
  EXPECT_EQ(connections[0].args[1].toString(), "AI disconnected. Offline mode is available.");
  EXPECT_EQ(connections[1].args[1].toString(),
            "Connecting to your free online AI allowance. No account or API key is required.");
  EXPECT_TRUE(connections[2].args[0].toBool());
  EXPECT_EQ(connections[2].args[1].toString(), "Free online AI is ready. No API key required.");
  EXPECT_EQ(client->credits_remaining(), 5000);
  // A guest has nothing but the weekly allowance, so it equals the total and the account part is
  // zero.
  EXPECT_EQ(client->weekly_free_remaining(), 5000);
  EXPECT_EQ(client->account_credits_remaining(), 0);
  EXPECT_EQ(last("credits")->args[0].toLongLong(), 5000);

  // The next run reads the same token back and makes none.
  client->disconnect_account();
  // The disconnect emptied the client's copy of the token but not the store, so the same guest
  // comes back with the same balance.
  client->connect_free();
  ASSERT_TRUE(wait_until([&] { return client->connected(); }));
  EXPECT_EQ(client->guest_token(), token);
  EXPECT_EQ(identity->saves, 1);
}

TEST_F(client_test, a_malformed_kept_token_is_replaced_and_a_refused_save_stops_the_connection) {
  // Has to be in the store before connect_free, which is when the client loads it.
  identity->token = ai_service_settings::guest_token_prefix() + QString(66, 'a');  // 66 digits
  client->connect_free();
  ASSERT_TRUE(wait_until([&] { return client->connected(); }));
  EXPECT_TRUE(ai_service_settings::is_guest_token(identity->token));
  EXPECT_EQ(identity->saves, 1);

  // Starts again with an empty store; refuse_save must be set after this, since make replaces
  // identity.
  make(service().origin());
  identity->refuse_save = true;
  service().clear_log();
  client->connect_free();
  // No waiting is needed: the store answers inside the call and the refusal stops the client
  // before any request.
  EXPECT_FALSE(client->connecting());
  EXPECT_TRUE(client->guest_mode());
  EXPECT_EQ(client->guest_token(), "");
  EXPECT_EQ(last("connection")->args[1].toString(),
            "Could not save your free AI identity. Check device storage and try again.");
  client->refresh_balance();  // no empty bearer credential is ever sent
  settle();
  EXPECT_TRUE(service().requests().isEmpty());
  EXPECT_EQ(last("connection")->args[1].toString(),
            "Could not save your free AI identity. Check device storage and try again.");
}

// The identity is still being loaded when the user disconnects, so its answer belongs to an
// attempt that has been given up.
TEST_F(client_test, a_late_identity_answer_after_a_disconnect_is_dropped) {
  identity->answer_later = true;
  service().clear_log();
  client->connect_free();
  // True before anything is sent, because loading the identity is already part of connecting.
  EXPECT_TRUE(client->connecting());
  client->connect_account(new_account_key());  // refused while the check runs
  EXPECT_EQ(last("connection")->args[1].toString(),
            "A connection check is already in progress. Please wait.");
  client->disconnect_account();
  // Five times the store's 20 ms, so the late token has arrived by then and must not have opened a
  // session.
  settle(100);
  EXPECT_TRUE(service().requests().isEmpty());
  EXPECT_FALSE(client->guest_mode());
  EXPECT_FALSE(client->connecting());
}

TEST_F(client_test, account_keys_are_checked_before_anything_is_sent) {
  // Opens a guest access first, so the loop can show that a bad key closes it. The log is cleared
  // next, because this connection made requests of its own.
  connect_guest();
  service().clear_log();
  const QString prefix = ai_service_settings::account_key_prefix();
  const QString bad_form = "That key format is not valid. Paste the complete " + prefix +
                           " key from Quorvane → AI Access Keys, not your email or password.";
  struct row {
    QString key;
    QString message;
  };
  // Each row breaks the form in one way: blank after trimming, right length with a last character
  // that is not hexadecimal, one digit short, a prefix in capitals, and no key at all.
  const row rows[] = {
      {"   ", "Paste your Quorvane API key, then press Connect. Get a key using Get API key."},
      {prefix + QString(47, 'a') + "g", bad_form},
      {prefix + QString(47, 'a'), bad_form},
      {prefix.toUpper() + QString(48, 'a'), bad_form},
      {"my.email@example.com", bad_form},
  };
  for (const row& r : rows) {
    client->connect_account(r.key);
    EXPECT_FALSE(client->connected());
    EXPECT_FALSE(client->guest_mode());  // the access open before is dropped all the same
    EXPECT_EQ(client->access_key(), "");
    EXPECT_EQ(last("connection")->args[1].toString(), r.message) << r.key.toStdString();
  }
  // A request would be sent from the event loop, so the loop gets time to run before the log is
  // checked.
  settle();
  EXPECT_TRUE(service().requests().isEmpty());
}

TEST_F(client_test, account_access_reads_balance_allowance_and_offer) {
  // Set before connecting, because the client picks it up from the balance reply. 499 cents must
  // come out as 4.99 and 10000 as 10,000 in the label.
  service().set_purchase_offer({{"quantity", 10000}, {"amount_cents", 499}, {"currency", "EUR"}});
  const QString key = new_account_key();
  // In order: 120 free credits left of 5000, the renewal time in Unix seconds, and 30 account
  // credits. The client's total should be 120 + 30 = 150.
  service().add_account(key, {120, 5000, 1767225600, 30, true});
  // The spaces and the line break around the key must be gone in the header and in access_key.
  client->connect_account("  " + key + "\n");
  EXPECT_TRUE(client->connecting());
  EXPECT_EQ(last("connection")->args[1].toString(),
            "Connecting to Quorvane… Checking your key and credits. Please wait.");
  ASSERT_TRUE(wait_until([&] { return client->connected(); }));
  // Taken back at once, because the service is shared and later tests would otherwise see this
  // offer.
  service().set_purchase_offer({});

  const auto r = service().requests_to(ACCOUNT_BALANCE).last();
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.query, "app=vantorel");
  EXPECT_EQ(r.headers.value("authorization"), "Bearer " + key);
  EXPECT_EQ(client->access_key(), key);
  EXPECT_EQ(last("connection")->args[1].toString(),
            "Connected to your QUORVANE credits. AI messages use this balance.");
  EXPECT_EQ(client->credits_remaining(), 150);
  EXPECT_EQ(client->weekly_free_remaining(), 120);
  EXPECT_EQ(client->weekly_free_limit(), 5000);
  EXPECT_EQ(client->weekly_reset_at(), 1767225600);
  EXPECT_EQ(client->account_credits_remaining(), 30);
  EXPECT_EQ(client->offer_label(), "Recommended: 10,000 credits for EUR 4.99");
  EXPECT_TRUE(client->renewal_label().endsWith(" (local time)"));
  // The text depends on the time zone of the machine, so only its length and its ending are
  // compared.
  EXPECT_EQ(client->renewal_label().size(), QString("2026-01-01 00:00:00 (local time)").size());

  // A zero balance still connects, with its own message.
  const QString empty_key = connect_account({0, 5000, 0, 0, true});
  // The helper has cleared the message of the connection, so a second check is made to see it.
  client->refresh_balance();
  ASSERT_TRUE(wait_until([&] { return last("connection") != nullptr; }));
  EXPECT_TRUE(client->connected());
  EXPECT_EQ(last("connection")->args[1].toString(),
            "Connected, but no AI credits are available. Check the weekly renewal date or use Buy "
            "credits.");
}

// Follows one paid question from the request headers to the balance on both sides.
TEST_F(client_test, guest_chat_is_charged_once_and_answers_with_its_usage) {
  connect_guest();
  const QString id = professional_ai_client::new_request_id();
  EXPECT_TRUE(QRegularExpression("^vantorel-[0-9a-f]{32}$").match(id).hasMatch());
  const QString prompt = prompt_of("Why is the sky blue?");
  send(prompt, id);
  const auto r = service().requests_to(GUEST_CHAT).last();
  EXPECT_EQ(r.headers.value("idempotency-key"), id);
  EXPECT_EQ(r.headers.value("authorization"), "Bearer " + client->guest_token());
  // Compares whole bodies, so the payload builder and the bytes on the wire must agree exactly.
  EXPECT_EQ(r.body, professional_ai_client::request_payload(prompt));

  const event* answer = last("answer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->args[0].toString(), id);
  EXPECT_EQ(answer->args[1].toString(), "About: Why is the sky blue?");
  EXPECT_EQ(answer->args[2].toMap().value("credits_used").toInt(), 12);
  EXPECT_TRUE(answer->args[2].toMap().value("guest_access").toBool());
  // 5000 less the 12 credits of this answer.
  EXPECT_EQ(client->credits_remaining(), 4988);
  EXPECT_EQ(client->weekly_free_remaining(), 4988);
  EXPECT_EQ(client->last_credits_used(), 12);
  EXPECT_TRUE(client->last_reply_received());
  EXPECT_FALSE(client->busy());
  // An answer ends the request and clears what was kept for a retry; a failure that can be retried
  // keeps it.
  EXPECT_EQ(client->pending_id(), "");
  EXPECT_EQ(client->pending_prompt(), "");
  EXPECT_EQ(last("credits")->args[0].toLongLong(), 4988);
  // The service's own figure, to show that the client's balance is not just its own arithmetic.
  EXPECT_EQ(service().guest_credits(client->guest_token()), 4988);
}

// The dangerous case for charging: the service has done its work, but the client cannot know it.
// The request ID lets the service recognise the retry.
TEST_F(client_test, an_interrupted_answer_is_retried_with_the_same_id_without_a_second_charge) {
  connect_guest();
  const QString token = client->guest_token();
  const QString id = professional_ai_client::new_request_id();
  const QString prompt = prompt_of("How do volcanoes form?");
  scripted cut;
  cut.close_mid_body = true;  // the service answers and charges, the connection then drops
  // A script covers the next request on its path only, so the retry below gets an ordinary reply.
  service().script(GUEST_CHAT, cut);
  send(prompt, id);
  EXPECT_EQ(failure_message(), TRANSPORT_FAILED);
  EXPECT_TRUE(failure_retryable());
  EXPECT_EQ(client->pending_id(), id);  // kept for the retry
  EXPECT_EQ(client->pending_prompt(), prompt);
  // Already down by 12 although the client has just reported a failure.
  EXPECT_EQ(service().guest_credits(token), 4988);

  // Sent from the client's kept prompt, which shows that the kept state is enough for a retry.
  send(client->pending_prompt(), id);
  ASSERT_NE(last("answer"), nullptr);
  EXPECT_EQ(last("answer")->args[0].toString(), id);
  EXPECT_EQ(service().guest_credits(token), 4988);  // charged once
  const auto chats = service().requests_to(GUEST_CHAT);
  // At least two, because guest chats of other tests may be in the shared log; the last two are
  // the ones compared.
  ASSERT_GE(chats.size(), 2);
  EXPECT_EQ(chats[chats.size() - 1].body, chats[chats.size() - 2].body);
  EXPECT_EQ(chats[chats.size() - 1].headers.value("idempotency-key"), id);

  // The same id with another question is refused and cannot be retried.
  send(prompt_of("Something else"), id);
  // The service ties an ID to its first question. Sending the same pair again would meet the same
  // refusal, so no retry is offered.
  EXPECT_EQ(failure_message(), "This request ID belongs to another question. Start a new message.");
  EXPECT_FALSE(failure_retryable());
}

// Each row connects afresh, scripts one chat reply and checks both the text and the retry flag,
// since the same text can go with either flag.
TEST_F(client_test, every_chat_status_has_its_message_and_retry_rule) {
  struct row {
    const char* name;
    bool guest;
    int status;
    QByteArray body;
    QString message;
    bool retryable;
  };
  const QString domain = ai_service_settings::bare_domain();
  const QString unusable =
      "The service did not return a usable answer. You can retry or use Offline mode.";
  const QString unavailable =
      "The AI service is temporarily unavailable. You can retry or use Offline mode.";
  // A 402 has three texts: one for guests, one for accounts whose reply says that the weekly
  // credits are at zero, and a general one. 408 and 500 may be retried, while 418, a status
  // without a rule of its own, has the same text but no retry. A 200 counts as a failure when its
  // content is blank, is not a string or is not JSON at all.
  const row rows[] = {
      {"guest 401", true, 401, "{}", "Free AI session could not be verified. Reconnect free AI.",
       false},
      {"guest 402", true, 402, R"({"credits_remaining":0})",
       "Your 5,000 free online AI credits are used up. Get your personal API key and buy credits "
       "at " +
           domain + " to continue, or use Offline mode.",
       false},
      {"account 402, weekly used up", false, 402,
       R"({"credit_app":"vantorel","weekly_free_remaining":0,"weekly_free_reset_at_unix":0})",
       "Your weekly free AI credits are used up. They renew every week. Buy more credits on " +
           domain + " to continue sooner, or use Offline mode.",
       false},
      {"account 402", false, 402, "{}",
       "No AI credits remain. Add credits in your QUORVANE account or use Offline mode.", false},
      {"403", false, 403, "{}", "Confirm your QUORVANE email before using AI.", false},
      {"408", false, 408, "{}", unusable, true},
      {"409", true, 409, "{}", "This request ID belongs to another question. Start a new message.",
       false},
      {"422", true, 422, "{}",
       "The service rejected this question. Please shorten it and try again.", false},
      {"429", true, 429, "{}", "Too many questions. Wait a minute, then retry.", true},
      {"500", true, 500, "{}", unusable, true},
      {"502", true, 502, "{}", unavailable, true},
      {"503", false, 503, "{}", unavailable, true},
      {"504", true, 504, "{}", unavailable, true},
      {"418", true, 418, "{}", unusable, false},
      {"200 with blank content", true, 200, R"({"content":"  \n "})", unusable, true},
      {"200 without JSON", true, 200, "<html>", unusable, true},
      {"200 with content of the wrong kind", false, 200, R"({"content":5})", unusable, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Some statuses change the access or the balance, so no row may inherit the client of the row
    // before.
    make(service().origin());
    if (r.guest)
      connect_guest();
    else
      connect_account({500, 5000, 0, 0, true});
    // Scripted after connecting and on the chat path alone, so the connection itself gets normal
    // replies.
    service().script(r.guest ? GUEST_CHAT : ACCOUNT_CHAT, scripted::reply(r.status, r.body));
    send(prompt_of("q"), professional_ai_client::new_request_id());
    EXPECT_EQ(failure_message(), r.message);
    EXPECT_EQ(failure_retryable(), r.retryable);
    EXPECT_FALSE(client->busy());
  }
}

// Looks at what else a failed chat changes besides its own report: the access after a 401, the
// figures after a 402.
TEST_F(client_test, a_chat_401_forgets_the_account_key_and_a_402_reports_the_balance_first) {
  connect_account({500, 5000, 0, 0, true});
  service().script(ACCOUNT_CHAT, scripted::reply(401, "{}"));
  send(prompt_of("q"), professional_ai_client::new_request_id());
  EXPECT_FALSE(client->connected());
  EXPECT_EQ(client->access_key(), "");
  const auto connections = named("connection");
  // The helper cleared the earlier reports, so this one comes from the chat reply.
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_EQ(connections[0].args[1].toString(),
            "Access key invalid or revoked. Connect an account key again.");

  // The same client moves from account to guest access here.
  connect_guest();
  service().script(GUEST_CHAT,
                   scripted::reply(402, R"({"credits_remaining":0,"guest_access":true})"));
  send(prompt_of("q"), professional_ai_client::new_request_id());
  // Also guards the indexes below: size() is unsigned, and size() - 3 would wrap on a shorter
  // list.
  ASSERT_GE(events.size(), 3u);
  // The new figures come before the failure, so whoever handles "failed" already reads a balance
  // of zero from the client.
  EXPECT_EQ(events[events.size() - 3].name, "allowance");
  EXPECT_EQ(events[events.size() - 2].name, "credits");
  EXPECT_EQ(events[events.size() - 2].args[0].toLongLong(), 0);
  EXPECT_EQ(events.back().name, "failed");
  EXPECT_FALSE(failure_retryable());
  EXPECT_EQ(client->credits_remaining(), 0);

  // An answer without a charge figure still arrives; the last charge is then unknown.
  connect_guest();
  service().script(GUEST_CHAT, scripted::reply(200, R"({"content":"Free answer"})"));
  send(prompt_of("q"), professional_ai_client::new_request_id());
  ASSERT_NE(last("answer"), nullptr);
  // -1 means unknown and must not be mixed up with 0, which would say that the answer was free.
  EXPECT_EQ(client->last_credits_used(), -1);
}

// The limit applies to the body after decompression, in both directions: a small reply may be too
// large and a large one may still fit.
TEST_F(client_test, transport_failures_are_retryable_and_bodies_count_decoded_bytes) {
  struct row {
    const char* name;
    scripted how;
    bool answered;
  };
  // Repeating content shrinks a lot, so a limit that counted received bytes would let this one
  // pass.
  scripted bomb = scripted::oversize(200000);  // a few hundred bytes on the wire
  bomb.encode = scripted::scripted::encoding::deflate;
  // Stored (uncompressed) deflate blocks: more bytes on the wire than the limit, fewer decoded.
  scripted just_under = scripted::oversize(professional_ai_client::MAX_BODY_BYTES - 4);
  just_under.encode = scripted::encoding::deflate_stored;
  // Checks the premise of the row. qCompress puts 4 bytes of length before the zlib stream, which
  // are taken off. At level 0 the stream adds a 2-byte header, at least 5 bytes per block and a
  // 4-byte checksum, so a body 4 bytes under the limit takes at least 7 bytes more than the limit
  // on the wire.
  ASSERT_GT(qCompress(just_under.body, 0).size() - 4, professional_ai_client::MAX_BODY_BYTES);
  scripted cut = scripted::reply(200, R"({"content":"a long answer that never ends"})");
  cut.close_mid_body = true;
  // The first two rows fix the edge: exactly MAX_BODY_BYTES is accepted and one more is not. A
  // redirect is not followed but ends the request like a lost connection.
  const row rows[] = {
      {"a body one byte over the limit",
       scripted::oversize(professional_ai_client::MAX_BODY_BYTES + 1), false},
      {"a body at the limit", scripted::oversize(professional_ai_client::MAX_BODY_BYTES), true},
      {"a compressed body that decodes past the limit", bomb, false},
      {"a compressed body under the limit once decoded", just_under, true},
      {"a redirect", scripted::redirect(), false},
      {"a connection closed mid-body", cut, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    make(service().origin());
    connect_guest();
    service().script(GUEST_CHAT, r.how);
    send(prompt_of("q"), professional_ai_client::new_request_id());
    if (r.answered) {
      EXPECT_NE(last("answer"), nullptr);
    } else {
      EXPECT_EQ(failure_message(), TRANSPORT_FAILED);
      EXPECT_TRUE(failure_retryable());
    }
  }
}

TEST_F(client_test, time_outs_run_on_scaled_timers) {
  // The factor shortens the waits a hundredfold, which means 20 s and 40 s at a scale of 1.
  // Connecting has to fit into the short time as well.
  make(service().origin(), true, 0.01);  // 0.2 s for balances, 0.4 s for chats
  connect_guest();
  scripted slow;
  // Far beyond both scaled limits, so the client's timer must fire first.
  slow.delay_ms = 3000;
  service().script(GUEST_CHAT, slow);
  QElapsedTimer t;
  t.start();
  send(prompt_of("q"), professional_ai_client::new_request_id());
  // Below the 3 s of the scripted delay, so the failure can only have come from the timer and not
  // from the late reply.
  EXPECT_LT(t.elapsed(), 2500);
  EXPECT_EQ(failure_message(), TRANSPORT_FAILED);
  EXPECT_TRUE(failure_retryable());

  service().script(GUEST_SESSION, slow);
  client->refresh_balance();
  // The shorter limit serves the same purpose here: the change must be seen before the slow reply
  // is due.
  ASSERT_TRUE(wait_until([&] { return !client->connected(); }, 2500));
  EXPECT_EQ(last("connection")->args[1].toString(),
            "Connection timed out. Check your internet, then press Connect or Refresh to retry.");
  EXPECT_TRUE(client->guest_mode());  // the access stays, so Refresh can try again
  EXPECT_FALSE(client->guest_token().isEmpty());
}

// Each row starts connected and lets one refresh go wrong, so the client must leave the connected
// state and say why.
TEST_F(client_test, every_balance_outcome_has_its_message) {
  struct row {
    const char* name;
    bool guest;
    scripted how;
    QString message;
    // Read for account rows only; guests have no access key.
    bool keeps_key;
  };
  // The key is given up only when the service turns down the credential or the account (401, 403).
  // After other failures it stays, so Refresh can try again. A 404 is explained differently to
  // guests and accounts.
  const row rows[] = {
      {"200 without a balance", true, scripted::reply(200, R"({"balance":"lots"})"),
       "The credits service returned an unexpected response. Press Refresh to retry.", true},
      {"200 without JSON", false, scripted::not_json(),
       "The credits service returned an unexpected response. Press Refresh to retry.", true},
      {"429", false, scripted::reply(429, "{}"),
       "Too many connection attempts. Wait a minute, then press Connect again.", true},
      {"guest 404", true, scripted::reply(404, "{}"),
       "Free online AI requires the Quorvane server update. Try again after deployment; Offline "
       "mode is available.",
       true},
      {"account 404", false, scripted::reply(404, "{}"),
       "The service did not return a usable answer. You can retry or use Offline mode.", true},
      {"500", true, scripted::reply(500, "{}"),
       "Quorvane is temporarily unavailable. Try Connect again later; Offline chat is still "
       "available.",
       true},
      {"503", false, scripted::reply(503, "{}"),
       "Quorvane is temporarily unavailable. Try Connect again later; Offline chat is still "
       "available.",
       true},
      {"401", false, scripted::reply(401, "{}"),
       "Access key invalid or revoked. Connect an account key again.", false},
      {"403", false, scripted::reply(403, "{}"), "Confirm your QUORVANE email before using AI.",
       false},
      {"a redirect", false, scripted::redirect(),
       "Could not connect to Quorvane. Check your internet connection and try again.", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    make(service().origin());
    QString key;
    if (r.guest)
      connect_guest();
    else
      key = connect_account({100, 5000, 0, 0, true});
    ASSERT_TRUE(client->connected());
    // Set after the first connection, which used the same path and would have used up the script.
    service().script(r.guest ? GUEST_SESSION : ACCOUNT_BALANCE, r.how);
    client->refresh_balance();
    ASSERT_TRUE(wait_until([&] { return last("connection") != nullptr; }));
    EXPECT_FALSE(client->connected());
    EXPECT_FALSE(last("connection")->args[0].toBool());
    EXPECT_EQ(last("connection")->args[1].toString(), r.message);
    if (!r.guest) {
      // Compares two truth values, so a key that should have been forgotten but is still there
      // fails too.
      EXPECT_EQ(client->access_key() == key, r.keeps_key);
    }
  }
}

// Failures below HTTP, where there is no status to go by and the kind of network error picks the
// message.
TEST_F(client_test, transport_kinds_of_the_balance_check) {
  struct row {
    const char* name;
    QString origin;
    bool trusted;
    QString message;
  };
  // The .invalid domain is reserved and does not resolve. Nothing is expected to listen on port 1,
  // so that connection is refused. The last row uses the same address with http and must get a
  // different message, which shows that the scheme is turned down before a connection is tried.
  const row rows[] = {
      {"name not resolved", "https://vantorel-test.invalid", true,
       "Could not find " + ai_service_settings::bare_domain() +
           ". Check Wi-Fi, mobile data or DNS, then retry."},
      {"certificate not trusted", service().origin(), false,
       "Secure connection failed. Check your device date/time and internet connection, then "
       "retry."},
      {"connection refused", "https://127.0.0.1:1", true,
       "Could not connect to Quorvane. Check your internet connection and try again."},
      {"not https at all", "http://127.0.0.1:1", true,
       "Could not check free AI credits. Check your internet and try again."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    make(r.origin, r.trusted);
    client->connect_free();
    // Waits for the end of the check, not for success, since no row here may connect.
    ASSERT_TRUE(wait_until([&] { return !client->connecting(); }));
    EXPECT_FALSE(client->connected());
    EXPECT_EQ(last("connection")->args[1].toString(), r.message);
  }
}

TEST_F(client_test, a_newer_balance_request_or_a_disconnect_ends_the_older_one_quietly) {
  connect_guest();
  scripted slow;
  // Long enough for the second refresh to be sent and answered while this reply is still held
  // back.
  slow.delay_ms = 400;
  service().script(GUEST_SESSION, slow);
  client->refresh_balance();
  // The script went to the first request, so this one is answered without delay.
  client->refresh_balance();  // replaces the slow one
  ASSERT_TRUE(wait_until([&] { return !named("connection").empty(); }));
  // Runs past the 400 ms, so a late report of the replaced request would be in the list.
  settle(600);
  ASSERT_EQ(named("connection").size(), 1u);
  EXPECT_TRUE(named("connection")[0].args[0].toBool());

  events.clear();
  service().script(GUEST_SESSION, slow);
  client->refresh_balance();
  client->disconnect_account();
  settle(600);
  const auto connections = named("connection");
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_EQ(connections[0].args[1].toString(), "AI disconnected. Offline mode is available.");
  // The disconnect reports in its order and forgets every figure.
  ASSERT_EQ(events.size(), 3u);
  // Credits, then allowance, then the connection: listeners told of the disconnect already find
  // the figures reset.
  EXPECT_EQ(events[0].name, "credits");
  EXPECT_EQ(events[0].args[0].toLongLong(), -1);
  EXPECT_EQ(events[1].name, "allowance");
  EXPECT_EQ(client->credits_remaining(), -1);
  EXPECT_EQ(client->weekly_free_remaining(), -1);
  // The limit goes back to its standard value, while the balances go to -1 for unknown.
  EXPECT_EQ(client->weekly_free_limit(), 5000);
  EXPECT_EQ(client->guest_token(), "");
}

// The user ended the chat on purpose, so neither an answer nor a failure may appear afterwards.
TEST_F(client_test, a_disconnect_cancels_a_chat_without_a_failure_report) {
  connect_guest();
  scripted slow;
  slow.delay_ms = 400;
  service().script(GUEST_CHAT, slow);
  ASSERT_TRUE(client->send_prompt(prompt_of("q"), professional_ai_client::new_request_id()));
  EXPECT_TRUE(client->busy());
  // While a chat runs, guests cannot reconnect and accounts cannot change.
  client->connect_free();
  // connect_free is ignored during a chat; otherwise its first step, dropping the access, would
  // have cancelled the question.
  EXPECT_TRUE(client->busy());
  client->connect_account(new_account_key());
  EXPECT_EQ(last("connection")->args[1].toString(),
            "Wait for the current answer before changing accounts.");
  client->disconnect_account();
  // Longer than the scripted 400 ms, so the reply would have come in by now.
  settle(600);
  EXPECT_TRUE(named("failed").empty());
  EXPECT_TRUE(named("answer").empty());
  EXPECT_FALSE(client->busy());
  EXPECT_EQ(client->pending_id(), "");
}

// A caller that shows a waiting state relies on a report to end it, even when send_prompt returns
// false. The one exception is the repeated ID of the running request.
TEST_F(client_test, a_refused_send_always_ends_with_a_failure_report) {
  // Not connected.
  EXPECT_FALSE(client->send_prompt(prompt_of("q"), "vantorel-1"));
  EXPECT_EQ(last("failed")->args[0].toString(), "vantorel-1");
  // Retryable, because the same prompt can go through once the client is connected.
  EXPECT_TRUE(failure_retryable());

  connect_guest();
  // Too long, counted in code points: 3,000 rockets (6,000 UTF-16 units) may go; 4,001
  // characters may not.
  const QString rocket = QString::fromUtf8("🚀");
  QString rockets;
  for (int i = 0; i < 3000; ++i) rockets += rocket;
  // Makes sure that the text helper counts a surrogate pair as one; counted in UTF-16 units, this
  // prompt would be longer than the one refused below.
  EXPECT_EQ(text_format::length(rockets), 3000);
  send(rockets, "vantorel-2");
  EXPECT_NE(last("answer"), nullptr);
  EXPECT_FALSE(client->send_prompt(QString(4001, 'x'), "vantorel-3"));
  EXPECT_EQ(last("failed")->args[0].toString(), "vantorel-3");
  // Sending the same text again cannot make it shorter, so there is no retry.
  EXPECT_FALSE(failure_retryable());
  EXPECT_FALSE(client->send_prompt("", "vantorel-4"));
  EXPECT_EQ(last("failed")->args[0].toString(), "vantorel-4");

  // Busy: another question is refused with a report; the one in flight goes on undisturbed.
  scripted slow;
  // Keeps the first question in flight while the next calls are made; these run without the event
  // loop in between.
  slow.delay_ms = 200;
  service().script(GUEST_CHAT, slow);
  ASSERT_TRUE(client->send_prompt(prompt_of("first"), "vantorel-5"));
  EXPECT_FALSE(client->send_prompt(prompt_of("second"), "vantorel-6"));
  // The report carries the ID of the refused question, so a listener does not take it for the end
  // of the running one.
  EXPECT_EQ(last("failed")->args[0].toString(), "vantorel-6");
  EXPECT_EQ(failure_message(), "An AI answer is still arriving. Please wait.");
  const size_t failures = named("failed").size();
  EXPECT_FALSE(client->send_prompt(prompt_of("first"), "vantorel-5"));  // itself: no report
  // A failure under this ID would look like the end of the request that is still running, so the
  // repeated call returns false and stays silent.
  EXPECT_EQ(named("failed").size(), failures);
  ASSERT_TRUE(wait_until([&] { return !client->busy(); }));
  EXPECT_EQ(last("answer")->args[0].toString(), "vantorel-5");

  // A request that cannot start (a header with a line break) reports at once.
  EXPECT_FALSE(client->send_prompt(prompt_of("q"), "vantorel-7\nX-Evil: 1"));
  EXPECT_EQ(failure_message(),
            "Could not send the question. Retry uses the same request and charge ID.");
  EXPECT_TRUE(failure_retryable());
  // A request that failed to start must not leave the client busy, or each later question would be
  // refused.
  EXPECT_FALSE(client->busy());
}

TEST_F(client_test, focus_in_refreshes_a_connected_idle_client) {
  connect_guest();
  // Counted relative to the shared log, which already holds sessions of this and other tests.
  const qsizetype before = service().requests_to(GUEST_SESSION).size();
  client->notify_focus_in();
  ASSERT_TRUE(
      wait_until([&] { return service().requests_to(GUEST_SESSION).size() == before + 1; }));
  // Waits for the reply too, so the refresh is over before the chat starts.
  ASSERT_TRUE(wait_until([&] { return last("connection") != nullptr; }));

  scripted slow;
  slow.delay_ms = 200;
  service().script(GUEST_CHAT, slow);
  ASSERT_TRUE(client->send_prompt(prompt_of("q"), professional_ai_client::new_request_id()));
  client->notify_focus_in();  // busy: no balance check
  ASSERT_TRUE(wait_until([&] { return !client->busy(); }));
  // One more than at the start is the refresh from the first focus; the focus during the chat
  // added none.
  EXPECT_EQ(service().requests_to(GUEST_SESSION).size(), before + 1);
  client->disconnect_account();
  client->notify_focus_in();  // not connected: nothing
  // Gives a wrongly started request time to reach the service before the count is compared again.
  settle();
  EXPECT_EQ(service().requests_to(GUEST_SESSION).size(), before + 1);
}

// An empty balance is not a failed connection: the guest stays connected and is told that the
// credits are used up.
TEST_F(client_test, a_zero_guest_balance_connects_with_the_used_up_message) {
  connect_guest(0);
  EXPECT_TRUE(client->connected());
  client->refresh_balance();
  ASSERT_TRUE(wait_until([&] { return last("connection") != nullptr; }));
  EXPECT_TRUE(last("connection")->args[0].toBool());
  // error_message depends on the kind of access, so for this client it gives the guest text for
  // 402.
  EXPECT_EQ(last("connection")->args[1].toString(), client->error_message(402));
}

// Runs a guest chat, an account chat and a disconnect while all Qt messages are caught, then
// searches them for the token and the key.
TEST_F(client_test, nothing_about_requests_or_credentials_reaches_the_message_log) {
  // Static, because a message handler is a plain function pointer and a lambda with captures
  // cannot become one. It keeps its content when the test is repeated in one process, so it is
  // cleared first.
  static QStringList logged;
  logged.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
  connect_guest();
  const QString token = client->guest_token();
  send(prompt_of("q"), professional_ai_client::new_request_id());
  const QString key = connect_account({100, 5000, 0, 0, true});
  send(prompt_of("q"), professional_ai_client::new_request_id());
  client->disconnect_account();
  // The handler applies to the whole process and has to be put back before the test ends, or
  // messages of later tests would be swallowed.
  qInstallMessageHandler(previous);
  for (const QString& line : logged) {
    EXPECT_FALSE(line.contains(token)) << line.toStdString();
    EXPECT_FALSE(line.contains(key)) << line.toStdString();
  }
  // Stricter than the loop above: these flows must not log anything at all. The loop is there to
  // name the credential if something does appear.
  EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();
}

// Separators are counted from the right and the sign is left out of the count, so -12345 becomes
// -12,345; numbers of up to three digits stay as they are.
TEST(professional_ai_client_labels, credits_are_grouped_and_offers_described) {
  EXPECT_EQ(professional_ai_client::group_credits(1234567), "1,234,567");
  EXPECT_EQ(professional_ai_client::group_credits(999), "999");
  EXPECT_EQ(professional_ai_client::group_credits(1000), "1,000");
  EXPECT_EQ(professional_ai_client::group_credits(0), "0");
  EXPECT_EQ(professional_ai_client::group_credits(-12345), "-12,345");

  memory_identity* unused = nullptr;
  (void)unused;
  // This client makes no connection, so the labels have to work without any figures from the
  // service.
  professional_ai_client client(nullptr, {"https://127.0.0.1:1", {}, 1.0},
                                std::make_unique<memory_identity>());
  EXPECT_EQ(client.offer_label(),
            "See current packages and prices on " + ai_service_settings::bare_domain());
  EXPECT_EQ(client.renewal_label(), "");
  // With neither kind of access open, 402 falls back to the general account text.
  EXPECT_EQ(client.error_message(402),
            "No AI credits remain. Add credits in your QUORVANE account or use Offline mode.");
}

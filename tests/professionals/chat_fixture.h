#pragma once
// The chat tests' game: the real controller, world view and session record keeper (offscreen),
// a data folder of its own per test, the hub's ten walkers, and an AI client that talks to the
// local fake of the AI service with a guest identity kept in memory.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <memory>

#include "engine/core/node_groups.h"
#include "fake_ai_service.h"
#include "professionals/guest_identity_store.h"
#include "professionals/professional_ai_client.h"
#include "professionals/visitor_dialog.h"
#include "session_fixture.h"
#include "world/campus_walker.h"

namespace chat_test {

// One service for the whole program: making its authority takes a moment.
inline fake_ai_service& service() {
  static fake_ai_service* s = [] {
    auto* made = new fake_ai_service;
    const QString err = made->start();
    if (!err.isEmpty()) ADD_FAILURE() << "fake AI service: " << err.toStdString();
    return made;
  }();
  return *s;
}

// A guest token kept in memory, shared between the runs of one test (a "restart" keeps it).
struct memory_identity : guest_identity_store {
  std::shared_ptr<QString> token;
  explicit memory_identity(std::shared_ptr<QString> t) : token(std::move(t)) {}
  void load(std::function<void(const QString&)> done) override { done(*token); }
  void save(const QString& t, std::function<void(bool)> done) override {
    *token = t;
    done(true);
  }
};

inline bool wait_until(const std::function<bool()>& done, int limit_ms = 15000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < limit_ms) {
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

inline campus_walker* walker_named(const QString& name) {
  for (campus_walker* w : node_groups::shared().members_of_type<campus_walker>("campus_visitors"))
    if (w->visitor_name == name) return w;
  return nullptr;
}

struct chat_game {
  std::shared_ptr<QString> guest_token = std::make_shared<QString>();
  std::unique_ptr<session_test::game> game;
  visitor_dialog* chat = nullptr;

  // `test_mode` false: the conversation file and the session record are written.
  void start(bool test_mode = false, bool fake_ai = true) {
    session_test::options o;
    o.test_mode = test_mode;
    o.before_restore = [this, fake_ai](world_app& app) {
      chat = qobject_cast<visitor_dialog*>(app.visitor_dialog.data());
      ASSERT_TRUE(chat);
      if (fake_ai) use_fake_ai();
    };
    game = std::make_unique<session_test::game>(o);
  }
  void quit() {
    chat = nullptr;
    game.reset();
  }
  ~chat_game() { quit(); }

  void use_fake_ai() {
    ai_service_endpoint e{service().origin(), service().ca_certificates(), 1.0};
    chat->set_ai_client(new professional_ai_client(
        nullptr, e, std::make_unique<memory_identity>(guest_token)));
  }
  world_app& app() const { return *game->app; }
  professional_ai_client& ai() const { return *chat->ai_client; }
  void frames(int n) const { game->frames(n); }
  // Waits with the game running: frames go on (the chat defers work to a frame's end) while
  // the service's answers come in.
  bool wait(const std::function<bool()>& done, int limit_ms = 15000) const {
    return wait_until([&] {
      game->frames(1);
      return done();
    }, limit_ms);
  }
  // Connects the free guest access and waits for it.
  bool connect_guest() {
    ai().connect_free();
    return wait([&] { return ai().connected() && ai().credits_remaining() >= 0; });
  }
  int messages(const QString& key) const { return int(chat->conversations.value(key).toList().size()); }
};

}  // namespace chat_test

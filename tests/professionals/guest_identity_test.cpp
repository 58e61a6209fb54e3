/*
 * Checks where a guest token is kept: in a private settings file, or in the system's credential
 * store with that file as the fallback. The file answers at once, while the keychain class reports
 * through callbacks, so its test runs an event loop through wait_for() after each load or save
 * before going on. Which of the two stores is in use depends on the machine, and the second test
 * accepts either and checks the matching promises.
 */
#include <gtest/gtest.h>

#include "support/qstring_printer.h"

#include <qt6keychain/keychain.h>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "engine/core/config_file.h"
#include "engine/core/random_id.h"
#include "professionals/ai_service_settings.h"
#include "professionals/guest_identity_file.h"
#include "professionals/guest_identity_keychain.h"

namespace {

// Builds the prefix followed by 64 equal characters. A different character for each write shows
// which one a later read returns.
QString token(char digit) {
  return ai_service_settings::guest_token_prefix() + QString(64, QLatin1Char(digit));
}

// Runs short event loops until a callback fills the value, and returns false after limit_ms.
// Callbacks write to the caller's variable by reference, so that variable must outlive the
// request.
template <typename T>
bool wait_for(std::optional<T>& value, int limit_ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (!value && t.elapsed() < limit_ms) {
    QEventLoop loop;
    // Ends the inner loop after 5 ms, so the value and the time limit are checked again even when
    // no other event arrives.
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return value.has_value();
}

}  // namespace

TEST(guest_identity_file_test, keeps_the_token_private_and_the_other_entries) {
  QTemporaryDir dir;
  const QString path = dir.filePath("vantorel_guest_identity.cfg");
  {
    config_file earlier;
    earlier.set_value("guest", "token", "not a token");
    earlier.set_value("guest", "note", "kept");
    earlier.set_value("other", "setting", 3);
    ASSERT_EQ(earlier.save(path), "");
  }
  guest_identity_file file(path);
  EXPECT_EQ(file.read(), "not a token");  // the client judges the form
  ASSERT_TRUE(file.write(token('a')));
  EXPECT_EQ(file.read(), token('a'));
  // The mask picks out group and other access; zero means that only the owner can read or write
  // the file.
  EXPECT_EQ(QFileInfo(path).permissions() &
                (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            0);
  EXPECT_FALSE(QFileInfo::exists(path + ".bak"));  // no second copy of a credential
  EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));
  config_file after;
  ASSERT_FALSE(after.load(path).contains("error"));
  EXPECT_EQ(after.get_value("guest", "note").toString(), "kept");
  EXPECT_EQ(after.get_value("other", "setting").toInt(), 3);

  // The asynchronous face answers at once.
  std::optional<QString> loaded;
  file.load([&](const QString& t) { loaded = t; });
  // No wait_for() here: the callback must have run before load() returns.
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, token('a'));

  // Only the token goes. The note in the same section has to survive, as the lines below check.
  ASSERT_TRUE(file.forget());
  EXPECT_EQ(file.read(), "");
  ASSERT_FALSE(after.load(path).contains("error"));
  EXPECT_EQ(after.get_value("guest", "note").toString(), "kept");

  // A damaged or missing file reads as no token; a write starts it afresh.
  QFile damaged(path);
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
  damaged.write("[guest\ntoken=");
  damaged.close();
  EXPECT_EQ(file.read(), "");
  EXPECT_TRUE(file.write(token('b')));
  EXPECT_EQ(file.read(), token('b'));
  EXPECT_EQ(guest_identity_file(dir.filePath("missing.cfg")).read(), "");
}

TEST(guest_identity_keychain_test, uses_the_credential_store_or_falls_back_to_the_file) {
  // A service name of this test's own, so the player's real entry is never read or written.
  QTemporaryDir dir;
  const QString fallback = dir.filePath("identity.cfg");
  const QString service = QStringLiteral("vantorel-test-") + random_id::generate();
  guest_identity_keychain store(service, QStringLiteral("guest_token"), fallback);
  std::optional<QString> first;
  // The first load also settles which backend is used; until then it is unknown.
  store.load([&](const QString& t) { first = t; });
  ASSERT_TRUE(wait_for(first));
  EXPECT_EQ(*first, "");
  ASSERT_NE(store.current_backend(), guest_identity_keychain::backend::unknown);

  std::optional<bool> saved;
  store.save(token('d'), [&](bool ok) { saved = ok; });
  ASSERT_TRUE(wait_for(saved));
  EXPECT_TRUE(*saved);
  std::optional<QString> again;
  store.load([&](const QString& t) { again = t; });
  ASSERT_TRUE(wait_for(again));
  EXPECT_EQ(*again, token('d'));

  if (store.current_backend() == guest_identity_keychain::backend::file) {
    // No credential store answers here: the token lives in the private file.
    EXPECT_EQ(guest_identity_file(fallback).read(), token('d'));
    EXPECT_EQ(QFileInfo(fallback).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
  } else {
    EXPECT_FALSE(QFileInfo::exists(fallback));  // never written in the clear
    // A QKeychain job deletes itself once it has finished, so it is neither kept nor freed here.
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(QStringLiteral("guest_token"));
    std::optional<bool> removed;
    // Set on success and on error alike: it tells only that the job is over, which is enough for
    // cleaning up.
    QObject::connect(job, &QKeychain::Job::finished, [&](QKeychain::Job*) { removed = true; });
    job->start();
    wait_for(removed);
  }
}

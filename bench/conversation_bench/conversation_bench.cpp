// Figures for the conversation core: the chat store rewrites the whole history after every
// message, cleaning and redacting it, so its save time at several history sizes is the number
// that matters; also the load at start, the prompt composition per AI question and an offline
// answer per question; and the chat's resume snapshot, taken at every session save (every 5 s,
// on the main loop), first and again with one message more. Prints its figures with the load average; never fails.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/seeded_random.h"
#include "professionals/ai_prompt_builder.h"
#include "professionals/chat_resume_snapshot.h"
#include "professionals/conversation_history.h"
#include "professionals/local_professional_knowledge.h"

namespace {

double ms(const QElapsedTimer& t) {
  return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Threads of 40 messages of about 400 characters each, ~`bytes` of history in all.
QVariantMap history_of(qint64 bytes) {
  seeded_random r(7);
  const QString words[] = {"plants", "orbit", "energy", "the", "and", "gear",    "cell", "rock",
                           "light",  "water", "force",  "why", "how", "because", "Moon", "ω"};
  QVariantMap threads;
  qint64 total = 0;
  for (int t = 0; total < bytes; ++t) {
    QVariantList messages;
    for (int m = 0; m < 40; ++m) {
      QString text;
      while (text.size() < 400) text += words[r.uniform_int(0, 15)] + QLatin1Char(' ');
      QVariantMap msg{{"role", m % 2 ? "assistant" : "user"},
                      {"content", text},
                      {"source", m % 4 < 2 ? "ai" : "local"},
                      {"speaker", m % 2 ? "Maya" : ""}};
      if (m % 2) msg.insert("credits_used", 12);
      messages << msg;
      total += text.size() + 80;
    }
    threads.insert(QStringLiteral("Maya:botanist:%1").arg(t, 24, 16, QLatin1Char('0')), messages);
  }
  return threads;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  std::printf("conversation_bench\n");

  for (qint64 size : {qint64(256) << 10, qint64(2) << 20, qint64(8) << 20, qint64(15) << 20}) {
    QVariantMap threads = history_of(size);
    conversation_history store(dir.filePath(QStringLiteral("history_%1.json").arg(size)));
    std::vector<double> first, saves, loads;
    for (int i = 0; i < 8; ++i) {
      // As in a conversation: one message more in one thread, then the whole store is saved.
      const QString key = threads.firstKey();
      QVariantList thread = threads.value(key).toList();
      thread << QVariantMap{{"role", "user"},
                            {"content", QStringLiteral("And why %1?").arg(i)},
                            {"source", "ai"},
                            {"speaker", ""}};
      threads.insert(key, thread);
      QElapsedTimer t;
      t.start();
      if (!store.save_threads(threads)) std::printf("  save failed: %s\n", qPrintable(store.error));
      (i == 0 ? first : saves).push_back(ms(t));
    }
    for (int i = 0; i < 5; ++i) {
      conversation_history reader(store.path);
      QElapsedTimer t;
      t.start();
      const QVariantMap loaded = reader.load_threads();
      loads.push_back(ms(t));
      if (loaded.size() != threads.size()) std::printf("  load lost threads\n");
    }
    std::printf(
        "  history %6.2f MiB (%4lld threads): first save %7.1f ms, save after a message median "
        "%6.1f ms, load median %7.1f ms\n",
        double(QFileInfo(store.path).size()) / (1 << 20), (long long)threads.size(), first[0],
        median(saves), median(loads));
  }

  for (qint64 size : {qint64(256) << 10, qint64(2) << 20, qint64(8) << 20}) {
    QVariantMap threads = history_of(size);
    const QVariantMap none;
    chat_pending_requests requests;
    chat_resume_snapshot snapshot;
    chat_resume_snapshot::state s;
    s.threads = &threads;
    s.deleted = &none;
    s.metadata = &none;
    s.requests = &requests;
    s.key = threads.firstKey();
    QElapsedTimer t;
    t.start();
    snapshot.build(s);
    const double first = ms(t);
    std::vector<double> again;
    for (int i = 0; i < 8; ++i) {
      QVariantList thread = threads.value(s.key).toList();
      thread << QVariantMap{{"role", "user"}, {"content", QStringLiteral("And %1?").arg(i)},
                            {"source", "local"}, {"speaker", ""}};
      threads.insert(s.key, thread);
      t.restart();
      snapshot.build(s);
      again.push_back(ms(t));
    }
    std::printf("  resume snapshot of %5.2f MiB of threads: first %6.1f ms, after a message "
                "median %5.2f ms\n",
                double(size) / (1 << 20), first, median(again));
  }

  const QVariantList thread = history_of(1).first().toList();
  QElapsedTimer t;
  t.start();
  const int prompts = 2000;
  qsizetype chars = 0;
  for (int i = 0; i < prompts; ++i)
    chars +=
        ai_prompt_builder::build_prompt("Maya", "Botanist", "Alex", thread,
                                        QStringLiteral("Why do leaves change colour %1?").arg(i))
            .size();
  std::printf("  build_prompt: %.3f ms per prompt (40-message thread, %lld chars average)\n",
              ms(t) / prompts, (long long)(chars / prompts));

  t.restart();
  const int questions = 20000;
  int answered = 0;
  for (int i = 0; i < questions; ++i) {
    const QString q =
        i % 2 ? QStringLiteral("How do volcanoes form?") : QStringLiteral("Where is the map?");
    answered += !local_professional_knowledge::common_answer(q, "Kenji", "geologist").isEmpty() ||
                local_professional_knowledge::lesson_for(q, "geologist");
  }
  std::printf("  offline selection: %.2f us per question (%d answered)\n", ms(t) * 1000 / questions,
              answered);

  QFile load(QStringLiteral("/proc/loadavg"));
  if (load.open(QIODevice::ReadOnly)) std::printf("  load average: %s", load.readAll().constData());
  return 0;
}

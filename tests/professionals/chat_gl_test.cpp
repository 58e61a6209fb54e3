// The chat and the greeting offer in the real game window under Xvfb: a professional greets the
// player on the campus, the chat opens beside her with an offline answer, and the history window
// lists the conversation; the touch layout shows the same chat. VANTOREL_SHOT_DIR keeps the
// pictures (greeting_offer.png, chat_beside_walker.png, chat_history.png, chat_ai_account.png,
// chat_touch.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/button_presentation.h"
#include "app/game_window.h"
#include "app/world_app.h"
#include "engine/core/node_groups.h"
#include "engine/ui/modal_dialog.h"
#include "professionals/chat_account_panel.h"
#include "professionals/chat_history_window.h"
#include "professionals/conversation_services.h"
#include "professionals/professional_greetings.h"
#include "professionals/visitor_dialog.h"
#include "support/test_window.h"
#include "support/window_pictures.h"
#include "world/campus_walker.h"
#include "world/player_body.h"
#include "world/world_view.h"
#include "world/world_view_surface.h"

using window_pictures::colour_variety;
using window_pictures::run_frames;
using window_pictures::run_until;
using window_pictures::shoot;

namespace {

campus_walker* walker_named(const QString& name) {
  for (campus_walker* w : node_groups::shared().members_of_type<campus_walker>("campus_visitors"))
    if (w->visitor_name == name) return w;
  return nullptr;
}

// Light pixels (text) inside a rectangle of the picture.
int light_pixels(const QImage& image, const QRect& area) {
  int n = 0;
  for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
    for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
      if (qGray(image.pixel(x, y)) > 180) ++n;
  return n;
}

QRect frame_of(const QWidget* w, const QWidget* window) {
  return QRect(w->mapTo(window, QPoint()), w->size());
}

struct game {
  // As the program runs: every button and dialog gets its icon and wording.
  button_presentation presentation;
  std::unique_ptr<game_window> window;
  world_app* app = nullptr;
  visitor_dialog* chat = nullptr;

  explicit game(bool touch) {
    window = make_test_window(touch);
    app = window->controller();
    window->show();
    run_until([&] { return window->loop()->frames() >= 6; });
    chat = qobject_cast<visitor_dialog*>(app->visitor_dialog.data());
  }
  // Maya stands still on the campus to the left of the player, who looks along -z.
  campus_walker* meet_maya(const QVector3D& offset) {
    campus_walker* maya = walker_named("Maya");
    if (!maya) return nullptr;
    app->view->teleport_player(QVector3D(0.0f, 0.0f, 32.0f), 0.0f);
    maya->talking = true;
    maya->place_at(QVector3D(0.0f, 0.0f, 32.0f) + offset);
    run_frames(*window, 30);
    return maya;
  }
};

}  // namespace

TEST(chat_gl, a_greeting_then_the_chat_beside_the_walker_and_its_history) {
  game g(false);
  ASSERT_TRUE(g.app && g.chat && g.app->view);
  auto* greetings = qobject_cast<professional_greetings*>(g.app->professional_greetings.data());
  ASSERT_TRUE(greetings);
  greetings->enabled = true;  // off under "--test-mode"
  // Only Maya may come up to the player: on a busy machine the others take long strides and
  // one of them can reach the player first.
  for (campus_walker* w : node_groups::shared().members_of_type<campus_walker>("campus_visitors"))
    if (w->visitor_name != "Maya") w->talking = true;

  // She comes up to the player: the offer shows at the top.
  campus_walker* maya = g.meet_maya(QVector3D(-1.2f, 0.0f, -1.4f));
  ASSERT_TRUE(maya);
  maya->talking = false;
  ASSERT_TRUE(run_until([&] { return greetings->panel->isVisible(); }, 20000));
  EXPECT_EQ(greetings->current.data(), maya);
  // Hold the offer for its picture: on a busy machine 20 frames can outlast its two seconds.
  greetings->offer_remaining = 60.0;
  run_frames(*g.window, 20);
  const QImage offer = shoot(*g.window, "greeting_offer.png");
  EXPECT_GT(light_pixels(offer, frame_of(greetings->message, g.window.get())), 150)
      << "the greeting's text is drawn";
  ASSERT_EQ(greetings->current.data(), maya);

  // Talk: the chat opens; an offline question is answered at once.
  greetings->accept_talk();
  ASSERT_TRUE(g.chat->isVisible());
  maya->place_at(QVector3D(-5.0f, 0.0f, 27.1f));  // to the left, beside the dialog
  g.chat->question->setText("Tell me about your profession");
  g.chat->send_button->click();
  run_frames(*g.window, 20);
  const QImage chat = shoot(*g.window, "chat_beside_walker.png");
  const QRect panel = frame_of(g.chat, g.window.get());
  EXPECT_LE(panel.width(), 820);
  EXPECT_GT(light_pixels(chat, frame_of(g.chat->transcript, g.window.get())), 400)
      << "the transcript is readable";
  EXPECT_LT(qGray(chat.pixel(panel.left() + 30, panel.center().y())), 80) << "dark dialog";
  // The hub stays drawn beside the dialog.
  EXPECT_GT(colour_variety(chat, QRect(8, 120, std::max(20, panel.left() - 16), 400)), 12);

  g.chat->show_history();
  run_frames(*g.window, 10);
  const QImage history = shoot(*g.window, "chat_history.png");
  modal_dialog* window = g.chat->history_window->history_dialog;
  ASSERT_TRUE(window && window->isVisible());
  const QList<QPushButton*> rows = g.chat->history_window->history_rows->findChildren<QPushButton*>();
  ASSERT_EQ(rows.size(), 2);  // open and delete of the one thread
  EXPECT_TRUE(rows[0]->text().startsWith("Maya · Botanist"));
  EXPECT_GT(light_pixels(history, frame_of(rows[0], g.window.get())), 100);

  // Account's "AI account / connect API key": the chat as the account page, with Back.
  window->hide_dialog();
  g.chat->cancel();
  g.app->show_account_settings();
  run_frames(*g.window, 4);
  auto* account = qobject_cast<modal_dialog*>(g.app->account_dialog.data());
  ASSERT_TRUE(account);
  for (QPushButton* b : account->findChildren<QPushButton*>())
    if (b->text().startsWith("AI account")) b->click();
  run_frames(*g.window, 20);
  const QImage ai = shoot(*g.window, "chat_ai_account.png");
  ASSERT_TRUE(g.chat->isVisible());
  EXPECT_EQ(g.chat->title(), "AI account");
  EXPECT_GT(light_pixels(ai, frame_of(g.chat->account_panel, g.window.get())), 300);
  g.window->close();
}

TEST(chat_gl, the_touch_layout_shows_the_chat) {
  game g(true);
  ASSERT_TRUE(g.app && g.chat);
  campus_walker* maya = g.meet_maya(QVector3D(-2.0f, 0.0f, -2.0f));
  ASSERT_TRUE(maya);
  conversation_services::talk_to_visitor(*g.app, maya);
  g.chat->quick_topics->setCurrentIndex(2);
  emit g.chat->quick_topics->activated(2);
  run_frames(*g.window, 20);
  const QImage image = shoot(*g.window, "chat_touch.png");
  const QRect panel = frame_of(g.chat, g.window.get());
  EXPECT_TRUE(QRect(QPoint(), g.window->size()).contains(panel));
  EXPECT_GT(light_pixels(image, frame_of(g.chat->transcript, g.window.get())), 300);
  g.window->close();
}

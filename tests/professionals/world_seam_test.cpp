// The chat core meets the real world view: a professional picked or found with T arrives as the
// walker node itself, the offline answers talk to it through conversation_partner, a handover
// finds the other walkers in the shared "campus_visitors" group, and walkers freed with their
// exhibit are never touched again.
#include <gtest/gtest.h>

#include "support/qstring_printer.h"

#include <QPointer>

#include "engine/core/node_groups.h"
#include "professionals/campus_visitor_directory.h"
#include "professionals/local_professional_knowledge.h"
#include "professionals/offline_answers.h"
#include "view_host.h"
#include "world/character_identities.h"

namespace {

// A walker as the game will have it: a node of the exhibit, present to the view, a partner to
// the chat.
class chat_walker : public node3d, public walker_presence, public conversation_partner {
 public:
  chat_walker(node3d* parent, const QVector3D& at, QString name, QString profession)
      : node3d(name, parent), name_(std::move(name)), profession_(std::move(profession)) {
    set_position(at);
    node_groups::shared().add(QString::fromLatin1(campus_visitor_directory::GROUP), this);
  }
  QVector3D presence_position() const override { return world_position(); }
  bool is_seated() const override { return false; }
  QString partner_name() const override { return name_; }
  QString partner_occupation() const override {
    return character_identities::profession(profession_).value("title").toString();
  }
  QString partner_profession_id() const override { return profession_; }
  bool partner_talking() const override { return talking; }
  void set_partner_talking(bool v) override { talking = v; }
  bool talking = false;

 private:
  QString name_, profession_;
};

class dialog_stand_in : public offline_answer_host {
 public:
  QObject* current_visitor() const override { return visitor.data(); }
  void set_current_visitor(QObject* v) override { visitor = v; }
  void append_local_answer(const QString& content, const QString& speaker) override {
    lines << speaker + ": " + content;
  }
  void set_conversation_title(const QString& t) override { title = t; }
  void conversation_released(QObject*) override { ++released; }
  QPointer<QObject> visitor;
  QStringList lines;
  QString title;
  int released = 0;
};

}  // namespace

TEST(chat_world_seam, a_professional_found_in_the_hub_answers_and_hands_over) {
  view_host h;
  world_view& v = h.view;
  h.player->face(0.0f);
  auto* maya = new chat_walker(v.exhibit, {0, 0.62f, 7.0f}, "Maya", "botanist");
  auto& pick = v.register_pickable(maya, 0.5f, "visitor_0", "Maya", "");
  pick.center_offset = QVector3D(0, 1, 0);
  pick.set_visitor(maya);
  auto* leo = new chat_walker(v.exhibit, {10, 0, 30}, "Leo", "astronomer");

  dialog_stand_in dialog;
  campus_visitor_directory directory;
  offline_answers answers(dialog, directory);
  QObject::connect(&v, &world_view::visitor_talk_requested, &v, [&](QObject* walker) {
    answers.end_conversation();
    dialog.visitor = walker;
    if (auto* p = offline_answers::partner_of(walker)) p->set_partner_talking(true);
  });

  ASSERT_TRUE(v.talk_to_nearby_professional());
  ASSERT_EQ(dialog.visitor.data(), maya);
  EXPECT_TRUE(maya->talking);
  answers.answer_locally("Tell me about your profession");
  ASSERT_EQ(dialog.lines.size(), 1);
  EXPECT_EQ(dialog.lines[0],
            "Maya: " + local_professional_knowledge::introduction("Maya", "botanist"));

  answers.answer_locally("Can you ask the astronomer about stars?");
  EXPECT_EQ(dialog.visitor.data(), leo);
  EXPECT_TRUE(leo->talking);
  EXPECT_FALSE(maya->talking);
  EXPECT_EQ(dialog.title, "Leo · Astronomer — specialist handover");
  EXPECT_EQ(dialog.lines.size(), 4);

  // The exhibit is rebuilt: the walkers are freed, and the chat lets go of nobody.
  v.clear_exhibit();
  h.frames(1);
  EXPECT_EQ(dialog.visitor.data(), nullptr);
  const int released = dialog.released;
  answers.answer_locally("stars");
  answers.end_conversation();
  EXPECT_EQ(dialog.released, released);
  EXPECT_EQ(dialog.lines.size(), 4);
  EXPECT_TRUE(directory.visitors().isEmpty());
}

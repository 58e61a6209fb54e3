#include "engine/core/node_groups.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <memory>

#include "engine/core/tree_watch.h"

TEST(node_groups, weak_members_in_joining_order) {
  node_groups groups;
  QObject a, c;
  auto b = std::make_unique<QObject>();
  groups.add("campus_visitors", &a);
  groups.add("campus_visitors", b.get());
  groups.add("campus_visitors", &c);
  groups.add("campus_visitors", &a);  // already in: keeps its place
  groups.add("campus_players", &c);
  groups.add("", &a);
  groups.add("campus_players", nullptr);
  EXPECT_EQ(groups.members("campus_visitors"), (QList<QObject*>{&a, b.get(), &c}));
  EXPECT_EQ(groups.groups_of(&c), (QStringList{"campus_players", "campus_visitors"}));

  b.reset();  // destroyed without leaving: drops out by itself
  EXPECT_EQ(groups.members("campus_visitors"), (QList<QObject*>{&a, &c}));
  EXPECT_EQ(groups.count("campus_visitors"), 2);

  groups.remove("campus_visitors", &a);
  EXPECT_EQ(groups.first("campus_visitors"), &c);
  EXPECT_FALSE(groups.contains("campus_visitors", &a));
  groups.remove_everywhere(&c);
  EXPECT_TRUE(groups.members("campus_visitors").isEmpty());
  EXPECT_TRUE(groups.members("campus_players").isEmpty());
  EXPECT_EQ(groups.first("nobody"), nullptr);
}

TEST(node_groups, members_of_type) {
  node_groups groups;
  QObject plain;
  QTimer timer;
  groups.add("g", &plain);
  groups.add("g", &timer);
  EXPECT_EQ(groups.members_of_type<QTimer>("g"), (QList<QTimer*>{&timer}));
}

namespace {
// A node that sets its name in its own constructor, after QObject has sent ChildAdded.
class named_node : public QObject {
  Q_OBJECT
 public:
  explicit named_node(QObject* parent) : QObject(parent) { setObjectName("named"); }
};
}  // namespace

TEST(tree_watch, reports_added_nodes_once_built_in_order) {
  QObject root;
  QObject outside;
  tree_watch watch;
  watch.set_root(&root);
  QList<QObject*> seen;
  QStringList names;
  QObject::connect(&watch, &tree_watch::node_added, [&](QObject* node) {
    seen << node;
    // By the time of the notice the node is fully built.
    if (auto* n = qobject_cast<named_node*>(node)) names << n->objectName();
  });
  auto* first = new named_node(&root);
  auto* second = new QObject(first);
  auto* elsewhere = new QObject(&outside);
  auto* dies = new QObject(&root);
  delete dies;
  EXPECT_TRUE(seen.isEmpty());  // deferred to the event loop
  QCoreApplication::processEvents();
  EXPECT_EQ(seen, (QList<QObject*>{first, second}));
  EXPECT_EQ(names, (QStringList{"named"}));

  // Re-parenting into the tree is a new arrival; announced top-level nodes too.
  elsewhere->setParent(first);
  QObject top_level;
  watch.add_node(&top_level);
  watch.set_root(nullptr);
  QCoreApplication::processEvents();
  // Without a root everything is reported (Qt may add helpers of its own): check ours.
  const QList<QObject*> later = seen.mid(2);
  ASSERT_TRUE(later.contains(elsewhere));
  ASSERT_TRUE(later.contains(&top_level));
  EXPECT_LT(later.indexOf(elsewhere), later.indexOf(&top_level));
}

#include "node_groups_test.moc"

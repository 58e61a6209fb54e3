// The tree notice for widget trees: buttons added to a window, directly and through layouts,
// are reported once fully built (their text already set).
#include "engine/core/tree_watch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

TEST(tree_watch, reports_widgets_added_to_a_window) {
  QWidget window;
  tree_watch watch;
  watch.set_root(&window);
  QStringList button_texts;
  QObject::connect(&watch, &tree_watch::node_added, [&](QObject* node) {
    if (auto* b = qobject_cast<QPushButton*>(node)) button_texts << b->text();
  });
  auto* direct = new QPushButton("Run", &window);
  auto* row = new QHBoxLayout(&window);
  auto* adopted = new QPushButton("Pause");  // no parent until the layout adopts it
  row->addWidget(adopted);
  (void)direct;
  QApplication::processEvents();
  EXPECT_EQ(button_texts, (QStringList{"Run", "Pause"}));

  window.show();
  auto* later = new QPushButton(&window);
  later->setText("Step");  // text set after construction, before the notice
  QApplication::processEvents();
  EXPECT_EQ(button_texts, (QStringList{"Run", "Pause", "Step"}));
}

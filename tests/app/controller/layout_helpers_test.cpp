// The touch canvas and the flowing row.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>
#include <limits>

#include "app/fade_cover.h"
#include "app/free_area.h"
#include "app/flow_layout.h"
#include "app/heading_label.h"
#include "app/touch_canvas.h"

TEST(touch_canvas, fits_the_window_by_expanding_the_canvas) {
  struct row {
    QSize window;
    QSize canvas;
    double scale;
  };
  const row rows[] = {
      {{960, 540}, {960, 540}, 1.0},     // the base landscape canvas
      {{1920, 1080}, {960, 540}, 2.0},   // same aspect, scaled up
      {{1280, 540}, {1280, 540}, 1.0},   // wider window: the canvas grows wider
      {{960, 720}, {960, 720}, 1.0},     // taller landscape window: it grows higher
      {{540, 960}, {540, 960}, 1.0},     // portrait base
      {{1080, 2400}, {540, 1200}, 2.0},  // tall phone: portrait canvas, taller
      {{480, 270}, {960, 540}, 0.5},     // smaller than the base: scaled down, never squeezed
      {{600, 600}, {960, 960}, 0.625},   // square counts as portrait; grows wider
      {{0, 0}, {960, 540}, 1.0},         // no window yet
  };
  for (const row& r : rows) {
    const touch_canvas c = touch_canvas::fit(r.window);
    EXPECT_EQ(c.size, r.canvas) << r.window.width() << "x" << r.window.height();
    EXPECT_DOUBLE_EQ(c.scale, r.scale) << r.window.width() << "x" << r.window.height();
    if (!r.window.isEmpty()) {
      // The canvas always covers the window exactly along its limiting side.
      EXPECT_LE(c.size.width() * c.scale, r.window.width() + 1.0);
      EXPECT_LE(c.size.height() * c.scale, r.window.height() + 1.0);
    }
  }
  const touch_canvas c = touch_canvas::fit({1920, 1080});
  EXPECT_EQ(c.to_window(QRect(12, 12, 112, 72)), QRect(24, 24, 224, 144));
}

TEST(flow_layout, wraps_onto_new_lines_and_skips_hidden_items) {
  QWidget row;
  auto* layout = new flow_layout(&row, 10);
  QList<QPushButton*> buttons;
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(QString("B%1").arg(i), &row);
    b->setFixedSize(100, 40);
    layout->addWidget(b);
    buttons << b;
  }
  EXPECT_EQ(layout->heightForWidth(430), 40) << "4 x 100 + 3 x 10 fits one line";
  EXPECT_EQ(layout->heightForWidth(300), 90) << "two lines of two";
  EXPECT_EQ(layout->heightForWidth(50), 4 * 40 + 3 * 10) << "one per line when too narrow";
  row.setGeometry(0, 0, 300, 90);
  layout->setGeometry(QRect(0, 0, 300, 90));
  EXPECT_EQ(buttons[2]->pos(), QPoint(0, 50));
  EXPECT_EQ(buttons[1]->pos(), QPoint(110, 0));

  buttons[0]->hide();
  EXPECT_EQ(layout->heightForWidth(320), 40) << "a hidden button takes no room";
  EXPECT_EQ(layout->sizeHint(), QSize(3 * 100 + 2 * 10, 40));
}

TEST(fade_cover, alpha_is_clamped_and_colour_fixed) {
  fade_cover cover;
  EXPECT_EQ(cover.alpha(), 0.0);
  cover.set_alpha(0.65);
  EXPECT_DOUBLE_EQ(cover.alpha(), 0.65);
  EXPECT_NEAR(cover.colour().alphaF(), 0.65, 0.01);
  cover.set_alpha(3.0);
  EXPECT_EQ(cover.alpha(), 1.0);
  cover.set_alpha(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(cover.alpha(), 0.0);
  EXPECT_NEAR(fade_cover::base_colour().redF(), 0.02, 0.005);
  EXPECT_NEAR(fade_cover::base_colour().greenF(), 0.07, 0.005);
  EXPECT_NEAR(fade_cover::base_colour().blueF(), 0.10, 0.005);
}

TEST(heading_label, trimming_cuts_only_the_drawing) {
  heading_label heading;
  heading.setText("ROBOTICS SORTING CELL");
  heading.resize(80, 30);
  EXPECT_EQ(heading.shown_text(), "ROBOTICS SORTING CELL") << "untrimmed: drawn whole";
  heading.set_trimmed(true);
  EXPECT_TRUE(heading.shown_text().endsWith(QChar(0x2026))) << heading.shown_text().toStdString();
  EXPECT_LT(heading.shown_text().size(), heading.text().size());
  EXPECT_EQ(heading.text(), "ROBOTICS SORTING CELL");
  EXPECT_LT(heading.minimumSizeHint().width(), 40) << "may shrink below its text";
  heading.resize(2000, 30);
  EXPECT_EQ(heading.shown_text(), "ROBOTICS SORTING CELL") << "room enough: nothing cut";
}

// The clear rectangles between the layers: the largest first, none inside another, none
// touching a layer.
TEST(free_area, largest_rectangles_between_layers) {
  const QRect window(0, 0, 100, 100);
  EXPECT_EQ(free_area::largest(window, {}, 4), QList<QRect>({window}));
  // A layer along the right: what is left of it.
  EXPECT_EQ(free_area::largest(window, {QRect(70, 0, 30, 100)}, 4),
            QList<QRect>({QRect(0, 0, 70, 100)}));
  // A box in the middle leaves four bands around it, each as long as the window.
  const QList<QRect> around = free_area::largest(window, {QRect(40, 40, 20, 20)}, 4);
  EXPECT_EQ(around.size(), 4);
  for (const QRect& r : around) {
    EXPECT_FALSE(r.intersects(QRect(40, 40, 20, 20)));
    EXPECT_EQ(r.width() * r.height(), 40 * 100);
  }
  // Header, side panel and a corner box: the largest rectangle comes first.
  const QList<QRect> studio =
      free_area::largest(window, {QRect(0, 0, 100, 10), QRect(80, 10, 20, 90), QRect(0, 70, 30, 30)}, 2);
  ASSERT_EQ(studio.size(), 2);
  EXPECT_EQ(studio[0], QRect(0, 10, 80, 60));
  EXPECT_EQ(studio[1], QRect(30, 10, 50, 90));
}

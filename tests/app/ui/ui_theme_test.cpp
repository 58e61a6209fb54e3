/*
 * Checks the theme in two ways: as plain values and as painted pixels. The first two tests build a
 * style box and a theme and read their numbers, CSS text and palette entries without showing a
 * widget. The last test applies a theme to a small window, shows it, grabs the widgets into images
 * and compares sampled pixels with the theme's colour constants.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui_theme.h"

namespace {

// Samples 5 pixels in from the left at half height, inside the one-pixel border and clear of a
// short centred label, so the result is the fill colour.
QColor centre_left(QWidget* w) {
  const QImage img = w->grab().toImage();
  return img.pixelColor(5, img.height() / 2);
}

}  // namespace

TEST(ui_theme, box_has_one_pixel_border_and_inner_margins) {
  const ui_theme::style_box b = ui_theme::box(QColor(ui_theme::INK), QColor(ui_theme::EDGE));
  EXPECT_EQ(b.radius, 10);
  EXPECT_EQ(b.border_left + b.border_top + b.border_right + b.border_bottom, 4);
  EXPECT_EQ(b.margin_left, 18);
  EXPECT_EQ(b.margin_right, 18);
  EXPECT_EQ(b.margin_top, 12);
  EXPECT_EQ(b.margin_bottom, 12);
  EXPECT_EQ(ui_theme::box(QColor(ui_theme::INK), QColor(ui_theme::EDGE), 14).radius, 14);
  // CSS lists padding as top, right, bottom, left, so 12 is the vertical margin and 18 the
  // horizontal one.
  EXPECT_TRUE(b.css().contains("padding: 12px 18px 12px 18px"));
  EXPECT_TRUE(b.css().contains("border-radius: 10px"));
}

TEST(ui_theme, each_call_builds_its_own_theme_with_the_dark_palette) {
  ui_theme::theme a = ui_theme::create();
  const ui_theme::theme b = ui_theme::create();
  // The change to one theme must not show in the other, which would happen if both drew on shared
  // palette state.
  a.palette.setColor(QPalette::Window, Qt::red);
  EXPECT_EQ(b.palette.color(QPalette::Window), QColor(ui_theme::INK));
  EXPECT_EQ(b.palette.color(QPalette::WindowText), QColor(ui_theme::PAPER));
  EXPECT_EQ(b.palette.color(QPalette::PlaceholderText), QColor(ui_theme::MUTED));
  EXPECT_EQ(b.palette.color(QPalette::Disabled, QPalette::ButtonText), QColor(ui_theme::MUTED));
  EXPECT_EQ(b.palette.color(QPalette::Highlight), QColor(ui_theme::SELECTION));
  EXPECT_EQ(b.default_font_size, 18);
}

// The applied theme, as drawn: button, pressed-less disabled button, text field and panel
// fills come out in the theme's colours.
TEST(ui_theme, applied_theme_draws_its_colours) {
  QWidget root;
  root.resize(400, 400);
  auto* layout = new QVBoxLayout(&root);
  auto* button = new QPushButton("Go", &root);
  auto* disabled = new QPushButton("Not now", &root);
  disabled->setEnabled(false);
  auto* field = new QLineEdit(&root);
  auto* panel = new QFrame(&root);
  panel->setMinimumSize(100, 60);
  for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(disabled), static_cast<QWidget*>(field),
                     static_cast<QWidget*>(panel)})
    layout->addWidget(w);

  const ui_theme::theme t = ui_theme::create();
  t.apply(&root);
  ui_theme::make_panel(panel);
  root.show();
  // Handles the events queued by show() before fonts and pixels are read.
  QApplication::processEvents();

  EXPECT_TRUE(ui_theme::has_theme(&root));
  EXPECT_EQ(root.styleSheet(), t.style_sheet);
  EXPECT_EQ(button->font().pixelSize(), 18);
  EXPECT_EQ(centre_left(button), QColor(ui_theme::SURFACE));
  EXPECT_EQ(centre_left(disabled), QColor(ui_theme::DISABLED_FILL));
  EXPECT_EQ(centre_left(field), QColor(ui_theme::INK));
  EXPECT_TRUE(ui_theme::is_panel(panel));
  EXPECT_NE(panel->graphicsEffect(), nullptr);
  // The panel fill is drawn 94 % opaque over the dark window background.
  const QImage img = panel->grab().toImage();
  // The tolerance of 2 leaves room for the blend: a channel 20 steps away from the background
  // moves by about 0.06 x 20 = 1.2.
  const QColor fill = img.pixelColor(img.width() / 2, img.height() / 2);
  const QColor expected = QColor::fromRgba(ui_theme::PANEL_FILL);
  EXPECT_NEAR(fill.red(), expected.red(), 2);
  EXPECT_NEAR(fill.green(), expected.green(), 2);
  EXPECT_NEAR(fill.blue(), expected.blue(), 2);
}

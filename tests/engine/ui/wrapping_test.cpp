// Labels of buttons and check boxes that wrap instead of being cut: the line breaking itself,
// and the widgets' sizes and drawn text in a narrow column.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "engine/ui/text_wrap.h"
#include "engine/ui/wrapping_button.h"
#include "engine/ui/wrapping_check_box.h"

namespace {

TEST(text_wrap, breaks_at_blanks_only_and_keeps_line_breaks) {
  QFont font;
  font.setPixelSize(16);
  const QFontMetrics fm(font);
  const int word = text_wrap::line_width(fm, "Apply");
  struct row {
    const char* text;
    int width;
    const char* expected;
  };
  const row rows[] = {
      {"Apply && reset", 10000, "Apply && reset"},
      // "&&" is drawn as one "&": "Apply & reset" fits where "Apply && reset" would not.
      {"Apply && reset", text_wrap::line_width(fm, "Apply && reset"), "Apply && reset"},
      {"Apply && reset [Alt+7]", text_wrap::line_width(fm, "Apply && reset"),
       "Apply && reset\n[Alt+7]"},
      // A word wider than the width keeps a line of its own.
      {"Apply Apply", word / 2, "Apply\nApply"},
      {"Sun\nMercury Venus", 10000, "Sun\nMercury Venus"},
  };
  for (const row& r : rows)
    EXPECT_EQ(text_wrap::wrap(fm, r.text, r.width), QString(r.expected)) << r.text;
  EXPECT_EQ(text_wrap::widest_word(fm, "a Mercury b"), text_wrap::line_width(fm, "Mercury"));
}

// In a column narrower than their labels both grow in height, never in width, and draw the
// label on several lines while text() stays the label as set.
TEST(wrapping_widgets, grow_downward_in_a_narrow_column) {
  QWidget column;
  auto* layout = new QVBoxLayout(&column);
  const QString label = "Apply parameters && reset energy [Alt+Shift+C]";
  auto* button = new wrapping_button(label, &column);
  auto* check = new wrapping_check_box("Animate toward target with Run [Alt+X]", &column);
  layout->addWidget(button);
  layout->addWidget(check);
  column.resize(160, 400);
  column.show();
  column.layout()->activate();
  for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(check)}) {
    EXPECT_LE(w->width(), 160);
    EXPECT_LT(w->minimumSizeHint().width(), w->sizeHint().width());
    EXPECT_GT(w->heightForWidth(w->width()), w->sizeHint().height());
    EXPECT_GE(w->height(), w->heightForWidth(w->width()));
  }
  EXPECT_TRUE(button->shown_text(button->width()).contains('\n'));
  EXPECT_EQ(button->text(), label);
  // Wide enough for one line: drawn as it is, at the one-line height.
  EXPECT_EQ(button->shown_text(button->sizeHint().width()), label);
  EXPECT_EQ(button->heightForWidth(button->sizeHint().width()), button->sizeHint().height());
  // The whole check box toggles it, the label's lower lines included.
  check->setChecked(false);
  QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->width() / 2, check->height() - 4));
  EXPECT_TRUE(check->isChecked());
}

}  // namespace

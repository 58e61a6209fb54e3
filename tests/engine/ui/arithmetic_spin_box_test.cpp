/*
 * Types expressions into the spin box and checks the value, the text shown and the error that
 * result. Text reaches the inner line edit by key presses or setText, and stays pending until
 * Return or commit_typed_text evaluates it. A good result is then fitted to the range, the
 * decimals and, when switched on, the step grid, while a refused text leaves the old value in
 * place.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "engine/ui/arithmetic_spin_box.h"

namespace {

struct spin_fixture : testing::Test {
  arithmetic_spin_box spin;
  void SetUp() override {
    spin.setRange(0.1, 86400.0);
    spin.setDecimals(1);
    spin.setValue(60.0);
    spin.show();
    spin.setFocus();
  }
  // Selecting everything first makes the keys replace the old text; otherwise "2*3" would be added
  // to "60.0". Nothing is committed here, so callers must press Return or commit themselves.
  void type(const QString& text) {
    spin.findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(&spin, text);
  }
};

TEST_F(spin_fixture, typed_arithmetic_becomes_the_value) {
  struct c {
    const char* typed;
    double value;
  } cases[] = {
      {"2*3", 6.0},  {"1.5 + 2.25", 3.8},  {"2^10", 1024.0}, {"(7-3)/8", 0.5},
      {"42", 42.0},  {"91.314*86400", 86400.0},  // clamped to the maximum
      {"-5", 0.1},                                // clamped to the minimum
  };
  // Results are rounded to the one decimal set in the fixture: 1.5 + 2.25 is 3.75 and becomes 3.8.
  // The product 91.314*86400 is about 7.9 million and ends at the maximum of 86400.
  for (const auto& k : cases) {
    spin.setValue(60.0);
    type(k.typed);
    QTest::keyClick(&spin, Qt::Key_Return);
    EXPECT_NEAR(spin.value(), k.value, 1e-9) << k.typed;
    EXPECT_TRUE(spin.last_error().isEmpty()) << k.typed;
  }
}

TEST_F(spin_fixture, refused_text_keeps_the_value) {
  QSignalSpy refused(&spin, &arithmetic_spin_box::expression_refused);
  const char* cases[] = {"1/0", "speed*2", "1, 2", "x = 3", "2 +"};
  for (const char* t : cases) {
    spin.setValue(60.0);
    type(t);
    // commit_typed_text returns the error message, and an empty string means success. After a
    // refusal the line edit goes back to the held value in its usual format, "60.0".
    EXPECT_FALSE(spin.commit_typed_text().isEmpty()) << t;
    EXPECT_DOUBLE_EQ(spin.value(), 60.0) << t;
    EXPECT_EQ(spin.findChild<QLineEdit*>()->text(), "60.0") << t;
  }
  EXPECT_EQ(refused.count(), 5);

  // A good text after a refused one must also clear the last error.
  type("10*3");
  EXPECT_EQ(spin.commit_typed_text(), QString());
  EXPECT_DOUBLE_EQ(spin.value(), 30.0);
  EXPECT_TRUE(spin.last_error().isEmpty());
}

TEST(arithmetic_spin_box, suffix_is_ignored_around_the_expression) {
  arithmetic_spin_box spin;
  spin.setRange(0, 1000);
  spin.setSuffix(" s");
  spin.show();
  spin.setFocus();
  // setText puts the suffix in by hand, as a user editing "12 s" in place would leave it there.
  spin.findChild<QLineEdit*>()->setText("3*4 s");
  EXPECT_EQ(spin.commit_typed_text(), QString());
  EXPECT_DOUBLE_EQ(spin.value(), 12.0);
}

TEST(arithmetic_spin_box, decimal_comma_locales_type_their_own_numbers) {
  arithmetic_spin_box spin;
  spin.setLocale(QLocale(QLocale::German, QLocale::Germany));
  spin.setRange(0, 1000);
  spin.setDecimals(2);
  spin.show();
  auto* edit = spin.findChild<QLineEdit*>();
  edit->setText("2*1,5");
  EXPECT_EQ(spin.commit_typed_text(), QString());
  EXPECT_DOUBLE_EQ(spin.value(), 3.0);
  // The comma is the decimal sign in this locale, so a semicolon separates the arguments: the
  // larger of 1.5 and 2.25 is 2.25.
  edit->setText("max(1,5; 2,25)");
  EXPECT_EQ(spin.commit_typed_text(), QString());
  EXPECT_DOUBLE_EQ(spin.value(), 2.25);
  edit->setText("7,5");
  EXPECT_EQ(spin.commit_typed_text(), QString());
  EXPECT_DOUBLE_EQ(spin.value(), 7.5);
}

}  // namespace

TEST_F(spin_fixture, snapping_keeps_values_on_the_step_grid_from_the_minimum) {
  spin.setRange(-20.0, 20.0);
  spin.setSingleStep(0.1);
  spin.set_snap_to_step(true);
  // Grid points are -20 + k x 0.1. For 3.14159 k is 231.4, rounded to 231, which gives 3.1.
  spin.set_snapped_value(3.14159);
  EXPECT_DOUBLE_EQ(spin.value(), 3.1);
  // Typed numbers and arithmetic land on the grid too, also at the ends of the range.
  struct c {
    const char* typed;
    double value;
  } cases[] = {{"2.26", 2.3}, {"1/3", 0.3}, {"25", 20.0}, {"-19.96", -20.0}};
  // "25" is over the range and ends at 20, itself a grid point. "-19.96" lies 0.4 of a step above
  // the minimum and falls back to -20.
  for (const auto& k : cases) {
    type(k.typed);
    QTest::keyClick(&spin, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(spin.value(), k.value) << k.typed;
  }
  // A grid that starts off the round numbers: 273.15 + k x 10.
  spin.setRange(273.15, 353.15);
  spin.setDecimals(2);
  spin.setSingleStep(10.0);
  // (300 - 273.15) / 10 is 2.685, so the nearest step is 3 and the value 273.15 + 30 = 303.15.
  // Counting the steps from zero would have left 300 unchanged.
  spin.set_snapped_value(300.0);
  EXPECT_DOUBLE_EQ(spin.value(), 303.15);
}

TEST_F(spin_fixture, the_pending_value_reads_typed_text_without_committing_it) {
  EXPECT_FALSE(spin.typed());
  EXPECT_DOUBLE_EQ(spin.pending_value(), 60.0);
  type("2*21");
  EXPECT_TRUE(spin.typed());
  // pending_value evaluates "2*21" to 42, while value() stays at 60 and the typed text is not
  // touched.
  EXPECT_DOUBLE_EQ(spin.pending_value(), 42.0);
  EXPECT_DOUBLE_EQ(spin.value(), 60.0);
  EXPECT_EQ(spin.findChild<QLineEdit*>()->text(), "2*21");
  type("2*(");
  EXPECT_DOUBLE_EQ(spin.pending_value(), 60.0) << "a refused text reads as the value held";
  // Even a refused commit ends the typing state: typed() turns false and the text returns to the
  // held value.
  EXPECT_EQ(spin.commit_typed_text().isEmpty(), false);
  EXPECT_FALSE(spin.typed());
  EXPECT_EQ(spin.findChild<QLineEdit*>()->text(), "60.0");
}

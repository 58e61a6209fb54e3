// The 3D build screen's LED language: what compiles, what voids a program and with which
// message, and how the runner steps through a program one instruction per frame.
#include <gtest/gtest.h>

#include "inventions/led_program.h"
#include "inventions/led_runner.h"

namespace {

using outcome = led_program::outcome;

// A compact picture of a program: "H" / "L" for writes, the wait in ms for waits.
QString shape(const led_program& p) {
  // A voided program and one made of comments both give an empty text here, so the tests check the
  // outcome as well as the shape.
  QStringList out;
  // Rounding keeps a wait such as 0.05 s from printing as anything but 50 after the
  // multiplication.
  for (const led_program::instruction& i : p.program)
    out << (i.wait ? QString::number(qRound(i.seconds * 1000)) : QString(i.on ? "H" : "L"));
  return out.join(' ');
}

}  // namespace

TEST(led_program, programs_compile_whole_or_not_at_all) {
  struct program_case {
    const char* name;
    QString text;
    outcome result;
    const char* shape;
  };
  // Waits shorter than 50 ms are raised to 50, as with 0, 7 and 20, while 2001 is refused instead
  // of being cut to 2000. The digit count matters apart from the value: 0500 gives 500 but 00500
  // voids the program. A carriage return at the end of a line is trimmed away, and digits outside
  // ASCII are refused even though Unicode classes them as digits.
  const program_case cases[] = {
      {"default", led_program::DEFAULT_TEXT, outcome::running, "H 500 L 500"},
      {"no blanks, no semicolon", "digitalWrite(13,HIGH)", outcome::running, "H"},
      {"blanks and tabs inside", "digitalWrite( 13 ,\tLOW ) ;", outcome::voided, ""},
      {"blanks inside", "digitalWrite(  13 ,  LOW  );", outcome::running, "L"},
      {"trimmed line", "   delay(20);\r", outcome::running, "50"},
      {"delay 2000", "delay(2000);", outcome::running, "2000"},
      {"delay 0 waits 50 ms", "delay(0)", outcome::running, "50"},
      {"delay four digits with zeros", "delay(0500);", outcome::running, "500"},
      {"delay 2001", "delay(2001);", outcome::voided, ""},
      {"delay five digits", "delay(00500);", outcome::voided, ""},
      {"delay negative", "delay(-5);", outcome::voided, ""},
      {"delay real", "delay(1.5);", outcome::voided, ""},
      {"blank before the parenthesis", "digitalWrite (13, HIGH);", outcome::voided, ""},
      {"pin 12", "digitalWrite(12, HIGH);", outcome::voided, ""},
      {"pin 013", "digitalWrite(013, HIGH);", outcome::voided, ""},
      {"lower-case level", "digitalWrite(13, high);", outcome::voided, ""},
      {"lower-case word", "digitalwrite(13, HIGH);", outcome::voided, ""},
      {"comment after the semicolon", "digitalWrite(13, HIGH); // on", outcome::voided, ""},
      {"two semicolons", "delay(10);;", outcome::voided, ""},
      {"two on a line", "digitalWrite(13, HIGH); delay(5);", outcome::voided, ""},
      {"one bad line voids the rest", "digitalWrite(13, HIGH);\nblink();\ndelay(5);",
       outcome::voided, ""},
      {"other digits", QString::fromUtf8("delay(\u0665\u0660);"), outcome::voided, ""},
      {"comments and blanks only", "// nothing here\n\n   \n  // still nothing", outcome::running,
       ""},
      {"empty", "", outcome::running, ""},
      {"comment with code after it", "// digitalWrite(13, HIGH);\ndelay(7)", outcome::running,
       "50"},
      {"comment needs two slashes", "/ delay(7)", outcome::voided, ""},
  };
  for (const program_case& c : cases) {
    const led_program p = led_program::compile(c.text);
    EXPECT_EQ(p.result, c.result) << c.name;
    // For a voided program the expected shape is empty, so the valid lines before the bad one must
    // be dropped too.
    EXPECT_EQ(shape(p), QString(c.shape)) << c.name;
    EXPECT_EQ(p.message, c.result == outcome::running ? led_program::RUNNING : led_program::VOIDED)
        << c.name;
  }
}

TEST(led_program, the_text_limit_counts_line_breaks_and_is_inclusive) {
  // Each line is 11 characters with its break, so 181 lines make 1991, and the 9 blanks below
  // bring the text to exactly 2000. Those blanks form an empty line, which compiles.
  QString text = QString("delay(10);\n").repeated(181);  // 1991 characters
  text += QString(9, ' ');
  ASSERT_EQ(text.size(), 2000);
  EXPECT_EQ(led_program::compile(text).result, outcome::running);
  // One more line break makes 2001 characters. It adds no instruction, so the length alone causes
  // the refusal.
  const led_program over = led_program::compile(text + "\n");
  EXPECT_EQ(over.result, outcome::too_long);
  EXPECT_EQ(over.message, led_program::TOO_LONG);
  EXPECT_TRUE(over.program.isEmpty());
}

TEST(led_runner, the_default_program_blinks_once_a_second_one_instruction_per_frame) {
  led_runner r;
  r.load(led_program::compile(led_program::DEFAULT_TEXT).program);
  bool lit = false;
  QList<std::pair<int, bool>> changes;  // frame, new state
  // Frames of 1/64 s, so that the waits are used up in whole frames.
  for (int frame = 0; frame < 150; ++frame) {
    // The condition asks whether a write happened at all, not whether it was HIGH. An empty
    // optional means the LED keeps its state.
    if (const auto written = r.step(1.0 / 64.0, lit)) {
      if (*written != lit) changes.append({frame, *written});
      lit = *written;
    }
  }
  // On at once; the wait starts the frame after and lasts 32 frames; off; the other wait; on.
  ASSERT_GE(changes.size(), 3);
  EXPECT_EQ(changes[0], std::make_pair(0, true));
  // Frame 1 loads the 0.5 s wait without using any of it. Frames 2 to 33 use 32/64 s, and the
  // write runs in the frame that ends the wait. The same count from frame 34 gives 66.
  EXPECT_EQ(changes[1], std::make_pair(33, false));
  EXPECT_EQ(changes[2], std::make_pair(66, true));
}

TEST(led_runner, a_wait_holds_the_next_instruction_and_overshoot_is_dropped) {
  led_runner r;
  r.load(led_program::compile("delay(100);\ndigitalWrite(13, HIGH);").program);
  EXPECT_FALSE(r.step(0.03, false));  // the wait starts
  // The index already points at the write while the wait runs, so it cannot be used to tell that a
  // wait is pending.
  EXPECT_EQ(r.instruction, 1);
  EXPECT_FALSE(r.step(0.05, false));
  EXPECT_FALSE(r.step(0.04, false));
  EXPECT_EQ(r.instruction, 1) << "still waiting: 0.09 of 0.1 s used";
  // The wait had 0.01 s left. The write runs in the same step that ends it, and the remaining 0.49
  // s is lost.
  EXPECT_EQ(r.step(0.5, false), std::optional<bool>(true));
  EXPECT_EQ(r.instruction, 0) << "back to the start";
  EXPECT_FALSE(r.step(0.001, true));  // the wait again, with nothing carried over
  // The full 0.1 s is left: neither the earlier overshoot nor the 0.001 s of the step that loads
  // the wait is taken off.
  EXPECT_NEAR(r.delay_left, 0.1, 1e-12);
}

TEST(led_runner, writes_alone_cannot_flash_faster_than_the_hold) {
  led_runner r;
  r.load(led_program::compile("digitalWrite(13, HIGH);\ndigitalWrite(13, LOW);").program);
  bool lit = false;
  int changes = 0;
  // The -1 marks that no change has been seen yet, so the first change sets a start time and
  // measures no interval.
  double last_change = -1, shortest = 1e9, t = 0;
  for (int frame = 0; frame < 600; ++frame, t += 1.0 / 144.0) {
    // The current state is passed in on each call, and a write that repeats it is not counted as a
    // flash.
    if (const auto written = r.step(1.0 / 144.0, lit); written && *written != lit) {
      if (last_change >= 0) shortest = std::min(shortest, t - last_change);
      last_change = t;
      lit = *written;
      ++changes;
    }
  }
  // Without this check an LED that never changed would pass, because shortest would stay at 1e9.
  EXPECT_GT(changes, 10) << "it still blinks";
  // The small allowance covers rounding in t, which is built by adding 1/144 up to 600 times.
  EXPECT_GE(shortest, led_runner::WRITE_HOLD_S - 1e-9);
  // A write that changes nothing runs at once.
  led_runner same;
  same.load(led_program::compile("digitalWrite(13, HIGH);\ndigitalWrite(13, HIGH);").program);
  EXPECT_EQ(same.step(0.01, false), std::optional<bool>(true));
  // Only 0.01 s after the first write, the second one is not held back, because the LED is already
  // lit. The index then wraps to 0 after the two instructions.
  EXPECT_EQ(same.step(0.01, true), std::optional<bool>(true));
  EXPECT_EQ(same.instruction, 0);
}

TEST(led_runner, an_empty_program_does_nothing) {
  led_runner r;
  // With no instructions there is nothing to index or wrap around to, so step has to return empty
  // whether the LED is lit or dark.
  r.load({});
  EXPECT_FALSE(r.step(1.0, true));
  EXPECT_FALSE(r.step(1.0, false));
}

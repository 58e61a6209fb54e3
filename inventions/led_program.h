#pragma once
// led_program: the 3D build screen's tiny LED language, compiled from the instruction editor.
//
// One instruction per line; blank lines and whole-line comments ("//" first) are skipped.
// Every other line must be, exactly and case-sensitively:
//   digitalWrite(13, HIGH);   digitalWrite(13, LOW);     (blanks optional inside, ";" optional)
//   delay(500);               one to four digits, at most 2000 ms; below 50 ms waits 50 ms
// Anything else voids the whole program, so a program is either entirely what the player wrote
// or empty. The editor text is refused as a whole beyond MAX_TEXT code points.
//
//   const led_program p = led_program::compile(editor_text);
//   message_line = p.message;  if (p.result != led_program::outcome::running) hide_led();
#include <QList>
#include <QString>

class led_program {
 public:
  struct instruction {
    bool wait = false;     // a wait of `seconds`; otherwise a write
    bool on = false;       // the write's level (HIGH)
    double seconds = 0.0;  // the wait's length
  };
  enum class outcome { running, too_long, voided };

  static constexpr int MAX_TEXT = 2000;  // code points, line breaks included
  static constexpr int MAX_DELAY_MS = 2000;
  static constexpr double MIN_WAIT_S = 0.05;

  static const QString TOO_LONG;  // "Keep your LED program under 2000 letters."
  static const QString VOIDED;    // "Try digitalWrite(13, HIGH); ... is supported."
  static const QString RUNNING;   // "Your instructions are running! ..."
  // The editor's starting text: on, wait 0.5 s, off, wait 0.5 s.
  static const QString DEFAULT_TEXT;

  outcome result = outcome::running;
  QList<instruction> program;  // empty unless `running` (and even then it may be empty)
  QString message;

  static led_program compile(const QString& text);
};

#pragma once
// The game's command-line switches.
//   --mobile-ui   forces the touch layout (30 fps cap, fixed landscape canvas)
//   --test-mode   turns off the session record, the character file, preferences, chat
//                 history, greetings and the release check at start; missions and journal
//                 use separate test files
// Other arguments are kept in `other` (in order) and otherwise ignored.
#include <QStringList>

class launch_options {
 public:
  bool mobile_ui = false;
  bool test_mode = false;
  QStringList other;

  // Parses the arguments after the program name.
  static launch_options parse(const QStringList& arguments);

  // The options of this run, as main() set them (defaults until then).
  static const launch_options& current();
  static void set_current(const launch_options& options);

  // The frame-rate cap these options call for: 30 on the touch layout, else 60.
  int frame_rate_cap() const { return mobile_ui ? 30 : 60; }
};

#pragma once
// Where the inventions area keeps its files in the per-user data folder.
//
//   saved designs     inventions_v1.json          test mode: inventions_testmode.json
//   science journal   science_journal_v1.json     test mode: science_journal_testmode.json
//   mission progress  guided_missions_v1.json     test mode: guided_missions_testmode.json
//   3D build copy     build_workshop_v1.json      test mode: build_workshop_testmode.json
//
// Under "--test-mode" every store uses its test file, so a test session never reads or replaces
// the player's designs, journal, progress or build copy; the controller calls prepare() once at start,
// which empties the test files so that each test session starts from nothing.
#include <QString>

class invention_files {
 public:
  // File names (constants, so the stores' own PATH constants can be made from them).
  static constexpr char DESIGNS[] = "inventions_v1.json";
  static constexpr char DESIGNS_TEST_MODE[] = "inventions_testmode.json";
  static constexpr char JOURNAL[] = "science_journal_v1.json";
  static constexpr char JOURNAL_TEST_MODE[] = "science_journal_testmode.json";
  static constexpr char LEDGER[] = "guided_missions_v1.json";
  static constexpr char LEDGER_TEST_MODE[] = "guided_missions_testmode.json";
  static constexpr char BUILD_COPY[] = "build_workshop_v1.json";
  static constexpr char BUILD_COPY_TEST_MODE[] = "build_workshop_testmode.json";

  // Full paths for this run (launch_options::current() decides test mode).
  static QString designs();
  static QString journal();
  static QString ledger();
  static QString build_copy();

  // Under test mode: deletes the four test files with their backups, damaged slots and
  // leftovers. Otherwise does nothing. Returns "" or a sentence.
  static QString prepare();

 private:
  static QString pick(const char* regular, const char* test_mode);
};

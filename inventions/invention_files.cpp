/*
 * Resolves the area's constant file names to full paths in the user data folder, with pick()
 * reading the launch options on each call so that one check decides for all four stores.
 */
#include "inventions/invention_files.h"

#include "engine/core/atomic_store.h"
#include "engine/core/launch_options.h"
#include "engine/core/user_data.h"

QString invention_files::pick(const char* regular, const char* test_mode) {
  return user_data::path(QString::fromLatin1(launch_options::current().test_mode ? test_mode : regular));
}

QString invention_files::designs() { return pick(DESIGNS, DESIGNS_TEST_MODE); }
QString invention_files::journal() { return pick(JOURNAL, JOURNAL_TEST_MODE); }
QString invention_files::ledger() { return pick(LEDGER, LEDGER_TEST_MODE); }
QString invention_files::build_copy() { return pick(BUILD_COPY, BUILD_COPY_TEST_MODE); }

QString invention_files::prepare() {
  if (!launch_options::current().test_mode) return {};
  // Only test names are listed, so the player's own files stay outside this loop; the first
  // removal that fails ends it and leaves the later files in place.
  for (const char* name : {DESIGNS_TEST_MODE, JOURNAL_TEST_MODE, LEDGER_TEST_MODE, BUILD_COPY_TEST_MODE}) {
    const QString failed = atomic_store::remove(user_data::path(QString::fromLatin1(name)));
    if (!failed.isEmpty()) return failed;
  }
  return {};
}

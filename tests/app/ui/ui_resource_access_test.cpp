/*
 * Checks that find() turns a relative resource path into the absolute path of a packaged file and
 * answers the refused inputs with an empty string.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "app/ui_resource_access.h"

TEST(ui_resource_access, finds_packaged_files_and_refuses_paths_out_of_the_roots) {
  const QString found = ui_resource_access::find("assets/ui/back.svg");
  ASSERT_FALSE(found.isEmpty());
  EXPECT_TRUE(QFileInfo(found).isAbsolute());
  EXPECT_TRUE(found.endsWith("assets/ui/back.svg"));
  // Spellings such as "assets/./ui/back.svg" would lead to an existing file once normalised, so
  // they are refused for their form.
  const char* refused[] = {"",
                           "assets/ui/missing.svg",
                           "assets/ui",
                           "/etc/hostname",
                           "../assets/ui/back.svg",
                           "assets/../assets/ui/back.svg",
                           "assets/./ui/back.svg",
                           "assets//ui/back.svg",
                           "assets\\ui\\back.svg"};
  for (const char* path : refused) EXPECT_TRUE(ui_resource_access::find(path).isEmpty()) << path;
}

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "engine/xr/openxr_interface.h"

namespace {

// Points the system's OpenXR loader at the stand-in runtime for this program.
struct runtime_manifest {
  QTemporaryDir dir;
  runtime_manifest() {
    QFile f(dir.filePath("runtime.json"));
    if (f.open(QIODevice::WriteOnly))
      f.write(QByteArray(R"({"file_format_version": "1.0.0", "runtime": {"name": "Test Runtime", )"
                         R"("library_path": ")") +
              VANTOREL_FAKE_XR_RUNTIME + "\"}}");
    qputenv("XR_RUNTIME_JSON", f.fileName().toUtf8());
  }
};

TEST(openxr_interface, reads_the_runtime_and_says_why_it_cannot_start) {
  runtime_manifest manifest;
  qputenv("FAKE_XR_HEADSET", "1");
  openxr_interface xr;
  EXPECT_FALSE(xr.initialize());
  EXPECT_EQ(xr.found_runtime(), "Test Runtime 3.1.4");
  EXPECT_TRUE(xr.unavailable_reason().contains("Test Runtime 3.1.4 found a headset (2 views)"))
      << xr.unavailable_reason().toStdString();
  EXPECT_FALSE(xr.is_initialized());
  EXPECT_FALSE(xr.set_main_view_output(true));

  qputenv("FAKE_XR_HEADSET", "0");  // the runtime is there, the headset is not
  EXPECT_FALSE(xr.initialize());
  EXPECT_TRUE(xr.unavailable_reason().contains("no connected headset"));
  EXPECT_TRUE(xr.unavailable_reason().contains("XR_ERROR_FORM_FACTOR_UNAVAILABLE"))
      << xr.unavailable_reason().toStdString();
}

}  // namespace

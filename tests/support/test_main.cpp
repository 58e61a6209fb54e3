// Test entry point: every test program gets a fresh per-user data folder and the Qt
// application object it needs (QApplication for widget and GL tests, QCoreApplication else).
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtGlobal>

#ifdef VANTOREL_TEST_GUI
#include <QApplication>
using test_application = QApplication;
#else
#include <QCoreApplication>
using test_application = QCoreApplication;
#endif

int main(int argc, char** argv) {
  QTemporaryDir data_dir;
  if (!data_dir.isValid()) return 2;
  qputenv("VANTOREL_DATA_DIR", data_dir.path().toUtf8());
  testing::InitGoogleTest(&argc, argv);
  test_application app(argc, argv);
  return RUN_ALL_TESTS();
}

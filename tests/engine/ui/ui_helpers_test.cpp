/*
 * Exercises three UI helpers inside the test process: web addresses go to URL handlers registered
 * on a recording object, link clicks are counted through a signal, and the file dialog is driven
 * through its own object. The URL handlers are process-wide, so the test that sets them also
 * removes them. The picker is opened twice, with pending deletions delivered in between. The
 * recorder class is declared in this source file with Q_OBJECT, which is why the generated moc
 * file is included at the end.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "engine/ui/audio_file_picker.h"
#include "engine/ui/markup_label.h"
#include "engine/ui/system_browser.h"

// Stands in for the desktop's browser: records what it was asked to open.
class url_recorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  // QDesktopServices calls this through the meta-object by the name "open", so it has to remain a
  // slot of that name taking a QUrl.
  void open(const QUrl& url) { opened << url; }
};

namespace {

TEST(system_browser, opens_only_web_addresses) {
  url_recorder rec;
  QDesktopServices::setUrlHandler("https", &rec, "open");
  QDesktopServices::setUrlHandler("http", &rec, "open");
  // Handlers for the refused schemes make a wrongly opened address show up in rec.opened instead
  // of reaching the desktop.
  QDesktopServices::setUrlHandler("file", &rec, "open");
  QDesktopServices::setUrlHandler("javascript", &rec, "open");

  // An empty string means the address was opened; a refusal returns a non-empty text.
  EXPECT_EQ(system_browser::open_url("https://example.org/support"), QString());
  EXPECT_EQ(system_browser::open_url(" http://example.org "), QString());
  ASSERT_EQ(rec.opened.size(), 2);
  EXPECT_EQ(rec.opened[0], QUrl("https://example.org/support"));

  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "example.org",
                          "/usr/bin/xterm"})
    EXPECT_FALSE(system_browser::open_url(bad).isEmpty()) << bad;
  // Still the two web addresses: a refusal must come without any opening, not just with a message.
  EXPECT_EQ(rec.opened.size(), 2);

  // Registrations last for the whole process while rec ends with this test, so each scheme set
  // above is given back.
  QDesktopServices::unsetUrlHandler("https");
  QDesktopServices::unsetUrlHandler("http");
  QDesktopServices::unsetUrlHandler("file");
  QDesktopServices::unsetUrlHandler("javascript");
}

TEST(markup_label, plain_by_default_markup_on_request) {
  markup_label label;
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  label.set_content("[b]x[/b] <b>y</b>", false);
  EXPECT_EQ(label.text(), "[b]x[/b] <b>y</b>");
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  label.set_content("[b]x[/b] <b>y</b>", true);
  EXPECT_EQ(label.textFormat(), Qt::RichText);
  EXPECT_TRUE(label.text().contains("<b>x</b>"));
  // Square-bracket tags become HTML, but angle brackets in the source are escaped, so HTML typed
  // into the content shows as text.
  EXPECT_TRUE(label.text().contains("&lt;b&gt;y"));
  EXPECT_EQ(label.source_text(), "[b]x[/b] <b>y</b>");
  // If this were on, QLabel would open links itself, past the link_clicked signal.
  EXPECT_FALSE(label.openExternalLinks());
  EXPECT_EQ(markup_label::plain("<b>x</b>")->textFormat(), Qt::PlainText);
}

TEST(markup_label, link_activation_is_reported_not_opened) {
  markup_label label("[url=https://example.org/notes]the notes of this studio[/url] follow.", true);
  // Puts the link, which starts the text, in the top left corner, so that the click at (12, 6)
  // lands on it. QLabel's default vertical centring would place the line lower.
  label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label.resize(400, 60);
  label.show();
  QSignalSpy clicked(&label, &markup_label::link_clicked);
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(12, 6));
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked[0][0].toString(), "https://example.org/notes");
  // A target that is no web address never arrives, even if activated directly.
  emit label.linkActivated("file:///etc/passwd");
  EXPECT_EQ(clicked.count(), 1);
}

TEST(audio_file_picker, reports_the_chosen_file_or_cancel) {
  QTemporaryDir dir;
  QFile f(dir.filePath("song.ogg"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.close();
  QWidget window;
  window.resize(800, 500);
  window.show();

  audio_file_picker picker;
  QSignalSpy chosen(&picker, &audio_file_picker::file_chosen);
  QSignalSpy cancelled(&picker, &audio_file_picker::cancelled);

  picker.open(&window, "Choose music from your device", dir.path());
  ASSERT_TRUE(picker.dialog());
  EXPECT_TRUE(picker.is_open());
  // 0.9 x 800 = 720.
  EXPECT_LE(picker.dialog()->width(), 720);  // capped at 0.9 of the window
  EXPECT_EQ(picker.dialog()->nameFilters(), QStringList{audio_file_picker::name_filter()});
  // Canonical paths are compared because the temporary directory may be reached through a symbolic
  // link.
  EXPECT_EQ(QDir(picker.dialog()->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
  picker.dialog()->selectFile(dir.filePath("song.ogg"));
  // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so the file
  // dialog's own version still runs.
  static_cast<QDialog*>(picker.dialog())->accept();
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(QFileInfo(chosen[0][0].toString()).canonicalFilePath(),
            QFileInfo(dir.filePath("song.ogg")).canonicalFilePath());
  QTest::qWait(0);
  // Delivers deletions put off with deleteLater(), so they are done before is_open() is checked
  // and the picker is used again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(picker.is_open());

  picker.open(&window, "Again", QString());
  ASSERT_TRUE(picker.dialog());
  picker.dialog()->reject();
  EXPECT_EQ(cancelled.count(), 1);
  // Cancelling the second dialog adds nothing to the files chosen: the count is still the one from
  // the first.
  EXPECT_EQ(chosen.count(), 1);
}

}  // namespace

#include "ui_helpers_test.moc"

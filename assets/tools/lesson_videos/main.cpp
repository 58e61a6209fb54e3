// Makes the lesson videos "assets/lessons/<kind>.ogv": for each invention kind, an eight-second
// loop of an animated diagram (lesson_scenes) drawn frame by frame with QPainter and encoded as
// Ogg Theora by GStreamer's command-line tool. Writes the twelve videos and their credit text to
// the folder given as the only argument.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

#include "lesson_scenes.h"

namespace {

const char CREDITS[] =
    "Lesson videos (assets/lessons/*.ogv)\n\n"
    "The twelve lesson videos (solar, circuit, gears, gravity, orbits, plants, robotics,\n"
    "aeronautics, earth_science, heart, molecules, galaxy) are animated diagrams drawn for\n"
    "Vantorel by its own generator (assets/tools/lesson_videos) when the game is built, and\n"
    "encoded as Ogg Theora with GStreamer. They are part of the game and are distributed under\n"
    "the game's own licence. No outside footage or artwork was used.\n";

// Runs one GStreamer pipeline over the numbered PNGs. It succeeds only if the process ends
// normally with code 0 and the output is not empty; failing to start or running past 120 seconds
// also counts as failure.
bool encode(const QString& gst, const QString& frames, const QString& out) {
  QProcess run;
  run.setProgram(gst);
  // The name pattern and index=0 must match the files main() writes, from frame_0000.png upward.
  // PNGs carry no timing here, so the caps supply it from FPS, the constant that also sets each
  // frame's t.
  run.setArguments({"-q", "multifilesrc", "location=" + frames + "/frame_%04d.png", "index=0",
                    QString("caps=image/png,framerate=%1/1").arg(lesson_scenes::FPS), "!", "pngdec", "!",
                    "videoconvert", "!", "theoraenc", "quality=40", "!", "oggmux", "!", "filesink",
                    "location=" + out});
  run.start();
  if (!run.waitForFinished(120000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
    std::fprintf(stderr, "lesson_videos: encoding %s failed: %s\n", qPrintable(out),
                 run.readAllStandardError().constData());
    return false;
  }
  return QFile(out).size() > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lesson_videos <output folder>\n");
    return 2;
  }
  // Must come before QGuiApplication, which picks its platform on construction; "offscreen" lets
  // the tool run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString out_dir = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(out_dir)) return 1;
  const QString gst = QStandardPaths::findExecutable("gst-launch-1.0");
  if (gst.isEmpty()) {
    std::fprintf(stderr, "lesson_videos: gst-launch-1.0 (gstreamer1.0-tools) is needed\n");
    return 1;
  }
  // 8.0 s at 15 frames a second gives 120 frames, with t from 0 to 119/15, about 7.93. t = 8 is
  // left out because the loop starts again there.
  const int frames = int(lesson_scenes::LOOP_S * lesson_scenes::FPS);
  for (const lesson_scenes::scene& s : lesson_scenes::all()) {
    // Removed at the end of each pass, so no frame of one kind can end up in the next video.
    QTemporaryDir work;
    if (!work.isValid()) return 1;
    for (int i = 0; i < frames; ++i) {
      QImage image(lesson_scenes::WIDTH, lesson_scenes::HEIGHT, QImage::Format_RGB32);
      QPainter p(&image);
      lesson_scenes::frame(p, s, double(i) / lesson_scenes::FPS);
      p.end();
      if (!image.save(work.filePath(QString("frame_%1.png").arg(i, 4, 10, QLatin1Char('0'))))) return 1;
    }
    if (!encode(gst, work.path(), QDir(out_dir).filePath(s.kind + ".ogv"))) return 1;
  }
  QFile credits(QDir(out_dir).filePath("CREDITS.txt"));
  if (!credits.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  credits.write(CREDITS);
  return 0;
}

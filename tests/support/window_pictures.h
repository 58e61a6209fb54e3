#pragma once
// What the tests that run a real game window share: waiting on the event loop, keeping a
// picture of a widget (when VANTOREL_SHOT_DIR names a folder) and telling a drawn scene from a
// cleared screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSet>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <functional>

namespace window_pictures {

// Runs the event loop until `done` holds or `timeout_ms` (generous: the machine may be busy)
// has passed; returns `done()`.
inline bool run_until(const std::function<bool()>& done, int timeout_ms = 20000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < timeout_ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return done();
}

// Lets the game run for `ms` of wall time.
inline void run_for(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The widget's picture; also written as `name` into $VANTOREL_SHOT_DIR when that is set.
inline QImage shoot(QWidget& widget, const QString& name) {
  const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QByteArray dir = qgetenv("VANTOREL_SHOT_DIR");
  if (!dir.isEmpty()) image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
  return image;
}

// Lets the game window's frame loop run `count` more frames.
template <class game_window_type>
inline void run_frames(game_window_type& window, int count) {
  const quint64 until = window.loop()->frames() + quint64(count);
  run_until([&] { return window.loop()->frames() >= until; });
}

// How far apart two colours are: the sum of the channel differences (0..765).
inline int colour_distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
         std::abs(qBlue(a) - qBlue(b));
}

// Distinct colours (coarsely binned) inside `area`: a drawn scene has many, a cleared one few.
inline int colour_variety(const QImage& image, const QRect& area) {
  QSet<int> bins;
  for (int y = area.top(); y <= area.bottom(); y += 3)
    for (int x = area.left(); x <= area.right(); x += 3) {
      const QRgb c = image.pixel(x, y);
      bins.insert((qRed(c) / 16) << 8 | (qGreen(c) / 16) << 4 | (qBlue(c) / 16));
    }
  return int(bins.size());
}

// The dialog lies inside the window, its visible buttons inside its visible area, and the
// label's text is drawn light on a dark ground.
inline void check_dialog(QWidget& app, const QImage& image, QWidget* dialog, QLabel* text) {
  ASSERT_TRUE(dialog->isVisible());
  const QRect box = dialog->geometry();
  EXPECT_TRUE(app.rect().contains(box));
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || b->visibleRegion().isEmpty()) continue;
    const QRect shown = b->visibleRegion().boundingRect().translated(b->mapTo(&app, QPoint()));
    EXPECT_TRUE(box.contains(shown)) << b->text().toStdString();
  }
  ASSERT_NE(text, nullptr);
  const QRect area = text->visibleRegion().boundingRect().translated(text->mapTo(&app, QPoint()));
  ASSERT_FALSE(area.isEmpty());
  int light = 0, dark = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const int g = qGray(image.pixel(x, y));
      if (g > 170) ++light;
      if (g < 50) ++dark;
    }
  EXPECT_GT(light, 40) << "letters";
  EXPECT_GT(dark, light) << "on a dark ground";
}

}  // namespace window_pictures

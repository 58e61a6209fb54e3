// Makes the intro trailer and its poster from the game itself: the real game (its controller,
// world view, studios and models, under "--test-mode" so nothing is saved) is run frame by frame
// and drawn by the game's own renderer along a few camera moves through the museum hall, the
// campus and some studios, with captions drawn over the pictures and a soundtrack synthesised
// here (soft chords). Writes, into <out-folder>:
//   vantorel-trailer.ogv   Ogg Theora video with Vorbis sound, 960 x 540, 24 frames a second
//   trailer-poster.png     the title picture (1280 x 720)
//   CREDITS.txt
//   intro_trailer <out-folder> [--stills DIR]   (--stills keeps one PNG per shot, for a look)
// Needs an OpenGL platform: the build runs it under a private Xvfb (assets/tools/with_display).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "engine/core/packaged_resources.h"
#include "engine/core/scene_registry.h"
#include "engine/render/camera3d.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/world3d.h"
#include "ogg_theora_writer.h"
#include "scenes/game_scenes.h"
#include "world/world_view.h"

namespace {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 540;
constexpr int FPS = 24;
constexpr int QUALITY = 24;
constexpr int SAMPLES = 2;  // multisampling of the trailer's frames (the poster takes 4)
constexpr int SAMPLE_RATE = 44100;

const char* const CREDITS =
    "Intro trailer and poster (assets/intro/vantorel-trailer.ogv, trailer-poster.png)\n"
    "\n"
    "Made at build time by assets/tools/intro_trailer, part of this project: the pictures are\n"
    "the game itself (its museum hall, campus and studios, built in code and from the\n"
    "project's own generated models and textures) drawn by the game's own renderer, with\n"
    "captions in DejaVu Sans (Debian's fonts-dejavu-core); the soundtrack is synthesised by\n"
    "the same program. Encoded with libtheora and libvorbis. No footage, music or artwork from\n"
    "anywhere else is used. Same licence as the rest of the project.\n";

// One camera move: where it starts and ends (eye and look point), or a studio's own orbit.
struct shot {
  QString activity;     // "hub" or a studio id
  double seconds;
  QVector3D eye_from, eye_to, look_from, look_to;  // hub shots
  float orbit_turn = 0.0f;                         // studio shots: radians of slow orbit
  float zoom = 1.0f;                               // studio shots: closer than the preset
  QString caption;
  bool title = false;  // the opening title card
  bool finale = false;
};

const std::vector<shot>& shots() {
  static const std::vector<shot> list = {
      {"hub", 3.6, {-2.3f, 1.7f, 9.5f}, {-1.6f, 1.8f, 3.0f}, {-1.0f, 1.6f, -6.0f}, {0.0f, 1.7f, -12.0f},
       0, 1, "", true},
      {"hub", 3.0, {6.0f, 2.0f, 34.0f}, {2.0f, 2.3f, 24.0f}, {0.0f, 3.0f, 11.0f}, {-1.0f, 3.2f, 11.0f},
       0, 1, "Walk the museum, the campus and the mountain"},
      {"orbits", 3.0, {}, {}, {}, {}, 0.55f, 0.45f, "Run real models: planets in orbit…"},
      {"gears", 2.6, {}, {}, {}, {}, 0.5f, 1, "…gear trains…"},
      {"heart", 2.6, {}, {}, {}, {}, 0.6f, 1, "…the beating heart…"},
      {"molecules", 2.4, {}, {}, {}, {}, 0.7f, 1, "…molecules, circuits, flight and more"},
      {"hub", 3.4, {-1.5f, 17.4f, 108.0f}, {1.0f, 16.8f, 101.0f}, {0.0f, 5.0f, 40.0f},
       {0.0f, 4.0f, 30.0f}, 0, 1, "", false, true},
  };
  return list;
}

double smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

QVector3D lerp(const QVector3D& a, const QVector3D& b, double t) {
  return a + (b - a) * float(t);
}

void draw_text(QPainter& p, const QRectF& box, const QString& text, int size, bool bold,
               Qt::Alignment align, double alpha) {
  if (alpha <= 0.0) return;
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(size);
  f.setBold(bold);
  p.setFont(f);
  p.setPen(QColor(0, 0, 0, int(170 * alpha)));
  p.drawText(box.translated(2, 2), align | Qt::TextWordWrap, text);
  p.setPen(QColor(0xe7, 0xf5, 0xff, int(255 * alpha)));
  p.drawText(box, align | Qt::TextWordWrap, text);
}

// Title, caption or end card over a frame; `t` is seconds into the shot.
void overlay(QImage& frame, const shot& s, double t, const QImage& logo) {
  QPainter p(&frame);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const double w = frame.width(), h = frame.height();
  const double fade = std::min(smooth(t / 0.5), smooth((s.seconds - t) / 0.5));
  if (s.title || s.finale) {
    QLinearGradient shade(0, 0, 0, h);
    shade.setColorAt(0.0, QColor(4, 13, 32, int(150 * fade)));
    shade.setColorAt(0.45, QColor(4, 13, 32, int(125 * fade)));
    shade.setColorAt(0.75, QColor(4, 13, 32, int(70 * fade)));
    shade.setColorAt(1.0, QColor(4, 13, 32, int(150 * fade)));
    p.fillRect(frame.rect(), shade);
    const double unit = h / 540.0;
    if (!logo.isNull()) {
      p.setOpacity(fade);
      const double side = 96 * unit;
      p.drawImage(QRectF(w / 2 - side / 2, h * 0.2, side, side), logo);
      p.setOpacity(1.0);
    }
    draw_text(p, QRectF(0, h * 0.2 + 104 * unit, w, 80 * unit), QStringLiteral("VANTOREL"),
              int(64 * unit), true, Qt::AlignHCenter | Qt::AlignTop, fade);
    const QString line = s.title ? QStringLiteral("An interactive science and engineering museum")
                                 : QStringLiteral("Explore · Experiment · Discover");
    draw_text(p, QRectF(0, h * 0.2 + 186 * unit, w, 50 * unit), line, int(28 * unit), false,
              Qt::AlignHCenter | Qt::AlignTop, fade);
    return;
  }
  if (s.caption.isEmpty()) return;
  const double unit = h / 540.0;
  const QRectF band(0, h - 120 * unit, w, 120 * unit);
  QLinearGradient shade(0, band.top(), 0, band.bottom());
  shade.setColorAt(0.0, QColor(4, 13, 32, 0));
  shade.setColorAt(1.0, QColor(4, 13, 32, int(190 * fade)));
  p.fillRect(band, shade);
  draw_text(p, QRectF(48 * unit, h - 84 * unit, w - 96 * unit, 60 * unit), s.caption,
            int(30 * unit), true, Qt::AlignLeft | Qt::AlignVCenter, fade);
}

// A soft pad of four chords, one per part of the trailer, with a bell at each change of shot.
void soundtrack(double seconds, const std::vector<double>& cuts, std::vector<float>& left,
                std::vector<float>& right) {
  const size_t n = size_t(seconds * SAMPLE_RATE);
  left.assign(n, 0.0f);
  right.assign(n, 0.0f);
  // Frequencies of C3 E3 G3 B3 / A2 C3 E3 G3 / F2 A2 C3 E3 / G2 B2 D3 A3.
  const double chords[4][4] = {{130.81, 164.81, 196.00, 246.94},
                               {110.00, 130.81, 164.81, 196.00},
                               {87.31, 110.00, 130.81, 164.81},
                               {98.00, 123.47, 146.83, 220.00}};
  const double part = seconds / 4.0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / SAMPLE_RATE;
    const int c = std::min(3, int(t / part));
    const double local = t - c * part;
    // Each chord swells in and out; neighbouring chords overlap a little.
    const double env = std::sin(M_PI * std::clamp(local / part, 0.0, 1.0));
    double l = 0, r = 0;
    for (int k = 0; k < 4; ++k) {
      const double f = chords[c][k];
      const double tone = std::sin(2 * M_PI * f * t) + 0.3 * std::sin(2 * M_PI * 2 * f * t) +
                          0.12 * std::sin(2 * M_PI * 3 * f * t);
      const double detuned = std::sin(2 * M_PI * f * 1.003 * t);
      l += tone * 0.8 + detuned * 0.2;
      r += tone * 0.6 + detuned * 0.4;
    }
    l *= 0.045 * env;
    r *= 0.045 * env;
    // Bells: a high partial with a quick attack and a long decay at each cut.
    for (double cut : cuts) {
      const double since = t - cut;
      if (since < 0 || since > 2.5) continue;
      const double ring = std::exp(-since * 2.2) * std::min(1.0, since * 200.0);
      const double bell = std::sin(2 * M_PI * 784.0 * since) + 0.4 * std::sin(2 * M_PI * 1568.0 * since);
      l += 0.05 * ring * bell;
      r += 0.05 * ring * bell;
    }
    const double master = std::min(smooth(t / 1.0), smooth((seconds - t) / 1.5));
    left[i] = float(std::clamp(l * master, -1.0, 1.0));
    right[i] = float(std::clamp(r * master, -1.0, 1.0));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: intro_trailer <out-folder> [--stills DIR]\n");
    return 2;
  }
  // The game runs here as in a test session: no session record, no preferences, and a data
  // folder of its own that goes away afterwards.
  QTemporaryDir data;
  qputenv("VANTOREL_DATA_DIR", data.path().toUtf8());
  QApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QString stills;
  for (int i = 2; i + 1 < argc; ++i)
    if (QByteArray(argv[i]) == "--stills") stills = QString::fromLocal8Bit(argv[i + 1]);
  if (!QDir().mkpath(out.path()) || (!stills.isEmpty() && !QDir().mkpath(stills))) return 1;

  launch_options options;
  options.test_mode = true;
  launch_options::set_current(options);
  game_scenes::register_all();
  offscreen_renderer renderer;
  if (!renderer.initialize()) {
    std::fprintf(stderr, "intro_trailer: %s\n", qPrintable(renderer.error()));
    return 1;
  }

  frame_loop loop;
  auto* game = qobject_cast<world_app*>(scene_registry::create("scenes/main"));
  if (!game) {
    std::fprintf(stderr, "intro_trailer: the main scene could not be built\n");
    return 1;
  }
  game->resize(WIDTH, HEIGHT);
  game->set_frame_loop(&loop);
  game->start();
  world_view* view = game->view;
  if (!view) {
    std::fprintf(stderr, "intro_trailer: the game has no world view\n");
    return 1;
  }
  view->set_control_size(QSize(WIDTH, HEIGHT));
  view->viewport->env.msaa_samples = 0;  // the renderer here multisamples itself
  auto* film = new camera3d(QStringLiteral("TrailerCamera"), view->viewport->root());
  film->fov = 62.0f;

  QImage logo;
  logo.load(packaged_resources::find(QStringLiteral("assets/branding/logo-icon-128.png")));

  ogg_theora_writer writer(WIDTH, HEIGHT, FPS, QUALITY, SAMPLE_RATE);
  const double dt = 1.0 / FPS;
  double total = 0.0;
  std::vector<double> cuts;
  QImage poster;
  for (const shot& s : shots()) {
    cuts.push_back(total);
    if (game->activity != s.activity) game->enter_activity(s.activity);
    if (s.activity != QLatin1String("hub")) {
      if (auto* run = game->findChild<QPushButton*>(QStringLiteral("RunButton"))) run->click();
    }
    // A second of the game's own frames settles the studio's camera and models.
    if (s.zoom != 1.0f) view->goal_distance *= s.zoom;
    for (int i = 0; i < FPS; ++i) loop.advance(dt);
    const float yaw0 = view->goal_yaw;
    const int count = int(std::lround(s.seconds * FPS));
    for (int f = 0; f < count; ++f) {
      const double t = f * dt;
      const double k = smooth(t / s.seconds);
      if (s.activity == QLatin1String("hub")) {
        loop.advance(dt);
        film->set_position(lerp(s.eye_from, s.eye_to, k));
        film->look_at(lerp(s.look_from, s.look_to, k));
        view->viewport->set_camera(film);
      } else {
        view->goal_yaw = yaw0 + s.orbit_turn * float(k);
        loop.advance(dt);
      }
      QImage frame = renderer.render(*view->viewport, QSize(WIDTH, HEIGHT), SAMPLES);
      if (frame.isNull()) {
        std::fprintf(stderr, "intro_trailer: nothing was drawn\n");
        return 1;
      }
      if (s.title && f == count / 2) {
        // The poster: the title picture at 720p.
        poster = renderer.render(*view->viewport, QSize(1280, 720), 4);
        overlay(poster, s, s.seconds / 2, logo);
      }
      overlay(frame, s, t, logo);
      if (!stills.isEmpty() && f == count / 2)
        frame.save(QDir(stills).filePath(QStringLiteral("shot_%1.png").arg(cuts.size())));
      writer.add_frame(frame);
    }
    total += count * dt;
  }
  std::vector<float> left, right;
  soundtrack(total, cuts, left, right);
  writer.add_sound(left, right);
  const QString problem = writer.finish(out.filePath(QStringLiteral("vantorel-trailer.ogv")));
  if (!problem.isEmpty()) {
    std::fprintf(stderr, "intro_trailer: %s\n", qPrintable(problem));
    return 1;
  }
  if (poster.isNull() || !poster.save(out.filePath(QStringLiteral("trailer-poster.png")), "PNG")) {
    std::fprintf(stderr, "intro_trailer: the poster could not be written\n");
    return 1;
  }
  QFile credits(out.filePath(QStringLiteral("CREDITS.txt")));
  if (!credits.open(QIODevice::WriteOnly) || credits.write(CREDITS) < 0) return 1;
  delete game;
  std::printf("intro_trailer: %d frames, %.1f s\n", writer.frames(), total);
  return 0;
}

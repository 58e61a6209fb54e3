#pragma once
// lesson_scenes: the animated diagrams of the lesson videos, one per invention kind. Each draws
// one frame at time `t` (seconds from the start of a LOOP_S loop) into a painter whose device is
// WIDTH x HEIGHT pixels, in the game's own colours.
#include <QList>
#include <QPainter>
#include <QString>
#include <functional>

namespace lesson_scenes {

inline constexpr int WIDTH = 480;
inline constexpr int HEIGHT = 270;
inline constexpr int FPS = 15;
inline constexpr double LOOP_S = 8.0;

struct scene {
  QString kind;
  QString caption;
  std::function<void(QPainter&, double t)> draw;
};

// The twelve kinds in the catalogue's order.
const QList<scene>& all();

// A whole frame: the ground, the scene and its caption.
void frame(QPainter& p, const scene& s, double t);

}  // namespace lesson_scenes

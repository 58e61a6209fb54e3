/*
 * Clears colour and depth to one opaque colour per paint; initializeGL must first resolve the GL
 * functions that paintGL calls.
 */
#include "app/game_surface.h"

game_surface::game_surface(QWidget* parent) : QOpenGLWidget(parent) {
  setObjectName("game_surface");
  setMinimumSize(320, 180);
}

void game_surface::initializeGL() {
  initializeOpenGLFunctions();
}

void game_surface::paintGL() {
  const QColor c(CLEAR_COLOUR);
  glClearColor(float(c.redF()), float(c.greenF()), float(c.blueF()), 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ++frames_painted_;
}

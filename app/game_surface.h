#pragma once
// The game's 3D surface: an OpenGL 3.3 core widget that fills the window. For now it clears to
// the sky colour; the renderer draws into it once it exists. It repaints whenever the frame
// loop has run a frame (see game_window), so drawing follows the frame-rate cap.
#include <QColor>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

class game_surface : public QOpenGLWidget, protected QOpenGLFunctions {
  Q_OBJECT

 public:
  // A soft daylight blue.
  static constexpr QRgb CLEAR_COLOUR = 0x8ab8dd;

  explicit game_surface(QWidget* parent = nullptr);

  // Frames painted so far.
  quint64 frames_painted() const { return frames_painted_; }

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  quint64 frames_painted_ = 0;
};

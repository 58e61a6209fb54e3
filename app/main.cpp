// The game's entry point.
#include <QApplication>
#include <QMainWindow>
#include <QOpenGLWidget>
#include <QSurfaceFormat>

int main(int argc, char** argv) {
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(format);

  QApplication app(argc, argv);
  app.setApplicationName(VANTOREL_APP_NAME);
  app.setApplicationVersion(VANTOREL_APP_VERSION);

  QMainWindow window;
  window.setWindowTitle("Vantorel");
  window.setCentralWidget(new QOpenGLWidget(&window));
  window.resize(1280, 720);
  window.show();
  return app.exec();
}

#pragma once
// Turns the operating system's polite termination requests (SIGTERM, SIGINT, SIGHUP) into a Qt
// signal on the main thread, so that "asked to close" goes through the same clean path as
// closing the window (saves included) instead of killing the process mid-write.
//
// The POSIX handler only writes the signal number into a pipe (all it may safely do); a
// QSocketNotifier reads it in the event loop and emits `termination_requested`. Create one
// instance after the application object; destroying it restores the previous handlers.
// A second request while the first is being handled is delivered again (a slot may choose to
// quit at once then).
#include <QObject>

class QSocketNotifier;

class termination_signals : public QObject {
  Q_OBJECT

 public:
  explicit termination_signals(QObject* parent = nullptr);
  ~termination_signals() override;

  // False when the pipe or the handlers could not be set up (requests then kill as usual).
  bool active() const { return active_; }

 signals:
  void termination_requested(int signal_number);

 private:
  void on_readable();
  QSocketNotifier* notifier_ = nullptr;
  bool active_ = false;
};

#pragma once
// An XR interface that tests (and a headset-less developer) drive by hand: what the runtime
// would report is set with the `sim_` calls, and `process_frame` publishes the pending inputs
// the way a real runtime's frame would.
#include "engine/xr/xr_interface.h"

class simulated_xr_interface : public xr_interface {
  Q_OBJECT

 public:
  // `name` lets a test stand it in for another interface ("OpenXR").
  explicit simulated_xr_interface(QObject* parent = nullptr,
                                  const QString& name = QStringLiteral("Simulated"));

  QString interface_name() const override { return name_of_interface_; }
  bool initialize() override;
  void uninitialize() override;
  void process_frame() override;
  QList<xr_view> views() const override;
  bool submit_frame(const QList<unsigned>& textures) override;

  // What the next `initialize` finds.
  void sim_runtime(bool present, const QString& reason = QString());
  void sim_system(unsigned capabilities, int views, const QString& name, const QString& version);
  // Inputs, published at the next `process_frame`.
  void sim_head(const xr_pose& pose) { pending_head_ = pose; }
  void sim_aim(const QString& hand, const xr_pose& pose) { pending_aims_[hand] = pose; }
  void sim_button(const QString& hand, const QString& button, bool down) {
    pending_buttons_[hand + QLatin1Char('/') + button] = down;
  }
  void sim_vector2(const QString& hand, const QString& input, QVector2D v) {
    pending_vectors_[hand + QLatin1Char('/') + input] = v;
  }
  int frames_submitted() const { return frames_; }

 private:
  QString name_of_interface_;
  bool present_ = true;
  QString absent_reason_;
  unsigned caps_ = CAP_STEREO | CAP_VR;
  int views_ = 2;
  QString name_ = QStringLiteral("Simulated runtime");
  QString version_ = QStringLiteral("1.0.0");
  xr_pose pending_head_;
  QMap<QString, xr_pose> pending_aims_;
  QMap<QString, bool> pending_buttons_;
  QMap<QString, QVector2D> pending_vectors_;
  int frames_ = 0;
};

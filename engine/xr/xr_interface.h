#pragma once
// The XR runtime as the game sees it: one interface object per runtime kind.
//
// Life: `initialize()` brings the runtime up (or leaves the state `unavailable` with a reason
// a player can read); `uninitialize()` takes it down. While initialised the owner calls
// `process_frame()` once per rendered frame: the implementation reads the runtime's poses and
// inputs, and the interface emits `button_pressed`/`button_released` for every change of a
// button. Poses are in the tracked play space, whose placement in the world is the tracked
// origin (`set_origin_transform`); `head_camera_transform()` and `aim_transform()` give world
// placements ready for a camera or a controller node.
//
// Named inputs (the same names for both hands): buttons "select" (trigger) and "home" (menu);
// 2D inputs "move" and "turn" (thumbsticks, each axis -1..1). Hands are "left" and "right";
// trackers "left_hand" and "right_hand" with their "aim_pose".
//
// Rendering the main view to the headset: the owner switches the main view's XR output with
// `set_main_view_output(true)` (refused unless initialised with at least one view), asks
// `views()` for each eye's placement and projection, renders them into its own textures and
// hands those to `submit_frame`.
#include <QList>
#include <QMap>
#include <QMatrix4x4>
#include <QObject>
#include <QQuaternion>
#include <QSize>
#include <QString>
#include <QVector2D>
#include <QVector3D>

struct xr_pose {
  QVector3D position;
  QQuaternion orientation;
  bool valid = false;  // false while the runtime has no tracking for it
  QMatrix4x4 matrix() const;
};

struct xr_view {
  xr_pose eye;  // in the play space
  // Field of view, radians, as angles from the view axis (left and down are negative).
  float angle_left = -0.8f, angle_right = 0.8f, angle_up = 0.8f, angle_down = -0.8f;
  QMatrix4x4 projection(float near_plane, float far_plane) const;
};

class xr_interface : public QObject {
  Q_OBJECT

 public:
  enum class xr_state { unavailable, initialized };

  // Capability bits.
  static constexpr unsigned CAP_MONO = 1, CAP_STEREO = 2, CAP_VR = 8, CAP_AR = 16;

  static constexpr const char* SELECT = "select";
  static constexpr const char* HOME = "home";
  static constexpr const char* MOVE = "move";
  static constexpr const char* TURN = "turn";
  static constexpr const char* LEFT = "left";
  static constexpr const char* RIGHT = "right";

  using QObject::QObject;
  ~xr_interface() override = default;

  // "OpenXR", "Simulated", ...
  virtual QString interface_name() const = 0;
  virtual bool initialize() = 0;
  virtual void uninitialize() = 0;

  xr_state state() const { return state_; }
  bool is_initialized() const { return state_ == xr_state::initialized; }
  // Why the interface is unavailable ("" once initialised).
  QString unavailable_reason() const { return reason_; }
  unsigned capabilities() const { return capabilities_; }
  int view_count() const { return view_count_; }
  QString runtime_name() const { return runtime_name_; }
  QString runtime_version() const { return runtime_version_; }
  QSize recommended_render_size() const { return render_size_; }

  // The main view's XR output. Returns whether it is now on.
  bool set_main_view_output(bool on);
  bool main_view_output() const { return output_; }

  // The tracked origin: where the play space sits in the world.
  void set_origin_transform(const QMatrix4x4& world_from_play_space) { origin_ = world_from_play_space; }
  QMatrix4x4 origin_transform() const { return origin_; }

  // Reads the runtime (poses, inputs) for this frame. Does nothing unless initialised.
  virtual void process_frame() = 0;
  // The eye views of this frame (empty unless initialised).
  virtual QList<xr_view> views() const = 0;
  // Hands one rendered texture per view to the headset. False when not possible.
  virtual bool submit_frame(const QList<unsigned>& textures) = 0;

  xr_pose head_pose() const { return head_; }
  xr_pose aim_pose(const QString& hand) const { return aims_.value(hand); }
  QMatrix4x4 head_camera_transform() const { return origin_ * head_.matrix(); }
  QMatrix4x4 aim_transform(const QString& hand) const { return origin_ * aim_pose(hand).matrix(); }
  bool is_button_pressed(const QString& hand, const QString& button) const;
  QVector2D vector2(const QString& hand, const QString& input) const;

 signals:
  void button_pressed(const QString& button, const QString& hand);
  void button_released(const QString& button, const QString& hand);
  void state_changed();

 protected:
  // For implementations.
  void set_available(unsigned capabilities, int views, QSize render_size, const QString& runtime,
                     const QString& version);
  void set_unavailable(const QString& reason);
  void set_head_pose(const xr_pose& pose) { head_ = pose; }
  void set_aim(const QString& hand, const xr_pose& pose) { aims_[hand] = pose; }
  // Records a button state; emits a notice when it changed.
  void set_button(const QString& hand, const QString& button, bool down);
  void set_vector2(const QString& hand, const QString& input, QVector2D value);
  // Clears inputs and poses (every held button is released with a notice).
  void clear_inputs();

 private:
  xr_state state_ = xr_state::unavailable;
  QString reason_ = QStringLiteral("The XR interface has not been initialized.");
  unsigned capabilities_ = 0;
  int view_count_ = 0;
  QSize render_size_;
  QString runtime_name_;
  QString runtime_version_;
  bool output_ = false;
  QMatrix4x4 origin_;
  xr_pose head_;
  QMap<QString, xr_pose> aims_;
  QMap<QString, bool> buttons_;       // "hand/button"
  QMap<QString, QVector2D> vectors_;  // "hand/input"
};

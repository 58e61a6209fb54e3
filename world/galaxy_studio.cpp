#include "world/galaxy_studio.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>

#include "app/galaxy_view_state.h"
#include "app/ui_theme.h"
#include "engine/core/frame_loop.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/node3d.h"
#include "engine/render/viewport_widget.h"
#include "engine/render/world3d.h"
#include "engine/ui/pinch_gesture.h"
#include "engine/ui/touch_layout.h"
#include "world/galaxy_experiment_model.h"
#include "world/galaxy_hud.h"
#include "world/galaxy_sprites.h"

const QStringList& galaxy_studio::GALAXIES = galaxy_generator::GALAXIES;
const QStringList& galaxy_studio::GALAXY_DETAILS = galaxy_generator::GALAXY_DETAILS;
const QString galaxy_studio::TITLE = QStringLiteral("GALAXY EXPLORER");
const QString galaxy_studio::CAPTION_SUFFIX = QStringLiteral(" \u00b7 procedural artistic scale");
const QString galaxy_studio::BACKDROP_COLOUR = QStringLiteral("#02030a");
const QString galaxy_studio::BACKGROUND_COLOUR = QStringLiteral("#010207");
const QString galaxy_studio::UPDATES_UNAVAILABLE =
    QStringLiteral("Settings and updates are not available in this build yet.");

namespace {

// Flight keys by key position (US layout names).
constexpr const char* FLY_FORWARD = "galaxy_forward";
constexpr const char* FLY_BACK = "galaxy_back";
constexpr const char* FLY_LEFT = "galaxy_left";
constexpr const char* FLY_RIGHT = "galaxy_right";
constexpr const char* FLY_UP = "galaxy_up";
constexpr const char* FLY_DOWN = "galaxy_down";
constexpr const char* FLY_BOOST = "galaxy_boost";

bool is_flight_key(int key) {
  switch (key) {
    case Qt::Key_W: case Qt::Key_A: case Qt::Key_S: case Qt::Key_D:
    case Qt::Key_Q: case Qt::Key_E: case Qt::Key_Shift:
      return true;
    default:
      return false;
  }
}

bool shown(const QObject* object) {
  if (!object) return false;
  if (auto* w = qobject_cast<const QWidget*>(object)) return w->isVisible();
  // An object that owns a panel (the release checker) counts by its panel.
  const QVariant panel = object->property("panel");
  if (auto* w = qobject_cast<QWidget*>(panel.value<QObject*>())) return w->isVisible();
  return false;
}

}  // namespace

galaxy_studio::galaxy_studio(QWidget* parent) : galaxy_studio(touch_layout::detect(), parent) {}

galaxy_studio::galaxy_studio(bool mobile, QWidget* parent)
    : QWidget(parent),
      mobile_mode(mobile),
      world_(std::make_shared<world3d>()),
      hud_(std::make_unique<galaxy_hud>(*this)) {
  setObjectName(QStringLiteral("GalaxyStudio"));
  keys_.bind(FLY_FORWARD, Qt::Key_W);
  keys_.bind(FLY_BACK, Qt::Key_S);
  keys_.bind(FLY_LEFT, Qt::Key_A);
  keys_.bind(FLY_RIGHT, Qt::Key_D);
  keys_.bind(FLY_UP, Qt::Key_E);
  keys_.bind(FLY_DOWN, Qt::Key_Q);
  keys_.bind(FLY_BOOST, Qt::Key_Shift);
  resize(1280, 720);
  build_scene();
}

galaxy_studio::~galaxy_studio() {
  if (qApp) qApp->removeEventFilter(this);
  pointer_.release();
}

// ---------------------------------------------------------------------------------------------
// Scene

void galaxy_studio::build_scene() {
  // 1. The two-finger recogniser, with its swipes on.
  pinch_ = new pinch_gesture(this);
  pinch_->vertical_swipe_enabled = true;
  connect(pinch_, &pinch_gesture::zoomed, this, &galaxy_studio::pinch_zoomed);
  connect(pinch_, &pinch_gesture::vertical_swiped, this, &galaxy_studio::swipe_vertical);
  connect(pinch_, &pinch_gesture::horizontal_swiped, this, &galaxy_studio::swipe_horizontal);
  // 2. The game's theme.
  ui_theme::create().apply(this);
  // 3. A backdrop behind everything.
  backdrop_ = new QWidget(this);
  backdrop_->setObjectName(QStringLiteral("GalaxyBackdrop"));
  backdrop_->setAutoFillBackground(true);
  QPalette p = backdrop_->palette();
  p.setColor(QPalette::Window, QColor(BACKDROP_COLOUR));
  backdrop_->setPalette(p);
  backdrop_->setGeometry(rect());
  // 4. The space: an off-screen viewport with a world of its own, stretched over the studio.
  //    Without OpenGL (a headless run) a plain control takes the space's input instead.
  if (render_surface::gl_available()) {
    surface_ = new viewport_widget(this);
    surface_->set_world(world_);
    surface_->set_skip_multisample_on_software(true);
    space_ = surface_;
  } else {
    space_ = new QWidget(this);
  }
  space_->setObjectName(QStringLiteral("GalaxySpace"));
  space_->setGeometry(rect());
  space_->setAttribute(Qt::WA_AcceptTouchEvents);
  space_->setMouseTracking(true);  // a captured pointer moves without a button held
  space_->setFocusPolicy(Qt::StrongFocus);
  // 5. `cosmos` and its environment: a near-black background, tone mapped as one picture.
  world3d& world = *world_;
  environment& env = world.env;
  env.background = environment::background_kind::colour;
  env.background_colour = QColor(BACKGROUND_COLOUR);
  env.tonemap = environment::tonemap_kind::filmic;
  env.tonemap_pass = true;
  env.ambient_energy = 0.0f;
  env.shadows_enabled = false;
  env.msaa_samples = 0;
  // Dust and glow at a quarter of the width and height: their softest detail spans many
  // pixels, and flying through them costs a sixteenth of the shading.
  env.low_resolution_divisor = 4;
  cosmos_ = new node3d(QStringLiteral("Cosmos"), world.root());
  // 6. The flight camera.
  camera_ = new camera3d(QStringLiteral("FlightCamera"), cosmos_);
  camera_->fov = float(galaxy_flight::DEFAULT_FOV);
  camera_->near_plane = NEAR_PLANE;
  camera_->far_plane = FAR_PLANE;
  world.set_camera(camera_);
  // 7-8. The sprite program is shared by all fields (galaxy_sprites); the first galaxy.
  generate_galaxy();
  // 9. The controls, the first viewpoint and the input.
  if (mobile_mode)
    hud_->build_mobile_controls();
  else
    hud_->build_desktop_controls();
  hud_->show_galaxy(galaxy_index_);
  hud_->set_caption(GALAXY_DETAILS[galaxy_index_] + CAPTION_SUFFIX);
  set_destination(QStringLiteral("Overview"));
  connect_input();
  refresh_hud();
  hud_->layout(width(), height());
}

void galaxy_studio::connect_input() {
  // One application-wide filter sees the window's keys and pointer, the space's input and the
  // galaxy choice's list opening.
  qApp->installEventFilter(this);
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
    const QWidget* top = window();
    if (top && top->windowHandle() && focused != top->windowHandle()) window_focus_lost();
  });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s != Qt::ApplicationActive) window_focus_lost();
  });
  loop_ = frame_loop::current();
  if (loop_) {
    connect(loop_, &frame_loop::frame_step, this, &galaxy_studio::process);
    // The space is drawn once per frame of the game's loop.
    if (surface_)
      connect(loop_, &frame_loop::frame_step, surface_, [this](double) { surface_->update(); });
  } else if (surface_) {
    surface_->set_continuous(true);
  }
}

void galaxy_studio::generate_galaxy() {
  for (const QPointer<mesh_instance>& f : fields_) delete f.data();
  fields_.clear();
  const galaxy_generator::galaxy g = galaxy_generator::generate(galaxy_index_, mobile_mode);
  for (size_t k = 0; k < g.size(); ++k) {
    const galaxy_generator::field& data = g[k];
    // Stars and the sky stay small on screen: points. Dust and the glow can fill it: squares,
    // drawn in the low-resolution layer (they are soft enough not to show it).
    const bool small = k == galaxy_generator::STARS || k == galaxy_generator::SKY;
    mesh_instance* field =
        make_field(data.points, data.colors, data.sizes, data.softness, data.intensity,
                   small ? galaxy_sprites::shape::points : galaxy_sprites::shape::squares);
    field->material_override->low_resolution = !small;
    field->set_name(data.name);
    field->set_visible(data.visible);
  }
  star_field_ = fields_.value(galaxy_generator::STARS);
  cloud_field_ = fields_.value(galaxy_generator::DUST);
}

mesh_instance* galaxy_studio::make_field(const std::vector<QVector3D>& points,
                                               const std::vector<QVector4D>& colors,
                                               const std::vector<float>& sizes, float softness,
                                               float intensity, galaxy_sprites::shape shape) {
  mesh_instance* field = galaxy_sprites::make_field(cosmos_, points, colors, sizes, softness,
                                                    intensity, QString(), shape);
  fields_.append(field);
  return field;
}

// ---------------------------------------------------------------------------------------------
// Operations

void galaxy_studio::set_speed(double value) {
  if (!std::isfinite(value)) return;
  flight_.speed = std::clamp(value, galaxy_flight::MIN_SPEED, galaxy_flight::MAX_SPEED);
}

void galaxy_studio::select_galaxy(int index) {
  if (index < 0 || index >= galaxy_generator::GALAXY_COUNT) return;
  release_mouse();
  galaxy_index_ = index;
  generate_galaxy();
  hud_->show_galaxy(index);
  hud_->set_caption(GALAXY_DETAILS[index] + CAPTION_SUFFIX);
  set_destination(QStringLiteral("Overview"));
}

void galaxy_studio::set_destination(const QString& name) {
  release_mouse();
  flight_.set_destination(name);
  apply_camera();
  refresh_hud();
}

void galaxy_studio::toggle_tour() {
  release_mouse();
  flight_.toggle_tour();
  refresh_hud();
}

void galaxy_studio::zoom_by(double factor) {
  if (flight_.zoom_by(factor)) apply_camera();
}

void galaxy_studio::change_speed(double factor) { flight_.change_speed(factor); }

void galaxy_studio::release_mouse() {
  pinch_->reset();
  pointer_.release();
}

bool galaxy_studio::flight_blocked() const {
  return hud_->blocking() || shown(overlay_blocker_);
}

void galaxy_studio::look_by(const QPointF& relative) {
  flight_.look_by(relative);
  apply_camera();
}

void galaxy_studio::toggle_controls() {
  release_mouse();
  hud_->toggle_controls();
}

void galaxy_studio::show_help() {
  release_mouse();
  hud_->show_help();
}

void galaxy_studio::request_updates() {
  release_mouse();
  emit updates_requested();
  // Without a release check in this build nobody answers the request: say so.
  if (!overlay_blocker_) hud_->show_notice(UPDATES_UNAVAILABLE);
}

void galaxy_studio::pinch_zoomed(double factor) {
  if (flight_blocked()) return;
  flight_.touring = false;
  zoom_by(factor);
}

void galaxy_studio::swipe_vertical(double pixels) {
  if (flight_blocked()) return;
  flight_.swipe_vertical(pixels);
  apply_camera();
}

void galaxy_studio::swipe_horizontal(double pixels) {
  if (flight_blocked()) return;
  flight_.swipe_horizontal(pixels);
  apply_camera();
}

QVariantMap galaxy_studio::capture_view_state() const {
  QVariantMap state = flight_.view_state();
  state.insert("index", galaxy_index_);
  return state;
}

void galaxy_studio::restore_view_state(const QVariantMap& state) {
  const QVariantMap checked = galaxy_view_state::read(state);
  // The index first: choosing the galaxy resets the viewpoint.
  select_galaxy(checked.value("index").toInt());
  flight_.apply_view_state(checked);
  apply_camera();
  refresh_hud();
}

QVariantMap galaxy_studio::observation_parameters() const {
  // The studio flies up to 250 units/s; the observation model takes at most 200.
  const QString view = flight_.viewpoint_at(0.01);
  return {
      {"galaxy", GALAXIES[galaxy_index_]},
      {"view", view.isEmpty() ? QStringLiteral("Overview") : view},
      {"flight_speed", std::clamp(flight_.speed, galaxy_experiment_model::MIN_FLIGHT_SPEED,
                                  galaxy_experiment_model::MAX_FLIGHT_SPEED)},
  };
}

// ---------------------------------------------------------------------------------------------
// Frame step

void galaxy_studio::process(double dt) {
  // 1. Blocked: the mouse is free and nothing moves (the tour pauses).
  if (flight_blocked()) {
    release_mouse();
    refresh_hud();
    return;
  }
  // 2-3. Keyboard flight while the mouse is captured.
  if (pointer_.captured()) {
    const QVector3D direction(
        keys_.strength(FLY_RIGHT) - keys_.strength(FLY_LEFT),
        keys_.strength(FLY_UP) - keys_.strength(FLY_DOWN),
        keys_.strength(FLY_BACK) - keys_.strength(FLY_FORWARD));
    flight_.fly(direction, dt, keys_.is_pressed(FLY_BOOST));
  }
  // 4. The tour.
  flight_.advance_tour(dt);
  apply_camera();
  // 5. The tour button and the status line.
  refresh_hud();
}

void galaxy_studio::apply_camera() {
  camera_->set_position(flight_.position);
  camera_->set_rotation(flight_.orientation());
  camera_->fov = float(flight_.fov);
}

void galaxy_studio::refresh_hud() {
  hud_->refresh(flight_.touring, flight_.status_line(GALAXIES[galaxy_index_], mobile_mode));
}

// ---------------------------------------------------------------------------------------------
// Input

bool galaxy_studio::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The galaxy choice's list opening frees the mouse.
  if (type == QEvent::Show) {
    if (hud_->galaxy_choice() && watched == hud_->galaxy_choice()->view()->window())
      release_mouse();
    return false;
  }
  // The space's own input; a captured wheel counts as the window's.
  if (watched == space_ && !(type == QEvent::Wheel && pointer_.captured()) &&
      space_input(event))
    return true;
  return window_input(watched, event);
}

bool galaxy_studio::window_input(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseMove &&
      type != QEvent::Wheel)
    return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != window() || !isVisible()) return false;
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    // A key event travels up the parent chain: count it once, where it was sent.
    QWidget* target = QApplication::focusWidget();
    if (!target) target = window();
    if (watched != target) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    keys_.key_event(*key);
    if (flight_blocked()) return false;
    if (type == QEvent::KeyPress && key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
      if (pointer_.captured())
        release_mouse();
      else
        leave();
      return true;
    }
    // While flying, the flight keys belong to the flight (not to a focused control).
    return pointer_.captured() && is_flight_key(key->key());
  }
  if (!pointer_.captured() || flight_blocked()) return false;
  if (type == QEvent::MouseMove) {
    const QPointF motion =
        pointer_.take_motion(static_cast<QMouseEvent*>(event)->globalPosition());
    if (!motion.isNull()) look_by(motion);
    return true;
  }
  // Wheel while captured.
  const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y();
  if (notches > 0) zoom_by(galaxy_flight::WHEEL_ZOOM);
  else if (notches < 0) zoom_by(1.0 / galaxy_flight::WHEEL_ZOOM);
  return true;
}

bool galaxy_studio::space_input(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      break;
    default:
      return false;
  }
  if (flight_blocked()) return true;
  // 1. Two-finger gestures first.
  if (pinch_->handle(event)) {
    flight_.touring = false;
    look_finger_ = -1;
    return true;
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      // 2. A click on the space stops the tour; on the desktop it captures the mouse.
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return true;
      flight_.touring = false;
      if (!mobile_mode) {
        space_->setFocus(Qt::MouseFocusReason);
        pointer_.capture(space_);
      }
      return true;
    }
    case QEvent::Wheel: {
      // 3. Wheel zoom.
      const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y();
      if (notches > 0) zoom_by(galaxy_flight::WHEEL_ZOOM);
      else if (notches < 0) zoom_by(1.0 / galaxy_flight::WHEEL_ZOOM);
      return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      // 4. One finger looks around.
      touch_look(*static_cast<QTouchEvent*>(event));
      event->accept();
      return true;
    case QEvent::TouchCancel:
      look_finger_ = -1;
      event->accept();
      return true;
    default:
      return true;
  }
}

void galaxy_studio::touch_look(const QTouchEvent& event) {
  // One finger looks: its moves since its last position (the event's own last positions are
  // not kept by every source of touch events).
  if (event.points().size() != 1) {
    look_finger_ = -1;
    return;
  }
  const QEventPoint& point = event.points().front();
  const QPointF at = point.scenePosition();
  switch (point.state()) {
    case QEventPoint::Pressed:
      look_finger_ = point.id();
      break;
    case QEventPoint::Updated:
      if (point.id() == look_finger_) look_by(at - look_last_);
      look_finger_ = point.id();
      break;
    case QEventPoint::Released:
      look_finger_ = -1;
      return;
    default:
      break;
  }
  look_last_ = at;
}

void galaxy_studio::leave() {
  release_mouse();
  emit return_to_world();
}

void galaxy_studio::window_focus_lost() {
  // release_mouse() also makes the recogniser forget its fingers.
  release_mouse();
  keys_.release_all();
}

void galaxy_studio::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (backdrop_) backdrop_->setGeometry(rect());
  if (space_) space_->setGeometry(rect());
  hud_->layout(width(), height());
}

void galaxy_studio::hideEvent(QHideEvent* event) {
  // Leaving the screen shows the pointer again and lets go of held keys.
  pointer_.release();
  keys_.release_all();
  QWidget::hideEvent(event);
}

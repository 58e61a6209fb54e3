/*
 * Turns mouse, touch and key input into changes of a solar_bench model and shows the result
 * through a solar_bench_scene drawn on a bench_surface. Handlers change the model first and then
 * redraw: refresh_scene() when parts may have moved, redraw_wires() when only the wiring needs it.
 * While the screen is visible, process() steps the running model and reads its measurements to
 * drive the load visuals, greeting and readings. A pointer gesture lives in drag_part or orbiting,
 * and end_pointer() drops it when a pinch, lost focus or closing interrupts. Saved designs and the
 * session draft both pass through bench.design() and bench.apply_design().
 */
#include "inventions/solar_build_playground.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/session_autosave.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "engine/core/text_format.h"
#include "inventions/bench_picking.h"
#include "inventions/bench_surface.h"
#include "inventions/build_workshop.h"
#include "inventions/invention_engine.h"
#include "inventions/invention_files.h"
#include "inventions/invention_storage.h"
#include "inventions/mission_link.h"
#include "inventions/screen_kit.h"
#include "inventions/solar_bench_scene.h"
#include "inventions/workshop_link.h"

const QString solar_build_playground::START_STATUS = QStringLiteral(
    "Drag parts. Tap two matching terminals to wire. Drag empty space to orbit; pinch or mouse "
    "wheel to zoom.");
const QString solar_build_playground::START_SELECTION = QStringLiteral(
    "Select a part to move it or change its size/rating. Connections control the circuit; moving "
    "alone does not create power.");
const QString solar_build_playground::NOT_AVAILABLE =
    QStringLiteral("The missions and the journal are not available yet.");

namespace {

const QString WELCOME = QStringLiteral(
    "Hello, %s! Let's build together. Tap two blue dots with the same letters to join them.");
const QString CONGRATULATION = QStringLiteral(
    "Congratulations, %s! You made your %s work! You connected the parts and made it run.");
const QString MISSION_CONGRATULATION =
    QStringLiteral("Good work, %s! Your %s has power. The game is checking the full task goal.");
// process() fills the places in this order: load title, delivered and demanded watts, battery
// percentage, time, status. A change of order here needs the same change there.
const QString READINGS = QString::fromUtf8("%s: %.1f / %.1f W · battery %.1f%% · %.1f s · %s");
const QString NOT_RUNNING = QStringLiteral("Connect the matching dots to power it");
const QString FIXED =
    QStringLiteral("That value is a fixed mission condition. Change a permitted part instead.");
const QString FIRST_TERMINAL = QStringLiteral("%s selected. Tap the other %s terminal to connect.");
const QString NAME_FIRST = QStringLiteral("Name your build before saving.");
const QString SAVED_TEXT = QStringLiteral("Build saved with part positions and connections.");
const QString LOADED_TEXT =
    QStringLiteral("Build loaded. Correct connections power it automatically.");

}  // namespace

solar_build_playground::solar_build_playground(world_app& controller)
    : full_window_screen(controller), library_path(invention_files::designs()) {
  setObjectName("SolarBuildPlayground");
  build_screen();
  // The scene is built in the world of surface, so build_screen() has to run first. The scene in
  // turn must exist before update_camera(), which moves its camera.
  scene = std::make_unique<solar_bench_scene>(surface->world());
  scene->sync(bench);
  if (app.mobile_ui) surface->world().env.shadows_enabled = false;

  surface->on_input = [this](QEvent* e) { surface_input(e); };
  connect(surface, &bench_surface::resized, this, [this] { update_camera(); });
  // The release may never arrive once focus is gone. Without this, the next move would carry on
  // the old drag.
  connect(surface, &bench_surface::focus_lost, this, [this] {
    end_pointer();
    pinch.reset();
  });
  connect(&pinch, &pinch_gesture::zoomed, this, [this](double factor) { zoom(factor); });
  // Leaving the active state can also swallow a release or a lifted finger, so every state but
  // active ends the gesture.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive) return;
    end_pointer();
    pinch.reset();
  });
  if (frame_loop* loop = app.loop())
    connect(loop, &frame_loop::frame_step, this, &solar_build_playground::process);

  update_camera();
  fill_window();
  hide();
}

// std::unique_ptr can delete the scene only where solar_bench_scene is a complete type, as it is
// here through the include.
solar_build_playground::~solar_build_playground() = default;

// Gives null when the app holds no such screen or the object is of another type, so callers must
// check.
solar_build_playground* solar_build_playground::of(const world_app& app) {
  return qobject_cast<solar_build_playground*>(app.solar_build.data());
}

// ---------------------------------------------------------------------------------------------
// The screen

void solar_build_playground::build_screen() {
  const screen_kit kit(app);
  column = make_column();

  toolbar = kit.row(this);
  kit.add(toolbar, kit.tool_button(
                       "Back to game", [this] { leave_build(); }, 48));
  kit.add(toolbar, kit.tool_button(
                       "Missions / Journal", [this] { show_research(); }, 48));
  // The lambda reads save_controls when clicked, not now; the row is created further down.
  kit.add(toolbar, kit.tool_button(
                       "Design copies",
                       [this] { save_controls->setVisible(!save_controls->isVisible()); }, 48));
  column->addWidget(toolbar);

  status = kit.line(START_STATUS, this);
  column->addWidget(status);
  greeting = kit.line(QString(), this, 20, screen_kit::GREETING);
  column->addWidget(greeting);

  surface = new bench_surface(this);
  surface->setMinimumHeight(80);
  // The stretch of 1 gives the bench the spare height, while the other rows have none.
  column->addWidget(surface, 1);

  selected_label = kit.line(START_SELECTION, this);
  column->addWidget(selected_label);
  column->addWidget(action_row());
  save_controls = saved_row();
  save_controls->hide();
  column->addWidget(save_controls);
  readings = kit.line(QString(), this);
  column->addWidget(readings);
}

QWidget* solar_build_playground::action_row() {
  const screen_kit kit(app);
  QWidget* row = kit.row(this);
  kit.add(row, kit.tool_button("Rotate part", [this] { rotate_selected(); }));
  kit.add(row, kit.tool_button("Disconnect part", [this] { disconnect_selected(); }));
  kit.add(row, kit.tool_button(QString::fromUtf8("Rating −"), [this] { change_rating(-1); }));
  kit.add(row, kit.tool_button("Rating +", [this] { change_rating(1); }));
  return row;
}

QWidget* solar_build_playground::saved_row() {
  const screen_kit kit(app);
  QWidget* row = kit.row(this);
  name_input = new QLineEdit(row);
  name_input->setObjectName("SolarBuildName");
  name_input->setPlaceholderText("Name this invention");
  name_input->setMaxLength(invention_storage::MAX_NAME_LENGTH);
  name_input->setMinimumWidth(220);
  kit.fit_field(name_input);
  kit.add(row, name_input);
  kit.add(row, kit.tool_button("Save as new design", [this] { save_build(); }));
  saved_choice = new QComboBox(row);
  saved_choice->setObjectName("SolarSavedDesigns");
  saved_choice->setMinimumWidth(220);
  saved_choice->setMaximumWidth(420);
  // The preferred width comes from 16 characters instead of the longest name, so one long saved
  // name doesn't stretch the row.
  saved_choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  saved_choice->setMinimumContentsLength(16);
  saved_choice->setPlaceholderText("No saved builds yet");
  kit.fit_field(saved_choice);
  kit.add(row, saved_choice);
  kit.add(row, kit.tool_button("Load build", [this] { load_build(); }));
  return row;
}

// process() calls this on every visible frame, so a text that hasn't changed is left alone.
void solar_build_playground::set_text(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

QString solar_build_playground::player_name() const {
  return screen_kit::player_name(app);
}

// False when there is no workshop. While it is true, bench input and keys are ignored and the
// model isn't stepped, though process() goes on drawing.
bool solar_build_playground::workshop_shown() const {
  const auto* w = qobject_cast<const QWidget*>(app.invention_workshop.data());
  return w && w->isVisible();
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

void solar_build_playground::open() {
  screen_kit::release_player(app);
  fill_window();
  show();
  raise();
  surface->setFocus(Qt::OtherFocusReason);
  // close() cleared bench.running, so whether the circuit runs has to be worked out again on
  // opening.
  auto_power();
  // A build already celebrated keeps its congratulation when the screen is reopened.
  if (!build_celebrated) welcome_player();
  // The library is read on the first opening only; later, save_build() refreshes the list itself.
  if (!loaded) {
    loaded = true;
    refresh_saved();
  }
}

void solar_build_playground::close() {
  // The session is saved before the bench is stopped, so the save sees the build as the player
  // left it.
  if (auto* keeper = session_autosave::of(app)) keeper->save_session();
  bench.running = false;
  bench.model.pause();
  end_pointer();
  pinch.reset();
  hide();
}

void solar_build_playground::leave_build() {
  // Inside the build screen the host has to close, not just this widget. If embedded is set but no
  // host exists, the screen closes itself.
  if (auto* host = qobject_cast<build_workshop*>(app.build_workshop.data()); embedded && host)
    host->close();
  else
    close();
}

// Embedding hides the toolbar, status and greeting, although the other methods go on writing to
// them. The saved-designs row is collapsed in both directions, so it starts closed after a switch.
void solar_build_playground::set_embedded(bool value) {
  embedded = value;
  // Inside the build screen its own margins would frame the bench twice.
  const int edge = value ? 0 : 12;
  column->setContentsMargins(edge, edge, edge, edge);
  toolbar->setVisible(!value);
  status->setVisible(!value);
  greeting->setVisible(!value);
  save_controls->hide();
}

void solar_build_playground::welcome_player() {
  greeting->setText(text_format::format(WELCOME, {player_name()}));
}

void solar_build_playground::show_research() {
  // An active mission comes first, then the workshop with the current design; the text appears
  // only when neither is there.
  if (mission_link* missions = mission_link::of(app);
      missions && !missions->active_id().isEmpty()) {
    missions->show_current();
    return;
  }
  if (workshop_link* workshop = workshop_link::of(app)) {
    workshop->open_solar_design(design_parameters());
    return;
  }
  status->setText(NOT_AVAILABLE);
}

// ---------------------------------------------------------------------------------------------
// The build

void solar_build_playground::refresh_scene() {
  scene->sync(bench);
}

// Clears the latch that process() sets, so a circuit that still delivers enough power can be
// celebrated again on the next frame.
void solar_build_playground::forget_celebration() {
  build_celebrated = false;
  welcome_player();
}

void solar_build_playground::apply_configuration(const QVariantMap& p) {
  // validate() returns an empty result for good parameters. Checking first means a refused
  // configuration changes neither the bench nor the greeting.
  if (!bench.model.validate(p).isEmpty()) return;
  forget_celebration();
  bench.apply_configuration(p);
  redraw_wires();
}

void solar_build_playground::reset_build() {
  // close() must come before bench.reset(): it saves the session while the old build still exists.
  // It also leaves the screen hidden.
  close();
  build_celebrated = false;
  bench.reset();
  first_port.clear();
  selected.clear();
  name_input->clear();
  selected_label->setText(START_SELECTION);
  refresh_scene();
}

void solar_build_playground::sync_model() {
  bench.sync_model();
  redraw_wires();
}

void solar_build_playground::auto_power() {
  bench.auto_power();
}

// An unknown id keeps the previous selection. change_rating() also calls this with the current id,
// just to rewrite the description.
void solar_build_playground::select_part(const QString& id) {
  if (!solar_bench::is_part(id)) return;
  selected = id;
  selected_label->setText(bench.describe(id));
}

bool solar_build_playground::move_part(const QString& id, const QVector3D& point) {
  // When the model refuses the place, nothing is redrawn and the part stays where it was.
  if (!bench.move_part(id, point)) return false;
  refresh_scene();
  return true;
}

void solar_build_playground::rotate_selected() {
  if (selected.isEmpty()) return;
  bench.rotate(selected);
  refresh_scene();
}

bool solar_build_playground::connect_ports(const QString& first, const QString& second) {
  const solar_bench::link_change change = bench.connect_ports(first, second);
  // An empty key means that the two terminals don't form a supported pair. Otherwise
  // change.connected tells whether the link was made or removed.
  if (change.key.isEmpty()) {
    status->setText(solar_bench::UNSUPPORTED_PAIR);
    return false;
  }
  redraw_wires();
  QString name = change.key;
  // The link key doubles as the text shown, so a key like a_b reads "a b".
  name.replace(QLatin1Char('_'), QLatin1Char(' '));
  status->setText(
      (change.connected ? QStringLiteral("Connected: ") : QStringLiteral("Disconnected: ")) + name);
  return true;
}

void solar_build_playground::disconnect_selected() {
  bench.disconnect_part(selected);
  redraw_wires();
}

void solar_build_playground::change_rating(int direction) {
  if (selected.isEmpty()) return;
  // Stays empty without an active mission, and then no value is held fixed.
  QVariantMap fixed;
  if (mission_link* missions = mission_link::of(app)) {
    const QString active = missions->active_id();
    if (!active.isEmpty()) fixed = invention_engine::mission(active).fixed;
  }
  switch (bench.change_rating(selected, direction, fixed)) {
    case solar_bench::rating_change::fixed:
      status->setText(FIXED);
      return;
    case solar_bench::rating_change::changed:
      // Selecting the same part again puts the new value into the label.
      select_part(selected);
      return;
    case solar_bench::rating_change::none:
      return;
  }
}

void solar_build_playground::redraw_wires() {
  scene->redraw_wires(bench);
}

void solar_build_playground::update_camera() {
  const QSize vs = surface->viewport_size();
  // Brings the camera closer when the view is wide and low: 1000 x 400 gives 0.4 * 1.8 = 0.72, and
  // 1600 x 900 gives 1.01, cut to 1. The max() avoids dividing by zero while the surface has no
  // width.
  const double framing = std::clamp(double(vs.height()) / std::max(1, vs.width()) * 1.8, 0.6, 1.0);
  const QVector3D look_at(0, 0.4f, 0);
  // A unit vector from the target to the camera, so negative pitch lifts the camera above the
  // bench: yaw 0 with pitch -0.5 gives about (0, 0.48, 0.88).
  const QVector3D offset(float(std::sin(yaw) * std::cos(pitch)), float(-std::sin(pitch)),
                         float(std::cos(yaw) * std::cos(pitch)));
  scene->camera->set_position(offset * float(distance * framing) + look_at);
  scene->camera->look_at(look_at);
}

void solar_build_playground::zoom(double factor) {
  // NaN would pass the comparison with zero and then stay in distance for good, hence the
  // isfinite() test. Factors above 1 move the camera away.
  if (!std::isfinite(factor) || factor <= 0) return;
  distance = std::clamp(distance * factor, MIN_DISTANCE, MAX_DISTANCE);
  update_camera();
}

// ---------------------------------------------------------------------------------------------
// Input

void solar_build_playground::end_pointer() {
  // first_port is left alone, so a terminal waiting for its partner outlives the end of the
  // gesture.
  drag_part.clear();
  orbiting = false;
}

// Tries terminals first, then parts, and orbits when neither is hit. The order matters because the
// dots belong to the parts and a part's pick sphere could otherwise take the tap.
void solar_build_playground::pointer_down(const QPointF& position) {
  end_pointer();
  const QSizeF vs(surface->viewport_size());
  const QPointF pixel = surface->to_viewport(position);
  const camera3d& camera = *scene->camera;
  const ray3d ray = camera.project_ray(pixel, vs);

  // Filled in the order of PORTS, so the index found below leads back to its row.
  QList<QVector3D> ports;
  for (const solar_bench::port_row& p : solar_bench::PORTS)
    ports.append(bench.terminal_position(p.id));
  // The tap radius is 2% of the view height but at least 12 pixels: 900 high gives 18, and 500
  // high would give 10, so 12 is used.
  const double radius = std::max(12.0, 0.02 * vs.height());
  const int port =
      bench_picking::nearest_on_screen(bench_picking::project(camera, vs, ports), pixel, radius);
  if (port >= 0) {
    const solar_bench::port_row& picked = solar_bench::PORTS[size_t(port)];
    if (first_port.isEmpty()) {
      first_port = QString::fromLatin1(picked.id);
      status->setText(text_format::format(FIRST_TERMINAL, {picked.label, picked.label}));
    } else {
      // Copied and cleared before connecting, so nothing is left waiting whether or not the pair
      // is accepted.
      const QString waiting = first_port;
      first_port.clear();
      connect_ports(waiting, QString::fromLatin1(picked.id));
    }
    return;
  }

  // A press that misses the terminals cancels the one that was waiting.
  first_port.clear();
  QList<QVector3D> centres;
  QList<double> radii;
  for (const solar_bench::part_row& p : solar_bench::PARTS) {
    const solar_bench::pose& at = bench.pose_of(p.id);
    // The pick spheres are centred at DRAG_HEIGHT, the same height as the plane on which parts are
    // dragged.
    centres.append(QVector3D(float(at.x), float(DRAG_HEIGHT), float(at.z)));
    radii.append(p.pick_radius);
  }
  const int part = bench_picking::nearest_hit(ray, centres, radii);
  if (part < 0) {
    orbiting = true;
    return;
  }
  drag_part = QString::fromLatin1(solar_bench::PARTS[size_t(part)].id);
  select_part(drag_part);
  const solar_bench::pose& at = bench.pose_of(drag_part);
  // The place at the moment of the press; surface_input() puts the part back here if the gesture
  // turns into a pinch.
  last_good = QVector3D(float(at.x), 0, float(at.z));
  // Keeps the grabbed point under the pointer. With the part at x = 2 and the ray meeting the
  // plane at 2.3, the offset is -0.3; a later meeting at 3.3 puts the part at 3.0 instead of
  // making it jump.
  if (const auto meet = bench_picking::on_plane(ray, DRAG_HEIGHT))
    drag_offset = last_good - QVector3D(meet->x(), 0, meet->z());
}

void solar_build_playground::pointer_move(const QPointF& position, const QPointF& relative) {
  if (!drag_part.isEmpty()) {
    const QSizeF vs(surface->viewport_size());
    const ray3d ray = scene->camera->project_ray(surface->to_viewport(position), vs);
    // A ray that doesn't meet the plane leaves the part where it is.
    if (const auto meet = bench_picking::on_plane(ray, DRAG_HEIGHT))
      move_part(drag_part, QVector3D(meet->x(), 0, meet->z()) + drag_offset);
    return;
  }
  if (orbiting) {
    yaw -= relative.x() * ORBIT_RAD_PER_PIXEL;
    // Pitch is held between its limits, while yaw may grow freely because update_camera() takes
    // only its sine and cosine.
    pitch = std::clamp(pitch - relative.y() * ORBIT_RAD_PER_PIXEL, MIN_PITCH, MAX_PITCH);
    update_camera();
  }
}

void solar_build_playground::surface_input(QEvent* event) {
  if (!isVisible() || workshop_shown()) return;
  const QEvent::Type type = event->type();
  const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                     type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick;
  // The touch itself comes through as touch events; its mouse copies would act twice.
  if (mouse && static_cast<QMouseEvent*>(event)->source() != Qt::MouseEventNotSynthesized) return;
  // The pinch sees the event before any other handling. The first finger may already have moved a
  // part, so that move is undone: the part returns to last_good and keeps its current yaw.
  if (pinch.handle(event)) {
    if (!drag_part.isEmpty()) {
      bench.place(drag_part, {last_good.x(), last_good.z(), bench.pose_of(drag_part).yaw});
      refresh_scene();
    }
    end_pointer();
    return;
  }
  switch (type) {
    case QEvent::Wheel: {
      const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
      // Scrolling up multiplies the distance by 0.9, so two steps give 0.81. A purely horizontal
      // scroll has dy = 0 and does nothing.
      if (dy > 0) zoom(0.9);
      if (dy < 0) zoom(1.1);
      return;
    }
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so quick taps on two terminals would
    // lose one without this case.
    case QEvent::MouseButtonDblClick: {
      auto* e = static_cast<QMouseEvent*>(event);
      last_pointer_ = e->position();
      if (e->button() == Qt::LeftButton) pointer_down(e->position());
      // The right button orbits even when it is pressed over a part or terminal, and it replaces a
      // drag in progress.
      if (e->button() == Qt::RightButton) {
        end_pointer();
        orbiting = true;
      }
      return;
    }
    case QEvent::MouseButtonRelease: {
      const auto button = static_cast<QMouseEvent*>(event)->button();
      if (button == Qt::LeftButton || button == Qt::RightButton) end_pointer();
      return;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      // The step is taken before last_pointer_ is overwritten. Every press sets that point too, so
      // the first move is measured from the press.
      const QPointF relative = e->position() - last_pointer_;
      last_pointer_ = e->position();
      pointer_move(e->position(), relative);
      return;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      const auto* touch = static_cast<QTouchEvent*>(event);
      if (touch->points().isEmpty()) return;
      // Only the first point drives dragging and orbiting. A stationary point matches none of the
      // branches and changes nothing.
      const QEventPoint& p = touch->points().first();
      if (type == QEvent::TouchCancel || p.state() == QEventPoint::Released) {
        end_pointer();
      } else if (p.state() == QEventPoint::Pressed) {
        last_pointer_ = p.position();
        pointer_down(p.position());
      } else if (p.state() == QEventPoint::Updated) {
        const QPointF relative = p.position() - last_pointer_;
        last_pointer_ = p.position();
        pointer_move(p.position(), relative);
      }
      return;
    }
    default:
      return;
  }
}

void solar_build_playground::keyPressEvent(QKeyEvent* event) {
  // Auto-repeat is ignored, so holding R turns the part once. ignore() lets Qt offer the key to
  // the parent widget.
  if (!isVisible() || workshop_shown() || event->isAutoRepeat()) {
    event->ignore();
    return;
  }
  // Shift is not in the mask, so Shift+R still rotates while Ctrl, Alt and Meta combinations pass
  // on.
  const bool plain =
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (screen_kit::text_field_focused()) {
    // Typing stays typing; Escape only leaves the field, so the next Escape leaves the screen.
    if (event->key() != Qt::Key_Escape) {
      event->ignore();
      return;
    }
    surface->setFocus(Qt::OtherFocusReason);
  } else if (event->key() == Qt::Key_Escape) {
    leave_build();
  } else if (event->key() == Qt::Key_R && plain) {
    rotate_selected();
  } else {
    event->ignore();
    return;
  }
  event->accept();
}

// ---------------------------------------------------------------------------------------------
// Every frame

bool solar_build_playground::celebrates(bool running, double delivered_w, double demand_w) {
  // The share test alone would pass with no demand and no delivery, since 0 >= 0; the fixed
  // minimum rules that out.
  return running && delivered_w > POWERED_W && delivered_w >= CELEBRATE_SHARE * demand_w;
}

void solar_build_playground::process(double dt) {
  if (!isVisible()) return;
  // Stepping comes before the measurements are read, so the frame shows the state after this step.
  if (bench.running && !workshop_shown()) bench.model.step(dt);
  const QVariantMap m = bench.model.measurements();
  const double delivered = m.value("load_delivered_w").toDouble();
  const double demand = m.value("load_demand_w").toDouble();
  const bool powered = delivered > POWERED_W;
  const QString kind = m.value("load_kind").toString();

  // The flag lets the greeting change once per build; forget_celebration() and reset_build() arm
  // it again.
  if (!build_celebrated && celebrates(bench.running, delivered, demand)) {
    build_celebrated = true;
    mission_link* missions = mission_link::of(app);
    if (missions && !missions->active_id().isEmpty())
      greeting->setText(text_format::format(
          MISSION_CONGRATULATION,
          {player_name(), kind == QLatin1String("pump") ? QStringLiteral("water pump") : kind}));
    else
      greeting->setText(text_format::format(CONGRATULATION, {player_name(), kind}));
  }

  scene->show_load(kind);
  // Relies on PARTS having a row with the id "load", because a missing key would give a null
  // pointer here.
  scene->part_captions.value("load")->set_text(bench.load_caption());
  scene->water_flow->set_visible(powered && kind == QLatin1String("pump"));
  // The angle follows the model's time, so the fan stands still whenever the model does: 0.5 s at
  // 4 rad/s is 2 rad, about 115 degrees. Without power the rotor keeps its last angle.
  if (powered)
    scene->fan_rotor->set_rotation(QQuaternion::fromAxisAndAngle(
        0, 0, 1,
        float(
            qRadiansToDegrees(m.value("time_s").toDouble() * solar_bench_scene::FAN_TURN_RAD_S))));
  // The material is swapped only when the power state changes; first_frame_ forces the first
  // setting, when there is no earlier state to compare with.
  if (first_frame_ || powered != was_powered_) scene->light_bulb(powered);
  first_frame_ = false;
  was_powered_ = powered;
  // Brightness grows with the delivered power up to a cap: 15 W gives 0.5, and 60 W or more gives
  // 2.
  scene->lamp_light->energy = powered ? float(std::min(2.0, delivered / 30.0)) : 0.0f;

  // The charge is a fraction, so 0.5 is shown as 50.0%. While the bench isn't running, the hint
  // about connecting replaces the model's status.
  set_text(readings, text_format::format(
                         READINGS, {bench.load_title(), delivered, demand,
                                    m.value("soc").toDouble() * 100.0, m.value("time_s").toDouble(),
                                    bench.running ? m.value("status").toString() : NOT_RUNNING}));
  surface->redraw();
}

// ---------------------------------------------------------------------------------------------
// Saved builds and the session draft

void solar_build_playground::refresh_saved() {
  const QVariantMap library = invention_storage::load_library(library_path);
  // The box and the list are cleared and filled together, since load_build() uses the box's index
  // to look into saved. Designs of another kind are skipped in both, and after a read error both
  // stay empty.
  saved_choice->clear();
  saved.clear();
  if (library.contains("error")) {
    status->setText(library.value("error").toString());
    return;
  }
  for (const QVariant& d : library.value("designs").toList()) {
    const QVariantMap design = d.toMap();
    if (design.value("kind").toString() != QLatin1String("solar")) continue;
    saved.append(design);
    saved_choice->addItem(design.value("name").toString());
  }
  if (!saved.isEmpty()) saved_choice->setCurrentIndex(0);
}

void solar_build_playground::save_build() {
  const QString name = name_input->text().trimmed();
  if (name.isEmpty()) {
    status->setText(NAME_FIRST);
    return;
  }
  // The library is read afresh and written back whole, so designs of other kinds are kept. A read
  // error stops here, before anything is written over the stored library.
  const QVariantMap library = invention_storage::load_library(library_path);
  if (library.contains("error")) {
    status->setText(library.value("error").toString());
    return;
  }
  QVariantList designs = library.value("designs").toList();
  designs.append(bench.design(name));
  const QString refused = invention_storage::save_library(designs, library_path);
  status->setText(refused.isEmpty() ? SAVED_TEXT : refused);
  refresh_saved();
}

void solar_build_playground::load_build() {
  forget_celebration();
  const int index = saved_choice->currentIndex();
  // The index is -1 when nothing is chosen.
  if (index < 0 || index >= saved.size()) return;
  const QVariantMap design = saved.at(index).toMap();
  // An empty result means the design was applied; otherwise it is the reason to show, and the name
  // field stays as it was.
  const QString refused = bench.apply_design(design);
  if (!refused.isEmpty()) {
    status->setText(refused);
    return;
  }
  name_input->setText(design.value("name").toString());
  // A terminal tapped before the load must not pair with one tapped in the new build.
  first_port.clear();
  refresh_scene();
  status->setText(LOADED_TEXT);
}

QVariantMap solar_build_playground::autosave_snapshot() const {
  QVariantMap draft = bench.design(QStringLiteral("Current build"));
  // The typed name travels under its own key, because the design itself carries a fixed title and
  // the field may still be empty.
  draft.insert("draft_name", name_input->text());
  return draft;
}

void solar_build_playground::restore_draft(const QVariantMap& entry) {
  if (!bench.apply_design(entry).isEmpty()) return;
  const QVariant name = entry.value("draft_name");
  // The entry may hold a value of another type under this key; anything but a string leaves the
  // field empty.
  name_input->setText(name.typeId() == QMetaType::QString ? name.toString() : QString());
  first_port.clear();
  refresh_scene();
  // A draft can be restored while the screen is hidden, and the model must not be left running
  // then.
  if (!isVisible()) bench.model.pause();
}

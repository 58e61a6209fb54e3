/*
 * Carries one screen through five modes, each set up by choose(), which clears the scene, the kit
 * and the tool widgets before it fills in the requested mode. Pointer events become piece moves,
 * while edits to the program text or the formula fields compile or rebuild at once. process() runs
 * on each frame step and animates what the mode has built, or mirrors the solar playground's
 * texts. State leaves through draft_snapshot() and comes back through apply_build(), which itself
 * calls choose(); the applying_draft flag keeps those two from calling each other without end.
 */
#include "inventions/build_workshop.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QtMath>
#include <cmath>

#include "app/session_autosave.h"
#include "app/world_app.h"
#include "engine/core/frame_loop.h"
#include "engine/core/text_format.h"
#include "engine/ui/arithmetic_spin_box.h"
#include "inventions/bench_picking.h"
#include "inventions/bench_surface.h"
#include "inventions/build_bench_scene.h"
#include "inventions/build_copy.h"
#include "inventions/build_draft.h"
#include "inventions/formula_builder.h"
#include "inventions/invention_engine.h"
#include "inventions/invention_files.h"
#include "inventions/led_program.h"
#include "inventions/mission_link.h"
#include "inventions/screen_kit.h"
#include "inventions/solar_build_playground.h"

// These strings are also the values of the buttons' build_mode property and the keys of drafts, so
// a renamed mode would no longer find its recorded draft.
const QStringList build_workshop::MODES = {"car", "building", "coding", "formulas", "solar"};

namespace {

const QString HELLO = QStringLiteral("Hello, %s! Let's create something.");
const QString SOLAR_MESSAGE = QStringLiteral(
    "Join matching blue dots. The device starts automatically. You are still in 3D Build.");
const QString CAR_MESSAGE = QStringLiteral(
    "Drag each piece onto its see-through matching shape. Fit the body, four wheels, motor and "
    "battery. Your car drives when it is ready!");
const QString BUILDING_MESSAGE = QStringLiteral(
    "Fit the foundation, four posts and roof onto the matching shapes. The posts hold up the roof. "
    "This is a building toy, not a real safety check.");
const QString CODING_MESSAGE = QStringLiteral(
    "Arduino-style LED toy: HIGH means on, LOW means off, delay is a wait in milliseconds. Edit "
    "the instructions; the light follows them automatically.");
const QString FORMULA_MESSAGE = QString::fromUtf8(
    "Build with maths. Distance = speed × time. Or type a number sentence to choose how many "
    "floors your tower has.");
const QString BUILT = QStringLiteral("Congratulations, %s! You built a %s!");
const QString CAR_DONE =
    QStringLiteral("Your car is driving! The battery powers the motor and wheels.");
const QString HOUSE_DONE =
    QStringLiteral("Your house is built! The foundation, posts and roof work together.");
const QString CAR_RESULT =
    QStringLiteral("%s = %.2f metres. The small car shows your distance on a scaled track.");
const QString TOWER_RESULT =
    QStringLiteral("%s = %.2f. Built %d floors (whole floors only, up to 10).");
// Indexed by the row of formula_kind: 0 is the car distance, 1 the tower.
const QString FORMULA_DEFAULTS[2] = {QStringLiteral("speed * time"), QStringLiteral("2 + 3")};

constexpr double DRIVE_RATE = 0.7;
constexpr double DRIVE_SWING_M = 1.7;
constexpr double WHEEL_SPIN = 3.3;

bool is_solar_mission(const QString& id) {
  return !id.isEmpty() && invention_engine::mission(id).kind == QLatin1String("solar");
}

}  // namespace

// The order matters: build_screen() makes the surface, the scene is built in the surface's world,
// and choose() needs both. built_ is still false at the first choose(), so no draft is taken of a
// mode that was never set up.
build_workshop::build_workshop(world_app& controller)
    : full_window_screen(controller), storage_path(invention_files::build_copy()) {
  setObjectName("BuildWorkshop");
  build_screen();
  scene = std::make_unique<build_bench_scene>(surface->world());
  if (app.mobile_ui) surface->world().env.shadows_enabled = false;
  surface->on_input = [this](QEvent* e) { pointer_input(e); };
  connect(surface, &bench_surface::resized, this,
          [this] { scene->fit_view(surface->viewport_size()); });
  // Once the focus is gone the release may never arrive here, and the piece would go on following
  // the pointer.
  connect(surface, &bench_surface::focus_lost, this, [this] { dragging.clear(); });
  if (frame_loop* loop = app.loop())
    connect(loop, &frame_loop::frame_step, this, &build_workshop::process);
  choose(QStringLiteral("car"));
  fill_window();
  hide();
}

// Defined here because the header only forward-declares build_bench_scene, and the unique_ptr
// needs the complete type to delete it.
build_workshop::~build_workshop() = default;

// ---------------------------------------------------------------------------------------------
// The screen

void build_workshop::build_screen() {
  // This local kit makes widgets and hides the member of the same name, which holds the toy's
  // pieces.
  const screen_kit kit(app);
  column = make_column();

  QWidget* header = kit.row(this);
  kit.add(header, kit.tool_button("Back to game", [this] { close(); }));
  const QList<std::pair<QString, QString>> modes = {{"Car", "car"},
                                                    {"Building", "building"},
                                                    {"Coding", "coding"},
                                                    {"Formulas", "formulas"},
                                                    {"Solar parts", "solar"}};
  for (const auto& [label, id] : modes) {
    QPushButton* b = kit.tool_button(label, [this, id = id] { choose(id); });
    b->setCheckable(true);
    // mark_mode_button() compares this property with the current mode to decide which button looks
    // pressed.
    b->setProperty("build_mode", id);
    mode_buttons_.append(b);
    kit.add(header, b);
  }
  kit.add(header, kit.tool_button("Start again", [this] { restart(); }));
  kit.add(header, kit.tool_button("Save a copy", [this] { save_build(); }));
  kit.add(header, kit.tool_button("Load build", [this] { load_build(); }));
  // The mission link is looked up at each click instead of being kept, and a click without one
  // does nothing.
  next_task_button = kit.tool_button("Next task", [this] {
    if (mission_link* m = mission_link::of(app)) m->next_task();
  });
  retry_task_button = kit.tool_button("Try again", [this] {
    if (mission_link* m = mission_link::of(app)) m->retry_task();
  });
  kit.add(header, next_task_button);
  kit.add(header, retry_task_button);
  // Both task buttons stay hidden until process() finds a solar mission they apply to.
  next_task_button->hide();
  retry_task_button->hide();
  column->addWidget(header);

  greeting = kit.line(QString(), this, 20, screen_kit::GREETING);
  column->addWidget(greeting);
  message = kit.line(QString(), this);
  column->addWidget(message);

  workspace = new QWidget(this);
  auto* work = new QVBoxLayout(workspace);
  work->setContentsMargins(0, 0, 0, 0);
  tools = new QWidget(workspace);
  auto* tool_layout = new QVBoxLayout(tools);
  tool_layout->setContentsMargins(0, 0, 0, 0);
  work->addWidget(tools);
  surface = new bench_surface(workspace);
  surface->setMinimumHeight(120);
  work->addWidget(surface, 1);
  // The solar host and the surface share the same stretch, and choose() shows one and hides the
  // other, so whichever is visible fills the work area.
  solar_host = new QWidget(workspace);
  solar_host->setObjectName("SolarHost");
  auto* host_layout = new QVBoxLayout(solar_host);
  host_layout->setContentsMargins(0, 0, 0, 0);
  solar_host->hide();
  work->addWidget(solar_host, 1);
  column->addWidget(workspace, 1);
}

QString build_workshop::player_name() const {
  return screen_kit::player_name(app);
}

solar_build_playground* build_workshop::playground() const {
  return solar_build_playground::of(app);
}

// The playground's parent widget is the only record of who has it. There is no separate flag that
// could disagree with the widget tree.
bool build_workshop::holds_solar() const {
  const solar_build_playground* p = playground();
  return p && p->parentWidget() == solar_host;
}

void build_workshop::mark_mode_button() {
  // A checkable button flips itself when clicked, so a click on the current mode would leave it
  // unchecked if the marks were not set again from mode.
  for (QPushButton* b : mode_buttons_) b->setChecked(b->property("build_mode").toString() == mode);
}

void build_workshop::clear_tools() {
  // Hiding and unparenting take effect at once, so the layout is free for the next mode's tools,
  // while deleteLater() puts off the deletion until control is back in the event loop. Only direct
  // children are taken, since widgets inside a row go with the row.
  for (QWidget* child : tools->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    child->hide();
    child->setParent(nullptr);
    child->deleteLater();
  }
  // compile_program(), update_formula() and draft_snapshot() test these pointers to learn whether
  // the tools exist, so none may be left pointing at a widget on its way out.
  code = nullptr;
  formula = nullptr;
  formula_kind = nullptr;
  speed = nullptr;
  duration = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Modes

void build_workshop::choose(const QString& requested) {
  const QString kind = MODES.contains(requested) ? requested : QStringLiteral("formulas");
  // On a plain request the mode being left is stored first, while mode, kit and the fields still
  // describe it. A kept draft for the wanted mode then takes over through apply_build(), which
  // comes back here with the flag set and skips this block. Choosing the current mode again
  // therefore rebuilds it from its own fresh snapshot. The solar mode is never stored, as its
  // state lives in the playground.
  if (!applying_draft) {
    if (built_ && mode != QLatin1String("solar")) drafts.insert(mode, draft_snapshot());
    if (drafts.contains(kind)) {
      if (apply_build(drafts.value(kind))) return;
      // A kept draft the screen cannot take (a damaged session record): the mode starts fresh.
      drafts.remove(kind);
    }
  }
  // Runs for every mode, the solar one too: choosing solar again gives the playground back and
  // then takes it anew.
  detach_solar();
  mode = kind;
  built_ = true;
  const bool solar = kind == QLatin1String("solar");
  surface->setVisible(!solar);
  solar_host->setVisible(solar);
  mark_mode_button();

  // An empty kit makes pointer_input() return early, so dragging works only in the car and
  // building modes, which put their own kit in below.
  kit = build_kit();
  clock = 0.0;
  dragging.clear();
  // Without the empty program, the last one would still be loaded when the coding mode is next
  // built.
  runner.load({});
  clear_tools();
  scene->clear();
  greeting->setText(text_format::format(HELLO, {player_name()}));

  if (solar) {
    message->setText(SOLAR_MESSAGE);
    // The playground comes in when the screen is shown (a restore in the solar mode leaves it
    // where it is until then).
    if (isVisible()) attach_solar();
  } else if (kind == QLatin1String("car") || kind == QLatin1String("building")) {
    message->setText(kind == QLatin1String("car") ? CAR_MESSAGE : BUILDING_MESSAGE);
    kit = build_kit(kind);
    for (const build_kit::piece& p : kit.pieces()) scene->add_piece(p);
  } else if (kind == QLatin1String("coding")) {
    message->setText(CODING_MESSAGE);
    scene->build_led_board();
    build_coding_tools();
    // The default text was set before the change signal was connected, so the first compile has to
    // be asked for here.
    compile_program();
  } else {
    message->setText(FORMULA_MESSAGE);
    scene->build_track();
    build_formula_tools();
    update_formula();
  }
}

void build_workshop::build_coding_tools() {
  code = new QPlainTextEdit(tools);
  code->setObjectName("LedProgram");
  code->setPlainText(led_program::DEFAULT_TEXT);
  screen_kit(app).fit_field(code, true);
  // Room for five to seven lines of text plus 16 pixels, but never under 105. With a line spacing
  // of 17 the minimum is max(105, 101) = 105 and the maximum 135.
  const int lines = code->fontMetrics().lineSpacing();
  code->setMinimumHeight(std::max(105, 5 * lines + 16));
  code->setMaximumHeight(std::max(105, 7 * lines + 16));
  // Tab moves on to the next widget instead of typing a tab, so the keyboard can get out of the
  // editor.
  code->setTabChangesFocus(true);
  tools->layout()->addWidget(code);
  connect(code, &QPlainTextEdit::textChanged, this, [this] { compile_program(); });
}

// Makes the speed and time fields. Values outside 0 to MAX_FIELD are brought into the range by the
// box, also when a draft sets them.
QDoubleSpinBox* build_workshop::number(QWidget* parent, double value) {
  auto* box = new arithmetic_spin_box(parent);
  box->setRange(0.0, build_draft::MAX_FIELD);
  box->setSingleStep(0.5);
  box->setDecimals(2);
  box->setValue(value);
  // A typed number (or sum) counts once it is finished, not at every key.
  box->setKeyboardTracking(false);
  screen_kit(app).fit_field(box);
  box->setMinimumWidth(110);
  return box;
}

void build_workshop::build_formula_tools() {
  // Hides the member kit inside this method, as in build_screen().
  const screen_kit kit(app);
  QWidget* row = kit.row(tools);
  formula_kind = new QComboBox(row);
  formula_kind->setObjectName("FormulaKind");
  formula_kind->addItems({"Car distance (metres)", "Tower floors"});
  kit.fit_field(formula_kind);
  kit.add(row, formula_kind);
  formula = new QLineEdit(FORMULA_DEFAULTS[0], row);
  formula->setObjectName("Formula");
  formula->setMaxLength(formula_builder::MAX_TEXT);
  formula->setFixedWidth(app.mobile_ui ? 190 : 220);
  kit.fit_field(formula);
  kit.add(row, formula);
  kit.add(row, kit.word("speed (m/s)", row));
  speed = number(row, 2.0);
  speed->setObjectName("FormulaSpeed");
  kit.add(row, speed);
  kit.add(row, kit.word("time (s)", row));
  duration = number(row, 3.0);
  duration->setObjectName("FormulaTime");
  kit.add(row, duration);
  tools->layout()->addWidget(row);

  // Connected only after all fields have their defaults. update_formula() needs the four of them,
  // and choose() calls it once when they are ready.
  connect(formula, &QLineEdit::textChanged, this, [this] { update_formula(); });
  connect(speed, &QDoubleSpinBox::valueChanged, this, [this] { update_formula(); });
  connect(duration, &QDoubleSpinBox::valueChanged, this, [this] { update_formula(); });
  connect(formula_kind, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The signal is blocked so that a new kind causes one rebuild and not two. The direct call is
    // needed in any case, because setting a text that is already there sends no change signal.
    const QSignalBlocker quiet(formula);
    formula->setText(FORMULA_DEFAULTS[index == 1 ? 1 : 0]);
    update_formula();
  });
}

void build_workshop::move_piece(const QString& id, const QVector3D& point) {
  const build_kit::move_result r = kit.move_piece(id, point);
  if (r == build_kit::move_result::ignored) return;
  // The node takes the place the kit settled on, not the requested point, so clamping, the fixed
  // height and snapping show on the screen at once.
  if (node3d* piece = scene->pieces.value(id)) piece->set_position(kit.position(id));
  if (r != build_kit::move_result::completed) return;
  // Only the car and building modes have pieces to complete, so anything other than car means the
  // house.
  const bool car = mode == QLatin1String("car");
  greeting->setText(text_format::format(
      BUILT, {player_name(), car ? QStringLiteral("car that drives") : QStringLiteral("house")}));
  message->setText(car ? CAR_DONE : HOUSE_DONE);
  scene->hide_targets();
  // The button or finger may still be down at this moment. The drag ends here because a complete
  // kit takes no more moves.
  dragging.clear();
}

// Reduces mouse and touch to two cases, a press that picks a piece or a move that drags it;
// releases and cancels are dealt with inside the switch. Another mouse button sets neither and
// falls through without effect.
void build_workshop::pointer_input(QEvent* event) {
  if (kit.pieces().isEmpty() || kit.complete()) return;
  std::optional<QPointF> press, move;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      // A touch arrives as touch events; its mouse copies are left out.
      if (e->source() != Qt::MouseEventNotSynthesized) return;
      if (event->type() == QEvent::MouseMove) {
        move = e->position();
      } else if (e->button() == Qt::LeftButton) {
        if (event->type() == QEvent::MouseButtonRelease) {
          dragging.clear();
          return;
        }
        press = e->position();
      }
      break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      const auto* touch = static_cast<QTouchEvent*>(event);
      if (touch->points().isEmpty()) return;
      // Only the first touch point steers, so further fingers do not pick or move anything.
      const QEventPoint& p = touch->points().first();
      if (event->type() == QEvent::TouchCancel || p.state() == QEventPoint::Released) {
        dragging.clear();
        return;
      }
      if (p.state() == QEventPoint::Pressed)
        press = p.position();
      else
        move = p.position();
      break;
    }
    default:
      return;
  }
  const QSizeF vs(surface->viewport_size());
  const camera3d& camera = *scene->camera;
  if (press) {
    const QPointF pixel = surface->to_viewport(*press);
    QList<QVector3D> places;
    // The places are in the order of kit.pieces(), which lets the index of the nearest one name
    // the piece below.
    for (const build_kit::piece& p : kit.pieces()) places.append(kit.position(p.id));
    const int nearest = bench_picking::nearest_on_screen(bench_picking::project(camera, vs, places),
                                                         pixel, PICK_RADIUS_PX);
    // A press with no piece within PICK_RADIUS_PX gives a negative index and empties dragging, so
    // the moves that follow do nothing. The press itself moves no piece.
    dragging = nearest >= 0 ? kit.pieces().at(nearest).id : QString();
    return;
  }
  if (!move || dragging.isEmpty()) return;
  // The pointer gives only a line into the scene. The drag point is where that line meets the
  // level plane at the piece's target height, 1.0 for the motor, which is also the height the kit
  // holds the piece at.
  const ray3d ray = camera.project_ray(surface->to_viewport(*move), vs);
  // The row exists because dragging is taken from these same pieces, and choose() clears it
  // whenever the kit is replaced.
  const auto row = std::find_if(kit.pieces().cbegin(), kit.pieces().cend(),
                                [this](const build_kit::piece& p) { return p.id == dragging; });
  if (const auto meet = bench_picking::on_plane(ray, row->target.y())) move_piece(dragging, *meet);
}

void build_workshop::compile_program() {
  if (!code) return;
  const led_program p = led_program::compile(code->toPlainText());
  message->setText(p.message);
  // A program that is not running puts the light out at once, so it does not stay lit from the
  // program before.
  if (p.result != led_program::outcome::running && scene->led) scene->led->set_visible(false);
  runner.load(p.program);
}

void build_workshop::update_formula() {
  if (!formula || !speed || !duration || !formula_kind) return;
  const formula_builder::result r =
      formula_builder::evaluate(formula->text(), speed->value(), duration->value());
  // A refused formula changes only the message. The last accepted car or tower stays, with its
  // value and clock, so half-typed text does not wipe the scene.
  if (r.verdict != formula_builder::outcome::accepted) {
    message->setText(r.message);
    return;
  }
  formula_value = r.value;
  // The car starts its run again with each accepted change, in step with the car_z(0.0, ...)
  // placement below.
  clock = 0.0;
  // The children are copied into a vector first, so the loop does not walk the node's own list
  // while nodes are being deleted.
  for (node3d* child : std::vector<node3d*>(scene->assembly->children())) delete child;
  // A car may have left the assembly somewhere along the track, and a tower built next would stand
  // there.
  scene->assembly->set_position(QVector3D());
  // process() turns every node in this list, so it must be emptied together with the nodes deleted
  // above.
  scene->wheels.clear();
  if (formula_kind->currentIndex() == 0) {
    scene->build_formula_car();
    scene->assembly->set_position(QVector3D(0, 0, float(formula_builder::car_z(0.0, r.value))));
    message->setText(text_format::format(CAR_RESULT, {formula->text(), r.value}));
  } else {
    const int floors = formula_builder::floors(r.value);
    scene->build_tower(floors);
    message->setText(text_format::format(TOWER_RESULT, {formula->text(), r.value, floors}));
  }
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

void build_workshop::open() {
  screen_kit::release_player(app);
  greeting->setText(text_format::format(HELLO, {player_name()}));
  fill_window();
  show();
  raise();
  surface->setFocus(Qt::OtherFocusReason);
  // Comes after show(), and covers a solar mode that was restored while the screen was hidden as
  // well as one that gave its playground back in close().
  if (mode == QLatin1String("solar") && !holds_solar()) attach_solar();
}

void build_workshop::close() {
  // The session is saved while the playground is still in this screen. mode is left unchanged, so
  // the next open() returns to the same mode.
  if (auto* keeper = session_autosave::of(app)) keeper->save_session();
  detach_solar();
  hide();
}

void build_workshop::attach_solar() {
  solar_build_playground* p = playground();
  if (!p) {
    message->setText(QStringLiteral("The solar parts are not available yet."));
    return;
  }
  // Adding the playground to the layout also makes solar_host its parent, which is what
  // holds_solar() looks at.
  solar_host->layout()->addWidget(p);
  p->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  p->set_embedded(true);
  p->open();
}

void build_workshop::detach_solar() {
  solar_build_playground* p = playground();
  // Does nothing when the playground is elsewhere, so choose() and close() can call this without
  // asking first.
  if (!p || p->parentWidget() != solar_host) return;
  p->close();
  solar_host->layout()->removeWidget(p);
  p->setParent(&app);
  p->set_embedded(false);
  // The host's layout had set the size, so the playground is stretched over the whole application
  // area again.
  p->setGeometry(app.rect());
}

void build_workshop::restart() {
  if (mode == QLatin1String("solar")) {
    if (solar_build_playground* p = playground()) {
      p->reset_build();
      p->open();
    }
    return;
  }
  // Dropping the draft is not enough: without the flag, choose() would store the current state and
  // bring it straight back.
  drafts.remove(mode);
  applying_draft = true;
  choose(mode);
  applying_draft = false;
}

void build_workshop::keyPressEvent(QKeyEvent* event) {
  // Repeats of a held key are passed over. Otherwise one long press could leave the field and then
  // close the screen as well.
  if (!isVisible() || event->isAutoRepeat() || event->key() != Qt::Key_Escape) {
    event->ignore();
    return;
  }
  // Escape in a field only leaves the field; the next one leaves the screen.
  if (screen_kit::text_field_focused())
    surface->isVisible() ? surface->setFocus(Qt::OtherFocusReason) : setFocus(Qt::OtherFocusReason);
  else
    close();
  event->accept();
}

// ---------------------------------------------------------------------------------------------
// Every frame

void build_workshop::process(double dt) {
  if (!isVisible()) return;
  const bool solar = mode == QLatin1String("solar");
  mission_link* missions = mission_link::of(app);
  const QString active = missions ? missions->active_id() : QString();
  const QString failed = missions ? missions->last_failed_id() : QString();
  const bool active_solar = is_solar_mission(active);
  // A mission counts as finished only when none is active and none has failed, so an earlier
  // success does not offer the next task after a later failure.
  const bool finished_solar = missions && active.isEmpty() && failed.isEmpty() &&
                              is_solar_mission(missions->last_completed_id());
  const bool failed_solar = missions && active.isEmpty() && is_solar_mission(failed);
  next_task_button->setVisible(solar && finished_solar);
  // Trying again is offered during a solar mission as well as after it has ended either way.
  retry_task_button->setVisible(solar && (active_solar || finished_solar || failed_solar));

  // A zero, negative or non-finite step leaves the clock alone. One NaN added here would stay in
  // every later position.
  if (std::isfinite(dt) && dt > 0) clock += dt;
  if (solar) {
    if (const solar_build_playground* p = playground(); p && holds_solar()) {
      if (greeting->text() != p->greeting->text()) greeting->setText(p->greeting->text());
      // During a solar mission its progress takes the place of the playground's status.
      // active_solar is true only for a non-empty id, which needs a mission link, so missions is
      // not null here.
      const QString line = active_solar ? missions->task_progress() : p->status->text();
      if (message->text() != line) message->setText(line);
    }
    return;
  }
  if (mode == QLatin1String("car") && kit.complete()) {
    scene->assembly->set_position(
        QVector3D(0, 0, float(std::sin(DRIVE_RATE * clock) * DRIVE_SWING_M)));
    // The cosine is the rate of change of the sine above, so the wheels slow down at the ends of
    // the swing and roll backwards on the way back.
    const float turn = float(qRadiansToDegrees(dt * WHEEL_SPIN * std::cos(DRIVE_RATE * clock)));
    for (node3d* w : scene->wheels)
      w->set_rotation(w->rotation() * QQuaternion::fromAxisAndAngle(1, 0, 0, turn));
  } else if (mode == QLatin1String("coding")) {
    if (scene->led) {
      // An empty result means there is nothing to switch, and the light stays as it is.
      if (const std::optional<bool> lit = runner.step(dt, scene->led->is_visible()))
        scene->led->set_visible(*lit);
    }
  } else if (mode == QLatin1String("formulas") && formula_kind &&
             formula_kind->currentIndex() == 0) {
    // Read before the node moves, because the roll comes from the difference. A step of 0.11 m
    // over the 0.22 below is 0.5 radians, about 29 degrees.
    const float before = scene->assembly->position().z();
    const float z = float(formula_builder::car_z(clock, formula_value));
    scene->assembly->set_position(QVector3D(0, 0, z));
    // The wheels roll as far as the car went.
    const float turn = float(qRadiansToDegrees((z - before) / 0.22));
    for (node3d* w : scene->wheels)
      w->set_rotation(w->rotation() * QQuaternion::fromAxisAndAngle(1, 0, 0, turn));
  }
  surface->redraw();
}

// ---------------------------------------------------------------------------------------------
// Drafts and the build copy

QVariantMap build_workshop::draft_snapshot() const {
  // Every draft has the same keys whatever the mode. Fields that do not belong to the mode get an
  // empty value or the default, and layout is empty when the kit has no pieces.
  QVariantMap layout;
  for (const build_kit::piece& p : kit.pieces()) {
    const QVector3D at = kit.position(p.id);
    layout.insert(p.id, QVariantList{double(at.x()), double(at.y()), double(at.z())});
  }
  const bool coding = mode == QLatin1String("coding") && code;
  const bool formulas = mode == QLatin1String("formulas") && formula;
  return {{"mode", mode},
          {"layout", layout},
          {"code", coding ? code->toPlainText() : QString()},
          {"formula", formulas ? formula->text() : QString()},
          {"formula_kind", formulas ? formula_kind->currentIndex() : 0},
          {"speed", formulas ? speed->value() : 2.0},
          {"time", formulas ? duration->value() : 3.0}};
}

QVariantMap build_workshop::autosave_snapshot() {
  // Brings the current mode's draft up to date first, as drafts otherwise change only when a mode
  // is left or a copy is loaded. In the solar mode just the mode name records where the player
  // was.
  if (built_ && mode != QLatin1String("solar")) drafts.insert(mode, draft_snapshot());
  return {{"mode", mode}, {"drafts", drafts}};
}

void build_workshop::restore_drafts(const QVariantMap& data) {
  const QVariant kept = data.value("drafts");
  // A record without a map of drafts changes nothing, not even the mode.
  if (kept.typeId() != QMetaType::QVariantMap) return;
  drafts = kept.toMap();
  const QVariant recorded_value = data.value("mode", QStringLiteral("car"));
  // A mode that is missing or not a string is read as car.
  const QString recorded = recorded_value.typeId() == QMetaType::QString ? recorded_value.toString()
                                                                         : QStringLiteral("car");
  if (recorded == QLatin1String("solar")) {
    // Back in the solar mode; the car's draft stays as it was recorded.
    applying_draft = true;
    choose(recorded);
    applying_draft = false;
    return;
  }
  if (drafts.contains(recorded) && apply_build(drafts.value(recorded))) return;
  // The screen stays in the car mode it was built in: take the recorded car state, so the next
  // save does not put a fresh car over it.
  if (mode == QLatin1String("car") && drafts.contains("car")) apply_build(drafts.value("car"));
}

// Rebuilds the draft's mode from fresh and then fills in the recorded values. Nothing on the
// screen changes before the check has passed, apart from the message for an invalid mode.
bool build_workshop::apply_build(const QVariant& data) {
  const build_draft::verdict verdict = build_draft::check(data);
  if (verdict == build_draft::verdict::invalid_mode) message->setText(build_draft::INVALID);
  if (verdict != build_draft::verdict::valid) return false;
  const QVariantMap d = data.toMap();
  const QString kind = d.value("mode").toString();
  // The earlier value is put back at the end and not simply false, so a caller that had already
  // set the flag keeps it.
  const bool was_applying = applying_draft;
  applying_draft = true;
  choose(kind);
  if (kind == QLatin1String("car") || kind == QLatin1String("building")) {
    const QVariantMap layout = d.value("layout").toMap();
    // Only places are recorded; fitted and complete follow from replaying the moves. This gives
    // the same state because a recorded piece is either exactly on its target or at least SNAP_M
    // away. A finished car therefore congratulates the player again and drives.
    for (auto it = layout.cbegin(); it != layout.cend(); ++it) {
      const QVariantList xyz = it.value().toList();
      move_piece(it.key(), QVector3D(float(xyz[0].toDouble()), float(xyz[1].toDouble()),
                                     float(xyz[2].toDouble())));
    }
  } else if (kind == QLatin1String("coding")) {
    // The text's change signal compiles it, so no direct call is needed.
    code->setPlainText(d.value("code").toString());
  } else {
    {
      // All four are silenced while they change. Otherwise the new kind would put its default text
      // in the formula field, and each value would rebuild the scene from a half-filled set. One
      // update follows when all are in.
      const QSignalBlocker a(formula), b(formula_kind), c(speed), e(duration);
      formula_kind->setCurrentIndex(d.value("formula_kind").toDouble() == 1 ? 1 : 0);
      speed->setValue(d.value("speed").toDouble());
      duration->setValue(d.value("time").toDouble());
      formula->setText(d.value("formula").toString());
    }
    update_formula();
  }
  applying_draft = was_applying;
  return true;
}

void build_workshop::save_build() {
  if (mode == QLatin1String("solar")) {
    if (solar_build_playground* p = playground()) {
      // A blank name is filled in before saving, and a name the player typed is kept.
      if (p->name_input->text().trimmed().isEmpty())
        p->name_input->setText(QStringLiteral("Solar build"));
      p->save_build();
    }
    return;
  }
  // The result is the reason for a refusal, and an empty one means the copy was written.
  const QString refused = build_copy::save(draft_snapshot(), storage_path);
  message->setText(refused.isEmpty() ? build_copy::SAVED : refused);
}

void build_workshop::load_build() {
  if (mode == QLatin1String("solar")) {
    if (solar_build_playground* p = playground()) {
      // The list is read again first, so the last entry, chosen below, comes from the current
      // saved designs. With none there is nothing to load.
      p->refresh_saved();
      if (p->saved.isEmpty()) return;
      p->saved_choice->setCurrentIndex(int(p->saved.size()) - 1);
      p->load_build();
    }
    return;
  }
  const build_copy::loaded copy = build_copy::load(storage_path);
  if (!copy.error.isEmpty()) {
    message->setText(copy.error);
    return;
  }
  // Every check before anything changes, so a refused copy leaves the screen as it was.
  if (build_draft::check(copy.draft) != build_draft::verdict::valid) {
    message->setText(build_draft::INVALID);
    return;
  }
  // The mode shown keeps its unsaved state as its draft.
  if (built_) drafts.insert(mode, draft_snapshot());
  apply_build(copy.draft);
}

void build_workshop::reset_drafts() {
  drafts.clear();
  // With the flag set, choose() does not store the mode being left, which would put old state back
  // into the drafts just emptied. If the playground is held here, choose() gives it back too.
  applying_draft = true;
  choose(QStringLiteral("car"));
  applying_draft = false;
}

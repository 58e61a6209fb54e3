#include "app/world_app.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "app/account_pages.h"
#include "app/character_settings.h"
#include "app/desktop_shortcuts.h"
#include "app/fade_cover.h"
#include "app/flow_layout.h"
#include "app/free_area.h"
#include "app/game_reset.h"
#include "app/header_bar.h"
#include "app/heading_label.h"
#include "app/input_router.h"
#include "app/menu_history.h"
#include "app/mobile_layout.h"
#include "app/music_and_updates.h"
#include "app/navigation_menu.h"
#include "app/notes_pages.h"
#include "app/session_autosave.h"
#include "app/settings_pages.h"
#include "app/side_panel.h"
#include "app/studio_host.h"
#include "app/studio_library.h"
#include "app/telemetry_box.h"
#include "app/toast_bar.h"
#include "app/touch_layer.h"
#include "app/ui_theme.h"
#include "app/vr_status_overlay.h"
#include "app/xr_mode_manager.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "engine/core/packaged_resources.h"
#include "engine/core/scene_registry.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/touch_layout.h"
#include "engine/ui/wrapping_button.h"
#include "inventions/build_workshop.h"
#include "inventions/guided_missions.h"
#include "inventions/invention_files.h"
#include "inventions/invention_workshop.h"
#include "inventions/solar_build_playground.h"
#include "models/gear_model.h"
#include "models/model_factory.h"
#include "professionals/conversation_services.h"
#include "world/player_body.h"
#include "world/world_view.h"
#include "world/world_navigation.h"
#include "world/world_view_surface.h"

const QStringList world_app::MODEL_ORDER = {
    "gears",   "gravity", "orbits",      "heart",    "molecules",   "solar",
    "circuit", "plants",  "biology_lab", "robotics", "aeronautics", "earth_science"};

const QString world_app::BRAND_LOGO_PATH = QStringLiteral("assets/branding/logo-icon-128.png");
const QString world_app::BRAND_TOOLTIP =
    QStringLiteral("Vantorel - Interactive Science & Engineering Simulator");
const QString world_app::VIEW_ICON_PATH = QStringLiteral("assets/view_eye.svg");
const QString world_app::MENU_ICON_PATH = QStringLiteral("assets/ui/menu.svg");
const QString world_app::CLOSE_ICON_PATH = QStringLiteral("assets/ui/close.svg");
const QString world_app::WORLD_SCENE = QStringLiteral("scenes/simulation_studio");
const QString world_app::IMMERSIVE_WORLD_SCENE = QStringLiteral("scenes/immersive_world");
const QString world_app::FIRST_TOAST = QStringLiteral(
    "Drag to orbit · middle drag to pan · wheel to zoom · click an exhibit to enter");
const QString world_app::TOUCH_WALK_HINT = QStringLiteral("Move pad · swipe look · tap action");
const QString world_app::TOUCH_ORBIT_HINT = QStringLiteral("Swipe to orbit · tap exhibit · zoom");
const QString world_app::NOTES_TITLE = QStringLiteral("Science notes & exhibit guide");

namespace {

constexpr int EDGE = 12;
constexpr int LOGO_SIZE = 48;

}  // namespace

QIcon world_app::packaged_icon(const QString& path) {
  const QString file = packaged_resources::find(path);
  return file.isEmpty() ? QIcon() : QIcon(file);
}

bool world_app::detect_touch_layout() { return touch_layout::detect(); }

world_app::world_app(QWidget* parent)
    : QWidget(parent), mobile_ui(detect_touch_layout()), model(std::make_shared<gear_model>()) {
  setObjectName("WorldApp");
}

world_app::~world_app() {
  // The session record keeper saves as it leaves: it goes first, while the view, the models and
  // the screens it reads still exist.
  delete session_autosave.data();
}

// ---------------------------------------------------------------------------------------------
// Start sequence

void world_app::start() {
  if (started_) return;
  started_ = true;
  if (!loop_) loop_ = frame_loop::current();

  // 1. Frame-rate cap.
  frame_rate_cap_ = mobile_ui ? TOUCH_FPS : DESKTOP_FPS;
  if (loop_) {
    loop_->set_max_fps(frame_rate_cap_);
    connect(loop_, &frame_loop::frame_step, this, &world_app::process);
  }

  // 2. The twelve models.
  create_models();

  // 3. The touch canvas.
  if (mobile_ui) apply_touch_canvas();

  // 4. The world scene and the theme.
  const QString scene = launch_immersive_vr ? IMMERSIVE_WORLD_SCENE : WORLD_SCENE;
  ui_theme::create().apply(this);

  // 5-6. The world view and its six signals.
  create_view(scene);
  connect_view_signals();

  // 7. The header bar.
  build_header();

  // 8. Release checker `update_checker` ("UpdateChecker"); its `notice_opened` releases the
  //    player's mouse.
  music_and_updates::create_update_checker(*this);
  // 9. Spoken greeting `professional_voice` (the Settings dialog shows its preferences).
  conversation_services::create_voice(*this);
  // 10. Settings, Account and reset dialogs.
  settings_pages_ = new settings_pages(*this);
  account_pages_ = new account_pages(*this, settings_pages_->services);
  // Account's character page: the character dialog (built at step 19).
  settings_pages_->services.show_character_settings = [this] { show_character_settings(); };

  // 11. View, Account and Settings.
  add_header_view_buttons();

  // 12. Touch layout: the hidden header gives way to the "Menu" button and the back button.
  if (mobile_ui) build_mobile_navigation();

  // 13-17. Transport row, crosshair, readout box, side panel, bottom bar.
  build_transport();
  build_crosshair();
  build_readout_box();
  build_side_panel();
  build_bottom_bar();

  // 18. The notes dialog.
  build_notes_dialog();

  // 19. The character dialog ("Your character").
  character_settings = new class character_settings(*this);
  character_dialog = character_settings->character_dialog;
  // 20. Chat dialog `visitor_dialog`.
  conversation_services::create_chat(*this);
  // 21. Music panel `background_music`: the release checker's `music_requested` opens its
  //     panel; its `opened` releases the mouse and an open external studio's `release_mouse`.
  music_and_updates::create_background_music(*this);
  // 22. The library dialog.
  library_ = new studio_library(*this);
  library_dialog = library_->dialog();
  // 23. Greetings `professional_greetings`, after the chat dialog (they hear its conversation_ended).
  conversation_services::create_greetings(*this);
  // 24. Travel dialogs.
  world_navigation = new ::world_navigation(*this);
  // 25. Invention workshop, solar playground, build screen, guided missions, in this order
  //     (the missions' Task card takes over the playground's 3D surface). Their files come
  //     first: under test mode the test files start empty.
  invention_files::prepare();
  invention_workshop = new ::invention_workshop(*this);
  solar_build = new solar_build_playground(*this);
  build_workshop = new class build_workshop(*this);
  guided_missions = new ::guided_missions(*this);

  // 26. The transition cover, above everything so far.
  build_transition_cover();

  // 27. Touch controls (touch layout outside the immersive build), and the touch layout.
  if (mobile_ui && !immersive_build) {
    build_touch_controls();
    layout_mobile();
  }

  // 28. The hub.
  enter_activity(QStringLiteral("hub"));

  // 29. The start notice; and a headset that stops later says why in the same place.
  if (!startup_mode_notice.isEmpty()) toast->setText(startup_mode_notice);
  if (xr_mode_manager* modes = xr_mode_manager::shared())
    connect(modes, &xr_mode_manager::headset_lost, this, &world_app::show_headset_lost);

  // 30. The immersive build, once it is in the headset. When VR did not start it runs in
  //     normal mode, its layers shown, so that the reason in the toast can be read.
  if (immersive_build && launch_immersive_vr) apply_immersive_build();

  // 31. The session record keeper: its start queues the restore of the last session.
  auto* keeper = new class session_autosave(*this);
  session_autosave = keeper;
  keeper->start();

  // 32. Desktop access keys.
  if (!mobile_ui) create_desktop_shortcuts();

  // 33. Focus loss releases the player's mouse.
  connect_focus_loss();

  // Input routing: the early handler and the key map, with the keys of the services above.
  input = new input_router(*this);
  input->services.navigation_open = [this] {
    const auto* travel = ::world_navigation::of(*this);
    return travel && travel->is_open();
  };
  input->services.open_map = [this] { open_map(); };
  input->services.open_areas = [this] { open_areas(); };
  input->services.show_library = [this] { show_library(); };
  input->services.show_guide = [this] { show_guide(); };
  settings_pages_->join_input_routing();
  music_and_updates::join_input_routing(*this);
  conversation_services::join_input_routing(*this);
  if (auto* missions = ::guided_missions::of(*this)) missions->connect_controller();

  layout_layers();
  // The header's final height is known once this frame's layout has run.
  if (loop_ && !mobile_ui) loop_->deferred().call(this, [this] { layout_layers(); });
}

void world_app::create_models() {
  // "gears" is the model `model` holds from creation; every other id gets a fresh model from the
  // factory ("biology_lab" a plant model of its own, apart from the one of "plants").
  for (const QString& id : MODEL_ORDER) {
    simulation_ptr m = id == QLatin1String("gears") ? model : model_factory::make_model(id);
    if (m) models.append({id, m});
  }
}

void world_app::apply_touch_canvas() {
  canvas_ = touch_canvas::fit(size());
}

void world_app::create_view(const QString& scene) {
  QObject* made = scene_registry::create(scene);
  view = qobject_cast<world_view*>(made);
  if (!view) {
    // A scene that is missing or is not a world view: the controller runs without a 3D world.
    delete made;
    return;
  }
  view->setParent(this);
  if (view->objectName().isEmpty()) view->setObjectName("WorldView");
  if (loop_) connect(loop_, &frame_loop::frame_step, view, &world_view::process);
  // The view's touch handling follows the same rule as the layout (mobile platform, touch
  // screen, "--mobile-ui"); its start reads it for anti-aliasing and shadow sizes.
  view->touch_ui = mobile_ui;
  view->start();
  // The surface that draws the view, under every 2D layer and filling the window. Without
  // OpenGL (the offscreen platform) the view runs headless: nothing is drawn, everything else
  // works the same, and the controller reports its size to the view itself.
  if (render_surface::gl_available()) {
    auto* surface = new world_view_surface(view, this);
    surface->setObjectName("WorldViewSurface");
    surface->lower();
    // Drawn once per frame of the loop, so drawing keeps to the frame-rate cap and never starves
    // the loop's own timer (a surface that redraws after every swap would); not while a
    // full-window screen hides it.
    if (loop_) {
      surface->set_continuous(false);
      connect(loop_, &frame_loop::frame_step, surface, [this, surface](double) {
        if (!view_covered()) surface->update();
      });
    }
    surface_ = surface;
  }
}

void world_app::connect_view_signals() {
  if (!view) return;
  connect(view, &world_view::station_entered, this, &world_app::enter_activity);
  connect(view, &world_view::biology_lab_action, this, [this](const QString& action) {
    if (host_) host_->handle_biology_lab_action(action);
  });
  connect(view, &world_view::xr_studio_action, this, [this](const QString& action) {
    if (host_) host_->handle_xr_studio_action(action);
  });
  connect(view, &world_view::visitor_talk_requested, this, [this](QObject* visitor) {
    if (host_) host_->talk_to_visitor(visitor);
  });
  connect(view, &world_view::hover_changed, this, &world_app::on_hover_changed);
  connect(view, &world_view::object_selected, this, &world_app::on_object_selected);
}

void world_app::build_header() {
  mobile_top = new header_bar(this);
  auto* logo = new QLabel(mobile_top);
  logo->setObjectName("BrandLogo");
  logo->setFixedSize(LOGO_SIZE, LOGO_SIZE);
  logo->setScaledContents(true);
  const QString logo_file = packaged_resources::find(BRAND_LOGO_PATH);
  if (!logo_file.isEmpty()) logo->setPixmap(QPixmap(logo_file));
  logo->setToolTip(BRAND_TOOLTIP);
  mobile_top->add_to_row(logo);

  heading = new heading_label(mobile_top);
  heading->setObjectName("Heading");
  heading->setText(QStringLiteral("VANTOREL"));
  QFont heading_font = heading->font();
  heading_font.setPixelSize(text_size(23));
  heading->setFont(heading_font);
  mobile_top->add_to_row(heading);

  // Task opens the missions' Task dialog (enabled once the missions exist, later in the start).
  // Areas and Map open the travel dialogs (created later in the start).
  auto* task = button(QStringLiteral("Task"), {}, mobile_top);
  task->setObjectName("HeaderTask");
  mobile_top->add_to_row(task);
  auto* areas = button(navigation_label("Areas", "O"), [this] { open_areas(); }, mobile_top);
  areas->setObjectName("HeaderAreas");
  areas->setToolTip(
      "Inspect museum, rooftop, grounds and mountain layouts without moving your character");
  mobile_top->add_to_row(areas);
  auto* map = button(navigation_label("Map", "M"), [this] { open_map(); }, mobile_top);
  map->setObjectName("HeaderMap");
  map->setToolTip("Open the map and teleport to a place");
  mobile_top->add_to_row(map);

  // A header that gains or loses a line (a longer heading, a relabelled button) takes the
  // height it now needs, and the layers under it follow.
  const auto follow_header = [this] {
    if (!mobile_ui) layout_layers();
  };
  connect(mobile_top, &header_bar::resized, this, follow_header);
  connect(mobile_top, &header_bar::content_changed, this, follow_header);
}

void world_app::add_header_view_buttons() {
  walk_toggle = button(
      navigation_label("View", "V"), [this] { cycle_view(); }, mobile_top);
  walk_toggle->setEnabled(view != nullptr);
  walk_toggle->setObjectName("WalkToggle");
  walk_toggle->setIcon(packaged_icon(VIEW_ICON_PATH));
  walk_toggle->setIconSize(QSize(22, 22));
  walk_toggle->setToolTip(
      "Character camera (V): first person or third person. Areas (O) inspects layouts; Map (M) "
      "teleports.");
  mobile_top->add_to_row(walk_toggle);

  auto* account = button(QStringLiteral("Account"), [this] { show_account_settings(); }, mobile_top);
  account->setObjectName("HeaderAccount");
  mobile_top->add_to_row(account);

  auto* settings_button = button(QStringLiteral("Settings"), [this] { show_app_settings(); }, mobile_top);
  settings_button->setObjectName("HeaderSettings");
  mobile_top->add_trailing(settings_button);
}

void world_app::build_mobile_navigation() {
  heading->setFont([this] {
    QFont f = heading->font();
    f.setPixelSize(20);
    return f;
  }());
  heading->set_trimmed(true);
  for (QAbstractButton* b : mobile_top->row()->findChildren<QAbstractButton*>()) b->hide();
  mobile_top->hide();

  mobile_menu = new navigation_menu(this);
  mobile_menu->setIcon(packaged_icon(MENU_ICON_PATH));
  QFont menu_font = mobile_menu->font();
  menu_font.setPixelSize(text_size(MIN_TEXT_SIZE));
  mobile_menu->setFont(menu_font);
  mobile_menu->setMinimumHeight(button_height());
  // Room for the icon and the word: no drop-down arrow, narrow side margins.
  mobile_menu->setStyleSheet(
      "QPushButton { padding-left: 10px; padding-right: 10px; }"
      " QPushButton::menu-indicator { image: none; width: 0px; }");
  mobile_menu->resize(mobile_layout::MENU_WIDTH, mobile_layout::TOP_BUTTON_HEIGHT);
  // The entries by their mobile_navigation number. Task arrives with the missions, which
  // enable and connect its entry; the character camera needs the world view.
  static const std::pair<const char*, int> ENTRIES[] = {
      {"Museum entrance", 0}, {"Outdoor campus", 1}, {"Character camera", 3},
      {"Account", 5},         {"Task", 12},          {"Area views", 6},
      {"Map / teleport", 7},  {"Settings", 4}};
  for (const auto& [title, id] : ENTRIES) {
    const bool ready = id != 12 && (id != 3 || view);
    mobile_menu->add_entry(title, ready ? std::function<void()>([this, n = id] { mobile_navigation(n); })
                                        : nullptr);
  }

  mobile_back = button(
      QStringLiteral("←"), [this] { return_to_saved_location(); }, this);
  mobile_back->setObjectName("ReturnToMuseum");
  mobile_back->setToolTip("Return to where you entered from");
  mobile_back->resize(mobile_layout::BACK_WIDTH, mobile_layout::TOP_BUTTON_HEIGHT);
  mobile_back->hide();
}

void world_app::build_transport() {
  transport = new QWidget(this);
  transport->setObjectName("Transport");
  new flow_layout(transport, 10);
  // Empty and hidden in the hub; entering a studio fills and shows it. When its buttons change
  // (a relabelled button, an access-key hint) the layers are laid out again, so the clear areas
  // the world view frames its exhibit in follow the row.
  transport->installEventFilter(this);
  transport->hide();
}

void world_app::build_crosshair() {
  crosshair = text(QStringLiteral("+"), CROSSHAIR_SIZE, this);
  crosshair->setObjectName("Crosshair");
  crosshair->setAlignment(Qt::AlignCenter);
  crosshair->setAttribute(Qt::WA_TransparentForMouseEvents);
  crosshair->hide();
}

void world_app::build_readout_box() {
  telemetry = new telemetry_box(this);
  readout_box = telemetry->column();
  // Shown outside the hub, once a studio has put readings into it.
  telemetry->hide();
}

void world_app::build_side_panel() {
  sidebar = new side_panel(this);
  panel = sidebar->column();
  // Shown outside the hub, holding the studio's panel.
  sidebar->hide();
}

void world_app::build_bottom_bar() {
  toast = text(FIRST_TOAST, 15);
  mobile_bottom = new toast_bar(toast, this);
  // A hint that needs another line makes the bar taller; the layers above follow.
  mobile_bottom->installEventFilter(this);
}

void world_app::build_notes_dialog() {
  notes_ = new notes_pages(*this);
  details = notes_->dialog();
}

void world_app::build_transition_cover() {
  transition_cover = new fade_cover(this);
  transition_cover->set_alpha(0.0);
  transition_cover->raise();
}

void world_app::apply_immersive_build() {
  hide_layers_for_headset();
  if (immersive_vr_feature) enter_activity(QStringLiteral("biology_lab"));
}

void world_app::hide_layers_for_headset() {
  for (QWidget* layer : std::initializer_list<QWidget*>{
           mobile_top, transport, crosshair, telemetry, sidebar, mobile_bottom, mobile_menu,
           mobile_back, touch_controls.data()}) {
    if (layer) layer->hide();
  }
  frame_rate_cap_ = 0;
  if (loop_) loop_->set_max_fps(0);
}

void world_app::show_headset_lost(const QString& message) {
  if (toast) toast->setText(message);
  if (mobile_bottom) mobile_bottom->show();
  layout_layers();
}

void world_app::enter_vr_mode() {
  launch_immersive_vr = true;
  if (view && !view->is_immersive_xr()) view->configure_immersive_xr();
  hide_layers_for_headset();
  if (activity != "biology_lab") enter_activity(QStringLiteral("biology_lab"));
}

void world_app::create_desktop_shortcuts() {
  shortcuts = new desktop_shortcuts(this);
  // The frame step drives it from now on.
  if (loop_) {
    shortcuts->set_own_timer(false);
    connect(loop_, &frame_loop::frame_step, shortcuts, &desktop_shortcuts::process);
  }
}

void world_app::connect_focus_loss() {
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s != Qt::ApplicationActive) focus_lost();
  });
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
    const QWidget* top = window();
    if (top && top->windowHandle() && focused != top->windowHandle()) focus_lost();
  });
}

// ---------------------------------------------------------------------------------------------
// Frame step

void world_app::process(double dt) {
  // 1. Touch controls.
  if (mobile_ui && touch_controls) update_touch_controls();
  // 2. An external studio runs itself.
  if (external_studio) return;
  if (activity == "hub") {
    update_hub_frame();
    return;
  }
  if (!host_) return;
  if (activity == "gears")
    host_->process_gear_lab(dt);
  else
    host_->process_intro(dt);
}

void world_app::update_hub_frame() {
  const bool walking = view && view->walk_mode;
  if (crosshair) crosshair->setVisible(!mobile_ui && walking && mouse_captured());
  if (walk_toggle && view) {
    const QString label =
        navigation_label(walking ? view->view_label() : QStringLiteral("Character camera"), "V");
    if (walk_toggle->text() != label) desktop_shortcuts::set_label(walk_toggle, label);
  }
}

bool world_app::mouse_captured() const {
  return view && view->explorer && view->explorer->is_captured();
}

void world_app::cycle_view() {
  if (view) view->cycle_view();
}

bool world_app::view_covered() const {
  for (const QObject* screen : {solar_build.data(), build_workshop.data()}) {
    const auto* w = qobject_cast<const QWidget*>(screen);
    if (w && w->isVisible()) return true;
  }
  return false;
}

void world_app::focus_lost() {
  if (view && view->explorer) view->explorer->capture(false);
  if (auto* layer = qobject_cast<touch_layer*>(touch_controls.data())) layer->focus_lost();
}

// ---------------------------------------------------------------------------------------------
// Touch layout

void world_app::build_touch_controls() {
  if (touch_controls) return;
  touch_controls = new touch_layer(*this);
}

void world_app::update_touch_controls() {
  if (auto* layer = qobject_cast<touch_layer*>(touch_controls.data()); layer && input)
    layer->update_controls(input->state());
}

void world_app::layout_mobile() {
  if (!mobile_ui || !started_) return;
  mobile_size_ = size();
  apply_touch_canvas();
  if (view) {
    view->set_shrink_factor(mobile_layout::stretch_factor(canvas_.size));
    if (auto* surface = qobject_cast<world_view_surface*>(surface_.data())) surface->sync_size();
  }
  layout_layers();
  if (toast) toast->setText(activity == "hub" ? mobile_layout::HUB_HINT : mobile_layout::STUDIO_HINT);
}

// ---------------------------------------------------------------------------------------------
// View signals

void world_app::on_hover_changed(const QString& prompt) {
  if (activity != "hub" || !toast) return;
  if (!mobile_ui) {
    // The toast is one line: a prompt's title lines are joined into it.
    QString line = prompt;
    line.replace(QLatin1Char('\n'), QStringLiteral(" · "));
    toast->setText(line);
    return;
  }
  toast->setText(view && view->walk_mode ? TOUCH_WALK_HINT : TOUCH_ORBIT_HINT);
}

void world_app::on_object_selected(const QString& title, const QString& explanation) {
  if (selection) selection->setText(title + "\n" + explanation);
}

// ---------------------------------------------------------------------------------------------
// Makers, lookups, forwarders

simulation_ptr world_app::model_for(const QString& id) const {
  for (const auto& [key, m] : models) {
    if (key == id) return m;
  }
  return nullptr;
}

QStringList world_app::model_ids() const {
  QStringList ids;
  for (const auto& entry : models) ids << entry.first;
  return ids;
}

void world_app::set_studio_host(studio_host* host) { host_ = host; }

void world_app::enter_activity(const QString& id) {
  if (host_) host_->enter_activity(id);
}

void world_app::return_to_saved_location() {
  if (host_) host_->return_to_saved_location();
}

void world_app::show_app_settings() {
  if (settings_pages_) settings_pages_->show_app_settings();
}

void world_app::show_account_settings() {
  if (account_pages_) account_pages_->show_account_settings();
}

void world_app::open_quorvane_page(const QString& path) {
  if (account_pages_) account_pages_->open_quorvane_page(path);
}

void world_app::exit_game() {
  if (settings_pages_) settings_pages_->exit_game();
}

void world_app::reset_game() {
  if (settings_pages_) game_reset::run(*this, settings_pages_->services);
}

void world_app::visit_museum() {
  if (auto* travel = ::world_navigation::of(*this)) travel->teleport_to(QStringLiteral("museum"));
}

void world_app::visit_campus() {
  if (auto* travel = ::world_navigation::of(*this)) travel->teleport_to(QStringLiteral("doors"));
}

void world_app::mobile_navigation(int id) {
  switch (id) {
    case 0: visit_museum(); break;
    case 1: visit_campus(); break;
    case 3: cycle_view(); break;
    case 4: show_app_settings(); break;
    case 5: show_account_settings(); break;
    case 6: open_areas(); break;
    case 7: open_map(); break;
    case 12:
      if (settings_pages_ && settings_pages_->services.open_task)
        settings_pages_->services.open_task();
      else
        show_toast(QStringLiteral("The task card is not available yet."));
      break;
    default: break;
  }
}

void world_app::show_vr_status() {
  auto* overlay = qobject_cast<::vr_status_overlay*>(vr_status_overlay.data());
  if (!overlay) {
    overlay = new ::vr_status_overlay(*this);
    vr_status_overlay = overlay;
    vr_status_message = overlay->message();
  }
  overlay->show_status(xr_mode_manager::shared());
}

void world_app::request_vr_mode() {
  if (settings_pages_) settings_pages_->request_vr_mode();
}

void world_app::show_character_settings() {
  if (character_settings) character_settings->show_character_settings();
}

void world_app::open_map() {
  if (auto* travel = ::world_navigation::of(*this)) travel->open_map();
}

void world_app::open_areas() {
  if (auto* travel = ::world_navigation::of(*this)) travel->open_areas();
}

void world_app::show_notes(const QString& value, bool use_bbcode, const QString& window_title) {
  if (notes_) notes_->show_notes(value, use_bbcode, window_title);
}

void world_app::show_guide() {
  if (notes_) notes_->show_guide();
}

void world_app::show_science() {
  if (notes_) notes_->show_science();
}

void world_app::show_scope() {
  if (notes_) notes_->show_scope();
}

void world_app::show_library() {
  if (library_) library_->show_library();
}

void world_app::show_toast(const QString& message) {
  // In the hub the view's hover prompts rewrite the toast line every frame (on the touch layout
  // as a fixed hint): its message hold keeps them back while this message is read.
  if (activity == QLatin1String("hub") && view) view->show_message(message);
  if (toast) toast->setText(message);
}

void world_app::set_frame_loop(frame_loop* loop) {
  if (!started_) loop_ = loop;
}

int world_app::text_size(int size) const {
  return std::max(size, mobile_ui ? MIN_TOUCH_TEXT_SIZE : MIN_TEXT_SIZE);
}

int world_app::button_height() const {
  return mobile_ui ? MIN_TOUCH_BUTTON_HEIGHT : MIN_BUTTON_HEIGHT;
}

QLabel* world_app::text(const QString& content, int size, QWidget* parent) const {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setText(content);
  QFont f = label->font();
  f.setPixelSize(text_size(size));
  label->setFont(f);
  return label;
}

QPushButton* world_app::button(const QString& label, std::function<void()> action,
                               QWidget* parent) const {
  // A label longer than the button is wide wraps onto more lines rather than being cut.
  auto* b = new wrapping_button(label, parent);
  QFont f = b->font();
  f.setPixelSize(text_size(MIN_TEXT_SIZE));
  b->setFont(f);
  b->setMinimumHeight(button_height());
  if (action)
    connect(b, &QPushButton::clicked, b, [action] { action(); });
  else
    b->setEnabled(false);
  return b;
}

void world_app::apply_size_conventions(QWidget* root) const {
  if (!root) return;
  auto raise_font = [this](QWidget* w) {
    QFont f = w->font();
    const int now = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    f.setPixelSize(text_size(now));
    w->setFont(f);
  };
  for (QLabel* label : root->findChildren<QLabel*>()) raise_font(label);
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
    raise_font(b);
    b->setMinimumHeight(std::max(b->minimumHeight(), button_height()));
  }
}

void world_app::make_menu_page(modal_dialog* dialog) const {
  QToolButton* close = dialog->show_close_control(packaged_icon(CLOSE_ICON_PATH));
  close->setMinimumSize(button_height(), button_height());
  menu_history::configure(dialog);
}

QString world_app::navigation_label(const QString& title, const QString& key) const {
  if (mobile_ui) return title;
  return QStringLiteral("%1 [%2]").arg(title, key);
}

// ---------------------------------------------------------------------------------------------
// Layout

bool world_app::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == transport || watched == mobile_bottom) && event->type() == QEvent::LayoutRequest) {
    static_cast<QWidget*>(watched)->layout()->activate();  // its content in place first
    layout_layers();
  }
  return QWidget::eventFilter(watched, event);
}

void world_app::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The first show repeats the size set before it: only a real change lays the touch layout
  // out again (and puts its hint back on the toast).
  if (mobile_ui && size() != mobile_size_)
    layout_mobile();
  else
    layout_layers();
}

void world_app::layout_layers() {
  if (!started_) return;
  const int w = width();
  const int h = height();
  if (surface_)
    surface_->setGeometry(rect());
  else if (view)
    view->set_control_size(size());
  if (transition_cover) transition_cover->setGeometry(rect());
  // An open external studio fills the window.
  if (external_studio) external_studio->setGeometry(rect());

  if (mobile_ui) {
    mobile_layout::place(*this);
    if (view && activity != "hub") view->set_clear_areas(clear_areas());
    return;
  }

  int header_bottom = EDGE;
  if (mobile_top && mobile_top->isVisibleTo(this)) {
    const int header_width = std::max(1, w - 2 * EDGE);
    const int header_height = mobile_top->height_for(header_width);
    mobile_top->setGeometry(EDGE, EDGE, header_width, header_height);
    header_bottom = EDGE + header_height;
  }
  const int below_header = header_bottom + HEADER_GAP;

  int bottom_top = h;
  if (mobile_bottom) {
    const int bar_height = mobile_bottom->height_for(w);
    mobile_bottom->setGeometry(0, h - bar_height, w, bar_height);
    bottom_top = h - bar_height;
  }
  const int side_width = std::min(SIDEBAR_WIDTH, std::max(160, w / 3));
  if (sidebar) {
    sidebar->setGeometry(w - EDGE - side_width, below_header, side_width,
                         std::max(60, bottom_top - EDGE - below_header));
  }
  if (transport) {
    const int row_width = std::max(1, w - side_width - 3 * EDGE);
    const int row_height = transport->layout()->heightForWidth(row_width);
    transport->setGeometry(EDGE, below_header, row_width, std::max(0, row_height));
  }
  if (telemetry) {
    // Above the bottom bar, below the transport row when it shows (else below the header).
    int top = below_header;
    if (transport && transport->isVisibleTo(this)) top = transport->geometry().bottom() + 1 + EDGE;
    const QRect area(EDGE, top, std::max(1, w - side_width - 3 * EDGE),
                     std::max(60, bottom_top - EDGE - top));
    telemetry->place(area, std::min(360, std::max(160, w / 3)), w / 2);
  }
  if (crosshair) {
    const int box = crosshair->sizeHint().height() + 8;
    crosshair->setGeometry(w / 2 - box / 2, h / 2 - box / 2, box, box);
  }
  // Only a studio frames its exhibit in them.
  if (view && activity != "hub") view->set_clear_areas(clear_areas());
}

QList<QRectF> world_app::clear_areas() const {
  // What each shown layer covers; the rows cover only as far as their buttons reach.
  QList<QRect> covered;
  for (QWidget* layer : std::initializer_list<QWidget*>{mobile_top, sidebar, telemetry, mobile_bottom,
                                                        mobile_menu, mobile_back}) {
    if (layer && layer->isVisibleTo(this)) covered << layer->geometry();
  }
  if (transport && transport->isVisibleTo(this))
    covered << transport->childrenRect().translated(transport->pos());
  // The touch controls lie on a layer over the whole window: what covers is its shown controls.
  if (touch_controls && touch_controls->isVisibleTo(this)) {
    for (QWidget* control : touch_controls->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (control->isVisibleTo(this)) covered << control->geometry().translated(touch_controls->pos());
  }
  QList<QRectF> areas;
  for (const QRect& r : free_area::largest(rect(), covered, 4)) areas << QRectF(r);
  return areas;
}

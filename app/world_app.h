#pragma once
// world_app: the application controller, root of the main scene "scenes/main".
//
// It owns everything the player sees apart from the start-up screen: the twelve studio models,
// the 3D world view, the 2D layers over it (header, transport row, crosshair, readout box, side
// panel, bottom bar, transition cover, touch menu) and the dialogs and service nodes. It has no
// signals of its own; it listens to its children's. Children reach it through their parent link
// and read and write the public members below.
//
// Life cycle:
//   auto* app = new world_app;            // members at their initial values, `mobile_ui` fixed
//   app->launch_immersive_vr = ...;       // set before start (the immersive start does this)
//   app->start();                         // the start sequence, once
//   // every frame: the frame loop's frame_step reaches process(dt)
//
// Start sequence (every node is a child of the controller or of one of its layers):
//   frame-rate cap (30 touch / 60 desktop), the twelve models, the touch canvas, the theme,
//   the world view from its scene with its six signals, the header bar, the release checker
//   "UpdateChecker", the spoken greeting "ProfessionalVoice", the Settings, Account and reset
//   dialogs, the View and
//   Account buttons and the Settings button, the touch menu and back button, the transport
//   row, the crosshair, the readout box, the side panel, the bottom bar with the toast, the
//   notes dialog, the character dialog, the chat dialog "VisitorDialog", the background
//   music "BackgroundMusic", the library, the greeting offers "ProfessionalGreetings", the travel
//   dialogs "WorldNavigation", the invention workshop "InventionWorkshop", the solar
//   playground, the 3D build screen, the guided missions "GuidedMissions" (with the Task
//   dialog), the transition cover, [touch controls], the hub,
//   the start notice, the immersive-build differences, the session record keeper
//   "SessionAutosave" (its restore runs at the end of the first frame), the desktop access
//   keys "DesktopShortcuts" and the focus-loss rule. The bracketed steps join the sequence at
//   their place when their subsystems exist (see `start()`); nothing stands in for them.
//
// Layout sizes follow the house conventions: text at least 16 px (18 on the touch layout),
// buttons at least 42 px high (72 on the touch layout); see text() and button().
#include <QLabel>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

#include "app/touch_canvas.h"
#include "engine/core/frame_loop.h"
#include "models/simulation.h"

class account_pages;
class character_settings;
class desktop_shortcuts;
class input_router;
class QIcon;

class header_bar;
class modal_dialog;
class notes_pages;
class settings_pages;
class studio_library;
class heading_label;
class navigation_menu;
class side_panel;
class studio_host;
class telemetry_box;
class toast_bar;
class fade_cover;
class world_view;
class QVBoxLayout;

class world_app : public QWidget {
  Q_OBJECT

 public:
  // The models in the order the session record stores them and the game reset walks them.
  static const QStringList MODEL_ORDER;

  static constexpr int TOUCH_FPS = 30;
  static constexpr int DESKTOP_FPS = 60;
  static constexpr int MIN_TEXT_SIZE = 16;
  static constexpr int MIN_TOUCH_TEXT_SIZE = 18;
  static constexpr int MIN_BUTTON_HEIGHT = 42;
  static constexpr int MIN_TOUCH_BUTTON_HEIGHT = 72;
  static constexpr int HEADER_GAP = 12;
  static constexpr int SIDEBAR_WIDTH = 380;
  static constexpr int CROSSHAIR_SIZE = 26;

  static const QString BRAND_LOGO_PATH;
  static const QString BRAND_TOOLTIP;
  static const QString VIEW_ICON_PATH;
  static const QString MENU_ICON_PATH;
  static const QString CLOSE_ICON_PATH;
  static const QString WORLD_SCENE;
  static const QString IMMERSIVE_WORLD_SCENE;
  static const QString FIRST_TOAST;
  static const QString TOUCH_WALK_HINT;
  static const QString TOUCH_ORBIT_HINT;
  static const QString NOTES_TITLE;

  explicit world_app(QWidget* parent = nullptr);
  ~world_app() override;

  // --- members read and written by the rest of the game -----------------------------------
  // Touch layout: the platform is a mobile one, a touch screen is present, or "--mobile-ui"
  // was given. Fixed at creation.
  const bool mobile_ui;
  world_view* view = nullptr;
  // The model of the current studio; kept while the hub or an external studio is shown.
  simulation_ptr model;
  // The twelve models, in MODEL_ORDER.
  QList<std::pair<QString, simulation_ptr>> models;
  QString activity = QStringLiteral("hub");
  QVariantMap progress;
  QLabel* toast = nullptr;
  QVariantMap return_location;
  int navigation_generation = 0;
  QPointer<QWidget> external_studio;
  QVariantList samples;
  QVariantMap studio_histories;
  QVariantMap studio_rates;
  double studio_time_scale = 1.0;
  double orbit_days_per_second = 8.0;
  QVariantList history;
  QVariantMap baseline;
  QVariantMap settings{{"light_theme", false}, {"time_scale", 0.5}};
  double sample_time = 0.0;

  // Controls of the current studio panel: set by the panel builders, dropped on every change
  // of activity.
  QVariantMap fields;
  QVariantMap field_text;
  QPointer<QLabel> readings;
  QPointer<QLabel> selection;
  QPointer<QWidget> mechanism;
  QPointer<QWidget> graph;
  QPointer<QWidget> metric_plot;
  QPointer<QAbstractButton> run_button;
  QPointer<QWidget> rate_slider;
  QPointer<QWidget> orbital_rate_control;
  QPointer<QWidget> circuit_topology_control;
  QVariantMap connection_controls;
  QPointer<QWidget> molecule_choice;
  QPointer<QWidget> circuit_comparison;
  QPointer<QWidget> solar_comparison;

  // The robot arm demo.
  QPointF robot_pose{25.0, 35.0};
  QPointF robot_target{45.0, 60.0};
  bool robot_target_animation = true;
  bool robot_demo_active = false;
  int robot_demo_index = 0;
  bool robot_demo_carrying = false;
  bool robot_demo_delivered = false;

  // XR panel and biology lab.
  QStringList xr_parameter_keys;
  int xr_parameter_index = 0;
  int biology_lesson_index = 0;
  bool biology_quiz_answered = false;

  // Set by the immersive start before start(): begin in XR, and why XR did not start.
  bool launch_immersive_vr = false;
  QString startup_mode_notice;
  // The build: the immersive (headset) build, and whether it has the "immersive_vr" feature.
  // Set before start() by the immersive start (immersive_startup) or a test; false otherwise.
  bool immersive_build = false;
  bool immersive_vr_feature = false;

  // Service children. Each is created at its step of the start sequence once its subsystem
  // exists; until then it stays null and every use of it is skipped.
  // The session record keeper (session_autosave::of gives it typed). The screens behind
  // visitor_dialog, build_workshop, solar_build, invention_workshop and the galaxy studio keep
  // their part of the record through session_participant.h.
  QPointer<QObject> session_autosave;
  QPointer<QObject> update_checker;
  QPointer<QObject> professional_voice;
  QPointer<QObject> visitor_dialog;
  QPointer<QObject> background_music;
  QPointer<QObject> professional_greetings;
  QPointer<QObject> world_navigation;
  QPointer<QObject> invention_workshop;
  QPointer<QObject> solar_build;
  QPointer<QObject> build_workshop;
  QPointer<QObject> guided_missions;

  // Dialogs (any of them open blocks greetings, mission cards and touch controls).
  QPointer<modal_dialog> details;
  QPointer<QWidget> library_dialog;
  QPointer<QWidget> character_dialog;
  // The "Your character" dialog's behaviour (draft, preview, save); `character_dialog` is its
  // dialog.
  QPointer<::character_settings> character_settings;
  QPointer<QWidget> settings_dialog;
  QPointer<QWidget> account_dialog;
  QPointer<QWidget> reset_game_dialog;
  navigation_menu* mobile_menu = nullptr;
  // The VR status overlay ("VRStatusOverlay", built on first use) and its message.
  QPointer<QWidget> vr_status_overlay;
  QPointer<QLabel> vr_status_message;

  // The 2D layers.
  heading_label* heading = nullptr;
  QWidget* panel = nullptr;  // the side panel's scrolling column
  side_panel* sidebar = nullptr;
  QWidget* readout_box = nullptr;  // the readout box's column
  telemetry_box* telemetry = nullptr;
  QWidget* transport = nullptr;
  QLabel* crosshair = nullptr;
  QPushButton* walk_toggle = nullptr;
  fade_cover* transition_cover = nullptr;
  header_bar* mobile_top = nullptr;
  toast_bar* mobile_bottom = nullptr;
  QPushButton* mobile_back = nullptr;
  // The touch controls (a touch_layer): the move pad and the action panel.
  QPointer<QWidget> touch_controls;
  desktop_shortcuts* shortcuts = nullptr;
  // Input routing: the early handler and the key map of unhandled keys, with the hooks through
  // which later services answer their keys (input_router::services).
  input_router* input = nullptr;

  // --- operations -------------------------------------------------------------------------
  // The start sequence; runs once (later calls do nothing).
  void start();
  bool is_started() const { return started_; }

  // The frame step, with the frame time in seconds.
  void process(double dt);

  // The model of an activity id, or null.
  simulation_ptr model_for(const QString& id) const;
  QStringList model_ids() const;

  // The studio host (activities, run loop, gear lab, lab and XR actions, account, settings,
  // chat). Not owned. The forwarders below do nothing while none is attached.
  void set_studio_host(studio_host* host);
  studio_host* host() const { return host_; }
  void enter_activity(const QString& id);
  void return_to_saved_location();
  // Opens the "Your character" dialog on the player's current character.
  void show_character_settings();

  // The switch to the headset at run time, after the XR mode manager's request_vr_mode()
  // succeeded (the Settings dialog's "Request VR mode" asks it, then calls this and shows the
  // VR status): the world view goes to XR (once per run), the 2D layers hide, the frame-rate
  // cap goes and the biology lab opens (unless it is open).
  void enter_vr_mode();

  // The Settings and Account dialogs and the game's own shell services (settings_pages,
  // account_pages, game_reset, vr_status_overlay).
  void show_app_settings();
  void show_account_settings();
  // Opens a page of the maker's site in the system browser, after the session is saved (see
  // account_pages::open_quorvane_page).
  void open_quorvane_page(const QString& path);
  // "Exit game": the session saved, then the program quits.
  void exit_game();
  // "Delete progress and reset" (game_reset).
  void reset_game();
  // Teleports to the museum entrance ("museum") and the campus doors ("doors"): the H, C and
  // Home keys, the XR hub panel and the touch menu.
  void visit_museum();
  void visit_campus();
  // The touch menu's entries by number: 0 museum, 1 campus, 3 character camera, 4 Settings,
  // 5 Account, 6 area views, 7 map, 12 the mission task card; other numbers do nothing.
  void mobile_navigation(int id);
  // The VR status overlay (built on first use), with what the XR mode manager says now.
  void show_vr_status();
  // Settings' "Request VR mode" (settings_pages::request_vr_mode).
  void request_vr_mode();

  // The travel dialogs (world_navigation): the map and the area views.
  void open_map();
  void open_areas();

  // The reading pages (notes_pages, studio_library): any text in the notes dialog (the game's
  // markup, or plain text when `use_bbcode` is false), the guide, the current studio's notes,
  // the scope roadmap, and the library.
  void show_notes(const QString& value, bool use_bbcode = true,
                  const QString& window_title = NOTES_TITLE);
  void show_guide();
  void show_science();
  void show_scope();
  void show_library();

  // A short message on the toast line, kept there for a few seconds against the hub's hover
  // prompts.
  void show_toast(const QString& message);

  // The frame loop whose cap the controller sets and whose frames reach process(); by default
  // the application's current loop (frame_loop::current()), fixed at start().
  void set_frame_loop(frame_loop* loop);
  frame_loop* loop() const { return loop_; }
  // The frame-rate cap asked for by the start sequence (0 = uncapped).
  int frame_rate_cap() const { return frame_rate_cap_; }

  // The touch layout's canvas for the current size (scale 1 on the desktop layout).
  touch_canvas canvas() const { return canvas_; }

  // Label and button makers of the controller's panels and dialogs: word-wrapping plain text,
  // font size at least 16 (18 on the touch layout); buttons at least 42 px high (72 on the
  // touch layout) whose labels wrap when the button is narrower than they are.
  QLabel* text(const QString& content, int size = MIN_TEXT_SIZE, QWidget* parent = nullptr) const;
  QPushButton* button(const QString& label, std::function<void()> action,
                      QWidget* parent = nullptr) const;
  int text_size(int size) const;
  int button_height() const;
  // Raises every label and button under `root` to those minimum sizes (for dialogs with
  // widgets of their own, such as an in-window dialog's title and OK button).
  void apply_size_conventions(QWidget* root) const;
  // A dialog of the menus (Settings, Account, the library, ...): its close control at button
  // height, and the "Back" chain of menu_history.
  void make_menu_page(modal_dialog* dialog) const;
  // A navigation label: the title alone on the touch layout, else "%s [%s]" with the key.
  QString navigation_label(const QString& title, const QString& key) const;

  // Handlers of the world view's `hover_changed` and `object_selected`. The hover prompt reaches
  // the toast only in the hub: as it is on the desktop layout, as a fixed touch hint (walking or
  // orbiting) on the touch layout.
  void on_hover_changed(const QString& prompt);
  void on_object_selected(const QString& title, const QString& explanation);

  // The window lost focus: the player's mouse is released.
  void focus_lost();

  // A full-window screen (the solar playground, the 3D build screen) is shown over the world
  // view; the view's surface is not drawn meanwhile.
  bool view_covered() const;

  // Lays the 2D layers out for the current size (also run on every resize), and tells the world
  // view which parts of it they leave clear.
  void layout_layers();
  // The largest rectangles of the window that no shown layer covers.
  QList<QRectF> clear_areas() const;

  // Touch layout (see mobile_layout and touch_layer): the touch controls, built once at start
  // outside the immersive build; their per-frame update; and the layout of the whole touch
  // layout (canvas, the view's stretch factor, layers, hint), run on start, on every resize and
  // on every change of activity.
  void build_touch_controls();
  void update_touch_controls();
  void layout_mobile();

  // A packaged image as an icon (null when it is missing).
  static QIcon packaged_icon(const QString& path);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void create_models();
  void apply_touch_canvas();
  void create_view(const QString& scene);
  void connect_view_signals();
  void build_header();
  void add_header_view_buttons();
  void build_mobile_navigation();
  void build_transport();
  void build_crosshair();
  void build_readout_box();
  void build_side_panel();
  void build_bottom_bar();
  void build_notes_dialog();
  void build_transition_cover();
  void apply_immersive_build();
  void hide_layers_for_headset();
  void show_headset_lost(const QString& message);
  void create_desktop_shortcuts();
  void connect_focus_loss();

  void update_hub_frame();
  bool mouse_captured() const;
  void cycle_view();

  static bool detect_touch_layout();

  studio_host* host_ = nullptr;
  notes_pages* notes_ = nullptr;
  settings_pages* settings_pages_ = nullptr;
  account_pages* account_pages_ = nullptr;
  studio_library* library_ = nullptr;
  QPointer<frame_loop> loop_;
  QPointer<QWidget> surface_;
  touch_canvas canvas_;
  QSize mobile_size_;  // the size the touch layout was last laid out for
  int frame_rate_cap_ = DESKTOP_FPS;
  bool started_ = false;
};

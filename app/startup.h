#pragma once
// startup: the first screen of the desktop and mobile builds, a layer above everything in the
// game window.
//
// At once it asks the background loader for the main scene (GAME) and plays the intro trailer
// over the load. A new player then picks a character (gender, name, profession, or a portrait
// card of the gallery) and presses "Save & play"; a returning player (a character file with a
// valid variant) goes straight on. Once the scene is loaded the screen builds it, makes it the
// window's current scene, waits one frame (the game's session restore runs in it), hands the
// chosen character to the player, writes it into the session record, saves, fades out and
// frees itself.
//
//   opening (trailer) -> picker (new player, or a returning player whose loading cannot start)
//                     -> loading -> assembling -> fade -> freed
// A failure while loading or assembling returns to the picker, whose button then reads the
// failure ("Loading failed. Select Continue to retry.") and retries when pressed.
//
// The trailer: at most INTRO_SECONDS, ended early by its own end, by the skip button, or by a
// pressed, non-repeated Escape, Space or Enter that nothing else took; the bar shows its
// progress. The loader is not polled while the trailer plays, so a load that finishes during
// it is picked up afterwards. A returning player whose session record says an outside page is
// pending (the game was left for the system browser) never sees the trailer.
//
// Loading is real background work (background_loader decodes the scene's files on a worker
// thread); the scene itself is built here on the main thread, over several frames
// (finish_loading), with the bar stepping 20, 45, 65, 85 and 100. The bar never moves back.
//
// Everything the screen needs of its surroundings comes through `services`, so tests give it a
// fake loader and a stand-in window.
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>

#include "engine/core/frame_sequence.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QBoxLayout;
class QVBoxLayout;
class character_gallery;
class frame_loop;
class resource_loader;
class startup_opening;
class world_app;

class startup : public QWidget {
  Q_OBJECT

 public:
  static const QString GAME;  // "scenes/main"
  static constexpr double INTRO_SECONDS = 22.0;
  static const QString LOGO_PATH;
  static const QString POSTER_PATH;
  static const QString TRAILER_PATH;
  static const QString START_REFUSED;  // "Could not start loading. Please try again."
  static const QString LOAD_FAILED;    // "Loading failed. Select Continue to retry."
  static const QString NAME_NEEDED;    // "Enter your name before saving."
  static const QString GENDER_NEEDED;  // "Choose Male or Female to continue."
  static constexpr int NAME_MAX_LENGTH = 24;
  static constexpr int CANVAS_LONG = 960;
  static constexpr int CANVAS_SHORT = 540;

  struct services {
    // The background loader (by default the game's own).
    resource_loader* loader = nullptr;
    // Adds the built main scene under the window's root and makes it the current scene;
    // returns its controller, or null when the object is not one (the screen then frees it and
    // reports the failure).
    std::function<world_app*(QObject* scene)> make_current;
    // The on-screen keyboard's height in window pixels (0 when hidden; by default the input
    // method's keyboard rectangle).
    std::function<int()> keyboard_height;
    // The frame loop that drives the screen (by default frame_loop::current()).
    frame_loop* loop = nullptr;
    // The character file (by default player_character.cfg in the data folder) and the session
    // record whose outside-page mark skips the trailer (by default the keeper's file).
    QString character_preferences_path;
    QString session_path;
    // The packaged trailer and poster (empty: the defaults above, looked up in the packaged
    // resources).
    QString trailer_file;
    QString poster_file;
    // From the command line, unless set: "--test-mode" and the touch layout.
    int test_mode = -1;
    int mobile_mode = -1;
  };

  explicit startup(services s, QWidget* parent = nullptr);
  ~startup() override;

  // --- the selection and the screen's state ------------------------------------------------
  QString selected_character;  // "male", "female", or "" until chosen
  QString selected_profession = QStringLiteral("doctor");
  QString selected_name = QStringLiteral("Alex");
  int selected_appearance = 0;
  bool returning_player = false;
  bool loading_requested = false;
  bool assembling = false;
  bool opening_active = true;
  double clock = 0.0;
  double intro_elapsed = 0.0;
  int keyboard_height = 0;
  bool mobile_mode = false;
  QString character_preferences_path;

  // --- operations ------------------------------------------------------------------------
  // On start, once: sizes the mobile canvas, builds the screen, reads the saved character
  // (not under "--test-mode"), starts the trailer, requests the main scene and (not under
  // "--test-mode") queues resume_external_session.
  void start();
  // The frame step.
  void process(double dt);

  bool resume_external_session(const QString& save_path = QString());
  void restore_character_choice(const QString& path);
  // The saved variant, or "" when the file cannot be read or its variant is neither "male"
  // nor "female".
  static QString saved_character(const QString& path);
  void choose_character(const QString& variant);
  void update_character_preview();
  void begin_loading();
  void loading_failed(const QString& message);
  void finish_opening();
  void skip_introduction();
  void finish_loading();
  // Moves the bar to `target` over `seconds` as a step of the loading sequence; a target not
  // above the bar's value is skipped.
  void animate_loading_progress(double target, double seconds);
  void layout_character_picker();
  void layout_opening();
  void layout_virtual_keyboard(int height);
  void show_name_above_keyboard();
  void size_mobile_canvas();
  QLabel* label_in(QWidget* parent, const QString& text, int font_size = 18);

  // The bar's value, 0..100.
  double progress() const { return progress_; }
  void set_progress(double value);
  // The size the layout rules read: the canvas (less what the on-screen keyboard takes) on
  // the touch layout, the screen's own size elsewhere.
  QSize screen_size() const;

  // --- parts ---------------------------------------------------------------------------------
  QWidget* root = nullptr;
  QWidget* brand_row = nullptr;
  QWidget* picker = nullptr;
  QBoxLayout* picker_box = nullptr;
  character_gallery* gallery = nullptr;
  QScrollArea* controls_scroll = nullptr;
  QPushButton* male_button = nullptr;
  QPushButton* female_button = nullptr;
  QButtonGroup* gender_group = nullptr;
  QLineEdit* name_field = nullptr;
  QComboBox* profession_choice = nullptr;
  QLabel* profession_about = nullptr;
  QLabel* picker_hint = nullptr;
  QPushButton* save_button = nullptr;
  QWidget* loading_panel = nullptr;
  QLabel* spinner = nullptr;
  QLabel* status = nullptr;
  QProgressBar* bar = nullptr;
  QLabel* loading_note = nullptr;
  startup_opening* opening = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void build_screen();
  void build_picker(QVBoxLayout* column);
  void build_loading_panel(QVBoxLayout* column);
  void build_opening();
  void select_profession(int index);
  void hand_character_to_game();
  void request_scene();
  void poll_loader(double dt);
  void apply_canvas_scale();
  void place_layers();
  void free_screen();

  services services_;
  resource_loader* loader_ = nullptr;
  QPointer<frame_loop> loop_;
  bool test_mode_ = false;
  bool started_ = false;
  bool opening_finished_ = false;
  bool finished_ = false;
  double progress_ = 0.0;
  double canvas_scale_ = 1.0;
  QSize canvas_;
  int bottom_raise_ = 0;  // canvas units the keyboard takes from the bottom
  frame_sequence sequence_;
  QPointer<world_app> game_;
  QPointer<QObject> pending_scene_;
  QPixmap fade_picture_;  // the screen as it was when the fade began
  double fade_opacity_ = 1.0;
  QVBoxLayout* loading_column_ = nullptr;
};

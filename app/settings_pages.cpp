/*
 * Builds the Settings dialog and the reset confirmation once, in the constructor, and reuses them
 * each time they are shown. A Settings button either opens a dialog through menu_history, which
 * brings the player back, or hides Settings and opens a plain widget that add_settings_back fits
 * with its own Back button. Screens and hooks that come from elsewhere are looked up when a button
 * is clicked, not when it is built. Before each showing, refresh copies the voice state into the
 * controls and runs the availability tests again.
 */
#include "app/settings_pages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "app/account_pages.h"
#include "app/background_music.h"
#include "app/input_router.h"
#include "app/menu_history.h"
#include "app/panel_kit.h"
#include "app/release_info.h"
#include "app/session_autosave.h"
#include "app/ui_dialog_access.h"
#include "app/ui_frame_access.h"
#include "app/update_service.h"
#include "app/vr_status_overlay.h"
#include "app/world_app.h"
#include "app/xr_mode_manager.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/scroll_column.h"
#include "engine/ui/toggle_switch.h"
#include "inventions/screen_kit.h"
#include "inventions/solar_build_playground.h"

const QString settings_pages::TITLE = QStringLiteral("Settings");
const QString settings_pages::RESET_TITLE = QStringLiteral("Warning: delete game progress?");
const QString settings_pages::RESET_TEXT = QStringLiteral(
    "WARNING: This action permanently deletes all current game progress and experiment "
    "settings, and resets your position to the museum entrance. This cannot be undone.\n\n"
    "Your character, manually saved experiments, inventions and Science Journal, Quorvane "
    "account and AI credits are NOT deleted.\n\n"
    "Select Cancel to keep your progress, or Delete progress and reset to continue.");
const QString settings_pages::RESET_CONFIRM = QStringLiteral("Delete progress and reset");
const QString settings_pages::VOICE_NOTE = QStringLiteral(
    "Uses installed English speech voices. No AI credits are used. If no voice is installed, "
    "greetings remain on screen.");
const QString settings_pages::MODE_NOTE = QStringLiteral(
    "Desktop or mobile mode is detected automatically. VR requires the VR build and an active "
    "OpenXR runtime.");
const QString settings_pages::BACK_NAME = QStringLiteral("PreviousMenuBack");
// add_buttons picks these labels by index, so the order here decides which action a label gets;
// moving an entry means moving its add call too. The label is also the key that button() searches
// by.
const QStringList settings_pages::BUTTONS = {
    "Guide [G]",           "Account",
    "Free experiments / Invention workshop",
    "Science Knowledge Journal",
    "Failed missions / retry",
    "Background music",    "About & licenses",
    "Request VR mode",     "VR status / recheck",
    "Check for updates",   "Reset game…",
    "Exit game"};

namespace {

constexpr int WIDTH = 460, HEIGHT = 620;
constexpr int MIN_WIDTH = 400, MIN_HEIGHT = 260;
constexpr int RESET_WIDTH = 460, RESET_HEIGHT = 300;
constexpr int WINDOW_GAP = 32;

// Takes the wanted size, or the window less the 32 px gap where that is smaller. A window of 420 x
// 500 turns 460 x 620 into 388 x 468. The lower bound of 1 keeps a tiny window from giving a zero
// or negative size.
QSize fitted(const QSize& area, int w, int h) {
  return {std::max(1, std::min(w, area.width() - WINDOW_GAP)),
          std::max(1, std::min(h, area.height() - WINDOW_GAP))};
}

// Hides `follower` whenever `page` hides (a settings Back button of a page that is not a
// dialog: shown only while the page was opened from Settings).
class hide_follower : public QObject {
 public:
  // The button being hidden owns this object, so the filter goes when the button goes, and Qt then
  // stops calling it for the page.
  hide_follower(QWidget* page, QWidget* follower) : QObject(follower), follower_(follower) {
    page->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && follower_) follower_->hide();
    // The event is watched, not consumed: the base class returns false, so the page still handles
    // its own hiding.
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* follower_;
};

}  // namespace

// Parenting to the controller is what lets of() find this object. The two dialogs are handed to
// the controller after both build steps, since the members are null until then.
settings_pages::settings_pages(world_app& app) : QObject(&app), app_(app) {
  setObjectName("SettingsPages");
  quit = [] { QCoreApplication::quit(); };
  build_settings();
  build_reset_confirmation();
  app_.settings_dialog = dialog_;
  app_.reset_game_dialog = reset_;
}

settings_pages* settings_pages::of(const world_app& app) {
  // Looks at direct children only, which spares a search through the whole widget tree; null when
  // the controller has no settings_pages.
  return app.findChild<settings_pages*>(QString(), Qt::FindDirectChildrenOnly);
}

QAbstractButton* settings_pages::button(const QString& label) const {
  // Compares the stored settings_label property, not the visible text, because the text can differ
  // from the label, as Guide's does on the touch layout.
  for (QAbstractButton* b : dialog_->findChildren<QAbstractButton*>())
    if (b->property("settings_label").toString() == label) return b;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building

void settings_pages::build_settings() {
  dialog_ = new modal_dialog(&app_, TITLE);
  dialog_->setObjectName("SettingsDialog");
  dialog_->setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
  app_.make_menu_page(dialog_);

  auto* scroll = new scroll_column(12, dialog_->content());
  scroll->setObjectName("SettingsScroll");
  scroll->setMinimumSize(280, 220);
  scroll->column_layout()->setContentsMargins(0, 0, 8, 0);
  dialog_->content_layout()->addWidget(scroll);
  QWidget* column = scroll->column();
  QVBoxLayout* layout = scroll->column_layout();
  auto line = [&](const QString& text, int size) {
    QLabel* label = app_.text(text, size, column);
    layout->addWidget(label);
    return label;
  };

  QLabel* heading = line(QStringLiteral("Application"), 20);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);

  voice_switch_ = new toggle_switch(QStringLiteral("Spoken professional greetings"), column);
  voice_switch_->setObjectName("GreetingVoice");
  QFont switch_font = voice_switch_->font();
  switch_font.setPixelSize(app_.text_size(world_app::MIN_TEXT_SIZE));
  voice_switch_->setFont(switch_font);
  // The constructor leaves services for others to fill in, so the hook is tested at each toggle
  // and not once at connection time.
  connect(voice_switch_, &QCheckBox::toggled, this, [this](bool on) {
    if (services.set_voice_enabled) services.set_voice_enabled(on);
  });
  layout->addWidget(voice_switch_);

  line(QStringLiteral("Greeting voice volume"), 15);
  voice_volume_ = new QSlider(Qt::Horizontal, column);
  voice_volume_->setObjectName("GreetingVolume");
  voice_volume_->setAccessibleName(QStringLiteral("Greeting voice volume"));
  voice_volume_->setRange(0, 100);
  voice_volume_->setSingleStep(1);
  voice_volume_->setPageStep(10);
  voice_volume_->setMinimumSize(240, 40);
  connect(voice_volume_, &QSlider::valueChanged, this, [this](int volume) {
    if (services.set_voice_volume) services.set_voice_volume(volume);
  });
  layout->addWidget(voice_volume_);
  line(VOICE_NOTE, 14);

  // Read once while building; refresh does not touch this line. Without a manager it says
  // "Desktop".
  const xr_mode_manager* modes = xr_mode_manager::shared();
  line(QStringLiteral("Current mode: ") + (modes ? modes->mode_name() : QStringLiteral("Desktop")), 16)
      ->setObjectName("CurrentMode");
  line(MODE_NOTE, 14);

  add_buttons(column);
  layout->addStretch(1);
  app_.apply_size_conventions(dialog_);
}

// The column must already have a QVBoxLayout. Each add call ties a label to an action and, where
// the screen may be absent, to a test that needs_ keeps for refresh to run.
void settings_pages::add_buttons(QWidget* column) {
  QVBoxLayout* layout = qobject_cast<QVBoxLayout*>(column->layout());
  auto add = [&](const QString& label, std::function<void()> action,
                 std::function<bool()> available = {}) {
    // "Guide [G]" advertises its key on the desktop only, like the header's buttons.
    const QString shown = label == BUTTONS[0] ? app_.navigation_label("Guide", "G") : label;
    QPushButton* b = app_.button(panel_kit::literal(shown), std::move(action), column);
    // Keeps the unaltered label for button(), as the shown text may have been changed on the way.
    b->setProperty("settings_label", label);
    layout->addWidget(b);
    needs_.add(b, std::move(available));
  };
  // These names refer to the controller and to the services member themselves, not to copies. The
  // tests that capture them therefore stay valid after this function returns and see hooks that
  // are installed later.
  world_app& app = app_;
  settings_services& hooks = services;

  add(BUTTONS[0], [this] { menu_history::open(dialog_, app_.details, [this] { app_.show_guide(); }); });
  add(BUTTONS[1], [this] {
    menu_history::open(dialog_, app_.account_dialog, [this] { app_.show_account_settings(); });
  });
  add(
      BUTTONS[2],
      [this] {
        auto* playground = qobject_cast<solar_build_playground*>(app_.solar_build.data());
        // Looked up again on the click, since the state may have changed after the last refresh.
        // Returning before hide_settings leaves Settings open when there is nothing to show in its
        // place.
        if (!playground) return;
        hide_settings();
        playground->open();
        add_settings_back(playground, playground->toolbar, [playground] { playground->close(); });
      },
      [&app] { return qobject_cast<solar_build_playground*>(app.solar_build.data()) != nullptr; });
  add(
      BUTTONS[3],
      [this] {
        menu_history::open(dialog_, qobject_cast<QWidget*>(app_.invention_workshop.data()),
                           services.show_journal);
      },
      [&app, &hooks] { return hooks.show_journal && qobject_cast<QWidget*>(app.invention_workshop.data()); });
  add(
      BUTTONS[4],
      [this] {
        menu_history::open(dialog_, services.missions_panel(), services.show_failed_missions);
      },
      [&hooks] { return hooks.missions_panel && hooks.show_failed_missions && hooks.missions_panel(); });
  // The first operand checks that the hook is set, which must come before the last one calls it to
  // ask whether there is a panel.
  add(
      BUTTONS[5],
      [this] {
        auto* music = qobject_cast<background_music*>(app_.background_music.data());
        if (!music) return;
        menu_history::open(dialog_, music->panel, [music] { music->show_panel(); });
      },
      [&app] {
        auto* music = qobject_cast<background_music*>(app.background_music.data());
        return music && music->panel;
      });
  // Shares app_.details with the Guide button; just the function that fills it differs.
  add(BUTTONS[6], [this] {
    menu_history::open(dialog_, app_.details, [this] {
      app_.show_notes(release_info::notice_text(), false, QStringLiteral("About Vantorel"));
    });
  });
  add(BUTTONS[7], [this] {
    request_vr_mode();
    // request_vr_mode has already hidden Settings and asked for the status, so all that is left is
    // to give the overlay its way back.
    if (vr_status_overlay* o = overlay()) add_settings_back(o, o->actions(), [o] { o->hide(); });
  });
  add(BUTTONS[8], [this] {
    hide_settings();
    app_.show_vr_status();
    if (vr_status_overlay* o = overlay()) add_settings_back(o, o->actions(), [o] { o->hide(); });
  });
  add(
      BUTTONS[9],
      [this] {
        auto* checker = qobject_cast<update_service*>(app_.update_checker.data());
        if (!checker) return;
        hide_settings();
        checker->check(true);
        // The panel is read after check has run. If it has no "UpdateActions" row, findChild gives
        // null and add_settings_back does nothing.
        if (checker->panel)
          add_settings_back(checker->panel, checker->panel->findChild<QWidget*>("UpdateActions"),
                            [checker] { checker->close_updates(); });
      },
      [&app] { return qobject_cast<update_service*>(app.update_checker.data()) != nullptr; });
  add(BUTTONS[10], [this] { show_reset_confirmation(); });
  add(BUTTONS[11], [this] { exit_game(); });
}

// The signals are connected here, once, and not on each showing: a second connection would run the
// game reset twice for one confirmation.
void settings_pages::build_reset_confirmation() {
  reset_ = new confirmation_dialog(&app_, RESET_TITLE);
  reset_->setObjectName("ResetGameDialog");
  reset_->set_text(RESET_TEXT);
  reset_->ok_button()->setText(RESET_CONFIRM);
  connect(reset_, &modal_dialog::confirmed, this, [this] { app_.reset_game(); });
  // Cancel (or Escape) goes back to Settings once the closing event is over.
  connect(reset_, &modal_dialog::cancelled, this,
          [this] { ui_frame_access::defer(this, [this] { show_app_settings(); }); });
  app_.apply_size_conventions(reset_);
}

// ---------------------------------------------------------------------------------------------
// Showing

void settings_pages::show_app_settings() {
  screen_kit::release_player(app_);
  const QSize box = fitted(app_.size(), WIDTH, HEIGHT);
  // A widget's minimum size overrides a smaller requested size, so the minimum has to shrink with
  // the window. In a window 380 px wide the box is 348 wide, and a fixed minimum of 400 would push
  // the dialog past the edges. Starting from the constants each time lets the minimum return to
  // 400 once the window has room again.
  dialog_->setMinimumSize(std::min(MIN_WIDTH, box.width()), std::min(MIN_HEIGHT, box.height()));
  refresh();
  dialog_->popup_centered(box);
}

void settings_pages::refresh() {
  // The four hooks count as one unit: if one is missing, both controls are disabled and show off
  // and 0.
  const bool voice = services.voice_enabled && services.voice_volume && services.set_voice_enabled &&
                     services.set_voice_volume;
  {
    // setChecked and setValue would otherwise emit the signals that write to the voice hooks.
    // Showing the state would then change it: a stored volume of 130, shown as 100, would be
    // written back as 100, and the 0 shown for an incomplete set of hooks could reach a volume
    // hook that is present.
    const QSignalBlocker quiet_switch(voice_switch_), quiet_slider(voice_volume_);
    voice_switch_->setChecked(voice && services.voice_enabled());
    voice_volume_->setValue(voice ? std::clamp(services.voice_volume(), 0, 100) : 0);
  }
  voice_switch_->setEnabled(voice);
  voice_volume_->setEnabled(voice);
  const QString why = voice ? QString() : QStringLiteral("Spoken greetings come with the professionals' chat.");
  voice_switch_->setToolTip(why);
  voice_volume_->setToolTip(why);
  // Runs the availability tests again, so a screen created since the last showing gets its button
  // enabled.
  needs_.refresh();
}

void settings_pages::hide_settings() { dialog_->hide_dialog(); }

void settings_pages::show_reset_confirmation() {
  hide_settings();
  // 460 x 300 as a rule; but the warning is never cut: the dialog grows as wide as its two
  // buttons need side by side (with the access-key hints the desktop adds to them) and as tall
  // as its text needs, as far as the window allows.
  const QSize room = fitted(app_.size(), 100000, 100000);
  QSize box = fitted(app_.size(), RESET_WIDTH, RESET_HEIGHT);
  if (!app_.mobile_ui) {
    // The hint's width is measured in the OK button's font and counted twice, once per button.
    // With a minimum width of 470 and hints of 110 the dialog becomes 580 wide, provided the
    // window has that much room.
    const int hints = 2 * reset_->ok_button()->fontMetrics().horizontalAdvance(QStringLiteral(" [Alt+W]"));
    box.setWidth(std::min(room.width(), std::max(box.width(), reset_->minimumSizeHint().width() + hints)));
  }
  ui_dialog_access::popup_fitted(reset_, box, room);
}

vr_status_overlay* settings_pages::overlay() const {
  // Null while there is no overlay of this type, which is why callers test the result before using
  // it.
  return qobject_cast<vr_status_overlay*>(app_.vr_status_overlay.data());
}

void settings_pages::request_vr_mode() {
  hide_settings();
  xr_mode_manager* modes = xr_mode_manager::shared();
  // A refused request leaves the game as it is; the status says why.
  if (modes && modes->request_vr_mode()) app_.enter_vr_mode();
  app_.show_vr_status();
}

void settings_pages::exit_game() {
  // Saving has to come before quit, which starts the shutdown. Without an autosave keeper the
  // program quits without writing a record.
  if (session_autosave* keeper = session_autosave::of(app_)) keeper->save_session();
  if (quit) quit();
}

void settings_pages::add_settings_back(QWidget* page, QWidget* actions,
                                       std::function<void()> close_page) {
  // A page without an action row gets no Back button, and callers rely on this check instead of
  // testing the row themselves.
  if (!page || !actions) return;
  // The button is found by name among the row's own children, so repeated openings reuse one
  // button. It keeps the close_page of the call that created it and later arguments are ignored,
  // so a page must be closed the same way from each caller. Both VR entries share the overlay's
  // button like this.
  auto* back = actions->findChild<QPushButton*>(BACK_NAME, Qt::FindDirectChildrenOnly);
  if (!back) {
    back = app_.button(
        QStringLiteral("Back"),
        [this, close_page] {
          // The page closes first; its hiding also hides this button through hide_follower, and
          // then Settings appears.
          if (close_page) close_page();
          show_app_settings();
        },
        actions);
    back->setObjectName(BACK_NAME);
    // Before the row's last control (its close button), where a row of boxes has one.
    if (auto* box = qobject_cast<QBoxLayout*>(actions->layout()); box && box->count() > 0)
      box->insertWidget(box->count() - 1, back);
    else if (actions->layout())
      actions->layout()->addWidget(back);
    // Not a leak: the object becomes a child of back. It is made together with the button, so the
    // page gets one filter however often it opens.
    new hide_follower(page, back);
  }
  // Needed on reuse as well, because the last hiding of the page hid the button. A page opened
  // from somewhere else doesn't pass through here, so its Back stays hidden.
  back->show();
}

// ---------------------------------------------------------------------------------------------
// Input routing

void settings_pages::join_input_routing() {
  input_router* input = app_.input;
  if (!input) return;
  // The hooks capture the controller and not this object, so they don't depend on settings_pages
  // staying alive.
  world_app* app = &app_;
  input->services.visit_museum = [app] { app->visit_museum(); };
  input->services.visit_campus = [app] { app->visit_campus(); };
  input->services.show_vr_status = [app] { app->show_vr_status(); };
  // The overlay may not exist, so the pointer is tested before its visibility; no overlay counts
  // as not visible.
  input->services.vr_status_visible = [app] {
    return app->vr_status_overlay && app->vr_status_overlay->isVisible();
  };
  input->services.hide_vr_status = [app] {
    if (app->vr_status_overlay) app->vr_status_overlay->hide();
  };
}

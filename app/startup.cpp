/*
 * Runs the screen shown before the game: it plays the trailer while the main scene loads behind
 * it, lets the player choose a character, then assembles the game and fades out over it. start()
 * builds the widgets, opens the trailer and requests the scene; from then on process() moves
 * everything forward once a frame. The end of the opening leads to the picker, or for a returning
 * player straight to begin_loading(). Once the loader reports the scene loaded, finish_loading()
 * queues the remaining steps on sequence_. The flags opening_active, loading_requested and
 * assembling decide which stage may act, and loading_failed() resets the last two and returns to
 * the picker.
 */
#include "app/startup.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/character_record.h"
#include "app/session_autosave.h"
#include "app/startup_opening.h"
#include "app/touch_canvas.h"
#include "app/ui_theme.h"
#include "app/world_app.h"
#include "engine/core/background_loader.h"
#include "engine/core/config_file.h"
#include "engine/core/frame_loop.h"
#include "engine/core/launch_options.h"
#include "engine/core/packaged_resources.h"
#include "engine/core/scene_registry.h"
#include "engine/media/video_player.h"
#include "engine/ui/touch_layout.h"
#include "world/character_gallery.h"
#include "world/character_identities.h"
#include "world/character_profile.h"
#include "world/player_body.h"
#include "world/world_view.h"

// The loader is asked, polled and emptied by this one path, so request, poll and take must all use
// the same string.
const QString startup::GAME = QStringLiteral("scenes/main");
const QString startup::LOGO_PATH = QStringLiteral("assets/branding/logo-icon-128.png");
const QString startup::POSTER_PATH = QStringLiteral("assets/intro/trailer-poster.png");
const QString startup::TRAILER_PATH = QStringLiteral("assets/intro/vantorel-trailer.ogv");
// The two loading messages end up as the caption of the save button (see loading_failed), so they
// have to stay short.
const QString startup::START_REFUSED = QStringLiteral("Could not start loading. Please try again.");
const QString startup::LOAD_FAILED = QStringLiteral("Loading failed. Select Continue to retry.");
const QString startup::NAME_NEEDED = QStringLiteral("Enter your name before saving.");
const QString startup::GENDER_NEEDED = QStringLiteral("Choose Male or Female to continue.");

namespace {

constexpr int BACKGROUND = 0x071524;
constexpr int MARGIN = 16;
// How long the game's first frames may take before the hand-over stops waiting for its
// session restore (in frames).
constexpr int RESTORE_WAIT_FRAMES = 30;
// process() picks a glyph with an index modulo 4, so the count here and that divisor must change
// together.
const char* const SPINNER_FRAMES[] = {"◐", "◓", "◑", "◒"};
const char* const FONT_MARK = "startup_font";

// Sets a font size and also remembers it, unscaled, as a property on the widget.
// apply_canvas_scale() starts from the remembered number each time, so repeated resizes don't
// multiply one scale onto another. The size set here is itself unscaled: after a change,
// apply_canvas_scale() has to run again on the touch layout.
void set_font_size(QWidget* w, int size) {
  w->setProperty(FONT_MARK, size);
  QFont f = w->font();
  f.setPixelSize(size);
  w->setFont(f);
}

QString bar_style() {
  // The theme colours are cut to their lower 24 bits and padded to six digits. Without the padding
  // a colour such as 0x071524 would print as "71524", which a style sheet doesn't read as the same
  // colour.
  return QStringLiteral(
             "QProgressBar { background-color: #%1; border: 1px solid #%2; border-radius: 8px;"
             " color: #%3; text-align: center; }"
             " QProgressBar::chunk { background-color: #%4; border-radius: 7px; }")
      .arg(QString::number(ui_theme::INK & 0xffffff, 16).rightJustified(6, '0'),
           QString::number(ui_theme::EDGE & 0xffffff, 16).rightJustified(6, '0'),
           QString::number(ui_theme::PAPER & 0xffffff, 16).rightJustified(6, '0'),
           QStringLiteral("2b8fa3"));
}

}  // namespace

// Settles where each service comes from but builds no widgets; those wait for start(). For
// test_mode and mobile_mode a negative value means "find out", while 0 or more forces the answer
// off or on.
startup::startup(services s, QWidget* parent) : QWidget(parent), services_(std::move(s)) {
  setObjectName(QStringLiteral("Startup"));
  setFocusPolicy(Qt::StrongFocus);
  loader_ = services_.loader ? services_.loader : &background_loader::instance();
  loop_ = services_.loop ? services_.loop : frame_loop::current();
  const launch_options& options = launch_options::current();
  test_mode_ = services_.test_mode >= 0 ? services_.test_mode != 0 : options.test_mode;
  mobile_mode = services_.mobile_mode >= 0 ? services_.mobile_mode != 0
                                           : touch_layout::detect();
  character_preferences_path = services_.character_preferences_path.isEmpty()
                                   ? character_profile::default_path()
                                   : services_.character_preferences_path;
  // Replaced only when the caller gave none, so process() can call it without checking. The
  // default reports 0 while the keyboard is hidden.
  if (!services_.keyboard_height)
    services_.keyboard_height = [] {
      const QInputMethod* im = QGuiApplication::inputMethod();
      return im && im->isVisible() ? int(std::lround(im->keyboardRectangle().height())) : 0;
    };
}

startup::~startup() {
  // Leaving with the main scene still held by the loader (loading, or loaded and never
  // collected): collect it, so no request is left behind.
  if (loader_) {
    const resource_loader::status s = loader_->poll(GAME);
    if (s == resource_loader::status::in_progress || s == resource_loader::status::loaded)
      loader_->take(GAME);
  }
  // Holds a scene only between its creation and its hand-over to make_current; at other times the
  // pointer is null and the delete does nothing.
  delete pending_scene_.data();
}

// ---------------------------------------------------------------------------------------------
// Start

void startup::start() {
  // A second call would build every widget and connect the frame step again.
  if (started_) return;
  started_ = true;
  // The order matters: the canvas scale must be known before lettering is scaled, the saved choice
  // is written into widgets that build_screen() creates, and build_opening() borrows the spinner,
  // status and bar from the loading panel.
  size_mobile_canvas();
  build_screen();
  if (!test_mode_) restore_character_choice(character_preferences_path);
  build_opening();
  request_scene();
  if (loop_) {
    connect(loop_, &frame_loop::frame_step, this, &startup::process);
    // Deferred, because a resume ends the opening and may begin loading at once, which must not
    // happen in the middle of this function.
    if (!test_mode_)
      loop_->deferred().call(this, [this] { resume_external_session(services_.session_path); });
    loop_->deferred().call(this, [this] { layout_character_picker(); });
  }
  place_layers();
  // If the opening is already over, the focus stays where finish_opening() put it.
  if (opening && opening_active) opening->skip_button()->setFocus(Qt::OtherFocusReason);
}

void startup::request_scene() {
  // A refusal here is not final: "Save & play" (begin_loading) asks again.
  if (loader_->poll(GAME) == resource_loader::status::invalid_resource) loader_->request(GAME);
}

// Works out the size the layout is reckoned in and the factor from there to window pixels. On the
// desktop these are the window itself and 1.0; on the touch layout touch_canvas::fit() supplies
// both. A widget without a size yet counts as 1280 x 720.
void startup::size_mobile_canvas() {
  const QSize window_size = size().isEmpty() ? QSize(1280, 720) : size();
  if (!mobile_mode) {
    canvas_ = window_size;
    canvas_scale_ = 1.0;
    return;
  }
  const touch_canvas c = touch_canvas::fit(window_size);
  canvas_ = c.size;
  canvas_scale_ = c.scale;
  setCursor(Qt::ArrowCursor);  // the pointer stays visible on the touch layout
  apply_canvas_scale();
}

// The room for the picker in canvas units, less what the keyboard covers. On the desktop it is the
// plain widget size, and the result keeps a height of at least 1 on the touch layout.
QSize startup::screen_size() const {
  if (!mobile_mode) return size();
  return QSize(canvas_.width(), std::max(1, canvas_.height() - bottom_raise_));
}

void startup::apply_canvas_scale() {
  // On the touch layout the screen is laid out on the fixed canvas: lettering scales with it.
  if (!root) return;
  // Widgets that didn't get their size through set_font_size() carry no mark and are left alone.
  // With a base of 18 and a scale of 1.5 the font becomes 27 pixels, and the lower limit of 1
  // keeps the size valid for Qt.
  for (QWidget* w : root->findChildren<QWidget*>()) {
    const QVariant base = w->property(FONT_MARK);
    if (!base.isValid()) continue;
    QFont f = w->font();
    f.setPixelSize(std::max(1, int(std::lround(base.toInt() * canvas_scale_))));
    w->setFont(f);
  }
}

QLabel* startup::label_in(QWidget* parent, const QString& text, int font_size) {
  auto* label = new QLabel(parent);
  // Plain text, so that characters such as "<" in a text are shown and not taken for markup.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setWordWrap(true);
  set_font_size(label, font_size);
  return label;
}

void startup::build_screen() {
  // The theme covers the whole screen: the picker, the trailer's controls and the dialogs that
  // open over it.
  ui_theme::create().apply(this);
  root = new QWidget(this);
  root->setObjectName(QStringLiteral("StartupRoot"));
  root->setAttribute(Qt::WA_StyledBackground);
  // Printed as six hexadecimal digits with leading zeros, so 0x071524 gives "#071524".
  root->setStyleSheet(QStringLiteral("#StartupRoot { background-color: #%1; }")
                          .arg(BACKGROUND, 6, 16, QLatin1Char('0')));
  auto* column = new QVBoxLayout(root);
  column->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
  column->setSpacing(10);

  brand_row = new QWidget(root);
  brand_row->setObjectName(QStringLiteral("BrandRow"));
  auto* brand = new QHBoxLayout(brand_row);
  brand->setContentsMargins(0, 0, 0, 0);
  brand->setSpacing(12);
  auto* logo = new QLabel(brand_row);
  logo->setObjectName(QStringLiteral("StartupLogo"));
  logo->setFixedSize(48, 48);
  logo->setAlignment(Qt::AlignCenter);
  const QString logo_file = packaged_resources::find(LOGO_PATH);
  if (!logo_file.isEmpty())
    logo->setPixmap(
        QPixmap(logo_file).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  brand->addWidget(logo);
  QLabel* title = label_in(brand_row, QStringLiteral("VANTOREL"), 24);
  title->setWordWrap(false);
  brand->addWidget(title);
  brand->addStretch(1);
  column->addWidget(brand_row);

  build_picker(column);
  build_loading_panel(column);
}

// Builds the character form and connects it to the selected_ members, which are what gets saved
// and handed to the game. The widgets only mirror those members, so code that changes a widget
// with its signals blocked must set the member itself.
void startup::build_picker(QVBoxLayout* column) {
  picker = new QWidget(root);
  picker->setObjectName(QStringLiteral("Picker"));
  auto* picker_column = new QVBoxLayout(picker);
  picker_column->setContentsMargins(0, 0, 0, 0);
  picker_column->setSpacing(8);
  // Only the starting direction: layout_character_picker() turns the box to top-to-bottom on
  // narrow screens.
  picker_box = new QBoxLayout(QBoxLayout::LeftToRight);
  picker_box->setSpacing(20);
  picker_column->addLayout(picker_box, 1);

  gallery = new character_gallery(picker);
  gallery->set_dialog_host(this);
  picker_box->addWidget(gallery, 3);
  // A card stands for a gender together with a row of PROFESSIONS; its index is both the
  // appearance and the profession. The profession is stored before choose_character() runs, since
  // that call refreshes the preview from the stored values.
  connect(gallery, &character_gallery::appearance_selected, this,
          [this](const QString& gender, int index) {
            selected_appearance = index;
            selected_profession =
                character_identities::PROFESSIONS[index].value(QStringLiteral("id")).toString();
            {
              // Unblocked, the list would call select_profession() and refresh the preview once
              // with the previous gender. As the handler is silent here, the description below it
              // has to be set by hand.
              QSignalBlocker quiet(profession_choice);
              profession_choice->setCurrentIndex(index);
            }
            profession_about->setText(
                character_identities::PROFESSIONS[index].value(QStringLiteral("about")).toString());
            choose_character(gender);
          });

  controls_scroll = new QScrollArea(picker);
  controls_scroll->setObjectName(QStringLiteral("PickerControls"));
  controls_scroll->setWidgetResizable(true);
  controls_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  controls_scroll->setFrameShape(QFrame::NoFrame);
  controls_scroll->setMinimumSize(280, 180);
  controls_scroll->setMaximumWidth(460);
  auto* controls = new QWidget(controls_scroll);
  controls->setObjectName(QStringLiteral("PickerColumn"));
  auto* c = new QVBoxLayout(controls);
  c->setContentsMargins(0, 0, 8, 0);
  c->setSpacing(6);

  c->addWidget(label_in(controls, QStringLiteral("Gender"), 16));
  auto* genders = new QHBoxLayout();
  genders->setSpacing(8);
  // Exclusive, so checking one button releases the other; choose_character() relies on this and
  // checks just the chosen one.
  gender_group = new QButtonGroup(this);
  gender_group->setExclusive(true);
  male_button = new QPushButton(QStringLiteral("Male"), controls);
  female_button = new QPushButton(QStringLiteral("Female"), controls);
  for (QPushButton* b : {male_button, female_button}) {
    b->setCheckable(true);
    b->setMinimumHeight(48);
    set_font_size(b, 18);
    gender_group->addButton(b);
    genders->addWidget(b);
  }
  male_button->setObjectName(QStringLiteral("MaleButton"));
  female_button->setObjectName(QStringLiteral("FemaleButton"));
  // Connected to clicked and not toggled: setChecked() in choose_character() emits toggled, but
  // not clicked, so the call doesn't come back to itself.
  connect(male_button, &QPushButton::clicked, this, [this] { choose_character("male"); });
  connect(female_button, &QPushButton::clicked, this, [this] { choose_character("female"); });
  c->addLayout(genders);

  c->addSpacing(6);
  c->addWidget(label_in(controls, QStringLiteral("Your name"), 16));
  name_field = new QLineEdit(QStringLiteral("Alex"), controls);
  name_field->setObjectName(QStringLiteral("NameField"));
  name_field->setPlaceholderText(QStringLiteral("Enter your name"));
  name_field->setMaxLength(NAME_MAX_LENGTH);
  name_field->setMinimumHeight(48);
  set_font_size(name_field, 18);
  // Also runs when the text is set from code, which is why restore_character_choice() blocks the
  // field's signals. The stored name is the cut one, and it may be empty while the player is
  // typing.
  connect(name_field, &QLineEdit::textChanged, this, [this](const QString& text) {
    selected_name = character_profile::cut_name(text);
    update_character_preview();
  });
  c->addWidget(name_field);

  c->addSpacing(6);
  c->addWidget(label_in(controls, QStringLiteral("Profession"), 16));
  profession_choice = new QComboBox(controls);
  profession_choice->setObjectName(QStringLiteral("ProfessionChoice"));
  // The rows keep the order of PROFESSIONS because the list's index is used directly as an index
  // into that table. They are added before the signal is connected: the first row moves the
  // current index from -1 to 0, which would call select_profession() before profession_about is
  // created.
  for (const QVariantMap& row : character_identities::PROFESSIONS)
    profession_choice->addItem(row.value(QStringLiteral("title")).toString());
  profession_choice->setMinimumHeight(48);
  set_font_size(profession_choice, 18);
  connect(profession_choice, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &startup::select_profession);
  c->addWidget(profession_choice);
  profession_about = label_in(controls,
                              character_identities::profession(selected_profession)
                                  .value(QStringLiteral("about"))
                                  .toString(),
                              16);
  profession_about->setObjectName(QStringLiteral("ProfessionAbout"));
  c->addWidget(profession_about);
  c->addStretch(1);
  controls_scroll->setWidget(controls);
  ui_theme::see_through(controls_scroll);
  picker_box->addWidget(controls_scroll, 2);

  picker_hint = label_in(picker, GENDER_NEEDED, 16);
  picker_hint->setObjectName(QStringLiteral("PickerHint"));
  picker_hint->setStyleSheet(QStringLiteral("color: #efc477;"));
  picker_column->addWidget(picker_hint);

  // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut.
  save_button = new QPushButton(QStringLiteral("Save && play"), picker);
  save_button->setObjectName(QStringLiteral("SaveAndPlay"));
  save_button->setMinimumHeight(52);
  set_font_size(save_button, 20);
  save_button->setToolTip(
      QStringLiteral("Save this character and enter the game. Change it later from Account."));
  save_button->setEnabled(false);
  connect(save_button, &QPushButton::clicked, this, &startup::begin_loading);
  picker_column->addWidget(save_button);

  picker->hide();
  column->addWidget(picker, 1);
  // Brings the hint, the button and the gallery in line with the initial choice now that all of
  // them exist.
  update_character_preview();
}

// The spinner, status and bar made here are lent to the opening while the trailer plays.
// loading_note stays behind and marks the place where finish_opening() puts them back.
void startup::build_loading_panel(QVBoxLayout* column) {
  loading_panel = new QWidget(root);
  loading_panel->setObjectName(QStringLiteral("LoadingPanel"));
  loading_column_ = new QVBoxLayout(loading_panel);
  loading_column_->setContentsMargins(40, 0, 40, 0);
  loading_column_->setSpacing(20);
  // One part of the spare height goes above the content and two parts below, so the group sits
  // somewhat higher than the middle.
  loading_column_->addStretch(1);
  spinner = label_in(loading_panel, QStringLiteral("◌"), 36);
  spinner->setObjectName(QStringLiteral("Spinner"));
  spinner->setAlignment(Qt::AlignCenter);
  status = label_in(loading_panel, QStringLiteral("Preparing your journey…"), 22);
  status->setObjectName(QStringLiteral("LoadingStatus"));
  status->setAlignment(Qt::AlignCenter);
  bar = new QProgressBar(loading_panel);
  bar->setObjectName(QStringLiteral("LoadingBar"));
  // Ten steps to a percent make the movement smoother: 45.5 percent is the value 455.
  bar->setRange(0, 1000);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setFixedHeight(28);
  bar->setStyleSheet(bar_style());
  loading_note = label_in(loading_panel,
                          QStringLiteral("Loading the museum, character models and science "
                                         "resources. Your last saved session will resume when "
                                         "ready."),
                          18);
  loading_note->setAlignment(Qt::AlignCenter);
  loading_column_->addWidget(spinner);
  loading_column_->addWidget(status);
  loading_column_->addWidget(bar);
  loading_column_->addWidget(loading_note);
  loading_column_->addStretch(2);
  loading_panel->hide();
  column->addWidget(loading_panel, 1);
}

// Puts the trailer over the rest of the screen. Skipping and reaching the end both lead to
// finish_opening(), which does its work once whichever comes first.
void startup::build_opening() {
  opening = new startup_opening(mobile_mode, this);
  opening->setGeometry(rect());
  connect(opening, &startup_opening::skip_requested, this, &startup::skip_introduction);
  connect(opening, &startup_opening::ended, this, &startup::finish_opening);
  // The progress line rides along the bottom while the trailer plays, on one line.
  set_font_size(spinner, 24);
  set_font_size(status, 18);
  status->setWordWrap(false);
  bar->setMinimumWidth(mobile_mode ? 64 : 100);
  bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Adding the widgets to this layout takes them out of the loading panel, so they are the same
  // objects that set_progress() and process() go on updating.
  opening->bottom_layout()->addWidget(spinner);
  opening->bottom_layout()->addWidget(status);
  opening->bottom_layout()->addWidget(bar, 1);
  apply_canvas_scale();
  // The packaged file is looked up when the given path is null; an empty path that isn't null is
  // passed on as it stands.
  const QString trailer = services_.trailer_file.isNull() ? packaged_resources::find(TRAILER_PATH)
                                                          : services_.trailer_file;
  const QString poster = services_.poster_file.isNull() ? packaged_resources::find(POSTER_PATH)
                                                        : services_.poster_file;
  opening->play(trailer, poster);
  opening->show();
  opening->raise();
  layout_opening();
}

// ---------------------------------------------------------------------------------------------
// Character choice

namespace {

// The saved variant of a loaded character file, or "" when it is neither "male" nor "female".
QString saved_variant(const config_file& file) {
  const QVariant variant = file.get_value(QStringLiteral("character"), QStringLiteral("variant"));
  // A value of another type is refused and not converted, so a damaged or edited file counts as
  // having no saved character.
  if (variant.typeId() != QMetaType::QString) return QString();
  const QString v = variant.toString();
  return v == QLatin1String("male") || v == QLatin1String("female") ? v : QString();
}

}  // namespace

// Looks into a character file without changing the screen or loading the rest of the choice. The
// result is empty when the file can't be loaded or its variant isn't one of the two known ones.
QString startup::saved_character(const QString& path) {
  config_file file;
  if (file.load(path).contains(QStringLiteral("error"))) return QString();
  return saved_variant(file);
}

// Takes over the saved character and marks the player as returning. Both early returns come before
// the first change, so an unreadable file or unknown variant leaves the picker as it was built.
void startup::restore_character_choice(const QString& path) {
  config_file file;
  if (file.load(path).contains(QStringLiteral("error"))) return;
  const QString variant = saved_variant(file);
  if (variant.isEmpty()) return;
  returning_player = true;
  const QString section = QStringLiteral("character");
  const QVariant profession = file.get_value(section, QStringLiteral("profession"));
  // The id is read back from the row that the lookup returns, so the stored id and the index below
  // come from the table and not straight from the file. A value that isn't a string is looked up
  // as "doctor".
  const QString id =
      character_identities::profession(profession.typeId() == QMetaType::QString
                                           ? profession.toString()
                                           : QStringLiteral("doctor"))
          .value(QStringLiteral("id"))
          .toString();
  selected_profession = id;
  selected_appearance = character_identities::profession_index(id);
  const QVariant name = file.get_value(section, QStringLiteral("name"), QStringLiteral("Alex"));
  selected_name = character_profile::cut_name(
      name.typeId() == QMetaType::QString ? name.toString() : QStringLiteral("Alex"));
  {
    // Both handlers would refresh the preview with a half-restored choice. They stay silent while
    // the widgets are filled, and choose_character() at the end refreshes it once with everything
    // in place.
    QSignalBlocker quiet_list(profession_choice);
    QSignalBlocker quiet_field(name_field);
    profession_choice->setCurrentIndex(selected_appearance);
    name_field->setText(selected_name);
  }
  profession_about->setText(
      character_identities::profession(id).value(QStringLiteral("about")).toString());
  choose_character(variant);
}

void startup::select_profession(int index) {
  // A combo box reports -1 when no row is current, and that must not be used as an index.
  if (index < 0 || index >= int(character_identities::PROFESSIONS.size())) return;
  const QVariantMap& row = character_identities::PROFESSIONS[index];
  selected_profession = row.value(QStringLiteral("id")).toString();
  selected_appearance = index;
  profession_about->setText(row.value(QStringLiteral("about")).toString());
  update_character_preview();
}

// The one place that stores the gender, reached from the buttons, the gallery cards and the saved
// file. Any text other than "male" or "female" is ignored and the previous choice stays.
void startup::choose_character(const QString& variant) {
  if (variant != QLatin1String("male") && variant != QLatin1String("female")) return;
  selected_character = variant;
  // Pressed without firing: the buttons' clicks are what call this.
  (variant == QLatin1String("male") ? male_button : female_button)->setChecked(true);
  save_button->setEnabled(true);
  update_character_preview();
}

// Brings the save button, the hint and the gallery in line with the stored choice. Whatever
// changes selected_character or selected_name has to end up here, or the button would keep its old
// state.
void startup::update_character_preview() {
  if (!save_button) return;
  const bool gender_missing = selected_character.isEmpty();
  const bool name_missing = selected_name.isEmpty();
  save_button->setEnabled(!gender_missing && !name_missing);
  // Why the button waits, in words (a failure caption on the button says the rest).
  if (picker_hint) {
    // The gender is asked for first, so with both missing the hint names the gender, and turns to
    // the name once a gender is chosen. With neither missing the text set here is hidden.
    picker_hint->setText(gender_missing ? GENDER_NEEDED : NAME_NEEDED);
    picker_hint->setVisible(gender_missing || name_missing);
  }
  gallery->show_character(selected_character, selected_profession, selected_name,
                          selected_appearance);
}

// ---------------------------------------------------------------------------------------------
// Opening

void startup::finish_opening() {
  // Skip, the end of the video, the time limit and an external resume can all arrive here, so only
  // the first call does the work.
  if (opening_finished_) return;
  // Set before stop(), so that a further call made while the opening shuts down returns at once.
  opening_finished_ = true;
  // begin_loading() refuses to run while this is true, so it has to be cleared before the call for
  // returning players below.
  opening_active = false;
  opening->stop();
  // The progress line goes back to the loading panel, in its order and at its own sizes.
  const int at = loading_column_->indexOf(loading_note);
  // With the three widgets away, the column holds a stretch at 0 and the note at 1. They therefore
  // go in at 1, 2 and 3, and the note moves down to 4.
  loading_column_->insertWidget(at, spinner);
  loading_column_->insertWidget(at + 1, status);
  loading_column_->insertWidget(at + 2, bar);
  set_font_size(spinner, 36);
  set_font_size(status, 22);
  status->setWordWrap(true);
  bar->setMinimumWidth(0);
  bar->setFixedHeight(28);
  // The sizes were just reset to their unscaled values, and the widgets are under root again,
  // where this call finds them.
  apply_canvas_scale();
  loading_panel->hide();
  opening->hide();
  if (returning_player) {
    begin_loading();
    // If loading didn't begin, for example because the saved name is empty or the loader refused
    // the request, the picker opens as it does for a new player.
    if (loading_requested) return;
  }
  picker->show();
  layout_character_picker();
  male_button->setFocus(Qt::OtherFocusReason);
}

void startup::skip_introduction() {
  if (opening_active) finish_opening();
}

// Cuts the trailer short when a session is to be resumed from outside. That needs a saved
// character, because finish_opening() then goes on to loading without showing the picker. Returns
// whether the opening was ended here.
bool startup::resume_external_session(const QString& save_path) {
  if (!returning_player || !opening_active) return false;
  if (!session_autosave::external_resume_requested(save_path)) return false;
  finish_opening();
  return true;
}

void startup::layout_opening() {
  if (!opening) return;
  opening->setGeometry(rect());
  opening->layout_opening();
}

void startup::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool skip_key = key == Qt::Key_Escape || key == Qt::Key_Space || key == Qt::Key_Return ||
                        key == Qt::Key_Enter;
  // Repeats from a held key don't count, so a key still down from before the screen appeared
  // doesn't skip the trailer through this handler. After the opening, the same keys are passed on
  // as usual.
  if (opening_active && skip_key && !event->isAutoRepeat()) {
    skip_introduction();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Loading

void startup::set_progress(double value) {
  // Progress is kept in percent with its fraction, because the animations read it back as their
  // current value; only the bar gets the rounded number.
  progress_ = std::clamp(value, 0.0, 100.0);
  if (bar) bar->setValue(int(std::lround(progress_ * 10.0)));
}

// Starts the loading stage from the save button or, for a returning player, from the end of the
// opening. It does nothing without a gender and a name, during the opening, or while a load is
// under way, so a second click has no effect.
void startup::begin_loading() {
  if (opening_active || selected_character.isEmpty() || selected_name.isEmpty() ||
      loading_requested)
    return;
  if (!test_mode_) {
    character_profile chosen;
    chosen.variant = selected_character;
    chosen.appearance = selected_appearance;
    chosen.profession = selected_profession;
    chosen.name = selected_name.isEmpty() ? QStringLiteral("Alex") : selected_name;
    // A failed write is not fatal: the player saves the character again once it has it.
    chosen.save(character_preferences_path);
  }
  picker->hide();
  loading_panel->show();
  // Set before the request, because loading_failed() clears it on a refusal. finish_opening()
  // reads it afterwards to learn whether loading really began.
  loading_requested = true;
  clock = 0.0;
  // The bar showed the trailer's time until now, so it has to start again from zero.
  set_progress(0.0);
  status->setText(QStringLiteral("Building your world…"));
  // start() has usually made the request already, and then loading simply carries on from there. A
  // new one is made when the loader holds none, as after a failed attempt was collected.
  if (loader_->poll(GAME) == resource_loader::status::invalid_resource && !loader_->request(GAME))
    loading_failed(START_REFUSED);
}

// The common way back from each loading failure. Stopping the sequence drops the steps still
// queued, which count on the failed one having worked, and clearing both flags lets the player
// start again with the same button.
void startup::loading_failed(const QString& message) {
  sequence_.stop();
  assembling = false;
  loading_requested = false;
  delete pending_scene_.data();
  loading_panel->hide();
  picker->show();
  layout_character_picker();
  save_button->setText(message);
  update_character_preview();
}

void startup::poll_loader(double dt) {
  double fraction = 0.0;
  const resource_loader::status s = loader_->poll(GAME, &fraction);
  // Loading fills the first 40 percent of the bar, and the bar climbs by at most 55 percent a
  // second. At a fraction of 0.5 the target is 20; from 10, a frame of 0.1 seconds goes to 15.5
  // and the next one to 20. A lower target is ignored, so the bar doesn't fall back here.
  const double target = std::clamp(fraction, 0.0, 1.0) * 40.0;
  if (target > progress_) set_progress(std::min(target, progress_ + 55.0 * dt));
  switch (s) {
    case resource_loader::status::loaded:
      // Stops process() from polling again. It stays set after success too, since the first queued
      // steps take the scene out of the loader and a later poll would find nothing there.
      assembling = true;
      finish_loading();
      break;
    case resource_loader::status::failed:
      // Collected, so that Continue requests it afresh.
      loader_->take(GAME);
      loading_failed(LOAD_FAILED);
      break;
    // The loader doesn't know the path although it was asked for; unlike a failed load, there is
    // nothing to collect first.
    case resource_loader::status::invalid_resource:
      loading_failed(LOAD_FAILED);
      break;
    case resource_loader::status::in_progress:
      break;
  }
}

void startup::animate_loading_progress(double target, double seconds) {
  // The current value is passed as a function and not as a number, because the animations are
  // queued together, before the earlier ones have moved the bar.
  sequence_.animate([this] { return progress_; }, [this](double v) { set_progress(v); }, target,
                    seconds);
}

// Queues the whole way from loaded scene to running game and returns at once; process() then works
// through it over many frames. Short animations between the heavy steps let the bar be redrawn. A
// step that fails calls loading_failed(), which drops the rest.
void startup::finish_loading() {
  // Shared by two of the steps, which run after this function has returned; a plain local captured
  // by reference would be gone by then.
  auto collected = std::make_shared<QString>();
  sequence_.then([this] { status->setText(QStringLiteral("Building your world…")); });
  animate_loading_progress(20.0, 0.15);
  sequence_.then([this, collected] {
    const resource_loader::loaded result = loader_->take(GAME);
    if (result.path.isEmpty() || !result.scene || !result.error.isEmpty()) {
      loading_failed(LOAD_FAILED);
      return;
    }
    *collected = result.path;
  });
  animate_loading_progress(45.0, 0.12);
  sequence_.then([this, collected] {
    // The new scene belongs to this screen until the next step hands it over, so loading_failed()
    // and the destructor can delete it.
    pending_scene_ = scene_registry::create(*collected);
    if (!pending_scene_) loading_failed(LOAD_FAILED);
  });
  animate_loading_progress(65.0, 0.12);
  sequence_.then([this] {
    QObject* scene = pending_scene_;
    // Cleared before the hand-over, so that no later cleanup here deletes a scene the game now
    // uses. If it is refused, the local pointer is what deletes it.
    pending_scene_ = nullptr;
    world_app* app = services_.make_current ? services_.make_current(scene) : nullptr;
    if (!app) {
      delete scene;
      loading_failed(LOAD_FAILED);
      return;
    }
    game_ = app;
  });
  // One frame for the game's start to settle: its session restore runs at the end of it. On
  // a very slow first frame the restore may come a little later; wait for it (briefly).
  sequence_.wait_frames(1);
  auto waited = std::make_shared<int>(0);
  sequence_.add([this, waited](double) {
    // The step ends when there is no autosave to wait for, when it is switched off, when its
    // restore is done, or at the 30th check. The order of the tests matters: the counter goes up
    // only in frames that are really spent waiting.
    session_autosave* keeper = game_ ? session_autosave::of(*game_) : nullptr;
    return !keeper || !keeper->enabled || keeper->restore_done() ||
           ++*waited >= RESTORE_WAIT_FRAMES;
  });
  animate_loading_progress(85.0, 0.12);
  // Comes after the wait for the session restore, so the character chosen here is applied on top
  // of the restored state.
  sequence_.then([this] { hand_character_to_game(); });
  animate_loading_progress(100.0, 0.18);
  sequence_.then([this] { status->setText(QStringLiteral("Ready — enjoy exploring!")); });
  sequence_.wait_seconds(0.1);
  // The fade starts on a fresh frame: the full bar and "Ready" are on screen at least once,
  // however long the game's first frame took.
  sequence_.wait_frames(1);
  // The fade: the screen's picture, taken once, drawn ever fainter over the game (cheaper than
  // drawing the whole screen through an opacity effect on every frame).
  sequence_.then([this] {
    // Taken while root is still visible. Hiding root first would leave its widgets out of the
    // picture.
    fade_picture_ = grab();
    fade_opacity_ = 1.0;
    root->hide();
    update();
  });
  // Animates how much has faded, from 0 to 1 in a quarter of a second; the opacity is the rest, so
  // at 0.75 the picture is drawn at 0.25.
  sequence_.animate([this] { return 1.0 - fade_opacity_; },
                    [this](double v) {
                      fade_opacity_ = 1.0 - v;
                      update();
                    },
                    1.0, 0.25);
  sequence_.then([this] { free_screen(); });
}

// Applies the choice to the player's body first, then has it saved and carried into the session.
// If the game has no view or no explorer, it leaves without an error and the loading goes on.
void startup::hand_character_to_game() {
  if (!game_ || !game_->view || !game_->view->explorer) return;
  player_body* player = game_->view->explorer;
  player->apply_character_profile({{QStringLiteral("name"), selected_name},
                                   {QStringLiteral("variant"), selected_character},
                                   {QStringLiteral("profession"), selected_profession},
                                   {QStringLiteral("appearance"), selected_appearance}});
  player->save_character_preferences();
  character_record::carry_into_session(*game_, true);
}

void startup::free_screen() {
  // Makes process() return at once for frames that still arrive before the deletion.
  finished_ = true;
  hide();
  // Deletion has to wait for the event loop: this runs as a step of sequence_, a member of this
  // object, which is still being processed.
  deleteLater();
}

// ---------------------------------------------------------------------------------------------
// Frame step

void startup::process(double dt) {
  if (finished_ || !started_) return;
  // A negative, infinite or undefined step counts as no time, because one such value added to the
  // clocks would spoil the spinner index and the progress from then on.
  if (!std::isfinite(dt) || dt < 0.0) dt = 0.0;
  // The keyboard's height is read each frame while the picker is up; an unchanged height costs
  // little, since layout_virtual_keyboard() returns early.
  if (mobile_mode && picker->isVisible()) layout_virtual_keyboard(services_.keyboard_height());
  clock += dt;
  // Eight glyphs a second, so a full turn takes half a second: at 0.3 seconds 2.4 is cut to 2, the
  // third glyph.
  spinner->setText(QString::fromUtf8(SPINNER_FRAMES[int(std::floor(clock * 8.0)) % 4]));
  if (opening_active) {
    intro_elapsed += dt;
    // During the trailer the bar shows the time gone by and not the loader's state: half of
    // INTRO_SECONDS is 50 percent.
    set_progress(std::min(100.0, intro_elapsed / INTRO_SECONDS * 100.0));
    // The video shows from its first picture on; until then the poster does.
    if (opening->video()->frames_shown() > 0 && opening->video()->is_playing())
      opening->video()->show();
    // The time limit ends the opening even if the video is missing or doesn't report its end.
    if (intro_elapsed >= INTRO_SECONDS) finish_opening();
    return;
  }
  // Runs before the loader is polled, so the steps that finish_loading() queues start on the next
  // frame.
  sequence_.process(dt);
  if (loading_requested && !assembling) poll_loader(dt);
}

// ---------------------------------------------------------------------------------------------
// Layout

void startup::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The picture is empty until the fade begins, and up to then the child widgets make up the
  // screen.
  if (fade_picture_.isNull()) return;
  QPainter p(this);
  p.setOpacity(std::clamp(fade_opacity_, 0.0, 1.0));
  p.drawPixmap(0, 0, fade_picture_);
}

void startup::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Before start() there are no layers to place, and start() works out the sizes itself.
  if (!started_) return;
  // The canvas comes first, as the next two calls compute with its size and scale.
  size_mobile_canvas();
  place_layers();
  layout_character_picker();
}

void startup::place_layers() {
  // The keyboard, when up, takes the bottom of the screen.
  if (root) {
    // The raise is kept in canvas units and turned back into window pixels here: 200 units at a
    // scale of 1.5 lift the bottom edge by 300 pixels.
    const int raise = int(std::lround(bottom_raise_ * canvas_scale_));
    root->setGeometry(0, 0, width(), std::max(1, height() - raise));
  }
  layout_opening();
}

// Fits the picker to the room there is. Decisions are made in canvas units, and the heights are
// multiplied by canvas_scale_ only when set on a widget. Below a width of 720 the form goes under
// the gallery, and with the keyboard up both shrink so that the name field keeps a place.
void startup::layout_character_picker() {
  if (!picker) return;
  layout_opening();
  const QSize screen = screen_size();
  const bool compact = screen.width() < 720;
  const bool typing = keyboard_height > 0;
  picker_box->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  // Side by side, the stage gets the screen height less 240, held between 160 and 280: a height of
  // 720 gives 280, 450 gives 210 and 380 gives 160.
  const int stage_height =
      typing ? 80 : compact ? 160 : std::min(280, std::max(160, screen.height() - 240));
  gallery->surface->setMinimumHeight(int(std::lround(stage_height * canvas_scale_)));
  gallery->setSizePolicy(QSizePolicy::Expanding,
                         compact ? QSizePolicy::Maximum : QSizePolicy::Expanding);
  controls_scroll->setMinimumHeight(int(std::lround((typing ? 80 : 180) * canvas_scale_)));
  controls_scroll->setMaximumWidth(compact ? QWIDGETSIZE_MAX : 460);
  gallery->set_typing(typing);
  // Stacked (a phone held upright), the cards take what the form leaves them, up to the
  // height two rows of cards use at the canvas's width (at least 240).
  const int cards = std::clamp(screen.height() - 560, 240, 360);
  // For example, a screen height of 800 leaves 240 for the cards, 860 leaves 300 and 1000 is held
  // at 360. In the other arrangements the minimum goes back to 0, or the last stacked height would
  // remain after a turn of the device.
  gallery->gallery->setMinimumHeight(
      compact && !typing ? int(std::lround(cards * canvas_scale_)) : 0);
  if (typing) show_name_above_keyboard();
}

// Makes room for the on-screen keyboard and gives it back when the height returns to 0. The height
// comes in window pixels.
void startup::layout_virtual_keyboard(int height) {
  height = std::max(0, height);
  // Called every frame while the picker shows; without this return, each frame would lay out the
  // whole picker again.
  if (height == keyboard_height) return;
  keyboard_height = height;
  const int window_height = std::max(1, this->height());
  const double canvas_height = mobile_mode ? canvas_.height() : window_height;
  // Converts to canvas units: a keyboard of 300 pixels in a window 1080 high, on a canvas 720
  // high, is a raise of 200.
  bottom_raise_ = int(std::lround(height * (canvas_height / window_height)));
  place_layers();
  // The brand and the save button give their height to the form while the player types, and come
  // back when the keyboard closes.
  brand_row->setVisible(height == 0);
  save_button->setVisible(height == 0);
  if (loop_)
    loop_->deferred().call(this, [this] { layout_character_picker(); });
  else
    layout_character_picker();
}

// Scrolls the form so the name field can be seen. The scroll waits for two rounds of the frame
// loop, since the positions it needs change with the layout just requested; without a loop it is
// left out.
void startup::show_name_above_keyboard() {
  if (!loop_) return;
  loop_->deferred().call_after(2, this, [this] {
    // Checked again because the keyboard may have closed during the wait.
    if (keyboard_height > 0) controls_scroll->ensureWidgetVisible(name_field);
  });
}

/*
 * Builds and runs the controls laid over the galaxy view, in a desktop and a touch form. One of
 * the two build functions creates the widgets as children of the studio; after that layout places
 * them for a window size, and refresh, set_caption and show_galaxy bring them up to date. Buttons,
 * menu entries and the galaxy list hold no flight logic: they call the studio, whose mobile_mode
 * must match the form that was built. Functions that may meet a widget the current form lacks test
 * its pointer first. In the touch form, sizes are stored on the widgets as canvas measures and
 * scaled again at each layout.
 */
#include "world/galaxy_hud.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/desktop_shortcuts.h"
#include "app/touch_canvas.h"
#include "app/ui_theme.h"
#include "engine/core/packaged_resources.h"
#include "engine/ui/markup_label.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/ui_marks.h"
#include "world/galaxy_flight.h"
#include "world/galaxy_studio.h"

const QString galaxy_hud::DESKTOP_HINT = QStringLiteral(
    "Click space to fly  |  mouse: look  |  WASD: move  |  Q/E: altitude  |  wheel: zoom  |  "
    "Esc: release");
const QString galaxy_hud::TOUR_LABEL = QStringLiteral("\u25b6 Guided flight");
const QString galaxy_hud::PAUSE_TOUR_LABEL = QStringLiteral("\u2161 Pause flight");
const QString galaxy_hud::TOUCH_TOUR_LABEL = QStringLiteral("\u25b6");
const QString galaxy_hud::TOUCH_PAUSE_LABEL = QStringLiteral("\u2161");
// The texts are commands as well as captions: choose_menu_entry compares them, and a text it
// doesn't recognise goes to the studio as a viewpoint name. Rewording an entry here means changing
// it there too.
const QStringList galaxy_hud::DESKTOP_MENU = {
    "Zoom in",       "Zoom out",      "Overview",       "Spiral arm",     "Core",
    "Edge-on",       "Slower flight", "Faster flight",  "About this view"};
const QStringList galaxy_hud::TOUCH_MENU = {
    "Museum",        "Overview",      "Spiral arm",     "Core",           "Edge-on",
    "Slower flight", "Faster flight", "About this view", "Settings / Updates"};
const QString galaxy_hud::DESKTOP_HELP_TITLE = QStringLiteral("Galaxy Explorer");
const QString galaxy_hud::DESKTOP_HELP = QStringLiteral(
    "[b]Galaxy Explorer[/b]\n"
    "Choose from seven procedural galaxy types. Use Controls for zoom, viewpoints, flight speed "
    "and information.\n\n"
    "Mouse wheel zooms. WASD flies, Q/E changes altitude, Shift boosts, and Esc releases the "
    "mouse. These are artistic simulations, not measured star catalogs.");
const QString galaxy_hud::TOUCH_HELP_TITLE = QStringLiteral("Galaxy flight controls");
const QString galaxy_hud::TOUCH_HELP = QStringLiteral(
    "Swipe one finger to look. Swipe two fingers left or right to travel sideways, and up or "
    "down to change altitude. Spread two fingers to zoom in; pinch together to zoom out. Menu "
    "offers viewpoints, speed and return to Museum.\n\n"
    "These galaxies are procedural artistic interpretations. Positions, sizes and colors are "
    "illustrative, not measured star catalog data.");

namespace {

constexpr const char* TITLE_COLOUR = "#efc477";
constexpr const char* HINT_COLOUR = "#adc5d6";
constexpr const char* MENU_ICON = "assets/ui/menu.svg";
constexpr const char* BACK_ICON = "assets/ui/back.svg";
constexpr const char* FULL_VIEW_ICON = "assets/ui/full_view.svg";
// Desktop controls: the game's smallest button lettering, and a common height.
constexpr int DESKTOP_BUTTON_FONT = 16;
constexpr int DESKTOP_BUTTON_HEIGHT = 48;
constexpr int HELP_FONT = 18;
// Marks of the touch layout: what a widget measures on the 960 × 540 canvas.
constexpr const char* CANVAS_FONT = "galaxy_canvas_font";
// These names are dynamic property keys. A widget that carries one is rescaled by layout from the
// stored canvas value, not from its current size, so repeated resizing doesn't add up rounding
// errors.
constexpr const char* CANVAS_SIZE = "galaxy_canvas_size";
constexpr const char* CANVAS_ICON = "galaxy_canvas_icon";
constexpr int NOTICE_MS = 3000;

QIcon packaged_icon(const char* path) {
  const QString file = packaged_resources::find(QString::fromLatin1(path));
  // A picture that isn't found gives an empty icon, so the button is still built and works.
  return file.isEmpty() ? QIcon() : QIcon(file);
}

void set_font_px(QWidget* w, int px) {
  QFont f = w->font();
  // Qt refuses a pixel size of 0 or less, so very small scales end at 1.
  f.setPixelSize(std::max(1, px));
  w->setFont(f);
}

// Light lettering straight over the stars keeps a soft dark rim, so it stays readable over the
// bright core.
void add_text_shadow(QWidget* w) {
  auto* shadow = new QGraphicsDropShadowEffect(w);
  shadow->setColor(QColor(0, 0, 0, 230));
  shadow->setBlurRadius(8);
  shadow->setOffset(0, 1);
  // The widget takes ownership of the effect, and a widget holds one effect at a time: a second
  // call would replace the first.
  w->setGraphicsEffect(shadow);
}

QPushButton* desktop_button(const QString& text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setMinimumHeight(DESKTOP_BUTTON_HEIGHT);
  set_font_px(b, DESKTOP_BUTTON_FONT);
  return b;
}

}  // namespace

// Creates no widgets yet; one of the build functions has to run before there is anything to show.
// The studio is kept by reference and must outlive this object's use of it.
galaxy_hud::galaxy_hud(galaxy_studio& studio) : studio_(studio) {}

galaxy_hud::~galaxy_hud() = default;

// Plain text is forced so that characters such as < in a caption or status are shown as they are
// and not read as markup. The size is set at once and also stored for the touch layout.
QLabel* galaxy_hud::label_in(const QString& text, int font_size, bool wrap, QWidget* parent) const {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(wrap);
  set_font_px(label, font_size);
  label->setProperty(CANVAS_FONT, font_size);
  return label;
}

// Starts as a square button with a 20 px font. Callers that want another shape must change both
// the minimum size and the CANVAS_SIZE property, since the next touch layout overwrites the former
// from the latter.
QPushButton* galaxy_hud::touch_button(const QString& text, const QString& tooltip,
                                      QWidget* parent) const {
  auto* b = new QPushButton(text, parent);
  b->setToolTip(tooltip);
  // A tap must not move the keyboard focus away from the widget that has it.
  b->setFocusPolicy(Qt::NoFocus);
  b->setMinimumSize(TOUCH_BUTTON, TOUCH_BUTTON);
  b->setProperty(CANVAS_SIZE, QSize(TOUCH_BUTTON, TOUCH_BUTTON));
  b->setProperty(CANVAS_FONT, 20);
  set_font_px(b, 20);
  // Its sign is its picture: the button decoration leaves it alone.
  ui_marks::set(b, ui_marks::ICON_ONLY);
  return b;
}

// Needs top_panel_ to exist. It creates choice_ but doesn't put it in the row: the caller sizes
// it, adds it first and then appends its own buttons to the returned layout.
QHBoxLayout* galaxy_hud::build_toolbar() {
  toolbar_ = new QWidget(top_panel_);
  auto* tools = new QHBoxLayout(toolbar_);
  tools->setContentsMargins(0, 0, 0, 0);
  tools->setSpacing(8);
  build_galaxy_choice(toolbar_);
  return tools;
}

void galaxy_hud::build_galaxy_choice(QWidget* parent) {
  choice_ = new QComboBox(parent);
  choice_->setObjectName(QStringLiteral("GalaxyChoice"));
  choice_->addItems(galaxy_studio::GALAXIES);
  // The activated signal comes from a choice by the user, not from setCurrentIndex. That lets
  // show_galaxy move the list to the current galaxy without selecting it a second time.
  QObject::connect(choice_, &QComboBox::activated, &studio_,
                   [this](int index) { studio_.select_galaxy(index); });
  // Opening its list frees the mouse (the studio watches for the list's window showing).
}

// Each action remembers its position in the list, not its text, so the list passed here has to be
// the one choose_menu_entry picks from mobile_mode.
void galaxy_hud::build_menu(const QStringList& entries) {
  menu_ = new QMenu(&studio_);
  for (int id = 0; id < entries.size(); ++id)
    menu_->addAction(entries[id], &studio_, [this, id] { choose_menu_entry(id); });
  // Frees the mouse before the menu appears, so the pointer can reach its entries.
  QObject::connect(menu_.data(), &QMenu::aboutToShow, &studio_, [this] { studio_.release_mouse(); });
}

// The same id means different things in the two forms: 0 is "Zoom in" on the desktop and "Museum"
// on touch. An id outside the list is ignored.
void galaxy_hud::choose_menu_entry(int id) {
  const QStringList& entries = studio_.mobile_mode ? TOUCH_MENU : DESKTOP_MENU;
  if (id < 0 || id >= entries.size()) return;
  const QString& entry = entries[id];
  if (entry == "Zoom in") studio_.zoom_by(galaxy_flight::MENU_ZOOM_IN);
  else if (entry == "Zoom out") studio_.zoom_by(galaxy_flight::MENU_ZOOM_OUT);
  else if (entry == "Slower flight") studio_.change_speed(1.0 / galaxy_flight::SPEED_STEP);
  else if (entry == "Faster flight") studio_.change_speed(galaxy_flight::SPEED_STEP);
  else if (entry == "About this view") studio_.show_help();
  else if (entry == "Museum") {
    // The mouse is released before the signal, so whatever reacts to the signal already finds it
    // free. The Museum and back buttons keep the same order.
    studio_.release_mouse();
    emit studio_.return_to_world();
  } else if (entry == "Settings / Updates") studio_.request_updates();
  else studio_.set_destination(entry);  // the four viewpoints
}

// The desktop text contains [b] tags and is built with markup on; the touch text has none and is
// built with it off.
void galaxy_hud::build_help(const QString& title, const QString& text, bool markup) {
  help_ = new modal_dialog(&studio_, title);
  help_->setObjectName(QStringLiteral("GalaxyHelp"));
  auto* body = new markup_label(text, markup, help_->content());
  body->setWordWrap(true);
  body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  help_->content_layout()->addWidget(body);
  // The dialog's own title and OK button take the game's lettering sizes like the rest.
  const QList<QWidget*> parts = help_->findChildren<QWidget*>();
  for (QWidget* w : parts) {
    // Buttons and the body get 18 px and other labels, such as the title, 20 px. The body is also
    // a label, so it has to be tested before the general case.
    const int px = qobject_cast<QAbstractButton*>(w) ? DESKTOP_BUTTON_FONT + 2
                   : w == body                        ? HELP_FONT
                                                      : HELP_FONT + 2;
    if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
    set_font_px(w, px);
    w->setProperty(CANVAS_FONT, px);
  }
  // Left closed after building; show_help opens it on request.
  help_->hide_dialog();
}

// ---------------------------------------------------------------------------------------------
// Desktop

void galaxy_hud::build_desktop_controls() {
  top_panel_ = new QWidget(&studio_);
  top_panel_->setObjectName(QStringLiteral("GalaxyTopPanel"));
  ui_theme::make_panel(top_panel_);
  column_ = new QVBoxLayout(top_panel_);
  column_->setSpacing(6);

  header_row_ = new QHBoxLayout;
  title_ = label_in(galaxy_studio::TITLE, 25, false, top_panel_);
  title_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(TITLE_COLOUR));
  title_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The stretch gives the title the spare width, which pushes the Museum button to the right edge.
  header_row_->addWidget(title_, 1);
  auto* museum = desktop_button(QStringLiteral("Museum"), "GalaxyMuseum", top_panel_);
  QObject::connect(museum, &QPushButton::clicked, &studio_, [this] {
    studio_.release_mouse();
    emit studio_.return_to_world();
  });
  museum_ = museum;
  header_row_->addWidget(museum);
  column_->addLayout(header_row_);

  caption_ = label_in(QString(), 15, true, top_panel_);
  column_->addWidget(caption_);

  QHBoxLayout* tools = build_toolbar();
  choice_->setMinimumSize(280, DESKTOP_BUTTON_HEIGHT);
  set_font_px(choice_, DESKTOP_BUTTON_FONT);
  tools->addWidget(choice_);
  auto* tour = desktop_button(TOUR_LABEL, "GalaxyTour", toolbar_);
  QObject::connect(tour, &QPushButton::clicked, &studio_, [this] { studio_.toggle_tour(); });
  tour_ = tour;
  tools->addWidget(tour);
  auto* reset = desktop_button(QStringLiteral("Reset"), "GalaxyReset", toolbar_);
  QObject::connect(reset, &QPushButton::clicked, &studio_,
                   [this] { studio_.set_destination(QStringLiteral("Overview")); });
  reset_ = reset;
  tools->addWidget(reset);
  build_menu(DESKTOP_MENU);
  auto* controls = desktop_button(QStringLiteral("Controls"), "GalaxyControls", toolbar_);
  controls->setIcon(packaged_icon(MENU_ICON));
  controls->setMinimumSize(130, DESKTOP_BUTTON_HEIGHT);
  set_font_px(menu_, DESKTOP_BUTTON_FONT);
  // The button opens the menu but doesn't own it; the menu remains a child of the studio.
  controls->setMenu(menu_);
  menu_button_ = controls;
  tools->addWidget(controls);
  tools->addStretch(1);
  column_->addWidget(toolbar_);

  // A child of the studio, not of the top panel, because it sits at the bottom edge and is placed
  // separately in layout.
  footer_ = new QWidget(&studio_);
  footer_->setObjectName(QStringLiteral("GalaxyFooter"));
  // Clicks on the footer text go through to the view below, where a click starts the flight.
  footer_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* lines = new QVBoxLayout(footer_);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(2);
  // Starts empty; refresh fills it.
  status_ = label_in(QString(), 16, false, footer_);
  hint_ = label_in(DESKTOP_HINT, 13, false, footer_);
  hint_->setStyleSheet(QStringLiteral("color: %1;").arg(HINT_COLOUR));
  add_text_shadow(status_);
  add_text_shadow(hint_);
  lines->addWidget(status_);
  lines->addWidget(hint_);

  build_help(DESKTOP_HELP_TITLE, DESKTOP_HELP, true);
}

// ---------------------------------------------------------------------------------------------
// Touch

void galaxy_hud::build_mobile_controls() {
  top_panel_ = new QWidget(&studio_);
  top_panel_->setObjectName(QStringLiteral("GalaxyTopPanel"));
  column_ = new QVBoxLayout(top_panel_);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);

  header_row_ = new QHBoxLayout;
  header_row_->setSpacing(10);
  auto* back = touch_button(QString(), QStringLiteral("Return to the telescope or museum location"),
                            top_panel_);
  back->setObjectName(QStringLiteral("ReturnToEntry"));
  back->setIcon(packaged_icon(BACK_ICON));
  back->setIconSize(QSize(44, 44));
  // The icon size is stored as well, so that layout can scale the picture along with the button.
  back->setProperty(CANVAS_ICON, 44);
  back->setFlat(true);
  back->setMinimumSize(72, 64);
  back->setProperty(CANVAS_SIZE, QSize(72, 64));
  // The button has no text, so a screen reader needs this name.
  back->setAccessibleName(QStringLiteral("Back to previous location"));
  QObject::connect(back, &QPushButton::clicked, &studio_, [this] {
    studio_.release_mouse();
    emit studio_.return_to_world();
  });
  back_ = back;
  header_row_->addWidget(back);
  title_ = label_in(galaxy_studio::TITLE, 20, false, top_panel_);
  title_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(TITLE_COLOUR));
  title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  add_text_shadow(title_);
  title_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  header_row_->addWidget(title_, 1);
  build_menu(TOUCH_MENU);
  menu_->setStyleSheet(QStringLiteral("QMenu::item { padding: 10px 20px; }"));
  menu_->setProperty(CANVAS_FONT, 20);
  auto* menu = touch_button(QStringLiteral("Menu"), QStringLiteral("Menu"), top_panel_);
  menu->setIcon(packaged_icon(MENU_ICON));
  menu->setMinimumSize(100, 64);
  menu->setProperty(CANVAS_SIZE, QSize(100, 64));
  menu->setMenu(menu_);
  // A labelled button: the decoration may treat it like any other.
  ui_marks::remove(menu, ui_marks::ICON_ONLY);
  menu_button_ = menu;
  header_row_->addWidget(menu);
  column_->addLayout(header_row_);

  status_ = label_in(QString(), 14, false, top_panel_);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  status_->setAttribute(Qt::WA_TransparentForMouseEvents);
  add_text_shadow(status_);
  column_->addWidget(status_);
  caption_ = label_in(QString(), 14, true, top_panel_);
  // The caption has no place in the touch form but still exists, so set_caption works the same in
  // both. A widget hidden explicitly stays hidden when its panel is shown again, so
  // toggle_controls doesn't bring it back.
  caption_->hide();
  column_->addWidget(caption_);

  QHBoxLayout* tools = build_toolbar();
  choice_->setMinimumSize(210, 64);
  choice_->setProperty(CANVAS_SIZE, QSize(210, 64));
  choice_->setProperty(CANVAS_FONT, 18);
  // The list's width follows the 8 characters set below instead of its longest name, which would
  // force the row wider than a narrow screen. The expanding policy then lets it take the room
  // there is.
  choice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  choice_->setMinimumContentsLength(8);
  choice_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  tools->addWidget(choice_, 1);
  auto* tour = touch_button(TOUCH_TOUR_LABEL, QStringLiteral("Start or pause guided flight"), toolbar_);
  tour->setObjectName(QStringLiteral("GalaxyTour"));
  QObject::connect(tour, &QPushButton::clicked, &studio_, [this] { studio_.toggle_tour(); });
  tour_ = tour;
  tools->addWidget(tour);
  auto* reset = touch_button(QStringLiteral("\u21ba"), QStringLiteral("Reset overview"), toolbar_);
  reset->setObjectName(QStringLiteral("GalaxyReset"));
  QObject::connect(reset, &QPushButton::clicked, &studio_,
                   [this] { studio_.set_destination(QStringLiteral("Overview")); });
  reset_ = reset;
  tools->addWidget(reset);
  // Four corners, drawn as an icon: the usual sign for a full view has no glyph in the game's
  // fonts.
  auto* hide = touch_button(QString(), QStringLiteral("Hide HUD for full view"), toolbar_);
  hide->setObjectName(QStringLiteral("GalaxyHideHud"));
  hide->setIcon(packaged_icon(FULL_VIEW_ICON));
  hide->setIconSize(QSize(28, 28));
  hide->setProperty(CANVAS_ICON, 28);
  hide->setAccessibleName(QStringLiteral("Hide HUD for full view"));
  // Goes through the studio instead of calling this class's own toggle_controls.
  QObject::connect(hide, &QPushButton::clicked, &studio_, [this] { studio_.toggle_controls(); });
  hide_ = hide;
  tools->addWidget(hide);
  column_->addWidget(toolbar_);

  // Parented to the studio because it must stay visible while the top panel is hidden; inside the
  // panel it would vanish with it. It starts hidden, as the controls start shown.
  auto* show = touch_button(QStringLiteral("HUD"), QStringLiteral("Show controls"), &studio_);
  show->setObjectName(QStringLiteral("GalaxyShowHud"));
  show->setMinimumSize(72, 64);
  show->setProperty(CANVAS_SIZE, QSize(72, 64));
  ui_marks::remove(show, ui_marks::ICON_ONLY);
  QObject::connect(show, &QPushButton::clicked, &studio_, [this] { studio_.toggle_controls(); });
  show->hide();
  show_ = show;

  build_help(TOUCH_HELP_TITLE, TOUCH_HELP, false);
}

// Moves the toolbar between the header row and a row of its own. The width is in canvas units, not
// window pixels, so the choice depends on the canvas shape and not on the screen's resolution.
void galaxy_hud::layout_mobile_hud(int width) {
  if (!toolbar_ || !column_ || !header_row_) return;
  const bool wide = width >= WIDE_LAYOUT;
  if (wide == toolbar_in_header_ && toolbar_->parentWidget()) {
    // The flag alone isn't enough: the toolbar must really be in the layout the flag names.
    // Otherwise it is placed again, and when both agree nothing is touched, which spares a new
    // layout pass.
    if ((wide && header_row_->indexOf(toolbar_) >= 0) || (!wide && column_->indexOf(toolbar_) >= 0))
      return;
  }
  // Taken out of both rows without asking which one holds it; removing a widget that a layout
  // doesn't contain has no effect.
  column_->removeWidget(toolbar_);
  header_row_->removeWidget(toolbar_);
  if (wide) {
    // Right after the back button.
    header_row_->insertWidget(1, toolbar_, 2);
  } else {
    column_->addWidget(toolbar_);
  }
  toolbar_in_header_ = wide;
}

// ---------------------------------------------------------------------------------------------
// Layout and refresh

void galaxy_hud::layout(int width, int height) {
  if (studio_.mobile_mode) {
    // The touch layout measures on the game's canvas (960 × 540 or 540 × 960), scaled to the
    // window like the rest of the touch controls.
    const touch_canvas canvas = touch_canvas::fit(QSize(width, height));
    const double s = canvas.scale;
    // Canvas units to window pixels, never less than 1. At a scale of 1.5 a 64 unit button becomes
    // 96 px and a 20 px font 30 px.
    auto scaled = [s](int v) { return std::max(1, int(std::lround(v * s))); };
    // The search includes nested children, so widgets inside panels are found too. Those without a
    // mark keep their size.
    const QList<QWidget*> widgets = studio_.findChildren<QWidget*>();
    for (QWidget* w : widgets) {
      const QVariant font = w->property(CANVAS_FONT);
      if (font.isValid()) set_font_px(w, scaled(font.toInt()));
      const QVariant icon = w->property(CANVAS_ICON);
      if (auto* b = qobject_cast<QAbstractButton*>(w); b && icon.isValid())
        b->setIconSize(QSize(scaled(icon.toInt()), scaled(icon.toInt())));
      const QVariant size = w->property(CANVAS_SIZE);
      if (size.isValid()) {
        const QSize base = size.toSize();
        w->setMinimumSize(scaled(base.width()), scaled(base.height()));
      }
    }
    if (menu_) set_font_px(menu_, scaled(20));
    if (header_row_) header_row_->setSpacing(scaled(10));
    if (column_) column_->setSpacing(scaled(8));
    // Has to run before the panel is measured below, because moving the toolbar adds or removes a
    // row and so changes the panel's height.
    layout_mobile_hud(canvas.size.width());
    if (top_panel_) {
      const int side = scaled(20), top = scaled(16);
      const int w = std::max(1, width - 2 * side);
      // Wrapped text makes the height depend on the width. heightForWidth returns -1 when nothing
      // in the panel wraps, and then the size hint serves instead.
      top_panel_->setGeometry(side, top, w, top_panel_->heightForWidth(w) > 0
                                                ? top_panel_->heightForWidth(w)
                                                : top_panel_->sizeHint().height());
    }
    if (show_) {
      // The loop above has already scaled this minimum size, so it isn't scaled again. At scale 1
      // and a width of 960 the button's left edge is at 960 - 20 - 72 = 868.
      const QSize size = show_->minimumSize();
      show_->setGeometry(width - scaled(20) - size.width(), scaled(16), size.width(), size.height());
    }
  } else {
    if (top_panel_) {
      // Leaves 20 px on each side; the lower limit of 1 keeps the width valid in a tiny window.
      const int w = std::max(1, width - 40);
      const int h = top_panel_->heightForWidth(w) > 0 ? top_panel_->heightForWidth(w)
                                                      : top_panel_->sizeHint().height();
      top_panel_->setGeometry(20, 16, w, h);
    }
    if (footer_) {
      const int w = std::max(1, width - 48);
      const int h = footer_->sizeHint().height();
      // Measured up from the bottom: with a height of 900 and a footer 40 px high, its top is at
      // 842, which leaves 18 px below it.
      footer_->setGeometry(24, height - 18 - h, w, h);
    }
  }
  // An open dialog is placed again for the new size. It is at most 680 by 470 and at least 32 px
  // smaller than the window: a width of 500 gives 468.
  if (help_ && help_->is_open())
    help_->popup_centered(QSize(std::min(680, width - 32), std::min(470, height - 32)));
  if (notice_ && notice_->isVisible()) {
    notice_->adjustSize();
    notice_->move((width - notice_->width()) / 2, height * 2 / 3);
  }
}

void galaxy_hud::refresh(bool touring, const QString& status) {
  // The label is changed when the tour state changes, and also on the first call, when
  // touring_shown_ doesn't yet describe what the button shows.
  if (tour_ && (!tour_label_set_ || touring != touring_shown_)) {
    const QString label = studio_.mobile_mode ? (touring ? TOUCH_PAUSE_LABEL : TOUCH_TOUR_LABEL)
                                              : (touring ? PAUSE_TOUR_LABEL : TOUR_LABEL);
    desktop_shortcuts::set_label(tour_, label);
    touring_shown_ = touring;
    tour_label_set_ = true;
  }
  // Unchanged text is skipped, so frequent calls don't cause needless layout work and repainting.
  if (status_ && status_->text() != status) status_->setText(status);
}

void galaxy_hud::set_caption(const QString& text) {
  if (caption_) caption_->setText(text);
}

// The comparison avoids setting the same index again, and a change made here doesn't emit the
// signal that selects a galaxy.
void galaxy_hud::show_galaxy(int index) {
  if (choice_ && choice_->currentIndex() != index) choice_->setCurrentIndex(index);
}

void galaxy_hud::toggle_controls() {
  hidden_ = !hidden_;
  if (top_panel_) top_panel_->setVisible(!hidden_);
  // On the desktop the status line is in the footer, outside the top panel, so hiding the panel
  // wouldn't hide it.
  if (status_) status_->setVisible(!hidden_);
  if (show_) {
    show_->setVisible(hidden_);
    // Brought to the front, since it is the touch form's way back to the controls and no sibling
    // may cover it.
    if (hidden_) show_->raise();
  }
}

void galaxy_hud::show_help() {
  if (!help_) return;
  help_->popup_centered(QSize(std::min(680, studio_.width() - 32),
                              std::min(470, studio_.height() - 32)));
}

// The label is created at the first notice and reused, so a new notice replaces the text of one
// still on screen.
void galaxy_hud::show_notice(const QString& text) {
  if (!notice_) {
    notice_ = new QLabel(&studio_);
    notice_->setObjectName(QStringLiteral("GalaxyNotice"));
    notice_->setTextFormat(Qt::PlainText);
    notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice_->setStyleSheet(QStringLiteral(
        "background-color: rgba(4, 13, 32, 230); border: 1px solid #476782; border-radius: 10px; "
        "padding: 10px 18px; color: #e7f5ff;"));
    set_font_px(notice_, studio_.mobile_mode ? 20 : 17);
  }
  notice_->setText(text);
  // The size must follow the new text before the label is centred by its width.
  notice_->adjustSize();
  notice_->move((studio_.width() - notice_->width()) / 2, studio_.height() * 2 / 3);
  notice_->show();
  notice_->raise();
  QPointer<QLabel> shown = notice_;
  // Hides the label if it still shows the text this timer was started for. If A appears at 0 s and
  // B at 2 s, A's timer finds B at 3 s and leaves it, and B goes at 5 s. With the label as the
  // timer's context, nothing runs once it has been destroyed.
  QTimer::singleShot(NOTICE_MS, notice_, [shown, text] {
    if (shown && shown->text() == text) shown->hide();
  });
}

// True while the help, the menu or the opened galaxy list is on screen. A notice doesn't count, as
// it lets clicks through and goes away by itself.
bool galaxy_hud::blocking() const {
  if (help_ && help_->is_open()) return true;
  if (menu_ && menu_->isVisible()) return true;
  return choice_ && choice_->view() && choice_->view()->isVisible();
}

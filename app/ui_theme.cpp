#include "app/ui_theme.h"

#include <QScrollArea>

#include <QFont>
#include <QGraphicsDropShadowEffect>
#include <QStyle>

#include "engine/core/packaged_resources.h"

namespace {

constexpr const char* THEMED_PROPERTY = "ui_theme_applied";

QString rgba(const QColor& c) {
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString rule(const QString& selectors, const QString& body) { return selectors + " {\n  " + body + "\n}\n"; }

// Joins every selector with a pseudo-state or sub-control suffix: "A, B" + ":hover".
QString each(const QStringList& selectors, const QString& suffix) {
  QStringList out;
  for (const QString& s : selectors) out << s + suffix;
  return out.join(", ");
}

}  // namespace

QString ui_theme::style_box::css_without_margins() const {
  return QStringLiteral("background-color: %1; border-style: solid; border-color: %2; "
                        "border-width: %3px %4px %5px %6px; border-radius: %7px;")
      .arg(rgba(fill), rgba(edge))
      .arg(border_top)
      .arg(border_right)
      .arg(border_bottom)
      .arg(border_left)
      .arg(radius);
}

QString ui_theme::style_box::css() const {
  return css_without_margins() + QStringLiteral(" padding: %1px %2px %3px %4px;")
                                     .arg(margin_top)
                                     .arg(margin_right)
                                     .arg(margin_bottom)
                                     .arg(margin_left);
}

ui_theme::style_box ui_theme::box(const QColor& fill, const QColor& edge, int radius) {
  style_box b;
  b.fill = fill;
  b.edge = edge;
  b.radius = radius;
  return b;
}

ui_theme::theme ui_theme::create() {
  theme t;
  const QColor ink(INK), surface(SURFACE), edge(EDGE), teal(TEAL), paper(PAPER), muted(MUTED), amber(AMBER);
  QString sheet;

  // Panel containers: the panel box, then its own edge colour and a heavier top border.
  style_box panel = box(QColor::fromRgba(PANEL_FILL), edge, 14);
  panel.edge = QColor(PANEL_EDGE);
  panel.border_top = 2;
  sheet += rule(QStringLiteral("[%1=\"true\"]").arg(PANEL_PROPERTY), panel.css());

  // Dialog panels and popup menus.
  sheet += rule("QDialog, modal_dialog", box(ink, edge, 14).css() + " color: " + rgba(paper) + ";");
  sheet += rule("QMenu", box(ink, edge).css() + " color: " + rgba(paper) + ";");
  sheet += rule("QMenu::item", "padding: 6px 12px; background-color: transparent;");
  sheet += rule("QMenu::item:selected", "background-color: " + rgba(surface) + "; color: " + rgba(paper) + ";");

  // Buttons, option buttons, toggle switches and check boxes alike.
  const QStringList buttons = {"QPushButton", "QToolButton", "QCheckBox", "QRadioButton", "QComboBox",
                               "toggle_switch"};
  const QString text_normal = " color: " + rgba(paper) + ";";
  sheet += rule(buttons.join(", "), box(surface, edge).css() + text_normal + " icon-size: 24px;");
  sheet += rule(each(buttons, ":hover"), box(surface, edge).css() + text_normal);
  sheet += rule(each(buttons, ":focus"), "border: 2px solid " + rgba(teal) + ";");
  sheet += rule(each(buttons, ":pressed") + ", " + each(buttons, ":checked") + ", " + each(buttons, ":hover:pressed"),
                box(QColor(PRESSED_FILL), teal).css() + text_normal);
  sheet += rule(each(buttons, ":disabled"),
                box(QColor(DISABLED_FILL), QColor(DISABLED_EDGE)).css() + " color: " + rgba(muted) + ";");

  // Check marks and option marks, drawn in the theme's colours so they read on the dark fill.
  sheet += rule("QCheckBox::indicator, QRadioButton::indicator",
                "width: 16px; height: 16px; background-color: " + rgba(ink) + "; border: 1px solid " + rgba(muted) +
                    "; border-radius: 4px;");
  sheet += rule("QRadioButton::indicator", "border-radius: 9px;");
  sheet += rule("QCheckBox::indicator:checked, QRadioButton::indicator:checked",
                "background-color: " + rgba(teal) + "; border-color: " + rgba(teal) + ";");
  sheet += rule("QCheckBox::indicator:disabled, QRadioButton::indicator:disabled",
                "border-color: " + rgba(QColor(DISABLED_EDGE)) + ";");

  // The toggle switch draws itself: its track and knob colours.
  sheet += rule("toggle_switch", "qproperty-on_colour: " + rgba(teal) + "; qproperty-off_colour: " + rgba(edge) +
                                     "; qproperty-knob_colour: " + rgba(paper) + ";");

  // Text colour of labels, rich text, check boxes, toggle switches and menus.
  sheet += rule("QLabel, QTextBrowser, QCheckBox, QRadioButton, toggle_switch, QMenu", "color: " + rgba(paper) + ";");

  // Text fields.
  const QStringList fields = {"QLineEdit", "QPlainTextEdit", "QTextEdit[readOnly=\"false\"]", "QAbstractSpinBox"};
  const QString field_text = " color: " + rgba(paper) + "; selection-background-color: " + rgba(QColor(SELECTION)) +
                             "; selection-color: " + rgba(paper) + ";";
  sheet += rule(fields.join(", "), box(ink, edge, 8).css() + field_text);
  sheet += rule(each(fields, ":focus"), box(ink, teal, 8).css() + field_text);

  // Form controls take the theme's size themselves: Qt hands a style sheet's font on neither
  // through a scroll area's internal viewport nor into a drop-down's popup window, so an
  // inherited size would not reach the fields, toggles and lists of a scrolling panel.
  sheet += rule("QComboBox, QAbstractSpinBox, QLineEdit, QPlainTextEdit, QTextEdit, QCheckBox, "
                "QRadioButton, toggle_switch, QAbstractItemView, QMenu",
                "font-size: " + QString::number(t.default_font_size) + "px;");

  // Lists, drop-down lists and their popups: dark ground, the text colour, the selection.
  sheet += rule("QAbstractItemView", box(ink, edge, 8).css_without_margins() + field_text + " outline: 0px;");
  sheet += rule("QAbstractItemView::item", "padding: 6px 10px; border: none;");
  // The window an open drop-down list lies in.
  sheet += rule("QComboBoxPrivateContainer", "background-color: " + rgba(ink) + "; border: 1px solid " +
                                                 rgba(edge) + ";");
  sheet += rule("QAbstractItemView::item:selected, QAbstractItemView::item:hover",
                "padding: 6px 10px; border: none; background-color: " + rgba(QColor(SELECTION)) +
                    "; color: " + rgba(paper) + ";");
  // A drop-down list leaves its text the room its arrow does not need.
  sheet += rule("QComboBox, QComboBox:hover, QComboBox:pressed, QComboBox:checked, QComboBox:disabled",
                "padding-left: 12px; padding-right: 6px;");
  // Open as a plain list under the box, without the menu-like frame and scroll strips.
  sheet += rule("QComboBox", "combobox-popup: 0;");
  sheet += rule("QComboBox::drop-down", "border: none; width: 26px;");
  // The arrows of drop-down lists and number fields, drawn in the text colour (our own images;
  // without them Qt's style-sheet drawing leaves the arrows out).
  const QString down = packaged_resources::find(QStringLiteral("assets/ui/arrow_down.svg"));
  const QString up = packaged_resources::find(QStringLiteral("assets/ui/arrow_up.svg"));
  if (!down.isEmpty()) {
    sheet += rule("QComboBox::down-arrow, QAbstractSpinBox::down-arrow",
                  "image: url(\"" + down + "\"); width: 14px; height: 14px;");
  }
  if (!up.isEmpty()) sheet += rule("QAbstractSpinBox::up-arrow", "image: url(\"" + up + "\"); width: 14px; height: 14px;");
  sheet += rule("QAbstractSpinBox::up-button, QAbstractSpinBox::down-button",
                "subcontrol-origin: border; width: 26px; border: none; background: transparent;");
  sheet += rule("QAbstractSpinBox::up-button", "subcontrol-position: top right; margin-top: 3px;");
  sheet += rule("QAbstractSpinBox::down-button", "subcontrol-position: bottom right; margin-bottom: 3px;");
  sheet += rule("QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover",
                "background: " + rgba(surface) + "; border-radius: 4px;");

  // Scrolling areas let the panel or dialog under them show through.
  sheet += rule("QScrollArea, QScrollArea > QWidget#qt_scrollarea_viewport, "
                "QScrollArea > QWidget#qt_scrollarea_viewport > QWidget",
                "background: transparent; border: none;");
  sheet += rule("QScrollBar:vertical", "background: " + rgba(ink) + "; width: 12px; margin: 0px; border: none;");
  sheet += rule("QScrollBar:horizontal", "background: " + rgba(ink) + "; height: 12px; margin: 0px; border: none;");
  sheet += rule("QScrollBar::handle:vertical, QScrollBar::handle:horizontal",
                "background: " + rgba(edge) + "; border-radius: 5px; margin: 2px;");
  sheet += rule("QScrollBar::handle:vertical", "min-height: 32px;");
  sheet += rule("QScrollBar::handle:horizontal", "min-width: 32px;");
  sheet += rule("QScrollBar::handle:hover, QScrollBar::handle:pressed", "background: " + rgba(teal) + ";");
  sheet += rule("QScrollBar::add-line, QScrollBar::sub-line", "width: 0px; height: 0px; border: none; background: none;");
  sheet += rule("QScrollBar::add-page, QScrollBar::sub-page", "background: none;");
  sheet += rule("QToolTip", box(ink, edge, 6).css_without_margins() + " color: " + rgba(paper) + "; padding: 6px;");

  // Horizontal sliders: track, the filled grabber area, and its highlight on hover.
  sheet += rule("QSlider::groove:horizontal", box(edge, edge, 3).css_without_margins() + " height: 6px;");
  sheet += rule("QSlider::sub-page:horizontal", box(teal, teal, 3).css_without_margins());
  sheet += rule("QSlider::sub-page:horizontal:hover", box(amber, amber, 3).css_without_margins());
  sheet += rule("QSlider::handle:horizontal",
                box(teal, teal, 3).css_without_margins() + " width: 14px; margin: -6px 0px;");
  sheet += rule("QSlider::handle:horizontal:hover", box(amber, amber, 3).css_without_margins());
  // A disabled slider reads as one, like a disabled button.
  const QColor off_edge(DISABLED_EDGE);
  sheet += rule("QSlider::sub-page:horizontal:disabled", box(off_edge, off_edge, 3).css_without_margins());
  sheet += rule("QSlider::handle:horizontal:disabled", box(off_edge, QColor(MUTED), 3).css_without_margins());

  // Tabbed pages: the page lies on the dialog's own dark ground inside a quiet frame; the tabs
  // read like the theme's buttons, the open one with the pressed fill and a teal edge.
  sheet += rule("QTabWidget::pane", box(ink, edge, 8).css_without_margins() + " top: -1px;");
  sheet += rule("QTabWidget > QStackedWidget, QTabWidget > QStackedWidget > QWidget", "background: transparent;");
  sheet += rule("QTabBar::tab", box(surface, edge, 8).css_without_margins() + text_normal +
                                    " padding: 8px 14px; margin-right: 4px;");
  sheet += rule("QTabBar::tab:selected", box(QColor(PRESSED_FILL), teal, 8).css_without_margins() + text_normal +
                                             " padding: 8px 14px; margin-right: 4px;");
  sheet += rule("QTabBar::tab:disabled", "color: " + rgba(muted) + ";");
  t.style_sheet = sheet;

  // The palette, for everything the style sheet leaves to it (rich text, placeholders, caret).
  QPalette p;
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool off = g == QPalette::Disabled;
    p.setColor(g, QPalette::Window, ink);
    p.setColor(g, QPalette::WindowText, off ? muted : paper);
    p.setColor(g, QPalette::Base, ink);
    p.setColor(g, QPalette::AlternateBase, surface);
    p.setColor(g, QPalette::Text, off ? muted : paper);
    p.setColor(g, QPalette::BrightText, paper);
    p.setColor(g, QPalette::Button, off ? QColor(DISABLED_FILL) : surface);
    p.setColor(g, QPalette::ButtonText, off ? muted : paper);
    p.setColor(g, QPalette::Highlight, QColor(SELECTION));
    p.setColor(g, QPalette::HighlightedText, paper);
    p.setColor(g, QPalette::PlaceholderText, muted);
    p.setColor(g, QPalette::ToolTipBase, ink);
    p.setColor(g, QPalette::ToolTipText, paper);
    p.setColor(g, QPalette::Link, teal);
    p.setColor(g, QPalette::LinkVisited, teal);
    p.setColor(g, QPalette::Light, QColor(PANEL_EDGE));
    p.setColor(g, QPalette::Midlight, edge);
    p.setColor(g, QPalette::Mid, edge);
    p.setColor(g, QPalette::Dark, QColor(DISABLED_EDGE));
    p.setColor(g, QPalette::Shadow, ink);
  }
  t.palette = p;
  return t;
}

void ui_theme::theme::apply(QWidget* root) const {
  if (!root) return;
  QFont f = root->font();
  f.setPixelSize(default_font_size);
  root->setFont(f);
  root->setPalette(palette);
  root->setStyleSheet(style_sheet);
  root->setProperty(THEMED_PROPERTY, true);
}

void ui_theme::make_panel(QWidget* w) {
  if (!w) return;
  w->setProperty(PANEL_PROPERTY, true);
  w->setAttribute(Qt::WA_StyledBackground, true);
  auto* shadow = new QGraphicsDropShadowEffect(w);
  shadow->setColor(panel_shadow());
  shadow->setBlurRadius(PANEL_SHADOW_SIZE);
  shadow->setOffset(0, PANEL_SHADOW_OFFSET_Y);
  w->setGraphicsEffect(shadow);
  // Re-read the style sheet now that the property selector matches.
  w->style()->unpolish(w);
  w->style()->polish(w);
}

bool ui_theme::is_panel(const QWidget* w) { return w && w->property(PANEL_PROPERTY).toBool(); }

bool ui_theme::has_theme(const QWidget* root) { return root && root->property(THEMED_PROPERTY).toBool(); }

void ui_theme::see_through(QScrollArea* area) {
  if (!area) return;
  area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget"
                                     " { background: transparent; }"));
  area->viewport()->setAutoFillBackground(false);
  if (QWidget* column = area->widget()) column->setAutoFillBackground(false);
}

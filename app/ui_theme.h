#pragma once
// The game's look: a dark palette and the style of panels, dialogs, menus, buttons, text fields
// and sliders, built as one theme that each screen root applies.
//
//   ui_theme::theme t = ui_theme::create();
//   t.apply(root);                       // style sheet, palette and 18 px default font
//   ui_theme::make_panel(side_panel);    // a panel container: panel box and drop shadow
//
// The theme is a Qt style sheet plus a QPalette. A widget styled as a panel container carries
// the dynamic property "panel_container"; dialogs are QDialog (and the engine's in-window
// modal_dialog), popup menus QMenu. Each call of create() returns a fresh theme of its own.
//
// Where Qt's style sheets have no counterpart the theme does what the toolkit allows: the text
// caret takes the text colour (Qt draws it with the palette's text colour), push buttons keep
// Qt's own gap between icon and text, and slider parts are drawn without the inner margins.
#include <QColor>
#include <QPalette>
#include <QPoint>
#include <QString>
#include <QWidget>

class QScrollArea;

class ui_theme {
public:
  // The palette (RGB).
  static constexpr QRgb INK = 0xff040d20;      // dialog and menu backgrounds, text fields
  static constexpr QRgb SURFACE = 0xff102741;  // button background
  static constexpr QRgb EDGE = 0xff31516d;     // edges of boxes, slider track
  static constexpr QRgb TEAL = 0xff63e4ff;     // pressed and focus edges, slider grabber
  static constexpr QRgb PAPER = 0xffe7f5ff;    // all normal text
  static constexpr QRgb MUTED = 0xffadc5d6;    // disabled text, field placeholder
  static constexpr QRgb AMBER = 0xffefc477;    // highlighted slider grabber

  // Further colours.
  static constexpr QRgb PANEL_FILL = 0xef07162a;  // ARGB: about 94 % opaque
  static constexpr QRgb PANEL_EDGE = 0xff476782;
  static constexpr QRgb PRESSED_FILL = 0xff173e59;
  static constexpr QRgb DISABLED_FILL = 0xff142330;
  static constexpr QRgb DISABLED_EDGE = 0xff263b4b;
  static constexpr QRgb SELECTION = 0xff27615f;
  static QColor panel_shadow() { return QColor::fromRgbF(0.01f, 0.03f, 0.08f, 0.45f); }
  static constexpr int PANEL_SHADOW_SIZE = 12;
  static constexpr int PANEL_SHADOW_OFFSET_Y = 4;
  static constexpr int DEFAULT_FONT_SIZE = 18;

  // A flat box: fill, edge, border widths, rounded corners and inner margins.
  struct style_box {
    QColor fill;
    QColor edge;
    int border_left = 1, border_top = 1, border_right = 1, border_bottom = 1;
    int radius = 10;
    int margin_left = 18, margin_top = 12, margin_right = 18, margin_bottom = 12;

    // Style-sheet declarations for this box (background, border, radius, padding).
    QString css() const;
    // The same without the inner margins (for sub-controls such as slider parts).
    QString css_without_margins() const;
  };

  // The application theme.
  struct theme {
    int default_font_size = DEFAULT_FONT_SIZE;
    QPalette palette;
    QString style_sheet;

    // Gives `root` and everything under it the theme (style sheet, palette, default font).
    void apply(QWidget* root) const;
  };

  // Fill and edge colours, a 1 px border on all sides, corners rounded by `radius`, inner
  // margins 18 left and right, 12 top and bottom.
  static style_box box(const QColor& fill, const QColor& edge, int radius = 10);
  static theme create();

  // Makes `w` a panel container: styled with the panel box, with the panel's drop shadow.
  static void make_panel(QWidget* w);
  static bool is_panel(const QWidget* w);
  // The name of the dynamic property that marks a panel container.
  static constexpr const char* PANEL_PROPERTY = "panel_container";

  // Lets the box under a scroll area show through it (its viewport and the scrolled column are
  // otherwise filled with the style's light window colour).
  static void see_through(QScrollArea* area);

  // Whether `root` had a theme applied by apply().
  static bool has_theme(const QWidget* root);
};

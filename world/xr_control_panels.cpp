/*
 * Holds the texts and button layouts of the XR panels and builds the two labels that stay in front
 * of the eyes. The tables are constant data, one row per button, and title_of leads from a
 * button's id back to its title. build_hud makes both labels through hud_label as children of the
 * head camera, so they follow the head without any update per frame.
 */
#include "world/xr_control_panels.h"

#include "engine/render/camera3d.h"
#include "engine/render/label3d.h"

const QList<xr_control_panels::button_row> xr_control_panels::HUB_BUTTONS = {
    {"xr_nav_museum", "MUSEUM", "Go to the museum entrance", {-0.3f, -0.32f, 0}, 0.48f, "63e4ff"},
    {"xr_nav_campus", "CAMPUS", "Go outside to the science campus", {0.3f, -0.32f, 0}, 0.48f,
     "efc477"},
};

// Three columns at x -0.39, 0 and 0.39 with rows at y -0.3 and -0.56; RETURN sits alone and
// centred at -0.81. Ids must differ across all three tables, because title_of searches them as
// one.
const QList<xr_control_panels::button_row> xr_control_panels::STUDIO_BUTTONS = {
    {"xr_run", "RUN", "Run or pause this studio", {-0.39f, -0.3f, 0}, 0.32f, "63e4ff"},
    {"xr_step", "STEP", "Advance one model step", {0.0f, -0.3f, 0}, 0.32f, "79d9ff"},
    {"xr_reset", "RESET", "Reset this studio", {0.39f, -0.3f, 0}, 0.32f, "efc477"},
    {"xr_input_down", "INPUT -", "Decrease the selected input", {-0.39f, -0.56f, 0}, 0.32f,
     "ef8590"},
    {"xr_input_up", "INPUT +", "Increase the selected input", {0.0f, -0.56f, 0}, 0.32f, "79d9ff"},
    {"xr_input_next", "NEXT", "Select the next adjustable input", {0.39f, -0.56f, 0}, 0.32f,
     "b9a7ed"},
    {"xr_return", "RETURN", "Return to your previous museum or campus location",
     {0.0f, -0.81f, 0}, 0.92f, "efc477"},
};

// The xr_ext_ prefix keeps RESET and RETURN here apart from xr_reset and xr_return of the studio
// table.
const QList<xr_control_panels::button_row> xr_control_panels::GALAXY_BUTTONS = {
    {"xr_ext_next", "NEXT GALAXY", "Choose the next procedural galaxy", {-0.39f, -0.34f, 0},
     0.34f, "63e4ff"},
    {"xr_ext_tour", "TOUR", "Start or pause guided galaxy flight", {0.0f, -0.34f, 0}, 0.32f,
     "79d9ff"},
    {"xr_ext_reset", "RESET", "Reset the overview", {0.39f, -0.34f, 0}, 0.32f, "efc477"},
    {"xr_ext_zoom_in", "ZOOM +", "Zoom into the galaxy", {-0.39f, -0.58f, 0}, 0.32f, "79d9ff"},
    {"xr_ext_zoom_out", "ZOOM -", "Zoom away from the galaxy", {0.0f, -0.58f, 0}, 0.32f,
     "b9a7ed"},
    {"xr_ext_return", "RETURN", "Return to the campus observatory", {0.39f, -0.58f, 0}, 0.32f,
     "efc477"},
};

const QString xr_control_panels::BUTTON_DESCRIPTION =
    QStringLiteral("Point a tracked controller at this control and press its trigger.");
const QString xr_control_panels::INSTRUCTIONS = QStringLiteral(
    "VANTOREL\n"
    "Left stick: move  |  Right stick: snap turn\n"
    "Point controller + trigger: select exhibits and controls\n"
    "Gallery: lower panel for Museum/Campus  |  B/menu: return");
const QString xr_control_panels::STUDIO_STATUS = QStringLiteral("POINT AT A BUTTON - PRESS TRIGGER");
const QString xr_control_panels::GALAXY_STATUS = QStringLiteral("GALAXY EXPLORER · AIM + TRIGGER");

// Searches hub, studio and galaxy rows in that order; an unknown id gives a null QString. For
// "xr_ext_zoom_in" it passes 2 hub and 7 studio rows and finds "ZOOM +" in the fourth galaxy row.
QString xr_control_panels::title_of(const QString& id) {
  for (const QList<button_row>* table : {&HUB_BUTTONS, &STUDIO_BUTTONS, &GALAXY_BUTTONS})
    for (const button_row& row : *table)
      if (id == QLatin1String(row.id)) return QString::fromUtf8(row.title);
  return QString();
}

label3d* xr_control_panels::hud_label(node3d* parent, const QString& name, const QString& text,
                                      const QVector3D& at, int font_size, float pixel_size,
                                      const QString& color, int outline) {
  auto* l = new label3d(text, parent);
  l->set_name(name);
  l->set_position(at);
  l->set_font_size(font_size);
  // Metres per pixel of the text: at 0.001, 100 pixels span 0.1 m.
  l->pixel_size = pixel_size;
  // Colours are passed as bare digits, so "52ddcf" becomes "#52ddcf"; without the sign QColor
  // would take the text for a colour name.
  l->set_colour(QColor(QStringLiteral("#") + color));
  l->set_outline_size(outline);
  l->billboard = false;  // lies in the head's view plane, facing the eyes
  // Keeps scene geometry that is nearer than the label from hiding it.
  l->no_depth_test = true;
  return l;
}

// Does nothing without a head. Each call adds a new pair of labels, so it belongs once per camera.
void xr_control_panels::build_hud(camera3d* head) {
  if (!head) return;
  // At 0.0025 m per pixel the longest line would be 2.4 m wide at 1.5 m, wider than the eyes'
  // view, and it covered the middle of it: half the size, centred, above the panel and the
  // reticle.
  hud_label(head, QStringLiteral("XRInstructions"), INSTRUCTIONS, INSTRUCTIONS_AT, 30,
            INSTRUCTIONS_PIXEL_SIZE, QStringLiteral("e7f5ff"), 5);
  // The camera looks along its own -z, so x and y of 0 put the plus in the centre of the view,
  // 1.35 m ahead.
  hud_label(head, QStringLiteral("XRGazeReticle"), QStringLiteral("+"), QVector3D(0, 0, -1.35f),
            44, 0.001f, QStringLiteral("52ddcf"), 4);
}

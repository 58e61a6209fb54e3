#pragma once
// The fixed texts that frame each studio: the heading shown when a studio is entered, the title
// and one-line instruction at the top of its side panel, and the explanatory note opened with
// "Scientific notes & sources".
//
// Notes are written in the notes dialog's simple markup: [font_size=26]...[/font_size] for the
// heading, [b]...[/b] for section labels and [url=https://...]...[/url] for the sources at the end.
// They are returned as text; rendering them is the dialog's job.
#include <QMap>
#include <QString>

class science_notes {
 public:
  // One row of TITLES. `summary` is a one-line description of the model that no screen shows.
  struct title_row {
    QString heading;
    QString summary;
    QString panel_title;
    QString instruction;
  };

  // ActivityId -> texts. Headings are upper case; the ten numbered studios begin with a two-digit
  // number and " / ". The gear lab uses only its heading (it builds its own panel); the robot-arm
  // and galaxy studios have no row.
  static const QMap<QString, title_row> TITLES;

  // The note of the activity, or "" for every id without one (gears, whose note the notes dialog
  // supplies itself, robotics, galaxy, the hub, unknown ids). Plants and the biology lab share
  // one note.
  static QString for_activity(const QString& id);
};

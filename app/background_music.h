#pragma once
// background_music: the game's background music and its "Background music" panel.
//
// One track plays at a time, looped, until the player stops it: one of the ten built-in
// tracks (TRACKS, packaged as "assets/music/<stem>.wav") or one of the player's own imports
// (music_library). Track index 0..9 are the built-in tracks; 10 + k is imported track k.
//
//   auto* music = new background_music(host, kit);   // a child of the controller
//   music->start();                                   // preferences, player, panel
//   music->show_panel();                              // emits `opened` first
//
// The panel (an in-window dialog over `host`) chooses a track, switches the music on and off,
// stops it, mutes it, sets the volume, imports a file through the system's open dialog and
// removes an imported track. Every change is written to the preferences `music.cfg` at once
// (section "music": track, enabled, muted, volume), except under "--test-mode", which reads
// and writes no preferences and keeps imports in a folder of its own (music_library).
//
// Playback rules: choosing a track starts it from its beginning; switching the music on, muting
// or changing the volume never restarts a running track. Muted, or at volume 0, the track plays
// on silently (at -80 dB). Works without a sound device (the media layer then plays into a
// silent output).
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "app/music_library.h"
#include "app/panel_kit.h"

class audio_file_picker;
class audio_player;
class modal_dialog;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;
class toggle_switch;

class background_music : public QObject {
  Q_OBJECT

 public:
  struct built_in_track {
    int index;
    QString title;
    QString stem;
  };
  static const QList<built_in_track> TRACKS;
  static constexpr int BUILT_IN_COUNT = 10;
  static constexpr double DEFAULT_VOLUME = 0.3;
  static constexpr double MUTED_DB = -80.0;
  static const QString PREFERENCES;  // "music.cfg"
  static const QString MUSIC_FOLDER; // "assets/music"

  // Texts of the panel.
  static const QString TITLE;
  static const QString STOPPED;
  static const QString MUTED_STATUS;
  static const QString PLAYING;
  static const QString FIRST_FEEDBACK;
  static const QString STOPPED_FEEDBACK;
  static const QString UNPLAYABLE;
  static const QString BUILT_IN_MISSING;
  static const QString REMOVED;
  static const QString REMOVED_FILE_LEFT;
  static const QString REMOVE_FAILED;
  static const QString PICKER_TITLE;

  // The output level in decibels: MUTED_DB when muted or at volume 0 or less, else
  // 20 log10(volume).
  static double volume_db(bool muted, double volume);
  // The linear amplitude of a level in decibels.
  static double db_to_linear(double db);
  // The packaged file of a built-in track ("assets/music/<stem>.wav").
  static QString built_in_path(int index);

  // The preferences as read back from a file: each value checked and clamped
  // (track to 0 .. 10 + imported - 1, volume to 0..1); a missing or unreadable file, or a value
  // of the wrong type, gives the default.
  struct preferences {
    int track = 0;
    bool enabled = false;
    bool muted = false;
    double volume = DEFAULT_VOLUME;
  };
  static preferences read_preferences(const QString& path, int imported_count);

  background_music(QWidget* host, const panel_kit& kit);
  ~background_music() override;

  // Builds the player, the panel and the import dialog; unless under "--test-mode", reads the
  // preferences (after the library's manifest, so imported tracks are listed); then applies
  // the playback. Runs once.
  void start();

  // --- members used by others --------------------------------------------------------------
  int selected_track = 0;
  bool enabled = false;
  bool muted = false;
  double volume = DEFAULT_VOLUME;
  bool persistence_enabled = true;  // false under "--test-mode"
  bool picking_file = false;        // the import dialog is open
  music_library library;
  QPointer<modal_dialog> panel;

  // --- operations ----------------------------------------------------------------------------
  // Shows the panel centred over the host (and the pointer), after emitting `opened`.
  void show_panel();
  // True while the panel is shown or the import dialog is open.
  bool is_menu_open() const;

  void select_track(int index);
  void set_enabled(bool on);
  void stop_music();
  void set_muted(bool on);
  void set_volume(double value);
  // "Add music from device…": hides the panel and opens the import dialog.
  void open_import();
  // What the import dialog's answer leads to (also called by tests with a path).
  void import_file(const QString& path);
  void import_cancelled();
  // "Remove imported track" for the selected track.
  void remove_selected();

  int track_count() const { return BUILT_IN_COUNT + int(library.tracks.size()); }
  // The selector's entries: the built-in titles, then "My music · <title>".
  QStringList track_titles() const;
  QString status_text() const;
  QString feedback_text() const;
  // Whether the player is playing now (muted playback counts).
  bool is_playing() const;
  audio_player* player() const { return player_; }
  audio_file_picker* picker() const { return picker_; }
  // Writes the preferences now (no effect under "--test-mode"); "" or why not.
  QString save_preferences() const;

 signals:
  void opened();

 private:
  void build_panel();
  void apply_playback();
  void apply_volume();
  void refresh_controls();
  void rebuild_selector();
  void changed();
  void on_player_failed();

  QPointer<QWidget> host_;
  panel_kit kit_;
  bool started_ = false;
  audio_player* player_ = nullptr;
  audio_file_picker* picker_ = nullptr;
  QString feedback_;

  QComboBox* selector_ = nullptr;
  toggle_switch* play_switch_ = nullptr;
  QPushButton* stop_button_ = nullptr;
  QLabel* status_ = nullptr;
  toggle_switch* mute_switch_ = nullptr;
  QSlider* volume_slider_ = nullptr;
  QPushButton* remove_button_ = nullptr;
  QLabel* feedback_label_ = nullptr;
};

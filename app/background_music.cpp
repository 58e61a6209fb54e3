/*
 * Keeps the wanted state of the music in a few public fields (selected track, enabled, muted,
 * volume) and makes the player and the panel follow them. A setter changes its field, calls
 * apply_playback() or apply_volume() for the sound, then changed(), which redraws the controls and
 * saves the preferences. start() has to run first, since it creates the player, picker and panel
 * that the other methods work on. A refused or undecodable track switches enabled off and leaves
 * the reason in feedback_. Imports come from music_library and follow the built-in tracks in one
 * shared numbering.
 */
#include "app/background_music.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "app/ui_theme.h"
#include "engine/core/config_file.h"
#include "engine/core/launch_options.h"
#include "engine/core/packaged_resources.h"
#include "engine/core/user_data.h"
#include "engine/media/audio_player.h"
#include "engine/ui/audio_file_picker.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/scroll_column.h"
#include "engine/ui/toggle_switch.h"

// An entry's position is its track number: built_in_path() indexes this list, the selector shows
// it in this order, and the preferences store the number. Reordering would make a saved number
// mean another track, and the length must equal BUILT_IN_COUNT, where imported tracks begin.
const QList<background_music::built_in_track> background_music::TRACKS = {
    {0, QStringLiteral("Campus Morning"), QStringLiteral("campus_morning")},
    {1, QStringLiteral("Quiet Library"), QStringLiteral("quiet_library")},
    {2, QStringLiteral("Mountain Air"), QStringLiteral("mountain_air")},
    {3, QStringLiteral("Orchard Walk"), QStringLiteral("orchard_walk")},
    {4, QStringLiteral("Starlight Terrace"), QStringLiteral("starlight_terrace")},
    {5, QStringLiteral("Galaxy Drift"), QStringLiteral("galaxy_drift")},
    {6, QStringLiteral("Solar Day"), QStringLiteral("solar_day")},
    {7, QStringLiteral("Gentle Discovery"), QStringLiteral("gentle_discovery")},
    {8, QStringLiteral("Evening Museum"), QStringLiteral("evening_museum")},
    {9, QStringLiteral("Returning Home"), QStringLiteral("returning_home")},
};

const QString background_music::PREFERENCES = QStringLiteral("music.cfg");
const QString background_music::MUSIC_FOLDER = QStringLiteral("assets/music");
const QString background_music::TITLE = QStringLiteral("Background music");
const QString background_music::STOPPED = QStringLiteral("Stopped");
const QString background_music::MUTED_STATUS =
    QStringLiteral("Muted — playback continues silently. Use Stop to end playback.");
const QString background_music::PLAYING = QStringLiteral("Playing");
const QString background_music::FIRST_FEEDBACK =
    QStringLiteral("Import MP3, OGG Vorbis or WAV (up to 50 MB each).");
const QString background_music::STOPPED_FEEDBACK =
    QStringLiteral("Stopped. Play starts the selected track from the beginning.");
const QString background_music::UNPLAYABLE =
    QStringLiteral("This saved track cannot be played. Remove it and add the audio file again.");
const QString background_music::BUILT_IN_MISSING =
    QStringLiteral("This built-in track is missing from the game's files. Choose another track.");
const QString background_music::REMOVED =
    QStringLiteral("Saved game copy removed. The original file on your device was kept.");
const QString background_music::REMOVED_FILE_LEFT = QStringLiteral(
    "Removed from your music, but its saved copy could not be deleted from this device's game "
    "storage. The original file on your device was kept.");
const QString background_music::REMOVE_FAILED = QStringLiteral("Could not remove the saved copy.");
const QString background_music::PICKER_TITLE = QStringLiteral("Choose music from your device");

namespace {

const QString SECTION = QStringLiteral("music");
const QString INTRO = QStringLiteral("Built-in tracks + your saved music");
const QString ABOUT = QStringLiteral(
    "The 10 built-in tracks are original compositions. Added files are copied into this game's "
    "local storage, so they remain available next time. Your original files are not changed.");
constexpr qint64 PREFERENCES_MAX_BYTES = 64 * 1024;

// A whole number read back from a file: an integer, or a real without a fraction.
bool whole_number(const QVariant& v, qint64* out) {
  if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
    *out = v.toLongLong();
    return true;
  }
  if (v.typeId() == QMetaType::Double) {
    const double d = v.toDouble();
    // The bound keeps the conversion to qint64 in range and within the whole numbers a double
    // holds exactly. 3.0 gives 3; 3.5, NaN and infinity are turned down.
    if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15) {
      *out = qint64(d);
      return true;
    }
  }
  return false;
}

}  // namespace

double background_music::volume_db(bool is_muted, double value) {
  // Written as !(value > 0.0) so that NaN also counts as silent instead of reaching log10. A
  // volume of 0.5 gives about -6 dB, 1.0 gives 0 dB, and anything above 1.0 is held at 0 dB.
  if (is_muted || !(value > 0.0)) return MUTED_DB;
  return 20.0 * std::log10(std::min(value, 1.0));
}

double background_music::db_to_linear(double db) { return std::pow(10.0, db / 20.0); }

// Track 4 gives assets/music/starlight_terrace.wav; a number outside 0 to 9 gives an empty string
// instead of reading past the list.
QString background_music::built_in_path(int index) {
  if (index < 0 || index >= BUILT_IN_COUNT) return {};
  return MUSIC_FOLDER + QLatin1Char('/') + TRACKS[index].stem + QStringLiteral(".wav");
}

// Begins with the defaults and replaces a field only when its stored value has the right type, so
// one bad entry does not spoil the others.
background_music::preferences background_music::read_preferences(const QString& path,
                                                                  int imported_count) {
  preferences p;
  config_file file;
  if (!file.load(path, PREFERENCES_MAX_BYTES).value("error").toString().isEmpty()) return p;
  qint64 track = 0;
  // The top of the range counts the imports: with two of them a stored 15 becomes 11, the last
  // valid track.
  if (whole_number(file.get_value(SECTION, "track"), &track))
    p.track = int(std::clamp<qint64>(track, 0, BUILT_IN_COUNT + imported_count - 1));
  const QVariant on = file.get_value(SECTION, "enabled");
  if (on.typeId() == QMetaType::Bool) p.enabled = on.toBool();
  const QVariant mute = file.get_value(SECTION, "muted");
  if (mute.typeId() == QMetaType::Bool) p.muted = mute.toBool();
  const QVariant vol = file.get_value(SECTION, "volume");
  const bool number = vol.typeId() == QMetaType::Double || vol.typeId() == QMetaType::LongLong ||
                      vol.typeId() == QMetaType::Int;
  if (number && std::isfinite(vol.toDouble())) p.volume = std::clamp(vol.toDouble(), 0.0, 1.0);
  return p;
}

background_music::background_music(QWidget* host, const panel_kit& kit)
    : QObject(host), library(music_library::folder_for_run()), host_(host), kit_(kit) {
  setObjectName("BackgroundMusic");
  persistence_enabled = !launch_options::current().test_mode;
}

// The player is a child of this object, but the panel was built on the host, so it gets its own
// delete. The QPointer is null if the dialog has already been destroyed, and deleting null does
// nothing. player_ is null when start() never ran.
background_music::~background_music() {
  // Leaving: the music stops and its stream is dropped.
  if (player_) player_->stop();
  delete panel.data();
}

// Order matters here. The manifest is loaded before the preferences because its track count limits
// the saved track number. The panel exists before playback is applied, and the controls are
// refreshed last so that they show a refusal from apply_playback().
void background_music::start() {
  if (started_) return;
  started_ = true;
  music_library::prepare_for_run();
  if (persistence_enabled) {
    library.load_manifest();
    const preferences p = read_preferences(user_data::path(PREFERENCES), int(library.tracks.size()));
    selected_track = p.track;
    enabled = p.enabled;
    muted = p.muted;
    volume = p.volume;
  }
  player_ = new audio_player(this);
  player_->set_looping(true);
  connect(player_, &audio_player::failed, this, &background_music::on_player_failed);
  picker_ = new audio_file_picker(this);
  connect(picker_, &audio_file_picker::file_chosen, this, &background_music::import_file);
  connect(picker_, &audio_file_picker::cancelled, this, &background_music::import_cancelled);
  feedback_ = FIRST_FEEDBACK;
  build_panel();
  apply_playback();
  refresh_controls();
}

// ---------------------------------------------------------------------------------------------
// Panel

void background_music::build_panel() {
  if (!host_) return;
  auto* dialog = new modal_dialog(host_, TITLE);
  dialog->setObjectName("BackgroundMusicPanel");
  dialog->setMinimumSize(330, 380);
  ui_theme::create().apply(dialog);
  panel = dialog;

  auto* scroll = new scroll_column(14, dialog->content());
  scroll->setObjectName("MusicScroll");
  scroll->setMinimumSize(290, 260);
  scroll->column_layout()->setContentsMargins(0, 0, 8, 0);
  dialog->content_layout()->addWidget(scroll);
  QWidget* column = scroll->column();
  QVBoxLayout* layout = scroll->column_layout();

  auto wrapped = [&](const QString& t, int size) {
    QLabel* label = kit_.text(t, size, column);
    layout->addWidget(label);
    return label;
  };
  wrapped(INTRO, 16);

  selector_ = new QComboBox(column);
  selector_->setObjectName("MusicTrack");
  selector_->setAccessibleName(QStringLiteral("Track"));
  selector_->setMinimumHeight(kit_.mobile_ui ? 64 : 44);
  QFont list_font = selector_->font();
  list_font.setPixelSize(kit_.mobile_ui ? 18 : 16);
  selector_->setFont(list_font);
  layout->addWidget(selector_);
  // activated comes only from the user's own choice, also when the current entry is chosen again,
  // which restarts that track from its beginning.
  connect(selector_, &QComboBox::activated, this, [this](int i) { select_track(i); });

  QPushButton* add = kit_.button(QStringLiteral("Add music from device…"), [this] { open_import(); }, column);
  add->setObjectName("MusicAdd");
  add->setMinimumHeight(std::max(add->minimumHeight(), 54));
  layout->addWidget(add);

  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  play_switch_ = new toggle_switch(QStringLiteral("Play music"), column);
  play_switch_->setObjectName("MusicPlay");
  connect(play_switch_, &QCheckBox::toggled, this, [this](bool on) { set_enabled(on); });
  row->addWidget(play_switch_, 1);
  stop_button_ = kit_.button(QStringLiteral("■ Stop"), [this] { stop_music(); }, column);
  stop_button_->setObjectName("MusicStop");
  stop_button_->setMinimumSize(std::max(100, stop_button_->minimumWidth()),
                               std::max(54, stop_button_->minimumHeight()));
  row->addWidget(stop_button_);
  layout->addLayout(row);

  status_ = wrapped(STOPPED, 16);
  status_->setObjectName("MusicStatus");

  mute_switch_ = new toggle_switch(QStringLiteral("Mute"), column);
  mute_switch_->setObjectName("MusicMute");
  connect(mute_switch_, &QCheckBox::toggled, this, [this](bool on) { set_muted(on); });
  layout->addWidget(mute_switch_);

  wrapped(QStringLiteral("Volume"), 16);
  volume_slider_ = new QSlider(Qt::Horizontal, column);
  volume_slider_->setObjectName("MusicVolume");
  volume_slider_->setAccessibleName(QStringLiteral("Volume"));
  volume_slider_->setRange(0, 100);
  volume_slider_->setSingleStep(1);
  volume_slider_->setPageStep(10);
  volume_slider_->setMinimumHeight(36);
  connect(volume_slider_, &QSlider::valueChanged, this, [this](int v) { set_volume(v / 100.0); });
  layout->addWidget(volume_slider_);

  remove_button_ = kit_.button(QStringLiteral("Remove imported track"), [this] { remove_selected(); }, column);
  remove_button_->setObjectName("MusicRemove");
  remove_button_->setToolTip(QStringLiteral("Removes only the saved game copy; your original file is kept."));
  remove_button_->setMinimumHeight(std::max(remove_button_->minimumHeight(), 54));
  layout->addWidget(remove_button_);

  feedback_label_ = wrapped(feedback_, 16);
  feedback_label_->setObjectName("MusicFeedback");
  wrapped(ABOUT, 16);
  layout->addStretch(1);

  rebuild_selector();
}

void background_music::show_panel() {
  if (!panel || !host_) return;
  emit opened();  // the controller frees the pointer from the player's camera
  refresh_controls();
  const QSize area = host_->size();
  // Keeps a margin inside the host: 1000 x 700 gives the full 500 x 600, while 480 x 500 gives 448
  // x 452.
  panel->popup_centered(QSize(std::min(500, area.width() - 32), std::min(600, area.height() - 48)));
}

// The panel is hidden while the file picker is open, so picking_file keeps the menu counted as
// open during that time.
bool background_music::is_menu_open() const { return (panel && panel->isVisible()) || picking_file; }

// The order must match the track numbering, because the selector's row is passed straight to
// select_track().
QStringList background_music::track_titles() const {
  QStringList out;
  for (const built_in_track& t : TRACKS) out << t.title;
  for (const music_library::imported_track& t : library.tracks) out << QStringLiteral("My music · ") + t.title;
  return out;
}

void background_music::rebuild_selector() {
  if (!selector_) return;
  const QSignalBlocker quiet(selector_);
  selector_->clear();
  selector_->addItems(track_titles());
  selector_->setCurrentIndex(selected_track);
}

// Off is tested first, so a muted track that is also off reads as stopped. A volume of zero reads
// like muting, matching volume_db().
QString background_music::status_text() const {
  if (!enabled) return STOPPED;
  if (muted || !(volume > 0.0)) return MUTED_STATUS;
  return PLAYING;
}

QString background_music::feedback_text() const { return feedback_; }

bool background_music::is_playing() const { return player_ && player_->is_playing(); }

void background_music::refresh_controls() {
  if (!selector_) return;
  {
    // Without the blockers, setChecked() and setValue() would call the setters, which end in
    // changed() and so come back here and save again.
    const QSignalBlocker a(selector_), b(play_switch_), c(mute_switch_), d(volume_slider_);
    if (selector_->count() != track_count()) rebuild_selector();
    selector_->setCurrentIndex(selected_track);
    play_switch_->setChecked(enabled);
    mute_switch_->setChecked(muted);
    // Only the display is rounded: a volume of 0.304 puts the slider at 30 and, with signals
    // blocked, stays 0.304.
    volume_slider_->setValue(int(std::lround(volume * 100.0)));
  }
  stop_button_->setEnabled(enabled);
  status_->setText(status_text());
  remove_button_->setEnabled(selected_track >= BUILT_IN_COUNT);
  feedback_label_->setText(feedback_);
}

// ---------------------------------------------------------------------------------------------
// Actions

void background_music::changed() {
  // The setters come here last, after playback was applied, so a refused track is both shown and
  // saved as switched off.
  refresh_controls();
  if (persistence_enabled) save_preferences();
}

// Choosing a track also switches the music on. An index beyond the list is clamped: with no
// imports, 12 selects track 9.
void background_music::select_track(int index) {
  selected_track = std::clamp(index, 0, track_count() - 1);
  // apply_playback() leaves a playing track alone, so the old one has to stop first or the new
  // choice would not be heard.
  if (player_) player_->stop();
  enabled = true;
  apply_playback();
  changed();
}

void background_music::set_enabled(bool on) {
  enabled = on;
  apply_playback();
  changed();
}

void background_music::stop_music() {
  enabled = false;
  apply_playback();
  feedback_ = STOPPED_FEEDBACK;
  changed();
}

void background_music::set_muted(bool on) {
  muted = on;
  apply_volume();
  changed();
}

void background_music::set_volume(double value) {
  // std::clamp would hand NaN through, and an infinite value is ignored too rather than read as
  // full volume.
  if (!std::isfinite(value)) return;
  volume = std::clamp(value, 0.0, 1.0);
  apply_volume();
  changed();
}

// For an audible volume the two conversions cancel out, so 0.3 reaches the player as about 0.3.
// Muted, -80 dB becomes 0.0001, close to silence but not zero.
void background_music::apply_volume() {
  if (player_) player_->set_volume(db_to_linear(volume_db(muted, volume)));
}

// Brings the player in line with the fields and may itself set enabled back to false. It does not
// refresh the panel, so callers do that afterwards.
void background_music::apply_playback() {
  if (!player_) return;
  // Set before starting, so a muted track does not begin at an earlier level.
  apply_volume();
  if (!enabled) {
    player_->stop();
    return;
  }
  if (player_->is_playing()) return;  // a running track is never restarted
  QString refused;
  if (selected_track < BUILT_IN_COUNT) {
    const QString file = packaged_resources::find(built_in_path(selected_track));
    refused = file.isEmpty() ? BUILT_IN_MISSING : player_->play_file(file);
    if (!refused.isEmpty()) refused = BUILT_IN_MISSING;
  } else {
    // Library positions start at 0 after the built-in tracks, so track 12 is import 2. A null
    // stream is reported like a refusal by the player.
    const auto stream = library.load_stream(selected_track - BUILT_IN_COUNT);
    refused = stream ? player_->play_buffer(stream->bytes, stream->format) : UNPLAYABLE;
    if (!refused.isEmpty()) refused = UNPLAYABLE;
  }
  if (!refused.isEmpty()) {
    enabled = false;
    feedback_ = refused;
  }
}

// Comes by signal from the player, possibly after apply_playback() has returned, so it ends in
// changed() itself. The message depends on whether the selected track is built in or imported.
void background_music::on_player_failed() {
  // A track that turned out not to decode: the music goes off and says why.
  enabled = false;
  if (player_) player_->stop();
  feedback_ = selected_track < BUILT_IN_COUNT ? BUILT_IN_MISSING : UNPLAYABLE;
  changed();
}

// An empty result means saved, or nothing to do in test mode. The track is stored as a 64-bit
// integer, one of the types whole_number() accepts on reading.
QString background_music::save_preferences() const {
  if (!persistence_enabled) return {};
  config_file file;
  file.set_value(SECTION, "track", qint64(selected_track));
  file.set_value(SECTION, "enabled", enabled);
  file.set_value(SECTION, "muted", muted);
  file.set_value(SECTION, "volume", volume);
  return file.save(user_data::path(PREFERENCES));
}

// ---------------------------------------------------------------------------------------------
// Import and removal

void background_music::open_import() {
  if (!picker_ || !host_) return;
  if (panel) panel->hide_dialog();
  // Cleared by import_file() or import_cancelled(), the two slots for the picker's answers.
  picking_file = true;
  picker_->open(host_->window(), PICKER_TITLE, QString(), QSize(760, 520));
}

void background_music::import_cancelled() {
  picking_file = false;
  show_panel();
}

void background_music::import_file(const QString& path) {
  picking_file = false;
  const QVariantMap result = library.add_file(path);
  // On an error the selection and playback stay as they were; only the message changes.
  if (result.contains("error")) {
    feedback_ = result.value("error").toString();
    refresh_controls();
  } else {
    // The library's index counts imports only, so position 2 becomes track 12. Rebuilding first
    // gives the selector that row before it is selected.
    rebuild_selector();
    select_track(BUILT_IN_COUNT + result.value("index").toInt());
    const QString title = result.value("title").toString();
    feedback_ = (result.value("existing").toBool() ? QStringLiteral("Already saved: ")
                                                   : QStringLiteral("Saved on this device: ")) +
                title;
    refresh_controls();
  }
  show_panel();
}

// Stops first, so the track is not playing while its saved copy is removed. If the removal fails,
// the selection stays but the music remains off.
void background_music::remove_selected() {
  if (selected_track < BUILT_IN_COUNT) return;
  stop_music();
  const music_library::removal r = library.remove_track(selected_track - BUILT_IN_COUNT);
  if (!r.removed) {
    feedback_ = REMOVE_FAILED;
    refresh_controls();
    return;
  }
  // The old number may now belong to another import or to none, so the selection returns to the
  // first built-in track before the list is rebuilt.
  selected_track = 0;
  rebuild_selector();
  feedback_ = r.file_left ? REMOVED_FILE_LEFT : REMOVED;
  changed();
}

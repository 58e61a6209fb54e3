/*
 * Keeps imported audio as files named by a hash of their content, with a manifest that holds their
 * order and titles. Adding checks the bytes, stores the copy and then saves the manifest; removing
 * saves the manifest first and deletes the file afterwards. Both undo their change to the
 * in-memory list when that save fails, so list and manifest stay in step. The list is read on
 * first need by adding and removing, but load_stream works on what is already loaded.
 */
#include "app/music_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "engine/core/atomic_store.h"
#include "engine/core/config_file.h"
#include "engine/core/digest.h"
#include "engine/core/encoding.h"
#include "engine/core/launch_options.h"
#include "engine/core/text_format.h"
#include "engine/core/user_data.h"
#include "engine/media/audio_player.h"

const QString music_library::FOLDER = QStringLiteral("imported_music");
const QString music_library::TEST_MODE_FOLDER = QStringLiteral("imported_music_testmode");
const QString music_library::MANIFEST = QStringLiteral("library.cfg");

const QString music_library::CANNOT_READ =
    QStringLiteral("Cannot read that file. Choose a downloaded audio file from your device.");
const QString music_library::BAD_SIZE = QStringLiteral("Choose an audio file between 1 byte and 50 MB.");
const QString music_library::INCOMPLETE = QStringLiteral("The selected file could not be read completely.");
const QString music_library::UNSUPPORTED = QStringLiteral("Unsupported audio. Choose MP3, OGG Vorbis or WAV.");
const QString music_library::NOT_PLAYABLE =
    QStringLiteral("That file is not playable. Choose MP3, OGG Vorbis or WAV.");
const QString music_library::LIBRARY_FULL =
    QStringLiteral("Your library is full (30 tracks). Remove an imported track to add another.");
const QString music_library::NO_FOLDER = QStringLiteral("Cannot create the saved music folder.");
const QString music_library::CANNOT_SAVE =
    QStringLiteral("Cannot save this track. Check available device storage.");
const QString music_library::UNFINISHED = QStringLiteral("Could not finish saving the music file.");
const QString music_library::MANIFEST_FAILED = QStringLiteral("Could not save the music library.");

namespace {

const QString SECTION = QStringLiteral("library");
const QString KEY = QStringLiteral("tracks");
const QStringList FORMATS = {QStringLiteral("mp3"), QStringLiteral("ogg"), QStringLiteral("wav")};

// A manifest is small: 30 short records.
constexpr qint64 MANIFEST_MAX_BYTES = 256 * 1024;

// Plain one-line text: control characters (line breaks, tabs, ...) become spaces.
QString one_line(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
  return out;
}

// Trimmed a second time because the cut can fall just after a space.
QString cut_title(const QString& title) {
  return text_format::left(one_line(title).trimmed(), music_library::MAX_TITLE).trimmed();
}

}  // namespace

music_library::music_library(const QString& dir) : directory(dir) {}

QString music_library::folder_for_run() {
  return user_data::path(launch_options::current().test_mode ? TEST_MODE_FOLDER : FOLDER);
}

// Test runs start with an empty library; in a normal run this returns before touching any folder.
void music_library::prepare_for_run() {
  if (!launch_options::current().test_mode) return;
  QDir(user_data::path(TEST_MODE_FOLDER)).removeRecursively();
}

QString music_library::manifest_path() const { return QDir(directory).filePath(MANIFEST); }
QString music_library::file_path(const QString& file) const { return QDir(directory).filePath(file); }

// A matching name holds no path separator, so joining it to the directory cannot lead into another
// folder.
bool music_library::valid_name(const QString& file) {
  static const QRegularExpression NAME(QStringLiteral("^[0-9a-f]{64}\\.(mp3|ogg|wav)$"));
  return NAME.match(file).hasMatch();
}

void music_library::load_manifest() {
  tracks.clear();
  // Set before reading, so a missing or unreadable manifest counts as an empty library and
  // ensure_loaded does not try again.
  loaded_ = true;
  config_file manifest;
  if (!manifest.load(manifest_path(), MANIFEST_MAX_BYTES).value("error").toString().isEmpty())
    return;
  const QVariant list = manifest.get_value(SECTION, KEY);
  if (list.typeId() != QMetaType::QVariantList) return;
  for (const QVariant& entry : list.toList()) {
    // Counts accepted records, so skipped entries do not use up places.
    if (tracks.size() >= MAX_TRACKS) break;
    if (entry.typeId() != QMetaType::QVariantMap) continue;
    const QVariantMap record = entry.toMap();
    const QVariant file = record.value("file"), title = record.value("title");
    if (file.typeId() != QMetaType::QString || title.typeId() != QMetaType::QString) continue;
    const QString name = file.toString();
    // A record whose file is gone is dropped from memory; the manifest on disk keeps it until the
    // next save.
    if (!valid_name(name) || !QFileInfo(file_path(name)).isFile()) continue;
    // A file listed twice would be deleted under the other record's feet on removal.
    const bool listed = std::any_of(tracks.cbegin(), tracks.cend(),
                                    [&](const imported_track& t) { return t.file == name; });
    if (listed) continue;
    // The title is cleaned again here, as the manifest's text may not have come through
    // title_from_path.
    tracks.append({name, cut_title(title.toString())});
  }
}

void music_library::ensure_loaded() {
  if (!loaded_) load_manifest();
}

// Writes the whole list in its current order. Callers treat an empty result as success and other
// text as the error.
QString music_library::save_manifest() const {
  QVariantList list;
  for (const imported_track& t : tracks) list.append(QVariantMap{{"file", t.file}, {"title", t.title}});
  config_file manifest;
  manifest.set_value(SECTION, KEY, list);
  return manifest.save(manifest_path());
}

QString music_library::detect_format(const QByteArray& bytes) {
  // Twelve bytes are the least the WAV test needs: "RIFF", a four-byte size, then "WAVE" at offset
  // 8.
  if (bytes.size() < 12) return {};
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
  if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE") return QStringLiteral("wav");
  if (bytes.startsWith("OggS")) return QStringLiteral("ogg");
  // An MP3 starts with an ID3 tag or directly with a frame, whose first eleven bits are set: for
  // FF FB, FB & E0 gives E0.
  if (bytes.startsWith("ID3") || (b[0] == 0xFF && (b[1] & 0xE0) == 0xE0)) return QStringLiteral("mp3");
  return {};
}

// Returns the duration in seconds, with 0 standing for audio that could not be probed; add_file
// rejects both that and a zero length.
double music_library::decode(const QByteArray& bytes, const QString& format) {
  const sound_probe p = audio_player::probe(bytes, format);
  return p.ok ? p.duration_s : 0.0;
}

// "/music/My%20Song.mp3" becomes "My Song". A name whose only dot comes first, such as ".mp3", is
// kept whole. An empty result tells add_file to make up a numbered title.
QString music_library::title_from_path(const QString& path) {
  bool ok = false;
  QString decoded = encoding::uri_decode(path, &ok);
  if (!ok) decoded = path;
  QString last = decoded.section(QLatin1Char('/'), -1);
  const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
  const QString extension = dot > 0 ? last.mid(dot + 1).toLower() : QString();
  if (dot > 0) last.truncate(dot);
  // A content address often ends in an opaque id rather than a file name.
  if (path.startsWith(QLatin1String("content://")) && !FORMATS.contains(extension)) return {};
  return cut_title(last);
}

// Returns an empty string on success, otherwise the message to show.
QString music_library::write_copy(const QString& file, const QByteArray& bytes) const {
  atomic_store::write_options options;
  options.max_bytes = MAX_BYTES;
  const atomic_store::write_outcome out = atomic_store::write_with(file_path(file), bytes, options);
  switch (out.failed) {
    case atomic_store::write_step::none: return {};
    case atomic_store::write_step::folder:
    case atomic_store::write_step::temporary: return CANNOT_SAVE;
    default:
      // The copy could not be put in place: nothing of it is kept.
      QFile::remove(file_path(file));
      return UNFINISHED;
  }
}

// The result holds either "error" alone or "index", "existing" and "title". Content is checked
// before anything is written, and the format comes from the bytes, not from the path's extension.
QVariantMap music_library::add_file(const QString& path) {
  auto fail = [](const QString& message) { return QVariantMap{{"error", message}}; };
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return fail(CANNOT_READ);
  const qint64 size = f.size();
  if (size <= 0 || size > MAX_BYTES) return fail(BAD_SIZE);
  const QByteArray bytes = f.read(size);
  // A short read would otherwise be hashed and stored as if it were the whole track.
  if (bytes.size() < size) return fail(INCOMPLETE);
  f.close();
  const QString format = detect_format(bytes);
  if (format.isEmpty()) return fail(UNSUPPORTED);
  if (decode(bytes, format) <= 0.0) return fail(NOT_PLAYABLE);

  // Equal bytes give the same name wherever they were picked from, which is how duplicates are
  // recognised below.
  const QString name = digest::sha256_hex(bytes) + QLatin1Char('.') + format;
  ensure_loaded();
  // Searched before the limit is checked, so picking a listed track again still succeeds when the
  // library is full.
  for (int i = 0; i < tracks.size(); ++i) {
    if (tracks[i].file != name) continue;
    // Listed already; a copy that went missing since the list was read is written again.
    if (!QFileInfo(file_path(name)).isFile()) {
      const QString failed = write_copy(name, bytes);
      if (!failed.isEmpty()) return fail(failed);
    }
    return {{"index", i}, {"existing", true}, {"title", tracks[i].title}};
  }
  if (tracks.size() >= MAX_TRACKS) return fail(LIBRARY_FULL);
  if (!QDir().mkpath(directory)) return fail(NO_FOLDER);
  const QString failed = write_copy(name, bytes);
  if (!failed.isEmpty()) return fail(failed);

  QString title = title_from_path(path);
  // The size is taken before the append, so the first untitled track in an empty library becomes
  // "My music 1".
  if (title.isEmpty()) title = QStringLiteral("My music %1").arg(tracks.size() + 1);
  tracks.append({name, title});
  // Without a saved record the copy would be an orphan, so both the new entry and its file are
  // taken back.
  if (!save_manifest().isEmpty()) {
    tracks.removeLast();
    QFile::remove(file_path(name));
    return fail(MANIFEST_FAILED);
  }
  return {{"index", int(tracks.size() - 1)}, {"existing", false}, {"title", title}};
}

std::optional<music_library::audio_stream> music_library::load_stream(int index) const {
  if (index < 0 || index >= tracks.size()) return std::nullopt;
  const QString name = tracks[index].file;
  if (!valid_name(name)) return std::nullopt;
  QFile f(file_path(name));
  if (!f.open(QIODevice::ReadOnly) || f.size() > MAX_BYTES) return std::nullopt;
  // Asking for one byte over the limit exposes a file that grew after the size check above.
  const QByteArray bytes = f.read(MAX_BYTES + 1);
  if (bytes.isEmpty() || bytes.size() > MAX_BYTES) return std::nullopt;
  return audio_stream{bytes, name.section(QLatin1Char('.'), -1)};
}

// Later tracks move down by one index after a removal, so indexes held by a caller must be
// refreshed.
music_library::removal music_library::remove_track(int index) {
  ensure_loaded();
  removal out;
  if (index < 0 || index >= tracks.size() || !valid_name(tracks[index].file)) {
    out.error = QStringLiteral("No such imported track.");
    return out;
  }
  const imported_track record = tracks.takeAt(index);
  // The file is deleted only once the manifest no longer lists it; if saving fails, the record
  // returns to its old position and the file is untouched.
  const QString failed = save_manifest();
  if (!failed.isEmpty()) {
    tracks.insert(index, record);
    out.error = failed;
    return out;
  }
  out.removed = true;
  const QString file = file_path(record.file);
  // True only when the file exists and cannot be deleted; one already missing counts as gone. The
  // track stays removed either way.
  out.file_left = QFileInfo::exists(file) && !QFile::remove(file);
  return out;
}

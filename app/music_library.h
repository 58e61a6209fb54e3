#pragma once
// music_library: the player's own music, copied into the game's data folder.
//
// A copy is named by the SHA-256 digest of its bytes and its format ("<64 hex digits>.mp3"), so
// the same audio added twice is kept once, whatever it was called. The manifest `library.cfg`
// in the folder lists the copies in library order with their titles (section "library", key
// "tracks": a list of {"file", "title"} records); at most MAX_TRACKS of them.
//
//   music_library lib(music_library::folder_for_run());
//   lib.load_manifest();
//   QVariantMap r = lib.add_file(path);   // {"error"} or {"index", "existing", "title"}
//   auto s = lib.load_stream(0);          // bytes and format of imported track 0
//
// Every write first makes sure the manifest was read (load_manifest), so an import or a removal
// never writes a list that lacks the player's earlier tracks. Under "--test-mode" the game uses
// a folder of its own (folder_for_run), emptied at start, so a test session never touches the
// player's folder or manifest. Titles are plain text with control characters replaced.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

class music_library {
 public:
  static constexpr qint64 MAX_BYTES = 52428800;  // 50 MiB per file
  static constexpr int MAX_TRACKS = 30;
  static constexpr int MAX_TITLE = 80;           // code points
  static const QString FOLDER;                   // "imported_music"
  static const QString TEST_MODE_FOLDER;         // "imported_music_testmode"
  static const QString MANIFEST;                 // "library.cfg"

  // add_file's failure messages, in the order they are checked.
  static const QString CANNOT_READ;
  static const QString BAD_SIZE;
  static const QString INCOMPLETE;
  static const QString UNSUPPORTED;
  static const QString NOT_PLAYABLE;
  static const QString LIBRARY_FULL;
  static const QString NO_FOLDER;
  static const QString CANNOT_SAVE;
  static const QString UNFINISHED;
  static const QString MANIFEST_FAILED;

  struct imported_track {
    QString file;   // name in the folder: digest, point, format
    QString title;  // at most MAX_TITLE code points
  };

  struct audio_stream {
    QByteArray bytes;
    QString format;  // "mp3", "ogg" or "wav"
  };

  struct removal {
    bool removed = false;    // the record is gone from the list (and the manifest written)
    bool file_left = false;  // ... but its copy could not be deleted
    QString error;           // why nothing was removed ("" when removed)
  };

  explicit music_library(const QString& directory);

  // The folder of this run in the per-user data folder (the test folder under "--test-mode").
  static QString folder_for_run();
  // Under "--test-mode": deletes the test folder's copies and manifest. Otherwise nothing.
  static void prepare_for_run();

  QString directory;
  QList<imported_track> tracks;

  // Empties `tracks` and reads the manifest (when it loads): at most the first MAX_TRACKS
  // records with text `file` and `title` whose file is well named, present in the folder and
  // not listed before; titles cut to MAX_TITLE.
  void load_manifest();
  // Writes the manifest (".tmp", then the rename). "" or why not.
  QString save_manifest() const;

  // "wav", "ogg", "mp3" or "" from a file's first bytes.
  static QString detect_format(const QByteArray& bytes);
  // The playing time of the audio in seconds, or 0 when it does not decode.
  static double decode(const QByteArray& bytes, const QString& format);
  // Whether `file` is a well-formed copy name.
  static bool valid_name(const QString& file);
  // The title for a chosen path or content address (see add_file); empty when none can be
  // made from it.
  static QString title_from_path(const QString& path);

  // Copies the audio file at `path` into the library (see the class comment).
  QVariantMap add_file(const QString& path);
  // The bytes of imported track `index`, or none (index out of range, bad name, unreadable or
  // larger than MAX_BYTES).
  std::optional<audio_stream> load_stream(int index) const;
  // Takes imported track `index` out of the list and deletes its copy.
  removal remove_track(int index);

  QString manifest_path() const;
  QString file_path(const QString& file) const;

 private:
  void ensure_loaded();
  // Writes the copy of `bytes` as `file`; "" or add_file's message.
  QString write_copy(const QString& file, const QByteArray& bytes) const;

  bool loaded_ = false;
};

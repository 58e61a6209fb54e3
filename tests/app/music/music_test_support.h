#pragma once
// What the music tests share: sound files made at test time (a WAV written here, MP3 and Ogg
// Vorbis encoded by the media fixture script), files of chosen bytes, and the clips' folder.
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cmath>

namespace music_test {

// A 16-bit mono PCM WAV of a sine tone.
inline QByteArray make_wav(double seconds, double hz = 440.0, int rate = 22050) {
  const int samples = int(seconds * rate);
  QByteArray out;
  QDataStream s(&out, QIODevice::WriteOnly);
  s.setByteOrder(QDataStream::LittleEndian);
  const quint32 data_bytes = quint32(samples * 2);
  s.writeRawData("RIFF", 4);
  s << quint32(36 + data_bytes);
  s.writeRawData("WAVEfmt ", 8);
  s << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
    << quint16(16);
  s.writeRawData("data", 4);
  s << data_bytes;
  for (int i = 0; i < samples; ++i) s << qint16(std::lround(8000 * std::sin(2 * M_PI * hz * i / rate)));
  return out;
}

inline bool write_bytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray read_bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// tone.wav, tone.mp3 and tone.ogg in a folder of their own, made once per program.
struct clips {
  QTemporaryDir dir;
  QString error;
  clips() {
    if (!write_bytes(dir.filePath("tone.wav"), make_wav(0.4))) error = "cannot write tone.wav";
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("sh", {QStringLiteral(VANTOREL_FIXTURES_DIR "/make_test_media.sh"), dir.path()});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
      error = "make_test_media.sh failed: " + QString::fromLocal8Bit(p.readAll());
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  static const clips& get() {
    static const clips* c = new clips;
    return *c;
  }
};

}  // namespace music_test

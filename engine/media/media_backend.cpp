#include "engine/media/media_backend.h"

#include <QtGlobal>

namespace media_backend {

void select_gstreamer() {
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

QString sniff_audio_format(const QByteArray& head) {
  if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE")
    return QStringLiteral("wav");
  if (head.startsWith("OggS")) return QStringLiteral("ogg");
  if (head.startsWith("ID3")) return QStringLiteral("mp3");
  // An MPEG audio frame header: 11 sync bits, then a layer other than "reserved".
  if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
      (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0 &&
      (static_cast<unsigned char>(head[1]) & 0x06) != 0)
    return QStringLiteral("mp3");
  return QString();
}

}  // namespace media_backend

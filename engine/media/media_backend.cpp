/*
 * Chooses Qt's media backend and recognises sounds from their bytes without a decoder. The players
 * call `select_gstreamer` before they create a QMediaPlayer. `sniff_audio_format` looks at the
 * first bytes alone, while `mp3_duration_s` steps from frame header to frame header and adds up
 * the playing time.
 */
#include "engine/media/media_backend.h"

#include <QtGlobal>

namespace media_backend {

void select_gstreamer() {
  // An empty variable counts as unset; any other value is kept, so repeated calls change nothing.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

QString sniff_audio_format(const QByteArray& head) {
  // Needs 12 bytes, since "WAVE" stands after "RIFF" and a 4-byte size; a shorter head is not
  // recognised as WAV.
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

double mp3_duration_s(const QByteArray& data) {
  // Bit rates in kbit/s by [MPEG-1 ? 0 : 1][layer 1..3 - 1][index]; sample rates by version.
  static const int BITRATES[2][3][16] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
  static const int RATES[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  const auto* b = reinterpret_cast<const unsigned char*>(data.constData());
  const qsizetype n = data.size();
  qsizetype i = 0;
  if (n >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')  // ID3v2: a syncsafe size
    i = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
  double seconds = 0.0;
  while (i + 4 <= n) {
    // The first bytes that are not a frame header, such as a trailing tag, end the count, and the
    // time summed so far is returned.
    if (b[i] != 0xFF || (b[i + 1] & 0xE0) != 0xE0) break;
    const int version_bits = (b[i + 1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer_bits = (b[i + 1] >> 1) & 3;    // 3: layer I, 2: II, 1: III
    const int bitrate_index = b[i + 2] >> 4;
    const int rate_index = (b[i + 2] >> 2) & 3;
    const int padding = (b[i + 2] >> 1) & 1;
    if (version_bits == 1 || layer_bits == 0 || rate_index == 3) break;
    const int layer = 4 - layer_bits;
    const bool mpeg1 = version_bits == 3;
    const int bitrate = BITRATES[mpeg1 ? 0 : 1][layer - 1][bitrate_index] * 1000;
    const int rate = RATES[mpeg1 ? 0 : (version_bits == 2 ? 1 : 2)][rate_index];
    if (bitrate == 0) break;  // free-format streams are not counted
    int samples = 0;
    qsizetype length = 0;
    if (layer == 1) {
      samples = 384;
      length = (12 * bitrate / rate + padding) * 4;
    } else {
      samples = (layer == 3 && !mpeg1) ? 576 : 1152;
      // Example: FF FB 90 00 is MPEG-1 layer III, 128 kbit/s at 44,100 Hz, so 144 * 128000 / 44100
      // gives 417 bytes and 1152 samples add about 26 ms.
      length = qsizetype(samples / 8) * bitrate / rate + padding;
    }
    // The minimum of 4 keeps `i` moving forward, and a frame cut off by the end of the data is not
    // counted.
    if (length < 4 || i + length > n) break;
    seconds += double(samples) / rate;
    i += length;
  }
  return seconds;
}

}  // namespace media_backend

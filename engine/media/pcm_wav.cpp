/*
 * Finds the sample format and sample range of a WAV by walking its chunks from byte 12. A "fmt "
 * chunk must come before "data", whose first occurrence ends the walk with a result or with none.
 * Nothing is copied out: the caller cuts the samples by `data_offset` and `data_size`.
 */
#include "engine/media/pcm_wav.h"

#include <QtEndian>

namespace {

// The readers do no bounds check; `parse` compares offsets with the size before it calls them.
quint32 u32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 u16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

constexpr quint16 PCM = 1;
constexpr quint16 IEEE_FLOAT = 3;
constexpr quint16 EXTENSIBLE = 0xFFFE;

}  // namespace

std::optional<pcm_wav> pcm_wav::parse(const QByteArray& b) {
  if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return std::nullopt;
  bool have_format = false;
  quint16 tag = 0, channels = 0, bits = 0;
  quint32 rate = 0;
  qsizetype at = 12;
  while (at + 8 <= b.size()) {
    const QByteArray id = b.mid(at, 4);
    const qsizetype size = qsizetype(u32(b, at + 4));
    const qsizetype body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) return std::nullopt;
      tag = u16(b, body);
      channels = u16(b, body + 2);
      rate = u32(b, body + 4);
      bits = u16(b, body + 14);
      if (tag == EXTENSIBLE) {
        if (size < 40 || body + 26 > b.size()) return std::nullopt;
        tag = u16(b, body + 24);  // the sub-format's leading tag
      }
      have_format = true;
    } else if (id == "data") {
      if (!have_format || channels < 1 || channels > 8 || rate < 8000 || rate > 192000) return std::nullopt;
      pcm_wav out;
      out.format.setSampleRate(int(rate));
      out.format.setChannelCount(channels);
      if (tag == PCM && bits == 8)
        out.format.setSampleFormat(QAudioFormat::UInt8);
      else if (tag == PCM && bits == 16)
        out.format.setSampleFormat(QAudioFormat::Int16);
      else if (tag == PCM && bits == 32)
        out.format.setSampleFormat(QAudioFormat::Int32);
      else if (tag == IEEE_FLOAT && bits == 32)
        out.format.setSampleFormat(QAudioFormat::Float);
      else
        return std::nullopt;
      const qsizetype frame = qsizetype(channels) * (bits / 8);
      qsizetype available = std::min<qsizetype>(size, b.size() - body);
      // Cuts to whole frames: 16-bit stereo has 4-byte frames, so 1003 bytes become 1000. `frame`
      // cannot be zero here, as channels and sample format were checked above.
      available -= available % frame;
      if (available <= 0) return std::nullopt;
      out.data_offset = body;
      out.data_size = available;
      return out;
    }
    if (size > b.size() - body) return std::nullopt;
    // A 5-byte chunk whose body starts at 20 puts the next header at 26.
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  return std::nullopt;
}

double pcm_wav::duration_s() const {
  // 16-bit stereo at 44,100 Hz is 176,400 bytes a second, so 352,800 bytes last 2 s. An unset
  // format gives 0.
  const int per_second = format.bytesPerFrame() * format.sampleRate();
  return per_second > 0 ? double(data_size) / per_second : 0.0;
}

#pragma once
// The layout of an uncompressed WAV file: its sample format and where its samples lie.
//
//   if (auto w = pcm_wav::parse(bytes)) sink = new QAudioSink(device, w->format);
//
// Accepted: RIFF/WAVE files with a "fmt " chunk of integer PCM (8, 16 or 32 bits) or 32-bit
// float samples, 1 to 8 channels at 8,000 to 192,000 samples per second, and a "data" chunk.
// Chunks are walked by their sizes (never past the end of the bytes); a data chunk longer than
// the file is cut to the bytes present, and to whole frames. Anything else gives none, and the
// caller leaves the file to a general decoder.
#include <QAudioFormat>
#include <QByteArray>
#include <optional>

class pcm_wav {
 public:
  QAudioFormat format;
  qsizetype data_offset = 0;  // first byte of the samples
  qsizetype data_size = 0;    // bytes of samples, a whole number of frames, > 0

  static std::optional<pcm_wav> parse(const QByteArray& bytes);
  double duration_s() const;
};

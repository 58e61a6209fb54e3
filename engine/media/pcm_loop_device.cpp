/*
 * Serves PCM bytes from `at_`, wrapping to the start while looping.
 */
#include "engine/media/pcm_loop_device.h"

#include <algorithm>
#include <cstring>

pcm_loop_device::pcm_loop_device(const QByteArray& samples, int frame_bytes, QObject* parent)
    : QIODevice(parent), samples_(samples), frame_bytes_(std::max(1, frame_bytes)) {
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 pcm_loop_device::bytesAvailable() const {
  if (samples_.isEmpty()) return 0;
  if (looping_) return std::numeric_limits<int>::max();
  return samples_.size() - at_;
}

qint64 pcm_loop_device::readData(char* data, qint64 max) {
  // Must precede the loop below: with no samples and looping on, it would copy zero bytes for
  // ever.
  if (samples_.isEmpty()) return 0;
  // Whole frames only, so a channel never slips against the others.
  max -= max % frame_bytes_;
  qint64 done = 0;
  while (done < max) {
    if (at_ >= samples_.size()) {
      if (!looping_) break;
      at_ = 0;
    }
    // Copies up to the end, then wraps: with 12 bytes, `at_` 8 and 12 wanted, it copies 4, then 8.
    const qint64 n = std::min<qint64>(max - done, samples_.size() - at_);
    std::memcpy(data + done, samples_.constData() + at_, size_t(n));
    at_ += n;
    done += n;
  }
  total_ += done;
  return done;
}

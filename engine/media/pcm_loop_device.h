#pragma once
// A read-only stream over PCM samples that starts again at the first sample when it reaches
// the last, with no gap: what a sound output reads to loop a sound seamlessly. With looping off
// it ends after one pass. It keeps its own copy of the bytes and is open for reading from the
// start, unbuffered, so what it has handed out is exactly what the reader took.
#include <QByteArray>
#include <QIODevice>

class pcm_loop_device : public QIODevice {
  Q_OBJECT

 public:
  // `samples` holds whole frames of `frame_bytes` each.
  pcm_loop_device(const QByteArray& samples, int frame_bytes, QObject* parent = nullptr);

  void set_looping(bool on) { looping_ = on; }
  bool looping() const { return looping_; }
  // Bytes handed out so far, over all passes.
  qint64 bytes_read() const { return total_; }
  // True once a single pass (looping off) has been read to its end.
  bool at_end_of_samples() const { return !looping_ && at_ >= samples_.size(); }

  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* data, qint64 max) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray samples_;
  int frame_bytes_ = 1;
  qsizetype at_ = 0;
  qint64 total_ = 0;
  bool looping_ = true;
};

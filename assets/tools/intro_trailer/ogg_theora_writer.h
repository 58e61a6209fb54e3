#pragma once
// ogg_theora_writer: writes an Ogg file with one Theora video stream (4:2:0) and one Vorbis
// sound stream, the format the game's video player reads. Frames and sound are handed in
// whole; frames are encoded on a thread of the writer's own while the caller draws the next
// ones (add_frame waits when a few are queued); pages of the two streams are interleaved by
// time when the file is finished.
//
//   ogg_theora_writer w(960, 540, 24, 40, 44100);   // size, frames per second, quality 0..63
//   w.add_frame(image);                               // once per frame
//   w.add_sound(left, right);                         // the whole soundtrack, any time
//   w.finish("trailer.ogv");
#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class ogg_theora_writer {
 public:
  ogg_theora_writer(int width, int height, int fps, int quality, int sample_rate);
  ~ogg_theora_writer();

  void add_frame(const QImage& frame);
  void add_sound(const std::vector<float>& left, const std::vector<float>& right);
  // Ends both streams and writes the file; "" or why it failed.
  QString finish(const QString& path);

  int frames() const { return frames_; }

 private:
  struct state;
  std::unique_ptr<state> s_;
  int frames_ = 0;
};

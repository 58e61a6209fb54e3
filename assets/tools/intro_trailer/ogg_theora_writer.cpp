/*
 * Encodes pictures and stereo sound into lists of finished Ogg pages held in memory, then merges
 * them into one file at the end. The constructor sets up both encoders, collects the header pages
 * and starts a worker thread; pictures reach that thread through a bounded queue, while sound is
 * encoded on the caller's thread. From the thread's start until it is joined, the Theora encoder
 * and the video pages belong to the worker alone, so the lock has just the queue and the closing
 * flag to protect. Finishing joins the worker before it touches the video side again.
 */
#include "ogg_theora_writer.h"

#include <QFile>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <algorithm>
#include <cstring>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

namespace {

struct page {
  double time = 0.0;  // end time of the page's last complete packet
  QByteArray bytes;
};

// Copies the page out, since an ogg_page just points into its stream's own buffers, which later
// libogg calls reuse.
QByteArray bytes_of(const ogg_page& og) {
  QByteArray b(reinterpret_cast<const char*>(og.header), int(og.header_len));
  b.append(reinterpret_cast<const char*>(og.body), int(og.body_len));
  return b;
}

}  // namespace

struct ogg_theora_writer::state {
  int width = 0, height = 0;
  th_info info;
  th_enc_ctx* encoder = nullptr;
  ogg_stream_state video;
  vorbis_info sound_info;
  vorbis_comment sound_comment;
  vorbis_dsp_state sound_dsp;
  vorbis_block sound_block;
  ogg_stream_state sound;
  std::vector<QByteArray> heads;  // the two first pages, then the other header pages
  std::vector<page> video_pages, sound_pages;
  // Planes of the padded frame, reused for each picture. encode writes the picture area alone, so
  // the padding keeps the black set in the constructor.
  std::vector<unsigned char> y, cb, cr;
  bool sound_added = false;
  // Frames are encoded on a thread of their own while the next ones are drawn.
  static constexpr size_t MAX_QUEUED = 8;
  // Guards queue and closing.
  std::mutex lock;
  // Serves both directions, the worker waiting for pictures and add_frame waiting for room, hence
  // notify_all everywhere.
  std::condition_variable changed;
  std::deque<QImage> queue;
  bool closing = false;
  std::thread encoder_thread;

  // Runs one picture behind the queue, because a picture is known to be the last only when the
  // queue is empty and closing is set. With pictures A, B and C, A is encoded when B arrives, B
  // when C arrives, and C after the loop with the end mark.
  void encode_queue() {
    QImage pending;  // the previous frame: the last one goes with the stream's end mark
    for (;;) {
      QImage next;
      {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return !queue.empty() || closing; });
        // The wait ended without a picture, so closing is set. Pictures queued before closing are
        // still taken first.
        if (queue.empty()) break;
        next = queue.front();
        queue.pop_front();
      }
      // Wakes a waiting add_frame before the slow encoding below, and outside the lock.
      changed.notify_all();
      if (!pending.isNull()) encode(pending, false);
      pending = next;
    }
    if (!pending.isNull()) encode(pending, true);
  }
  double last_video = 0.0, last_sound = 0.0;

  // Without flush, libogg hands over a page only when it has gathered enough data; with flush it
  // gives up whatever is left, which is wanted just at the end.
  void drain_video(bool flush) {
    ogg_page og;
    while (flush ? ogg_stream_flush(&video, &og) : ogg_stream_pageout(&video, &og)) {
      const ogg_int64_t g = ogg_page_granulepos(&og);
      // A page on which no packet ends has position -1. It takes the time of the page before it,
      // so the merge in finish keeps it in place.
      if (g >= 0) last_video = th_granule_time(encoder, g);
      video_pages.push_back({last_video, bytes_of(og)});
    }
  }

  void drain_sound(bool flush) {
    ogg_page og;
    while (flush ? ogg_stream_flush(&sound, &og) : ogg_stream_pageout(&sound, &og)) {
      const ogg_int64_t g = ogg_page_granulepos(&og);
      if (g >= 0) last_sound = vorbis_granule_time(&sound_dsp, g);
      sound_pages.push_back({last_sound, bytes_of(og)});
    }
  }

  // Relies on an even width and height, which the constructor ensures: the loops read two rows and
  // two columns at a time.
  void encode(const QImage& rgb, bool last) {
    QImage img = rgb.convertToFormat(QImage::Format_RGB32);
    if (img.size() != QSize(width, height))
      img = img.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Rows in the planes are as long as the padded frame, not the picture, so offsets go by this
    // width.
    const int fw = int(info.frame_width);
    // BT.601 studio range; chroma from the average of each 2 x 2 block.
    for (int j = 0; j < height; j += 2) {
      const QRgb* row0 = reinterpret_cast<const QRgb*>(img.constScanLine(j));
      const QRgb* row1 = reinterpret_cast<const QRgb*>(img.constScanLine(j + 1));
      unsigned char* y0 = &y[size_t(j) * fw];
      unsigned char* y1 = y0 + fw;
      unsigned char* u = &cb[size_t(j / 2) * (fw / 2)];
      unsigned char* v = &cr[size_t(j / 2) * (fw / 2)];
      for (int i = 0; i < width; i += 2) {
        int rs = 0, gs = 0, bs = 0;
        const QRgb quad[4] = {row0[i], row0[i + 1], row1[i], row1[i + 1]};
        unsigned char* outs[4] = {y0 + i, y0 + i + 1, y1 + i, y1 + i + 1};
        for (int q = 0; q < 4; ++q) {
          // The weights keep luma in range without a clamp: white gives (220 * 255 + 128) / 256 +
          // 16 = 235 and black gives 16.
          const int r = qRed(quad[q]), g = qGreen(quad[q]), b = qBlue(quad[q]);
          *outs[q] = (unsigned char)((66 * r + 129 * g + 25 * b + 128) / 256 + 16);
          rs += r;
          gs += g;
          bs += b;
        }
        rs /= 4;
        gs /= 4;
        bs /= 4;
        // Each set of chroma weights adds up to zero, so any grey gives 128. Pure red gives 91
        // here and 240 in the line below.
        u[i / 2] = (unsigned char)std::clamp((-38 * rs - 74 * gs + 112 * bs + 128) / 256 + 128, 0, 255);
        v[i / 2] = (unsigned char)std::clamp((112 * rs - 94 * gs - 18 * bs + 128) / 256 + 128, 0, 255);
      }
    }
    const int fh = int(info.frame_height);
    th_ycbcr_buffer buf;
    buf[0] = {fw, fh, fw, y.data()};
    buf[1] = {fw / 2, fh / 2, fw / 2, cb.data()};
    buf[2] = {fw / 2, fh / 2, fw / 2, cr.data()};
    th_encode_ycbcr_in(encoder, buf);
    // The flag puts the end-of-stream mark on the packet, so it may be set for the final picture
    // only.
    ogg_packet op;
    while (th_encode_packetout(encoder, last ? 1 : 0, &op) > 0) ogg_stream_packetin(&video, &op);
    drain_video(false);
  }
};

ogg_theora_writer::ogg_theora_writer(int width, int height, int fps, int quality,
                                     int sample_rate)
    : s_(std::make_unique<state>()) {
  state& s = *s_;
  // Clears the lowest bit, as 4:2:0 chroma needs whole pairs: 961 becomes 960.
  s.width = width & ~1;
  s.height = height & ~1;
  th_info_init(&s.info);
  // Theora codes blocks of 16 x 16, so the frame is rounded up and the picture placed inside it: a
  // height of 540 gives 544, while a width of 960 stays.
  s.info.frame_width = (s.width + 15) & ~15;
  s.info.frame_height = (s.height + 15) & ~15;
  s.info.pic_width = s.width;
  s.info.pic_height = s.height;
  s.info.pic_x = 0;
  s.info.pic_y = 0;
  s.info.fps_numerator = fps;
  s.info.fps_denominator = 1;
  s.info.aspect_numerator = 1;
  s.info.aspect_denominator = 1;
  s.info.colorspace = TH_CS_UNSPECIFIED;
  s.info.pixel_fmt = TH_PF_420;
  // With no target bitrate the encoder works to the quality value instead.
  s.info.target_bitrate = 0;
  s.info.quality = std::clamp(quality, 0, 63);
  s.info.keyframe_granule_shift = 6;
  s.encoder = th_encode_alloc(&s.info);
  // The fastest search: the build should not wait on the encoder.
  int level = 0;
  th_encode_ctl(s.encoder, TH_ENCCTL_GET_SPLEVEL_MAX, &level, sizeof(level));
  th_encode_ctl(s.encoder, TH_ENCCTL_SET_SPLEVEL, &level, sizeof(level));
  // Luma 16 with chroma 128 is black in studio range.
  s.y.assign(size_t(s.info.frame_width) * s.info.frame_height, 16);
  s.cb.assign(size_t(s.info.frame_width / 2) * (s.info.frame_height / 2), 128);
  s.cr.assign(s.cb.size(), 128);
  ogg_stream_init(&s.video, 0x56544c52);  // serial numbers: any two distinct values
  ogg_stream_init(&s.sound, 0x56544c53);

  vorbis_info_init(&s.sound_info);
  vorbis_encode_init_vbr(&s.sound_info, 2, sample_rate, 0.2f);
  vorbis_comment_init(&s.sound_comment);
  vorbis_comment_add_tag(&s.sound_comment, "TITLE", "Vantorel trailer");
  vorbis_analysis_init(&s.sound_dsp, &s.sound_info);
  vorbis_block_init(&s.sound_dsp, &s.sound_block);

  th_comment tc;
  th_comment_init(&tc);
  th_comment_add_tag(&tc, const_cast<char*>("TITLE"), const_cast<char*>("Vantorel trailer"));
  ogg_packet op;
  ogg_page og;
  // The first header packet of each stream goes alone on its own first page, video first.
  bool first = true;
  while (th_encode_flushheader(s.encoder, &tc, &op) > 0) {
    ogg_stream_packetin(&s.video, &op);
    // Flushing now keeps this packet on its own page. The later Theora headers wait in the stream
    // until the first Vorbis page is stored, since Ogg wants the opening pages of all streams
    // before anything else.
    if (first) {
      first = false;
      while (ogg_stream_flush(&s.video, &og)) s.heads.push_back(bytes_of(og));
    }
  }
  th_comment_clear(&tc);
  ogg_packet id, comment, code;
  vorbis_analysis_headerout(&s.sound_dsp, &s.sound_comment, &id, &comment, &code);
  ogg_stream_packetin(&s.sound, &id);
  while (ogg_stream_flush(&s.sound, &og)) s.heads.push_back(bytes_of(og));
  ogg_stream_packetin(&s.sound, &comment);
  ogg_stream_packetin(&s.sound, &code);
  // The other headers end before any data page.
  while (ogg_stream_flush(&s.video, &og)) s.heads.push_back(bytes_of(og));
  while (ogg_stream_flush(&s.sound, &og)) s.heads.push_back(bytes_of(og));
  // Started last, because the code above uses the encoder and the video stream without the lock.
  s.encoder_thread = std::thread([&s] { s.encode_queue(); });
}

// Also covers a writer dropped without finish: the worker encodes what is queued and ends. It must
// be joined before the encoder and streams it uses are freed.
ogg_theora_writer::~ogg_theora_writer() {
  state& s = *s_;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    s.closing = true;
  }
  s.changed.notify_all();
  if (s.encoder_thread.joinable()) s.encoder_thread.join();
  if (s.encoder) th_encode_free(s.encoder);
  ogg_stream_clear(&s.video);
  ogg_stream_clear(&s.sound);
  vorbis_block_clear(&s.sound_block);
  vorbis_dsp_clear(&s.sound_dsp);
  vorbis_comment_clear(&s.sound_comment);
  vorbis_info_clear(&s.sound_info);
}

// Blocks while MAX_QUEUED pictures wait, which bounds the memory held. After finish the picture is
// dropped and not counted.
void ogg_theora_writer::add_frame(const QImage& frame) {
  state& s = *s_;
  {
    std::unique_lock<std::mutex> guard(s.lock);
    s.changed.wait(guard, [&s] { return s.queue.size() < state::MAX_QUEUED || s.closing; });
    if (s.closing) return;
    s.queue.push_back(frame);
  }
  s.changed.notify_all();
  ++frames_;
}

// Ends the Vorbis stream as well, so the whole soundtrack has to come in one call. If the channels
// differ in length, the surplus of the longer one is left out.
void ogg_theora_writer::add_sound(const std::vector<float>& left, const std::vector<float>& right) {
  state& s = *s_;
  const size_t n = std::min(left.size(), right.size());
  const size_t chunk = 1024;
  ogg_packet op;
  auto drain = [&] {
    while (vorbis_analysis_blockout(&s.sound_dsp, &s.sound_block) == 1) {
      // No packet is asked for here, because the block goes through the bitrate manager, which
      // hands packets out below.
      vorbis_analysis(&s.sound_block, nullptr);
      vorbis_bitrate_addblock(&s.sound_block);
      while (vorbis_bitrate_flushpacket(&s.sound_dsp, &op)) ogg_stream_packetin(&s.sound, &op);
    }
    s.drain_sound(false);
  };
  // 2500 samples go in as 1024, 1024 and 452, with finished blocks taken out after each.
  for (size_t at = 0; at < n; at += chunk) {
    const size_t count = std::min(chunk, n - at);
    float** buffer = vorbis_analysis_buffer(&s.sound_dsp, int(count));
    std::memcpy(buffer[0], left.data() + at, count * sizeof(float));
    std::memcpy(buffer[1], right.data() + at, count * sizeof(float));
    vorbis_analysis_wrote(&s.sound_dsp, int(count));
    drain();
  }
  // Zero samples tells the encoder that the sound is over, so the next drain yields the closing
  // packet.
  vorbis_analysis_wrote(&s.sound_dsp, 0);
  drain();
  s.drain_sound(true);
  s.sound_added = true;
}

// With no pictures it returns early and leaves the worker waiting; the destructor stops it.
QString ogg_theora_writer::finish(const QString& path) {
  state& s = *s_;
  if (frames_ == 0) return QStringLiteral("no frames");
  {
    std::lock_guard<std::mutex> guard(s.lock);
    s.closing = true;
  }
  s.changed.notify_all();
  if (s.encoder_thread.joinable()) s.encoder_thread.join();
  s.drain_video(true);
  // The Vorbis headers are already among the heads, so a silent file still needs that stream
  // ended.
  if (!s.sound_added) add_sound({}, {});
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QStringLiteral("cannot write");
  for (const QByteArray& h : s.heads) out.write(h);
  // Pages of both streams in time order.
  size_t v = 0, a = 0;
  while (v < s.video_pages.size() || a < s.sound_pages.size()) {
    // Equal times put video first, and once one list runs out the rest of the other follows. Video
    // pages at 0.5 and 1.2 with sound pages at 0.5 and 0.9 come out as video 0.5, sound 0.5, sound
    // 0.9, video 1.2.
    const bool take_video =
        a >= s.sound_pages.size() ||
        (v < s.video_pages.size() && s.video_pages[v].time <= s.sound_pages[a].time);
    out.write(take_video ? s.video_pages[v++].bytes : s.sound_pages[a++].bytes);
  }
  return out.error() == QFile::NoError ? QString() : QStringLiteral("cannot write");
}

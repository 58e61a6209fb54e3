#pragma once
// Media playback goes through GStreamer. Qt may pick another backend when several are
// installed, and the FFmpeg one ignores loops and fails on machines without a sound device,
// so the players select GStreamer before the first player exists (unless the user set
// QT_MEDIA_BACKEND explicitly).
#include <QByteArray>
#include <QString>

namespace media_backend {

void select_gstreamer();

// "wav", "mp3", "ogg" from the first bytes of a sound, or "" when unrecognised.
QString sniff_audio_format(const QByteArray& head);

// The playing time of an MPEG audio stream, from its frame headers (after any ID3v2 tag);
// 0 when no valid frame is found.
double mp3_duration_s(const QByteArray& data);

}  // namespace media_backend

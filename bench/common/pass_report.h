#pragma once
// pass_report: sums the per-pass timings of frames drawn with pass timing on
// (render_surface::set_pass_timing) and prints their means on one line. The passes are finished
// one by one while timing, so their sum is a little above an ordinary frame's time.
#include <cstdio>

#include "engine/render/render_surface.h"

class pass_report {
public:
  void add(const render_surface& s) {
    const auto& p = s.last_stats().passes;
    sum_.list += p.list;
    sum_.upload += p.upload;
    sum_.shadow += p.shadow;
    sum_.opaque += p.opaque;
    sum_.sky += p.sky;
    sum_.transparent += p.transparent;
    sum_.labels += p.labels;
    present_ += s.last_present_ms();
    samples_ += p.opaque_samples;
    pixels_ += double(s.width()) * s.height() * s.devicePixelRatioF() * s.devicePixelRatioF();
    ++frames_;
  }
  void print(const char* indent) const {
    if (frames_ == 0) return;
    const double n = frames_;
    std::printf("%spasses (ms, mean of %d finished frames): list %.2f  upload %.2f  shadow %.2f  "
                "opaque %.2f  sky %.2f  transparent %.2f  labels %.2f  present %.2f; opaque pixels "
                "shaded %.2f times each\n",
                indent, frames_, sum_.list / n, sum_.upload / n, sum_.shadow / n, sum_.opaque / n,
                sum_.sky / n, sum_.transparent / n, sum_.labels / n, present_ / n,
                pixels_ > 0 ? double(samples_) / pixels_ : 0.0);
  }

private:
  gl_renderer::frame_stats::pass_times sum_;
  double present_ = 0;
  long long samples_ = 0;
  double pixels_ = 0;
  int frames_ = 0;
};

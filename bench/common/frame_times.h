#pragma once
// frame_figures_of: the median and the 95th percentile of a run's frame times, as the renderer
// benchmarks print them (the middle one and the one 95% of the way up the sorted times; at
// least one time).
#include <algorithm>
#include <cstddef>
#include <vector>

struct frame_figures {
  double median = 0, p95 = 0;
};

inline frame_figures frame_figures_of(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return {t[t.size() / 2], t[std::min(t.size() - 1, std::size_t(double(t.size()) * 0.95))]};
}

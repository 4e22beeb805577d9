// Window extremes over a chunk of a column at once, for the batch runs. Each value equals what
// the linear scan of the window gives (the oldest of equal extremes wins, as a strict comparison
// from the oldest element keeps it), but is built by doubling: the extreme of 2w values is the
// pair of extremes of two adjacent runs of w, so a window of p costs log2(p) vectorised passes
// per value instead of p comparisons. Buffers live on the stack, sized for one chunk.
#pragma once

#include <array>
#include <cstddef>

#include "core/series.hpp"

namespace quorva::indicators {

class SlidingExtremes {
 public:
  // Windows up to this length are worth doubling; longer ones keep the evaluator's own path.
  static constexpr std::size_t kMaxPeriod = 256;

  explicit SlidingExtremes(std::size_t period) : p_(period) {}

  // hi[k] = max of x[i + 1 - p, i] for i = from + k, k in [0, to - from); needs from + 1 >= p and
  // to - from <= kChunk.
  void max(const double* x, std::size_t from, std::size_t to, double* hi) {
    run(x + from + 1 - p_, to - from, hi,
        [](double older, double newer) { return newer > older ? newer : older; });
  }

  // lo[k] = min of x[i + 1 - p, i] likewise.
  void min(const double* x, std::size_t from, std::size_t to, double* lo) {
    run(x + from + 1 - p_, to - from, lo,
        [](double older, double newer) { return newer < older ? newer : older; });
  }

  // The same with the newest of equal extremes winning, as a monotonic queue that drops every
  // older element not beyond the new one keeps it.
  void max_newest(const double* x, std::size_t from, std::size_t to, double* hi) {
    run(x + from + 1 - p_, to - from, hi,
        [](double older, double newer) { return newer >= older ? newer : older; });
  }
  void min_newest(const double* x, std::size_t from, std::size_t to, double* lo) {
    run(x + from + 1 - p_, to - from, lo,
        [](double older, double newer) { return newer <= older ? newer : older; });
  }

  // Room for one chunk of results, free for the caller.
  double* scratch() { return out_.data(); }

 private:
  // seg holds len + p - 1 inputs; dst[k] receives the extreme of seg[k, k + p).
  template <class Pick>
  void run(const double* seg, std::size_t len, double* dst, Pick pick) {
    const std::size_t total = len + p_ - 1;
    const double* cur = seg;  // cur[j]: extreme of the w values ending at j (valid for j >= w - 1)
    std::size_t w = 1;
    double* bufs[2] = {a_.data(), b_.data()};
    int next = 0;
    while (2 * w <= p_) {
      double* out = bufs[next];
      for (std::size_t j = 2 * w - 1; j < total; ++j) out[j] = pick(cur[j - w], cur[j]);
      cur = out;
      next ^= 1;
      w *= 2;
    }
    // Two runs of w (w <= p < 2w) cover the window; they overlap, which an extreme allows.
    const std::size_t shift = p_ - w;
    for (std::size_t k = 0; k < len; ++k) {
      const std::size_t j = k + p_ - 1;
      dst[k] = pick(cur[j - shift], cur[j]);
    }
  }

  std::size_t p_;
  std::array<double, kChunk + kMaxPeriod> a_;
  std::array<double, kChunk + kMaxPeriod> b_;
  std::array<double, kChunk> out_;
};

}  // namespace quorva::indicators

// Stochastic: %K = 100 * (c - LL) / (HH - LL) over the last n bars (exactly 50 when HH = LL),
// with the extremes kept by monotonic queues; %D = SMA(m) of %K. Yields %K once %D exists
// (outputs k, d).
#include <array>

#include "core/monotonic_extremes.hpp"
#include "core/series.hpp"
#include "core/sliding_extremes.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

class Stochastic final : public BarSeries<Stochastic> {
 public:
  Stochastic(std::size_t n, std::size_t m) : extremes_(n), d_(m), warmup_(n + m - 1) {}

  std::optional<double> step(const Candle& bar) {
    extremes_.push(bar.high, bar.low);
    if (!extremes_.full()) return std::nullopt;
    const double k = stochastic_k(bar.close, extremes_.highest(), extremes_.lowest());
    d_.push(k);
    auto d = d_.mean();
    if (!d) return std::nullopt;
    outs_[0].value = k;
    outs_[1].value = *d;
    return k;
  }
  // Once the queues hold rows of the chunk alone, the extremes of every window at once from the
  // columns (the newest of equal extremes, as the queues keep it); the queues take the chunk's
  // last rows at the end.
  static constexpr std::size_t kLines = 3;
  void run_valid(const ColumnBlock& b, std::size_t from, std::size_t to) {
    const std::size_t cap = extremes_.period();
    if (cap > SlidingExtremes::kMaxPeriod || to - from < 2 * cap) {
      step_bars(*this, b, from, to);
      return;
    }
    const std::size_t head = from + cap;
    step_bars(*this, b, from, head);
    const double* h = b.high ? b.high : b.close;
    const double* l = b.low ? b.low : b.close;
    const double* c = b.close;
    SlidingExtremes ext(cap);
    double* lo = ext.scratch();
    ext.max_newest(h, head, to, b.out + head);
    ext.min_newest(l, head, to, lo);
    for (std::size_t i = head; i < to; ++i) {
      const double k = stochastic_k(c[i], b.out[i], lo[i - head]);
      d_.push(k);
      const std::optional<double> d = d_.mean();
      if (!d) {
        b.store_none(i);
        continue;
      }
      outs_[0].value = k;
      outs_[1].value = *d;
      b.store(i, k, outs_);
    }
    for (std::size_t i = to - cap; i < to; ++i) extremes_.push(h[i], l[i]);
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return warmup_; }

 private:
  MonotonicExtremes extremes_;
  SumRing d_;
  std::size_t warmup_;
  std::array<Output, 2> outs_{{{"k", 0.0}, {"d", 0.0}}};
};

}  // namespace

// The look-back sizes the extreme queues, so it follows the common period rules as well.
Built make_stochastic(Count period, Count smoothing) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(smoothing));
  return make<Stochastic>(period, smoothing);
}

}  // namespace quorva::indicators

// Stochastic: %K = 100 * (c - LL) / (HH - LL) over the last n bars (exactly 50 when HH = LL),
// with the extremes kept by monotonic queues; %D = SMA(m) of %K. Yields %K once %D exists
// (outputs k, d).
#include <array>

#include "core/monotonic_extremes.hpp"
#include "core/series.hpp"
#include "core/sum_ring.hpp"
#include "registry/factories.hpp"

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
Built make_stochastic(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  QUORVA_CHECK(check_period(p.count(1)));
  return make<Stochastic>(p.count(0), p.count(1));
}

}  // namespace quorva::indicators

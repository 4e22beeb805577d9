// Alligator: three smoothed moving averages (Smma: seeded with the mean of the first n inputs,
// then (value * (n - 1) + x) / n) of the median price (h + l) / 2, the jaw, teeth and lips, with
// their own periods. The lines are not displaced forward: a screener
// compares present values, and the displacement only shifts where the lines are drawn.
#include <algorithm>
#include <array>

#include "core/order_stats.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class SmmaLine {
 public:
  explicit SmmaLine(std::size_t n) : n_(n), dn_(static_cast<double>(n)) {}

  std::optional<double> push(double x) {
    if (count_ < n_) {
      sum_ += x;
      if (++count_ < n_) return std::nullopt;
      value_ = sum_ / dn_;
      return value_;
    }
    value_ = (value_ * (dn_ - 1.0) + x) / dn_;
    return value_;
  }

 private:
  std::size_t n_;
  double dn_;
  std::size_t count_ = 0;
  double sum_ = 0.0;
  double value_ = 0.0;
};

class Alligator final : public BarSeries<Alligator> {
 public:
  Alligator(std::size_t jaw, std::size_t teeth, std::size_t lips)
      : jaw_(jaw), teeth_(teeth), lips_(lips), warmup_(std::max({jaw, teeth, lips})) {}

  std::optional<double> step(const Candle& bar) {
    const double m = midpoint(bar.high, bar.low);
    const auto j = jaw_.push(m);
    const auto t = teeth_.push(m);
    const auto l = lips_.push(m);
    if (!j || !t || !l) return std::nullopt;
    outs_[0].value = *j;
    outs_[1].value = *t;
    outs_[2].value = *l;
    return *j;
  }

  std::size_t warmup() const override { return warmup_; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  SmmaLine jaw_;
  SmmaLine teeth_;
  SmmaLine lips_;
  std::size_t warmup_;
  std::array<Output, 3> outs_{{{"jaw", 0.0}, {"teeth", 0.0}, {"lips", 0.0}}};
};

}  // namespace

Built make_alligator(Count jaw, Count teeth, Count lips) {
  QUORVA_CHECK(check_period(jaw));
  QUORVA_CHECK(check_period(teeth));
  QUORVA_CHECK(check_period(lips));
  return make<Alligator>(jaw, teeth, lips);
}

}  // namespace quorva::indicators

// ProjectionBands: each of the last n highs (lows) projected to the current bar along the slope
// of the least-squares line through the highs (lows); the bands are the extreme projections.
#include <array>

#include "core/extremes.hpp"
#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/window_line.hpp"

namespace quorva::indicators {

namespace {

class ProjectionBands final : public BarSeries<ProjectionBands> {
 public:
  explicit ProjectionBands(std::size_t n) : highs_(n), lows_(n), line_(n) {}

  std::optional<double> step(const Candle& bar) {
    highs_.push(bar.high);
    lows_.push(bar.low);
    if (!highs_.full()) return std::nullopt;
    line_.fit(highs_);
    const double bh = line_.slope();
    line_.fit(lows_);
    const double bl = line_.slope();
    double upper = -kLargest;
    double lower = kLargest;
    for (std::size_t j = 0; j < highs_.size(); ++j) {
      const double age = static_cast<double>(j);
      const double ph = highs_.back(j) + bh * age;
      const double pl = lows_.back(j) + bl * age;
      if (ph > upper) upper = ph;
      if (pl < lower) lower = pl;
    }
    outs_[0].value = upper;
    outs_[1].value = midpoint(upper, lower);
    outs_[2].value = lower;
    return upper;
  }

  std::size_t warmup() const override { return highs_.capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  Window<double> highs_;
  Window<double> lows_;
  WindowLine line_;
  std::array<Output, 3> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_projection_bands(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2)
    return Err{IndicatorError::invalid_period("projection bands need period >= 2")};
  return make<ProjectionBands>(period);
}

}  // namespace quorva::indicators

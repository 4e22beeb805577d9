// ZigZag: confirms a swing high once the low falls a fraction t below the running extreme, and a
// swing low once the high rises t above it; yields only on the bar that confirms a swing.
#include <array>
#include <cmath>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class ZigZag final : public BarSeries<ZigZag> {
 public:
  explicit ZigZag(double t) : t_(t) {}

  std::optional<double> step(const Candle& bar) {
    if (!seeded_) {
      seeded_ = true;
      up_ = true;
      extreme_ = bar.high;
      return std::nullopt;
    }
    if (up_) {
      if (bar.high > extreme_) {
        extreme_ = bar.high;
        return std::nullopt;
      }
      if (!(bar.low <= (1.0 - t_) * extreme_)) return std::nullopt;
      outs_[0].value = extreme_;
      outs_[1].value = 1.0;
      up_ = false;
      extreme_ = bar.low;
    } else {
      if (bar.low < extreme_) {
        extreme_ = bar.low;
        return std::nullopt;
      }
      if (!(bar.high >= (1.0 + t_) * extreme_)) return std::nullopt;
      outs_[0].value = extreme_;
      outs_[1].value = -1.0;
      up_ = true;
      extreme_ = bar.high;
    }
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 2; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  double t_;
  bool seeded_ = false;
  bool up_ = true;
  double extreme_ = 0.0;
  std::array<Output, 2> outs_{{{"swing", 0.0}, {"direction", 0.0}}};
};

}  // namespace

Built make_zig_zag(Real threshold) {
  const double t = threshold;
  if (!std::isfinite(t) || !(t > 0.0) || !(t < 1.0)) {
    return Err{
        IndicatorError::invalid_parameter("ZigZag threshold must be a finite fraction in (0, 1)")};
  }
  return make<ZigZag>(t);
}

}  // namespace quorva::indicators

// StandardErrorBands: the least-squares line through the last n closes, with a half-width of k
// standard errors of the estimate (residual sum of squares over n - 2).
#include <array>
#include <cmath>

#include "core/series.hpp"
#include "core/window_line.hpp"

namespace quorva::indicators {

namespace {

class StandardErrorBands final : public CloseSeries<StandardErrorBands> {
 public:
  StandardErrorBands(std::size_t n, double k) : window_(n), line_(n), k_(k) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    line_.fit(window_);
    const double mid = line_.last();
    const double half =
        k_ * std::sqrt(line_.residual_ss(window_) / (static_cast<double>(window_.size()) - 2.0));
    outs_[0].value = mid + half;
    outs_[1].value = mid;
    outs_[2].value = mid - half;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return window_.capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  Window<double> window_;
  WindowLine line_;
  double k_;
  std::array<Output, 3> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_standard_error_bands(Count period, Real k) {
  QUORVA_CHECK(check_period(period));
  if (period < 3) {
    return Err{IndicatorError::invalid_period("standard error bands need period >= 3")};
  }
  QUORVA_CHECK(check_multiplier(k));
  return make<StandardErrorBands>(period, k);
}

}  // namespace quorva::indicators

// SineWeightedMa: weights sin((i + 1) * pi / (n + 1)) for i = 0 (oldest) to n - 1, fixed at
// construction with their sum W; value sum(w_i * x_i) / W.
#include <cmath>
#include <numbers>
#include <vector>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class SineWeightedMa final : public CloseSeries<SineWeightedMa> {
 public:
  // The weights are computed when the window first fills, so a huge declared window costs only
  // the values it holds.
  explicit SineWeightedMa(std::size_t period) : window_(period) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    if (weights_.empty()) build_weights();
    double sum = 0.0;
    std::size_t i = 0;
    window_.for_each([&](double v) { sum += weights_[i++] * v; });
    return sum / total_;
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
  std::vector<double> weights_;
  double total_ = 0.0;

  void build_weights() {
    const std::size_t period = window_.capacity();
    weights_.resize(period);
    const double step = std::numbers::pi / (static_cast<double>(period) + 1.0);
    for (std::size_t i = 0; i < period; ++i) {
      weights_[i] = std::sin(static_cast<double>(i + 1) * step);
      total_ += weights_[i];
    }
  }
};

}  // namespace

Built make_sine_weighted_ma(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<SineWeightedMa>(period);
}

}  // namespace quorva::indicators

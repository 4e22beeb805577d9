// KendallTau: Kendall's tau-b of the last `period` closes of the symbol and the reference, over
// all pairs i < j of the window: (C - D) / sqrt((N0 - Tx)(N0 - Ty)) clamped to [-1, 1], with C
// and D the concordant and discordant pairs, Tx and Ty the pairs tied in x and in y, and
// N0 = n(n - 1) / 2; 0 when the denominator is 0.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/pair_series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

int sign(double v) { return (v > 0.0) - (v < 0.0); }

class KendallTau final : public PairSeries<KendallTau> {
 public:
  explicit KendallTau(std::size_t period) : window_(period) {}

  std::optional<double> step(double y, double x) {
    window_.push({y, x});
    if (!window_.full()) return std::nullopt;
    const std::size_t n = window_.size();
    std::uint64_t c = 0, d = 0, tx = 0, ty = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& a = window_[i];
      for (std::size_t j = i + 1; j < n; ++j) {
        const auto& b = window_[j];
        const int s = sign(b.second - a.second) * sign(b.first - a.first);
        if (s > 0) ++c;
        if (s < 0) ++d;
        if (a.second == b.second) ++tx;
        if (a.first == b.first) ++ty;
      }
    }
    const std::uint64_t n0 = static_cast<std::uint64_t>(n) * (n - 1) / 2;
    // The product of two exact integers, rounded once.
    const double m = static_cast<double>(n0 - tx) * static_cast<double>(n0 - ty);
    if (m == 0.0) return 0.0;
    const double diff = static_cast<double>(c) - static_cast<double>(d);
    return std::clamp(diff / std::sqrt(m), -1.0, 1.0);
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<std::pair<double, double>> window_;
};

}  // namespace

Built make_kendall_tau(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("Kendall tau needs period >= 2")};
  return make<KendallTau>(period);
}

}  // namespace quorva::indicators

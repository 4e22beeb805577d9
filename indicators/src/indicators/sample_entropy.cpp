// SampleEntropy: the regularity of the last n closes, recomputed from the window at every step.
// With r = population standard deviation * r factor, B counts the pairs of start positions
// i < j (below n - m) whose m points all lie within r of each other, A those that also match at
// the (m + 1)-th point; the value is -ln(A / B), ln(B) when A = 0, and 0 when B = 0 or the window
// has no spread.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class SampleEntropy final : public CloseSeries<SampleEntropy> {
 public:
  SampleEntropy(std::size_t period, std::size_t m, double r_factor)
      : window_(period), m_(m), r_factor_(r_factor) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    const std::size_t n = window_.size();
    const double dn = static_cast<double>(n);
    double sum = 0.0;
    window_.for_each([&](double v) { sum += v; });
    const double mean = sum / dn;
    double ss = 0.0;
    window_.for_each([&](double v) { ss += (v - mean) * (v - mean); });
    const double var = std::max(ss / dn, 0.0);
    if (var == 0.0 || n == m_) return 0.0;
    const double r = std::sqrt(var) * r_factor_;
    const std::size_t starts = n - m_;
    std::uint64_t b = 0;
    std::uint64_t a = 0;
    for (std::size_t i = 0; i < starts; ++i) {
      for (std::size_t j = i + 1; j < starts; ++j) {
        std::size_t k = 0;
        while (k < m_ && std::fabs(window_[i + k] - window_[j + k]) <= r) ++k;
        if (k < m_) continue;
        ++b;
        if (std::fabs(window_[i + m_] - window_[j + m_]) <= r) ++a;
      }
    }
    if (b == 0) return 0.0;
    if (a == 0) return std::log(static_cast<double>(b));
    return -std::log(static_cast<double>(a) / static_cast<double>(b));
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
  std::size_t m_;
  double r_factor_;
};

}  // namespace

Built make_sample_entropy(Count period, Count m, Real r_factor) {
  QUORVA_CHECK(check_period(period));
  const std::uint64_t n = period;
  if (n < 2 || n - 2 < m) {
    return Err{IndicatorError::invalid_period("sample entropy needs period >= m + 2")};
  }
  const double r = r_factor;
  if (!std::isfinite(r) || !(r > 0.0)) {
    return Err{IndicatorError::invalid_parameter(
        "sample entropy r_factor must be finite and positive")};
  }
  return make<SampleEntropy>(n, m, r);
}

}  // namespace quorva::indicators

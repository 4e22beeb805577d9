// ShannonEntropy: the entropy in bits of the last `period` closes binned into `bins` equal-width
// bins between their minimum and maximum; 0 when all closes are equal.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class ShannonEntropy final : public CloseSeries<ShannonEntropy> {
 public:
  ShannonEntropy(std::size_t period, std::size_t bins) : window_(period), counts_(bins) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    double lo = 1.7976931348623157e308;
    double hi = -1.7976931348623157e308;
    window_.for_each([&](double v) {
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    });
    if (hi <= lo) return 0.0;
    const std::size_t bins = counts_.size();
    const double nb = static_cast<double>(bins);
    const double width = (hi - lo) / nb;
    std::fill(counts_.begin(), counts_.end(), 0);
    window_.for_each([&](double v) {
      const double q = std::trunc((v - lo) / width);
      // Compared as doubles before any conversion, so that a quotient that overflowed or is NaN
      // still lands in a bin.
      std::size_t b = 0;
      if (q >= nb) {
        b = bins - 1;
      } else if (q > 0.0) {
        b = static_cast<std::size_t>(q);
      }
      ++counts_[b];
    });
    const double n = static_cast<double>(window_.size());
    double h = 0.0;
    for (std::size_t c : counts_) {
      if (c == 0) continue;
      const double p = static_cast<double>(c) / n;
      h -= p * std::log2(p);
    }
    return h;
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
  std::vector<std::size_t> counts_;
};

}  // namespace

Built make_shannon_entropy(Count period, Count bins) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(bins));
  if (bins < 2) return Err{IndicatorError::invalid_period("Shannon entropy needs bins >= 2")};
  return make<ShannonEntropy>(period, bins);
}

}  // namespace quorva::indicators

// VarianceRatio: Lo-MacKinlay VR(q) of the spread s = y - x over the last n = `period` steps.
// With the n - 1 one-step differences d (mean m, variance v1 = sum (d - m)^2 / (n - 1)) and the
// sums S_j of every run of q consecutive differences (n - q runs),
// v_q = sum (S_j - q m)^2 / (n - q) and the value is v_q / (v1 q); 1 when v1 is 0.
#include <vector>

#include "core/pair_series.hpp"
#include "core/scratch.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class VarianceRatio final : public PairSeries<VarianceRatio> {
 public:
  VarianceRatio(std::size_t period, std::size_t q)
      : window_(period), d_(bounded_scratch(period - 1)), q_(q) {}

  std::optional<double> step(double y, double x) {
    window_.push(y - x);
    if (!window_.full()) return std::nullopt;
    const std::size_t n = window_.size();
    const std::size_t nd = n - 1;
    fit(d_, nd);
    double sum = 0.0;
    for (std::size_t i = 0; i < nd; ++i) {
      d_[i] = window_[i + 1] - window_[i];
      sum += d_[i];
    }
    const double m = sum / static_cast<double>(nd);
    double ss = 0.0;
    for (std::size_t i = 0; i < nd; ++i) ss += (d_[i] - m) * (d_[i] - m);
    const double v1 = ss / static_cast<double>(nd);
    if (v1 <= 0.0) return 1.0;
    const std::size_t runs = n - q_;
    const double qm = static_cast<double>(q_) * m;
    double sq = 0.0;
    for (std::size_t j = 0; j < runs; ++j) {
      double s = 0.0;
      for (std::size_t i = j; i < j + q_; ++i) s += d_[i];
      sq += (s - qm) * (s - qm);
    }
    const double vq = sq / static_cast<double>(runs);
    return vq / (v1 * static_cast<double>(q_));
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
  std::vector<double> d_;
  std::size_t q_;
};

}  // namespace

// The window length has no rule of its own beyond period >= q + 2; above MAX_PERIOD it is
// rejected with the common message.
Built make_variance_ratio(Count period, Count q) {
  if (q < 2) return Err{IndicatorError::invalid_period("variance ratio needs q >= 2")};
  if (q > MAX_PERIOD) return Err{IndicatorError::max_period()};
  if (period < q + 2) {
    return Err{IndicatorError::invalid_period("variance ratio needs period >= q + 2")};
  }
  QUORVA_CHECK(check_period(period));
  return make<VarianceRatio>(period, q);
}

}  // namespace quorva::indicators

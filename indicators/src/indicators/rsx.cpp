// Rsx: Jurik's smoothed RSI. The change and its magnitude each run through three chained
// double-smoothing stages with f = 3 / (length + 2); the value is 50 * (num / den + 1), clamped
// to [0, 100] (50 when den is 0), from the length-th change on.
#include <algorithm>
#include <cmath>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class RsxChain {
 public:
  double push(double d, double f, double g) {
    s_[0] = f * d + g * s_[0];
    s_[1] = g * s_[1] + f * s_[0];
    s_[2] = (1.5 * s_[0] - 0.5 * s_[1]) * f + g * s_[2];
    s_[3] = g * s_[3] + f * s_[2];
    s_[4] = (1.5 * s_[2] - 0.5 * s_[3]) * f + g * s_[4];
    s_[5] = g * s_[5] + f * s_[4];
    return 1.5 * s_[4] - 0.5 * s_[5];
  }

 private:
  double s_[6] = {};
};

class Rsx final : public CloseSeries<Rsx> {
 public:
  explicit Rsx(std::size_t length)
      : f_(3.0 / (static_cast<double>(length) + 2.0)), g_(1.0 - f_), length_(length) {}

  std::optional<double> step(double x) {
    if (!has_prev_) {
      prev_ = x;
      has_prev_ = true;
      return std::nullopt;
    }
    const double d = x - prev_;
    prev_ = x;
    const double num = num_.push(d, f_, g_);
    const double den = den_.push(std::fabs(d), f_, g_);
    if (changes_ < length_) ++changes_;
    if (changes_ < length_) return std::nullopt;
    if (den == 0.0) return 50.0;
    return std::clamp(50.0 * (num / den + 1.0), 0.0, 100.0);
  }
  std::size_t warmup() const override { return length_ + 1; }

 private:
  double f_;
  double g_;
  std::size_t length_;
  std::size_t changes_ = 0;
  bool has_prev_ = false;
  double prev_ = 0.0;
  RsxChain num_;
  RsxChain den_;
};

}  // namespace

Built make_rsx(Count length) {
  QUORVA_CHECK(check_period(length));
  return make<Rsx>(length);
}

}  // namespace quorva::indicators

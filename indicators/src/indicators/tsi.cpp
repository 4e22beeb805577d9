// Tsi: the true strength index, 100 * EMA(s)(EMA(r)(change)) / EMA(s)(EMA(r)(|change|)), or 0
// when the smoothed magnitude is 0.
#include <cmath>

#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class Tsi final : public CloseSeries<Tsi> {
 public:
  // The change is smoothed in two stages, r then s, for both the numerator and the denominator;
  // warmup_ is the sum of the two lengths.
  Tsi(std::size_t r, std::size_t s) : num1_(r), num2_(s), den1_(r), den2_(s), warmup_(r + s) {}

  std::optional<double> step(double x) {
    // The first close is only stored, because a change needs two closes.
    if (!has_prev_) {
      prev_ = x;
      has_prev_ = true;
      return std::nullopt;
    }
    const double change = x - prev_;
    prev_ = x;
    auto n1 = num1_.push(change);
    auto d1 = den1_.push(std::fabs(change));
    // Both chains get the same inputs count and periods, so the numerator and its denominator pass
    // through warm-up together.
    if (!n1 || !d1) return std::nullopt;
    auto n2 = num2_.push(*n1);
    auto d2 = den2_.push(*d1);
    if (!n2 || !d2) return std::nullopt;
    if (*d2 == 0.0) return 0.0;
    return 100.0 * *n2 / *d2;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  EmaSeed num1_, num2_, den1_, den2_;
  std::size_t warmup_;
  bool has_prev_ = false;
  double prev_ = 0.0;
};

}  // namespace

// long_period feeds the first stage (r) and short_period the second (s).
Built make_tsi(Count long_period, Count short_period) {
  QUORVA_CHECK(check_period(long_period));
  QUORVA_CHECK(check_period(short_period));
  return make<Tsi>(long_period, short_period);
}

}  // namespace quorva::indicators

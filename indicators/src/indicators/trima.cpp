// Trima: the triangular average, an SMA of an SMA whose lengths add up to period + 1.
#include <limits>

#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class Trima final : public CloseSeries<Trima> {
 public:
  explicit Trima(std::size_t period)
      : first_(period - period / 2), second_(period / 2 + 1), period_(period) {}

  std::optional<double> step(double x) {
    auto a = first_.push(x);
    if (!a) return std::nullopt;
    return second_.push(*a);
  }
  // Once both averages are full, the two rings advance side by side in one loop.
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    std::size_t i = from;
    for (; i < to && !second_.ready(); ++i) {
      const std::optional<double> v = step(b.close[i]);
      b.out[i] = v ? *v : std::numeric_limits<double>::quiet_NaN();
    }
    first_.run_into(second_, b.close + i, to - i, b.out + i);
  }
  std::size_t warmup() const override { return period_; }

 private:
  SmaState first_;
  SmaState second_;
  std::size_t period_;
};

}  // namespace

Built make_trima(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Trima>(period);
}

}  // namespace quorva::indicators

// Hma: Hull's average. raw = 2 * WMA(half) - WMA(period), both fed every close; once both have
// values, raw feeds WMA(round(sqrt(period))), whose value is the result.
#include <cmath>

#include "core/series.hpp"
#include "core/wma_state.hpp"

namespace quorva::indicators {

namespace {

std::size_t hull_half(std::size_t n) { return n / 2 > 0 ? n / 2 : 1; }
std::uint64_t hull_sqrt(std::size_t n) {
  const auto s = static_cast<std::uint64_t>(std::round(std::sqrt(static_cast<double>(n))));
  return s > 0 ? s : 1;
}

class Hma final : public CloseSeries<Hma> {
 public:
  explicit Hma(std::size_t period)
      : half_(hull_half(period)),
        full_(period),
        smooth_(hull_sqrt(period)),
        warmup_(period + hull_sqrt(period) - 1) {}

  std::optional<double> step(double x) {
    auto a = half_.push(x);
    auto b = full_.push(x);
    if (!a || !b) return std::nullopt;
    return smooth_.push(2.0 * *a - *b);
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  WmaState half_;
  WmaState full_;
  WmaState smooth_;
  std::size_t warmup_;
};

}  // namespace

Built make_hma(Count period) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(hull_sqrt(period)));
  return make<Hma>(period);
}

}  // namespace quorva::indicators

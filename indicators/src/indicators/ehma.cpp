// Ehma: Hull's construction with exponential averages: raw = 2 * EMA(half) - EMA(period), then
// EMA(round(sqrt(period))) of raw. A non-finite raw value yields nothing and is not fed on.
#include <cmath>

#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

std::size_t hull_half(std::size_t n) { return n / 2 > 0 ? n / 2 : 1; }
std::uint64_t hull_sqrt(std::size_t n) {
  const auto s = static_cast<std::uint64_t>(std::round(std::sqrt(static_cast<double>(n))));
  return s > 0 ? s : 1;
}

class Ehma final : public CloseSeries<Ehma> {
 public:
  explicit Ehma(std::size_t period)
      : half_(hull_half(period)),
        full_(period),
        smooth_(hull_sqrt(period)),
        warmup_(period + hull_sqrt(period) - 1) {}

  std::optional<double> step(double x) {
    auto a = half_.push(x);
    auto b = full_.push(x);
    if (!a || !b) return std::nullopt;
    if (!std::isfinite(*a) || !std::isfinite(*b)) return std::nullopt;
    const double raw = 2.0 * *a - *b;
    if (!std::isfinite(raw)) return std::nullopt;
    auto v = smooth_.push(raw);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  EmaSeed half_;
  EmaSeed full_;
  EmaSeed smooth_;
  std::size_t warmup_;
};

}  // namespace

Built make_ehma(Count period) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(hull_sqrt(period)));
  return make<Ehma>(period);
}

}  // namespace quorva::indicators

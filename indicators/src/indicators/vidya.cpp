// Vidya: Chande's variable index dynamic average. The smoothing constant 2 / (period + 1) is
// scaled by |CMO(m)| / 100; the first value starts from the close itself.
#include <cmath>

#include "core/cmo_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Vidya final : public CloseSeries<Vidya> {
 public:
  Vidya(std::size_t period, std::size_t m)
      : cmo_(m), k0_(2.0 / (static_cast<double>(period) + 1.0)), warmup_(m + 1) {}

  std::optional<double> step(double x) {
    auto c = cmo_.push(x);
    if (!c) return std::nullopt;
    const double k = std::fabs(*c) / 100.0 * k0_;
    const double prev = has_value_ ? value_ : x;
    value_ = (1.0 - k) * prev + k * x;
    has_value_ = true;
    return value_;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  CmoState cmo_;
  double k0_;
  std::size_t warmup_;
  bool has_value_ = false;
  double value_ = 0.0;
};

}  // namespace

Built make_vidya(Count period, Count cmo_period) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(cmo_period));
  return make<Vidya>(period, cmo_period);
}

}  // namespace quorva::indicators

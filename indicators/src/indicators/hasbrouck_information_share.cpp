// HasbrouckInformationShare: the share of the symbol's change variance in the total,
// vy / (vy + vx), over the last `period` changes; 0.5 when neither moves. The variances come
// from plain running sums of the changes and their squares. The first accepted step only
// records the closes.
#include <algorithm>
#include <utility>

#include "core/pair_series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class HasbrouckInformationShare final : public PairSeries<HasbrouckInformationShare> {
 public:
  explicit HasbrouckInformationShare(std::size_t period) : window_(period) {}

  std::optional<double> step(double y, double x) {
    double py, px;
    if (!prev_.record(y, x, py, px)) return std::nullopt;
    const double dy = y - py;
    const double dx = x - px;
    if (auto old = window_.push({dy, dx})) {
      sy_ -= old->first;
      syy_ -= old->first * old->first;
      sx_ -= old->second;
      sxx_ -= old->second * old->second;
    }
    sy_ += dy;
    syy_ += dy * dy;
    sx_ += dx;
    sxx_ += dx * dx;
    if (!window_.full()) return std::nullopt;
    const double n = static_cast<double>(window_.size());
    const double my = sy_ / n;
    const double mx = sx_ / n;
    const double vy = std::max(syy_ / n - my * my, 0.0);
    const double vx = std::max(sxx_ / n - mx * mx, 0.0);
    const double total = vy + vx;
    return total <= 0.0 ? 0.5 : vy / total;
  }
  std::size_t warmup() const override { return window_.capacity() + 1; }

 private:
  Window<std::pair<double, double>> window_;
  PairRecorder prev_;
  double sy_ = 0.0, syy_ = 0.0, sx_ = 0.0, sxx_ = 0.0;
};

}  // namespace

Built make_hasbrouck_information_share(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("information share needs period >= 2")};
  }
  return make<HasbrouckInformationShare>(period);
}

}  // namespace quorva::indicators

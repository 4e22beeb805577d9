// Natr: the average true range in percent of the close, Atr * 100 / C. A close of 0 leaves the
// ratio undefined: the average still advances but that bar yields nothing.
#include "core/series.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class Natr final : public BarSeries<Natr> {
 public:
  explicit Natr(std::size_t period) : atr_(period), period_(period) {}

  std::optional<double> step(const Candle& bar) {
    const std::optional<double> atr = atr_.push(bar);
    if (!atr || bar.close == 0.0) return std::nullopt;
    return *atr * 100.0 / bar.close;
  }
  std::size_t warmup() const override { return period_; }

 private:
  AtrState atr_;
  std::size_t period_;
};

}  // namespace

Built make_natr(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Natr>(period);
}

}  // namespace quorva::indicators

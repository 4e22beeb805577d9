// YoyoExit: the long-side exit line close - multiplier x ATR(period). Unlike a trailing stop it
// follows every close up and down, hence the name.
#include "core/series.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class YoyoExit final : public BarSeries<YoyoExit> {
 public:
  YoyoExit(std::size_t n, double k) : n_(n), atr_(n), k_(k) {}

  std::optional<double> step(const Candle& bar) {
    const auto atr = atr_.push(bar);
    if (!atr) return std::nullopt;
    return bar.close - k_ * *atr;
  }

  std::size_t warmup() const override { return n_; }

 private:
  std::size_t n_;
  AtrState atr_;
  double k_;
};

}  // namespace

Built make_yoyo_exit(Count period, Real multiplier) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(multiplier));
  return make<YoyoExit>(period, multiplier);
}

}  // namespace quorva::indicators

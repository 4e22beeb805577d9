// YoyoExit: the long-side exit line close - multiplier x ATR(period). Unlike a trailing stop it
// follows every close up and down, hence the name.
#include "core/series.hpp"
#include "core/true_range.hpp"
#include "registry/factories.hpp"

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

Built make_yoyo_exit(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  QUORVA_CHECK(check_multiplier(p.real(1)));
  return make<YoyoExit>(p.count(0), p.real(1));
}

}  // namespace quorva::indicators

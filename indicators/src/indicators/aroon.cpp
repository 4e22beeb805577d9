// Aroon and AroonOscillator. Over a window of period + 1 bars, the positions (0 = oldest,
// period = newest) of the highest high and of the lowest low, ties going to the newer bar, give
// up = position x 100 / period and down likewise. Aroon yields up (outputs up, down);
// AroonOscillator yields up - down.
#include <array>
#include <utility>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class AroonState {
 public:
  explicit AroonState(std::size_t period) : bars_(period + 1), n_(static_cast<double>(period)) {}

  bool push(const Candle& bar) {
    bars_.push({bar.high, bar.low});
    if (!bars_.full()) return false;
    std::size_t ih = 0;
    std::size_t il = 0;
    for (std::size_t i = 1; i < bars_.size(); ++i) {
      if (bars_[i].first >= bars_[ih].first) ih = i;
      if (bars_[i].second <= bars_[il].second) il = i;
    }
    up_ = static_cast<double>(ih) * 100.0 / n_;
    down_ = static_cast<double>(il) * 100.0 / n_;
    return true;
  }

  double up() const { return up_; }
  double down() const { return down_; }
  std::size_t warmup() const { return bars_.capacity(); }

 private:
  Window<std::pair<double, double>> bars_;
  double n_;
  double up_ = 0.0;
  double down_ = 0.0;
};

class Aroon final : public BarSeries<Aroon> {
 public:
  explicit Aroon(std::size_t period) : aroon_(period) {}

  std::optional<double> step(const Candle& bar) {
    if (!aroon_.push(bar)) return std::nullopt;
    outs_[0].value = aroon_.up();
    outs_[1].value = aroon_.down();
    return aroon_.up();
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return aroon_.warmup(); }

 private:
  AroonState aroon_;
  std::array<Output, 2> outs_{{{"up", 0.0}, {"down", 0.0}}};
};

class AroonOscillator final : public BarSeries<AroonOscillator> {
 public:
  explicit AroonOscillator(std::size_t period) : aroon_(period) {}

  std::optional<double> step(const Candle& bar) {
    if (!aroon_.push(bar)) return std::nullopt;
    return aroon_.up() - aroon_.down();
  }
  std::size_t warmup() const override { return aroon_.warmup(); }

 private:
  AroonState aroon_;
};

}  // namespace

Built make_aroon(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Aroon>(period);
}

Built make_aroon_oscillator(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<AroonOscillator>(period);
}

}  // namespace quorva::indicators

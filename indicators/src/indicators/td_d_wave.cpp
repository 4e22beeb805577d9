// TdDWave: a wave counter on fractal pivots. Over the last 2k + 1 bars the centre bar is a pivot
// high when its high is strictly above every other high of the ring, a pivot low when its low is
// strictly below every other low. A pivot high (and not a pivot low) starts an up wave unless one
// is running (which then only raises its extreme); a pivot low starts a down wave likewise. Waves
// are numbered 1 to 8 and then again from 1. Nothing is yielded before the first wave; afterwards
// every valid bar yields the current wave number.
#include <cstdint>
#include <utility>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class TdDWave final : public BarSeries<TdDWave> {
 public:
  explicit TdDWave(std::size_t k) : bars_(2 * k + 1), k_(k) {}

  std::optional<double> step(const Candle& bar) {
    bars_.push({bar.high, bar.low});
    if (bars_.full()) scan();
    if (wave_ == 0) return std::nullopt;
    return static_cast<double>(wave_);
  }
  std::size_t warmup() const override { return bars_.capacity(); }

 private:
  enum class Direction : std::uint8_t { None, Up, Down };

  void scan() {
    const auto [ch, cl] = bars_[k_];
    bool is_high = true;
    bool is_low = true;
    for (std::size_t i = 0; i < bars_.size() && (is_high || is_low); ++i) {
      if (i == k_) continue;
      if (!(ch > bars_[i].first)) is_high = false;
      if (!(cl < bars_[i].second)) is_low = false;
    }
    if (is_high && !is_low) {
      if (dir_ != Direction::Up) {
        wave_ = wave_ % 8 + 1;
        dir_ = Direction::Up;
        extreme_ = ch;
      } else if (ch > extreme_) {
        extreme_ = ch;
      }
    } else if (is_low && !is_high) {
      if (dir_ != Direction::Down) {
        wave_ = wave_ % 8 + 1;
        dir_ = Direction::Down;
        extreme_ = cl;
      } else if (cl < extreme_) {
        extreme_ = cl;
      }
    }
  }

  Window<std::pair<double, double>> bars_;  // (high, low)
  std::size_t k_;
  Direction dir_ = Direction::None;
  double extreme_ = 0.0;  // kept for the wave's extent; not published
  unsigned wave_ = 0;
};

}  // namespace

Built make_td_d_wave(Count half_width) {
  QUORVA_CHECK(check_period(half_width));
  return make<TdDWave>(half_width);
}

}  // namespace quorva::indicators

// TdSequential, TdCountdown and TdCombo: the setup count of closes against the close a bars ago,
// and, once a setup of m completes, a countdown of up to n bars whose close reaches the low (buy)
// or the high (sell) of b bars ago. A change of direction resets both countdowns; a setup held at
// its cap keeps the direction and the countdown running. TdCombo counts a bar only when it also
// closes beyond the previous close and extends the previous bar's low (buy) or high (sell).
// TdSequential yields the signed setup (outputs setup, countdown, direction); the other two yield
// the signed countdown.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

struct HlcBar {
  double high;
  double low;
  double close;
};

enum class Direction : std::int8_t { None = 0, Buy = 1, Sell = -1 };

class TdCountState {
 public:
  TdCountState(std::size_t a, std::uint64_t m, std::size_t b, std::uint64_t n, bool combo)
      : bars_(std::max(a, b)), a_(a), b_(b), m_(m), n_(n), combo_(combo) {}

  // Scores a valid bar against the stored ones; false while the ring is filling.
  bool push(const Candle& bar) {
    if (!bars_.full()) {
      bars_.push({bar.high, bar.low, bar.close});
      return false;
    }
    const double c = bar.close;
    const double ref = bars_.back(a_ - 1).close;
    if (c < ref) {
      buy_ = std::min(buy_ + 1, m_);
      sell_ = 0;
    } else if (c > ref) {
      sell_ = std::min(sell_ + 1, m_);
      buy_ = 0;
    } else {
      buy_ = 0;
      sell_ = 0;
    }
    if (buy_ == m_) {
      if (dir_ != Direction::Buy) buy_cd_ = sell_cd_ = 0;
      dir_ = Direction::Buy;
    } else if (sell_ == m_) {
      if (dir_ != Direction::Sell) buy_cd_ = sell_cd_ = 0;
      dir_ = Direction::Sell;
    }
    const HlcBar& far = bars_.back(b_ - 1);
    const HlcBar& prev = bars_.back(0);
    if (dir_ == Direction::Buy) {
      bool q = c <= far.low;
      if (combo_) q = c < prev.close && q && bar.low <= prev.low;
      if (q && buy_cd_ < n_) ++buy_cd_;
    } else if (dir_ == Direction::Sell) {
      bool q = c >= far.high;
      if (combo_) q = c > prev.close && q && bar.high >= prev.high;
      if (q && sell_cd_ < n_) ++sell_cd_;
    }
    bars_.push({bar.high, bar.low, bar.close});
    return true;
  }

  double setup() const {
    if (buy_ > 0) return static_cast<double>(buy_);
    if (sell_ > 0) return -static_cast<double>(sell_);
    return 0.0;
  }
  double countdown() const {
    if (dir_ == Direction::Buy) return static_cast<double>(buy_cd_);
    if (dir_ == Direction::Sell) return -static_cast<double>(sell_cd_);
    return 0.0;
  }
  double direction() const { return static_cast<double>(static_cast<int>(dir_)); }
  std::size_t warmup() const { return bars_.capacity() + 1; }

 private:
  Window<HlcBar> bars_;
  std::size_t a_;
  std::size_t b_;
  std::uint64_t m_;
  std::uint64_t n_;
  bool combo_;
  std::uint64_t buy_ = 0;
  std::uint64_t sell_ = 0;
  Direction dir_ = Direction::None;
  std::uint64_t buy_cd_ = 0;
  std::uint64_t sell_cd_ = 0;
};

class TdSequential final : public BarSeries<TdSequential> {
 public:
  TdSequential(std::size_t a, std::uint64_t m, std::size_t b, std::uint64_t n)
      : state_(a, m, b, n, false) {}

  std::optional<double> step(const Candle& bar) {
    if (!state_.push(bar)) return std::nullopt;
    outs_[0].value = state_.setup();
    outs_[1].value = state_.countdown();
    outs_[2].value = state_.direction();
    return outs_[0].value;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return state_.warmup(); }

 private:
  TdCountState state_;
  std::array<Output, 3> outs_{{{"setup", 0.0}, {"countdown", 0.0}, {"direction", 0.0}}};
};

// The countdown figure alone, with the plain or the combo qualifier.
template <class Derived, bool Combo>
class CountdownLine : public BarSeries<Derived> {
 public:
  CountdownLine(std::size_t a, std::uint64_t m, std::size_t b, std::uint64_t n)
      : state_(a, m, b, n, Combo) {}

  std::optional<double> step(const Candle& bar) {
    if (!state_.push(bar)) return std::nullopt;
    return state_.countdown();
  }
  std::size_t warmup() const override { return state_.warmup(); }

 private:
  TdCountState state_;
};

class TdCountdown final : public CountdownLine<TdCountdown, false> {
  using CountdownLine::CountdownLine;
};

class TdCombo final : public CountdownLine<TdCombo, true> {
  using CountdownLine::CountdownLine;
};

// The look-backs size the ring and are bounded by MAX_PERIOD; the targets are only caps.
template <class T>
Built build(Count setup_lookback, Count setup_target, Count countdown_lookback,
            Count countdown_target) {
  QUORVA_CHECK(check_period(setup_lookback));
  if (setup_target == 0) return Err{IndicatorError::zero_period()};
  QUORVA_CHECK(check_period(countdown_lookback));
  if (countdown_target == 0) return Err{IndicatorError::zero_period()};
  return make<T>(setup_lookback, setup_target, countdown_lookback, countdown_target);
}

}  // namespace

Built make_td_sequential(Count setup_lookback, Count setup_target, Count countdown_lookback,
          Count countdown_target) {
  return build<TdSequential>(setup_lookback, setup_target, countdown_lookback, countdown_target);
}

Built make_td_countdown(Count setup_lookback, Count setup_target, Count countdown_lookback,
          Count countdown_target) {
  return build<TdCountdown>(setup_lookback, setup_target, countdown_lookback, countdown_target);
}

Built make_td_combo(Count setup_lookback, Count setup_target, Count countdown_lookback,
          Count countdown_target) {
  return build<TdCombo>(setup_lookback, setup_target, countdown_lookback, countdown_target);
}

}  // namespace quorva::indicators

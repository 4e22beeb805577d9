// The directional-movement members: PlusDm, MinusDm, PlusDi, MinusDi and Dx read Wilder's sums
// directly; Adx smooths DX with Wilder's average; Adxr averages the current ADX with the one
// `period` - 1 steps back. The first bar of each only sets the previous bar.
#include "core/directional_movement.hpp"

#include <array>

#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

enum class Line { PlusDm, MinusDm, PlusDi, MinusDi, Dx };

template <Line L>
class DmLine final : public BarSeries<DmLine<L>> {
 public:
  explicit DmLine(std::size_t period) : dm_(period), period_(period) {}

  std::optional<double> step(const Candle& bar) {
    if (!dm_.push(bar)) return std::nullopt;
    switch (L) {
      case Line::PlusDm:
        return dm_.plus_dm();
      case Line::MinusDm:
        return dm_.minus_dm();
      case Line::PlusDi:
        return dm_.plus_di();
      case Line::MinusDi:
        return dm_.minus_di();
      case Line::Dx:
        return dm_.dx();
    }
    return std::nullopt;
  }
  std::size_t warmup() const override { return period_ + 1; }

 private:
  DirectionalMovement dm_;
  std::size_t period_;
};

using PlusDm = DmLine<Line::PlusDm>;
using MinusDm = DmLine<Line::MinusDm>;
using PlusDi = DmLine<Line::PlusDi>;
using MinusDi = DmLine<Line::MinusDi>;
using Dx = DmLine<Line::Dx>;

// ADX = Wilder's average of DX over `period`, seeded with the mean of the first `period` DX
// values; outputs plus_di, minus_di, adx.
class Adx final : public BarSeries<Adx> {
 public:
  explicit Adx(std::size_t period) : dm_(period), adx_(period), period_(period) {}

  std::optional<double> step(const Candle& bar) {
    if (!dm_.push(bar)) return std::nullopt;
    auto a = adx_.push(dm_.dx());
    if (!a) return std::nullopt;
    outs_[0].value = dm_.plus_di();
    outs_[1].value = dm_.minus_di();
    outs_[2].value = *a;
    return *a;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return 2 * period_; }

 private:
  DirectionalMovement dm_;
  WilderSeed adx_;
  std::size_t period_;
  std::array<Output, 3> outs_{{{"plus_di", 0.0}, {"minus_di", 0.0}, {"adx", 0.0}}};
};

// ADXR = midpoint of the current ADX and the oldest of the last `period` ADX values.
class Adxr final : public BarSeries<Adxr> {
 public:
  explicit Adxr(std::size_t period) : dm_(period), adx_(period), recent_(period), period_(period) {}

  std::optional<double> step(const Candle& bar) {
    if (!dm_.push(bar)) return std::nullopt;
    auto a = adx_.push(dm_.dx());
    if (!a) return std::nullopt;
    recent_.push(*a);
    if (!recent_.full()) return std::nullopt;
    return midpoint(*a, recent_.oldest());
  }
  std::size_t warmup() const override { return 3 * period_ - 1; }

 private:
  DirectionalMovement dm_;
  WilderSeed adx_;
  Window<double> recent_;
  std::size_t period_;
};

template <class T>
Built build(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<T>(period);
}

}  // namespace

Built make_plus_dm(Count period) { return build<PlusDm>(period); }
Built make_minus_dm(Count period) { return build<MinusDm>(period); }
Built make_plus_di(Count period) { return build<PlusDi>(period); }
Built make_minus_di(Count period) { return build<MinusDi>(period); }
Built make_dx(Count period) { return build<Dx>(period); }
Built make_adx(Count period) { return build<Adx>(period); }
Built make_adxr(Count period) { return build<Adxr>(period); }

}  // namespace quorva::indicators

// GatorOscillator: S0, S1, S2 = SMMA(p0), SMMA(p1), SMMA(p2) of the median price
// midpoint(h, l), each seeded with the mean of its first p inputs and then
// s = ((p - 1) * s + x) / p. Once all three are seeded: upper = |S0 - S1|,
// lower = -|S1 - S2|. Yields upper (outputs upper, lower).
#include <algorithm>
#include <array>
#include <cmath>

#include "core/order_stats.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Smma {
 public:
  explicit Smma(std::size_t p)
      : p_(p), pm1_(static_cast<double>(p) - 1.0), dp_(static_cast<double>(p)) {}

  void push(double x) {
    if (count_ < p_) {
      sum_ += x;
      if (++count_ == p_) value_ = sum_ / dp_;
      return;
    }
    value_ = (pm1_ * value_ + x) / dp_;
  }
  bool ready() const { return count_ == p_; }
  double value() const { return value_; }

 private:
  std::size_t p_;
  double pm1_;
  double dp_;
  std::size_t count_ = 0;
  double sum_ = 0.0;
  double value_ = 0.0;
};

class GatorOscillator final : public BarSeries<GatorOscillator> {
 public:
  GatorOscillator(std::size_t p0, std::size_t p1, std::size_t p2)
      : s_{Smma(p0), Smma(p1), Smma(p2)}, warmup_(std::max({p0, p1, p2})) {}

  std::optional<double> step(const Candle& bar) {
    const double m = midpoint(bar.high, bar.low);
    for (auto& s : s_) s.push(m);
    for (const auto& s : s_)
      if (!s.ready()) return std::nullopt;
    outs_[0].value = std::fabs(s_[0].value() - s_[1].value());
    outs_[1].value = -std::fabs(s_[1].value() - s_[2].value());
    return outs_[0].value;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return warmup_; }

 private:
  std::array<Smma, 3> s_;
  std::size_t warmup_;
  std::array<Output, 2> outs_{{{"upper", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_gator_oscillator(Count jaw_period, Count teeth_period, Count lips_period) {
  QUORVA_CHECK(check_period(jaw_period));
  QUORVA_CHECK(check_period(teeth_period));
  QUORVA_CHECK(check_period(lips_period));
  return make<GatorOscillator>(jaw_period, teeth_period, lips_period);
}

}  // namespace quorva::indicators

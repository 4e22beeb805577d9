// Camarilla: levels around the close at 1/12, 1/6, 1/4 and 1/2 of 1.1 times the range.
#include <array>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

// Stateless apart from outs_: each bar yields its own levels, so warmup is 1.
class Camarilla final : public BarSeries<Camarilla> {
 public:
  std::optional<double> step(const Candle& bar) {
    const double h = bar.high, l = bar.low, c = bar.close;
    const double pp = (h + l + c) / 3.0;
    // Example h 110, l 100, c 105: r = 11, so r1 to r4 are 105.92, 106.83, 107.75 and 110.5, s1 to
    // s4 are 104.08, 103.17, 102.25 and 99.5, and pp is 105.
    const double r = (h - l) * 1.1;
    // The r levels rise and the s levels fall in index order; the value returned is pp, not one of
    // the levels around the close.
    outs_[0].value = pp;
    outs_[1].value = c + r / 12.0;
    outs_[2].value = c + r / 6.0;
    outs_[3].value = c + 0.25 * r;
    outs_[4].value = c + 0.5 * r;
    outs_[5].value = c - r / 12.0;
    outs_[6].value = c - r / 6.0;
    outs_[7].value = c - 0.25 * r;
    outs_[8].value = c - 0.5 * r;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 1; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  std::array<Output, 9> outs_{{{"pp", 0.0},
                               {"r1", 0.0},
                               {"r2", 0.0},
                               {"r3", 0.0},
                               {"r4", 0.0},
                               {"s1", 0.0},
                               {"s2", 0.0},
                               {"s3", 0.0},
                               {"s4", 0.0}}};
};

}  // namespace

Built make_camarilla() { return make<Camarilla>(); }

}  // namespace quorva::indicators

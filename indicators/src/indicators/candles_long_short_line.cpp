// Candlestick patterns that judge the current bar's range against the mean range of the five
// bars before it. Holds LongLine and ShortLine.
//
// The first five valid bars only fill the window of ranges, so the first value comes at the
// sixth valid bar, and warmup() says 6: a symbol counts as ready only once the pattern can yield.
#include <cstddef>
#include <optional>

#include "core/candle_shape.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

constexpr std::size_t kLookback = 5;

// Derived provides `static bool length_ok(double range, double mean_range)`.
template <class Derived>
class RangeVersusMean : public BarSeries<RangeVersusMean<Derived>> {
 public:
  RangeVersusMean() : ranges_(kLookback) {}

  std::optional<double> step(const Candle& k) {
    const candles::Bar x{k.open, k.high, k.low, k.close};
    const double r = x.range();
    if (!ranges_.full()) {
      ranges_.push(r);
      return std::nullopt;
    }
    double sum = 0.0;
    ranges_.for_each([&sum](double v) { sum += v; });
    const double mean = sum / static_cast<double>(kLookback);
    ranges_.push(r);
    if (!(r > 0.0)) return 0.0;
    if (Derived::length_ok(r, mean) && candles::long_body(x, 0.5)) {
      return candles::sign_of(x.body());
    }
    return 0.0;
  }

  std::size_t warmup() const override { return kLookback + 1; }

 private:
  Window<double> ranges_;
};

class LongLine final : public RangeVersusMean<LongLine> {
 public:
  static bool length_ok(double r, double mean) { return r > mean; }
};

class ShortLine final : public RangeVersusMean<ShortLine> {
 public:
  static bool length_ok(double r, double mean) { return r < mean; }
};

}  // namespace

Built make_long_line() { return make<LongLine>(); }
Built make_short_line() { return make<ShortLine>(); }

}  // namespace quorva::indicators

// Adl (accumulation/distribution line): total += ((c - l) - (h - c)) / (h - l) x v, the term
// being 0 when h - l = 0; the first valid bar yields its own term.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Adl final : public BarSeries<Adl> {
 public:
  std::optional<double> step(const Candle& bar) {
    const double range = bar.high - bar.low;
    if (range != 0.0)
      total_ += ((bar.close - bar.low) - (bar.high - bar.close)) / range * bar.volume;
    return total_;
  }
  std::size_t warmup() const override { return 1; }

 private:
  double total_ = 0.0;
};

}  // namespace

Built make_adl() { return make<Adl>(); }

}  // namespace quorva::indicators

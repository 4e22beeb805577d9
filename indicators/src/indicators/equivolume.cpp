// Equivolume: width = v / SMA(n) of the volume, 0 when that average is not above 0;
// height = h - l. Yields height once the average exists (outputs height, width).
#include <array>

#include "core/series.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

class Equivolume final : public BarSeries<Equivolume> {
 public:
  explicit Equivolume(std::size_t n) : volume_(n) {}

  std::optional<double> step(const Candle& bar) {
    volume_.push(bar.volume);
    auto avg = volume_.mean();
    if (!avg) return std::nullopt;
    outs_[0].value = bar.high - bar.low;
    outs_[1].value = *avg > 0.0 ? bar.volume / *avg : 0.0;
    return outs_[0].value;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return volume_.period(); }

 private:
  SumRing volume_;
  std::array<Output, 2> outs_{{{"height", 0.0}, {"width", 0.0}}};
};

}  // namespace

Built make_equivolume(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Equivolume>(period);
}

}  // namespace quorva::indicators

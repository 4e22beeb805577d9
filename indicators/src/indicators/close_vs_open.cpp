// CloseVsOpen: (c - o) / o of every valid bar; 0 when o = 0.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class CloseVsOpen final : public BarSeries<CloseVsOpen> {
 public:
  std::optional<double> step(const Candle& bar) {
    if (bar.open == 0.0) return 0.0;
    return (bar.close - bar.open) / bar.open;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_close_vs_open() { return make<CloseVsOpen>(); }

}  // namespace quorva::indicators

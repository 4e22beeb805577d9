// TimeBasedStop: a stop for lack of progress. It counts the bars since the highest close so far
// (0 on the bar that sets it, the first bar included) and yields 1 once that count reaches
// `bars`, else 0.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class TimeBasedStop final : public BarSeries<TimeBasedStop> {
 public:
  explicit TimeBasedStop(std::uint64_t bars) : bars_(bars) {}

  std::optional<double> step(const Candle& bar) {
    if (!seeded_ || bar.close > best_) {
      seeded_ = true;
      best_ = bar.close;
      since_ = 0;
    } else {
      ++since_;
    }
    return since_ >= bars_ ? 1.0 : 0.0;
  }

  std::size_t warmup() const override { return 1; }

 private:
  std::uint64_t bars_;
  bool seeded_ = false;
  double best_ = 0.0;
  std::uint64_t since_ = 0;
};

}  // namespace

Built make_time_based_stop(Count bars) {
  QUORVA_CHECK(check_period(bars));
  return make<TimeBasedStop>(bars);
}

}  // namespace quorva::indicators

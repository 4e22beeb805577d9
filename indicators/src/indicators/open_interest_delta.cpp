// OpenInterestDelta: the change of open interest since the previous tick.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class OpenInterestDelta final : public DerivsSeries<OpenInterestDelta> {
 public:
  std::optional<double> step(const DerivativesTick& t) {
    const double prev = prev_;
    const bool seen = seen_;
    prev_ = t.open_interest;
    seen_ = true;
    if (!seen) return std::nullopt;
    return t.open_interest - prev;
  }
  std::size_t warmup() const override { return 2; }

 private:
  double prev_ = 0.0;
  bool seen_ = false;
};

}  // namespace

Built make_open_interest_delta() { return make<OpenInterestDelta>(); }

}  // namespace quorva::indicators

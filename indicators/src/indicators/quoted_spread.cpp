// QuotedSpread: the best-quote spread in basis points of the mid, (Pa - Pb) / mid * 10000.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class QuotedSpread final : public BookSeries<QuotedSpread> {
 public:
  std::optional<double> step(const OrderBook& book) {
    if (book.bids.empty() || book.asks.empty()) return 0.0;
    const double pb = book.bids.front().price;
    const double pa = book.asks.front().price;
    return (pa - pb) / midpoint(pb, pa) * 10000.0;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_quoted_spread() { return make<QuotedSpread>(); }

}  // namespace quorva::indicators

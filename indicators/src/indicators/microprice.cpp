// Microprice: the best quotes weighted by the opposite side's size,
// (Qb * Pa + Pb * Qa) / (Qb + Qa); the midpoint of the best quotes when both sizes are 0.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Microprice final : public BookSeries<Microprice> {
 public:
  std::optional<double> step(const OrderBook& book) {
    if (book.bids.empty() || book.asks.empty()) return 0.0;
    const Level& bid = book.bids.front();
    const Level& ask = book.asks.front();
    const double total = bid.size + ask.size;
    if (total <= 0.0) return midpoint(bid.price, ask.price);
    return (bid.size * ask.price + bid.price * ask.size) / total;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_microprice() { return make<Microprice>(); }

}  // namespace quorva::indicators

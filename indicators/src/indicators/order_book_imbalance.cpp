// Order-book size imbalance (B - A) / (B + A), 0 when both sizes are 0: OrderBookImbalanceTop1 over
// the best level of each side, OrderBookImbalanceTopN over the first N levels of each side (an
// empty side counts 0), OrderBookImbalanceFull over every level.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

double imbalance(double b, double a) { return b + a > 0.0 ? (b - a) / (b + a) : 0.0; }

double depth(const std::vector<Level>& side, std::uint64_t levels) {
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(levels, side.size()));
  double s = 0.0;
  for (std::size_t i = 0; i < n; ++i) s += side[i].size;
  return s;
}

class OrderBookImbalanceTop1 final : public BookSeries<OrderBookImbalanceTop1> {
 public:
  std::optional<double> step(const OrderBook& book) {
    if (book.bids.empty() || book.asks.empty()) return 0.0;
    return imbalance(book.bids.front().size, book.asks.front().size);
  }
  std::size_t warmup() const override { return 1; }
};

class OrderBookImbalanceTopN final : public BookSeries<OrderBookImbalanceTopN> {
 public:
  explicit OrderBookImbalanceTopN(std::uint64_t levels) : levels_(levels) {}

  std::optional<double> step(const OrderBook& book) {
    return imbalance(depth(book.bids, levels_), depth(book.asks, levels_));
  }
  std::size_t warmup() const override { return 1; }

 private:
  std::uint64_t levels_;
};

class OrderBookImbalanceFull final : public BookSeries<OrderBookImbalanceFull> {
 public:
  std::optional<double> step(const OrderBook& book) {
    return imbalance(depth(book.bids, UINT64_MAX), depth(book.asks, UINT64_MAX));
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_order_book_imbalance_top1() { return make<OrderBookImbalanceTop1>(); }

Built make_order_book_imbalance_top_n(Count depth) {
  QUORVA_CHECK(check_period(depth));
  return make<OrderBookImbalanceTopN>(depth);
}

Built make_order_book_imbalance_full() { return make<OrderBookImbalanceFull>(); }

}  // namespace quorva::indicators

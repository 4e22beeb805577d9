// OrderFlowImbalance: the sum of the last `period` order-flow events of the best quotes. Between
// two books the event is Qb*[Pb >= Pb'] - Qb'*[Pb <= Pb'] - Qa*[Pa <= Pa'] + Qa'*[Pa >= Pa']
// (primes: the previous book). The first book only records the quotes.
#include "core/feed_series.hpp"
#include "core/series.hpp"
#include "core/window_sum.hpp"

namespace quorva::indicators {

namespace {

double bracket(bool holds) { return holds ? 1.0 : 0.0; }

class OrderFlowImbalance final : public BookSeries<OrderFlowImbalance> {
 public:
  explicit OrderFlowImbalance(std::size_t period) : events_(period) {}

  std::optional<double> step(const OrderBook& book) {
    if (book.bids.empty() || book.asks.empty()) return std::nullopt;
    const Level bid = book.bids.front();
    const Level ask = book.asks.front();
    if (!seen_) {
      bid_ = bid;
      ask_ = ask;
      seen_ = true;
      return std::nullopt;
    }
    const double e =
        bid.size * bracket(bid.price >= bid_.price) - bid_.size * bracket(bid.price <= bid_.price) -
        ask.size * bracket(ask.price <= ask_.price) + ask_.size * bracket(ask.price >= ask_.price);
    bid_ = bid;
    ask_ = ask;
    events_.push(e);
    if (!events_.full()) return std::nullopt;
    return events_.sum();
  }
  std::size_t warmup() const override { return events_.period() + 1; }

 private:
  WindowSum events_;
  Level bid_;
  Level ask_;
  bool seen_ = false;
};

}  // namespace

Built make_order_flow_imbalance(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<OrderFlowImbalance>(period);
}

}  // namespace quorva::indicators

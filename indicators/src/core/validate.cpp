/*
 * Validators for trade prints, order books, derivatives ticks and cross-sections: each walks its
 * record in a fixed order and returns the first rule that fails as a CoreError built by
 * record_error, or nullopt when every rule holds. Prices must be finite and positive, sizes,
 * volumes and liquidations finite and non-negative, and rates and changes only finite.
 */
#include "quorva/indicators/validate.hpp"

#include <cmath>

namespace quorva::indicators {

namespace {

// NaN fails both helpers because isfinite is false for it; -0.0 passes the non-negative test since
// it compares equal to 0.
bool finite_positive(double x) { return std::isfinite(x) && x > 0.0; }
bool finite_non_negative(double x) { return std::isfinite(x) && x >= 0.0; }

// Only the IndicatorError's display text goes into the invalid-input CoreError, so the kind
// reaches it only through that text.
CoreError record_error(IndicatorError::Kind kind, std::string_view message) {
  return CoreError::invalid_input(IndicatorError{kind, message}.display());
}

}  // namespace

// An empty span passes; each trade's price is checked before its size, so a trade with both faults
// reports the price.
std::optional<CoreError> validate_trades(std::span<const TradePrint> trades) {
  for (const TradePrint& t : trades) {
    if (!finite_positive(t.price)) {
      return record_error(IndicatorError::Kind::InvalidTrade,
                          "trade price must be finite and positive");
    }
    if (!finite_non_negative(t.size)) {
      return record_error(IndicatorError::Kind::InvalidTrade,
                          "trade size must be finite and non-negative");
    }
  }
  return std::nullopt;
}

std::optional<CoreError> validate_order_book(const OrderBook& book) {
  constexpr auto kBook = IndicatorError::Kind::InvalidOrderBook;
  // Shared by both sides of the book; a level's price is checked before its size.
  auto level_fault = [](const Level& l) -> std::optional<std::string_view> {
    if (!finite_positive(l.price)) return "level price must be finite and positive";
    if (!finite_non_negative(l.size)) return "level size must be finite and non-negative";
    return std::nullopt;
  };
  for (const Level& l : book.bids) {
    if (auto m = level_fault(l)) return record_error(kBook, *m);
  }
  for (const Level& l : book.asks) {
    if (auto m = level_fault(l)) return record_error(kBook, *m);
  }
  // Level values are checked before emptiness, so a bad level on one side is reported even when
  // the other side is empty.
  if (book.bids.empty() || book.asks.empty()) {
    return record_error(kBook, "order book must have at least one bid and one ask");
  }
  for (std::size_t i = 1; i < book.bids.size(); ++i) {
    // Written as !(a < b) so that equal prices fail; NaN cannot reach this test because every
    // level already passed the finite check.
    if (!(book.bids[i].price < book.bids[i - 1].price)) {
      return record_error(kBook, "bids must be strictly descending in price");
    }
  }
  for (std::size_t i = 1; i < book.asks.size(); ++i) {
    if (!(book.asks[i].price > book.asks[i - 1].price)) {
      return record_error(kBook, "asks must be strictly ascending in price");
    }
  }
  // Comparing only the best levels suffices because both sides are strictly ordered; a best bid of
  // 100 against a best ask of 100 fails as crossed.
  if (!(book.bids[0].price < book.asks[0].price)) {
    return record_error(kBook, "order book must be uncrossed (best_bid < best_ask)");
  }
  return std::nullopt;
}

std::optional<CoreError> validate_derivatives_tick(const DerivativesTick& t) {
  constexpr auto kTick = IndicatorError::Kind::InvalidDerivativesTick;
  // The funding rate may be zero or negative; only finiteness is required.
  if (!std::isfinite(t.funding_rate)) return record_error(kTick, "funding_rate must be finite");
  if (!finite_positive(t.mark_price) || !finite_positive(t.index_price) ||
      !finite_positive(t.futures_price)) {
    return record_error(kTick,
                        "mark_price, index_price and futures_price must be finite and positive");
  }
  // The seven remaining fields share one rule and one message, so the message does not say which
  // field failed.
  const double rest[] = {t.open_interest,    t.long_size,         t.short_size,
                         t.taker_buy_volume, t.taker_sell_volume, t.long_liquidation,
                         t.short_liquidation};
  for (double v : rest) {
    if (!finite_non_negative(v)) {
      return record_error(
          kTick, "open interest, sizes, volumes and liquidations must be finite and non-negative");
    }
  }
  return std::nullopt;
}

std::optional<CoreError> validate_cross_section(const CrossSection& s) {
  constexpr auto kSection = IndicatorError::Kind::InvalidCrossSection;
  // An empty cross-section fails before any member is examined.
  if (s.members.empty()) {
    return record_error(kSection, "cross-section must contain at least one member");
  }
  for (const CrossSectionMember& m : s.members) {
    if (!std::isfinite(m.change)) return record_error(kSection, "member change must be finite");
    if (!finite_non_negative(m.volume)) {
      return record_error(kSection, "member volume must be finite and non-negative");
    }
  }
  return std::nullopt;
}

}  // namespace quorva::indicators

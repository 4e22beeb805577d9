#include "feeds/check.hpp"

#include "quorva/indicators/text.hpp"
#include "quorva/indicators/validate.hpp"

namespace quorva::screener {

namespace {

ScreenerError wrap(const std::string& symbol, std::string_view label,
                   const indicators::CoreError& e) {
  return ScreenerError::feed_error(fill("{}: {}: {}", {symbol, label, e.display()}));
}

}  // namespace

std::optional<ScreenerError> check_step_feeds(const std::string& symbol, const StepFeeds& feeds) {
  if (feeds.deriv) {
    if (auto e = indicators::validate_derivatives_tick(*feeds.deriv))
      return wrap(symbol, "derivs", *e);
  }
  if (feeds.orderbook) {
    if (auto e = indicators::validate_order_book(*feeds.orderbook))
      return wrap(symbol, "books", *e);
  }
  if (feeds.trades) {
    if (auto e = indicators::validate_trades(*feeds.trades)) return wrap(symbol, "feed", *e);
  }
  if (feeds.cross_section) {
    if (auto e = indicators::validate_cross_section(*feeds.cross_section)) {
      return wrap(symbol, "sections", *e);
    }
  }
  return std::nullopt;
}

std::optional<ScreenerError> check_sides(const std::string& symbol, const SymbolSeries& s,
                                        std::size_t n, std::optional<std::size_t> reference) {
  auto length = [&](const char* key, std::size_t len) -> std::optional<ScreenerError> {
    if (len == n) return std::nullopt;
    return ScreenerError::feed_length_mismatch(symbol, key, len, n);
  };
  std::optional<ScreenerError> bad;
  if (reference && (bad = length("reference", *reference))) return bad;
  if (s.derivs && (bad = length("derivs", s.derivs->size()))) return bad;
  if (s.books && (bad = length("books", s.books->size()))) return bad;
  if (s.trades && (bad = length("trades", s.trades->size()))) return bad;
  if (s.sections && (bad = length("sections", s.sections->size()))) return bad;

  if (s.derivs) {
    for (const DerivativesTick& t : *s.derivs) {
      if (auto e = indicators::validate_derivatives_tick(t)) return wrap(symbol, "feed", *e);
    }
  }
  if (s.books) {
    for (const OrderBook& b : *s.books) {
      if (auto e = indicators::validate_order_book(b)) return wrap(symbol, "feed", *e);
    }
  }
  if (s.sections) {
    for (const CrossSection& c : *s.sections) {
      if (auto e = indicators::validate_cross_section(c)) return wrap(symbol, "feed", *e);
    }
  }
  if (s.trades) {
    for (const std::vector<TradePrint>& bar : *s.trades) {
      if (auto e = indicators::validate_trades(bar)) return wrap(symbol, "feed", *e);
    }
  }
  return std::nullopt;
}

Result<std::vector<double>, ScreenerError> check_series(const std::string& symbol,
                                                        const SymbolSeries& s) {
  std::optional<std::size_t> reference;
  if (s.reference) reference = s.reference->size();
  if (auto e = check_sides(symbol, s, s.candles.size(), reference)) return Err{std::move(*e)};

  std::vector<double> closes;
  if (s.reference) {
    closes.reserve(s.candles.size());
    for (const Candle& c : *s.reference) closes.push_back(c.close);
  }
  return closes;
}

}  // namespace quorva::screener

// The catalogue of indicator type names, and the factory that turns a name and positional
// parameters into a running evaluator.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "quorva/indicators/errors.hpp"
#include "quorva/indicators/evaluator.hpp"
#include "quorva/indicators/result.hpp"

namespace quorva::indicators {

enum class ParamKind : std::uint8_t { Count, Real, I32, U32 };

enum class FeedRequirement : std::uint8_t {
  None,
  Reference,
  Derivs,
  Books,
  Trades,
  TradesAndBooks,
  Sections,
};

enum class EvaluatorKind : std::uint8_t {
  CloseSeries,
  Bar,
  ReferencePair,
  Derivatives,
  Trades,
  OrderBook,
  TradesAndBooks,
  CrossSection,
};

// The label used in messages: "reference", "derivs", "books", "trades", "trades and books",
// "sections" (and "none").
std::string_view feed_label(FeedRequirement feed);
std::string_view kind_label(EvaluatorKind kind);
std::string_view param_kind_label(ParamKind kind);

// The C++ type of each parameter kind. A factory takes its parameters as these types, in position
// order (`Built make_alma(Count period, Real offset, Real sigma)`), and the catalogue deduces the
// type's signature from the factory, so the two cannot disagree.
using Count = std::uint64_t;
using Real = double;
using I32 = std::int32_t;
using U32 = std::uint32_t;

// Parameters read by the registry according to a type's signature, position by position.
class Params {
 public:
  static constexpr std::size_t kMax = 9;

  std::uint64_t count(std::size_t i) const { return v_[i].count; }
  double real(std::size_t i) const { return v_[i].real; }
  std::int32_t i32(std::size_t i) const { return v_[i].i32; }
  std::uint32_t u32(std::size_t i) const { return v_[i].u32; }

  // The value at position i, read as the factory's parameter type T.
  template <class T>
  T get(std::size_t i) const {
    if constexpr (std::is_same_v<T, Count>) return count(i);
    else if constexpr (std::is_same_v<T, Real>) return real(i);
    else if constexpr (std::is_same_v<T, I32>) return i32(i);
    else return u32(i);
  }

  union Value {
    std::uint64_t count;
    double real;
    std::int32_t i32;
    std::uint32_t u32;
  };
  Value v_[kMax] = {};
};

using Built = Result<EvaluatorPtr, IndicatorError>;
using Factory = Built (*)(const Params&);

// The feed beyond the candles that an evaluator kind reads.
constexpr FeedRequirement feed_of(EvaluatorKind kind) {
  switch (kind) {
    case EvaluatorKind::CloseSeries:
    case EvaluatorKind::Bar: return FeedRequirement::None;
    case EvaluatorKind::ReferencePair: return FeedRequirement::Reference;
    case EvaluatorKind::Derivatives: return FeedRequirement::Derivs;
    case EvaluatorKind::OrderBook: return FeedRequirement::Books;
    case EvaluatorKind::Trades: return FeedRequirement::Trades;
    case EvaluatorKind::TradesAndBooks: return FeedRequirement::TradesAndBooks;
    case EvaluatorKind::CrossSection: return FeedRequirement::Sections;
  }
  return FeedRequirement::None;
}

struct CatalogueEntry {
  std::string_view name;
  std::string_view alias_of;  // empty for a type of its own
  std::span<const ParamKind> params;
  FeedRequirement feed;  // always feed_of(kind)
  EvaluatorKind kind;
  std::span<const std::string_view> suffixes;
  Factory factory;
};

// Every accepted type name, aliases included, sorted by name.
std::span<const CatalogueEntry> catalogue();

// The entry of a name (exact match), or null.
const CatalogueEntry* find_entry(std::string_view name);

Result<EvaluatorPtr, CoreError> build_evaluator(std::string_view name,
                                                std::span<const double> params);

// The feed a name needs; nullopt ("unknown") for aliases and names outside the catalogue.
std::optional<FeedRequirement> required_feed(std::string_view name);

// The parameter readers, as the registry applies them (exposed for the engine and tests).
Result<double, std::string> read_real(std::span<const double> params, std::size_t i);
Result<std::uint64_t, std::string> read_count(std::span<const double> params, std::size_t i);
Result<std::int32_t, std::string> read_i32(std::span<const double> params, std::size_t i);
Result<std::uint32_t, std::string> read_u32(std::span<const double> params, std::size_t i);

}  // namespace quorva::indicators

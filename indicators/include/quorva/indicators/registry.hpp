// The catalogue of indicator type names, and the factory that turns a name and positional
// parameters into a running evaluator.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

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

// Parameters read by the registry according to a type's signature, position by position.
class Params {
 public:
  static constexpr std::size_t kMax = 9;

  std::uint64_t count(std::size_t i) const { return v_[i].count; }
  double real(std::size_t i) const { return v_[i].real; }
  std::int32_t i32(std::size_t i) const { return v_[i].i32; }
  std::uint32_t u32(std::size_t i) const { return v_[i].u32; }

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

struct CatalogueEntry {
  std::string_view name;
  std::string_view alias_of;  // empty for a type of its own
  std::span<const ParamKind> params;
  FeedRequirement feed;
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

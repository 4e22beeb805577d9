/*
 * Looks up indicator types in a catalogue sorted by name and builds evaluators from caller
 * parameters given as doubles. build_evaluator resolves an alias to its target and converts each
 * declared parameter slot with the matching reader (real, count, i32, u32). It then hands the
 * filled Params to the entry's factory. Every reader or factory failure becomes an
 * invalid-parameters error that carries the canonical name. The label functions return an empty
 * view for a value outside their switch.
 */
#include "quorva/indicators/registry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quorva/indicators/text.hpp"

namespace quorva::indicators {

std::string_view feed_label(FeedRequirement feed) {
  switch (feed) {
    case FeedRequirement::None: return "none";
    case FeedRequirement::Reference: return "reference";
    case FeedRequirement::Derivs: return "derivs";
    case FeedRequirement::Books: return "books";
    case FeedRequirement::Trades: return "trades";
    case FeedRequirement::TradesAndBooks: return "trades and books";
    case FeedRequirement::Sections: return "sections";
  }
  return {};
}

std::string_view kind_label(EvaluatorKind kind) {
  switch (kind) {
    case EvaluatorKind::CloseSeries: return "close series";
    case EvaluatorKind::Bar: return "bar";
    case EvaluatorKind::ReferencePair: return "reference pair";
    case EvaluatorKind::Derivatives: return "derivatives";
    case EvaluatorKind::Trades: return "trades";
    case EvaluatorKind::OrderBook: return "order book";
    case EvaluatorKind::TradesAndBooks: return "trades and books";
    case EvaluatorKind::CrossSection: return "cross-section";
  }
  return {};
}

std::string_view param_kind_label(ParamKind kind) {
  switch (kind) {
    case ParamKind::Count: return "count";
    case ParamKind::Real: return "real";
    case ParamKind::I32: return "i32";
    case ParamKind::U32: return "u32";
  }
  return {};
}

// Binary search by name, so catalogue() must be sorted ascending by name. A name that is absent,
// or that only shares a prefix with an entry, yields nullptr.
const CatalogueEntry* find_entry(std::string_view name) {
  auto table = catalogue();
  auto it = std::lower_bound(table.begin(), table.end(), name,
                             [](const CatalogueEntry& e, std::string_view n) { return e.name < n; });
  if (it == table.end() || it->name != name) return nullptr;
  return &*it;
}

namespace {

// Absolute slack for the integral check, so it only absorbs differences near the smallest
// representable steps around small magnitudes.
constexpr double kIntegralTolerance = 2.220446049250313e-16;

std::string position_message(std::string_view tmpl, std::size_t i) {
  return fill(tmpl, {std::to_string(i)});
}

std::string got_message(std::string_view tmpl, std::size_t i, double v) {
  return fill(tmpl, {std::to_string(i), plain_number(v)});
}

// 3.0 passes and 3.5 fails, because its distance from trunc(3.5)=3 is 0.5.
bool integral(double v) { return std::fabs(v - std::trunc(v)) <= kIntegralTolerance; }

}  // namespace

// Every other reader goes through this one, so a missing index or a NaN or infinity fails before
// any range check. Messages number parameters from 0.
Result<double, std::string> read_real(std::span<const double> params, std::size_t i) {
  if (i >= params.size()) return Err{position_message("missing parameter #{}", i)};
  const double v = params[i];
  if (!std::isfinite(v)) return Err{position_message("parameter #{} must be finite", i)};
  return v;
}

Result<std::uint64_t, std::string> read_count(std::span<const double> params, std::size_t i) {
  auto r = read_real(params, i);
  if (!r) return Err{std::move(r).error()};
  const double v = *r;
  // Zero, negatives and fractions are refused; 14.0 gives 14.
  if (v <= 0.0 || !integral(v)) {
    return Err{got_message("parameter #{} must be a positive integer, got {}", i, v)};
  }
  // Finite values above this bound saturate to the uint64 maximum, so the cast below only sees
  // values it can represent.
  if (v > 18446744073709549568.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(v);
}

Result<std::int32_t, std::string> read_i32(std::span<const double> params, std::size_t i) {
  auto r = read_real(params, i);
  if (!r) return Err{std::move(r).error()};
  const double v = *r;
  // Both ends are inclusive: -2147483648.0 and 2147483647.0 are accepted.
  if (!integral(v) || v > 2147483647.0 || v < -2147483648.0) {
    return Err{got_message("parameter #{} must be an i32, got {}", i, v)};
  }
  return static_cast<std::int32_t>(v);
}

Result<std::uint32_t, std::string> read_u32(std::span<const double> params, std::size_t i) {
  auto r = read_real(params, i);
  if (!r) return Err{std::move(r).error()};
  const double v = *r;
  if (v < 0.0 || v > 4294967295.0 || !integral(v)) {
    return Err{got_message("parameter #{} must be a u32, got {}", i, v)};
  }
  return static_cast<std::uint32_t>(v);
}

Result<EvaluatorPtr, CoreError> build_evaluator(std::string_view name,
                                                std::span<const double> params) {
  const CatalogueEntry* entry = find_entry(name);
  if (entry == nullptr) return Err{CoreError::unknown_type(name)};
  // The catalogue name is resolved through one level of aliasing. Errors then report the target's
  // name, not the name the caller asked for.
  if (!entry->alias_of.empty()) entry = find_entry(entry->alias_of);
  const std::string_view canonical = entry->name;

  Params values;
  // The entry's declared kinds decide which reader converts position i. Caller values beyond the
  // declared count are ignored. Fewer values fail at the first missing index.
  for (std::size_t i = 0; i < entry->params.size(); ++i) {
    switch (entry->params[i]) {
      case ParamKind::Count: {
        auto r = read_count(params, i);
        if (!r) return Err{CoreError::invalid_parameters(canonical, std::move(r).error())};
        values.v_[i].count = *r;
        break;
      }
      case ParamKind::Real: {
        auto r = read_real(params, i);
        if (!r) return Err{CoreError::invalid_parameters(canonical, std::move(r).error())};
        values.v_[i].real = *r;
        break;
      }
      case ParamKind::I32: {
        auto r = read_i32(params, i);
        if (!r) return Err{CoreError::invalid_parameters(canonical, std::move(r).error())};
        values.v_[i].i32 = *r;
        break;
      }
      case ParamKind::U32: {
        auto r = read_u32(params, i);
        if (!r) return Err{CoreError::invalid_parameters(canonical, std::move(r).error())};
        values.v_[i].u32 = *r;
        break;
      }
    }
  }

  // The factory may still refuse values that passed the readers; its error display is wrapped the
  // same way as a reader failure.
  Built built = entry->factory(values);
  if (!built) {
    return Err{CoreError::invalid_parameters(canonical, built.error().display())};
  }
  return std::move(built).value();
}

std::optional<FeedRequirement> required_feed(std::string_view name) {
  const CatalogueEntry* entry = find_entry(name);
  // Aliases report no feed here even though build_evaluator accepts them.
  if (entry == nullptr || !entry->alias_of.empty()) return std::nullopt;
  return entry->feed;
}

}  // namespace quorva::indicators

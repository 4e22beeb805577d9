// The catalogue: every accepted indicator type name, sorted by name, with its parameter
// signature, feed requirement, evaluator kind, secondary suffixes and factory. The rows live in
// catalogue.inc, one per name; this file expands them three times: into the factories'
// declarations, into each type's entry (its parameter kinds deduced from the factory's own
// parameter types), and into the sorted table.

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "quorva/indicators/registry.hpp"

namespace quorva::indicators {

// The factories, declared from the rows.
#define QUORVA_TYPE(name, factory, kind, params, ...) Built make_##factory params;
#define QUORVA_ALIAS(name, canonical)
#include "registry/catalogue.inc"
#undef QUORVA_TYPE
#undef QUORVA_ALIAS

namespace {

template <class T>
constexpr ParamKind param_kind() {
  static_assert(std::is_same_v<T, Count> || std::is_same_v<T, Real> || std::is_same_v<T, I32> ||
                    std::is_same_v<T, U32>,
                "a factory takes its parameters as Count, Real, I32 or U32");
  if constexpr (std::is_same_v<T, Count>) return ParamKind::Count;
  else if constexpr (std::is_same_v<T, Real>) return ParamKind::Real;
  else if constexpr (std::is_same_v<T, I32>) return ParamKind::I32;
  else return ParamKind::U32;
}

// What a factory's type tells: its parameter kinds, and the call that reads them from Params.
template <auto F>
struct Factory;

template <class... Args, Built (*F)(Args...)>
struct Factory<F> {
  static_assert(sizeof...(Args) <= Params::kMax, "a type takes at most nine parameters");
  static constexpr std::array<ParamKind, sizeof...(Args)> kKinds = {param_kind<Args>()...};

  static Built build(const Params& p) { return call(p, std::index_sequence_for<Args...>{}); }

 private:
  template <std::size_t... I>
  static Built call(const Params& p, std::index_sequence<I...>) {
    return F(p.get<Args>(I)...);
  }
};

template <class... S>
constexpr std::array<std::string_view, sizeof...(S)> suffixes(S... s) {
  return {std::string_view(s)...};
}

template <auto F, std::size_t N>
constexpr CatalogueEntry entry(std::string_view name, EvaluatorKind kind,
                               const std::array<std::string_view, N>& sfx) {
  return {name, "", Factory<F>::kKinds, feed_of(kind), kind, sfx, &Factory<F>::build};
}

// An alias carries its canonical type's signature, kind, suffixes and factory.
constexpr CatalogueEntry alias(std::string_view name, const CatalogueEntry& canonical) {
  CatalogueEntry e = canonical;
  e.name = name;
  e.alias_of = canonical.name;
  return e;
}

// Each type's suffixes and entry.
#define QUORVA_TYPE(name, factory, kind, params, ...)                                   \
  constexpr auto kSuffixes##name = suffixes(__VA_ARGS__);                               \
  constexpr CatalogueEntry kEntry##name =                                               \
      entry<&make_##factory>(#name, EvaluatorKind::kind, kSuffixes##name);
#define QUORVA_ALIAS(name, canonical)
#include "registry/catalogue.inc"
#undef QUORVA_TYPE
#undef QUORVA_ALIAS

constexpr CatalogueEntry kCatalogue[] = {
#define QUORVA_TYPE(name, ...) kEntry##name,
#define QUORVA_ALIAS(name, canonical) alias(#name, kEntry##canonical),
#include "registry/catalogue.inc"
#undef QUORVA_TYPE
#undef QUORVA_ALIAS
};

constexpr bool names_strictly_ascending() {
  return std::ranges::adjacent_find(kCatalogue, std::greater_equal<>{}, &CatalogueEntry::name) ==
         std::ranges::end(kCatalogue);
}
static_assert(names_strictly_ascending(),
              "catalogue rows must be in byte order of the name, once each");

constexpr bool names_fit() {
  return std::ranges::all_of(kCatalogue, [](const CatalogueEntry& e) {
    return e.name.size() >= 2 && e.name.size() <= 26;
  });
}
static_assert(names_fit(), "a type name has 2 to 26 characters");

}  // namespace

std::span<const CatalogueEntry> catalogue() { return kCatalogue; }

}  // namespace quorva::indicators

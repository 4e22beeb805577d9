// Explanations: why a symbol matches or not, node by node, with the value of every expression or
// the reason it is absent, at the final state and, on request, after every bar of a replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "quorva/screener/engine.hpp"
#include "scan/plan.hpp"
#include "scan/symbol_state.hpp"

namespace quorva::screener {

class Explainer {
 public:
  // `names` in ascending order, one per state of the replay (or the live store); `totals` the
  // number of bars each will have been stepped with at the end (for a request of the last bars).
  Explainer(const Plan& plan, const ExplainRequest& request,
            std::span<const std::string* const> names, std::vector<std::size_t> totals);

  // After every time of a replay: a trace row for each requested symbol stepped at `t` (indices
  // into `names`) whose bar is within the requested range, decided over all `states`.
  void observe(std::int64_t t, std::span<const std::size_t> stepped,
               std::span<const SymbolState* const> states);

  // The explanation over the final states, with the result the scan or evaluate gave.
  std::string finish(std::span<const SymbolState* const> states, const ScanResult& result) const;

 private:
  struct Wanted {
    std::string symbol;
    std::ptrdiff_t index = -1;  // into `names`; -1: no state
    std::string trace;          // the JSON rows so far, comma separated
  };

  const Plan& plan_;
  const ExplainRequest& request_;
  std::vector<std::size_t> totals_;
  std::vector<Wanted> wanted_;
  std::vector<std::vector<std::size_t>> by_index_;  // names index -> wanted indices (repeats too)
};

}  // namespace quorva::screener

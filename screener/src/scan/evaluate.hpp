// Deciding the condition over a set of symbol states: expression values at a number of bars back,
// condition truth, cross-section metrics and breadth shares (computed once per evaluation and
// node), the values reported for a match, and the ranked, limited list of matches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "quorva/screener/engine.hpp"
#include "scan/plan.hpp"
#include "scan/symbol_state.hpp"

namespace quorva::screener {

// Rounds to eight decimals, halves away from zero. A value too large to scale is already
// integral at that precision and is kept as it is.
double round8(double x);

class Evaluation {
 public:
  // `states` in ascending symbol order; the plan and the states must outlive the evaluation.
  Evaluation(const Plan& plan, std::span<const SymbolState* const> states);

  // The value of `n` for symbol `sym` at `k` bars back; NaN when absent.
  double value(const Node& n, std::size_t sym, std::uint64_t k) const;
  bool truth(const Check& c, std::size_t sym);
  // The values behind the decision, every branch whatever its truth, rounded.
  void collect(const Check& c, std::size_t sym, std::map<std::string, double>& out);
  // A cross_section node's metric of every symbol (NaN: none), and a breadth node's share;
  // each computed once per evaluation.
  const std::vector<double>& metrics(const Check& c);
  double share(const Check& c);

 private:
  void put(const Node& n, std::size_t sym, std::map<std::string, double>& out) const;

  const Plan& plan_;
  std::span<const SymbolState* const> states_;
  std::vector<char> done_;
  std::vector<std::vector<double>> metrics_;
  std::vector<double> shares_;
};

// Decides every state (ascending symbol order) and returns the matches ranked and limited.
std::vector<ScanMatch> decide(const Plan& plan, std::span<const std::string* const> symbols,
                              std::span<const SymbolState* const> states);

}  // namespace quorva::screener

// The MACD shape: a line from a fast and a slow average of the same input, a signal average of
// that line, and the histogram line - signal. Nothing is yielded until the signal is; the line
// is then yielded and all three are kept as the outputs macd, signal and histogram.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "quorva/indicators/evaluator.hpp"

namespace quorva::indicators {

// fast - slow: the MACD line.
struct MacdDifference {
  double operator()(double fast, double slow) const { return fast - slow; }
};

// (fast - slow) * 100 / slow, or 0 when the slow average is 0: the PPO line.
struct PercentDifference {
  double operator()(double fast, double slow) const {
    return slow == 0.0 ? 0.0 : (fast - slow) * 100.0 / slow;
  }
};

template <class Average, class Signal = Average, class Line = MacdDifference>
class MacdLines {
 public:
  MacdLines(std::size_t fast, std::size_t slow, std::size_t signal)
      : fast_(fast), slow_(slow), signal_(signal) {}

  // Feeds the averages' inputs (a close, or a close and its volume); the line once the signal
  // yields.
  template <class... In>
  std::optional<double> push(const In&... in) {
    auto f = fast_.push(in...);
    auto s = slow_.push(in...);
    if (!f || !s) return std::nullopt;
    const double line = Line{}(*f, *s);
    auto sig = signal_.push(line);
    if (!sig) return std::nullopt;
    outs_[0].value = line;
    outs_[1].value = *sig;
    outs_[2].value = line - *sig;
    return line;
  }

  double histogram() const { return outs_[2].value; }
  std::span<const Output> outputs() const { return outs_; }

 private:
  Average fast_;
  Average slow_;
  Signal signal_;
  std::array<Output, 3> outs_{{{"macd", 0.0}, {"signal", 0.0}, {"histogram", 0.0}}};
};

// The histogram alone, of EMA lines of the close (MacdHistogram, PpoHistogram); it yields from
// close slow + signal - 1.
template <class Line>
class EmaHistogram final : public CloseSeries<EmaHistogram<Line>> {
 public:
  EmaHistogram(std::size_t fast, std::size_t slow, std::size_t signal)
      : lines_(fast, slow, signal), warmup_(slow + signal - 1) {}

  std::optional<double> step(double x) {
    if (!lines_.push(x)) return std::nullopt;
    return lines_.histogram();
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  MacdLines<EmaSeed, EmaSeed, Line> lines_;
  std::size_t warmup_;
};

}  // namespace quorva::indicators

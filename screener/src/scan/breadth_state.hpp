// The per-symbol bookkeeping behind the market cross-section of an aligned scan: each bar of a
// symbol becomes one member (change, volume, new high / new low against the last `period` bars,
// close above its `ma_period` average, point-and-figure signal).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "quorva/indicators/result.hpp"
#include "quorva/screener/error.hpp"
#include "quorva/screener/feeds.hpp"
#include "scan/plan.hpp"

namespace quorva::screener {

// Running extreme of the last `period` values, as a monotonic queue: O(1) per value whatever the
// period. Storage grows with the values seen, up to the period. NaN values take a place in the
// window but never become its extreme.
class WindowExtreme {
 public:
  WindowExtreme(std::uint64_t period, bool is_max) : period_(period), max_(is_max) {}

  bool empty() const { return seen_ == 0; }
  // The extreme of the window; the largest finite magnitude of the other sign when it holds only
  // NaN values.
  double extreme() const;
  void push(double x);

 private:
  struct Item {
    std::uint64_t index;
    double value;
  };
  Item& slot(std::size_t i) { return buf_[(head_ + i) % buf_.size()]; }
  const Item& slot(std::size_t i) const { return buf_[(head_ + i) % buf_.size()]; }

  std::uint64_t period_;
  bool max_;
  std::uint64_t seen_ = 0;
  std::vector<Item> buf_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

// The simple moving average ring: a running sum re-summed exactly every 16 x period updates (from
// the write index to the end, then from the start), with slots added as closes arrive.
class CloseAverage {
 public:
  explicit CloseAverage(std::uint64_t period) : period_(period) {}
  void push(double x);
  bool full() const { return filled_ == period_; }
  double mean() const { return sum_ / static_cast<double>(period_); }

 private:
  std::uint64_t period_;
  std::vector<double> slots_;
  std::size_t idx_ = 0;
  std::uint64_t filled_ = 0;
  std::uint64_t since_resum_ = 0;
  double sum_ = 0.0;
};

// Point-and-figure chart on closes, boxes of a fixed size and a reversal in boxes.
struct PointAndFigure {
  enum class Direction : std::uint8_t { None, Rising, Falling };
  double box = 0.0;
  double reversal = 0.0;
  bool started = false;
  Direction direction = Direction::None;
  double column_high = 0.0;
  double column_low = 0.0;
  std::optional<double> last_top;     // top of the last completed rising column
  std::optional<double> last_bottom;  // bottom of the last completed falling column

  void add(double close);
};

class BreadthState {
 public:
  // Fails with BadSpec when the moving-average length is beyond the maximum window.
  static Result<BreadthState, ScreenerError> make(const BreadthParams& params);

  // This bar's member of the market cross-section; the first bar creates the chart from its
  // close and fails with BadSpec when that gives no usable box size.
  Result<CrossSectionMember, ScreenerError> advance(const Candle& bar);

 private:
  explicit BreadthState(const BreadthParams& p)
      : params_(p), highs_(p.period, true), lows_(p.period, false), average_(p.ma_period) {}

  BreadthParams params_;
  std::optional<double> previous_close_;
  WindowExtreme highs_;
  WindowExtreme lows_;
  CloseAverage average_;
  bool above_average_ = false;
  std::optional<PointAndFigure> chart_;
  bool bullish_ = false;
};

}  // namespace quorva::screener

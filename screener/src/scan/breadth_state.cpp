/*
 * Keeps the running state of one symbol's bars for the market cross-section. WindowExtreme is a
 * monotonic queue in a ring that grows by doubling. CloseAverage is a ring of closes with a
 * running sum, and PointAndFigure tracks box columns on closes. BreadthState::advance takes each
 * bar in order: it compares the bar against the windows before pushing it, feeds the average,
 * builds the chart on the first bar, then moves it.
 */
#include "scan/breadth_state.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "quorva/indicators/errors.hpp"
#include "quorva/indicators/validate.hpp"

namespace quorva::screener {

using indicators::IndicatorError;
using indicators::MAX_PERIOD;

double WindowExtreme::extreme() const {
  if (size_ == 0) {
    // When every value in the window is NaN, these sentinels let any finite bar count as a new
    // high or a new low.
    return max_ ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
  }
  return slot(0).value;
}

void WindowExtreme::push(double x) {
  const std::uint64_t index = seen_++;
  if (!std::isnan(x)) {
    // Values that can no longer be the extreme leave from the back.
    while (size_ > 0 && (max_ ? slot(size_ - 1).value <= x : slot(size_ - 1).value >= x)) --size_;
    if (size_ == buf_.size()) {
      // A full ring is copied in queue order into one twice as large (at least 8), so head_
      // restarts at 0.
      std::vector<Item> bigger(std::max<std::size_t>(8, 2 * buf_.size()));
      for (std::size_t i = 0; i < size_; ++i) bigger[i] = slot(i);
      buf_ = std::move(bigger);
      head_ = 0;
    }
    slot(size_++) = {index, x};
  }
  // Keep only the last `period` values for the next bar's comparison.
  while (size_ > 0 && seen_ - slot(0).index > period_) {
    head_ = (head_ + 1) % buf_.size();
    --size_;
  }
}

void CloseAverage::push(double x) {
  if (filled_ < period_) {
    if (slots_.empty())
      slots_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(period_, 1024)));
    slots_.push_back(x);
    sum_ = sum_ + x;
    ++filled_;
  } else {
    sum_ = sum_ + (x - slots_[idx_]);
    slots_[idx_] = x;
  }
  if (++idx_ == period_) idx_ = 0;
  if (++since_resum_ == 16 * period_) {
    double s = 0.0;
    for (std::size_t i = idx_; i < slots_.size(); ++i) s += slots_[i];
    for (std::size_t i = 0; i < idx_; ++i) s += slots_[i];
    sum_ = s;
    since_resum_ = 0;
  }
}

void PointAndFigure::add(double close) {
  const double b = box;
  // Closes are floored to a multiple of the box: with box 2, a close of 7.3 becomes 6.
  const double q = std::floor(close / b) * b;
  if (!started) {
    started = true;
    column_high = column_low = q;
    direction = Direction::None;
    return;
  }
  switch (direction) {
    case Direction::None:
      if (q >= column_high + b) {
        direction = Direction::Rising;
        column_high = q;
      } else if (q <= column_low - b) {
        direction = Direction::Falling;
        column_low = q;
      }
      break;
    case Direction::Rising:
      if (q > column_high) {
        column_high = q;
      } else if (q <= column_high - reversal * b) {
        last_top = column_high;
        direction = Direction::Falling;
        column_high = column_high - b;
        column_low = q;
      }
      break;
    case Direction::Falling:
      if (q < column_low) {
        column_low = q;
      } else if (q >= column_low + reversal * b) {
        last_bottom = column_low;
        direction = Direction::Rising;
        column_low = column_low + b;
        column_high = q;
      }
      break;
  }
}

Result<BreadthState, ScreenerError> BreadthState::make(const BreadthParams& params) {
  if (params.ma_period > MAX_PERIOD) {
    return Err{
        ScreenerError::bad_spec("breadth ma_period: " + IndicatorError::max_period().display())};
  }
  return BreadthState(params);
}

Result<CrossSectionMember, ScreenerError> BreadthState::advance(const Candle& bar) {
  CrossSectionMember m;
  m.change = previous_close_ ? bar.close - *previous_close_ : 0.0;
  previous_close_ = bar.close;
  m.volume = (std::isnan(bar.volume) || bar.volume < 0.0) ? 0.0 : bar.volume;

  // The comparison runs before the push, so a bar meets only earlier bars, and the first bar is
  // never a new high or low.
  m.new_high = !highs_.empty() && bar.high > highs_.extreme();
  highs_.push(bar.high);
  m.new_low = !lows_.empty() && lows_.extreme() > bar.low;
  lows_.push(bar.low);

  average_.push(bar.close);
  if (average_.full()) above_average_ = bar.close > average_.mean();

  if (!chart_) {
    // The box is a fixed fraction of the first bar's absolute close; a close of 0 gives a box of 0
    // and this error.
    const double box = std::fabs(bar.close) * params_.pnf_box;
    if (!std::isfinite(box) || !(box > 0.0)) {
      return Err{ScreenerError::bad_spec(
          "breadth point-and-figure: " +
          IndicatorError::invalid_period("box_size must be finite and positive").display())};
    }
    if (params_.pnf_reversal > MAX_PERIOD) {
      return Err{ScreenerError::bad_spec("breadth point-and-figure: " +
                                         IndicatorError::max_period().display())};
    }
    chart_.emplace();
    chart_->box = box;
    chart_->reversal = static_cast<double>(params_.pnf_reversal);
  }
  if (indicators::candle_ok(bar)) {
    chart_->add(bar.close);
    // bullish_ holds between signals: a close above the last top sets it, and one below the last
    // bottom clears it.
    if (chart_->last_top && bar.close > *chart_->last_top) bullish_ = true;
    if (chart_->last_bottom && bar.close < *chart_->last_bottom) bullish_ = false;
  }
  m.above_average = above_average_;
  m.pnf_bullish = bullish_;
  return m;
}

}  // namespace quorva::screener

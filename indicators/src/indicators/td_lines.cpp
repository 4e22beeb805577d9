// TdLines: trend lines from runs of closes. Each close is compared with the close a bars ago; a
// run of lower closes tracks its highest high, a run of higher closes its lowest low, and once a
// run counts r bars its extreme becomes the resistance (down run) or support (up run) line, which
// then follows the extreme for the rest of the run. An equal close ends both runs; the lines keep
// their values. Nothing is yielded before the first line exists; afterwards the value is the
// resistance line (NaN while unset), with outputs resistance and support (NaN while unset).
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class TdLines final : public BarSeries<TdLines> {
 public:
  TdLines(std::size_t a, std::uint64_t r) : closes_(a), r_(r) {}

  std::optional<double> step(const Candle& bar) {
    const double c = bar.close;
    if (!closes_.full()) {
      closes_.push(c);
      return std::nullopt;
    }
    const double ref = closes_.oldest();
    closes_.push(c);
    if (c < ref) {
      highest_ = down_ == 0 ? bar.high : std::max(highest_, bar.high);
      down_ = std::min(down_ + 1, r_);
      up_ = 0;
      lowest_ = kInf;
      if (down_ == r_) resistance_ = highest_;
    } else if (c > ref) {
      lowest_ = up_ == 0 ? bar.low : std::min(lowest_, bar.low);
      up_ = std::min(up_ + 1, r_);
      down_ = 0;
      highest_ = -kInf;
      if (up_ == r_) support_ = lowest_;
    } else {
      down_ = 0;
      up_ = 0;
      highest_ = -kInf;
      lowest_ = kInf;
    }
    if (!resistance_ && !support_) return std::nullopt;
    outs_[0].value = resistance_.value_or(kNaN);
    outs_[1].value = support_.value_or(kNaN);
    return outs_[0].value;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return closes_.capacity() + 1; }

 private:
  Window<double> closes_;
  std::uint64_t r_;
  std::uint64_t down_ = 0;
  std::uint64_t up_ = 0;
  double highest_ = -kInf;
  double lowest_ = kInf;
  std::optional<double> resistance_;
  std::optional<double> support_;
  std::array<Output, 2> outs_{{{"resistance", 0.0}, {"support", 0.0}}};
};

}  // namespace

Built make_td_lines(Count lookback, Count run_length) {
  QUORVA_CHECK(check_period(lookback));
  if (run_length == 0) return Err{IndicatorError::zero_period()};
  return make<TdLines>(lookback, run_length);
}

}  // namespace quorva::indicators

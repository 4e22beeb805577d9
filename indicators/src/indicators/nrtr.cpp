// Nrtr: the nick rypock trailing reverse; a stop a fixed percentage behind the trend's extreme
// close that flips to the other side when the close crosses it.
#include <algorithm>
#include <array>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Nrtr final : public BarSeries<Nrtr> {
 public:
  explicit Nrtr(double percent) : f_(percent / 100.0) {}

  std::optional<double> step(const Candle& bar) {
    const double c = bar.close;
    if (dir_ == 0) {
      dir_ = 1;
      extreme_ = c;
      stop_ = (1.0 - f_) * c;
    } else if (dir_ > 0) {
      extreme_ = std::max(extreme_, c);
      stop_ = (1.0 - f_) * extreme_;
      if (c < stop_) {
        dir_ = -1;
        extreme_ = c;
        stop_ = (1.0 + f_) * c;
      }
    } else {
      extreme_ = std::min(extreme_, c);
      stop_ = (1.0 + f_) * extreme_;
      if (c > stop_) {
        dir_ = 1;
        extreme_ = c;
        stop_ = (1.0 - f_) * c;
      }
    }
    outs_[0].value = stop_;
    outs_[1].value = static_cast<double>(dir_);
    return stop_;
  }

  std::size_t warmup() const override { return 1; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  double f_;
  int dir_ = 0;  // 0 until the first bar
  double extreme_ = 0.0;
  double stop_ = 0.0;
  std::array<Output, 2> outs_{{{"value", 0.0}, {"direction", 0.0}}};
};

}  // namespace

Built make_nrtr(Real percentage) {
  const double pct = percentage;
  if (!(pct > 0.0) || !(pct < 100.0)) {
    return Err{IndicatorError::invalid_parameter("NRTR percentage must be in (0, 100)")};
  }
  return make<Nrtr>(pct);
}

}  // namespace quorva::indicators

// DepthSlope: how fast resting size builds up away from the mid. Per side, the least-squares slope
// of cumulative size (levels 1..i) against the level's distance from the mid; the value is the
// midpoint of the bid and ask slopes, 0 when either side has fewer than two levels.
#include <vector>

#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

// Slope of y (cumulative size) on x (distance from the mid, `sign` orienting it away from the
// mid); 0 when the distances have no spread.
double side_slope(const std::vector<Level>& side, double mid, double sign) {
  double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0, cum = 0.0;
  for (const Level& l : side) {
    const double x = sign > 0.0 ? l.price - mid : mid - l.price;
    cum += l.size;
    sx += x;
    sy += cum;
    sxx += x * x;
    sxy += x * cum;
  }
  const double n = static_cast<double>(side.size());
  const double d = n * sxx - sx * sx;
  if (d == 0.0) return 0.0;
  return (n * sxy - sy * sx) / d;
}

class DepthSlope final : public BookSeries<DepthSlope> {
 public:
  std::optional<double> step(const OrderBook& book) {
    if (book.bids.size() < 2 || book.asks.size() < 2) return 0.0;
    const double mid = midpoint(book.bids.front().price, book.asks.front().price);
    return midpoint(side_slope(book.bids, mid, -1.0), side_slope(book.asks, mid, 1.0));
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_depth_slope() { return make<DepthSlope>(); }

}  // namespace quorva::indicators

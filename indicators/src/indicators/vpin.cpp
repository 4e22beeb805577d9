// Vpin: volume-synchronised probability of informed trading. Trade sizes fill buckets of volume
// V, split into buy and sell volume; each closed bucket contributes |buy - sell|, and the value is
// the sum over the last n closed buckets divided by n * V, once n buckets have closed.
#include <cmath>

#include "core/feed_series.hpp"
#include "core/series.hpp"
#include "core/window_sum.hpp"

namespace quorva::indicators {

namespace {

class Vpin final : public PerTrade<Vpin> {
 public:
  Vpin(double bucket_volume, std::size_t buckets) : v_(bucket_volume), imbalances_(buckets) {}

  std::optional<double> trade(const TradePrint& t) {
    double q = t.size;
    const double n = static_cast<double>(imbalances_.period());
    // A trade larger than the open bucket plus n full ones is cut down to its remainder over
    // whole buckets plus n buckets: only the last n closed buckets count, and one trade then
    // costs at most n + 2 passes of the loop below.
    const double remaining = v_ - filled_;
    if (q > remaining && (q - remaining) / v_ > n) {
      q = std::fmod(q - remaining, v_) + remaining + v_ * n;
    }
    double& side = t.side == Side::Buy ? buy_ : sell_;
    while (q > 0.0) {
      const double room = v_ - filled_;
      double take = room < q ? room : q;
      if (std::isnan(take)) take = q;
      side += take;
      filled_ += take;
      if (filled_ >= v_) {
        imbalances_.push(std::fabs(buy_ - sell_));
        buy_ = sell_ = filled_ = 0.0;
      }
      q -= take;
    }
    if (!imbalances_.full()) return std::nullopt;
    return imbalances_.sum() / (n * v_);
  }
  std::size_t warmup() const override { return 1; }

 private:
  double v_;
  WindowSum imbalances_;
  double buy_ = 0.0;
  double sell_ = 0.0;
  double filled_ = 0.0;
};

}  // namespace

Built make_vpin(Real bucket_volume, Count bucket_count) {
  const double v = bucket_volume;
  if (!std::isfinite(v) || !(v > 0.0)) {
    return Err{IndicatorError::invalid_parameter("VPIN bucket_volume must be finite and positive")};
  }
  QUORVA_CHECK(check_period(bucket_count));
  return make<Vpin>(v, bucket_count);
}

}  // namespace quorva::indicators

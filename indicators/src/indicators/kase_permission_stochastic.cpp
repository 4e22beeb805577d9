// KasePermissionStochastic: raw = 100 * (c - LL) / (HH - LL) over the last n bars (50 when
// flat); fast = EMA(m) of raw and slow = EMA(m) of fast, both seeded with the mean of their
// first m inputs. Yields fast once slow exists (outputs fast, slow).
#include <array>

#include "core/monotonic_extremes.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class KasePermissionStochastic final : public BarSeries<KasePermissionStochastic> {
 public:
  KasePermissionStochastic(std::size_t n, std::size_t m)
      : extremes_(n), fast_(m), slow_(m), warmup_(n + 2 * m - 2) {}

  std::optional<double> step(const Candle& bar) {
    extremes_.push(bar.high, bar.low);
    if (!extremes_.full()) return std::nullopt;
    auto fast = fast_.push(stochastic_k(bar.close, extremes_.highest(), extremes_.lowest()));
    if (!fast) return std::nullopt;
    auto slow = slow_.push(*fast);
    if (!slow) return std::nullopt;
    outs_[0].value = *fast;
    outs_[1].value = *slow;
    return *fast;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return warmup_; }

 private:
  MonotonicExtremes extremes_;
  EmaSeed fast_;
  EmaSeed slow_;
  std::size_t warmup_;
  std::array<Output, 2> outs_{{{"fast", 0.0}, {"slow", 0.0}}};
};

}  // namespace

Built make_kase_permission_stochastic(Count period, Count smoothing) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(smoothing));
  return make<KasePermissionStochastic>(period, smoothing);
}

}  // namespace quorva::indicators

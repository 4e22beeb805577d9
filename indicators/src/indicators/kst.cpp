// Kst (know sure thing): ROCi = 100 * (c - c_ri) / c_ri with c_ri the close ri closes ago (0 when
// that close is 0), Ai = SMA(si) of ROCi, kst = A1 + 2 A2 + 3 A3 + 4 A4 once all four exist, and
// signal = SMA(g) of kst. Yields kst once the signal exists (outputs kst, signal).
#include <algorithm>
#include <array>

#include "core/series.hpp"
#include "core/sum_ring.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class Kst final : public CloseSeries<Kst> {
 public:
  Kst(const std::array<std::size_t, 4>& r, const std::array<std::size_t, 4>& s, std::size_t g)
      : r_(r),
        closes_(*std::max_element(r.begin(), r.end()) + 1),
        avgs_{SumRing(s[0]), SumRing(s[1]), SumRing(s[2]), SumRing(s[3])},
        signal_(g) {
    std::size_t longest = 0;
    for (std::size_t i = 0; i < 4; ++i) longest = std::max(longest, r[i] + s[i]);
    warmup_ = longest + g - 1;
  }

  std::optional<double> step(double x) {
    closes_.push(x);
    bool all = true;
    std::array<double, 4> a{};
    for (std::size_t i = 0; i < 4; ++i) {
      if (closes_.size() > r_[i]) {
        const double old = closes_.back(r_[i]);
        avgs_[i].push(old == 0.0 ? 0.0 : 100.0 * (x - old) / old);
      }
      if (auto m = avgs_[i].mean()) {
        a[i] = *m;
      } else {
        all = false;
      }
    }
    if (!all) return std::nullopt;
    const double kst = a[0] + 2.0 * a[1] + 3.0 * a[2] + 4.0 * a[3];
    signal_.push(kst);
    auto sig = signal_.mean();
    if (!sig) return std::nullopt;
    outs_[0].value = kst;
    outs_[1].value = *sig;
    return kst;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return warmup_; }

 private:
  std::array<std::size_t, 4> r_;
  Window<double> closes_;
  std::array<SumRing, 4> avgs_;
  SumRing signal_;
  std::size_t warmup_ = 0;
  std::array<Output, 2> outs_{{{"kst", 0.0}, {"signal", 0.0}}};
};

}  // namespace

Built make_kst(Count roc1, Count roc2, Count roc3, Count roc4, Count sma1, Count sma2, Count sma3,
               Count sma4, Count signal) {
  for (Count n : {roc1, roc2, roc3, roc4, sma1, sma2, sma3, sma4, signal}) {
    QUORVA_CHECK(check_period(n));
  }
  return make<Kst>(std::array<std::size_t, 4>{roc1, roc2, roc3, roc4},
                   std::array<std::size_t, 4>{sma1, sma2, sma3, sma4}, signal);
}

}  // namespace quorva::indicators

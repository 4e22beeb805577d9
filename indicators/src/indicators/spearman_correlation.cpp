// SpearmanCorrelation: the population correlation of the ranks of the last `period` closes of
// the symbol and of the reference, clamped to [-1, 1]; 0 when either rank list is constant.
// Equal values share the average of the 1-based positions they occupy.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/pair_series.hpp"
#include "core/scratch.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

using Keyed = std::pair<double, std::size_t>;  // value, window position

// Sorts by value: insertion for short lists, the general sort otherwise. Equal values get equal
// ranks, so their relative order does not matter.
void sort_by_value(std::vector<Keyed>& v) {
  const auto less = [](const Keyed& a, const Keyed& b) { return a.first < b.first; };
  if (v.size() <= 20) {
    for (std::size_t i = 1; i < v.size(); ++i) {
      Keyed k = v[i];
      std::size_t j = i;
      while (j > 0 && less(k, v[j - 1])) {
        v[j] = v[j - 1];
        --j;
      }
      v[j] = k;
    }
    return;
  }
  std::sort(v.begin(), v.end(), less);
}

// Writes the average 1-based rank of each element of the (sorted) list at its window position.
void assign_ranks(const std::vector<Keyed>& sorted, std::vector<double>& ranks) {
  const std::size_t n = sorted.size();
  std::size_t t = 0;
  while (t < n) {
    std::size_t e = t + 1;
    while (e < n && sorted[e].first == sorted[t].first) ++e;
    const double r = (static_cast<double>(t + 1) + static_cast<double>(e)) / 2.0;
    for (std::size_t i = t; i < e; ++i) ranks[sorted[i].second] = r;
    t = e;
  }
}

class SpearmanCorrelation final : public PairSeries<SpearmanCorrelation> {
 public:
  explicit SpearmanCorrelation(std::size_t period)
      : window_(period),
        keyed_(bounded_scratch<Keyed>(period)),
        ry_(bounded_scratch(period)),
        rx_(bounded_scratch(period)) {}

  std::optional<double> step(double y, double x) {
    window_.push({y, x});
    if (!window_.full()) return std::nullopt;
    const std::size_t n = window_.size();
    fit(keyed_, n);
    fit(ry_, n);
    fit(rx_, n);
    for (std::size_t i = 0; i < n; ++i) keyed_[i] = {window_[i].first, i};
    sort_by_value(keyed_);
    assign_ranks(keyed_, ry_);
    for (std::size_t i = 0; i < n; ++i) keyed_[i] = {window_[i].second, i};
    sort_by_value(keyed_);
    assign_ranks(keyed_, rx_);

    const double dn = static_cast<double>(n);
    double sy = 0.0, sx = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      sy += ry_[i];
      sx += rx_[i];
    }
    const double my = sy / dn, mx = sx / dn;
    double syy = 0.0, sxx = 0.0, sxy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double dy = ry_[i] - my, dx = rx_[i] - mx;
      syy += dy * dy;
      sxx += dx * dx;
      sxy += dy * dx;
    }
    const double vy = syy / dn, vx = sxx / dn;
    if (vy == 0.0 || vx == 0.0) return 0.0;
    return std::clamp((sxy / dn) / std::sqrt(vy * vx), -1.0, 1.0);
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<std::pair<double, double>> window_;
  std::vector<Keyed> keyed_;
  std::vector<double> ry_;
  std::vector<double> rx_;
};

}  // namespace

Built make_spearman_correlation(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("spearman correlation needs period >= 2")};
  }
  return make<SpearmanCorrelation>(period);
}

}  // namespace quorva::indicators

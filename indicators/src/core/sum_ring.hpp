// Running-sum ring of the simple moving average. The running sum is re-summed exactly every
// 16 x period updates so that rounding cannot drift. Slots are added as the ring fills, so a huge
// declared period costs only the values actually held; a full ring never allocates.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

namespace quorva::indicators {

class SumRing {
 public:
  explicit SumRing(std::size_t period) : period_(period) {
    slots_.reserve(period < 1024 ? period : 1024);
  }

  std::size_t period() const { return period_; }
  std::size_t filled() const { return filled_; }
  bool full() const { return filled_ == period_; }
  double sum() const { return sum_; }

  void push(double x) {
    if (filled_ < period_) [[unlikely]] {
      fill(x);
    } else {
      sum_ = sum_ + (x - slots_[idx_]);
      slots_[idx_] = x;
    }
    if (++idx_ == period_) idx_ = 0;
    if (++since_resum_ == 16 * period_) [[unlikely]] {
      resum();
    }
  }

  std::optional<double> mean() const {
    if (filled_ < period_) return std::nullopt;
    return sum_ / static_cast<double>(period_);
  }

  // push(x[i]) then mean() for every i in [0, n), the mean (or NaN) written to out[i]. The ring
  // index, count and running sum stay in registers with the same additions and re-summations;
  // each division hangs off the sum's latency chain and runs alongside it.
  void run(const double* x, std::size_t n, double* out) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t i = 0;
    const std::size_t p = period_;
    const double pd = static_cast<double>(p);
    for (; i < n && filled_ < period_; ++i) {
      push(x[i]);
      out[i] = full() ? sum_ / pd : nan;
    }
    const std::size_t cadence = 16 * p;
    double* slots = slots_.data();
    double sum = sum_;
    std::size_t idx = idx_;
    std::size_t since = since_resum_;
    for (; i < n; ++i) {
      const double v = x[i];
      sum = sum + (v - slots[idx]);
      slots[idx] = v;
      if (++idx == p) idx = 0;
      if (++since == cadence) [[unlikely]] {
        idx_ = idx;
        resum();
        sum = sum_;
        since = 0;
      }
      out[i] = sum / pd;
    }
    sum_ = sum;
    idx_ = idx;
    since_resum_ = since;
  }

  // For two full rings: push(x[i]), then next.push(mean()), for every i in [0, n), with
  // next.mean() written to out[i]. Both rings stay in registers in one loop, so that the two
  // running sums advance side by side rather than in two passes one after the other.
  void run_into(SumRing& next, const double* x, std::size_t n, double* out) {
    const std::size_t p = period_;
    const std::size_t q = next.period_;
    const std::size_t cadence = 16 * p;
    const std::size_t next_cadence = 16 * q;
    const double dp = static_cast<double>(p);
    double* slots = slots_.data();
    double* next_slots = next.slots_.data();
    double sum = sum_;
    double next_sum = next.sum_;
    std::size_t idx = idx_;
    std::size_t next_idx = next.idx_;
    std::size_t since = since_resum_;
    std::size_t next_since = next.since_resum_;
    for (std::size_t i = 0; i < n; ++i) {
      const double v = x[i];
      sum = sum + (v - slots[idx]);
      slots[idx] = v;
      if (++idx == p) idx = 0;
      if (++since == cadence) [[unlikely]] {
        idx_ = idx;
        resum();
        sum = sum_;
        since = 0;
      }
      const double m = sum / dp;
      next_sum = next_sum + (m - next_slots[next_idx]);
      next_slots[next_idx] = m;
      if (++next_idx == q) next_idx = 0;
      if (++next_since == next_cadence) [[unlikely]] {
        next.idx_ = next_idx;
        next.resum();
        next_sum = next.sum_;
        next_since = 0;
      }
      out[i] = next_sum;
    }
    sum_ = sum;
    idx_ = idx;
    since_resum_ = since;
    next.sum_ = next_sum;
    next.idx_ = next_idx;
    next.since_resum_ = next_since;
    const double dq = static_cast<double>(q);
    for (std::size_t k = 0; k < n; ++k) out[k] = out[k] / dq;
  }

  // The value written `k` pushes ago (k = 0 is the newest); requires k < filled().
  double back(std::size_t k) const {
    std::size_t i = (idx_ + period_ - 1 - k % period_) % period_;
    return slots_[i];
  }

 private:
  // The filling path and the exact resummation run rarely; out of line, they leave the
  // per-update path small enough to inline into the batch loop.
  [[gnu::noinline]] void fill(double x) {
    slots_.push_back(x);
    sum_ = sum_ + x;
    ++filled_;
  }

  [[gnu::noinline]] void resum() {
    double s = 0.0;
    for (std::size_t i = idx_; i < period_; ++i) s += slots_[i];
    for (std::size_t i = 0; i < idx_; ++i) s += slots_[i];
    sum_ = s;
    since_resum_ = 0;
  }

  std::vector<double> slots_;
  std::size_t period_;
  std::size_t idx_ = 0;
  std::size_t filled_ = 0;
  std::size_t since_resum_ = 0;
  double sum_ = 0.0;
};

}  // namespace quorva::indicators

// Highest and lowest value of the last n pushes in amortised constant time: two monotonic
// queues of (arrival index, value), each a ring of at most n slots that grows with the entries
// actually held (a huge declared window costs only what it holds). The maximum
// queue keeps values strictly decreasing from front to back, the minimum queue strictly
// increasing; an entry leaves the front once its arrival index falls out of the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/scratch.hpp"

namespace quorva::indicators {

class MonotonicExtremes {
 public:
  explicit MonotonicExtremes(std::size_t n) : n_(n), max_(n), min_(n) {}

  // Adds the high and the low of one new element; the element n pushes ago leaves.
  void push(double high, double low) {
    if (filled_ < n_) ++filled_;
    max_.expire(t_, n_);
    min_.expire(t_, n_);
    max_.push_back(t_, high, [](double back, double x) { return back <= x; });
    min_.push_back(t_, low, [](double back, double x) { return back >= x; });
    ++t_;
  }

  bool full() const { return filled_ == n_; }
  std::size_t period() const { return n_; }
  double highest() const { return max_.front(); }
  double lowest() const { return min_.front(); }

 private:
  class Queue {
   public:
    explicit Queue(std::size_t cap)
        : idx_(bounded_scratch<std::uint64_t>(cap)), val_(bounded_scratch(cap)), cap_(cap) {}

    void expire(std::uint64_t t, std::size_t n) {
      while (len_ > 0 && idx_[head_] + n <= t) {
        head_ = head_ + 1 == cap_ ? 0 : head_ + 1;
        --len_;
      }
    }

    // Drops the back entries that `dominated(back, x)` says x replaces, then appends x.
    template <class Dominated>
    void push_back(std::uint64_t t, double x, Dominated dominated) {
      while (len_ > 0 && dominated(val_[slot(len_ - 1)], x)) --len_;
      const std::size_t s = slot(len_);
      // Slots are taken in order from 0 until the ring first wraps, so a new slot is always the
      // next one past the storage in use.
      if (s == val_.size()) {
        idx_.push_back(t);
        val_.push_back(x);
      } else {
        idx_[s] = t;
        val_[s] = x;
      }
      ++len_;
    }

    double front() const { return val_[head_]; }

   private:
    std::size_t slot(std::size_t i) const {
      const std::size_t j = head_ + i;
      return j >= cap_ ? j - cap_ : j;
    }

    std::vector<std::uint64_t> idx_;
    std::vector<double> val_;
    std::size_t cap_;
    std::size_t head_ = 0;
    std::size_t len_ = 0;
  };

  std::size_t n_;
  std::size_t filled_ = 0;
  std::uint64_t t_ = 0;
  Queue max_;
  Queue min_;
};

// 100 * (c - LL) / (HH - LL), or exactly 50 when the range is empty.
inline double stochastic_k(double c, double hh, double ll) {
  const double range = hh - ll;
  return range == 0.0 ? 50.0 : 100.0 * (c - ll) / range;
}

}  // namespace quorva::indicators

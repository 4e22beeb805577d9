// Confirmed price swings: a swing high is confirmed once a low falls the fraction t below the
// highest high of the current rise, a swing low once a high climbs t above the lowest low of the
// current fall. The last N confirmed points are kept, oldest first, and alternate in kind.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace quorva::indicators {

struct SwingPoint {
  double price;
  int kind;  // +1 swing high, -1 swing low
  std::uint64_t bar;
};

class SwingTracker {
 public:
  static constexpr std::size_t kMaxPoints = 8;

  // The capacity is held within 1..kMaxPoints; every member that owns a tracker passes a constant.
  explicit SwingTracker(std::size_t capacity, double threshold = 0.05)
      : t_(threshold), capacity_(std::clamp<std::size_t>(capacity, 1, kMaxPoints)) {}

  // Advances by one valid bar; reports whether a swing point was confirmed on it.
  bool step(double high, double low) {
    bar_ = counter_++;
    if (!started_) {
      started_ = true;
      direction_ = 1;
      extreme_ = high;
      extreme_bar_ = bar_;
      return false;
    }
    if (direction_ > 0) {
      if (high > extreme_) {
        extreme_ = high;
        extreme_bar_ = bar_;
        return false;
      }
      if (!(low <= (1.0 - t_) * extreme_)) return false;
      append({extreme_, 1, extreme_bar_});
      direction_ = -1;
      extreme_ = low;
    } else {
      if (low < extreme_) {
        extreme_ = low;
        extreme_bar_ = bar_;
        return false;
      }
      if (!(high >= (1.0 + t_) * extreme_)) return false;
      append({extreme_, -1, extreme_bar_});
      direction_ = 1;
      extreme_ = high;
    }
    extreme_bar_ = bar_;
    return true;
  }

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  // Oldest first.
  const SwingPoint& operator[](std::size_t i) const { return points_[i]; }
  const SwingPoint& newest() const { return points_[size_ - 1]; }
  const SwingPoint* data() const { return points_.data(); }
  // Number of the bar last processed; the first valid bar is number 0.
  std::uint64_t bar() const { return bar_; }

 private:
  void append(const SwingPoint& p) {
    if (size_ == capacity_) {
      for (std::size_t i = 1; i < size_; ++i) points_[i - 1] = points_[i];
      --size_;
    }
    points_[size_++] = p;
  }

  double t_;
  std::size_t capacity_;
  bool started_ = false;
  int direction_ = 1;
  double extreme_ = 0.0;
  std::uint64_t extreme_bar_ = 0;
  std::uint64_t counter_ = 0;
  std::uint64_t bar_ = 0;
  std::array<SwingPoint, kMaxPoints> points_{};
  std::size_t size_ = 0;
};

}  // namespace quorva::indicators

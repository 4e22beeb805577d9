// Bounded first-in-first-out window: a ring of at most `capacity` elements. Storage grows with the
// elements actually held while the window fills (so a huge declared window costs only what it
// holds) and never changes once the window is full: the steady state does not allocate.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace quorva::indicators {

template <class T>
class Window {
 public:
  explicit Window(std::size_t capacity) : cap_(capacity) {
    buf_.reserve(capacity < kInitialReserve ? capacity : kInitialReserve);
  }

  std::size_t capacity() const { return cap_; }
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  bool full() const { return len_ == cap_; }

  // Appends x; when the window was full the oldest element leaves and is returned.
  std::optional<T> push(const T& x) {
    if (len_ < cap_) [[unlikely]] {
      fill(x);
      return std::nullopt;
    }
    T old = buf_[head_];
    buf_[head_] = x;
    head_ = wrap(head_ + 1);
    return old;
  }

  // i = 0 is the oldest element.
  const T& operator[](std::size_t i) const { return buf_[wrap(head_ + i)]; }
  T& operator[](std::size_t i) { return buf_[wrap(head_ + i)]; }
  const T& oldest() const { return buf_[head_]; }
  const T& newest() const { return (*this)[len_ - 1]; }
  // k = 0 is the newest element, k = 1 the one before it.
  const T& back(std::size_t k) const { return (*this)[len_ - 1 - k]; }

  void clear() {
    head_ = 0;
    len_ = 0;
  }

  // Visits the elements from oldest to newest.
  template <class F>
  void for_each(F&& f) const {
    std::size_t first = cap_ - head_ < len_ ? cap_ - head_ : len_;
    for (std::size_t i = 0; i < first; ++i) f(buf_[head_ + i]);
    for (std::size_t i = 0; i < len_ - first; ++i) f(buf_[i]);
  }

 private:
  static constexpr std::size_t kInitialReserve = 1024;

  // The filling path, out of line so that the steady-state push stays small enough to inline.
  [[gnu::noinline]] void fill(const T& x) {
    const std::size_t i = wrap(head_ + len_);
    if (i < buf_.size()) {
      buf_[i] = x;
    } else {
      buf_.push_back(x);
    }
    ++len_;
  }

  std::size_t wrap(std::size_t i) const { return i >= cap_ ? i - cap_ : i; }

  std::vector<T> buf_;
  std::size_t cap_;
  std::size_t head_ = 0;
  std::size_t len_ = 0;
};

}  // namespace quorva::indicators

// Roc, Rocp, Rocr, Rocr100: the close against the close `period` steps back, as a percentage
// change, a fractional change, a ratio and a ratio times 100. A base close of 0 gives 0.
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

template <class Derived>
class RocBase : public CloseSeries<Derived> {
 public:
  explicit RocBase(std::size_t period) : closes_(period + 1) {}

  std::optional<double> step(double x) {
    closes_.push(x);
    if (!closes_.full()) return std::nullopt;
    const double base = closes_.oldest();
    if (base == 0.0) return 0.0;
    return Derived::ratio(x, base);
  }
  // Once the window holds rows of the chunk alone, the base straight from the column; the
  // window takes the chunk's last rows at the end.
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    Derived& d = static_cast<Derived&>(*this);
    const std::size_t cap = closes_.capacity();
    if (to - from < 2 * cap) {
      step_closes(d, b, from, to);
      return;
    }
    step_closes(d, b, from, from + cap);
    const double* x = b.close;
    const std::size_t p = cap - 1;
    for (std::size_t i = from + cap; i < to; ++i) {
      const double base = x[i - p];
      b.out[i] = base == 0.0 ? 0.0 : Derived::ratio(x[i], base);
    }
    closes_.clear();
    for (std::size_t i = to - cap; i < to; ++i) closes_.push(x[i]);
  }
  std::size_t warmup() const override { return closes_.capacity(); }

 private:
  Window<double> closes_;
};

class Roc final : public RocBase<Roc> {
 public:
  using RocBase::RocBase;
  static double ratio(double x, double b) { return (x - b) / b * 100.0; }
};

class Rocp final : public RocBase<Rocp> {
 public:
  using RocBase::RocBase;
  static double ratio(double x, double b) { return (x - b) / b; }
};

class Rocr final : public RocBase<Rocr> {
 public:
  using RocBase::RocBase;
  static double ratio(double x, double b) { return x / b; }
};

class Rocr100 final : public RocBase<Rocr100> {
 public:
  using RocBase::RocBase;
  static double ratio(double x, double b) { return x / b * 100.0; }
};

}  // namespace

Built make_roc(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Roc>(period);
}

Built make_rocp(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Rocp>(period);
}

Built make_rocr(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Rocr>(period);
}

Built make_rocr100(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Rocr100>(period);
}

}  // namespace quorva::indicators

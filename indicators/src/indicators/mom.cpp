// Mom: momentum, the close minus the close `period` steps back.
#include "core/series.hpp"
#include "core/window.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

namespace {

class Mom final : public CloseSeries<Mom> {
 public:
  explicit Mom(std::size_t period) : closes_(period + 1) {}

  std::optional<double> step(double x) {
    closes_.push(x);
    if (!closes_.full()) return std::nullopt;
    return x - closes_.oldest();
  }
  std::size_t warmup() const override { return closes_.capacity(); }

 private:
  Window<double> closes_;
};

}  // namespace

Built make_mom(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  return make<Mom>(p.count(0));
}

}  // namespace quorva::indicators

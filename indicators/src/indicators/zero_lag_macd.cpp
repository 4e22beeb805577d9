// ZeroLagMacd: macd = Zlema(fast) - Zlema(slow) of the close once both yield; signal =
// Zlema(signal) of macd; histogram = macd - signal. Yields macd from the first signal value
// (outputs macd, signal, histogram).
#include <array>

#include "core/series.hpp"
#include "core/zlema_state.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

namespace {

class ZeroLagMacd final : public CloseSeries<ZeroLagMacd> {
 public:
  ZeroLagMacd(std::size_t fast, std::size_t slow, std::size_t signal)
      : fast_(fast),
        slow_(slow),
        signal_(signal),
        warmup_(ZlemaState::warmup(slow) + ZlemaState::warmup(signal) - 1) {}

  std::optional<double> step(double x) {
    auto f = fast_.push(x);
    auto s = slow_.push(x);
    if (!f || !s) return std::nullopt;
    const double macd = *f - *s;
    auto sig = signal_.push(macd);
    if (!sig) return std::nullopt;
    outs_[0].value = macd;
    outs_[1].value = *sig;
    outs_[2].value = macd - *sig;
    return macd;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return warmup_; }

 private:
  ZlemaState fast_;
  ZlemaState slow_;
  ZlemaState signal_;
  std::size_t warmup_;
  std::array<Output, 3> outs_{{{"macd", 0.0}, {"signal", 0.0}, {"histogram", 0.0}}};
};

}  // namespace

Built make_zero_lag_macd(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  QUORVA_CHECK(check_period(p.count(1)));
  QUORVA_CHECK(check_period(p.count(2)));
  if (!(p.count(0) < p.count(1)))
    return Err{
        IndicatorError::invalid_period("ZeroLagMACD fast period must be strictly less than slow")};
  return make<ZeroLagMacd>(p.count(0), p.count(1), p.count(2));
}

}  // namespace quorva::indicators

// MacdHistogram: the MACD line EMA(fast) - EMA(slow) minus its EMA(signal).
#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

namespace {

class MacdHistogram final : public CloseSeries<MacdHistogram> {
 public:
  MacdHistogram(std::size_t fast, std::size_t slow, std::size_t signal)
      : fast_(fast), slow_(slow), signal_(signal), warmup_(slow + signal - 1) {}

  std::optional<double> step(double x) {
    auto f = fast_.push(x);
    auto s = slow_.push(x);
    if (!f || !s) return std::nullopt;
    const double macd = *f - *s;
    auto sig = signal_.push(macd);
    if (!sig) return std::nullopt;
    return macd - *sig;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  EmaSeed fast_;
  EmaSeed slow_;
  EmaSeed signal_;
  std::size_t warmup_;
};

}  // namespace

Built make_macd_histogram(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  QUORVA_CHECK(check_period(p.count(1)));
  QUORVA_CHECK(check_period(p.count(2)));
  if (!(p.count(0) < p.count(1)))
    return Err{
        IndicatorError::invalid_period("fast period must be strictly less than slow period")};
  return make<MacdHistogram>(p.count(0), p.count(1), p.count(2));
}

}  // namespace quorva::indicators

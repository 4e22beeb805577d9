// HoltWinters: double exponential smoothing of level and trend. The first close is only
// remembered; the second sets level = x and trend = x - first; the value is level + trend.
#include <optional>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class HoltWinters final : public CloseSeries<HoltWinters> {
 public:
  HoltWinters(double alpha, double beta) : alpha_(alpha), beta_(beta) {}

  std::optional<double> step(double x) {
    if (!first_) {
      first_ = x;
      return std::nullopt;
    }
    if (!level_) {
      level_ = x;
      trend_ = x - *first_;
      return *level_ + trend_;
    }
    const double level = (*level_ + trend_) * (1.0 - alpha_) + x * alpha_;
    trend_ = (1.0 - beta_) * trend_ + (level - *level_) * beta_;
    level_ = level;
    return level + trend_;
  }
  std::size_t warmup() const override { return 2; }

 private:
  double alpha_;
  double beta_;
  std::optional<double> first_;
  std::optional<double> level_;
  double trend_ = 0.0;
};

}  // namespace

Built make_holt_winters(Real alpha, Real beta) {
  if (!(alpha > 0.0 && alpha <= 1.0))
    return Err{IndicatorError::invalid_period("HoltWinters alpha must be in (0.0, 1.0]")};
  if (!(beta > 0.0 && beta <= 1.0))
    return Err{IndicatorError::invalid_period("HoltWinters beta must be in (0.0, 1.0]")};
  return make<HoltWinters>(alpha, beta);
}

}  // namespace quorva::indicators

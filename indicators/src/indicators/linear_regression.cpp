// LinearRegression, LinRegSlope, LinRegIntercept and LinRegAngle: the least-squares line through
// the last `period` closes, read as the fitted value at the newest close, the slope, the
// intercept at the oldest close, and the slope's angle in degrees.
#include <cmath>

#include "core/lin_reg_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

// The window is fitted with the oldest close at position 0 and the newest at n - 1, so the value
// is the line at n - 1. For example, closes 1, 2 and 3 give slope 1 and intercept 1, so the value
// is 3.
class LinearRegression final : public CloseSeries<LinearRegression> {
 public:
  explicit LinearRegression(std::size_t period) : fit_(period) {}

  std::optional<double> step(double x) {
    fit_.push(x);
    if (!fit_.full()) return std::nullopt;
    const double m = fit_.slope();
    return (fit_.n() - 1.0) * m + fit_.intercept(m);
  }
  // This is the batch path over rows from to to. run_fit hands the lambda k, sy and siy for each
  // window. The lambda must give the same value step would, so it uses the slope_of and
  // intercept_of forms of the same formula.
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    run_fit(fit_, b, from, to, [this](double k, double sy, double siy) {
      const double m = fit_.slope_of(sy, siy);
      return (fit_.n() - 1.0) * m + fit_.intercept_of(k, sy, m);
    });
  }
  // Values start once period closes fill the fit.
  std::size_t warmup() const override { return fit_.window().capacity(); }

 private:
  LinRegState fit_;
};

class LinRegSlope final : public CloseSeries<LinRegSlope> {
 public:
  explicit LinRegSlope(std::size_t period) : fit_(period) {}

  std::optional<double> step(double x) {
    fit_.push(x);
    if (!fit_.full()) return std::nullopt;
    return fit_.slope();
  }
  // This is the same batch path as above, giving only the slope computed from the window sums.
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    run_fit(fit_, b, from, to,
            [this](double, double sy, double siy) { return fit_.slope_of(sy, siy); });
  }
  std::size_t warmup() const override { return fit_.window().capacity(); }

 private:
  LinRegState fit_;
};

class LinRegIntercept final : public CloseSeries<LinRegIntercept> {
 public:
  explicit LinRegIntercept(std::size_t period) : fit_(period) {}

  std::optional<double> step(double x) {
    fit_.push(x);
    if (!fit_.full()) return std::nullopt;
    // This is the intercept at the oldest close, position 0, of the same fit.
    return fit_.intercept(fit_.slope());
  }
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    run_fit(fit_, b, from, to, [this](double k, double sy, double siy) {
      return fit_.intercept_of(k, sy, fit_.slope_of(sy, siy));
    });
  }
  std::size_t warmup() const override { return fit_.window().capacity(); }

 private:
  LinRegState fit_;
};

class LinRegAngle final : public CloseSeries<LinRegAngle> {
 public:
  explicit LinRegAngle(std::size_t period) : fit_(period) {}

  std::optional<double> step(double x) {
    fit_.push(x);
    if (!fit_.full()) return std::nullopt;
    // The factor converts radians to degrees, so slope 1 gives 45 and a flat window gives 0.
    return std::atan(fit_.slope()) * 57.29577951308232;
  }
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    run_fit(fit_, b, from, to, [this](double, double sy, double siy) {
      return std::atan(fit_.slope_of(sy, siy)) * 57.29577951308232;
    });
  }
  std::size_t warmup() const override { return fit_.window().capacity(); }

 private:
  LinRegState fit_;
};

// The shared period check runs first and its error wins. A line then needs at least two points, so
// n < 2 returns the caller's message.
std::optional<IndicatorError> check_fit_period(std::uint64_t n, std::string_view message) {
  if (auto e = check_period(n)) return e;
  if (n < 2) return IndicatorError::invalid_period(message);
  return std::nullopt;
}

}  // namespace

Built make_linear_regression(Count period) {
  QUORVA_CHECK(check_fit_period(period, "linear regression needs period >= 2"));
  return make<LinearRegression>(period);
}

Built make_lin_reg_slope(Count period) {
  QUORVA_CHECK(check_fit_period(period, "linear regression slope needs period >= 2"));
  return make<LinRegSlope>(period);
}

Built make_lin_reg_intercept(Count period) {
  QUORVA_CHECK(check_fit_period(period, "linear regression intercept needs period >= 2"));
  return make<LinRegIntercept>(period);
}

Built make_lin_reg_angle(Count period) {
  QUORVA_CHECK(check_fit_period(period, "linear regression slope needs period >= 2"));
  return make<LinRegAngle>(period);
}

}  // namespace quorva::indicators

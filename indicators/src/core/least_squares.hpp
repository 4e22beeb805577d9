// Ordinary least squares through the normal equations. Rows x_i (length m) and targets t_i are
// accumulated into XtX and Xtt; the system is solved by forward elimination column by column
// without row exchanges and back substitution. A pivot of magnitude below 1e-12 makes the system
// singular. Rows are not kept: the caller forms the residual sum of squares
// RSS = sum (t_i - x_i . c)^2 by passing its rows again to `fit`. Storage is sized at
// construction for the largest width.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace quorva::indicators {

class LeastSquares {
 public:
  static constexpr double kMinPivot = 1e-12;

  explicit LeastSquares(std::size_t max_m)
      : ata_(max_m * max_m), atb_(max_m), work_(max_m * max_m), rhs_(max_m), coef_(max_m) {}

  // Starts a new system of width m (at most max_m).
  void begin(std::size_t m) {
    m_ = m;
    n_ = 0;
    for (std::size_t i = 0; i < m * m; ++i) ata_[i] = 0.0;
    for (std::size_t i = 0; i < m; ++i) atb_[i] = 0.0;
  }

  // Accumulates one row (its first m values) and its target.
  void add_row(const double* x, double t) {
    ++n_;
    for (std::size_t i = 0; i < m_; ++i) {
      for (std::size_t j = 0; j < m_; ++j) ata_[i * m_ + j] += x[i] * x[j];
      atb_[i] += x[i] * t;
    }
  }

  std::size_t rows() const { return n_; }

  // Solves XtX c = Xtt; false when singular.
  bool solve() { return solve_with(atb_.data(), coef_.data()); }

  // Solves XtX z = e_k (the k-th unit vector) into z, for the k-th column of the inverse.
  bool solve_unit(std::size_t k, std::span<double> z) {
    for (std::size_t i = 0; i < m_; ++i) unit_[i] = i == k ? 1.0 : 0.0;
    return solve_with(unit_.data(), z.data());
  }

  std::span<const double> coef() const { return {coef_.data(), m_}; }

  // The fitted value x . c of a row under the last solve.
  double fit(const double* x) const {
    double s = 0.0;
    for (std::size_t j = 0; j < m_; ++j) s += x[j] * coef_[j];
    return s;
  }

 private:
  bool solve_with(const double* b, double* out) {
    const std::size_t m = m_;
    for (std::size_t i = 0; i < m * m; ++i) work_[i] = ata_[i];
    for (std::size_t i = 0; i < m; ++i) rhs_[i] = b[i];
    for (std::size_t k = 0; k < m; ++k) {
      const double pivot = work_[k * m + k];
      if (!(std::fabs(pivot) >= kMinPivot)) return false;
      for (std::size_t i = k + 1; i < m; ++i) {
        const double f = work_[i * m + k] / pivot;
        for (std::size_t j = k; j < m; ++j) work_[i * m + j] -= f * work_[k * m + j];
        rhs_[i] -= f * rhs_[k];
      }
    }
    for (std::size_t i = m; i-- > 0;) {
      double s = rhs_[i];
      for (std::size_t j = i + 1; j < m; ++j) s -= work_[i * m + j] * out[j];
      out[i] = s / work_[i * m + i];
    }
    return true;
  }

  std::vector<double> ata_;
  std::vector<double> atb_;
  std::vector<double> work_;
  std::vector<double> rhs_;
  std::vector<double> coef_;
  std::vector<double> unit_ = std::vector<double>(atb_.size());
  std::size_t m_ = 0;
  std::size_t n_ = 0;
};

}  // namespace quorva::indicators

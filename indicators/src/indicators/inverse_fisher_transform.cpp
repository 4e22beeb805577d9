// InverseFisherTransform: tanh(scale * x), from the first close.
#include <cmath>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class InverseFisherTransform final : public CloseSeries<InverseFisherTransform> {
 public:
  explicit InverseFisherTransform(double scale) : scale_(scale) {}

  // Output stays within [-1, 1]: scale 0.5 and close 2 give tanh(1) ≈ 0.762, and a larger |scale *
  // x| saturates toward ±1.
  std::optional<double> step(double x) { return std::tanh(scale_ * x); }
  std::size_t warmup() const override { return 1; }

 private:
  double scale_;
};

}  // namespace

// Scale reaches the constructor unchecked, and a negative scale mirrors the output.
Built make_inverse_fisher_transform(Real scale) {
  return make<InverseFisherTransform>(scale);
}

}  // namespace quorva::indicators

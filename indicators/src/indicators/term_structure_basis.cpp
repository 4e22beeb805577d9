// TermStructureBasis: the futures basis over the index, (futures - index) / index.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class TermStructureBasis final : public DerivsSeries<TermStructureBasis> {
 public:
  std::optional<double> step(const DerivativesTick& t) {
    return (t.futures_price - t.index_price) / t.index_price;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_term_structure_basis() { return make<TermStructureBasis>(); }

}  // namespace quorva::indicators

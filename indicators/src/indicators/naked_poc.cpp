// NakedPoc: points of control of consecutive, non-overlapping blocks of `period` bars (the
// centre of the first fullest of `bins` volume bins; the block's one price when flat) that later
// bars have not traded through yet. Every bar first removes each listed price within its
// [low, high]; a completed block then appends its point of control. From the first completed
// block on, the value is the listed price nearest the close (the earlier-listed on ties), or the
// close itself when none is left. The list has no size limit.
#include <cmath>
#include <vector>

#include "core/profile_bins.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class NakedPoc final : public BarSeries<NakedPoc> {
 public:
  // Room for the usual number of open levels, so that steady running does not allocate; the
  // list still grows past it when prices never come back.
  NakedPoc(std::size_t period, std::size_t bins) : block_(period), bins_(bins) {
    naked_.reserve(512);
  }

  std::optional<double> step(const Candle& bar) {
    std::size_t kept = 0;
    for (double p : naked_) {
      if (!(bar.low <= p && p <= bar.high)) naked_[kept++] = p;
    }
    naked_.resize(kept);

    block_.push(bar);
    if (block_.full()) {
      const ProfileRange r = profile_range(block_, bins_.size());
      double poc = r.lo;
      if (!r.flat) {
        bin_volume(block_, r, bins_);
        poc = r.lo + (static_cast<double>(first_max(bins_)) + 0.5) * r.width;
      }
      naked_.push_back(poc);
      block_.clear();
      started_ = true;
    }
    if (!started_) return std::nullopt;
    if (naked_.empty()) return bar.close;
    double best = naked_[0];
    for (std::size_t i = 1; i < naked_.size(); ++i) {
      if (std::fabs(naked_[i] - bar.close) < std::fabs(best - bar.close)) best = naked_[i];
    }
    return best;
  }
  std::size_t warmup() const override { return block_.capacity(); }

 private:
  Window<Candle> block_;
  std::vector<double> bins_;
  std::vector<double> naked_;
  bool started_ = false;
};

}  // namespace

// period and bins size buffers: above MAX_PERIOD they are rejected with the common message.
Built make_naked_poc(Count period, Count bins) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(bins));
  return make<NakedPoc>(period, bins);
}

}  // namespace quorva::indicators

// ThreeLineBreak: the direction of a line-break chart built from closes (+1 after a white line,
// -1 after a black line, 0 before the first line). The first close is the base. A close beyond
// the last line's top (bottom) extends the trend with a new line; a close beyond the opposite
// extreme of the last `lines` lines reverses it.
#include <algorithm>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

struct Line {
  double bottom;
  double top;
};

class ThreeLineBreak final : public BarSeries<ThreeLineBreak> {
 public:
  explicit ThreeLineBreak(std::size_t lines) : lines_(lines) {}

  std::optional<double> step(const Candle& bar) {
    const double c = bar.close;
    if (!seeded_) {
      seeded_ = true;
      base_ = c;
      return std::nullopt;
    }
    if (lines_.empty()) {
      if (c > base_) {
        add({base_, c}, 1);
      } else if (c < base_) {
        add({c, base_}, -1);
      }
      return static_cast<double>(dir_);
    }
    const Line last = lines_.newest();
    if (dir_ > 0) {
      if (c > last.top) {
        add({last.top, c}, 1);
      } else if (c < lowest()) {
        add({c, last.bottom}, -1);
      }
    } else if (c < last.bottom) {
      add({c, last.bottom}, -1);
    } else if (c > highest()) {
      add({last.top, c}, 1);
    }
    return static_cast<double>(dir_);
  }

  std::size_t warmup() const override { return 2; }

 private:
  void add(Line l, int dir) {
    lines_.push(l);
    dir_ = dir;
  }
  double lowest() const {
    double m = lines_.oldest().bottom;
    lines_.for_each([&](const Line& l) { m = std::min(m, l.bottom); });
    return m;
  }
  double highest() const {
    double m = lines_.oldest().top;
    lines_.for_each([&](const Line& l) { m = std::max(m, l.top); });
    return m;
  }

  Window<Line> lines_;
  bool seeded_ = false;
  double base_ = 0.0;
  int dir_ = 0;
};

}  // namespace

Built make_three_line_break(Count lines) {
  QUORVA_CHECK(check_period(lines));
  return make<ThreeLineBreak>(lines);
}

}  // namespace quorva::indicators

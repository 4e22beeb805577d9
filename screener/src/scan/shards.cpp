// The sharded columnar scan: survey, plan, replay and merge (see quorva/screener/shards.hpp), and
// the byte form that carries each stage's output between processes.
#include "quorva/screener/shards.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "feeds/check.hpp"
#include "quorva/indicators/registry.hpp"
#include "quorva/indicators/text.hpp"
#include "quorva/indicators/validate.hpp"
#include "quorva/screener/version.hpp"
#include "scan/breadth_state.hpp"
#include "scan/evaluate.hpp"
#include "scan/plan.hpp"
#include "scan/symbol_state.hpp"

// Fields are copied in host order; every supported platform is little-endian.
static_assert(std::endian::native == std::endian::little);

namespace quorva::screener {

using indicators::StepContext;

namespace {

// ---- the byte form ----

enum class PieceKind : std::uint8_t { Survey = 1, Plan = 2, States = 3 };

// The first four bytes of every piece; read_header reports anything else as not shard bytes.
constexpr char kMagic[4] = {'Q', 'S', 'S', 'H'};

// Names a piece kind for error messages; a value outside the enumerators falls through to
// "unknown".
const char* piece_name(PieceKind k) {
  switch (k) {
    case PieceKind::Survey:
      return "survey";
    case PieceKind::Plan:
      return "plan";
    case PieceKind::States:
      return "states";
  }
  return "unknown";
}

// Every byte-form failure is a parse error, prefixed so it reads as a problem with shard data.
ScreenerError bytes_error(std::string message) {
  return ScreenerError::parse("shard data: " + std::move(message));
}

ScreenerError corrupt() { return bytes_error("truncated or corrupt"); }

// Appends fixed-size values in host byte order to one growing string, which the caller takes from
// `out`. Text is preceded by a 64-bit length, so an empty string still takes 8 bytes.
class Writer {
 public:
  template <class T>
  void put(T v) {
    static_assert(std::is_trivially_copyable_v<T>);
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.append(b, sizeof(T));
  }
  void flag(bool b) { put<std::uint8_t>(b ? 1 : 0); }
  void text(std::string_view s) {
    put<std::uint64_t>(s.size());
    out.append(s);
  }
  std::string out;
};

// Walks a borrowed view from the front. Each read first checks the bytes that remain and returns
// false when they are too few, so callers chain reads with && and turn any false into a
// corrupt-data error. pos_ never passes the view's size, so the subtractions cannot wrap.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  template <class T>
  [[nodiscard]] bool get(T& v) {
    if (in_.size() - pos_ < sizeof(T)) return false;
    std::memcpy(&v, in_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  [[nodiscard]] bool flag(bool& b) {
    std::uint8_t v = 0;
    // Only 0 and 1 are accepted; any other byte counts as corruption rather than true.
    if (!get(v) || v > 1) return false;
    b = v == 1;
    return true;
  }
  [[nodiscard]] bool text(std::string& s) {
    std::uint64_t n = 0;
    // The length is checked against the remaining bytes before anything is copied, so a huge
    // prefix fails instead of allocating.
    if (!get(n) || in_.size() - pos_ < n) return false;
    s.assign(in_.substr(pos_, n));
    pos_ += n;
    return true;
  }
  // `n` records of `size` bytes each, left in place.
  [[nodiscard]] bool block(std::uint64_t n, std::size_t size, const char*& at) {
    // Dividing the remaining bytes by size, rather than multiplying n by size, keeps a huge n from
    // overflowing. For example, 100 bytes left with size 25 allows n up to 4. `at` points into the
    // input, so the input must outlive it.
    if (n > (in_.size() - pos_) / size) return false;
    at = in_.data() + pos_;
    pos_ += n * size;
    return true;
  }
  // Callers check this after the last field, so trailing bytes count as corruption.
  bool done() const { return pos_ == in_.size(); }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
};

// What the states depend on: evaluators, slots, history depth, reference symbol and breadth
// settings. FNV-1a over their text.
std::uint64_t fingerprint(const Plan& plan) {
  // Fields are joined with separators, so changing any of them changes the text. Plans that
  // produce the same text accept each other's bytes.
  std::string t;
  t += std::to_string(plan.slots) + ";" + std::to_string(plan.capacity) + ";";
  for (const EvaluatorDef& d : plan.evaluators) {
    t += d.key + "=" + std::to_string(d.slot);
    for (const auto& [suffix, slot] : d.fields) t += "," + suffix + "=" + std::to_string(slot);
    t += ";";
  }
  t += (plan.reference ? "ref " + *plan.reference : std::string("noref")) + ";";
  const BreadthParams& b = plan.breadth;
  // pnf_box is written by its bit pattern, so even the smallest change to the double changes the
  // text.
  t += std::to_string(b.period) + "," + std::to_string(b.ma_period) + "," +
       std::to_string(std::bit_cast<std::uint64_t>(b.pnf_box)) + "," +
       std::to_string(b.pnf_reversal) + (plan.needs_sections ? ";sections" : ";");
  std::uint64_t h = 1469598103934665603ull;
  for (const char ch : t) {
    // The cast keeps chars with the high bit set from sign-extending before the XOR.
    h ^= static_cast<unsigned char>(ch);
    h *= 1099511628211ull;
  }
  return h;
}

// Every piece starts with the magic, the shard form, the version text, the piece kind and the
// plan's fingerprint, in that order; read_header reads them back in the same order.
void header(Writer& w, const Plan& plan, PieceKind kind) {
  w.out.append(kMagic, sizeof kMagic);
  w.put<std::uint32_t>(kShardForm);
  w.text(kVersion);
  w.put<std::uint8_t>(static_cast<std::uint8_t>(kind));
  w.put<std::uint64_t>(fingerprint(plan));
}

// Checks run from the general to the specific, so the error names the first mismatch found:
// foreign bytes, then another form or version, then another stage's piece, then bytes made under a
// different plan.
Status<ScreenerError> read_header(Reader& r, const Plan& plan, PieceKind want) {
  char magic[4];
  for (char& c : magic) {
    if (!r.get(c)) return Err{bytes_error("not shard bytes")};
  }
  if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) return Err{bytes_error("not shard bytes")};
  std::uint32_t form = 0;
  std::string version;
  if (!r.get(form) || !r.text(version)) return Err{corrupt()};
  if (form != kShardForm || version != kVersion) {
    return Err{bytes_error(
        fill("made by quorva_screener {} (form {}), this is quorva_screener {} (form {}); run "
             "every stage with one version",
             {version, std::to_string(form), kVersion, std::to_string(kShardForm)}))};
  }
  std::uint8_t kind = 0;
  std::uint64_t print = 0;
  if (!r.get(kind) || !r.get(print)) return Err{corrupt()};
  if (kind != static_cast<std::uint8_t>(want)) {
    // Kinds 1 to 3 are the PieceKind values; any other byte is named unknown rather than cast into
    // the enum.
    const bool known = kind >= 1 && kind <= 3;
    return Err{bytes_error(
        fill("expected {} bytes, got {} bytes",
             {piece_name(want), known ? piece_name(static_cast<PieceKind>(kind)) : "unknown"}))};
  }
  if (print != fingerprint(plan)) return Err{bytes_error("made for another specification")};
  return Ok{};
}

// Carries an error between processes field by field; get_error reads the fields back in this same
// order.
void put_error(Writer& w, const ScreenerError& e) {
  w.put<std::uint8_t>(static_cast<std::uint8_t>(e.kind));
  w.text(e.message);
  w.text(e.symbol);
  w.text(e.feed);
  w.put<std::uint64_t>(e.feed_length);
  w.put<std::uint64_t>(e.candles);
}

[[nodiscard]] bool get_error(Reader& r, ScreenerError& e) {
  std::uint8_t kind = 0;
  // A kind byte above MissingFeed's value is rejected before the cast, so the enum never holds an
  // unlisted value.
  if (!r.get(kind) || kind > static_cast<std::uint8_t>(ScreenerError::Kind::MissingFeed)) {
    return false;
  }
  e.kind = static_cast<ScreenerError::Kind>(kind);
  return r.text(e.message) && r.text(e.symbol) && r.text(e.feed) && r.get(e.feed_length) &&
         r.get(e.candles);
}

}  // namespace

// The final state as a decision reads it: bar count, warmup and the records held (candle and
// slot values, newest first). Evaluators are not carried: a restored state is never stepped.
class StateCodec {
 public:
  // Record k = 0 is the latest bar. Each record is the time, the five candle doubles, then one
  // value per slot, which gives the fixed size that read() expects.
  static void write(Writer& w, const SymbolState& s) {
    w.put<std::uint64_t>(s.bars_);
    w.put<std::uint64_t>(s.warmup_);
    w.put<std::uint64_t>(s.len_);
    for (std::size_t k = 0; k < s.len_; ++k) {
      const Candle& c = s.candle(k);
      w.put(c.time);
      w.put(c.open);
      w.put(c.high);
      w.put(c.low);
      w.put(c.close);
      w.put(c.volume);
      for (std::size_t slot = 0; slot < s.slots_; ++slot) w.put(s.value(k, static_cast<int>(slot)));
    }
  }

  // Slots and capacity come from the plan rather than the bytes. A record count above capacity, or
  // above the bar count, is treated as corrupt.
  [[nodiscard]] static std::optional<SymbolState> read(Reader& r, const Plan& plan) {
    SymbolState s;
    std::uint64_t bars = 0, warmup = 0, len = 0;
    if (!r.get(bars) || !r.get(warmup) || !r.get(len)) return std::nullopt;
    if (len > plan.capacity || len > bars) return std::nullopt;
    // The time plus open, high, low, close and volume take 8 bytes each, then each slot takes 8.
    // For example, 3 slots give 48 + 24 = 72 bytes.
    const std::size_t record = 6 * 8 + plan.slots * 8;
    const char* at = nullptr;
    if (!r.block(len, record, at)) return std::nullopt;
    s.slots_ = plan.slots;
    s.capacity_ = plan.capacity;
    s.bars_ = static_cast<std::size_t>(bars);
    s.warmup_ = static_cast<std::size_t>(warmup);
    s.len_ = static_cast<std::size_t>(len);
    // The ring is sized to exactly the records held, at least one, because a restored state is
    // never stepped and so never grows.
    s.ring_ = std::max<std::size_t>(s.len_, 1);
    s.head_ = s.len_ == 0 ? s.ring_ - 1 : s.len_ - 1;
    s.candles_.resize(s.ring_);
    s.values_.assign(s.ring_ * s.slots_, std::numeric_limits<double>::quiet_NaN());
    for (std::size_t k = 0; k < s.len_; ++k) {
      const char* p = at + k * record;
      // Record k goes to position head_ - k, so the oldest lands at 0 and the newest at len-1, the
      // same layout grow() leaves. For example, with len 3, record 0 goes to position 2 and record
      // 2 to position 0.
      Candle& c = s.candles_[s.head_ - k];
      double* fields[] = {&c.open, &c.high, &c.low, &c.close, &c.volume};
      std::memcpy(&c.time, p, 8);
      for (int f = 0; f < 5; ++f) std::memcpy(fields[f], p + 8 * (f + 1), 8);
      std::memcpy(s.values_.data() + (s.head_ - k) * s.slots_, p + 48, s.slots_ * 8);
    }
    return s;
  }
};

namespace {

// ---- the survey ----

// The stage in which the in-process scan meets a failure; the first failure it reports is the
// smallest by (stage, time, symbol).
enum Stage : std::uint8_t {
  // Failure::key compares this value first, so the enumerators' order decides which failure across
  // shards is reported.
  kWholeTable,    // the shard's table has no usable symbol column
  kSpec,          // the specification fails validation
  kSeries,        // a series fails its column or side checks (symbol order)
  kFeeds,         // an indicator's feed is not supplied (symbol order)
  kBuild,         // the evaluators cannot be built
  kBreadthMake,   // the breadth settings cannot be built
  kBreadthFirst,  // a first bar gives no point-and-figure box (timeline, then symbol order)
};

// One survey's first failure. key() orders failures by stage, then bar time, then symbol. time
// stays 0 for every stage except kBreadthFirst.
struct Failure {
  std::uint8_t stage = 0;
  std::int64_t time = 0;
  std::string symbol;
  ScreenerError error;

  auto key() const { return std::tie(stage, time, symbol); }
};

// One accepted symbol as its survey reported it. members and reference point into the survey bytes
// passed to read_survey, so a Fact is valid only while those bytes are.
struct Fact {
  std::string symbol;
  std::uint64_t bars = 0;
  std::uint64_t effective = 0;  // bars stepped on the timeline: the strictly ascending prefix
  std::int64_t last = 0;        // time of the last bar, when there is one
  // Aligned scans: the members (time, change, volume, flags) and, for the reference symbol, the
  // (time, close) pairs, left in the survey bytes.
  const char* members = nullptr;
  std::uint64_t reference_count = 0;
  const char* reference = nullptr;
};

// Change and volume as doubles plus one flags byte. A survey member puts its 8-byte time in front,
// and a reference pair is a time followed by a close.
constexpr std::size_t kFieldsSize = 8 + 8 + 1;
constexpr std::size_t kMemberSize = 8 + kFieldsSize;
constexpr std::size_t kPairSize = 16;

// Columnar series never carry cross-sections, so a scan whose indicators read them is aligned.
bool aligned_scan(const Plan& plan) { return plan.reference.has_value() || plan.needs_sections; }

StepContext context(const ColumnSeries& c, std::size_t i) {
  return step_context(c.candle(i), c.reference, c.sides, i);
}

// The plan delivers the reference through the plan bytes and, on aligned scans, the computed
// cross-sections. Either one therefore counts as supplied even when the series lacks it.
Status<ScreenerError> check_feeds(const Plan& plan, const ColumnSeries& c, bool aligned) {
  FeedPresence supplied;
  supplied.reference = c.reference.has_value() || plan.reference.has_value();
  supplied.derivs = c.sides.derivs.has_value();
  supplied.books = c.sides.books.has_value();
  supplied.trades = c.sides.trades.has_value();
  supplied.sections = c.sides.sections.has_value() || aligned;
  return check_requirements(plan, supplied);
}

// Length of the strictly ascending prefix of times. For example, times 1, 2, 2, 3 give 2, and the
// bars after the first repeat are never stepped on the timeline. An empty series gives 0.
std::size_t effective_bars(const ColumnSeries& c) {
  if (c.size() == 0) return 0;
  std::size_t n = 1;
  while (n < c.size() && c.time[n] > c.time[n - 1]) ++n;
  return n;
}

// The entries whose symbol is a plan member, kept in input order; the pointers refer into
// `entries`.
std::vector<const ColumnEntry*> universe_entries(const Plan& plan,
                                                 std::span<const ColumnEntry> entries) {
  std::vector<const ColumnEntry*> out;
  for (const ColumnEntry& e : entries) {
    if (plan.members.count(e.symbol)) out.push_back(&e);
  }
  return out;
}

// Only the set flag, the failure's key fields and its error are written; read_survey then expects
// the input to end.
std::string failed_survey(const Plan& plan, const Failure& f) {
  Writer w;
  header(w, plan, PieceKind::Survey);
  w.flag(true);
  w.put(f.stage);
  w.put(f.time);
  w.text(f.symbol);
  put_error(w, f.error);
  return std::move(w.out);
}

// A member's fields: change, volume and its four flags (17 bytes); a survey's members are
// preceded by their bar's time.
void put_fields(Writer& w, const CrossSectionMember& m) {
  w.put(m.change);
  w.put(m.volume);
  const unsigned flags = (m.new_high ? 1u : 0u) | (m.new_low ? 2u : 0u) |
                         (m.above_average ? 4u : 0u) | (m.pnf_bullish ? 8u : 0u);
  w.put(static_cast<std::uint8_t>(flags));
}

// Reverses put_fields over the 17 bytes at p, mapping each flag bit back to its bool.
CrossSectionMember get_fields(const char* p) {
  CrossSectionMember m;
  std::memcpy(&m.change, p, 8);
  std::memcpy(&m.volume, p + 8, 8);
  const auto flags = static_cast<std::uint8_t>(p[16]);
  m.new_high = flags & 1;
  m.new_low = flags & 2;
  m.above_average = flags & 4;
  m.pnf_bullish = flags & 8;
  return m;
}

// ---- reading surveys ----

struct SurveyView {
  std::optional<Failure> failure;
  std::vector<Fact> facts;
  std::vector<SymbolState> states;  // independent scans: one per fact
};

// Reads the header, the failure flag and the fact table, then the part the scan kind needs, in
// survey_shard's write order. Independent scans have one state per fact. Aligned scans have the
// members (when sections are needed) followed by every fact's reference pairs.
Result<SurveyView, ScreenerError> read_survey(const Plan& plan, std::string_view bytes) {
  Reader r(bytes);
  if (auto st = read_header(r, plan, PieceKind::Survey); !st) return Err{std::move(st.error())};
  SurveyView v;
  bool failed = false;
  if (!r.flag(failed)) return Err{corrupt()};
  if (failed) {
    Failure& f = v.failure.emplace();
    if (!r.get(f.stage) || !r.get(f.time) || !r.text(f.symbol) || !get_error(r, f.error)) {
      return Err{corrupt()};
    }
    if (!r.done()) return Err{corrupt()};
    return v;
  }
  std::uint64_t n = 0;
  // Each fact takes many bytes, so a count above the input size is corrupt; this bound also keeps
  // the resize limited.
  if (!r.get(n) || n > bytes.size()) return Err{corrupt()};
  v.facts.resize(static_cast<std::size_t>(n));
  for (Fact& f : v.facts) {
    if (!r.text(f.symbol) || !r.get(f.bars) || !r.get(f.effective) || !r.get(f.last) ||
        f.effective > f.bars) {
      return Err{corrupt()};
    }
  }
  if (!aligned_scan(plan)) {
    for (std::size_t i = 0; i < v.facts.size(); ++i) {
      auto s = StateCodec::read(r, plan);
      if (!s) return Err{corrupt()};
      v.states.push_back(std::move(*s));
    }
  } else {
    if (plan.needs_sections) {
      for (Fact& f : v.facts) {
        // Each fact's member block holds one record for each of its effective bars.
        if (!r.block(f.effective, kMemberSize, f.members)) return Err{corrupt()};
      }
    }
    for (Fact& f : v.facts) {
      if (!r.get(f.reference_count) || !r.block(f.reference_count, kPairSize, f.reference)) {
        return Err{corrupt()};
      }
    }
  }
  if (!r.done()) return Err{corrupt()};
  return v;
}

// Every survey read; the scan's first failure, then a symbol found in two shards, end it.
Result<std::vector<SurveyView>, ScreenerError> read_surveys(
    const Plan& plan, std::span<const std::string_view> surveys) {
  // Every piece is parsed before any failure is looked at, so a corrupt or mismatched piece is
  // reported first.
  std::vector<SurveyView> views;
  views.reserve(surveys.size());
  for (std::string_view bytes : surveys) {
    auto v = read_survey(plan, bytes);
    if (!v) return Err{std::move(v.error())};
    views.push_back(std::move(v.value()));
  }
  const Failure* first = nullptr;
  for (const SurveyView& v : views) {
    // The smallest key wins whatever the order of the shards.
    if (v.failure && (!first || v.failure->key() < first->key())) first = &*v.failure;
  }
  if (first) return Err{first->error};
  // Views into the facts' symbols; after sorting, a duplicate sits next to its twin.
  std::vector<std::string_view> symbols;
  for (const SurveyView& v : views) {
    for (const Fact& f : v.facts) symbols.push_back(f.symbol);
  }
  std::sort(symbols.begin(), symbols.end());
  const auto twice = std::adjacent_find(symbols.begin(), symbols.end());
  if (twice != symbols.end()) {
    return Err{ScreenerError::parse(
        fill("sharded scan: symbol {} is in more than one shard; partition the data by symbol",
             {*twice}))};
  }
  return views;
}

}  // namespace

// Checks run in Stage order and return a failed survey at the first one that fails. Only when all
// pass does it write the fact table and then the stage output for this scan kind.
std::string survey_shard(const ScreenerEngine& engine, std::span<const ColumnEntry> entries,
                         const std::optional<ScreenerError>& whole) {
  const Plan& plan = engine.plan();
  if (whole) return failed_survey(plan, {kWholeTable, 0, {}, *whole});
  if (auto st = validate(engine.spec()); !st) {
    return failed_survey(plan, {kSpec, 0, {}, ScreenerError::bad_spec(st.error())});
  }
  const std::vector<const ColumnEntry*> accepted = universe_entries(plan, entries);
  for (const ColumnEntry* e : accepted) {
    if (auto st = check_entry(*e); !st) {
      return failed_survey(plan, {kSeries, 0, e->symbol, st.error()});
    }
    const ColumnSeries& c = e->series;
    std::optional<std::size_t> reference;
    if (c.reference) reference = c.reference->size();
    if (auto st = check_sides(e->symbol, c.sides, c.size(), reference); !st) {
      return failed_survey(plan, {kSeries, 0, e->symbol, st.error()});
    }
  }
  const bool aligned = aligned_scan(plan);
  for (const ColumnEntry* e : accepted) {
    if (auto st = check_feeds(plan, e->series, aligned); !st) {
      return failed_survey(plan, {kFeeds, 0, e->symbol, st.error()});
    }
  }
  if (!accepted.empty()) {
    auto built = SymbolState::build(plan);
    // One build tells whether the evaluators can be built at all; a failure is attributed to the
    // first accepted symbol.
    if (!built) return failed_survey(plan, {kBuild, 0, accepted[0]->symbol, built.error()});
    if (aligned) {
      auto b = BreadthState::make(plan.breadth);
      if (!b) return failed_survey(plan, {kBreadthMake, 0, accepted[0]->symbol, b.error()});
    }
  }

  Writer w;
  header(w, plan, PieceKind::Survey);
  w.flag(false);
  // The fact table: symbol, bar count, effective bar count and the last bar's time, which is 0 for
  // an empty series.
  w.put<std::uint64_t>(accepted.size());
  for (const ColumnEntry* e : accepted) {
    const ColumnSeries& c = e->series;
    w.text(e->symbol);
    w.put<std::uint64_t>(c.size());
    w.put<std::uint64_t>(effective_bars(c));
    w.put<std::int64_t>(c.size() ? c.time[c.size() - 1] : 0);
  }

  // Independent scans need no plan. Each symbol is stepped here over all its bars, and its final
  // state is written in fact-table order.
  if (!aligned) {
    for (const ColumnEntry* e : accepted) {
      const ColumnSeries& c = e->series;
      auto built = SymbolState::build(plan, c.size());
      // The build above succeeded with the same plan, and the hint only sizes the ring, so the
      // value is taken unchecked.
      SymbolState& s = built.value();
      for (std::size_t bar = 0; bar < c.size(); ++bar) s.step(context(c, bar));
      StateCodec::write(w, s);
    }
    return std::move(w.out);
  }

  // Each symbol's members of the market cross-section, from its own bars alone.
  std::optional<Failure> first;
  Writer members;
  for (const ColumnEntry* e : accepted) {
    const ColumnSeries& c = e->series;
    // Each symbol gets a fresh breadth state, so its members come from its own bars alone; make
    // already succeeded above with the same settings.
    BreadthState breadth = BreadthState::make(plan.breadth).value();
    // Only a first bar can fail; without section indicators the members are not needed.
    const std::size_t n = plan.needs_sections ? effective_bars(c) : std::min<std::size_t>(c.size(), 1);
    for (std::size_t bar = 0; bar < n; ++bar) {
      auto m = breadth.advance(c.candle(bar));
      if (!m) {
        Failure f{kBreadthFirst, c.time[bar], e->symbol, std::move(m.error())};
        if (!first || f.key() < first->key()) first = std::move(f);
        break;
      }
      if (plan.needs_sections) {
        // Members go to a separate buffer so they can follow the whole fact table: accepted order,
        // each symbol's effective count of records.
        members.put(c.time[bar]);
        put_fields(members, m.value());
      }
    }
  }
  if (first) return failed_survey(plan, *first);
  w.out += members.out;
  for (const ColumnEntry* e : accepted) {
    const ColumnSeries& c = e->series;
    // Only the reference symbol writes (time, close) pairs over its effective bars; every other
    // fact writes a zero count.
    if (plan.reference && e->symbol == *plan.reference) {
      const std::size_t n = effective_bars(c);
      w.put<std::uint64_t>(n);
      for (std::size_t bar = 0; bar < n; ++bar) {
        w.put(c.time[bar]);
        w.put(c.close[bar]);
      }
    } else {
      w.put<std::uint64_t>(0);
    }
  }
  return std::move(w.out);
}

// Returns no plan for independent scans, which are not replayed. Otherwise the plan carries the
// reference pairs and, when indicators read them, the market cross-sections built from every
// shard's members.
Result<std::optional<std::string>, ScreenerError> plan_shards(
    const ScreenerEngine& engine, std::span<const std::string_view> surveys) {
  const Plan& plan = engine.plan();
  auto read = read_surveys(plan, surveys);
  if (!read) return Err{std::move(read.error())};
  if (!aligned_scan(plan)) return std::optional<std::string>();
  std::vector<SurveyView>& views = read.value();

  std::vector<const Fact*> facts;
  for (const SurveyView& v : views) {
    for (const Fact& f : v.facts) facts.push_back(&f);
  }
  // After sorting by symbol, each fact's index is its rank, which later breaks ties between
  // members at the same time.
  std::sort(facts.begin(), facts.end(),
            [](const Fact* a, const Fact* b) { return a->symbol < b->symbol; });

  Writer w;
  header(w, plan, PieceKind::Plan);
  const Fact* reference = nullptr;
  // Only the reference symbol's fact has pairs, and symbols are unique across shards, so at most
  // one fact is chosen; its pairs are copied as raw bytes.
  for (const Fact* f : facts) {
    if (f->reference_count) reference = f;
  }
  w.put<std::uint64_t>(reference ? reference->reference_count : 0);
  if (reference) w.out.append(reference->reference, reference->reference_count * kPairSize);

  w.flag(plan.needs_sections);
  if (plan.needs_sections) {
    // The timeline: every member by (time, symbol); each time's cross-section in ascending
    // symbol order, kept only when it passes the cross-section checks.
    struct Entry {
      std::int64_t time;
      std::uint32_t symbol;
      const char* member;
    };
    std::vector<Entry> all;
    std::size_t total = 0;
    for (const Fact* f : facts) total += f->effective;
    all.reserve(total);
    for (std::uint32_t i = 0; i < facts.size(); ++i) {
      for (std::uint64_t k = 0; k < facts[i]->effective; ++k) {
        const char* p = facts[i]->members + k * kMemberSize;
        std::int64_t t = 0;
        std::memcpy(&t, p, 8);
        all.push_back({t, i, p});
      }
    }
    // Sorting by time, then by symbol rank, keeps each time's members together and in ascending
    // symbol order.
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
      return a.time != b.time ? a.time < b.time : a.symbol < b.symbol;
    });
    Writer sections;
    std::uint64_t kept = 0;
    CrossSection market;
    // Each pass collects the run [i, j) that shares one time. For example, times 5, 5, 7 give a
    // two-member section at 5 and a one-member section at 7.
    for (std::size_t i = 0; i < all.size();) {
      std::size_t j = i;
      market.members.clear();
      market.timestamp = all[i].time;
      for (; j < all.size() && all[j].time == all[i].time; ++j) {
        // The +8 skips the member's stored time.
        market.members.push_back(get_fields(all[j].member + 8));
      }
      // A false result means the section passed. Only passing sections are written, and the count
      // of kept sections goes in front of them.
      if (!indicators::validate_cross_section(market)) {
        ++kept;
        sections.put(market.timestamp);
        sections.put<std::uint64_t>(market.members.size());
        for (const CrossSectionMember& m : market.members) put_fields(sections, m);
      }
      i = j;
    }
    w.put<std::uint64_t>(kept);
    w.out += sections.out;
  }
  return std::optional<std::string>(std::move(w.out));
}

// Reads and checks the whole plan first. It then steps each accepted entry over its effective
// bars, joining in the plan's reference closes and sections by time, and writes each symbol's name
// followed by its final state.
Result<std::string, ScreenerError> replay_shard(const ScreenerEngine& engine,
                                                std::span<const ColumnEntry> entries,
                                                std::string_view plan_bytes) {
  const Plan& plan = engine.plan();
  Reader r(plan_bytes);
  if (auto st = read_header(r, plan, PieceKind::Plan); !st) return Err{std::move(st.error())};
  std::uint64_t pairs = 0;
  const char* pair_at = nullptr;
  // The pairs come from the reference symbol's effective bars, so their times ascend, which the
  // cursor walk below needs.
  if (!r.get(pairs) || !r.block(pairs, kPairSize, pair_at)) return Err{corrupt()};
  std::vector<std::int64_t> reference_times(pairs);
  std::vector<double> reference_closes(pairs);
  for (std::uint64_t k = 0; k < pairs; ++k) {
    std::memcpy(&reference_times[k], pair_at + k * kPairSize, 8);
    std::memcpy(&reference_closes[k], pair_at + k * kPairSize + 8, 8);
  }
  bool has_sections = false;
  std::vector<std::int64_t> section_times;
  std::vector<CrossSection> sections;
  if (!r.flag(has_sections)) return Err{corrupt()};
  if (has_sections) {
    std::uint64_t n = 0;
    // Bounded by the input size, as in read_survey, before reserving.
    if (!r.get(n) || n > plan_bytes.size()) return Err{corrupt()};
    section_times.reserve(n);
    sections.reserve(n);
    for (std::uint64_t k = 0; k < n; ++k) {
      CrossSection& s = sections.emplace_back();
      std::uint64_t count = 0;
      const char* at = nullptr;
      if (!r.get(s.timestamp) || !r.get(count) || !r.block(count, kFieldsSize, at)) {
        return Err{corrupt()};
      }
      s.members.reserve(count);
      for (std::uint64_t m = 0; m < count; ++m) s.members.push_back(get_fields(at + m * kFieldsSize));
      // The driver keeps only sections that pass the checks; anything else was altered on the way.
      if (indicators::validate_cross_section(s)) return Err{corrupt()};
      section_times.push_back(s.timestamp);
    }
  }
  if (!r.done()) return Err{corrupt()};

  const std::vector<const ColumnEntry*> accepted = universe_entries(plan, entries);
  Writer w;
  header(w, plan, PieceKind::States);
  w.put<std::uint64_t>(accepted.size());
  for (const ColumnEntry* e : accepted) {
    // Replay runs on its own input, so the entries are checked again here, and any failure ends
    // the replay.
    if (auto st = check_entry(*e); !st) return Err{std::move(st.error())};
    const ColumnSeries& c = e->series;
    auto built = SymbolState::build(plan, c.size());
    if (!built) return Err{std::move(built.error())};
    SymbolState& s = built.value();
    // Each symbol reads the plan at its own times, which ascend: two cursors suffice.
    std::size_t ri = 0, si = 0;
    const std::size_t n = effective_bars(c);
    for (std::size_t bar = 0; bar < n; ++bar) {
      const std::int64_t t = c.time[bar];
      StepContext ctx = context(c, bar);
      // Data the series carries itself is kept. The plan fills only what the series lacks, and
      // only on an exact time match; a bar with no matching time is stepped without it.
      if (!c.reference) {
        while (ri < pairs && reference_times[ri] < t) ++ri;
        if (ri < pairs && reference_times[ri] == t) ctx.reference = reference_closes[ri];
      }
      if (!c.sides.sections) {
        while (si < sections.size() && section_times[si] < t) ++si;
        if (si < sections.size() && section_times[si] == t) ctx.section = &sections[si];
      }
      s.step(ctx);
    }
    w.text(e->symbol);
    StateCodec::write(w, s);
  }
  return std::move(w.out);
}

// Gathers each symbol's final state: from the surveys for independent scans, or from the states
// pieces for aligned ones, where `states` is the only input read. It then fills the result and has
// decide() choose matches over the states in symbol order.
Result<ScanResult, ScreenerError> merge_shards(const ScreenerEngine& engine,
                                               std::span<const std::string_view> surveys,
                                               std::span<const std::string_view> states) {
  const Plan& plan = engine.plan();
  auto read = read_surveys(plan, surveys);
  if (!read) return Err{std::move(read.error())};
  std::vector<SurveyView>& views = read.value();
  const bool aligned = aligned_scan(plan);

  // Keys and pointers refer into `views` and `replayed`, which both live until the function
  // returns.
  std::map<std::string_view, const Fact*> facts;
  std::map<std::string, SymbolState> replayed;
  std::vector<std::pair<const std::string*, const SymbolState*>> decided;
  for (const SurveyView& v : views) {
    for (std::size_t i = 0; i < v.facts.size(); ++i) {
      facts.emplace(v.facts[i].symbol, &v.facts[i]);
      if (!aligned) decided.emplace_back(&v.facts[i].symbol, &v.states[i]);
    }
  }
  if (aligned) {
    for (std::string_view bytes : states) {
      Reader r(bytes);
      if (auto st = read_header(r, plan, PieceKind::States); !st) {
        return Err{std::move(st.error())};
      }
      std::uint64_t n = 0;
      if (!r.get(n) || n > bytes.size()) return Err{corrupt()};
      for (std::uint64_t k = 0; k < n; ++k) {
        std::string symbol;
        if (!r.text(symbol)) return Err{corrupt()};
        auto s = StateCodec::read(r, plan);
        if (!s) return Err{corrupt()};
        // Each state must name a surveyed symbol and appear only once across all states pieces.
        if (!facts.count(symbol)) {
          return Err{ScreenerError::parse(
              fill("sharded scan: a state for symbol {} that no survey lists", {symbol}))};
        }
        if (!replayed.emplace(symbol, std::move(*s)).second) {
          return Err{ScreenerError::parse(
              fill("sharded scan: symbol {} is in more than one shard; partition the data by "
                   "symbol",
                   {symbol}))};
        }
      }
      if (!r.done()) return Err{corrupt()};
    }
    // Every surveyed symbol needs a replayed state.
    for (const auto& [symbol, fact] : facts) {
      auto it = replayed.find(fact->symbol);
      if (it == replayed.end()) {
        return Err{ScreenerError::parse(
            fill("sharded scan: no state for symbol {}; replay every shard under the plan",
                 {symbol}))};
      }
      decided.emplace_back(&fact->symbol, &it->second);
    }
  }
  std::sort(decided.begin(), decided.end(),
            [](const auto& a, const auto& b) { return *a.first < *b.first; });

  ScanResult result;
  // Counts every surveyed symbol, including those with no bars.
  result.scanned = facts.size();
  for (const std::string& u : plan.universe) {
    if (!facts.count(u)) result.missing.push_back(u);
  }
  if (aligned) {
    // A symbol whose last bar is earlier than the latest last bar of any symbol with bars is
    // stale. For example, last times 10, 12, 12 mark only the first as stale. Symbols with no bars
    // are never stale.
    std::optional<std::int64_t> latest;
    for (const auto& [symbol, f] : facts) {
      if (f->bars != 0 && (!latest || f->last > *latest)) latest = f->last;
    }
    for (const auto& [symbol, f] : facts) {
      if (f->bars != 0 && f->last < *latest) result.stale.push_back(f->symbol);
    }
  }
  std::vector<const std::string*> names;
  std::vector<const SymbolState*> views_of;
  for (const auto& [name, state] : decided) {
    names.push_back(name);
    views_of.push_back(state);
  }
  // Names and states are passed in matching positions, sorted by symbol.
  result.matches = decide(plan, names, views_of);
  result.timeframe = plan.timeframe;
  return result;
}

}  // namespace quorva::screener

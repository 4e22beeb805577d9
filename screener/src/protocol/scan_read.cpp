// The "data" of a scan command read member by member, a large one on several threads. The object
// is cut into runs of members at guessed member boundaries; each thread parses and converts the
// members of its run, one small document per member, and stops at the next run's first key. A
// guess is only a guess (the bytes `],"` also occur inside a series object): a run is kept when
// the thread before it, reading from the true start, stops exactly on its first key, since from
// there every thread reads what a serial reader would; a thread that passes the next run's first
// key without stopping on it reads on to the end itself. Any failure gives nothing, and the
// caller reads the whole text serially.
#include "protocol/scan_read.hpp"

#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "feeds/convert.hpp"
#include "json/cursor.hpp"
#include "quorva/screener/json.hpp"
#include "workers.hpp"

namespace quorva::screener {

namespace {

using json::Cursor;

// Bytes of "data" each thread gets at least, and how far past a cut a member boundary is looked
// for.
constexpr std::size_t kMinRun = std::size_t{16} << 10;
constexpr std::size_t kSearch = std::size_t{1} << 20;
// Nesting still allowed at a member of the top-level object, whose own bracket is the first.
constexpr int kMemberDepth = json::kMaxDepth - 1;
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

bool is_ws(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// Reads a key at the cursor (on its opening quote); a key with escapes is decoded into `buf`.
[[nodiscard]] bool read_key(Cursor& cur, std::string& buf, std::string_view& key) {
  cur.eat();
  Cursor probe = cur;
  if (!probe.skip_string()) return false;
  buf.resize(probe.pos() - cur.pos() + 1);
  char* arena = buf.data();
  return cur.string(arena, key);
}

// Keys of the records inside a series that hold an array or an object after another such
// member: `],"reference":[` inside a series looks like a new symbol.
constexpr std::string_view kInnerKeys[] = {"candles", "reference", "derivs",  "books", "trades",
                                           "sections", "bids",     "asks",    "members"};

// The first plausible member start at or after `from`: a quote after `,` after `]` or `}`
// (whitespace between allowed), closing a short plain key (not one of the inner keys) that a
// colon and `[` or `{` follow.
[[nodiscard]] std::size_t find_boundary(std::string_view text, std::size_t from) {
  const std::size_t n = text.size();
  const std::size_t last = from + kSearch < n ? from + kSearch : n;
  for (std::size_t q = from; q < last; ++q) {
    if (text[q] != '"') continue;
    std::size_t b = q;
    while (b > 0 && is_ws(text[b - 1])) --b;
    if (b == 0 || text[b - 1] != ',') continue;
    --b;
    while (b > 0 && is_ws(text[b - 1])) --b;
    if (b == 0 || (text[b - 1] != ']' && text[b - 1] != '}')) continue;
    std::size_t k = q + 1;
    while (k < n && k - q < 256 && text[k] != '"' && text[k] != '\\' &&
           static_cast<unsigned char>(text[k]) >= 0x20) {
      ++k;
    }
    if (k >= n || text[k] != '"') continue;
    const std::string_view key = text.substr(q + 1, k - q - 1);
    bool inner = false;
    for (std::string_view name : kInnerKeys) inner = inner || key == name;
    if (inner) continue;
    ++k;
    while (k < n && is_ws(text[k])) ++k;
    if (k >= n || text[k] != ':') continue;
    ++k;
    while (k < n && is_ws(text[k])) ++k;
    if (k < n && (text[k] == '[' || text[k] == '{')) return q;
  }
  return kNone;
}

// One run of members of "data".
struct Run {
  explicit Run(std::size_t first) : begin(first) {}
  std::size_t begin;         // its first key (the first run: just after the opening brace)
  std::size_t stop = kNone;  // the next run's first key
  bool ok = false;
  bool closed = false;  // it met the closing brace
  std::size_t end = 0;  // the key it stopped on, or one past the closing brace
  ScanData data;
};

void read_run(std::string_view text, Run& run, bool first) {
  json::Document doc;
  json::Builder builder(text, doc, true);
  Cursor cur(text, run.begin);
  std::string key_buf;  // short keys stay in its own storage
  int c = cur.skip_ws();
  if (first && c == '}') {
    cur.eat();
    run.closed = run.ok = true;
    run.end = cur.pos();
    return;
  }
  for (;;) {
    if (c != '"') return;
    if (cur.pos() >= run.stop) {
      if (cur.pos() == run.stop) {
        run.ok = true;
        run.end = cur.pos();
        return;
      }
      // The next run began inside a member: this one reads on to the closing brace.
      run.stop = kNone;
    }
    std::string_view key;
    if (!read_key(cur, key_buf, key)) return;
    if (cur.skip_ws() != ':') return;
    cur.eat();
    std::size_t pos = cur.pos();
    json::SyntaxError syntax{nullptr, 0};
    if (!builder.member(key, pos, kMemberDepth, syntax)) return;
    cur.set_pos(pos);
    ScanData one;
    if (!feeds::read_scan_data(doc.root(), one)) return;
    run.data.push_back(std::move(one.front()));
    c = cur.skip_ws();
    if (c == ',') {
      cur.eat();
      c = cur.skip_ws();
      continue;
    }
    if (c != '}') return;
    cur.eat();
    run.closed = run.ok = true;
    run.end = cur.pos();
    return;
  }
}

void read_run_safely(std::string_view text, Run& run, bool first) {
  try {
    read_run(text, run, first);
  } catch (...) {
    run.ok = false;
  }
}

// The "data" object whose opening brace is at `at`; `end` is set one past its closing brace.
[[nodiscard]] std::optional<ScanData> read_data(std::string_view text, std::size_t at,
                                                unsigned workers, std::size_t& end) {
  const std::size_t span = text.size() - at;
  const std::size_t most = span / kMinRun;
  unsigned count = static_cast<unsigned>(most < workers ? most : workers);
  if (count < 1) count = 1;
  std::vector<Run> runs;
  runs.reserve(count);
  runs.emplace_back(at + 1);
  for (unsigned k = 1; k < count; ++k) {
    const std::size_t cut = at + span / count * k;
    const std::size_t b = find_boundary(text, cut);
    if (b != kNone && b > runs.back().begin) runs.emplace_back(b);
  }
  for (std::size_t k = 0; k + 1 < runs.size(); ++k) runs[k].stop = runs[k + 1].begin;

  // Each run is read by exactly one worker; a worker that cannot be started leaves its runs to
  // the others.
  parallel_for(runs.size(), static_cast<unsigned>(runs.size()),
               [&](std::size_t k) { read_run_safely(text, runs[k], k == 0); });

  // Run 0 starts where a serial reader would; each run that stops on the next run's first key
  // hands on a true start; the first run that meets the closing brace has read the rest (runs
  // after it began past the object's end or were overtaken).
  std::size_t closing = kNone;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const Run& r = runs[k];
    if (!r.ok) return std::nullopt;
    if (r.closed) {
      closing = k;
      break;
    }
    if (k + 1 == runs.size() || r.end != runs[k + 1].begin) return std::nullopt;
  }
  if (closing == kNone) return std::nullopt;
  end = runs[closing].end;
  std::size_t total = 0;
  for (std::size_t k = 0; k <= closing; ++k) total += runs[k].data.size();
  ScanData out;
  out.reserve(total);
  for (std::size_t k = 0; k <= closing; ++k) {
    for (auto& entry : runs[k].data) out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace

std::optional<ScanData> read_scan_in_parallel(std::string_view text, unsigned workers) {
  // A text too large for a document's node indices gets the serial reader's refusal.
  if (workers < 1 || text.size() >= 0xFFFFFFF0u) return std::nullopt;
  Cursor cur(text);
  if (cur.skip_ws() != '{') return std::nullopt;
  cur.eat();
  // The other members are parsed (for their syntax only) with the serial parser, set up on the
  // first of them: a command that names anything but "scan" costs no allocation here.
  json::Document other;
  std::optional<json::Builder> builder;
  std::string key_buf;  // short keys stay in its own storage
  bool cmd = false;
  std::optional<ScanData> data;
  int c = cur.skip_ws();
  for (;;) {
    if (c != '"') return std::nullopt;
    std::string_view key;
    if (!read_key(cur, key_buf, key)) return std::nullopt;
    if (cur.skip_ws() != ':') return std::nullopt;
    cur.eat();
    if (key == "data") {
      // One object only: a repeated "data", or one of another type, is left to the serial reader.
      if (data || cur.skip_ws() != '{') return std::nullopt;
      std::size_t end = 0;
      data = read_data(text, cur.pos(), workers, end);
      if (!data) return std::nullopt;
      cur.set_pos(end);
    } else if (key == "cmd") {
      // Any other command (even one that a later "cmd" would replace) is read serially, before
      // a large "data" is parsed for nothing.
      std::string_view name;
      if (cur.skip_ws() != '"' || !read_key(cur, key_buf, name) || name != "scan") {
        return std::nullopt;
      }
      cmd = true;
    } else {
      // Before "cmd" only "data" is read: another command's large values (the "candles" of a
      // "feed_batch" with its keys sorted) are never parsed here for nothing.
      if (!cmd) return std::nullopt;
      if (!builder) builder.emplace(text, other, false);
      std::size_t pos = cur.pos();
      std::uint32_t index = 0;
      json::SyntaxError syntax{nullptr, 0};
      if (!builder->value(pos, kMemberDepth, index, syntax)) return std::nullopt;
      cur.set_pos(pos);
    }
    c = cur.skip_ws();
    if (c == ',') {
      cur.eat();
      c = cur.skip_ws();
      continue;
    }
    if (c != '}') return std::nullopt;
    cur.eat();
    break;
  }
  if (cur.skip_ws() >= 0 || !cmd || !data) return std::nullopt;
  return data;
}

}  // namespace quorva::screener

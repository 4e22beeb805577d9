// The JSON parser: one recursive descent bounded by the nesting limit (the 128th bracket fails
// before any deeper call is made, so hostile nesting cannot exhaust the stack), building a flat
// preorder node array. Objects keep a slice of a shared member table.
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "json/cursor.hpp"
#include "quorva/screener/json.hpp"

namespace quorva::screener::json {

// Nodes are appended in preorder, so a container's node is pushed before its children and patched
// once they are done. Strings are decoded into the arena pointer held here, which advances past
// each escaped string; Builder reads it back through arena().
class Parser {
 public:
  Parser(std::string_view text, std::size_t pos, Document& doc, char* arena, bool normalise)
      : cur_(text, pos), doc_(doc), arena_(arena), normalise_(normalise) {}

  [[nodiscard]] bool value(int depth);
  Cursor& cursor() { return cur_; }
  char* arena() const { return arena_; }

 private:
  std::uint32_t push(Type t) {
    Document::Node node;
    node.type = t;
    node.n = 0;
    node.u = 0;
    doc_.nodes_.push_back(node);
    return static_cast<std::uint32_t>(doc_.nodes_.size() - 1);
  }
  [[nodiscard]] bool array(int depth);
  [[nodiscard]] bool object(int depth);
  [[nodiscard]] bool number();
  void close_object(std::uint32_t idx, std::size_t base);

  Cursor cur_;
  Document& doc_;
  char* arena_;
  bool normalise_;
  // Holds the members of every object still open, innermost last. Each object reads only the
  // entries from its own base up, because nested objects truncate the stack back to their base
  // when they close.
  std::vector<Member> stack_;
};

bool Parser::value(int depth) {
  const int c = cur_.skip_ws();
  switch (c) {
    case -1:
      return cur_.fail(msg::kEofValue, cur_.ahead());
    case 'n':
      cur_.eat();
      if (!cur_.ident("ull")) return false;
      push(Type::Null);
      return true;
    case 't':
      cur_.eat();
      if (!cur_.ident("rue")) return false;
      push(Type::True);
      return true;
    case 'f':
      cur_.eat();
      if (!cur_.ident("alse")) return false;
      push(Type::False);
      return true;
    case '"': {
      cur_.eat();
      std::string_view s;
      // Keys and values without escapes point into the input text, so the document is usable only
      // while that text lives.
      if (!cur_.string(arena_, s)) return false;
      const std::uint32_t i = push(Type::String);
      doc_.nodes_[i].s = s.data();
      doc_.nodes_[i].n = static_cast<std::uint32_t>(s.size());
      return true;
    }
    case '[':
      return array(depth);
    case '{':
      return object(depth);
    default:
      if (c == '-' || (c >= '0' && c <= '9')) return number();
      return cur_.fail(msg::kExpectedValue, cur_.ahead());
  }
}

bool Parser::number() {
  Number num;
  if (!cur_.number(num)) return false;
  Document::Node node;
  node.type = num.type;
  node.n = 0;
  std::memcpy(&node.u, &num.u, sizeof node.u);  // the eight bytes, whichever member is set
  doc_.nodes_.push_back(node);
  return true;
}

bool Parser::array(int depth) {
  // The depth is passed by value and decremented once per bracket before any recursion. Sibling
  // containers therefore each start from their parent's count. From 128, at most 127 nested levels
  // are accepted.
  if (--depth == 0) return cur_.fail(msg::kRecursion, cur_.ahead());
  cur_.eat();
  const std::uint32_t idx = push(Type::Array);
  std::uint32_t count = 0;
  for (;;) {
    int c = cur_.skip_ws();
    if (c == ']') {
      cur_.eat();
      break;
    }
    // A comma is accepted only after at least one element. A leading comma, as in [,1], falls
    // through to the element read and fails there as an expected value.
    if (c == ',' && count > 0) {
      cur_.eat();
      c = cur_.skip_ws();
      if (c == ']') return cur_.fail(msg::kTrailingComma, cur_.ahead());
      if (c < 0) return cur_.fail(msg::kEofValue, cur_.ahead());
    } else if (c < 0) {
      return cur_.fail(msg::kEofList, cur_.ahead());
    } else if (count > 0) {
      return cur_.fail(msg::kListCommaOrEnd, cur_.ahead());
    }
    // Numbers, the common element, without the dispatch of a general value.
    if (!(c == '-' || (c >= '0' && c <= '9') ? number() : value(depth))) return false;
    ++count;
  }
  // The children occupy idx+1 up to end, so end lets a reader skip the whole subtree. Arrays use
  // no member slice.
  auto& node = doc_.nodes_[idx];
  node.n = count;
  node.c.end = static_cast<std::uint32_t>(doc_.nodes_.size());
  node.c.members = 0;
  return true;
}

bool Parser::object(int depth) {
  if (--depth == 0) return cur_.fail(msg::kRecursion, cur_.ahead());
  cur_.eat();
  const std::uint32_t idx = push(Type::Object);
  const std::size_t base = stack_.size();
  bool first = true;
  for (;;) {
    int c = cur_.skip_ws();
    if (c == '}') {
      cur_.eat();
      break;
    }
    if (c == ',' && !first) {
      cur_.eat();
      c = cur_.skip_ws();
      if (c == '}') return cur_.fail(msg::kTrailingComma, cur_.ahead());
      if (c < 0) return cur_.fail(msg::kEofValue, cur_.ahead());
    } else if (c < 0) {
      return cur_.fail(msg::kEofObject, cur_.ahead());
    } else if (!first) {
      return cur_.fail(msg::kObjectCommaOrEnd, cur_.ahead());
    }
    first = false;
    if (c != '"') return cur_.fail(msg::kKeyString, cur_.ahead());
    cur_.eat();
    std::string_view key;
    if (!cur_.string(arena_, key)) return false;
    c = cur_.skip_ws();
    if (c != ':') return cur_.fail(c < 0 ? msg::kEofObject : msg::kColon, cur_.ahead());
    cur_.eat();
    // This index is taken before parsing, because the value's own pushes make it the first node
    // added from here on.
    const auto vidx = static_cast<std::uint32_t>(doc_.nodes_.size());
    if (!value(depth)) return false;
    // The member is recorded only after its value has parsed, so any nested object has already
    // closed and popped its own entries.
    stack_.push_back({key.data(), static_cast<std::uint32_t>(key.size()), vidx});
  }
  close_object(idx, base);
  return true;
}

void Parser::close_object(std::uint32_t idx, std::size_t base) {
  auto first = stack_.begin() + static_cast<std::ptrdiff_t>(base);
  auto last = stack_.end();
  // The strict check fails on equal neighbours as well as on disorder. Objects that are already
  // sorted with unique keys therefore skip both the sort and the de-duplication.
  if (normalise_) {
    auto less = [](const Member& a, const Member& b) { return a.key_view() < b.key_view(); };
    bool strictly_sorted = true;
    for (auto it = first; it != last && it + 1 != last; ++it) {
      if (!less(*it, *(it + 1))) {
        strictly_sorted = false;
        break;
      }
    }
    if (!strictly_sorted) {
      // The insertion shifts only while the new key is strictly less, so equal keys keep their
      // input order, just as with stable_sort. The de-duplication below relies on that order.
      if (last - first <= 16) {
        // Small objects (records) sort in place without the merge buffer.
        for (auto it = first + 1; it < last; ++it) {
          const Member m = *it;
          auto j = it;
          for (; j > first && less(m, *(j - 1)); --j) *j = *(j - 1);
          *j = m;
        }
      } else {
        std::stable_sort(first, last, less);
      }
      // Keep the last of each run of equal keys: the later value wins.
      auto out = first;
      // For example, keys b, a, b with values 1, 2, 3 sort to a:2, b:1, b:3, and a:2, b:3 are
      // kept.
      for (auto it = first; it != last; ++it) {
        if (it + 1 != last && it->key_view() == (it + 1)->key_view()) continue;
        *out++ = *it;
      }
      last = out;
    }
  }
  auto& members = doc_.members_;
  const auto start = static_cast<std::uint32_t>(members.size());
  // Inner objects close first, so their slices come before this one in members_. The node records
  // where the slice starts and, in n, its length.
  members.insert(members.end(), first, last);
  auto& node = doc_.nodes_[idx];
  node.n = static_cast<std::uint32_t>(last - first);
  node.c.end = static_cast<std::uint32_t>(doc_.nodes_.size());
  node.c.members = start;
  stack_.resize(base);
}

namespace {
// Requests of 8 MiB or more are mapped directly and aligned to 2 MiB huge pages. mapped_length
// rounds up to that page size, so 9 MiB becomes 10 MiB.
constexpr std::size_t kLargeBlock = std::size_t{8} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
std::size_t mapped_length(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
}  // namespace

void* BlockStorage::allocate(std::size_t bytes) {
  if (bytes < kLargeBlock) return ::operator new(bytes);
  const std::size_t len = mapped_length(bytes);
  // One extra huge page is mapped so that an aligned range of len bytes always fits inside the
  // mapping.
  void* raw = mmap(nullptr, len + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  // Keep the 2 MiB-aligned part of the mapping only.
  const auto base = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (base + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > base) munmap(raw, aligned - base);
  // The tail is whatever lies past aligned + len: one huge page minus the head already removed.
  // When base is already aligned, the whole extra page goes.
  const std::uintptr_t tail = base + len + kHugePage - (aligned + len);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + len), tail);
  madvise(reinterpret_cast<void*>(aligned), len, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void BlockStorage::release(void* p, std::size_t bytes) noexcept {
  if (bytes < kLargeBlock) {
    ::operator delete(p);
    return;
  }
  // p must be the aligned start returned by allocate, and bytes the same request size, so that
  // mapped_length recomputes the length that was kept.
  munmap(p, mapped_length(bytes));
}

Document::Document() = default;
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Status<SyntaxError> Document::parse(std::string_view text, Document& out, bool normalise) {
  out.nodes_.clear();
  out.members_.clear();
  out.normalised_ = normalise;
  if (text.size() >= 0xFFFFFFF0u) return Err{SyntaxError{msg::kTooLarge, -1}};
  // Decoded strings are never longer than their escaped source, so one arena byte per input byte
  // is enough for every string.
  out.arena_.reset(new char[text.size() + 1]);
  // Reserved address space costs nothing until it is written; one node per three bytes covers
  // dense numeric arrays without regrowth.
  out.nodes_.reserve(text.size() / 3 + 4);
  Parser p(text, 0, out, out.arena_.get(), normalise);
  if (!p.value(kMaxDepth)) return Err{p.cursor().error()};
  if (p.cursor().skip_ws() >= 0) return Err{SyntaxError{msg::kTrailing, p.cursor().ahead()}};
  return Ok{};
}

Builder::Builder(std::string_view text, Document& doc, bool normalise)
    : text_(text), doc_(doc), normalise_(normalise) {
  // Each call writes straight into the document. The arena pointer carries over between value
  // calls, so strings decoded by earlier values stay intact.
  doc_.normalised_ = normalise;
  doc_.arena_.reset(new char[text.size() + 1]);
  arena_pos_ = doc_.arena_.get();
}

bool Builder::value(std::size_t& pos, int depth, std::uint32_t& index, SyntaxError& err) {
  Parser p(text_, pos, doc_, arena_pos_, normalise_);
  // index is the node where this value starts. On failure, neither pos nor the arena pointer
  // advances.
  index = static_cast<std::uint32_t>(doc_.nodes_.size());
  if (!p.value(depth)) {
    err = p.cursor().error();
    return false;
  }
  arena_pos_ = p.arena();
  pos = p.cursor().pos();
  return true;
}

bool Builder::member(std::string_view key, std::size_t& pos, int depth, SyntaxError& err) {
  // Each call rebuilds the document as a one-member object around the value at pos and reuses the
  // arena from its start, so Values from a previous call no longer hold. depth - 1 counts the
  // synthetic object as one level.
  doc_.nodes_.clear();
  doc_.members_.clear();
  arena_pos_ = doc_.arena_.get();
  Document::Node object;
  object.type = Type::Object;
  object.n = 1;
  object.u = 0;
  doc_.nodes_.push_back(object);
  std::uint32_t index = 0;
  if (!value(pos, depth - 1, index, err)) return false;
  // After the members of any object inside the value.
  const auto slot = static_cast<std::uint32_t>(doc_.members_.size());
  doc_.members_.push_back({key.data(), static_cast<std::uint32_t>(key.size()), index});
  auto& node = doc_.nodes_[0];
  node.c.end = static_cast<std::uint32_t>(doc_.nodes_.size());
  node.c.members = slot;
  return true;
}

// ---- values ----

std::optional<Value> Value::find(std::string_view key) const {
  // In a normalised document each object's members are sorted with unique keys, so a binary search
  // finds the key. Otherwise duplicates remain, and the loop keeps the last match, giving the same
  // later-wins result.
  const auto ms = members();
  if (doc_->normalised()) {
    auto it = std::lower_bound(ms.begin(), ms.end(), key, [](const Member& m, std::string_view k) {
      return m.key_view() < k;
    });
    if (it != ms.end() && it->key_view() == key) return Value(doc_, it->value);
    return std::nullopt;
  }
  std::optional<Value> found;
  for (const auto& m : ms) {
    if (m.key_view() == key) found = Value(doc_, m.value);
  }
  return found;
}

// ---- positions ----

std::string position_suffix(std::string_view text, std::int64_t at) {
  std::size_t line = 1;
  std::int64_t line_start = -1;  // index of the last line feed at or before `at`
  if (at >= 0) {
    const char* b = text.data();
    const char* e = b + at + 1;
    for (const char* q = b; (q = static_cast<const char*>(std::memchr(q, '\n', e - q))) != nullptr;
         ++q) {
      ++line;
      line_start = q - b;
      // A feed at `at` itself ends the search, since the next search would have zero length.
      if (q + 1 >= e) break;
    }
  }
  const std::int64_t column = at - line_start;
  return " at line " + std::to_string(line) + " column " + std::to_string(column);
}

std::string positioned(std::string_view message, std::string_view text, std::int64_t at) {
  std::string out(message);
  out += position_suffix(text, at);
  return out;
}

}  // namespace quorva::screener::json

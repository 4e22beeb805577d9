// The specification read straight from its text in one pass, left to right, so that the first
// problem met in the text is the one reported, with the byte it points at. The plain records
// (ScanSpec, RankSpec, BreadthSpec) are read field by field from the text; an expression or
// condition node is read whole into a text-order document and then converted.
#include <array>
#include <memory>
#include <vector>

#include "json/cursor.hpp"
#include "quorva/screener/spec_reader.hpp"
#include "spec/nodes.hpp"

namespace quorva::screener {

namespace {

using json::Cursor;
using json::Field;
namespace msg = json::msg;

// Picks the description from the parsed number's type, so 3, -3 and 3.5 are each named in their
// own form in type and range errors.
std::string describe_number(const json::Number& n) {
  switch (n.type) {
    case json::Type::UInt:
      return json::describe_unsigned(n.u);
    case json::Type::Int:
      return json::describe_signed(n.i);
    default:
      return json::describe_float(n.d);
  }
}

// A one-shot reader: cur_ walks the text, node values are built into doc_ through builder_, and
// keys_ is a buffer one byte longer than the text that is handed to the cursor as the arena for
// decoded strings and keys. msg_, at_ and pending_ hold the first failure.
class SpecText {
 public:
  // Members are initialised in declaration order, so doc_ exists before builder_ is bound to it,
  // and keys_ before arena_ takes its pointer.
  explicit SpecText(std::string_view text)
      : text_(text),
        cur_(text),
        builder_(text, doc_, false),
        keys_(new char[text.size() + 1]),
        arena_(keys_.get()) {}

  [[nodiscard]] bool run(ScanSpec& out) {
    if (!spec(out)) return false;
    // After the specification only whitespace may remain; skip_ws yields a negative value at the
    // end of the text.
    if (cur_.skip_ws() >= 0) return at(msg::kTrailing, cur_.ahead());
    return true;
  }

  // Joins the first failure's message with the byte offset it was given.
  std::string message() const { return json::positioned(msg_, text_, at_); }

 private:
  // ---- failures ----
  [[nodiscard]] bool syntax() {
    // Copies the cursor's recorded failure and drops any pending state, since a syntax error
    // already has its own byte.
    msg_ = cur_.error().message;
    at_ = cur_.error().at;
    pending_ = false;
    return false;
  }
  [[nodiscard]] bool syntax(const char* m, std::int64_t where) {
    return cur_.fail(m, where) || syntax();  // fail() records the failure and gives false
  }
  // A failure at an explicit offset, used for type, value and missing-field errors.
  [[nodiscard]] bool at(std::string m, std::int64_t where) {
    msg_ = std::move(m);
    at_ = where;
    pending_ = false;
    return false;
  }
  // A failure raised by a record itself (a missing, repeated or absent field) or by the
  // conversion of a node it holds: it takes its position once the record's closing bracket
  // has been looked for.
  void hold(std::string m) {
    // The message is kept, but its offset is set later by close_map_after_failure or
    // close_seq_after_failure.
    msg_ = std::move(m);
    pending_ = true;
  }
  [[nodiscard]] bool pending(std::string m) {
    hold(std::move(m));
    return false;
  }
  [[nodiscard]] bool close_map_after_failure() {
    // A pending failure points just past the record's '}' when that comes next, and otherwise at
    // the current place. For example, in {"limit":1,"limit":2} the duplicate is caught before the
    // colon, so it points right after the second key. Failures with their own offset are left as
    // they are, and the result is false either way.
    if (pending_) {
      if (cur_.skip_ws() == '}') cur_.eat();
      at_ = cur_.here();
      pending_ = false;
    }
    return false;
  }
  [[nodiscard]] bool close_seq_after_failure() {
    // The same for array form: a closing ']' is taken, or a comma with the whitespace after it,
    // and the failure points after what was taken.
    if (pending_) {
      const int c = cur_.skip_ws();
      if (c == ']') {
        cur_.eat();
      } else if (c == ',') {
        // The comma is taken together with the whitespace after it.
        cur_.eat();
        cur_.skip_ws();
      }
      at_ = cur_.here();
      pending_ = false;
    }
    return false;
  }

  // The value ahead has the wrong type: it is read (its own syntax errors win) and named.
  [[nodiscard]] bool wrong_type(std::string_view expected) {
    // Scalars are read through, so a malformed `nul` is reported as a syntax error and not as a
    // wrong type. A container is not read, and the error then points at its opening bracket.
    const int c = cur_.peek();
    std::string unexpected;
    switch (c) {
      case 'n':
        cur_.eat();
        if (!cur_.ident("ull")) return syntax();
        unexpected = json::kNull;
        break;
      case 't':
        cur_.eat();
        if (!cur_.ident("rue")) return syntax();
        unexpected = "boolean `true`";
        break;
      case 'f':
        cur_.eat();
        if (!cur_.ident("alse")) return syntax();
        unexpected = "boolean `false`";
        break;
      case '"': {
        cur_.eat();
        std::string_view s;
        if (!cur_.string(arena_, s)) return syntax();
        unexpected = json::describe_string(s);
        break;
      }
      case '[':
        unexpected = json::kSequence;
        break;
      case '{':
        unexpected = json::kMap;
        break;
      default:
        if (c == '-' || (c >= '0' && c <= '9')) {
          json::Number n;
          if (!cur_.number(n)) return syntax();
          unexpected = describe_number(n);
          break;
        }
        return syntax(msg::kExpectedValue, cur_.ahead());
    }
    return at(json::invalid_type(unexpected, expected), cur_.here());
  }

  // The next byte of a value, or the end-of-text failure.
  [[nodiscard]] bool next_value(int& c) {
    // c gets the first byte of the value; a negative c means the text ended.
    c = cur_.skip_ws();
    if (c < 0) return syntax(msg::kEofValue, cur_.ahead());
    return true;
  }

  [[nodiscard]] bool open(int& depth) {
    // depth_ counts down from kMaxDepth on each opening and is restored on each closing, and
    // reaching zero is the nesting failure. node() passes the same counter to the builder so
    // nested node content draws on the same allowance.
    if (--depth == 0) return syntax(msg::kRecursion, cur_.ahead());
    cur_.eat();
    return true;
  }

  // Separators between elements: `first` is true before the first element. Leaves the first
  // byte of the next element in `c`, or `c == close` at the end.
  [[nodiscard]] bool separator(int& c, bool first, char close) {
    // A comma is required between elements but not allowed before the first; a comma followed by
    // the closing bracket, as in [1,], is a trailing-comma error.
    c = cur_.skip_ws();
    if (c == close) return true;
    if (c == ',' && !first) {
      cur_.eat();
      c = cur_.skip_ws();
      if (c == close) return syntax(msg::kTrailingComma, cur_.ahead());
      if (c < 0) return syntax(msg::kEofValue, cur_.ahead());
      return true;
    }
    if (c < 0) return syntax(close == ']' ? msg::kEofList : msg::kEofObject, cur_.ahead());
    if (!first) {
      return syntax(close == ']' ? msg::kListCommaOrEnd : msg::kObjectCommaOrEnd, cur_.ahead());
    }
    return true;
  }

  [[nodiscard]] bool key(int c, std::string_view& k) {
    // Object keys must be strings; the decoded key points into the arena.
    if (c != '"') return syntax(msg::kKeyString, cur_.ahead());
    cur_.eat();
    if (!cur_.string(arena_, k)) return syntax();
    return true;
  }

  [[nodiscard]] bool colon() {
    const int c = cur_.skip_ws();
    // Reaching the end of the text here is reported as an unfinished object.
    if (c != ':') return syntax(c < 0 ? msg::kEofObject : msg::kColon, cur_.ahead());
    cur_.eat();
    return true;
  }

  // ---- scalars ----
  [[nodiscard]] bool is_null_ahead() {
    // Only the first byte is checked; null_literal then checks the rest, so `nope` is a syntax
    // error.
    if (cur_.skip_ws() != 'n') return false;
    return true;
  }
  [[nodiscard]] bool null_literal() {
    cur_.eat();
    if (!cur_.ident("ull")) return syntax();
    return true;
  }

  // Null clears the optional and a non-negative integer is taken. A negative integer such as -3 is
  // an invalid value, while a float such as 3.5 is an invalid type.
  bool u64(std::optional<std::uint64_t>& out) {
    int c = 0;
    if (!next_value(c)) return false;
    if (c == 'n') {
      out.reset();
      return null_literal();
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      json::Number n;
      if (!cur_.number(n)) return syntax();
      if (n.type == json::Type::UInt) {
        out = n.u;
        return true;
      }
      if (n.type == json::Type::Int) {
        return at(json::invalid_value(describe_number(n), json::kU64), cur_.here());
      }
      return at(json::invalid_type(describe_number(n), json::kU64), cur_.here());
    }
    return wrong_type(json::kU64);
  }

  // Integers are widened to double, so 2 becomes 2.0; null clears the optional.
  bool f64(std::optional<double>& out) {
    int c = 0;
    if (!next_value(c)) return false;
    if (c == 'n') {
      out.reset();
      return null_literal();
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      json::Number n;
      if (!cur_.number(n)) return syntax();
      out = n.type == json::Type::UInt  ? static_cast<double>(n.u)
            : n.type == json::Type::Int ? static_cast<double>(n.i)
                                        : n.d;
      return true;
    }
    return wrong_type(json::kF64);
  }

  [[nodiscard]] bool boolean(bool& out) {
    int c = 0;
    if (!next_value(c)) return false;
    if (c == 't' || c == 'f') {
      cur_.eat();
      if (!cur_.ident(c == 't' ? "rue" : "alse")) return syntax();
      out = c == 't';
      return true;
    }
    return wrong_type(json::kBool);
  }

  // The decoded text is copied out of the arena into the field.
  [[nodiscard]] bool string(std::string& out) {
    int c = 0;
    if (!next_value(c)) return false;
    if (c != '"') return wrong_type(json::kString);
    cur_.eat();
    std::string_view s;
    if (!cur_.string(arena_, s)) return syntax();
    out.assign(s);
    return true;
  }

  [[nodiscard]] bool opt_string(std::optional<std::string>& out) {
    int c = 0;
    if (!next_value(c)) return false;
    if (c == 'n') {
      out.reset();
      return null_literal();
    }
    out.emplace();
    return string(*out);
  }

  // The list is cleared only once its '[' is seen; each element must be a string, and depth is
  // restored after the ']'.
  [[nodiscard]] bool strings(std::vector<std::string>& out) {
    int c = 0;
    if (!next_value(c)) return false;
    if (c != '[') return wrong_type(json::kSeq);
    if (!open(depth_)) return false;
    out.clear();
    for (bool first = true;; first = false) {
      if (!separator(c, first, ']')) return false;
      if (c == ']') break;
      out.emplace_back();
      if (!string(out.back())) return false;
    }
    cur_.eat();
    ++depth_;
    return true;
  }

  // A value under a key that the record does not declare: a syntax check only, with no
  // nesting limit, no number range and no surrogate pairing.
  [[nodiscard]] bool skip_value() {
    // An explicit stack of open brackets stands in for recursion, which is why no nesting limit
    // applies here.
    std::vector<char> stack;
    for (;;) {
      int c = 0;
      if (!next_value(c)) return false;
      bool opened = false;
      switch (c) {
        case 'n':
          cur_.eat();
          if (!cur_.ident("ull")) return syntax();
          break;
        case 't':
          cur_.eat();
          if (!cur_.ident("rue")) return syntax();
          break;
        case 'f':
          cur_.eat();
          if (!cur_.ident("alse")) return syntax();
          break;
        case '"':
          cur_.eat();
          if (!cur_.skip_string()) return syntax();
          break;
        case '[':
        case '{':
          cur_.eat();
          stack.push_back(static_cast<char>(c));
          opened = true;
          break;
        default:
          if (c == '-' || (c >= '0' && c <= '9')) {
            if (!cur_.skip_number()) return syntax();
            break;
          }
          return syntax(msg::kExpectedValue, cur_.ahead());
      }
      // An empty container closes at once. Otherwise an object first reads its key and colon, and
      // the loop goes on to the first element's value.
      if (opened) {
        const char close = stack.back() == '[' ? ']' : '}';
        c = cur_.skip_ws();
        if (c == close) {
          cur_.eat();
          stack.pop_back();
        } else {
          if (c < 0) return syntax(close == ']' ? msg::kEofList : msg::kEofObject, cur_.ahead());
          if (stack.back() == '{' && !skip_key()) return false;
          continue;
        }
      }
      // A value is complete: close the containers it ends, or move to the next element.
      for (;;) {
        if (stack.empty()) return true;
        const char close = stack.back() == '[' ? ']' : '}';
        c = cur_.skip_ws();
        if (c == ',') {
          cur_.eat();
          if (stack.back() == '{' && !skip_key()) return false;
          break;
        }
        if (c == close) {
          cur_.eat();
          stack.pop_back();
          continue;
        }
        if (c < 0) return syntax(close == ']' ? msg::kEofList : msg::kEofObject, cur_.ahead());
        return syntax(close == ']' ? msg::kListCommaOrEnd : msg::kObjectCommaOrEnd, cur_.ahead());
      }
    }
  }

  // Keys in skipped objects are checked as strings and followed by a colon, but they are not
  // decoded.
  [[nodiscard]] bool skip_key() {
    const int c = cur_.skip_ws();
    if (c != '"') return syntax(c < 0 ? msg::kEofObject : msg::kKeyString, cur_.ahead());
    cur_.eat();
    if (!cur_.skip_string()) return syntax();
    return colon();
  }

  // ---- records ----
  template <std::size_t N, class OnField>
  [[nodiscard]] bool record(const std::array<Field, N>& fields, std::string_view what,
                            OnField&& on_field) {
    // In object form `seen` holds one bit per declared field, so N must stay below 32. Unknown
    // keys are skipped whole.
    int c = 0;
    if (!next_value(c)) return false;
    if (c == '{') {
      if (!open(depth_)) return false;
      std::uint32_t seen = 0;
      for (bool first = true;; first = false) {
        if (!separator(c, first, '}')) return false;
        if (c == '}') break;
        std::string_view k;
        if (!key(c, k)) return false;
        std::size_t f = 0;
        while (f < N && fields[f].name != k) ++f;
        // A repeated field is caught right after its key, before the colon or the value is read.
        if (f < N && (seen & (1u << f))) {
          hold(json::duplicate_field(k));
          return close_map_after_failure();
        }
        if (!colon()) return false;
        if (f < N) {
          seen |= 1u << f;
          if (!on_field(f)) return close_map_after_failure();
        } else if (!skip_value()) {
          return false;
        }
      }
      cur_.eat();
      ++depth_;
      // Required fields are checked only after the '}', and the first missing one in declaration
      // order is reported at the offset after it.
      for (std::size_t f = 0; f < N; ++f) {
        if (fields[f].required && !(seen & (1u << f))) {
          return at(json::missing_field(fields[f].name), cur_.here());
        }
      }
      return true;
    }
    if (c == '[') {
      if (!open(depth_)) return false;
      // Array form is positional, and an array may end early only while the fields left are
      // optional. For example, a ScanSpec given as ["u"] reads universe, passes the three optional
      // fields and then fails at index 4, condition, with "struct ScanSpec with 7 elements".
      for (std::size_t f = 0; f < N; ++f) {
        // Only field 0 may come without a leading comma; once ']' has been seen it is seen again
        // on each later pass.
        if (!separator(c, f == 0, ']')) return false;
        if (c == ']') {
          if (!fields[f].required) continue;
          hold(json::invalid_length(
              f, std::string(what) + " with " + std::to_string(N) + " elements"));
          return close_seq_after_failure();
        }
        if (!on_field(f)) return close_seq_after_failure();
      }
      // Once all N fields are read only ']' may follow, and an extra element is reported as
      // trailing content rather than as a length error.
      c = cur_.skip_ws();
      if (c == ']') {
        cur_.eat();
      } else if (c == ',') {
        cur_.eat();
        c = cur_.skip_ws();
        return syntax(c == ']' ? msg::kTrailingComma : msg::kTrailing, cur_.ahead());
      } else if (c < 0) {
        return syntax(msg::kEofList, cur_.ahead());
      } else {
        return syntax(msg::kTrailing, cur_.ahead());
      }
      ++depth_;
      return true;
    }
    return wrong_type(what);
  }

  // ---- nodes ----
  // The outermost node: its tag is checked as soon as it is read; everything else is read whole
  // and converted at the end.
  template <class Node>
  [[nodiscard]] bool node(Node& out) {
    constexpr bool kCondition = std::is_same_v<Node, Condition>;
    const std::string_view tag_key = kCondition ? spec_json::kConditionTag : spec_json::kExprTag;
    int c = 0;
    if (!next_value(c)) return false;
    int variant = -1;
    auto tag = [&]() {
      int t = 0;
      if (!next_value(t)) return false;
      if (t != '"') return wrong_type("variant identifier");
      cur_.eat();
      std::string_view name;
      if (!cur_.string(arena_, name)) return syntax();
      auto found = spec_json::tag_by_name(name, kCondition);
      if (!found) return at(std::move(found.error()), cur_.here());
      variant = *found;
      return true;
    };
    // Parses one whole value into doc_ from the cursor's offset, yields its index, and moves the
    // cursor to where the builder stopped.
    auto element = [&](std::uint32_t& idx) {
      std::size_t pos = cur_.pos();
      json::SyntaxError se{nullptr, 0};
      if (!builder_.value(pos, depth_, idx, se)) return syntax(se.message, se.at);
      cur_.set_pos(pos);
      return true;
    };
    if (c == '{') {
      if (!open(depth_)) return false;
      std::vector<json::Member> members;
      for (bool first = true;; first = false) {
        if (!separator(c, first, '}')) return false;
        if (c == '}') break;
        std::string_view k;
        if (!key(c, k)) return false;
        // A repeated tag is held so it can point after the record's '}' search.
        if (k == tag_key) {
          if (variant >= 0) {
            hold(json::duplicate_field(tag_key));
            return close_map_after_failure();
          }
          // At this level the tag must be a string name, and it is checked here as soon as it is
          // read.
          if (!colon() || !tag()) return false;
        } else {
          if (!colon()) return false;
          std::uint32_t idx = 0;
          if (!element(idx)) return false;
          // The member keeps the key's bytes from the arena and the index of its value in doc_.
          members.push_back({k.data(), static_cast<std::uint32_t>(k.size()), idx});
        }
      }
      cur_.eat();
      ++depth_;
      // A missing tag is reported only after the '}', at the offset after it.
      if (variant < 0) return at(json::missing_field(tag_key), cur_.here());
      Status<std::string> read = Ok{};
      if constexpr (kCondition) {
        read = spec_json::condition_fields(variant, &doc_, members, out);
      } else {
        read = spec_json::expr_fields(variant, &doc_, members, out);
      }
      // A conversion failure has no byte of its own and stays pending; the enclosing record's
      // close call then places it, and outer records leave it alone because pending_ has been
      // cleared.
      return read || pending(std::move(read.error()));
    }
    if (c == '[') {
      if (!open(depth_)) return false;
      c = cur_.skip_ws();
      // [] holds no tag and is reported as a missing tag.
      if (c == ']') {
        cur_.eat();
        return at(json::missing_field(tag_key), cur_.here());
      }
      if (c < 0) return syntax(msg::kEofList, cur_.ahead());
      if (!tag()) return false;
      std::vector<json::Value> items;
      for (;;) {
        // first is false here, so a comma is required after the tag.
        if (!separator(c, false, ']')) return false;
        if (c == ']') break;
        std::uint32_t idx = 0;
        if (!element(idx)) return false;
        items.emplace_back(&doc_, idx);
      }
      cur_.eat();
      ++depth_;
      Status<std::string> read = Ok{};
      if constexpr (kCondition) {
        read = spec_json::condition_items(variant, items, out);
      } else {
        read = spec_json::expr_items(variant, items, out);
      }
      return read || pending(std::move(read.error()));
    }
    return wrong_type(kCondition ? "internally tagged enum Condition"
                                 : "internally tagged enum Expr");
  }

  // Field indices follow kSpecFields; breadth and rank accept null to clear the optional.
  [[nodiscard]] bool spec(ScanSpec& out) {
    return record(spec_json::kSpecFields, spec_json::kSpecRecord, [&](std::size_t f) {
      switch (f) {
        case 0:
          return strings(out.universe);
        case 1:
          return opt_string(out.timeframe);
        case 2:
          return opt_string(out.reference);
        case 3:
          if (is_null_ahead()) {
            out.breadth.reset();
            return null_literal();
          }
          out.breadth.emplace();
          return breadth(*out.breadth);
        case 4:
          out.condition = Condition{};
          return node(out.condition);
        case 5:
          if (is_null_ahead()) {
            out.rank.reset();
            return null_literal();
          }
          out.rank.emplace();
          return rank(*out.rank);
        default:
          return u64(out.limit);
      }
    });
  }

  [[nodiscard]] bool breadth(BreadthSpec& out) {
    return record(spec_json::kBreadthFields, spec_json::kBreadthRecord, [&](std::size_t f) {
      switch (f) {
        case 0:
          return u64(out.period);
        case 1:
          return u64(out.ma_period);
        case 2:
          // pnf_box is the one float field and takes integers too.
          return f64(out.pnf_box);
        default:
          return u64(out.pnf_reversal);
      }
    });
  }

  [[nodiscard]] bool rank(RankSpec& out) {
    return record(spec_json::kRankFields, spec_json::kRankRecord, [&](std::size_t f) {
      if (f == 0) {
        out.by = Expr{};
        // out.by is reset first, then read as an outermost node, so its tag must be a name.
        return node(out.by);
      }
      return boolean(out.desc);
    });
  }

  std::string_view text_;
  Cursor cur_;
  json::Document doc_;
  json::Builder builder_;
  std::unique_ptr<char[]> keys_;
  char* arena_;
  int depth_ = json::kMaxDepth;
  std::string msg_;
  std::int64_t at_ = -1;
  bool pending_ = false;
};

}  // namespace

Result<ScanSpec, std::string> read_spec_text(std::string_view text) {
  // Texts this large are rejected before any reading, and the message is given without a byte
  // offset.
  if (text.size() >= 0xFFFFFFF0u) return Err{json::positioned(msg::kTooLarge, text, -1)};
  SpecText reader(text);
  ScanSpec spec;
  if (!reader.run(spec)) return Err{reader.message()};
  return spec;
}

// The parsed-value path yields bare messages with no byte offsets.
Result<ScanSpec, std::string> read_spec_value(json::Value value) {
  return spec_json::read_spec(value);
}

}  // namespace quorva::screener

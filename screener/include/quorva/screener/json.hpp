// The screener's own JSON layer: a parser into a compact document (one flat node array, strings
// borrowed from the text unless they hold escapes), the conversion messages shared by every
// record reader, and the compact writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorva/indicators/result.hpp"

namespace quorva::screener::json {

enum class Type : std::uint8_t { Null, False, True, UInt, Int, Float, String, Array, Object };

class Document;
class Parser;

struct Member {
  const char* key;
  std::uint32_t key_len;
  std::uint32_t value;  // node index
  std::string_view key_view() const { return {key, key_len}; }
};

// A light handle on one node of a document; valid while the document (and its text) lives.
class Value {
 public:
  Value() = default;
  Value(const Document* doc, std::uint32_t index) : doc_(doc), index_(index) {}

  Type type() const;
  bool is_null() const { return type() == Type::Null; }
  bool is_bool() const { return type() == Type::True || type() == Type::False; }
  bool is_string() const { return type() == Type::String; }
  bool is_array() const { return type() == Type::Array; }
  bool is_object() const { return type() == Type::Object; }

  bool boolean() const { return type() == Type::True; }
  std::uint64_t u64() const;  // UInt
  std::int64_t i64() const;   // Int (always negative)
  double f64() const;         // Float
  std::string_view str() const;

  // Arrays: the number of elements; objects: the number of members.
  std::size_t size() const;

  // Array elements, oldest first.
  class Iterator {
   public:
    Iterator(const Document* d, std::uint32_t i) : d_(d), i_(i) {}
    Value operator*() const { return {d_, i_}; }
    Iterator& operator++();
    bool operator!=(const Iterator& o) const { return i_ != o.i_; }
    bool operator==(const Iterator& o) const { return i_ == o.i_; }

   private:
    const Document* d_;
    std::uint32_t i_;
  };
  Iterator begin() const;
  Iterator end() const;

  // Object members: in ascending byte order of the key with the last of repeated keys kept
  // (normalised documents), or in text order with repeats (documents read in text order).
  std::span<const Member> members() const;
  Value member_value(const Member& m) const { return {doc_, m.value}; }
  // The member named `key`, if any (the last one in a text-order document).
  std::optional<Value> find(std::string_view key) const;

  std::uint32_t index() const { return index_; }
  const Document* document() const { return doc_; }

 private:
  const Document* doc_ = nullptr;
  std::uint32_t index_ = 0;
};

// A syntax failure: the message and the byte it points at (-1: before the first byte).
struct SyntaxError {
  const char* message;
  std::int64_t at;
};

// Line and column of the byte at `at` (-1 before the first byte): "line L column C".
std::string position_suffix(std::string_view text, std::int64_t at);
// "{message} at line L column C".
std::string positioned(std::string_view message, std::string_view text, std::int64_t at);

// Storage for the large arrays of a document: blocks of 8 MiB and more are mapped on their own,
// aligned to 2 MiB and marked for transparent huge pages, so that filling the node array of a
// large text takes one page fault per 2 MiB rather than one per 4 KiB; smaller ones come from
// the heap.
struct BlockStorage {
  static void* allocate(std::size_t bytes);
  static void release(void* p, std::size_t bytes) noexcept;
};

template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(BlockStorage::allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockStorage::release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const noexcept {
    return true;
  }
};

class Document {
 public:
  struct Container {
    std::uint32_t end;      // one past the last node of the subtree
    std::uint32_t members;  // objects: first entry in the member table
  };
  struct Node {
    Type type;
    std::uint32_t n;  // string length; element or member count
    union {
      std::uint64_t u;
      std::int64_t i;
      double d;
      const char* s;
      Container c;
    };
  };

  Document();
  ~Document();
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Parses one complete text: the value, then nothing but whitespace. `normalise` sorts object
  // members by key and keeps the last of repeated keys. Strings without escapes borrow from
  // `text`, which must outlive the document.
  static Status<SyntaxError> parse(std::string_view text, Document& out, bool normalise = true);

  Value root() const { return {this, 0}; }

  const Node& node(std::uint32_t i) const { return nodes_[i]; }
  const Member* member_table() const { return members_.data(); }
  bool normalised() const { return normalised_; }

 private:
  friend class Builder;
  friend class Parser;
  std::vector<Node, BlockAllocator<Node>> nodes_;
  std::vector<Member> members_;
  std::unique_ptr<char[]> arena_;  // decoded strings
  bool normalised_ = true;
};

// The accessors are inline: record conversion calls them once per value.
inline Type Value::type() const { return doc_->node(index_).type; }
inline std::uint64_t Value::u64() const { return doc_->node(index_).u; }
inline std::int64_t Value::i64() const { return doc_->node(index_).i; }
inline double Value::f64() const { return doc_->node(index_).d; }
inline std::string_view Value::str() const {
  const auto& n = doc_->node(index_);
  return {n.s, n.n};
}
inline std::size_t Value::size() const { return doc_->node(index_).n; }
inline Value::Iterator& Value::Iterator::operator++() {
  const auto& n = d_->node(i_);
  i_ = (n.type == Type::Array || n.type == Type::Object) ? n.c.end : i_ + 1;
  return *this;
}
inline Value::Iterator Value::begin() const { return {doc_, index_ + 1}; }
inline Value::Iterator Value::end() const { return {doc_, doc_->node(index_).c.end}; }
inline std::span<const Member> Value::members() const {
  const auto& n = doc_->node(index_);
  return {doc_->member_table() + n.c.members, n.n};
}

// Parses values one at a time out of a larger text (the specification reader uses it for
// expression and condition nodes): strings decoded into an arena sized for the whole text,
// members kept in text order.
class Builder {
 public:
  Builder(std::string_view text, Document& doc, bool normalise);
  // Parses one value starting at byte `pos` with `depth` levels of nesting still allowed;
  // returns its node index, advancing `pos` past it.
  [[nodiscard]] bool value(std::size_t& pos, int depth, std::uint32_t& index, SyntaxError& err);
  // Parses the value of one object member starting at byte `pos` into an object of that one
  // member named `key` (which must outlive the document), as the root of a document emptied
  // first: a reader of a long object's members can convert each alone, as a small document.
  [[nodiscard]] bool member(std::string_view key, std::size_t& pos, int depth, SyntaxError& err);

 private:
  std::string_view text_;
  Document& doc_;
  bool normalise_;
  char* arena_pos_ = nullptr;
};

// ---- conversion messages ----

// How an unexpected value is named in type and value messages.
std::string describe(Value v);
std::string describe_unsigned(std::uint64_t u);
std::string describe_signed(std::int64_t i);
std::string describe_float(double d);
std::string describe_string(std::string_view s);
inline constexpr std::string_view kSequence = "sequence";
inline constexpr std::string_view kMap = "map";
inline constexpr std::string_view kNull = "null";

std::string invalid_type(std::string_view unexpected, std::string_view expected);
std::string invalid_value(std::string_view unexpected, std::string_view expected);
std::string invalid_length(std::size_t n, std::string_view expected);
std::string missing_field(std::string_view key);
std::string duplicate_field(std::string_view key);
// `names` listed as "`a` or `b`" for two, "one of `a`, `b`, `c`" for three or more.
std::string unknown_variant(std::string_view name, std::span<const std::string_view> names);

// ---- writer ----

// Appends `s` as a JSON string: quotes, \" \\ \n \r \t \b \f, other control bytes as \u00xx;
// everything else as it is.
void append_string(std::string& out, std::string_view s);

}  // namespace quorva::screener::json

// Columns out of other libraries' memory, without copying what can be read in place: the Arrow C
// data interface (a small, stable ABI declared here, so no Arrow library is needed to build), and
// plain strided runs of values such as a NumPy array's buffer. A `Table` is a list of named
// columns, each a list of runs (one per Arrow chunk or record batch); reading a column's rows
// gives a view when they are contiguous, aligned values of the wanted type, and a converted copy
// otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// The Arrow C data interface, as every Arrow implementation exports it.
struct ArrowSchema {
  const char* format;
  const char* name;
  const char* metadata;
  std::int64_t flags;
  std::int64_t n_children;
  ArrowSchema** children;
  ArrowSchema* dictionary;
  void (*release)(ArrowSchema*);
  void* private_data;
};

struct ArrowArray {
  std::int64_t length;
  std::int64_t null_count;
  std::int64_t offset;
  std::int64_t n_buffers;
  std::int64_t n_children;
  const void** buffers;
  ArrowArray** children;
  ArrowArray* dictionary;
  void (*release)(ArrowArray*);
  void* private_data;
};

struct ArrowArrayStream {
  int (*get_schema)(ArrowArrayStream*, ArrowSchema*);
  int (*get_next)(ArrowArrayStream*, ArrowArray*);
  const char* (*get_last_error)(ArrowArrayStream*);
  void (*release)(ArrowArrayStream*);
  void* private_data;
};
}

namespace quorva::binding {

enum class ColType : std::uint8_t {
  Float64, Float32, Int64, Int32, Int16, Int8, UInt64, UInt32, UInt16, UInt8, Bool,
  Timestamp,  // an integer count of units since the epoch; `unit_mul` / `unit_div` give ms
  Date32,     // days since the epoch
  Date64,     // milliseconds since the epoch
  Utf8, LargeUtf8, Utf8View,
  Dictionary,  // integer indices into `Piece::array->dictionary`
  Labels,      // int64 indices into `Column::labels` (NumPy text, factorised on reading)
  List, LargeList, Struct,
  Other,
};

// One run of a column's values in memory.
struct Piece {
  const std::byte* values = nullptr;  // the run's first value (primitive types)
  std::ptrdiff_t stride = 0;          // bytes from one value to the next
  std::int64_t length = 0;
  const std::uint8_t* validity = nullptr;  // Arrow validity bitmap; null: no value is null
  std::int64_t first = 0;  // slot of the run's first value in `array` (offsets applied)
  const ArrowArray* array = nullptr;  // Arrow runs: the array (text, dictionary, nested types)

  bool valid(std::int64_t k) const {
    if (!validity) return true;
    const std::int64_t bit = first + k;
    return (validity[bit >> 3] >> (bit & 7)) & 1;
  }
};

struct Column {
  std::string name;
  ColType type = ColType::Other;
  std::string type_name;  // the type as users know it, for messages
  std::int64_t unit_mul = 1, unit_div = 1;  // Timestamp: milliseconds = value * mul / div
  ColType index_type = ColType::Other;      // Dictionary: the type of its indices
  ColType value_type = ColType::Other;      // Dictionary: the type of its values
  std::vector<std::string> labels;          // Labels: the distinct texts
  const ArrowSchema* schema = nullptr;      // Arrow columns: the field (children, dictionary)
  std::vector<Piece> pieces;
  std::vector<std::int64_t> starts;  // the row of each piece's first value
  std::int64_t length = 0;

  void add(const Piece& p) {
    starts.push_back(length);
    pieces.push_back(p);
    length += p.length;
  }
  // The piece holding `row` and the row's index in it.
  std::pair<const Piece*, std::int64_t> locate(std::int64_t row) const;
};

// A half-open range of rows.
struct Rows {
  std::int64_t begin = 0, end = 0;
};

// Failure to read a value: the row (in the table) and why.
struct ReadFault {
  enum Kind : std::uint8_t { Type, Null, TimeRange } kind;
  std::int64_t row = 0;
};

// Columns by name, with the Arrow structures they were read from; releases them when destroyed.
class Table {
 public:
  Table() = default;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  Table(Table&&) = default;
  Table& operator=(Table&&) = default;
  ~Table();

  std::vector<Column> columns;
  std::int64_t rows = 0;

  const Column* find(std::string_view name) const;

  // Takes ownership of a record batch stream (a struct per batch): reads its schema and every
  // batch. Returns the failure's text.
  std::optional<std::string> import_stream(ArrowArrayStream* stream);
  // Takes ownership of one struct array (a record batch) with its schema.
  std::optional<std::string> import_batch(ArrowSchema* schema, ArrowArray* array);
  // Takes ownership of a column given as one array or a stream of arrays (not structs).
  std::optional<std::string> import_column_stream(std::string name, ArrowArrayStream* stream);
  std::optional<std::string> import_column_array(std::string name, ArrowSchema* schema,
                                                 ArrowArray* array);

 private:
  ArrowSchema* keep(ArrowSchema* s);
  ArrowArray* keep(ArrowArray* a);
  std::optional<std::string> add_batch(const ArrowSchema& schema, const ArrowArray& batch);

  std::deque<ArrowSchema> schemas_;
  std::deque<ArrowArray> arrays_;
};

// The type of an Arrow format string, with its name for messages and its time unit.
void describe(const ArrowSchema& schema, Column& out);
// A run of an Arrow array from slot `first` (offsets applied) for `length` values.
Piece arrow_piece(const ArrowArray& array, ColType type, std::int64_t first, std::int64_t length);

// Storage for converted columns, kept for the call that reads the views.
struct Store {
  std::deque<std::vector<double>> doubles;
  std::deque<std::vector<std::int64_t>> times;
};

// The rows as doubles: in place when they are one run of aligned, contiguous doubles; converted
// otherwise. Numbers of any width convert; a null, or a type that is not a number, is a fault.
std::optional<ReadFault> read_doubles(const Column& c, std::span<const Rows> rows, Store& store,
                                      std::span<const double>& out);

// The rows as milliseconds since the epoch: integers are milliseconds already, timestamps and
// dates are converted. A time that does not fit in int64 milliseconds is a fault.
std::optional<ReadFault> read_times(const Column& c, std::span<const Rows> rows, Store& store,
                                    std::span<const std::int64_t>& out);

// One value of an Arrow array at `slot` (its offset applied): a number of any integer or
// floating type as a double, a text of a string type or a dictionary of strings, a boolean.
// Empty when the value is null or the array is not of that kind.
std::optional<double> arrow_number(const ArrowSchema& schema, const ArrowArray& array,
                                   std::int64_t slot);
// An integer, or a timestamp in milliseconds (floored).
std::optional<std::int64_t> arrow_integer(const ArrowSchema& schema, const ArrowArray& array,
                                          std::int64_t slot);
std::optional<std::string_view> arrow_text(const ArrowSchema& schema, const ArrowArray& array,
                                           std::int64_t slot);
std::optional<bool> arrow_bool(const ArrowSchema& schema, const ArrowArray& array,
                               std::int64_t slot);
bool arrow_valid(const ArrowArray& array, std::int64_t slot);

// The text of a string, large string, string view or dictionary-of-strings value.
std::string_view text_at(const Column& c, const Piece& p, std::int64_t k);
bool is_text(const Column& c);
// The first row at or after `k` in the piece whose text is not `text` (or that is null); the
// piece's length when there is none. Scans offsets directly for the plain string types.
std::int64_t text_run_end(const Column& c, const Piece& p, std::int64_t k, std::string_view text);

}  // namespace quorva::binding

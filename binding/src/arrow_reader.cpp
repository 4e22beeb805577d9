/*
 * Brings columns in from the Arrow C data interface and reads their values. Each import copies the
 * producer's structures into the Table's deques and marks the originals released, so the Table's
 * destructor alone frees them. `describe` turns a format string into a ColType, `arrow_piece`
 * wraps one array (or one record-batch child) as a Piece, and `add_batch` appends one piece per
 * column. Readers map requested row ranges onto pieces with `Column::locate` and `for_segments`,
 * then return a view into the Arrow buffer when one aligned run suffices, or a converted copy kept
 * in a caller's Store. The text helpers read string, large string, string view and dictionary
 * slots, and `text_run_end` finds where a run of equal texts stops.
 */
#include "arrow_reader.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace quorva::binding {

namespace {

// Used by `number` and the string readers so that values, offsets and view fields are read without
// needing T's alignment.
template <class T>
T load(const std::byte* p) {
  T v;
  std::memcpy(&v, p, sizeof v);  // values may sit at any address in a strided buffer
  return v;
}

// Bytes per value for fixed-width numeric and time types; 0 for Bool (bit-packed), text, nested,
// Dictionary, Labels and Other, which callers treat as "no plain value buffer".
std::size_t width(ColType t) {
  switch (t) {
    case ColType::Float64:
    case ColType::Int64:
    case ColType::UInt64:
    case ColType::Timestamp:
    case ColType::Date64:
      return 8;
    case ColType::Float32:
    case ColType::Int32:
    case ColType::UInt32:
    case ColType::Date32:
      return 4;
    case ColType::Int16:
    case ColType::UInt16:
      return 2;
    case ColType::Int8:
    case ColType::UInt8:
      return 1;
    default:
      return 0;
  }
}

// Calls fn(piece, k, count, at) for each stretch of the rows that lies in one piece: `count`
// values from the piece's index k, which are values at..at+count of the result.
template <class Fn>
void for_segments(const Column& c, std::span<const Rows> rows, Fn&& fn) {
  // Position in the output, running across every range: with pieces starting at rows 0, 5 and 10
  // and ranges {0,3} and {10,12}, fn gets (piece 0, k 0, count 3, at 0) and then (piece 2, k 0,
  // count 2, at 3). Rows must lie inside the column, since locate does no bounds check.
  std::size_t at = 0;
  for (const Rows& r : rows) {
    std::int64_t row = r.begin;
    while (row < r.end) {
      auto [piece, k] = c.locate(row);
      // Clipped to the end of the range or of the piece, whichever comes first: row 3 of a range
      // [3,9) in a piece of length 5 gives count 2, and row 5 then continues in the next piece.
      const std::int64_t count = std::min(r.end - row, piece->length - k);
      fn(*piece, k, count, at);
      at += static_cast<std::size_t>(count);
      row += count;
    }
  }
}

// Each range must have end >= begin; the difference is cast straight to size_t.
std::size_t total(std::span<const Rows> rows) {
  std::size_t n = 0;
  for (const Rows& r : rows) n += static_cast<std::size_t>(r.end - r.begin);
  return n;
}

// The first null among the rows, as a table row.
std::optional<std::int64_t> first_null(const Column& c, std::span<const Rows> rows) {
  for (const Rows& r : rows) {
    std::int64_t row = r.begin;
    while (row < r.end) {
      auto [piece, k] = c.locate(row);
      const std::int64_t count = std::min(r.end - row, piece->length - k);
      // Scans a piece only when it has a bitmap and its array does not report zero nulls;
      // arrow_piece already leaves validity null when null_count is 0, so the second test matters
      // for pieces built elsewhere.
      if (piece->validity && !(piece->array && piece->array->null_count == 0)) {
        for (std::int64_t j = 0; j < count; ++j) {
          // row is a table row, so row + j is the table row of the null, as ReadFault expects.
          if (!piece->valid(k + j)) return row + j;
        }
      }
      row += count;
    }
  }
  return std::nullopt;
}

// One value of an integer or floating column as T.
template <class T>
T number(ColType type, const std::byte* p) {
  // Reads the stored width and signedness, then casts to T; dates come back as raw day or unit
  // counts, and Bool, text and nested types give T{}.
  switch (type) {
    case ColType::Float64: return static_cast<T>(load<double>(p));
    case ColType::Float32: return static_cast<T>(load<float>(p));
    case ColType::Int64:
    case ColType::Timestamp:
    case ColType::Date64: return static_cast<T>(load<std::int64_t>(p));
    case ColType::Int32:
    case ColType::Date32: return static_cast<T>(load<std::int32_t>(p));
    case ColType::Int16: return static_cast<T>(load<std::int16_t>(p));
    case ColType::Int8: return static_cast<T>(load<std::int8_t>(p));
    case ColType::UInt64: return static_cast<T>(load<std::uint64_t>(p));
    case ColType::UInt32: return static_cast<T>(load<std::uint32_t>(p));
    case ColType::UInt16: return static_cast<T>(load<std::uint16_t>(p));
    case ColType::UInt8: return static_cast<T>(load<std::uint8_t>(p));
    default: return T{};
  }
}

// Rounds toward negative infinity rather than toward zero: -1500 / 1000 gives -1 with remainder
// -500 in C++, the signs differ, so the result is -2. b must be nonzero.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

// starts is ascending because Column::add pushes the running length; upper_bound finds the first
// start greater than row, and the piece before it holds the row. With starts {0,5,10} and row 7,
// it points at 10, so i is 1 and k is 2; with equal starts from an empty piece, the later,
// non-empty piece is chosen. Row must be in [0, length).
std::pair<const Piece*, std::int64_t> Column::locate(std::int64_t row) const {
  const auto it = std::upper_bound(starts.begin(), starts.end(), row);
  const std::size_t i = static_cast<std::size_t>(it - starts.begin()) - 1;
  return {&pieces[i], row - starts[i]};
}

// Pieces and Columns point into these structures' buffers and schemas, so nothing read from the
// Table may outlive it.
Table::~Table() {
  for (ArrowArray& a : arrays_) {
    if (a.release) a.release(&a);
  }
  for (ArrowSchema& s : schemas_) {
    if (s.release) s.release(&s);
  }
}

// Linear search; with duplicate names the first column wins.
const Column* Table::find(std::string_view name) const {
  for (const Column& c : columns) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// Moving an exported structure: the copy owns it, the original is marked released.
ArrowSchema* Table::keep(ArrowSchema* s) {
  // A deque keeps existing elements in place on push_back, so pointers returned by earlier keep
  // calls, held by Pieces and Columns, stay valid. The caller's struct must not be released
  // afterwards.
  schemas_.push_back(*s);
  s->release = nullptr;
  return &schemas_.back();
}

ArrowArray* Table::keep(ArrowArray* a) {
  arrays_.push_back(*a);
  a->release = nullptr;
  return &arrays_.back();
}

// For a dictionary-encoded field, the Arrow format string gives the index type, so a copy without
// the dictionary is described for the indices and the dictionary schema for the values. Those
// temporary Columns are discarded; only their types are kept.
void describe(const ArrowSchema& schema, Column& out) {
  const std::string_view f = schema.format ? schema.format : "";
  out.schema = &schema;
  if (schema.dictionary) {
    ArrowSchema index = schema;
    index.dictionary = nullptr;
    Column indices;
    describe(index, indices);
    out.index_type = indices.type;
    Column values;
    describe(*schema.dictionary, values);
    out.value_type = values.type;
    out.type = ColType::Dictionary;
    out.type_name = "dictionary";
    return;
  }
  struct Simple {
    std::string_view format;
    ColType type;
    const char* name;
  };
  // Formats are matched exactly; "tdD" is days and "tdm" milliseconds. A parameterised format not
  // listed here falls through to the timestamp test or to Other.
  static constexpr Simple kSimple[] = {
      {"g", ColType::Float64, "double"},    {"f", ColType::Float32, "float"},
      {"l", ColType::Int64, "int64"},       {"i", ColType::Int32, "int32"},
      {"s", ColType::Int16, "int16"},       {"c", ColType::Int8, "int8"},
      {"L", ColType::UInt64, "uint64"},     {"I", ColType::UInt32, "uint32"},
      {"S", ColType::UInt16, "uint16"},     {"C", ColType::UInt8, "uint8"},
      {"b", ColType::Bool, "bool"},         {"u", ColType::Utf8, "string"},
      {"U", ColType::LargeUtf8, "large_string"}, {"vu", ColType::Utf8View, "string_view"},
      {"tdD", ColType::Date32, "date32"},   {"tdm", ColType::Date64, "date64"},
      {"+l", ColType::List, "list"},        {"+L", ColType::LargeList, "large_list"},
      {"+s", ColType::Struct, "struct"},
  };
  for (const Simple& s : kSimple) {
    if (f == s.format) {
      out.type = s.type;
      out.type_name = s.name;
      return;
    }
  }
  // A timestamp format is "ts", a unit letter, ':' and an optional time zone. The unit sets
  // milliseconds = value * unit_mul / unit_div: "tsu:UTC" gives unit_div 1000, so 1500
  // microseconds read as 1 ms. These fields keep their defaults of 1 only for a fresh Column.
  if (f.size() >= 4 && f.substr(0, 2) == "ts" && f[3] == ':') {
    out.type = ColType::Timestamp;
    switch (f[2]) {
      case 's': out.unit_mul = 1000; out.type_name = "timestamp[s]"; return;
      case 'm': out.type_name = "timestamp[ms]"; return;
      case 'u': out.unit_div = 1000; out.type_name = "timestamp[us]"; return;
      case 'n': out.unit_div = 1000000; out.type_name = "timestamp[ns]"; return;
      default: break;
    }
  }
  // An unknown unit letter also ends here, replacing the Timestamp type set above.
  out.type = ColType::Other;
  out.type_name = std::string("arrow format ") + std::string(f);
}

// Validity is kept whenever null_count is nonzero, including -1 (unknown in Arrow). values is
// advanced to the piece's first value, while validity stays at the buffer start and Piece::valid
// adds `first`; text and other zero-width types leave values null and are read through `array` and
// `first`.
Piece arrow_piece(const ArrowArray& array, ColType type, std::int64_t first, std::int64_t length) {
  Piece p;
  p.array = &array;
  p.first = first;
  p.length = length;
  p.validity =
      array.n_buffers > 0 && array.null_count != 0 ? static_cast<const std::uint8_t*>(array.buffers[0])
                                                   : nullptr;
  const std::size_t w = width(type);
  if (w != 0 && array.n_buffers > 1 && array.buffers[1]) {
    p.values = static_cast<const std::byte*>(array.buffers[1]) + first * static_cast<std::int64_t>(w);
    p.stride = static_cast<std::ptrdiff_t>(w);
  }
  return p;
}

std::optional<std::string> Table::add_batch(const ArrowSchema& schema, const ArrowArray& batch) {
  // A column count that differs from the schema or the batch is refused before any column changes.
  if (static_cast<std::int64_t>(columns.size()) != schema.n_children ||
      batch.n_children != schema.n_children) {
    return "a record batch does not match its schema";
  }
  for (std::int64_t i = 0; i < batch.n_children; ++i) {
    Column& c = columns[static_cast<std::size_t>(i)];
    const ArrowArray& child = *batch.children[i];
    // Arrow lengths exclude offsets, so a batch with offset 2 and length 3 needs children of
    // length at least 5; each piece starts at the child's own offset plus the batch's.
    if (child.length < batch.length + batch.offset) return "a record batch column is too short";
    c.add(arrow_piece(child, c.type, child.offset + batch.offset, batch.length));
  }
  rows += batch.length;
  return std::nullopt;
}

std::optional<std::string> Table::import_stream(ArrowArrayStream* source) {
  // The stream is moved into a local and the caller's copy marked released; the guard releases the
  // local on every return, after the schema and batches have been kept in the Table.
  ArrowArrayStream stream = *source;
  source->release = nullptr;
  struct Release {
    ArrowArrayStream* s;
    ~Release() {
      if (s->release) s->release(s);
    }
  } guard{&stream};

  // Appends the producer's own error text, when it offers one, to a fixed message.
  auto failure = [&](const char* what) -> std::string {
    const char* detail = stream.get_last_error ? stream.get_last_error(&stream) : nullptr;
    return detail ? std::string(what) + ": " + detail : std::string(what);
  };
  ArrowSchema raw{};
  if (stream.get_schema(&stream, &raw) != 0) return failure("cannot read the table's schema");
  ArrowSchema* schema = keep(&raw);
  if (std::string_view(schema->format ? schema->format : "") != "+s") {
    return "the data is not a table (its Arrow stream holds no record batches)";
  }
  // Earlier columns are dropped, but the structures kept for them stay owned until the Table is
  // destroyed.
  columns.clear();
  rows = 0;
  for (std::int64_t i = 0; i < schema->n_children; ++i) {
    Column c;
    c.name = schema->children[i]->name ? schema->children[i]->name : "";
    describe(*schema->children[i], c);
    columns.push_back(std::move(c));
  }
  for (;;) {
    ArrowArray raw_batch{};
    if (stream.get_next(&stream, &raw_batch) != 0) return failure("cannot read a record batch");
    if (!raw_batch.release) break;  // the end of the stream
    // Kept before add_batch, so a batch that fails to match is still released with the Table.
    ArrowArray* batch = keep(&raw_batch);
    if (auto e = add_batch(*schema, *batch)) return e;
  }
  return std::nullopt;
}

std::optional<std::string> Table::import_batch(ArrowSchema* raw_schema, ArrowArray* raw_array) {
  // Both are kept before the format test, so a refused array is still released with the Table.
  ArrowSchema* schema = keep(raw_schema);
  ArrowArray* array = keep(raw_array);
  if (std::string_view(schema->format ? schema->format : "") != "+s") {
    return "the data is not a table (its Arrow array is not a record batch)";
  }
  columns.clear();
  rows = 0;
  for (std::int64_t i = 0; i < schema->n_children; ++i) {
    Column c;
    c.name = schema->children[i]->name ? schema->children[i]->name : "";
    describe(*schema->children[i], c);
    columns.push_back(std::move(c));
  }
  return add_batch(*schema, *array);
}

std::optional<std::string> Table::import_column_array(std::string name, ArrowSchema* raw_schema,
                                                      ArrowArray* raw_array) {
  // Appends without clearing other columns and without changing `rows`; the column's length comes
  // from the array alone.
  ArrowSchema* schema = keep(raw_schema);
  ArrowArray* array = keep(raw_array);
  Column c;
  c.name = std::move(name);
  describe(*schema, c);
  c.add(arrow_piece(*array, c.type, array->offset, array->length));
  columns.push_back(std::move(c));
  return std::nullopt;
}

std::optional<std::string> Table::import_column_stream(std::string name,
                                                       ArrowArrayStream* source) {
  // Moved and guarded as in import_stream; each chunk becomes one piece, so chunk boundaries
  // become piece boundaries.
  ArrowArrayStream stream = *source;
  source->release = nullptr;
  struct Release {
    ArrowArrayStream* s;
    ~Release() {
      if (s->release) s->release(s);
    }
  } guard{&stream};
  ArrowSchema raw{};
  if (stream.get_schema(&stream, &raw) != 0) return "cannot read the column's schema";
  ArrowSchema* schema = keep(&raw);
  Column c;
  c.name = std::move(name);
  describe(*schema, c);
  for (;;) {
    ArrowArray raw_chunk{};
    // On failure the partly built column is not added, though chunks already kept stay owned by
    // the Table.
    if (stream.get_next(&stream, &raw_chunk) != 0) return "cannot read a column chunk";
    if (!raw_chunk.release) break;
    ArrowArray* chunk = keep(&raw_chunk);
    c.add(arrow_piece(*chunk, c.type, chunk->offset, chunk->length));
  }
  columns.push_back(std::move(c));
  return std::nullopt;
}

std::optional<ReadFault> read_doubles(const Column& c, std::span<const Rows> rows, Store& store,
                                      std::span<const double>& out) {
  // Bool has width 0 and time types are refused here; the fault names the first requested row, or
  // 0 when no rows are asked for.
  if (width(c.type) == 0 || c.type == ColType::Timestamp || c.type == ColType::Date32 ||
      c.type == ColType::Date64) {
    return ReadFault{ReadFault::Type, rows.empty() ? 0 : rows.front().begin};
  }
  // A null anywhere in the requested rows faults before any value is read or converted.
  if (auto row = first_null(c, rows)) return ReadFault{ReadFault::Null, *row};
  const std::size_t n = total(rows);
  // Fast path: one range of Float64 lying wholly in one piece, packed and aligned. Rows [5,9) in a
  // piece starting at row 4 give k 1 and a view of 4 doubles into the Arrow buffer, valid only
  // while the Table lives.
  if (c.type == ColType::Float64 && rows.size() == 1 && n > 0) {
    auto [piece, k] = c.locate(rows.front().begin);
    const std::byte* p = piece->values + k * piece->stride;
    if (piece->length - k >= static_cast<std::int64_t>(n) && piece->stride == sizeof(double) &&
        reinterpret_cast<std::uintptr_t>(p) % alignof(double) == 0) {
      out = std::span<const double>(reinterpret_cast<const double*>(p), n);
      return std::nullopt;
    }
  }
  // The Store's deque keeps earlier vectors in place, so views handed out by earlier reads with
  // the same Store stay valid.
  std::vector<double>& v = store.doubles.emplace_back(n);
  for_segments(c, rows, [&](const Piece& piece, std::int64_t k, std::int64_t count, std::size_t at) {
    const std::byte* p = piece.values + k * piece.stride;
    double* dst = v.data() + at;
    // A packed Float64 segment is copied with memcpy, which needs no alignment.
    if (c.type == ColType::Float64 && piece.stride == sizeof(double)) {
      std::memcpy(dst, p, static_cast<std::size_t>(count) * sizeof(double));
      return;
    }
    for (std::int64_t j = 0; j < count; ++j, p += piece.stride) dst[j] = number<double>(c.type, p);
  });
  out = v;
  return std::nullopt;
}

std::optional<ReadFault> read_times(const Column& c, std::span<const Rows> rows, Store& store,
                                    std::span<const std::int64_t>& out) {
  const bool integer = c.type == ColType::Int64 || c.type == ColType::Int32 ||
                       c.type == ColType::Int16 || c.type == ColType::Int8 ||
                       c.type == ColType::UInt64 || c.type == ColType::UInt32 ||
                       c.type == ColType::UInt16 || c.type == ColType::UInt8;
  // Floating, Bool, text and nested types cannot be times.
  if (!integer && c.type != ColType::Timestamp && c.type != ColType::Date32 &&
      c.type != ColType::Date64) {
    return ReadFault{ReadFault::Type, rows.empty() ? 0 : rows.front().begin};
  }
  if (auto row = first_null(c, rows)) return ReadFault{ReadFault::Null, *row};
  const std::size_t n = total(rows);
  // Only 64-bit millisecond types can be viewed in place; narrower integers, dates in days and
  // other timestamp units are converted.
  const bool millis = c.type == ColType::Int64 || c.type == ColType::Date64 ||
                      (c.type == ColType::Timestamp && c.unit_mul == 1 && c.unit_div == 1);
  if (millis && rows.size() == 1 && n > 0) {
    auto [piece, k] = c.locate(rows.front().begin);
    const std::byte* p = piece->values + k * piece->stride;
    if (piece->length - k >= static_cast<std::int64_t>(n) &&
        piece->stride == sizeof(std::int64_t) &&
        reinterpret_cast<std::uintptr_t>(p) % alignof(std::int64_t) == 0) {
      out = std::span<const std::int64_t>(reinterpret_cast<const std::int64_t*>(p), n);
      return std::nullopt;
    }
  }
  std::vector<std::int64_t>& v = store.times.emplace_back(n);
  std::optional<ReadFault> fault;
  for_segments(c, rows, [&](const Piece& piece, std::int64_t k, std::int64_t count, std::size_t at) {
    // After the first fault the remaining segments are skipped, so the fault is the first bad row
    // in request order.
    if (fault) return;
    // Recovers the table row of the segment's start from the piece's index in c.pieces; this holds
    // because for_segments passes pieces from that vector.
    const std::int64_t row0 = c.starts[static_cast<std::size_t>(&piece - c.pieces.data())] + k;
    const std::byte* p = piece.values + k * piece.stride;
    for (std::int64_t j = 0; j < count; ++j, p += piece.stride) {
      std::int64_t ms = 0;
      // UInt64 values above the int64 maximum are a fault rather than wrapping to negative times.
      if (c.type == ColType::UInt64) {
        const std::uint64_t u = load<std::uint64_t>(p);
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          fault = ReadFault{ReadFault::TimeRange, row0 + j};
          return;
        }
        ms = static_cast<std::int64_t>(u);
      } else {
        ms = number<std::int64_t>(c.type, p);
      }
      if (c.type == ColType::Date32) {
        ms *= 86400000;  // a 32-bit day count times a day's milliseconds always fits
      } else if (c.type == ColType::Timestamp) {
        // Seconds times 1000 is checked with the GCC/Clang overflow builtin; unit_mul stays 1 for
        // every other unit.
        if (c.unit_mul != 1 && __builtin_mul_overflow(ms, c.unit_mul, &ms)) {
          fault = ReadFault{ReadFault::TimeRange, row0 + j};
          return;
        }
        // Floors, so one nanosecond before the epoch reads as -1 ms, not 0.
        if (c.unit_div != 1) ms = floor_div(ms, c.unit_div);
      }
      v[at + static_cast<std::size_t>(j)] = ms;
    }
  });
  if (fault) return fault;
  out = v;
  return std::nullopt;
}

// Labels and the three string types, plus dictionaries whose values are strings; the index type
// does not matter.
bool is_text(const Column& c) {
  if (c.type == ColType::Utf8 || c.type == ColType::LargeUtf8 || c.type == ColType::Utf8View ||
      c.type == ColType::Labels)
    return true;
  return c.type == ColType::Dictionary &&
         (c.value_type == ColType::Utf8 || c.value_type == ColType::LargeUtf8 ||
          c.value_type == ColType::Utf8View);
}

namespace {

// The text of a Utf8, LargeUtf8 or Utf8View array's slot.
std::string_view string_slot(ColType type, const ArrowArray& a, std::int64_t slot) {
  // Offsets are read byte-wise: buffers that arrive through pickling (a Dask partition) need
  // not be aligned.
  if (type == ColType::Utf8) {
    // Utf8 slot 2 reads 32-bit offsets at bytes 8 and 12; its text is the data buffer's bytes
    // between them. The slot must already include the array's offset.
    const auto* offsets = static_cast<const std::byte*>(a.buffers[1]);
    const std::int32_t begin = load<std::int32_t>(offsets + slot * 4);
    const std::int32_t end = load<std::int32_t>(offsets + (slot + 1) * 4);
    return {static_cast<const char*>(a.buffers[2]) + begin, static_cast<std::size_t>(end - begin)};
  }
  if (type == ColType::LargeUtf8) {
    const auto* offsets = static_cast<const std::byte*>(a.buffers[1]);
    const std::int64_t begin = load<std::int64_t>(offsets + slot * 8);
    const std::int64_t end = load<std::int64_t>(offsets + (slot + 1) * 8);
    return {static_cast<const char*>(a.buffers[2]) + begin, static_cast<std::size_t>(end - begin)};
  }
  // A string view: 16 bytes per value; up to 12 bytes inline, else a buffer index and offset.
  const auto* view = static_cast<const std::byte*>(a.buffers[1]) + slot * 16;
  // View layout: bytes 0-3 length, 4-15 inline text when the length is 12 or less; otherwise bytes
  // 8-11 name a data buffer counted from buffers[2] and bytes 12-15 the offset into it.
  const std::int32_t len = load<std::int32_t>(view);
  if (len <= 12) return {reinterpret_cast<const char*>(view + 4), static_cast<std::size_t>(len)};
  const std::int32_t buffer = load<std::int32_t>(view + 8);
  const std::int32_t offset = load<std::int32_t>(view + 12);
  const char* data = static_cast<const char*>(a.buffers[2 + buffer]);
  return {data + offset, static_cast<std::size_t>(len)};
}

}  // namespace

// Bits are least significant first: slot 10 is bit 2 of byte 1. The slot must include the array's
// offset.
bool arrow_valid(const ArrowArray& array, std::int64_t slot) {
  if (array.null_count == 0 || array.n_buffers == 0 || !array.buffers[0]) return true;
  const auto* bits = static_cast<const std::uint8_t*>(array.buffers[0]);
  return (bits[slot >> 3] >> (slot & 7)) & 1;
}

// Describes the schema on every call. Dictionaries and time types give empty; the value is read at
// `slot` from the buffer start, so the caller supplies the offset.
std::optional<double> arrow_number(const ArrowSchema& schema, const ArrowArray& array,
                                   std::int64_t slot) {
  if (schema.dictionary || !arrow_valid(array, slot)) return std::nullopt;
  Column c;
  describe(schema, c);
  const std::size_t w = width(c.type);
  if (w == 0 || c.type == ColType::Timestamp || c.type == ColType::Date32 ||
      c.type == ColType::Date64 || array.n_buffers < 2 || !array.buffers[1]) {
    return std::nullopt;
  }
  return number<double>(c.type, static_cast<const std::byte*>(array.buffers[1]) +
                                    slot * static_cast<std::int64_t>(w));
}

std::optional<std::int64_t> arrow_integer(const ArrowSchema& schema, const ArrowArray& array,
                                          std::int64_t slot) {
  if (schema.dictionary || !arrow_valid(array, slot)) return std::nullopt;
  Column c;
  describe(schema, c);
  // Relies on the enum order Int64, Int32, Int16, Int8, UInt64, UInt32, UInt16, UInt8; UInt64 is
  // left out because it may not fit, and dates are left out entirely.
  const bool integer = (c.type >= ColType::Int64 && c.type <= ColType::UInt8 &&
                        c.type != ColType::UInt64) || c.type == ColType::Timestamp;
  if (!integer || array.n_buffers < 2 || !array.buffers[1]) return std::nullopt;
  const std::int64_t v = number<std::int64_t>(
      c.type, static_cast<const std::byte*>(array.buffers[1]) +
                  slot * static_cast<std::int64_t>(width(c.type)));
  // Sub-millisecond units are floored, as in read_times.
  if (c.unit_div != 1) return floor_div(v, c.unit_div);
  if (c.unit_mul != 1) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Seconds are multiplied only when the product stays within int64; otherwise the result is
    // empty.
    if (v > kMax / c.unit_mul || v < -kMax / c.unit_mul) return std::nullopt;
    return v * c.unit_mul;
  }
  return v;
}

std::optional<std::string_view> arrow_text(const ArrowSchema& schema, const ArrowArray& array,
                                           std::int64_t slot) {
  if (!arrow_valid(array, slot)) return std::nullopt;
  Column c;
  describe(schema, c);
  if (!is_text(c)) return std::nullopt;
  // A one-value piece starting at `slot`, so text_at reads index 0 from that slot.
  Piece p = arrow_piece(array, c.type, slot, 1);
  return text_at(c, p, 0);
}

std::optional<bool> arrow_bool(const ArrowSchema& schema, const ArrowArray& array,
                               std::int64_t slot) {
  const std::string_view f = schema.format ? schema.format : "";
  if (f != "b" || schema.dictionary || !arrow_valid(array, slot)) return std::nullopt;
  // Boolean values are bit-packed in the second buffer with the same bit order as the validity
  // bitmap.
  const auto* bits = static_cast<const std::uint8_t*>(array.buffers[1]);
  return ((bits[slot >> 3] >> (slot & 7)) & 1) != 0;
}

std::string_view text_at(const Column& c, const Piece& p, std::int64_t k) {
  if (c.type == ColType::Labels) {
    // Labels pieces hold int64 indices through values and stride, which already point at the
    // piece's first value, so `first` is not added here.
    return c.labels[static_cast<std::size_t>(load<std::int64_t>(p.values + k * p.stride))];
  }
  // Arrow pieces are read through the array's buffers at first + k. Nulls are not checked; callers
  // test validity first.
  const std::int64_t slot = p.first + k;
  if (c.type == ColType::Dictionary) {
    const ArrowArray& dict = *p.array->dictionary;
    const std::size_t w = width(c.index_type);
    const auto* values = static_cast<const std::byte*>(p.array->buffers[1]) +
                         slot * static_cast<std::int64_t>(w);
    // The index is read at the row's slot, and the dictionary's own offset is added to it before
    // the text is looked up.
    const std::int64_t i = number<std::int64_t>(c.index_type, values);
    return string_slot(c.value_type, dict, dict.offset + i);
  }
  return string_slot(c.type, *p.array, slot);
}

namespace {

template <class Offset>
std::int64_t offsets_run_end(const Piece& p, std::int64_t k, std::string_view text) {
  const auto* offsets = static_cast<const std::byte*>(p.array->buffers[1]);
  const char* data = static_cast<const char*>(p.array->buffers[2]);
  const auto size = static_cast<Offset>(text.size());
  auto offset = [&](std::int64_t row) {
    return load<Offset>(offsets + (p.first + row) * static_cast<std::int64_t>(sizeof(Offset)));
  };
  // Whole blocks first, when no value is null: a block continues the run when its offsets
  // step by the text's size and its bytes are the text repeated (one comparison per block).
  constexpr std::int64_t kBlock = 64;
  // Blocks of 64 rows are tried only for a non-empty text with no nulls in the array. For "ab", a
  // block continues the run when offsets k+1..k+64 equal begin+2, begin+4, …, and the 128 bytes at
  // begin equal "ab" repeated 64 times.
  if (size > 0 && (!p.validity || p.array->null_count == 0) && p.length - k >= kBlock) {
    std::string repeated;
    repeated.reserve(static_cast<std::size_t>(kBlock) * text.size());
    for (std::int64_t i = 0; i < kBlock; ++i) repeated.append(text);
    while (p.length - k >= kBlock) {
      const Offset begin = offset(k);
      bool steps = true;
      for (std::int64_t i = 1; i <= kBlock; ++i) {
        steps &= offset(k + i) == begin + static_cast<Offset>(i) * size;
      }
      if (!steps || std::memcmp(data + begin, repeated.data(), repeated.size()) != 0) break;
      k += kBlock;
    }
  }
  // Row by row: a row ends the run when its length differs, it is null, or its bytes differ. Each
  // end offset becomes the next row's begin, so each offset is read once.
  Offset begin = offset(k);
  for (; k < p.length; ++k) {
    const Offset end = offset(k + 1);
    if (end - begin != size || !p.valid(k) ||
        std::memcmp(data + begin, text.data(), text.size()) != 0) {
      return k;
    }
    begin = end;
  }
  return k;
}

std::int64_t views_run_end(const Piece& p, std::int64_t k, std::string_view text) {
  const auto* views = static_cast<const std::byte*>(p.array->buffers[1]);
  const auto size = static_cast<std::int32_t>(text.size());
  // A view equal to the one before, byte for byte, names the same text (the first row of a
  // run is read by the caller, so k > 0 here).
  std::uint64_t same[2] = {0, 0};
  // Holds the view of the row just before the starting k; it is not updated as the loop advances.
  if (k > 0) std::memcpy(same, views + (p.first + k - 1) * 16, 16);
  for (; k < p.length; ++k) {
    const std::byte* view = views + (p.first + k) * 16;
    // A byte-identical view has the same length and either the same inline bytes or the same
    // buffer and offset, so only its validity needs checking.
    if (k > 0 && load<std::uint64_t>(view) == same[0] && load<std::uint64_t>(view + 8) == same[1]) {
      if (!p.valid(k)) return k;
      continue;
    }
    if (load<std::int32_t>(view) != size || !p.valid(k)) return k;
    const char* chars =
        size <= 12 ? reinterpret_cast<const char*>(view + 4)
                   : static_cast<const char*>(p.array->buffers[2 + load<std::int32_t>(view + 8)]) +
                         load<std::int32_t>(view + 12);
    if (std::memcmp(chars, text.data(), text.size()) != 0) return k;
  }
  return k;
}

}  // namespace

std::int64_t text_run_end(const Column& c, const Piece& p, std::int64_t k, std::string_view text) {
  if (c.type == ColType::Utf8) return offsets_run_end<std::int32_t>(p, k, text);
  if (c.type == ColType::LargeUtf8) return offsets_run_end<std::int64_t>(p, k, text);
  if (c.type == ColType::Utf8View) return views_run_end(p, k, text);
  // Rows with the same index as row k-1 continue without a string lookup. This needs k > 0; at k 0
  // the generic loop below is used.
  if (c.type == ColType::Dictionary && k > 0) {
    // The same index as the row before means the same text; another index may still name it.
    const auto* indices = static_cast<const std::byte*>(p.array->buffers[1]);
    const auto w = static_cast<std::int64_t>(width(c.index_type));
    const std::int64_t same = number<std::int64_t>(c.index_type, indices + (p.first + k - 1) * w);
    for (; k < p.length; ++k) {
      if (!p.valid(k)) return k;
      if (number<std::int64_t>(c.index_type, indices + (p.first + k) * w) != same &&
          text_at(c, p, k) != text) {
        return k;
      }
    }
    return k;
  }
  // Labels, and dictionaries from row 0, compare each row's text in full.
  for (; k < p.length; ++k) {
    if (!p.valid(k) || text_at(c, p, k) != text) return k;
  }
  return k;
}

}  // namespace quorva::binding

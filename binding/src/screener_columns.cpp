/*
 * Turns Python data (objects exposing the Arrow C stream or array capsules, NumPy arrays and
 * structured arrays, or dicts of columns) into Tables of Columns, then reads each symbol's rows of
 * them into a ColumnEntry whose ColumnSeries holds time, prices and optional volume, reference,
 * derivatives and per-bar lists. read_scan_columns takes either a mapping from symbol to table or
 * one long table split into runs of rows by its 'symbol' column; read_feed_columns takes one table
 * for one symbol. The ColumnInput keeps every buffer view and Python reference that column pieces
 * point into, and releases them only in its destructor. Faults in a symbol's data go into that
 * entry's fault, faults in the whole input go into `whole`, and a set Python exception is
 * signalled by ReadStatus::PythonError.
 */
#include "screener_columns.hpp"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_set>

#include "quorva/indicators/text.hpp"
#include "screener_nested.hpp"

namespace quorva::binding {

namespace qs = quorva::screener;

namespace {

// The texts of column faults; each names the symbol (when there is one) and the column.
enum class Fault : std::uint8_t {
  // Each value indexes kFaultText by its position, so both lists must keep the same order; the
  // SymbolType, SymbolNull and MissingSymbols texts carry no leading symbol.
  MissingColumn, WrongType, Null, Length, TimeRange, NotTable, SymbolType, SymbolNull,
  MissingSymbols, Side,
};

// Each {} is filled in order from the args given to fault, so every caller must pass exactly as
// many args as its text has placeholders.
constexpr const char* kFaultText[] = {
    "{}: missing column '{}'",
    "{}: column '{}' has type {}, expected {}",
    "{}: column '{}' holds a null at row {}",
    "{}: column '{}' has {} rows, expected {} like column 'time'",
    "{}: column 'time' at row {} does not fit in int64 milliseconds",
    "{}: expected a table or an array, got {}",
    "column 'symbol' has type {}, expected strings",
    "column 'symbol' holds a null at row {}",
    "missing column 'symbol'",
    "{}: column 'trades' at row {} has side '{}', expected 'buy' or 'sell'",
};

// Picks the text by the enum's position, fills it with args and wraps the result as a parse error
// of the screener.
qs::ScreenerError fault(Fault f, std::initializer_list<std::string_view> args) {
  return qs::ScreenerError::parse(fill(kFaultText[static_cast<int>(f)], args));
}

// The four columns every series must have; read relies on this order matching open, high, low,
// close.
constexpr const char* kPriceColumns[] = {"open", "high", "low", "close"};
// The derivatives columns are all-or-none: entry i is copied into the tick field kDerivFields[i].
constexpr const char* kDerivColumns[] = {
    "funding_rate",  "mark_price",       "index_price",      "futures_price",
    "open_interest", "long_size",        "short_size",       "taker_buy_volume",
    "taker_sell_volume", "long_liquidation", "short_liquidation",
};
// Member pointers in the same order as kDerivColumns, so derivs can write column i into field i of
// each tick.
constexpr double indicators::DerivativesTick::*kDerivFields[] = {
    &indicators::DerivativesTick::funding_rate,      &indicators::DerivativesTick::mark_price,
    &indicators::DerivativesTick::index_price,       &indicators::DerivativesTick::futures_price,
    &indicators::DerivativesTick::open_interest,     &indicators::DerivativesTick::long_size,
    &indicators::DerivativesTick::short_size,        &indicators::DerivativesTick::taker_buy_volume,
    &indicators::DerivativesTick::taker_sell_volume, &indicators::DerivativesTick::long_liquidation,
    &indicators::DerivativesTick::short_liquidation,
};

// Formats rows and lengths as decimal text for the fault arguments.
std::string text(std::int64_t v) { return std::to_string(v); }

// ---- Python objects to tables ----

bool has(PyObject* obj, const char* name) {
  // Only a result of 1 counts as present.
  const int r = PyObject_HasAttrString(obj, name);
  return r == 1;
}

// Calls obj.method() and takes the Arrow structure out of the capsule it returns.
template <class T>
T* capsule_pointer(PyObject* capsule, const char* name) {
  // A capsule of another name sets a TypeError and yields null, which callers turn into
  // ReadStatus::PythonError.
  if (!PyCapsule_IsValid(capsule, name)) {
    PyErr_Format(PyExc_TypeError, "expected a PyCapsule named '%s'", name);
    return nullptr;
  }
  return static_cast<T*>(PyCapsule_GetPointer(capsule, name));
}

// The kind, text and name of an object's NumPy dtype; empty when it has none.
struct DtypeInfo {
  std::string kind, str, name;
};

// Any attribute that is missing or not a str leaves its field empty; the final PyErr_Clear drops
// lookup errors so the caller never sees an exception from here.
DtypeInfo dtype_info(PyObject* obj) {
  DtypeInfo info;
  PyObject* dtype = PyObject_GetAttrString(obj, "dtype");
  if (!dtype) {
    PyErr_Clear();
    return info;
  }
  std::string* fields[] = {&info.kind, &info.str, &info.name};
  const char* names[] = {"kind", "str", "name"};
  for (int i = 0; i < 3; ++i) {
    PyObject* v = PyObject_GetAttrString(dtype, names[i]);
    // The UTF-8 text belongs to v, so it is copied into the string before v is released.
    const char* u = v && PyUnicode_Check(v) ? PyUnicode_AsUTF8(v) : nullptr;
    if (u) *fields[i] = u;
    Py_XDECREF(v);
  }
  Py_DECREF(dtype);
  PyErr_Clear();
  return info;
}

// A NumPy column of texts (str, bytes or objects), factorised: the distinct texts and one int64
// index per row.
// The one piece of a column held in a 1-D buffer.
Piece piece_of(const Py_buffer& view) {
  // Without strides the buffer is contiguous and the stride is the item size; without a shape the
  // length is len / itemsize, e.g. 80 bytes of 8-byte items give 10 rows.
  Piece p;
  p.values = static_cast<const std::byte*>(view.buf);
  p.stride = view.strides ? view.strides[0] : view.itemsize;
  p.length = view.shape ? view.shape[0] : view.len / view.itemsize;
  return p;
}

// Factorises with numpy.unique(obj, return_inverse=True): the sorted distinct values become the
// labels and the inverse, as int64, becomes the one piece; e.g. ["b","a","b"] gives labels
// ["a","b"] and codes [1,0,1].
ReadStatus text_column(ColumnInput& in, PyObject* obj, const std::string& dtype_name,
                       Column& out) {
  PyObject* numpy = PyImport_ImportModule("numpy");
  if (!numpy) return ReadStatus::PythonError;
  PyObject* kwargs = Py_BuildValue("{s:O}", "return_inverse", Py_True);
  PyObject* unique = PyObject_GetAttrString(numpy, "unique");
  PyObject* call_args = PyTuple_Pack(1, obj);
  // If building the call failed, pair stays null and the column falls back to Other below.
  PyObject* pair = unique && kwargs && call_args ? PyObject_Call(unique, call_args, kwargs) : nullptr;
  Py_XDECREF(call_args);
  Py_XDECREF(unique);
  Py_XDECREF(kwargs);
  Py_DECREF(numpy);
  // Values NumPy cannot sort make an Other column, not an error, so the caller reports a type
  // fault instead of an exception.
  if (!pair) {
    // Values that cannot be ordered (mixed objects): not texts.
    PyErr_Clear();
    out.type = ColType::Other;
    out.type_name = "object";
    return ReadStatus::Ok;
  }
  PyObject* values = PySequence_GetItem(pair, 0);
  PyObject* inverse = PySequence_GetItem(pair, 1);
  Py_DECREF(pair);
  // Casting the inverse to int64 fixes the piece's item type whatever index type NumPy returned.
  PyObject* codes = inverse ? PyObject_CallMethod(inverse, "astype", "s", "int64") : nullptr;
  Py_XDECREF(inverse);
  PyObject* listed = values ? PySequence_List(values) : nullptr;
  Py_XDECREF(values);
  if (!codes || !listed) {
    Py_XDECREF(codes);
    Py_XDECREF(listed);
    return ReadStatus::PythonError;
  }
  out.type = ColType::Labels;
  out.type_name = dtype_name;
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(listed); ++i) {
    PyObject* v = PyList_GET_ITEM(listed, i);
    // Bytes are decoded as strict UTF-8 and str is taken with a new reference, so s is owned in
    // both cases; any other element, or bytes that fail to decode, makes the column Other.
    PyObject* s = PyBytes_Check(v) ? PyUnicode_FromEncodedObject(v, "utf-8", "strict")
                                   : (PyUnicode_Check(v) ? (Py_INCREF(v), v) : nullptr);
    if (!s) {
      PyErr_Clear();
      out.type = ColType::Other;
      out.type_name = "object";
      Py_DECREF(listed);
      Py_DECREF(codes);
      return ReadStatus::Ok;
    }
    Py_ssize_t len = 0;
    const char* u = PyUnicode_AsUTF8AndSize(s, &len);
    if (!u) {
      Py_DECREF(s);
      Py_DECREF(listed);
      Py_DECREF(codes);
      return ReadStatus::PythonError;
    }
    out.labels.emplace_back(u, static_cast<std::size_t>(len));
    Py_DECREF(s);
  }
  Py_DECREF(listed);
  Py_buffer view;
  // The codes buffer is read with strides and format, read-only, like every other column buffer
  // here.
  if (PyObject_GetBuffer(codes, &view, PyBUF_RECORDS_RO) != 0) {
    Py_DECREF(codes);
    return ReadStatus::PythonError;
  }
  // Keeping codes and its view in the input keeps the piece's pointer valid until ColumnInput is
  // destroyed.
  in.refs.push_back(codes);
  in.buffers.push_back(view);
  out.add(piece_of(view));
  return ReadStatus::Ok;
}

// The column type of a buffer's format: one native-order number (or object) code.
struct NumberCode {
  // c is the one buffer format letter and size the item size it must have; name is the type's text
  // used in messages.
  char c;
  Py_ssize_t size;
  ColType type;
  const char* name;
};

const NumberCode* number_code(const Py_buffer& b) {
  // 'l' and 'L' appear with both sizes because the size of a C long varies by platform; a code
  // matches only when letter and item size both agree.
  static constexpr NumberCode kCodes[] = {
      {'d', 8, ColType::Float64, "float64"}, {'f', 4, ColType::Float32, "float32"},
      {'q', 8, ColType::Int64, "int64"},     {'l', 8, ColType::Int64, "int64"},
      {'n', 8, ColType::Int64, "int64"},     {'i', 4, ColType::Int32, "int32"},
      {'l', 4, ColType::Int32, "int32"},     {'h', 2, ColType::Int16, "int16"},
      {'b', 1, ColType::Int8, "int8"},       {'Q', 8, ColType::UInt64, "uint64"},
      {'L', 8, ColType::UInt64, "uint64"},   {'N', 8, ColType::UInt64, "uint64"},
      {'I', 4, ColType::UInt32, "uint32"},   {'H', 2, ColType::UInt16, "uint16"},
      {'B', 1, ColType::UInt8, "uint8"},     {'?', 1, ColType::Bool, "bool"},
      {'O', 8, ColType::Other, "object"},
  };
  // A buffer with no format holds unsigned bytes, so "B" stands in for it.
  std::string_view f = b.format ? b.format : "B";
  bool native = true;
  // A leading '<', '=' or '@' is stripped and read as native; '>' or '!' marks the buffer as not
  // native so no code matches.
  if (!f.empty() && (f[0] == '<' || f[0] == '=' || f[0] == '@')) f.remove_prefix(1);
  else if (!f.empty() && (f[0] == '>' || f[0] == '!')) native = false;
  // Formats longer than one letter, such as structured or repeated items, get '\0' and match
  // nothing.
  const char code = f.size() == 1 && native ? f[0] : '\0';
  for (const NumberCode& c : kCodes) {
    if (c.c == code && c.size == b.itemsize) return &c;
  }
  return nullptr;
}

// A column of a NumPy array (or anything with the buffer protocol): one strided piece.
ReadStatus buffer_column(ColumnInput& in, const std::string& name, PyObject* obj, Column& out) {
  // First tries a plain 1-D number buffer; failing that it looks at the NumPy dtype for texts and
  // datetime64, and otherwise marks the column Other without raising.
  out.name = name;
  // A one-dimensional array of numbers: its buffer's format says all (the dtype's attributes,
  // some of them computed in Python, are looked up only for the other kinds).
  if (PyObject_CheckBuffer(obj)) {
    Py_buffer view;
    // A failed buffer request only clears the error, since the dtype path below can still read the
    // object.
    if (PyObject_GetBuffer(obj, &view, PyBUF_RECORDS_RO) == 0) {
      const NumberCode* c = number_code(view);
      // Object and multi-dimensional buffers are released here and go through the dtype path.
      if (c && c->type != ColType::Other && view.ndim == 1) {
        in.buffers.push_back(view);
        out.type = c->type;
        out.type_name = c->name;
        out.add(piece_of(view));
        return ReadStatus::Ok;
      }
      PyBuffer_Release(&view);
    } else {
      PyErr_Clear();
    }
  }
  // mul and div scale the stored counts to milliseconds; e.g. seconds get mul 1000 and nanoseconds
  // get div 1000000.
  std::int64_t mul = 1, div = 1;
  std::string dtype_name;  // NumPy's name of the type, for messages
  PyObject* source = obj;
  PyObject* owned = nullptr;
  // datetime64 has no buffer format of its own: read its int64 view, with the dtype's unit.
  const DtypeInfo dtype = dtype_info(obj);
  dtype_name = dtype.name;
  const std::string& dstr = dtype.str;
  // Unicode, bytes and object arrays are read as labels through text_column.
  if (dtype.kind == "U" || dtype.kind == "S" || dtype.kind == "O") {
    return text_column(in, obj, dtype.name, out);
  }
  {
    const bool datetime = dtype.kind == "M";
    if (datetime) {
      // The unit is the text between '[' and the final ']'; e.g. "<M8[ns]" has '[' at 3 and size
      // 7, so substr(4, 2) gives "ns".
      const std::string_view unit =
          dstr.find('[') != std::string::npos
              ? std::string_view(dstr).substr(dstr.find('[') + 1,
                                               dstr.size() - dstr.find('[') - 2)
              : std::string_view();
      // A day of 86400000 milliseconds scales D; "ms" leaves both factors at 1.
      if (unit == "s") mul = 1000;
      else if (unit == "ms") {}
      else if (unit == "us") div = 1000;
      else if (unit == "ns") div = 1000000;
      else if (unit == "D") mul = 86400000;
      else {
        // Any other unit, or none at all, makes an Other column whose type name shows the unit.
        out.type = ColType::Other;
        out.type_name = "datetime64[" + std::string(unit) + "]";
        return ReadStatus::Ok;
      }
      // The int64 view exposes the raw counts as an 'q' or 'l' buffer; it is owned here and kept
      // in the input once its buffer is taken.
      owned = PyObject_CallMethod(obj, "view", "s", "i8");
      if (!owned) return ReadStatus::PythonError;
      source = owned;
    }
  }
  Py_buffer view;
  // An object without a buffer becomes an Other column named by its Python type, with no exception
  // left set.
  if (PyObject_GetBuffer(source, &view, PyBUF_RECORDS_RO) != 0) {
    Py_XDECREF(owned);
    PyErr_Clear();
    out.type = ColType::Other;
    out.type_name = Py_TYPE(obj)->tp_name;
    return ReadStatus::Ok;
  }
  if (owned) in.refs.push_back(owned);
  in.buffers.push_back(view);
  // b refers to the stored copy of the view, the one released by the destructor.
  const Py_buffer& b = in.buffers.back();
  out.type = ColType::Other;
  out.type_name = dtype_name.empty() ? "buffer format " + std::string(b.format ? b.format : "B")
                                     : dtype_name;
  if (const NumberCode* c = number_code(b)) {
    out.type = c->type;
    out.type_name = c->name;
  }
  if (b.ndim != 1) {
    out.type = ColType::Other;
    out.type_name = std::to_string(b.ndim) + "-dimensional array";
    return ReadStatus::Ok;
  }
  // owned is set only for datetime64, so a "ms" unit with both factors at 1 still becomes a
  // Timestamp column.
  if (mul != 1 || div != 1 || owned) {
    out.type = ColType::Timestamp;
    out.unit_mul = mul;
    out.unit_div = div;
    out.type_name = dtype_name;
  }
  out.add(piece_of(b));
  return ReadStatus::Ok;
}

// A column given as an Arrow array or chunked array, or as a NumPy array.
ReadStatus python_column(ColumnInput& in, Table& t, const std::string& name, PyObject* obj) {
  // The Arrow interfaces are tried only for objects without a buffer, so NumPy arrays always take
  // the buffer path.
  if (!PyObject_CheckBuffer(obj) && has(obj, "__arrow_c_stream__")) {
    PyObject* capsule = PyObject_CallMethod(obj, "__arrow_c_stream__", nullptr);
    if (!capsule) return ReadStatus::PythonError;
    auto* stream = capsule_pointer<ArrowArrayStream>(capsule, "arrow_array_stream");
    std::optional<std::string> e;
    // import_column_stream returns an error text or nothing; the capsule is released before either
    // result is acted on.
    if (stream) e = t.import_column_stream(name, stream);
    Py_DECREF(capsule);
    if (!stream) return ReadStatus::PythonError;
    if (e) {
      // An import error becomes a ValueError for the column.
      PyErr_SetString(PyExc_ValueError, e->c_str());
      return ReadStatus::PythonError;
    }
    return ReadStatus::Ok;
  }
  if (!PyObject_CheckBuffer(obj) && has(obj, "__arrow_c_array__")) {
    PyObject* pair = PyObject_CallMethod(obj, "__arrow_c_array__", nullptr);
    if (!pair) return ReadStatus::PythonError;
    if (!PyTuple_Check(pair) || PyTuple_GET_SIZE(pair) != 2) {
      Py_DECREF(pair);
      PyErr_SetString(PyExc_TypeError, "__arrow_c_array__ must return a pair of capsules");
      return ReadStatus::PythonError;
    }
    auto* schema = capsule_pointer<ArrowSchema>(PyTuple_GET_ITEM(pair, 0), "arrow_schema");
    auto* array = schema ? capsule_pointer<ArrowArray>(PyTuple_GET_ITEM(pair, 1), "arrow_array")
                         : nullptr;
    // The column is imported only when both capsules have the expected names; otherwise the
    // capsule check has already set a TypeError.
    if (array) (void)t.import_column_array(name, schema, array);
    Py_DECREF(pair);
    return array ? ReadStatus::Ok : ReadStatus::PythonError;
  }
  // Columns that are not Arrow go through buffer_column, which returns Ok or PythonError, and are
  // appended only on Ok.
  Column c;
  const ReadStatus st = buffer_column(in, name, obj, c);
  if (st == ReadStatus::Ok) t.columns.push_back(std::move(c));
  return st;
}

// A table out of a Python object; NotData (no exception set) when it is none of the forms.
ReadStatus python_table(ColumnInput& in, PyObject* obj, Table& t) {
  // An exact dict skips the attribute lookups; dict subclasses are still asked for the Arrow
  // interfaces first.
  const bool plain_dict = PyDict_CheckExact(obj);  // has neither Arrow interface
  if (!plain_dict && has(obj, "__arrow_c_stream__")) {
    PyObject* capsule = PyObject_CallMethod(obj, "__arrow_c_stream__", nullptr);
    if (!capsule) return ReadStatus::PythonError;
    auto* stream = capsule_pointer<ArrowArrayStream>(capsule, "arrow_array_stream");
    std::optional<std::string> e;
    // A stream import error is raised as a TypeError, unlike the ValueError used for a single
    // column.
    if (stream) e = t.import_stream(stream);
    Py_DECREF(capsule);
    if (!stream) return ReadStatus::PythonError;
    if (e) {
      PyErr_SetString(PyExc_TypeError, e->c_str());
      return ReadStatus::PythonError;
    }
    return ReadStatus::Ok;
  }
  if (!plain_dict && has(obj, "__arrow_c_array__")) {
    PyObject* pair = PyObject_CallMethod(obj, "__arrow_c_array__", nullptr);
    if (!pair) return ReadStatus::PythonError;
    if (!PyTuple_Check(pair) || PyTuple_GET_SIZE(pair) != 2) {
      Py_DECREF(pair);
      PyErr_SetString(PyExc_TypeError, "__arrow_c_array__ must return a pair of capsules");
      return ReadStatus::PythonError;
    }
    auto* schema = capsule_pointer<ArrowSchema>(PyTuple_GET_ITEM(pair, 0), "arrow_schema");
    auto* array = schema ? capsule_pointer<ArrowArray>(PyTuple_GET_ITEM(pair, 1), "arrow_array")
                         : nullptr;
    std::optional<std::string> e;
    if (array) e = t.import_batch(schema, array);
    Py_DECREF(pair);
    if (!array) return ReadStatus::PythonError;
    if (e) {
      PyErr_SetString(PyExc_TypeError, e->c_str());
      return ReadStatus::PythonError;
    }
    return ReadStatus::Ok;
  }
  // A NumPy structured array: one strided column per field.
  if (PyObject_CheckBuffer(obj) && has(obj, "dtype")) {
    PyObject* dtype = PyObject_GetAttrString(obj, "dtype");
    PyObject* names = dtype ? PyObject_GetAttrString(dtype, "names") : nullptr;
    Py_XDECREF(dtype);
    if (!names) return ReadStatus::PythonError;
    if (names == Py_None || !PyTuple_Check(names)) {
      Py_DECREF(names);
      return ReadStatus::NotData;
    }
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(names); ++i) {
      PyObject* key = PyTuple_GET_ITEM(names, i);
      // obj[key] yields the field's strided array; it is kept in refs because the column's piece
      // points into its buffer.
      PyObject* field = PyObject_GetItem(obj, key);
      if (!field) {
        Py_DECREF(names);
        return ReadStatus::PythonError;
      }
      in.refs.push_back(field);
      const char* n = PyUnicode_AsUTF8(key);
      // Any failure of a field, including a name that is not valid UTF-8, aborts the whole table
      // with the Python error set.
      if (!n || python_column(in, t, n, field) != ReadStatus::Ok) {
        Py_DECREF(names);
        return ReadStatus::PythonError;
      }
    }
    Py_DECREF(names);
    return ReadStatus::Ok;
  }
  // A mapping from column name to 1-D array.
  if (PyDict_Check(obj)) {
    // Reserving for every entry avoids repeated growth, even though non-str keys are later
    // skipped.
    t.columns.reserve(t.columns.size() + static_cast<std::size_t>(PyDict_Size(obj)));
    Py_ssize_t pos = 0;
    PyObject *key, *value;
    while (PyDict_Next(obj, &pos, &key, &value)) {
      if (!PyUnicode_Check(key)) continue;  // only named columns are read
      const char* n = PyUnicode_AsUTF8(key);
      if (!n) return ReadStatus::PythonError;
      if (python_column(in, t, n, value) != ReadStatus::Ok) return ReadStatus::PythonError;
    }
    return ReadStatus::Ok;
  }
  return ReadStatus::NotData;
}

// ---- one symbol's columns ----

class SeriesReader {
 public:
  // Holds references to the table and symbol, so it must not outlive them; first_row offsets the
  // rows it reports.
  SeriesReader(const Table& t, const std::string& symbol, std::span<const Rows> rows,
               std::int64_t length, Store& store, std::int64_t first_row)
      : t_(t), symbol_(symbol), rows_(rows), length_(length), store_(store),
        first_row_(first_row) {}

  // All five required columns are checked for presence before any is read, so a missing column is
  // reported ahead of type or null faults.
  std::optional<qs::ScreenerError> read(qs::ColumnSeries& out) {
    const Column* time = t_.find("time");
    if (!time) return fault(Fault::MissingColumn, {symbol_, "time"});
    for (const char* name : kPriceColumns) {
      if (!t_.find(name)) return fault(Fault::MissingColumn, {symbol_, name});
    }
    // time is read first, and the first fault met stops the reading.
    if (auto e = times(*time, out.time)) return e;
    std::span<const double>* prices[] = {&out.open, &out.high, &out.low, &out.close};
    for (int i = 0; i < 4; ++i) {
      if (auto e = doubles(*t_.find(kPriceColumns[i]), *prices[i])) return e;
    }
    if (const Column* v = t_.find("volume")) {
      if (auto e = doubles(*v, out.volume)) return e;
    }
    if (const Column* r = t_.find("reference")) {
      // A reference of another length is the series' own length fault, reported by the engine.
      std::span<const double> closes;
      // In a single-run table a reference column of another length is read over its own rows so
      // the engine reports the mismatch; in a long table doubles reports it as a Length fault.
      if (r->length != length_ && rows_.size() == 1) {
        const Rows own{0, r->length};
        if (auto e = doubles_over(*r, std::span<const Rows>(&own, 1), closes)) return e;
      } else if (auto e = doubles(*r, closes)) {
        return e;
      }
      out.reference = closes;
    }
    // Derivatives are read before the nested lists; each step stops at its first fault.
    if (auto e = derivs(out.sides)) return e;
    return lists(out.sides);
  }

  bool time_read() const { return time_read_; }

 private:
  std::optional<qs::ScreenerError> nested(const Column& c, const char* expected,
                                          std::optional<NestedFault> f) {
    if (!f) return std::nullopt;
    switch (f->kind) {
      case NestedFault::Shape: return fault(Fault::WrongType, {symbol_, c.name, f->text, expected});
      case NestedFault::Null: return fault(Fault::Null, {symbol_, c.name, text(f->row)});
      case NestedFault::Side: return fault(Fault::Side, {symbol_, text(f->row), f->text});
    }
    return std::nullopt;
  }

  // The side feeds that hold lists per bar: Arrow list and struct columns.
  std::optional<qs::ScreenerError> lists(qs::SymbolSeries& sides) {
    // Each list column is optional and must have the whole table's length before it is read; the
    // feed is created even when its read then faults.
    if (const Column* c = t_.find("trades")) {
      if (auto e = same_length(*c)) return e;
      if (auto e = nested(*c, kTradesType, read_trades(*c, rows_, sides.trades.emplace()))) {
        return e;
      }
    }
    if (const Column* c = t_.find("books")) {
      if (auto e = same_length(*c)) return e;
      if (auto e = nested(*c, kBooksType, read_books(*c, rows_, sides.books.emplace()))) return e;
    }
    if (const Column* c = t_.find("sections")) {
      if (auto e = same_length(*c)) return e;
      if (auto e = nested(*c, kSectionsType, read_sections(*c, rows_, sides.sections.emplace()))) {
        return e;
      }
    }
    return std::nullopt;
  }

  std::optional<qs::ScreenerError> same_length(const Column& c) {
    // Compares with the whole table's length, not this symbol's rows, e.g. a 'trades' of 9 rows in
    // a 10-row table faults.
    if (c.length == length_) return std::nullopt;
    return fault(Fault::Length, {symbol_, c.name, text(c.length), text(length_)});
  }

  std::optional<qs::ScreenerError> doubles_over(const Column& c, std::span<const Rows> rows,
                                                std::span<const double>& out) {
    // Null rows are reported offset by first_row_; any other read fault is reported as a column
    // that is not numbers.
    if (auto f = read_doubles(c, rows, store_, out)) {
      if (f->kind == ReadFault::Null) return fault(Fault::Null, {symbol_, c.name, text(first_row_ + f->row)});
      return fault(Fault::WrongType, {symbol_, c.name, c.type_name, "numbers"});
    }
    return std::nullopt;
  }

  std::optional<qs::ScreenerError> doubles(const Column& c, std::span<const double>& out) {
    // Types declared up to UInt8 count as numbers; only those are checked for length here, so for
    // other types the read decides the fault.
    const bool number = c.type <= ColType::UInt8;
    if (number && c.length != length_) {
      return fault(Fault::Length, {symbol_, c.name, text(c.length), text(length_)});
    }
    return doubles_over(c, rows_, out);
  }

  std::optional<qs::ScreenerError> times(const Column& c, std::span<const std::int64_t>& out) {
    // Each read fault maps to its own text: null rows and times that overflow int64 milliseconds
    // name the row, other types name the column's type.
    if (auto f = read_times(c, rows_, store_, out)) {
      switch (f->kind) {
        case ReadFault::Null: return fault(Fault::Null, {symbol_, "time", text(first_row_ + f->row)});
        case ReadFault::TimeRange:
          return fault(Fault::TimeRange, {symbol_, text(first_row_ + f->row)});
        case ReadFault::Type:
          return fault(Fault::WrongType,
                       {symbol_, "time", c.type_name, "integer milliseconds or timestamps"});
      }
    }
    time_read_ = true;  // its order is checked by the engine, on its worker threads
    return std::nullopt;
  }

  // The derivatives columns: all of them when any is given.
  std::optional<qs::ScreenerError> derivs(qs::SymbolSeries& sides) {
    const Column* cols[std::size(kDerivColumns)];
    bool any = false;
    for (std::size_t i = 0; i < std::size(kDerivColumns); ++i) {
      cols[i] = t_.find(kDerivColumns[i]);
      any = any || cols[i];
    }
    if (!any) return std::nullopt;
    for (std::size_t i = 0; i < std::size(kDerivColumns); ++i) {
      if (!cols[i]) return fault(Fault::MissingColumn, {symbol_, kDerivColumns[i]});
    }
    auto& ticks = sides.derivs.emplace(static_cast<std::size_t>(length_in_rows()));
    for (std::size_t i = 0; i < std::size(kDerivColumns); ++i) {
      std::span<const double> values;
      if (auto e = doubles(*cols[i], values)) return e;
      // Each value fills field i of tick k, so after the loop tick k holds row k of every column.
      for (std::size_t k = 0; k < values.size(); ++k) ticks[k].*kDerivFields[i] = values[k];
    }
    // deriv_timestamp is optional; when present its values overwrite each tick's timestamp in row
    // order.
    if (const Column* ts = t_.find("deriv_timestamp")) {
      std::span<const std::int64_t> stamps;
      if (auto f = read_times(*ts, rows_, store_, stamps)) {
        if (f->kind == ReadFault::Null)
          return fault(Fault::Null, {symbol_, "deriv_timestamp", text(first_row_ + f->row)});
        return fault(Fault::WrongType,
                     {symbol_, "deriv_timestamp", ts->type_name, "integer timestamps"});
      }
      for (std::size_t k = 0; k < stamps.size(); ++k) ticks[k].timestamp = stamps[k];
    }
    return std::nullopt;
  }

  std::int64_t length_in_rows() const {
    // Sums the runs, e.g. runs [0,3) and [7,9) give 5 rows.
    std::int64_t n = 0;
    for (const Rows& r : rows_) n += r.end - r.begin;
    return n;
  }

  // The table and symbol are borrowed, not copied.
  const Table& t_;
  const std::string& symbol_;
  std::span<const Rows> rows_;
  std::int64_t length_;  // rows of the whole table
  // Receives any values that have to be converted, so the spans read can point into it.
  Store& store_;
  std::int64_t first_row_;  // added to the rows named in messages
  bool time_read_ = false;   // the time column was read whole; its order is not checked yet
};

// Reads one symbol's series and, when its bars do not start at absolute row 0 in one run, records
// for each run the first bar and its table row so bars map back to input rows.
void read_entry(const Table& t, std::span<const Rows> rows, std::int64_t length, ColumnInput& in,
                qs::ColumnEntry& entry) {
  SeriesReader reader(t, entry.symbol, rows, length, in.store, in.first_row);
  entry.fault = reader.read(entry.series);
  entry.time_unchecked = reader.time_read();
  // Example: runs [0,3) and [7,9) with first_row 100 give pairs (0,100) and (3,107).
  if (rows.size() == 1 && in.first_row + rows[0].begin == 0) return;  // bar i is row i
  std::size_t bar = 0;
  for (const Rows& r : rows) {
    entry.rows.emplace_back(bar, in.first_row + r.begin);
    bar += static_cast<std::size_t>(r.end - r.begin);
  }
}

// The length a table's columns should have: its row count, or for a mapping of arrays the
// length of its time column.
std::int64_t table_length(const Table& t) {
  // Either way a time column's length is used when there is one; t.rows is used only without it.
  if (!t.columns.empty() && t.columns.front().schema == nullptr) {
    if (const Column* time = t.find("time")) return time->length;
  }
  if (const Column* time = t.find("time")) return time->length;
  return t.rows;
}

// A dict with both 'symbol' and 'time' keys is read as one long table of columns, not as a mapping
// from symbol to table.
bool long_table_in_columns(PyObject* data) {
  return PyDict_Check(data) && PyDict_GetItemString(data, "symbol") &&
         PyDict_GetItemString(data, "time");
}

}  // namespace

// Entries and tables are cleared first because they can point into the buffers and references
// released after them; every release here needs the Python API.
ColumnInput::~ColumnInput() {
  entries.clear();
  tables.clear();  // releases the Arrow data
  for (Py_buffer& b : buffers) PyBuffer_Release(&b);
  for (PyObject* o : refs) Py_DECREF(o);
}

// members holds views into universe, which must outlive this call.
ReadStatus read_scan_columns(PyObject* data, const std::vector<std::string>& universe,
                             ColumnInput& in, std::optional<qs::ScreenerError>& whole) {
  const std::unordered_set<std::string_view> members(universe.begin(), universe.end());

  if (PyDict_Check(data) && !long_table_in_columns(data)) {
    // A mapping from symbol to table: only the universe's tables are read.
    std::map<std::string, PyObject*> chosen;
    Py_ssize_t pos = 0;
    PyObject *key, *value;
    while (PyDict_Next(data, &pos, &key, &value)) {
      if (!PyUnicode_Check(key)) {
        // A key that is not a str raises a TypeError for the whole input.
        PyErr_Format(PyExc_TypeError, "data: symbols must be str, not '%s'", Py_TYPE(key)->tp_name);
        return ReadStatus::NotData;
      }
      Py_ssize_t len = 0;
      const char* s = PyUnicode_AsUTF8AndSize(key, &len);
      if (!s) return ReadStatus::PythonError;
      std::string symbol(s, static_cast<std::size_t>(len));
      // Symbols outside the universe are dropped before any of their data is read.
      if (members.count(symbol)) chosen[std::move(symbol)] = value;
    }
    in.entries.reserve(in.entries.size() + chosen.size());
    for (auto& [symbol, value] : chosen) {
      qs::ColumnEntry& entry = in.entries.emplace_back();
      entry.symbol = symbol;
      Table& t = in.tables.emplace_back();
      const ReadStatus st = python_table(in, value, t);
      if (st == ReadStatus::PythonError) return st;
      // A value that is no table faults only its own entry, and the other symbols are still read.
      if (st == ReadStatus::NotData) {
        entry.fault = fault(Fault::NotTable, {symbol, Py_TYPE(value)->tp_name});
        continue;
      }
      const std::int64_t length = table_length(t);
      // A mapped table is one run over all its rows, checked against its own length.
      const Rows all{0, length};
      read_entry(t, std::span<const Rows>(&all, 1), length, in, entry);
    }
    return ReadStatus::Ok;
  }

  // A long table: rows grouped by symbol, in runs of consecutive rows.
  Table& t = in.tables.emplace_back();
  // The long table form: rows are grouped by the 'symbol' column into runs.
  const ReadStatus st = python_table(in, data, t);
  // NotData gets a TypeError set here and is then returned as is.
  if (st == ReadStatus::NotData) {
    PyErr_Format(PyExc_TypeError,
                 "data must be a table (Arrow, pandas, polars, NumPy), a mapping from symbol to "
                 "table, or a mapping of columns, not '%s'",
                 Py_TYPE(data)->tp_name);
  }
  if (st != ReadStatus::Ok) return st;
  // A missing or non-text symbol column faults the whole input but still returns Ok, since no
  // Python exception is set.
  const Column* symbols = t.find("symbol");
  if (!symbols) {
    whole = fault(Fault::MissingSymbols, {});
    return ReadStatus::Ok;
  }
  if (!is_text(*symbols)) {
    whole = fault(Fault::SymbolType, {symbols->type_name});
    return ReadStatus::Ok;
  }
  const std::int64_t length = table_length(t);
  // Keys view the column's texts, which stay alive with the table in the input.
  std::map<std::string_view, std::vector<Rows>> runs;
  std::string_view current;
  std::vector<Rows>* open = nullptr;
  std::int64_t row = 0;
  // text_run_end finds where equal texts end in a piece, so each step covers a whole run; e.g. A A
  // B A gives A runs [0,2) and [3,4) and B run [2,3).
  for (const Piece& p : symbols->pieces) {
    for (std::int64_t k = 0; k < p.length;) {
      // A null symbol faults the whole input and names its absolute row.
      if (!p.valid(k)) {
        whole = fault(Fault::SymbolNull, {text(in.first_row + row)});
        return ReadStatus::Ok;
      }
      const std::string_view s = text_at(*symbols, p, k);
      const std::int64_t end = text_run_end(*symbols, p, k + 1, s);
      // A run continues across pieces when the text is the same, so one run is not split at a
      // piece boundary.
      if (!open || s != current) {  // a run continues across pieces when the text is the same
        current = s;
        open = &runs[s];
        open->push_back({row, row});
      }
      row += end - k;
      open->back().end = row;
      k = end;
    }
  }
  // Runs are grouped before filtering, and entries follow the map's symbol order.
  for (auto& [symbol, rows] : runs) {
    if (!members.count(symbol)) continue;
    qs::ColumnEntry& entry = in.entries.emplace_back();
    entry.symbol = std::string(symbol);
    read_entry(t, rows, length, in, entry);
  }
  return ReadStatus::Ok;
}

ReadStatus read_feed_columns(const std::string& symbol, PyObject* table, ColumnInput& in) {
  // The entry and table are added before reading, so on a Python error the entry stays in the
  // input with no series read.
  qs::ColumnEntry& entry = in.entries.emplace_back();
  entry.symbol = symbol;
  Table& t = in.tables.emplace_back();
  const ReadStatus st = python_table(in, table, t);
  if (st == ReadStatus::NotData) {
    PyErr_Format(PyExc_TypeError,
                 "table must be a table (Arrow, pandas, polars, NumPy) or a mapping of columns, "
                 "not '%s'",
                 Py_TYPE(table)->tp_name);
  }
  if (st != ReadStatus::Ok) return st;
  const std::int64_t length = table_length(t);
  // One run over every row, compared against the table's length.
  const Rows all{0, length};
  read_entry(t, std::span<const Rows>(&all, 1), length, in, entry);
  return ReadStatus::Ok;
}

}  // namespace quorva::binding

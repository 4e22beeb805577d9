// quorva_screener._indicators: the array and streaming doors to the indicator library, for host
// programs that want indicator values without a scan. The Python side (quorva_screener.indicators)
// prepares contiguous columns and the output block; this module runs the evaluator over them.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "guard.hpp"
#include "quorva/indicators/registry.hpp"
#include "quorva/indicators/step_context.hpp"
#include "quorva/indicators/text.hpp"
#include "quorva/indicators/validate.hpp"

namespace qi = quorva::indicators;
namespace qb = quorva::binding;

namespace {

// A borrowed, read-only view of a one-dimensional buffer, or nothing when the argument is None.
// A buffer whose start is not aligned for its 8-byte items (a NumPy view at an odd byte offset,
// which np.ascontiguousarray leaves as it is) is read through an aligned copy.
class Column {
 public:
  Column() = default;
  Column(const Column&) = delete;
  Column& operator=(const Column&) = delete;
  ~Column() {
    // The release is skipped when no buffer was taken (a None column, or a failed
    // PyObject_GetBuffer), but a buffer taken before a later check failed is still released here.
    if (held_) PyBuffer_Release(&view_);
  }

  // `format` is 'd' for float64 and 'q' for int64 columns.
  bool acquire(PyObject* obj, const char* name, char format, Py_ssize_t n) {
    // None leaves data_ null, so present() reports the column as absent and the run treats it as
    // not given.
    if (obj == Py_None) return true;
    // Asking for C-contiguous data with its format string lets the checks below read the item
    // code; an object that cannot export such a buffer fails here with the exporter's own Python
    // error.
    if (PyObject_GetBuffer(obj, &view_, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) != 0) return false;
    held_ = true;
    const char* f = view_.format ? view_.format : "B";
    // A leading byte-order mark ('<', '=' or '@') is skipped so that, for example, "<d" and "d"
    // are both read as float64.
    if (*f == '<' || *f == '=' || *f == '@') ++f;
    // 'l' is accepted as well as 'q' only when the item is 8 bytes wide, so a platform long of 8
    // bytes also passes as int64.
    const bool int64 = (f[0] == 'q' || f[0] == 'l') && f[1] == '\0' && view_.itemsize == 8;
    const bool ok = format == 'd' ? (f[0] == 'd' && f[1] == '\0') : int64;
    if (!ok || view_.ndim != 1) {
      PyErr_Format(PyExc_TypeError, "column %s must be a one-dimensional %s array", name,
                   format == 'd' ? "float64" : "int64");
      return false;
    }
    // The row count must equal n exactly; a longer column is refused, not truncated.
    if (view_.shape[0] != n) {
      PyErr_Format(PyExc_ValueError, "column %s has %zd rows, expected %zd", name, view_.shape[0],
                   n);
      return false;
    }
    data_ = view_.buf;
    // Both item types are 8 bytes, so one alignment test against int64 covers float64 columns as
    // well.
    if (reinterpret_cast<std::uintptr_t>(data_) % alignof(std::int64_t) != 0) {
      // The int64 vector is used only as aligned storage: its n slots hold the n eight-byte items
      // whatever their type, and d()/d_data() read the same bytes back as doubles.
      aligned_.resize(static_cast<std::size_t>(n));
      if (n > 0) std::memcpy(aligned_.data(), data_, static_cast<std::size_t>(n) * 8);
      data_ = aligned_.data();
    }
    return true;
  }

  bool present() const { return data_ != nullptr; }
  // No bounds check: callers pass indexes below the n that acquire() checked, and only on a
  // present column.
  double d(Py_ssize_t i) const { return static_cast<const double*>(data_)[i]; }
  std::int64_t q(Py_ssize_t i) const { return static_cast<const std::int64_t*>(data_)[i]; }
  const double* d_data() const { return static_cast<const double*>(data_); }
  const std::int64_t* q_data() const { return static_cast<const std::int64_t*>(data_); }

 private:
  Py_buffer view_{};
  bool held_ = false;
  const void* data_ = nullptr;
  std::vector<std::int64_t> aligned_;  // the copy of a misaligned buffer (bytes only)
};

PyObject* Py_NewRefCompat(PyObject* o) {
  Py_INCREF(o);
  return o;
}

// An owned reference, released when it goes out of scope.
class Ref {
 public:
  // Takes over the reference it is given; a null pointer is allowed and marks a failure.
  explicit Ref(PyObject* o = nullptr) : o_(o) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { Py_XDECREF(o_); }
  PyObject* get() const { return o_; }
  explicit operator bool() const { return o_ != nullptr; }

 private:
  PyObject* o_;
};

// Converting an element can run user code (`__float__`, `__index__`, `__bool__`) that changes
// the container it came from. Every container is therefore read through a private copy taken
// before the first element is converted: the copy holds its own references to the elements,
// and nothing outside can reach it. A tuple cannot change and is kept as it is.

// A sequence as a private tuple or list; null with `message` as the TypeError otherwise.
Ref snapshot_sequence(PyObject* seq, const char* message) {
  // For a list input PySequence_Fast returns that same list with a new reference, which is why a
  // list is copied below; any other iterable is first gathered into a new list.
  PyObject* fast = PySequence_Fast(seq, message);
  // A tuple result, or null with the TypeError already set, is passed back as it is.
  if (fast == nullptr || PyTuple_Check(fast)) return Ref(fast);
  // Holds the reference from PySequence_Fast so it is released once the slice has been taken.
  Ref list(fast);
  return Ref(PyList_GetSlice(fast, 0, PyList_GET_SIZE(fast)));
}

// A record (a mapping with the JSON keys, or a sequence holding the values in field order) as a
// private dict, list or tuple; null with a TypeError naming `what` for anything else.
Ref snapshot_record(PyObject* rec, const char* what) {
  // A shallow copy: the element objects are shared but the mapping can no longer be changed from
  // outside while its fields are converted.
  if (PyDict_Check(rec)) return Ref(PyDict_Copy(rec));
  if (PyList_Check(rec)) return Ref(PyList_GetSlice(rec, 0, PyList_GET_SIZE(rec)));
  // A tuple is shared with a new reference, so the returned Ref owns it exactly as it owns a copy.
  if (PyTuple_Check(rec)) return Ref(Py_NewRefCompat(rec));
  PyErr_Format(PyExc_TypeError, "%s must be a dict or a sequence, not %.80s", what,
               Py_TYPE(rec)->tp_name);
  return Ref();
}

// Fills `out` with one double per element, e.g. (14, 2.5) becomes {14.0, 2.5}; on failure `out`
// may be partly filled and the Python error is set.
bool read_params(PyObject* seq, std::vector<double>& out) {
  Ref fast = snapshot_sequence(seq, "params must be a sequence of numbers");
  if (!fast) return false;
  const Py_ssize_t n = PySequence_Fast_GET_SIZE(fast.get());
  out.resize(static_cast<std::size_t>(n));
  for (Py_ssize_t i = 0; i < n; ++i) {
    const double v = PyFloat_AsDouble(PySequence_Fast_GET_ITEM(fast.get(), i));
    // PyFloat_AsDouble signals failure by -1.0 with an error set, so a real -1.0 parameter is told
    // apart by PyErr_Occurred.
    if (v == -1.0 && PyErr_Occurred()) return false;
    out[static_cast<std::size_t>(i)] = v;
  }
  return true;
}

// Returns the evaluator, or null with a ValueError that carries the library's error text; the name
// is passed with its length, not read up to a terminator.
qi::EvaluatorPtr build(const char* name, Py_ssize_t name_len, const std::vector<double>& params) {
  auto built = qi::build_evaluator(std::string_view(name, static_cast<std::size_t>(name_len)),
                                   params);
  if (!built) {
    PyErr_SetString(PyExc_ValueError, built.error().display().c_str());
    return nullptr;
  }
  return std::move(built).value();
}


// ---- Side records from Python objects ---------------------------------------------------------
// A record is a mapping with the JSON keys, or a sequence holding the values in field order;
// the functions below read records that snapshot_record has copied.

PyObject* field(PyObject* rec, const char* key, Py_ssize_t index) {
  // The lookup result is borrowed from the snapshot dict, which the caller's Ref keeps alive while
  // the value is read.
  if (PyDict_Check(rec)) return PyDict_GetItemString(rec, key);  // borrowed, may be null
  // A sequence record is addressed by position; an index past its end counts as a missing field,
  // so a short tuple leaves trailing optional fields unset.
  if (index < PySequence_Fast_GET_SIZE(rec)) return PySequence_Fast_GET_ITEM(rec, index);
  return nullptr;
}

// A missing or None field fails only when `required`; otherwise `out` keeps the value it already
// had.
bool get_double(PyObject* rec, const char* key, Py_ssize_t index, bool required, double& out) {
  PyObject* v = field(rec, key, index);
  if (v == nullptr || v == Py_None) {
    if (!required) return true;
    PyErr_Format(PyExc_ValueError, "missing field `%s`", key);
    return false;
  }
  out = PyFloat_AsDouble(v);
  // The -1.0 plus error test tells a real -1.0 value apart from a failed conversion.
  return !(out == -1.0 && PyErr_Occurred());
}

// An int64 field is always optional here: missing or None leaves `out` untouched, and a value out
// of the 64-bit range fails with Python's OverflowError.
bool get_int64(PyObject* rec, const char* key, Py_ssize_t index, std::int64_t& out) {
  PyObject* v = field(rec, key, index);
  if (v == nullptr || v == Py_None) return true;
  out = PyLong_AsLongLong(v);
  return !(out == -1 && PyErr_Occurred());
}

bool get_bool(PyObject* rec, const char* key, Py_ssize_t index, bool& out) {
  PyObject* v = field(rec, key, index);
  if (v == nullptr || v == Py_None) return true;
  // Any object's truth value is used, so 0, "" or an empty list read as false; a failing __bool__
  // returns -1 and stops the conversion.
  const int t = PyObject_IsTrue(v);
  if (t < 0) return false;
  out = t == 1;
  return true;
}

bool to_deriv(PyObject* given, qi::DerivativesTick& t) {
  Ref rec = snapshot_record(given, "a derivatives tick");
  if (!rec) return false;
  // The index in these parallel tables is also the field's position in a sequence record, so a
  // tuple holds the eleven values in this order and then an optional timestamp at index 11.
  static const char* kKeys[11] = {"funding_rate",     "mark_price",       "index_price",
                                  "futures_price",    "open_interest",    "long_size",
                                  "short_size",       "taker_buy_volume", "taker_sell_volume",
                                  "long_liquidation", "short_liquidation"};
  double* dst[11] = {&t.funding_rate,      &t.mark_price,        &t.index_price,
                     &t.futures_price,     &t.open_interest,     &t.long_size,
                     &t.short_size,        &t.taker_buy_volume,  &t.taker_sell_volume,
                     &t.long_liquidation,  &t.short_liquidation};
  // All eleven doubles are required; the first missing one stops the loop with its ValueError.
  for (Py_ssize_t i = 0; i < 11; ++i) {
    if (!get_double(rec.get(), kKeys[i], i, true, *dst[i])) return false;
  }
  return get_int64(rec.get(), "timestamp", 11, t.timestamp);
}

// Each level is a record with price at index 0 and size at index 1, e.g. (101.5, 3.0) or {"price":
// 101.5, "size": 3.0}; `out` is resized to the level count first.
bool to_levels(PyObject* seq, std::vector<qi::Level>& out) {
  Ref fast = snapshot_sequence(seq, "book sides must be sequences of levels");
  if (!fast) return false;
  const Py_ssize_t n = PySequence_Fast_GET_SIZE(fast.get());
  out.resize(static_cast<std::size_t>(n));
  for (Py_ssize_t i = 0; i < n; ++i) {
    // The level snapshot is taken before any of its fields is converted, as the rule above
    // requires.
    Ref rec = snapshot_record(PySequence_Fast_GET_ITEM(fast.get(), i), "a level");
    qi::Level& l = out[static_cast<std::size_t>(i)];
    if (!rec || !get_double(rec.get(), "price", 0, true, l.price) ||
        !get_double(rec.get(), "size", 1, true, l.size)) {
      return false;
    }
  }
  return true;
}

bool to_book(PyObject* given, qi::OrderBook& b) {
  Ref rec = snapshot_record(given, "an order book");
  if (!rec) return false;
  PyObject* bids = field(rec.get(), "bids", 0);
  PyObject* asks = field(rec.get(), "asks", 1);
  // Both sides must be present, though either may be an empty sequence; bids is reported first
  // when both are missing.
  if (bids == nullptr || asks == nullptr) {
    PyErr_SetString(PyExc_ValueError, bids == nullptr ? "missing field `bids`"
                                                      : "missing field `asks`");
    return false;
  }
  return to_levels(bids, b.bids) && to_levels(asks, b.asks);
}

// Trade records hold price, size, side and timestamp at positions 0 to 3; price and size are
// required and the timestamp is optional.
bool to_trades(PyObject* seq, std::vector<qi::TradePrint>& out) {
  Ref fast = snapshot_sequence(seq, "trades must be a sequence of trades");
  if (!fast) return false;
  const Py_ssize_t n = PySequence_Fast_GET_SIZE(fast.get());
  out.resize(static_cast<std::size_t>(n));
  for (Py_ssize_t i = 0; i < n; ++i) {
    Ref rec = snapshot_record(PySequence_Fast_GET_ITEM(fast.get(), i), "a trade");
    qi::TradePrint& t = out[static_cast<std::size_t>(i)];
    if (!rec || !get_double(rec.get(), "price", 0, true, t.price) ||
        !get_double(rec.get(), "size", 1, true, t.size) ||
        !get_int64(rec.get(), "timestamp", 3, t.timestamp)) {
      return false;
    }
    PyObject* side = field(rec.get(), "side", 2);
    // A side that is not a str, or whose UTF-8 form cannot be made, leaves text null and falls
    // through to the error below.
    const char* text = side != nullptr && PyUnicode_Check(side) ? PyUnicode_AsUTF8(side) : nullptr;
    if (text != nullptr && std::strcmp(text, "buy") == 0) {
      t.side = qi::Side::Buy;
    } else if (text != nullptr && std::strcmp(text, "sell") == 0) {
      t.side = qi::Side::Sell;
    } else {
      // Clears any error PyUnicode_AsUTF8 left, so the caller sees only the ValueError about the
      // side.
      PyErr_Clear();
      PyErr_SetString(PyExc_ValueError, "trade side must be \"buy\" or \"sell\"");
      return false;
    }
  }
  return true;
}

// The record holds members at index 0 and an optional timestamp at index 1; each member holds
// change, volume, new_high and new_low at indexes 0 to 3.
bool to_section(PyObject* given, qi::CrossSection& s) {
  Ref rec = snapshot_record(given, "a cross-section");
  if (!rec) return false;
  PyObject* members = field(rec.get(), "members", 0);
  if (members == nullptr) {
    PyErr_SetString(PyExc_ValueError, "missing field `members`");
    return false;
  }
  // The members sequence gets its own snapshot, separate from the record snapshot that holds it.
  Ref fast = snapshot_sequence(members, "members must be a sequence");
  if (!fast) return false;
  const Py_ssize_t n = PySequence_Fast_GET_SIZE(fast.get());
  s.members.resize(static_cast<std::size_t>(n));
  for (Py_ssize_t i = 0; i < n; ++i) {
    Ref m = snapshot_record(PySequence_Fast_GET_ITEM(fast.get(), i), "a cross-section member");
    qi::CrossSectionMember& x = s.members[static_cast<std::size_t>(i)];
    // change and volume are required; the two flags keep their prior values when missing or None.
    if (!m || !get_double(m.get(), "change", 0, true, x.change) ||
        !get_double(m.get(), "volume", 1, true, x.volume) ||
        !get_bool(m.get(), "new_high", 2, x.new_high) ||
        !get_bool(m.get(), "new_low", 3, x.new_low)) {
      return false;
    }
  }
  return get_int64(rec.get(), "timestamp", 1, s.timestamp);
}

// The side feeds of every step, converted and validated before the run.
struct Sides {
  // Each vector is either empty, when its feed was not given, or holds exactly one entry per step;
  // an empty optional (or an empty trade vector) marks a step without a record.
  std::vector<std::optional<qi::DerivativesTick>> derivs;
  std::vector<std::optional<qi::OrderBook>> books;
  std::vector<std::vector<qi::TradePrint>> trades;
  std::vector<std::optional<qi::CrossSection>> sections;
};

// Always returns false, so a validator can end with it in a single return expression.
bool fail_invalid(Py_ssize_t step, const qi::CoreError& e) {
  PyErr_Format(PyExc_ValueError, "step %zd: %s", step, e.display().c_str());
  return false;
}

template <class T, class Convert, class Validate>
bool convert_steps(PyObject* seq, const char* name, Py_ssize_t n, std::vector<T>& out,
                   Convert convert, Validate validate) {
  // An absent feed leaves `out` empty, which attach_sides reads as no record at any step.
  if (seq == Py_None) return true;
  Ref fast = snapshot_sequence(seq, "side feeds must be sequences with one entry per step");
  if (!fast) return false;
  // A given feed must hold exactly n entries, e.g. 99 derivative records for n = 100 fails with a
  // ValueError naming "derivs".
  if (PySequence_Fast_GET_SIZE(fast.get()) != n) {
    PyErr_Format(PyExc_ValueError, "%s has %zd entries, expected %zd", name,
                 PySequence_Fast_GET_SIZE(fast.get()), n);
    return false;
  }
  out.resize(static_cast<std::size_t>(n));
  for (Py_ssize_t i = 0; i < n; ++i) {
    PyObject* rec = PySequence_Fast_GET_ITEM(fast.get(), i);
    // A None entry leaves that step's slot default-constructed: an empty optional, or an empty
    // trade list.
    if (rec == Py_None) continue;
    // Each entry is validated right after its conversion, so the error names the first bad step.
    if (!convert(rec, out[static_cast<std::size_t>(i)]) ||
        !validate(i, out[static_cast<std::size_t>(i)])) {
      return false;
    }
  }
  return true;
}

bool read_sides(PyObject* derivs, PyObject* books, PyObject* trades, PyObject* sections,
                Py_ssize_t n, Sides& s) {
  // The four feeds are read in order with &&, so the first failing feed stops the rest and its
  // Python error is the one reported.
  return convert_steps(
             derivs, "derivs", n, s.derivs,
             [](PyObject* r, std::optional<qi::DerivativesTick>& o) {
               // emplace() gives the converter a fresh record to fill, so a step's optional holds
               // a value only once a record was seen for it.
               return to_deriv(r, o.emplace());
             },
             [](Py_ssize_t i, const std::optional<qi::DerivativesTick>& o) {
               auto e = qi::validate_derivatives_tick(*o);
               return e ? fail_invalid(i, *e) : true;
             }) &&
         convert_steps(
             books, "books", n, s.books,
             [](PyObject* r, std::optional<qi::OrderBook>& o) { return to_book(r, o.emplace()); },
             [](Py_ssize_t i, const std::optional<qi::OrderBook>& o) {
               auto e = qi::validate_order_book(*o);
               return e ? fail_invalid(i, *e) : true;
             }) &&
         convert_steps(
             trades, "trades", n, s.trades,
             [](PyObject* r, std::vector<qi::TradePrint>& o) { return to_trades(r, o); },
             [](Py_ssize_t i, const std::vector<qi::TradePrint>& o) {
               auto e = qi::validate_trades(o);
               return e ? fail_invalid(i, *e) : true;
             }) &&
         convert_steps(
             sections, "sections", n, s.sections,
             [](PyObject* r, std::optional<qi::CrossSection>& o) {
               return to_section(r, o.emplace());
             },
             [](Py_ssize_t i, const std::optional<qi::CrossSection>& o) {
               auto e = qi::validate_cross_section(*o);
               return e ? fail_invalid(i, *e) : true;
             });
}

// The context receives raw pointers and a span into `s`, so `s` must outlive every use of `ctx`;
// indexes past a vector's end, as with an absent feed, give null or an empty span.
void attach_sides(const Sides& s, std::size_t i, qi::StepContext& ctx) {
  ctx.deriv = i < s.derivs.size() && s.derivs[i] ? &*s.derivs[i] : nullptr;
  ctx.book = i < s.books.size() && s.books[i] ? &*s.books[i] : nullptr;
  // A step without trades, or a feed not given, both yield an empty span.
  ctx.trades = i < s.trades.size() ? std::span<const qi::TradePrint>(s.trades[i])
                                   : std::span<const qi::TradePrint>();
  ctx.section = i < s.sections.size() && s.sections[i] ? &*s.sections[i] : nullptr;
}

PyObject* py_catalogue(PyObject*, PyObject*) {
  // Each catalogue entry becomes one tuple row: (name, alias_of or None, parameter kind labels,
  // feed label, kind label, suffixes).
  auto table = qi::catalogue();
  PyObject* list = PyList_New(static_cast<Py_ssize_t>(table.size()));
  if (list == nullptr) return nullptr;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const qi::CatalogueEntry& e = table[i];
    PyObject* params = PyTuple_New(static_cast<Py_ssize_t>(e.params.size()));
    for (std::size_t j = 0; j < e.params.size(); ++j) {
      auto label = qi::param_kind_label(e.params[j]);
      PyTuple_SET_ITEM(params, j, PyUnicode_FromStringAndSize(label.data(), label.size()));
    }
    PyObject* suffixes = PyTuple_New(static_cast<Py_ssize_t>(e.suffixes.size()));
    for (std::size_t j = 0; j < e.suffixes.size(); ++j) {
      PyTuple_SET_ITEM(suffixes, j,
                       PyUnicode_FromStringAndSize(e.suffixes[j].data(), e.suffixes[j].size()));
    }
    auto feed = qi::feed_label(e.feed);
    auto kind = qi::kind_label(e.kind);
    // The comma expression takes a new reference to None, since the N code below consumes one
    // reference of each object it is given.
    PyObject* alias = e.alias_of.empty()
                          ? (Py_INCREF(Py_None), Py_None)
                          : PyUnicode_FromStringAndSize(e.alias_of.data(), e.alias_of.size());
    // "N" passes alias, params and suffixes into the row without an extra reference, so the row
    // becomes their only owner; "s#" copies each label with its explicit length.
    PyObject* row = Py_BuildValue("(s#NNs#s#N)", e.name.data(), (Py_ssize_t)e.name.size(), alias,
                                  params, feed.data(), (Py_ssize_t)feed.size(), kind.data(),
                                  (Py_ssize_t)kind.size(), suffixes);
    if (row == nullptr) {
      Py_DECREF(list);
      return nullptr;
    }
    // PyList_SET_ITEM takes over the row's reference into the still-empty slot of the new list.
    PyList_SET_ITEM(list, i, row);
  }
  return list;
}

// A held buffer, released on every way out.
struct HeldBuffer {
  // Zero-initialised so the struct is valid before any buffer is taken; `held` records whether the
  // destructor must release it.
  Py_buffer view{};
  bool held = false;
  HeldBuffer() = default;
  HeldBuffer(const HeldBuffer&) = delete;
  HeldBuffer& operator=(const HeldBuffer&) = delete;
  ~HeldBuffer() {
    if (held) PyBuffer_Release(&view);
  }
};

// The output block of _run: a writable, C-contiguous, aligned float64 buffer of at least `n`
// values (one row per line, n values a row).
bool acquire_out(PyObject* obj, Py_ssize_t n, HeldBuffer& out) {
  // Unlike a Column, the output is never copied: values are written straight into the caller's
  // memory, so it must be writable and already aligned.
  if (PyObject_GetBuffer(obj, &out.view, PyBUF_C_CONTIGUOUS | PyBUF_WRITABLE | PyBUF_FORMAT) != 0) {
    return false;
  }
  out.held = true;
  const char* f = out.view.format ? out.view.format : "B";
  if (*f == '<' || *f == '=' || *f == '@') ++f;
  if (f[0] != 'd' || f[1] != '\0' || out.view.itemsize != 8) {
    PyErr_SetString(PyExc_TypeError, "out must be a float64 array");
    return false;
  }
  if (reinterpret_cast<std::uintptr_t>(out.view.buf) % alignof(double) != 0) {
    PyErr_SetString(PyExc_ValueError, "out must be aligned for float64");
    return false;
  }
  // The block must hold at least n doubles; py_run later derives how many full rows of n it holds.
  if (out.view.len / static_cast<Py_ssize_t>(sizeof(double)) < n) {
    PyErr_SetString(PyExc_ValueError, "output block too small");
    return false;
  }
  return true;
}

// _run(name, params, n, time, open, high, low, close, volume, reference, out,
//      derivs, books, trades, sections)
// `out` is a writable float64 block of (1 + number of suffixes) x n values; every cell is
// written: row 0 receives the value, row 1 + j the j-th secondary output, NaN where a step
// yields nothing.
PyObject* py_run(PyObject*, PyObject* args) {
  // The name comes from "s#" as UTF-8 text with its length, and `n` from "n" as a Py_ssize_t.
  const char* name;
  Py_ssize_t name_len;
  PyObject *params_obj, *cols[7], *out_obj;
  // The four side feeds are optional trailing arguments; left out, they stay None and read_sides
  // treats them as absent.
  PyObject *derivs = Py_None, *books = Py_None, *trades = Py_None, *sections = Py_None;
  Py_ssize_t n;
  if (!PyArg_ParseTuple(args, "s#OnOOOOOOOO|OOOO", &name, &name_len, &params_obj, &n, &cols[0],
                        &cols[1], &cols[2], &cols[3], &cols[4], &cols[5], &cols[6], &out_obj,
                        &derivs, &books, &trades, &sections)) {
    return nullptr;
  }
  // A negative n is refused here, before the output check compares it against the block's size.
  if (n < 0) {
    PyErr_Format(PyExc_ValueError, "n must be non-negative, got %zd", n);
    return nullptr;
  }
  // The output block bounds n before anything is sized by it.
  HeldBuffer out;
  if (!acquire_out(out_obj, n, out)) return nullptr;
  Sides sides;
  // Feeds are converted, validated and sized before the evaluator is built, so a bad record fails
  // without building anything.
  if (!read_sides(derivs, books, trades, sections, n, sides)) return nullptr;
  std::vector<double> params;
  if (!read_params(params_obj, params)) return nullptr;
  qi::EvaluatorPtr ev = build(name, name_len, params);
  if (!ev) return nullptr;

  static const char* kNames[7] = {"time", "open", "high", "low", "close", "volume", "reference"};
  // The column order matches cols[] and kNames[]: time is read as int64, the other six as float64.
  Column c[7];
  for (int i = 0; i < 7; ++i) {
    if (!c[i].acquire(cols[i], kNames[i], i == 0 ? 'q' : 'd', n)) return nullptr;
  }
  // For example, a block of 2400 bytes with n = 100 holds 300 doubles, giving 3 rows; when n is 0
  // the divisor becomes 1 to avoid dividing by zero.
  const Py_ssize_t rows = out.view.len / static_cast<Py_ssize_t>(sizeof(double)) / (n > 0 ? n : 1);

  qi::ColumnBlock block;
  block.n = static_cast<std::size_t>(n);
  std::vector<double> nan_close;
  // An absent close column is replaced by n NaN values, so block.close always points at n readable
  // doubles.
  if (!c[4].present()) nan_close.assign(block.n, NAN);
  block.time = c[0].present() ? c[0].q_data() : nullptr;
  block.open = c[1].present() ? c[1].d_data() : nullptr;
  block.high = c[2].present() ? c[2].d_data() : nullptr;
  block.low = c[3].present() ? c[3].d_data() : nullptr;
  block.close = c[4].present() ? c[4].d_data() : nan_close.data();
  block.volume = c[5].present() ? c[5].d_data() : nullptr;
  block.out = static_cast<double*>(out.view.buf);
  block.rows = static_cast<std::size_t>(rows);
  // The column fast path is tried only when no reference and no side feed was given, as it
  // receives only the block.
  const bool batch = !c[6].present() && sides.derivs.empty() && sides.books.empty() &&
                     sides.trades.empty() && sides.sections.empty();

  // The work reads only the buffers held by `c` and `out`, the converted `sides` and the
  // evaluator, all owned by this frame and released only after the lock is taken back.
  qb::without_lock([&] {
    // run_columns may decline by returning false, in which case the same block is filled by the
    // step loop below.
    if (batch && ev->run_columns(block)) return;
    qi::StepContext ctx;
    for (Py_ssize_t i = 0; i < n; ++i) {
      // The step context is reused across steps, so every field that can vary is set again at each
      // step.
      ctx.candle = block.candle(static_cast<std::size_t>(i));
      if (c[6].present()) {
        ctx.reference = c[6].d(i);
      } else {
        // Reset each step, or a value from an earlier step would be carried into this one.
        ctx.reference.reset();
      }
      attach_sides(sides, static_cast<std::size_t>(i), ctx);
      if (auto v = ev->update(ctx)) {
        // Stores the value and the evaluator's named secondary outputs into step i's column of the
        // output rows.
        block.store(static_cast<std::size_t>(i), *v, ev->outputs());
      } else {
        block.store_none(static_cast<std::size_t>(i));
      }
    }
  });
  Py_RETURN_NONE;
}


// ---- The streaming object -------------------------------------------------------------------

struct IndicatorObject {
  // The evaluator is owned by the object and deleted in indicator_dealloc; kind is cached at
  // creation so update can pick its path and its required arguments without asking the evaluator.
  PyObject_HEAD
  qi::Evaluator* ev;
  qi::EvaluatorKind kind;
  PyObject* name;    // str
  PyObject* params;  // tuple of float
};

// Slots that were never filled are null, so Py_XDECREF is used for the two references.
void indicator_dealloc(IndicatorObject* self) {
  delete self->ev;
  Py_XDECREF(self->name);
  Py_XDECREF(self->params);
  PyTypeObject* type = Py_TYPE(self);
  type->tp_free(reinterpret_cast<PyObject*>(self));
  // The type is created from a spec and each instance holds a reference to it, given up here after
  // the memory is freed.
  Py_DECREF(type);
}

// Builds the evaluator first, so a bad name or parameter fails before any object is allocated.
PyObject* indicator_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  static const char* kw[] = {"name", "params", nullptr};
  PyObject* name_obj;
  PyObject* params_obj = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "U|O", const_cast<char**>(kw), &name_obj,
                                   &params_obj)) {
    return nullptr;
  }
  Py_ssize_t name_len;
  const char* name = PyUnicode_AsUTF8AndSize(name_obj, &name_len);
  if (name == nullptr) return nullptr;
  std::vector<double> params;
  // Without params the evaluator gets an empty list, and the stored params become an empty tuple.
  if (params_obj != nullptr && !read_params(params_obj, params)) return nullptr;
  qi::EvaluatorPtr ev = build(name, name_len, params);
  if (!ev) return nullptr;
  // The stored tuple holds the parsed doubles as floats, e.g. params [14] is kept as (14.0,),
  // which indicator_repr reads back as floats.
  PyObject* param_tuple = PyTuple_New(static_cast<Py_ssize_t>(params.size()));
  if (param_tuple == nullptr) return nullptr;
  for (std::size_t i = 0; i < params.size(); ++i) {
    PyTuple_SET_ITEM(param_tuple, i, PyFloat_FromDouble(params[i]));
  }
  auto* self = reinterpret_cast<IndicatorObject*>(type->tp_alloc(type, 0));
  if (self == nullptr) {
    Py_DECREF(param_tuple);
    return nullptr;
  }
  // The entry is looked up by the same name the evaluator was built from, to read its kind.
  const qi::CatalogueEntry* entry =
      qi::find_entry(std::string_view(name, static_cast<std::size_t>(name_len)));
  self->kind = entry->kind;
  // Ownership moves from the smart pointer to the object here, after every step above that can
  // fail.
  self->ev = ev.release();
  Py_INCREF(name_obj);
  self->name = name_obj;
  self->params = param_tuple;
  return reinterpret_cast<PyObject*>(self);
}

// kClose comes first because the close is the only argument that may also be given by position;
// the order must match kArgNames.
enum Arg { kClose, kOpen, kHigh, kLow, kVolume, kTime, kReference, kDeriv, kBook, kTrades,
           kSection, kArgCount };
const char* const kArgNames[kArgCount] = {"close",     "open",  "high",   "low",
                                          "volume",    "time",  "reference", "deriv",
                                          "book",      "trades", "section"};

// The columns each evaluator kind reads (besides the optional time and volume), in the order a
// missing one is reported. The array API needs every one of them; a streaming update the candle
// fields among them (those with an update argument), since a step may come without its side
// feeds. Python reads this table as KIND_COLUMNS.
struct KindColumn {
  // The name uses the _run feed spellings ("derivs", "books"), which differ from the update
  // keywords ("deriv", "book").
  std::string_view name;
  int arg;  // the update argument that carries it; -1 for a side feed
};
constexpr KindColumn kCloseColumns[] = {{"close", kClose}};
constexpr KindColumn kBarColumns[] = {
    {"open", kOpen}, {"high", kHigh}, {"low", kLow}, {"close", kClose}};
constexpr KindColumn kPairColumns[] = {{"close", kClose}, {"reference", kReference}};
// Side feeds carry -1, so indicator_update never requires them; they matter only for the array
// API.
constexpr KindColumn kDerivColumns[] = {{"derivs", -1}};
constexpr KindColumn kTradeColumns[] = {{"trades", -1}};
constexpr KindColumn kBookColumns[] = {{"books", -1}};
constexpr KindColumn kTradeBookColumns[] = {{"close", kClose}, {"trades", -1}, {"books", -1}};
constexpr KindColumn kSectionColumns[] = {{"sections", -1}};

// The kinds listed in KIND_COLUMNS; each has a case in kind_columns below.
constexpr qi::EvaluatorKind kKinds[] = {
    qi::EvaluatorKind::CloseSeries, qi::EvaluatorKind::Bar,       qi::EvaluatorKind::ReferencePair,
    qi::EvaluatorKind::Derivatives, qi::EvaluatorKind::Trades,    qi::EvaluatorKind::OrderBook,
    qi::EvaluatorKind::TradesAndBooks, qi::EvaluatorKind::CrossSection};

std::span<const KindColumn> kind_columns(qi::EvaluatorKind kind) {
  switch (kind) {
    case qi::EvaluatorKind::CloseSeries: return kCloseColumns;
    case qi::EvaluatorKind::Bar: return kBarColumns;
    case qi::EvaluatorKind::ReferencePair: return kPairColumns;
    case qi::EvaluatorKind::Derivatives: return kDerivColumns;
    case qi::EvaluatorKind::Trades: return kTradeColumns;
    case qi::EvaluatorKind::OrderBook: return kBookColumns;
    case qi::EvaluatorKind::TradesAndBooks: return kTradeBookColumns;
    case qi::EvaluatorKind::CrossSection: return kSectionColumns;
  }
  // Reached only for a kind value outside the switch; the empty span then requires no column.
  return {};
}

// {kind label: (column, ...)} for every evaluator kind.
PyObject* kind_columns_dict() {
  // On any failure the partly built dict is released and null is returned with the Python error
  // set.
  PyObject* d = PyDict_New();
  if (d == nullptr) return nullptr;
  for (qi::EvaluatorKind kind : kKinds) {
    const auto columns = kind_columns(kind);
    PyObject* t = PyTuple_New(static_cast<Py_ssize_t>(columns.size()));
    for (std::size_t i = 0; t != nullptr && i < columns.size(); ++i) {
      const std::string_view name = columns[i].name;
      PyObject* c = PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size()));
      // Py_CLEAR drops the partly filled tuple and sets t to null, which ends the loop and makes
      // the key below null so the kind fails.
      if (c == nullptr) Py_CLEAR(t);
      else PyTuple_SET_ITEM(t, static_cast<Py_ssize_t>(i), c);
    }
    const std::string_view label = qi::kind_label(kind);
    PyObject* key = t ? PyUnicode_FromStringAndSize(label.data(),
                                                    static_cast<Py_ssize_t>(label.size()))
                      : nullptr;
    // PyDict_SetItem takes its own references, so key and t are released here whether it succeeded
    // or not.
    const bool ok = key != nullptr && PyDict_SetItem(d, key, t) == 0;
    Py_XDECREF(key);
    Py_XDECREF(t);
    if (!ok) {
      Py_DECREF(d);
      return nullptr;
    }
  }
  return d;
}

bool as_double(PyObject* o, double& out) {
  // A float or float subclass is read directly; anything else goes through PyFloat_AsDouble, which
  // can call __float__ or __index__.
  out = PyFloat_Check(o) ? PyFloat_AS_DOUBLE(o) : PyFloat_AsDouble(o);
  return !(out == -1.0 && PyErr_Occurred());
}

// The keyword names as interned strings, made once (the caller holds the GIL); null if that failed.
PyObject* const* interned_arg_names() {
  // Made once and kept for the life of the process; made is set only after all names exist, so a
  // failed attempt is tried again on the next call.
  static PyObject* names[kArgCount] = {};
  static bool made = false;
  if (!made) {
    for (int j = 0; j < kArgCount; ++j) {
      names[j] = PyUnicode_InternFromString(kArgNames[j]);
      if (names[j] == nullptr) {
        // The error is cleared because a null result only disables the pointer match; the text
        // comparison still finds the keyword.
        PyErr_Clear();
        return nullptr;
      }
    }
    made = true;
  }
  return names;
}

// update(close=None, *, open=None, high=None, low=None, volume=0.0, time=0, reference=None,
//        deriv=None, book=None, trades=None, section=None) -> float | None
PyObject* indicator_update(IndicatorObject* self, PyObject* const* args, Py_ssize_t nargs,
                           PyObject* kwnames) {
  // The common call of a close-series indicator, update(x) with a float: straight to the step.
  if (nargs == 1 && kwnames == nullptr && PyFloat_CheckExact(args[0]) &&
      self->kind == qi::EvaluatorKind::CloseSeries) {
    // On this path only the four prices are set, all to the given close; volume, time and the
    // reference keep StepContext's defaults.
    qi::StepContext ctx;
    const double close = PyFloat_AS_DOUBLE(args[0]);
    ctx.candle.open = ctx.candle.high = ctx.candle.low = ctx.candle.close = close;
    if (auto v = self->ev->update(ctx)) return PyFloat_FromDouble(*v);
    Py_RETURN_NONE;
  }
  PyObject* a[kArgCount] = {};
  // With METH_FASTCALL, args holds nargs positional values followed by one value per name in
  // kwnames.
  if (nargs > 1) {
    PyErr_SetString(PyExc_TypeError, "update() takes the close as its only positional argument");
    return nullptr;
  }
  if (nargs == 1) a[kClose] = args[0];
  if (kwnames != nullptr) {
    const Py_ssize_t nk = PyTuple_GET_SIZE(kwnames);
    for (Py_ssize_t k = 0; k < nk; ++k) {
      PyObject* key = PyTuple_GET_ITEM(kwnames, k);
      int found = -1;
      // Keyword names written in a call are interned: a pointer match finds them without
      // comparing text; other strings fall back to the comparison.
      PyObject* const* interned = interned_arg_names();
      // With a null table this loop is skipped and the text comparison below does the matching.
      for (int j = 0; j < kArgCount && interned != nullptr; ++j) {
        if (key == interned[j]) {
          found = j;
          break;
        }
      }
      for (int j = 0; j < kArgCount && found < 0; ++j) {
        if (PyUnicode_CompareWithASCIIString(key, kArgNames[j]) == 0) found = j;
      }
      // A repeat is caught here, e.g. update(1.0, close=2.0), since the positional close already
      // filled a[kClose].
      if (found < 0 || a[found] != nullptr) {
        PyErr_Format(PyExc_TypeError, found < 0 ? "update() got an unexpected keyword argument '%U'"
                                                : "update() got multiple values for argument '%U'",
                     key);
        return nullptr;
      }
      // Keyword values follow the positional ones in the fastcall array, hence the offset of
      // nargs.
      a[found] = args[nargs + k];
    }
  }
  for (int j = 0; j < kArgCount; ++j) {
    // An argument given as None is treated exactly as one left out.
    if (a[j] == Py_None) a[j] = nullptr;
  }

  // The candle fields this kind reads must be given.
  for (const KindColumn& column : kind_columns(self->kind)) {
    // For example, a Bar indicator called as update(10.0, high=11.0, low=9.0) fails with "needs
    // open", open being the first listed bar column that is missing.
    if (column.arg >= 0 && a[column.arg] == nullptr) {
      PyErr_Format(PyExc_ValueError, "%U needs %s", self->name, kArgNames[column.arg]);
      return nullptr;
    }
  }

  qi::StepContext ctx;
  // When no close is given, as for a kind that reads only side feeds, the candle's prices are NaN.
  double close = NAN;
  if (a[kClose] && !as_double(a[kClose], close)) return nullptr;
  ctx.candle.close = close;
  // Open, high and low default to the close, so a close-only call gives a flat candle.
  ctx.candle.open = ctx.candle.high = ctx.candle.low = close;
  if (a[kOpen] && !as_double(a[kOpen], ctx.candle.open)) return nullptr;
  if (a[kHigh] && !as_double(a[kHigh], ctx.candle.high)) return nullptr;
  if (a[kLow] && !as_double(a[kLow], ctx.candle.low)) return nullptr;
  if (a[kVolume] && !as_double(a[kVolume], ctx.candle.volume)) return nullptr;
  if (a[kTime]) {
    ctx.candle.time = PyLong_AsLongLong(a[kTime]);
    if (ctx.candle.time == -1 && PyErr_Occurred()) return nullptr;
  }
  if (a[kReference]) {
    double r;
    if (!as_double(a[kReference], r)) return nullptr;
    ctx.reference = r;
  }

  // Each given record is wrapped in a one-element tuple so read_sides can read it as a feed of n =
  // 1 step, with the same conversion and validation as _run.
  if (a[kDeriv] || a[kBook] || a[kTrades] || a[kSection]) {
    PyObject* one[4];
    const int keys[4] = {kDeriv, kBook, kTrades, kSection};
    for (int i = 0; i < 4; ++i) {
      // PyTuple_Pack returns a new reference; None stands for an absent feed without one, which is
      // why only non-None entries are released.
      one[i] = a[keys[i]] ? PyTuple_Pack(1, a[keys[i]]) : Py_None;
      if (one[i] == nullptr) {
        for (int j = 0; j < i; ++j) {
          if (one[j] != Py_None) Py_DECREF(one[j]);
        }
        return nullptr;
      }
    }
    Sides sides;
    const bool ok = read_sides(one[0], one[1], one[2], one[3], 1, sides);
    for (int i = 0; i < 4; ++i) {
      if (one[i] != Py_None) Py_DECREF(one[i]);
    }
    if (!ok) return nullptr;
    // The update runs inside this block because ctx now points into `sides`, which is destroyed
    // when the block ends.
    attach_sides(sides, 0, ctx);
    if (auto v = self->ev->update(ctx)) return PyFloat_FromDouble(*v);
    Py_RETURN_NONE;
  }
  if (auto v = self->ev->update(ctx)) return PyFloat_FromDouble(*v);
  Py_RETURN_NONE;
}

// Builds a dict of suffix to value from the evaluator's current outputs.
PyObject* indicator_outputs(IndicatorObject* self, void*) {
  auto outs = self->ev->outputs();
  PyObject* d = PyDict_New();
  if (d == nullptr) return nullptr;
  for (const qi::Output& o : outs) {
    PyObject* v = PyFloat_FromDouble(o.value);
    // PyDict_SetItemString takes its own reference, so v is released below on success and on
    // failure.
    if (v == nullptr || PyDict_SetItemString(d, o.suffix, v) != 0) {
      Py_XDECREF(v);
      Py_DECREF(d);
      return nullptr;
    }
    Py_DECREF(v);
  }
  return d;
}

PyObject* indicator_warmup(IndicatorObject* self, void*) {
  return PyLong_FromSize_t(self->ev->warmup());
}

// These getters only return a new reference to the stored object.
PyObject* indicator_name(IndicatorObject* self, void*) { return Py_NewRefCompat(self->name); }
PyObject* indicator_params(IndicatorObject* self, void*) {
  return Py_NewRefCompat(self->params);
}

// Renders as the name followed by the parameters joined by commas, each formatted by plain_number,
// inside "Indicator(...)".
PyObject* indicator_repr(IndicatorObject* self) {
  std::string text = "Indicator(";
  Py_ssize_t len;
  const char* name = PyUnicode_AsUTF8AndSize(self->name, &len);
  if (name == nullptr) return nullptr;
  text.append(name, static_cast<std::size_t>(len));
  text.push_back('(');
  for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(self->params); ++i) {
    if (i) text.push_back(',');
    // The stored params are always a tuple of floats built in indicator_new, so PyFloat_AS_DOUBLE
    // reads them without a check.
    text += quorva::plain_number(PyFloat_AS_DOUBLE(PyTuple_GET_ITEM(self->params, i)));
  }
  text += "))";
  return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// indicator_update runs through entry so a C++ exception becomes a Python exception; the cast
// through void (*)() stores its four-argument fastcall signature in a PyCFunction slot.
PyMethodDef kIndicatorMethods[] = {
    {"update",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(qb::entry<indicator_update>)),
     METH_FASTCALL | METH_KEYWORDS,
     "update($self, close=None, *, open=None, high=None, low=None, volume=0.0, time=0, "
     "reference=None, deriv=None, book=None, trades=None, section=None)\n--\n\n"
     "Advance by one step; returns the value, or None when nothing is yielded. Give the\n"
     "candle fields the indicator reads (bar indicators: open, high, low, close); side\n"
     "records take the same forms as in compute()."},
    {nullptr, nullptr, 0, nullptr},
};

// warmup and outputs call into the evaluator and go through entry; name and params only take a
// reference and are used directly.
PyGetSetDef kIndicatorGetSet[] = {
    {"warmup", reinterpret_cast<getter>(qb::entry<indicator_warmup>), nullptr,
     "Steps after which the indicator can first yield.", nullptr},
    {"outputs", reinterpret_cast<getter>(qb::entry<indicator_outputs>), nullptr,
     "The named secondary values of the last update that yielded.", nullptr},
    {"name", reinterpret_cast<getter>(indicator_name), nullptr, "The type name.", nullptr},
    {"params", reinterpret_cast<getter>(indicator_params), nullptr, "The parameters.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The dealloc slot holds the plain function, since Entry only matches functions that return
// PyObject*.
PyType_Slot kIndicatorSlots[] = {
    {Py_tp_new, reinterpret_cast<void*>(qb::entry<indicator_new>)},
    {Py_tp_dealloc, reinterpret_cast<void*>(indicator_dealloc)},
    {Py_tp_methods, kIndicatorMethods},
    {Py_tp_getset, kIndicatorGetSet},
    {Py_tp_repr, reinterpret_cast<void*>(qb::entry<indicator_repr>)},
    {Py_tp_doc,
     const_cast<char*>("Indicator(name, params=())\n--\n\n"
                       "A streaming indicator from the catalogue, fed one step at a time.")},
    {0, nullptr},
};

// Py_TPFLAGS_BASETYPE lets Python code subclass Indicator; exec_module creates the type from this
// spec for each module object.
PyType_Spec kIndicatorSpec = {"quorva_screener.indicators.Indicator", sizeof(IndicatorObject), 0,
                              Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE, kIndicatorSlots};

// catalogue takes no arguments; _run takes positional arguments only, parsed in py_run.
PyMethodDef kMethods[] = {
    {"catalogue", qb::entry<py_catalogue>, METH_NOARGS,
     "catalogue()\n--\n\nEvery catalogue row: (name, alias_of, params, feed, kind, suffixes)."},
    {"_run", qb::entry<py_run>, METH_VARARGS,
     "_run(name, params, n, time, open, high, low, close, volume, reference, out)\n--\n\n"
     "Runs one evaluator over columns, writing values into `out`."},
    {nullptr, nullptr, 0, nullptr},
};

// Adds the Indicator type, the KIND_COLUMNS table and MAX_PERIOD to the module; any failure
// returns -1 with the Python error set.
int exec_module(PyObject* m) {
  PyObject* type = PyType_FromModuleAndSpec(m, &kIndicatorSpec, nullptr);
  if (type == nullptr) return -1;
  // PyModule_AddObject takes over the reference only when it succeeds, so on failure the reference
  // is released here.
  if (PyModule_AddObject(m, "Indicator", type) != 0) {
    Py_DECREF(type);
    return -1;
  }
  PyObject* columns = kind_columns_dict();
  // A null dict skips the add call and fails the exec with the error kind_columns_dict left.
  if (columns == nullptr || PyModule_AddObject(m, "KIND_COLUMNS", columns) != 0) {
    Py_XDECREF(columns);
    return -1;
  }
  return PyModule_AddIntConstant(m, "MAX_PERIOD", static_cast<long>(qi::MAX_PERIOD));
}

// Multi-phase initialisation: the module object is created first and exec_module then fills it.
PyModuleDef_Slot kSlots[] = {{Py_mod_exec, reinterpret_cast<void*>(exec_module)},
                             {0, nullptr}};

PyModuleDef kModule = {PyModuleDef_HEAD_INIT, "_indicators",
                       "The indicator library's array and streaming doors.", 0, kMethods, kSlots,
                       nullptr, nullptr, nullptr};

}  // namespace

// Returns the definition for multi-phase initialisation; the module itself is built later from
// kSlots.
PyMODINIT_FUNC PyInit__indicators() { return PyModuleDef_Init(&kModule); }

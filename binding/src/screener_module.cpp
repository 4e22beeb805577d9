// quorva_screener._quorva_screener: the Screener type and the module around it. A Screener owns
// one engine, is bound to the thread that created it, and lets one command run at a time.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "guard.hpp"
#include "quorva/screener/engine.hpp"
#include "screener_columns.hpp"
#include "quorva/screener/protocol.hpp"
#include "quorva/screener/shards.hpp"
#include "quorva/screener/spec_reader.hpp"
#include "quorva/screener/version.hpp"

namespace qs = quorva::screener;
namespace qb = quorva::binding;

namespace {

// Type name used in the two "unsendable" messages: the one raised by claim and the one reported
// when a screener is dropped on another thread.
constexpr const char* kTypeName = "_quorva_screener::PyScreener";

// Per-module state, so each module object owns its own exception class; exec_module fills it, and
// traverse_module, clear_module and free_module release it.
struct ModuleState {
  PyObject* internal_error;  // raised for failed internal assertions (the wrong-thread case)
};

// Reinterprets the module's state block, which is sizeof(ModuleState) bytes as kModule declares.
ModuleState* state_of(PyObject* module) {
  return static_cast<ModuleState*>(PyModule_GetState(module));
}

// Instance layout: the engine pointer follows the object header, then the flag that serialises
// commands and the owning thread's token.
struct PyScreener {
  // The engine is owned by this object: screener_new allocates it and screener_dealloc deletes it,
  // but only on the owning thread.
  PyObject_HEAD qs::ScreenerEngine* engine;
  // tp_alloc hands out raw zeroed memory, so this atomic is constructed with placement new in
  // screener_new and destroyed by hand in screener_dealloc.
  std::atomic<bool> busy;
  // Compared with thread_token() on every entry point and in dealloc to tell whether the caller is
  // the creating thread.
  std::uint64_t owner;  // thread_token() of the creating thread
};

// A number for the calling thread, drawn once per thread from a counter that never repeats:
// unlike a thread id, it is never handed to a later thread once this one has ended.
std::uint64_t thread_token() {
  // Starts at 1, so every thread's token is at least 1.
  static std::atomic<std::uint64_t> next{1};
  // Runs once per thread, on that thread's first call; the first thread to ask gets 1, the next 2,
  // and so on. Relaxed order is enough because fetch_add alone makes each value distinct.
  thread_local const std::uint64_t token = next.fetch_add(1, std::memory_order_relaxed);
  return token;
}

// ---- argument binding ----

// Binds the single argument `name` from positional or keyword arguments; null with a TypeError
// set when it is missing or the call does not fit.
PyObject* bind_one(const char* func, const char* name, PyObject* const* args, Py_ssize_t nargs,
                   PyObject* kwnames) {
  // Follows the vectorcall layout: positional values first, then one value per name in kwnames, at
  // args[nargs + k].
  PyObject* found = nullptr;
  // More than one positional value can never fit a single parameter, so the call is refused before
  // the keywords are looked at.
  if (nargs > 1) {
    PyErr_Format(PyExc_TypeError, "%s() takes 1 positional argument but %zd were given", func,
                 nargs);
    return nullptr;
  }
  if (nargs == 1) found = args[0];
  const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
  for (Py_ssize_t k = 0; k < nkw; ++k) {
    PyObject* key = PyTuple_GET_ITEM(kwnames, k);
    // Only an exact ASCII match of the parameter name is accepted; any other key, including a
    // non-str one, is rejected.
    if (PyUnicode_Check(key) && PyUnicode_CompareWithASCIIString(key, name) == 0) {
      // A value already bound, whether positionally or by an earlier keyword, makes the call
      // ambiguous.
      if (found) {
        PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%s'", func, name);
        return nullptr;
      }
      found = args[nargs + k];
    } else {
      PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%S'", func, key);
      return nullptr;
    }
  }
  // Returns null both here and on the earlier errors, so a null result always comes with a
  // TypeError set.
  if (!found) {
    PyErr_Format(PyExc_TypeError, "%s() missing 1 required positional argument: '%s'", func, name);
  }
  // The object is borrowed from the caller's arguments and stays alive for the call.
  return found;
}

// The UTF-8 text of a str argument; a TypeError naming the argument for anything else, and the
// codec's error for a str that cannot be encoded (a lone surrogate).
bool text_of(PyObject* obj, const char* name, std::string_view& out) {
  // Only str and its subclasses are accepted; bytes are refused, not decoded.
  if (!PyUnicode_Check(obj)) {
    PyErr_Format(PyExc_TypeError, "argument '%s': '%s' object cannot be converted to 'PyString'",
                 name, Py_TYPE(obj)->tp_name);
    return false;
  }
  Py_ssize_t len = 0;
  // The returned pointer is the str's cached UTF-8 form, so the view in `out` is valid only while
  // `obj` is alive.
  const char* s = PyUnicode_AsUTF8AndSize(obj, &len);
  // A null here means encoding failed, and the codec's error is left set for the caller.
  if (!s) return false;
  out = std::string_view(s, static_cast<std::size_t>(len));
  return true;
}

// Turns the C++ exception currently in flight into a Python error through
// qb::set_error_from_exception; here it is called only from catch handlers, where such an
// exception exists.
void raise_engine_failure() { qb::set_error_from_exception(); }

// ---- the Screener type ----

PyObject* screener_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  // Borrowed from `args` or `kwargs`, which stay alive for the whole call.
  PyObject* spec_obj = nullptr;
  {
    // tp_new receives a tuple and a dict, not the vectorcall layout; the block below rebuilds that
    // layout so bind_one can be reused.
    const Py_ssize_t nargs = PyTuple_GET_SIZE(args);
    PyObject* stack[2] = {nullptr, nullptr};
    PyObject* kwnames = nullptr;
    // kwargs may be null when no keywords were passed.
    Py_ssize_t nkw = kwargs ? PyDict_GET_SIZE(kwargs) : 0;
    // Capping the total at 2 keeps every value inside `stack`; bind_one then rejects a second
    // positional value or any unknown keyword.
    if (nargs + nkw > 2) {
      PyErr_Format(PyExc_TypeError, "Screener() takes 1 positional argument but %zd were given",
                   nargs + nkw);
      return nullptr;
    }
    // At most 2 positional values reach this point, because of the cap above.
    for (Py_ssize_t k = 0; k < nargs; ++k) stack[k] = PyTuple_GET_ITEM(args, k);
    if (nkw > 0) {
      kwnames = PyTuple_New(nkw);
      if (!kwnames) return nullptr;
      Py_ssize_t pos = 0, k = 0;
      PyObject *key, *value;
      while (PyDict_Next(kwargs, &pos, &key, &value)) {
        // PyDict_Next yields borrowed references and PyTuple_SET_ITEM steals one, so each key is
        // increfed before it is stored.
        Py_INCREF(key);
        PyTuple_SET_ITEM(kwnames, k, key);
        // Keyword values go right after the positional ones, in the order of their names in
        // kwnames.
        stack[nargs + k] = value;
        ++k;
      }
    }
    // With one positional value and no keywords, kwnames stays null and bind_one sees nkw = 0.
    spec_obj = bind_one("Screener", "spec_json", stack, nargs, kwnames);
    // The temporary name tuple is no longer needed; spec_obj points into args or kwargs, not into
    // it.
    Py_XDECREF(kwnames);
    if (!spec_obj) return nullptr;
  }
  std::string_view text;
  // The spec must be a str; this view borrows from spec_obj.
  if (!text_of(spec_obj, "spec_json", text)) return nullptr;

  qs::ScreenerEngine* engine = nullptr;
  try {
    // A syntax error in the spec becomes a ValueError carrying the error's display text, and no
    // engine is built.
    auto spec = qs::read_spec_text(text);
    if (!spec) {
      const auto e = qs::ScreenerError::parse(std::move(spec.error()));
      PyErr_SetString(PyExc_ValueError, e.display().c_str());
      return nullptr;
    }
    // A spec that parses but fails validation is also a ValueError, formatted through
    // ScreenerError::bad_spec.
    if (auto st = qs::validate(spec.value()); !st) {
      PyErr_SetString(PyExc_ValueError,
                      qs::ScreenerError::bad_spec(st.error()).display().c_str());
      return nullptr;
    }
    // The rvalue value() moves the validated spec into the new engine.
    engine = new qs::ScreenerEngine(std::move(spec).value());
  } catch (...) {
    raise_engine_failure();
    return nullptr;
  }

  // tp_alloc zero-fills the instance; on failure it returns null with MemoryError set, and the
  // engine built above is deleted so it does not leak.
  auto* self = reinterpret_cast<PyScreener*>(type->tp_alloc(type, 0));
  if (!self) {
    delete engine;
    return nullptr;
  }
  self->engine = engine;
  // Placement new starts the atomic's lifetime in memory that tp_alloc only zeroed.
  new (&self->busy) std::atomic<bool>(false);
  // The creating thread becomes the only thread allowed to use and free this engine.
  self->owner = thread_token();
  return reinterpret_cast<PyObject*>(self);
}

void screener_dealloc(PyObject* obj) {
  // The type pointer is read before tp_free, because the object's memory is gone afterwards.
  auto* self = reinterpret_cast<PyScreener*>(obj);
  PyTypeObject* type = Py_TYPE(obj);
  // On the creating thread the engine is destroyed normally.
  if (self->owner == thread_token()) {
    delete self->engine;
  } else {
    // Freeing the engine here would race the thread that owns it: it is kept alive on purpose.
    PyObject *et, *ev, *tb;
    // Dealloc can run while another exception is pending; fetching it first keeps it from being
    // overwritten by the report below.
    PyErr_Fetch(&et, &ev, &tb);
    // PyErr_WriteUnraisable reports this error and clears it, and then the saved exception is put
    // back.
    PyErr_Format(PyExc_RuntimeError, "%s is unsendable, but is being dropped on another thread",
                 kTypeName);
    // The object itself is being freed, so the report names its type, which outlives it.
    PyErr_WriteUnraisable(reinterpret_cast<PyObject*>(type));
    PyErr_Restore(et, ev, tb);
  }
  // Either way the pointer is cleared before the memory goes; off-thread, the engine is left
  // allocated.
  self->engine = nullptr;
  // Ends the lifetime that the placement new in screener_new began.
  self->busy.~atomic();
  type->tp_free(obj);
  // Instances of a heap type hold a reference to that type, taken at allocation, and it is dropped
  // last.
  Py_DECREF(type);
}

// The thread check and the exclusive-access flag of every entry point; false with the
// exception set when the call may not go on. The caller releases the flag.
bool claim(PyScreener* self) {
  // Checked first, so a wrong-thread call never touches the busy flag.
  if (self->owner != thread_token()) {
    // The type is created with PyType_FromModuleAndSpec, so its module, and through it
    // InternalError, can be found from the instance.
    PyObject* module = PyType_GetModule(Py_TYPE(reinterpret_cast<PyObject*>(self)));
    // If the module cannot be found, plain RuntimeError is raised instead of InternalError.
    PyObject* exc = module ? state_of(module)->internal_error : PyExc_RuntimeError;
    PyErr_Format(exc, "%s is unsendable, but sent to another thread", kTypeName);
    return false;
  }
  bool expected = false;
  // Sets busy only if it was false, so a second call that arrives while one is still running on
  // the owning thread fails with "Already borrowed" instead of entering the engine.
  if (!self->busy.compare_exchange_strong(expected, true)) {
    PyErr_SetString(PyExc_RuntimeError, "Already borrowed");
    return false;
  }
  return true;
}

// Runs an entry point's body with the screener claimed, releasing it on every path; a C++
// exception escaping the body becomes the Python error.
template <class Body>
PyObject* claimed(PyScreener* self, Body&& body) {
  // A refused claim leaves busy as it was, and the caller releases nothing.
  if (!claim(self)) return nullptr;
  PyObject* result = nullptr;
  // The body returns null with a Python error already set when it fails in Python terms.
  try {
    result = body();
  } catch (...) {
    raise_engine_failure();
  }
  // Reached on success, on a Python error and after a C++ exception alike, so the flag is always
  // released.
  self->busy.store(false);
  return result;
}

// Converts engine response text to a Python str; a null result with an exception set is passed on
// to the caller unchanged.
PyObject* response_text(const std::string& response) {
  return PyUnicode_FromStringAndSize(response.data(), static_cast<Py_ssize_t>(response.size()));
}

PyObject* screener_command(PyObject* obj, PyObject* const* args, Py_ssize_t nargs,
                           PyObject* kwnames) {
  // Arguments are bound before the claim, so a bad call leaves the busy flag untouched.
  auto* self = reinterpret_cast<PyScreener*>(obj);
  PyObject* cmd_obj = bind_one("Screener.command", "cmd_json", args, nargs, kwnames);
  if (!cmd_obj) return nullptr;
  return claimed(self, [&]() -> PyObject* {
    std::string_view text;
    if (!text_of(cmd_obj, "cmd_json", text)) return nullptr;
    // Errors reported by the command itself come back inside the response JSON; only C++
    // exceptions become Python errors, through claimed.
    return response_text(qs::run_command(*self->engine, text));
  });
}

// Binds two required arguments from positional or keyword arguments.
bool bind_two(const char* func, const char* first, const char* second, PyObject* const* args,
              Py_ssize_t nargs, PyObject* kwnames, PyObject*& a, PyObject*& b) {
  // Both outputs start null so that "already bound" and "missing" can be told apart.
  a = b = nullptr;
  if (nargs > 2) {
    PyErr_Format(PyExc_TypeError, "%s() takes 2 positional arguments but %zd were given", func,
                 nargs);
    return false;
  }
  // Positional values fill `first`, then `second`.
  if (nargs > 0) a = args[0];
  if (nargs > 1) b = args[1];
  const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
  for (Py_ssize_t k = 0; k < nkw; ++k) {
    PyObject* key = PyTuple_GET_ITEM(kwnames, k);
    PyObject** slot = nullptr;
    if (PyUnicode_Check(key) && PyUnicode_CompareWithASCIIString(key, first) == 0) slot = &a;
    // `slot` points at the output this keyword names; a keyword naming an output that is already
    // bound is rejected below.
    if (PyUnicode_Check(key) && PyUnicode_CompareWithASCIIString(key, second) == 0) slot = &b;
    if (!slot) {
      PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%S'", func, key);
      return false;
    }
    if (*slot) {
      PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%S'", func, key);
      return false;
    }
    *slot = args[nargs + k];
  }
  // Names the first parameter that is still unbound; for example, passing only table=x to
  // feed_columns reports 'symbol'.
  if (!a || !b) {
    PyErr_Format(PyExc_TypeError, "%s() missing 1 required positional argument: '%s'", func,
                 a ? second : first);
    return false;
  }
  return true;
}

PyObject* screener_scan_columns(PyObject* obj, PyObject* const* args, Py_ssize_t nargs,
                                PyObject* kwnames) {
  auto* self = reinterpret_cast<PyScreener*>(obj);
  PyObject* data = bind_one("Screener.scan_columns", "data", args, nargs, kwnames);
  // A missing or extra argument is a TypeError raised before the screener is claimed.
  if (!data) return nullptr;
  return claimed(self, [&]() -> PyObject* {
    PyObject* result = nullptr;
    // Owns the buffers and references behind in.entries; it must outlive the engine call that
    // reads those views.
    qb::ColumnInput in;
    std::optional<qs::ScreenerError> whole;
    // Only universe symbols are read. A status other than Ok leaves result null with the Python
    // error set by the reader.
    if (qb::read_scan_columns(data, self->engine->spec().universe, in, whole) ==
        qb::ReadStatus::Ok) {
      // A fault of the whole data, such as a missing symbol column, is answered as an error
      // response JSON, not raised.
      if (whole) {
        result = response_text(qs::error_response(*whole));
      } else {
        const qs::ScreenerEngine& engine = *self->engine;
        // The lambda touches only C++ data (the engine and the entries' views), never a Python
        // object; the str is built only after it returns.
        const std::string response = qb::without_lock([&] {
          auto r = engine.scan_columns(in.entries);
          return r ? qs::write_result(r.value()) : qs::error_response(r.error());
        });
        result = response_text(response);
      }
    }
    return result;
  });
}

PyObject* screener_feed_columns(PyObject* obj, PyObject* const* args, Py_ssize_t nargs,
                                PyObject* kwnames) {
  // symbol and table are both required, positionally or by keyword.
  auto* self = reinterpret_cast<PyScreener*>(obj);
  PyObject* symbol_obj = nullptr;
  PyObject* table = nullptr;
  if (!bind_two("Screener.feed_columns", "symbol", "table", args, nargs, kwnames, symbol_obj,
                table)) {
    return nullptr;
  }
  return claimed(self, [&]() -> PyObject* {
    std::string_view symbol;
    // The symbol is converted inside the claim, so a non-str symbol is raised while the screener
    // is claimed.
    if (!text_of(symbol_obj, "symbol", symbol)) return nullptr;
    qb::ColumnInput in;
    // read_feed_columns takes a std::string, and the engine is fed under this same owned copy.
    const std::string sym(symbol);
    // Unlike scan_columns, a failed read here is always a Python exception, because there is no
    // fault slot for the whole data.
    if (qb::read_feed_columns(sym, table, in) != qb::ReadStatus::Ok) return nullptr;
    // A successful read of one symbol's table yields exactly one entry.
    const qs::ColumnEntry& entry = in.entries.front();
    // A fault found in this symbol's columns is returned as an error response before anything
    // reaches the engine, so the engine's state is left unchanged.
    if (auto checked = qs::check_entry(entry); !checked) {
      return response_text(qs::error_response(checked.error()));
    }
    // Taken as non-const because feeding changes the engine's live state.
    qs::ScreenerEngine& engine = *self->engine;
    const std::string response = qb::without_lock([&] {
      auto st = engine.feed_columns(sym, entry.series);
      // Success is the fixed text {"ok":true}; a refused step is that step's error response.
      return st ? std::string("{\"ok\":true}") : qs::error_response(st.error());
    });
    return response_text(response);
  });
}

// Why symbols match or not: over the live store (no data), JSON scan data (a str), or columns.
PyObject* screener_explain(PyObject* obj, PyObject* const* args, Py_ssize_t nargs,
                           PyObject* kwnames) {
  auto* self = reinterpret_cast<PyScreener*>(obj);
  PyObject* request_obj = nullptr;
  // Defaults to None, which selects the live store; it is borrowed like the other arguments.
  PyObject* data = Py_None;
  static const char* const kArgs[] = {"request_json", "data"};
  // Parsed by hand because `data` is optional, which neither bind_one nor bind_two supports.
  if (nargs > 2) {
    PyErr_Format(PyExc_TypeError,
                 "Screener.explain() takes at most 2 positional arguments but %zd were given",
                 nargs);
    return nullptr;
  }
  // slots[0] is request_json and slots[1] is data; keyword values fill whichever is still empty.
  PyObject* slots[2] = {nargs > 0 ? args[0] : nullptr, nargs > 1 ? args[1] : nullptr};
  const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
  for (Py_ssize_t k = 0; k < nkw; ++k) {
    PyObject* key = PyTuple_GET_ITEM(kwnames, k);
    int at = -1;
    for (int j = 0; j < 2; ++j) {
      if (PyUnicode_Check(key) && PyUnicode_CompareWithASCIIString(key, kArgs[j]) == 0) at = j;
    }
    if (at < 0) {
      PyErr_Format(PyExc_TypeError, "Screener.explain() got an unexpected keyword argument '%S'",
                   key);
      return nullptr;
    }
    if (slots[at]) {
      PyErr_Format(PyExc_TypeError, "Screener.explain() got multiple values for argument '%s'",
                   kArgs[at]);
      return nullptr;
    }
    slots[at] = args[nargs + k];
  }
  request_obj = slots[0];
  // Passing data=None explicitly is the same as leaving it out.
  if (slots[1]) data = slots[1];
  if (!request_obj) {
    PyErr_SetString(PyExc_TypeError,
                    "Screener.explain() missing 1 required positional argument: 'request_json'");
    return nullptr;
  }
  std::string_view request;
  if (!text_of(request_obj, "request_json", request)) return nullptr;
  std::string_view data_text;
  // A str `data` is encoded before the claim; for any other object `data_text` stays empty and is
  // not used.
  if (PyUnicode_Check(data) && !text_of(data, "data", data_text)) return nullptr;
  // Of the three branches, only columns need parsing here; the other two go straight to
  // run_explain.
  return claimed(self, [&]() -> PyObject* {
    PyObject* result = nullptr;
    const qs::ScreenerEngine& engine = *self->engine;
    if (data == Py_None) {
      result = response_text(qs::run_explain(engine, request, nullptr));
    } else if (PyUnicode_Check(data)) {
      // The view points into the str `data`, which is alive for the whole call.
      result = response_text(qs::run_explain(engine, request, &data_text));
    } else {
      // The request is parsed first, so a bad request is reported without reading any columns.
      auto req = qs::read_explain_request(request);
      if (!req) {
        result = response_text(qs::error_response(req.error()));
      } else {
        qb::ColumnInput in;
        std::optional<qs::ScreenerError> whole;
        // Columns are read exactly as in scan_columns, and the whole-data fault is answered the
        // same way.
        if (qb::read_scan_columns(data, engine.spec().universe, in, whole) ==
            qb::ReadStatus::Ok) {
          if (whole) {
            result = response_text(qs::error_response(*whole));
          } else {
            const std::string response = qb::without_lock([&] {
              auto r = engine.explain_columns(req.value(), in.entries);
              // The rvalue value() moves the explanation text into the response instead of copying
              // it.
              return r ? std::move(r).value() : qs::error_response(r.error());
            });
            result = response_text(response);
          }
        }
      }
    }
    return result;
  });
}

// ---- the sharded scan ----

// Views of bytes-like objects (bytes, bytearray, memoryview), held until destroyed.
class ByteViews {
 public:
  ByteViews() = default;
  ByteViews(const ByteViews&) = delete;
  ByteViews& operator=(const ByteViews&) = delete;
  ~ByteViews() {
    // Each buffer holds a reference to its exporter, so every view stays readable until this
    // destructor releases them.
    for (Py_buffer& b : buffers_) PyBuffer_Release(&b);
  }

  bool add(PyObject* obj, const char* name) {
    Py_buffer b;
    // PyBUF_SIMPLE asks for one contiguous block of bytes; the exporter's own error is replaced by
    // a TypeError naming the argument.
    if (PyObject_GetBuffer(obj, &b, PyBUF_SIMPLE) != 0) {
      PyErr_Clear();
      PyErr_Format(PyExc_TypeError, "%s: expected bytes, not '%s'", name, Py_TYPE(obj)->tp_name);
      return false;
    }
    // buffers_ and views grow together, so views[i] reads buffers_[i].
    buffers_.push_back(b);
    views.emplace_back(static_cast<const char*>(b.buf), static_cast<std::size_t>(b.len));
    return true;
  }

  bool add_all(PyObject* seq, const char* name) {
    // These types are sequences themselves, but iterating them yields ints or characters, so a
    // single bytes-like object or a str is refused in place of a sequence of them.
    if (PyBytes_Check(seq) || PyByteArray_Check(seq) || PyMemoryView_Check(seq) ||
        PyUnicode_Check(seq)) {
      PyErr_Format(PyExc_TypeError, "%s: expected a sequence of bytes, not '%s'", name,
                   Py_TYPE(seq)->tp_name);
      return false;
    }
    // A list or tuple comes back with a new reference, and any other iterable is collected into a
    // list; anything that cannot be iterated is reported with the argument's name.
    PyObject* fast = PySequence_Fast(seq, "");
    if (!fast) {
      PyErr_Clear();
      PyErr_Format(PyExc_TypeError, "%s: expected a sequence of bytes, not '%s'", name,
                   Py_TYPE(seq)->tp_name);
      return false;
    }
    const Py_ssize_t n = PySequence_Fast_GET_SIZE(fast);
    buffers_.reserve(static_cast<std::size_t>(n));
    bool ok = true;
    // Stops at the first item that is not bytes-like; buffers already taken stay held and are
    // released by the destructor.
    for (Py_ssize_t i = 0; ok && i < n; ++i) ok = add(PySequence_Fast_GET_ITEM(fast, i), name);
    // Dropping the sequence is fine once each item's buffer keeps its own reference to the item.
    Py_DECREF(fast);
    return ok;
  }

  std::vector<std::string_view> views;

 private:
  std::vector<Py_buffer> buffers_;
};

// Wraps the engine's byte output as a Python bytes object.
PyObject* bytes_of(const std::string& b) {
  return PyBytes_FromStringAndSize(b.data(), static_cast<Py_ssize_t>(b.size()));
}

PyObject* screener_survey_columns(PyObject* obj, PyObject* const* args, Py_ssize_t nargs,
                                  PyObject* kwnames) {
  auto* self = reinterpret_cast<PyScreener*>(obj);
  PyObject* data = nullptr;
  PyObject* first = nullptr;
  // With two or more arguments both are bound strictly; otherwise only `data` is, and first_row
  // stays 0. For example, survey_columns(t) goes through bind_one and survey_columns(t, 5) through
  // bind_two.
  if (nargs + (kwnames ? PyTuple_GET_SIZE(kwnames) : 0) >= 2) {
    if (!bind_two("Screener.survey_columns", "data", "first_row", args, nargs, kwnames, data,
                  first)) {
      return nullptr;
    }
  } else if (!(data = bind_one("Screener.survey_columns", "data", args, nargs, kwnames))) {
    return nullptr;
  }
  long long first_row = 0;
  if (first) {
    // Any int is accepted; a non-int raises TypeError and a value beyond 64 bits raises
    // OverflowError, both detected by the -1 check.
    first_row = PyLong_AsLongLong(first);
    if (first_row == -1 && PyErr_Occurred()) return nullptr;
    // Negative offsets are refused before the screener is claimed.
    if (first_row < 0) {
      PyErr_SetString(PyExc_ValueError, "first_row must not be negative");
      return nullptr;
    }
  }
  return claimed(self, [&]() -> PyObject* {
    PyObject* result = nullptr;
    qb::ColumnInput in;
    // Set before the read, so messages naming a row are counted from the shard's place in the
    // whole table.
    in.first_row = first_row;
    std::optional<qs::ScreenerError> whole;
    if (qb::read_scan_columns(data, self->engine->spec().universe, in, whole) ==
        qb::ReadStatus::Ok) {
      const qs::ScreenerEngine& engine = *self->engine;
      // Unlike scan_columns, the whole-data fault is not answered here: it is passed to
      // survey_shard along with the entries, and the result is always bytes.
      result = bytes_of(qb::without_lock([&] { return qs::survey_shard(engine, in.entries, whole); }));
    }
    return result;
  });
}

PyObject* screener_plan_shards(PyObject* obj, PyObject* const* args, Py_ssize_t nargs,
                               PyObject* kwnames) {
  auto* self = reinterpret_cast<PyScreener*>(obj);
  PyObject* surveys = bind_one("Screener.plan_shards", "surveys", args, nargs, kwnames);
  if (!surveys) return nullptr;
  return claimed(self, [&]() -> PyObject* {
    PyObject* result = nullptr;
    ByteViews in;
    // add_all sets a TypeError and leaves result null if `surveys` is not a sequence of bytes-like
    // objects.
    if (in.add_all(surveys, "surveys")) {
      const qs::ScreenerEngine& engine = *self->engine;
      auto plan = qb::without_lock([&] { return qs::plan_shards(engine, in.views); });
      // Three outcomes: a failed plan is the error response as a str, an empty plan is None, and
      // otherwise the plan is bytes.
      if (!plan) {
        result = response_text(qs::error_response(plan.error()));
      } else if (!plan.value()) {
        // Returned functions must hand back a new reference, even to None.
        Py_INCREF(Py_None);
        result = Py_None;
      } else {
        result = bytes_of(*plan.value());
      }
    }
    return result;
  });
}

// One live bar from plain numbers, without JSON: the fast path of LiveScreener.feed.
PyObject* screener_feed_bar(PyObject* obj, PyObject* const* args, Py_ssize_t nargs,
                            PyObject* kwnames) {
  auto* self = reinterpret_cast<PyScreener*>(obj);
  // Keywords are refused outright, so volume can only be given as the seventh positional value.
  if (kwnames && PyTuple_GET_SIZE(kwnames) > 0) {
    PyErr_SetString(PyExc_TypeError, "Screener.feed_bar() takes positional arguments only");
    return nullptr;
  }
  if (nargs != 6 && nargs != 7) {
    PyErr_Format(PyExc_TypeError,
                 "Screener.feed_bar() takes 6 or 7 positional arguments (symbol, time, open, "
                 "high, low, close[, volume]) but %zd were given",
                 nargs);
    return nullptr;
  }
  std::string_view symbol;
  if (!text_of(args[0], "symbol", symbol)) return nullptr;
  // Only ints are taken for time; a float such as 1.5 is refused, not truncated.
  if (!PyLong_Check(args[1])) {
    PyErr_Format(PyExc_TypeError, "argument 'time': expected an integer, got '%s'",
                 Py_TYPE(args[1])->tp_name);
    return nullptr;
  }
  int overflow = 0;
  // An out-of-range int sets `overflow` to +1 or -1 instead of raising, and is then reported as
  // OverflowError.
  const long long time = PyLong_AsLongLongAndOverflow(args[1], &overflow);
  if (overflow != 0) {
    PyErr_SetString(PyExc_OverflowError, "argument 'time': out of the range of a 64-bit integer");
    return nullptr;
  }
  // A result of -1 is an error only when an exception is set; otherwise it is the valid time -1.
  if (time == -1 && PyErr_Occurred()) return nullptr;
  static const char* const kNames[] = {"open", "high", "low", "close", "volume"};
  // Volume stays 0.0 when only 6 arguments are passed: the loop then runs for i = 2..5 and fills
  // v[0] through v[3].
  double v[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
  for (Py_ssize_t i = 2; i < nargs; ++i) {
    // Accepts floats and any object that converts to a float, such as an int; on failure the
    // conversion error is replaced by a TypeError naming the argument.
    const double x = PyFloat_AsDouble(args[i]);
    if (x == -1.0 && PyErr_Occurred()) {
      PyErr_Format(PyExc_TypeError, "argument '%s': expected a number, got '%s'", kNames[i - 2],
                   Py_TYPE(args[i])->tp_name);
      return nullptr;
    }
    v[i - 2] = x;
  }
  return claimed(self, [&]() -> PyObject* {
    // A single empty set of side feeds is shared by every call, because this path never carries
    // side feeds.
    static const qs::StepFeeds kNone;
    // The order is time, open, high, low, close, volume, the same as the positional arguments.
    const qs::Candle candle{time, v[0], v[1], v[2], v[3], v[4]};
    // Runs with the interpreter lock held, unlike the column paths.
    auto st = self->engine->feed(std::string(symbol), candle, kNone);
    return response_text(st ? std::string("{\"ok\":true}") : qs::error_response(st.error()));
  });
}

PyObject* screener_replay_columns(PyObject* obj, PyObject* const* args, Py_ssize_t nargs,
                                  PyObject* kwnames) {
  auto* self = reinterpret_cast<PyScreener*>(obj);
  PyObject* data = nullptr;
  PyObject* plan_obj = nullptr;
  // Both `data` and `plan` are required.
  if (!bind_two("Screener.replay_columns", "data", "plan", args, nargs, kwnames, data, plan_obj)) {
    return nullptr;
  }
  return claimed(self, [&]() -> PyObject* {
    PyObject* result = nullptr;
    ByteViews plan;
    qb::ColumnInput in;
    std::optional<qs::ScreenerError> whole;
    // The plan is checked first; if it is not bytes-like, the data is never read.
    if (plan.add(plan_obj, "plan") &&
        qb::read_scan_columns(data, self->engine->spec().universe, in, whole) ==
            qb::ReadStatus::Ok) {
      if (whole) {
        result = response_text(qs::error_response(*whole));
      } else {
        const qs::ScreenerEngine& engine = *self->engine;
        auto states =
            qb::without_lock([&] { return qs::replay_shard(engine, in.entries, plan.views[0]); });
        // States come back as bytes, and a refused plan or data as an error response str.
        result = states ? bytes_of(states.value()) : response_text(qs::error_response(states.error()));
      }
    }
    return result;
  });
}

PyObject* screener_merge_shards(PyObject* obj, PyObject* const* args, Py_ssize_t nargs,
                                PyObject* kwnames) {
  auto* self = reinterpret_cast<PyScreener*>(obj);
  PyObject* surveys = nullptr;
  PyObject* states = nullptr;
  if (!bind_two("Screener.merge_shards", "surveys", "states", args, nargs, kwnames, surveys,
                states)) {
    return nullptr;
  }
  return claimed(self, [&]() -> PyObject* {
    PyObject* result = nullptr;
    ByteViews s, t;
    // States are read only if every survey was accepted; either failure leaves a TypeError set and
    // result null.
    if (s.add_all(surveys, "surveys") && t.add_all(states, "states")) {
      const qs::ScreenerEngine& engine = *self->engine;
      const std::string response = qb::without_lock([&] {
        // Both view lists are passed in the order the caller gave them.
        auto r = qs::merge_shards(engine, s.views, t.views);
        return r ? qs::write_result(r.value()) : qs::error_response(r.error());
      });
      result = response_text(response);
    }
    return result;
  });
}

// Each method has the fastcall-with-keywords signature; the cast goes through a plain function
// pointer type because that signature is not PyCFunction, and the flags tell the interpreter the
// real one. Each docstring starts with "name($self, ...)\n--\n\n", which Python reads as the text
// signature.
PyMethodDef kScreenerMethods[] = {
    {"command",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(qb::entry<screener_command>)),
     METH_FASTCALL | METH_KEYWORDS,
     "command($self, cmd_json)\n--\n\nApply a command JSON and return the resulting response "
     "JSON."},
    {"scan_columns",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(qb::entry<screener_scan_columns>)),
     METH_FASTCALL | METH_KEYWORDS,
     "scan_columns($self, data)\n--\n\nScan whole histories given as columns and return the "
     "response JSON of the\nequivalent \"scan\" command. `data` is a long table with a \"symbol\" "
     "column, or a\nmapping from symbol to table; a table is any object exporting the Arrow "
     "PyCapsule\ninterface (pyarrow, polars, pandas, DuckDB), a NumPy structured array, or a "
     "mapping\nfrom column name to 1-D array. Columns: time (integer milliseconds or a "
     "timestamp),\nopen, high, low, close, and optionally volume, reference, the derivatives "
     "columns,\nand trades, books and sections as Arrow list and struct columns. Only universe "
     "symbols\nare read. Raises TypeError only when `data` is not data at all."},
    {"feed_columns",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(qb::entry<screener_feed_columns>)),
     METH_FASTCALL | METH_KEYWORDS,
     "feed_columns($self, symbol, table)\n--\n\nApply one live step per row of `table` to "
     "`symbol`, each with its row's side\nfeeds, and return the response JSON: the meaning of "
     "\"feed_batch\" for plain bars."},
    {"explain", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(screener_explain)),
     METH_FASTCALL | METH_KEYWORDS,
     "explain($self, request_json, data=None)\n--\n\nWhy symbols match or not: the JSON "
     "explanation of each requested symbol,\nevery node of the condition tree with its truth "
     "and every expression with its\nvalue or the reason it is absent, decided with the whole "
     "market as the scan\ndecides. `request_json`: {\"symbols\": [...], \"trace\": bool, "
     "\"from\": t, \"to\": t,\n\"last\": n} (a per-bar trace over a range of times or the "
     "last n bars).\n`data`: None for the live store (final state only), the JSON text of a "
     "scan's\n\"data\", or columns as `scan_columns` reads them. Failures come back as the "
     "error\nresponse JSON."},
    {"feed_bar", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(screener_feed_bar)),
     METH_FASTCALL | METH_KEYWORDS,
     "feed_bar($self, symbol, time, open, high, low, close, volume=0.0)\n--\n\nApply one live "
     "bar without side feeds and return the response JSON: the\nmeaning of \"feed\" with that "
     "candle, without the JSON text."},
    {"survey_columns",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(screener_survey_columns)),
     METH_FASTCALL | METH_KEYWORDS,
     "survey_columns($self, data, first_row=0)\n--\n\nFirst stage of a scan split over shards "
     "of symbols (each symbol wholly in one\nshard): reads one shard's data like scan_columns "
     "and returns its survey as bytes\n(for an independent scan, with the final states). "
     "`first_row` is the row of the whole\ntable at which the shard starts: messages naming a "
     "row count from it."},
    {"plan_shards",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(screener_plan_shards)),
     METH_FASTCALL | METH_KEYWORDS,
     "plan_shards($self, surveys)\n--\n\nThe plan of a sharded scan from every shard's survey: "
     "bytes for replay_columns\nwhen the scan is aligned, None when the surveys already hold the "
     "states, or the\nerror response JSON (str) of the scan's failure."},
    {"replay_columns",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(screener_replay_columns)),
     METH_FASTCALL | METH_KEYWORDS,
     "replay_columns($self, data, plan)\n--\n\nThe final states of one shard's symbols under the "
     "plan, as bytes (an error\nresponse JSON str when the plan or the data is refused)."},
    {"merge_shards",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(screener_merge_shards)),
     METH_FASTCALL | METH_KEYWORDS,
     "merge_shards($self, surveys, states)\n--\n\nThe response JSON of the sharded scan: the "
     "same text as scan_columns over the\nunion of the shards. `states` are the replay_columns "
     "outputs (empty when\nplan_shards returned None)."},
    {nullptr, nullptr, 0, nullptr},
};

// There is no tp_init: construction, spec parsing included, happens in tp_new.
PyType_Slot kScreenerSlots[] = {
    {Py_tp_new, reinterpret_cast<void*>(qb::entry<screener_new>)},
    {Py_tp_dealloc, reinterpret_cast<void*>(screener_dealloc)},
    {Py_tp_methods, kScreenerMethods},
    {Py_tp_doc, const_cast<char*>(
                    "Screener(spec_json)\n--\n\nA screener instance driven by JSON commands.\n\n"
                    "`unsendable`: the screener holds a streaming universe of stateful indicator\n"
                    "evaluators, so a handle is bound to the thread that created it.")},
    {0, nullptr},
};

#ifdef Py_TPFLAGS_IMMUTABLETYPE
// Py_TPFLAGS_IMMUTABLETYPE is used only where the headers define it; without Py_TPFLAGS_BASETYPE,
// the type cannot be subclassed.
constexpr unsigned kTypeFlags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE;
#else
constexpr unsigned kTypeFlags = Py_TPFLAGS_DEFAULT;
#endif

// The text before the last dot of the name becomes the type's __module__. The basic size is the
// whole PyScreener, and the item size is 0.
PyType_Spec kScreenerSpec = {
    "quorva_screener._quorva_screener.Screener", sizeof(PyScreener), 0, kTypeFlags, kScreenerSlots,
};

// ---- the module ----

PyObject* py_version(PyObject*, PyObject*) { return PyUnicode_FromString(qs::kVersion); }

// Takes no arguments; it is bound to no self object.
PyMethodDef kVersionDef = {"version", qb::entry<py_version>, METH_NOARGS,
                           "version()\n--\n\nThe library version."};

// Runs at module exec time, after the interpreter has zeroed the state block, so internal_error is
// null until it is set here.
int exec_module(PyObject* m) {
  ModuleState* st = state_of(m);
  // InternalError derives from RuntimeError, so handlers for RuntimeError also catch the
  // wrong-thread error.
  st->internal_error = PyErr_NewExceptionWithDoc(
      "quorva_screener._quorva_screener.InternalError",
      "A failed internal assertion of the binding layer, such as a Screener used from a thread "
      "other than the one that created it.",
      PyExc_RuntimeError, nullptr);
  if (!st->internal_error) return -1;

  // Creating the type from the module lets claim reach this module's state through
  // PyType_GetModule.
  PyObject* type = PyType_FromModuleAndSpec(m, &kScreenerSpec, nullptr);
  if (!type) return -1;
  // PyModule_AddObject steals the reference only on success, so the type is released here when
  // adding fails.
  if (PyModule_AddObject(m, "Screener", type) < 0) {
    Py_DECREF(type);
    return -1;
  }
  // The module name becomes the version function's __module__.
  PyObject* name = PyModule_GetNameObject(m);
  if (!name) return -1;
  PyObject* fn = PyCFunction_NewEx(&kVersionDef, nullptr, name);
  Py_DECREF(name);
  if (!fn) return -1;
  // Same rule as above: the function is released only when adding it fails.
  if (PyModule_AddObject(m, "version", fn) < 0) {
    Py_DECREF(fn);
    return -1;
  }
  // Returns 0 on success and -1 with an error set, which is what the exec slot expects.
  return PyModule_AddStringConstant(m, "__version__", qs::kVersion);
}

// Lets the cyclic collector see the exception class the module state holds.
int traverse_module(PyObject* m, visitproc visit, void* arg) {
  ModuleState* st = state_of(m);
  // The null check skips a module without a state block.
  if (st) Py_VISIT(st->internal_error);
  return 0;
}

int clear_module(PyObject* m) {
  ModuleState* st = state_of(m);
  // Py_CLEAR nulls the field before dropping it, so calling this again, as free_module does, is
  // harmless.
  if (st) Py_CLEAR(st->internal_error);
  return 0;
}

// Called when the module object is freed; it releases the state through the same path as
// clear_module.
void free_module(void* m) { clear_module(static_cast<PyObject*>(m)); }

// Multi-phase initialisation: only the exec slot is given, and the interpreter creates the module
// itself.
PyModuleDef_Slot kSlots[] = {{Py_mod_exec, reinterpret_cast<void*>(exec_module)}, {0, nullptr}};

// Declares the state size, the exec slot and the GC hooks; there are no module-level methods here,
// because version is added in exec_module.
PyModuleDef kModule = {PyModuleDef_HEAD_INIT,
                       "_quorva_screener",
                       "The native module (`quorva_screener._quorva_screener`).",
                       sizeof(ModuleState),
                       nullptr,
                       kSlots,
                       traverse_module,
                       clear_module,
                       free_module};

}  // namespace

// Returns the definition rather than a module, and the interpreter runs the slots above to build
// it.
PyMODINIT_FUNC PyInit__quorva_screener() { return PyModuleDef_Init(&kModule); }

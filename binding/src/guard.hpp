// The boundary between Python and C++, shared by both extension modules: no C++ exception may
// leave an entry point (it would terminate the interpreter), and the interpreter lock must be
// taken back however the work without it ends.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <exception>
#include <new>

namespace quorva::binding {

// Sets the Python exception for the C++ exception being handled: MemoryError when memory ran
// out, else `internal` (RuntimeError when null) with the exception's text. Call it only inside
// a catch block, with the interpreter lock held.
inline void set_error_from_exception(PyObject* internal = nullptr) noexcept {
  PyObject* type = internal != nullptr ? internal : PyExc_RuntimeError;
  try {
    throw;
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (const std::exception& e) {
    PyErr_Format(type, "internal error: %s", e.what());
  } catch (...) {
    PyErr_SetString(type, "internal error: unknown failure");
  }
}

// Runs an entry point's body; a C++ exception becomes a Python exception and the result null.
template <class Body>
PyObject* guarded(Body&& body, PyObject* internal = nullptr) noexcept {
  try {
    return body();
  } catch (...) {
    set_error_from_exception(internal);
    return nullptr;
  }
}

// An entry point as Python calls it: `F` run through guarded(). Method tables and type slots
// hold entry<F>, never F itself.
template <auto F>
struct Entry;
template <class... A, PyObject* (*F)(A...)>
struct Entry<F> {
  static PyObject* call(A... a) noexcept {
    return guarded([&] { return F(a...); });
  }
};
template <auto F>
inline constexpr auto entry = &Entry<F>::call;

// Runs `work` without the interpreter lock, taking it back on every way out (an exception
// included). The objects `work` reads must be held by the caller.
template <class Work>
auto without_lock(Work&& work) {
  struct Restore {
    PyThreadState* saved;
    ~Restore() { PyEval_RestoreThread(saved); }
  } restore{PyEval_SaveThread()};
  return work();
}

}  // namespace quorva::binding

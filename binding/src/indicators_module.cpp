// quorva_screener._indicators: the array and streaming doors to the indicator library, for host
// programs that want indicator values without a scan. The Python side (quorva_screener.indicators)
// prepares contiguous columns and the output block; this module runs the evaluator over them.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "quorva/indicators/registry.hpp"
#include "quorva/indicators/step_context.hpp"

namespace qi = quorva::indicators;

namespace {

// A borrowed, read-only view of a one-dimensional buffer, or nothing when the argument is None.
class Column {
 public:
  Column() = default;
  Column(const Column&) = delete;
  Column& operator=(const Column&) = delete;
  ~Column() {
    if (held_) PyBuffer_Release(&view_);
  }

  // `format` is 'd' for float64 and 'q' for int64 columns.
  bool acquire(PyObject* obj, const char* name, char format, Py_ssize_t n) {
    if (obj == Py_None) return true;
    if (PyObject_GetBuffer(obj, &view_, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) != 0) return false;
    held_ = true;
    const char* f = view_.format ? view_.format : "B";
    if (*f == '<' || *f == '=' || *f == '@') ++f;
    const bool int64 = (f[0] == 'q' || f[0] == 'l') && f[1] == '\0' && view_.itemsize == 8;
    const bool ok = format == 'd' ? (f[0] == 'd' && f[1] == '\0') : int64;
    if (!ok || view_.ndim != 1) {
      PyErr_Format(PyExc_TypeError, "column %s must be a one-dimensional %s array", name,
                   format == 'd' ? "float64" : "int64");
      return false;
    }
    if (view_.shape[0] != n) {
      PyErr_Format(PyExc_ValueError, "column %s has %zd rows, expected %zd", name, view_.shape[0],
                   n);
      return false;
    }
    data_ = view_.buf;
    return true;
  }

  bool present() const { return data_ != nullptr; }
  double d(Py_ssize_t i) const { return static_cast<const double*>(data_)[i]; }
  std::int64_t q(Py_ssize_t i) const { return static_cast<const std::int64_t*>(data_)[i]; }

 private:
  Py_buffer view_{};
  bool held_ = false;
  const void* data_ = nullptr;
};

bool read_params(PyObject* seq, std::vector<double>& out) {
  PyObject* fast = PySequence_Fast(seq, "params must be a sequence of numbers");
  if (fast == nullptr) return false;
  const Py_ssize_t n = PySequence_Fast_GET_SIZE(fast);
  out.resize(static_cast<std::size_t>(n));
  for (Py_ssize_t i = 0; i < n; ++i) {
    const double v = PyFloat_AsDouble(PySequence_Fast_GET_ITEM(fast, i));
    if (v == -1.0 && PyErr_Occurred()) {
      Py_DECREF(fast);
      return false;
    }
    out[static_cast<std::size_t>(i)] = v;
  }
  Py_DECREF(fast);
  return true;
}

qi::EvaluatorPtr build(const char* name, Py_ssize_t name_len, const std::vector<double>& params) {
  auto built = qi::build_evaluator(std::string_view(name, static_cast<std::size_t>(name_len)),
                                   params);
  if (!built) {
    PyErr_SetString(PyExc_ValueError, built.error().display().c_str());
    return nullptr;
  }
  return std::move(built).value();
}

PyObject* py_catalogue(PyObject*, PyObject*) {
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
    PyObject* alias = e.alias_of.empty()
                          ? (Py_INCREF(Py_None), Py_None)
                          : PyUnicode_FromStringAndSize(e.alias_of.data(), e.alias_of.size());
    PyObject* row = Py_BuildValue("(s#NNs#s#N)", e.name.data(), (Py_ssize_t)e.name.size(), alias,
                                  params, feed.data(), (Py_ssize_t)feed.size(), kind.data(),
                                  (Py_ssize_t)kind.size(), suffixes);
    if (row == nullptr) {
      Py_DECREF(list);
      return nullptr;
    }
    PyList_SET_ITEM(list, i, row);
  }
  return list;
}

// run(name, params, n, time, open, high, low, close, volume, reference, out)
// `out` is a writable float64 block of (1 + number of suffixes) x n values, pre-filled with NaN;
// row 0 receives the value, row 1 + j the j-th secondary output.
PyObject* py_run(PyObject*, PyObject* args) {
  const char* name;
  Py_ssize_t name_len;
  PyObject *params_obj, *cols[7], *out_obj;
  Py_ssize_t n;
  if (!PyArg_ParseTuple(args, "s#OnOOOOOOOO", &name, &name_len, &params_obj, &n, &cols[0],
                        &cols[1], &cols[2], &cols[3], &cols[4], &cols[5], &cols[6], &out_obj)) {
    return nullptr;
  }
  std::vector<double> params;
  if (!read_params(params_obj, params)) return nullptr;
  qi::EvaluatorPtr ev = build(name, name_len, params);
  if (!ev) return nullptr;

  static const char* kNames[7] = {"time", "open", "high", "low", "close", "volume", "reference"};
  Column c[7];
  for (int i = 0; i < 7; ++i) {
    if (!c[i].acquire(cols[i], kNames[i], i == 0 ? 'q' : 'd', n)) return nullptr;
  }
  Py_buffer out;
  if (PyObject_GetBuffer(out_obj, &out, PyBUF_C_CONTIGUOUS | PyBUF_WRITABLE) != 0) return nullptr;
  const std::size_t width = ev->outputs().size();
  double* dst = static_cast<double*>(out.buf);
  if (out.len < static_cast<Py_ssize_t>(sizeof(double)) * n) {
    PyBuffer_Release(&out);
    PyErr_SetString(PyExc_ValueError, "output block too small");
    return nullptr;
  }
  const Py_ssize_t rows = out.len / static_cast<Py_ssize_t>(sizeof(double)) / (n > 0 ? n : 1);

  Py_BEGIN_ALLOW_THREADS
  qi::StepContext ctx;
  for (Py_ssize_t i = 0; i < n; ++i) {
    const double close = c[4].present() ? c[4].d(i) : NAN;
    ctx.candle.time = c[0].present() ? c[0].q(i) : static_cast<std::int64_t>(i);
    ctx.candle.open = c[1].present() ? c[1].d(i) : close;
    ctx.candle.high = c[2].present() ? c[2].d(i) : close;
    ctx.candle.low = c[3].present() ? c[3].d(i) : close;
    ctx.candle.close = close;
    ctx.candle.volume = c[5].present() ? c[5].d(i) : 0.0;
    if (c[6].present()) {
      ctx.reference = c[6].d(i);
    } else {
      ctx.reference.reset();
    }
    if (auto v = ev->update(ctx)) {
      dst[i] = *v;
      auto outs = ev->outputs();
      for (std::size_t j = 0; j < outs.size() && static_cast<Py_ssize_t>(j + 1) < rows; ++j) {
        dst[static_cast<Py_ssize_t>(j + 1) * n + i] = outs[j].value;
      }
    }
  }
  (void)width;
  Py_END_ALLOW_THREADS
  PyBuffer_Release(&out);
  Py_RETURN_NONE;
}

// ---- The streaming object -------------------------------------------------------------------

struct StreamObject {
  PyObject_HEAD
  qi::Evaluator* ev;
};

void stream_dealloc(StreamObject* self) {
  delete self->ev;
  Py_TYPE(self)->tp_free(reinterpret_cast<PyObject*>(self));
}

PyObject* stream_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  static const char* kw[] = {"name", "params", nullptr};
  const char* name;
  Py_ssize_t name_len;
  PyObject* params_obj;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s#O", const_cast<char**>(kw), &name, &name_len,
                                   &params_obj)) {
    return nullptr;
  }
  std::vector<double> params;
  if (!read_params(params_obj, params)) return nullptr;
  qi::EvaluatorPtr ev = build(name, name_len, params);
  if (!ev) return nullptr;
  auto* self = reinterpret_cast<StreamObject*>(type->tp_alloc(type, 0));
  if (self == nullptr) return nullptr;
  self->ev = ev.release();
  return reinterpret_cast<PyObject*>(self);
}

// step(time, open, high, low, close, volume, reference_or_None) -> float | None
PyObject* stream_step(StreamObject* self, PyObject* const* args, Py_ssize_t nargs) {
  if (nargs != 7) {
    PyErr_SetString(PyExc_TypeError, "step takes 7 arguments");
    return nullptr;
  }
  qi::StepContext ctx;
  ctx.candle.time = PyLong_AsLongLong(args[0]);
  if (ctx.candle.time == -1 && PyErr_Occurred()) return nullptr;
  double* fields[5] = {&ctx.candle.open, &ctx.candle.high, &ctx.candle.low, &ctx.candle.close,
                       &ctx.candle.volume};
  for (int i = 0; i < 5; ++i) {
    *fields[i] = PyFloat_AsDouble(args[1 + i]);
    if (*fields[i] == -1.0 && PyErr_Occurred()) return nullptr;
  }
  if (args[6] != Py_None) {
    const double r = PyFloat_AsDouble(args[6]);
    if (r == -1.0 && PyErr_Occurred()) return nullptr;
    ctx.reference = r;
  }
  if (auto v = self->ev->update(ctx)) return PyFloat_FromDouble(*v);
  Py_RETURN_NONE;
}

PyObject* stream_outputs(StreamObject* self, PyObject*) {
  auto outs = self->ev->outputs();
  PyObject* d = PyDict_New();
  if (d == nullptr) return nullptr;
  for (const qi::Output& o : outs) {
    PyObject* v = PyFloat_FromDouble(o.value);
    if (v == nullptr || PyDict_SetItemString(d, o.suffix, v) != 0) {
      Py_XDECREF(v);
      Py_DECREF(d);
      return nullptr;
    }
    Py_DECREF(v);
  }
  return d;
}

PyObject* stream_warmup(StreamObject* self, void*) {
  return PyLong_FromSize_t(self->ev->warmup());
}

PyMethodDef kStreamMethods[] = {
    {"step", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(stream_step)),
     METH_FASTCALL, "step(time, open, high, low, close, volume, reference)\n--\n\nOne step."},
    {"outputs", reinterpret_cast<PyCFunction>(stream_outputs), METH_NOARGS,
     "outputs($self)\n--\n\nThe secondary values of the last step that yielded."},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef kStreamGetSet[] = {
    {"warmup", reinterpret_cast<getter>(stream_warmup), nullptr,
     "Steps after which the indicator can first yield.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot kStreamSlots[] = {
    {Py_tp_new, reinterpret_cast<void*>(stream_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(stream_dealloc)},
    {Py_tp_methods, kStreamMethods},
    {Py_tp_getset, kStreamGetSet},
    {Py_tp_doc, const_cast<char*>("_Stream(name, params)\n--\n\nOne streaming evaluator.")},
    {0, nullptr},
};

PyType_Spec kStreamSpec = {"quorva_screener._indicators._Stream", sizeof(StreamObject), 0,
                           Py_TPFLAGS_DEFAULT, kStreamSlots};

PyMethodDef kMethods[] = {
    {"catalogue", py_catalogue, METH_NOARGS,
     "catalogue()\n--\n\nEvery catalogue row: (name, alias_of, params, feed, kind, suffixes)."},
    {"run", py_run, METH_VARARGS,
     "run(name, params, n, time, open, high, low, close, volume, reference, out)\n--\n\n"
     "Runs one evaluator over columns, writing values into `out`."},
    {nullptr, nullptr, 0, nullptr},
};

int exec_module(PyObject* m) {
  PyObject* type = PyType_FromModuleAndSpec(m, &kStreamSpec, nullptr);
  if (type == nullptr) return -1;
  if (PyModule_AddObject(m, "_Stream", type) != 0) {
    Py_DECREF(type);
    return -1;
  }
  return PyModule_AddIntConstant(m, "MAX_PERIOD", static_cast<long>(qi::MAX_PERIOD));
}

PyModuleDef_Slot kSlots[] = {{Py_mod_exec, reinterpret_cast<void*>(exec_module)},
                             {0, nullptr}};

PyModuleDef kModule = {PyModuleDef_HEAD_INIT, "_indicators",
                       "The indicator library's array and streaming doors.", 0, kMethods, kSlots,
                       nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit__indicators() { return PyModuleDef_Init(&kModule); }

// Placeholder module until the Screener binding lands.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "quorva/screener/version.hpp"

namespace {

PyObject* py_version(PyObject*, PyObject*) { return PyUnicode_FromString(quorva::screener::kVersion); }

PyMethodDef kMethods[] = {
    {"version", py_version, METH_NOARGS, "version()\n--\n\nThe library version."},
    {nullptr, nullptr, 0, nullptr},
};

int exec_module(PyObject* m) {
  return PyModule_AddStringConstant(m, "__version__", quorva::screener::kVersion);
}

PyModuleDef_Slot kSlots[] = {{Py_mod_exec, reinterpret_cast<void*>(exec_module)}, {0, nullptr}};

PyModuleDef kModule = {PyModuleDef_HEAD_INIT, "_quorva_screener",
                       "The native module (`quorva_screener._quorva_screener`).", 0, kMethods,
                       kSlots, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit__quorva_screener() { return PyModuleDef_Init(&kModule); }

// Python data to engine columns: a long table with a symbol column, a mapping from symbol to
// table, or one symbol's table, where a table is anything exporting the Arrow C stream or array
// interface (pyarrow, polars, pandas, DuckDB), a NumPy structured array, or a mapping from column
// name to a 1-D array. Everything is read with the interpreter lock held; the views it yields
// stay valid, and need no Python, until the `ColumnInput` is destroyed (with the lock held).
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "arrow_reader.hpp"
#include "quorva/screener/columns.hpp"

namespace quorva::binding {

class ColumnInput {
 public:
  ColumnInput() = default;
  ColumnInput(const ColumnInput&) = delete;
  ColumnInput& operator=(const ColumnInput&) = delete;
  ~ColumnInput();

  // Ascending byte order of the symbol, universe symbols only.
  std::vector<screener::ColumnEntry> entries;

  std::deque<Table> tables;
  std::deque<Py_buffer> buffers;
  std::vector<PyObject*> refs;  // objects whose memory the views read
  Store store;
  // The row of a larger table at which this data starts (a shard of it): messages naming a row
  // count from there.
  std::int64_t first_row = 0;
};

enum class ReadStatus { Ok, NotData, PythonError };

// A scan's data: entries for the universe symbols found in it. A fault of the whole data (no
// symbol column) goes to `fault`; a fault of one symbol's columns goes to its entry. NotData
// (with a TypeError set) when `data` is not a table, a mapping or an array at all.
ReadStatus read_scan_columns(PyObject* data, const std::vector<std::string>& universe,
                             ColumnInput& in, std::optional<screener::ScreenerError>& fault);

// One symbol's bars: a single entry (with its fault, if any).
ReadStatus read_feed_columns(const std::string& symbol, PyObject* table, ColumnInput& in);

}  // namespace quorva::binding

"""The ``quorva-screener`` command line: scan, explain, demo, indicators and plot.

    quorva-screener scan SPEC.json DATA [--json] [--limit N] [--csv PATH] [--parquet PATH]
                         [--universe all] [--on-bad skip|stop]
    quorva-screener explain SPEC.json DATA --symbol AAA [--last N | --start T --end T] [--json]
    quorva-screener demo [--write DIR]
    quorva-screener indicators [--search TEXT | --show NAME]
    quorva-screener plot SPEC.json DATA --symbol AAA -o out.png [--last N | --start T --end T]

DATA is a JSON file holding the scan's "data" object (symbol -> candles or series), a CSV or
Parquet file with a symbol column, or a folder of per-symbol CSV or Parquet files named after the
symbol. Failures print one line on stderr and exit with status 1; a symbol whose data is bad is
skipped with one line on stderr naming its file, symbol and column (or, with --on-bad stop, ends
the scan as a failure).
"""

from __future__ import annotations

import argparse
import json
import os
import shutil
import sys
from dataclasses import dataclass, field
from pathlib import Path
from typing import Any, Dict, List, Optional, Sequence, Tuple

import numpy as np

from ._frames import (ON_BAD, PRICE_COLUMNS, TIME_ALIASES, ScanResult, ScreenerError,
                      _new_screener, _progress, _scan_with, canonical_names, fault_symbol, scan)

PROG = "quorva-screener"
TABLE_SUFFIXES = (".csv", ".parquet", ".pq")


class CliError(Exception):
    """A failure reported as one line."""


# Reading ---------------------------------------------------------------------------------------

def read_spec(path: str) -> Tuple[Any, str]:
    """The specification in the file as a value, and as the text the screener reads (the file's
    own text, so that the screener's positions point into the file)."""
    text = _read_text(path)
    spec = _json(path, text)
    if isinstance(spec, dict) and "spec" in spec and "condition" not in spec:
        spec = spec["spec"]  # a "set_spec" command
        text = json.dumps(spec)
    return spec, text


def _json(path: str, text: str) -> Any:
    try:
        return json.loads(text)
    except json.JSONDecodeError as err:
        raise CliError(f"{path}: not valid JSON ({err.msg} at line {err.lineno} column {err.colno})")
    except RecursionError:
        raise CliError(f"{path}: not valid JSON (nested too deeply)") from None


def _read_text(path: str) -> str:
    if not os.path.exists(path):
        raise CliError(f"no such file: {path}")
    if os.path.isdir(path):
        raise CliError(f"{path} is a folder, expected a file")
    with open(path, "rb") as f:
        raw = f.read()
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError as err:
        raise CliError(f"{path}: not UTF-8 text (byte 0x{raw[err.start]:02x} at offset "
                       f"{err.start})") from None


class FileFault(CliError):
    """A data file that cannot be scanned; under ``--on-bad skip`` its symbol is skipped."""


def _first_line(err: BaseException) -> str:
    text = str(err)
    return text.splitlines()[0] if text.strip() else type(err).__name__


def _read_csv_plain(path: Path) -> Dict[str, np.ndarray]:
    """A CSV file as columns, without pandas or pyarrow: whole numbers stay integers, other
    numbers are float64, anything else text. A blank cell is NaN in a number column."""
    import csv

    text = _read_text(str(path))
    rows = list(csv.reader(text.splitlines()))
    if not rows or not any(rows[0]):
        raise FileFault(f"{path}: empty file")
    header, body = rows[0], [r for r in rows[1:] if r]
    for n, r in enumerate(body, 2):
        if len(r) != len(header):
            raise FileFault(f"{path}: line {n} has {len(r)} cells, expected {len(header)}")
    out: Dict[str, np.ndarray] = {}
    for i, name in enumerate(header):
        cells = [r[i].strip() for r in body]
        try:
            out[name] = np.array([int(c) for c in cells], dtype=np.int64)
            continue
        except (ValueError, OverflowError):
            pass
        try:
            out[name] = np.array([float(c) if c else np.nan for c in cells], dtype=np.float64)
        except ValueError:
            out[name] = np.array(cells, dtype=object)
    return out


def _read_table(path: Path) -> Any:
    """A CSV or Parquet file as a pandas DataFrame, or as a mapping of NumPy columns without
    pandas."""
    parquet = path.suffix.lower() in (".parquet", ".pq")
    try:
        import pandas as pd
    except ImportError:
        if parquet:
            raise CliError(f"{path}: reading Parquet needs pyarrow; pip install "
                           "'quorva_screener[cli]'")
        table = _read_csv_plain(path)
    else:
        try:
            table = pd.read_parquet(path) if parquet else pd.read_csv(path)
        except ImportError:
            raise CliError(f"{path}: reading Parquet needs pyarrow; pip install "
                           "'quorva_screener[cli]'")
        except pd.errors.EmptyDataError:
            raise FileFault(f"{path}: empty file")
        except UnicodeDecodeError as err:
            raise FileFault(f"{path}: not UTF-8 text (byte 0x{err.object[err.start]:02x} at "
                            f"offset {err.start})") from None
        except Exception as err:  # the reader's own message, on one line
            raise FileFault(f"{path}: cannot read ({_first_line(err)})")
    return table


def _columns_of(table: Any) -> List[str]:
    return list(table) if isinstance(table, dict) else [str(c) for c in table.columns]


def _named(table: Any) -> Any:
    """``table`` with the screener's own column names (see ``canonical_names``)."""
    renames = canonical_names(_columns_of(table))
    if not renames:
        return table
    if isinstance(table, dict):
        return {renames.get(k, k): v for k, v in table.items()}
    return table.rename(columns=renames)


def _blank_fault(path: Path, symbol: str, table: Any) -> None:
    """A blank time or price cell is an error naming the file, symbol, column and row (a blank
    volume counts as 0)."""
    for name in ("time",) + PRICE_COLUMNS:
        if name not in _columns_of(table):
            continue
        column = table[name]
        if isinstance(column, np.ndarray):
            blank = np.isnan(column) if column.dtype.kind == "f" else np.zeros(len(column), bool)
        else:
            blank = column.isna().to_numpy()
        if blank.any():
            raise FileFault(f"{path}: {symbol}: column '{name}' is blank at row "
                            f"{int(np.flatnonzero(blank)[0])}")


def _split_by_symbol(path: Path, table: Any,
                     faults: Optional[Dict[str, str]] = None) -> Dict[str, Any]:
    """A table with a symbol column as one table per symbol; a table without one is the
    history of a single symbol named after the file. A symbol with a blank time or price is
    recorded in ``faults`` (raised without it)."""
    table = _named(table)
    if "symbol" not in _columns_of(table):
        out = {path.stem: table}
    elif isinstance(table, dict):
        symbols = np.asarray(table["symbol"]).astype(str)
        out = {}
        for s in dict.fromkeys(symbols.tolist()):
            rows = symbols == s
            out[s] = {k: np.asarray(v)[rows] for k, v in table.items() if k != "symbol"}
    else:
        out = {str(s): g.drop(columns="symbol").reset_index(drop=True)
               for s, g in table.groupby("symbol", sort=False)}
    for s, t in list(out.items()):
        try:
            _blank_fault(path, s, t)
        except FileFault as err:
            if faults is None:
                raise
            faults[s] = str(err)
            del out[s]
    return out


def _data_files(p: Path) -> List[Path]:
    files = sorted(f for f in p.iterdir() if f.suffix.lower() in TABLE_SUFFIXES)
    if not files:
        raise CliError(f"{p}: no .csv or .parquet files in this folder")
    return files


def read_data(path: str, progress: Optional[bool] = None) -> Dict[str, Any]:
    """The DATA argument as a mapping from symbol to frame or JSON series."""
    p = Path(path)
    if not p.exists():
        raise CliError(f"no such file or folder: {path}")
    if p.is_dir():
        out = {}
        for f in _progress(_data_files(p), "loading", progress):
            table = _named(_read_table(f))
            _blank_fault(f, f.stem, table)
            out[f.stem] = table
        return out
    if p.suffix.lower() in TABLE_SUFFIXES:
        return _split_by_symbol(p, _read_table(p))
    data = _json(path, _read_text(path))
    if isinstance(data, dict) and isinstance(data.get("data"), dict):
        data = data["data"]
    if not isinstance(data, dict):
        raise CliError(f"{path}: expected a JSON object from symbol to candles")
    return data


def _pyarrow_available() -> bool:
    try:
        import pyarrow.csv  # noqa: F401
        import pyarrow.parquet  # noqa: F401
    except ImportError:
        return False
    return True


# Names a pandas index takes when it is written to a file without a name of its own.
INDEX_NAMES = ("", "__index_level_0__", "Unnamed: 0", "index")

# Files smaller than this are read on one thread: starting the readers' threads costs more than
# they save on a small file, and a folder of them is read file after file.
THREADED_READ_BYTES = 4 << 20


def read_arrow_table(path: Path) -> Any:
    """A CSV or Parquet file as a pyarrow Table with the screener's column names, read by
    pyarrow's readers (multi-threaded for a large file). Raises ``FileFault`` for a file that
    cannot be scanned."""
    import pyarrow as pa
    import pyarrow.csv as pcsv
    import pyarrow.parquet as pq

    try:
        threads = path.stat().st_size >= THREADED_READ_BYTES
        if path.suffix.lower() in (".parquet", ".pq"):
            # Buffering ahead reads a small file through the I/O thread pool, which costs more
            # processor time than the reading itself.
            with pa.OSFile(str(path)) as source:
                table = pq.ParquetFile(source, pre_buffer=threads).read(use_threads=threads)
        else:
            if path.stat().st_size == 0:
                raise FileFault(f"{path}: empty file")
            table = pcsv.read_csv(path, read_options=pcsv.ReadOptions(use_threads=threads))
    except FileFault:
        raise
    except Exception as err:  # the reader's own message, on one line
        message = _first_line(err)
        if "Empty CSV file" in message:
            raise FileFault(f"{path}: empty file") from None
        raise FileFault(f"{path}: cannot read ({message})") from None
    names = table.column_names
    if "time" not in [n.lower() for n in names]:  # an unnamed datetime index
        index = [n for n in names if n in INDEX_NAMES]
        if index and not any(n.lower() in TIME_ALIASES for n in names):
            names = ["time" if n == index[0] else n for n in names]
    renames = canonical_names(names)
    if renames or names != table.column_names:
        table = table.rename_columns([renames.get(n, n) for n in names])
    kinds = dict(zip(table.schema.names, table.schema.types))
    for name, kind in kinds.items():
        if pa.types.is_binary(kind):
            raise FileFault(f"{path}: column '{name}' is not UTF-8 text")
    if "time" in kinds and pa.types.is_string(kinds["time"]):
        table = _dates_as_timestamps(path, table)
    return table


def _dates_as_timestamps(path: Path, table: Any) -> Any:
    """A time column of date texts that pyarrow could not read as timestamps (mixed forms, such
    as full timestamps in some rows and bare dates in others), read by pandas."""
    import pyarrow as pa

    try:
        import pandas as pd
    except ImportError:
        return table  # the screener names the column's type
    from ._frames import _parse_dates

    column = pd.Series(table.column("time").to_pylist(), dtype=object)
    if column.isna().any():
        return table  # a blank time, named as such
    try:
        parsed = _parse_dates(path.stem, column)
    except ScreenerError:
        # Name the first text that is no date, with its row and symbol.
        for row, value in enumerate(column):
            try:
                _parse_dates(path.stem, pd.Series([value], dtype=object))
            except ScreenerError as err:
                symbol = (table.column("symbol")[row].as_py() if "symbol" in table.column_names
                          else path.stem)
                reason = str(err).split(" (", 1)[-1]
                raise CliError(f"{path}: {symbol}: column 'time' must hold integers or datetimes "
                               f"(row {row}: {reason}") from None
        raise
    millis = parsed.dt.tz_convert("UTC").dt.tz_localize(None).to_numpy().astype("datetime64[ms]")
    stamps = pa.array(millis.astype(np.int64), pa.int64())
    return table.set_column(table.column_names.index("time"), "time", stamps)


def _arrow_faults(path: Path, table: Any, symbol: Optional[str]) -> Tuple[Any, Dict[str, str]]:
    """``table`` with a time column of whole numbers written as decimals (1e12, 5.0) made
    integers, and symbol -> the first cell of its rows the scan cannot take, as a message naming
    the file, symbol, column and row: a blank time or price (a blank volume counts as 0), a time
    that is not a whole number or does not fit in int64."""
    import pyarrow as pa

    names = table.column_names
    if not any(table.column(n).null_count for n in ("time",) + PRICE_COLUMNS if n in names) \
            and not ("time" in names and pa.types.is_floating(table.schema.field("time").type)):
        return table, {}  # the usual case, nothing to look for
    import pyarrow.compute as pc

    faults: Dict[str, str] = {}

    def note(rows: np.ndarray, text: str) -> None:
        for row in rows:
            s = symbol if symbol is not None else table.column("symbol")[int(row)].as_py()
            if isinstance(s, str) and s not in faults:
                faults[s] = f"{path}: {s}: {text.format(row=int(row))}"
            if symbol is not None:
                break

    def rows_of(mask: Any) -> np.ndarray:
        return np.flatnonzero(pc.fill_null(mask, False).to_numpy(zero_copy_only=False))

    for name in ("time",) + PRICE_COLUMNS:
        if name in table.column_names and table.column(name).null_count:
            note(rows_of(pc.is_null(table.column(name))),
                 f"column '{name}' is blank at row {{row}}")
    if "time" in table.column_names and pa.types.is_floating(table.column("time").type):
        time = table.column("time")
        note(rows_of(pc.not_equal(time, pc.round(time))),
             "column 'time' must hold whole numbers (row {row})")
        limit = float(2 ** 63)
        note(rows_of(pc.or_(pc.greater_equal(time, limit), pc.less(time, -limit))),
             "column 'time' at row {row} does not fit in int64 milliseconds")
        whole = pc.if_else(pc.is_finite(time), time, 0.0)
        ok = pc.and_(pc.equal(whole, pc.round(whole)),
                     pc.and_(pc.less(whole, limit), pc.greater_equal(whole, -limit)))
        safe = pc.if_else(pc.fill_null(ok, False), whole, 0.0)
        table = table.set_column(table.column_names.index("time"), "time",
                                 pc.cast(safe, pa.int64()))
    return table, faults


@dataclass
class ScanInput:
    """The DATA argument of a scan: what ``Screener.scan_columns`` (or, for JSON data, the
    "scan" command) reads, the symbols found, the file of each symbol (for messages) and the
    symbols whose files cannot be scanned, with the reason."""

    data: Any
    symbols: List[str]
    files: Dict[str, str] = field(default_factory=dict)
    faults: Dict[str, str] = field(default_factory=dict)
    # A folder read as one table: the mapping from symbol to its file's table, which names a
    # fault by the row in its file (scanned when the one table fails).
    per_file: Optional[Dict[str, Any]] = None


def _one_table(tables: Dict[str, Any]) -> Optional[Any]:
    """The tables of a folder's files (one symbol each) as one table with a dictionary-encoded
    symbol column, when they have the same plain columns (time as integers or timestamps,
    float64 prices and volume) and no blank time or price; None otherwise. The screener then
    reads one table instead of one per file."""
    import pyarrow as pa

    if len(tables) < 2:
        return None
    first = next(iter(tables.values())).schema
    names = first.names
    if not set(PRICE_COLUMNS + ("time",)) <= set(names) or \
            not set(names) <= set(PRICE_COLUMNS + ("time", "volume")):
        return None
    kind = first.field("time").type
    if not (pa.types.is_integer(kind) or pa.types.is_timestamp(kind)) or \
            any(first.field(c).type != pa.float64() for c in names if c != "time"):
        return None
    if not all(t.schema.equals(first) for t in tables.values()):
        return None
    try:
        table = pa.concat_tables(tables.values())
    except (pa.ArrowInvalid, pa.ArrowTypeError):  # alike only in name: one by one
        return None
    if any(table.column(c).null_count for c in PRICE_COLUMNS + ("time",)):
        return None
    lengths = [t.num_rows for t in tables.values()]
    codes = np.repeat(np.arange(len(lengths), dtype=np.int32), lengths)
    # Built from buffers: pa.array() would import pandas (about 170 ms) to look for a frame.
    names = [s.encode() for s in tables]
    offsets = np.zeros(len(names) + 1, dtype=np.int32)
    np.cumsum([len(n) for n in names], out=offsets[1:])
    dictionary = pa.Array.from_buffers(pa.string(), len(names),
                                       [None, pa.py_buffer(offsets), pa.py_buffer(b"".join(names))])
    indices = pa.Array.from_buffers(pa.int32(), len(codes), [None, pa.py_buffer(codes)])
    symbols = pa.DictionaryArray.from_arrays(indices, dictionary)
    return table.append_column("symbol", symbols)


# A folder of at least this many files is read on several threads, each a run of files in turn
# (pyarrow's readers let go of the interpreter lock; a thread per file would spend more on
# handing files over than it gains).
THREADED_FOLDER_FILES = 32


def _read_files(one: Any, files: List[Path], progress: Optional[bool]) -> List[Any]:
    """``one(f)`` for every file, in order: on one thread per processor (at most four) for a
    large folder, file after file when a progress bar is shown or the folder is small."""
    workers = min(4, len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity")
                  else os.cpu_count() or 1)
    shown = sys.stderr.isatty() if progress is None else progress
    if workers < 2 or shown or len(files) < THREADED_FOLDER_FILES or not _pyarrow_available():
        return [one(f) for f in _progress(files, "loading", progress)]
    from concurrent.futures import ThreadPoolExecutor

    step = -(-len(files) // workers)
    runs = [files[i:i + step] for i in range(0, len(files), step)]
    with ThreadPoolExecutor(len(runs)) as pool:
        return [done for part in pool.map(lambda run: [one(f) for f in run], runs)
                for done in part]


def read_scan_input(path: str, universe: Optional[Sequence[str]],
                    progress: Optional[bool] = None, one_table: bool = False) -> ScanInput:
    """Reads the DATA argument of a scan: only the universe's files of a folder are read (every
    file when ``universe`` is None). CSV and Parquet go through pyarrow when it is installed.
    With ``one_table``, a folder of files alike is given as one table (see ``_one_table``)."""
    p = Path(path)
    if not p.exists():
        raise CliError(f"no such file or folder: {path}")
    members = None if universe is None else set(universe)
    if p.is_dir():
        every = _data_files(p)
        files = [f for f in every if members is None or f.stem in members]
        found = [f.stem for f in every]
        arrow = _pyarrow_available()
        read = read_arrow_table if arrow else _read_table

        def one(f: Path) -> Tuple[Any, Optional[str]]:
            try:
                table = read(f)
                if not arrow:
                    table = _named(table)
                    _blank_fault(f, f.stem, table)
                else:
                    table, bad = _arrow_faults(f, table, f.stem)
                    if bad:
                        return None, bad[f.stem]
                return table, None
            except FileFault as err:
                return None, str(err)

        done = _read_files(one, files, progress)
        out = ScanInput({}, found, {f.stem: str(f) for f in files})
        for f, (table, fault) in zip(files, done):
            if fault is None:
                out.data[f.stem] = table
            else:
                out.faults[f.stem] = fault
        if one_table and not out.faults and _pyarrow_available():
            table = _one_table(out.data)
            if table is not None:
                out.data, out.per_file = table, out.data
        return out
    if p.suffix.lower() not in TABLE_SUFFIXES:
        data = read_data(path)
        return ScanInput(data, list(data), {str(s): path for s in data})
    if not _pyarrow_available():
        try:
            faults: Dict[str, str] = {}
            data = _split_by_symbol(p, _read_table(p), faults)
        except FileFault as err:
            raise CliError(str(err)) from None
        symbols = list(data) + list(faults)
        return ScanInput(data, symbols, {s: path for s in symbols}, faults)
    try:
        table = read_arrow_table(p)
    except FileFault as err:
        raise CliError(str(err)) from None
    if "symbol" not in table.column_names:
        table, faults = _arrow_faults(p, table, p.stem)
        return ScanInput({} if faults else {p.stem: table}, [p.stem], {p.stem: path}, faults)
    import pyarrow as pa
    import pyarrow.compute as pc

    if not pa.types.is_string(table.column("symbol").type) and \
            not pa.types.is_large_string(table.column("symbol").type):
        table = table.set_column(table.column_names.index("symbol"), "symbol",
                                 pc.cast(table.column("symbol"), pa.string()))
    symbols = [s for s in pc.unique(table.column("symbol")).to_pylist() if isinstance(s, str)]
    table, faults = _arrow_faults(p, table, None)
    if faults:
        keep = pc.invert(pc.is_in(table.column("symbol"), pa.array(sorted(faults))))
        table = table.filter(pc.fill_null(keep, True))
    return ScanInput(table, symbols, {s: path for s in symbols}, faults)


# Printing --------------------------------------------------------------------------------------

def _fmt(value: Any) -> str:
    if value is None or (isinstance(value, float) and value != value):
        return "-"
    return f"{value:.8g}" if isinstance(value, float) else str(value)


def _shown_columns(result: ScanResult) -> List[str]:
    ranked = any("score" in m for m in result.entries)
    return result.columns if ranked else ["symbol"] + result.columns[2:]


def _terminal_width() -> int:
    """The width tables must fit: the terminal's, or $COLUMNS; 0 (no limit) when the output is
    piped and $COLUMNS is not set, so that scripts read every column."""
    if os.environ.get("COLUMNS", "").isdigit():
        return int(os.environ["COLUMNS"])
    return shutil.get_terminal_size((0, 0)).columns if sys.stdout.isatty() else 0


def render_plain(result: ScanResult, width: int = 0) -> str:
    """The matches as an aligned table. With ``width``, value columns that would run past it are
    left out from the right (the symbol and score always stay) and a line names how many."""
    columns = _shown_columns(result)
    rows = [[str(n)] + [_fmt(r[c]) for c in columns] for n, r in enumerate(result.rows, 1)]
    header = ["#"] + columns
    widths = [max(len(x) for x in col) for col in zip(header, *rows)]
    keep = len(header)
    if width:
        fixed = 3 if columns[:2] == ["symbol", "score"] else 2  # "#", symbol (and score) stay
        used = -2
        for i, w in enumerate(widths):
            used += w + 2
            if used > width and i >= fixed:
                keep = i
                break
    line = lambda cells: "  ".join(c.ljust(w) if i == 1 else c.rjust(w)  # noqa: E731
                                   for i, (c, w) in enumerate(zip(cells[:keep], widths[:keep])))
    out = [line(header), "  ".join("-" * w for w in widths[:keep])] + [line(r) for r in rows]
    hidden = len(header) - keep
    if hidden:
        import textwrap

        note = (f"({hidden} more column{'s' if hidden > 1 else ''}: "
                f"{', '.join(header[keep:])}; --csv or --json shows all)")
        out += textwrap.wrap(note, width, break_on_hyphens=False)
    return "\n".join(out + [summary(result)])


def summary(result: ScanResult) -> str:
    parts = [f"{len(result)} match{'es' if len(result) != 1 else ''}",
             f"{result.scanned} scanned"]
    if result.missing:
        parts.append(f"missing: {', '.join(result.missing)}")
    if result.bad:
        parts.append(f"bad data: {', '.join(result.bad)}")
    if result.stale:
        parts.append(f"stale: {', '.join(result.stale)}")
    if result.timeframe:
        parts.append(f"timeframe {result.timeframe}")
    return "; ".join(parts)


def print_result(result: ScanResult, as_json: bool) -> None:
    if as_json:
        print(result.raw)
        return
    width = _terminal_width()
    plain = render_plain(result, width)
    if sys.stdout.isatty() and "--csv or --json shows all" not in plain and \
            max(len(line) for line in plain.splitlines()) + 3 * len(result.columns) < width:
        try:
            from rich.console import Console
            from rich.table import Table
        except ImportError:
            pass
        else:
            columns = _shown_columns(result)
            table = Table(caption=summary(result))
            for c in ["#"] + columns:
                table.add_column(c, justify="left" if c == "symbol" else "right", no_wrap=True)
            for n, r in enumerate(result.rows, 1):
                table.add_row(str(n), *[_fmt(r[c]) for c in columns])
            Console().print(table)
            return
    print(plain)


def write_matches(result: ScanResult, path: str, parquet: bool) -> None:
    """The matches as a CSV or Parquet file: symbol, score and one column per value label."""
    columns = _shown_columns(result)
    if parquet:
        try:
            import pyarrow as pa
            import pyarrow.parquet as pq
        except ImportError:
            raise ImportError("--parquet needs pyarrow", name="pyarrow") from None
        table = pa.table({c: pa.array([r[c] for r in result.rows],
                                      pa.string() if c == "symbol" else pa.float64())
                          for c in columns})
        pq.write_table(table, path)
        return
    import csv

    with open(path, "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f)
        w.writerow(columns)
        for r in result.rows:
            w.writerow(["" if r[c] is None else repr(r[c]) if isinstance(r[c], float) else r[c]
                        for c in columns])


# Commands --------------------------------------------------------------------------------------

def _with_universe(spec: Any, text: str, symbols: Sequence[str], every: bool) -> str:
    """The specification text, with the symbols found in the data as its universe when it
    names none (or when ``every``)."""
    if not isinstance(spec, dict) or ("universe" in spec and not every):
        return text
    return json.dumps(dict(spec, universe=sorted(symbols, key=lambda s: s.encode("utf-8"))))


def _in_file(message: str, files: Dict[str, str]) -> str:
    """A screener error about one symbol, prefixed with the file that symbol came from."""
    symbol = fault_symbol(message, files)
    if symbol is None or message.startswith(files[symbol] + ": "):
        return message
    return f"{files[symbol]}: {message}"


def cmd_scan(args: argparse.Namespace) -> None:
    spec, text = read_spec(args.spec)
    if args.universe not in (None, "all"):
        raise CliError(f"--universe takes 'all' (every symbol found in the data), not "
                       f"{args.universe!r}")
    every = args.universe == "all"
    if isinstance(spec, dict) and "universe" in spec and not every:
        _new_screener(text)  # the screener's own message for a bad spec, before any reading
        universe: Optional[List[str]] = [s for s in spec["universe"] if isinstance(s, str)]
    else:
        universe = None
    found = read_scan_input(args.data, universe, progress=None, one_table=True)
    text = _with_universe(spec, text, found.symbols, every)
    if universe is None:
        universe = found.symbols
    if isinstance(spec, dict) and args.limit is not None:
        if args.limit < 1:
            raise CliError(f"--limit must be at least 1, not {args.limit}")
        text = json.dumps(dict(json.loads(text), limit=args.limit))
    screener = _new_screener(text)
    status = "scanning..."
    if sys.stderr.isatty():
        sys.stderr.write(status + "\r")
        sys.stderr.flush()
    try:
        result = None
        if found.per_file is not None:
            try:
                result = _scan_with(screener, found.data, False, args.on_bad, universe)
            except ScreenerError:
                pass
            if result is None or result.bad:  # the faults as each file names them
                result, found.data = None, found.per_file
        if result is None:
            result = _scan_with(screener, found.data, False, args.on_bad, universe, found.faults)
    except ScreenerError as err:
        raise ScreenerError(_in_file(str(err), found.files)) from None
    finally:
        if sys.stderr.isatty():
            sys.stderr.write(" " * len(status) + "\r")
    for symbol, reason in result.bad.items():
        print(f"{PROG}: skipped {symbol}: {_in_file(reason, found.files)}", file=sys.stderr)
    if args.csv:
        write_matches(result, args.csv, parquet=False)
    if args.parquet:
        write_matches(result, args.parquet, parquet=True)
    if args.csv or args.parquet:
        if not args.json:
            print(summary(result))
            return
    print_result(result, args.json)


def cmd_demo(args: argparse.Namespace) -> None:
    from . import demo

    if args.write:
        write_demo(Path(args.write))
        return
    result = scan(demo.SPEC, demo.market())
    print("demo screen over 30 symbols x 300 daily bars: close > Sma(50), Sma(50) rising over "
          "5 bars, Ema(20) > Sma(50); ranked by close / Sma(50), best 10")
    print_result(result, args.json)


def write_demo(folder: Path) -> None:
    """The demo's spec and market as files: spec.json and data/<symbol>.csv."""
    from . import demo

    if folder.exists() and not folder.is_dir():
        raise CliError(f"{folder}: exists and is not a folder")
    (folder / "data").mkdir(parents=True, exist_ok=True)
    (folder / "spec.json").write_text(json.dumps(demo.SPEC, indent=2) + "\n", encoding="utf-8")
    for symbol, candles in demo.market().items():
        lines = ["time,open,high,low,close,volume"]
        lines += [f"{int(c[0])},{c[1]!r},{c[2]!r},{c[3]!r},{c[4]!r},{c[5]!r}" for c in candles]
        (folder / "data" / f"{symbol}.csv").write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"wrote {folder / 'spec.json'} and {len(demo.SYMBOLS)} files in {folder / 'data'}")


def cmd_indicators(args: argparse.Namespace) -> None:
    from ._docs.render import text
    from .indicators import catalogue, describe

    if args.show:
        try:
            print(text(describe(args.show)))
        except ValueError as err:
            raise CliError(str(err))
        return
    needle = (args.search or "").lower()
    shown = 0
    for e in catalogue():
        d = e.doc
        text_ = " ".join([e.name, e.alias_of or "", e.kind, e.feed, *e.suffixes, d.summary,
                          d.family, *d.talib, *(p.name for p in d.params)]).lower()
        if needle and needle not in text_:
            continue
        params = ", ".join(f"{p.name}={p.default}" for p in d.params)
        line = f"{e.name}({params})"
        if e.alias_of:
            line += f"  = {e.alias_of}"
        if d.talib:
            line += f"  [TA-Lib {', '.join(d.talib)}]"
        if e.feed != "none":
            line += f"  [feed {e.feed}]"
        if e.suffixes:
            line += "  outputs: " + ", ".join(e.suffixes)
        print(line)
        if args.long:
            print(f"    {d.summary}")
        shown += 1
    if not shown:
        raise CliError(f"no indicator matches {args.search!r}")


def _time_arg(value: Optional[str]) -> Any:
    """A --start/--end value: an integer time as the data holds them, or a date text."""
    if value is None:
        return None
    text = value.strip()
    if text.lstrip("-").isdigit():
        return int(text)
    from ._frames import _bar_time

    try:
        return _bar_time("time", text)
    except ScreenerError:
        raise CliError(f"not a time or date: {value!r}") from None


def _spec_and_data(args: argparse.Namespace, symbols: Sequence[str]) -> Tuple[str, ScanInput]:
    """The specification text and the DATA argument read as a scan reads them (only the
    universe's files; the symbols found as the universe when the spec names none). A requested
    symbol whose data cannot be read fails with its reason; other bad symbols are left out, as
    the scan leaves them out by default."""
    spec, text = read_spec(args.spec)
    universe: Optional[List[str]] = None
    if isinstance(spec, dict) and "universe" in spec:
        _new_screener(text)  # the screener's own message for a bad spec, before any reading
        universe = [s for s in spec["universe"] if isinstance(s, str)]
    found = read_scan_input(args.data, universe, progress=None)
    for symbol in symbols:
        if symbol in found.faults:
            raise CliError(found.faults[symbol])
    return _with_universe(spec, text, found.symbols, False), found


def _explain(args: argparse.Namespace, symbols: Sequence[str]) -> Any:
    """The explanation of ``symbols`` over the DATA argument, with the requested trace."""
    from .explain import explain_with

    text, found = _spec_and_data(args, symbols)
    return explain_with(_new_screener(text), found.data, symbols, last=args.last,
                        start=_time_arg(args.start), end=_time_arg(args.end))


def _trace_table(explanation: Any, symbol: str) -> str:
    """One line per traced bar: time, whether the condition held, and each node's truth."""
    from .explain import _walk, node_title, when

    rows = explanation[symbol].get("trace", [])
    if not rows:
        return f"{symbol}: no bars in the requested range"
    nodes = [(path, node_title(n)) for path, n in _walk(rows[0]["condition"])]
    lines = [f"{symbol}, per bar (1 = held):"]
    for i, (path, title) in enumerate(nodes):
        lines.append(f"  c{i}  {'  ' * path.count('.') + ('  ' if path else '')}{title}")
    shown = [when(r["time"]) for r in rows]
    width = max(len("time"), *(len(t) for t in shown))
    lines.append(f"  {'time':<{width}}  matched  "
                 + " ".join(f"c{i:<2}" for i in range(len(nodes))).rstrip())
    for row, t in zip(rows, shown):
        truths = [n["truth"] for _, n in _walk(row["condition"])]
        lines.append(f"  {t:<{width}}  {'yes' if row['matched'] else 'no':<7}  "
                     + " ".join(f"{int(x):<3}" for x in truths).rstrip())
    return "\n".join(lines)


def cmd_explain(args: argparse.Namespace) -> None:
    explanation = _explain(args, args.symbol)
    if args.json:
        print(explanation.raw)
        return
    blocks = []
    for symbol in explanation.symbols:
        block = explanation.tree(symbol)
        if "trace" in explanation[symbol]:
            block += "\n\n" + _trace_table(explanation, symbol)
        blocks.append(block)
    print("\n\n".join(blocks))


def cmd_plot(args: argparse.Namespace) -> None:
    from .plot import plot_symbol

    try:
        width, height = (int(x) for x in args.size.lower().split("x"))
    except ValueError:
        raise CliError(f"--size must read WIDTHxHEIGHT in pixels, not {args.size!r}")
    text, found = _spec_and_data(args, [args.symbol])
    if args.symbol not in found.symbols:
        raise CliError(f"no data for symbol {args.symbol} in {args.data}")
    try:
        held = plot_symbol(text, found.data, args.symbol, args.output, width=width, height=height,
                           last=args.last, start=_time_arg(args.start), end=_time_arg(args.end))
    except OSError as err:
        raise CliError(f"cannot write {args.output}: {err.strerror or err}") from None
    print(f"wrote {args.output}: {args.symbol}, condition held on {held} bars")


def _range_args(p: argparse.ArgumentParser, what: str) -> None:
    p.add_argument("--last", type=int, metavar="N", help=f"{what} the symbol's last N bars")
    p.add_argument("--start", metavar="TIME", help=f"{what} the bars from TIME (an integer time "
                                                   "as in the data, or a date such as 2024-01-31)")
    p.add_argument("--end", metavar="TIME", help="... up to TIME, inclusive")


def parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(prog=PROG, description="A streaming market screener.")
    sub = p.add_subparsers(dest="command", required=True, metavar="COMMAND")

    s = sub.add_parser("scan", help="scan the histories in DATA with the screen in SPEC")
    s.add_argument("spec", metavar="SPEC", help="scan specification (JSON file)")
    s.add_argument("data", metavar="DATA",
                   help="JSON data file, CSV/Parquet file with a symbol column, or a folder of "
                        "per-symbol CSV/Parquet files")
    s.add_argument("--json", action="store_true", help="print the raw JSON result")
    s.add_argument("--limit", type=int, metavar="N", help="keep the first N matches (overrides "
                                                           "the spec's limit)")
    s.add_argument("--csv", metavar="PATH", help="write the matches to a CSV file")
    s.add_argument("--parquet", metavar="PATH", help="write the matches to a Parquet file")
    s.add_argument("--universe", metavar="all",
                   help="'all': scan every symbol found in the data (the default when the spec "
                        "names no universe)")
    s.add_argument("--on-bad", choices=ON_BAD, default="skip",
                   help="a symbol whose data cannot be read: skip it and report why on stderr "
                        "(default), or stop with its error")
    s.set_defaults(run=cmd_scan)

    d = sub.add_parser("demo", help="run the demo screen over the bundled market")
    d.add_argument("--json", action="store_true", help="print the raw JSON result")
    d.add_argument("--write", metavar="DIR", help="write the demo spec and data as files instead")
    d.set_defaults(run=cmd_demo)

    i = sub.add_parser("indicators", help="list the indicator catalogue")
    i.add_argument("--search", metavar="TEXT",
                   help="only entries whose name, description, family, TA-Lib name, parameter "
                        "or output names, kind or feed contain TEXT (any case)")
    i.add_argument("--show", metavar="NAME", help="everything about one indicator: parameters "
                                                  "and defaults, outputs, range, warm-up, notes")
    i.add_argument("--long", action="store_true", help="print each entry's description too")
    i.set_defaults(run=cmd_indicators)

    e = sub.add_parser("explain", help="why symbols matched or not: the condition tree with "
                                       "each node's truth and each value, or why it is absent")
    e.add_argument("spec", metavar="SPEC", help="scan specification (JSON file)")
    e.add_argument("data", metavar="DATA", help="the data, as for scan")
    e.add_argument("--symbol", required=True, action="append",
                   help="symbol to explain (repeat for several)")
    _range_args(e, "add a per-bar trace of")
    e.add_argument("--json", action="store_true", help="print the raw JSON explanation")
    e.set_defaults(run=cmd_explain)

    g = sub.add_parser("plot", help="plot one symbol's close, the spec's indicators and the bars "
                                    "where the condition held")
    g.add_argument("spec", metavar="SPEC")
    g.add_argument("data", metavar="DATA")
    g.add_argument("--symbol", required=True)
    g.add_argument("-o", "--output", required=True, metavar="PNG")
    g.add_argument("--size", default="1000x600", metavar="WxH", help="pixels (default 1000x600)")
    _range_args(g, "draw")
    g.set_defaults(run=cmd_plot)
    return p


# The extra that brings each optional dependency.
EXTRAS = {"matplotlib": "cli", "rich": "cli", "pyarrow": "cli", "pandas": "cli",
          "polars": "frames"}


def missing_dependency(err: ImportError) -> str:
    """An ImportError's text, with the extra that brings the missing module."""
    root = (err.name or "").split(".")[0]
    text = str(err)
    if root in EXTRAS and "pip install" not in text:
        text += f"; pip install 'quorva_screener[{EXTRAS[root]}]'"
    return text


def main(argv: Optional[Sequence[str]] = None) -> int:
    args = parser().parse_args(argv)
    try:
        args.run(args)
    except (CliError, ScreenerError) as err:
        print(f"{PROG}: error: {err}", file=sys.stderr)
        return 1
    except ImportError as err:
        print(f"{PROG}: error: {missing_dependency(err)}", file=sys.stderr)
        return 1
    except OSError as err:  # a file that cannot be written or read
        where = f"{err.filename}: " if err.filename else ""
        print(f"{PROG}: error: {where}{err.strerror or err}", file=sys.stderr)
        return 1
    except BrokenPipeError:
        sys.stderr.close()
        return 0
    except KeyboardInterrupt:
        return 130
    return 0


if __name__ == "__main__":
    sys.exit(main())

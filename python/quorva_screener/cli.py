"""The ``quorva-screener`` command line: scan, demo, indicators and plot.

    quorva-screener scan SPEC.json DATA [--json]
    quorva-screener demo [--write DIR]
    quorva-screener indicators [--search TEXT]
    quorva-screener plot SPEC.json DATA --symbol AAA -o out.png

DATA is a JSON file holding the scan's "data" object (symbol -> candles or series), a CSV or
Parquet file with a symbol column, or a folder of per-symbol CSV or Parquet files named after the
symbol. Failures print one line on stderr and exit with status 1.
"""

from __future__ import annotations

import argparse
import json
import os
import shutil
import sys
from pathlib import Path
from typing import Any, Dict, Optional, Sequence, Tuple

import numpy as np

from ._frames import (ScanResult, ScreenerError, _new_screener, _progress, arrow_table, scan,
                      scan_command)

PROG = "quorva-screener"
TABLE_SUFFIXES = (".csv", ".parquet", ".pq")


class CliError(Exception):
    """A failure reported as one line."""


# Reading ---------------------------------------------------------------------------------------

def read_spec(path: str) -> Tuple[Any, str]:
    """The specification in the file as a value, and as the text the screener reads (the file's
    own text, so that the screener's positions point into the file)."""
    text = _read_text(path)
    try:
        spec = json.loads(text)
    except json.JSONDecodeError as err:
        raise CliError(f"{path}: not valid JSON ({err.msg} at line {err.lineno} column {err.colno})")
    if isinstance(spec, dict) and "spec" in spec and "condition" not in spec:
        spec = spec["spec"]  # a "set_spec" command
        text = json.dumps(spec)
    return spec, text


def _read_text(path: str) -> str:
    if not os.path.exists(path):
        raise CliError(f"no such file: {path}")
    if os.path.isdir(path):
        raise CliError(f"{path} is a folder, expected a file")
    with open(path, encoding="utf-8") as f:
        return f.read()


def _read_table(path: Path) -> Any:
    """A CSV or Parquet file as a pandas DataFrame, or a NumPy structured array without pandas."""
    parquet = path.suffix.lower() in (".parquet", ".pq")
    try:
        import pandas as pd
    except ImportError:
        if parquet:
            raise CliError(f"{path}: reading Parquet needs pandas and pyarrow "
                           "(pip install pandas pyarrow)")
        try:
            return np.genfromtxt(path, delimiter=",", names=True, dtype=None, encoding="utf-8")
        except ValueError as err:
            raise CliError(f"{path}: cannot read CSV ({err})")
    try:
        return pd.read_parquet(path) if parquet else pd.read_csv(path)
    except ImportError:
        raise CliError(f"{path}: reading Parquet needs pyarrow (pip install pyarrow)")
    except Exception as err:  # the reader's own message, on one line
        raise CliError(f"{path}: cannot read ({str(err).splitlines()[0] if str(err) else err!r})")


def _split_by_symbol(path: Path, table: Any) -> Dict[str, Any]:
    if isinstance(table, np.ndarray):
        if "symbol" not in (table.dtype.names or ()):
            raise CliError(f"{path}: no 'symbol' column (a single table needs one)")
        symbols = table["symbol"].astype(str)
        return {s: table[symbols == s] for s in dict.fromkeys(symbols.tolist())}
    if "symbol" not in table.columns:
        raise CliError(f"{path}: no 'symbol' column (a single table needs one)")
    return {str(s): g.drop(columns="symbol").reset_index(drop=True)
            for s, g in table.groupby("symbol", sort=False)}


def read_data(path: str, progress: Optional[bool] = None) -> Dict[str, Any]:
    """The DATA argument as a mapping from symbol to frame or JSON series."""
    p = Path(path)
    if not p.exists():
        raise CliError(f"no such file or folder: {path}")
    if p.is_dir():
        files = sorted(f for f in p.iterdir() if f.suffix.lower() in TABLE_SUFFIXES)
        if not files:
            raise CliError(f"{path}: no .csv or .parquet files in this folder")
        return {f.stem: _read_table(f) for f in _progress(files, "loading", progress)}
    if p.suffix.lower() in TABLE_SUFFIXES:
        return _split_by_symbol(p, _read_table(p))
    text = _read_text(path)
    try:
        data = json.loads(text)
    except json.JSONDecodeError as err:
        raise CliError(f"{path}: not valid JSON ({err.msg} at line {err.lineno} column {err.colno})")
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


# Files smaller than this are read on one thread: starting the readers' threads costs more than
# they save on a small file, and a folder of them is read file after file.
THREADED_READ_BYTES = 4 << 20


def read_arrow_table(path: Path) -> Any:
    """A CSV or Parquet file as a pyarrow Table, read by pyarrow's readers (multi-threaded for a
    large file), with the rows a scan cannot use left out (see ``arrow_table``)."""
    import pyarrow.csv as pcsv
    import pyarrow.parquet as pq

    try:
        threads = path.stat().st_size >= THREADED_READ_BYTES
        if path.suffix.lower() in (".parquet", ".pq"):
            table = pq.ParquetFile(path).read(use_threads=threads)
        else:
            table = pcsv.read_csv(path, read_options=pcsv.ReadOptions(use_threads=threads))
    except Exception as err:  # the reader's own message, on one line
        raise CliError(f"{path}: cannot read ({str(err).splitlines()[0] if str(err) else err!r})")
    return arrow_table(table)


def read_scan_columns(path: str, progress: Optional[bool] = None) -> Optional[Any]:
    """The DATA argument of a scan as ``Screener.scan_columns`` takes it: a long table for one
    CSV or Parquet file, a mapping from symbol to table for a folder (files read in parallel).
    None for JSON data, or when pyarrow is not installed (the frames path then reads it)."""
    p = Path(path)
    if not p.exists():
        raise CliError(f"no such file or folder: {path}")
    if not _pyarrow_available():
        return None
    if p.is_dir():
        files = sorted(f for f in p.iterdir() if f.suffix.lower() in TABLE_SUFFIXES)
        if not files:
            raise CliError(f"{path}: no .csv or .parquet files in this folder")
        # File after file: a pool of Python threads over many small files spends more on the
        # interpreter lock than it gains (measured in benchmarks/columnar.py).
        return {f.stem: read_arrow_table(f) for f in _progress(files, "loading", progress)}
    if p.suffix.lower() in TABLE_SUFFIXES:
        table = read_arrow_table(p)
        if "symbol" not in table.column_names:
            raise CliError(f"{path}: no 'symbol' column (a single table needs one)")
        return table
    return None


# Printing --------------------------------------------------------------------------------------

def _fmt(value: Any) -> str:
    if value is None or (isinstance(value, float) and value != value):
        return "-"
    return f"{value:.8g}" if isinstance(value, float) else str(value)


def render_plain(result: ScanResult) -> str:
    ranked = any("score" in m for m in result.entries)
    columns = result.columns if ranked else ["symbol"] + result.columns[2:]
    rows = [[str(n)] + [_fmt(r[c]) for c in columns] for n, r in enumerate(result.rows, 1)]
    header = ["#"] + columns
    widths = [max(len(x) for x in col) for col in zip(header, *rows)]
    line = lambda cells: "  ".join(c.ljust(w) if i == 1 else c.rjust(w)  # noqa: E731
                                   for i, (c, w) in enumerate(zip(cells, widths)))
    out = [line(header), "  ".join("-" * w for w in widths)] + [line(r) for r in rows]
    return "\n".join(out + [summary(result)])


def summary(result: ScanResult) -> str:
    parts = [f"{len(result)} match{'es' if len(result) != 1 else ''}",
             f"{result.scanned} scanned"]
    if result.missing:
        parts.append(f"missing: {', '.join(result.missing)}")
    if result.stale:
        parts.append(f"stale: {', '.join(result.stale)}")
    if result.timeframe:
        parts.append(f"timeframe {result.timeframe}")
    return "; ".join(parts)


def print_result(result: ScanResult, as_json: bool) -> None:
    if as_json:
        print(result.raw)
        return
    plain = render_plain(result)
    width = max(len(line) for line in plain.splitlines())
    if sys.stdout.isatty() and width + 3 * len(result.columns) < shutil.get_terminal_size().columns:
        try:
            from rich.console import Console
            from rich.table import Table
        except ImportError:
            pass
        else:
            ranked = any("score" in m for m in result.entries)
            columns = result.columns if ranked else ["symbol"] + result.columns[2:]
            table = Table(caption=summary(result))
            for c in ["#"] + columns:
                table.add_column(c, justify="left" if c == "symbol" else "right", no_wrap=True)
            for n, r in enumerate(result.rows, 1):
                table.add_row(str(n), *[_fmt(r[c]) for c in columns])
            Console().print(table)
            return
    print(plain)


# Commands --------------------------------------------------------------------------------------

def cmd_scan(args: argparse.Namespace) -> None:
    _, text = read_spec(args.spec)
    screener = _new_screener(text)
    columns = read_scan_columns(args.data)
    if columns is None:
        data = read_data(args.data)
        text = scan_command(data, progress=None)
        run = lambda: screener.command(text)  # noqa: E731
        status = f"scanning {len(data)} symbols..."
    else:
        run = lambda: screener.scan_columns(columns)  # noqa: E731
        status = "scanning..."
    if sys.stderr.isatty():
        sys.stderr.write(status + "\r")
        sys.stderr.flush()
    try:
        result = ScanResult.from_response(run())
    finally:
        if sys.stderr.isatty():
            sys.stderr.write(" " * len(status) + "\r")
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

    (folder / "data").mkdir(parents=True, exist_ok=True)
    (folder / "spec.json").write_text(json.dumps(demo.SPEC, indent=2) + "\n", encoding="utf-8")
    for symbol, candles in demo.market().items():
        lines = ["time,open,high,low,close,volume"]
        lines += [f"{int(c[0])},{c[1]!r},{c[2]!r},{c[3]!r},{c[4]!r},{c[5]!r}" for c in candles]
        (folder / "data" / f"{symbol}.csv").write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"wrote {folder / 'spec.json'} and {len(demo.SYMBOLS)} files in {folder / 'data'}")


def cmd_indicators(args: argparse.Namespace) -> None:
    from .indicators import catalogue

    needle = (args.search or "").lower()
    shown = 0
    for e in catalogue():
        text = " ".join([e.name, e.alias_of or "", e.kind, e.feed, *e.suffixes]).lower()
        if needle and needle not in text:
            continue
        params = ", ".join(e.params)
        line = f"{e.name}({params})"
        if e.alias_of:
            line += f"  = {e.alias_of}"
        line += f"  [{e.kind}"
        line += f"; feed {e.feed}]" if e.feed != "none" else "]"
        if e.suffixes:
            line += "  outputs: value, " + ", ".join(e.suffixes)
        print(line)
        shown += 1
    if not shown:
        raise CliError(f"no indicator matches {args.search!r}")


def cmd_plot(args: argparse.Namespace) -> None:
    from .plot import plot_symbol

    spec, text = read_spec(args.spec)
    _new_screener(text)  # the screener's own message for a bad spec, before any work
    data = read_data(args.data)
    if args.symbol not in data:
        raise CliError(f"no data for symbol {args.symbol} in {args.data}")
    try:
        width, height = (int(x) for x in args.size.lower().split("x"))
    except ValueError:
        raise CliError(f"--size must read WIDTHxHEIGHT in pixels, not {args.size!r}")
    held = plot_symbol(spec, data, args.symbol, args.output, width=width, height=height)
    print(f"wrote {args.output}: {args.symbol}, condition held on {held} bars")


def parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(prog=PROG, description="A streaming market screener.")
    sub = p.add_subparsers(dest="command", required=True, metavar="COMMAND")

    s = sub.add_parser("scan", help="scan the histories in DATA with the screen in SPEC")
    s.add_argument("spec", metavar="SPEC", help="scan specification (JSON file)")
    s.add_argument("data", metavar="DATA",
                   help="JSON data file, CSV/Parquet file with a symbol column, or a folder of "
                        "per-symbol CSV/Parquet files")
    s.add_argument("--json", action="store_true", help="print the raw JSON result")
    s.set_defaults(run=cmd_scan)

    d = sub.add_parser("demo", help="run the demo screen over the bundled market")
    d.add_argument("--json", action="store_true", help="print the raw JSON result")
    d.add_argument("--write", metavar="DIR", help="write the demo spec and data as files instead")
    d.set_defaults(run=cmd_demo)

    i = sub.add_parser("indicators", help="list the indicator catalogue")
    i.add_argument("--search", metavar="TEXT", help="only entries whose name, kind, feed or "
                                                     "outputs contain TEXT (any case)")
    i.set_defaults(run=cmd_indicators)

    g = sub.add_parser("plot", help="plot one symbol's close, the spec's indicators and the bars "
                                    "where the condition held")
    g.add_argument("spec", metavar="SPEC")
    g.add_argument("data", metavar="DATA")
    g.add_argument("--symbol", required=True)
    g.add_argument("-o", "--output", required=True, metavar="PNG")
    g.add_argument("--size", default="1000x600", metavar="WxH", help="pixels (default 1000x600)")
    g.set_defaults(run=cmd_plot)
    return p


def main(argv: Optional[Sequence[str]] = None) -> int:
    args = parser().parse_args(argv)
    try:
        args.run(args)
    except (CliError, ScreenerError) as err:
        print(f"{PROG}: error: {err}", file=sys.stderr)
        return 1
    except ImportError as err:
        print(f"{PROG}: error: {err}", file=sys.stderr)
        return 1
    except BrokenPipeError:
        sys.stderr.close()
        return 0
    except KeyboardInterrupt:
        return 130
    return 0


if __name__ == "__main__":
    sys.exit(main())

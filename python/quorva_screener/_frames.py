"""DataFrames in, readable results out: the Python helpers over ``Screener.command``.

Frames (pandas, polars, NumPy structured arrays or mappings of column arrays) are read column by
column with NumPy and handed to the screener's columnar entry (``Screener.scan_columns``,
``feed_columns``); one table of many symbols goes there through pyarrow, and so do pyarrow and
polars tables whose trades, books and sections are list and struct columns. Only frames whose
side feeds are JSON records (books, trades, sections, derivs) still travel as JSON text.
"""

from __future__ import annotations

import functools
import json
import math
import sys
import warnings
from dataclasses import dataclass, field, replace
from typing import Any, Callable, Dict, Iterable, List, Mapping, Optional, Sequence, Tuple, Union

import numpy as np

from ._quorva_screener import Screener

__all__ = ["ScreenerError", "ScanResult", "LiveScreener", "scan", "to_series", "to_columns",
           "spec_text"]

PRICE_COLUMNS = ("open", "high", "low", "close")
SIDE_COLUMNS = ("derivs", "books", "trades", "sections")
# The derivatives snapshot as plain columns, one per field.
DERIV_COLUMNS = ("funding_rate", "mark_price", "index_price", "futures_price", "open_interest",
                 "long_size", "short_size", "taker_buy_volume", "taker_sell_volume",
                 "long_liquidation", "short_liquidation", "deriv_timestamp")

SpecLike = Union[str, Mapping[str, Any]]

# Column names the screener reads, matched without regard to case; a time column may also be
# called date, datetime or timestamp (the usual headers of exported price files).
KNOWN_COLUMNS = ("time", "symbol", "volume", "reference") + PRICE_COLUMNS + SIDE_COLUMNS
TIME_ALIASES = ("date", "datetime", "timestamp")
_OWN_NAMES = frozenset(KNOWN_COLUMNS + DERIV_COLUMNS)


def canonical_names(names: Sequence[str]) -> Dict[str, str]:
    """The renames that give ``names`` the screener's own column names: any case of a known
    name, and the first of date, datetime or timestamp as time when there is no time column.
    A name already in its own form is never renamed, and no rename makes two columns alike."""
    if all(n in _OWN_NAMES for n in names):
        return {}  # the usual case: every name is already the screener's own
    taken = set(names)
    out: Dict[str, str] = {}
    lowered = {n: n.strip().lower() for n in names}
    for want in KNOWN_COLUMNS + DERIV_COLUMNS:
        if want in taken:
            continue
        found = [n for n in names if lowered[n] == want and n not in out]
        if want == "time" and not found:
            found = [n for a in TIME_ALIASES for n in names if lowered[n] == a and n not in out][:1]
        if len(found) == 1:
            out[found[0]] = want
            taken.add(want)
    return out

# One candle as a record: time, open, high, low, close, volume. ``tolist`` of an array of these
# gives tuples of (int, float, ...), which the JSON encoder writes as candle arrays.
_CANDLE = np.dtype([("time", np.int64), ("open", np.float64), ("high", np.float64),
                    ("low", np.float64), ("close", np.float64), ("volume", np.float64)])


class ScreenerError(ValueError):
    """A command failed; the text is the screener's own error message."""


def spec_text(spec: SpecLike) -> str:
    """A specification given as a dict or as JSON text, as JSON text."""
    if isinstance(spec, str):
        return spec
    return json.dumps(spec, allow_nan=False)


def _new_screener(spec: SpecLike) -> Screener:
    try:
        return Screener(spec_text(spec))
    except ValueError as err:
        raise ScreenerError(str(err)) from None


def _answer(response: str) -> Dict[str, Any]:
    out = json.loads(response)
    if isinstance(out, dict) and out.get("ok") is False and "error" in out:
        raise ScreenerError(out["error"])
    return out


# Frames to series --------------------------------------------------------------------------------

def _column_access(symbol: str, frame: Any) -> Tuple[List[str], Callable[[str], Any]]:
    """The column names of ``frame`` and a getter returning one column."""
    names, column = _raw_column_access(symbol, frame)
    renames = canonical_names(names)
    if not renames:
        return names, column
    back = {new: old for old, new in renames.items()}
    return [renames.get(n, n) for n in names], lambda name: column(back.get(name, name))


def _raw_column_access(symbol: str, frame: Any) -> Tuple[List[str], Callable[[str], Any]]:
    module = type(frame).__module__.split(".")[0]
    if module == "pandas" and hasattr(frame, "columns"):
        names = [str(c) for c in frame.columns]
        by_name = {str(c): c for c in frame.columns}

        def pandas_column(name: str) -> Any:
            if name == "time" and name not in by_name:
                return frame.index.to_series(index=frame.index)
            return frame[by_name[name]]

        index_name = getattr(frame.index, "name", None)
        is_time_index = (str(index_name).lower() in ("time",) + TIME_ALIASES
                         or str(frame.index.dtype).startswith("datetime64"))
        if "time" not in by_name and is_time_index:
            names.append("time")
        return names, pandas_column
    if module == "polars" and hasattr(frame, "get_column"):
        return list(frame.columns), frame.get_column
    if isinstance(frame, np.ndarray):
        if frame.dtype.names is None:
            raise ScreenerError(f"{symbol}: a NumPy array needs named fields (a structured array)")
        return list(frame.dtype.names), frame.__getitem__
    if isinstance(frame, Mapping):
        return [str(k) for k in frame], frame.__getitem__
    raise ScreenerError(f"{symbol}: unsupported data of type {type(frame).__name__}; expected a "
                        "pandas or polars DataFrame, a NumPy structured array or a list of candles")


def _numpy(column: Any, dtype: Any = None) -> np.ndarray:
    if type(column).__module__.split(".")[0] == "pandas":
        if dtype is np.float64 and str(column.dtype) not in ("object", "string", "str"):
            return column.to_numpy(dtype=np.float64, na_value=np.nan)
        tz = getattr(getattr(column, "dt", None), "tz", None) if hasattr(column, "dt") else None
        if tz is not None:
            column = column.dt.tz_convert("UTC").dt.tz_localize(None)
        return column.to_numpy()
    if hasattr(column, "to_numpy"):
        return column.to_numpy()
    return np.asarray(column)


def _floats(symbol: str, name: str, column: Any) -> np.ndarray:
    try:
        values = _numpy(column, np.float64)
        return np.atleast_1d(np.asarray(values, dtype=np.float64))
    except (TypeError, ValueError):
        raise ScreenerError(f"{symbol}: column '{name}' is not numeric") from None


# The largest double below 2**63: a time at or beyond 2**63 does not fit in int64.
_INT64_LIMIT = float(2 ** 63)


def _time_range_error(symbol: str, row: int) -> ScreenerError:
    return ScreenerError(f"{symbol}: column 'time' at row {row} does not fit in int64 milliseconds")


def _parse_dates(symbol: str, column: Any) -> Any:
    """Date texts (as read from a CSV file) as UTC datetimes. Texts of mixed forms (full
    timestamps in some rows, bare dates in others) are read one by one; texts that are no
    dates at all keep the parser's own reason in the message."""
    import pandas as pd

    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        try:
            return pd.to_datetime(column, utc=True)
        except (TypeError, ValueError, OverflowError):
            pass
        try:
            return pd.to_datetime(column, utc=True, format="mixed")
        except (TypeError, ValueError, OverflowError) as err:
            reason = str(err).splitlines()[0] if str(err) else type(err).__name__
            raise ScreenerError(f"{symbol}: column 'time' must hold integers or datetimes "
                                f"({reason})") from None


def _times(symbol: str, column: Any) -> np.ndarray:
    if type(column).__module__.split(".")[0] == "pandas" and str(column.dtype) in ("object", "str",
                                                                                 "string"):
        if all(isinstance(v, str) for v in column):
            column = _parse_dates(symbol, column)
    values = np.atleast_1d(_numpy(column))
    if values.dtype.kind in "OU" and all(isinstance(v, str) for v in values):
        try:  # ISO dates and timestamps, without pandas
            values = values.astype(str).astype("datetime64[ms]")
        except ValueError as err:
            raise ScreenerError(f"{symbol}: column 'time' must hold integers or datetimes "
                                f"({err})") from None
    if values.dtype.kind == "M":
        if np.isnat(values).any():
            raise ScreenerError(f"{symbol}: column 'time' has a missing time at row "
                                f"{int(np.flatnonzero(np.isnat(values))[0])}")
        # Datetimes become milliseconds since the epoch, the unit the day-based indicators read.
        return values.astype("datetime64[ms]").astype(np.int64)
    if values.dtype.kind == "i":
        return values.astype(np.int64)
    if values.dtype.kind == "u":
        over = values > np.iinfo(np.int64).max
        if over.any():
            raise _time_range_error(symbol, int(np.flatnonzero(over)[0]))
        return values.astype(np.int64)
    try:
        floats = np.asarray(values, dtype=np.float64)
    except (TypeError, ValueError):
        raise ScreenerError(f"{symbol}: column 'time' must hold integers or datetimes") from None
    bad = ~np.isfinite(floats) | (floats != np.round(floats))
    if bad.any():
        i = int(np.flatnonzero(bad)[0])
        if np.isnan(floats[i]):
            raise ScreenerError(f"{symbol}: column 'time' has a missing time at row {i}")
        raise ScreenerError(f"{symbol}: column 'time' must hold whole numbers "
                            f"(row {i}: {float(floats[i])!r})")
    over = (floats >= _INT64_LIMIT) | (floats < -_INT64_LIMIT)
    if over.any():
        raise _time_range_error(symbol, int(np.flatnonzero(over)[0]))
    return floats.astype(np.int64)


def _same_length(symbol: str, name: str, values: np.ndarray, rows: int) -> np.ndarray:
    """A column must have one value per row of the time column: a shorter one, even of one
    value, is never spread over the rows."""
    if len(values) != rows:
        raise ScreenerError(f"{symbol}: column '{name}' has {len(values)} rows, expected {rows} "
                            "like column 'time'")
    return values


@dataclass
class _Frame:
    """One symbol's frame read into NumPy: the usable rows only (see ``to_series``)."""

    time: np.ndarray
    prices: List[np.ndarray]  # open, high, low, close
    volume: Optional[np.ndarray]
    reference: Optional[np.ndarray]
    sides: List[str]  # the side-feed columns present (JSON records per row)
    rows: np.ndarray  # the kept rows of the frame
    all_kept: bool
    column: Callable[[str], Any]
    present: set
    length: int  # rows of the frame, kept or not


def _read_frame(symbol: str, frame: Any) -> _Frame:
    names, column = _column_access(symbol, frame)
    present = set(names)
    needed = [c for c in ("time",) + PRICE_COLUMNS if c not in present]
    if needed:
        plural = "s" if len(needed) > 1 else ""
        raise ScreenerError(f"{symbol}: missing column{plural} {', '.join(repr(c) for c in needed)}")
    times = _times(symbol, column("time"))
    n = len(times)

    def floats(name: str) -> np.ndarray:
        return _same_length(symbol, name, _floats(symbol, name, column(name)), n)

    prices = [floats(c) for c in PRICE_COLUMNS]
    volume = floats("volume") if "volume" in present else None
    reference = floats("reference") if "reference" in present else None

    finite = np.isfinite(prices[0]) & np.isfinite(prices[1]) & np.isfinite(prices[2]) \
        & np.isfinite(prices[3])
    all_kept = bool(finite.all())
    rows = np.arange(len(times)) if all_kept else np.flatnonzero(finite)
    t = times if all_kept else times[rows]
    steps = np.diff(t)
    if (steps <= 0).any():
        i = int(np.flatnonzero(steps <= 0)[0])
        a, b = int(rows[i]), int(rows[i + 1])
        if steps[i] == 0:
            raise ScreenerError(f"{symbol}: column 'time' repeats {int(t[i])} (rows {a} and {b})")
        raise ScreenerError(f"{symbol}: column 'time' is not increasing "
                            f"(row {b}: {int(t[i + 1])} after {int(t[i])})")
    if not all_kept:
        prices = [p[rows] for p in prices]
    if volume is not None:
        v = volume if all_kept else volume[rows]
        volume = v if np.isfinite(v).all() else np.where(np.isfinite(v), v, 0.0)
    if reference is not None:
        reference = reference if all_kept else reference[rows]
        bad = ~np.isfinite(reference)
        if bad.any():
            raise ScreenerError(f"{symbol}: column 'reference' is missing a value at row "
                                f"{int(rows[np.flatnonzero(bad)[0]])}")
    sides = [c for c in SIDE_COLUMNS if c in present]
    return _Frame(t, prices, volume, reference, sides, rows, all_kept, column, present, n)


def to_series(symbol: str, frame: Any) -> Any:
    """One symbol's history as the JSON value of a scan's "data" entry.

    ``frame`` has the columns time, open, high, low, close and optionally volume (absent means
    0), reference (the reference instrument's close at each bar) and the side feeds derivs,
    books, trades, sections (one JSON record per bar). A pandas frame may carry the times in
    its index instead. Datetimes become milliseconds since the epoch. A row with a missing or
    non-finite open, high, low or close cannot be written as a candle and is left out (the
    indicators skip such bars anyway); a missing volume counts as 0. Times must be strictly
    increasing. Lists and dicts already in the JSON form are returned unchanged.
    """
    if isinstance(frame, (list, tuple)) or (isinstance(frame, Mapping) and "candles" in frame):
        return frame
    f = _read_frame(symbol, frame)
    candles = np.empty(len(f.time), dtype=_CANDLE)
    candles["time"] = f.time
    for name, values in zip(PRICE_COLUMNS, f.prices):
        candles[name] = values
    candles["volume"] = 0.0 if f.volume is None else f.volume
    rows_list = candles.tolist()

    if f.reference is None and not f.sides:
        return rows_list
    series: Dict[str, Any] = {"candles": rows_list}
    if f.reference is not None:
        ref = np.empty(len(f.time), dtype=_CANDLE)
        ref["time"] = f.time
        for name in PRICE_COLUMNS:
            ref[name] = f.reference
        ref["volume"] = 0.0
        series["reference"] = ref.tolist()
    for name in f.sides:
        values = _same_length(symbol, name, np.atleast_1d(_numpy(f.column(name))), f.length)
        series[name] = (values if f.all_kept else values[f.rows]).tolist()
    return series


_PLAIN_COLUMNS = ("time",) + PRICE_COLUMNS + ("volume",)
# Times beyond 2**53 milliseconds (about 285,000 years) are not all exact as doubles.
_EXACT_TIME = float(2 ** 53)


def _plain_names(names: Sequence[Any]) -> bool:
    """Whether ``names`` are exactly the bar columns, in any order, volume optional."""
    return len(set(names)) == len(names) and all(n in _PLAIN_COLUMNS for n in names) and \
        all(n in names for n in _PLAIN_COLUMNS[:5])


# Up to this many rows a pandas frame is read with one ``to_numpy`` (a copy of its values, about
# 2 ns a value) rather than column by column (about 13 us a column, whatever its length).
_PANDAS_COPY_ROWS = 4096


@functools.lru_cache(maxsize=256)
def _own_names(names: Tuple[Any, ...]) -> Optional[Tuple[str, ...]]:
    """A frame's column names as the screener's own (see ``canonical_names``); None when one
    is not a text. Remembered: the frames of one scan mostly share their names."""
    if not all(isinstance(n, str) for n in names):
        return None
    renames = canonical_names(list(names))
    return tuple(renames.get(n, n) for n in names)


def _index_times(index: Any) -> Optional[np.ndarray]:
    """A pandas DatetimeIndex without a missing time as int64 milliseconds since the epoch
    (UTC), converted as the general reading converts a datetime column; None otherwise."""
    import pandas as pd

    if not isinstance(index, pd.DatetimeIndex) or index.hasnans:
        return None
    if index.tz is not None:
        index = index.tz_convert(None)  # the same instants in UTC, without the zone
    values = index.to_numpy()
    per_ms = _UNITS_PER_MS.get(np.datetime_data(values.dtype))
    if per_ms is None:
        return values.astype("datetime64[ms]").astype(np.int64)
    # Flooring, as NumPy casts to a coarser unit.
    return values.view(np.int64) // per_ms if per_ms > 1 else values.view(np.int64)


_UNITS_PER_MS = {("ms", 1): 1, ("us", 1): 1000, ("ns", 1): 1_000_000}


def _plain_pandas(frame: Any) -> Optional[Dict[str, np.ndarray]]:
    """A pandas frame of real-number bar columns (names in any case), its times in a column or
    in a DatetimeIndex. A short one is read with one ``to_numpy``: every column is then a
    float64 column of one array (a view of its block, or one copy for mixed blocks); times
    in a column must be whole, exact as doubles and strictly increasing, every price and
    volume finite. A long one is read column by column as views."""
    names = frame.columns.tolist()
    own = _own_names(tuple(names))
    if own is None or not len(frame):
        return None
    times = None
    if "time" not in own:
        if not _plain_names(own + ("time",)):
            return None
        times = _index_times(frame.index)
        if times is None or not (times[1:] > times[:-1]).all():
            return None
    elif not _plain_names(own):
        return None
    if len(frame) > _PANDAS_COPY_ROWS:
        by_own = dict(zip(own, names))
        return _plain_columns(lambda n: frame[by_own[n]], own,
                              lambda c, dtype: c.dtype == dtype, times)
    values = frame.to_numpy()
    # A float64 result means every column holds real numbers that convert to float64 as they
    # do one by one; texts, datetimes, booleans and missing values of extension types give
    # another dtype.
    if values.dtype != np.float64 or values.ndim != 2:
        return None
    if not _finite(values):
        return None
    out = {name: values[:, i] for i, name in enumerate(own)}
    if times is None:
        t = out["time"]
        if not (-_EXACT_TIME <= t[0] and t[-1] < _EXACT_TIME and (t[1:] > t[:-1]).all()):
            return None
        times = t.astype(np.int64)
        if not (times == t).all():
            return None
    out["time"] = times
    return out


def _plain_columns(get: Callable[[str], Any], names: Sequence[str],
                   plain: Callable[[Any, Any], bool],
                   times: Optional[np.ndarray] = None) -> Optional[Dict[str, np.ndarray]]:
    """The columns ``names`` fetched with ``get`` as NumPy views: an int64 time (strictly
    increasing) and finite float64 prices and volume; ``plain(column, dtype)`` says whether a
    column is of that NumPy type without nulls. ``times``, when given, stand for the time
    column."""
    out: Dict[str, np.ndarray] = {}
    for name in names:
        column = get(name)
        dtype = np.int64 if name == "time" else np.float64
        if not plain(column, dtype):
            return None
        values = column.to_numpy()
        if values.dtype != dtype:
            return None
        if name != "time" and not _finite(values):
            return None
        out[name] = values
    if times is not None:
        out["time"] = times
    t = out["time"]
    if not (t[1:] > t[:-1]).all():
        return None
    return out


def _plain_frame(frame: Any) -> Optional[Dict[str, np.ndarray]]:
    """The common pandas or polars frame (exactly the bar columns, real numbers, every price
    and volume finite, times strictly increasing) read as NumPy arrays with no further work.
    None for anything else, which the general reading handles (and names the fault of)."""
    module = _module(frame)
    if module == "pandas" and hasattr(frame, "columns") and hasattr(frame, "to_numpy"):
        return _plain_pandas(frame)
    if module == "polars" and hasattr(frame, "get_column"):
        import polars as pl

        names = frame.columns
        if not _plain_names(names):
            return None
        kinds = {np.int64: pl.Int64, np.float64: pl.Float64}
        return _plain_columns(frame.get_column, names, lambda c, dtype: c.dtype == kinds[dtype]
                              and c.null_count() == 0)
    return None


def to_columns(symbol: str, frame: Any) -> Optional[Dict[str, np.ndarray]]:
    """One symbol's frame as the columns ``Screener.scan_columns`` and ``feed_columns`` read:
    time in milliseconds, prices as float64, the same rows as ``to_series`` keeps, and the
    reference and plain derivatives columns when present. None when the frame is already in
    the JSON form or carries side feeds as JSON records (books, trades, sections, derivs), which
    only the JSON commands take."""
    if isinstance(frame, (list, tuple)) or (isinstance(frame, Mapping) and "candles" in frame):
        return None
    plain = _plain_frame(frame)
    return plain if plain is not None else _general_columns(symbol, frame)


def _general_columns(symbol: str, frame: Any) -> Optional[Dict[str, np.ndarray]]:
    f = _read_frame(symbol, frame)
    if f.sides:
        return None
    out = {"time": f.time}
    out.update(zip(PRICE_COLUMNS, f.prices))
    if f.volume is not None:
        out["volume"] = f.volume
    if f.reference is not None:
        out["reference"] = f.reference
    for name in DERIV_COLUMNS:
        if name in f.present:
            values = _same_length(symbol, name, _times(symbol, f.column(name))
                                  if name == "deriv_timestamp"
                                  else _floats(symbol, name, f.column(name)), f.length)
            out[name] = values if f.all_kept else values[f.rows]
    return out


def _progress(items: Sequence[Any], label: str, show: Optional[bool]) -> Iterable[Any]:
    """``items`` with a progress bar on stderr when it is a terminal (or when ``show`` is True)."""
    if show is None:
        show = sys.stderr.isatty()
    if not show or len(items) < 2:
        yield from items
        return
    try:
        from rich.progress import track
    except ImportError:
        total, width, shown = len(items), 30, -1
        for n, item in enumerate(items, 1):
            yield item
            done = width * n // total
            if done != shown or n == total:  # redraw only when the bar moves
                shown = done
                sys.stderr.write(f"\r{label} [{'#' * done}{'.' * (width - done)}] {n}/{total}")
                sys.stderr.flush()
        sys.stderr.write("\r" + " " * (len(label) + width + 4 + 2 * len(str(total)) + 2) + "\r")
        return
    from rich.console import Console

    yield from track(items, description=label, console=Console(stderr=True), transient=True)


def _json_series(data: Mapping[str, Any], progress: Optional[bool],
                 bad: Optional[Dict[str, str]] = None) -> Dict[str, Any]:
    """``data`` (symbol -> frame) as the JSON values of a scan's "data"; with ``bad``, a symbol
    whose frame cannot be read is recorded there with the reason and left out."""
    out = {}
    for s in _progress(list(data), "converting", progress):
        try:
            out[str(s)] = to_series(str(s), data[s])
        except ScreenerError as err:
            if bad is None:
                raise
            bad[str(s)] = str(err)
    return out


def scan_command(data: Mapping[str, Any], progress: Optional[bool] = False) -> str:
    """The "scan" command text for ``data`` (symbol -> frame), converted in bulk."""
    if not isinstance(data, Mapping):
        raise ScreenerError("data must be a mapping from symbol to frame")
    return dumps({"cmd": "scan", "data": _json_series(data, progress)})


def _plain(value: Any) -> Any:
    if isinstance(value, np.generic):
        return value.item()
    if isinstance(value, np.ndarray):
        return value.tolist()
    raise TypeError(f"{type(value).__name__} cannot be written as JSON")


def dumps(value: Any) -> str:
    """Compact JSON text of ``value``, with orjson when it is installed (several times faster on
    large histories; both write every double so that it reads back exactly)."""
    try:
        import orjson
    except ImportError:
        orjson = None
    if orjson is not None:
        try:
            return orjson.dumps(value, option=orjson.OPT_SERIALIZE_NUMPY).decode()
        except TypeError:
            pass  # something orjson does not take; the standard encoder says what
    try:
        return json.dumps(value, allow_nan=False, separators=(",", ":"), default=_plain)
    except ValueError:
        raise ScreenerError("data holds a non-finite number that JSON cannot carry") from None
    except TypeError as err:
        raise ScreenerError(f"data cannot be written as JSON: {err}") from None


# Results -------------------------------------------------------------------------------------

def _byte_order(labels: Iterable[str]) -> List[str]:
    return sorted(labels, key=lambda s: s.encode("utf-8"))


@dataclass(frozen=True)
class ScanResult:
    """The answer of "scan" or "evaluate", readable from Python.

    ``matches`` is a DataFrame with the columns symbol, score (NaN when unscored) and one column
    per reported value label; ``rows`` the same as dicts; ``raw`` the response text unchanged.
    ``bad`` maps each symbol whose data a scan with ``on_bad="skip"`` refused to the reason (such
    a symbol is not in ``missing``, and ``raw`` is the answer over the data that was accepted).
    """

    raw: str
    scanned: int
    missing: List[str] = field(default_factory=list)
    stale: List[str] = field(default_factory=list)
    timeframe: Optional[str] = None
    entries: List[Dict[str, Any]] = field(default_factory=list)
    bad: Dict[str, str] = field(default_factory=dict)  # symbol -> why its data was refused
    # The screener and data that gave this result (data None: the live state), for ``explain``.
    source: Optional[Tuple[Any, Any]] = field(default=None, repr=False, compare=False)

    @classmethod
    def from_response(cls, response: str) -> "ScanResult":
        """Read a response text; an error response raises ``ScreenerError``."""
        out = _answer(response)
        return cls(raw=response, scanned=int(out["scanned"]), missing=list(out.get("missing", [])),
                   stale=list(out.get("stale", [])), timeframe=out.get("timeframe"),
                   entries=list(out["matches"]))

    @property
    def symbols(self) -> List[str]:
        """The matching symbols, in result order."""
        return [m["symbol"] for m in self.entries]

    @property
    def columns(self) -> List[str]:
        labels = {label for m in self.entries for label in m["values"]}
        return ["symbol", "score"] + _byte_order(labels)

    @property
    def rows(self) -> List[Dict[str, Any]]:
        """One dict per match: symbol, score (None when unscored) and every value column."""
        columns = self.columns[2:]
        return [{"symbol": m["symbol"], "score": m.get("score"),
                 **{c: m["values"].get(c) for c in columns}} for m in self.entries]

    @property
    def matches(self) -> Any:
        """The matches as a pandas DataFrame (polars when pandas is not installed)."""
        columns = self.columns
        data: Dict[str, Any] = {"symbol": self.symbols}
        for c in columns[1:]:
            source = ([m.get("score") for m in self.entries] if c == "score"
                      else [m["values"].get(c) for m in self.entries])
            data[c] = np.array([np.nan if v is None else v for v in source], dtype=np.float64)
        try:
            import pandas as pd
        except ImportError:
            try:
                import polars as pl
            except ImportError:
                raise ImportError("ScanResult.matches needs pandas or polars (pip install "
                                  "'quorva_screener[frames]'); ScanResult.rows needs neither",
                                  name="pandas") from None
            return pl.DataFrame({c: data[c] for c in columns})
        return pd.DataFrame({c: data[c] for c in columns}, columns=columns)

    def explain(self, symbols: Union[str, Sequence[str]], **range_: Any) -> Any:
        """Why ``symbols`` matched or not in this result: an ``Explanation`` decided over the
        same data with the same market (``last=N`` or ``start=``/``end=`` add a per-bar trace;
        see ``quorva_screener.explain``)."""
        from .explain import explain_with

        if self.source is None:
            raise ScreenerError("this result was read from a response text; explain needs the "
                                "screener and data behind it (use quorva_screener.explain)")
        screener, data = self.source
        return explain_with(screener, data, symbols, **range_)

    def __len__(self) -> int:
        return len(self.entries)

    def __repr__(self) -> str:
        named = (("missing", self.missing), ("stale", self.stale), ("bad", self.bad))
        extra = "".join(f", {k}={v!r}" for k, v in named if v)
        return f"ScanResult({len(self)} matches of {self.scanned} scanned: {self.symbols!r}{extra})"


def _module(obj: Any) -> str:
    return type(obj).__module__.split(".")[0]


def is_long_table(data: Any) -> bool:
    """Whether ``data`` is one table of many symbols (a pandas, polars or pyarrow table or a
    pyarrow dataset) rather than a mapping from symbol to frame."""
    return _module(data) in ("pandas", "polars", "pyarrow") or hasattr(data, "__arrow_c_stream__")


def _finite(values: Any) -> bool:
    """Whether every value of a float64 array is finite, by one sum: a sum is finite only when
    every value is (an overflow of finite values only sends the data to the general reading)."""
    return math.isfinite(np.add.reduce(values, axis=None))


def _all_finite(column: Any) -> bool:
    """Whether a pyarrow float64 column has no null and no non-finite value (read in place)."""
    import pyarrow as pa

    if column.null_count or not pa.types.is_float64(column.type):
        return False
    # Each chunk read in place by NumPy, which spares a scan the import of pyarrow.compute
    # (Array.to_numpy would import pandas).
    chunks = column.chunks if hasattr(column, "chunks") else [column]
    return all(_finite(np.frombuffer(c.buffers()[1], np.float64, len(c), 8 * c.offset))
               for c in chunks if len(c))


def arrow_table(data: Any) -> Any:
    """A table (a long one with a symbol column, or one symbol's) as a pyarrow Table whose rows
    with a missing or non-finite open, high, low or close are left out and whose missing volumes
    are 0, as for frames (needs pyarrow)."""
    try:
        import pyarrow as pa
    except ImportError:
        raise ImportError("scanning one table of many symbols needs pyarrow; pip install "
                          "'quorva_screener[frames]'", name="pyarrow") from None
    module = _module(data)
    if module == "pandas":
        frame = data
        if "time" not in frame.columns and (getattr(frame.index, "name", None) == "time"
                                            or str(frame.index.dtype).startswith("datetime64")):
            frame = frame.rename_axis("time").reset_index()
        table = pa.Table.from_pandas(frame, preserve_index=False)
    elif module == "polars":
        table = data.to_arrow()
    elif hasattr(data, "to_table") and not isinstance(data, pa.Table):  # a pyarrow dataset
        table = data.to_table()
    elif isinstance(data, pa.Table):
        table = data
    else:
        table = pa.table(data)
    renames = canonical_names(table.column_names)
    if renames:
        table = table.rename_columns([renames.get(n, n) for n in table.column_names])
    names = set(table.column_names)
    if not all(c in names for c in PRICE_COLUMNS):
        return table  # the screener names the missing column
    if all(_all_finite(table.column(c)) for c in PRICE_COLUMNS + ("volume",) if c in names):
        return table  # the common case, checked in place
    import pyarrow.compute as pc

    keep = None
    for name in PRICE_COLUMNS:
        col = table.column(name)
        if not pa.types.is_floating(col.type) and not pa.types.is_integer(col.type):
            return table
        ok = pc.is_finite(col) if pa.types.is_floating(col.type) else pc.is_valid(col)
        ok = pc.fill_null(ok, False)
        keep = ok if keep is None else pc.and_(keep, ok)
    if keep is not None and not pc.all(keep).as_py():
        table = table.filter(keep)
    if "volume" in names:
        vol = table.column("volume")
        if pa.types.is_integer(vol.type) and vol.null_count:  # a blank volume in a CSV file
            vol = pc.cast(vol, pa.float64())
        if pa.types.is_floating(vol.type) and (vol.null_count or not pc.all(
                pc.fill_null(pc.is_finite(vol), False)).as_py()):
            fixed = pc.if_else(pc.fill_null(pc.is_finite(vol), False), vol, 0.0)
            table = table.set_column(table.column_names.index("volume"), "volume", fixed)
    return table


def _nested_sides(frame: Any) -> bool:
    """Whether ``frame`` is a pyarrow or polars table whose side feeds (trades, books,
    sections) are list or struct columns, which the columnar entry reads as they are."""
    module = _module(frame)
    if module == "pyarrow" and hasattr(frame, "schema"):
        import pyarrow as pa

        types = {f.name: f.type for f in frame.schema}
        nested = lambda t: pa.types.is_list(t) or pa.types.is_large_list(t) or pa.types.is_struct(t)  # noqa: E731
    elif module == "polars" and hasattr(frame, "schema"):
        import polars as pl

        types = dict(frame.schema)
        nested = lambda t: isinstance(t, (pl.List, pl.Struct))  # noqa: E731
    else:
        return False
    sides = [types[c] for c in ("trades", "books", "sections") if c in types]
    return bool(sides) and all(nested(t) for t in sides)


def _frame_columns(symbol: str, frame: Any) -> Optional[Any]:
    """One symbol's frame as the columnar entry reads it, or None when it needs JSON."""
    if isinstance(frame, (list, tuple)) or (isinstance(frame, Mapping) and "candles" in frame):
        return None
    plain = _plain_frame(frame)
    if plain is not None:
        return plain
    if _module(frame) == "pyarrow" or _nested_sides(frame):
        return arrow_table(frame)
    return _general_columns(symbol, frame)


def _pandas_long_columns(frame: Any) -> Optional[Dict[str, Any]]:
    """A long pandas frame as a mapping of columns read in place (NumPy views of its number
    and datetime columns, the symbol texts as an Arrow array), when every column is plain and
    every price finite; None when it needs the general path through a pyarrow Table."""
    import pyarrow as pa

    names = list(frame.columns)
    if "symbol" not in names or "time" not in names or not all(isinstance(n, str) for n in names):
        return None
    out: Dict[str, Any] = {}
    for name in names:
        column = frame[name]
        if name == "symbol":
            out[name] = pa.array(column)
            continue
        dtype = column.dtype
        if not isinstance(dtype, np.dtype) or dtype.kind not in "iufM":
            return None
        values = column.to_numpy()
        if name in PRICE_COLUMNS + ("volume",) and (
                dtype != np.float64 or not _finite(values)):
            return None
        out[name] = values
    return out


def _polars_long_frame(frame: Any) -> Optional[Any]:
    """A long polars frame that needs no row left out and no renaming, as it is: the screener
    reads it through the Arrow C stream, its texts as string views, with no conversion. None
    when it needs the general path through a pyarrow Table."""
    import polars as pl

    names = frame.columns
    if "symbol" not in names or not all(c in names for c in PRICE_COLUMNS) or \
            canonical_names(names):
        return None
    for name, dtype in zip(names, frame.dtypes):
        if name in PRICE_COLUMNS + ("volume",):
            column = frame.get_column(name)
            if dtype != pl.Float64 or column.null_count() or \
                    not _finite(column.to_numpy()):
                return None
        elif name != "symbol" and not (dtype.is_numeric() or dtype.is_temporal()):
            return None  # side feeds as lists and structs go through pyarrow
    return frame


class _AsTheyAre(dict):
    """Polars frames handed to the screener as they are (see ``_polars_frames``)."""


def _polars_frames(data: Mapping[str, Any]) -> Optional[_AsTheyAre]:
    """Polars frames alike (the bar columns only, an Int64 time and Float64 prices), with no
    null and every price and volume finite, as they are: the screener reads each through the
    Arrow C stream. Checked over all frames at once (one concatenation without copying, one
    sum per column). None when any frame is otherwise; a time out of order is found by the
    screener (see ``_scan_with``)."""
    import polars as pl

    frames = list(data.values())
    if len(frames) < 2 or not all(_module(f) == "polars" and isinstance(f, pl.DataFrame)
                                  for f in frames):
        return None
    names = frames[0].columns
    if not _plain_names(names):
        return None
    try:
        every = pl.concat(frames, how="vertical", rechunk=False)
    except Exception:  # frames of other columns or types: one by one
        return None
    if any(dtype != (pl.Int64 if name == "time" else pl.Float64)
           for name, dtype in every.schema.items()) or any(every.null_count().row(0)):
        return None
    sums = every.select(pl.col(n).sum() for n in names if n != "time").row(0)
    if not all(math.isfinite(x) for x in sums):
        return None
    return _AsTheyAre((str(k), v) for k, v in data.items())


def scan_data(data: Any, progress: Optional[bool] = False,
              bad: Optional[Dict[str, str]] = None, as_they_are: bool = True) -> Optional[Any]:
    """``data`` as ``Screener.scan_columns`` reads it, or None when it needs the JSON "scan"
    (frames carrying side feeds as JSON records, or series already in the JSON form). With
    ``bad``, a frame that cannot be read is recorded there with the reason and left out.
    ``as_they_are`` lets polars frames alike go to the screener unread."""
    if is_long_table(data):
        module = _module(data)
        if module in ("pandas", "polars") and hasattr(data, "columns"):
            columns = (_pandas_long_columns if module == "pandas" else _polars_long_frame)(data)
            if columns is not None:
                return columns
        return arrow_table(data)
    if not isinstance(data, Mapping):
        raise ScreenerError("data must be a mapping from symbol to frame, or one table with a "
                            "symbol column")
    if as_they_are and data:
        frames = _polars_frames(data) if _module(next(iter(data.values()))) == "polars" else None
        if frames is not None:
            return frames
    out = {}
    for symbol in _progress(list(data), "converting", progress):
        try:
            frame = data[symbol]
            columns = _frame_columns(str(symbol), frame)
        except ScreenerError as err:
            if bad is None:
                raise
            bad[str(symbol)] = str(err)
            continue
        if columns is None:
            return None
        out[str(symbol)] = columns
    return out


ON_BAD = ("stop", "skip")


def universe_of(spec: SpecLike) -> Optional[List[str]]:
    """The universe a specification names, or None when it names none that can be read."""
    try:
        value = json.loads(spec) if isinstance(spec, str) else spec
    except (ValueError, RecursionError):
        return None
    universe = value.get("universe") if isinstance(value, Mapping) else None
    if isinstance(universe, list) and all(isinstance(s, str) for s in universe):
        return universe
    return None


def fault_symbol(message: str, symbols: Iterable[str]) -> Optional[str]:
    """The symbol a screener error is about: its text (after the kind, "parse: " or "feed: ")
    starts with "SYMBOL: ". None for an error about the whole scan (the specification, a feed
    the specification needs)."""
    for kind in ("parse: ", "feed: "):
        if message.startswith(kind):
            message = message[len(kind):]
            break
    found = [s for s in symbols if message.startswith(s + ": ")]
    return max(found, key=len) if found else None


def _without(data: Any, symbol: str) -> Any:
    if isinstance(data, Mapping):
        return {k: v for k, v in data.items() if k != symbol}
    import pyarrow.compute as pc

    return data.filter(pc.fill_null(pc.not_equal(data.column("symbol"), symbol), True))


def _symbols_in(data: Any) -> List[str]:
    if isinstance(data, Mapping):
        return [str(s) for s in data]
    import pyarrow.compute as pc

    if "symbol" not in data.column_names:
        return []
    return [s for s in pc.unique(data.column("symbol")).to_pylist() if isinstance(s, str)]


def _culprit(screener: Screener, series: Mapping[str, Any], error: str) -> Optional[str]:
    """The symbol whose JSON series alone fails the scan with ``error`` (the JSON reader's
    conversion messages do not name the entry they are about)."""
    for symbol, value in series.items():
        out = json.loads(screener.command(dumps({"cmd": "scan", "data": {symbol: value}})))
        if isinstance(out, dict) and out.get("error") == error:
            return symbol
    return None


def _scan_with(screener: Screener, data: Any, progress: Optional[bool], on_bad: str = "stop",
               universe: Optional[Sequence[str]] = None,
               faults: Optional[Mapping[str, str]] = None) -> ScanResult:
    """The scan of ``data`` by ``screener``. Only the universe's frames are read (all of them
    when the universe is unknown). ``faults`` are symbols already known to be bad (with the
    reason) that ``data`` leaves out. With ``on_bad="stop"`` the first bad symbol raises its
    error; with "skip" every bad symbol is recorded in the result's ``bad`` and the scan goes on
    over the others."""
    if on_bad not in ON_BAD:
        raise ValueError(f"on_bad must be 'stop' or 'skip', not {on_bad!r}")
    members = None if universe is None else set(universe)
    bad: Optional[Dict[str, str]] = None if on_bad == "stop" else {}
    known = sorted((s for s in (faults or {}) if members is None or s in members),
                   key=lambda s: s.encode("utf-8"))
    if known and bad is None:
        raise ScreenerError(faults[known[0]])  # type: ignore[index]
    if bad is not None:
        bad.update((s, faults[s]) for s in known)  # type: ignore[index]
    if isinstance(data, Mapping) and not is_long_table(data):
        # Read in symbol order, as the screener checks them, so that "stop" names the first.
        data = {k: data[k] for k in sorted(data, key=lambda k: str(k).encode("utf-8"))
                if members is None or str(k) in members}
    native = scan_data(data, progress, bad)
    series = _json_series(data, progress, bad) if native is None else None
    while True:
        if native is not None:
            response = screener.scan_columns(native)
        else:
            response = screener.command(dumps({"cmd": "scan", "data": series}))
        if not response.startswith('{"error"'):  # a result, read once below
            break
        error = json.loads(response)["error"]
        if isinstance(native, _AsTheyAre):
            # A frame given as it is holds a fault: read the frames one by one, which names it
            # as frames are named (a time out of order, say).
            native = scan_data(data, progress, bad, as_they_are=False)
            if native is None:
                series = _json_series(data, progress, bad)
            continue
        if bad is not None and is_long_table(data) and (
                isinstance(native, Mapping) or _module(native) == "polars"):
            # Columns read in place from a long pandas or polars frame cannot drop one symbol's
            # rows; the table can (this happens only after a failure).
            native = arrow_table(data)
        symbol = fault_symbol(error, _symbols_in(native if native is not None else series))
        if symbol is None and series is not None and error.startswith(("parse: ", "feed: ")):
            symbol = _culprit(screener, series, error)
            if symbol is not None:
                error = f"{symbol}: {error}"
        if bad is None or symbol is None or symbol in bad:
            raise ScreenerError(error)
        bad[symbol] = error  # type: ignore[index]
        if native is not None:
            native = _without(native, symbol)
        else:
            series = _without(series, symbol)
    result = ScanResult.from_response(response)
    if not bad:
        return replace(result, source=(screener, data))
    # explain reads the data that was scanned: without the refused symbols.
    if native is not None:
        scanned = native
    else:
        scanned = {k: v for k, v in data.items() if str(k) not in bad}
    ordered = dict(sorted(bad.items(), key=lambda kv: kv[0].encode("utf-8")))
    return replace(result, bad=ordered, missing=[s for s in result.missing if s not in bad],
                   source=(screener, scanned))


def scan(spec: SpecLike, data: Any, *, progress: Optional[bool] = False,
         on_bad: str = "stop") -> ScanResult:
    """Scan whole histories: ``data`` maps each symbol to a frame (see ``to_series``), or is one
    pandas, polars or pyarrow table (or pyarrow dataset) with a symbol column.

    Runs the scan on a fresh screener through its columnar entry (the JSON "scan" when frames
    carry side feeds as JSON records) and returns its result. Only the frames of the universe's
    symbols are read. A bad specification raises ``ScreenerError`` with the screener's message;
    so does bad data with ``on_bad="stop"`` (the default), while ``on_bad="skip"`` leaves each
    symbol whose data is bad out of the scan and reports it, with the reason, in the result's
    ``bad``. ``progress=None`` shows a progress bar while converting when stderr is a terminal.
    """
    return _scan_with(_new_screener(spec), data, progress, on_bad, universe_of(spec))


_OK = '{"ok":true}'


def _bar(value: Any) -> Optional[tuple]:
    """One bar given as a dict or a (named) tuple, as the arguments of ``Screener.feed_bar``
    after the symbol; None for anything else (a frame)."""
    if isinstance(value, tuple):
        if not 5 <= len(value) <= 6:
            raise ScreenerError(f"a bar tuple holds time, open, high, low, close and optionally "
                                f"volume; got {len(value)} values")
        return value
    if isinstance(value, dict):
        try:
            bar = (value["time"], value["open"], value["high"], value["low"], value["close"])
        except KeyError as err:
            raise ScreenerError(f"a bar dict needs the key {err.args[0]!r}") from None
        volume = value.get("volume")
        return bar if volume is None else bar + (volume,)
    return None


def _bar_time(symbol: str, value: Any) -> int:
    """A bar's time as integer milliseconds: datetimes as for frames, whole numbers as they are."""
    if isinstance(value, np.integer):
        return int(value)
    if isinstance(value, (float, np.floating)) and float(value).is_integer():
        return int(value)
    try:
        import pandas as pd

        stamp = pd.Timestamp(value)
    except (ImportError, TypeError, ValueError):
        raise ScreenerError(f"{symbol}: a bar's time must be an integer or a datetime, "
                            f"got {value!r}") from None
    if stamp is pd.NaT:
        raise ScreenerError(f"{symbol}: a bar's time is missing")
    if stamp.tzinfo is not None:
        stamp = stamp.tz_convert("UTC").tz_localize(None)
    return int(stamp.value // 1_000_000)


class LiveScreener:
    """A ``Screener`` with DataFrame conveniences for the live path.

    ``feed(symbol, frame)`` pushes bars, ``evaluate()`` returns a ``ScanResult`` and ``scan(data)``
    scans whole histories; ``command`` is the native screener's own, unchanged. The native object
    is ``.screener`` (bound to the thread that created it).
    """

    def __init__(self, spec: Union[SpecLike, Screener]):
        self.screener = spec if isinstance(spec, Screener) else _new_screener(spec)
        self._universe = None if isinstance(spec, Screener) else universe_of(spec)
        self._last: Dict[str, int] = {}  # time of the last bar fed one at a time, per symbol

    def command(self, cmd_json: str) -> str:
        """Apply a command JSON and return the resulting response JSON."""
        return self.screener.command(cmd_json)

    def _run(self, cmd: Dict[str, Any]) -> Dict[str, Any]:
        return _answer(self.screener.command(dumps(cmd)))

    def feed(self, symbol: str, frame: Any) -> "LiveScreener":
        """Push one bar, or the bars of ``frame``, to ``symbol``'s live state, in order.

        One bar is a dict with the keys time, open, high, low, close and optionally volume, or
        a tuple (a named tuple too) in that order; it goes to the screener without JSON, a few
        microseconds a bar. A bar earlier than the symbol's last one is refused with
        ``ScreenerError`` and changes nothing; a bar at the same time as the last one is
        applied as a further step, with a ``RuntimeWarning`` (a revised bar is not a
        replacement: feed each time once).

        The columns of a frame go to the screener's columnar entry, one step per row with its
        reference and derivatives columns (plain candles mean what one "feed_batch" means: a
        frame reaching back before the symbol's last bar changes nothing); a frame with side
        feeds as JSON records is fed bar by bar with "feed" commands. Raises ``ScreenerError``
        on the first failing step (the steps before it stay applied).
        """
        bar = _bar(frame)
        if bar is not None:
            if type(bar[0]) is not int:
                bar = (_bar_time(symbol, bar[0]),) + tuple(bar[1:])
            last = self._last.get(symbol)
            response = self.screener.feed_bar(symbol, *bar)
            if response != _OK:
                raise ScreenerError(json.loads(response)["error"])
            if last == bar[0]:
                warnings.warn(f"{symbol}: a second bar at time {last} was applied as a further "
                              "step", RuntimeWarning, stacklevel=2)
            self._last[symbol] = bar[0]
            return self
        self._last.pop(symbol, None)
        columns = _frame_columns(symbol, frame)
        if columns is not None:
            _answer(self.screener.feed_columns(symbol, columns))
            return self
        series = to_series(symbol, frame)
        if isinstance(series, dict):
            candles = series["candles"]
            keys = {"reference": "reference", "derivs": "deriv", "books": "orderbook",
                    "trades": "trades", "sections": "cross_section"}
            for i, candle in enumerate(candles):
                feeds = {keys[k]: (v[i][4] if k == "reference" else v[i])
                         for k, v in series.items() if k in keys}
                self._run({"cmd": "feed", "symbol": symbol, "candle": candle, "feeds": feeds})
        else:
            self._run({"cmd": "feed_batch", "symbol": symbol, "candles": series})
        return self

    def evaluate(self) -> ScanResult:
        """Decide the condition over the live state."""
        result = ScanResult.from_response(self.screener.command('{"cmd":"evaluate"}'))
        return replace(result, source=(self.screener, None))

    def explain(self, symbols: Union[str, Sequence[str]]) -> Any:
        """Why ``symbols`` match or not over the live state, as ``evaluate`` decides: an
        ``Explanation`` of the final state (the live state keeps no history to trace)."""
        from .explain import explain_with

        return explain_with(self.screener, None, symbols)

    def scan(self, data: Any, *, progress: Optional[bool] = False,
             on_bad: str = "stop") -> ScanResult:
        """Scan whole histories with this screener's specification (the live state is kept);
        ``on_bad`` as for ``quorva_screener.scan``."""
        return _scan_with(self.screener, data, progress, on_bad, self._universe)

    def reset(self) -> None:
        self._run({"cmd": "reset"})
        self._last.clear()

    def set_spec(self, spec: SpecLike) -> None:
        """Replace the specification (the live state is emptied)."""
        self._run({"cmd": "set_spec", "spec": json.loads(spec) if isinstance(spec, str) else spec})
        self._universe = universe_of(spec)
        self._last.clear()

"""Array and streaming access to the indicator library.

>>> from quorva_screener import indicators
>>> out = indicators.compute("Sma", [3], close=[1.0, 2.0, 3.0, 4.0])
>>> out["value"].tolist()
[nan, nan, 2.0, 3.0]
>>> indicators.compute("Sma", close=[1.0, 2.0, 3.0, 4.0], period=2)["value"].tolist()
[nan, 1.5, 2.5, 3.5]

Every catalogue name works here with the same parameters as in a scan
specification, given by position, by name or left to their defaults
(``describe(name)`` lists them). ``compute`` runs one indicator over whole
columns and returns a dict of float64 arrays aligned with the input: the value
line under ``"value"`` and each named output under its suffix, NaN where nothing
was yielded; pandas or polars columns give pandas or polars back.
``Indicator`` is the streaming form, fed one bar at a time.
"""

from __future__ import annotations

import difflib
from typing import Any, Dict, List, Mapping, NamedTuple, Optional, Sequence, Tuple, Union

import numpy as np

from . import _indicators
from ._docs import TABLE as _DOCS
from ._docs._schema import Doc, Output, Param

__all__ = ["CatalogueEntry", "Doc", "Indicator", "Output", "Param", "catalogue", "compute",
           "describe", "resolve_params", "MAX_PERIOD"]

MAX_PERIOD: int = _indicators.MAX_PERIOD


class CatalogueEntry(NamedTuple):
    name: str
    alias_of: Optional[str]
    params: Tuple[str, ...]   # the parameter kinds: "count", "real", "i32", "u32"
    feed: str
    kind: str
    suffixes: Tuple[str, ...]
    doc: Doc                  # parameter names, meanings and defaults, outputs, range, warm-up


_CATALOGUE: Dict[str, CatalogueEntry] = {
    row[0]: CatalogueEntry(*row, _DOCS[row[0]]) for row in _indicators.catalogue()
}

# TA-Lib function names, and names written in any case, to the catalogue names they mean.
_OTHER_NAMES: Dict[str, str] = {}
for _doc in _DOCS.values():
    if _CATALOGUE[_doc.name].alias_of is None:
        for _t in _doc.talib:
            _OTHER_NAMES.setdefault(_t, _doc.name)
_OTHER_NAMES.update({"MACD": "MacdIndicator", "BBANDS": "BollingerBands"})
_LOWER = {n.lower(): n for n in _CATALOGUE}


def _nearest(word: str, choices: Sequence[str]) -> List[str]:
    lower = {c.lower(): c for c in choices}
    found = [c for c in lower if len(word) >= 3 and c.startswith(word.lower())]
    found += [c for c in difflib.get_close_matches(word.lower(), list(lower), n=3, cutoff=0.7)
              if c not in found]
    return [lower[f] for f in found[:3]]


def suggest(name: str) -> List[str]:
    """Catalogue names a mistyped ``name`` probably meant: the same name in another case or the
    type a TA-Lib function name stands for; failing those, the closest spellings."""
    def canonical(n: str) -> str:
        return _CATALOGUE[n].alias_of or n

    direct = _LOWER.get(name.lower()) or _OTHER_NAMES.get(name.upper())
    if direct and direct != name:
        return [canonical(direct)]
    out: List[str] = []
    for candidate in _nearest(name, list(_CATALOGUE)):
        if canonical(candidate) != name and canonical(candidate) not in out:
            out.append(canonical(candidate))
    return out


def _did_you_mean(options: Sequence[str]) -> str:
    if not options:
        return ""
    return " (did you mean " + " or ".join(options) + "?)"


def unknown_type(name: str) -> ValueError:
    return ValueError(f"unknown indicator type: {name}{_did_you_mean(suggest(name))}")


def describe(name: str) -> Doc:
    """The documentation row of ``name``: each parameter's name, meaning, default and valid
    values, each output's meaning, the value's range, the warm-up, the family and, where our
    definition departs from the most common one, a note.

    >>> [(p.name, p.default) for p in describe("MacdIndicator").params]
    [('fast', 12), ('slow', 26), ('signal', 9)]
    """
    entry = _CATALOGUE.get(name)
    if entry is None:
        raise unknown_type(name)
    return entry.doc


def resolve_params(name: str, params: Sequence[float] = (),
                   named: Optional[Mapping[str, float]] = None) -> List[float]:
    """The full positional parameter list of ``name``: ``params`` by position, then ``named``
    by parameter name, then the defaults. Unknown names, unknown or surplus parameters raise
    ``ValueError`` naming what is accepted; the values themselves are checked by the library.

    >>> resolve_params("BollingerBands", named={"k": 2.5})
    [20, 2.5]
    """
    entry = _CATALOGUE.get(name)
    if entry is None:
        raise unknown_type(name)
    if not named and len(params) == len(entry.params):
        return list(params)  # every position given: nothing to fill or check
    accepted = [p.name for p in entry.doc.params]
    listed = ", ".join(accepted)
    params = list(params)
    if len(params) > len(accepted):
        takes = (f"takes {len(accepted)} parameter{'s' if len(accepted) != 1 else ''} ({listed})"
                 if accepted else "takes no parameters")
        raise ValueError(f"{name} {takes}, got {len(params)}")
    named = dict(named or {})
    for key in named:
        if key not in accepted:
            hint = _did_you_mean(_nearest(key, accepted))
            accepts = f"it accepts: {listed}" if accepted else "it takes no parameters"
            raise ValueError(f"{name} has no parameter {key!r}{hint}; {accepts}")
        if accepted.index(key) < len(params):
            raise ValueError(f"{name} got parameter {key!r} both by position and by name")
    return params + [named.get(p.name, p.default) for p in entry.doc.params[len(params):]]


def check_field(name: str, field: str) -> None:
    """Raises ``ValueError`` unless ``field`` is one of the named outputs of ``name``."""
    entry = _CATALOGUE.get(name)
    if entry is None:
        raise unknown_type(name)
    if field in entry.suffixes:
        return
    if not entry.suffixes:
        raise ValueError(f"{name} has no output {field!r} (it has no named outputs)")
    hint = _did_you_mean(_nearest(field, entry.suffixes))
    raise ValueError(f"{name} has no output {field!r}{hint}; its outputs: "
                     f"{', '.join(entry.suffixes)}")

# The columns each evaluator kind reads (besides the optional time and volume), from the
# extension's one table.
_NEEDS: Dict[str, Tuple[str, ...]] = _indicators.KIND_COLUMNS


def catalogue() -> List[CatalogueEntry]:
    """Every accepted type name (aliases included) with its parameter kinds, feed,
    evaluator kind, secondary suffixes and ``doc``: the parameter names, meanings, defaults
    and valid values, output meanings, value range, warm-up and notes (``print(entry.doc)``
    shows them as ``quorva-screener indicators --show`` does), sorted by name."""
    return list(_CATALOGUE.values())


def _entry(name: str) -> Optional[CatalogueEntry]:
    entry = _CATALOGUE.get(name)
    if entry is not None and entry.alias_of:
        entry = _CATALOGUE[entry.alias_of]
    return entry


def _float_column(values: Any) -> Optional[np.ndarray]:
    if values is None:
        return None
    return np.ascontiguousarray(values, dtype=np.float64)


def _tick_records(derivs: Any) -> Any:
    """Derivatives ticks given as columns per field (anything with ``keys()``, such as a dict of
    arrays or a DataFrame) become one record per step; a row whose fields other than the
    timestamp are all NaN is a step without a tick."""
    if derivs is None or not hasattr(derivs, "keys"):
        return derivs
    names = [str(k) for k in derivs.keys()]
    columns = [np.asarray(derivs[k]).tolist() for k in derivs.keys()]
    lengths = {n: len(c) for n, c in zip(names, columns)}
    if len(set(lengths.values())) > 1:
        raise ValueError(f"derivs columns differ in length: {lengths}")

    def empty(row: Sequence[Any]) -> bool:
        return all(v is None or (isinstance(v, float) and v != v)
                   for n, v in zip(names, row) if n != "timestamp")

    return [None if empty(row) else dict(zip(names, row)) for row in zip(*columns)]


_COLUMN_NAMES = ("open", "high", "low", "close", "volume", "time", "reference")


def _frame_kind(value: Any) -> Optional[str]:
    """"pandas" or "polars" for a Series or DataFrame of those libraries, else None."""
    if value is None or isinstance(value, (np.ndarray, list, tuple)):
        return None
    module = type(value).__module__.partition(".")[0]
    return module if module in ("pandas", "polars") and hasattr(value, "__len__") else None


def _frame_columns(frame: Any) -> Dict[str, Any]:
    """The candle columns of a DataFrame, found by name in any case; a pandas DatetimeIndex
    stands in for a missing time column."""
    by_lower = {str(c).lower(): c for c in frame.columns}
    out = {k: frame[by_lower[k]] for k in _COLUMN_NAMES if k in by_lower}
    if "time" not in out and "timestamp" in by_lower:
        out["time"] = frame[by_lower["timestamp"]]
    index = getattr(frame, "index", None)
    if "time" not in out and hasattr(index, "as_unit") and hasattr(index, "asi8"):
        out["time"] = index.as_unit("ms").asi8  # a DatetimeIndex, in UTC milliseconds
    return out


def _time_column(values: Any) -> Optional[np.ndarray]:
    if values is None:
        return None
    array = np.asarray(values)
    if array.dtype.kind == "M":
        array = array.astype("datetime64[ms]").astype(np.int64)
    return np.ascontiguousarray(array, dtype=np.int64)


def _label(name: str, values: Sequence[float]) -> str:
    return f"{name}({','.join(_plain(v) for v in values)})"


def _plain(v: float) -> str:
    return str(int(v)) if float(v).is_integer() else repr(float(v))


def _wrap(result: Dict[str, np.ndarray], label: str, like: Any, kind: str) -> Any:
    """The result in the library of the input: a Series for one line, else a DataFrame."""
    if kind == "pandas":
        import pandas as pd

        index = like.index
        if len(result) == 1:
            return pd.Series(result["value"], index=index, name=label)
        return pd.DataFrame(result, index=index)
    import polars as pl

    if len(result) == 1:
        return pl.Series(label, result["value"])
    return pl.DataFrame(result)


def compute(
    name: str,
    params: Union[Sequence[float], Any] = (),
    *,
    open: Any = None,
    high: Any = None,
    low: Any = None,
    close: Any = None,
    volume: Any = None,
    time: Any = None,
    reference: Any = None,
    derivs: Any = None,
    books: Optional[Sequence[Any]] = None,
    trades: Optional[Sequence[Any]] = None,
    sections: Optional[Sequence[Any]] = None,
    **named: float,
) -> Any:
    """Run indicator ``name`` over whole columns.

    Parameters go by position in ``params``, by name as keywords (``compute("BollingerBands",
    close=c, period=20, k=2)``), or are left to their defaults; ``describe(name)`` lists them.
    A pandas or polars DataFrame in place of ``params`` supplies the candle columns by name
    (open, high, low, close, volume, time, reference; any case): ``compute("Rsi", df)``.

    Columns are NumPy float64 arrays (``time`` int64, milliseconds since the
    epoch) or anything convertible; contiguous float64 arrays are read in place.
    Feeds that are not columns are per-step sequences of records (``None``
    where a step has none); a record is a dict with the JSON keys or a sequence
    of its values in field order:

    - ``derivs``, derivatives ticks: ``{"funding_rate": 1e-4, "mark_price":
      100.0, "index_price": 99.9, "futures_price": 100.2, "open_interest": 5e5,
      "long_size": 6e3, "short_size": 4e3, "taker_buy_volume": 20.0,
      "taker_sell_volume": 15.0, "long_liquidation": 0.0, "short_liquidation":
      1.0, "timestamp": 1700000000000}`` or the same values as a list; or, in
      place of the sequence, columns per field (a dict of arrays or a
      DataFrame with those names), where a row that is NaN in every field
      but the timestamp is a step without a tick.
    - ``books``, order books: ``([[99.9, 5.0], [99.8, 7.0]], [[100.1, 4.0]])``
      as (bids, asks) of [price, size] levels, or ``{"bids": ..., "asks":
      ...}``.
    - ``trades``, the prints of each step: ``[[100.0, 2.0, "buy",
      1700000000000], {"price": 99.95, "size": 1.0, "side": "sell",
      "timestamp": 1700000000500}]``; ``[]`` is a step without trades.
    - ``sections``, cross-sections of a market: ``{"members": [[0.012, 1e6,
      True, False], {"change": -0.004, "volume": 5e5, "new_high": False,
      "new_low": True}], "timestamp": 1700000000000}``.

    >>> compute("OpenInterestDelta", [], derivs={"funding_rate": [0.0] * 2,
    ...     "mark_price": [100.0] * 2, "index_price": [100.0] * 2,
    ...     "futures_price": [100.0] * 2, "open_interest": [1000.0, 1100.0],
    ...     "long_size": [1.0] * 2, "short_size": [1.0] * 2,
    ...     "taker_buy_volume": [1.0] * 2, "taker_sell_volume": [1.0] * 2,
    ...     "long_liquidation": [0.0] * 2, "short_liquidation": [0.0] * 2,
    ...     "timestamp": [0, 1]})["value"].tolist()
    [nan, 100.0]

    Returns ``{"value": ..., suffix: ...}`` with NaN where the indicator
    yielded nothing. Given pandas columns (or a pandas DataFrame) it returns pandas on the same
    index, given polars it returns polars: a Series named after the indicator ("Rsi(14)") when
    the indicator has no named outputs, else a DataFrame with those columns. Unknown names and
    parameters, bad parameter values and invalid records raise ``ValueError`` with the
    library's message.
    """
    columns_in = {"open": open, "high": high, "low": low, "close": close, "volume": volume,
                  "time": time, "reference": reference}
    frame = None
    if _frame_kind(params) is not None and hasattr(params, "columns"):
        frame, params = params, ()
        for key, column in _frame_columns(frame).items():
            if columns_in[key] is None:
                columns_in[key] = column
    like = frame
    if like is None:
        like = next((v for v in columns_in.values() if _frame_kind(v) is not None), None)
    values = resolve_params(name, params, named)
    result = _compute(name, values, columns_in, derivs, books, trades, sections)
    kind = _frame_kind(like) if like is not None else None
    if kind is None:
        return result
    return _wrap(result, _label(name, values), like, kind)


def _compute(name: str, params: Sequence[float], given: Dict[str, Any], derivs: Any,
             books: Any, trades: Any, sections: Any) -> Dict[str, np.ndarray]:
    open, high, low, close, volume, time, reference = (given[k] for k in _COLUMN_NAMES)
    derivs = _tick_records(derivs)
    entry = _entry(name)
    columns = {
        "open": _float_column(open),
        "high": _float_column(high),
        "low": _float_column(low),
        "close": _float_column(close),
        "volume": _float_column(volume),
        "reference": _float_column(reference),
    }
    times = _time_column(time)
    sides = {"derivs": derivs, "books": books, "trades": trades, "sections": sections}
    lengths = {k: len(v) for k, v in columns.items() if v is not None}
    lengths.update({k: len(v) for k, v in sides.items() if v is not None})
    if times is not None:
        lengths["time"] = len(times)
    if entry is not None:
        given = {**columns, **sides}
        missing = [c for c in _NEEDS.get(entry.kind, ()) if given.get(c) is None]
        if missing:
            raise ValueError(
                f"{name} ({entry.kind}) needs the column(s): {', '.join(missing)}"
            )
    if len(set(lengths.values())) > 1:
        raise ValueError(f"columns differ in length: {lengths}")
    n = next(iter(lengths.values()), 0)
    suffixes = entry.suffixes if entry is not None else ()
    out = np.empty((1 + len(suffixes), n))  # every cell is written, NaN where nothing
    _indicators._run(
        name,
        list(params),
        n,
        times,
        columns["open"],
        columns["high"],
        columns["low"],
        columns["close"],
        columns["volume"],
        columns["reference"],
        out,
        derivs,
        books,
        trades,
        sections,
    )
    result = {"value": out[0]}
    for i, suffix in enumerate(suffixes):
        result[suffix] = out[1 + i]
    return result


class Indicator(_indicators.Indicator):
    """A streaming indicator: feed one step at a time with ``update``.

    >>> sma = Indicator("Sma", [2])
    >>> sma.update(1.0), sma.update(3.0)
    (None, 2.0)
    >>> Indicator("Rsi").warmup, Indicator("MacdIndicator", signal=5).params
    (15, (12.0, 26.0, 5.0))

    Parameters go by position, by name, or are left to their defaults, as in ``compute``.

    ``update(close, *, open, high, low, volume, time, reference, deriv, book,
    trades, section)`` returns the value or None; ``outputs`` holds the named
    secondary values of the last update that yielded; ``warmup`` the steps
    after which it can first yield. Bad names and parameters raise ValueError
    with the library's message.
    """

    __slots__ = ()

    def __new__(cls, name: str, params: Sequence[float] = (), **named: float) -> "Indicator":
        return super().__new__(cls, name, resolve_params(name, params, named))

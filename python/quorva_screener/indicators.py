"""Array and streaming access to the indicator library.

>>> from quorva_screener import indicators
>>> out = indicators.compute("Sma", [3], close=[1.0, 2.0, 3.0, 4.0])
>>> out["value"].tolist()
[nan, nan, 2.0, 3.0]

Every catalogue name works here with the same parameters as in a scan
specification. ``compute`` runs one indicator over whole columns and returns a
dict of float64 arrays aligned with the input: the value line under ``"value"``
and each named output under its suffix, NaN where nothing was yielded.
``Indicator`` is the streaming form, fed one bar at a time.
"""

from __future__ import annotations

from typing import Any, Dict, List, NamedTuple, Optional, Sequence, Tuple

import numpy as np

from . import _indicators

__all__ = ["CatalogueEntry", "Indicator", "catalogue", "compute", "MAX_PERIOD"]

MAX_PERIOD: int = _indicators.MAX_PERIOD


class CatalogueEntry(NamedTuple):
    name: str
    alias_of: Optional[str]
    params: Tuple[str, ...]
    feed: str
    kind: str
    suffixes: Tuple[str, ...]


_CATALOGUE: Dict[str, CatalogueEntry] = {
    row[0]: CatalogueEntry(*row) for row in _indicators.catalogue()
}

# The candle columns each evaluator kind reads (besides the optional time and volume).
_NEEDS = {
    "close series": ("close",),
    "bar": ("open", "high", "low", "close"),
    "reference pair": ("close", "reference"),
    "derivatives": ("derivs",),
    "order book": ("books",),
    "trades": ("trades",),
    "trades and books": ("close", "trades", "books"),
    "cross-section": ("sections",),
}


def catalogue() -> List[CatalogueEntry]:
    """Every accepted type name (aliases included) with its parameter kinds, feed,
    evaluator kind and secondary suffixes, sorted by name."""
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


def compute(
    name: str,
    params: Sequence[float] = (),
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
) -> Dict[str, np.ndarray]:
    """Run indicator ``name`` with ``params`` over whole columns.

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
    yielded nothing. Unknown names, bad parameters and invalid records raise
    ``ValueError`` with the library's message.
    """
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
    times = None if time is None else np.ascontiguousarray(time, dtype=np.int64)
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


Indicator = _indicators.Indicator
Indicator.__module__ = __name__
Indicator.__doc__ = """A streaming indicator: feed one step at a time with ``update``.

    >>> sma = Indicator("Sma", [2])
    >>> sma.update(1.0), sma.update(3.0)
    (None, 2.0)

    ``update(close, *, open, high, low, volume, time, reference, deriv, book,
    trades, section)`` returns the value or None; ``outputs`` holds the named
    secondary values of the last update that yielded; ``warmup`` the steps
    after which it can first yield. Bad names and parameters raise ValueError
    with the library's message.
    """

"""Why a symbol matched: its close, the spec's indicator lines and the bars where the condition held.

``plot_symbol(spec, data, "AAA", "aaa.png")`` replays the symbol's bars through a live screener
(one "feed" and one "evaluate" per bar) to find the bars where the condition held, computes each
indicator of the condition and the rank over the same bars, and draws them with matplotlib
(Agg backend, no display needed). Lines on the scale of the price share the price panel; the
others (oscillators, volumes) go to a panel below. The symbol is replayed on its own, so
market-wide conditions (cross-section, breadth) see a market of one.
"""

from __future__ import annotations

import json
from typing import Any, Dict, Iterator, List, Mapping, Optional, Tuple

import numpy as np

from ._frames import LiveScreener, ScreenerError, to_series
from . import indicators

__all__ = ["plot_symbol", "condition_held", "indicator_nodes"]


def _number(x: float) -> str:
    return str(int(x)) if float(x).is_integer() else repr(float(x))


def _label(node: Mapping[str, Any]) -> str:
    text = f"{node['name']}({','.join(_number(p) for p in node.get('params', []))})"
    return f"{text}.{node['field']}" if node.get("field") else text


def _walk(node: Any) -> Iterator[Mapping[str, Any]]:
    if isinstance(node, Mapping):
        if node.get("kind") == "indicator":
            yield node
        for value in node.values():
            yield from _walk(value)
    elif isinstance(node, list):
        for value in node:
            yield from _walk(value)


def indicator_nodes(spec: Mapping[str, Any]) -> List[Mapping[str, Any]]:
    """The distinct indicator expressions of the condition and the rank, in first-use order."""
    seen: Dict[str, Mapping[str, Any]] = {}
    for node in _walk([spec.get("condition"), (spec.get("rank") or {}).get("by")]):
        seen.setdefault(_label(node), node)
    return list(seen.values())


def _candles(series: Any) -> np.ndarray:
    rows = series["candles"] if isinstance(series, dict) else series
    out = np.full((len(rows), 6), np.nan)
    for i, row in enumerate(rows):
        values = list(row.values()) if isinstance(row, dict) else list(row)
        out[i, :len(values)] = values
    out[np.isnan(out[:, 5]), 5] = 0.0
    return out


def _reference_closes(spec: Mapping[str, Any], data: Mapping[str, Any], symbol: str,
                      series: Any, times: np.ndarray) -> Optional[np.ndarray]:
    if isinstance(series, dict) and series.get("reference") is not None:
        return _candles(series["reference"])[:, 4]
    ref = spec.get("reference")
    if not ref or ref not in data:
        return None
    ref_bars = _candles(to_series(ref, data[ref]))
    closes = dict(zip(ref_bars[:, 0].astype(np.int64).tolist(), ref_bars[:, 4].tolist()))
    return np.array([closes.get(int(t), np.nan) for t in times])


def condition_held(spec: Mapping[str, Any], data: Mapping[str, Any], symbol: str) -> np.ndarray:
    """For each bar of ``symbol``, whether the condition held after that bar."""
    series = to_series(symbol, data[symbol])
    bars = _candles(series)
    reference = _reference_closes(spec, data, symbol, series, bars[:, 0])
    solo = {k: v for k, v in spec.items() if k not in ("reference", "rank", "limit")}
    solo["universe"] = [symbol]
    live = LiveScreener(json.dumps(solo))
    sides = {"derivs": "deriv", "books": "orderbook", "trades": "trades",
             "sections": "cross_section"}
    held = np.zeros(len(bars), dtype=bool)
    for i, row in enumerate(bars):
        candle = [int(row[0])] + row[1:].tolist()
        feeds: Dict[str, Any] = {}
        if reference is not None and np.isfinite(reference[i]):
            feeds["reference"] = float(reference[i])
        if isinstance(series, dict):
            feeds.update({sides[k]: v[i] for k, v in series.items() if k in sides})
        live.command(json.dumps({"cmd": "feed", "symbol": symbol, "candle": candle,
                                 "feeds": feeds}))
        held[i] = len(live.evaluate()) > 0
    return held


def _lines(spec: Mapping[str, Any], bars: np.ndarray,
           reference: Optional[np.ndarray]) -> List[Tuple[str, np.ndarray]]:
    out = []
    signatures = {e.name: len(e.params) for e in indicators.catalogue()}
    for node in indicator_nodes(spec):
        # The engine ignores parameters beyond the signature; the Python helpers refuse them.
        params = list(node.get("params", []))[:signatures.get(node["name"], None)]
        try:
            values = indicators.compute(
                node["name"], params, open=bars[:, 1], high=bars[:, 2],
                low=bars[:, 3], close=bars[:, 4], volume=bars[:, 5],
                time=bars[:, 0].astype(np.int64), reference=reference)
        except ValueError:
            continue  # needs a feed the bars do not carry
        line = values.get(node.get("field") or "value")
        if line is not None and np.isfinite(line).any():
            out.append((_label(node), line))
    return out


def _price_like(line: np.ndarray, close: np.ndarray) -> bool:
    """A line drawn over the price: close to it and no choppier than it (an average, a band, a
    stop), unlike an oscillator that merely shares its scale."""
    ok = np.isfinite(line) & np.isfinite(close) & (close != 0)
    if ok.sum() < 3:
        return False
    near = np.median(np.abs(line[ok] / close[ok] - 1.0)) < 0.25
    choppy = np.std(np.diff(line[ok])) > 1.5 * np.std(np.diff(close[ok]))
    return bool(near and not choppy)


def plot_symbol(spec: Mapping[str, Any], data: Mapping[str, Any], symbol: str, output: str, *,
                width: int = 1000, height: int = 600) -> int:
    """Draw ``symbol`` into the PNG ``output`` (``width`` x ``height`` pixels).

    Returns the number of bars where the condition held. Raises ``ScreenerError`` for a symbol
    without data or a specification the screener rejects.
    """
    if symbol not in data:
        raise ScreenerError(f"no data for symbol {symbol}")
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    held = condition_held(spec, data, symbol)
    series = to_series(symbol, data[symbol])
    bars = _candles(series)
    reference = _reference_closes(spec, data, symbol, series, bars[:, 0])
    lines = _lines(spec, bars, reference)
    close = bars[:, 4]
    times = bars[:, 0]
    # Epoch milliseconds (the screener's unit) or seconds are drawn as dates; other times as they are.
    x: Any = times
    if times.size and 1e11 < times.min() < 1e13:
        x = times.astype("datetime64[ms]")
    elif times.size and 1e8 < times.min() < 1e10:
        x = times.astype("datetime64[s]")

    on_price = [(n, v) for n, v in lines if _price_like(v, close)]
    upper = {n for n, _ in on_price}
    below = [(n, v) for n, v in lines if n not in upper]

    dpi = 100
    fig = plt.figure(figsize=(width / dpi, height / dpi), dpi=dpi)
    if below:
        top, bottom = fig.subplots(2, 1, sharex=True, gridspec_kw={"height_ratios": [3, 1]})
    else:
        top, bottom = fig.subplots(1, 1), None
    top.plot(x, close, color="#222222", linewidth=1.0, label="close")
    for name, values in on_price:
        top.plot(x, values, linewidth=1.0, label=name)
    if held.any():
        top.scatter(np.asarray(x)[held], close[held], marker="^", s=14, color="#1a9850",
                    zorder=3, label="condition held")
    top.set_title(f"{symbol}: condition held on {int(held.sum())} of {len(held)} bars"
                  + ("; matches at the last bar" if held.size and held[-1] else ""))
    top.legend(loc="upper left", fontsize=8)
    top.grid(alpha=0.3)
    if bottom is not None:
        for name, values in below:
            bottom.plot(x, values, linewidth=1.0, label=name)
        bottom.legend(loc="upper left", fontsize=8)
        bottom.grid(alpha=0.3)
    fig.autofmt_xdate()
    fig.savefig(output, dpi=dpi)
    plt.close(fig)
    return int(held.sum())

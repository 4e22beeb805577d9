"""Why a symbol matched, drawn: its close, the spec's indicator lines and the bars where each part
of the condition held.

Everything drawn comes from the per-bar trace of an explanation (``quorva_screener.explain``):
the whole market is replayed as the scan replays it, so cross-section and breadth conditions are
decided among all symbols at every bar, exactly as the scan decides them. ``plot_data`` gives
the series to draw, ``figure`` the matplotlib figure (Agg backend, no display needed) and
``plot_symbol`` writes it as a PNG. Lines on the scale of the price share the price panel;
other lines go to panels below, one per scale (0..1, 0..100, and otherwise by order of
magnitude); a strip at the bottom shows, per condition node, the bars where it held. Legends
stand to the right of the panels, clear of the lines.
"""

from __future__ import annotations

import math
from dataclasses import dataclass, field
from typing import Any, Dict, Iterator, List, Mapping, Optional, Tuple

import numpy as np

from ._frames import ScreenerError, _new_screener
from .explain import Explanation, _walk, explain_with, node_title

__all__ = ["plot_symbol", "plot_data", "figure", "condition_held", "indicator_nodes", "PlotData"]


def _number(x: float) -> str:
    return str(int(x)) if float(x).is_integer() else repr(float(x))


def _label(node: Mapping[str, Any]) -> str:
    text = f"{node['name']}({','.join(_number(p) for p in node.get('params', []))})"
    return f"{text}.{node['field']}" if node.get("field") else text


def _indicators(node: Any) -> Iterator[Mapping[str, Any]]:
    if isinstance(node, Mapping):
        if node.get("kind") == "indicator":
            yield node
        for value in node.values():
            yield from _indicators(value)
    elif isinstance(node, list):
        for value in node:
            yield from _indicators(value)


def indicator_nodes(spec: Mapping[str, Any]) -> List[Mapping[str, Any]]:
    """The distinct indicator expressions of the condition and the rank, in first-use order."""
    seen: Dict[str, Mapping[str, Any]] = {}
    for node in _indicators([spec.get("condition"), (spec.get("rank") or {}).get("by")]):
        seen.setdefault(_label(node), node)
    return list(seen.values())


@dataclass
class PlotData:
    """What a plot draws: per traced bar of the symbol, its time, close, whether the whole
    condition held, each expression's line and each condition node's truth."""

    symbol: str
    time: np.ndarray
    close: np.ndarray
    held: np.ndarray
    lines: List[Tuple[str, np.ndarray]] = field(default_factory=list)
    conditions: List[Tuple[str, np.ndarray]] = field(default_factory=list)  # (title, truth)


def trace_of(spec: Any, data: Any, symbol: str, *, last: Optional[int] = None, start: Any = None,
             end: Any = None, columns: bool = False) -> Explanation:
    """The per-bar explanation of ``symbol`` over the whole ``data`` (every bar when no range)."""
    return explain_with(_new_screener(spec), data, symbol, last=last, start=start, end=end,
                        trace=True, columns=columns)


def plot_data(spec: Any, data: Any, symbol: str, *, last: Optional[int] = None,
              start: Any = None, end: Any = None, columns: bool = False) -> PlotData:
    """The series a plot of ``symbol`` draws, from its per-bar trace (see ``trace_of``)."""
    explanation = trace_of(spec, data, symbol, last=last, start=start, end=end, columns=columns)
    entry = explanation[symbol]
    if "trace" not in entry:
        raise ScreenerError(f"no data for symbol {symbol}")
    rows = entry["trace"]
    n = len(rows)
    time = np.array([r["time"] for r in rows], dtype=np.int64)
    close = np.array([r["candle"][4] for r in rows], dtype=np.float64)
    held = np.array([r["matched"] for r in rows], dtype=bool)

    values: Dict[str, np.ndarray] = {}
    truths: Dict[str, np.ndarray] = {}
    for i, r in enumerate(rows):
        nodes = list(_walk(r["condition"]))
        titles = [node_title(node) for _, node in nodes]
        for (path, node), title in zip(nodes, titles):
            if path:  # the root is `held`
                key = title if titles.count(title) == 1 else f"{title} [{path}]"
                truths.setdefault(key, np.zeros(n, dtype=bool))[i] = node["truth"]
            for e in _line_exprs(node, path):
                label, value = e
                values.setdefault(label, np.full(n, np.nan))[i] = np.nan if value is None else value
    lines = [(k, v) for k, v in values.items() if np.isfinite(v).any()]
    return PlotData(symbol, time, close, held, lines, list(truths.items()))


def _line_exprs(node: Mapping[str, Any], path: str) -> Iterator[Tuple[str, Optional[float]]]:
    """The lines a condition node contributes: its expressions (not constants, not the close,
    not shifted copies), a cross-section's metric and a breadth share."""
    for key in ("left", "right", "expr", "value", "low", "high"):
        e = node.get(key)
        if isinstance(e, Mapping) and "label" in e:
            label = e["label"]
            if label.startswith(("const(", "prev(")) or label == "price.close":
                continue
            yield label, e["value"]
    if node["type"] == "cross_section":
        yield f"{node['expr']['label']}#{node['metric']}", node["metric_value"]
    if node["type"] == "breadth":
        yield f"breadth share [{path}]" if path else "breadth share", node["share"]


def condition_held(spec: Any, data: Any, symbol: str) -> np.ndarray:
    """For each bar of ``symbol``, whether the condition held after that bar, decided over the
    whole market as the scan decides."""
    return plot_data(spec, data, symbol).held


def _price_like(line: np.ndarray, close: np.ndarray) -> bool:
    """A line drawn over the price: close to it and no choppier than it (an average, a band, a
    stop), unlike an oscillator that merely shares its scale."""
    ok = np.isfinite(line) & np.isfinite(close) & (close != 0)
    if ok.sum() < 3:
        return False
    near = np.median(np.abs(line[ok] / close[ok] - 1.0)) < 0.25
    choppy = np.std(np.diff(line[ok])) > 1.5 * np.std(np.diff(close[ok]))
    return bool(near and not choppy)


def _scale(line: np.ndarray) -> str:
    """The panel a line belongs to: lines of one scale share a panel."""
    ok = line[np.isfinite(line)]
    lo, hi = float(ok.min()), float(ok.max())
    if lo >= 0.0 and hi <= 1.0:
        return "0..1"
    if lo >= 0.0 and hi <= 100.0 and hi > 1.0 and np.percentile(ok, 90) > 10.0:
        return "0..100"
    top = max(abs(lo), abs(hi))
    return f"1e{int(math.floor(math.log10(top)))}" if top > 0 else "0"


def panels(data: PlotData) -> List[List[Tuple[str, np.ndarray]]]:
    """The lines grouped by panel: the price panel's first (it may be empty), then one list per
    scale, in the order the scales are first met."""
    price = [(n, v) for n, v in data.lines if _price_like(v, data.close)]
    taken = {n for n, _ in price}
    groups: Dict[str, List[Tuple[str, np.ndarray]]] = {}
    for n, v in data.lines:
        if n not in taken:
            groups.setdefault(_scale(v), []).append((n, v))
    return [price, *groups.values()]


def _x(times: np.ndarray) -> Any:
    """Epoch milliseconds (the screener's unit) or seconds as dates; other times as they are."""
    if times.size and 1e11 < times.min() < 1e13:
        return times.astype("datetime64[ms]")
    if times.size and 1e8 < times.min() < 1e10:
        return times.astype("datetime64[s]")
    return times


def figure(data: PlotData, *, width: int = 1000, height: int = 600) -> Any:
    """The matplotlib figure of ``data`` (the caller closes it)."""
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    groups = panels(data)
    below = groups[1:]
    strip = data.conditions
    ratios = [3.0] + [1.2] * len(below) + ([max(0.6, 0.25 * (len(strip) + 1))] if strip else [])
    dpi = 100
    fig = plt.figure(figsize=(width / dpi, height / dpi), dpi=dpi)
    axes = fig.subplots(len(ratios), 1, sharex=True, squeeze=False,
                        gridspec_kw={"height_ratios": ratios})[:, 0]
    x = _x(data.time)
    top = axes[0]
    top.plot(x, data.close, color="#222222", linewidth=1.0, label="close")
    for name, values in groups[0]:
        top.plot(x, values, linewidth=1.0, label=name)
    if data.held.any():
        top.scatter(np.asarray(x)[data.held], data.close[data.held], marker="^", s=14,
                    color="#1a9850", zorder=3, label="condition held")
    shown = f"{data.symbol}: condition held on {int(data.held.sum())} of {len(data.held)} bars"
    if data.held.size and data.held[-1]:
        shown += "; holds at the last bar"
    top.set_title(shown)
    for ax, group in zip(axes[1:], below):
        for name, values in group:
            ax.plot(x, values, linewidth=1.0, label=name)
    for ax in axes[:1 + len(below)]:
        ax.grid(alpha=0.3)
        # Beside the panel, never over its lines.
        ax.legend(loc="upper left", bbox_to_anchor=(1.01, 1.0), borderaxespad=0.0, fontsize=7,
                  frameon=False)
    if strip:
        ax = axes[-1]
        rows = [("condition", data.held)] + list(strip)
        for i, (title, truth) in enumerate(rows):
            y = len(rows) - 1 - i
            ax.fill_between(x, y - 0.35, y + 0.35, where=truth, step="mid",
                            color="#1a9850" if i == 0 else "#74add1", linewidth=0)
        ax.set_yticks(range(len(rows)))
        ax.set_yticklabels([t if len(t) <= 48 else t[:45] + "..." for t, _ in reversed(rows)],
                           fontsize=7)
        ax.yaxis.tick_right()
        ax.set_ylim(-0.6, len(rows) - 0.4)
        ax.grid(alpha=0.2, axis="x")
    fig.autofmt_xdate()
    fig.subplots_adjust(left=0.07, right=0.72, top=0.94, bottom=0.1, hspace=0.15)
    return fig


def plot_symbol(spec: Any, data: Any, symbol: str, output: str, *, width: int = 1000,
                height: int = 600, last: Optional[int] = None, start: Any = None,
                end: Any = None, columns: bool = False) -> int:
    """Draw ``symbol`` into the PNG ``output`` (``width`` x ``height`` pixels), over its last
    ``last`` bars or the times from ``start`` to ``end`` (all bars by default).

    Returns the number of drawn bars where the condition held. Raises ``ScreenerError`` for a
    symbol without data or a specification or data the screener rejects.
    """
    drawn = plot_data(spec, data, symbol, last=last, start=start, end=end, columns=columns)
    if drawn.time.size == 0:
        raise ScreenerError(f"{symbol}: no bars in the requested range")
    fig = figure(drawn, width=width, height=height)
    import matplotlib.pyplot as plt
    try:
        fig.savefig(output, dpi=100)
    finally:
        plt.close(fig)
    return int(drawn.held.sum())

"""Why a symbol matched or not: the condition tree with every node's truth and every expression's
value, or the reason it is absent ("not warmed up: 9 of 15 bars", "feed missing: trades", "not
enough history: needs 4 bars, has 3"), decided with the whole market exactly as the scan decides.

``explain(spec, data, ["AAA"])`` scans ``data`` (the forms :func:`quorva_screener.scan` takes);
``ScanResult.explain("AAA")`` explains a result already obtained, and ``LiveScreener.explain``
the live state. Add ``last=N`` (the symbol's last N bars) or ``start=``/``end=`` (times or
datetimes) for a per-bar trace: :meth:`Explanation.trace` gives it as a DataFrame, one row per
bar, with each node's truth and each expression's value as the market stood after that bar.
"""

from __future__ import annotations

import json
from typing import Any, Dict, Iterator, List, Mapping, Optional, Sequence, Tuple, Union

from ._frames import (Screener, ScreenerError, SpecLike, _answer, _bar_time, _new_screener,
                      dumps, scan_data, to_series)

__all__ = ["Explanation", "explain", "explain_with", "node_title", "when"]

OPS = {"gt": ">", "ge": ">=", "lt": "<", "le": "<=", "eq": "==", "ne": "!=",
       "crosses_above": "crosses above", "crosses_below": "crosses below"}


def _fmt(value: Any) -> str:
    if value is None:
        return "absent"
    if isinstance(value, float) and value.is_integer() and abs(value) < 1e15:
        return str(int(value))
    return f"{value:.8g}" if isinstance(value, float) else str(value)


def when(t: int) -> str:
    """A time as shown to people: epoch milliseconds (the screener's unit for datetimes) as a
    UTC date, with the time of day unless it is midnight; any other integer as it is."""
    if not 1e11 < t < 1e13:
        return str(t)
    import datetime as dt

    stamp = dt.datetime.fromtimestamp(t / 1000, tz=dt.timezone.utc)
    if stamp.hour == stamp.minute == stamp.second == stamp.microsecond == 0:
        return stamp.strftime("%Y-%m-%d")
    return stamp.strftime("%Y-%m-%d %H:%M:%S")


def _expr(node: Mapping[str, Any]) -> str:
    """``label = value``, or ``label absent (reason)``."""
    if node["value"] is None:
        return f"{node['label']} absent ({node.get('reason', 'no value')})"
    if node["label"].startswith("const("):
        return _fmt(node["value"])
    return f"{node['label']} = {_fmt(node['value'])}"


def node_title(node: Mapping[str, Any]) -> str:
    """A condition node in one line, without its values: ``Rsi(14) > 70``."""
    kind = node["type"]
    if kind == "cmp":
        return f"{node['left']['label']} {OPS[node['op']]} {node['right']['label']}"
    if kind == "cross_section":
        return (f"{node['metric']}({node['expr']['label']}) {OPS[node['op']]} "
                f"{_fmt(node['value'])}")
    if kind == "breadth":
        return f"breadth share {OPS[node['op']]} {_fmt(node['ratio'])}"
    if kind == "between":
        return (f"{node['value']['label']} between {node['low']['label']} and "
                f"{node['high']['label']}")
    if kind in ("rising", "falling"):
        return f"{node['expr']['label']} {kind} over {node['bars']} bars"
    return kind


def _details(node: Mapping[str, Any]) -> str:
    kind = node["type"]
    if kind == "cmp":
        parts = [_expr(node["left"]), _expr(node["right"])]
        if "previous" in node:
            parts.append("previous bar: " + ", ".join(_expr(node["previous"][s])
                                                      for s in ("left", "right")))
        return "; ".join(parts)
    if kind == "cross_section":
        metric = node["metric_value"]
        shown = (f"{node['metric']} {_fmt(metric)} among {node['members']} symbols"
                 if metric is not None else f"no {node['metric']}")
        return f"{_expr(node['expr'])}; {shown}"
    if kind == "breadth":
        return (f"share {_fmt(node['share'])}: held for {node['held']} of {node['ready']} "
                "ready symbols")
    if kind == "between":
        return "; ".join(_expr(node[k]) for k in ("value", "low", "high"))
    if kind in ("rising", "falling"):
        return f"{_expr(node['expr'])}; {_expr(node['then'])}"
    return ""


def _children(node: Mapping[str, Any]) -> List[Mapping[str, Any]]:
    if node["type"] in ("all", "any"):
        return list(node["conditions"])
    if node["type"] == "not":
        return [node["condition"]]
    if node["type"] == "breadth":
        return [node["inner"]]
    return []


def _tree_lines(node: Mapping[str, Any], lead: str, last: bool, top: bool) -> Iterator[str]:
    mark = "" if top else ("`- " if last else "|- ")
    truth = "true " if node["truth"] else "false"
    details = _details(node)
    line = f"{lead}{mark}[{truth}] {node_title(node)}"
    if details:
        line += f"    {details}"
    if not node["truth"] and "reason" in node and node["type"] not in ("cmp", "between",
                                                                        "rising", "falling"):
        line += f"    ({node['reason']})"
    yield line
    kids = _children(node)
    inner = lead + ("" if top else ("   " if last else "|  "))
    if node["type"] == "breadth" and kids:
        inner_lead = inner + "   "
        yield f"{inner}`- for this symbol:"
        yield from _tree_lines(kids[0], inner_lead, True, False)
        return
    for i, kid in enumerate(kids):
        yield from _tree_lines(kid, inner, i == len(kids) - 1, False)


def _walk(node: Mapping[str, Any], path: str = "") -> Iterator[Tuple[str, Mapping[str, Any]]]:
    yield path, node
    for i, kid in enumerate(_children(node)):
        yield from _walk(kid, f"{path}.{i}" if path else str(i))


def _expressions(node: Mapping[str, Any]) -> Iterator[Mapping[str, Any]]:
    for key in ("left", "right", "expr", "value", "low", "high", "then"):
        e = node.get(key)
        if isinstance(e, Mapping) and "label" in e:
            yield e


class Explanation:
    """The answer of ``Screener.explain``: ``raw`` is the JSON text, ``[symbol]`` one symbol's
    explanation as a dict, ``str()`` the readable trees."""

    def __init__(self, raw: str):
        self.raw = raw
        out = _answer(raw)
        self.data: Dict[str, Any] = out
        self.scanned: int = out["scanned"]
        self.missing: List[str] = out.get("missing", [])
        self.stale: List[str] = out.get("stale", [])
        self._by_symbol = {s["symbol"]: s for s in out["symbols"]}

    @property
    def symbols(self) -> List[str]:
        return [s["symbol"] for s in self.data["symbols"]]

    def __getitem__(self, symbol: str) -> Dict[str, Any]:
        try:
            return self._by_symbol[symbol]
        except KeyError:
            raise KeyError(f"{symbol} was not explained; explained: {', '.join(self.symbols)}") \
                from None

    def matched(self, symbol: str) -> bool:
        return bool(self[symbol]["matched"])

    def tree(self, symbol: Optional[str] = None) -> str:
        """The readable tree of one symbol (every symbol when None)."""
        if symbol is None:
            return "\n\n".join(self.tree(s) for s in self.symbols)
        s = self[symbol]
        if "condition" not in s:
            return f"{symbol}: not matched ({s['reason']})"
        if s["listed"]:
            head = f"{symbol}: matched, listed at position {s['position']}"
        elif s["matched"]:
            head = f"{symbol}: matched, {s.get('reason', 'not listed')}"
        else:
            head = f"{symbol}: not matched"
        head += f" (after {s['bars']} bars"
        if "time" in s:
            head += f", last bar at {when(s['time'])}"
        head += ")"
        if not s["ready"]:
            head += f"; {s['ready_reason']}"
        lines = [head, *_tree_lines(s["condition"], "  ", True, True)]
        if "rank_by" in s:
            lines.append(f"  rank by {_expr(s['rank_by'])}")
        return "\n".join(lines)

    def __str__(self) -> str:
        return self.tree()

    def __repr__(self) -> str:
        shown = ", ".join(f"{s}: {'matched' if self.matched(s) else 'not matched'}"
                          for s in self.symbols)
        return f"Explanation({shown})"

    def rows(self, symbol: str) -> List[Dict[str, Any]]:
        """The per-bar trace of ``symbol`` as flat dicts: time, open, high, low, close, volume,
        matched, then one truth per condition node (keyed by its one-line title, with its path
        in the tree when a title repeats) and one value per expression label (None: absent)."""
        s = self[symbol]
        if "trace" not in s:
            raise ScreenerError("this explanation has no per-bar trace; ask for one with last=N "
                                "or start=/end=")
        out = []
        for row in s["trace"]:
            flat: Dict[str, Any] = dict(zip(("time", "open", "high", "low", "close", "volume"),
                                            row["candle"]))
            flat["matched"] = row["matched"]
            titles: Dict[str, int] = {}
            for path, node in _walk(row["condition"]):
                titles[node_title(node)] = titles.get(node_title(node), 0) + 1
            for path, node in _walk(row["condition"]):
                title = node_title(node)
                if path == "":
                    continue
                key = title if titles[title] == 1 else f"{title} [{path}]"
                flat[key] = node["truth"]
                for e in _expressions(node):
                    if not e["label"].startswith("const("):
                        flat.setdefault(e["label"], e["value"])
                if node["type"] == "cross_section":
                    flat.setdefault(f"{node['expr']['label']}#{node['metric']}",
                                    node["metric_value"])
                if node["type"] == "breadth":
                    flat.setdefault(f"breadth share [{path}]", node["share"])
            out.append(flat)
        return out

    def trace(self, symbol: str) -> Any:
        """The per-bar trace of ``symbol`` as a pandas DataFrame (see ``rows``)."""
        import pandas as pd

        rows = self.rows(symbol)
        frame = pd.DataFrame(rows)
        if not rows:
            return frame
        for column in frame.columns[7:]:
            if frame[column].dtype == object and all(v is None or isinstance(v, float)
                                                     for v in frame[column]):
                frame[column] = frame[column].astype(float)
        return frame


def request_text(symbols: Union[str, Sequence[str]], *, last: Optional[int] = None,
                 start: Any = None, end: Any = None, trace: bool = False) -> str:
    """The request JSON of ``Screener.explain``."""
    if isinstance(symbols, str):
        symbols = [symbols]
    req: Dict[str, Any] = {"symbols": [str(s) for s in symbols]}
    if trace:
        req["trace"] = True
    if last is not None:
        if isinstance(last, bool) or not isinstance(last, int) or last <= 0:
            raise ScreenerError(f"last must be a number of bars above 0, not {last!r}")
        req["last"] = last
    for key, value in (("from", start), ("to", end)):
        if value is not None:
            req[key] = value if isinstance(value, int) and not isinstance(value, bool) \
                else _bar_time(key, value)
    return json.dumps(req)


def explain_with(screener: Screener, data: Any, symbols: Union[str, Sequence[str]], *,
                 last: Optional[int] = None, start: Any = None, end: Any = None,
                 trace: bool = False, columns: bool = False) -> Explanation:
    """Explain with an existing screener: over ``data`` (as ``scan`` takes it; ``columns``:
    already as ``Screener.scan_columns`` reads it), or over its live state when ``data`` is
    None (final state only)."""
    request = request_text(symbols, last=last, start=start, end=end, trace=trace)
    if data is None:
        return Explanation(screener.explain(request))
    # Frames read one by one, so that a fault is named as the scan names it.
    native = data if columns else scan_data(data, as_they_are=False)
    if native is None:
        text = dumps({str(s): to_series(str(s), data[s]) for s in data})
        return Explanation(screener.explain(request, text))
    return Explanation(screener.explain(request, native))


def explain(spec: SpecLike, data: Any, symbols: Union[str, Sequence[str]], *,
            last: Optional[int] = None, start: Any = None, end: Any = None,
            trace: bool = False) -> Explanation:
    """Why each of ``symbols`` matches ``spec`` over ``data`` or not (see the module docs).

    ``last=N`` or ``start=``/``end=`` (inclusive; integers as the data's times, or datetimes)
    add a per-bar trace (``trace=True``: every bar). A bad specification or bad data raises
    ``ScreenerError`` with the scan's own message.
    """
    return explain_with(_new_screener(spec), data, symbols, last=last, start=start, end=end,
                        trace=trace)

"""Structure-aware fuzz target: the input bytes drive a generator of valid-looking specifications
and command sequences (feeds with books, trades, derivatives ticks, cross-sections and references;
batches; scans over many symbols; evaluate; set_spec), with occasional damage, so the engine and
the indicators run, not only the reader. Every answer is checked for shape and the screener must
keep answering."""

import json
import math

import _harness
import seeds
import shapes

from quorva_screener import Screener
from quorva_screener import indicators

CATALOGUE = [e for e in indicators.catalogue()]
SPECIAL = [0.0, -0.0, 1e-308, 5e-324, 1e308, -1.0, 1.0, 2.0**53, -2.0**63, 0.5, 100.0]
NASTY = [float("nan"), float("inf"), float("-inf")]


class Draw(_harness.Draw):
    """The shared decisions, and the prices these targets draw."""

    def real(self):
        r = self.int(8)
        if r == 0:
            return self.pick(SPECIAL)
        if r == 1 and self.chance(4):
            return self.pick(NASTY)
        return 10.0 + (self.int(2001) - 1000) / 100.0


def param(d, kind):
    if kind == "count":
        return d.pick([1, 2, 3, 5, 14, 0, indicators.MAX_PERIOD, indicators.MAX_PERIOD + 1]
                      if d.chance(8) else [1, 2, 3, 4, 5, 8, 14])
    if kind == "real":
        return d.pick([0.5, 2.0, 0.02, 0.2, 0.7, 1.5, -1.0, 0.0])
    return d.pick([1, 2, 5, 10, 0, -1, 60])


def indicator(d):
    e = d.pick(CATALOGUE)
    node = {"kind": "indicator", "name": e.name, "params": [param(d, k) for k in e.params]}
    if e.suffixes and d.chance(2):
        node["field"] = d.pick(list(e.suffixes))
    return node


def expr(d, depth=0):
    r = d.int(10 if depth < 3 else 4)
    if r == 0:
        return {"kind": "const", "value": d.real()}
    if r in (1, 2):
        return {"kind": "price", "field": d.pick(["open", "high", "low", "close", "volume"])}
    if r in (3, 4, 5, 6):
        return indicator(d)
    if r == 7:
        return {"kind": "prev", "of": expr(d, depth + 1), "bars": d.int(4)}
    return {"kind": d.pick(["add", "sub", "mul", "div"]), "left": expr(d, depth + 1),
            "right": expr(d, depth + 1)}


def condition(d, depth=0):
    r = d.int(9 if depth < 3 else 2)
    op = d.pick(["gt", "ge", "lt", "le", "eq", "ne", "crosses_above", "crosses_below"])
    if r <= 1:
        return {"type": "cmp", "left": expr(d, depth), "op": op, "right": expr(d, depth)}
    if r == 2:
        return {"type": "between", "value": expr(d, depth), "low": expr(d, depth),
                "high": expr(d, depth)}
    if r == 3:
        return {"type": d.pick(["rising", "falling"]), "expr": expr(d, depth), "bars": d.int(4)}
    if r == 4:
        return {"type": d.pick(["all", "any"]),
                "conditions": [condition(d, depth + 1) for _ in range(d.int(4))]}
    if r == 5:
        return {"type": "not", "condition": condition(d, depth + 1)}
    if r == 6:
        return {"type": "cross_section", "expr": expr(d, depth),
                "metric": d.pick(["rank", "percentile_rank", "z_score"]),
                "op": d.pick(["gt", "ge", "lt", "le"]), "value": d.real()}
    return {"type": "breadth", "inner": condition(d, depth + 1),
            "op": d.pick(["gt", "ge", "lt", "le", "eq"]), "ratio": d.pick([0.0, 0.5, 1.0, 2.0])}


def universe(d):
    n = d.pick([1, 2, 3, 5, 50, 300]) if d.chance(4) else d.pick([1, 2, 3])
    return [f"S{i:03d}" for i in range(n)]


def spec(d):
    out = {"universe": universe(d), "condition": condition(d)}
    if d.chance(3):
        out["rank"] = {"by": expr(d), "desc": d.chance(2)}
    if d.chance(3):
        out["limit"] = d.pick([1, 2, 10, 0])
    if d.chance(4):
        out["timeframe"] = "5m"
    return out


def candle(d, t):
    c = d.real()
    lo, hi = c - d.int(3), c + d.int(3)
    row = [t, c, hi, lo, c, abs(d.real())]
    if d.chance(20):
        row[d.int(6)] = d.pick(NASTY + ["x", None, -1.0])
    if d.chance(3):
        return dict(zip(["time", "open", "high", "low", "close", "volume"], row))
    return row[:5] if d.chance(4) else row


def book(d):
    mid = 10.0 + d.int(100) / 10
    bids = [[mid - 0.1 * (i + 1), 1 + d.int(5)] for i in range(d.int(4) + 1)]
    asks = [[mid + 0.1 * (i + 1), 1 + d.int(5)] for i in range(d.int(4) + 1)]
    if d.chance(15):
        bids.append([d.real(), d.real()])
    return {"bids": bids, "asks": asks}


def trades(d, n=None):
    n = d.int(6) if n is None else n
    return [[10 + d.int(100) / 10, d.int(5) + (0 if d.chance(10) else 1), d.pick(["buy", "sell"])]
            for _ in range(n)]


def deriv(d):
    row = [d.real() / 1000, 100, 100.5, 101, 1 + d.int(9), 1, 1 + d.int(3), 1, 1, 1, 1]
    if d.chance(15):
        row[d.int(11)] = d.real()
    return row


def section(d):
    return {"members": [[d.real() / 10, abs(d.real())] for _ in range(d.int(4) + (0 if d.chance(15) else 1))]}


def feeds(d):
    out = {}
    for key, make in (("orderbook", book), ("deriv", deriv), ("trades", trades),
                      ("cross_section", section), ("reference", lambda d: d.real())):
        if d.chance(2):
            out[key] = make(d)
    return out


def series(d, n):
    if d.chance(2):
        return [candle(d, t + 1) for t in range(n)]
    out = {"candles": [candle(d, t + 1) for t in range(n)]}
    m = n + (1 if d.chance(20) else 0)
    for key, make in (("books", book), ("derivs", deriv), ("sections", section)):
        if d.chance(2):
            out[key] = [make(d) for _ in range(m)]
    if d.chance(2):
        out["trades"] = [trades(d) for _ in range(m)]
    if d.chance(3):
        out["reference"] = [candle(d, t + 1) for t in range(m)]
    return out


def command(d, symbols):
    r = d.int(10)
    sym = d.pick(symbols + ["ZZZ"]) if d.chance(10) else d.pick(symbols)
    if r <= 2:
        c = {"cmd": "feed", "symbol": sym, "candle": candle(d, 1 + d.int(50))}
        if d.chance(2):
            c["feeds"] = feeds(d)
        return c
    if r <= 4:
        c = {"cmd": "feed_batch", "symbol": sym,
             "candles": [candle(d, t + 1) for t in range(d.int(40))]}
        if d.chance(2):
            c["feeds"] = feeds(d)
        return c
    if r <= 6:
        chosen = symbols if len(symbols) < 10 or d.chance(2) else symbols[:d.int(10) + 1]
        return {"cmd": "scan", "data": {s: series(d, d.int(40)) for s in chosen}}
    if r == 7:
        return {"cmd": "evaluate"}
    if r == 8:
        return {"cmd": "set_spec", "spec": spec(d)}
    return {"cmd": d.pick(["reset", "version", "Feed", ""])}


def damage(d, text):
    """Occasionally cuts, repeats or flips part of a valid text."""
    if not d.chance(6) or not text:
        return text
    i = d.int(len(text))
    return d.pick([text[:i], text[:i] + text[i:i + 50] * 2, text[:i] + chr(d.byte()) + text[i + 1:]])


def one(data):
    d = Draw(data)
    text = json.dumps(spec(d), allow_nan=True)
    try:
        s = Screener(damage(d, text))
    except ValueError:
        return
    symbols = json.loads(text)["universe"]
    for _ in range(1 + d.int(6)):
        shapes.command(s, damage(d, json.dumps(command(d, symbols), allow_nan=True)))


if __name__ == "__main__":
    _harness.run(one, [chr(i) * 8 for i in range(0, 256, 7)])

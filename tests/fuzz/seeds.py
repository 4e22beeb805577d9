"""Seed inputs for the fuzz targets: valid specifications and commands covering every command,
every side feed and the shapes the tests use, plus the protocol tests' fixed requests."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

CANDLE = [1, 10, 11, 9, 10.5, 100]
BOOK = {"bids": [[10, 1], [9.5, 2]], "asks": [[11, 1], [11.5, 3]]}
DERIV = [0.01, 100, 100, 100, 1, 1, 1, 1, 1, 1, 1]
SECTION = {"members": [[1.0, 10.0], [-0.5, 5.0]]}
TRADES = [[10, 1, "buy"], [10.5, 2, "sell"]]
FEEDS = {"orderbook": BOOK, "deriv": DERIV, "trades": TRADES, "cross_section": SECTION,
         "reference": 10.2}


def ind(name, *params, field=None):
    node = {"kind": "indicator", "name": name, "params": list(params)}
    if field is not None:
        node["field"] = field
    return node


def price(field="close"):
    return {"kind": "price", "field": field}


def const(v):
    return {"kind": "const", "value": v}


def cmp(left, op, right):
    return {"type": "cmp", "left": left, "op": op, "right": right}


UNIVERSE = ["AAA", "BBB", "CCC"]

CONDITIONS = [
    cmp(price(), "gt", const(10)),
    cmp(ind("Rsi", 14), "lt", const(70)),
    {"type": "all", "conditions": [cmp(ind("Sma", 3), "gt", ind("Ema", 5)),
                                   {"type": "rising", "expr": ind("Wma", 2), "bars": 2}]},
    {"type": "any", "conditions": [cmp(ind("QuotedSpread"), "lt", const(5)),
                                   cmp(ind("FundingRate"), "gt", const(-1))]},
    {"type": "not", "condition": cmp(ind("Vpin", 0.5, 10), "gt", const(0.9))},
    {"type": "between", "value": ind("Stochastic", 5, 3), "low": const(0), "high": const(100)},
    {"type": "cross_section", "expr": ind("Roc", 2), "metric": "rank", "op": "le", "value": 2},
    {"type": "breadth", "inner": cmp(price(), "gt", const(10)), "op": "ge", "ratio": 0.5},
    cmp({"kind": "prev", "of": price(), "bars": 1}, "lt",
        {"kind": "add", "left": price("high"), "right": const(1)}),
    cmp(ind("TickIndex"), "ge", const(0)),
    cmp(ind("Beta", 5), "gt", const(0)),
    cmp(ind("Macd", 3, 6, 2, field="signal"), "gt", const(-100)),
]

SPECS = [{"universe": UNIVERSE, "condition": c} for c in CONDITIONS] + [
    {"universe": UNIVERSE, "condition": CONDITIONS[0], "rank": {"by": ind("Rsi", 3), "desc": True},
     "limit": 2, "timeframe": "1m"},
]


def bars(n, start=1):
    return [[start + i, 10 + i % 3, 11 + i % 3, 9 + i % 3, 10.5 + i % 3, 100 + i] for i in range(n)]


def commands():
    out = [
        {"cmd": "version"}, {"cmd": "reset"}, {"cmd": "evaluate"},
        {"cmd": "feed", "symbol": "AAA", "candle": CANDLE},
        {"cmd": "feed", "symbol": "AAA", "candle": CANDLE, "feeds": FEEDS},
        {"cmd": "feed", "symbol": "BBB", "candle": {"time": 1, "open": 10, "high": 11, "low": 9,
                                                    "close": 10.5, "volume": 100}, "feeds": FEEDS},
        {"cmd": "feed_batch", "symbol": "CCC", "candles": bars(20), "feeds": FEEDS},
        {"cmd": "feed", "symbol": "ZZZ", "candle": CANDLE},
        {"cmd": "scan", "data": {s: bars(30) for s in UNIVERSE}},
        {"cmd": "scan", "data": {s: {"candles": bars(4), "books": [BOOK] * 4, "trades": [TRADES] * 4,
                                     "derivs": [DERIV] * 4, "sections": [SECTION] * 4,
                                     "reference": bars(4)} for s in UNIVERSE}},
        {"cmd": "set_spec", "spec": SPECS[1]},
    ]
    return [json.dumps(c) for c in out]


def protocol_texts():
    try:
        import test_protocol
        return [t for t, _ in test_protocol.FIXED]
    except Exception:  # the fuzz targets also run from a tree without the tests' imports
        return []


def spec_texts():
    return [json.dumps(s) for s in SPECS] + ["{}", "?", '{"universe":[],"condition":{}}']


def command_texts():
    return commands() + protocol_texts() + ['[' * 200, '{"cmd":"version"} x', "", '"\\ud800"']


def write_corpus(directory, texts):
    os.makedirs(directory, exist_ok=True)
    for i, t in enumerate(texts):
        with open(os.path.join(directory, f"seed-{i:03d}"), "wb") as f:
            f.write(t.encode("utf-8", "surrogatepass"))

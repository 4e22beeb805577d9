"""Small builders for the engine tests: specification nodes, candles and a command client."""

import json

from quorva_screener import Screener


def price(field="close"):
    return {"kind": "price", "field": field}


def const(value):
    return {"kind": "const", "value": value}


def ind(name, *params, field=None):
    node = {"kind": "indicator", "name": name, "params": list(params)}
    if field is not None:
        node["field"] = field
    return node


def prev(of, bars):
    return {"kind": "prev", "of": of, "bars": bars}


def arith(kind, left, right):
    return {"kind": kind, "left": left, "right": right}


def cmp(left, op, right):
    return {"type": "cmp", "left": left, "op": op, "right": right}


def gt(left, right):
    return cmp(left, "gt", right)


def close_gt(value):
    return cmp(price(), "gt", const(value))


def always():
    return {"type": "all", "conditions": []}


def spec(condition, universe=("AAA", "BBB"), **extra):
    out = {"universe": list(universe), "condition": condition}
    out.update(extra)
    return out


def bars(closes, start=1, step=1):
    """Flat candles [time, close, close, close, close, 1] at times start, start+step, ..."""
    return [[start + i * step, c, c, c, c, 1] for i, c in enumerate(closes)]


class Client:
    """A Screener driven with dicts; returns the raw response text."""

    def __init__(self, spec_dict):
        self.screener = Screener(json.dumps(spec_dict))

    def __call__(self, cmd, **keys):
        return self.screener.command(json.dumps({"cmd": cmd, **keys}))

    def json(self, cmd, **keys):
        return json.loads(self(cmd, **keys))


def scan(spec_dict, data, **keys):
    """The raw response of one scan on a fresh screener."""
    return Client(spec_dict)("scan", data=data, **keys)


def scan_json(spec_dict, data, **keys):
    return json.loads(scan(spec_dict, data, **keys))


def matched(spec_dict, data):
    """Symbols matched by one scan."""
    return [m["symbol"] for m in scan_json(spec_dict, data)["matches"]]

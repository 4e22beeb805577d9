"""Fuzz target over the indicator module with hostile Python objects: `indicators.compute`, the
streaming `Indicator` and the private `_run`, fed parameters, columns and side records whose
conversion callbacks (`__float__`, `__index__`, `__bool__`) empty the containers being read or
raise, columns of the wrong dtype, misaligned, strided or of mismatched lengths, and huge sizes.
Every call must either answer or raise an ordinary Python exception; the interpreter must live."""

import warnings

import numpy as np

import _harness
from quorva_screener import indicators
from quorva_screener import _indicators

# Casting awkward columns (complex, NaN to integers) warns on every run; the answers are what counts.
warnings.simplefilter("ignore")
CATALOGUE = {e.name: e for e in indicators.catalogue()}
NAMES = sorted(CATALOGUE)
SPECIAL = [0.0, -0.0, 1e-308, 5e-324, 1e308, -1e308, -1.0, 1.0, 2.0**53, 2.0**63, 0.5,
           float("nan"), float("inf"), float("-inf")]
# What an ordinary refusal looks like; anything else escaping a call is a finding.
REFUSALS = (ValueError, TypeError, OverflowError, MemoryError, BufferError, IndexError, KeyError)


class Boom(Exception):
    """Raised by a hostile callback."""


Draw = _harness.Draw


class Hostile:
    """A number whose conversion first empties the containers registered in `victims`, raises,
    or answers something odd."""

    def __init__(self, d, value, victims):
        self.value, self.victims, self.mode = value, victims, d.int(4)

    def _act(self):
        if self.mode == 0:
            for v in list(self.victims):
                v.clear()
        elif self.mode == 1:
            raise Boom()
        return self.value

    def __float__(self):
        v = self._act()
        return float("nan") if self.mode == 2 else float(v)

    def __index__(self):
        return int(self._act()) if np.isfinite(self.value) else 0

    def __bool__(self):
        return bool(self._act())


def number(d, victims, base=None):
    v = base if base is not None else (d.pick(SPECIAL) if d.chance(6) else 1.0 + d.int(2000) / 10.0)
    if d.chance(5):
        return Hostile(d, v, victims)
    if d.chance(20):
        return d.pick([v, int(v) if np.isfinite(v) and abs(v) < 2**62 else v, str(v)])
    return v


def record(d, values, keys, victims):
    """A dict, list or tuple record of `values` (converted through `number`)."""
    shape = d.int(3)
    if shape == 0:
        rec = {k: number(d, victims, v) for k, v in zip(keys, values)}
    else:
        rec = [number(d, victims, v) for v in values]
        if shape == 2 and not d.chance(4):
            return tuple(rec)
    victims.append(rec)
    return rec


def levels(d, victims, side):
    out = [record(d, [100.0 + side * (i + 1), 1.0 + i], ("price", "size"), victims)
           for i in range(d.int(4))]
    victims.append(out)
    return out


def book(d, victims):
    rec = {"bids": levels(d, victims, -1), "asks": levels(d, victims, 1)}
    victims.append(rec)
    return rec if d.chance(3) else [rec["bids"], rec["asks"]]


def trades(d, victims):
    out = []
    for i in range(d.int(4)):
        rec = record(d, [100.0 + i, 1.0], ("price", "size"), victims)
        side = d.pick(["buy", "sell"] * 4 + ["hold", 3])
        if isinstance(rec, dict):
            rec["side"] = side
        elif isinstance(rec, list):
            rec.append(side)
        out.append(rec)
    victims.append(out)
    return out


def deriv(d, victims):
    keys = ("funding_rate", "mark_price", "index_price", "futures_price", "open_interest",
            "long_size", "short_size", "taker_buy_volume", "taker_sell_volume", "long_liquidation",
            "short_liquidation")
    return record(d, [0.001, 100, 100, 100.5, 1e5, 5, 5, 1, 1, 0, 0], keys, victims)


def section(d, victims):
    members = [record(d, [d.int(200) / 100.0 - 1.0, 10.0, d.chance(2), d.chance(2)],
                      ("change", "volume", "new_high", "new_low"), victims)
               for _ in range(d.int(4))]
    victims.append(members)
    rec = {"members": members}
    victims.append(rec)
    return rec


SIDES = {"derivs": deriv, "books": book, "trades": trades, "sections": section}


def column(d, n):
    """A float column of n values in an awkward form."""
    values = 100.0 + np.cumsum(np.array([d.int(200) / 100.0 - 1.0 for _ in range(n)]))
    if d.chance(10):
        values[d.int(max(n, 1)) % max(n, 1):] = d.pick(SPECIAL) if n else 0
    form = d.int(6)
    if form == 0:
        raw = bytearray(8 * n + 1)
        arr = np.frombuffer(raw, dtype=np.float64, offset=1, count=n)
        arr[:] = values
        return arr
    if form == 1:
        wide = np.zeros(2 * n)
        wide[::2] = values
        return wide[::2]
    if form == 2:
        return values.astype(d.pick([np.float32, np.int64, np.int8, np.complex128, object]))
    if form == 3:
        return values.tolist()
    return values


def params(d, name, victims):
    kinds = CATALOGUE[name].params
    out = []
    for kind in kinds:
        if kind == "count":
            v = d.pick([1, 2, 3, 5, 14]) if not d.chance(12) else d.pick(
                [0, -1, indicators.MAX_PERIOD, indicators.MAX_PERIOD + 1, 2**63, float("nan")])
        else:
            v = d.pick([0.5, 2.0, 0.02, 0.7, 1.5, -1.0, 0.0, 1e300, float("inf")])
        out.append(number(d, victims, v) if d.chance(6) else v)
    if d.chance(15):
        out = out[:-1] if d.chance(2) else out + [1.0]
    victims.append(out)
    return out if d.chance(4) else tuple(out) if d.chance(2) else out


def huge(p):
    return any(isinstance(v, (int, float)) and abs(v) >= indicators.MAX_PERIOD for v in p)


def one(data):
    d = Draw(data)
    name = d.pick(NAMES) if not d.chance(30) else d.pick(["", "Nope", "Sma\x00"])
    victims = []
    entry = CATALOGUE.get(name)
    p = params(d, name, victims) if entry else [1.0]
    # Huge windows are cheap to build but costly per bar: a few bars then.
    n = d.int(4) if huge(p) else d.int(60)
    mode = d.pick([0, 0, 1, 1, 2])
    try:
        if mode == 0:
            cols = {k: column(d, n + (1 if d.chance(40) else 0))
                    for k in ("open", "high", "low", "close", "volume", "reference")
                    if d.chance(2) or k == "close"}
            if d.chance(3):
                cols["time"] = np.arange(n, dtype=d.pick([np.int64, np.int32, np.float64]))
            for key, make in SIDES.items():
                if d.chance(4):
                    steps = [make(d, victims) if not d.chance(5) else None for _ in range(n)]
                    victims.append(steps)
                    cols[key] = steps
            indicators.compute(name, p, **cols)
        elif mode == 1:
            ind = indicators.Indicator(name, p)
            for _ in range(n):
                kw = {}
                for key in ("open", "high", "low", "volume", "reference", "time"):
                    if d.chance(3):
                        kw[key] = number(d, victims, 100.0 if key != "time" else 60)
                for key, one_key in (("derivs", "deriv"), ("books", "book"), ("trades", "trades"),
                                     ("sections", "section")):
                    if d.chance(4):
                        kw[one_key] = SIDES[key](d, victims)
                ind.update(number(d, victims, 100.0 + d.int(100) / 10.0), **kw)
                ind.outputs
        else:
            rows = d.int(4)
            out = np.full((rows, max(n, 1)), np.nan, dtype=d.pick([np.float64] * 8 + [np.int64]))
            size = d.pick([n] * 6 + [-1, n + 1, 2**40, -(2**62)])
            _indicators._run(name, p, size, None, None, None, None, column(d, n), None, None,
                             out if not d.chance(8) else out[:, ::2])
    except (Boom,) + REFUSALS:
        pass


if __name__ == "__main__":
    _harness.run(one, [chr(i) * 16 for i in range(0, 256, 5)])

"""The contract every indicator of the catalogue must pass, run over every catalogue type.

Each name runs with its row of typical parameters (tests/contract_params.py) over a few hundred
deterministic random bars carrying every feed: reference closes, derivatives ticks, order books,
trades and cross-sections. A name that legitimately departs from a check is listed below with the
reason; nothing is skipped silently.
"""

import ctypes
import math

import numpy as np
import pytest

from contract_params import PARAMS
from quorva_screener import indicators as ind

N = 300
BAD_AT = 150
ENTRIES = {e.name: e for e in ind.catalogue()}
TYPES = sorted(name for name, e in ENTRIES.items() if not e.alias_of)


BUILT = TYPES

# Names whose first count parameter does not size a buffer, so a value above MAX_PERIOD builds.
ACCEPTS_ABOVE_MAX_PERIOD = {}

# Names that legitimately yield on a step whose own feed is absent or invalid, with the reason.
YIELDS_WITHOUT_FEED = {}

# Windows that count trades rather than steps: warmup() assumes one trade per step, so steps with
# several trades fill them sooner.
COUNTS_TRADES = {
    "AmihudIlliquidity", "KylesLambda", "Pin", "RealizedSpread", "RollMeasure", "TradeImbalance",
    "TradeSignAutocorrelation",
}

# Names whose first value waits on the data, so that warmup is only the fewest steps that can
# yield: the first value comes at warmup or later, never sooner.
_SWINGS = "waits for confirmed swing points, which the data places"
DATA_DEPENDENT_WARMUP = {
    **{name: _SWINGS for name in (
        "Abcd", "AutoFib", "Bat", "Butterfly", "Crab", "CupAndHandle", "Cypher", "DoubleTopBottom",
        "FibArcs", "FibChannel", "FibConfluence", "FibExtension", "FibFan", "FibProjection",
        "FibRetracement", "FibTimeZones", "FlagPennant", "FractalChaosBands", "Gartley",
        "GoldenPocket", "HeadAndShoulders", "RectangleRange", "Shark", "ThreeDrives", "Triangle",
        "TripleTopBottom", "Wedge", "ZigZag", "TdDWave", "TdLines", "TdRiskLevel")},
    **{name: "counts calendar days, and the hourly bars take many steps to close one" for name in (
        "AverageDailyRange", "OvernightGap", "OvernightIntradayReturn")},
    "Vpin": "fills volume buckets, which take as many bars as the volumes need",
}

# The count parameter that a value above MAX_PERIOD is tried on, where the first one would trip
# another rule first (TdMovingAverage's first period must stay below its second).
MAX_PERIOD_PARAM = {"TdMovingAverage": 1}
MAX_PERIOD_MESSAGE = (
    "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)")


def market(seed, n=N):
    """Deterministic bars with every side feed, as the array API takes them."""
    rng = np.random.default_rng(seed)
    close = 100.0 * np.exp(np.cumsum(rng.normal(0.0, 0.01, n)))
    open_ = np.concatenate(([100.0], close[:-1]))
    high = np.maximum(open_, close) * (1.0 + rng.uniform(0.0, 0.01, n))
    low = np.minimum(open_, close) * (1.0 - rng.uniform(0.0, 0.01, n))
    volume = rng.uniform(1000.0, 5000.0, n).round()
    time = (1_700_000_000_000 + 3_600_000 * np.arange(n)).astype(np.int64)  # hourly, in ms
    reference = 50.0 * np.exp(np.cumsum(rng.normal(0.0, 0.01, n)))
    derivs, books, trades, sections = [], [], [], []
    for i in range(n):
        c = float(close[i])
        derivs.append([float(rng.normal(0.0, 1e-4)), c, c * 0.999, c * 1.002,
                       float(1e6 + 1e4 * i), float(rng.uniform(1e3, 2e3)), float(rng.uniform(1e3, 2e3)),
                       float(rng.uniform(10, 20)), float(rng.uniform(10, 20)),
                       float(rng.uniform(0, 5)), float(rng.uniform(0, 5)), int(time[i])])
        spread = c * 1e-4
        books.append({"bids": [[c - spread * k, float(rng.uniform(1, 10))] for k in (1, 2, 3, 4)],
                      "asks": [[c + spread * k, float(rng.uniform(1, 10))] for k in (1, 2, 3, 4)]})
        trades.append([[c + spread * float(rng.uniform(-2, 2)), float(rng.uniform(0.1, 3)),
                        "buy" if rng.uniform() < 0.5 else "sell", int(time[i])]
                       for _ in range(int(rng.integers(1, 4)))])
        sections.append({"members": [[float(rng.normal(0, 1)), float(rng.uniform(100, 1000)),
                                      bool(rng.uniform() < 0.1), bool(rng.uniform() < 0.1)]
                                     for _ in range(20)], "timestamp": int(time[i])})
    return dict(open=open_, high=high, low=low, close=close, volume=volume, time=time,
                reference=reference, derivs=derivs, books=books, trades=trades, sections=sections)


MARKET = market(7)
OTHER = market(8)


def with_bad_step(data, at):
    """The same market with one step inserted at `at` that no evaluator may see: a non-finite
    close (an invalid bar), no reference, no derivatives tick, no book, no trades, no section."""
    out = {}
    for key, col in data.items():
        if isinstance(col, np.ndarray):
            filler = col[at - 1] if key == "time" else np.nan
            out[key] = np.concatenate((col[:at], [filler], col[at:])).astype(col.dtype)
        else:
            out[key] = col[:at] + [[] if key == "trades" else None] + col[at:]
    return out


def run(name, data):
    return ind.compute(name, PARAMS[name], **data)


def same(a, b):
    return np.array_equal(a, b, equal_nan=True)


def test_every_built_name_has_a_row():
    assert [name for name in BUILT if name not in PARAMS] == []


def test_rows_name_catalogue_types():
    assert [name for name in PARAMS if name not in ENTRIES or ENTRIES[name].alias_of] == []


@pytest.mark.parametrize("name", BUILT)
def test_invisible_input(name):
    base = run(name, MARKET)
    bad = run(name, with_bad_step(MARKET, BAD_AT))
    for key, line in base.items():
        assert same(bad[key][:BAD_AT], line[:BAD_AT]), key
        assert same(bad[key][BAD_AT + 1:], line[BAD_AT:]), key
        if name not in YIELDS_WITHOUT_FEED:
            assert math.isnan(bad[key][BAD_AT]), key


@pytest.mark.parametrize("name", BUILT)
def test_warmup_and_named_outputs(name):
    out = run(name, MARKET)
    warmup = ind.Indicator(name, PARAMS[name]).warmup
    yielded = np.flatnonzero(~np.isnan(out["value"]))
    if name in DATA_DEPENDENT_WARMUP:
        assert yielded.size == 0 or yielded[0] + 1 >= warmup
    elif name not in COUNTS_TRADES:
        # The first value comes exactly at the reported warm-up, which decides readiness.
        assert yielded.size and yielded[0] + 1 == warmup
    suffixes = ENTRIES[name].suffixes
    # A secondary output named "value" is the value line itself.
    assert list(out) == ["value", *[s for s in suffixes if s != "value"]]
    silent = np.isnan(out["value"])
    for suffix in suffixes:
        assert np.isnan(out[suffix][silent]).all(), suffix


@pytest.mark.parametrize("name", BUILT)
def test_streaming_matches_arrays(name):
    out = run(name, MARKET)
    stream = ind.Indicator(name, PARAMS[name])
    suffixes = ENTRIES[name].suffixes
    d = MARKET
    for i in range(N):
        v = stream.update(float(d["close"][i]), open=float(d["open"][i]), high=float(d["high"][i]),
                          low=float(d["low"][i]), volume=float(d["volume"][i]),
                          time=int(d["time"][i]), reference=float(d["reference"][i]),
                          deriv=d["derivs"][i], book=d["books"][i], trades=d["trades"][i],
                          section=d["sections"][i])
        expected = out["value"][i]
        if v is None:
            assert math.isnan(expected), i
            continue
        assert same([v], [expected]), i
        outputs = stream.outputs
        assert list(outputs) == list(suffixes), i
        for suffix in suffixes:
            assert same([outputs[suffix]], [out[suffix][i]]), (i, suffix)


@pytest.mark.parametrize("name", BUILT)
def test_isolation(name):
    first, second = ind.Indicator(name, PARAMS[name]), ind.Indicator(name, PARAMS[name])
    a, b = [], []
    for i in range(N):
        for stream, d, got in ((first, MARKET, a), (second, OTHER, b)):
            v = stream.update(float(d["close"][i]), open=float(d["open"][i]),
                              high=float(d["high"][i]), low=float(d["low"][i]),
                              volume=float(d["volume"][i]), time=int(d["time"][i]),
                              reference=float(d["reference"][i]), deriv=d["derivs"][i],
                              book=d["books"][i], trades=d["trades"][i], section=d["sections"][i])
            got.append(math.nan if v is None else v)
    assert same(a, run(name, MARKET)["value"])
    assert same(b, run(name, OTHER)["value"])


def _construction_cases(name):
    entry = ENTRIES[name]
    params = list(PARAMS[name])
    cases = []
    if entry.params:
        cases.append((params[:-1], f"missing parameter #{len(entry.params) - 1}"))
    for i, kind in enumerate(entry.params):
        if kind == "count":
            for bad, text in ((0, "0"), (2.5, "2.5")):
                p = params.copy()
                p[i] = bad
                cases.append((p, f"parameter #{i} must be a positive integer, got {text}"))
    return cases


@pytest.mark.parametrize("name", BUILT)
def test_construction_messages(name):
    from quorva_screener import _indicators

    for params, reason in _construction_cases(name):
        with pytest.raises(ValueError) as err:
            _indicators.Indicator(name, params)  # the library's own reading, no defaults filled
        assert str(err.value) == f"invalid parameters for indicator {name}: {reason}"
    counts = [i for i, k in enumerate(ENTRIES[name].params) if k == "count"]
    if counts and name not in ACCEPTS_ABOVE_MAX_PERIOD:
        p = list(PARAMS[name])
        p[MAX_PERIOD_PARAM.get(name, counts[0])] = ind.MAX_PERIOD + 1
        with pytest.raises(ValueError) as err:
            ind.Indicator(name, p)
        assert str(err.value) == f"invalid parameters for indicator {name}: {MAX_PERIOD_MESSAGE}"


class _Mallinfo2(ctypes.Structure):
    _fields_ = [(field, ctypes.c_size_t) for field in (
        "arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks", "fsmblks", "uordblks",
        "fordblks", "keepcost")]


_LIBC = ctypes.CDLL(None)
if hasattr(_LIBC, "mallinfo2"):
    _LIBC.mallinfo2.restype = _Mallinfo2


def _heap_in_use():
    """Bytes the C allocator has handed out and not taken back (glibc's mallinfo2)."""
    return _LIBC.mallinfo2().uordblks


_SIDES = {
    "derivs": {"deriv": [1e-4, 100, 100, 100.5, 1e6, 5e5, 5e5, 1e3, 1e3, 10, 10, 0]},
    "books": {"book": {"bids": [[99.9, 5], [99.8, 7]], "asks": [[100.1, 4], [100.2, 6]]}},
    "trades": {"trades": [[100.0, 1.0, "buy", 0], [99.95, 2.0, "sell", 0]]},
    "sections": {"section": {"members": [[1.0, 100, True, False], [-0.5, 50, False, True]],
                             "timestamp": 0}},
}
_SIDES["trades and books"] = {**_SIDES["trades"], **_SIDES["books"]}


@pytest.mark.skipif(not hasattr(_LIBC, "mallinfo2"), reason="needs glibc's mallinfo2")
@pytest.mark.parametrize("name", BUILT)
def test_no_growth(name, steps=20_000):
    """Once warm, an evaluator holds on to no more memory, whatever it is fed: the heap in use
    after `steps` streaming updates is what it was after the first tenth of them. Python's own
    small objects live in its arenas, outside the count."""
    rng = np.random.default_rng(3)
    closes = (100.0 * np.exp(np.cumsum(rng.normal(0.0, 0.01, steps)))).tolist()
    volumes = rng.uniform(1000.0, 1500.0, steps).tolist()
    update = ind.Indicator(name, PARAMS[name]).update
    side = _SIDES.get(ENTRIES[name].feed, {})
    mark, prev = 0, 100.0
    for i, c in enumerate(closes):
        update(c, open=prev, high=max(prev, c) * 1.002, low=min(prev, c) * 0.998,
               volume=volumes[i], time=1_700_000_000_000 + 60_000 * i, reference=c / 2, **side)
        prev = c
        if i + 1 == steps // 10:
            mark = _heap_in_use()
    assert _heap_in_use() - mark <= 1024


def _rounded(x):
    """The result writer's rounding: eight decimals, halves away from zero."""
    r = x * 1e8
    if not math.isfinite(r):
        return x
    t = math.trunc(r)
    if abs(r - t) >= 0.5:
        t += math.copysign(1.0, r)
    return t / 1e8


def _feeds(d, i):
    return {"reference": float(d["reference"][i]), "deriv": d["derivs"][i],
            "orderbook": d["books"][i], "trades": d["trades"][i],
            "cross_section": d["sections"][i]}


def _candle(d, i):
    return [int(d["time"][i]), float(d["open"][i]), float(d["high"][i]), float(d["low"][i]),
            float(d["close"][i]), float(d["volume"][i])]


def _reported(response):
    import json

    matches = json.loads(response)["matches"]
    values = matches[0]["values"] if matches else {}
    return next(iter(values.values()), math.nan)


CHECKPOINTS = (N // 2, N - 1)


def _market_texts():
    """The feed command bodies and the scan's series for MARKET, built once for every name."""
    import json

    d = MARKET
    feeds = [json.dumps({"cmd": "feed", "symbol": "AAA", "candle": _candle(d, i),
                         "feeds": _feeds(d, i)}) for i in range(N)]
    series = {"candles": [_candle(d, i) for i in range(N)],
              "reference": [[int(d["time"][i])] + [float(d["reference"][i])] * 4 for i in range(N)],
              "derivs": d["derivs"], "books": d["books"], "trades": d["trades"],
              "sections": d["sections"]}
    return feeds, json.dumps({"cmd": "scan", "data": {"AAA": series}})


_TEXTS = []


def market_texts():
    if not _TEXTS:
        _TEXTS.extend(_market_texts())
    return _TEXTS


@pytest.mark.parametrize("name", BUILT)
def test_live_feed_and_scan_agree_with_arrays(name):
    import json

    from quorva_screener import Screener

    node = {"kind": "indicator", "name": name, "params": PARAMS[name]}
    # Matches whenever the value exists (nothing equals 1e300), so evaluate reports it.
    condition = {"type": "not", "condition": {"type": "cmp", "left": node, "op": "eq",
                                              "right": {"kind": "const", "value": 1e300}}}
    spec = json.dumps({"universe": ["AAA"], "condition": condition})
    expected = run(name, MARKET)["value"]
    live = Screener(spec)
    feeds, scan = market_texts()
    for i in range(N):
        answer = live.command(feeds[i])
        assert answer == '{"ok":true}', answer
        if i in CHECKPOINTS:
            got = _reported(live.command('{"cmd":"evaluate"}'))
            want = expected[i]
            # A non-finite value is absent from the result.
            assert same([got], [_rounded(want) if math.isfinite(want) else math.nan]), i
    scanned = Screener(spec).command(scan)
    assert scanned == live.command('{"cmd":"evaluate"}')

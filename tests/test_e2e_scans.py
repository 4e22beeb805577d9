"""Whole scans through Screener.command for the families that need the engine: microstructure
feeds, a reference symbol, candlestick patterns on the bundled market, the synthesised market
cross-section, infinite values in conditions, and the calendar members' reading of bar times.
Values are checked against the array API over the same data, or worked out by hand."""

import json
import math

import numpy as np
import pytest

from engine_support import Client, always, arith, bars, cmp, const, ind, scan_json, spec
from quorva_screener import demo
from quorva_screener import indicators


def rounded(x):
    """The result writer's rounding: eight decimals, halves away from zero."""
    r = x * 1e8
    t = math.trunc(r)
    if abs(r - t) >= 0.5:
        t += math.copysign(1.0, r)
    return t / 1e8


def last(name, params, **columns):
    return float(indicators.compute(name, params, **columns)["value"][-1])


# --- microstructure: books and trades in a scan and in live steps -------------------------------

OFI, VPIN = ind("OrderFlowImbalance", 5), ind("Vpin", 20, 3)
MICRO_SPEC = spec({"type": "all", "conditions": [cmp(OFI, "gt", const(-1e300)),
                                                 cmp(VPIN, "ge", const(0))]},
                  universe=["AAA", "BBB", "CCC"], rank={"by": VPIN, "desc": True})


def micro_market(seed, n=80, gaps=False):
    """Per symbol: candles, one book per bar and the bar's trades (with `gaps`, some bars
    before the last have none)."""
    rng = np.random.default_rng(seed)
    data = {}
    for sym in ("AAA", "BBB", "CCC"):
        mid, candles, books, trades = 100.0, [], [], []
        buy_bias = rng.uniform(0.2, 0.8)
        for t in range(n):
            mid *= math.exp(rng.normal(0.0, 0.002))
            half = mid * rng.uniform(1e-4, 5e-4)
            books.append({"bids": [[mid - half * k, float(rng.uniform(1, 9))] for k in (1, 2, 3)],
                          "asks": [[mid + half * k, float(rng.uniform(1, 9))] for k in (1, 2, 3)]})
            count = int(rng.integers(0 if gaps and t < n - 1 else 1, 5))
            trades.append([[mid + half * float(rng.uniform(-2, 2)), float(rng.uniform(0.5, 8)),
                            "buy" if rng.uniform() < buy_bias else "sell"] for _ in range(count)])
            candles.append([t, mid, mid, mid, mid, 1.0])
        data[sym] = {"candles": candles, "books": books, "trades": trades}
    return data


def micro_expected(data):
    """The scan result the array API predicts for MICRO_SPEC."""
    matches = []
    for sym, s in sorted(data.items()):
        cols = dict(close=[c[4] for c in s["candles"]], books=s["books"], trades=s["trades"])
        ofi, vpin = last("OrderFlowImbalance", [5], **cols), last("Vpin", [20, 3], **cols)
        if math.isfinite(ofi) and math.isfinite(vpin) and vpin >= 0:
            matches.append({"symbol": sym, "matched": True, "values": {
                "OrderFlowImbalance(5)": rounded(ofi), "Vpin(20,3)": rounded(vpin)},
                "score": rounded(vpin)})
    matches.sort(key=lambda m: -m["score"])
    return {"matches": matches, "scanned": len(data)}


@pytest.mark.parametrize("gaps", [False, True])
def test_microstructure_scan_agrees_with_the_array_api(gaps):
    data = micro_market(3, gaps=gaps)
    out = scan_json(MICRO_SPEC, data)
    assert out == micro_expected(data)
    assert len(out["matches"]) == 3


def test_microstructure_live_steps_agree_with_the_scan():
    data = micro_market(4)
    live = Client(MICRO_SPEC)
    for sym, s in data.items():
        for candle, book, trades in zip(s["candles"], s["books"], s["trades"]):
            assert live("feed", symbol=sym, candle=candle,
                        feeds={"orderbook": book, "trades": trades}) == '{"ok":true}'
    assert live.json("evaluate") == micro_expected(data)
    assert live("evaluate") == Client(MICRO_SPEC)("scan", data=data)


@pytest.mark.parametrize("drop, feeds, error", [
    # The walk meets OrderFlowImbalance before Vpin, so each missing feed names its first user.
    ("trades", {"orderbook": {"bids": [[9, 1]], "asks": [[10, 1]]}},
     "indicator Vpin needs the trades feed, which this scan does not supply"),
    ("books", {"trades": [[10, 1, "buy"]]},
     "indicator OrderFlowImbalance needs the books feed, which this scan does not supply"),
])
def test_microstructure_missing_feeds(drop, feeds, error):
    data = micro_market(5, n=3)
    del data["BBB"][drop]
    assert Client(MICRO_SPEC)("scan", data=data) == json.dumps(
        {"error": error, "ok": False}, separators=(",", ":"))
    live = Client(MICRO_SPEC)
    assert live.json("feed", symbol="AAA", candle=[1, 10, 10, 10, 10], feeds=feeds) == {
        "error": error, "ok": False}
    # The failed step built nothing.
    assert live.json("evaluate")["missing"] == ["AAA", "BBB", "CCC"]


# --- a reference symbol: ranking a universe by Beta ---------------------------------------------


def test_aligned_scan_ranks_by_beta_against_the_reference_symbol():
    times = [10, 20, 30, 40, 50]
    ref = [100.0, 102.0, 101.0, 105.0, 103.0]
    closes = {"AAA": [2 * x + 5 for x in ref],     # beta 2
              "BBB": [300 - x for x in ref],       # beta -1
              "CCC": [0.5 * x for x in ref],       # beta 0.5
              "REF": ref}                          # beta 1 against itself
    data = {sym: [[t, c, c, c, c] for t, c in zip(times, cs)] for sym, cs in closes.items()}
    # DDD = 3 x reference, plus a bar at time 35 where the reference has none: that step carries
    # no reference close, so Beta skips it and its outlier close.
    data["DDD"] = sorted([[t, 3 * x, 3 * x, 3 * x, 3 * x] for t, x in zip(times, ref)]
                         + [[35, 1000, 1000, 1000, 1000]])
    beta = ind("Beta", 4)
    s = spec(cmp(beta, "gt", const(-1e300)), universe=sorted(data), reference="REF",
             rank={"by": beta, "desc": True}, limit=4)
    out = scan_json(s, data)
    assert [(m["symbol"], m["score"]) for m in out["matches"]] == [
        ("DDD", 3.0), ("AAA", 2.0), ("REF", 1.0), ("CCC", 0.5)]
    # The array API with the reference closes aligned by time (NaN at time 35) agrees.
    ddd = [c[4] for c in data["DDD"]]
    ref_aligned = ref[:3] + [math.nan] + ref[3:]
    assert rounded(last("Beta", [4], close=ddd, reference=ref_aligned)) == 3.0
    assert "stale" not in out


def test_beta_ranking_on_random_data_agrees_with_the_array_api():
    rng = np.random.default_rng(9)
    n = 120
    ref = 50.0 * np.exp(np.cumsum(rng.normal(0, 0.01, n)))
    data = {"REF": ref}
    for k in range(6):
        data["S%d" % k] = (rng.uniform(-1.5, 2.5) * ref + rng.uniform(10, 50)
                           + np.cumsum(rng.normal(0, 0.2, n)))
    candles = {sym: [[t, float(c), float(c), float(c), float(c)] for t, c in enumerate(cs)]
               for sym, cs in data.items()}
    beta = ind("Beta", 30)
    s = spec(always(), universe=sorted(data), reference="REF", rank={"by": beta, "desc": False})
    out = scan_json(s, candles)
    want = sorted((rounded(last("Beta", [30], close=cs, reference=ref)), sym)
                  for sym, cs in data.items())
    assert [(m["score"], m["symbol"]) for m in out["matches"]] == want


# --- candlestick patterns over the bundled market -----------------------------------------------


@pytest.mark.parametrize("pattern, op, value", [
    ("Doji", "ne", 0), ("Engulfing", "eq", -1), ("Harami", "eq", 1), ("ThreeInside", "lt", 0),
    ("Tweezer", "ne", 0),
])
def test_scan_selects_the_symbols_whose_last_bar_forms_a_pattern(pattern, op, value):
    market = demo.market()
    s = spec(cmp(ind(pattern), op, const(value)), universe=demo.SYMBOLS)
    out = scan_json(s, market)
    test = {"ne": lambda v: v != value, "eq": lambda v: v == value, "lt": lambda v: v < value}[op]
    want = []
    for sym in demo.SYMBOLS:
        a = np.array(market[sym])
        v = last(pattern, [], open=a[:, 1], high=a[:, 2], low=a[:, 3], close=a[:, 4])
        if test(v):
            want.append((sym, {pattern + "()": v}))
    assert 0 < len(want) < len(demo.SYMBOLS)
    assert [(m["symbol"], m["values"]) for m in out["matches"]] == want


# --- breadth from the synthesised market cross-section ------------------------------------------

BREADTH = ["PercentAboveMa", "BullishPercentIndex", "McClellanOscillator"]
BREADTH_CLOSES = {"AAA": [10, 11, 12, 10, 13], "BBB": [10, 9, 8, 9, 7], "CCC": [10, 10, 11, 12, 11]}


def breadth_values(bars_kept):
    s = spec({"type": "all", "conditions": [cmp(ind(n), "gt", const(-1e300)) for n in BREADTH]},
             universe=sorted(BREADTH_CLOSES),
             breadth={"ma_period": 2, "pnf_box": 0.1, "pnf_reversal": 2})
    out = scan_json(s, {sym: bars(c[:bars_kept]) for sym, c in BREADTH_CLOSES.items()})
    values = [m["values"] for m in out["matches"]]
    assert len(values) == 3 and all(v == values[0] for v in values)  # one market, one answer
    return [values[0][n + "()"] for n in BREADTH]


def test_breadth_members_on_the_synthesised_cross_section():
    # ma_period 2: above average means close > mean(previous close, close), i.e. close > previous.
    #   bar 4: AAA 10 < 12, BBB 9 > 8, CCC 12 > 11 -> 2 of 3; bar 5: AAA 13 > 10 only -> 1 of 3.
    # Point and figure, box 10 x 0.1 = 1, reversal 2 boxes, q = floor(close):
    #   AAA: 10 start, 11 rising, 12, then 10 <= 12 - 2 ends the rising column (top 12) and
    #        turns falling (low 10); at bar 5, 13 >= 10 + 2 turns rising and the close 13 is above
    #        the last top 12: bullish. BBB only falls (10, 9, 8, 9, 7) and CCC rises to 12 and
    #        never reverses: no completed column, not bullish. Bar 4: nobody bullish.
    # McClellan: changes by bar (first bar 0): bar 2 +1 -1 0, bar 3 +1 -1 +1, bar 4 -2 +1 +1,
    #   bar 5 +3 -2 -1, so r = 1000 (A - D) / (A + D) = 0, 0, 1000/3, 1000/3, -1000/3;
    #   fast (0.1) and slow (0.05) start at r = 0: bar 3 fast 100/3, slow 50/3; bar 4 fast 190/3,
    #   slow 32.5; bar 5 fast 71/3, slow 32.5 - (1000/3 + 32.5) / 20 = 14.2083...
    r = 1000 / 3
    fast, slow = 0.0, 0.0
    for x in (0.0, r, r, -r):
        fast, slow = (x - fast) * 0.1 + fast, (x - slow) * 0.05 + slow
    assert fast == pytest.approx(71 / 3) and slow == pytest.approx(14.2083333333)
    assert breadth_values(4) == [66.66666667, 0.0, pytest.approx(190 / 3 - 32.5, abs=1e-8)]
    assert breadth_values(5) == [33.33333333, 33.33333333, rounded(fast - slow)]


# --- infinite values in conditions --------------------------------------------------------------

GAINS = [0.01, 0.02, 0.01, 0.03, 0.02, 0.01]  # returns: no loss, so ProfitFactor is +infinity
MIXED = [0.01, -0.02, 0.01, 0.03, -0.01, 0.02]
PF = ind("ProfitFactor", 5)


@pytest.mark.parametrize("condition, matches", [
    (cmp(PF, "gt", const(1000)), True),
    (cmp(ind("OmegaRatio", 5, 0.0), "gt", const(1e300)), True),
    (cmp(ind("GainLossRatio", 5), "ge", const(1e300)), True),
    (cmp(PF, "lt", const(1000)), False),
    # An infinity equals only itself.
    (cmp(PF, "eq", PF), True),
    (cmp(PF, "ne", PF), False),
    (cmp(PF, "eq", const(1)), False),
    (cmp(PF, "ne", const(1)), True),
    (cmp(PF, "eq", const(1e308)), False),
    ({"type": "between", "value": PF, "low": const(0), "high": const(1e308)}, False),
    # Arithmetic with a non-finite result is absent.
    (cmp(arith("sub", PF, const(1)), "gt", const(0)), False),
])
def test_infinity_flows_through_conditions(condition, matches):
    s = spec(condition, universe=["AAA"])
    out = scan_json(s, {"AAA": bars(GAINS)})
    # Only finite values are reported: the infinite ProfitFactor is absent from "values".
    assert out["matches"] == ([{"symbol": "AAA", "matched": True, "values": {}}] if matches else [])
    live = Client(s)
    for candle in bars(GAINS):
        live("feed", symbol="AAA", candle=candle)
    assert live.json("evaluate")["matches"] == out["matches"]


def test_an_infinite_rank_value_gives_no_score():
    s = spec(cmp(PF, "gt", const(0)), universe=["AAA", "BBB"], rank={"by": PF, "desc": True})
    out = scan_json(s, {"AAA": bars(GAINS), "BBB": bars(MIXED)})
    bbb = rounded(last("ProfitFactor", [5], close=MIXED))
    assert out["matches"] == [
        {"symbol": "BBB", "matched": True, "values": {"ProfitFactor(5)": bbb}, "score": bbb},
        {"symbol": "AAA", "matched": True, "values": {}}]


# --- calendar members: bar times in milliseconds, offsets in minutes ----------------------------

H, D = 3_600_000, 86_400_000
T = 1_700_000_000_000  # 2023-11-14 22:13:20 UTC


@pytest.mark.parametrize("times, offset, days", [
    # One day holds 0 .. 86,399,999 ms; read as seconds these would be 1000 days apart.
    ([0, D - 1, D], 0, [0, 0, 1]),
    ([T, T + H, T + 2 * H], 0, [0, 0, 1]),
    # Before the epoch: -1 ms is 1969-12-31, and days are floored, not truncated toward 0.
    ([-D - 1, -D, -1, 0], 0, [0, 1, 1, 2]),
    # A negative offset moves the first hour after midnight into the day before.
    ([0, H - 1, H], -60, [0, 0, 1]),
    ([-H - 1, -H, 23 * H - 1], 60, [0, 1, 1]),
    # Offsets on times before the epoch: 90 minutes before midnight becomes midnight.
    ([-90 * 60_000 - 1, -90 * 60_000], 90, [0, 1]),
    # Proleptic calendar far from the epoch (1600-03-01 and 2400-03-01 both start a day).
    ([-11_670_912_000_000 - 1, -11_670_912_000_000], 0, [0, 1]),
    ([13_574_649_600_000 - 1, 13_574_649_600_000], 0, [0, 1]),
])
def test_calendar_members_cut_days_in_milliseconds(times, offset, days):
    n = len(times)
    tp = [float(2 ** k) for k in range(n)]  # high and low centred on the close: tp is the close
    rng = [float(k + 1) for k in range(n)]
    cols = dict(open=tp, close=tp, high=[p + r for p, r in zip(tp, rng)],
                low=[p - r for p, r in zip(tp, rng)],
                volume=[1.0] * n, time=np.array(times, dtype=np.int64))
    vwap = indicators.compute("SessionVwap", [offset], **cols)["value"].tolist()
    adr = indicators.compute("AverageDailyRange", [1, offset], **cols)["value"].tolist()
    want_vwap, want_adr, previous_range = [], [], math.nan
    for i in range(n):
        first = next(j for j in range(i + 1) if days[j] == days[i])
        want_vwap.append(sum(tp[first:i + 1]) / (i + 1 - first))
        if first == i and i > 0:
            start = next(j for j in range(i) if days[j] == days[i - 1])
            previous_range = (max(p + r for p, r in zip(tp[start:i], rng[start:i]))
                              - min(p - r for p, r in zip(tp[start:i], rng[start:i])))
        want_adr.append(previous_range)
    assert vwap == want_vwap
    assert np.array_equal(adr, want_adr, equal_nan=True)

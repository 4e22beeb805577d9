"""The scan driver: accepted symbols, series checks, feed requirements, the two replays, stale
symbols, the synthesised market cross-section and its failures, and bad input."""

import json
import os
import random

import pytest

from engine_support import (Client, always, arith, bars, close_gt, cmp, const, gt, ind, matched,
                            prev, price, scan, scan_json, spec)

UNIVERSE = ("AAA", "BBB", "CCC")
DERIV = [0.01, 100, 100, 100, 1, 1, 1, 1, 1, 1, 1]
BOOK = {"bids": [[10, 1]], "asks": [[11, 1]]}
SECTION = {"members": [[1.0, 10.0]]}


def test_symbols_outside_the_universe_are_skipped_silently():
    out = scan(spec(close_gt(0), universe=UNIVERSE),
               {"ZZZ": {"candles": bars([5]), "derivs": []}, "AAA": bars([5])})
    assert out == ('{"matches":[{"symbol":"AAA","matched":true,"values":{"price.close":5.0}}],'
                   '"scanned":1,"missing":["BBB","CCC"]}')


def test_missing_follows_universe_order():
    out = scan_json(spec(close_gt(0), universe=["CCC", "AAA", "BBB"]), {"AAA": bars([1])})
    assert (out["scanned"], out["missing"]) == (1, ["CCC", "BBB"])


SERIES_ERRORS = [
    # Lengths first, in the order reference, derivs, books, trades, sections.
    ({"derivs": [DERIV, [0.1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1]]},
     "AAA: derivs feed length 2 does not match 3 candles"),
    ({"sections": [SECTION], "reference": bars([1, 2])},
     "AAA: reference feed length 2 does not match 3 candles"),
    ({"trades": [[], [], [], []], "books": [BOOK] * 2},
     "AAA: books feed length 2 does not match 3 candles"),
    ({"sections": [], "trades": [[]]}, "AAA: trades feed length 1 does not match 3 candles"),
    ({"sections": [SECTION] * 4}, "AAA: sections feed length 4 does not match 3 candles"),
    # Then entries: derivs, books, sections, then every bar's trades; the label is "feed".
    ({"derivs": [DERIV, DERIV, [0.1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1]]},
     "feed: AAA: feed: invalid input data: invalid derivatives tick: "
     "mark_price, index_price and futures_price must be finite and positive"),
    ({"books": [BOOK, {"bids": [[9, 1]], "asks": [[10, 1], [10, 1]]}, BOOK],
      "sections": [{"members": []}] * 3},
     "feed: AAA: feed: invalid input data: invalid order book: asks must be strictly ascending in price"),
    ({"trades": [[], [], [[-1, 1, "buy"]]], "sections": [SECTION, {"members": [[1, -1]]}, SECTION]},
     "feed: AAA: feed: invalid input data: invalid cross-section: member volume must be finite and non-negative"),
    ({"trades": [[], [[1, 1, "buy"], [1, -2, "sell"]], []]},
     "feed: AAA: feed: invalid input data: invalid trade: trade size must be finite and non-negative"),
]


@pytest.mark.parametrize("side, error", SERIES_ERRORS)
def test_series_checks(side, error):
    series = {"candles": bars([1, 2, 3]), **side}
    out = scan(spec(close_gt(0), universe=UNIVERSE), {"AAA": series, "BBB": bars([1])})
    assert out == json.dumps({"error": error, "ok": False}, separators=(",", ":"))


def test_series_failures_are_reported_in_symbol_order():
    bad = {"candles": bars([1]), "derivs": []}
    out = scan(spec(close_gt(0), universe=UNIVERSE), {"CCC": bad, "BBB": bad, "AAA": bars([1])})
    assert out == '{"error":"BBB: derivs feed length 0 does not match 1 candles","ok":false}'


@pytest.mark.parametrize("indicator, side, label", [
    (ind("Vpin", 0.5, 10), {}, "trades"),
    (ind("Vpin", 0.5, 10), {"books": [BOOK]}, "trades"),
    (ind("EffectiveSpread"), {"trades": [[[10, 1, "buy"]]]}, "trades and books"),
    (ind("Beta", 5), {"derivs": [DERIV]}, "reference"),
    (ind("FundingRate"), {"books": [BOOK]}, "derivs"),
    (ind("QuotedSpread"), {}, "books"),
])
def test_scan_feed_requirements(indicator, side, label):
    out = scan(spec(gt(indicator, const(0)), universe=UNIVERSE),
               {"AAA": bars([1]), "BBB": {"candles": bars([1]), **side}})
    assert out == ('{"error":"indicator %s needs the %s feed, which this scan does not supply",'
                   '"ok":false}' % (indicator["name"], label))


@pytest.mark.parametrize("indicator, side, universe_spec", [
    # An empty trade list for a bar does not matter; only the list's presence does.
    (ind("Vpin", 0.5, 10), {"trades": [[]]}, {}),
    (ind("Beta", 5), {"reference": bars([3])}, {}),
    # A reference symbol supplies the reference to everyone.
    (ind("Beta", 5), {}, {"reference": "AAA"}),
    # Cross-sections are synthesised when the series lack them.
    (ind("TickIndex"), {}, {}),
])
def test_scan_feed_requirements_met(indicator, side, universe_spec):
    out = scan(spec(gt(indicator, const(0)), universe=UNIVERSE, **universe_spec),
               {"AAA": {"candles": bars([1]), **side}})
    assert "feed, which this scan does not supply" not in out


def test_build_failure_is_reported_after_series_checks():
    s = spec(gt(prev(ind("Sma", 0), 1), const(0)), universe=UNIVERSE)
    assert scan(s, {"BBB": bars([1]), "AAA": bars([1])}) == (
        '{"error":"unknown indicator: Sma(0): invalid parameters for indicator Sma: '
        'parameter #0 must be a positive integer, got 0","ok":false}')
    assert scan(s, {"AAA": {"candles": bars([1]), "books": []}}) == (
        '{"error":"AAA: books feed length 0 does not match 1 candles","ok":false}')
    # Nothing accepted, nothing built.
    assert scan(s, {"ZZZ": bars([1])}) == '{"matches":[],"scanned":0,"missing":["AAA","BBB","CCC"]}'


def test_scan_does_not_touch_the_live_store():
    c = Client(spec(close_gt(0), universe=UNIVERSE))
    c("feed", symbol="AAA", candle=[1, 2, 2, 2, 2])
    c("scan", data={"BBB": bars([1]), "CCC": bars([1])})
    assert c("evaluate") == ('{"matches":[{"symbol":"AAA","matched":true,"values":{"price.close":2.0}}],'
                             '"scanned":1,"missing":["BBB","CCC"]}')


def test_stale_only_in_aligned_mode():
    data = {"AAA": bars([1, 2, 3]), "BBB": bars([1, 2]), "CCC": bars([4], start=2)}
    independent = scan_json(spec(close_gt(0), universe=UNIVERSE), data)
    assert "stale" not in independent
    aligned = scan_json(spec(close_gt(0), universe=UNIVERSE, reference="CCC"), data)
    assert aligned["stale"] == ["BBB", "CCC"]
    assert [m["values"]["price.close"] for m in aligned["matches"]] == [3.0, 2.0, 4.0]


def test_aligned_replay_stops_at_a_time_that_does_not_advance():
    # BBB's times 1, 4, 2, 6: the bar at time 2 never comes up, and the cursor then waits for
    # time 2 forever, so the bar at time 6 is not replayed either.
    data = {"AAA": bars([1, 1, 1, 1], start=1, step=2),  # times 1, 3, 5, 7
            "BBB": [[1, 10, 10, 10, 10], [4, 20, 20, 20, 20], [2, 30, 30, 30, 30],
                    [6, 40, 40, 40, 40]]}
    condition = {"type": "all", "conditions": [close_gt(0), gt(prev(price(), 1), const(0))]}
    out = scan_json(spec(condition, universe=["AAA", "BBB"], reference="AAA"), data)
    assert out["matches"][1] == {"symbol": "BBB", "matched": True, "values": {
        "price.close": 20.0, "prev(price.close,1)": 10.0}}
    # BBB's last listed candle (time 6) is before AAA's (time 7).
    assert out["stale"] == ["BBB"]


def test_aligned_scan_over_symbols_that_never_share_a_time():
    symbols = ["S%03d" % k for k in range(200)]
    data = {sym: [[i * 1000 + k, 1 + k, 1 + k, 1 + k, 1 + k + i / 1000] for i in range(300)]
            for k, sym in enumerate(symbols)}
    s = spec(gt(ind("Sma", 2), prev(price(), 1)), universe=symbols, reference="S000")
    out = scan_json(s, data)
    assert [m["symbol"] for m in out["matches"]] == symbols
    assert out["stale"] == symbols[:-1]
    assert out["matches"][7]["values"] == {
        "Sma(2)": round(8 + (0.298 + 0.299) / 2, 8), "prev(price.close,1)": 8.298}


def test_symbol_with_zero_candles():
    for extra in ({}, {"reference": "BBB"}):
        out = scan(spec(close_gt(0), universe=["AAA", "BBB"], **extra),
                   {"AAA": [], "BBB": bars([1])})
        assert out == ('{"matches":[{"symbol":"BBB","matched":true,"values":{"price.close":1.0}}],'
                       '"scanned":2}')
    # A state that never stepped is not ready, even when nothing warms up: breadth counts BBB
    # alone (a share of 1, not 1/2), and the cross-section ranks BBB alone.
    for ratio, want in ((1.0, ["AAA", "BBB"]), (0.5, [])):
        out = scan_json(spec({"type": "breadth", "inner": close_gt(0), "op": "eq", "ratio": ratio},
                             universe=["AAA", "BBB"]), {"AAA": [], "BBB": bars([1])})
        assert [m["symbol"] for m in out["matches"]] == want
    out = scan_json(spec({"type": "cross_section", "expr": price(), "metric": "rank", "op": "eq",
                          "value": 1}, universe=["AAA", "BBB"]), {"AAA": [], "BBB": bars([1])})
    assert [m["symbol"] for m in out["matches"]] == ["BBB"]


def test_many_candles():
    closes = [100 + (i % 97) * 0.25 for i in range(200_000)]
    s = spec(cmp(ind("Sma", 3), "gt", prev(price(), 50)), universe=["AAA"])
    out = scan_json(s, {"AAA": bars(closes)})
    sma = sum(closes[-3:]) / 3
    assert sma > closes[-51]
    assert out["matches"] == [{"symbol": "AAA", "matched": True, "values": {
        "Sma(3)": pytest.approx(sma, abs=1e-8), "prev(price.close,50)": closes[-51]}}]


@pytest.mark.parametrize("text", ["NaN", "Infinity", "-Infinity", "1e400"])
def test_non_finite_prices_cannot_enter(text):
    c = Client(spec(close_gt(0), universe=["AAA"]))
    out = c.screener.command('{"cmd":"scan","data":{"AAA":[[1,1,1,1,%s]]}}' % text)
    assert out.startswith('{"error":"parse: ') and out.endswith('","ok":false}')
    assert c.screener.command('{"cmd":"feed","symbol":"AAA","candle":[1,1,1,1,%s]}' % text
                              ).startswith('{"error":"parse: ')


# ---- the synthesised market cross-section and its failures ----

@pytest.mark.parametrize("breadth_spec, closes, error", [
    ({}, {"AAA": [0, 1]}, "breadth point-and-figure: invalid period: box_size must be finite and positive"),
    ({}, {"AAA": [1, 2], "BBB": [5, 0], "CCC": [0]},
     "breadth point-and-figure: invalid period: box_size must be finite and positive"),
    ({"pnf_box": 1e-320}, {"AAA": [1e-10]},
     "breadth point-and-figure: invalid period: box_size must be finite and positive"),
    ({"pnf_box": 1e300}, {"AAA": [1e10]},
     "breadth point-and-figure: invalid period: box_size must be finite and positive"),
    ({"pnf_reversal": 16777217}, {"AAA": [1]},
     "breadth point-and-figure: invalid period: "
     "period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ({"ma_period": 16777217}, {"AAA": [0]},
     "breadth ma_period: invalid period: "
     "period exceeds the maximum supported window length (see MAX_PERIOD)"),
])
def test_breadth_failures(breadth_spec, closes, error):
    data = {k: bars(v) for k, v in closes.items()}
    reads_sections = {"type": "all",
                      "conditions": [close_gt(0), gt(ind("TickIndex"), const(-1e300))]}
    s = spec(reads_sections, universe=UNIVERSE, reference="AAA", breadth=breadth_spec)
    assert scan(s, data) == '{"error":"bad spec: %s","ok":false}' % error
    # Breadth state exists only for indicators that read sections: without one, the same aligned
    # scan has nothing to fail on.
    s = spec(close_gt(-1e300), universe=UNIVERSE, reference="AAA", breadth=breadth_spec)
    assert sorted(matched(s, data)) == sorted(closes)


def test_breadth_limits_that_hold():
    s = spec(close_gt(0), universe=UNIVERSE, reference="AAA",
             breadth={"ma_period": 16777216, "pnf_reversal": 16777216, "period": 2**64 - 1})
    assert matched(s, {"AAA": bars([1, -3, 2]), "BBB": bars([-1])}) == ["AAA"]
    # Nothing accepted: no breadth state, no failure.
    assert scan(spec(close_gt(0), universe=["AAA"], reference="AAA", breadth={"ma_period": 16777217}),
                {}) == '{"matches":[],"scanned":0,"missing":["AAA"]}'


def synthesised(indicator, closes, breadth=None, sections=None):
    """The value of a cross-section indicator at the last bar of each symbol of an aligned scan."""
    s = spec(gt(ind(indicator), const(-1e300)), universe=sorted(closes))
    if breadth is not None:
        s["breadth"] = breadth
    data = {sym: bars(series) for sym, series in closes.items()}
    for sym, given in (sections or {}).items():
        data[sym] = {"candles": data[sym], "sections": given}
    out = scan_json(s, data)
    assert "error" not in out, out["error"]
    return {m["symbol"]: m["values"].get(indicator + "()") for m in out["matches"]}


def test_synthesised_changes_and_members():
    closes = {"AAA": [10, 11, 12], "BBB": [10, 11, 9], "CCC": [10, 9, 9], "DDD": [10, 10]}
    # Last time (3): changes +1, -2, 0 (DDD has no bar): A - D = 0; time 2 for DDD: +1 +1 -1 0.
    assert synthesised("TickIndex", closes) == {"AAA": 0.0, "BBB": 0.0, "CCC": 0.0, "DDD": 1.0}


def test_synthesised_first_bar_has_no_change_and_no_extremes():
    closes = {"AAA": [10], "BBB": [20]}
    assert synthesised("TickIndex", closes) == {"AAA": 0.0, "BBB": 0.0}
    assert synthesised("NewHighsNewLows", closes) == {"AAA": 0.0, "BBB": 0.0}


def test_synthesised_new_highs_and_lows_over_the_period():
    # period 2: AAA's last 10 is above the two highs before it (9, 8): a new high; BBB's 4 is a
    # new low. With period 3 AAA's 11 is still in the window.
    closes = {"AAA": [11, 9, 8, 10], "BBB": [5, 5, 5, 4]}
    assert synthesised("NewHighsNewLows", closes, breadth={"period": 2}) == {"AAA": 0.0, "BBB": 0.0}
    assert synthesised("NewHighsNewLows", closes, breadth={"period": 3}) == {"AAA": -1.0, "BBB": -1.0}


def test_synthesised_above_average_and_point_and_figure():
    closes = {"AAA": [10, 11, 10, 12], "BBB": [10, 10, 10, 10], "CCC": [10, 10.5, 11, 9]}
    # ma_period 2: AAA 12 > 11, BBB 10 = 10, CCC 9 < 10.
    pct = synthesised("PercentAboveMa", closes, breadth={"ma_period": 2})
    assert pct == {s: 33.33333333 for s in closes}
    # Box 0.1, reversal 3: AAA rises to 11, reverses to 10 (a column top at 11), then closes
    # above that top at 12: bullish. BBB never moves; CCC completes a rising column at 11 but
    # ends below its top.
    assert synthesised("BullishPercentIndex", closes) == {s: 33.33333333 for s in closes}


def test_series_with_sections_keep_their_own():
    closes = {"AAA": [10, 9], "BBB": [10, 11]}
    given = {"AAA": [{"members": [[1, 1], [1, 1]]}, {"members": [[-1, 1], [1, 1], [1, 1]]}]}
    assert synthesised("TickIndex", closes, sections=given) == {"AAA": 1.0, "BBB": 0.0}
    # When every series carries sections nothing is synthesised and the replay is independent.
    given["BBB"] = given["AAA"]
    assert synthesised("TickIndex", {"AAA": [10, 9], "BBB": [10, 11]},
                       sections=given) == {"AAA": 1.0, "BBB": 1.0}


# ---- the worker pool ----

def market(symbols=40, n=300, seed=7):
    rnd = random.Random(seed)
    data = {}
    for i in range(symbols):
        c, candles = 50 + i, []
        for t in range(n):
            c = max(1.0, c * (1 + rnd.gauss(0, 0.02)))
            candles.append([t, c, c * 1.01, c * 0.99, c, rnd.randint(1, 1000)])
        data["S%02d" % i] = candles
    return data


def test_results_do_not_depend_on_the_number_of_workers():
    # The pool starts one worker per processor this thread may use: confined to one processor
    # the scan runs on a single worker.
    data = market()
    s = spec({"type": "all", "conditions": [
        gt(price(), ind("Sma", 20)),
        {"type": "rising", "expr": ind("Ema", 10), "bars": 3},
        {"type": "cross_section", "expr": arith("div", price(), prev(price(), 20)),
         "metric": "z_score", "op": "gt", "value": -1.5}]},
        universe=sorted(data), rank={"by": arith("div", price(), ind("Sma", 50)), "desc": True},
        limit=15)
    allowed = os.sched_getaffinity(0)
    try:
        os.sched_setaffinity(0, {min(allowed)})
        one = scan(s, data)
    finally:
        os.sched_setaffinity(0, allowed)
    several = scan(s, data)
    assert one == several
    assert len(json.loads(one)["matches"]) > 3


def test_reference_closes():
    # RelativeStrengthAB(1, 1) yields close / reference close from its second accepted pair.
    rs = ind("RelativeStrengthAB", 1, 1)
    s = spec(gt(rs, const(-1e300)), universe=["AAA", "BBB", "REF"], reference="REF")
    ref = bars([2, 4, 5])

    def ratios(data, spec_dict=s):
        out = scan_json(spec_dict, data)
        assert "error" not in out, out
        return {m["symbol"]: m["values"]["RelativeStrengthAB(1,1)"] for m in out["matches"]}

    # The reference symbol's close at each time, itself included.
    assert ratios({"AAA": bars([10, 20, 30]), "REF": ref}) == {"AAA": 6.0, "REF": 1.0}
    # A time without a reference bar carries no reference close.
    assert ratios({"AAA": bars([10, 20, 30]), "REF": [ref[0], ref[2]]}) == {"AAA": 6.0, "REF": 1.0}
    assert ratios({"AAA": bars([10, 20]), "REF": [ref[0], ref[2]]}) == {"REF": 1.0}
    # A series' own reference list wins.
    own = {"candles": bars([10, 20, 30]), "reference": bars([1, 1, 3])}
    assert ratios({"AAA": own, "BBB": bars([7, 7, 7]), "REF": ref}) == {
        "AAA": 10.0, "BBB": 1.4, "REF": 1.0}
    # Without a reference symbol the replay is independent and only own lists serve.
    plain = spec(gt(rs, const(-1e300)), universe=["AAA", "BBB", "REF"])
    assert ratios({"AAA": own}, plain) == {"AAA": 10.0}

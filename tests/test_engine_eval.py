"""Deciding conditions, labels, history depth, reported values, ranking and the result layout."""

import json

import pytest

from engine_support import (always, arith, bars, close_gt, cmp, const, gt, ind, matched, prev,
                            price, scan, scan_json, spec)

ONE = ("AAA",)


def cond(kind, **fields):
    return {"type": kind, **fields}


def decide(condition, closes):
    return matched(spec(condition, universe=ONE), {"AAA": bars(closes)}) == ["AAA"]


CASES = [
    # (condition, closes oldest first, matches)
    (gt(prev(price(), 2), const(0)), [5, 6], False),
    (cond("not", condition=gt(prev(price(), 2), const(0))), [5, 6], True),
    (gt(prev(price(), 2), const(0)), [5, 6, 7], True),
    (gt(prev(prev(price(), 1), 1), const(5.5)), [5, 6, 7], False),
    (gt(arith("div", price(), const(0)), const(1)), [5], False),
    (cond("not", condition=gt(arith("div", price(), const(0)), const(1))), [5], True),
    (cmp(price(), "eq", const(1000000000.5)), [1000000000], True),
    (cmp(price(), "eq", const(0.1000000001)), [0.1], True),
    (cmp(price(), "eq", const(2.01)), [2], False),
    (cmp(price(), "ne", const(2.01)), [2], True),
    (cmp(price(), "ne", const(0.1000000001)), [0.1], False),
    (cmp(price(), "ge", const(5)), [5], True),
    (cmp(price(), "le", const(5)), [5], True),
    (cmp(price(), "lt", const(5)), [5], False),
    # Crossings: the previous values may be equal; one bar is not enough.
    (cmp(const(5), "crosses_above", price()), [5, 4], True),
    (cmp(const(5), "crosses_above", price()), [6, 4], True),
    (cmp(const(5), "crosses_above", price()), [4, 3], False),
    (cmp(const(5), "crosses_above", price()), [4], False),
    (cmp(const(5), "crosses_below", price()), [5, 6], True),
    (cmp(const(5), "crosses_below", price()), [5, 5], False),
    (cond("between", value=price(), low=const(5), high=const(6)), [5], True),
    (cond("between", value=price(), low=const(5), high=const(6)), [6], True),
    (cond("between", value=price(), low=const(6), high=const(5)), [5.5], False),
    (cond("rising", expr=price(), bars=2), [1, 9, 2], True),
    (cond("rising", expr=price(), bars=2), [2, 9, 2], False),
    (cond("falling", expr=price(), bars=1), [3, 2], True),
    (cond("falling", expr=price(), bars=3), [3, 2, 1], False),
    (cond("all", conditions=[]), [1], True),
    (cond("any", conditions=[]), [1], False),
    (cond("any", conditions=[close_gt(9), close_gt(0)]), [1], True),
    (cond("all", conditions=[close_gt(0), close_gt(9)]), [1], False),
    (cond("not", condition=cond("not", condition=close_gt(0))), [1], True),
    # The deepest look-backs the schema allows cost nothing until bars arrive.
    (gt(prev(prev(price(), 4294967295), 4294967295), const(0)), [1, 2, 3], False),
    (cond("not", condition=cond("rising", expr=price(), bars=4294967295)), [1, 2, 3], True),
    (cmp(prev(price(), 4294967295), "crosses_below", const(0)), [1, 2, 3], False),
]


@pytest.mark.parametrize("condition, closes, expected", CASES)
def test_condition_truth(condition, closes, expected):
    assert decide(condition, closes) is expected


@pytest.mark.parametrize("condition, closes", [
    # A crossing of an operand that already looks back reads one bar further still.
    (cmp(prev(price(), 3), "crosses_above", const(5)), [1, 6, 0, 0, 0]),
    (cmp(prev(arith("add", price(), const(0)), 2), "crosses_below", const(5)), [9, 1, 0, 0]),
    # rising/falling of an operand that looks back read `bars` further than it.
    (cond("rising", expr=prev(price(), 2), bars=3), [1, 0, 0, 5, 0, 0]),
    (cond("falling", expr=prev(price(), 4), bars=2), [9, 0, 5, 0, 0, 0, 0]),
])
def test_deep_reads_see_their_bars(condition, closes):
    assert decide(condition, closes)
    # The same bars cut one short of the depth leave nothing to compare.
    assert not decide(condition, closes[1:])


def test_crossing_and_rising_over_a_long_history():
    # The bounded history keeps what the deepest read needs while it wraps around, bar after bar.
    condition = cond("any", conditions=[
        cmp(prev(price(), 3), "crosses_above", const(5)),
        cond("rising", expr=prev(price(), 2), bars=3)])
    closes = [0.0] * 40
    closes[30] = 9.0  # crosses above 5 when read 3 bars back
    hits = [i for i in range(len(closes)) if decide(condition, closes[: i + 1])]
    # The rising read compares the close 2 bars back with the one 5 bars back: the 9 is "now" at
    # i = 32; the crossing compares 3 and 4 bars back: the 9 crosses at i = 33.
    assert hits == [32, 33]


def values(condition, closes, **extra):
    out = scan_json(spec(condition, universe=ONE, **extra), {"AAA": bars(closes)})
    assert [m["symbol"] for m in out["matches"]] == ["AAA"]
    return out["matches"][0]["values"]


@pytest.mark.parametrize("expr, label", [
    (arith("add", price(), const(20.0)), "add(price.close,const(20))"),
    (arith("sub", price(), const(0.5)), "sub(price.close,const(0.5))"),
    (arith("mul", price(), const(1e-7)), "mul(price.close,const(0.0000001))"),
    (arith("add", price(), const(-0.0)), "add(price.close,const(0))"),
    (arith("add", price(), const(-2.25)), "add(price.close,const(-2.25))"),
    (arith("add", price(), const(1e20)), "add(price.close,const(9223372036854775807))"),
    (prev(price("high"), 1), "prev(price.high,1)"),
    (ind("Sma", 2.0), "Sma(2)"),
    (ind("Ema", 2, 0.5), "Ema(2,0.5)"),
    (arith("div", ind("Sma", 2), prev(price(), 1)), "div(Sma(2),prev(price.close,1))"),
])
def test_labels(expr, label):
    assert list(values(gt(expr, const(-1e300)), [4, 8])) == [label]


@pytest.mark.parametrize("close, text", [
    (2.718281828459045, "2.71828183"),
    (-2.718281828459045, "-2.71828183"),
    (0.000000004, "0.0"),
    (0.000000006, "1e-8"),
    (0.00012345, "0.00012345"),
    (0.001953125, "0.00195313"),  # an exact half, away from zero
    (-0.001953125, "-0.00195313"),
    (1234567.125, "1234567.125"),
    (3, "3.0"),
    (1e300, "1e+300"),
])
def test_reported_values_are_rounded_to_eight_decimals(close, text):
    out = scan(spec(gt(price(), const(-1e308)), universe=ONE), {"AAA": bars([close])})
    assert out == '{"matches":[{"symbol":"AAA","matched":true,"values":{"price.close":%s}}],"scanned":1}' % text


def test_price_fields():
    data = {"AAA": [[1, 1, 4, 0.5, 2.5, 7]]}
    s = spec(cond("all", conditions=[gt(price(f), const(-1)) for f in ("hlc3", "ohlc4", "volume")]),
             universe=ONE)
    assert scan_json(s, data)["matches"][0]["values"] == {
        "price.hlc3": 2.33333333, "price.ohlc4": 2.0, "price.volume": 7.0}


def test_values_walk_every_branch_whatever_its_truth():
    condition = cond("any", conditions=[
        cmp(price(), "lt", const(0)),
        cond("not", condition=gt(price("low"), price("high"))),
        cond("rising", expr=ind("Sma", 2), bars=1),
        cond("between", value=price("open"), low=const(0), high=prev(price(), 1)),
    ])
    assert values(condition, [1, 2, 4]) == {
        "price.close": 4.0, "price.low": 4.0, "price.high": 4.0, "Sma(2)": 3.0,
        "prev(Sma(2),1)": 1.5, "price.open": 4.0, "prev(price.close,1)": 2.0}


def test_values_keys_are_in_byte_order():
    out = scan(spec(cond("all", conditions=[
        gt(price("volume"), const(0)), gt(price(), const(0)), gt(ind("Sma", 1), const(0)),
        gt(prev(price(), 1), const(0))]), universe=ONE), {"AAA": bars([1, 2])})
    keys = list(json.loads(out)["matches"][0]["values"])
    assert keys == ["Sma(1)", "prev(price.close,1)", "price.close", "price.volume"]


UNIVERSE = ("AAA", "BBB", "CCC", "DDD")


def ranked(closes, rank, limit=None, condition=None):
    extra = {"rank": rank}
    if limit is not None:
        extra["limit"] = limit
    data = {s: bars(c) for s, c in closes.items()}
    out = scan_json(spec(condition or always(), universe=UNIVERSE, **extra), data)
    return [(m["symbol"], m.get("score")) for m in out["matches"]]


def test_ranking_orders_scores_and_keeps_symbol_order_for_ties():
    closes = {"DDD": [3], "AAA": [1], "CCC": [3], "BBB": [2]}
    assert ranked(closes, {"by": price(), "desc": True}) == [
        ("CCC", 3.0), ("DDD", 3.0), ("BBB", 2.0), ("AAA", 1.0)]
    assert ranked(closes, {"by": price()}) == [
        ("AAA", 1.0), ("BBB", 2.0), ("CCC", 3.0), ("DDD", 3.0)]
    assert ranked(closes, {"by": price(), "desc": True}, limit=1) == [("CCC", 3.0)]
    assert ranked(closes, {"by": price(), "desc": False}, limit=2) == [("AAA", 1.0), ("BBB", 2.0)]


def test_scores_are_ordered_after_rounding():
    closes = {"AAA": [1.000000001], "BBB": [1.000000004], "CCC": [0.9]}
    assert ranked(closes, {"by": price(), "desc": True}) == [
        ("AAA", 1.0), ("BBB", 1.0), ("CCC", 0.9)]


def test_unscored_matches_follow_in_symbol_order():
    # Sma(3) is still warming up for BBB and DDD.
    closes = {"AAA": [1, 1, 1], "BBB": [9], "CCC": [5, 5, 5], "DDD": [7, 7]}
    assert ranked(closes, {"by": ind("Sma", 3), "desc": True}) == [
        ("CCC", 5.0), ("AAA", 1.0), ("BBB", None), ("DDD", None)]


def test_rank_by_value_is_reported_and_a_const_rank_is_not():
    data = {"AAA": bars([2]), "BBB": bars([1])}
    out = scan(spec(always(), universe=UNIVERSE, rank={"by": arith("mul", price(), const(2))},
                    timeframe="1d"), data)
    assert out == ('{"matches":[{"symbol":"BBB","matched":true,"values":{"mul(price.close,const(2))":2.0},'
                   '"score":2.0},{"symbol":"AAA","matched":true,"values":{"mul(price.close,const(2))":4.0},'
                   '"score":4.0}],"scanned":2,"missing":["CCC","DDD"],"timeframe":"1d"}')
    out = scan(spec(always(), universe=["BBB", "AAA"], rank={"by": const(1.5), "desc": True}), data)
    assert out == ('{"matches":[{"symbol":"AAA","matched":true,"values":{},"score":1.5},'
                   '{"symbol":"BBB","matched":true,"values":{},"score":1.5}],"scanned":2}')


def cross(metric, closes, op="ge", value=-1e9, warmup=None):
    expr = ind("Sma", warmup) if warmup else price()
    label = "Sma(%d)" % warmup if warmup else "price.close"
    condition = cond("cross_section", expr=expr, metric=metric, op=op, value=value)
    data = {s: bars(c) for s, c in closes.items()}
    out = scan_json(spec(condition, universe=UNIVERSE), data)
    return {m["symbol"]: m["values"].get("%s#%s" % (label, metric)) for m in out["matches"]}


@pytest.mark.parametrize("metric, expected", [
    ("rank", {"AAA": 1.0, "BBB": 3.0, "CCC": 2.0}),
    ("percentile_rank", {"AAA": 1.0, "BBB": 0.0, "CCC": 0.5}),
    ("z_score", {"AAA": 1.22474487, "BBB": -1.22474487, "CCC": 0.0}),
])
def test_cross_section_metrics(metric, expected):
    assert cross(metric, {"AAA": [3], "BBB": [1], "CCC": [2]}) == expected


@pytest.mark.parametrize("metric, closes, expected", [
    ("rank", {"AAA": [2], "BBB": [2]}, {"AAA": 1.0, "BBB": 2.0}),
    ("z_score", {"AAA": [2], "BBB": [2]}, {"AAA": 0.0, "BBB": 0.0}),
    ("rank", {"CCC": [4]}, {"CCC": 1.0}),
    ("percentile_rank", {"CCC": [4]}, {"CCC": 0.0}),
    ("z_score", {"CCC": [4]}, {"CCC": 0.0}),
    ("percentile_rank", {"AAA": [1], "BBB": [1], "CCC": [5], "DDD": [0]},
     {"AAA": 0.33333333, "BBB": 0.33333333, "CCC": 1.0, "DDD": 0.0}),
])
def test_cross_section_ties_and_single_symbols(metric, closes, expected):
    assert cross(metric, closes) == expected


def test_cross_section_leaves_out_symbols_that_are_not_ready():
    # Sma(2): BBB has one bar, so only AAA and CCC are ranked; BBB's condition is false.
    closes = {"AAA": [1, 1], "BBB": [50], "CCC": [4, 4]}
    assert cross("rank", closes, warmup=2) == {"AAA": 2.0, "CCC": 1.0}
    assert cross("rank", closes, op="eq", value=1, warmup=2) == {"CCC": 1.0}
    assert cross("rank", closes, op="crosses_above", value=0, warmup=2) == {}


def breadth(inner, op, ratio):
    return cond("breadth", inner=inner, op=op, ratio=ratio)


def test_breadth_share_of_ready_symbols():
    closes = {"AAA": [5], "BBB": [15], "CCC": [25]}
    data = {s: bars(c) for s, c in closes.items()}
    for op, ratio, hit in [("gt", 0.66, True), ("eq", 2 / 3, True), ("gt", 0.67, False)]:
        got = matched(spec(breadth(close_gt(10), op, ratio), universe=UNIVERSE), data)
        assert got == (["AAA", "BBB", "CCC"] if hit else [])
    # Each match reports its own inner values.
    out = scan_json(spec(breadth(close_gt(10), "ge", 0.5), universe=UNIVERSE), data)
    assert [m["values"] for m in out["matches"]] == [
        {"price.close": 5.0}, {"price.close": 15.0}, {"price.close": 25.0}]


def test_breadth_with_no_ready_symbol_compares_zero():
    data = {"AAA": bars([5]), "BBB": bars([15])}
    inner = gt(ind("Sma", 3), const(0))
    assert matched(spec(breadth(inner, "eq", 0), universe=UNIVERSE), data) == ["AAA", "BBB"]
    assert matched(spec(breadth(inner, "ge", 0.01), universe=UNIVERSE), data) == []
    assert matched(spec(breadth(inner, "crosses_above", -1), universe=UNIVERSE), data) == []


def test_breadth_inner_cross_section():
    # The top-ranked of three is one third of the ready symbols.
    inner = cond("cross_section", expr=price(), metric="rank", op="eq", value=1)
    data = {"AAA": bars([5]), "BBB": bars([15]), "CCC": bars([10])}
    out = scan_json(spec(breadth(inner, "lt", 0.34), universe=UNIVERSE), data)
    assert [(m["symbol"], m["values"]) for m in out["matches"]] == [
        ("AAA", {"price.close": 5.0, "price.close#rank": 3.0}),
        ("BBB", {"price.close": 15.0, "price.close#rank": 1.0}),
        ("CCC", {"price.close": 10.0, "price.close#rank": 2.0})]


def test_result_layout_with_every_key():
    s = spec(close_gt(1), universe=["BBB", "AAA", "CCC", "DDD"], reference="BBB", timeframe="1h")
    out = scan(s, {"AAA": bars([2, 3]), "BBB": bars([5, 6, 7]), "DDD": bars([0.5])})
    assert out == ('{"matches":[{"symbol":"AAA","matched":true,"values":{"price.close":3.0}},'
                   '{"symbol":"BBB","matched":true,"values":{"price.close":7.0}}],'
                   '"scanned":3,"missing":["CCC"],"stale":["AAA","DDD"],"timeframe":"1h"}')


def test_symbols_are_escaped_in_the_result():
    out = scan(spec(always(), universe=['A"B', "C\\D", "E\u00e9\n"]),
               {'A"B': bars([1]), "C\\D": bars([1]), "E\u00e9\n": bars([1])})
    assert out == ('{"matches":[{"symbol":"A\\"B","matched":true,"values":{}},'
                   '{"symbol":"C\\\\D","matched":true,"values":{}},'
                   '{"symbol":"E\u00e9\\n","matched":true,"values":{}}],"scanned":3}')

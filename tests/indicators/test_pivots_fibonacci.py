"""Pivot levels and Fibonacci tools: exact levels on hand-computed bars and swings, the stated
edge cases, and every member against a Python reference that repeats the library's arithmetic
(pivots over random bars, Fibonacci tools over a long zig-zag walk), compared bit for bit.

Hand-computed levels with decimal ratios (0.382, 1.1, ...) are compared at 1e-12 relative, since
the ratios are not exact binary fractions; whole-number results are compared exactly."""

import math

import numpy as np
import pytest

from quorva_screener import indicators as ind

from _swing_reference import FIB, fib_lines, swing_walk

ENTRIES = {e.name: e for e in ind.catalogue()}


def one_bar(name, o, h, l, c):
    out = ind.compute(name, [], open=[o], high=[h], low=[l], close=[c])
    return {k: float(v[0]) for k, v in out.items()}


# ---- pivots -----------------------------------------------------------------------------


def ref_pivots(name, o, h, l, c):
    pp = (h + l + c) / 3.0
    if name == "ClassicPivots":
        return [pp, 2.0 * pp - l, pp + (h - l), 2.0 * (pp - l) + h, 2.0 * pp - h, pp - (h - l),
                l - 2.0 * (h - pp)]
    if name == "WoodiePivots":
        w = (2.0 * c + h + l) * 0.25
        return [w, 2.0 * w - l, w + (h - l), 2.0 * w - h, w - (h - l)]
    if name == "FibonacciPivots":
        r = h - l
        return [pp, pp + 0.382 * r, pp + 0.618 * r, pp + r, pp - 0.382 * r, pp - 0.618 * r, pp - r]
    if name == "Camarilla":
        r = (h - l) * 1.1
        return [pp, c + r / 12.0, c + r / 6.0, c + 0.25 * r, c + 0.5 * r, c - r / 12.0, c - r / 6.0,
                c - 0.25 * r, c - 0.5 * r]
    if name == "DemarkPivots":
        x = h + 2.0 * l + c if o > c else 2.0 * h + l + c if o < c else h + l + 2.0 * c
        return [x * 0.25, x / 2.0 - l, x / 2.0 - h]
    m = (h + l) / 2.0
    t = 2.0 * pp - m
    return [pp, max(t, m), min(t, m)]


PIVOTS = ["Camarilla", "CentralPivotRange", "ClassicPivots", "DemarkPivots", "FibonacciPivots",
          "WoodiePivots"]

HAND = [
    ("ClassicPivots", (10, 12, 8, 10), [10, 12, 14, 16, 8, 6, 4]),
    ("WoodiePivots", (10, 12, 8, 10), [10, 12, 14, 8, 6]),
    ("FibonacciPivots", (10, 12, 8, 10), [10, 11.528, 12.472, 14, 8.472, 7.528, 6]),
    ("Camarilla", (10, 12, 8, 10), [10, 10 + 4.4 / 12, 10 + 4.4 / 6, 11.1, 12.2, 10 - 4.4 / 12,
                                    10 - 4.4 / 6, 8.9, 7.8]),
    # X = 2h + l + c on a rising bar, h + 2l + c on a falling one, h + l + 2c on an unchanged one.
    ("DemarkPivots", (9, 12, 8, 10), [10.5, 13, 9]),
    ("DemarkPivots", (11, 12, 8, 10), [9.5, 11, 7]),
    ("DemarkPivots", (10, 12, 8, 10), [10, 12, 8]),
    # Midpoint 10 above the pivot 29/3: tc is the midpoint, bc its reflection.
    ("CentralPivotRange", (10, 12, 8, 9), [29 / 3, 10, 28 / 3]),
    ("CentralPivotRange", (10, 12, 8, 11), [31 / 3, 32 / 3, 10]),
]


@pytest.mark.parametrize("name,bar,levels", HAND)
def test_pivot_levels_by_hand(name, bar, levels, approx):
    got = one_bar(name, *map(float, bar))
    assert list(got) == ["value", *ENTRIES[name].suffixes]
    assert got["value"] == got[ENTRIES[name].suffixes[0]]
    assert [got[s] for s in ENTRIES[name].suffixes] == approx(levels)


def random_bars(n=300, seed=11):
    rng = np.random.default_rng(seed)
    close = 100.0 + np.cumsum(rng.normal(0.0, 1.0, n))
    open_ = close + rng.normal(0.0, 0.5, n)
    open_[::7] = close[::7]  # some unchanged bars for DemarkPivots
    high = np.maximum(open_, close) + rng.uniform(0.0, 1.0, n)
    low = np.minimum(open_, close) - rng.uniform(0.0, 1.0, n)
    return dict(open=open_, high=high, low=low, close=close)


BARS = random_bars()


@pytest.mark.parametrize("name", PIVOTS)
def test_pivots_against_reference(name):
    out = ind.compute(name, [], **BARS)
    columns = (BARS[k].tolist() for k in ("open", "high", "low", "close"))
    rows = [ref_pivots(name, *bar) for bar in zip(*columns)]
    for j, suffix in enumerate(ENTRIES[name].suffixes):
        assert np.array_equal(out[suffix], [r[j] for r in rows]), suffix
    assert np.array_equal(out["value"], out[ENTRIES[name].suffixes[0]])
    assert ind.Indicator(name, []).warmup == 1


def test_central_pivot_range_top_never_below_bottom():
    out = ind.compute("CentralPivotRange", [], **BARS)
    assert (out["tc"] >= out["bc"]).all()


def test_invalid_bar_is_ignored():
    # A bar whose low is above its close breaks the candle rules and yields nothing.
    got = ind.compute("ClassicPivots", [], open=[10.0, 10.0], high=[12.0, 12.0], low=[8.0, 11.0],
                      close=[10.0, 10.0])
    assert got["value"][0] == 10.0 and math.isnan(got["value"][1]) and math.isnan(got["r1"][1])


# ---- Fibonacci tools --------------------------------------------------------------------


def flat(prices):
    a = np.array(prices, dtype=float)
    return dict(open=a, high=a, low=a, close=a)


# Swing high 110 (bar 0), low 100 (bar 1, confirmed on bar 2), high 200 (bar 3, confirmed on
# bar 4 by the drop to 180); bar 5 adds nothing; low 120 (bar 6) is confirmed on bar 7.
SWINGS = flat([110, 100, 150, 200, 180, 180, 120, 160])

# (name, bar index, expected outputs in catalogue order)
FIB_HAND = [
    ("FibRetracement", 4, [200, 176.4, 161.8, 150, 138.2, 121.4, 100]),
    ("GoldenPocket", 4, [135, 136.6, 138.2]),
    ("FibExtension", 4, [227.2, 241.4, 261.8, 300, 361.8]),
    # q = (4 - 1) / (3 - 1) = 1.5, then 2 on the next bar.
    ("FibFan", 4, [157.3, 175, 192.7]),
    ("FibFan", 5, [176.4, 200, 223.6]),
    # q = (4 - 3) / 2 = 0.5 shrinks the arcs by sqrt(0.75); at q = 1 they close on P2.
    ("FibArcs", 4, [200 - 38.2 * 0.75 ** 0.5, 200 - 50 * 0.75 ** 0.5, 200 - 61.8 * 0.75 ** 0.5]),
    ("FibArcs", 5, [200, 200, 200]),
    # P3 + k (P2 - P1) with P1 100, P2 200, P3 120.
    ("FibProjection", 7, [181.8, 220, 281.8, 381.8]),
    # Base through (1, 100) and (6, 120): slope 4, base at bar 7 = 124; offset of P2 = 200 - 108.
    ("FibChannel", 7, [124, 124 + 0.618 * 92, 216, 124 + 1.618 * 92]),
    # Of the moves 110 -> 100, 100 -> 200 and 200 -> 120 the second is the largest.
    ("AutoFib", 7, [200, 176.4, 161.8, 150, 138.2, 121.4, 100]),
]


@pytest.mark.parametrize("name,at,levels", FIB_HAND)
def test_fib_levels_by_hand(name, at, levels, approx):
    out = ind.compute(name, [], **SWINGS)
    suffixes = ENTRIES[name].suffixes
    assert [float(out[s][at]) for s in suffixes] == approx(levels)
    assert out["value"][at] == out[suffixes[0]][at]


@pytest.mark.parametrize("name,first", [("FibTimeZones", 1), ("FibRetracement", 2), ("AutoFib", 2),
                                        ("FibProjection", 4), ("FibConfluence", 4)])
def test_fib_first_value(name, first):
    # Points are confirmed on bars 1, 2, 4 and 7 of SWINGS.
    out = ind.compute(name, [], **SWINGS)["value"]
    assert np.isnan(out[:first]).all() and not np.isnan(out[first:]).any()


def test_fib_time_zones():
    # Swing high 100 (bar 0) confirmed on bar 1; the flat bars after it add no swing, so b counts
    # the bars since bar 0.
    out = ind.compute("FibTimeZones", [], **flat([100.0] + [94.0] * 10))
    assert out["on_zone"][1:].tolist() == [1, 1, 1, 0, 1, 0, 0, 1, 0, 0]
    assert out["bars_to_next"][1:].tolist() == [1, 1, 2, 1, 3, 2, 1, 5, 4, 3]
    assert ind.Indicator("FibTimeZones", []).warmup == 2


@pytest.mark.parametrize("prices,price,strength", [
    # Candidates 138.2 150 161.8 and 223.6 200 176.4, all more than 3 % apart: the last wins.
    ([200, 100, 300, 280], 176.4, 1),
    # The moves 200 -> 100 and 100 -> 200 give the same three levels twice; the last one wins.
    ([200, 100, 200, 180], 138.2, 2),
])
def test_fib_confluence(prices, price, strength, approx):
    out = ind.compute("FibConfluence", [], **flat(prices))
    assert out["price"][-1] == approx(price) and out["strength"][-1] == strength
    assert out["value"][-1] == out["price"][-1]


def test_auto_fib_takes_the_later_of_equal_moves():
    # Moves 100 -> 200 and 200 -> 100 are equal; the later one measures from 100 back to 200.
    out = ind.compute("AutoFib", [], **flat([110, 100, 200, 100, 110]))
    assert out["level_0"][-1] == 100.0 and out["level_1000"][-1] == 200.0


WALK = swing_walk(1500, seed=9)


@pytest.mark.parametrize("name", sorted(FIB))
def test_fib_against_reference(name):
    out = ind.compute(name, [], **WALK)
    lines = fib_lines(name, WALK)
    suffixes = ENTRIES[name].suffixes
    assert len(lines) == len(suffixes)
    for suffix, line in zip(suffixes, lines):
        assert np.array_equal(out[suffix], line, equal_nan=True), suffix
    assert np.array_equal(out["value"], lines[0], equal_nan=True)


@pytest.mark.parametrize("name,warmup", [("FibTimeZones", 2), ("FibRetracement", 2), ("AutoFib", 2),
                                         ("GoldenPocket", 2), ("FibExtension", 2), ("FibFan", 2),
                                         ("FibArcs", 2), ("FibProjection", 3), ("FibChannel", 3),
                                         ("FibConfluence", 3)])
def test_fib_warmup(name, warmup):
    assert ind.Indicator(name, []).warmup == warmup

"""Swing-based chart and harmonic patterns: constructed swing sequences that form each pattern,
its mirror image and a near miss just past one tolerance; the swing tracker's confirmation rule;
and every member against the Python reference of _swing_reference over a long zig-zag walk.

All comparisons are exact: the members only compare prices and ratios, and the reference repeats
the library's arithmetic in the same order."""

import math

import numpy as np
import pytest

from quorva_screener import indicators as ind

from _swing_reference import PATTERNS, path, pattern, run_bars, swing_walk


def mirror(prices):
    """The same swings upside down (about 150), so highs become lows."""
    return [300.0 - p for p in prices]


def verdict(name, prices):
    """The member's value on the bar that confirms the last swing point of `prices`."""
    return ind.compute(name, [], **path(prices))["value"][-1]


# (name, swing prices oldest first, expected verdict); the mirror image gives minus that.
FORMS = [
    # X, A, B, C, D: |AB/XA| 0.6, |BC/AB| 0.667, |CD/BC| 1.5, |AD/XA| 0.8.
    ("Gartley", [100, 200, 140, 180, 120], 1.0),
    # |AB/XA| exactly 0.55, the lower bound, passes.
    ("Gartley", [100, 200, 145, 180, 125], 1.0),
    ("Bat", [100, 200, 155, 185, 112], 1.0),
    ("Butterfly", [100, 200, 120, 170, 60], 1.0),
    ("Crab", [100, 200, 140, 190, 40], 1.0),
    ("Shark", [100, 150, 80, 200, 100], 1.0),
    ("Cypher", [100, 150, 125, 167, 115], 1.0),
    ("Abcd", [200, 100, 160, 60], 1.0),
    ("ThreeDrives", [100, 130, 90, 120, 80, 110, 70], 1.0),
    # The third drive 50 against 40: |L4 - L6| = 10 = 0.2 x 50 exactly, which passes.
    ("ThreeDrives", [100, 130, 90, 120, 80, 110, 60], 1.0),
    ("DoubleTopBottom", [100, 80, 102], -1.0),
    ("TripleTopBottom", [100, 80, 101, 82, 102], -1.0),
    ("HeadAndShoulders", [100, 80, 120, 81, 101], -1.0),
    ("CupAndHandle", [100, 70, 101, 90], 1.0),
    ("FlagPennant", [100, 150, 130], 1.0),
    # Rising wedge: highs +5, lows +15.
    ("Wedge", [100, 130, 115, 135], -1.0),
    # Ascending: level highs, lows up 10 %.
    ("Triangle", [130, 100, 131, 110], 1.0),
    # Symmetrical: highs down, lows up, ending on a swing low.
    ("Triangle", [130, 100, 120, 108], 1.0),
    ("RectangleRange", [130, 100, 131, 101], 1.0),
]


@pytest.mark.parametrize("name,prices,expected", FORMS)
def test_pattern_and_its_mirror(name, prices, expected):
    assert verdict(name, prices) == expected
    # The mirror of an ascending triangle is a descending one, also the opposite sign.
    assert verdict(name, mirror(prices)) == -expected


NEAR_MISSES = [
    ("Gartley", [100, 200, 146, 180, 125]),  # |AB/XA| 0.54 < 0.55
    ("Bat", [100, 200, 149, 185, 112]),  # |AB/XA| 0.51 > 0.5
    ("Butterfly", [100, 200, 115, 170, 60]),  # |AB/XA| 0.85 > 0.84
    ("Crab", [100, 200, 140, 190, 34]),  # |AD/XA| 1.66 > 1.65
    ("Shark", [100, 150, 80, 190, 100]),  # |BC/AB| 1.571 < 1.618
    ("Cypher", [100, 150, 125, 172, 115]),  # |XC/XA| 1.44 > 1.414
    ("Abcd", [200, 100, 160, 48]),  # |AB - CD| 12 > 0.1 x 112
    ("ThreeDrives", [100, 130, 90, 120, 80, 110, 59.5]),  # |L4 - L6| 10.5 > 0.2 x 50.5
    ("DoubleTopBottom", [100, 80, 104]),  # 4 > 0.03 x 104
    ("TripleTopBottom", [100, 80, 101, 82, 104.2]),  # 3.2 > 0.03 x 104.2
    ("HeadAndShoulders", [100, 80, 120, 81, 104]),  # shoulders 4 apart
    ("CupAndHandle", [100, 70, 104, 90]),  # rims 4 apart
    ("FlagPennant", [100, 150, 125]),  # flag 25 is not below half the pole
    ("Wedge", [100, 130, 115, 150]),  # highs rise faster than lows
    ("Triangle", [130, 100, 131, 103]),  # lows up exactly 3 %, not more
    ("RectangleRange", [130, 100, 131, 104]),  # lows 4 apart
]


@pytest.mark.parametrize("name,prices", NEAR_MISSES)
def test_near_miss_yields_zero(name, prices):
    assert verdict(name, prices) == 0.0


def test_value_only_on_the_confirming_bar():
    # Swing high 100 (bar 0) is confirmed on bar 1, the low 80 on bar 3, the high 102 on bar 5.
    bars = np.array([100.0, 90.0, 80.0, 95.0, 102.0, 95.0, 94.0, 110.0])
    got = ind.compute("DoubleTopBottom", [], open=bars, high=bars, low=bars, close=bars)["value"]
    assert np.array_equal(got, [math.nan] * 5 + [-1.0, 0.0, 0.0], equal_nan=True)
    assert ind.Indicator("DoubleTopBottom", []).warmup == 4


@pytest.mark.parametrize("low,confirmed", [(95.0, True), (95.01, False)])
def test_swing_high_confirmed_by_a_five_percent_drop(low, confirmed):
    # Swing high 120 and swing low 90 come first; then, rising with extreme 100, a bar with
    # high 99 confirms the swing high 100 (the third point) only if its low is at most 95.
    h = np.array([120.0, 100.0, 90.0, 100.0, 99.0])
    l = np.array([120.0, 100.0, 90.0, 100.0, low])
    c = np.clip(97.0, l, h)
    got = ind.compute("FlagPennant", [], open=c, high=h, low=l, close=c)["value"]
    assert math.isnan(got[3])
    assert math.isnan(got[4]) != confirmed


def test_small_moves_never_confirm_a_swing():
    bars = 100.0 * (1.0 + 0.0049 * np.sin(np.arange(200)))
    for name in PATTERNS:
        got = ind.compute(name, [], open=bars, high=bars, low=bars, close=bars)["value"]
        assert np.isnan(got).all(), name


def test_warmups():
    spans = {name: n for name, (n, _) in PATTERNS.items()}
    assert {name: ind.Indicator(name, []).warmup for name in spans} == {
        name: n + 1 for name, n in spans.items()}


WALK = swing_walk(4000)


@pytest.mark.parametrize("name", sorted(PATTERNS))
def test_against_reference(name):
    expected = np.array(run_bars(WALK, pattern(name)))
    got = ind.compute(name, [], **WALK)["value"]
    assert np.array_equal(got, expected, equal_nan=True)
    assert not np.isnan(expected).all()


def test_invalid_bar_changes_nothing():
    data = path([100, 200, 140, 180, 120])
    bad = {k: np.insert(v, 3, math.nan if k == "close" else v[3]) for k, v in data.items()}
    good = ind.compute("Gartley", [], **data)["value"]
    got = ind.compute("Gartley", [], **bad)["value"]
    assert np.array_equal(np.delete(got, 3), good, equal_nan=True) and math.isnan(got[3])

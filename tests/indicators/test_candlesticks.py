"""Candlestick patterns: +1 bullish, -1 bearish, 0 absent, from the last one to five valid bars.

Each table row is (pattern, bars oldest first, value at the last bar). A bar is (open, high, low,
close). Rows come in threes where the pattern allows: the minimal bars that form it (placed on its
thresholds where the test is inclusive), its mirror, and near misses 0.01 past a threshold. Values
are exact (+1, -1 or 0): every threshold row uses prices whose arithmetic is exact in doubles.
TA-Lib's candle functions are not compared: they scale their thresholds by body and range averages
over earlier bars, where these patterns use fixed fractions of the bars themselves.
"""

import math

import numpy as np
import pytest

from quorva_screener import indicators as ind

SINGLE = [
    "Doji", "LongLeggedDoji", "RickshawMan", "GravestoneDoji", "DragonflyDoji", "Takuri",
    "HighWave", "Hammer", "HangingMan", "InvertedHammer", "ShootingStar", "SpinningTop",
    "Marubozu", "OpeningMarubozu", "ClosingMarubozu", "BeltHold",
]
TWO = [
    "Engulfing", "Harami", "HaramiCross", "Tweezer", "Kicking", "KickingByLength",
    "Counterattack", "DojiStar", "SeparatingLines", "PiercingDarkCloud", "MatchingLow",
    "HomingPigeon", "Thrusting", "OnNeck", "InNeck",
]
THREE = [
    "ThreeSoldiersOrCrows", "ThreeOutside", "ThreeInside", "MorningEveningStar",
    "MorningDojiStar", "EveningDojiStar", "AbandonedBaby", "Tristar", "TowerTopBottom",
    "TasukiGap", "GapSideBySideWhite", "Hikkake", "HikkakeModified", "UpsideGapThreeMethods",
    "DownsideGapThreeMethods", "UniqueThreeRiver", "ThreeStarsInSouth", "StickSandwich",
    "TwoCrows", "UpsideGapTwoCrows", "IdenticalThreeCrows", "AdvanceBlock", "StalledPattern",
]
FOUR = ["ThreeLineStrike", "ConcealingBabySwallow"]
FIVE = ["RisingThreeMethods", "FallingThreeMethods", "MatHold", "LadderBottom", "Breakaway"]
# Judged against the five bars before the current one: the first value comes at the sixth bar.
LINES = ["LongLine", "ShortLine"]

WARMUP = {
    **{n: 1 for n in SINGLE}, **{n: 2 for n in TWO}, **{n: 3 for n in THREE},
    **{n: 4 for n in FOUR}, **{n: 5 for n in FIVE}, **{n: 6 for n in LINES},
}


def run(name, bars):
    o, h, l, c = (np.array(col, dtype=float) for col in zip(*bars))
    return ind.compute(name, [], open=o, high=h, low=l, close=c)["value"]


def check(name, bars, expected):
    values = run(name, bars)
    w = WARMUP[name]
    assert np.isnan(values[: w - 1]).all()
    assert values[-1] == expected


def rows(table):
    return [pytest.param(n, bars, v, id=f"{n}-{i}") for i, (n, bars, v) in enumerate(table)]


# --- one bar: range 10 (low 100, high 110) unless stated -------------------------------------
SINGLE_CASES = [
    ("Doji", [(104, 110, 100, 105)], 1),                # |B| = 0.1 R
    ("Doji", [(104, 110, 100, 105.01)], 0),
    ("Doji", [(10, 11, 10, 10.05)], 1),
    ("Doji", [(10, 11, 10, 10.2)], 0),
    ("LongLeggedDoji", [(103, 110, 100, 104)], 1),      # L = 0.3 R
    ("LongLeggedDoji", [(106, 110, 100, 107)], 1),      # U = 0.3 R
    ("LongLeggedDoji", [(106.51, 110, 100, 107.01)], 0),
    ("LongLeggedDoji", [(102.99, 110, 100, 103.49)], 0),
    ("RickshawMan", [(104.5, 110, 100, 105.5)], 1),
    ("RickshawMan", [(103.5, 110, 100, 104.5)], 1),     # body midpoint at 0.4 of the range
    ("RickshawMan", [(105.5, 110, 100, 106.5)], 1),     # and at 0.6
    ("RickshawMan", [(103.74, 110, 100, 104.24)], 0),
    ("RickshawMan", [(105.76, 110, 100, 106.26)], 0),
    ("RickshawMan", [(106.51, 110, 100, 107.01)], 0),   # not long-legged
    ("GravestoneDoji", [(100, 110, 100, 101)], -1),
    ("GravestoneDoji", [(101, 110, 100, 101)], -1),     # L = 0.1 R
    ("GravestoneDoji", [(101.01, 110, 100, 101.01)], 0),
    ("GravestoneDoji", [(100, 110, 100, 101.01)], 0),
    ("DragonflyDoji", [(109, 110, 100, 110)], 1),
    ("DragonflyDoji", [(109, 110, 100, 109)], 1),       # U = 0.1 R
    ("DragonflyDoji", [(108.99, 110, 100, 108.99)], 0),
    ("DragonflyDoji", [(110, 110, 100, 108.99)], 0),
    ("Takuri", [(109, 110, 100, 109.5)], 1),            # U = 0.05 R
    ("Takuri", [(109, 110, 100, 109.49)], 0),
    ("Takuri", [(108.49, 110, 100, 109.5)], 0),
    ("HighWave", [(104, 110, 100, 106)], 1),            # both shadows 0.4 R
    ("HighWave", [(104, 110, 100, 106.01)], 0),
    ("HighWave", [(103.99, 110, 100, 106)], 0),
    ("Hammer", [(105, 110, 100, 107.5)], 1),            # U = |B|, L = 2|B|
    ("Hammer", [(107.5, 110, 100, 105)], 1),            # a black body serves as well
    ("Hammer", [(105, 110, 100, 107.49)], 0),
    ("Hammer", [(104.99, 110, 100, 107.5)], 0),
    ("Hammer", [(107, 110, 100, 107)], 0),
    ("HangingMan", [(105, 110, 100, 107.5)], -1),
    ("HangingMan", [(107.5, 110, 100, 105)], -1),
    ("HangingMan", [(105, 110, 100, 107.49)], 0),
    ("InvertedHammer", [(102.5, 110, 100, 105)], 1),    # L = |B|, U = 2|B|
    ("InvertedHammer", [(105, 110, 100, 102.5)], 1),
    ("InvertedHammer", [(102.51, 110, 100, 105)], 0),
    ("InvertedHammer", [(102.5, 110, 100, 105.01)], 0),
    ("ShootingStar", [(102.5, 110, 100, 105)], -1),
    ("ShootingStar", [(102.51, 110, 100, 105)], 0),
    ("SpinningTop", [(104, 110, 100, 106)], 1),         # both shadows 2|B|
    ("SpinningTop", [(106, 110, 100, 104)], -1),
    ("SpinningTop", [(104, 110, 100, 106.01)], 0),
    ("SpinningTop", [(103.99, 110, 100, 106)], 0),
    ("SpinningTop", [(105, 110, 100, 105)], 0),
    ("Marubozu", [(100.5, 110, 100, 109.5)], 1),        # shadows 0.05 R
    ("Marubozu", [(109.5, 110, 100, 100.5)], -1),
    ("Marubozu", [(100.51, 110, 100, 109.5)], 0),
    ("Marubozu", [(100.5, 110, 100, 109.49)], 0),
    ("OpeningMarubozu", [(100.5, 110, 100, 107.5)], 1),  # |B| = 0.7 R, o - l = 0.05 R
    ("OpeningMarubozu", [(109.5, 110, 100, 102.5)], -1),
    ("OpeningMarubozu", [(100.5, 110, 100, 107.49)], 0),
    ("OpeningMarubozu", [(100.51, 110, 100, 107.52)], 0),
    ("OpeningMarubozu", [(109.49, 110, 100, 102)], 0),
    ("ClosingMarubozu", [(102.5, 110, 100, 109.5)], 1),  # |B| = 0.7 R, h - c = 0.05 R
    ("ClosingMarubozu", [(107.5, 110, 100, 100.5)], -1),
    ("ClosingMarubozu", [(102, 110, 100, 109.49)], 0),
    ("ClosingMarubozu", [(102.51, 110, 100, 109.5)], 0),
    ("ClosingMarubozu", [(108, 110, 100, 100.51)], 0),
    ("BeltHold", [(100.5, 110, 100, 105.5)], 1),         # |B| = 0.5 R, o - l = 0.05 R
    ("BeltHold", [(109.5, 110, 100, 104.5)], -1),
    ("BeltHold", [(100.5, 110, 100, 105.49)], 0),
    ("BeltHold", [(100.51, 110, 100, 106)], 0),
]


@pytest.mark.parametrize("name, bars, expected", rows(SINGLE_CASES))
def test_one_bar_patterns(name, bars, expected):
    check(name, bars, expected)


# --- LongLine / ShortLine: five bars of range 10, then the judged bar --------------------------
BASE5 = [(102, 110, 100, 108)] * 5
LINE_CASES = [
    ("LongLine", BASE5 + [(103, 112, 100, 109)], 1),    # R 12 > mean 10, |B| = 0.5 R
    ("LongLine", BASE5 + [(109, 112, 100, 103)], -1),
    ("LongLine", BASE5 + [(102, 110, 100, 108)], 0),    # R equal to the mean
    ("LongLine", BASE5 + [(103.01, 112, 100, 109)], 0),
    ("ShortLine", BASE5 + [(102, 108, 100, 106)], 1),   # R 8 < mean 10, |B| = 0.5 R
    ("ShortLine", BASE5 + [(106, 108, 100, 102)], -1),
    ("ShortLine", BASE5 + [(102, 110, 100, 108)], 0),
    ("ShortLine", BASE5 + [(102.01, 108, 100, 106)], 0),
    # A wide first bar (range 100) leaves the window after one more bar: mean 28, then 10.4.
    ("ShortLine", [(100, 200, 100, 150)] + BASE5[:4] + [(103, 112, 100, 109)], 1),
    ("LongLine", [(100, 200, 100, 150)] + BASE5[:4] + [(103, 112, 100, 109)], 0),
    ("LongLine", [(100, 200, 100, 150)] + BASE5[:4] + [(103, 112, 100, 109)] * 2, 1),
]


@pytest.mark.parametrize("name, bars, expected", rows(LINE_CASES))
def test_long_and_short_line(name, bars, expected):
    check(name, bars, expected)


# --- two bars --------------------------------------------------------------------------------
BLACK10 = (110, 110, 100, 100)   # black marubozu, range 10
WHITE10 = (100, 110, 100, 110)
TWO_CASES = [
    ("Engulfing", [(103, 104, 101, 102), (102, 105, 101, 104)], 1),   # o2 = c1
    ("Engulfing", [(102, 104, 101, 103), (103, 104, 100, 101)], -1),  # o2 = c1
    ("Engulfing", [(103, 104, 101, 102), (102, 104, 101, 103)], 0),   # equal bodies
    ("Engulfing", [(103, 104, 101, 102), (102.01, 105, 101, 104)], 0),
    ("Engulfing", [(103, 104, 101, 103), (102, 105, 101, 104)], 0),   # first body 0
    ("Harami", [(110, 111, 99, 100), (100, 106, 99, 105)], 1),        # o2 = c1
    ("Harami", [(110, 111, 99, 100), (105, 111, 104, 110)], 1),       # c2 = o1
    ("Harami", [(100, 111, 99, 110), (110, 111, 104, 105)], -1),
    ("Harami", [(110, 111, 99, 100), (99.99, 106, 99, 105)], 0),
    ("Harami", [(110, 111, 99, 100), (100, 111, 99, 110)], 0),        # equal bodies
    ("Harami", [(110, 111, 99, 100), (105, 106, 104, 105)], 0),       # second body 0
    ("HaramiCross", [(110, 111, 99, 100), (104, 106, 102, 104.25)], 1),
    ("HaramiCross", [(100, 111, 99, 110), (104, 106, 102, 104.25)], -1),
    ("HaramiCross", [(110, 111, 99, 100), (104, 110, 100, 105)], 1),      # doji at 0.1 R
    ("HaramiCross", [(110, 111, 99, 100), (104, 110, 100, 105.01)], 0),
    ("HaramiCross", [(110, 111, 99, 100), (109.75, 112, 108, 110)], 1),   # closes on o1
    ("HaramiCross", [(110, 111, 99, 100), (110, 112, 108, 110.25)], 0),
    ("HaramiCross", [(101, 110, 100, 100), (100.5, 101, 100, 100.5)], 0),  # bar 1 a doji
    ("HaramiCross", [(101.01, 110, 100, 100), (100.5, 101, 100, 100.5)], 1),
    ("Tweezer", [(101, 105, 100, 104), (104, 108, 100, 102)], 1),
    ("Tweezer", [(101, 105, 100, 104), (102, 105, 101, 104)], -1),
    ("Tweezer", [(101, 105, 100, 104), (101, 105, 100, 104)], 1),         # lows first
    ("Tweezer", [(1002, 1010, 1000, 1005), (1003, 1020, 999, 1010)], 1),  # 0.001 x 1000
    ("Tweezer", [(1002, 1010, 1000, 1005), (1003, 1020, 998.99, 1010)], 0),
    ("Tweezer", [(995, 1000, 990, 998), (996, 999, 980, 997)], -1),
    ("Tweezer", [(995, 1000, 990, 998), (996, 998.99, 980, 997)], 0),
    ("Kicking", [BLACK10, (111, 121, 111, 121)], 1),
    ("Kicking", [WHITE10, (99, 99, 89, 89)], -1),
    ("Kicking", [(119.5, 120, 100, 100.5), (121, 141, 121, 141)], 1),     # |B1| = 0.95 R1
    ("Kicking", [(119.49, 120, 100, 100.5), (121, 141, 121, 141)], 0),
    ("Kicking", [BLACK10, (110, 120, 110, 120)], 0),                       # no gap
    ("KickingByLength", [BLACK10, (111, 131, 111, 131)], 1),
    ("KickingByLength", [(120, 120, 100, 100), (121, 131, 121, 131)], -1),
    ("KickingByLength", [BLACK10, (111, 121, 111, 121)], -1),   # tie: colour of bar 1
    ("KickingByLength", [WHITE10, (99, 99, 89, 89)], 1),
    ("KickingByLength", [WHITE10, (99, 99, 79, 79)], -1),
    ("KickingByLength", [BLACK10, (110, 120, 110, 120)], 0),
    ("Counterattack", [BLACK10, (90.5, 100.5, 90.5, 100.5)], 1),  # |c2 - c1| = (R1 + R2) / 40
    ("Counterattack", [WHITE10, (120, 120, 110, 110)], -1),
    ("Counterattack", [BLACK10, (90.51, 100.51, 90.51, 100.51)], 0),
    ("Counterattack", [(105, 110, 100, 100), (90, 100, 90, 100)], 1),    # |B1| = 0.5 R1
    ("Counterattack", [(104.99, 110, 100, 100), (90, 100, 90, 100)], 0),
    ("DojiStar", [(105, 110, 100, 100), (98, 99.5, 94.5, 98.5)], 1),   # both bodies on threshold
    ("DojiStar", [WHITE10, (112, 116, 111, 112.5)], -1),
    ("DojiStar", [(105, 110, 100, 100), (98, 99.5, 94.5, 98.51)], 0),
    ("DojiStar", [(104.99, 110, 100, 100), (98, 99.5, 94.5, 98.5)], 0),
    ("DojiStar", [BLACK10, (99.5, 100, 95, 100)], 0),                   # no gap below c1
    ("SeparatingLines", [BLACK10, (110.5, 120, 110, 120)], 1),   # every test on its threshold
    ("SeparatingLines", [WHITE10, (99.5, 100, 90, 90)], -1),
    ("SeparatingLines", [BLACK10, (110.51, 120, 110.1, 120)], 0),
    ("SeparatingLines", [BLACK10, (110.5, 120, 109.99, 120)], 0),
    ("PiercingDarkCloud", [(110, 111, 99, 100), (98, 107, 97, 106)], 1),
    ("PiercingDarkCloud", [(100, 111, 99, 110), (112, 113, 103, 104)], -1),
    ("PiercingDarkCloud", [(110, 111, 99, 100), (98, 107, 97, 105)], 0),   # closes on the mid
    ("PiercingDarkCloud", [(110, 111, 99, 100), (99, 107, 98, 106)], 0),   # opens on l1
    ("PiercingDarkCloud", [(100, 111, 99, 110), (112, 113, 104, 105)], 0),
    ("MatchingLow", [BLACK10, (108, 110, 100, 100.5)], 1),   # |c2 - c1| = 0.05 mid(R1, R2)
    ("MatchingLow", [BLACK10, (108, 109, 99, 100)], 1),
    ("MatchingLow", [BLACK10, (108, 110, 100, 100.51)], 0),
    ("HomingPigeon", [(110, 111, 99, 100), (110, 110, 99, 101)], 1),   # o2 = o1
    ("HomingPigeon", [(110, 111, 99, 100), (109, 110, 99, 100)], 1),   # c2 = c1
    ("HomingPigeon", [(110, 111, 99, 100), (110.01, 110.5, 99, 101)], 0),
    ("HomingPigeon", [(110, 111, 99, 100), (109, 110, 99, 99.99)], 0),
    ("HomingPigeon", [(110, 111, 99, 100), (110, 110, 99, 100)], 0),   # equal bodies
    ("Thrusting", [BLACK10, (99, 104, 98, 103)], -1),
    ("Thrusting", [(105, 110, 100, 100), (99, 103, 98, 102)], -1),     # o1 - c1 = 0.5 R1
    ("Thrusting", [(104.99, 110, 100, 100), (99, 103, 98, 102)], 0),
    ("Thrusting", [BLACK10, (99, 104, 98, 101)], 0),                    # c2 = c1 + 0.1 body
    ("Thrusting", [BLACK10, (99, 105, 98, 105)], 0),                    # c2 on the mid
    ("OnNeck", [BLACK10, (99, 100.5, 98, 100.5)], -1),                  # |c2 - l1| = 0.05 R1
    ("OnNeck", [BLACK10, (99, 100, 98, 99.5)], -1),
    ("OnNeck", [BLACK10, (99, 100.51, 98, 100.51)], 0),
    ("OnNeck", [BLACK10, (100, 100.5, 98, 100.5)], 0),                  # opens on l1
    ("InNeck", [BLACK10, (99, 101, 98, 101)], -1),                      # c2 = c1 + 0.1 body
    ("InNeck", [BLACK10, (99, 100, 98, 100)], -1),                      # c2 = c1
    ("InNeck", [BLACK10, (99, 101.01, 98, 101.01)], 0),
    ("InNeck", [BLACK10, (99, 100, 98, 99.99)], 0),
]


@pytest.mark.parametrize("name, bars, expected", rows(TWO_CASES))
def test_two_bar_patterns(name, bars, expected):
    check(name, bars, expected)


# --- three bars ------------------------------------------------------------------------------
THREE_CASES = [
    ("ThreeSoldiersOrCrows", [(100, 106, 99, 105), (105, 111, 104, 110), (110, 116, 109, 115)], 1),
    ("ThreeSoldiersOrCrows", [(100, 106, 99, 105), (100, 111, 99, 110), (100, 116, 99, 115)], 1),
    ("ThreeSoldiersOrCrows", [(115, 116, 109, 110), (110, 111, 104, 105), (105, 106, 99, 100)], -1),
    ("ThreeSoldiersOrCrows", [(100, 106, 99, 105), (105.01, 111, 104, 110), (110, 116, 109, 115)], 0),
    ("ThreeSoldiersOrCrows", [(100, 106, 99, 105), (105, 111, 104, 110), (106, 111, 105, 110)], 0),
    ("ThreeOutside", [(104, 106, 99, 100), (100, 106, 99, 105), (105, 108, 104, 107)], 1),
    ("ThreeOutside", [(100, 106, 99, 104), (105, 106, 99, 100), (100, 101, 97, 98)], -1),
    ("ThreeOutside", [(104, 106, 99, 100), (100, 106, 99, 105), (104, 108, 103, 105)], 0),
    ("ThreeOutside", [(105, 106, 99, 100), (100, 106, 99, 105), (105, 108, 104, 107)], 0),
    ("ThreeInside", [(110, 111, 99, 100), (100, 106, 99, 105), (105, 112, 104, 111)], 1),
    ("ThreeInside", [(100, 111, 99, 110), (110, 111, 104, 105), (105, 106, 98, 99)], -1),
    ("ThreeInside", [(110, 111, 99, 100), (100, 106, 99, 105), (105, 112, 104, 110)], 0),
    ("ThreeInside", [(110, 111, 99, 100), (101, 111, 99, 110.01), (105, 112, 104, 111)], 0),
    # No gap needed; 2|B2| = |B3|.
    ("MorningEveningStar", [(110, 111, 99, 100), (101, 104, 100, 103), (104, 109, 103, 108)], 1),
    ("MorningEveningStar", [(100, 111, 99, 110), (107, 110, 106, 109), (106, 107, 101, 102)], -1),
    ("MorningEveningStar", [(110, 111, 99, 100), (101, 104, 100, 103), (104.01, 109, 103, 108)], 0),
    ("MorningEveningStar", [(110, 111, 99, 100), (101, 104, 100, 103), (101, 106, 100, 105)], 0),
    ("MorningDojiStar", [BLACK10, (98, 100, 96, 98.25), (99, 104, 98.5, 103.5)], 1),
    ("MorningDojiStar", [BLACK10, (97.5, 100, 90, 98.5), (99, 104, 98.5, 103.5)], 1),  # |B2| = 0.1 R2
    ("MorningDojiStar", [BLACK10, (97.49, 100, 90, 98.5), (99, 104, 98.5, 103.5)], 0),
    ("MorningDojiStar", [BLACK10, (98, 100, 96, 98.25), (99, 104, 98.5, 103)], 0),  # c3 = c1 + 0.3 body
    ("MorningDojiStar", [(105, 110, 100, 100), (98, 100, 96, 98.25), (99, 104, 98.5, 103.5)], 1),
    ("MorningDojiStar", [(104.99, 110, 100, 100), (98, 100, 96, 98.25), (99, 104, 98.5, 103.5)], 0),
    ("MorningDojiStar", [BLACK10, (98, 100, 96, 98.25), (98.25, 104, 98, 103.5)], 0),  # no gap up
    ("EveningDojiStar", [WHITE10, (111.75, 114, 110, 112), (111, 111.5, 106, 106.5)], -1),
    ("EveningDojiStar", [WHITE10, (111.75, 114, 110, 112), (111, 111.5, 106, 107)], 0),
    ("EveningDojiStar", [WHITE10, (111.75, 114, 110, 112), (111.75, 112, 106, 106.5)], 0),
    ("AbandonedBaby", [(110, 111, 100, 101), (98, 99, 97, 98), (100, 106, 99.5, 105)], 1),
    ("AbandonedBaby", [(100, 111, 99, 110), (113, 114, 112, 113), (110, 111, 105, 106)], -1),
    # |B2| = 0.001 x 1000
    ("AbandonedBaby", [(1020, 1021, 1010, 1011), (999, 1001, 998, 1000), (1005, 1015, 1002, 1012)], 1),
    ("AbandonedBaby", [(1020, 1021, 1010, 1011), (998.99, 1001, 998, 1000), (1005, 1015, 1002, 1012)], 0),
    ("AbandonedBaby", [(110, 111, 100, 101), (98, 99, 97, 98), (100, 106, 99, 105)], 0),
    ("Tristar", [(105, 110, 100, 105), (100, 103, 97, 100), (105, 110, 100, 105)], 1),
    ("Tristar", [(100, 103, 97, 100), (105, 110, 100, 105), (100, 103, 97, 100)], -1),
    ("Tristar", [(105, 110, 100, 105), (99.5, 105, 95, 100.5), (105, 110, 100, 105)], 1),
    ("Tristar", [(105, 110, 100, 105), (99.49, 105, 95, 100.5), (105, 110, 100, 105)], 0),
    ("Tristar", [(105, 110, 100, 105), (100, 103, 97, 100), (100, 103, 97, 100)], 0),
    ("TowerTopBottom", [BLACK10, (100, 102, 98, 100.5), WHITE10], 1),
    # |B1| / R1 = 0.5, |B2| / R2 = 0.3, |B3| / R3 = 0.5
    ("TowerTopBottom", [(105, 110, 100, 100), (100, 110, 100, 103), (105, 110, 100, 110)], 1),
    ("TowerTopBottom", [WHITE10, (110, 112, 108, 110.5), BLACK10], -1),
    ("TowerTopBottom", [(105, 110, 100, 100), (100, 110, 100, 103.01), (105, 110, 100, 110)], 0),
    ("TowerTopBottom", [(104.99, 110, 100, 100), (100, 110, 100, 103), (105, 110, 100, 110)], 0),
    ("TasukiGap", [(100, 106, 99, 105), (107, 113, 106, 112), (110, 111, 105.5, 106)], 1),
    ("TasukiGap", [(105, 106, 99, 100), (98, 99, 92, 93), (95, 99.5, 94, 99)], -1),
    ("TasukiGap", [(100, 106, 99, 105), (107, 113, 106, 112), (110, 111, 104, 105)], 0),
    # |o3 - o2| = 0.1 R2 and c2 - o2 = 2 (c3 - o3)
    ("GapSideBySideWhite", [(100, 106, 99, 105), (107, 117, 107, 112), (108, 115, 107.5, 110.5)], 1),
    ("GapSideBySideWhite", [(120, 121, 114, 115), (107, 113, 106, 112), (107.5, 112, 107, 111)], -1),
    ("GapSideBySideWhite", [(100, 106, 99, 105), (107, 117, 107, 112), (108.01, 115, 107.5, 111)], 0),
    ("GapSideBySideWhite", [(100, 106, 99, 105), (107, 117, 107, 112), (108, 115, 107.5, 110.49)], 0),
    ("GapSideBySideWhite", [(100, 107, 99, 107), (107, 117, 107, 112), (108, 115, 107.5, 110.5)], 0),
    ("Hikkake", [(100, 110, 100, 105), (103, 108, 102, 105), (103, 107, 101, 104)], 1),
    ("Hikkake", [(100, 110, 100, 105), (103, 108, 102, 105), (104, 109, 103, 106)], -1),
    ("Hikkake", [(100, 110, 100, 105), (103, 110, 102, 105), (103, 107, 101, 104)], 0),
    ("Hikkake", [(100, 110, 100, 105), (103, 108, 102, 105), (103, 108, 101, 104)], 0),
    ("Hikkake", [(100, 110, 100, 105), (103, 108, 102, 105), (103, 107, 101, 102)], 1),
    ("HikkakeModified", [(100, 110, 100, 105), (103, 108, 102, 105), (103, 107, 101, 104)], 1),
    ("HikkakeModified", [(100, 110, 100, 105), (103, 108, 102, 105), (104, 109, 103, 106)], -1),
    ("HikkakeModified", [(100, 110, 100, 105), (103, 108, 102, 105), (103, 107, 101, 102)], 0),
    ("HikkakeModified", [(100, 110, 100, 105), (103, 108, 102, 105), (104, 109, 103, 108)], 0),
    ("UpsideGapThreeMethods", [(100, 106, 99, 105), (107, 113, 106, 112), (110, 111, 101, 102)], 1),
    ("UpsideGapThreeMethods", [(100, 106, 99, 105), (107, 113, 106, 112), (110, 111, 99, 100)], 0),
    ("UpsideGapThreeMethods", [(100, 106, 99, 105), (105, 113, 104, 112), (110, 111, 101, 102)], 0),
    ("DownsideGapThreeMethods", [(105, 106, 99, 100), (98, 99, 92, 93), (95, 104, 94, 103)], -1),
    ("DownsideGapThreeMethods", [(105, 106, 99, 100), (98, 99, 92, 93), (95, 106, 94, 105)], 0),
    # o1 - c1 = 0.5 R1, c2 = c1, c3 - o3 = 0.3 R3, h3 = c2
    ("UniqueThreeRiver", [(110, 110, 100, 105), (108, 109, 99, 105), (102, 105, 95, 105)], 1),
    ("UniqueThreeRiver", [(109.99, 110, 100, 105), (108, 109, 99, 105), (102, 105, 95, 105)], 0),
    ("UniqueThreeRiver", [(110, 110, 100, 105), (108, 109, 99, 105), (101.99, 105, 95, 105)], 0),
    ("UniqueThreeRiver", [(110, 110, 100, 105), (108, 109, 99, 105), (102, 105.01, 95, 105)], 0),
    ("UniqueThreeRiver", [(110, 110, 100, 105), (108, 109, 100, 105), (102, 105, 95, 105)], 0),
    # o1 - c1 = c1 - l1; the last bar a black marubozu within 0.001 x 100
    ("ThreeStarsInSouth", [(110, 111, 90, 100), (105, 106, 95, 101), (99.9, 100, 99, 99)], 1),
    ("ThreeStarsInSouth", [(110, 111, 90, 100), (105, 106, 95, 101), (99.89, 100, 99, 99)], 0),
    ("ThreeStarsInSouth", [(110, 111, 90, 100), (105, 106, 95, 101), (100, 100, 98.89, 99)], 0),
    ("ThreeStarsInSouth", [(110, 111, 90.01, 100), (105, 106, 95, 101), (99.9, 100, 99, 99)], 0),
    ("StickSandwich", [BLACK10, (101, 108, 100.5, 107), (108, 109, 99, 101)], 1),  # |c3 - c1| = 0.1 R1
    ("StickSandwich", [BLACK10, (101, 108, 100.5, 107), (108, 109, 99, 101.01)], 0),
    ("StickSandwich", [BLACK10, (101, 108, 100, 107), (108, 109, 99, 101)], 0),
    ("TwoCrows", [WHITE10, (115, 116, 111, 112), (113, 114, 104, 105)], -1),
    ("TwoCrows", [WHITE10, (115, 116, 111, 112), (113, 114, 109, 110)], 0),
    ("TwoCrows", [WHITE10, (115, 116, 110, 110), (113, 114, 104, 105)], 0),
    ("UpsideGapTwoCrows", [WHITE10, (115, 116, 111, 112), (116, 117, 110.5, 111)], -1),
    ("UpsideGapTwoCrows", [WHITE10, (115, 116, 111, 112), (115, 117, 110.5, 111)], 0),
    ("IdenticalThreeCrows", [(1030, 1031, 1019, 1020), (1020, 1021, 1009, 1010), (1010, 1011, 999, 1000)], -1),
    # |o2 - c1| = 0.001 x 1000
    ("IdenticalThreeCrows", [(1010, 1011, 999, 1000), (999, 1000, 989, 990), (990, 991, 979, 980)], -1),
    ("IdenticalThreeCrows", [(1010, 1011, 999, 1000), (998.99, 1000, 989, 990), (990, 991, 979, 980)], 0),
    ("AdvanceBlock", [(100, 111, 99, 110), (105, 114, 104, 113), (110, 117, 109, 116)], -1),
    ("AdvanceBlock", [(100, 111, 99, 110), (105, 114, 104, 113), (110, 116.99, 109, 116)], 0),
    ("AdvanceBlock", [(100, 111, 99, 110), (105, 114, 104, 113), (108, 117, 107, 116)], 0),
    ("AdvanceBlock", [(100, 111, 99, 110), (105, 113, 104, 113), (110, 116, 109, 116)], 0),
    ("AdvanceBlock", [(100, 111, 99, 110), (105, 113, 104, 113), (110, 116.5, 109, 116)], -1),
    # c1 - o1 = 0.5 R1, c2 - o2 = 0.5 R2, c3 - o3 = 0.3 R3, o3 = c2 - 0.1 R2
    ("StalledPattern", [(100, 110, 100, 105), (105, 115, 105, 110), (109, 119, 109, 112)], -1),
    ("StalledPattern", [(100, 110, 100, 105), (105, 115, 105, 110), (108.99, 119, 108.5, 111.5)], 0),
    ("StalledPattern", [(100, 110, 100, 105), (105, 115, 105, 110), (109, 119, 109, 112.01)], 0),
    ("StalledPattern", [(100.01, 110, 100, 105), (105, 115, 105, 110), (109, 119, 109, 112)], 0),
]


@pytest.mark.parametrize("name, bars, expected", rows(THREE_CASES))
def test_three_bar_patterns(name, bars, expected):
    check(name, bars, expected)


# --- four bars -------------------------------------------------------------------------------
RISING3 = [(100, 106, 99, 105), (105, 111, 104, 110), (110, 116, 109, 115)]
FALLING3 = [(115, 116, 109, 110), (110, 111, 104, 105), (105, 106, 99, 100)]
SWALLOW2 = [(119.5, 120, 110, 110.5), (110, 110, 100, 100)]   # shadows 0.05 R on bar 1
FOUR_CASES = [
    # Three white bars then a black one closing below o1: +1, not -1.
    ("ThreeLineStrike", RISING3 + [(116, 117, 98, 99)], 1),
    ("ThreeLineStrike", FALLING3 + [(99, 117, 98, 116)], -1),
    ("ThreeLineStrike", RISING3 + [(116, 117, 99, 100)], 0),
    ("ThreeLineStrike", RISING3 + [(115, 117, 98, 99)], 0),
    ("ConcealingBabySwallow", SWALLOW2 + [(99, 102, 95, 96), (103, 104, 90, 91)], 1),
    ("ConcealingBabySwallow", [(119.49, 120, 110, 110.5), SWALLOW2[1], (99, 102, 95, 96), (103, 104, 90, 91)], 0),
    ("ConcealingBabySwallow", SWALLOW2 + [(99, 102, 95, 96), (103, 104, 95, 95)], 0),
    ("ConcealingBabySwallow", SWALLOW2 + [(99, 100, 95, 96), (103, 104, 90, 91)], 0),
]


@pytest.mark.parametrize("name, bars, expected", rows(FOUR_CASES))
def test_four_bar_patterns(name, bars, expected):
    check(name, bars, expected)


# --- five bars -------------------------------------------------------------------------------
# Bar 1 body 0.5 R1; bar 2 touches bar 1's high and low.
RISE1, RISE2 = (102, 110, 100, 107), (106, 110, 100, 104)
RISE34 = [(104, 106, 102, 103), (103, 105, 101, 102)]
FALL1, FALL24 = (108, 110, 100, 103), [(104, 110, 100, 106), (106, 108, 104, 107), (107, 109, 105, 108)]
MAT_HOLD = [WHITE10, (111, 112, 108, 112), (111, 112, 107, 108), (108, 109, 106, 107), (107, 114, 106, 113)]
LADDER = [(120, 121, 114, 115), (116, 117, 110, 111), (112, 113, 106, 107), (107, 109, 104, 105)]
BREAK_DOWN = [(120, 121, 109, 110), (108, 108.5, 103, 104), (104, 106, 100, 101), (101, 103, 97, 98)]
BREAK_UP = [(100, 111, 99, 110), (112, 117, 111.5, 116), (116, 120, 114, 119), (119, 123, 117, 122)]
FIVE_CASES = [
    ("RisingThreeMethods", [RISE1, RISE2, *RISE34, (102, 112, 101, 111)], 1),
    ("RisingThreeMethods", [RISE1, RISE2, (104, 110.01, 102, 103), RISE34[1], (102, 112, 101, 111)], 0),
    ("RisingThreeMethods", [RISE1, (106, 110, 100, 101), *RISE34, (102, 112, 101, 111)], 0),  # |B2| = body 1
    ("RisingThreeMethods", [RISE1, RISE2, *RISE34, (102, 108, 101, 107)], 0),
    ("RisingThreeMethods", [(102.01, 110, 100, 107), RISE2, *RISE34, (102, 112, 101, 111)], 0),
    ("FallingThreeMethods", [FALL1, *FALL24, (108, 109, 98, 99)], -1),
    ("FallingThreeMethods", [FALL1, *FALL24, (108, 109, 98, 103)], 0),
    ("FallingThreeMethods", [(108, 110, 100.01, 103), *FALL24, (108, 109, 98, 99)], 0),
    ("MatHold", MAT_HOLD, 1),
    ("MatHold", [*MAT_HOLD[:2], (112, 112, 105.5, 107), *MAT_HOLD[3:]], 1),   # |B3| = 0.5 B1
    ("MatHold", [*MAT_HOLD[:2], (112.01, 112.01, 105.5, 107), *MAT_HOLD[3:]], 0),
    ("MatHold", [*MAT_HOLD[:3], (108, 109, 105, 107), MAT_HOLD[4]], 0),        # a low on c1 - B1 / 2
    ("MatHold", [*MAT_HOLD[:4], (107, 114, 106, 112)], 0),
    ("MatHold", [MAT_HOLD[0], (110, 112, 108, 112), *MAT_HOLD[2:]], 0),
    ("LadderBottom", LADDER + [(108, 115, 107, 114)], 1),
    ("LadderBottom", LADDER[:3] + [(107, 107, 104, 105), (108, 115, 107, 114)], 0),
    ("LadderBottom", LADDER + [(107, 115, 106, 114)], 0),
    ("Breakaway", BREAK_DOWN + [(98, 110, 97, 109)], 1),
    ("Breakaway", BREAK_DOWN + [(98, 110, 97, 110)], 0),
    ("Breakaway", BREAK_UP + [(122, 123, 110, 111)], -1),
    ("Breakaway", BREAK_UP + [(122, 123, 110, 110)], 0),
]


@pytest.mark.parametrize("name, bars, expected", rows(FIVE_CASES))
def test_five_bar_patterns(name, bars, expected):
    check(name, bars, expected)


# --- the frame shared by every pattern -------------------------------------------------------
def random_bars(n, seed):
    rng = np.random.default_rng(seed)
    o = 100 + rng.normal(0, 3, n)
    c = o + rng.normal(0, 2, n)
    h = np.maximum(o, c) + rng.exponential(1, n) * (rng.random(n) < 0.8)
    l = np.minimum(o, c) - rng.exponential(1, n) * (rng.random(n) < 0.8)
    return o, h, l, c


def test_every_name_has_its_table():
    names = {e.name for e in ind.catalogue() if e.kind == "bar" and not e.params}
    assert set(WARMUP) <= names and len(WARMUP) == 63
    tables = (SINGLE_CASES, LINE_CASES, TWO_CASES, THREE_CASES, FOUR_CASES, FIVE_CASES)
    covered = {row[0] for table in tables for row in table}
    assert covered == set(WARMUP)


@pytest.mark.parametrize("name", sorted(WARMUP))
def test_first_value_comes_at_warmup(name):
    o, h, l, c = random_bars(40, 7)
    values = ind.compute(name, [], open=o, high=h, low=l, close=c)["value"]
    w = WARMUP[name]
    assert ind.Indicator(name).warmup == w
    assert np.isnan(values[: w - 1]).all()
    assert set(values[w - 1:]) <= {-1.0, 0.0, 1.0}


# Members that do form on these random bars, one per span, so the comparison has signs to keep.
@pytest.mark.parametrize(
    "name", ["Doji", "Harami", "MorningEveningStar", "FallingThreeMethods", "LongLine"]
)
def test_invalid_bars_are_invisible(name):
    o, h, l, c = random_bars(60, 11)
    clean = ind.compute(name, [], open=o, high=h, low=l, close=c)["value"]
    assert (np.nan_to_num(clean) != 0).any()
    bad = [(1.0, 0.5, 2.0, 1.0), (math.nan, 1, 1, 1), (1.0, math.inf, 1.0, 1.0), (5.0, 4.0, 3.0, 4.5)]
    at = [1, 4, 9, 30]   # high below low, NaN open, infinite high, open above high
    cols = [list(x) for x in (o, h, l, c)]
    for k, (pos, bar) in enumerate(zip(at, bad)):
        for col, v in zip(cols, bar):
            col.insert(pos + k, v)
    dirty = ind.compute(name, [], open=cols[0], high=cols[1], low=cols[2], close=cols[3])["value"]
    keep = np.ones(len(dirty), bool)
    keep[[p + k for k, p in enumerate(at)]] = False
    assert np.isnan(dirty[~keep]).all()
    assert np.array_equal(dirty[keep], clean, equal_nan=True)


def test_engulfing_tests_against_the_last_valid_bar():
    bars = [(103, 104, 101, 102), (100, 99, 101, 100), (102, 105, 101, 104)]   # bar 2: high < low
    values = run("Engulfing", bars)
    assert np.isnan(values[:2]).all() and values[2] == 1


@pytest.mark.parametrize("name", SINGLE + LINES)
def test_a_bar_without_range_forms_no_one_bar_pattern(name):
    bars = [(102, 110, 100, 108)] * 5 + [(105, 105, 105, 105)]
    assert run(name, bars)[-1] == 0


@pytest.mark.parametrize("pair", [("Hammer", "HangingMan"), ("InvertedHammer", "ShootingStar")])
def test_mirrored_one_bar_patterns_differ_only_in_sign(pair):
    o, h, l, c = random_bars(2000, 5)
    a, b = (ind.compute(n, [], open=o, high=h, low=l, close=c)["value"] for n in pair)
    assert (a == 1).sum() > 20
    assert np.array_equal(a, -b)


def test_streaming_matches_the_array_form():
    o, h, l, c = random_bars(50, 3)
    stream = ind.Indicator("ThreeInside")
    got = [stream.update(c[i], open=o[i], high=h[i], low=l[i]) for i in range(50)]
    arr = ind.compute("ThreeInside", [], open=o, high=h, low=l, close=c)["value"]
    assert [math.nan if v is None else v for v in got] == pytest.approx(list(arr), nan_ok=True)

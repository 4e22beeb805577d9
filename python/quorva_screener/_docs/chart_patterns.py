"""Swing-based chart and harmonic patterns, tested on the sequence of confirmed price swings."""

from ._schema import Doc, Output, Param  # noqa: F401  (no row here has parameters)

FAMILY = "Chart and harmonic patterns"

_BOTH = "+1 (bullish), -1 (bearish) or 0"
_AFTER = (" swing points are confirmed (a swing reverses by 5 % of its extreme), then on every "
          "bar; nonzero only on the bar that confirms the pattern's last point")
_SPAN3 = "yields once 3" + _AFTER
_SPAN4 = "yields once 4" + _AFTER
_SPAN5 = "yields once 5" + _AFTER
_SPAN7 = "yields once 7" + _AFTER
_NO_BREAK = ("Signals when its last swing point is confirmed, without waiting for the price to "
             "break the pattern's boundary")
_NO_NECKLINE = ("Signals when its last swing point is confirmed, without waiting for the price to "
                "break the neckline")

DOCS = [
    Doc("Abcd",
        "AB=CD harmonic pattern on the last four swing points: BC retraces 38.2-88.6 % of AB, "
        "CD extends 1.13-2.618 times BC, and CD matches AB within 10 %; the sign is bullish when "
        "D is a swing low.",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN4),
    Doc("Bat",
        "Bat harmonic pattern on the last five swing points (AB 38.2-50 % of XA, D at 84-93 % of "
        "XA); bullish when D is a swing low.",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN5),
    Doc("Butterfly",
        "Butterfly harmonic pattern on the last five swing points (AB 74-84 % of XA, D at 127-"
        "161.8 % of XA); bullish when D is a swing low.",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN5),
    Doc("Crab",
        "Crab harmonic pattern on the last five swing points (AB 38.2-61.8 % of XA, CD 2.24-"
        "3.618 times BC, D at 155-165 % of XA); bullish when D is a swing low.",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN5),
    Doc("CupAndHandle",
        "Cup and handle on the last four swing points: two rims level within 3 % and a handle "
        "that retraces part of the way into the cup (+1 for a cup, -1 for an inverted cup).",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN4, note=_NO_BREAK),
    Doc("Cypher",
        "Cypher harmonic pattern on the last five swing points (AB 38.2-61.8 % of XA, C at "
        "127.2-141.4 % of XA, D at 74-83 % of XC); bullish when D is a swing low.",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN5),
    Doc("DoubleTopBottom",
        "Double top (-1) or double bottom (+1): the newest swing point level within 3 % with the "
        "one two swings before it.",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN3, note=_NO_NECKLINE),
    Doc("FlagPennant",
        "Flag or pennant: a pole between two swing points followed by a counter-move of less "
        "than half the pole (+1 after a rising pole, -1 after a falling one).",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN3, note=_NO_BREAK),
    Doc("Gartley",
        "Gartley harmonic pattern on the last five swing points (AB 55-70 % of XA, CD 1.13-1.618 "
        "times BC, D at 74-84 % of XA); bullish when D is a swing low.",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN5),
    Doc("HeadAndShoulders",
        "Head and shoulders top (-1) or inverse (+1) on the last five swing points: a head "
        "beyond two shoulders level within 3 %, and the two troughs (or peaks) between them "
        "level within 3 %.",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN5, note=_NO_NECKLINE),
    Doc("RectangleRange",
        "Rectangle: the last two swing highs level and the last two swing lows level, each "
        "within 3 %; -1 when the newest point is a high, +1 when it is a low.",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN4, note=_NO_BREAK),
    Doc("Shark",
        "Shark harmonic pattern on the last five swing points (AB 113-161.8 % of XA, BC 1.618-"
        "2.24 times AB, D at 88.6-113 % of XA); bullish when D is a swing low.",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN5),
    Doc("ThreeDrives",
        "Three drives on the last seven swing points: three similar drives, each 1.13-1.75 times "
        "the correction before it; bullish when the last drive ends at a swing low.",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN7),
    Doc("Triangle",
        "Ascending (+1), descending (-1) or symmetrical triangle from the last two swing highs "
        "and lows; a symmetrical one takes the sign of the newest point's kind (low +1, high "
        "-1).",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN4, note=_NO_BREAK),
    Doc("TripleTopBottom",
        "Triple top (-1) or triple bottom (+1): three alternate swing points level within 3 %.",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN5, note=_NO_NECKLINE),
    Doc("Wedge",
        "Rising wedge (-1: highs and lows rising, lows faster) or falling wedge (+1: both "
        "falling, highs faster) from the last two swing highs and lows.",
        value_range=_BOTH, warmup=None, warmup_note=_SPAN4, note=_NO_BREAK),
]

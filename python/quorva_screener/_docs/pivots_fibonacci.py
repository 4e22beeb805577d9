"""Pivot levels and Fibonacci tools: support and resistance from a bar or from confirmed swings."""

from ._schema import Doc, Output, Param  # noqa: F401  (no row here has parameters)

FAMILY = "Pivot levels and Fibonacci tools"

# The pivot members work on whatever bar they are fed; the floor-trader convention feeds them the
# previous session's bar.
_PIVOT_NOTE = ("Levels from the bar just fed, not from the previous session: feed completed "
               "session bars for the usual next-session levels")


_AFTER = " swing point (a swing reverses by 5 % of its extreme), then on every bar"
_SWING1 = "yields from the bar that confirms the first" + _AFTER
_SWING2 = "yields from the bar that confirms the second" + _AFTER
_SWING3 = "yields from the bar that confirms the third" + _AFTER


_RETRACEMENT = (
    Output("level_0", "the newer swing point (0 % retraced)"),
    Output("level_236", "23.6 % retracement of the move"),
    Output("level_382", "38.2 % retracement of the move"),
    Output("level_500", "50 % retracement of the move"),
    Output("level_618", "61.8 % retracement of the move"),
    Output("level_786", "78.6 % retracement of the move"),
    Output("level_1000", "the older swing point (100 % retraced)"),
)

DOCS = [
    Doc("AutoFib",
        "Fibonacci retracement of the largest move between consecutive swing points among the "
        "last six; the value is its 0 % level (the newer end).",
        outputs=_RETRACEMENT, warmup=None, warmup_note=_SWING2),
    Doc("Camarilla",
        "Camarilla pivot levels around the close, spaced by 1.1 times the range over 12, 6, 4 "
        "and 2; the value is the typical price pivot.",
        outputs=(
            Output("pp", "pivot point (h + l + c) / 3"),
            Output("r1", "close + 1.1 x range / 12"),
            Output("r2", "close + 1.1 x range / 6"),
            Output("r3", "close + 1.1 x range / 4"),
            Output("r4", "close + 1.1 x range / 2"),
            Output("s1", "close - 1.1 x range / 12"),
            Output("s2", "close - 1.1 x range / 6"),
            Output("s3", "close - 1.1 x range / 4"),
            Output("s4", "close - 1.1 x range / 2"),
        ),
        warmup="1", note=_PIVOT_NOTE),
    Doc("CentralPivotRange",
        "Central pivot range: the pivot (h + l + c) / 3 with a top and bottom central level "
        "placed symmetrically about it.",
        outputs=(
            Output("pivot", "pivot point (h + l + c) / 3"),
            Output("tc", "top central level: the larger of 2 x pivot - midpoint and the midpoint"),
            Output("bc", "bottom central level: the smaller of the two"),
        ),
        warmup="1", note=_PIVOT_NOTE),
    Doc("ClassicPivots",
        "Classic floor-trader pivot point (h + l + c) / 3 with three resistance and three "
        "support levels.",
        outputs=(
            Output("pp", "pivot point (h + l + c) / 3"),
            Output("r1", "first resistance 2 x pp - low"),
            Output("r2", "second resistance pp + range"),
            Output("r3", "third resistance high + 2 x (pp - low)"),
            Output("s1", "first support 2 x pp - high"),
            Output("s2", "second support pp - range"),
            Output("s3", "third support low - 2 x (high - pp)"),
        ),
        warmup="1", note=_PIVOT_NOTE),
    Doc("DemarkPivots",
        "DeMark pivot: a quarter of X, where X weights the high, the low or the close twice "
        "as the bar fell, rose or was unchanged; one resistance and one support.",
        outputs=(
            Output("pp", "pivot point X / 4"),
            Output("r1", "resistance X / 2 - low"),
            Output("s1", "support X / 2 - high"),
        ),
        warmup="1", note=_PIVOT_NOTE),
    Doc("FibArcs",
        "Fibonacci arcs: levels 38.2 %, 50 % and 61.8 % of the last move back from its newer "
        "point, shrinking along a quarter ellipse as the bars since that point approach the "
        "move's duration.",
        outputs=(
            Output("arc_382", "the 38.2 % arc at the current bar"),
            Output("arc_500", "the 50 % arc at the current bar"),
            Output("arc_618", "the 61.8 % arc at the current bar"),
        ),
        warmup=None, warmup_note=_SWING2),
    Doc("FibChannel",
        "Fibonacci channel: a base line through the first and third of the last three swing "
        "points, with parallels at 0.618, 1 and 1.618 times the middle point's offset.",
        outputs=(
            Output("base", "the base line at the current bar"),
            Output("level_618", "base + 0.618 x the middle point's offset"),
            Output("level_1000", "base + the middle point's offset"),
            Output("level_1618", "base + 1.618 x the middle point's offset"),
        ),
        warmup=None, warmup_note=_SWING3),
    Doc("FibConfluence",
        "Price where the most 38.2 %, 50 % and 61.8 % retracements of the recent swing moves "
        "cluster within 3 % of each other (the cluster's mean).",
        outputs=(
            Output("price", "mean of the largest cluster of retracement levels"),
            Output("strength", "number of levels in that cluster"),
        ),
        warmup=None, warmup_note=_SWING3),
    Doc("FibExtension",
        "Fibonacci extensions of the last move beyond its start: the older point plus 1.272 to "
        "2.618 times the move.",
        outputs=(
            Output("level_1272", "older point + 1.272 x the move"),
            Output("level_1414", "older point + 1.414 x the move"),
            Output("level_1618", "older point + 1.618 x the move"),
            Output("level_2000", "older point + 2 x the move"),
            Output("level_2618", "older point + 2.618 x the move"),
        ),
        warmup=None, warmup_note=_SWING2),
    Doc("FibFan",
        "Fibonacci fan: lines from the older swing point through the 38.2 %, 50 % and 61.8 % "
        "fractions of the last move, read at the current bar.",
        outputs=(
            Output("fan_382", "the 38.2 % fan line at the current bar"),
            Output("fan_500", "the 50 % fan line at the current bar"),
            Output("fan_618", "the 61.8 % fan line at the current bar"),
        ),
        warmup=None, warmup_note=_SWING2),
    Doc("FibProjection",
        "Fibonacci projection: the move between the first two of the last three swing points, "
        "scaled by 0.618 to 2.618 and added to the third.",
        outputs=(
            Output("level_618", "third point + 0.618 x the first move"),
            Output("level_1000", "third point + the first move"),
            Output("level_1618", "third point + 1.618 x the first move"),
            Output("level_2618", "third point + 2.618 x the first move"),
        ),
        warmup=None, warmup_note=_SWING3),
    Doc("FibRetracement",
        "Fibonacci retracement levels of the move between the last two swing points; the value "
        "is its 0 % level (the newer point).",
        outputs=_RETRACEMENT, warmup=None, warmup_note=_SWING2),
    Doc("FibTimeZones",
        "Fibonacci time zones counted from the newest swing point: 1 on bars a Fibonacci number "
        "(1, 2, 3, 5, 8, ...) of bars after it, else 0.",
        outputs=(
            Output("on_zone", "1 when the bars since the newest swing point are a Fibonacci "
                              "number, else 0"),
            Output("bars_to_next", "bars until the next Fibonacci time zone"),
        ),
        value_range="1 (on a zone) or 0", warmup=None, warmup_note=_SWING1),
    Doc("FibonacciPivots",
        "Fibonacci pivot point (h + l + c) / 3 with levels at 0.382, 0.618 and 1 range above "
        "and below.",
        outputs=(
            Output("pp", "pivot point (h + l + c) / 3"),
            Output("r1", "pp + 0.382 x range"),
            Output("r2", "pp + 0.618 x range"),
            Output("r3", "pp + range"),
            Output("s1", "pp - 0.382 x range"),
            Output("s2", "pp - 0.618 x range"),
            Output("s3", "pp - range"),
        ),
        warmup="1", note=_PIVOT_NOTE),
    Doc("GoldenPocket",
        "Golden pocket: the zone between the 61.8 % and 65 % retracements of the move between "
        "the last two swing points; the value is its lower edge.",
        outputs=(
            Output("low", "lower edge of the zone"),
            Output("mid", "middle of the zone"),
            Output("high", "upper edge of the zone"),
        ),
        warmup=None, warmup_note=_SWING2),
    Doc("WoodiePivots",
        "Woodie pivot point (h + l + 2c) / 4 with two resistance and two support levels.",
        outputs=(
            Output("pp", "pivot point (h + l + 2c) / 4"),
            Output("r1", "first resistance 2 x pp - low"),
            Output("r2", "second resistance pp + range"),
            Output("s1", "first support 2 x pp - high"),
            Output("s2", "second support pp - range"),
        ),
        warmup="1", note=_PIVOT_NOTE),
]

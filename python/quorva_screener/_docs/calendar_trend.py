"""Rows for the calendar measures, rounded tops and bottoms, and further trend oscillators."""

from ._schema import Doc, Param

FAMILY = "Calendar, rounded patterns and trend oscillators"

_WINDOW = "1 to 16777216"
_I32 = "-2147483648 to 2147483647"
_U32 = "0 to 4294967295"
_OFFSET = "minutes added to the bar time before taking its calendar date"

DOCS = [
    Doc(
        name="CorrelationTrendIndicator",
        summary="Ehlers' correlation trend indicator: the correlation of the last period "
        "closes with time, +1 for a straight rising line and -1 for a falling one.",
        params=(Param("period", "closes correlated", 20, "2 to 16777216"),),
        value_range="-1 to 1",
        warmup="period",
    ),
    Doc(
        name="DumplingTop",
        summary="A dumpling (rounded) top: -1 when the window's highest close lies in its "
        "middle half and the close has fallen below both that high and the window's first "
        "close, else 0.",
        params=(Param("period", "closes in the pattern window", 20, "5 to 16777216"),),
        value_range="-1 (top) or 0",
        warmup="period",
    ),
    Doc(
        name="ElderImpulse",
        summary="Elder's impulse system: +1 when both an exponential average of the close and "
        "the MACD histogram rose since the previous close, -1 when both fell, else 0.",
        params=(
            Param("ema_period", "closes in the trend exponential average", 13, _WINDOW),
            Param("fast", "closes in the MACD's fast exponential average", 12, _WINDOW),
            Param("slow", "closes in the MACD's slow exponential average", 26, _WINDOW),
            Param("signal", "MACD values in the signal average", 9, _WINDOW),
        ),
        value_range="+1, -1 or 0",
        warmup="max(ema_period, max(fast, slow) + signal - 1) + 1",
    ),
    Doc(
        name="FryPanBottom",
        summary="A frying-pan (rounded) bottom: +1 when the window's lowest close lies in its "
        "middle half and the close has risen above both that low and the window's first "
        "close, else 0.",
        params=(Param("period", "closes in the pattern window", 20, "5 to 16777216"),),
        value_range="+1 (bottom) or 0",
        warmup="period",
    ),
    Doc(
        name="OvernightGap",
        summary="The overnight gap: the day's first open over the previous day's last close, "
        "minus 1, repeated on every bar of the day.",
        params=(Param("offset", _OFFSET, 0, _I32),),
        warmup=None,
        warmup_note="yields from the first bar of the second day (bar 2 at the earliest, the "
        "evaluator's warm-up count)",
    ),
    Doc(
        name="PolarizedFractalEfficiency",
        summary="Hannula's polarized fractal efficiency: the straight-line distance over the "
        "path length of the close across period bars, signed by direction, x 100 and "
        "exponentially smoothed.",
        params=(
            Param("period", "bars in the distance and path", 10, _WINDOW),
            Param("smoothing", "values in the exponential smoothing", 5, _WINDOW),
        ),
        value_range="-100 to 100",
        warmup="period + smoothing",
    ),
    Doc(
        name="SeasonalZScore",
        summary="The z-score of the bar's close-to-close return among all earlier returns on "
        "the same weekday (sample standard deviation).",
        params=(Param("offset", _OFFSET, 0, _I32),),
        warmup="2",
    ),
    Doc(
        name="TrendStrengthIndex",
        summary="The signed share of the closes' variance that their least-squares line "
        "explains (r x |r|, r the correlation with time) over the last period closes.",
        params=(Param("period", "closes in the regression", 20, "2 to 16777216"),),
        value_range="-1 to 1",
        warmup="period",
    ),
    Doc(
        name="TurnOfMonth",
        summary="1 on the turn of the month (the last days_before calendar days and the first "
        "days_after days), else 0.",
        params=(
            Param("days_before", "calendar days at the end of the month", 1, _U32),
            Param("days_after", "calendar days at the start of the month", 3, _U32),
            Param("offset", _OFFSET, 0, _I32),
        ),
        value_range="1 (turn of the month) or 0",
        warmup="2",
        note="Counts calendar days; the turn-of-the-month effect is usually defined on trading "
        "days (the last one and the first three of the month).",
    ),
    Doc(
        name="UniversalOscillator",
        summary="Ehlers' universal oscillator: super-smoothed white noise of the close divided "
        "by its slowly decaying peak (automatic gain control).",
        params=(Param("period", "band edge of the super smoother", 20, _WINDOW),),
        value_range="-1 to 1",
        warmup="3",
    ),
    Doc(
        name="VerticalHorizontalFilter",
        summary="White's vertical horizontal filter: the range of the last period closes over "
        "the sum of their period absolute changes; high in trends, low in ranges.",
        params=(Param("period", "closes in the range and changes summed", 28, _WINDOW),),
        value_range="0 to 1",
        warmup="period + 1",
        talib=("VHF",),
    ),
    Doc(
        name="WavePm",
        summary="Whistler's wave power meter: 100 tanh(sqrt(v / average)), v the variance of "
        "the last period closes and the average that of the lookback variances before it.",
        params=(
            Param("period", "closes in each variance", 14, _WINDOW),
            Param("lookback", "earlier variances averaged", 100, _WINDOW),
        ),
        value_range="0 to 100",
        warmup="period + lookback",
    ),
]

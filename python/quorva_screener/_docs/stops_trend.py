"""Rows for the trailing stops, stop-and-reverse systems, bands and trend-state lines."""

from ._schema import Doc, Output, Param

FAMILY = "Stops, bands and trend lines"

_WINDOW = "1 to 16777216"
_POSITIVE = "greater than 0"
_STATE = "+1, -1 or 0"

DOCS = [
    Doc(
        name="AccelerationBands",
        summary="Headley's acceleration bands: simple averages of highs and lows widened by "
        "factor times the bar's relative range, around a simple average of the close.",
        params=(
            Param("period", "bars in each simple average", 20, _WINDOW),
            Param("factor", "multiple of the relative range (h - l) / (h + l)", 4.0, _POSITIVE),
        ),
        outputs=(
            Output("upper", "the upper band (the value)"),
            Output("middle", "the simple average of the close"),
            Output("lower", "the lower band"),
        ),
        warmup="period",
        talib=("ACCBANDS",),
    ),
    Doc(
        name="Alligator",
        summary="Bill Williams' alligator: three smoothed moving averages of the median price "
        "(jaw, teeth and lips) with their own periods.",
        params=(
            Param("jaw", "bars in the slowest smoothed average", 13, _WINDOW),
            Param("teeth", "bars in the middle smoothed average", 8, _WINDOW),
            Param("lips", "bars in the fastest smoothed average", 5, _WINDOW),
        ),
        outputs=(
            Output("jaw", "the jaw line (the value)"),
            Output("teeth", "the teeth line"),
            Output("lips", "the lips line"),
        ),
        warmup="max(jaw, teeth, lips)",
        note="The lines are not shifted forward (Williams draws jaw, teeth and lips 8, 5 and 3 "
        "bars ahead); each is the present value of its average.",
    ),
    Doc(
        name="AndrewsPitchfork",
        summary="Andrews' pitchfork read at the current bar: a median line from the oldest "
        "close of the last 2 x period + 1 bars through the midpoint of their highest high and "
        "lowest low, with parallels through those two pivots.",
        params=(Param("period", "half the pivot window (2 x period + 1 bars)", 10,
                      "1 to 8388607"),),
        outputs=(
            Output("median", "the median line (the value)"),
            Output("upper", "the parallel through the highest high"),
            Output("lower", "the parallel through the lowest low"),
        ),
        warmup="2 * period + 1",
    ),
    Doc(
        name="AtrBands",
        summary="Bands the average true range times a multiplier above and below the close.",
        params=(
            Param("period", "bars in Wilder's average true range", 14, _WINDOW),
            Param("multiplier", "ATRs from the close to each band", 2.0, _POSITIVE),
        ),
        outputs=(
            Output("upper", "close + multiplier x ATR (the value)"),
            Output("middle", "the close"),
            Output("lower", "close - multiplier x ATR"),
        ),
        warmup="period",
    ),
    Doc(
        name="AtrRatchet",
        summary="An ATR stop that starts initial_multiple ATRs beyond the bar at each trend "
        "start and tightens towards the trend's extreme by increment ATRs per bar.",
        params=(
            Param("period", "bars in Wilder's average true range", 14, _WINDOW),
            Param("initial_multiple", "ATRs between extreme and stop at a trend's start", 3.0,
                  _POSITIVE),
            Param("increment", "ATRs the multiple shrinks by each bar of the trend", 0.05,
                  _POSITIVE),
        ),
        outputs=(
            Output("value", "the stop level (the value)"),
            Output("direction", "+1 in a long trend, -1 in a short one"),
        ),
        warmup="period",
    ),
    Doc(
        name="AtrTrailingStop",
        summary="A stop multiplier ATRs from the close that trails on the trend side and jumps "
        "to the other side when the close crosses it.",
        params=(
            Param("period", "bars in Wilder's average true range", 5, _WINDOW),
            Param("multiplier", "ATRs between close and stop", 3.5, _POSITIVE),
        ),
        warmup="period",
    ),
    Doc(
        name="HiLoActivator",
        summary="Gann's high-low activator: the previous mean of the lows while the close has "
        "broken above the mean of the highs, the previous mean of the highs after it breaks "
        "below the mean of the lows.",
        params=(Param("period", "bars in the means of highs and lows", 3, _WINDOW),),
        warmup="period + 1",
    ),
    Doc(
        name="NewPriceLines",
        summary="The state of a new-price-lines count: +1 after count consecutive higher "
        "closes, -1 after count consecutive lower ones, held until the opposite run.",
        params=(Param("count", "consecutive new lines needed to set the state", 3,
                      "2 to 16777216"),),
        value_range=_STATE,
        warmup="2",
    ),
    Doc(
        name="PercentageTrailingStop",
        summary="A stop a fixed percentage of the close away from price that trails on the "
        "trend side and flips sides when the close crosses it.",
        params=(Param("percent", "distance from the close in percent", 5.0, _POSITIVE),),
        warmup="1",
    ),
    Doc(
        name="PivotReversal",
        summary="Pivot reversal signal: +1 on the bar whose high breaks the latest confirmed "
        "pivot high, -1 when its low breaks the latest pivot low, 0 otherwise.",
        params=(
            Param("left", "bars before a pivot that it must exceed", 4,
                  _WINDOW + ", left + right at most 16777215"),
            Param("right", "bars after a pivot that confirm it", 2,
                  _WINDOW + ", left + right at most 16777215"),
        ),
        value_range=_STATE,
        warmup="left + right",
    ),
    Doc(
        name="Psar",
        summary="Wilder's parabolic stop-and-reverse: a stop that accelerates towards the "
        "trend's extreme and reverses when the bar touches it.",
        params=(
            Param("start", "acceleration factor at each reversal", 0.02,
                  "greater than 0, at most maximum"),
            Param("step", "factor increase on each new extreme", 0.02, _POSITIVE),
            Param("maximum", "largest acceleration factor", 0.2, "greater than 0, at least start"),
        ),
        warmup="2",
        note="Caps the stop by the previous bar's low (high) only; Wilder's and every peer's "
        "cap uses the two previous bars, up to 22 % apart on daily data.",
        talib=("SAR",),
    ),
    Doc(
        name="RenkoTrailingStop",
        summary="A stop one brick behind the last completed renko brick on a grid anchored at "
        "the first close; a close beyond it reverses the trend.",
        params=(Param("brick_size", "brick height in price units", 1.0, _POSITIVE),),
        warmup="1",
    ),
    Doc(
        name="SarExt",
        summary="The extended parabolic stop-and-reverse: Psar with a chosen start, an offset "
        "on reversal and separate acceleration settings for long and short trends.",
        params=(
            Param("start_value", "0 seeds long at the first low; above 0 long at that level; "
                  "below 0 short at its magnitude", 0.0, "any finite value"),
            Param("offset_on_reverse", "fraction the new stop moves away from price on a "
                  "reversal", 0.0, "0 or greater"),
            Param("acceleration_init_long", "factor at the start of a long trend", 0.02,
                  "greater than 0, at most acceleration_max_long"),
            Param("acceleration_long", "factor increase on each new high", 0.02, _POSITIVE),
            Param("acceleration_max_long", "largest factor in a long trend", 0.2,
                  "greater than 0, at least acceleration_init_long"),
            Param("acceleration_init_short", "factor at the start of a short trend", 0.02,
                  "greater than 0, at most acceleration_max_short"),
            Param("acceleration_short", "factor increase on each new low", 0.02, _POSITIVE),
            Param("acceleration_max_short", "largest factor in a short trend", 0.2,
                  "greater than 0, at least acceleration_init_short"),
        ),
        warmup="2",
        note="Short-trend stops are reported as positive levels (TA-Lib's SAREXT makes them "
        "negative); like Psar, caps by the previous bar only.",
        talib=("SAREXT",),
    ),
    Doc(
        name="StepTrailingStop",
        summary="A stop one step from the first close that trails the close only in whole "
        "steps and flips sides when the close crosses it.",
        params=(Param("step", "step size in price units", 1.0, _POSITIVE),),
        warmup="1",
    ),
    Doc(
        name="ThreeLineBreak",
        summary="The direction of a line-break chart of the close: +1 after a white line, -1 "
        "after a black one; a reversal needs a close beyond the last lines lines.",
        params=(Param("lines", "lines a reversal must break", 3, _WINDOW),),
        value_range=_STATE,
        warmup="2",
    ),
    Doc(
        name="TimeBasedStop",
        summary="A stop for lack of progress: 1 once bars bars have passed since the highest "
        "close so far, else 0.",
        params=(Param("bars", "bars without a new highest close", 10, _WINDOW),),
        value_range="1 (stop) or 0",
        warmup="1",
    ),
    Doc(
        name="TtmTrend",
        summary="The TTM trend state: +1 while the close is above the mean of the last period "
        "bar midpoints, -1 while below.",
        params=(Param("period", "bar midpoints averaged", 6, _WINDOW),),
        value_range=_STATE,
        warmup="period",
    ),
    Doc(
        name="VoltyStop",
        summary="The volatility stop: multiplier ATRs behind the trend's extreme close, "
        "flipping sides when the close crosses it.",
        params=(
            Param("period", "bars in Wilder's average true range", 20, _WINDOW),
            Param("multiplier", "ATRs between extreme close and stop", 2.0, _POSITIVE),
        ),
        warmup="period",
    ),
    Doc(
        name="YoyoExit",
        summary="LeBeau's yo-yo exit: the close minus multiplier ATRs, following every close "
        "up and down.",
        params=(
            Param("period", "bars in Wilder's average true range", 14, _WINDOW),
            Param("multiplier", "ATRs below the close", 2.0, _POSITIVE),
        ),
        warmup="period",
    ),
]

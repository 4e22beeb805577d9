"""Documentation rows for the DeMark (TD) indicators."""

from ._schema import Doc, Output, Param

FAMILY = "DeMark (TD) indicators"

_QUALIFIER = "+1 (bullish), -1 (bearish) or 0"
_LOOKBACK = "1 to 16777216"
_TARGET = "1 or more (no upper limit)"

_COUNT_PARAMS = (
    Param("setup_lookback", "bars back to the close each setup close is compared with", 4,
          _LOOKBACK),
    Param("setup_target", "setup count that completes a setup", 9, _TARGET),
    Param("countdown_lookback", "bars back to the low (high) each countdown close is compared "
                                "with", 2, _LOOKBACK),
    Param("countdown_target", "countdown count at which the countdown stops", 13, _TARGET),
)
_COUNT_WARMUP = "max(setup_lookback, countdown_lookback) + 1"
_COUNT_NOTE = ("Simplified: no price flip starts a setup, no TDST, cancellation or recycling "
               "rules, and the last countdown bar is not checked against the eighth.")

_RUN_PARAMS = (
    Param("lookback", "bars back to the close each close is compared with", 4, _LOOKBACK),
    Param("run_length", "consecutive closes on one side that complete a run", 9, _TARGET),
)
_RUN_WARMUP_NOTE = ("yields once a run of run_length closes on one side has completed, at the "
                    "earliest on bar lookback + run_length (the evaluator reports lookback + 1)")

DOCS = [
    Doc(
        name="TdCamouflage",
        summary="TD Camouflage bar qualifier: +1 on a lower close above the open with a lower "
                "low, -1 on a higher close below the open with a higher high.",
        value_range=_QUALIFIER,
        warmup="2",
    ),
    Doc(
        name="TdClop",
        summary="TD Clop bar qualifier: +1 when the bar opens below the previous bar's body and "
                "closes above it, -1 for the reverse.",
        value_range=_QUALIFIER,
        warmup="2",
    ),
    Doc(
        name="TdClopwin",
        summary="TD Clopwin bar qualifier: with open and close inside the previous bar's body, "
                "+1 for an up or flat bar and -1 for a down bar.",
        value_range=_QUALIFIER,
        warmup="2",
    ),
    Doc(
        name="TdCombo",
        summary="Signed TD Combo countdown: the countdown of TdSequential with the stricter "
                "combo qualifier (close beyond the previous close and the previous low or high "
                "extended); positive for buy, negative for sell.",
        params=_COUNT_PARAMS,
        value_range="-countdown_target to countdown_target",
        warmup=_COUNT_WARMUP,
        note="The combo countdown starts when the setup completes, not on the setup's first "
             "bar as in DeMark's Combo; " + _COUNT_NOTE[0].lower() + _COUNT_NOTE[1:],
    ),
    Doc(
        name="TdCountdown",
        summary="Signed TD Sequential countdown: bars since the last completed setup whose close "
                "reached the low (buy, positive) or high (sell, negative) countdown_lookback "
                "bars earlier.",
        params=_COUNT_PARAMS,
        value_range="-countdown_target to countdown_target",
        warmup=_COUNT_WARMUP,
        note=_COUNT_NOTE,
    ),
    Doc(
        name="TdDWave",
        summary="TD D-Wave number, 1 to 8: the count of alternating up and down waves started "
                "by fractal pivots of 2 x half_width + 1 bars.",
        params=(Param("half_width", "bars on each side of a pivot", 2, "1 to 16777216"),),
        value_range="1 to 8",
        warmup=None,
        warmup_note="yields once the first pivot is confirmed, at the earliest on bar "
                    "2 x half_width + 1 (the evaluator reports 2 x half_width + 1)",
        note="Waves alternate on strict fractal pivot highs and lows and wrap from 8 to 1; "
             "DeMark's D-Wave starts waves when closes pass earlier highest or lowest closes.",
    ),
    Doc(
        name="TdDeMarker",
        summary="DeMarker: mean upward extension of highs over the mean upward extension of "
                "highs plus the mean downward extension of lows, over the last period bars.",
        params=(Param("period", "bars averaged", 14, "1 to 16777216"),),
        value_range="0 to 1",
        warmup="period + 1",
    ),
    Doc(
        name="TdDifferential",
        summary="TD Differential bar qualifier: +1 on a lower close with less selling pressure "
                "and more buying pressure than the previous bar, -1 on the mirror image.",
        value_range=_QUALIFIER,
        warmup="2",
    ),
    Doc(
        name="TdLines",
        summary="TD resistance line: the highest high of the latest completed run of "
                "run_length closes below the close lookback bars earlier, with the matching "
                "support line.",
        params=_RUN_PARAMS,
        outputs=(
            Output("resistance", "highest high of the latest completed down run (NaN until one)"),
            Output("support", "lowest low of the latest completed up run (NaN until one)"),
        ),
        warmup=None,
        warmup_note=_RUN_WARMUP_NOTE,
        note="Horizontal levels at the extremes of completed runs (TDST-style), not DeMark's "
             "sloped TD lines through TD points.",
    ),
    Doc(
        name="TdMovingAverage",
        summary="Simple average of the bar midpoint (high + low) / 2 over short_period bars, "
                "with the long_period average beside it.",
        params=(
            Param("short_period", "bars in the short average", 5,
                  "1 to 16777215, less than long_period"),
            Param("long_period", "bars in the long average", 13,
                  "2 to 16777216, greater than short_period"),
        ),
        outputs=(
            Output("st1", "short average of the midpoint"),
            Output("st2", "long average of the midpoint"),
        ),
        warmup="long_period",
        note="Two plain averages of the midpoint shown on every bar; DeMark's TD moving "
             "averages are conditional on trend and built from highs or lows.",
    ),
    Doc(
        name="TdOpen",
        summary="TD Open bar qualifier: +1 when the bar opens below the previous low and trades "
                "back above it, -1 when it opens above the previous high and trades back below "
                "it.",
        value_range=_QUALIFIER,
        warmup="2",
    ),
    Doc(
        name="TdPressure",
        summary="TD Pressure: mean volume-weighted close location ((close - open) / range x "
                "volume) over the mean volume of the last period bars, in percent.",
        params=(Param("period", "bars averaged", 5, "1 to 16777216"),),
        value_range="-100 to 100",
        warmup="period",
    ),
    Doc(
        name="TdPropulsion",
        summary="TD Propulsion bar qualifier: +1 when the bar opens at or above the previous "
                "close and closes above the previous high, -1 for the mirror image.",
        value_range=_QUALIFIER,
        warmup="2",
    ),
    Doc(
        name="TdRangeProjection",
        summary="TD range projection: the next bar's projected high from the current bar's "
                "open, high, low and close, with its projected low.",
        outputs=(
            Output("high", "projected high of the next bar"),
            Output("low", "projected low of the next bar"),
        ),
        warmup="1",
    ),
    Doc(
        name="TdRei",
        summary="TD Range Expansion Index: qualified high and low changes over two bars, "
                "summed over the last period bars, as a percentage of their absolute sum.",
        params=(Param("period", "bars summed", 5, "1 to 16777216"),),
        value_range="-100 to 100",
        warmup="period + 6",
    ),
    Doc(
        name="TdRiskLevel",
        summary="TD buy risk level: the lowest low of the latest completed run of run_length "
                "lower closes minus that bar's true range, with the matching sell risk level.",
        params=_RUN_PARAMS,
        outputs=(
            Output("buy_risk", "lowest low of the down run minus its true range (NaN until "
                               "one)"),
            Output("sell_risk", "highest high of the up run plus its true range (NaN until "
                                "one)"),
        ),
        warmup=None,
        warmup_note=_RUN_WARMUP_NOTE,
    ),
    Doc(
        name="TdSequential",
        summary="Signed TD setup count: consecutive closes below (buy, positive) or above "
                "(sell, negative) the close setup_lookback bars earlier, capped at setup_target, "
                "with the countdown and direction beside it.",
        params=_COUNT_PARAMS,
        outputs=(
            Output("setup", "signed setup count"),
            Output("countdown", "signed countdown since the last completed setup"),
            Output("direction", "+1 after a completed buy setup, -1 after a sell setup, 0 "
                                "before any"),
        ),
        value_range="-setup_target to setup_target",
        warmup=_COUNT_WARMUP,
        note="The setup count holds at setup_target while the run lasts. " + _COUNT_NOTE,
    ),
    Doc(
        name="TdSetup",
        summary="Signed TD setup count: consecutive closes below (buy, positive) or above "
                "(sell, negative) the close lookback bars earlier, capped at setup_target.",
        params=(
            Param("lookback", "bars back to the close each close is compared with", 4,
                  _LOOKBACK),
            Param("setup_target", "count at which the setup is complete", 9, _TARGET),
        ),
        value_range="-setup_target to setup_target",
        warmup="lookback + 1",
        note="No price flip is required to start a count, and the count holds at setup_target "
             "while the run lasts.",
    ),
    Doc(
        name="TdTrap",
        summary="TD Trap: after an inside bar, +1 when the next bar closes above the inside "
                "bar's high, -1 when it closes below its low.",
        value_range=_QUALIFIER,
        warmup="3",
    ),
]

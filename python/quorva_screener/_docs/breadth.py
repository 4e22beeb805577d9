"""Documentation rows for the market breadth indicators (read from a market cross-section)."""

from ._schema import Doc, Output, Param

FAMILY = "Market breadth"

_RATIO_ADJUSTED = ("Ratio-adjusted: uses (A - D) / (A + D) x 1000 rather than raw net advances, "
                   "and seeds both averages with the first ratio.")
_SYNTHESISED = ("The flag is set only in the market cross-section an aligned scan builds; "
                "cross-sections fed as JSON never carry it, so there the value is 0.")

DOCS = [
    Doc(
        name="AbsoluteBreadthIndex",
        summary="Absolute difference between the numbers of advancing and declining members.",
        value_range="0 or more",
        warmup="1",
    ),
    Doc(
        name="AdVolumeLine",
        summary="Running total of up volume minus down volume over the cross-sections seen.",
        warmup="1",
    ),
    Doc(
        name="AdvanceDecline",
        summary="Advance-decline line: running total of advancers minus decliners over the "
                "cross-sections seen.",
        warmup="1",
    ),
    Doc(
        name="AdvanceDeclineRatio",
        summary="Number of advancing members over the number of declining members.",
        value_range="0 or more",
        warmup="1",
        note="With no decliners the ratio divides by 1, giving the number of advancers.",
    ),
    Doc(
        name="BreadthThrust",
        summary="Simple average over the last period cross-sections of advancers / (advancers + "
                "decliners).",
        params=(Param("period", "cross-sections averaged", 10, "1 to 16777216"),),
        value_range="0 to 1",
        warmup="period",
        note="A simple average; Zweig's breadth thrust uses a 10-day exponential average.",
    ),
    Doc(
        name="BullishPercentIndex",
        summary="Percentage of members on a point-and-figure buy signal.",
        value_range="0 to 100",
        warmup="1",
        note=_SYNTHESISED,
    ),
    Doc(
        name="CumulativeVolumeIndex",
        summary="Running total of (up volume - down volume) / total volume over the "
                "cross-sections seen.",
        warmup="1",
        note="Each step's net volume is divided by that step's total volume; the usual index "
             "adds the raw net volume.",
    ),
    Doc(
        name="HighLowIndex",
        summary="Simple average over the last period cross-sections of the record-high "
                "percentage, 100 x new highs / (new highs + new lows).",
        params=(Param("period", "cross-sections averaged", 10, "1 to 16777216"),),
        value_range="0 to 100",
        warmup="period",
        note="A step with neither new highs nor new lows counts as 0, not 50.",
    ),
    Doc(
        name="McClellanOscillator",
        summary="McClellan oscillator: 10 % exponential average minus 5 % exponential average "
                "(19- and 39-step equivalents) of the net advance ratio.",
        warmup="1",
        note=_RATIO_ADJUSTED,
    ),
    Doc(
        name="McClellanSummationIndex",
        summary="McClellan summation index: running total of the McClellan oscillator.",
        warmup="1",
        note=_RATIO_ADJUSTED + " The total starts at 0.",
    ),
    Doc(
        name="NewHighsNewLows",
        summary="Number of members at a new high minus the number at a new low.",
        warmup="1",
    ),
    Doc(
        name="PercentAboveMa",
        summary="Percentage of members whose close is above its moving average.",
        value_range="0 to 100",
        warmup="1",
        note=_SYNTHESISED,
    ),
    Doc(
        name="TickIndex",
        summary="Number of advancing members minus the number of declining members in the "
                "cross-section.",
        warmup="1",
    ),
    Doc(
        name="Trin",
        summary="Arms index (TRIN): advance-decline ratio over up-volume/down-volume ratio.",
        value_range="0 or more",
        warmup="1",
        note="No decliners count as 1 and both volumes are floored at 1, so empty sides never "
             "divide by zero.",
    ),
    Doc(
        name="UpDownVolumeRatio",
        summary="Volume of the advancing members over volume of the declining members.",
        value_range="0 or more",
        warmup="1",
        note="The down volume is floored at 1.",
    ),
]

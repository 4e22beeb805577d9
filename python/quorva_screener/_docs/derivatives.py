"""Documentation rows for the derivatives indicators (funding, basis, open interest, positioning)."""

from ._schema import Doc, Output, Param

FAMILY = "Derivatives"

DOCS = [
    Doc(
        name="CalendarSpread",
        summary="Futures price over the perpetual's mark price, minus 1.",
        warmup="1",
    ),
    Doc(
        name="EstimatedLeverageRatio",
        summary="Open interest over the sum of long and short position sizes.",
        value_range="0 or more",
        warmup="1",
        note="Divides by the tick's long plus short size; the usual estimated leverage ratio "
             "divides open interest by the exchange's coin reserve. 0 when the sizes sum to 0.",
    ),
    Doc(
        name="FundingBasis",
        summary="Mark price over index price, minus 1: the same premium as "
                "PerpetualPremiumIndex.",
        warmup="1",
    ),
    Doc(
        name="FundingImpliedApr",
        summary="Funding rate annualised without compounding: the rate times the number of "
                "funding intervals per year.",
        params=(Param("intervals_per_year", "funding intervals in a year (3 a day: 1095)",
                      1095.0, "greater than 0"),),
        warmup="1",
    ),
    Doc(
        name="FundingRate",
        summary="The tick's funding rate.",
        warmup="1",
    ),
    Doc(
        name="FundingRateMean",
        summary="Mean of the last period funding rates.",
        params=(Param("period", "ticks averaged", 21, "1 to 16777216"),),
        warmup="period",
    ),
    Doc(
        name="FundingRateZScore",
        summary="Current funding rate minus the mean of the last period rates, in population "
                "standard deviations.",
        params=(Param("period", "ticks in the window", 30, "1 to 16777216"),),
        warmup="period",
    ),
    Doc(
        name="LiquidationFeatures",
        summary="Long liquidations of the tick, with short, net, total and imbalance beside it.",
        outputs=(
            Output("long", "long positions liquidated"),
            Output("short", "short positions liquidated"),
            Output("net", "long minus short liquidations"),
            Output("total", "long plus short liquidations"),
            Output("imbalance", "net over total, -1 to 1 (0 when total is 0)"),
        ),
        value_range="0 or more",
        warmup="1",
    ),
    Doc(
        name="LongShortRatio",
        summary="Long position size over short position size.",
        value_range="0 or more",
        warmup="1",
        note="0, not infinity, when the short size is 0.",
    ),
    Doc(
        name="OIPriceDivergence",
        summary="Fractional change of open interest minus fractional change of the mark price "
                "over period ticks.",
        params=(Param("period", "ticks between the compared values", 24, "1 to 16777216"),),
        warmup="period + 1",
    ),
    Doc(
        name="OIWeighted",
        summary="Open-interest-weighted mean mark price since the first tick.",
        warmup="1",
    ),
    Doc(
        name="OiToVolumeRatio",
        summary="Open interest over taker buy plus taker sell volume.",
        value_range="0 or more",
        warmup="1",
    ),
    Doc(
        name="OpenInterestDelta",
        summary="Open interest minus that of the previous tick.",
        warmup="2",
    ),
    Doc(
        name="OpenInterestMomentum",
        summary="Percent change of open interest over period ticks.",
        params=(Param("period", "ticks between the compared values", 24, "1 to 16777216"),),
        warmup="period + 1",
    ),
    Doc(
        name="PerpetualPremiumIndex",
        summary="Mark price over index price, minus 1.",
        warmup="1",
    ),
    Doc(
        name="TakerBuySellRatio",
        summary="Taker buy volume over taker sell volume.",
        value_range="0 or more",
        warmup="1",
        note="0, not infinity, when the taker sell volume is 0.",
    ),
    Doc(
        name="TermStructureBasis",
        summary="Futures price over index price, minus 1.",
        warmup="1",
    ),
]

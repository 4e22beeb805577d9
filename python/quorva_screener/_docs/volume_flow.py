"""Rows for the volume-weighted prices, money-flow measures and volume oscillators."""

from ._schema import Doc, Param

FAMILY = "Volume and money flow"

_WINDOW = "1 to 16777216"
_I32 = "-2147483648 to 2147483647"

DOCS = [
    Doc(
        name="BetterVolume",
        summary="A volume class for the newest bar against the window: 4 climax churn, 2 "
        "climax up, -2 climax down, 3 churn, 1 lowest volume, 0 otherwise.",
        params=(Param("period", "bars compared, the newest included", 20, _WINDOW),),
        value_range="4, 3, 2, 1, 0 or -2 (a class code)",
        warmup="period",
    ),
    Doc(
        name="ChaikinMoneyFlow",
        summary="Chaikin money flow: money-flow volume (the close-location multiplier times "
        "volume) over volume, summed across the window.",
        params=(Param("period", "bars in the sums", 20, _WINDOW),),
        value_range="-1 to 1",
        warmup="period",
        talib=("CMF",),
    ),
    Doc(
        name="ChaikinOscillator",
        summary="The Chaikin oscillator: the fast minus the slow exponential average of the "
        "accumulation/distribution line.",
        params=(
            Param("fast", "values in the fast exponential average", 3, _WINDOW + ", below slow"),
            Param("slow", "values in the slow exponential average", 10, _WINDOW + ", above fast"),
        ),
        warmup="slow",
        note="Both averages are seeded with the mean of their first values; TA-Lib's ADOSC "
        "starts them from the first A/D value, so early values differ (by less than 1e-9 "
        "from about bar 125 at 3, 10).",
        talib=("ADOSC",),
    ),
    Doc(
        name="DemandIndex",
        summary="Sibbet's demand index: buying against selling pressure (volume discounted by "
        "the price move against the average range) summed over the window, in percent.",
        params=(Param("period", "bars in the pressure sums and the average range", 10,
                      _WINDOW),),
        value_range="-100 to 100",
        warmup="period + 1",
    ),
    Doc(
        name="EaseOfMovement",
        summary="Arms' ease of movement: the midpoint's move times the bar range per "
        "100,000,000 units of volume, averaged over the window.",
        params=(Param("period", "bars in the simple average", 14, _WINDOW),),
        warmup="period + 1",
    ),
    Doc(
        name="Evwma",
        summary="The elastic volume-weighted moving average: each bar pulls the average "
        "towards its close by its share of the window's volume.",
        params=(Param("period", "bars whose volume forms the elastic total", 20, _WINDOW),),
        warmup="period",
    ),
    Doc(
        name="ForceIndex",
        summary="Elder's force index: an exponential average of the close-to-close change "
        "times volume.",
        params=(Param("period", "values in the exponential average", 13, _WINDOW),),
        warmup="period + 1",
        talib=("EFI",),
    ),
    Doc(
        name="Kvo",
        summary="The Klinger volume oscillator: the fast minus the slow exponential average "
        "of the signed volume force.",
        params=(
            Param("fast", "values in the fast exponential average", 34, _WINDOW + ", below slow"),
            Param("slow", "values in the slow exponential average", 55, _WINDOW + ", above fast"),
        ),
        warmup="slow + 1",
        note="Builds its volume force from high + low + close, where Klinger's uses the bar "
        "range high - low (the trend test is the same), so the values differ from the "
        "published oscillator.",
    ),
    Doc(
        name="Mfi",
        summary="The money flow index: typical price times volume on rising bars as a share "
        "of all such flow over the window, in percent (a volume-weighted RSI).",
        params=(Param("period", "bars in the flow sums", 14, _WINDOW),),
        value_range="0 to 100",
        warmup="period + 1",
        note="Counts a flow on any rise or fall of the typical price, a one-ulp change "
        "included, where TA-Lib compares the rounded difference with zero (the same on "
        "ordinary prices); with no flow at all the value is 50, TA-Lib's 0.",
        talib=("MFI",),
    ),
    Doc(
        name="RollingVwap",
        summary="The volume-weighted typical price of the last period bars.",
        params=(Param("period", "bars in the window", 20, _WINDOW),),
        warmup="period",
    ),
    Doc(
        name="SessionVwap",
        summary="The volume-weighted typical price of the current trading day, restarting at "
        "each day boundary.",
        params=(Param("offset", "minutes added to the bar time before cutting days", 0, _I32),),
        warmup="1",
    ),
    Doc(
        name="TradeVolumeIndex",
        summary="The trade volume index: a running total of volume signed by the direction of "
        "the last close move larger than the minimum tick.",
        params=(Param("minimum_tick", "smallest close move that sets the direction", 0.5,
                      "0 or greater"),),
        warmup="2",
    ),
    Doc(
        name="Tsv",
        summary="Time-segmented volume: the sum over the window of the close-to-close change "
        "times volume.",
        params=(Param("period", "bars in the sum", 13, _WINDOW),),
        warmup="period + 1",
    ),
    Doc(
        name="TwiggsMoneyFlow",
        summary="Twiggs money flow: Wilder's average of accumulation/distribution volume (on "
        "the true range) over Wilder's average of volume.",
        params=(Param("period", "values in Wilder's averages", 21, _WINDOW),),
        value_range="-1 to 1",
        warmup="period + 1",
    ),
    Doc(
        name="VolumeOscillator",
        summary="The volume oscillator: the fast simple average of volume against the slow "
        "one, in percent of the slow one.",
        params=(
            Param("fast", "bars in the fast average", 12, _WINDOW + ", below slow"),
            Param("slow", "bars in the slow average", 26, _WINDOW + ", above fast"),
        ),
        warmup="slow",
        note="Simple averages of the volume (TA-Lib's PVO with matype 0); PVO's default and "
        "the usual percentage volume oscillator use exponential ones.",
        talib=("PVO",),
    ),
    Doc(
        name="VolumeRsi",
        summary="Wilder's RSI computed on the bar volume instead of the close.",
        params=(Param("period", "changes in Wilder's averages", 14, _WINDOW),),
        value_range="0 to 100",
        warmup="period + 1",
    ),
    Doc(
        name="Vwma",
        summary="The volume-weighted moving average of the close over the window.",
        params=(Param("period", "bars in the window", 30, _WINDOW),),
        warmup="period",
        talib=("VWMA",),
    ),
    Doc(
        name="Vzo",
        summary="Khalil's volume zone oscillator: the exponential average of volume signed by "
        "the close's direction over the exponential average of volume, in percent.",
        params=(Param("period", "values in both exponential averages", 14, _WINDOW),),
        value_range="-100 to 100",
        warmup="period + 1",
    ),
]

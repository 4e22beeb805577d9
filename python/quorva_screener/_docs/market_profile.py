"""Documentation rows for the market profile and daily level indicators."""

from ._schema import Doc, Output, Param

FAMILY = "Market profile and daily levels"

# The bin array is allocated at construction and cleared and scanned on every bar.
_COST = "at 16777216 bins 128 MiB per symbol and about 0.1 to 0.7 s per bar"
_PERIOD = Param("period", "bars in the rolling window", 30, "1 to 16777216")
_BINS = Param("bins", "price bins across the window's range", 24, "1 to 16777216; " + _COST)
_UNUSED_BINS = Param("bins", "price bins (checked, not used)", 24, "1 to 16777216")
_PCT = Param("value_area_pct", "share of the window's volume in the value area", 0.7,
             "greater than 0, at most 1")
_OFFSET = Param("offset", "minutes east of UTC of the local trading day", 0,
                "-2147483648 to 2147483647")

DOCS = [
    Doc(
        name="CompositeProfile",
        summary="Point of control (centre of the fullest price bin) of the volume profile of the "
                "last period bars, with the value area around it.",
        params=(_PERIOD, _BINS, _PCT),
        outputs=(
            Output("poc", "point of control: centre of the first fullest bin"),
            Output("vah", "value-area high: centre of its highest bin"),
            Output("val", "value-area low: centre of its lowest bin"),
        ),
        warmup="period",
        note="A rolling window of bars, not merged sessions; vah and val are bin centres where "
             "ValueArea gives bin edges.",
    ),
    Doc(
        name="HighLowVolumeNodes",
        summary="Price of the high volume node (centre of the fullest bin) of the volume "
                "profile of the last period bars, with the low volume node.",
        params=(_PERIOD, _BINS),
        outputs=(
            Output("hvn", "centre of the first fullest bin"),
            Output("lvn", "centre of the first bin with the least non-zero volume"),
        ),
        warmup="period",
        note="One node of each kind (the fullest and the thinnest non-empty bin), not every "
             "local peak and trough.",
    ),
    Doc(
        name="InitialBalance",
        summary="High of the first bars bars of the evaluator's life, with their low.",
        params=(Param("bars", "bars in the initial balance", 60, "1 to 16777216"),),
        outputs=(
            Output("high", "highest high of the first bars bars (so far, until they are in)"),
            Output("low", "lowest low of the first bars bars"),
        ),
        warmup="1",
        note="Frozen after the first bars bars and never reset; the usual initial balance "
             "restarts every trading session.",
    ),
    Doc(
        name="NakedPoc",
        summary="Nearest to the close of the points of control of completed blocks of period "
                "bars that no later bar has traded through (the close when there are none).",
        params=(_PERIOD, _BINS),
        warmup="period",
        note="Consecutive blocks of period bars stand in for sessions; the list of naked "
             "points of control is unbounded.",
    ),
    Doc(
        name="OpeningRange",
        summary="High of the first bars bars of the evaluator's life, with their low and the "
                "close's distance from their midpoint.",
        params=(Param("bars", "bars in the opening range", 30, "1 to 16777216"),),
        outputs=(
            Output("high", "highest high of the first bars bars (so far, until they are in)"),
            Output("low", "lowest low of the first bars bars"),
            Output("breakout_distance", "close minus the midpoint of high and low"),
        ),
        warmup="1",
        note="Frozen after the first bars bars and never reset; the usual opening range "
             "restarts every trading day.",
    ),
    Doc(
        name="OvernightIntradayReturn",
        summary="Overnight return of the trading day (its open over the previous day's last "
                "close, minus 1), with the intraday return so far.",
        params=(_OFFSET,),
        outputs=(
            Output("overnight", "day's open / previous day's last close - 1"),
            Output("intraday", "close / day's open - 1"),
        ),
        warmup=None,
        warmup_note="yields from the first bar of the second trading day (the evaluator "
                    "reports a warm-up of 2)",
    ),
    Doc(
        name="ProfileShape",
        summary="Where the volume of the last period bars peaks within their price range: "
                "the top, middle or bottom third of the bins.",
        params=(_PERIOD, Param("bins", "price bins across the window's range (at least 3)", 24,
                                "3 to 16777216; " + _COST)),
        value_range="+1 (peak in the top third, P shape), -1 (bottom third, b shape) or 0",
        warmup="period",
    ),
    Doc(
        name="SessionHighLow",
        summary="High of the local trading day so far, with its low.",
        params=(_OFFSET,),
        outputs=(
            Output("high", "highest high of the trading day so far"),
            Output("low", "lowest low of the trading day so far"),
        ),
        warmup="1",
    ),
    Doc(
        name="SessionRange",
        summary="High-low range of the day's Asian session (local hours 0 to 7), with the "
                "European (8 to 15) and US (16 to 23) ranges.",
        params=(_OFFSET,),
        outputs=(
            Output("asia", "range of local hours 0 to 7 (0 until seen that day)"),
            Output("eu", "range of local hours 8 to 15 (0 until seen that day)"),
            Output("us", "range of local hours 16 to 23 (0 until seen that day)"),
        ),
        value_range="0 or more",
        warmup="1",
        note="Sessions are fixed eight-hour blocks of the offset's local day, not exchange "
             "hours.",
    ),
    Doc(
        name="SinglePrints",
        summary="Number of price bins touched by exactly one of the last period bars.",
        params=(_PERIOD, _BINS),
        value_range="0 to bins",
        warmup="period",
        note="Counts bars touching each bin over a rolling window; the usual single prints "
             "count TPO periods within one session.",
    ),
    Doc(
        name="TpoProfile",
        summary="Lowest low of the last period bars, with the highest high: the span a TPO "
                "profile of the window covers.",
        params=(_PERIOD, _UNUSED_BINS),
        outputs=(
            Output("price_low", "lowest low of the window"),
            Output("price_high", "highest high of the window"),
        ),
        warmup="period",
        note="Reports only the profile's price span; no TPO counts are computed and bins does "
             "not change the values.",
    ),
    Doc(
        name="ValueArea",
        summary="Point of control (centre of the fullest price bin) of the volume profile of the "
                "last period bars, with the edges of the value area around it.",
        params=(_PERIOD, _BINS, _PCT),
        outputs=(
            Output("poc", "point of control: centre of the first fullest bin"),
            Output("vah", "value-area high: top edge of its highest bin"),
            Output("val", "value-area low: bottom edge of its lowest bin"),
        ),
        warmup="period",
        note="The value area grows one bin at a time (the upper on ties), not two rows at a "
             "time as in the classic market-profile rule; a rolling window of bars, not a "
             "session.",
    ),
    Doc(
        name="VolumeProfile",
        summary="Lowest low of the last period bars, with the highest high: the span the "
                "window's volume profile covers.",
        params=(_PERIOD, _UNUSED_BINS),
        outputs=(
            Output("price_low", "lowest low of the window"),
            Output("price_high", "highest high of the window"),
        ),
        warmup="period",
        note="Reports only the profile's price span; the volume per bin is not exposed and "
             "bins does not change the values.",
    ),
    Doc(
        name="VolumeWeightedSr",
        summary="Volume-weighted mean low of the last period bars (support), with the "
                "volume-weighted mean high (resistance).",
        params=(Param("period", "bars in the rolling window", 20, "1 to 16777216"),),
        outputs=(
            Output("support", "volume-weighted mean of the lows (plain mean without volume)"),
            Output("resistance", "volume-weighted mean of the highs (plain mean without "
                                 "volume)"),
        ),
        warmup="period",
    ),
]

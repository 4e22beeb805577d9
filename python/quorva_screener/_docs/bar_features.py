"""Bar features and cumulative volume lines: per-bar prices and shapes, and running totals."""

from ._schema import Doc, Output, Param  # noqa: F401  (no row here has parameters)

FAMILY = "Bar features and cumulative volume lines"

_HA = (
    Output("open", "Heikin-Ashi open: midpoint of the previous Heikin-Ashi open and close"),
    Output("high", "Heikin-Ashi high: the largest of the high, Heikin-Ashi open and close"),
    Output("low", "Heikin-Ashi low: the smallest of the low, Heikin-Ashi open and close"),
    Output("close", "Heikin-Ashi close: the mean of open, high, low and close"),
)

DOCS = [
    Doc("AdOscillator",
        "Williams' accumulation/distribution total minus the simple average of its last 13 "
        "totals.",
        warmup="14",
        note=("Williams' A/D line less its 13-bar average; not TA-Lib's ADOSC, which is the "
              "Chaikin oscillator of the accumulation/distribution line")),
    Doc("Adl",
        "Accumulation/distribution line: the running sum of the close location value "
        "((c - l) - (h - c)) / (h - l) times volume.",
        warmup="1", talib=("AD",)),
    Doc("AnchoredRsi",
        "RSI of all closes since the first one: 100 - 100 / (1 + total gains / total losses); 50 "
        "while nothing has moved.",
        value_range="0 to 100", warmup="2",
        note="Anchored at the first close: the evaluator offers no way to move the anchor"),
    Doc("AnchoredVwap",
        "Volume-weighted average typical price since the first bar (the anchor).",
        warmup="1", warmup_note="nothing is yielded while the cumulative volume is 0",
        note="Anchored at the first bar: the evaluator offers no way to move the anchor"),
    Doc("AvgPrice",
        "Mean of the bar's open, high, low and close.",
        warmup="1", talib=("AVGPRICE",)),
    Doc("BalanceOfPower",
        "Close minus open over the bar's range; 0 on a bar without range.",
        value_range="-1 to 1", warmup="1", talib=("BOP",)),
    Doc("BodySizePct",
        "Size of the bar's body as a fraction of its range; 0 on a bar without range.",
        value_range="0 to 1", warmup="1",
        note="A fraction of the range, not a percentage"),
    Doc("CloseVsOpen",
        "Return from the bar's open to its close, (c - o) / o; 0 when the open is 0.",
        warmup="1"),
    Doc("HeikinAshi",
        "Heikin-Ashi open of the bar; the outputs give the whole Heikin-Ashi candle.",
        outputs=_HA, warmup="1"),
    Doc("HighLowRange",
        "The bar's range as a fraction of its close, (h - l) / c; 0 when the close is 0.",
        warmup="1"),
    Doc("IntradayIntensity",
        "Bar's close location value times its volume, (2c - h - l) / (h - l) x volume; 0 on a "
        "bar without range.",
        warmup="1", note="One bar's value, not summed into a running line"),
    Doc("MarketFacilitationIndex",
        "Price range per unit of volume, (h - l) / volume; a bar with zero volume yields "
        "nothing.",
        warmup="1"),
    Doc("MedianPrice",
        "Midpoint of the bar's high and low.",
        warmup="1", talib=("MEDPRICE",)),
    Doc("Nvi",
        "Negative volume index: starts at 1000 and compounds the close's return only on bars "
        "whose volume falls.",
        warmup="1"),
    Doc("Obv",
        "On-balance volume: the running sum of volume added on up-closes and subtracted on "
        "down-closes.",
        warmup="1",
        note=("Starts at 0 on the first bar; TA-Lib's OBV starts at the first bar's volume, a "
              "constant offset"),
        talib=("OBV",)),
    Doc("Pvi",
        "Positive volume index: starts at 1000 and compounds the close's return only on bars "
        "whose volume rises.",
        warmup="1"),
    Doc("RecoveryFactor",
        "Return since the first close divided by the largest drawdown so far; 0 until there is "
        "a drawdown.",
        warmup="1", warmup_note="nothing is yielded when the first close is 0"),
    Doc("TrueRange",
        "True range: the largest of the bar's range and its high's and low's distances from the "
        "previous close.",
        warmup="1",
        note="The first bar yields its high minus its low, where TA-Lib's TRANGE has no value",
        talib=("TRANGE",)),
    Doc("TypicalPrice",
        "Mean of the bar's high, low and close.",
        warmup="1", talib=("TYPPRICE",)),
    Doc("VolumePriceTrend",
        "Volume-price trend: the running sum of volume times the close's percentage change "
        "(as a fraction).",
        warmup="1"),
    Doc("Vwap",
        "Volume-weighted average typical price since the first bar.",
        warmup="1", warmup_note="nothing is yielded while the cumulative volume is 0",
        note="Cumulative from the first bar, never reset by session or day"),
    Doc("Wad",
        "Williams accumulation/distribution: the running sum of the close's move from the true "
        "low (up-closes) or true high (down-closes).",
        warmup="2"),
    Doc("WeightedClose",
        "Weighted close (h + l + 2c) / 4.",
        warmup="1", talib=("WCLPRICE",)),
    Doc("WickRatio",
        "Upper wick minus lower wick over the bar's range; 0 on a bar without range.",
        value_range="-1 to 1", warmup="1"),
]

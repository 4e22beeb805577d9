"""Multi-line oscillators and chart transforms: stochastics, MACD variants and restated bars."""

from ._schema import Doc, Output, Param

FAMILY = "Multi-line oscillators and chart transforms"

_WINDOW = "1 to 16777216"
_MACD_OUT = (
    Output("macd", "fast average minus slow average"),
    Output("signal", "average of the MACD line"),
    Output("histogram", "MACD line minus signal line"),
)
_FAST = "1 to 16777216, less than slow"
_SLOW = "1 to 16777216, greater than fast"
_SIGNAL = Param("signal", "bars of the signal line's average", 9, _WINDOW)
_WIDTH = Output("width", "volume over its simple moving average (0 when that average is not "
                         "above 0)")

DOCS = [
    Doc("CandleVolume",
        "Candle-volume body: close minus open, drawn with a width given by the bar's volume "
        "relative to its average.",
        params=(Param("period", "bars of the volume average", 20, _WINDOW),),
        outputs=(Output("body", "close minus open"), _WIDTH),
        warmup="period"),
    Doc("ElderRay",
        "Elder's bull power: the high minus an EMA of the close; bear power is the low minus "
        "the same EMA.",
        params=(Param("period", "bars of the EMA of the close", 13, _WINDOW),),
        outputs=(
            Output("bull_power", "high minus the EMA"),
            Output("bear_power", "low minus the EMA"),
        ),
        warmup="period"),
    Doc("Equivolume",
        "Equivolume box height: the bar's range, drawn with a width given by its volume "
        "relative to its average.",
        params=(Param("period", "bars of the volume average", 20, _WINDOW),),
        outputs=(Output("height", "high minus low"), _WIDTH),
        warmup="period"),
    Doc("GatorOscillator",
        "Gator oscillator: the distance between the Alligator's jaw and teeth (upper) and, "
        "negated, between its teeth and lips (lower).",
        params=(
            Param("jaw_period", "bars of the jaw's smoothed moving average", 13, _WINDOW),
            Param("teeth_period", "bars of the teeth's smoothed moving average", 8, _WINDOW),
            Param("lips_period", "bars of the lips' smoothed moving average", 5, _WINDOW),
        ),
        outputs=(
            Output("upper", "|jaw - teeth|"),
            Output("lower", "-|teeth - lips|"),
        ),
        warmup="max(jaw_period, teeth_period, lips_period)",
        note=("The jaw, teeth and lips are not shifted forward (Williams shifts them by 8, 5 and "
              "3 bars)")),
    Doc("KasePermissionStochastic",
        "Kase permission stochastic: the raw stochastic %K smoothed by an EMA (fast line) and "
        "again by an EMA (slow line).",
        params=(
            Param("period", "bars for the highest high and lowest low", 9, _WINDOW),
            Param("smoothing", "bars of each EMA", 3, _WINDOW),
        ),
        outputs=(
            Output("fast", "EMA of the raw stochastic"),
            Output("slow", "EMA of the fast line"),
        ),
        value_range="0 to 100", warmup="period + 2 * smoothing - 2"),
    Doc("Kst",
        "Know sure thing: a weighted sum (1, 2, 3, 4) of four smoothed rates of change of "
        "increasing length.",
        params=(
            Param("roc1", "bars of the first rate of change", 10, _WINDOW),
            Param("roc2", "bars of the second rate of change", 15, _WINDOW),
            Param("roc3", "bars of the third rate of change", 20, _WINDOW),
            Param("roc4", "bars of the fourth rate of change", 30, _WINDOW),
            Param("sma1", "bars of the first rate of change's average", 10, _WINDOW),
            Param("sma2", "bars of the second rate of change's average", 10, _WINDOW),
            Param("sma3", "bars of the third rate of change's average", 10, _WINDOW),
            Param("sma4", "bars of the fourth rate of change's average", 15, _WINDOW),
            _SIGNAL,
        ),
        outputs=(
            Output("kst", "weighted sum of the four smoothed rates of change"),
            Output("signal", "simple moving average of the KST line"),
        ),
        warmup="max(roc1 + sma1, roc2 + sma2, roc3 + sma3, roc4 + sma4) + signal - 1"),
    Doc("MacdFix",
        "MACD line of the 12- and 26-bar EMAs of the close, with a signal line of the given "
        "length.",
        params=(_SIGNAL,),
        outputs=_MACD_OUT, warmup="26 + signal - 1",
        note=("Exactly MacdIndicator(12, 26, signal); TA-Lib's MACDFIX uses the rounded factors "
              "0.15 and 0.075, a slightly different line"),
        talib=("MACDFIX",)),
    Doc("MacdIndicator",
        "MACD line: the fast EMA of the close minus the slow EMA, with a signal EMA and their "
        "difference as a histogram.",
        params=(
            Param("fast", "bars of the fast EMA", 12, _FAST),
            Param("slow", "bars of the slow EMA", 26, _SLOW),
            _SIGNAL,
        ),
        outputs=_MACD_OUT, warmup="slow + signal - 1",
        note=("Seeds the fast EMA with its first fast closes, where TA-Lib seeds it at the slow "
              "EMA's first bar; same first bar, and agreement to 1e-6 of the line's size after "
              "about 100 bars"),
        talib=("MACD",)),
    Doc("Rwi",
        "Random walk index of the highs: the largest rise over 2 to n bars in units of the "
        "distance a random walk would cover (mean true range x square root of the span), "
        "floored at 0.",
        params=(Param("period", "longest look-back tested", 14, "2 to 16777216"),),
        outputs=(
            Output("high", "RWI of the highs (strength of the up-move)"),
            Output("low", "RWI of the lows (strength of the down-move)"),
        ),
        warmup="period"),
    Doc("SmoothedHeikinAshi",
        "Heikin-Ashi open computed from EMA-smoothed open, high, low and close; the outputs give "
        "the whole smoothed candle.",
        params=(Param("period", "bars of the EMAs of open, high, low and close", 10, _WINDOW),),
        outputs=(
            Output("open", "smoothed Heikin-Ashi open"),
            Output("high", "smoothed Heikin-Ashi high"),
            Output("low", "smoothed Heikin-Ashi low"),
            Output("close", "smoothed Heikin-Ashi close"),
        ),
        warmup="period"),
    Doc("Stochastic",
        "Stochastic %K: where the close sits in the range of the last n bars, in percent; %D is "
        "its simple moving average.",
        params=(
            Param("period", "bars for the highest high and lowest low", 14, _WINDOW),
            Param("smoothing", "bars of the %D average", 3, _WINDOW),
        ),
        outputs=(
            Output("k", "%K: 100 x (close - lowest low) / (highest high - lowest low)"),
            Output("d", "%D: simple moving average of %K"),
        ),
        value_range="0 to 100", warmup="period + smoothing - 1",
        note="50 when the window's high equals its low (TA-Lib's STOCHF gives 0 there)",
        talib=("STOCHF",)),
    Doc("VolatilityCone",
        "Current volatility: the sample standard deviation of the last w log returns, with its "
        "minimum, median, maximum and percentile over a history of such values.",
        params=(
            Param("window", "log returns in each volatility estimate", 20, "2 to 16777216"),
            Param("history", "volatility estimates in the cone", 252, "2 to 16777216"),
        ),
        outputs=(
            Output("current", "the newest volatility estimate"),
            Output("min", "smallest estimate in the history"),
            Output("median", "median estimate in the history"),
            Output("max", "largest estimate in the history"),
            Output("percentile", "percent of the history at or below the current estimate"),
        ),
        warmup="window + history", note="Per-bar volatility, not annualised"),
    Doc("VolumeWeightedMacd",
        "Volume-weighted MACD: the fast volume-weighted moving average of the close minus the "
        "slow one, with a signal EMA and a histogram.",
        params=(
            Param("fast", "bars of the fast volume-weighted average", 12, _FAST),
            Param("slow", "bars of the slow volume-weighted average", 26, _SLOW),
            _SIGNAL,
        ),
        outputs=_MACD_OUT, warmup="slow + signal - 1"),
    Doc("Vortex",
        "Positive vortex indicator: the sum of |high - previous low| over the sum of true ranges "
        "of the last n bars; VI- is its mirror.",
        params=(Param("period", "bars summed", 14, _WINDOW),),
        outputs=(
            Output("plus", "VI+: upward vortex movement over true range"),
            Output("minus", "VI-: downward vortex movement over true range"),
        ),
        warmup="period + 1"),
    Doc("WaveTrend",
        "WaveTrend: an EMA of the channel index (typical price less its EMA, over 0.015 times "
        "the EMA of its absolute deviation), with a signal SMA.",
        params=(
            Param("channel", "bars of the EMAs of the typical price and its deviation", 10,
                  _WINDOW),
            Param("average", "bars of the EMA of the channel index", 21, _WINDOW),
            Param("signal", "bars of the signal's simple moving average", 4, _WINDOW),
        ),
        outputs=(
            Output("wt1", "EMA of the channel index"),
            Output("wt2", "simple moving average of wt1"),
        ),
        warmup="2 * channel + average + signal - 3"),
    Doc("ZeroLagMacd",
        "Zero-lag MACD: the fast zero-lag EMA of the close minus the slow one, with a zero-lag "
        "EMA signal line and a histogram.",
        params=(
            Param("fast", "bars of the fast zero-lag EMA", 12, _FAST),
            Param("slow", "bars of the slow zero-lag EMA", 26, _SLOW),
            _SIGNAL,
        ),
        outputs=_MACD_OUT,
        warmup="slow + (slow - 1) // 2 + signal + (signal - 1) // 2 - 1",
        note=("Built from Zlema (an EMA of 2 x close minus the close (period - 1) // 2 bars "
              "ago); the common charting form uses 2 x EMA - EMA of the EMA instead")),
]

"""Bands, channels and trailing stops: envelopes around a centre, and stops that flip sides."""

from ._schema import Doc, Output, Param

FAMILY = "Bands, channels and trailing stops"

_WINDOW = "1 to 16777216"
_POSITIVE = "greater than 0"
_ULM = (
    Output("upper", "upper band"),
    Output("middle", "centre line"),
    Output("lower", "lower band"),
)
_STOP = (
    Output("value", "the active stop: below price while long, above while short"),
    Output("direction", "+1 while long, -1 while short"),
)
_SINCE_FIRST = "nothing is yielded while the cumulative volume is 0"


DOCS = [
    Doc("BollingerBands",
        "Upper Bollinger band: the mean of the last n closes plus k population standard "
        "deviations.",
        params=(Param("period", "bars in the window", 20, _WINDOW),
                Param("k", "standard deviations from the mean", 2.0, _POSITIVE)),
        outputs=(
            Output("upper", "mean + k x standard deviation"),
            Output("middle", "simple moving average of the close"),
            Output("lower", "mean - k x standard deviation"),
            Output("stddev", "population standard deviation of the window"),
        ),
        warmup="period", talib=("BBANDS",)),
    Doc("BomarBands",
        "Upper Bomar band: the mean of the last n closes widened until the bands hold the given "
        "share of the window's closes.",
        params=(Param("period", "bars in the window", 21, _WINDOW),
                Param("coverage", "share of the window's closes the bands contain", 0.85,
                      "greater than 0, at most 1")),
        outputs=(
            Output("upper", "mean x (1 + w), w the coverage quantile of |x - mean| / |mean|"),
            Output("middle", "simple moving average of the close"),
            Output("lower", "mean x (1 - w)"),
        ),
        warmup="period"),
    Doc("ChandeKrollStop",
        "Chande-Kroll long stop: the lowest, over the last q bars, of the lowest low of p bars "
        "plus x ATRs.",
        params=(Param("period", "bars for the highest high, lowest low and ATR", 10, _WINDOW),
                Param("multiplier", "ATRs between the extreme and the first stop", 1.0,
                      _POSITIVE),
                Param("stop_period", "bars over which the first stops are combined", 9, _WINDOW)),
        outputs=(
            Output("stop_long", "lowest of the last q first low stops (lowest low + x ATR)"),
            Output("stop_short", "highest of the last q first high stops (highest high - x ATR)"),
        ),
        warmup="period + stop_period - 1"),
    Doc("ChandelierExit",
        "Chandelier long exit: the highest high of the last n bars less k ATRs.",
        params=(Param("period", "bars for the extremes and the ATR", 22, _WINDOW),
                Param("multiplier", "ATRs between the extreme and the stop", 3.0, _POSITIVE)),
        outputs=(
            Output("long_stop", "highest high - k x ATR"),
            Output("short_stop", "lowest low + k x ATR"),
        ),
        warmup="period"),
    Doc("Donchian",
        "Upper Donchian channel line: the highest high of the last n bars.",
        params=(Param("period", "bars in the window", 20, _WINDOW),),
        outputs=(
            Output("upper", "highest high of the window"),
            Output("middle", "midpoint of the upper and lower lines"),
            Output("lower", "lowest low of the window"),
        ),
        warmup="period"),
    Doc("DonchianStop",
        "Donchian long stop: the lowest low of the last n bars.",
        params=(Param("period", "bars in the window", 20, _WINDOW),),
        outputs=(
            Output("stop_long", "lowest low of the window"),
            Output("stop_short", "highest high of the window"),
        ),
        warmup="period"),
    Doc("DoubleBollinger",
        "Outer upper band of double Bollinger bands: the mean of the last n closes plus the outer "
        "number of standard deviations.",
        params=(Param("period", "bars in the window", 20, _WINDOW),
                Param("k_inner", "standard deviations to the inner bands", 1.0, _POSITIVE),
                Param("k_outer", "standard deviations to the outer bands", 2.0,
                      "greater than k_inner")),
        outputs=(
            Output("upper_outer", "mean + k_outer x standard deviation"),
            Output("upper_inner", "mean + k_inner x standard deviation"),
            Output("middle", "simple moving average of the close"),
            Output("lower_inner", "mean - k_inner x standard deviation"),
            Output("lower_outer", "mean - k_outer x standard deviation"),
        ),
        warmup="period"),
    Doc("ElderSafeZone",
        "Elder's SafeZone stop: the low less k average downside penetrations while long (the "
        "high plus k average upside penetrations while short), tightening only and flipping "
        "when the close crosses it.",
        params=(Param("period", "bars of penetrations averaged", 10, _WINDOW),
                Param("multiplier", "average penetrations between the bar and the stop", 2.0,
                      _POSITIVE)),
        outputs=_STOP, warmup="period + 1"),
    Doc("FractalChaosBands",
        "Upper fractal chaos band: the high of the most recent fractal high, a bar whose high "
        "is strictly above the k highs on either side.",
        params=(Param("k", "bars on each side of a fractal's centre bar", 2, "1 to 8388607"),),
        outputs=(
            Output("upper", "high of the most recent fractal high"),
            Output("lower", "low of the most recent fractal low"),
        ),
        warmup=None,
        warmup_note=("yields once both a fractal high and a fractal low have been confirmed, at "
                     "the earliest after 2 x k + 1 bars")),
    Doc("HurstChannel",
        "Upper line of a channel around the simple moving average of the close, k times the "
        "window's high-low range wide on each side.",
        params=(Param("period", "bars in the window", 10, _WINDOW),
                Param("multiplier", "fraction of the window's range on each side", 0.5,
                      _POSITIVE)),
        outputs=_ULM, warmup="period",
        note=("A trailing SMA with a range-based width, not Hurst's centred (displaced) cycle "
              "envelopes")),
    Doc("KaseDevStop",
        "Kase DevStop: a stop the mean plus k sample standard deviations of the two-bar range "
        "away from the trend's extreme, tightening only, flipping when the close crosses it.",
        params=(Param("period", "two-bar ranges in the window", 30, "2 to 16777216"),
                Param("k", "standard deviations of the two-bar range added to its mean", 2.2,
                      _POSITIVE)),
        outputs=_STOP, warmup="period + 1"),
    Doc("Keltner",
        "Upper Keltner channel: an EMA of the typical price plus k ATRs.",
        params=(Param("ema_period", "bars of the EMA of the typical price", 20, _WINDOW),
                Param("atr_period", "bars of the Wilder ATR", 10, _WINDOW),
                Param("multiplier", "ATRs between the centre and each band", 2.0, _POSITIVE)),
        outputs=(
            Output("upper", "EMA + k x ATR"),
            Output("middle", "EMA of the typical price (h + l + c) / 3"),
            Output("lower", "EMA - k x ATR"),
        ),
        warmup="max(ema_period, atr_period)",
        note=("The middle line is an EMA of the typical price; the common modern form uses an "
              "EMA of the close, the original a 10-day SMA of the typical price")),
    Doc("LinRegChannel",
        "Upper line of a linear regression channel: the least-squares line's value at the newest "
        "close plus k root-mean-square residuals.",
        params=(Param("period", "bars in the window", 100, "2 to 16777216"),
                Param("k", "root-mean-square residuals on each side", 2.0, _POSITIVE)),
        outputs=(
            Output("upper", "regression value + k x RMS residual"),
            Output("middle", "least-squares line at the newest close"),
            Output("lower", "regression value - k x RMS residual"),
        ),
        warmup="period"),
    Doc("MaEnvelope",
        "Upper moving-average envelope: the simple moving average of the close raised by a "
        "fixed fraction.",
        params=(Param("period", "bars in the window", 20, _WINDOW),
                Param("fraction", "distance of each band as a fraction of the average", 0.025,
                      _POSITIVE)),
        outputs=(
            Output("upper", "SMA x (1 + fraction)"),
            Output("middle", "simple moving average of the close"),
            Output("lower", "SMA x (1 - fraction)"),
        ),
        warmup="period"),
    Doc("MedianChannel",
        "Upper median channel line: the median of the last n closes plus k median absolute "
        "deviations.",
        params=(Param("period", "bars in the window", 20, _WINDOW),
                Param("k", "median absolute deviations on each side", 2.0, _POSITIVE)),
        outputs=(
            Output("upper", "median + k x MAD"),
            Output("middle", "median of the window"),
            Output("lower", "median - k x MAD"),
        ),
        warmup="period"),
    Doc("ModifiedMaStop",
        "Trailing stop on the modified (Wilder-smoothed) moving average of the close, tightening "
        "within a trend and flipping when the close crosses it.",
        params=(Param("period", "bars of the modified moving average", 20, _WINDOW),),
        outputs=_STOP, warmup="period"),
    Doc("MurreyMathLines",
        "Top Murrey Math line: the highest high of the last n bars, with the range below it cut "
        "into eighths.",
        params=(Param("period", "bars in the window", 64, _WINDOW),),
        outputs=(
            Output("mm8_8", "8/8: highest high of the window"),
            Output("mm7_8", "7/8 of the range above the lowest low"),
            Output("mm6_8", "6/8 of the range above the lowest low"),
            Output("mm5_8", "5/8 of the range above the lowest low"),
            Output("mm4_8", "4/8: the middle of the range"),
            Output("mm3_8", "3/8 of the range above the lowest low"),
            Output("mm2_8", "2/8 of the range above the lowest low"),
            Output("mm1_8", "1/8 of the range above the lowest low"),
            Output("mm0_8", "0/8: lowest low of the window"),
        ),
        warmup="period",
        note=("Eighths of the window's own high-low range, without Murrey's rounding of the frame "
              "to an octave")),
    Doc("Nrtr",
        "Nick Rypock trailing reverse: a stop a fixed percentage behind the trend's extreme "
        "close, flipping when the close crosses it.",
        params=(Param("percentage", "distance of the stop from the extreme close, in percent",
                      2.0, "0 to 100 (exclusive)"),),
        outputs=_STOP, warmup="1"),
    Doc("ProjectionBands",
        "Upper projection band: the highest of the window's highs each projected to the current "
        "bar along the regression slope of the highs.",
        params=(Param("period", "bars in the window", 14, "2 to 16777216"),),
        outputs=(
            Output("upper", "highest projected high"),
            Output("middle", "midpoint of the upper and lower bands"),
            Output("lower", "lowest projected low"),
        ),
        warmup="period"),
    Doc("QuartileBands",
        "Upper quartile band: the third quartile of the last n closes.",
        params=(Param("period", "bars in the window", 20, _WINDOW),),
        outputs=(
            Output("upper", "third quartile (75 %) of the window"),
            Output("middle", "median of the window"),
            Output("lower", "first quartile (25 %) of the window"),
        ),
        warmup="period"),
    Doc("StandardErrorBands",
        "Upper standard error band: the least-squares line's value at the newest close plus k "
        "standard errors of the estimate.",
        params=(Param("period", "bars in the window", 21, "3 to 16777216"),
                Param("k", "standard errors on each side", 2.0, _POSITIVE)),
        outputs=(
            Output("upper", "regression value + k x standard error"),
            Output("middle", "least-squares line at the newest close"),
            Output("lower", "regression value - k x standard error"),
        ),
        warmup="period",
        note="The line and the bands are not smoothed afterwards (Andersen's bands take a "
             "3-bar average of both)"),
    Doc("StarcBands",
        "Upper STARC band: the simple moving average of the close plus k ATRs.",
        params=(Param("sma_period", "bars of the simple moving average", 6, _WINDOW),
                Param("atr_period", "bars of the Wilder ATR", 15, _WINDOW),
                Param("multiplier", "ATRs between the centre and each band", 2.0, _POSITIVE)),
        outputs=(
            Output("upper", "SMA + k x ATR"),
            Output("middle", "simple moving average of the close"),
            Output("lower", "SMA - k x ATR"),
        ),
        warmup="max(sma_period, atr_period)"),
    Doc("SuperTrend",
        "SuperTrend: the lower band (bar midpoint less k ATRs) while long or the upper band "
        "while short, each only tightening, flipping when the close crosses the active band.",
        params=(Param("period", "bars of the Wilder ATR", 10, _WINDOW),
                Param("multiplier", "ATRs between the bar's midpoint and each band", 3.0,
                      _POSITIVE)),
        outputs=_STOP, warmup="period",
        note=("Starts long on its first value, where TradingView's and talipp's start short; the "
              "lines coincide from the first flip to short")),
    Doc("TtmSqueeze",
        "Squeeze flag: 1 while the Bollinger bands lie inside the Keltner channel, else 0; the "
        "momentum output gives the squeeze's direction.",
        params=(Param("period", "bars in the window", 20, "2 to 16777216"),
                Param("bollinger_multiplier", "standard deviations of the Bollinger bands", 2.0,
                      _POSITIVE),
                Param("keltner_multiplier", "ATRs of the Keltner channel", 1.5, _POSITIVE)),
        outputs=(
            Output("squeeze", "1 while the Bollinger bands are inside the Keltner channel, "
                              "else 0"),
            Output("momentum", "least-squares value at the newest bar of the close less the mean "
                               "of the Donchian middle and the SMA"),
        ),
        value_range="1 (squeeze on) or 0", warmup="period"),
    Doc("VwapStdDevBands",
        "Upper VWAP band: the volume-weighted average typical price since the first bar plus k "
        "volume-weighted standard deviations.",
        params=(Param("k", "volume-weighted standard deviations on each side", 2.0, _POSITIVE),),
        outputs=(
            Output("upper", "VWAP + k x standard deviation"),
            Output("middle", "volume-weighted average typical price since the first bar"),
            Output("lower", "VWAP - k x standard deviation"),
            Output("stddev", "volume-weighted standard deviation of the typical price"),
        ),
        warmup="1", warmup_note=_SINCE_FIRST,
        note="Cumulative from the first bar, never reset by session or day"),
    Doc("ZigZag",
        "Price of the swing high or low confirmed on this bar, once price has reversed by the "
        "threshold fraction from its extreme.",
        params=(Param("threshold", "reversal that confirms a swing, as a fraction of the extreme",
                      0.05, "0 to 1 (exclusive)"),),
        outputs=(
            Output("swing", "price of the confirmed swing point"),
            Output("direction", "+1 for a confirmed swing high, -1 for a swing low"),
        ),
        warmup=None,
        warmup_note=("yields only on bars that confirm a swing (at the earliest the second "
                     "bar)"),
        note="The threshold is a fraction (0.05 for 5 %), not a percentage"),
]

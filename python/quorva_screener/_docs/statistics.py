"""Documentation rows for the rolling statistics and least-squares regression indicators."""

from ._schema import Doc, Output, Param

FAMILY = "Rolling statistics and regression"

_MAX = "1 to 16777216"
_PERIOD = Param("period", "closes in the window", 20, _MAX)


def _period(default: int, least: int, meaning: str = "closes in the window") -> Param:
    return Param("period", meaning, default, f"{least} to 16777216")


_K = Param("k", "band width in population standard deviations", 2.0, "greater than 0")

DOCS = [
    Doc(
        name="Autocorrelation",
        summary="Lag autocorrelation of the last period closes around their mean, recomputed "
        "from the window at every step; 0 for a window without spread.",
        params=(
            Param("period", "closes in the window", 20, "lag + 1 to 16777216"),
            Param("lag", "steps between the paired closes", 1, "1 to period - 1"),
        ),
        value_range="-1 to 1",
        warmup="period",
    ),
    Doc(
        name="BollingerBandwidth",
        summary="Width of the bands mean +/- k population standard deviations of the last "
        "period closes, relative to the mean: (upper - lower) / middle, 0 when the mean is 0.",
        params=(_PERIOD, _K),
        warmup="period",
    ),
    Doc(
        name="CoefficientOfVariation",
        summary="Population standard deviation of the last period closes over their mean; "
        "0 when the mean is 0.",
        params=(_PERIOD,),
        warmup="period",
    ),
    Doc(
        name="DetrendedStdDev",
        summary="Spread of the last period closes around their least-squares line: the square "
        "root of the mean squared residual.",
        params=(_period(20, 2),),
        value_range="0 or more",
        warmup="period",
    ),
    Doc(
        name="HurstExponent",
        summary="Rescaled-range estimate of the Hurst exponent of the last period values: "
        "ln(mean R/S) / ln(s) over chunks sub-windows of s = period / chunks (rounded down) "
        "values; 0.5 for a flat window.",
        params=(
            Param("period", "values in the window", 100, "2 x chunks to 16777216"),
            Param("chunks", "sub-windows the window is split into", 4,
                  "2 to period / 2 (rounded down)"),
        ),
        warmup="period",
        note="A single-scale estimate from one sub-window length (the newest chunks x s values; "
        "any remainder is ignored), not the usual regression of log R/S on log size over "
        "several lengths.",
    ),
    Doc(
        name="JarqueBera",
        summary="Jarque-Bera normality statistic n/6 (S^2 + (K - 3)^2 / 4) of the last period "
        "closes, from population skewness S and kurtosis K; 0 for a window without spread.",
        params=(_period(20, 4),),
        value_range="0 or more",
        warmup="period",
    ),
    Doc(
        name="KRatio",
        summary="Kestner's K-ratio of the last period values read as returns: the slope of "
        "their cumulative sum against time over the slope's standard error; 0 for a perfect fit.",
        params=(_period(20, 3, "returns in the window"),),
        warmup="period",
        note="The plain t-statistic of the slope, b / SE(b), on summed (not compounded) returns, "
        "without the scaling by the number of observations of Kestner's published versions.",
    ),
    Doc(
        name="Kurtosis",
        summary="Population excess kurtosis m4 / m2^2 - 3 of the last period closes; 0 for a "
        "window without spread.",
        params=(_period(20, 4),),
        value_range="-2 or more",
        warmup="period",
    ),
    Doc(
        name="LinRegAngle",
        summary="Angle in degrees of the least-squares line through the last period closes, "
        "atan(slope) with the slope per bar.",
        params=(_period(14, 2),),
        value_range="-90 to 90",
        warmup="period",
        talib=("LINEARREG_ANGLE",),
    ),
    Doc(
        name="LinRegIntercept",
        summary="Intercept of the least-squares line through the last period closes: its "
        "value at the oldest close of the window.",
        params=(_period(14, 2),),
        warmup="period",
        talib=("LINEARREG_INTERCEPT",),
    ),
    Doc(
        name="LinRegSlope",
        summary="Slope per bar of the least-squares line through the last period closes.",
        params=(_period(14, 2),),
        warmup="period",
        talib=("LINEARREG_SLOPE",),
    ),
    Doc(
        name="LinearRegression",
        summary="Value at the newest close of the least-squares line through the last period "
        "closes.",
        params=(_period(14, 2),),
        warmup="period",
        talib=("LINEARREG",),
    ),
    Doc(
        name="LogReturn",
        summary="Log return over period steps, ln(close / close period steps earlier).",
        params=(Param("period", "steps the return spans", 1, _MAX),),
        warmup="period + 1",
        note="Closes at or below 0 are skipped like missing ones.",
    ),
    Doc(
        name="MedianAbsoluteDeviation",
        summary="Median of the absolute distances of the last period closes from their median "
        "(unscaled).",
        params=(_PERIOD,),
        value_range="0 or more",
        warmup="period",
    ),
    Doc(
        name="PercentB",
        summary="Position of the close within the bands mean +/- k population standard "
        "deviations of the last period closes: (close - lower) / (upper - lower), 0.5 when the "
        "bands coincide.",
        params=(_PERIOD, _K),
        warmup="period",
    ),
    Doc(
        name="RSquared",
        summary="Coefficient of determination of the least-squares line through the last "
        "period closes (the squared correlation of close with time); 1 for a constant window.",
        params=(_period(14, 2),),
        value_range="0 to 1",
        warmup="period",
    ),
    Doc(
        name="RegimeLabel",
        summary="Volatility regime: the sample standard deviation of the last vol_period log "
        "returns against the median of its last lookback values, +1 above (volatile), -1 below "
        "(calm), 0 equal.",
        params=(
            Param("vol_period", "log returns in the volatility window", 20, "2 to 16777216"),
            Param("lookback", "volatility values the median is taken over", 60,
                  "2 to 16777216"),
        ),
        value_range="+1 (high volatility), -1 (low volatility) or 0",
        warmup="vol_period + lookback",
        note="Closes at or below 0 are skipped like missing ones.",
    ),
    Doc(
        name="RollingIqr",
        summary="Interquartile range of the last period closes, the linearly interpolated 0.75 "
        "quantile minus the 0.25 quantile.",
        params=(_PERIOD,),
        value_range="0 or more",
        warmup="period",
    ),
    Doc(
        name="RollingMinMaxScaler",
        summary="The close rescaled to the range of the last period closes, (close - min) / "
        "(max - min), 0.5 when the range is empty.",
        params=(_period(20, 2),),
        value_range="0 to 1",
        warmup="period",
    ),
    Doc(
        name="RollingPercentileRank",
        summary="Percentile rank of the close among the last period closes (itself included): "
        "(count below + half the count equal) / period x 100.",
        params=(_PERIOD,),
        value_range="0 to 100",
        warmup="period",
        note="The close is part of the window and ties count half; TA-Lib's PERCENTRANK ranks it "
        "among the period closes before it, counting only those strictly below.",
        talib=("PERCENTRANK",),
    ),
    Doc(
        name="RollingQuantile",
        summary="The q-quantile of the last period closes, interpolated linearly between the "
        "sorted values around position q x (period - 1).",
        params=(_PERIOD, Param("q", "quantile as a fraction", 0.5, "0 to 1 (inclusive)")),
        warmup="period",
        note="Interpolates linearly between the sorted closes; TA-Lib's PERCENTILE takes the "
        "nearest rank (and a percentile from 0 to 100), so they agree only where the position "
        "falls on a close.",
        talib=("PERCENTILE",),
    ),
    Doc(
        name="SampleEntropy",
        summary="Sample entropy -ln(A / B) of the last period closes: B counts pairs of "
        "m-point templates within r = r_factor x population standard deviation of each other, A "
        "those still within r at the next point.",
        params=(
            Param("period", "closes in the window", 50, "m + 2 to 16777216"),
            Param("m", "template length in points", 2, "1 to period - 2"),
            Param("r_factor", "tolerance in population standard deviations", 0.2,
                  "greater than 0"),
        ),
        value_range="0 or more",
        warmup="period",
        note="Where the usual definition is undefined it still yields: ln(B) when no pair "
        "matches at m + 1 points, 0 when none matches at m points or the window is flat.",
    ),
    Doc(
        name="ShannonEntropy",
        summary="Shannon entropy in bits of the last period closes sorted into bins equal-width "
        "bins between their minimum and maximum; 0 when all closes are equal.",
        params=(_PERIOD, Param("bins", "equal-width bins", 10, "2 to 16777216")),
        value_range="0 to log2(bins)",
        warmup="period",
    ),
    Doc(
        name="Skewness",
        summary="Population skewness m3 / m2^1.5 of the last period closes; 0 for a window "
        "without spread.",
        params=(_period(20, 3),),
        warmup="period",
    ),
    Doc(
        name="StandardError",
        summary="Standard error of the least-squares line through the last period closes, "
        "the square root of the squared residuals summed over period - 2.",
        params=(_period(20, 3),),
        value_range="0 or more",
        warmup="period",
    ),
    Doc(
        name="StdDev",
        summary="Population standard deviation of the last period closes.",
        params=(Param("period", "closes in the window", 5, _MAX),),
        value_range="0 or more",
        warmup="period",
        talib=("STDDEV",),
    ),
    Doc(
        name="TrendLabel",
        summary="Sign of the least-squares slope through the last period closes: +1 rising, "
        "-1 falling, 0 flat.",
        params=(_period(20, 2),),
        value_range="+1 (rising), -1 (falling) or 0",
        warmup="period",
    ),
    Doc(
        name="Tsf",
        summary="Time series forecast: the least-squares line through the last period closes "
        "extended one step ahead.",
        params=(_period(14, 2),),
        warmup="period",
        talib=("TSF",),
    ),
    Doc(
        name="TsfOscillator",
        summary="Distance of the close from the one-step-ahead forecast of the least-squares "
        "line through the last period closes, in percent of the close; a close of 0 repeats "
        "the previous value.",
        params=(_period(14, 2),),
        warmup="period",
        note="Measures the close against the forecast from the window that includes it; TA-Lib's "
        "FOSC uses the previous bar's forecast, so the values differ and it yields one bar later.",
    ),
    Doc(
        name="Variance",
        summary="Population variance of the last period closes.",
        params=(Param("period", "closes in the window", 5, _MAX),),
        value_range="0 or more",
        warmup="period",
        talib=("VAR",),
    ),
    Doc(
        name="ZScore",
        summary="Distance of the close from the mean of the last period closes in population "
        "standard deviations; 0 for a window without spread.",
        params=(_PERIOD,),
        warmup="period",
    ),
]

"""Rows for the moving averages of the close."""

from ._schema import Doc, Param

FAMILY = "Moving averages"

_WINDOW = "1 to 16777216"
_FRACTION = "0 to 1 (inclusive)"


def _period(default: int, meaning: str = "closes in the window") -> Param:
    return Param("period", meaning, default, _WINDOW)


DOCS = [
    Doc(
        name="Alma",
        summary="Arnaud Legoux moving average: the closes of the window weighted by a Gaussian "
        "centred at offset x (period - 1) from the oldest close.",
        params=(
            _period(9),
            Param("offset", "centre of the weights, 0 the oldest close, 1 the newest", 0.85,
                  _FRACTION),
            Param("sigma", "sharpness: the Gaussian's width is period / sigma", 6.0,
                  "greater than 0"),
        ),
        warmup="period",
    ),
    Doc(
        name="Dema",
        summary="Mulloy's double exponential moving average: 2 x EMA(close) - EMA(EMA(close)).",
        params=(_period(30, "closes in each exponential average"),),
        warmup="2 * period - 1",
        talib=("DEMA",),
    ),
    Doc(
        name="Ehma",
        summary="Exponential Hull moving average: the Hull construction with exponential "
        "averages, EMA(sqrt n) of 2 x EMA(n / 2) - EMA(n).",
        params=(_period(9, "closes in the slow average"),),
        warmup="period + max(round(period ** 0.5), 1) - 1",
    ),
    Doc(
        name="Ema",
        summary="Exponential moving average of the close, alpha = 2 / (period + 1), seeded "
        "with the mean of the first period closes.",
        params=(_period(30, "closes in the seed; sets alpha = 2 / (period + 1)"),),
        warmup="period",
        talib=("EMA",),
    ),
    Doc(
        name="Frama",
        summary="Ehlers' fractal adaptive moving average: an exponential average whose alpha "
        "follows the fractal dimension of the window's two halves.",
        params=(Param("period", "closes in the window (two halves)", 16, "even, 2 to 16777216"),),
        warmup="period",
    ),
    Doc(
        name="GeneralizedDema",
        summary="Tillson's generalized DEMA: EMA x (1 + v) - EMA(EMA) x v, the building block "
        "of T3; v = 1 gives the DEMA, v = 0 the EMA.",
        params=(
            _period(5, "closes in each exponential average"),
            Param("volume_factor", "weight v of the second average", 0.7, _FRACTION),
        ),
        warmup="2 * period - 1",
    ),
    Doc(
        name="GeometricMa",
        summary="Geometric moving average: exp of the mean of the log closes of the window.",
        params=(_period(20),),
        warmup="period",
        note="Closes at or below 0 are skipped like missing ones (their logarithm does not "
        "exist).",
    ),
    Doc(
        name="Hma",
        summary="Hull moving average: WMA(sqrt n) of 2 x WMA(n / 2) - WMA(n), a fast average "
        "with little lag.",
        params=(_period(9, "closes in the slow weighted average"),),
        warmup="period + max(round(period ** 0.5), 1) - 1",
    ),
    Doc(
        name="HoltWinters",
        summary="Holt's double exponential smoothing (level and trend, no season): the "
        "one-step forecast level + trend.",
        params=(
            Param("alpha", "weight of the new close in the level", 0.2,
                  "greater than 0, at most 1"),
            Param("beta", "weight of the new level change in the trend", 0.1,
                  "greater than 0, at most 1"),
        ),
        warmup="2",
        note="Starts with level = second close and trend = its change from the first; the "
        "value is the forecast for the next bar, not the level.",
    ),
    Doc(
        name="Jma",
        summary="Jurik-style adaptive moving average: three smoothing stages with a phase "
        "that shifts the line towards the latest closes.",
        params=(
            _period(7, "smoothing length"),
            Param("phase", "lead of the line, -100 to 100 in effect (clamped)", 0.0,
                  "any finite value"),
            Param("power", "exponent applied to the smoothing factor", 2, "1 to 4"),
        ),
        warmup="1",
        note="The widely published approximation of Jurik's JMA, whose exact formula is "
        "proprietary; it yields from the first close.",
    ),
    Doc(
        name="Kama",
        summary="Kaufman's adaptive moving average: an exponential average whose smoothing "
        "moves between the fast and slow constants with the efficiency ratio.",
        params=(
            Param("period", "closes in the efficiency ratio", 10, "1 or more"),
            Param("fast", "fast constant 2 / (fast + 1)", 2, "1 or more, below slow"),
            Param("slow", "slow constant 2 / (slow + 1)", 30, "1 or more, above fast"),
        ),
        warmup="period + 1",
        note="Starts from the oldest close of the first window; TA-Lib's KAMA (fast 2 and "
        "slow 30 fixed) starts from the close before the first value, a gap that decays.",
        talib=("KAMA",),
    ),
    Doc(
        name="McGinleyDynamic",
        summary="McGinley dynamic: a moving average that speeds up when the close falls "
        "away from it and slows when it rises, seeded with the mean of the first closes.",
        params=(_period(14, "nominal length N"),),
        warmup="period",
        note="Divides by 0.6 x N x (close / value)^4, McGinley's suggested k = 0.6; the plain "
        "form divides by N. A close at or below 0 repeats the previous value.",
    ),
    Doc(
        name="MedianMa",
        summary="Moving median: the median of the last period closes (the mean of the two "
        "middle ones for an even period).",
        params=(_period(20),),
        warmup="period",
    ),
    Doc(
        name="MidPoint",
        summary="Midpoint of the window: (highest close + lowest close) / 2.",
        params=(_period(14),),
        warmup="period",
        talib=("MIDPOINT",),
    ),
    Doc(
        name="SineWeightedMa",
        summary="Sine-weighted moving average: the closes weighted by the first half of a "
        "sine wave, heaviest in the middle of the window.",
        params=(_period(14),),
        warmup="period",
    ),
    Doc(
        name="Sma",
        summary="Simple moving average: the mean of the last period closes.",
        params=(_period(30),),
        warmup="period",
        talib=("SMA", "MA"),
    ),
    Doc(
        name="Smma",
        summary="Smoothed (Wilder's, running) moving average: seeded with the mean of the "
        "first period closes, then (value x (n - 1) + close) / n.",
        params=(_period(14),),
        warmup="period",
    ),
    Doc(
        name="T3",
        summary="Tillson's T3: a generalized DEMA applied three times (six cascaded "
        "exponential averages) for a smooth line with little lag.",
        params=(
            _period(5, "closes in each exponential average"),
            Param("volume_factor", "weight v of each generalized DEMA", 0.7, _FRACTION),
        ),
        warmup="6 * period - 5",
        talib=("T3",),
    ),
    Doc(
        name="Tema",
        summary="Mulloy's triple exponential moving average: 3 x EMA - 3 x EMA(EMA) + "
        "EMA(EMA(EMA)).",
        params=(_period(30, "closes in each exponential average"),),
        warmup="3 * period - 2",
        talib=("TEMA",),
    ),
    Doc(
        name="Trima",
        summary="Triangular moving average: a simple average of a simple average, weights "
        "rising to the middle of the window and falling again.",
        params=(_period(30),),
        warmup="period",
        talib=("TRIMA",),
    ),
    Doc(
        name="Vidya",
        summary="Chande's variable index dynamic average: an exponential average whose alpha "
        "is scaled by |CMO| / 100 of the close.",
        params=(
            _period(14, "sets the base alpha 2 / (period + 1)"),
            Param("cmo_period", "close-to-close changes in the Chande momentum", 9, _WINDOW),
        ),
        warmup="cmo_period + 1",
    ),
    Doc(
        name="Wma",
        summary="Linearly weighted moving average: weights 1 (oldest) to period (newest).",
        params=(_period(30),),
        warmup="period",
        talib=("WMA",),
    ),
    Doc(
        name="Zlema",
        summary="Zero-lag EMA: the exponential average of 2 x close - the close lag = "
        "(period - 1) / 2 bars back.",
        params=(_period(20, "closes in the exponential average"),),
        warmup="period + (period - 1) // 2",
    ),
]

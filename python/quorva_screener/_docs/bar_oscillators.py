"""Rows for the oscillators built from whole bars, directional movement included."""

from ._schema import Doc, Output, Param

FAMILY = "Bar oscillators and directional movement"

_WINDOW = "1 to 16777216"
_I32 = "-2147483648 to 2147483647"
_DM_SEED = (
    "Seeds Wilder's sums with the first period movements, as Wilder did; TA-Lib's seed sums "
    "period - 1 of them, so early values differ (by less than 1e-9 from about bar 300 at 14)."
)

DOCS = [
    Doc(
        name="AcceleratorOscillator",
        summary="Bill Williams' accelerator oscillator: the awesome oscillator minus its own "
        "simple average, a measure of momentum's acceleration.",
        params=(
            Param("fast", "bars in the fast average of the median price", 5, _WINDOW),
            Param("slow", "bars in the slow average of the median price", 34, _WINDOW),
            Param("signal", "oscillator values in the simple average", 5, _WINDOW),
        ),
        warmup="max(fast, slow) + signal - 1",
        talib=("AC",),
    ),
    Doc(
        name="AdaptiveCci",
        summary="A commodity channel index of the typical price whose mean and mean deviation "
        "are adaptive exponential averages that speed up when the typical price trends.",
        params=(Param("period", "bars in the seed and the efficiency ratio", 14,
                      "2 to 16777216"),),
        warmup="period + 1",
    ),
    Doc(
        name="Adx",
        summary="Wilder's average directional index: the smoothed DX, the strength of a trend "
        "whatever its direction.",
        params=(Param("period", "bars in Wilder's sums and the ADX average", 14, _WINDOW),),
        outputs=(
            Output("plus_di", "+DI, the upward directional indicator"),
            Output("minus_di", "-DI, the downward directional indicator"),
            Output("adx", "the average directional index (the value)"),
        ),
        value_range="0 to 100",
        warmup="2 * period",
        note=_DM_SEED,
        talib=("ADX",),
    ),
    Doc(
        name="Adxr",
        summary="The average directional movement rating: the midpoint of the current ADX and "
        "the ADX period - 1 bars back.",
        params=(Param("period", "bars in Wilder's sums, the ADX average and the look-back", 14,
                      _WINDOW),),
        value_range="0 to 100",
        warmup="3 * period - 1",
        note=_DM_SEED,
        talib=("ADXR",),
    ),
    Doc(
        name="Aroon",
        summary="Aroon up: how recently the highest high of the last period + 1 bars came, "
        "from 0 (period bars ago) to 100 (this bar).",
        params=(Param("period", "bars looked back", 14, _WINDOW),),
        outputs=(
            Output("up", "Aroon up, from the bars since the highest high (the value)"),
            Output("down", "Aroon down, from the bars since the lowest low"),
        ),
        value_range="0 to 100",
        warmup="period + 1",
        talib=("AROON",),
    ),
    Doc(
        name="AroonOscillator",
        summary="Aroon up minus Aroon down: positive when the latest high is more recent than "
        "the latest low.",
        params=(Param("period", "bars looked back", 14, _WINDOW),),
        value_range="-100 to 100",
        warmup="period + 1",
        talib=("AROONOSC",),
    ),
    Doc(
        name="AverageDailyRange",
        summary="The mean high-low range of the last period completed days, days cut from the "
        "bar timestamps.",
        params=(
            Param("period", "completed days averaged", 14, _WINDOW),
            Param("day_offset", "minutes added to the bar time before cutting days", 0, _I32),
        ),
        warmup=None,
        warmup_note="yields from the first bar after period completed days (bar period + 1 at "
        "the earliest, the evaluator's warm-up count)",
        note="Averages completed days only, the current one excluded; on daily bars it equals "
        "TA-Lib's ADR one bar later.",
    ),
    Doc(
        name="AwesomeOscillator",
        summary="Bill Williams' awesome oscillator: the fast minus the slow simple average of "
        "the median price.",
        params=(
            Param("fast", "bars in the fast average", 5, _WINDOW + ", below slow"),
            Param("slow", "bars in the slow average", 34, _WINDOW + ", above fast"),
        ),
        warmup="slow",
        talib=("AO",),
    ),
    Doc(
        name="AwesomeOscillatorHistogram",
        summary="The awesome oscillator minus the mean of its signal values before the "
        "current bar.",
        params=(
            Param("fast", "bars in the fast average", 5, _WINDOW + ", below slow"),
            Param("slow", "bars in the slow average", 34, _WINDOW + ", above fast"),
            Param("signal", "earlier oscillator values averaged", 5, _WINDOW),
        ),
        warmup="slow + signal",
    ),
    Doc(
        name="Cci",
        summary="Lambert's commodity channel index: the typical price's distance from its "
        "mean in units of 0.015 mean absolute deviations.",
        params=(Param("period", "bars in the window", 14, _WINDOW),),
        warmup="period",
        talib=("CCI",),
    ),
    Doc(
        name="ChaikinVolatility",
        summary="Chaikin volatility: the percentage change over roc_period bars of an "
        "exponential average of the high-low range.",
        params=(
            Param("ema_period", "bars in the exponential average of the range", 10, _WINDOW),
            Param("roc_period", "bars back for the rate of change", 10, _WINDOW),
        ),
        warmup="ema_period + roc_period",
        talib=("CVI",),
    ),
    Doc(
        name="ChoppinessIndex",
        summary="The choppiness index: the summed true range against the window's high-low "
        "span on a log scale; high when the market churns, low when it trends.",
        params=(Param("period", "bars in the window", 14, "2 to 16777216"),),
        warmup="period",
    ),
    Doc(
        name="Dx",
        summary="Wilder's directional movement index: the gap between +DI and -DI as a "
        "percentage of their sum.",
        params=(Param("period", "bars in Wilder's sums", 14, _WINDOW),),
        value_range="0 to 100",
        warmup="period + 1",
        note=_DM_SEED,
        talib=("DX",),
    ),
    Doc(
        name="HeikinAshiOscillator",
        summary="The body of a heikin-ashi candle built from exponentially smoothed bars, as a "
        "percentage of that candle's range.",
        params=(Param("period", "bars in the exponential smoothing of each price", 14,
                      _WINDOW),),
        value_range="-100 to 100",
        warmup="period",
    ),
    Doc(
        name="Inertia",
        summary="Dorsey's inertia: the least-squares line value, at the newest point, of a "
        "relative-vigour ratio (summed close - open over summed high - low).",
        params=(
            Param("regression_period", "ratios in the regression", 20, "2 to 16777216"),
            Param("vigour_period", "bars summed in each vigour ratio", 14, _WINDOW),
        ),
        warmup="regression_period + vigour_period - 1",
        note="Regresses a relative-vigour ratio; Dorsey's inertia regresses his Relative "
        "Volatility Index (standard deviations of up and down closes).",
    ),
    Doc(
        name="IntradayMomentumIndex",
        summary="The intraday momentum index: up-bar bodies as a share of all bar bodies "
        "(close - open) over the window, in percent.",
        params=(Param("period", "bars in the window", 14, _WINDOW),),
        value_range="0 to 100",
        warmup="period",
        talib=("IMI",),
    ),
    Doc(
        name="MassIndex",
        summary="Dorsey's mass index: the sum over sum_period bars of the ratio of a single to "
        "a double exponential average of the high-low range.",
        params=(
            Param("ema_period", "bars in each exponential average of the range", 9, _WINDOW),
            Param("sum_period", "ratios summed", 25, _WINDOW),
        ),
        warmup="2 * ema_period + sum_period - 2",
        talib=("MASSI",),
    ),
    Doc(
        name="MidPrice",
        summary="The midpoint of the highest high and the lowest low of the window.",
        params=(Param("period", "bars in the window", 14, _WINDOW),),
        warmup="period",
        talib=("MIDPRICE",),
    ),
    Doc(
        name="MinusDi",
        summary="Wilder's -DI: the downward directional movement as a percentage of the true "
        "range, both summed Wilder's way.",
        params=(Param("period", "bars in Wilder's sums", 14, _WINDOW),),
        value_range="0 to 100",
        warmup="period + 1",
        note=_DM_SEED,
        talib=("MINUS_DI",),
    ),
    Doc(
        name="MinusDm",
        summary="Wilder's -DM: the downward directional movement summed Wilder's way, in "
        "price units.",
        params=(Param("period", "bars in Wilder's sum", 14, _WINDOW),),
        warmup="period + 1",
        note=_DM_SEED,
        talib=("MINUS_DM",),
    ),
    Doc(
        name="Pgo",
        summary="Johnson's pretty good oscillator: the close's distance from its simple "
        "average in units of Wilder's average true range.",
        params=(Param("period", "bars in both averages", 14, _WINDOW),),
        warmup="period",
    ),
    Doc(
        name="PlusDi",
        summary="Wilder's +DI: the upward directional movement as a percentage of the true "
        "range, both summed Wilder's way.",
        params=(Param("period", "bars in Wilder's sums", 14, _WINDOW),),
        value_range="0 to 100",
        warmup="period + 1",
        note=_DM_SEED,
        talib=("PLUS_DI",),
    ),
    Doc(
        name="PlusDm",
        summary="Wilder's +DM: the upward directional movement summed Wilder's way, in price "
        "units.",
        params=(Param("period", "bars in Wilder's sum", 14, _WINDOW),),
        warmup="period + 1",
        note=_DM_SEED,
        talib=("PLUS_DM",),
    ),
    Doc(
        name="ProjectionOscillator",
        summary="Widner's projection oscillator: where the close sits between the projection "
        "bands (highs and lows carried forward along their regression slopes), in percent.",
        params=(Param("period", "bars in the regression window", 14, _WINDOW),),
        value_range="0 to 100",
        warmup="period",
    ),
    Doc(
        name="Qstick",
        summary="Chande's Qstick: the simple average of close - open over the window.",
        params=(Param("period", "bars in the average", 10, _WINDOW),),
        warmup="period",
        talib=("QSTICK",),
    ),
    Doc(
        name="Rvi",
        summary="The relative vigour index: summed close - open over summed high - low across "
        "the window.",
        params=(Param("period", "bars in the sums", 10, _WINDOW),),
        value_range="-1 to 1",
        warmup="period",
        note="Plain window sums; Ehlers' RVI first smooths both sums with 1-2-2-1 weights.",
    ),
    Doc(
        name="Smi",
        summary="Blau's stochastic momentum index: the close's distance from the midpoint of "
        "the recent range, double-smoothed, as a percentage of half the double-smoothed range.",
        params=(
            Param("range_period", "bars in the high-low range", 13, _WINDOW),
            Param("first_smoothing", "values in the first exponential smoothing", 25, _WINDOW),
            Param("second_smoothing", "values in the second exponential smoothing", 2, _WINDOW),
        ),
        value_range="-100 to 100",
        warmup="range_period + first_smoothing + second_smoothing - 2",
        talib=("SMI",),
    ),
    Doc(
        name="StochasticCci",
        summary="The stochastic of the CCI: where the CCI sits between its lowest and highest "
        "value of the last period values, in percent.",
        params=(Param("period", "bars in the CCI and CCI values in the stochastic", 14,
                      _WINDOW),),
        value_range="0 to 100",
        warmup="2 * period - 1",
    ),
    Doc(
        name="UltimateOscillator",
        summary="Williams' ultimate oscillator: buying pressure over true range on three "
        "windows, weighted 4:2:1, in percent.",
        params=(
            Param("short", "bars in the short window", 7, _WINDOW),
            Param("medium", "bars in the medium window", 14, _WINDOW),
            Param("long", "bars in the long window", 28, _WINDOW),
        ),
        value_range="0 to 100",
        warmup="max(short, medium, long) + 1",
        note="A window without true range counts as a ratio of 0.5 (50 over flat bars), where "
        "TA-Lib's ULTOSC counts it as 0.",
        talib=("ULTOSC",),
    ),
    Doc(
        name="VolatilityRatio",
        summary="Schwager's volatility ratio: the bar's true range over the mean true range "
        "of the period bars before it.",
        params=(Param("period", "earlier bars averaged", 14, _WINDOW),),
        warmup="period + 2",
    ),
    Doc(
        name="WilliamsR",
        summary="Williams' %R: how far the close sits below the window's highest high, as a "
        "negative percentage of the high-low range.",
        params=(Param("period", "bars in the window", 14, _WINDOW),),
        value_range="-100 to 0",
        warmup="period",
        note="When the window's high equals its low the value is -50, where TA-Lib's WILLR "
        "gives 0.",
        talib=("WILLR",),
    ),
]

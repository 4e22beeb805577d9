"""Rows for the momentum and relative-strength oscillators of the close."""

from ._schema import Doc, Output, Param

FAMILY = "Momentum oscillators"

_WINDOW = "1 to 16777216"

DOCS = [
    Doc(
        name="AdaptiveRsi",
        summary="An RSI whose gain and loss averages move faster when the close trends "
        "(high efficiency ratio) and slower when it churns, on a 0 to 100 scale.",
        params=(Param("period", "changes in the seed and the efficiency ratio", 14, _WINDOW),),
        value_range="0 to 100",
        warmup="period + 1",
    ),
    Doc(
        name="Apo",
        summary="The absolute price oscillator: the fast exponential average of the close "
        "minus the slow one, in price units.",
        params=(
            Param("fast", "closes in the fast exponential average", 12, _WINDOW + ", below slow"),
            Param("slow", "closes in the slow exponential average", 26, _WINDOW + ", above fast"),
        ),
        warmup="slow",
        talib=("APO",),
    ),
    Doc(
        name="Cfo",
        summary="The Chande forecast oscillator: the close's distance from its least-squares "
        "line fitted over the window, in percent of the close.",
        params=(Param("period", "closes in the regression window", 14, _WINDOW),),
        warmup="period",
        note="Measures the close against the line's value at the same bar; TA-Lib's FOSC uses "
        "the forecast made one bar earlier (the previous bar's TSF).",
    ),
    Doc(
        name="Cmo",
        summary="Chande's momentum oscillator: the sum of gains minus the sum of losses over "
        "the window, as a percentage of their total.",
        params=(Param("period", "close-to-close changes in the window", 14, _WINDOW),),
        value_range="-100 to 100",
        warmup="period + 1",
        note="Plain sums over the window, as Chande defined it (TA-Lib's CMOU); TA-Lib's CMO "
        "smooths gains and losses Wilder's way and reads quite differently.",
        talib=("CMOU",),
    ),
    Doc(
        name="ConnorsRsi",
        summary="Connors RSI: the mean of a short RSI of the close, an RSI of the up/down "
        "streak length and the percent rank of the latest one-bar return.",
        params=(
            Param("rsi_period", "changes in the RSI of the close", 3, _WINDOW),
            Param("streak_period", "changes in the RSI of the streak", 2, _WINDOW),
            Param("rank_period", "returns in the percent-rank window", 100, _WINDOW),
        ),
        value_range="0 to 100",
        warmup="max(rsi_period + 1, streak_period + 2, rank_period + 1)",
        note="The percent rank counts, among the last rank_period returns including the "
        "current one, those below it; Connors ranks against the rank_period returns before it.",
    ),
    Doc(
        name="Coppock",
        summary="The Coppock curve: a weighted moving average of the sum of two rates of "
        "change of the close, in percent.",
        params=(
            Param("roc_period_1", "bars back for the first rate of change", 14, _WINDOW),
            Param("roc_period_2", "bars back for the second rate of change", 11, _WINDOW),
            Param("wma_period", "values in the weighted moving average", 10, _WINDOW),
        ),
        warmup="max(roc_period_1, roc_period_2) + wma_period",
        talib=("COPPOCK",),
    ),
    Doc(
        name="DerivativeOscillator",
        summary="Constance Brown's derivative oscillator: an RSI smoothed by two exponential "
        "averages, minus a simple average of that smoothed line.",
        params=(
            Param("rsi_period", "changes in the RSI", 14, _WINDOW),
            Param("ema_1", "values in the first exponential smoothing", 5, _WINDOW),
            Param("ema_2", "values in the second exponential smoothing", 3, _WINDOW),
            Param("signal", "values in the simple signal average", 9, _WINDOW),
        ),
        warmup="rsi_period + ema_1 + ema_2 + signal - 2",
    ),
    Doc(
        name="DisparityIndex",
        summary="The close's distance from its simple moving average, in percent of the "
        "average.",
        params=(Param("period", "closes in the simple moving average", 14, _WINDOW),),
        warmup="period",
    ),
    Doc(
        name="Dpo",
        summary="The detrended price oscillator: the close period // 2 + 1 bars back minus the "
        "current simple moving average of the close.",
        params=(Param("period", "closes in the simple moving average", 20, _WINDOW),),
        warmup="max(period, period // 2 + 2)",
        talib=("DPO",),
    ),
    Doc(
        name="DynamicMomentumIndex",
        summary="Chande's dynamic momentum index: a relative-strength ratio whose look-back "
        "(5 to 30 changes) shortens when the close is volatile and lengthens when it is calm.",
        params=(
            Param("period", "accepted for compatibility; the look-back is adaptive", 14, _WINDOW),
        ),
        value_range="0 to 100",
        warmup="31",
        note="The base look-back is fixed at 14 whatever the parameter, and gains and losses "
        "over the look-back are plain sums, not Wilder-smoothed as in the RSI Chande adapts.",
    ),
    Doc(
        name="FisherRsi",
        summary="The Fisher transform of the RSI rescaled to -1 to 1 (clamped to +-0.999), "
        "which stretches readings near the extremes.",
        params=(Param("period", "changes in the RSI", 14, _WINDOW),),
        value_range="-3.8 to 3.8 (0.5 ln 1999 at the clamp)",
        warmup="period + 1",
    ),
    Doc(
        name="InverseFisherTransform",
        summary="The inverse Fisher transform tanh(scale x close), squeezing the input into "
        "-1 to 1.",
        params=(
            Param("scale", "factor applied to the close before tanh", 1.0, "any finite value"),
        ),
        value_range="-1 to 1",
        warmup="1",
    ),
    Doc(
        name="LaguerreRsi",
        summary="Ehlers' Laguerre RSI: the relative strength of the steps of a four-element "
        "Laguerre filter of the close.",
        params=(
            Param("gamma", "Laguerre damping; higher is smoother and slower", 0.5, "0 to 1"),
        ),
        value_range="0 to 100",
        warmup="1",
    ),
    Doc(
        name="MacdHistogram",
        summary="The MACD histogram: the MACD line (fast minus slow exponential average of "
        "the close) minus its exponential signal line.",
        params=(
            Param("fast", "closes in the fast exponential average", 12, _WINDOW + ", below slow"),
            Param("slow", "closes in the slow exponential average", 26, _WINDOW + ", above fast"),
            Param("signal", "MACD values in the signal average", 9, _WINDOW),
        ),
        warmup="slow + signal - 1",
        note="TA-Lib's MACD seeds the fast average slow - fast closes later, so early "
        "values differ (by less than 1e-9 from about close 150 at 12, 26, 9).",
        talib=("MACD",),
    ),
    Doc(
        name="Mom",
        summary="Momentum: the close minus the close period bars back.",
        params=(Param("period", "bars back", 10, _WINDOW),),
        warmup="period + 1",
        talib=("MOM",),
    ),
    Doc(
        name="Pmo",
        summary="DecisionPoint's price momentum oscillator: the one-bar percentage change "
        "smoothed twice with constants 2/a and 2/b, the second time scaled by 10.",
        params=(
            Param("first_smoothing", "time periods a of the first smoothing (alpha 2/a)", 35,
                  "2 to 16777216"),
            Param("second_smoothing", "time periods b of the second smoothing (alpha 2/b)", 20,
                  "2 to 16777216"),
        ),
        warmup="2",
    ),
    Doc(
        name="Ppo",
        summary="The percentage price oscillator: the fast minus the slow exponential average "
        "of the close, in percent of the slow one.",
        params=(
            Param("fast", "closes in the fast exponential average", 12, _WINDOW + ", below slow"),
            Param("slow", "closes in the slow exponential average", 26, _WINDOW + ", above fast"),
        ),
        warmup="slow",
        talib=("PPO",),
    ),
    Doc(
        name="PpoHistogram",
        summary="The PPO histogram: the percentage price oscillator minus its exponential "
        "signal line.",
        params=(
            Param("fast", "closes in the fast exponential average", 12, _WINDOW + ", below slow"),
            Param("slow", "closes in the slow exponential average", 26, _WINDOW + ", above fast"),
            Param("signal", "PPO values in the signal average", 9, _WINDOW),
        ),
        warmup="slow + signal - 1",
    ),
    Doc(
        name="Qqe",
        summary="Quantitative qualitative estimation: a smoothed RSI with a trailing line set "
        "a multiple of the RSI's smoothed absolute change away from it.",
        params=(
            Param("period", "changes in the RSI", 14, _WINDOW),
            Param("smoothing", "RSI values in the exponential smoothing", 5, _WINDOW),
            Param("factor", "multiple of the smoothed RSI change for the band", 4.236,
                  "greater than 0"),
        ),
        outputs=(
            Output("rsi_ma", "the exponentially smoothed RSI (the value)"),
            Output("trailing_line", "the long band in an up trend, the short band in a down "
                   "trend"),
        ),
        value_range="0 to 100",
        warmup="5 * period + smoothing - 3",
    ),
    Doc(
        name="Rmi",
        summary="The relative momentum index: an RSI of the change against the close "
        "momentum bars back instead of the previous close.",
        params=(
            Param("period", "changes in Wilder's averages", 20, _WINDOW),
            Param("momentum", "bars back for each change", 5, _WINDOW),
        ),
        value_range="0 to 100",
        warmup="period + momentum",
    ),
    Doc(
        name="Roc",
        summary="Rate of change: the close's percentage change over period bars.",
        params=(Param("period", "bars back", 10, _WINDOW),),
        warmup="period + 1",
        talib=("ROC",),
    ),
    Doc(
        name="Rocp",
        summary="Rate of change as a fraction: (close - close period bars back) / that close.",
        params=(Param("period", "bars back", 10, _WINDOW),),
        warmup="period + 1",
        talib=("ROCP",),
    ),
    Doc(
        name="Rocr",
        summary="Rate of change as a ratio: the close over the close period bars back.",
        params=(Param("period", "bars back", 10, _WINDOW),),
        warmup="period + 1",
        talib=("ROCR",),
    ),
    Doc(
        name="Rocr100",
        summary="Rate of change as a ratio times 100: the close over the close period bars "
        "back, x 100.",
        params=(Param("period", "bars back", 10, _WINDOW),),
        warmup="period + 1",
        talib=("ROCR100",),
    ),
    Doc(
        name="Rsi",
        summary="Wilder's relative strength index: smoothed gains as a share of smoothed "
        "gains plus losses, in percent.",
        params=(Param("period", "changes in Wilder's averages", 14, _WINDOW),),
        value_range="0 to 100",
        warmup="period + 1",
        note="Over a flat series (no gains, no losses) the value is 50, where TA-Lib's RSI "
        "gives 0.",
        talib=("RSI",),
    ),
    Doc(
        name="Rsx",
        summary="Jurik's RSX: an RSI built from triple double-smoothed changes, with far less "
        "noise than Wilder's RSI at a similar lag.",
        params=(Param("length", "smoothing length (f = 3 / (length + 2))", 14, _WINDOW),),
        value_range="0 to 100",
        warmup="length + 1",
    ),
    Doc(
        name="Stc",
        summary="The Schaff trend cycle: a MACD line passed twice through a smoothed "
        "stochastic over the cycle length.",
        params=(
            Param("fast", "closes in the fast exponential average", 23, _WINDOW + ", below slow"),
            Param("slow", "closes in the slow exponential average", 50, _WINDOW + ", above fast"),
            Param("cycle", "values in each stochastic window", 10, _WINDOW),
            Param("factor", "smoothing factor of each stochastic stage", 0.5,
                  "greater than 0, at most 1"),
        ),
        value_range="0 to 100",
        warmup="slow + 2 * cycle - 2",
    ),
    Doc(
        name="StochRsi",
        summary="The stochastic RSI: where the RSI sits between its lowest and highest value "
        "of the stochastic window, in percent.",
        params=(
            Param("rsi_period", "changes in the RSI", 14, _WINDOW),
            Param("stoch_period", "RSI values in the stochastic window", 5, _WINDOW),
        ),
        value_range="0 to 100",
        warmup="rsi_period + stoch_period",
        note="When the RSI is flat across the window the value is 50, where TA-Lib's STOCHRSI "
        "gives 0.",
        talib=("STOCHRSI",),
    ),
    Doc(
        name="Tii",
        summary="The trend intensity index: the share of the close's positive deviations from "
        "its simple average among all deviations over the window, in percent.",
        params=(
            Param("ma_period", "closes in the simple moving average", 60, _WINDOW),
            Param("deviation_period", "deviations summed", 30, _WINDOW),
        ),
        value_range="0 to 100",
        warmup="ma_period + deviation_period - 1",
    ),
    Doc(
        name="Trix",
        summary="TRIX: the one-bar percentage change of a triple exponential average of the "
        "close.",
        params=(Param("period", "closes in each exponential average", 30, _WINDOW),),
        warmup="3 * period - 1",
        talib=("TRIX",),
    ),
    Doc(
        name="Tsi",
        summary="The true strength index: the double-smoothed close-to-close change over its "
        "double-smoothed magnitude, in percent.",
        params=(
            Param("long", "changes in the first (long) exponential smoothing", 25, _WINDOW),
            Param("short", "values in the second (short) exponential smoothing", 13, _WINDOW),
        ),
        value_range="-100 to 100",
        warmup="long + short",
        talib=("TSI",),
    ),
]

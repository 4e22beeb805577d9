"""Documentation rows for the pair and reference-series indicators (symbol against the reference)."""

from ._schema import Doc, Output, Param

FAMILY = "Pair and reference-series statistics"

_LEVELS = ("Computed on price levels, not returns; the usual form uses returns (PairwiseBeta "
           "gives a return beta).")

DOCS = [
    Doc(
        name="Alpha",
        summary="Jensen's alpha of the symbol against the reference over the last period steps: "
                "mean close minus (risk_free + beta x (mean reference close - risk_free)).",
        params=(
            Param("period", "steps in the window", 60, "2 to 16777216"),
            Param("risk_free", "risk-free level subtracted from both means", 0.0,
                  "any finite number"),
        ),
        warmup="period",
        note=_LEVELS,
    ),
    Doc(
        name="Beta",
        summary="Least-squares slope of the symbol's close on the reference close over the last "
                "period steps: cov(y, x) / var(x).",
        params=(Param("period", "steps in the window", 60, "2 to 16777216"),),
        warmup="period",
        note="A beta of price levels, not returns as in TA-Lib's BETA (PairwiseBeta gives a "
             "return beta).",
    ),
    Doc(
        name="BetaNeutralSpread",
        summary="Residual of the current close on the window regression of the symbol on the "
                "reference: y - (beta x x + intercept).",
        params=(Param("period", "steps in the regression", 60, "2 to 16777216"),),
        warmup="period",
    ),
    Doc(
        name="Cointegration",
        summary="Engle-Granger hedge ratio of the symbol on the reference over the last period "
                "steps, with the residual spread and the ADF statistic of the residuals.",
        params=(
            Param("period", "steps in the window", 100,
                  "at least 2 x adf_lags + 4, at most 16777216"),
            Param("adf_lags", "lagged differences in the Dickey-Fuller regression", 1,
                  "1 to 4095; the work grows with its cube: about 5 s per bar and 64 MiB at "
                  "2048"),
        ),
        outputs=(
            Output("hedge_ratio", "least-squares slope of the symbol on the reference"),
            Output("spread", "current residual y - (hedge_ratio x x + intercept)"),
            Output("adf_stat", "augmented Dickey-Fuller t statistic of the residuals, no "
                               "constant (more negative: more mean-reverting)"),
        ),
        warmup="period",
    ),
    Doc(
        name="DistanceSsd",
        summary="Sum of squared distances between the two price paths over the last period "
                "steps, each normalised by its oldest price in the window.",
        params=(Param("period", "steps in the window", 60, "2 to 16777216"),),
        value_range="0 or more",
        warmup="period",
    ),
    Doc(
        name="GrangerCausality",
        summary="F statistic of whether lag past reference closes improve the prediction of the "
                "symbol's close beyond its own lag past closes, over the last period steps.",
        params=(
            Param("period", "steps in the window", 60, "at least 3 x lag + 2, at most 16777216"),
            Param("lag", "past closes of each series in the regressions", 2,
                  "1 to 2047; the work grows with its cube: about 6 s per bar and 64 MiB at "
                  "1023"),
        ),
        value_range="0 or more",
        warmup="period",
        note="Regresses close levels, not returns; 0 when either design is singular.",
    ),
    Doc(
        name="HasbrouckInformationShare",
        summary="Share of the symbol's close-change variance in the sum of both series' change "
                "variances over the last period changes.",
        params=(Param("period", "changes in the window", 60, "2 to 16777216"),),
        value_range="0 to 1",
        warmup="period + 1",
        note="A variance-share proxy, var(dy) / (var(dy) + var(dx)); Hasbrouck's information "
             "share comes from a vector error-correction model. 0.5 when neither moves.",
    ),
    Doc(
        name="InformationRatio",
        summary="Mean over sample standard deviation of the difference y - x over the last "
                "period steps.",
        params=(Param("period", "steps in the window", 60, "2 to 16777216"),),
        warmup="period",
        note="Uses the difference of the closes as the active return; the usual ratio uses the "
             "difference of returns.",
    ),
    Doc(
        name="KalmanHedgeRatio",
        summary="Hedge ratio beta of a two-state Kalman filter on y = alpha + beta x x, with "
                "random-walk states.",
        params=(
            Param("delta", "state drift: Q = delta / (1 - delta)", 0.0001, "0 to 1 (exclusive)"),
            Param("observation_var", "observation noise variance R", 0.001, "greater than 0"),
        ),
        outputs=(
            Output("hedge_ratio", "filtered beta"),
            Output("intercept", "filtered alpha"),
            Output("spread", "innovation y - (alpha + beta x x) before the update"),
        ),
        warmup="1",
    ),
    Doc(
        name="KendallTau",
        summary="Kendall's tau-b rank correlation of the symbol's and the reference's closes "
                "over the last period steps.",
        params=(Param("period", "steps in the window", 30, "2 to 16777216"),),
        value_range="-1 to 1",
        warmup="period",
    ),
    Doc(
        name="LeadLagCrossCorrelation",
        summary="Correlation of the last window closes with the reference shifted by up to "
                "max_lag steps either way, at the shift of largest magnitude (sign kept).",
        params=(
            Param("window", "steps in each correlation", 30, "2 to 16777216"),
            Param("max_lag", "largest shift tried each way", 5, "1 to 16777216"),
        ),
        outputs=(Output("correlation", "the correlation at the best shift"),),
        value_range="-1 to 1",
        warmup="window + 2 * max_lag",
        note="Correlates close levels, not returns; the best shift itself is not reported.",
    ),
    Doc(
        name="OuHalfLife",
        summary="Half-life in steps of mean reversion of the spread y - x, -ln 2 / b from the "
                "regression of its change on its level over the last period steps.",
        params=(Param("period", "steps in the window", 60, "3 to 16777216"),),
        value_range="0 or more",
        warmup="period",
        note="0 (not infinity) when the spread does not revert.",
    ),
    Doc(
        name="PairSpreadZScore",
        summary="Z-score over the last z_period steps of the log spread ln y - beta x ln x, "
                "beta being the log-price regression over the last beta_period steps.",
        params=(
            Param("beta_period", "steps in the hedge-ratio regression", 60, "2 to 16777216"),
            Param("z_period", "spreads in the z-score window", 20, "2 to 16777216"),
        ),
        warmup="beta_period + z_period - 1",
    ),
    Doc(
        name="PairwiseBeta",
        summary="Beta of the symbol's log returns on the reference's log returns over the last "
                "period returns.",
        params=(Param("period", "returns in the window", 60, "2 to 16777216"),),
        warmup="period + 1",
        note="Log returns; TA-Lib's BETA uses simple returns.",
    ),
    Doc(
        name="PearsonCorrelation",
        summary="Pearson correlation of the symbol's and the reference's closes over the last "
                "period steps.",
        params=(Param("period", "steps in the window", 30, "2 to 16777216"),),
        value_range="-1 to 1",
        warmup="period",
        talib=("CORREL",),
    ),
    Doc(
        name="RelativeStrengthAB",
        summary="Ratio of the symbol's close to the reference close, with its simple moving "
                "average and its Wilder RSI.",
        params=(
            Param("ma_period", "steps in the ratio's moving average", 20, "1 to 16777216"),
            Param("rsi_period", "steps in the ratio's RSI", 14, "1 to 16777216"),
        ),
        outputs=(
            Output("ratio", "symbol close / reference close"),
            Output("ratio_ma", "simple moving average of the ratio"),
            Output("ratio_rsi", "Wilder RSI of the ratio, 0 to 100"),
        ),
        warmup="max(rsi_period + 1, ma_period)",
    ),
    Doc(
        name="RollingCorrelation",
        summary="Pearson correlation of the step-to-step changes of the two closes over the "
                "last period changes.",
        params=(Param("period", "changes in the window", 30, "2 to 16777216"),),
        value_range="-1 to 1",
        warmup="period + 1",
    ),
    Doc(
        name="RollingCovariance",
        summary="Population covariance of the step-to-step changes of the two closes over the "
                "last period changes.",
        params=(Param("period", "changes in the window", 30, "2 to 16777216"),),
        warmup="period + 1",
    ),
    Doc(
        name="SpearmanCorrelation",
        summary="Spearman rank correlation (average ranks for ties) of the two closes over the "
                "last period steps.",
        params=(Param("period", "steps in the window", 30, "2 to 16777216"),),
        value_range="-1 to 1",
        warmup="period",
    ),
    Doc(
        name="SpreadAr1Coefficient",
        summary="AR(1) coefficient of the spread y - x: the slope of each spread on the one "
                "before it over the last period steps.",
        params=(Param("period", "steps in the window", 60, "3 to 16777216"),),
        warmup="period",
    ),
    Doc(
        name="SpreadBollingerBands",
        summary="Mean of the spread y - x over the last period steps, with bands num_std "
                "population standard deviations away.",
        params=(
            Param("period", "steps in the window", 20, "2 to 16777216"),
            Param("num_std", "band width in standard deviations", 2.0, "greater than 0"),
        ),
        outputs=(
            Output("middle", "mean of the spread"),
            Output("upper", "middle + num_std standard deviations"),
            Output("lower", "middle - num_std standard deviations"),
            Output("percent_b", "position of the current spread between lower (0) and upper "
                                "(1); 0.5 when the bands meet"),
        ),
        warmup="period",
    ),
    Doc(
        name="SpreadHurst",
        summary="Hurst exponent of the spread y - x over the last period steps: half the slope "
                "of the log mean squared k-step difference on log k, for k up to period / 4.",
        params=(Param("period", "steps in the window", 100, "8 to 16777216"),),
        value_range="0 to 1",
        warmup="period",
        note="Estimated from how squared differences grow with the lag (variogram), not by "
             "rescaled range; 0.5 with fewer than two usable lags.",
    ),
    Doc(
        name="TreynorRatio",
        summary="Mean close minus risk_free, over the beta of the symbol on the reference, for "
                "the last period steps.",
        params=(
            Param("period", "steps in the window", 60, "2 to 16777216"),
            Param("risk_free", "risk-free level subtracted from the mean", 0.0,
                  "any finite number"),
        ),
        warmup="period",
        note=_LEVELS + " 0 when beta is 0.",
    ),
    Doc(
        name="VarianceRatio",
        summary="Lo-MacKinlay variance ratio VR(q) of the spread y - x over the last period "
                "steps: variance of q-step changes over q times the one-step variance.",
        params=(
            Param("period", "steps in the window", 60, "at least q + 2, at most 16777216"),
            Param("q", "steps in the aggregated change", 2, "2 to 16777214"),
        ),
        value_range="0 or more",
        warmup="period",
        note="Overlapping q-step sums averaged without Lo and MacKinlay's small-sample bias "
             "correction; 1 when the spread does not change.",
    ),
]

"""Documentation rows for the performance and risk ratios over a window of returns or levels."""

from ._schema import Doc, Output, Param

FAMILY = "Performance and risk ratios"

# Inputs are per-bar returns as fractions (0.01 for 1 %) unless a row says levels; one trading
# year of daily values is the default window.
_RETURNS = Param("period", "returns in the window", 252, "1 to 16777216")
_RETURNS2 = Param("period", "returns in the window", 252, "2 to 16777216")
_LEVELS = Param("period", "levels (prices or equity) in the window", 252, "1 to 16777216")
_CONFIDENCE = Param("confidence", "confidence level as a fraction", 0.95, "0 to 1 (exclusive)")

DOCS = [
    Doc(
        name="AverageDrawdown",
        summary="Mean fractional drawdown from the running peak of the last period levels, over "
        "the levels that lie below their peak; 0 when none does.",
        params=(_LEVELS,),
        value_range="0 or more (at most 1 while levels stay positive)",
        warmup="period",
    ),
    Doc(
        name="BurkeRatio",
        summary="Mean return of the last period returns over the square root of the sum of "
        "their squared drawdowns (compounded equity from 1); 0 without a drawdown.",
        params=(_RETURNS2,),
        warmup="period",
        note="Every bar's drawdown enters the sum, not one per drawdown episode, and no "
        "risk-free rate is subtracted; the return is the per-bar mean, not annualised.",
    ),
    Doc(
        name="CalmarRatio",
        summary="Mean return of the last period returns over their maximum drawdown "
        "(compounded equity from 1); 0 without a drawdown.",
        params=(_RETURNS2,),
        warmup="period",
        note="The per-bar mean return, not annualised; the usual ratio divides the compound "
        "annual return by the maximum drawdown of 36 months.",
    ),
    Doc(
        name="CommonSenseRatio",
        summary="Tail ratio times profit factor of the last period returns: (95th percentile / "
        "|5th percentile|) x (sum of gains / sum of losses); 0 when either is undefined.",
        params=(_RETURNS2,),
        warmup="period",
        note="The 95th percentile keeps its sign, so a window whose 95th percentile is negative "
        "gives a negative ratio.",
    ),
    Doc(
        name="ConditionalValueAtRisk",
        summary="Historical expected shortfall of the last period returns: the mean of the "
        "floor(period x (1 - confidence)) worst returns (at least one), as a positive loss.",
        params=(_RETURNS2, _CONFIDENCE),
        value_range="0 or more",
        warmup="period",
    ),
    Doc(
        name="Expectancy",
        summary="Mean of the last period returns in units of their average loss (an R-multiple "
        "expectancy); 0 without a loss.",
        params=(_RETURNS,),
        value_range="-1 or more",
        warmup="period",
        note="In units of the average loss (Van Tharp's form); the common expectancy, win rate x "
        "average win - loss rate x average loss, is the plain mean return.",
    ),
    Doc(
        name="GainLossRatio",
        summary="Average gain over average loss magnitude of the last period returns; without a "
        "loss +infinity when there is a gain, else 1.",
        params=(_RETURNS,),
        value_range="0 or more, or +infinity",
        warmup="period",
    ),
    Doc(
        name="GainToPainRatio",
        summary="Sum of the last period returns over the sum of their loss magnitudes; 0 "
        "without a loss.",
        params=(_RETURNS,),
        value_range="-1 or more",
        warmup="period",
    ),
    Doc(
        name="KellyCriterion",
        summary="Kelly fraction p - (1 - p) / (average gain / average loss) of the last period "
        "returns, p the share of gains; p without a loss, -1 with losses only.",
        params=(_RETURNS,),
        value_range="at most 1",
        warmup="period",
    ),
    Doc(
        name="M2Measure",
        summary="Modigliani risk-adjusted return: the Sharpe ratio of the last period returns "
        "(sample deviation) times the benchmark's standard deviation, plus the risk-free rate; "
        "0 for a window without spread.",
        params=(
            _RETURNS2,
            Param("risk_free", "risk-free return per bar", 0.0, "any finite value"),
            Param("benchmark_stddev", "benchmark's standard deviation of returns per bar", 0.01,
                  "0 or more"),
        ),
        warmup="period",
    ),
    Doc(
        name="MartinRatio",
        summary="Mean return of the last period returns over their ulcer index, the root mean "
        "square of the drawdowns in percent (compounded equity from 1); 0 without a drawdown.",
        params=(_RETURNS2,),
        warmup="period",
        note="The per-bar mean return (a fraction) over an ulcer index in percent, with no "
        "risk-free rate; the usual ratio divides the annual excess return in percent.",
    ),
    Doc(
        name="MaxDrawdown",
        summary="Largest fall from the running peak, as a fraction of the peak, over the last "
        "period levels.",
        params=(_LEVELS,),
        value_range="0 or more (at most 1 while levels stay positive)",
        warmup="period",
    ),
    Doc(
        name="OmegaRatio",
        summary="Omega ratio of the last period returns: the summed excess over threshold "
        "divided by the summed shortfall below it; without a shortfall +infinity when something "
        "lies above, else 1.",
        params=(_RETURNS, Param("threshold", "return threshold per bar", 0.0,
                                "any finite value")),
        value_range="0 or more, or +infinity",
        warmup="period",
    ),
    Doc(
        name="PainIndex",
        summary="Mean fractional drawdown from the running peak over the last period levels.",
        params=(_LEVELS,),
        value_range="0 or more (at most 1 while levels stay positive)",
        warmup="period",
    ),
    Doc(
        name="ProfitFactor",
        summary="Sum of gains over sum of loss magnitudes of the last period returns; without a "
        "loss +infinity when there is a gain, else 1.",
        params=(_RETURNS,),
        value_range="0 or more, or +infinity",
        warmup="period",
    ),
    Doc(
        name="SharpeRatio",
        summary="Sharpe ratio of the last period returns: mean excess over the risk-free "
        "return divided by the sample standard deviation, per bar and not annualised; 0 for a "
        "window without spread.",
        params=(_RETURNS2, Param("risk_free", "risk-free return per bar", 0.0,
                                 "any finite value")),
        warmup="period",
    ),
    Doc(
        name="SortinoRatio",
        summary="Sortino ratio of the last period returns: mean excess over target divided by "
        "the downside deviation below target (over all period returns); 0 without a downside.",
        params=(_RETURNS2, Param("target", "target return per bar", 0.0, "any finite value")),
        warmup="period",
    ),
    Doc(
        name="SterlingRatio",
        summary="Mean return of the last period returns over their mean drawdown (one per bar, "
        "compounded equity from 1); 0 without a drawdown.",
        params=(_RETURNS2,),
        warmup="period",
        note="The per-bar mean return over the mean of every bar's drawdown; the usual ratio "
        "divides the compound annual return by the average yearly maximum drawdown (often less "
        "10 %).",
    ),
    Doc(
        name="TailRatio",
        summary="95th percentile of the last period returns over the magnitude of their 5th "
        "percentile (linear interpolation); 0 when the 5th percentile is 0.",
        params=(_RETURNS2,),
        warmup="period",
        note="The 95th percentile keeps its sign (the usual ratio takes its magnitude), so a "
        "window whose 95th percentile is negative gives a negative ratio.",
    ),
    Doc(
        name="UpsidePotentialRatio",
        summary="Upside potential ratio of the last period returns: the mean excess above mar "
        "divided by the downside deviation below it; 0 without a downside.",
        params=(_RETURNS2, Param("mar", "minimum acceptable return per bar", 0.0,
                                 "any finite value")),
        value_range="0 or more",
        warmup="period",
    ),
    Doc(
        name="ValueAtRisk",
        summary="Historical value-at-risk of the last period returns: the (1 - confidence) "
        "quantile, interpolated linearly, as a positive loss (0 when it is not a loss).",
        params=(_RETURNS2, _CONFIDENCE),
        value_range="0 or more",
        warmup="period",
    ),
    Doc(
        name="WinRate",
        summary="Share of the last period returns that are above 0 (a zero return is no win).",
        params=(_RETURNS,),
        value_range="0 to 1",
        warmup="period",
    ),
]

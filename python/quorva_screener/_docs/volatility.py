"""Documentation rows for the volatility estimators."""

from ._schema import Doc, Output, Param

FAMILY = "Volatility estimators"

_MAX = "1 to 16777216"
_PER_YEAR = Param("periods_per_year", "bars in a year, for annualising", 252,
                  "1 or more (whole number)")
_SKIP_CLOSES = "Closes at or below 0 are skipped like missing ones."
_SKIP_BARS = "Bars with a price at or below 0 are skipped like invalid ones."


def _bars(default: int = 20, least: int = 1) -> Param:
    return Param("period", "bars in the window", default, f"{least} to 16777216")


def _returns(default: int = 20, least: int = 1) -> Param:
    return Param("period", "log returns in the window", default, f"{least} to 16777216")


DOCS = [
    Doc(
        name="Atr",
        summary="Wilder's average true range: the true range of each bar smoothed with "
        "Wilder's average over period bars.",
        params=(_bars(14),),
        value_range="0 or more",
        warmup="period",
        note="The first bar counts with true range high - low and the seed averages the first "
        "period true ranges including it; TA-Lib skips that bar and yields one bar later, so the "
        "values differ by an amount that decays over a few times period bars.",
        talib=("ATR",),
    ),
    Doc(
        name="BipowerVariation",
        summary="Jump-robust variance of close-to-close log returns: pi/2 x the sum of "
        "|r_t x r_(t-1)| over adjacent returns of the last period returns.",
        params=(_returns(20, 2),),
        value_range="0 or more",
        warmup="period + 1",
        note="Sums the period - 1 adjacent products within the last period returns (not period "
        "products), without an n / (n - 1) correction; closes at or below 0 are skipped.",
    ),
    Doc(
        name="EwmaVolatility",
        summary="Exponentially weighted (RiskMetrics) volatility of close-to-close log "
        "returns, sqrt(v) with v = (1 - lambda) r^2 + lambda v, per bar and not annualised.",
        params=(Param("decay", "decay factor lambda of the variance", 0.94, "0 to 1 (exclusive)"),),
        value_range="0 or more",
        warmup="2",
        note=_SKIP_CLOSES,
    ),
    Doc(
        name="Garch11",
        summary="GARCH(1,1) conditional volatility of close-to-close log returns with fixed "
        "coefficients: sqrt(v), v = omega + alpha r_prev^2 + beta v_prev, starting from the "
        "unconditional variance omega / (1 - alpha - beta); per bar, not annualised.",
        params=(
            Param("omega", "constant term of the variance", 0.000002, "greater than 0"),
            Param("alpha", "weight of the previous squared return", 0.1,
                  "0 or more, with alpha + beta below 1"),
            Param("beta", "weight of the previous variance", 0.88,
                  "0 or more, with alpha + beta below 1"),
        ),
        value_range="greater than 0",
        warmup="2",
        note=_SKIP_CLOSES,
    ),
    Doc(
        name="GarmanKlassVolatility",
        summary="Annualised Garman-Klass volatility in percent over period bars, from "
        "0.5 ln(H/L)^2 - (2 ln 2 - 1) ln(C/O)^2 per bar.",
        params=(_bars(), _PER_YEAR),
        value_range="0 or more",
        warmup="period",
        note=_SKIP_BARS,
    ),
    Doc(
        name="HistoricalVolatility",
        summary="Annualised close-to-close volatility in percent: the sample standard deviation "
        "of the last period log returns x sqrt(periods_per_year) x 100.",
        params=(_returns(20, 2), _PER_YEAR),
        value_range="0 or more",
        warmup="period + 1",
        note=_SKIP_CLOSES,
    ),
    Doc(
        name="JumpIndicator",
        summary="Flags a close-to-close log return more than threshold sample standard "
        "deviations from the mean of the period returns before it: +1 up, -1 down, 0 otherwise.",
        params=(
            _returns(20, 2),
            Param("threshold", "jump size in sample standard deviations", 3.0,
                  "greater than 0"),
        ),
        value_range="+1 (up jump), -1 (down jump) or 0",
        warmup="period + 2",
        note=_SKIP_CLOSES,
    ),
    Doc(
        name="Natr",
        summary="Average true range in percent of the close, Atr x 100 / close.",
        params=(_bars(14),),
        value_range="0 or more",
        warmup="period",
        note="Seeded as Atr is (the first bar's high - low counts), so it differs from TA-Lib's "
        "NATR for a few times period bars; a close of 0 yields nothing.",
        talib=("NATR",),
    ),
    Doc(
        name="ParkinsonVolatility",
        summary="Annualised Parkinson high-low volatility in percent over period bars, from "
        "ln(H/L)^2 / (4 ln 2) per bar.",
        params=(_bars(), _PER_YEAR),
        value_range="0 or more",
        warmup="period",
        note=_SKIP_BARS,
    ),
    Doc(
        name="RealizedVolatility",
        summary="Realized volatility: the square root of the sum of the last period squared "
        "close-to-close log returns (no mean removed, not annualised).",
        params=(_returns(),),
        value_range="0 or more",
        warmup="period + 1",
        note=_SKIP_CLOSES,
    ),
    Doc(
        name="RogersSatchellVolatility",
        summary="Annualised Rogers-Satchell (drift-free) volatility in percent over period "
        "bars, from ln(H/C) ln(H/O) + ln(L/C) ln(L/O) per bar.",
        params=(_bars(), _PER_YEAR),
        value_range="0 or more",
        warmup="period",
        note=_SKIP_BARS,
    ),
    Doc(
        name="RviVolatility",
        summary="Dorsey's relative volatility index: the standard deviation of the last period "
        "closes counted as up or down with the close's direction, each smoothed with Wilder's "
        "average, as 100 x up / (up + down).",
        params=(Param("period", "closes in the deviation window and the smoothing", 14,
                      "2 to 16777216"),),
        value_range="0 to 100",
        warmup="2 * period - 1",
        note="One period sets both the standard-deviation window (population) and the Wilder "
        "smoothing, as TA-Lib's RVI(period, period); Dorsey and TA-Lib default to 10 and 14.",
        talib=("RVI",),
    ),
    Doc(
        name="UlcerIndex",
        summary="Ulcer index: the root mean square of the last period percentage drawdowns of "
        "the close from the highest of the last period closes.",
        params=(Param("period", "closes in the window", 14, _MAX),),
        value_range="0 to 100 for positive closes",
        warmup="2 * period - 1",
    ),
    Doc(
        name="VolatilityOfVolatility",
        summary="Sample standard deviation of the last volatility_window values of a rolling "
        "volatility, itself the sample standard deviation of the last return_window log returns.",
        params=(
            Param("return_window", "log returns in each volatility", 20, "2 to 16777216"),
            Param("volatility_window", "volatility values in the window", 20, "2 to 16777216"),
        ),
        value_range="0 or more",
        warmup="return_window + volatility_window",
        note=_SKIP_CLOSES,
    ),
    Doc(
        name="YangZhangVolatility",
        summary="Annualised Yang-Zhang volatility in percent over period bars: overnight and "
        "open-to-close sample variances and the mean Rogers-Satchell term, weighted with "
        "k = 0.34 / (1.34 + (n + 1) / (n - 1)).",
        params=(_bars(20, 2), _PER_YEAR),
        value_range="0 or more",
        warmup="period + 1",
        note=_SKIP_BARS,
    ),
]

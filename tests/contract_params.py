"""Typical parameters for every catalogue type, one row per name, grouped by family.

The contract suite runs every name that builds with the parameters listed here; a name that
builds but has no row fails the suite. Aliases are covered through their canonical names.
"""

MOVING_AVERAGES = {
    "Ema": [10],
    "Sma": [10],
}

MOMENTUM = {
}

STATISTICS = {
    "CoefficientOfVariation": [20],
    "DetrendedStdDev": [20],
    "JarqueBera": [20],
    "Kurtosis": [20],
    "LinRegAngle": [14],
    "LinRegIntercept": [14],
    "LinRegSlope": [14],
    "LinearRegression": [14],
    "RSquared": [14],
    "Skewness": [20],
    "StandardError": [14],
    "StdDev": [20],
    "Tsf": [14],
    "TsfOscillator": [14],
    "Variance": [20],
    "ZScore": [20],
}

VOLATILITY = {
}

RISK_RATIOS = {
}

CYCLE_FILTERS = {
}

BAR_OSCILLATORS = {
}

VOLUME_FLOW = {
}

STOPS_TREND = {
}

CALENDAR_TREND = {
}

MICROSTRUCTURE = {
}

DERIVATIVES = {
}

PAIR_STATISTICS = {
}

MARKET_PROFILE = {
}

CANDLESTICKS = {
}

DEMARK = {
}

BREADTH = {
}

HILBERT = {
}

BANDS_CHANNELS = {
}

MULTI_LINE = {
}

CHART_PATTERNS = {
}

PIVOTS_FIBONACCI = {
}

BAR_FEATURES = {
}

PARAMS = {
    **MOVING_AVERAGES,
    **MOMENTUM,
    **STATISTICS,
    **VOLATILITY,
    **RISK_RATIOS,
    **CYCLE_FILTERS,
    **BAR_OSCILLATORS,
    **VOLUME_FLOW,
    **STOPS_TREND,
    **CALENDAR_TREND,
    **MICROSTRUCTURE,
    **DERIVATIVES,
    **PAIR_STATISTICS,
    **MARKET_PROFILE,
    **CANDLESTICKS,
    **DEMARK,
    **BREADTH,
    **HILBERT,
    **BANDS_CHANNELS,
    **MULTI_LINE,
    **CHART_PATTERNS,
    **PIVOTS_FIBONACCI,
    **BAR_FEATURES,
}

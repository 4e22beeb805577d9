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
}

VOLATILITY = {
}

RISK_RATIOS = {
    "AverageDrawdown": [20],
    "BurkeRatio": [20],
    "CalmarRatio": [20],
    "CommonSenseRatio": [20],
    "ConditionalValueAtRisk": [20, 0.95],
    "Expectancy": [20],
    "GainLossRatio": [20],
    "GainToPainRatio": [20],
    "KellyCriterion": [20],
    "M2Measure": [20, 0.0, 0.15],
    "MartinRatio": [20],
    "MaxDrawdown": [20],
    "OmegaRatio": [20, 0.0],
    "PainIndex": [20],
    "ProfitFactor": [20],
    "SharpeRatio": [20, 0.0],
    "SortinoRatio": [20, 0.0],
    "SterlingRatio": [20],
    "TailRatio": [20],
    "UpsidePotentialRatio": [20, 0.0],
    "ValueAtRisk": [20, 0.95],
    "WinRate": [20],
}

CYCLE_FILTERS = {
    "AdaptiveLaguerreFilter": [10],
    "AutocorrelationPeriodogram": [10, 48],
    "BandpassFilter": [20, 0.3],
    "CenterOfGravity": [10],
    "CyberneticCycle": [10],
    "Decycler": [60],
    "DecyclerOscillator": [30, 60],
    "EhlersStochastic": [20],
    "EmpiricalModeDecomposition": [20, 0.1],
    "EvenBetterSinewave": [40, 10],
    "FisherTransform": [10],
    "HighpassFilter": [48],
    "InstantaneousTrendline": [20],
    "Reflex": [20],
    "RoofingFilter": [48, 10],
    "SuperSmoother": [10],
    "Trendflex": [20],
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

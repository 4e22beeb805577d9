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
}

CYCLE_FILTERS = {
}

BAR_OSCILLATORS = {
}

VOLUME_FLOW = {
}

STOPS_TREND = {
    "AccelerationBands": [20, 4.0],
    "Alligator": [13, 8, 5],
    "AndrewsPitchfork": [10],
    "AtrBands": [14, 2.0],
    "AtrRatchet": [10, 3.0, 0.1],
    "AtrTrailingStop": [14, 3.0],
    "HiLoActivator": [3],
    "NewPriceLines": [8],
    "PercentageTrailingStop": [5.0],
    "PivotReversal": [4, 2],
    "Psar": [0.02, 0.02, 0.2],
    "RenkoTrailingStop": [1.0],
    "SarExt": [0, 0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2],
    "StepTrailingStop": [1.0],
    "ThreeLineBreak": [3],
    "TimeBasedStop": [10],
    "TtmTrend": [6],
    "VoltyStop": [20, 2.0],
    "YoyoExit": [10, 2.0],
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
    "BollingerBands": [20, 2.0],
    "BomarBands": [20, 0.85],
    "ChandeKrollStop": [10, 1.0, 9],
    "ChandelierExit": [22, 3.0],
    "Donchian": [20],
    "DonchianStop": [20],
    "DoubleBollinger": [20, 1.0, 2.0],
    "ElderSafeZone": [10, 2.0],
    "FractalChaosBands": [2],
    "HurstChannel": [10, 0.5],
    "KaseDevStop": [10, 1.0],
    "Keltner": [20, 10, 2.0],
    "LinRegChannel": [20, 2.0],
    "MaEnvelope": [20, 0.025],
    "MedianChannel": [20, 2.0],
    "ModifiedMaStop": [10],
    "MurreyMathLines": [64],
    "Nrtr": [2.0],
    "ProjectionBands": [14],
    "QuartileBands": [20],
    "StandardErrorBands": [21, 2.0],
    "StarcBands": [6, 15, 2.0],
    "SuperTrend": [10, 3.0],
    "TtmSqueeze": [20, 2.0, 1.5],
    "VwapStdDevBands": [2.0],
    "ZigZag": [0.05],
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

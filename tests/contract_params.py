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
    "AcceleratorOscillator": [5, 34, 5],
    "AdaptiveCci": [20],
    "Adx": [14],
    "Adxr": [14],
    "Aroon": [25],
    "AroonOscillator": [25],
    "AverageDailyRange": [14, 0],
    "AwesomeOscillator": [5, 34],
    "AwesomeOscillatorHistogram": [5, 34, 5],
    "Cci": [20],
    "ChaikinVolatility": [10, 10],
    "ChoppinessIndex": [14],
    "Dx": [14],
    "HeikinAshiOscillator": [10],
    "Inertia": [20, 14],
    "IntradayMomentumIndex": [14],
    "MassIndex": [9, 25],
    "MidPrice": [14],
    "MinusDi": [14],
    "MinusDm": [14],
    "Pgo": [14],
    "PlusDi": [14],
    "PlusDm": [14],
    "ProjectionOscillator": [14],
    "Qstick": [10],
    "Rvi": [10],
    "Smi": [10, 3, 3],
    "StochasticCci": [14],
    "UltimateOscillator": [7, 14, 28],
    "VolatilityRatio": [14],
    "WilliamsR": [14],
}

VOLUME_FLOW = {
    "BetterVolume": [20],
    "ChaikinMoneyFlow": [20],
    "ChaikinOscillator": [3, 10],
    "DemandIndex": [10],
    "EaseOfMovement": [14],
    "Evwma": [20],
    "ForceIndex": [13],
    "Kvo": [34, 55],
    "Mfi": [14],
    "RollingVwap": [20],
    "SessionVwap": [0],
    "TradeVolumeIndex": [0.01],
    "Tsv": [13],
    "TwiggsMoneyFlow": [21],
    "VolumeOscillator": [5, 10],
    "VolumeRsi": [14],
    "Vwma": [20],
    "Vzo": [14],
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

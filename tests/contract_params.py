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
    "Autocorrelation": [20, 1],
    "BollingerBandwidth": [20, 2.0],
    "CoefficientOfVariation": [20],
    "DetrendedStdDev": [20],
    "HurstExponent": [32, 4],
    "JarqueBera": [20],
    "KRatio": [20],
    "Kurtosis": [20],
    "LinRegAngle": [14],
    "LinRegIntercept": [14],
    "LinRegSlope": [14],
    "LinearRegression": [14],
    "LogReturn": [5],
    "MedianAbsoluteDeviation": [20],
    "PercentB": [20, 2.0],
    "RSquared": [14],
    "RegimeLabel": [10, 20],
    "RollingIqr": [20],
    "RollingMinMaxScaler": [20],
    "RollingPercentileRank": [20],
    "RollingQuantile": [20, 0.9],
    "SampleEntropy": [30, 2, 0.2],
    "ShannonEntropy": [20, 8],
    "Skewness": [20],
    "StandardError": [14],
    "StdDev": [20],
    "TrendLabel": [20],
    "Tsf": [14],
    "TsfOscillator": [14],
    "Variance": [20],
    "ZScore": [20],
}

VOLATILITY = {
    "Atr": [14],
    "BipowerVariation": [20],
    "EwmaVolatility": [0.94],
    "Garch11": [0.000002, 0.1, 0.85],
    "GarmanKlassVolatility": [20, 252],
    "HistoricalVolatility": [20, 252],
    "JumpIndicator": [20, 3.0],
    "Natr": [14],
    "ParkinsonVolatility": [20, 252],
    "RealizedVolatility": [20],
    "RogersSatchellVolatility": [20, 252],
    "RviVolatility": [10],
    "UlcerIndex": [14],
    "VolatilityOfVolatility": [10, 20],
    "YangZhangVolatility": [20, 252],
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

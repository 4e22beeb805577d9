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
}

VOLUME_FLOW = {
}

STOPS_TREND = {
}

CALENDAR_TREND = {
}

MICROSTRUCTURE = {
    "AmihudIlliquidity": [20],
    "CumulativeVolumeDelta": [],
    "DepthSlope": [],
    "EffectiveSpread": [],
    "KylesLambda": [20],
    "Microprice": [],
    "OrderBookImbalanceFull": [],
    "OrderBookImbalanceTop1": [],
    "OrderBookImbalanceTopN": [3],
    "OrderFlowImbalance": [10],
    "Pin": [20],
    "QuotedSpread": [],
    "RealizedSpread": [5],
    "RollMeasure": [20],
    "SignedVolume": [],
    "TradeImbalance": [20],
    "TradeSignAutocorrelation": [20],
    "Vpin": [5.0, 10],
}

DERIVATIVES = {
    "CalendarSpread": [],
    "EstimatedLeverageRatio": [],
    "FundingBasis": [],
    "FundingImpliedApr": [1095.0],
    "FundingRate": [],
    "FundingRateMean": [8],
    "FundingRateZScore": [20],
    "LiquidationFeatures": [],
    "LongShortRatio": [],
    "OIPriceDivergence": [10],
    "OIWeighted": [],
    "OiToVolumeRatio": [],
    "OpenInterestDelta": [],
    "OpenInterestMomentum": [10],
    "PerpetualPremiumIndex": [],
    "TakerBuySellRatio": [],
    "TermStructureBasis": [],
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

"""Typical parameters for every catalogue type, one row per name, grouped by family.

The contract suite runs every name that builds with the parameters listed here; a name that
builds but has no row fails the suite. Aliases are covered through their canonical names.
"""

MOVING_AVERAGES = {
    "Alma": [9, 0.85, 6],
    "Dema": [10],
    "Ehma": [16],
    "Ema": [10],
    "Frama": [16],
    "GeneralizedDema": [10, 0.7],
    "GeometricMa": [10],
    "Hma": [16],
    "HoltWinters": [0.3, 0.1],
    "Jma": [7, 50, 2],
    "Kama": [10, 2, 30],
    "McGinleyDynamic": [10],
    "MedianMa": [10],
    "MidPoint": [10],
    "SineWeightedMa": [10],
    "Sma": [10],
    "Smma": [10],
    "T3": [5, 0.7],
    "Tema": [10],
    "Trima": [10],
    "Vidya": [9, 4],
    "Wma": [10],
    "Zlema": [10],
}

MOMENTUM = {
    "AdaptiveRsi": [14],
    "Apo": [12, 26],
    "Cfo": [14],
    "Cmo": [14],
    "ConnorsRsi": [3, 2, 100],
    "Coppock": [14, 11, 10],
    "DerivativeOscillator": [14, 5, 3, 9],
    "DisparityIndex": [14],
    "Dpo": [20],
    "DynamicMomentumIndex": [14],
    "FisherRsi": [14],
    "InverseFisherTransform": [0.5],
    "LaguerreRsi": [0.5],
    "MacdHistogram": [12, 26, 9],
    "Mom": [10],
    "Pmo": [35, 20],
    "Ppo": [12, 26],
    "PpoHistogram": [12, 26, 9],
    "Qqe": [14, 5, 4.236],
    "Rmi": [14, 5],
    "Roc": [10],
    "Rocp": [10],
    "Rocr": [10],
    "Rocr100": [10],
    "Rsi": [14],
    "Rsx": [14],
    "Stc": [23, 50, 10, 0.5],
    "StochRsi": [14, 14],
    "Tii": [20, 10],
    "Trix": [15],
    "Tsi": [25, 13],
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
    "Abcd": [],
    "Bat": [],
    "Butterfly": [],
    "Crab": [],
    "CupAndHandle": [],
    "Cypher": [],
    "DoubleTopBottom": [],
    "FlagPennant": [],
    "Gartley": [],
    "HeadAndShoulders": [],
    "RectangleRange": [],
    "Shark": [],
    "ThreeDrives": [],
    "Triangle": [],
    "TripleTopBottom": [],
    "Wedge": [],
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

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
    "AbandonedBaby": [],
    "AdvanceBlock": [],
    "BeltHold": [],
    "Breakaway": [],
    "ClosingMarubozu": [],
    "ConcealingBabySwallow": [],
    "Counterattack": [],
    "Doji": [],
    "DojiStar": [],
    "DownsideGapThreeMethods": [],
    "DragonflyDoji": [],
    "Engulfing": [],
    "EveningDojiStar": [],
    "FallingThreeMethods": [],
    "GapSideBySideWhite": [],
    "GravestoneDoji": [],
    "Hammer": [],
    "HangingMan": [],
    "Harami": [],
    "HaramiCross": [],
    "HighWave": [],
    "Hikkake": [],
    "HikkakeModified": [],
    "HomingPigeon": [],
    "IdenticalThreeCrows": [],
    "InNeck": [],
    "InvertedHammer": [],
    "Kicking": [],
    "KickingByLength": [],
    "LadderBottom": [],
    "LongLeggedDoji": [],
    "LongLine": [],
    "Marubozu": [],
    "MatHold": [],
    "MatchingLow": [],
    "MorningDojiStar": [],
    "MorningEveningStar": [],
    "OnNeck": [],
    "OpeningMarubozu": [],
    "PiercingDarkCloud": [],
    "RickshawMan": [],
    "RisingThreeMethods": [],
    "SeparatingLines": [],
    "ShootingStar": [],
    "ShortLine": [],
    "SpinningTop": [],
    "StalledPattern": [],
    "StickSandwich": [],
    "Takuri": [],
    "TasukiGap": [],
    "ThreeInside": [],
    "ThreeLineStrike": [],
    "ThreeOutside": [],
    "ThreeSoldiersOrCrows": [],
    "ThreeStarsInSouth": [],
    "Thrusting": [],
    "TowerTopBottom": [],
    "Tristar": [],
    "Tweezer": [],
    "TwoCrows": [],
    "UniqueThreeRiver": [],
    "UpsideGapThreeMethods": [],
    "UpsideGapTwoCrows": [],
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

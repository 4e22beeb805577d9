"""Parameters for every catalogue type in the contract suite: each type's documented defaults
(python/quorva_screener/_docs), except where those defaults wait longer than 60 steps for the
first value; those types run with the shorter windows below, so that the contract's few hundred
bars carry a long stretch of values after the warm-up. Aliases are covered through their
canonical names.
"""

from quorva_screener._docs import ALIASES, TABLE

SHORTER = {
    "AverageDrawdown": [20],
    "BurkeRatio": [20],
    "CalmarRatio": [20],
    "Cointegration": [30, 1],
    "CommonSenseRatio": [20],
    "ConditionalValueAtRisk": [20, 0.95],
    "Expectancy": [20],
    "GainLossRatio": [20],
    "GainToPainRatio": [20],
    "HasbrouckInformationShare": [20],
    "HurstExponent": [32, 4],
    "KellyCriterion": [20],
    "LinRegChannel": [20, 2.0],
    "M2Measure": [20, 0.0, 0.15],
    "MartinRatio": [20],
    "MaxDrawdown": [20],
    "OmegaRatio": [20, 0.0],
    "PainIndex": [20],
    "PairSpreadZScore": [20, 10],
    "PairwiseBeta": [20],
    "ProfitFactor": [20],
    "RegimeLabel": [10, 20],
    "SharpeRatio": [20, 0.0],
    "SortinoRatio": [20, 0.0],
    "SpreadHurst": [32],
    "SterlingRatio": [20],
    "TailRatio": [20],
    "Tema": [10],
    "Tii": [20, 10],
    "Trix": [15],
    "UpsidePotentialRatio": [20, 0.0],
    "ValueAtRisk": [20, 0.95],
    "VolatilityCone": [20, 30],
    "WinRate": [20],
}

PARAMS = {name: SHORTER.get(name, [p.default for p in doc.params])
          for name, doc in sorted(TABLE.items()) if name not in ALIASES}

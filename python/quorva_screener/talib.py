"""TA-Lib-style functions over the library's indicators: the way over from the most common
library in the field.

>>> import numpy as np
>>> from quorva_screener import talib
>>> close = np.linspace(100.0, 120.0, 60)
>>> upper, middle, lower = talib.BBANDS(close, timeperiod=20)
>>> bool(np.isclose(middle[-1], close[-20:].mean()))
True

Each function takes TA-Lib's inputs, parameter names and defaults and returns its outputs in
TA-Lib's order (a tuple when there are several): float64 arrays with NaN before the first
value, or int32 arrays with 0 there for the candlestick patterns (+100 bullish, -100 bearish,
as TA-Lib scales them) and HT_TRENDMODE. A pandas or polars Series in gives Series out on the
same index. Where our definition differs from TA-Lib's (seeding, thresholds), the function's
docstring says how; ``FUNCTIONS`` maps every function name to the indicator that computes it.
"""

from __future__ import annotations

import inspect
from typing import Any, Callable, Dict, List, NamedTuple, Optional, Sequence, Tuple

import numpy as np

from . import indicators as _ind
from ._docs import TABLE as _DOCS

__all__ = ["FUNCTIONS", "get_functions"]


class _Bridge(NamedTuple):
    name: str                                 # TA-Lib's function name
    ours: str                                 # the catalogue type computing it
    inputs: Tuple[str, ...]                   # TA-Lib's input names, in order
    params: Tuple[Tuple[str, float], ...]     # TA-Lib's parameters and defaults, in order
    to_ours: Callable[..., List[float]]       # TA-Lib parameters -> our parameters
    outputs: Tuple[str, ...]                  # our output keys, in TA-Lib's order
    sign: int = 0                             # patterns: keep only +1 (1) or -1 (-1) matches
    extra: str = ""                           # where the bridge itself departs


# TA-Lib input name -> our column.
_COLUMN = {"real": "close", "real0": "close", "real1": "reference", "open": "open",
           "high": "high", "low": "low", "close": "close", "volume": "volume"}

_C = ("real",)
_HL = ("high", "low")
_HLC = ("high", "low", "close")
_HLCV = ("high", "low", "close", "volume")
_OHLC = ("open", "high", "low", "close")
_V = ("value",)


def _same(**values: float) -> List[float]:
    return list(values.values())  # TA-Lib's parameters are ours, in the same order


def _period(timeperiod: float) -> List[float]:
    return [timeperiod]


def _ema_type(*values: float, matype: float) -> List[float]:
    if int(matype) != 1:
        raise ValueError(f"matype={int(matype)} is not offered: this function computes with "
                         "exponential averages (matype=1) only")
    return list(values)


def _rows() -> List[_Bridge]:
    b = _Bridge
    tp14 = (("timeperiod", 14),)
    rows = [
        b("AC", "AcceleratorOscillator", _HL,
          (("fastperiod", 5), ("slowperiod", 34), ("signalperiod", 5)), _same, _V),
        b("ACCBANDS", "AccelerationBands", _HLC, (("timeperiod", 20),),
          lambda timeperiod: [timeperiod, 4.0], ("upper", "middle", "lower")),
        b("AD", "Adl", _HLCV, (), _same, _V),
        b("ADOSC", "ChaikinOscillator", _HLCV, (("fastperiod", 3), ("slowperiod", 10)), _same, _V),
        b("ADX", "Adx", _HLC, tp14, _period, _V),
        b("ADXR", "Adxr", _HLC, tp14, _period, _V),
        b("AO", "AwesomeOscillator", _HL, (("fastperiod", 5), ("slowperiod", 34)), _same, _V),
        b("APO", "Apo", _C, (("fastperiod", 12), ("slowperiod", 26), ("matype", 1)),
          lambda fastperiod, slowperiod, matype: _ema_type(fastperiod, slowperiod, matype=matype),
          _V),
        b("AROON", "Aroon", _HL, tp14, _period, ("down", "up")),
        b("AROONOSC", "AroonOscillator", _HL, tp14, _period, _V),
        b("ATR", "Atr", _HLC, tp14, _period, _V),
        b("AVGPRICE", "AvgPrice", _OHLC, (), _same, _V),
        b("BOP", "BalanceOfPower", _OHLC, (), _same, _V),
        b("CCI", "Cci", _HLC, tp14, _period, _V),
        b("CMF", "ChaikinMoneyFlow", _HLCV, (("timeperiod", 20),), _period, _V),
        b("CMOU", "Cmo", _C, tp14, _period, _V),
        b("COPPOCK", "Coppock", _C, (("wmaperiod", 10), ("roc1period", 11), ("roc2period", 14)),
          lambda wmaperiod, roc1period, roc2period: [roc1period, roc2period, wmaperiod], _V),
        b("CORREL", "PearsonCorrelation", ("real0", "real1"), (("timeperiod", 30),), _period, _V),
        b("CVI", "ChaikinVolatility", _HL, (("timeperiod", 10), ("rocperiod", 10)), _same, _V),
        b("DEMA", "Dema", _C, (("timeperiod", 30),), _period, _V),
        b("DPO", "Dpo", _C, (("timeperiod", 20),), _period, _V),
        b("DX", "Dx", _HLC, tp14, _period, _V),
        b("EFI", "ForceIndex", ("close", "volume"), (("timeperiod", 13),), _period, _V),
        b("EMA", "Ema", _C, (("timeperiod", 30),), _period, _V),
        b("HT_DCPERIOD", "HilbertDominantCycle", _C, (), _same, _V),
        b("HT_DCPHASE", "HtDcPhase", _C, (), _same, _V),
        b("HT_PHASOR", "HtPhasor", _C, (), _same, ("inphase", "quadrature")),
        b("HT_TRENDMODE", "HtTrendMode", _C, (), _same, _V),
        b("IMI", "IntradayMomentumIndex", ("open", "close"), tp14, _period, _V),
        b("KAMA", "Kama", _C, (("timeperiod", 30),), lambda timeperiod: [timeperiod, 2, 30], _V),
        b("LINEARREG", "LinearRegression", _C, tp14, _period, _V),
        b("LINEARREG_ANGLE", "LinRegAngle", _C, tp14, _period, _V),
        b("LINEARREG_INTERCEPT", "LinRegIntercept", _C, tp14, _period, _V),
        b("LINEARREG_SLOPE", "LinRegSlope", _C, tp14, _period, _V),
        b("MACD", "MacdIndicator", _C,
          (("fastperiod", 12), ("slowperiod", 26), ("signalperiod", 9)), _same,
          ("macd", "signal", "histogram")),
        b("MACDFIX", "MacdFix", _C, (("signalperiod", 9),), _same,
          ("macd", "signal", "histogram")),
        b("MAMA", "Mama", _C, (("fastlimit", 0.5), ("slowlimit", 0.05)), _same, ("mama", "fama")),
        b("MASSI", "MassIndex", _HL, (("fastperiod", 9), ("slowperiod", 25)), _same, _V),
        b("MEDPRICE", "MedianPrice", _HL, (), _same, _V),
        b("MFI", "Mfi", _HLCV, tp14, _period, _V),
        b("MIDPOINT", "MidPoint", _C, tp14, _period, _V),
        b("MIDPRICE", "MidPrice", _HL, tp14, _period, _V),
        b("MINUS_DI", "MinusDi", _HLC, tp14, _period, _V),
        b("MINUS_DM", "MinusDm", _HL, tp14, _period, _V),
        b("MOM", "Mom", _C, (("timeperiod", 10),), _period, _V),
        b("NATR", "Natr", _HLC, tp14, _period, _V),
        b("OBV", "Obv", ("real", "volume"), (), _same, _V),
        b("PERCENTILE", "RollingQuantile", _C, (("timeperiod", 30), ("percentile", 50.0)),
          lambda timeperiod, percentile: [timeperiod, percentile / 100.0], _V),
        b("PERCENTRANK", "RollingPercentileRank", _C, (("timeperiod", 100),), _period, _V),
        b("PLUS_DI", "PlusDi", _HLC, tp14, _period, _V),
        b("PLUS_DM", "PlusDm", _HL, tp14, _period, _V),
        b("PPO", "Ppo", _C, (("fastperiod", 12), ("slowperiod", 26), ("matype", 1)),
          lambda fastperiod, slowperiod, matype: _ema_type(fastperiod, slowperiod, matype=matype),
          _V),
        b("QSTICK", "Qstick", ("open", "close"), (("timeperiod", 10),), _period, _V),
        b("ROC", "Roc", _C, (("timeperiod", 10),), _period, _V),
        b("ROCP", "Rocp", _C, (("timeperiod", 10),), _period, _V),
        b("ROCR", "Rocr", _C, (("timeperiod", 10),), _period, _V),
        b("ROCR100", "Rocr100", _C, (("timeperiod", 10),), _period, _V),
        b("RSI", "Rsi", _C, tp14, _period, _V),
        b("SAR", "Psar", _HL, (("acceleration", 0.02), ("maximum", 0.2)),
          lambda acceleration, maximum: [acceleration, acceleration, maximum], _V),
        b("SAREXT", "SarExt", _HL,
          (("startvalue", 0.0), ("offsetonreverse", 0.0), ("accelerationinitlong", 0.02),
           ("accelerationlong", 0.02), ("accelerationmaxlong", 0.2),
           ("accelerationinitshort", 0.02), ("accelerationshort", 0.02),
           ("accelerationmaxshort", 0.2)), _same, _V),
        b("SMA", "Sma", _C, (("timeperiod", 30),), _period, _V),
        b("STOCHF", "Stochastic", _HLC,
          (("fastk_period", 5), ("fastd_period", 3), ("fastd_matype", 0)),
          lambda fastk_period, fastd_period, fastd_matype: _sma_type(
              fastk_period, fastd_period, matype=fastd_matype), ("k", "d")),
        b("T3", "T3", _C, (("timeperiod", 5), ("vfactor", 0.7)), _same, _V),
        b("TEMA", "Tema", _C, (("timeperiod", 30),), _period, _V),
        b("TRANGE", "TrueRange", _HLC, (), _same, _V),
        b("TRIMA", "Trima", _C, (("timeperiod", 30),), _period, _V),
        b("TRIX", "Trix", _C, (("timeperiod", 30),), _period, _V),
        b("TSF", "Tsf", _C, tp14, _period, _V),
        b("TSI", "Tsi", _C, (("firstperiod", 25), ("secondperiod", 13)), _same, _V),
        b("TYPPRICE", "TypicalPrice", _HLC, (), _same, _V),
        b("ULTOSC", "UltimateOscillator", _HLC,
          (("timeperiod1", 7), ("timeperiod2", 14), ("timeperiod3", 28)), _same, _V),
        b("VAR", "Variance", _C, (("timeperiod", 5), ("nbdev", 1.0)),
          lambda timeperiod, nbdev: [timeperiod], _V,
          extra="nbdev is accepted and, as in TA-Lib, does not scale the variance."),
        b("VHF", "VerticalHorizontalFilter", _C, (("timeperiod", 28),), _period, _V),
        b("VWMA", "Vwma", ("real", "volume"), (("timeperiod", 30),), _period, _V),
        b("WCLPRICE", "WeightedClose", _HLC, (), _same, _V),
        b("WILLR", "WilliamsR", _HLC, tp14, _period, _V),
        b("WMA", "Wma", _C, (("timeperiod", 30),), _period, _V),
    ]
    # Candlestick patterns: our +1/-1 scaled to TA-Lib's +100/-100. Where one of our types
    # covers two TA-Lib functions, each function keeps its own sign.
    split = {"CDLMORNINGSTAR": 1, "CDLEVENINGSTAR": -1, "CDLPIERCING": 1,
             "CDLDARKCLOUDCOVER": -1, "CDL3WHITESOLDIERS": 1, "CDL3BLACKCROWS": -1}
    penetration = {"CDLABANDONEDBABY": 0.3, "CDLDARKCLOUDCOVER": 0.5, "CDLEVENINGDOJISTAR": 0.3,
                   "CDLEVENINGSTAR": 0.3, "CDLMATHOLD": 0.5, "CDLMORNINGDOJISTAR": 0.3,
                   "CDLMORNINGSTAR": 0.3}
    combined = {"CDLRISEFALL3METHODS", "CDLXSIDEGAP3METHODS"}  # two of our types each
    for doc in _DOCS.values():
        for fn in doc.talib:
            if not fn.startswith("CDL") or fn in combined:
                continue
            if fn in penetration:
                params: Tuple[Tuple[str, float], ...] = (("penetration", penetration[fn]),)
                to_ours = _fixed_penetration(fn, penetration[fn])
            else:
                params, to_ours = (), _same
            rows.append(b(fn, doc.name, _OHLC, params, to_ours, _V, sign=split.get(fn, 0)))
    rows.append(b("CDLRISEFALL3METHODS", "RisingThreeMethods+FallingThreeMethods", _OHLC, (),
                  _same, _V))
    rows.append(b("CDLXSIDEGAP3METHODS", "UpsideGapThreeMethods+DownsideGapThreeMethods", _OHLC,
                  (), _same, _V))
    return sorted(rows)


def _sma_type(*values: float, matype: float) -> List[float]:
    if int(matype) != 0:
        raise ValueError(f"fastd_matype={int(matype)} is not offered: %D is a simple average "
                         "(matype=0) only")
    return list(values)


def _fixed_penetration(fn: str, default: float) -> Callable[..., List[float]]:
    def to_ours(penetration: float) -> List[float]:
        if penetration != default:
            raise ValueError(f"{fn}: penetration={penetration!r} is not offered: the pattern "
                             f"uses the fixed penetration {default!r}")
        return []
    return to_ours


_INTEGER = {"HT_TRENDMODE"}


def _columns(bridge: _Bridge, values: Sequence[Any]) -> Dict[str, np.ndarray]:
    out = {}
    for name, v in zip(bridge.inputs, values):
        out[_COLUMN[name]] = np.ascontiguousarray(np.asarray(v, dtype=np.float64))
    if _ind._entry(bridge.ours.split("+")[0]).kind != "bar":
        return out
    # A bar indicator checks whole candles but reads only the fields TA-Lib passes: the others
    # are filled so that every bar is a valid candle without changing what is read.
    n = len(next(iter(out.values())))
    if "close" not in out:
        if "high" in out and "low" in out:
            out["close"] = 0.5 * out["high"] + 0.5 * out["low"]
        else:
            out["close"] = out.get("open", np.ones(n))
    out.setdefault("open", out["close"])
    if "high" not in out:
        out["high"] = np.fmax(out["open"], out["close"])
    if "low" not in out:
        out["low"] = np.fmin(out["open"], out["close"])
    return out


def _like(value: Any, array: np.ndarray, name: str) -> Any:
    module = type(value).__module__.split(".")[0]
    if module == "pandas":
        import pandas as pd

        return pd.Series(array, index=value.index, name=name)
    if module == "polars":
        import polars as pl

        return pl.Series(name, array)
    return array


def _run(bridge: _Bridge, inputs: Sequence[Any], params: Dict[str, float]) -> Any:
    columns = _columns(bridge, inputs)
    ours = bridge.to_ours(**params)
    if "+" in bridge.ours:  # one TA-Lib function over two of our pattern types
        first, second = bridge.ours.split("+")
        value = np.fmax(_ind.compute(first, ours, **columns)["value"], 0.0) + np.fmin(
            _ind.compute(second, ours, **columns)["value"], 0.0)
        result = {"value": value}
    else:
        result = _ind.compute(bridge.ours, ours, **columns)
    lines = []
    for key in bridge.outputs:
        line = result[key]
        if bridge.name.startswith("CDL") or bridge.name in _INTEGER:
            line = np.nan_to_num(line, nan=0.0)
            if bridge.sign:
                line = np.maximum(line, 0.0) if bridge.sign > 0 else np.minimum(line, 0.0)
            line = (line * (100 if bridge.name.startswith("CDL") else 1)).astype(np.int32)
        lines.append(_like(inputs[0], line, bridge.name.lower()))
    return lines[0] if len(lines) == 1 else tuple(lines)


def _doc(bridge: _Bridge, signature: str) -> str:
    parts = []
    names = bridge.ours.split("+")
    docs = [_DOCS[n] for n in names]
    parts.append(f"TA-Lib's {bridge.name}, computed by "
                 + " and ".join(f"``{n}``" for n in names) + ". " + docs[0].summary)
    outs = ", ".join(bridge.outputs) if len(bridge.outputs) > 1 else ""
    if outs:
        parts.append(f"Returns ({outs}), in TA-Lib's order.")
    notes = [d.note for d in docs if d.note]
    if bridge.extra:
        notes.append(bridge.extra)
    if notes:
        parts += ["", "Where ours differs: " + " ".join(notes)]
    return "\n".join(parts)


def _make(bridge: _Bridge) -> Callable[..., Any]:
    sig = inspect.Signature(
        [inspect.Parameter(n, inspect.Parameter.POSITIONAL_OR_KEYWORD) for n in bridge.inputs]
        + [inspect.Parameter(n, inspect.Parameter.POSITIONAL_OR_KEYWORD, default=d)
           for n, d in bridge.params])

    def function(*args: Any, **kwargs: Any) -> Any:
        bound = sig.bind(*args, **kwargs)
        bound.apply_defaults()
        values = bound.arguments
        return _run(bridge, [values[n] for n in bridge.inputs],
                    {n: values[n] for n, _ in bridge.params})

    function.__name__ = function.__qualname__ = bridge.name
    function.__module__ = __name__
    function.__signature__ = sig  # type: ignore[attr-defined]
    function.__doc__ = _doc(bridge, str(sig))
    return function


_BRIDGES = {b.name: b for b in _rows()}
FUNCTIONS: Dict[str, str] = {b.name: b.ours for b in _BRIDGES.values()}
for _b in _BRIDGES.values():
    globals()[_b.name] = _make(_b)
    __all__.append(_b.name)


def MA(real: Any, timeperiod: int = 30, matype: int = 0) -> Any:
    """MA(real, timeperiod=30, matype=0)

    TA-Lib's MA: the moving average chosen by ``matype`` (0 SMA, 1 EMA, 2 WMA, 3 DEMA, 4 TEMA,
    5 TRIMA, 6 KAMA, 7 MAMA, 8 T3), each as that function here computes it. For MAMA,
    ``timeperiod`` is ignored as in TA-Lib.
    """
    chosen = {0: "SMA", 1: "EMA", 2: "WMA", 3: "DEMA", 4: "TEMA", 5: "TRIMA", 6: "KAMA",
              7: "MAMA", 8: "T3"}.get(int(matype))
    if chosen is None:
        raise ValueError(f"matype={matype!r} is not a TA-Lib moving average type (0 to 8)")
    if chosen == "MAMA":
        return globals()["MAMA"](real)[0]
    return globals()[chosen](real, timeperiod)


def BBANDS(real: Any, timeperiod: int = 20, nbdevup: float = 2.0, nbdevdn: float = 2.0,
           matype: int = 0) -> Tuple[Any, Any, Any]:
    """BBANDS(real, timeperiod=20, nbdevup=2.0, nbdevdn=2.0, matype=0)

    TA-Lib's BBANDS, computed by ``BollingerBands``: the simple average of the last timeperiod
    values, plus nbdevup and minus nbdevdn population standard deviations. Returns
    (upperband, middleband, lowerband). Only matype=0 (a simple average) is offered.
    """
    if int(matype) != 0:
        raise ValueError(f"matype={matype!r} is not offered: the middle band is a simple "
                         "average (matype=0) only")
    out = _ind.compute("BollingerBands", [timeperiod, 1.0], close=np.asarray(real, np.float64))
    middle, sd = out["middle"], out["stddev"]
    lines = (middle + nbdevup * sd, middle, middle - nbdevdn * sd)
    return tuple(_like(real, line, "bbands") for line in lines)  # type: ignore[return-value]


def STDDEV(real: Any, timeperiod: int = 5, nbdev: float = 1.0) -> Any:
    """STDDEV(real, timeperiod=5, nbdev=1.0)

    TA-Lib's STDDEV, computed by ``StdDev``: nbdev population standard deviations of the last
    timeperiod values."""
    out = _ind.compute("StdDev", [timeperiod], close=np.asarray(real, np.float64))["value"]
    return _like(real, out * nbdev, "stddev")


def STOCHRSI(real: Any, timeperiod: int = 14, fastk_period: int = 5, fastd_period: int = 3,
             fastd_matype: int = 0) -> Tuple[Any, Any]:
    """STOCHRSI(real, timeperiod=14, fastk_period=5, fastd_period=3, fastd_matype=0)

    TA-Lib's STOCHRSI, computed by ``StochRsi`` (the stochastic of a timeperiod RSI over
    fastk_period bars), with fastd the simple average of fastd_period fastk values. Returns
    (fastk, fastd)."""
    _sma_type(matype=fastd_matype)
    fastk = _ind.compute("StochRsi", [timeperiod, fastk_period],
                         close=np.asarray(real, np.float64))["value"]
    fastd = _ind.compute("Sma", [fastd_period], close=fastk)["value"]
    return _like(real, fastk, "stochrsi"), _like(real, fastd, "stochrsi")


for _f, _ours in (("MA", "Sma"), ("BBANDS", "BollingerBands"), ("STDDEV", "StdDev"),
                  ("STOCHRSI", "StochRsi")):
    FUNCTIONS[_f] = _ours
    __all__.append(_f)
    if _DOCS[_ours].note and _f != "MA":
        globals()[_f].__doc__ += "\n    Where ours differs: " + _DOCS[_ours].note


def PVO(volume: Any, fastperiod: int = 12, slowperiod: int = 26, matype: int = 1) -> Any:
    """PVO(volume, fastperiod=12, slowperiod=26, matype=1)

    TA-Lib's PVO, the percentage volume oscillator: with matype=1 (exponential averages) our
    ``Ppo`` of the volume, with matype=0 (simple averages) our ``VolumeOscillator``."""
    volume_ = np.asarray(volume, np.float64)
    if int(matype) == 1:
        out = _ind.compute("Ppo", [fastperiod, slowperiod], close=volume_)["value"]
    elif int(matype) == 0:
        out = _ind.compute("VolumeOscillator", [fastperiod, slowperiod], open=volume_,
                           high=volume_, low=volume_, close=volume_, volume=volume_)["value"]
    else:
        raise ValueError(f"matype={matype!r} is not offered: 0 (simple) or 1 (exponential)")
    return _like(volume, out, "pvo")


FUNCTIONS["PVO"] = "Ppo"
__all__.append("PVO")


def get_functions() -> List[str]:
    """Every TA-Lib function offered here, sorted."""
    return sorted(FUNCTIONS)

"""The TA-Lib-style functions against TA-Lib itself, over the benchmark's kind of random bars:
TA-Lib's parameter names, defaults and output order, and its values wherever the definitions
coincide; where they differ, the difference the function's docstring states."""

import inspect

import numpy as np
import pytest

talib = pytest.importorskip("talib")
abstract = pytest.importorskip("talib.abstract")

from quorva_screener import talib as qt  # noqa: E402
from quorva_screener._docs import TABLE  # noqa: E402

N = 2000
SETTLED = 300  # recursive members converge after their start-up


def _bars(seed=5, n=N):
    rng = np.random.default_rng(seed)
    close = 100 * np.exp(np.cumsum(rng.normal(0, 0.01, n)))
    open_ = np.r_[100.0, close[:-1]]
    high = np.maximum(open_, close) * (1 + rng.uniform(0, 0.01, n))
    low = np.minimum(open_, close) * (1 - rng.uniform(0, 0.01, n))
    volume = rng.uniform(1000, 5000, n).round()
    return dict(open=open_, high=high, low=low, close=close, volume=volume)


BARS = _bars()


def _inputs(name):
    """TA-Lib's inputs for `name`, in its order (CORREL pairs the close with the high)."""
    out = []
    for key, value in abstract.Function(name).info["input_names"].items():
        if isinstance(value, list):
            out += [BARS[v] for v in value]
        else:
            out.append(BARS["close"] if key in ("price", "price0") else BARS["high"])
    return out


def _lines(result):
    return [np.asarray(x, dtype=float) for x in (result if isinstance(result, tuple) else (result,))]


# Functions whose values differ from TA-Lib's by definition; the docstring says how.
DIFFERS = {
    "HT_DCPERIOD", "HT_DCPHASE", "HT_PHASOR", "HT_TRENDMODE", "MAMA",  # Hilbert taps on raw closes
    "MACDFIX",  # exact factors, not TA-Lib's rounded 0.15 and 0.075
    "OBV",  # starts at 0
    "PERCENTILE", "PERCENTRANK",  # interpolation, ranking
    "SAR", "SAREXT",  # the cap by the previous bar only
}
# Functions that start one bar apart from TA-Lib (the documented first-bar treatment).
START_DIFFERS = {"ATR", "NATR", "TRANGE", "STOCHRSI", "PLUS_DM", "MINUS_DM"}
SHARED = [f for f in qt.get_functions() if hasattr(talib, f)]  # this TA-Lib build's functions
FUNCTIONS = [f for f in SHARED if not f.startswith("CDL")]
PATTERNS = [f for f in SHARED if f.startswith("CDL")]


@pytest.mark.parametrize("name", SHARED)
def test_signature_is_talibs(name):
    info = abstract.Function(name).info
    params = inspect.signature(getattr(qt, name)).parameters
    defaults = {k: v.default for k, v in params.items() if v.default is not inspect.Parameter.empty}
    assert defaults == dict(info["parameters"])
    inputs = [k for k, v in params.items() if v.default is inspect.Parameter.empty]
    assert len(inputs) == len(_inputs(name))
    assert len(_lines(getattr(qt, name)(*_inputs(name)))) == len(info["output_names"])


@pytest.mark.parametrize("name", FUNCTIONS)
def test_values_agree_with_talib(name):
    ours = _lines(getattr(qt, name)(*_inputs(name)))
    theirs = _lines(getattr(talib, name)(*_inputs(name)))
    for mine, peer in zip(ours, theirs):
        assert mine.shape == peer.shape == (N,)
        if name in DIFFERS:
            continue
        both = ~np.isnan(mine) & ~np.isnan(peer)
        if name not in START_DIFFERS:
            assert np.array_equal(np.isnan(mine), np.isnan(peer))
        settled = both.copy()
        settled[:SETTLED] = False
        scale = np.max(np.abs(peer[both]))
        # Summation order alone: 1e-9 of the line's size; KAMA's first value starts from
        # another close and ADXR averages ADX values seeded Wilder's way, gaps that decay to
        # about 1e-7 and 1e-9 of the size by bar 300.
        tolerance = {"KAMA": 1e-6, "ADXR": 1e-8}.get(name, 1e-9)
        assert np.max(np.abs(mine[settled] - peer[settled])) <= tolerance * scale


def test_documented_differences_hold():
    close, volume = BARS["close"], BARS["volume"]
    assert np.array_equal(qt.OBV(close, volume), talib.OBV(close, volume) - volume[0])
    ours, theirs = qt.MACDFIX(close)[0], talib.MACDFIX(close)[0]
    assert np.nanmax(np.abs(ours - theirs)) < 0.1 * np.nanmax(np.abs(theirs))
    flat = np.full(40, 100.0)
    assert qt.RSI(flat)[-1] == 50.0 and talib.RSI(flat)[-1] == 0.0
    for name in ("RSI", "OBV", "SAR", "MACDFIX", "HT_DCPERIOD", "CDLDOJI"):
        assert "Where ours differs: " in getattr(qt, name).__doc__, name


@pytest.mark.parametrize("name", PATTERNS)
def test_patterns_use_talibs_scale_and_mostly_agree(name):
    ours = getattr(qt, name)(*_inputs(name))
    theirs = getattr(talib, name)(*_inputs(name))
    assert ours.dtype == np.int32 and set(np.unique(ours)) <= {-100, 0, 100}
    # Fixed thresholds against TA-Lib's rolling averages: most bars read the same.
    assert np.mean(ours == theirs) > 0.75


def test_one_type_split_into_two_functions_keeps_each_sign():
    args = _inputs("CDLMORNINGSTAR")
    assert set(np.unique(qt.CDLMORNINGSTAR(*args))) <= {0, 100}
    assert set(np.unique(qt.CDLEVENINGSTAR(*args))) <= {-100, 0}
    both = qt.CDLMORNINGSTAR(*args) + qt.CDLEVENINGSTAR(*args)
    from quorva_screener import indicators

    ours = indicators.compute("MorningEveningStar", **BARS)["value"]
    assert np.array_equal(both, np.nan_to_num(ours) * 100)


def test_bbands_bands_follow_their_own_deviations():
    upper, middle, lower = qt.BBANDS(BARS["close"], 10, 2.5, 1.0)
    peer = talib.BBANDS(BARS["close"], 10, 2.5, 1.0)
    for mine, theirs in zip((upper, middle, lower), peer):
        assert np.allclose(mine, theirs, rtol=1e-12, equal_nan=True)


def test_ma_dispatches_on_matype():
    close = BARS["close"]
    for matype in range(9):
        ours, theirs = qt.MA(close, 20, matype), talib.MA(close, 20, matype)
        assert np.array_equal(np.isnan(ours), np.isnan(theirs)), matype


def test_pandas_series_in_series_out():
    pd = pytest.importorskip("pandas")
    index = pd.date_range("2024-01-01", periods=N, freq="D")
    close = pd.Series(BARS["close"], index=index)
    macd, signal, hist = qt.MACD(close)
    assert isinstance(signal, pd.Series) and signal.index.equals(index)
    assert np.array_equal(hist.to_numpy(), qt.MACD(BARS["close"])[2], equal_nan=True)


@pytest.mark.parametrize("call, error, message", [
    (lambda: qt.BBANDS(BARS["close"], matype=1), ValueError,
     "matype=1 is not offered: the middle band is a simple average (matype=0) only"),
    (lambda: qt.APO(BARS["close"], matype=0), ValueError,
     "matype=0 is not offered: this function computes with exponential averages (matype=1) only"),
    (lambda: qt.CDLMORNINGSTAR(*_inputs("CDLMORNINGSTAR"), penetration=0.5), ValueError,
     "CDLMORNINGSTAR: penetration=0.5 is not offered: the pattern uses the fixed penetration 0.3"),
    (lambda: qt.RSI(BARS["close"], period=14), TypeError, "got an unexpected keyword argument 'period'"),
    (lambda: qt.RSI(BARS["close"], timeperiod=0), ValueError,
     "invalid parameters for indicator Rsi: parameter #0 must be a positive integer, got 0"),
])
def test_refusals(call, error, message):
    with pytest.raises(error) as err:
        call()
    assert message in str(err.value)


def test_every_shared_function_is_offered():
    named = {t for doc in TABLE.values() for t in doc.talib}
    # RVI (TA-Lib's takes a second period for the deviation) and SMI (TA-Lib's adds a signal
    # line) have parameters ours lacks.
    assert named - set(qt.get_functions()) == {"RVI", "SMI"}

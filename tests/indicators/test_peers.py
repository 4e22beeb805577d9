"""Agreement with the peer libraries, TA-Lib and talipp, wherever the definitions coincide.

One table holds every comparison of a whole line against TA-Lib over one set of 3,000 random
bars; its tolerance is stated per row, with the reason where it is not bit for bit. Where a
definition differs, the difference is named and only what it leaves equal is compared.
"""

import math

import numpy as np
import pytest

from _reference import bars, market
from _smoothing_reference import bits_equal, random_walk
from quorva_screener import indicators as ind

talib = pytest.importorskip("talib")

_rng = np.random.default_rng(5)
N = 3000
CLOSE = 100.0 * np.exp(np.cumsum(_rng.normal(0.0, 0.01, N)))
OPEN = np.concatenate(([100.0], CLOSE[:-1]))
HIGH = np.maximum(OPEN, CLOSE) * (1.0 + _rng.uniform(0.0, 0.01, N))
LOW = np.minimum(OPEN, CLOSE) * (1.0 - _rng.uniform(0.0, 0.01, N))
VOLUME = _rng.uniform(1000.0, 5000.0, N).round()
BARS = dict(open=OPEN, high=HIGH, low=LOW, close=CLOSE, volume=VOLUME)
# A level walk for the statistics members: TA-Lib sums their windows directly, not around a
# shift, so levels far from zero show the rounding that the tolerance allows for.
WALK = 100.0 + np.cumsum(np.random.default_rng(11).normal(0.0, 1.0, N))
RW = np.array(random_walk(N, seed=3))
ON_RW = dict(close=RW)
# A second series tied to the close, for the pair members.
TIED = 1.3 * CLOSE + 20.0 + np.cumsum(_rng.normal(0.0, 0.3, N))


def ours(name, params, bars=BARS):
    return ind.compute(name, params, **bars)


def row(name, params, theirs, rtol, atol=0.0, start=0, output="value", bars=BARS):
    return pytest.param(name, params, output, theirs, rtol, atol, start, bars,
                        id=f"{name}{params}-{output}")


# (ours, params, TA-Lib's line, first bar compared). Our true range on the first bar is high - low
# where TA-Lib's needs a previous close, and our Wilder sums are seeded one bar earlier, so the
# first values differ (by up to a few tenths) and so does the first bar that yields for NATR and
# DM; the recursions are the same and forget their seed by (n - 1)/n per bar, so the late values
# agree to rounding: relative 1e-9 (absolute 1e-9 near zero).
DECAYING = [
    ("Atr", [14], lambda: talib.ATR(HIGH, LOW, CLOSE, 14), 500),
    ("Natr", [14], lambda: talib.NATR(HIGH, LOW, CLOSE, 14), 500),
    ("PlusDm", [14], lambda: talib.PLUS_DM(HIGH, LOW, 14), 500),
    ("MinusDm", [14], lambda: talib.MINUS_DM(HIGH, LOW, 14), 500),
    ("PlusDi", [14], lambda: talib.PLUS_DI(HIGH, LOW, CLOSE, 14), 500),
    ("MinusDi", [14], lambda: talib.MINUS_DI(HIGH, LOW, CLOSE, 14), 500),
    ("Dx", [14], lambda: talib.DX(HIGH, LOW, CLOSE, 14), 500),
    ("Adx", [14], lambda: talib.ADX(HIGH, LOW, CLOSE, 14), 500),
    ("Adxr", [14], lambda: talib.ADXR(HIGH, LOW, CLOSE, 14), 500),
    # TA-Lib seeds both averages with the first accumulation value, ours with the mean of the
    # first n values.
    ("ChaikinOscillator", [3, 10], lambda: talib.ADOSC(HIGH, LOW, CLOSE, VOLUME, 3, 10), 200),
]

# (ours, params, TA-Lib's line, relative and absolute tolerance, first bar compared, our output).
# Before `start` the lines are not compared; from it on the bars without a value must coincide.
# rtol = atol = 0 means bit for bit.
STRAIGHT = [
    # Price transforms: the same definitions in the same arithmetic order.
    row("Adl", [], lambda: talib.AD(HIGH, LOW, CLOSE, VOLUME), 0.0),
    row("BalanceOfPower", [], lambda: talib.BOP(OPEN, HIGH, LOW, CLOSE), 0.0),
    row("TypicalPrice", [], lambda: talib.TYPPRICE(HIGH, LOW, CLOSE), 0.0),
    row("MedianPrice", [], lambda: talib.MEDPRICE(HIGH, LOW), 0.0),
    row("WeightedClose", [], lambda: talib.WCLPRICE(HIGH, LOW, CLOSE), 0.0),
    # TA-Lib sums high + low + close + open, we open + high + low + close: rounding only.
    row("AvgPrice", [], lambda: talib.AVGPRICE(OPEN, HIGH, LOW, CLOSE), 1e-15),
    # TA-Lib's true range has no value on the first bar (ours: high - low).
    row("TrueRange", [], lambda: talib.TRANGE(HIGH, LOW, CLOSE), 0.0, start=1),
    # TA-Lib's OBV starts from the first bar's volume instead of 0.
    row("Obv", [], lambda: talib.OBV(CLOSE, VOLUME) - VOLUME[0], 0.0, atol=1e-6),
    # Moving averages: TA-Lib updates its EMAs as k (x - prev) + prev instead of one fma and
    # re-sums nothing, so the last bits differ. (TA-Lib's KAMA starts from another seed.)
    row("Wma", [10], lambda: talib.WMA(CLOSE, 10), 1e-10),
    row("Trima", [10], lambda: talib.TRIMA(CLOSE, 10), 1e-10),
    row("Trima", [9], lambda: talib.TRIMA(CLOSE, 9), 1e-10),
    row("Dema", [10], lambda: talib.DEMA(CLOSE, 10), 1e-10),
    row("Tema", [10], lambda: talib.TEMA(CLOSE, 10), 1e-10),
    row("T3", [5, 0.7], lambda: talib.T3(CLOSE, 5, 0.7), 1e-10),
    row("MidPoint", [10], lambda: talib.MIDPOINT(CLOSE, 10), 1e-10),
    # Momentum, over an arithmetic walk, for the same reason: relative 1e-9, absolute 1e-9 near
    # zero. Not compared: TA-Lib's CMO smooths gains and losses Wilder-style instead of summing a window.
    row("Rsi", [14], lambda: talib.RSI(RW, 14), 1e-9, 1e-9, bars=ON_RW),
    row("Mom", [10], lambda: talib.MOM(RW, 10), 1e-9, 1e-9, bars=ON_RW),
    row("Roc", [10], lambda: talib.ROC(RW, 10), 1e-9, 1e-9, bars=ON_RW),
    row("Rocp", [10], lambda: talib.ROCP(RW, 10), 1e-9, 1e-9, bars=ON_RW),
    row("Rocr", [10], lambda: talib.ROCR(RW, 10), 1e-9, 1e-9, bars=ON_RW),
    row("Rocr100", [10], lambda: talib.ROCR100(RW, 10), 1e-9, 1e-9, bars=ON_RW),
    row("Apo", [12, 26], lambda: talib.APO(RW, 12, 26, 1), 1e-9, 1e-9, bars=ON_RW),
    row("Ppo", [12, 26], lambda: talib.PPO(RW, 12, 26, 1), 1e-9, 1e-9, bars=ON_RW),
    row("Trix", [5], lambda: talib.TRIX(RW, 5), 1e-9, 1e-9, bars=ON_RW),
    # Bar oscillators. TA-Lib's directional members seed Wilder's sums with period - 1 values;
    # they are compared once the start-up has decayed, below.
    row("Cci", [14], lambda: talib.CCI(HIGH, LOW, CLOSE, 14), 1e-9, 1e-9),
    row("WilliamsR", [14], lambda: talib.WILLR(HIGH, LOW, CLOSE, 14), 1e-9, 1e-9),
    row("UltimateOscillator", [7, 14, 28], lambda: talib.ULTOSC(HIGH, LOW, CLOSE, 7, 14, 28),
        1e-9, 1e-9),
    row("MidPrice", [14], lambda: talib.MIDPRICE(HIGH, LOW, 14), 1e-9, 1e-9),
    row("AroonOscillator", [14], lambda: talib.AROONOSC(HIGH, LOW, 14), 1e-9, 1e-9),
    # Same window of period + 1 bars; TA-Lib returns the lines in the order (down, up).
    row("Aroon", [14], lambda: talib.AROON(HIGH, LOW, 14)[1], 1e-12, 1e-12, output="up"),
    row("Aroon", [14], lambda: talib.AROON(HIGH, LOW, 14)[0], 1e-12, 1e-12, output="down"),
    row("Aroon", [14], lambda: talib.AROON(HIGH, LOW, 14)[1], 1e-12, 1e-12),
    # Money flow (every bar here has volume; TA-Lib's convention for a zero flow differs).
    row("Mfi", [14], lambda: talib.MFI(HIGH, LOW, CLOSE, VOLUME, 14), 1e-9, 1e-9),
    # Bands: running sums against TA-Lib's direct sums.
    row("BollingerBands", [20, 2], lambda: talib.BBANDS(CLOSE, 20, 2.0, 2.0, 0)[0], 1e-10,
        output="upper"),
    row("BollingerBands", [20, 2], lambda: talib.BBANDS(CLOSE, 20, 2.0, 2.0, 0)[1], 1e-10,
        output="middle"),
    row("BollingerBands", [20, 2], lambda: talib.BBANDS(CLOSE, 20, 2.0, 2.0, 0)[2], 1e-10,
        output="lower"),
    # Statistics: TA-Lib sums the window directly instead of around a shift; equal to rounding
    # (absolute for the angle, whose values cross 0).
    *(row(name, [14], lambda f=theirs: getattr(talib, f)(WALK, 14), 1e-9, 1e-9,
          bars=dict(close=WALK))
      for name, theirs in [("LinearRegression", "LINEARREG"), ("LinRegSlope", "LINEARREG_SLOPE"),
                           ("LinRegIntercept", "LINEARREG_INTERCEPT"),
                           ("LinRegAngle", "LINEARREG_ANGLE"), ("Tsf", "TSF"),
                           ("StdDev", "STDDEV"), ("Variance", "VAR")]),
    # The same population correlation of levels. TA-Lib's BETA regresses simple returns of the
    # price ratio, which is not our PairwiseBeta (log returns), so it is left out.
    row("PearsonCorrelation", [20], lambda: talib.CORREL(TIED, CLOSE, 20), 1e-9, start=19,
        bars=dict(close=TIED, reference=CLOSE)),
    *(row(name, params, theirs, 1e-9, 1e-9, start) for name, params, theirs, start in DECAYING),
    row("Adx", [14], lambda: talib.PLUS_DI(HIGH, LOW, CLOSE, 14), 1e-9, 1e-9, 500, "plus_di"),
    row("Adx", [14], lambda: talib.MINUS_DI(HIGH, LOW, CLOSE, 14), 1e-9, 1e-9, 500, "minus_di"),
    row("Adx", [14], lambda: talib.ADX(HIGH, LOW, CLOSE, 14), 1e-9, 1e-9, 500, "adx"),
    # TA-Lib seeds its fast EMA at the bar where the slow one is seeded, not with the first fast
    # closes; the difference decays geometrically. (TA-Lib's MACDFIX uses the rounded constants
    # 0.15 and 0.075 instead of 2/13 and 2/27: another line from MacdFix, not compared.)
    *(row("MacdIndicator", [12, 26, 9], lambda k=k: talib.MACD(CLOSE, 12, 26, 9)[k], 1e-9, 1e-9,
          250, out) for k, out in enumerate(["macd", "signal", "histogram"])),
]


@pytest.mark.parametrize("name, params, output, theirs, rtol, atol, start, bars", STRAIGHT)
def test_agrees_with_talib(name, params, output, theirs, rtol, atol, start, bars):
    got, want = ours(name, params, bars)[output][start:], np.asarray(theirs())[start:]
    if rtol == atol == 0.0:
        assert bits_equal(got.tolist(), want.tolist())
        return
    assert np.array_equal(np.isnan(got), np.isnan(want))
    np.testing.assert_allclose(got, want, rtol=rtol, atol=atol)


@pytest.mark.parametrize("name, params, theirs, start", DECAYING, ids=[r[0] for r in DECAYING])
def test_the_early_gap_is_the_start_up(name, params, theirs, start):
    # Early on the gap is visible; it is the start-up, not a different recursion (the late
    # values agree in the table above).
    got, want = ours(name, params)["value"], theirs()
    assert np.nanmax(np.abs(got[:60] - want[:60])) > 1e-6


def test_atr_gap_shrinks_by_thirteen_fourteenths_per_bar():
    # TA-Lib seeds its ATR with the true ranges of bars 1..n (it skips the first bar, which has
    # no previous close); ours seeds with bars 0..n-1 (high - low on the first bar).
    n = 120
    gap = np.abs(ours("Atr", [14])["value"][14:n] - talib.ATR(HIGH, LOW, CLOSE, 14)[14:n])
    assert gap[-1] < gap[0] * (13 / 14) ** (n - 20)


# --- stop and reverse ---------------------------------------------------------------------------
# TA-Lib picks its first direction from the first two bars' directional movement; ours starts
# long. Two rules also differ: TA-Lib keeps the level beyond the extremes of the two previous bars
# (ours: the previous bar), and on a reversal it moves the new level (the old extreme) outside the
# range of the current and previous bar. On a smooth cycle neither rule binds, so after the first
# reversal both lines are the same.


def cycle_bars(period, n=400):
    c = 100.0 + 10.0 * np.sin(2.0 * np.pi * np.arange(n) / period) + 0.01 * np.arange(n)
    return dict(open=c, high=c + 0.5, low=c - 0.5, close=c)


def first_reversal(level, bars):
    """Index of the first bar whose level jumps to the other side of the price."""
    above = level > bars["high"]
    return int(np.flatnonzero(above[1:] != above[1])[0]) + 1


@pytest.mark.parametrize("period", [23, 37, 40])
def test_sar_matches_after_the_first_reversal_on_a_cycle(period):
    b = cycle_bars(period)
    got = ours("Psar", [0.02, 0.02, 0.2], b)["value"]
    want = talib.SAR(b["high"], b["low"], 0.02, 0.2)
    k = first_reversal(got, b)
    assert k < 30
    np.testing.assert_allclose(got[k:], want[k:], rtol=1e-12)
    # SAREXT with different long and short settings; TA-Lib writes short levels negated.
    params = [0.0, 0.0, 0.02, 0.02, 0.2, 0.03, 0.03, 0.3]
    got = ours("SarExt", params, b)["value"]
    want = np.abs(talib.SAREXT(b["high"], b["low"], *params))
    np.testing.assert_allclose(got[k:], want[k:], rtol=1e-12)


def sar_reference(high, low, start, step, maximum, talib_rules):
    """Our stop and reverse step by step; with talib_rules, TA-Lib's two extra rules added."""
    out, level, extreme, long_, factor = [np.nan], low[0], high[0], True, start
    for i in range(1, len(high)):
        s = level + factor * (extreme - level)
        back = i - 2 if talib_rules and i >= 2 else i - 1
        if long_:
            s = min(s, low[i - 1], low[back])
            if low[i] <= s:
                long_, level, extreme, factor = False, extreme, low[i], start
                if talib_rules:
                    level = max(level, high[i], high[i - 1])
            else:
                level = s
                if high[i] > extreme:
                    extreme, factor = high[i], min(factor + step, maximum)
        else:
            s = max(s, high[i - 1], high[back])
            if high[i] >= s:
                long_, level, extreme, factor = True, extreme, high[i], start
                if talib_rules:
                    level = min(level, low[i], low[i - 1])
            else:
                level = s
                if low[i] < extreme:
                    extreme, factor = low[i], min(factor + step, maximum)
        out.append(level)
    return np.array(out)


def test_sar_differs_from_talib_only_by_the_two_named_rules():
    got = ours("Psar", [0.02, 0.02, 0.2])["value"]
    assert np.array_equal(got, sar_reference(HIGH, LOW, 0.02, 0.02, 0.2, False), equal_nan=True)
    want = talib.SAR(HIGH, LOW, 0.02, 0.2)
    assert np.abs(got[100:] - want[100:]).max() > 1.0
    # TA-Lib's first direction is settled by bar 50.
    np.testing.assert_allclose(sar_reference(HIGH, LOW, 0.02, 0.02, 0.2, True)[50:], want[50:],
                               rtol=1e-12)


# --- Hilbert transform members ------------------------------------------------------------------
# TA-Lib's HT_* functions run the same homodyne discriminator, but its detrender applies the
# Hilbert taps to the smoothed price at every lag (ours: the smoothed price at lag 0 and the raw
# closes at lags 2, 4, 6), it turns the phase angle with atan(Im / Re) instead of atan2, and its
# DC phase and trendline differ in detail (TA-Lib's trendline averages raw closes); TA-Lib's
# phasor first yields at bar 33 where ours yields from the 19th close. So the values are not
# equal. On clean cycles both find the same period, phase and trend mode and the phasors track
# each other; MAMA tracks TA-Lib's closely on noisy data. HT_SINE is another quantity (the sine
# of the DC phase, ours is the sine of the phasor angle of a second detrender): not compared.

CLEAN = {c: 100.0 + 5.0 * np.sin(2 * np.pi * np.arange(600) / c) for c in (15.0, 20.0, 30.0)}


def closes(name, params, close):
    return ind.compute(name, params, close=np.asarray(close, dtype=float))


@pytest.mark.parametrize("cycle", CLEAN)
def test_cycle_members_agree_with_talib_on_a_clean_cycle(cycle):
    close = CLEAN[cycle]
    period = closes("HilbertDominantCycle", [], close)["value"][-300:]
    assert abs(period.mean() - cycle) < 0.01 * cycle
    assert abs(period.mean() - talib.HT_DCPERIOD(close)[-300:].mean()) < 0.01 * cycle
    phase = closes("HtDcPhase", [], close)["value"][-300:]
    gap = (phase - talib.HT_DCPHASE(close)[-300:] + 180.0) % 360.0 - 180.0
    assert np.abs(gap).max() < 0.1  # degrees
    np.testing.assert_array_equal(closes("HtTrendMode", [], close)["value"][-300:],
                                  talib.HT_TRENDMODE(close)[-300:])
    out = closes("HtPhasor", [], close)
    inphase, quadrature = talib.HT_PHASOR(close)
    assert np.flatnonzero(~np.isnan(out["value"]))[0] == 18
    assert np.flatnonzero(~np.isnan(inphase))[0] == 32
    for got, want in ((out["inphase"], inphase), (out["quadrature"], quadrature)):
        got, want = got[-300:], want[-300:]
        assert np.corrcoef(got, want)[0, 1] > 0.93
        assert np.abs(got).max() == pytest.approx(np.abs(want).max(), rel=0.1)


@pytest.mark.parametrize("close", [market(400, 7), market(300, 3, cycle=33.0) + 0.2 * np.arange(300)],
                         ids=["market", "cycle_drift"])
def test_mama_tracks_talib(close):
    m, f = talib.MAMA(close, 0.5, 0.05)
    got = closes("Mama", [0.5, 0.05], close)
    np.testing.assert_array_equal(np.isnan(got["value"]), np.isnan(m))  # same first value
    assert np.corrcoef(got["mama"][100:], m[100:])[0, 1] > 0.98
    assert np.corrcoef(got["fama"][100:], f[100:])[0, 1] > 0.98


def test_agreement_with_talib_on_random_closes():
    """Over 3,000 random closes the rules above leave: MAMA/FAMA within about 0.3 % (median) and
    correlated above 0.999; the dominant cycle correlated (about 0.79) but shorter on average
    (about 18 against 24 bars: the detrender difference); the trend mode the same on about 86 % of
    bars; the phasor's lines correlated (about 0.83 and 0.72)."""
    close = 100.0 * np.exp(np.cumsum(np.random.default_rng(7).normal(0.0, 0.01, 3000)))
    s = slice(100, None)

    def corr(a, b):
        return np.corrcoef(a[s], b[s])[0, 1]

    mama = closes("Mama", [0.5, 0.05], close)
    m, f = talib.MAMA(close, 0.5, 0.05)
    assert corr(mama["mama"], m) > 0.999 and corr(mama["fama"], f) > 0.999
    assert np.median(np.abs(mama["mama"][s] - m[s]) / m[s]) < 0.01
    period, theirs = closes("HilbertDominantCycle", [], close)["value"], talib.HT_DCPERIOD(close)
    assert corr(period, theirs) > 0.7 and period[s].mean() < theirs[s].mean()
    trend = closes("HtTrendMode", [], close)["value"]
    assert (trend[s] == talib.HT_TRENDMODE(close)[s]).mean() > 0.8
    phasor = closes("HtPhasor", [], close)
    inphase, quadrature = talib.HT_PHASOR(close)
    assert corr(phasor["inphase"], inphase) > 0.75 and corr(phasor["quadrature"], quadrature) > 0.65


# --- talipp -------------------------------------------------------------------------------------


def candles(bars, n):
    from talipp.ohlcv import OHLCV

    return [OHLCV(*(float(bars[k][i]) for k in ("open", "high", "low", "close", "volume")))
            for i in range(n)]


def stochastic_bars():
    # Bars with a little range and some without volume, as a screen sees them.
    b = bars(300, seed=11)
    b["volume"][::17] = 0.0
    return b


def test_stochastic_against_talib_and_talipp():
    # TA-Lib STOCHF gives the raw %K and its SMA; talipp's Stoch the same. Both differ from this
    # library only on a flat window (0 and 100 there, 50 here), which this data never has.
    stoch = pytest.importorskip("talipp.indicators").Stoch
    b = stochastic_bars()
    got = ours("Stochastic", [14, 3], b)
    k, d = talib.STOCHF(b["high"], b["low"], b["close"], 14, 3, 0)
    peer = stoch(14, 3, input_values=candles(b, len(k)))
    for i in range(len(k)):
        if math.isnan(d[i]):
            assert math.isnan(got["value"][i])
            continue
        assert got["k"][i] == pytest.approx(k[i], rel=1e-12, abs=1e-12)
        assert got["d"][i] == pytest.approx(d[i], rel=1e-12, abs=1e-12)
        assert got["k"][i] == peer[i].k
        assert got["d"][i] == pytest.approx(peer[i].d, rel=1e-12, abs=1e-12)


def test_macd_against_talipp():
    # talipp seeds each EMA with the mean of its first inputs and the signal from the first
    # MACD values, as here; only the library's fma rounding differs.
    talipp = pytest.importorskip("talipp.indicators")
    close = stochastic_bars()["close"]
    peer = talipp.MACD(12, 26, 9, input_values=close.tolist())
    got = closes("MacdIndicator", [12, 26, 9], close)
    for i, p in enumerate(peer):
        if p is None or p.signal is None:
            assert math.isnan(got["value"][i])
            continue
        assert got["macd"][i] == pytest.approx(p.macd, rel=1e-9, abs=1e-12)
        assert got["signal"][i] == pytest.approx(p.signal, rel=1e-9, abs=1e-12)
        assert got["histogram"][i] == pytest.approx(p.histogram, rel=1e-9, abs=1e-12)


# (ours, params, talipp's line, tolerance, whether only the bars where both yield are compared).
# Same definitions, another summation order. talipp's DPO takes the close floor(n / 2) + 1 steps
# back, as here; its HMA yields its first value two closes after our warm-up.
TALIPP = [
    ("Alma", [9, 0.85, 6], lambda t, c: t.ALMA(9, 0.85, 6, c), 1e-10, True),
    ("Zlema", [10], lambda t, c: t.ZLEMA(10, c), 1e-10, True),
    ("Smma", [10], lambda t, c: t.SMMA(10, c), 1e-10, True),
    ("Hma", [9], lambda t, c: t.HMA(9, c), 1e-10, True),
    ("Dpo", [20], lambda t, c: t.DPO(20, c), 1e-9, False),
    ("Coppock", [14, 11, 10], lambda t, c: t.CoppockCurve(11, 14, 10, c), 1e-9, False),
]


@pytest.mark.parametrize("name, params, make, rtol, both_only", TALIPP,
                         ids=[r[0] for r in TALIPP])
def test_agrees_with_talipp(name, params, make, rtol, both_only):
    talipp = pytest.importorskip("talipp.indicators")
    c = random_walk(300, seed=3)
    want = np.array([np.nan if v is None else float(v) for v in make(talipp, c)])
    got = closes(name, params, c)["value"]
    if both_only:
        both = ~np.isnan(got) & ~np.isnan(want)
        assert both.sum() > 250
        got, want = got[both], want[both]
    assert np.array_equal(np.isnan(got), np.isnan(want))
    np.testing.assert_allclose(got, want, rtol=rtol)


def test_super_trend_and_chande_kroll_against_talipp():
    # talipp seeds ATR the same way but rounds its recursion differently (hence 1e-12). Its
    # SuperTrend opens with a down-trend where this one opens long; from the first flip of this
    # one to short both trends coincide.
    talipp = pytest.importorskip("talipp.indicators")
    b = bars(160, seed=7, open_noise=0.3)
    b["volume"] = np.ones(160)
    n = len(b["close"])
    theirs = talipp.ChandeKrollStop(10, 1.0, 9, input_values=candles(b, n))
    mine = ours("ChandeKrollStop", [10, 1.0, 9], b)
    for i in range(18, n):
        assert [mine["stop_long"][i], mine["stop_short"][i]] == pytest.approx(
            [theirs[i].long_stop, theirs[i].short_stop], rel=1e-12)

    theirs = talipp.SuperTrend(10, 3, input_values=candles(b, n))
    mine = ours("SuperTrend", [10, 3.0], b)
    first_flip = int(np.argmax(mine["direction"] == -1.0))
    assert first_flip > 9
    for i in range(first_flip, n):
        assert mine["value"][i] == pytest.approx(theirs[i].value, rel=1e-12)
        assert mine["direction"][i] == (1.0 if theirs[i].trend.value == 1 else -1.0)

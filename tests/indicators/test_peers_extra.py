"""Agreement with TA-Lib for the members whose start-up or first direction differs from it.

The recursions are the same once the start-up has decayed (Wilder sums and averages forget their
seed by (n - 1)/n per bar, exponential averages by 1 - 2/(n + 1)), so the late values agree to
rounding: relative 1e-9 (absolute 1e-9 near zero) from the bar stated in each case on.
"""

import numpy as np
import pytest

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


def ours(name, params, bars=BARS):
    return ind.compute(name, params, **bars)


def test_aroon_lines_match():
    # Same window of period + 1 bars; TA-Lib returns the lines in the order (down, up).
    down, up = talib.AROON(HIGH, LOW, 14)
    out = ours("Aroon", [14])
    for got, want in ((out["up"], up), (out["down"], down), (out["value"], up)):
        assert np.array_equal(np.isnan(got), np.isnan(want))
        np.testing.assert_allclose(got, want, rtol=1e-12, atol=1e-12)


# (ours, params, TA-Lib, first bar compared). Our true range on the first bar is high - low where
# TA-Lib's needs a previous close, and our Wilder sums are seeded one bar earlier, so the first
# values differ (by up to a few tenths) and so does the first bar that yields for NATR and DM.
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


@pytest.mark.parametrize("name, params, peer, start", DECAYING, ids=[r[0] for r in DECAYING])
def test_agrees_once_the_start_up_has_decayed(name, params, peer, start):
    got, want = ours(name, params)["value"], peer()
    # Early on the gap is visible; it is the start-up, not a different recursion.
    assert np.nanmax(np.abs(got[:60] - want[:60])) > 1e-6
    np.testing.assert_allclose(got[start:], want[start:], rtol=1e-9, atol=1e-9)


def test_adx_outputs_agree_once_decayed():
    out = ours("Adx", [14])
    for suffix, want in (("plus_di", talib.PLUS_DI(HIGH, LOW, CLOSE, 14)),
                         ("minus_di", talib.MINUS_DI(HIGH, LOW, CLOSE, 14)),
                         ("adx", talib.ADX(HIGH, LOW, CLOSE, 14))):
        np.testing.assert_allclose(out[suffix][500:], want[500:], rtol=1e-9, atol=1e-9)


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


# --- Hilbert phasor -----------------------------------------------------------------------------
# HT_PHASOR runs the same homodyne discriminator, but TA-Lib's detrender applies the Hilbert taps
# to the smoothed price at every lag (ours: the smoothed price at lag 0 and the raw closes at lags
# 2, 4 and 6), and TA-Lib first yields at bar 33 where ours yields from the 19th close. So the
# components are not equal; on clean cycles they track each other. HT_SINE is the sine of the DC
# phase, ours the sine of the angle of a second detrender: another quantity, not compared.


@pytest.mark.parametrize("cycle", [15.0, 20.0, 30.0])
def test_phasor_tracks_talib_on_a_clean_cycle(cycle):
    close = 100.0 + 5.0 * np.sin(2.0 * np.pi * np.arange(600) / cycle)
    out = ind.compute("HtPhasor", [], close=close)
    inphase, quadrature = talib.HT_PHASOR(close)
    assert np.flatnonzero(~np.isnan(out["value"]))[0] == 18
    assert np.flatnonzero(~np.isnan(inphase))[0] == 32
    for got, want in ((out["inphase"], inphase), (out["quadrature"], quadrature)):
        got, want = got[-300:], want[-300:]
        assert np.corrcoef(got, want)[0, 1] > 0.93
        assert np.abs(got).max() == pytest.approx(np.abs(want).max(), rel=0.1)

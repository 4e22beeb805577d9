"""Bands, channels and trailing stops: constructor messages, the documented edge cases, and
every member against a short, obviously right Python reference over one random-walk fixture.

Tolerances: members whose arithmetic the reference repeats step for step (extremes, sorting,
Wilder's ATR with a correctly rounded fused multiply-add, the stop recursions) are compared bit
for bit. Members built on running sums or re-centred moments are compared at 1e-9 relative: the
library keeps running sums that the reference recomputes from scratch.
"""

import math
import statistics

import numpy as np
import pytest

from _smoothing_reference import fma
from _reference import bars, ref_atr
from quorva_screener import indicators as ind

from conftest import same


B = bars(160, seed=7, open_noise=0.3)
N = len(B["close"])
H, L, C = B["high"].tolist(), B["low"].tolist(), B["close"].tolist()


def run(name, params, data=B):
    return ind.compute(name, params, **data)


# ---- references -------------------------------------------------------------------------


def windows(xs, n):
    return [None if i + 1 < n else xs[i + 1 - n : i + 1] for i in range(len(xs))]


def mean(xs):
    return math.fsum(xs) / len(xs)


def quantile(s, p):
    pos = (len(s) - 1) * p
    i = math.floor(pos)
    return s[i] + (s[i + 1] - s[i]) * (pos - i) if i < len(s) - 1 else s[-1]


def median(s):
    n = len(s)
    return s[n // 2] if n % 2 else (s[n // 2 - 1] + s[n // 2]) / 2


def line(ys):
    n = len(ys)
    x = np.arange(n, dtype=float)
    b, a = np.polyfit(x, np.asarray(ys), 1)
    return b, a, x


def ref_bands(name, p):
    """Returns {suffix: list} with None where nothing is yielded."""
    rows = []
    for i in range(N):
        row = None
        cw = C[max(0, i + 1 - p[0]) : i + 1] if name not in ("VwapStdDevBands", "FractalChaosBands") else None
        full = cw is not None and len(cw) == p[0]
        if name == "BollingerBands" and full:
            m, sd = mean(cw), statistics.pstdev(cw)
            row = [m + p[1] * sd, m, m - p[1] * sd, sd]
        elif name == "DoubleBollinger" and full:
            m, sd = mean(cw), statistics.pstdev(cw)
            row = [m + p[2] * sd, m + p[1] * sd, m, m - p[1] * sd, m - p[2] * sd]
        elif name == "BomarBands" and full:
            m = mean(cw)
            d = sorted(abs(x - m) / abs(m) for x in cw)
            w = quantile(d, p[1])
            row = [m + abs(m) * w, m, m - abs(m) * w]
        elif name == "MaEnvelope" and full:
            s = mean(cw)
            row = [(1 + p[1]) * s, s, (1 - p[1]) * s]
        elif name == "HurstChannel" and full:
            s = mean(cw)
            half = p[1] * (max(H[i + 1 - p[0] : i + 1]) - min(L[i + 1 - p[0] : i + 1]))
            row = [s + half, s, s - half]
        elif name == "Donchian" and full:
            u, lo = max(H[i + 1 - p[0] : i + 1]), min(L[i + 1 - p[0] : i + 1])
            row = [u, (u + lo) * 0.5, lo]
        elif name in ("LinRegChannel", "StandardErrorBands") and full:
            b, a0, x = line(cw)
            mid = b * (p[0] - 1) + a0
            r = np.asarray(cw) - (b * x + a0)
            div = p[0] if name == "LinRegChannel" else p[0] - 2
            half = p[1] * math.sqrt(float(np.sum(r * r)) / div)
            row = [mid + half, mid, mid - half]
        elif name == "MedianChannel" and full:
            m = median(sorted(cw))
            mad = median(sorted(abs(x - m) for x in cw))
            row = [m + p[1] * mad, m, m - p[1] * mad]
        elif name == "QuartileBands" and full:
            s = sorted(cw)
            row = [quantile(s, 0.75), quantile(s, 0.5), quantile(s, 0.25)]
        elif name == "ProjectionBands" and full:
            hs, ls = H[i + 1 - p[0] : i + 1], L[i + 1 - p[0] : i + 1]
            bh, bl = line(hs)[0], line(ls)[0]
            u = max(hs[-1 - j] + bh * j for j in range(p[0]))
            lo = min(ls[-1 - j] + bl * j for j in range(p[0]))
            row = [u, (u + lo) / 2, lo]
        elif name == "MurreyMathLines" and full:
            hh, ll = max(H[i + 1 - p[0] : i + 1]), min(L[i + 1 - p[0] : i + 1])
            step = (hh - ll) * 0.125
            row = [ll + j * step for j in range(8, -1, -1)]
        rows.append(row)
    return rows


def check(name, params, expected, rel):
    out = run(name, params)
    entry = next(e for e in ind.catalogue() if e.name == name)
    for i, row in enumerate(expected):
        if row is None:
            assert math.isnan(out["value"][i]), (name, i)
            continue
        got = [out[s][i] for s in entry.suffixes]
        if rel == 0:
            assert got == row, (name, i)
        else:
            assert got == pytest.approx(row, rel=rel, abs=rel), (name, i)
        assert out["value"][i] == got[0]


@pytest.mark.parametrize(
    "name, params, rel",
    [
        ("BollingerBands", [20, 2.0], 1e-9),
        ("DoubleBollinger", [14, 1.0, 2.5], 1e-9),
        ("BomarBands", [30, 0.85], 1e-9),
        ("MaEnvelope", [10, 0.025], 1e-9),
        ("HurstChannel", [10, 0.5], 1e-9),
        ("Donchian", [20], 0),
        ("LinRegChannel", [14, 2.0], 1e-9),
        ("StandardErrorBands", [21, 2.0], 1e-9),
        ("MedianChannel", [9, 1.5], 0),
        ("MedianChannel", [10, 1.5], 0),
        ("QuartileBands", [11], 0),
        ("ProjectionBands", [14], 1e-9),
        ("MurreyMathLines", [32], 0),
    ],
)
def test_bands_match_reference(name, params, rel):
    check(name, params, ref_bands(name, params), rel)


def test_keltner_and_starc_against_reference():
    tp = [(h + l + c) / 3.0 for h, l, c in zip(H, L, C)]
    atr = ref_atr(H, L, C, 10)
    ema, acc = [], []
    alpha = 2.0 / 21.0
    for i, x in enumerate(tp):
        if len(acc) < 20:
            acc.append(x)
            ema.append(mean(acc) if len(acc) == 20 else None)
        else:
            ema.append(fma(alpha, x, (1 - alpha) * ema[-1]))
    kel = [None if e is None or a is None else [e + 1.5 * a, e, e - 1.5 * a] for e, a in zip(ema, atr)]
    check("Keltner", [20, 10, 1.5], kel, 1e-9)
    atr15 = ref_atr(H, L, C, 15)
    starc = [None if w is None or a is None else [mean(w) + 2 * a, mean(w), mean(w) - 2 * a]
             for w, a in zip(windows(C, 6), atr15)]
    check("StarcBands", [6, 15, 2.0], starc, 1e-9)
    assert ind.Indicator("Keltner", [20, 10, 1.5]).warmup == 20
    assert ind.Indicator("StarcBands", [6, 15, 2]).warmup == 15


def test_vwap_std_dev_bands_against_reference():
    v = B["volume"].tolist()
    rows = []
    for i in range(N):
        tp = [(H[j] + L[j] + C[j]) / 3.0 for j in range(i + 1)]
        vw = math.fsum(v[j] * tp[j] for j in range(i + 1)) / math.fsum(v[: i + 1])
        var = math.fsum(v[j] * (tp[j] - vw) ** 2 for j in range(i + 1)) / math.fsum(v[: i + 1])
        sd = math.sqrt(var)
        rows.append([vw + 2 * sd, vw, vw - 2 * sd, sd])
    check("VwapStdDevBands", [2.0], rows, 1e-9)


def test_ttm_squeeze_against_reference():
    n, kb, kk = 20, 2.0, 1.5
    atr = ref_atr(H, L, C, n)
    rows = []
    for i in range(N):
        if i + 1 < n:
            rows.append(None)
            continue
        cw = C[i + 1 - n : i + 1]
        centre, sd = mean(cw), statistics.pstdev(cw)
        inside = centre + kk * atr[i] >= centre + kb * sd and centre - kk * atr[i] <= centre - kb * sd
        a = ((max(H[i + 1 - n : i + 1]) + min(L[i + 1 - n : i + 1])) / 2 + centre) / 2
        b, a0, _ = line([x - a for x in cw])
        rows.append([1.0 if inside else 0.0, b * (n - 1) + a0])
    check("TtmSqueeze", [n, kb, kk], rows, 1e-9)
    assert {0.0, 1.0} <= set(run("TtmSqueeze", [n, kb, kk])["squeeze"][n:].tolist())


def test_channel_stops_against_reference():
    n, k, q = 10, 3.0, 9
    atr = ref_atr(H, L, C, n)
    chandelier = [None if a is None else [max(H[i + 1 - n : i + 1]) - k * a, min(L[i + 1 - n : i + 1]) + k * a]
                  for i, a in enumerate(atr)]
    check("ChandelierExit", [n, k], chandelier, 0)
    check("DonchianStop", [n], [None if i + 1 < n else [min(L[i + 1 - n : i + 1]), max(H[i + 1 - n : i + 1])]
                                for i in range(N)], 0)
    first_high = [None if a is None else max(H[i + 1 - n : i + 1]) - 1.0 * a for i, a in enumerate(atr)]
    first_low = [None if a is None else min(L[i + 1 - n : i + 1]) + 1.0 * a for i, a in enumerate(atr)]
    ck = [None if i + 1 < n + q - 1 else [min(first_low[i + 1 - q : i + 1]), max(first_high[i + 1 - q : i + 1])]
          for i in range(N)]
    check("ChandeKrollStop", [n, 1.0, q], ck, 0)
    assert ind.Indicator("ChandeKrollStop", [n, 1.0, q]).warmup == n + q - 1


def ref_super_trend(n, k):
    atr = ref_atr(H, L, C, n)
    rows, state = [], None
    for i, a in enumerate(atr):
        if a is None:
            rows.append(None)
            continue
        mid = (H[i] + L[i]) / 2
        bu, bl = mid + k * a, mid - k * a
        if state is None:
            fu, fl, d = bu, bl, 1
        else:
            pfu, pfl, pc, d = state
            fu = bu if bu < pfu or pc > pfu else pfu
            fl = bl if bl > pfl or pc < pfl else pfl
            if d == -1:
                d = 1 if C[i] > fu else -1
            else:
                d = -1 if C[i] < fl else 1
        state = (fu, fl, C[i], d)
        rows.append([fl if d == 1 else fu, float(d)])
    return rows


def ref_elder(n, k):
    rows, downs, ups, d, stop = [None], [], [], 0, 0.0
    for i in range(1, N):
        downs.append(max(L[i - 1] - L[i], 0.0))
        ups.append(max(H[i] - H[i - 1], 0.0))
        if len(downs) < n:
            rows.append(None)
            continue
        dw, uw = downs[-n:], ups[-n:]
        avg = lambda w: sum(w) / sum(1 for x in w if x > 0) if any(x > 0 for x in w) else 0.0
        lc, sc = L[i] - k * avg(dw), H[i] + k * avg(uw)
        if d == 0:
            d, stop = 1, lc
        elif d == 1:
            stop = max(stop, lc)
            if C[i] < stop:
                d, stop = -1, sc
        else:
            stop = min(stop, sc)
            if C[i] > stop:
                d, stop = 1, lc
        rows.append([stop, float(d)])
    return rows


def ref_kase(n, k):
    rows, ranges, d, ext, stop = [None], [], 0, 0.0, 0.0
    for i in range(1, N):
        ranges.append(max(H[i], H[i - 1]) - min(L[i], L[i - 1]))
        if len(ranges) < n:
            rows.append(None)
            continue
        w = ranges[-n:]
        e = mean(w) + k * statistics.stdev(w)
        if d == 0:
            d, ext, stop = 1, H[i], H[i] - e
        elif d == 1:
            ext = max(ext, H[i])
            stop = max(stop, ext - e)
            if C[i] < stop:
                d, ext, stop = -1, L[i], L[i] + e
        else:
            ext = min(ext, L[i])
            stop = min(stop, ext + e)
            if C[i] > stop:
                d, ext, stop = 1, H[i], H[i] - e
        rows.append([stop, float(d)])
    return rows


def ref_modified_ma(n):
    rows, mma, d, trail = [], None, 0, 0.0
    for i, c in enumerate(C):
        if i + 1 < n:
            rows.append(None)
            continue
        if mma is None:
            s = 0.0
            for x in C[:n]:
                s += x
            mma = s / n
        else:
            mma = ((n - 1) * mma + c) / n
        if d == 0:
            d, trail = (1 if c >= mma else -1), mma
        elif d == 1:
            trail = max(trail, mma)
            if c < trail:
                d, trail = -1, mma
        else:
            trail = min(trail, mma)
            if c > trail:
                d, trail = 1, mma
        rows.append([trail, float(d)])
    return rows


def ref_nrtr(pct):
    f = pct / 100
    rows, d, ext, stop = [], 0, 0.0, 0.0
    for c in C:
        if d == 0:
            d, ext, stop = 1, c, (1 - f) * c
        elif d == 1:
            ext = max(ext, c)
            stop = (1 - f) * ext
            if c < stop:
                d, ext, stop = -1, c, (1 + f) * c
        else:
            ext = min(ext, c)
            stop = (1 + f) * ext
            if c > stop:
                d, ext, stop = 1, c, (1 - f) * c
        rows.append([stop, float(d)])
    return rows


def ref_zig_zag(t):
    rows, up, ext = [None], True, H[0]
    for i in range(1, N):
        row = None
        if up:
            if H[i] > ext:
                ext = H[i]
            elif L[i] <= (1 - t) * ext:
                row, up, ext = [ext, 1.0], False, L[i]
        else:
            if L[i] < ext:
                ext = L[i]
            elif H[i] >= (1 + t) * ext:
                row, up, ext = [ext, -1.0], True, H[i]
        rows.append(row)
    return rows


@pytest.mark.parametrize(
    "name, params, reference, rel",
    [
        ("SuperTrend", [10, 3.0], lambda: ref_super_trend(10, 3.0), 0),
        ("SuperTrend", [7, 1.0], lambda: ref_super_trend(7, 1.0), 0),
        ("ElderSafeZone", [10, 2.0], lambda: ref_elder(10, 2.0), 1e-9),
        ("KaseDevStop", [10, 1.0], lambda: ref_kase(10, 1.0), 1e-9),
        ("ModifiedMaStop", [8], lambda: ref_modified_ma(8), 0),
        ("Nrtr", [2.0], lambda: ref_nrtr(2.0), 0),
        ("ZigZag", [0.03], lambda: ref_zig_zag(0.03), 0),
    ],
)
def test_trailing_stops_match_reference(name, params, reference, rel):
    rows = reference()
    # The fixture must exercise both directions, or the flip logic goes untested.
    dirs = {r[1] for r in rows if r is not None}
    assert dirs == {1.0, -1.0}
    check(name, params, rows, rel)


# ---- documented edge cases ------------------------------------------------------------------


def test_super_trend_first_value_and_touching_the_lower_band():
    st = ind.Indicator("SuperTrend", [10, 3])
    for i in range(9):
        assert st.update(100.0 + i, high=101.0 + i, low=99.0 + i, open=100.0 + i) is None
    # Every true range is 2, so ATR = 2 and the first value is the basic lower band 109 - 3 * 2.
    assert st.update(109.0, high=110.0, low=108.0, open=109.0) == 103.0
    assert st.outputs == {"value": 103.0, "direction": 1.0}
    # A close exactly on the final lower band keeps the trend long; one below it flips.
    st = ind.Indicator("SuperTrend", [1, 1])
    assert st.update(10.0, high=11.0, low=9.0, open=10.0) == 8.0
    assert st.update(8.0, high=10.0, low=8.0, open=9.0) == 8.0 and st.outputs["direction"] == 1.0
    st.update(7.99, high=10.0, low=7.99, open=9.0)
    assert st.outputs["direction"] == -1.0


@pytest.mark.parametrize("low, expected", [(90.0, (100.0, 1.0)), (90.5, None)])
def test_zig_zag_confirms_a_swing_high_at_the_threshold(low, expected):
    zz = ind.Indicator("ZigZag", [0.1])
    assert zz.update(99.0, high=100.0, low=98.0, open=99.0) is None
    v = zz.update(92.0, high=95.0, low=low, open=94.0)
    if expected is None:
        assert v is None
    else:
        assert (v, zz.outputs["direction"]) == expected and zz.outputs["swing"] == 100.0


def test_bomar_bands_collapse_when_the_mean_is_zero():
    out = ind.compute("BomarBands", [4, 0.9], close=[-2.0, 1.0, -1.0, 2.0])
    assert [out[s][3] for s in ("upper", "middle", "lower")] == [0.0, 0.0, 0.0]


def test_fractal_chaos_bands_need_both_strict_fractals():
    # Centre highs tied with a neighbour are no fractal; the first strict fractal low comes at
    # bar 5 (index 4) but no fractal high exists until the strict one centred at index 5.
    high = [10, 12, 12, 11, 10, 13, 12, 11]
    low = [9, 8, 7, 8, 6, 10, 9, 10]
    close = [(h + l) / 2 for h, l in zip(high, low)]
    out = ind.compute("FractalChaosBands", [1], open=close, high=high, low=low, close=close)
    assert np.isnan(out["value"][:6]).all()
    assert (out["upper"][6], out["lower"][6]) == (13.0, 6.0)
    assert ind.Indicator("FractalChaosBands", [2]).warmup == 5


def test_donchian_one_bar_is_the_bar_itself():
    out = run("Donchian", [1])
    assert same(out["upper"], B["high"]) and same(out["lower"], B["low"])


def test_vwap_bands_wait_for_volume():
    vw = ind.Indicator("VwapStdDevBands", [2])
    assert vw.update(10.0, high=11.0, low=9.0, open=10.0, volume=0.0) is None
    assert vw.update(13.0, high=13.0, low=13.0, open=13.0, volume=2.0) == 13.0
    assert vw.outputs == {"upper": 13.0, "middle": 13.0, "lower": 13.0, "stddev": 0.0}


def test_bollinger_alias_is_the_same_indicator():
    a, b = run("Bollinger", [20, 2]), run("BollingerBands", [20, 2])
    assert a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    with pytest.raises(ValueError) as err:
        ind.Indicator("Bollinger", [20, 0])
    assert str(err.value) == "invalid parameters for indicator BollingerBands: multiplier must be greater than zero"


def test_invalid_input_is_invisible():
    data = {k: v.copy() for k, v in B.items()}
    bad = {k: np.insert(v, 50, v[50]) for k, v in data.items()}
    bad["high"][50] = bad["low"][50] - 1.0  # a bar with high below low
    for name, params in [("SuperTrend", [10, 3]), ("KaseDevStop", [5, 1]), ("TtmSqueeze", [20, 2, 1.5])]:
        good, skipped = run(name, params, data), run(name, params, bad)
        for k in good:
            assert same(np.delete(skipped[k], 50), good[k]) and math.isnan(skipped[k][50])
    nan_close = np.insert(B["close"], 30, np.nan)
    good, skipped = ind.compute("MedianChannel", [9, 2], close=B["close"]), ind.compute("MedianChannel", [9, 2], close=nan_close)
    assert same(np.delete(skipped["upper"], 30), good["upper"])


@pytest.mark.parametrize(
    "name, params, message",
    [
        ("BollingerBands", [16777217, 2], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        ("BollingerBands", [20, -1], "multiplier must be greater than zero"),
        ("DoubleBollinger", [20, 2, 2], "invalid period: double bollinger requires k_outer > k_inner"),
        ("DoubleBollinger", [20, 0, 2], "multiplier must be greater than zero"),
        ("BomarBands", [20, 0], "invalid parameter: bomar bands coverage must be a finite value in (0.0, 1.0]"),
        ("BomarBands", [20, 1.01], "invalid parameter: bomar bands coverage must be a finite value in (0.0, 1.0]"),
        ("MaEnvelope", [20, 0], "multiplier must be greater than zero"),
        ("Keltner", [20, 16777217, 2], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        ("Keltner", [20, 10, 0], "multiplier must be greater than zero"),
        ("StarcBands", [6, 15, -2], "multiplier must be greater than zero"),
        ("HurstChannel", [10, 0], "multiplier must be greater than zero"),
        ("MedianChannel", [10, 0], "multiplier must be greater than zero"),
        ("LinRegChannel", [1, 2], "invalid period: linear regression channel needs period >= 2"),
        ("LinRegChannel", [14, 0], "multiplier must be greater than zero"),
        ("StandardErrorBands", [2, 2], "invalid period: standard error bands need period >= 3"),
        ("ProjectionBands", [1], "invalid period: projection bands need period >= 2"),
        ("TtmSqueeze", [1, 2, 1.5], "invalid period: TTM squeeze needs period >= 2 for the momentum regression"),
        ("TtmSqueeze", [20, 2, 0], "multiplier must be greater than zero"),
        ("KaseDevStop", [1, 1], "invalid period: Kase DevStop period must be >= 2"),
        ("KaseDevStop", [10, 0], "multiplier must be greater than zero"),
        ("ChandelierExit", [22, 0], "multiplier must be greater than zero"),
        ("ChandeKrollStop", [10, 1, 16777217], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        ("ChandeKrollStop", [10, 0, 9], "multiplier must be greater than zero"),
        ("ElderSafeZone", [10, 0], "multiplier must be greater than zero"),
        ("SuperTrend", [10, 0], "multiplier must be greater than zero"),
        ("VwapStdDevBands", [0], "multiplier must be greater than zero"),
        ("Nrtr", [0], "invalid parameter: NRTR percentage must be in (0, 100)"),
        ("Nrtr", [100], "invalid parameter: NRTR percentage must be in (0, 100)"),
        ("ZigZag", [1], "invalid parameter: ZigZag threshold must be a finite fraction in (0, 1)"),
        ("ZigZag", [-0.1], "invalid parameter: ZigZag threshold must be a finite fraction in (0, 1)"),
        ("FractalChaosBands", [8388608], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ],
)
def test_constructor_messages(name, params, message):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    assert str(err.value) == f"invalid parameters for indicator {name}: {message}"

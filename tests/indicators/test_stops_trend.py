"""Stops, bands and trend-following lines: constructor messages, the documented edge cases,
references for the members told step by step, and small hand-worked fixtures for the rest.

Tolerances: the references repeat the library's arithmetic (Wilder's ATR with a correctly
rounded fused multiply-add, the stop recursions), so those are compared bit for bit; the
simple-average members are compared at 1e-9 relative because the library keeps running sums
that the reference recomputes from scratch.
"""

import math

import numpy as np
import pytest

from _reference import bars, ref_atr
from quorva_screener import indicators as ind

from conftest import same


B = bars(200, seed=11, open_noise=0.3)
del B["volume"]  # these members read prices only
N = len(B["close"])
H, L, C = B["high"].tolist(), B["low"].tolist(), B["close"].tolist()


def run(name, params, data=B):
    return ind.compute(name, params, **data)


def values(name, params, data=B):
    return [None if math.isnan(v) else v for v in run(name, params, data)["value"]]


def closes(name, params, xs):
    return [None if math.isnan(v) else v for v in ind.compute(name, params, close=xs)["value"]]


def flat_bars(xs):
    """Bars whose four prices are the close: for the members that read the close only."""
    return dict(open=xs, high=xs, low=xs, close=xs)


def atr_of(n):
    return ref_atr(H, L, C, n)


# ---- members told step by step ---------------------------------------------------------------


def ref_psar(start, step, maximum, h=H, l=L):
    out = [None]
    ph, pl, level, ext, long_, af = h[0], l[0], l[0], h[0], True, start
    for i in range(1, len(h)):
        s = level + af * (ext - level)
        if long_:
            s = min(s, pl)
            if l[i] <= s:
                long_, level, ext, af = False, ext, l[i], start
            else:
                level = s
                if h[i] > ext:
                    ext, af = h[i], min(af + step, maximum)
        else:
            s = max(s, ph)
            if h[i] >= s:
                long_, level, ext, af = True, ext, h[i], start
            else:
                level = s
                if l[i] < ext:
                    ext, af = l[i], min(af + step, maximum)
        ph, pl = h[i], l[i]
        out.append(level)
    return out


def ref_percentage(pct, xs=C):
    out, long_, stop = [], True, None
    for x in xs:
        off = abs(x) * pct / 100
        if stop is None:
            stop = x - off
        elif long_:
            if x < stop:
                long_, stop = False, x + off
            else:
                stop = max(stop, x - off)
        elif x > stop:
            long_, stop = True, x - off
        else:
            stop = min(stop, x + off)
        out.append(stop)
    return out


def ref_atr_trailing(n, k):
    out, stop, prev = [], None, None
    for c, a in zip(C, atr_of(n)):
        if a is None:
            out.append(None)
            continue
        d = a * k
        if stop is None:
            stop = c - d
        elif c > stop:
            stop = max(c - d, stop) if prev > stop else c - d
        else:
            stop = min(c + d, stop) if stop > c and stop > prev else c + d
        prev = c
        out.append(stop)
    return out


def ref_hilo(n):
    out, prev, long_ = [], None, False
    for i in range(N):
        if i + 1 < n:
            out.append(None)
            continue
        ah, al = math.fsum(H[i + 1 - n : i + 1]) / n, math.fsum(L[i + 1 - n : i + 1]) / n
        v = None
        if prev is not None:
            if C[i] > prev[0]:
                long_ = True
            elif C[i] < prev[1]:
                long_ = False
            v = prev[1] if long_ else prev[0]
        prev = (ah, al)
        out.append(v)
    return out


def ref_volty(n, k):
    out, d_, ext, stop = [], 0, 0.0, 0.0
    for c, a in zip(C, atr_of(n)):
        if a is None:
            out.append(None)
            continue
        d = a * k
        if d_ == 0:
            d_, ext, stop = 1, c, c - d
        elif d_ == 1:
            ext = max(ext, c)
            stop = max(stop, ext - d)
            if c < stop:
                d_, ext, stop = -1, c, c + d
        else:
            ext = min(ext, c)
            stop = min(stop, ext + d)
            if c > stop:
                d_, ext, stop = 1, c, c - d
        out.append(stop)
    return out


def ref_ratchet(n, m0, s):
    out, d_, age, ext, stop = [], 0, 0, 0.0, 0.0
    for h, l, c, a in zip(H, L, C, atr_of(n)):
        if a is None:
            out.append(None)
            continue
        if d_ == 0:
            d_, age, ext, stop = 1, 0, h, h - m0 * a
        else:
            age += 1
            mult = max(m0 - s * age, 0.0)
            if d_ == 1:
                ext = max(ext, h)
                stop = max(stop, ext - mult * a)
                if c < stop:
                    d_, age, ext, stop = -1, 0, l, l + m0 * a
            else:
                ext = min(ext, l)
                stop = min(stop, ext + mult * a)
                if c > stop:
                    d_, age, ext, stop = 1, 0, h, h - m0 * a
        out.append(stop)
    return out


def ref_smma(xs, n):
    out, avg = [], None
    for i, x in enumerate(xs):
        if i + 1 < n:
            out.append(None)
            continue
        if avg is None:
            s = 0.0
            for v in xs[:n]:
                s += v
            avg = s / n
        else:
            avg = (avg * (n - 1) + x) / n
        out.append(avg)
    return out


@pytest.mark.parametrize(
    "name, params, reference, rel",
    [
        ("Psar", [0.02, 0.02, 0.2], lambda: ref_psar(0.02, 0.02, 0.2), 0),
        ("Psar", [0.01, 0.05, 0.1], lambda: ref_psar(0.01, 0.05, 0.1), 0),
        ("PercentageTrailingStop", [3.0], lambda: ref_percentage(3.0), 0),
        ("AtrTrailingStop", [14, 2.5], lambda: ref_atr_trailing(14, 2.5), 0),
        ("HiLoActivator", [5], lambda: ref_hilo(5), 1e-9),
        ("VoltyStop", [10, 2.0], lambda: ref_volty(10, 2.0), 0),
        ("YoyoExit", [10, 2.0], lambda: [None if a is None else c - 2.0 * a for c, a in zip(C, atr_of(10))], 0),
        ("AtrRatchet", [10, 3.0, 0.2], lambda: ref_ratchet(10, 3.0, 0.2), 0),
    ],
)
def test_single_line_members_match_reference(name, params, reference, rel):
    got, want = values(name, params), reference()
    assert [g is None for g in got] == [w is None for w in want]
    pairs = [(g, w) for g, w in zip(got, want) if w is not None]
    if rel == 0:
        assert all(g == w for g, w in pairs)
    else:
        assert [g for g, _ in pairs] == pytest.approx([w for _, w in pairs], rel=rel)


def test_trailing_stops_flip_on_the_fixture():
    # Guards the reference comparisons above: both sides of every stop are exercised.
    for name, params in [("Psar", [0.02, 0.02, 0.2]), ("PercentageTrailingStop", [3.0]),
                         ("AtrTrailingStop", [14, 2.5]), ("VoltyStop", [10, 2.0])]:
        v = np.array(values(name, params)[20:], dtype=float)
        side = np.sign(B["close"][20:] - v)
        assert {1.0, -1.0} <= set(side.tolist()), name
    directions = set(run("AtrRatchet", [10, 3.0, 0.2])["direction"][10:].tolist())
    assert directions == {1.0, -1.0}


def test_multi_line_members_match_reference():
    atr = atr_of(14)
    out = run("AtrBands", [14, 2.0])
    for i, a in enumerate(atr):
        if a is None:
            assert math.isnan(out["value"][i])
        else:
            d = a * 2.0
            assert [out[s][i] for s in ("value", "upper", "middle", "lower")] == [C[i] + d, C[i] + d, C[i], C[i] - d]

    out = run("AccelerationBands", [20, 4.0])
    r = [4.0 * (h - l) / (h + l) for h, l in zip(H, L)]
    up = [h * (1 + x) for h, x in zip(H, r)]
    lo = [l * (1 - x) for l, x in zip(L, r)]
    for i in range(19, N):
        want = [math.fsum(v[i - 19 : i + 1]) / 20 for v in (up, C, lo)]
        assert [out[s][i] for s in ("upper", "middle", "lower")] == pytest.approx(want, rel=1e-12)
    assert np.isnan(out["value"][:19]).all()

    mid = [(h + l) / 2 for h, l in zip(H, L)]
    out = run("Alligator", [13, 8, 5])
    for suffix, n in (("jaw", 13), ("teeth", 8), ("lips", 5)):
        want = ref_smma(mid, n)
        assert all(out[suffix][i] == want[i] for i in range(12, N))
    assert np.isnan(out["value"][:12]).all() and same(out["value"], out["jaw"])


def test_pandas_ta_style_acceleration_bands_at_factor_four():
    # The usual definition: upper = SMA(h * (1 + 4 (h - l) / (h + l))), lower likewise.
    h, l, c = np.array([12.0, 13.0, 14.0]), np.array([10.0, 11.0, 11.0]), np.array([11.0, 12.0, 13.0])
    out = ind.compute("AccelerationBands", [3, 4], open=c, high=h, low=l, close=c)
    ratio = 4 * (h - l) / (h + l)
    assert out["upper"][2] == pytest.approx(np.mean(h * (1 + ratio)), rel=1e-15)
    assert out["lower"][2] == pytest.approx(np.mean(l * (1 - ratio)), rel=1e-15)


# ---- documented edge cases ------------------------------------------------------------------


def test_psar_first_bars_and_factor_cap():
    ps = ind.Indicator("Psar", [0.02, 0.02, 0.2])
    assert ps.update(10.5, open=10.0, high=11.0, low=10.0) is None
    assert ps.update(11.5, open=11.0, high=12.0, low=11.0) == 10.0  # the first bar's low
    # A long run of new highs: the factor climbs by 0.02 per new high and stops at 0.2, so the
    # gap to the extreme closes by exactly a fifth on every later bar.
    h = [11.0 + i for i in range(40)]
    l = [x - 1.0 for x in h]
    got = ref_psar(0.02, 0.02, 0.2, h, l)
    mine = values("Psar", [0.02, 0.02, 0.2], dict(open=l, high=h, low=l, close=h))
    assert mine == got
    for i in range(20, 39):
        prev_level, ext = mine[i], h[i]
        assert mine[i + 1] == min(prev_level + 0.2 * (ext - prev_level), l[i])


def test_percentage_trailing_stop_flips_to_short():
    assert closes("PercentageTrailingStop", [10], [100.0, 80.0]) == [90.0, 88.0]


def test_sar_ext_defaults_equal_psar_and_offset_moves_the_reversal_level():
    psar = values("Psar", [0.02, 0.02, 0.2])
    assert values("SarExt", [0, 0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2]) == psar
    # Separate short settings change the line only after the first turn to short.
    other = values("SarExt", [0, 0, 0.02, 0.02, 0.2, 0.05, 0.05, 0.3])
    first_short = next(i for i in range(2, N) if psar[i] > C[i])
    assert other[:first_short + 1] == psar[:first_short + 1] and other != psar
    # A seed level: positive starts long at that level, negative starts short at its magnitude.
    h, l = [10.0, 10.5, 10.2], [9.0, 9.5, 9.6]
    data = dict(open=l, high=h, low=l, close=l)
    assert values("SarExt", [8.5, 0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2], data)[1] == 8.5 + 0.02 * (10 - 8.5)
    assert values("SarExt", [-11.0, 0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2], data)[1] == 11.0 + 0.02 * (9 - 11.0)
    # Offset on reverse: the first turn to short starts at extreme * (1 + offset).
    h, l = [10.0, 11.0, 12.0, 9.0], [9.0, 10.0, 11.0, 8.0]
    data = dict(open=l, high=h, low=l, close=l)
    assert values("SarExt", [0, 0.01, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2], data)[3] == 12.0 * 1.01


@pytest.mark.parametrize(
    "name, params, xs, expected",
    [
        # Step 1: the stop rises only in whole steps of the gap above close - step; a close below
        # the stop turns short one step above it.
        ("StepTrailingStop", [1.0], [10.0, 10.5, 12.0, 12.5, 15.0, 13.0, 12.5, 11.0, 10.0],
         [9.0, 9.0, 11.0, 11.0, 14.0, 14.0, 14.0, 12.0, 11.0]),
        # Brick 1 from 10: bricks complete at 11, 12, 13; the stop trails one brick below; a close
        # under the stop lays down-bricks to the close and the stop sits one brick above.
        ("RenkoTrailingStop", [1.0], [10.0, 10.5, 11.0, 12.5, 13.25, 12.0, 11.75, 11.5, 13.25, 14.5],
         [9.0, 9.0, 10.0, 11.0, 12.0, 12.0, 13.0, 13.0, 12.0, 13.0]),
        # Counts bars since the highest close; 1 once three bars pass without a new high.
        ("TimeBasedStop", [3], [10.0, 9.0, 9.5, 9.9, 9.0, 10.5, 10.5], [0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0]),
        ("TtmTrend", [2], [10.0, 11.0, 10.5, 10.5, 9.0], [None, 1.0, -1.0, -1.0, -1.0]),
        # Up lines 11, 12; a 3-line reversal needs a close under the lowest of the last 3 lines.
        ("ThreeLineBreak", [3], [10.0, 11.0, 12.0, 11.5, 13.0, 9.9, 10.5, 14.0],
         [None, 1.0, 1.0, 1.0, 1.0, -1.0, -1.0, 1.0]),
        ("NewPriceLines", [3], [10.0, 11.0, 12.0, 12.0, 13.0, 12.5, 12.0, 11.0, 11.5],
         [None, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, -1.0, -1.0]),
    ],
)
def test_trend_members_on_hand_worked_closes(name, params, xs, expected):
    entry = next(e for e in ind.catalogue() if e.name == name)
    got = closes(name, params, xs) if entry.kind == "close series" else values(name, params, flat_bars(xs))
    assert got == expected


def test_ttm_trend_compares_against_bar_midpoints():
    out = values("TtmTrend", [2], dict(open=[10.0, 10.0], high=[12.0, 12.0], low=[8.0, 8.0], close=[11.0, 9.0]))
    assert out == [None, -1.0]


def test_pivot_reversal_breakouts_use_each_pivot_once():
    # Left 2, right 1: the high 15 at index 2 is confirmed at index 3; index 5 breaks above it.
    high = [10.0, 11.0, 15.0, 12.0, 13.0, 16.0, 17.0, 14.0, 13.5, 12.0, 11.0]
    low = [9.0, 10.0, 11.0, 8.0, 10.0, 11.0, 12.0, 10.0, 10.5, 9.0, 7.0]
    out = values("PivotReversal", [2, 1], dict(open=low, high=high, low=low, close=low))
    # Index 3 confirms the pivot high 15 and index 4 the pivot low 8; 16 breaks 15 (+1); 17 is
    # no new break; the pivot high 17 (bar 6) and pivot low 10 (bar 7) follow; 9.0 < 10 (-1).
    assert out == [None, None, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, -1.0, 0.0]
    assert ind.Indicator("PivotReversal", [2, 1]).warmup == 3


def test_andrews_pitchfork_lines():
    # n = 1: three bars; P1 = oldest close 10 at x 0, P2 = high 14 at x 1, P3 = low 8 at x 2.
    # Handle midpoint (1.5, 11): slope 2/3; median at x 2 = 10 + 4/3; parallels through P2, P3.
    data = dict(open=[10.0, 12.0, 9.0], high=[11.0, 14.0, 10.0], low=[9.0, 11.0, 8.0], close=[10.0, 12.0, 9.0])
    ap = ind.Indicator("AndrewsPitchfork", [1])
    assert ap.warmup == 3
    for i in range(3):
        v = ap.update(data["close"][i], open=data["open"][i], high=data["high"][i], low=data["low"][i])
    slope = (11.0 - 10.0) / 1.5
    assert v == 10.0 + slope * 2
    assert ap.outputs == {"median": v, "upper": 14.0 + slope * 1, "lower": 8.0}


def test_warmups():
    cases = {("HiLoActivator", (5,)): 6, ("AtrBands", (14, 2)): 14, ("Alligator", (13, 8, 5)): 13,
             ("AndrewsPitchfork", (4,)): 9, ("PivotReversal", (3, 2)): 5, ("Psar", (0.02, 0.02, 0.2)): 2,
             ("ThreeLineBreak", (3,)): 2, ("AccelerationBands", (20, 4)): 20, ("AtrRatchet", (10, 3, 0.1)): 10}
    for (name, params), w in cases.items():
        assert ind.Indicator(name, list(params)).warmup == w, name
        assert np.isnan(run(name, list(params))["value"][: w - 1]).all(), name
        if name not in ("PivotReversal",):
            assert not math.isnan(run(name, list(params))["value"][w - 1]), name


def test_invalid_input_is_invisible():
    bad = {k: np.insert(v, 40, v[40]) for k, v in B.items()}
    bad["high"][40] = bad["low"][40] - 1.0
    for name, params in [("Psar", [0.02, 0.02, 0.2]), ("AtrRatchet", [10, 3, 0.2]), ("HiLoActivator", [5])]:
        good, skipped = run(name, params), run(name, params, bad)
        for k in good:
            assert same(np.delete(skipped[k], 40), good[k]) and math.isnan(skipped[k][40])
    xs = np.array(C)
    with_nan = np.insert(xs, 25, np.inf)
    for name, params in [("PercentageTrailingStop", [2]), ("RenkoTrailingStop", [0.5])]:
        good = ind.compute(name, params, close=xs)["value"]
        assert same(np.delete(ind.compute(name, params, close=with_nan)["value"], 25), good)


@pytest.mark.parametrize(
    "name, params, message",
    [
        ("Psar", [0, 0.02, 0.2], "multiplier must be greater than zero"),
        ("Psar", [0.02, -0.02, 0.2], "multiplier must be greater than zero"),
        ("Psar", [0.3, 0.02, 0.2], "invalid period: af_start must be <= af_max"),
        ("SarExt", [0, 0, 0.3, 0.02, 0.2, 0.02, 0.02, 0.2], "invalid period: acceleration init must be <= max"),
        ("SarExt", [0, 0, 0.02, 0.02, 0.2, 0.3, 0.02, 0.2], "invalid period: acceleration init must be <= max"),
        ("SarExt", [0, 0, 0.02, 0, 0.2, 0.02, 0.02, 0.2], "multiplier must be greater than zero"),
        ("SarExt", [0, -0.1, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2], "invalid parameter: offset on reverse must be >= 0"),
        ("NewPriceLines", [1], "invalid period: new price lines count must be >= 2"),
        ("PercentageTrailingStop", [0], "multiplier must be greater than zero"),
        ("StepTrailingStop", [-1], "multiplier must be greater than zero"),
        ("RenkoTrailingStop", [0], "multiplier must be greater than zero"),
        ("AtrTrailingStop", [16777217, 2], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        ("AtrTrailingStop", [14, 0], "multiplier must be greater than zero"),
        ("VoltyStop", [14, -1], "multiplier must be greater than zero"),
        ("YoyoExit", [14, 0], "multiplier must be greater than zero"),
        ("AtrBands", [14, 0], "multiplier must be greater than zero"),
        ("AccelerationBands", [20, 0], "multiplier must be greater than zero"),
        ("AtrRatchet", [10, 3, 0], "multiplier must be greater than zero"),
        ("Alligator", [13, 16777217, 5], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        ("PivotReversal", [16777216, 1], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        ("AndrewsPitchfork", [8388608], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        ("TimeBasedStop", [16777217], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ],
)
def test_constructor_messages(name, params, message):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    assert str(err.value) == f"invalid parameters for indicator {name}: {message}"

"""Momentum and relative-strength oscillators.

Most members are compared bit for bit with slow Python references that repeat the library's
arithmetic; the few whose reference recomputes from scratch (instead of keeping the same running
sums) use a stated tolerance.
"""

import math

import numpy as np
import pytest

from _smoothing_reference import (
    NAN,
    Cmo,
    EmaSeed,
    Rsi,
    SumRing,
    Wma,
    bits_equal,
    fma,
    random_walk,
    run,
)
from quorva_screener import indicators as ind

MAX_PERIOD = 16777216
MAX_MESSAGE = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"


def values(name, params, closes):
    return ind.compute(name, params, close=closes)["value"].tolist()


def build_error(name, params):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    return str(err.value)


# --- worked examples -----------------------------------------------------------------------


@pytest.mark.parametrize(
    "name, params, closes, expected",
    [
        ("Rsi", [2], [1, 2, 3], [NAN, NAN, 100.0]),
        ("Rsi", [3], [7] * 6, [NAN, NAN, NAN, 50.0, 50.0, 50.0]),
        ("Roc", [2], [0, 5, 6, 10], [NAN, NAN, 0.0, 100.0]),
        ("Rocp", [1], [0, 5, 6], [NAN, 0.0, 0.2]),
        ("Rocr", [1], [0, 5, 6], [NAN, 0.0, 1.2]),
        ("Rocr100", [1], [0, 5, 6], [NAN, 0.0, 120.0]),
        ("Mom", [2], [1, 4, 9, 16], [NAN, NAN, 8.0, 12.0]),
        # a steady rise keeps the RSI at 100, so the stochastic range is empty
        ("StochRsi", [2, 3], [1, 2, 3, 4, 5, 6], [NAN, NAN, NAN, NAN, 50.0, 50.0]),
        ("Trix", [2], [4] * 7, [NAN, NAN, NAN, NAN, 0.0, 0.0, 0.0]),
        ("LaguerreRsi", [0.5], [10.0], [50.0]),
        ("Cmo", [2], [1, 2, 3, 2], [NAN, NAN, 100.0, 0.0]),
        ("Cmo", [2], [5, 5, 5], [NAN, NAN, 0.0]),
        ("Tsi", [2, 2], [3] * 5, [NAN, NAN, NAN, 0.0, 0.0]),
        ("Ppo", [1, 2], [0, 0, 1], [NAN, 0.0, (1 - fma(2 / 3, 1.0, 0.0)) * 100 / fma(2 / 3, 1.0, 0.0)]),
        ("Apo", [1, 2], [1, 3, 2], [NAN, 1.0, 2.0 - (2.0 / 3 * 2 + (1 - 2.0 / 3) * 2)]),
        ("DisparityIndex", [2], [0, 0, 2, 2], [NAN, 0.0, 100.0, 0.0]),
        ("InverseFisherTransform", [0.5], [0.0, 2.0], [0.0, math.tanh(1.0)]),
        # a constant close: flat RSI (50) -> smoothed flat -> oscillator 0
        ("DerivativeOscillator", [2, 2, 2, 2], [5] * 7, [NAN] * 5 + [0.0, 0.0]),
        # the close 2 steps back minus the SMA(2): 1 - 2.5, then 2 - 3.5
        ("Dpo", [2], [1, 2, 3, 4], [NAN, NAN, -1.5, -1.5]),
        # a straight line is fitted exactly: the forecast oscillator is 0
        ("Cfo", [3], [2, 4, 6, 8], [NAN, NAN, 0.0, 0.0]),
        # a window of one close fits the close itself
        ("Cfo", [1], [2, 5], [0.0, 0.0]),
        # deviations from SMA(2): +0.5, +0.5 -> all positive
        ("Tii", [2, 2], [1, 2, 3], [NAN, NAN, 100.0]),
        ("Tii", [2, 2], [4, 4, 4], [NAN, NAN, 50.0]),
    ],
)
def test_worked_examples(name, params, closes, expected):
    assert bits_equal(values(name, params, [float(c) for c in closes]), expected)


def test_laguerre_rsi_stays_within_bounds():
    closes = random_walk(300, seed=11)
    out = values("LaguerreRsi", [0.7], closes)
    assert out[0] == 50.0
    assert all(0.0 <= v <= 100.0 for v in out)


def test_cfo_repeats_its_result_at_a_zero_close():
    out = values("Cfo", [2], [1.0, 2.0, 0.0, 4.0])
    assert out[1] == 0.0 and out[2] == 0.0  # repeated, not a division by zero
    out = values("Cfo", [2], [0.0, 0.0, 3.0])
    assert math.isnan(out[1]) and out[2] == 0.0  # nothing to repeat yet


def test_cmo_flat_window_after_moves_is_zero():
    # plain running sums leave rounding residue here once the moves have left the window and
    # would report -100 for a window without any change
    closes = [167.7, 111.7, 128.8, 38.0, 38.0, 38.0, 38.0]
    assert values("Cmo", [3], closes)[-1] == 0.0


@pytest.mark.parametrize("name, params", [("Rsi", [5]), ("Stc", [3, 6, 4, 0.5]), ("ConnorsRsi", [3, 2, 5]), ("Qqe", [3, 2, 4.236])])
@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
def test_non_finite_close_is_invisible(name, params, bad):
    closes = random_walk(40, seed=5)
    clean, dirty = ind.Indicator(name, params), ind.Indicator(name, params)
    want, got = [], []
    for i, x in enumerate(closes):
        if i % 9 == 4:
            assert dirty.update(bad) is None
        want.append((clean.update(x), clean.outputs))
        got.append((dirty.update(x), dirty.outputs))
    assert got == want


# --- bit-for-bit references ----------------------------------------------------------------


def lagged(n, fn):
    """fn(x, base) once `n` earlier closes are known."""
    win = []

    def push(x):
        win.append(x)
        if len(win) > n + 1:
            win.pop(0)
        return fn(x, win[0]) if len(win) == n + 1 else None

    return push


def two_emas(fast, slow, combine, signal=None):
    f, s = EmaSeed(fast), EmaSeed(slow)
    sig = EmaSeed(signal) if signal else None

    def push(x):
        a, b = f.push(x), s.push(x)
        if a is None or b is None:
            return None
        line = combine(a, b)
        if sig is None:
            return line
        g = sig.push(line)
        return None if g is None else line - g

    return push


def ppo_line(a, b):
    return 0.0 if b == 0 else (a - b) * 100.0 / b


def trix(n):
    stages, st = [EmaSeed(n) for _ in range(3)], {"prev": None}

    def push(x):
        v = x
        for s in stages:
            v = s.push(v)
            if v is None:
                return None
        prev, st["prev"] = st["prev"], v
        if prev is None:
            return None
        return 0.0 if prev == 0 else (v - prev) * 100.0 / prev

    return push


def tsi(r, s):
    n1, n2, d1, d2, st = EmaSeed(r), EmaSeed(s), EmaSeed(r), EmaSeed(s), {"prev": None}

    def push(x):
        if st["prev"] is None:
            st["prev"] = x
            return None
        c, st["prev"] = x - st["prev"], x
        a, b = n1.push(c), d1.push(abs(c))
        if a is None:
            return None
        a, b = n2.push(a), d2.push(b)
        if a is None:
            return None
        return 0.0 if b == 0 else 100.0 * a / b

    return push


def pmo(a, b):
    e1, e2, st = EmaSeed(1, 2.0 / a), EmaSeed(1, 2.0 / b), {"prev": None}

    def push(x):
        if st["prev"] is None:
            st["prev"] = x
            return None
        r = 0.0 if st["prev"] == 0 else (x / st["prev"] - 1.0) * 100.0
        st["prev"] = x
        return e2.push(10.0 * e1.push(r))

    return push


def stoch_stage(cycle, factor, empty):
    win, st = [], {"f": None}

    def push(v):
        win.append(v)
        if len(win) > cycle:
            win.pop(0)
        if len(win) < cycle:
            return None
        hi, lo = max(win), min(win)
        k = empty if hi <= lo else 100.0 * (v - lo) / (hi - lo)
        if factor is None:
            return k
        st["f"] = k if st["f"] is None else st["f"] + factor * (k - st["f"])
        return st["f"]

    return push


def pipe(*stages):
    def push(x):
        v = x
        for s in stages:
            v = s(v)
            if v is None:
                return None
        return v

    return push


def stc(fast, slow, cycle, factor):
    return pipe(two_emas(fast, slow, lambda a, b: a - b), stoch_stage(cycle, factor, 0.0), stoch_stage(cycle, factor, 0.0))


def rmi(period, mom):
    rsi = Rsi(period)
    return lagged(mom, lambda x, base: rsi.push_change(x - base))


def rsx(length):
    f = 3.0 / (length + 2.0)
    g = 1.0 - f
    num, den, st = [0.0] * 6, [0.0] * 6, {"prev": None, "n": 0}

    def chain(s, d):
        s[0] = f * d + g * s[0]
        s[1] = g * s[1] + f * s[0]
        s[2] = (1.5 * s[0] - 0.5 * s[1]) * f + g * s[2]
        s[3] = g * s[3] + f * s[2]
        s[4] = (1.5 * s[2] - 0.5 * s[3]) * f + g * s[4]
        s[5] = g * s[5] + f * s[4]
        return 1.5 * s[4] - 0.5 * s[5]

    def push(x):
        if st["prev"] is None:
            st["prev"] = x
            return None
        d, st["prev"] = x - st["prev"], x
        a, b = chain(num, d), chain(den, abs(d))
        st["n"] += 1
        if st["n"] < length:
            return None
        return 50.0 if b == 0 else min(max(50.0 * (a / b + 1.0), 0.0), 100.0)

    return push


def laguerre(gamma):
    st = {}

    def push(x):
        if not st:
            st["l"] = [x] * 4
            return 50.0
        l0, l1, l2, l3 = st["l"]
        n0 = (1.0 - gamma) * x + gamma * l0
        n1 = -gamma * n0 + l0 + gamma * l1
        n2 = -gamma * n1 + l1 + gamma * l2
        n3 = -gamma * n2 + l2 + gamma * l3
        st["l"] = [n0, n1, n2, n3]
        cu = cd = 0.0
        for d in (n0 - n1, n1 - n2, n2 - n3):
            if d >= 0:
                cu += d
            else:
                cd += -d
        return 50.0 if not cu + cd > 0 else min(max(100.0 * cu / (cu + cd), 0.0), 100.0)

    return push


def fisher_rsi(n):
    rsi = Rsi(n)

    def push(x):
        r = rsi.push(x)
        if r is None:
            return None
        v = min(max((r - 50.0) / 50.0, -0.999), 0.999)
        return 0.5 * math.log((1.0 + v) / (1.0 - v))

    return push


def connors(rp, sp, kp):
    rsi, srsi, rets, st = Rsi(rp), Rsi(sp), [], {"prev": None, "streak": 0.0}

    def push(x):
        r = rsi.push(x)
        if st["prev"] is None:
            st["prev"] = x
            return None
        p = st["prev"]
        st["streak"] = max(st["streak"], 0.0) + 1.0 if x > p else min(st["streak"], 0.0) - 1.0 if x < p else 0.0
        s = srsi.push(st["streak"])
        ret = 0.0 if p == 0 else x / p - 1.0
        st["prev"] = x
        rets.append(ret)
        if len(rets) > kp:
            rets.pop(0)
        if r is None or s is None or len(rets) < kp:
            return None
        rank = 100.0 * sum(1 for v in rets if v < ret) / kp
        return (r + s + rank) / 3.0

    return push


def adaptive_rsi(n):
    closes, moves, st = [], [], {"v": 0.0, "k": 0, "g": 0.0, "l": 0.0}

    def push(x):
        if not closes:
            closes.append(x)
            return None
        d = x - closes[-1]
        closes.append(x)
        if len(closes) > n + 1:
            closes.pop(0)
        moves.append(abs(d))
        if len(moves) > n:
            st["v"] -= moves.pop(0)
        st["v"] += abs(d)
        gain, loss = (d if d > 0 else 0.0), (-d if d < 0 else 0.0)
        if st["k"] < n:
            st["g"] += gain
            st["l"] += loss
            st["k"] += 1
            if st["k"] < n:
                return None
            st["g"] /= n
            st["l"] /= n
        else:
            sc = 0.004162330905306971
            if st["v"] != 0:
                er = min(max(abs(x - closes[0]) / st["v"], 0.0), 1.0)
                k = er * 0.6021505376344085 + 0.06451612903225806
                sc = k * k
            st["g"] = sc * (gain - st["g"]) + st["g"]
            st["l"] = sc * (loss - st["l"]) + st["l"]
        t = st["g"] + st["l"]
        return 50.0 if t == 0 else 100.0 * st["g"] / t

    return push


def disparity(n):
    sma = SumRing(n)

    def push(x):
        s = sma.push(x)
        if s is None:
            return None
        return 0.0 if s == 0 else (x - s) * 100.0 / s

    return push


def tii(ma, dev):
    sma, devs = SumRing(ma), []

    def push(x):
        s = sma.push(x)
        if s is None:
            return None
        devs.append(x - s)
        if len(devs) > dev:
            devs.pop(0)
        if len(devs) < dev:
            return None
        sp = sum(d for d in devs if d > 0)
        sn = sum(-d for d in devs if d < 0)
        return 50.0 if sp + sn == 0 else min(100.0 * sp / (sp + sn), 100.0)

    return push


def coppock(r1, r2, w):
    wma, win = Wma(w), []

    def roc(x, b):
        return 0.0 if b == 0 else (x - b) / b * 100.0

    def push(x):
        win.append(x)
        if len(win) > max(r1, r2) + 1:
            win.pop(0)
        if len(win) < max(r1, r2) + 1:
            return None
        return wma.push(roc(x, win[-1 - r1]) + roc(x, win[-1 - r2]))

    return push


def derivative_osc(r, a, b, s):
    rsi, e1, e2, sma = Rsi(r), EmaSeed(a), EmaSeed(b), SumRing(s)

    def push(x):
        v = rsi.push(x)
        v = None if v is None else e1.push(v)
        v = None if v is None else e2.push(v)
        if v is None:
            return None
        m = sma.push(v)
        return None if m is None else v - m

    return push


def dpo(n):
    sma, win, shift = SumRing(n), [], n // 2 + 1

    def push(x):
        s = sma.push(x)
        win.append(x)
        if len(win) > shift + 1:
            win.pop(0)
        return None if s is None or len(win) < shift + 1 else win[0] - s

    return push


def stoch_rsi(r, k):
    return pipe(Rsi(r).push, stoch_stage(k, None, 50.0))


REFERENCES = [
    ("Rsi", [14], lambda: Rsi(14)),
    ("Cmo", [9], lambda: Cmo(9)),
    ("Mom", [10], lambda: lagged(10, lambda x, b: x - b)),
    ("Roc", [10], lambda: lagged(10, lambda x, b: 0.0 if b == 0 else (x - b) / b * 100.0)),
    ("Rocp", [10], lambda: lagged(10, lambda x, b: 0.0 if b == 0 else (x - b) / b)),
    ("Rocr", [10], lambda: lagged(10, lambda x, b: 0.0 if b == 0 else x / b)),
    ("Rocr100", [10], lambda: lagged(10, lambda x, b: 0.0 if b == 0 else x / b * 100.0)),
    ("Apo", [5, 13], lambda: two_emas(5, 13, lambda a, b: a - b)),
    ("Ppo", [5, 13], lambda: two_emas(5, 13, ppo_line)),
    ("PpoHistogram", [5, 13, 4], lambda: two_emas(5, 13, ppo_line, 4)),
    ("MacdHistogram", [5, 13, 4], lambda: two_emas(5, 13, lambda a, b: a - b, 4)),
    ("Trix", [6], lambda: trix(6)),
    ("Tsi", [13, 7], lambda: tsi(13, 7)),
    ("Pmo", [35, 20], lambda: pmo(35, 20)),
    ("Stc", [5, 12, 6, 0.5], lambda: stc(5, 12, 6, 0.5)),
    ("StochRsi", [7, 5], lambda: stoch_rsi(7, 5)),
    ("Rmi", [8, 3], lambda: rmi(8, 3)),
    ("Rsx", [9], lambda: rsx(9)),
    ("LaguerreRsi", [0.6], lambda: laguerre(0.6)),
    ("FisherRsi", [9], lambda: fisher_rsi(9)),
    ("ConnorsRsi", [3, 2, 12], lambda: connors(3, 2, 12)),
    ("ConnorsRsi", [14, 20, 5], lambda: connors(14, 20, 5)),
    ("AdaptiveRsi", [8], lambda: adaptive_rsi(8)),
    ("DisparityIndex", [7], lambda: disparity(7)),
    ("Coppock", [9, 6, 5], lambda: coppock(9, 6, 5)),
    ("DerivativeOscillator", [9, 5, 3, 4], lambda: derivative_osc(9, 5, 3, 4)),
    ("InverseFisherTransform", [0.02], lambda: (lambda x: math.tanh(0.02 * x))),
    ("Dpo", [10], lambda: dpo(10)),
    ("Dpo", [2], lambda: dpo(2)),
]


@pytest.mark.parametrize("name, params, make", REFERENCES, ids=lambda v: v if isinstance(v, str) else None)
def test_matches_reference_bit_for_bit(name, params, make):
    # whole units so that streaks, equal closes and flat stretches occur
    closes = [float(round(v)) for v in random_walk(150, seed=2)]
    got = values(name, params, closes)
    assert bits_equal(got, run(make(), closes))
    first = next(i for i, v in enumerate(got) if not math.isnan(v))
    assert first + 1 == ind.Indicator(name, params).warmup


@pytest.mark.parametrize(
    "name, params, make",
    [
        ("Tii", [10, 5], lambda: tii(10, 5)),
        ("Cfo", [10], lambda: cfo(10)),
        ("DynamicMomentumIndex", [14], lambda: dmi()),
    ],
)
def test_matches_recomputed_reference(name, params, make):
    # The library keeps running sums (deviation sums, regression sums re-centred every period,
    # shifted moments); these references recompute from the window, so they agree to rounding:
    # relative 1e-9.
    closes = random_walk(150, seed=4)
    got = values(name, params, closes)
    want = run(make(), closes)
    assert np.array_equal(np.isnan(got), np.isnan(want))
    np.testing.assert_allclose(got, want, rtol=1e-9, atol=1e-9)


def cfo(n):
    win = []

    def push(x):
        win.append(x)
        if len(win) > n:
            win.pop(0)
        if len(win) < n:
            return None
        xs = range(n)
        mx, my = (n - 1) / 2, sum(win) / n
        sxx = sum((i - mx) ** 2 for i in xs)
        m = sum((i - mx) * (y - my) for i, y in zip(xs, win)) / sxx
        f = my + m * (n - 1 - mx)
        return (x - f) * 100.0 / x

    return push


def dmi():
    closes, sds = [], []

    def push(x):
        closes.append(x)
        if len(closes) >= 5:
            w = closes[-5:]
            mu = sum(w) / 5
            sds.append(math.sqrt(sum((v - mu) ** 2 for v in w) / 5))
        if len(closes) < 31:
            return None
        sd, avg = sds[-1], sum(sds[-10:]) / 10
        td = 14 if avg == 0 else 30 if sd == 0 else int(min(max(math.floor(14 / (sd / avg) + 0.5), 5), 30))
        ch = [b - a for a, b in zip(closes[-td - 1 :], closes[-td:])]
        g, l = sum(c for c in ch if c > 0), sum(-c for c in ch if c < 0)
        return 50.0 if g + l == 0 else 100.0 * g / (g + l)

    return push


def test_dynamic_momentum_index_adapts_its_lookback():
    # calm closes then a burst: the look-back shortens in the burst and lengthens when calm, so
    # the index reacts to the latest moves faster than a 30-change RSI would
    calm = [100.0 + 0.1 * ((i % 3) - 1) for i in range(40)]
    burst = [100.0 + 3.0 * i for i in range(1, 8)]
    out = values("DynamicMomentumIndex", [14], calm + burst)
    assert math.isnan(out[29]) and not math.isnan(out[30])
    changes = [b - a for a, b in zip((calm + burst)[-31:], (calm + burst)[-30:])]
    rsi30 = 100 * sum(c for c in changes if c > 0) / sum(abs(c) for c in changes)
    assert out[-1] > 99.0 > rsi30


def test_qqe_lines():
    closes = random_walk(200, seed=9)
    res = ind.compute("Qqe", [5, 3, 4.236], close=closes)
    warmup = ind.Indicator("Qqe", [5, 3, 4.236]).warmup
    assert warmup == 5 * 5 + 3 - 3
    v, rsi_ma, trail = res["value"], res["rsi_ma"], res["trailing_line"]
    assert np.isnan(v[: warmup - 1]).all() and not np.isnan(v[warmup - 1 :]).any()
    assert np.array_equal(v, rsi_ma, equal_nan=True)
    # the smoothed RSI is EMA(3) of RSI(5)
    rsi_ma_ref = run(pipe(Rsi(5).push, EmaSeed(3).push), closes)
    assert bits_equal(rsi_ma[warmup - 1 :].tolist(), rsi_ma_ref[warmup - 1 :])
    assert not np.isnan(trail[warmup - 1 :]).any()


# --- construction --------------------------------------------------------------------------


@pytest.mark.parametrize(
    "name, params, message",
    [
        ("Apo", [26, 12], "invalid period: APO fast period must be strictly less than slow"),
        ("Apo", [12, 12], "invalid period: APO fast period must be strictly less than slow"),
        ("Ppo", [26, 12], "invalid period: PPO fast period must be < slow period"),
        ("PpoHistogram", [26, 12, 9], "invalid period: PPO fast period must be < slow period"),
        ("MacdHistogram", [26, 26, 9], "invalid period: fast period must be strictly less than slow period"),
        ("Pmo", [1, 20], "invalid period: PMO smoothing periods must be >= 2"),
        ("Pmo", [35, 1], "invalid period: PMO smoothing periods must be >= 2"),
        ("Stc", [50, 23, 10, 0.5], "invalid period: STC fast period must be strictly less than slow"),
        ("Stc", [23, 50, 10, 0], "invalid period: STC factor must be a finite value in (0, 1]"),
        ("Stc", [23, 50, 10, 1.5], "invalid period: STC factor must be a finite value in (0, 1]"),
        ("LaguerreRsi", [1.5], "invalid period: LaguerreRSI gamma must be a finite value in [0, 1]"),
        ("LaguerreRsi", [-0.1], "invalid period: LaguerreRSI gamma must be a finite value in [0, 1]"),
        ("Qqe", [14, 5, 0], "multiplier must be greater than zero"),
        ("Rsi", [MAX_PERIOD + 1], MAX_MESSAGE),
        ("StochRsi", [14, MAX_PERIOD + 1], MAX_MESSAGE),
        ("Stc", [23, 50, MAX_PERIOD + 1, 0.5], MAX_MESSAGE),
        ("ConnorsRsi", [3, 2, MAX_PERIOD + 1], MAX_MESSAGE),
        ("DerivativeOscillator", [14, 5, 3, MAX_PERIOD + 1], MAX_MESSAGE),
        ("Coppock", [14, MAX_PERIOD + 1, 10], MAX_MESSAGE),
    ],
)
def test_constructor_messages(name, params, message):
    assert build_error(name, params) == f"invalid parameters for indicator {name}: {message}"


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        ("Rsi", [14], 15),
        ("Tsi", [25, 13], 38),
        ("Stc", [23, 50, 10, 0.5], 68),
        ("ConnorsRsi", [3, 2, 100], 101),
        ("ConnorsRsi", [3, 5, 2], 7),
        ("Coppock", [14, 11, 10], 24),
        ("DerivativeOscillator", [14, 5, 3, 9], 29),
        ("DynamicMomentumIndex", [14], 31),
        ("Dpo", [20], 20),
        ("Dpo", [1], 2),
        ("Pmo", [35, 20], 2),
        ("Qqe", [14, 5, 4.236], 72),
    ],
)
def test_warmups(name, params, warmup):
    assert ind.Indicator(name, params).warmup == warmup


def test_cfo_is_the_close_against_the_linear_regression_value():
    closes = random_walk(120, seed=6)
    fit = values("LinearRegression", [10], closes)
    want = [NAN if math.isnan(f) else (x - f) * 100.0 / x for x, f in zip(closes, fit)]
    assert bits_equal(values("Cfo", [10], closes), want)

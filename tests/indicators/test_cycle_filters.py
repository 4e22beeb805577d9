"""Cycle filters and adaptive smoothers: recursive filters of the close.

The references below repeat each recursion in the same arithmetic order with Python floats
(IEEE doubles, the same C mathematics library), so the filters must match them bit for bit.
"""

import math
from fractions import Fraction

import numpy as np
import pytest

from quorva_screener import indicators as ind


def values(name, params, close):
    return ind.compute(name, params, close=np.asarray(close, dtype=float))["value"]


def fma(a, b, c):
    return float(Fraction(a) * Fraction(b) + Fraction(c))


def midpoint(a, b):
    return (a + b) / 2.0


# --- references ---------------------------------------------------------------------------------


class TwoPole:
    def __init__(self, n):
        arg = 4.442882938158366 / n
        a = math.exp(-arg)
        self.c2 = 2.0 * a * math.cos(arg)
        self.c3 = -(a * a)
        self.c1 = 1.0 - self.c2 - self.c3
        self.hist = []  # (input, output), newest last

    def step(self, x):
        if len(self.hist) >= 2:
            (_, f2), (x1, f1) = self.hist[-2:]
            f = (self.c1 * midpoint(x, x1) + self.c2 * f1) + self.c3 * f2
        else:
            f = x
        self.hist = (self.hist + [(x, f)])[-2:]
        return f


class Highpass:
    def __init__(self, n):
        w = 4.442212012175967 / n
        self.alpha = (math.cos(w) + math.sin(w) - 1.0) / math.cos(w)
        self.xs, self.hs = [], [0.0, 0.0]

    def step(self, x):
        a = self.alpha
        if len(self.xs) >= 2:
            x2, x1 = self.xs[-2:]
            h2, h1 = self.hs[-2:]
            h = ((1 - a / 2) * (1 - a / 2) * (x - 2 * x1 + x2) + 2 * (1 - a) * h1
                 - (1 - a) * (1 - a) * h2)
        else:
            h = 0.0
        self.xs = (self.xs + [x])[-2:]
        self.hs = (self.hs + [h])[-2:]
        return h


class Bandpass:
    def __init__(self, n, bw):
        beta = math.cos(2 * math.pi / n)
        gamma = 1 / math.cos(4 * math.pi * bw / n)
        self.alpha = gamma - math.sqrt(gamma * gamma - 1)
        self.k_in = (1 - self.alpha) / 2
        self.k1 = beta * (1 + self.alpha)
        self.xs, self.bps = [], [0.0, 0.0]

    def step(self, x):
        if len(self.xs) >= 2:
            bp = self.k_in * (x - self.xs[-2]) + self.k1 * self.bps[-1] - self.alpha * self.bps[-2]
        else:
            bp = 0.0
        self.xs = (self.xs + [x])[-2:]
        self.bps = (self.bps + [bp])[-2:]
        return bp


def run(make, xs):
    f = make()
    return [f.step(x) for x in xs]


def ref_itrend(n, xs):
    a = 2.0 / (n + 1.0)
    out = []
    for i, x in enumerate(xs):
        x1 = xs[i - 1] if i >= 1 else x
        x2 = xs[i - 2] if i >= 2 else x
        if i < 7:
            it = (x + 2.0 * x1 + x2) / 4.0
        else:
            it = ((a - a * a / 4.0) * x + 0.5 * a * a * x1 - (a - 0.75 * a * a) * x2
                  + 2.0 * (1.0 - a) * out[-1] - (1.0 - a) * (1.0 - a) * out[-2])
        out.append(it)
    return out


def ref_cybernetic(n, xs):
    a = 2.0 / (n + 1.0)
    s, c = [], []
    for i, x in enumerate(xs):
        s.append((x + 2.0 * xs[i - 1] + 2.0 * xs[i - 2] + xs[i - 3]) / 6.0 if i >= 3 else x)
        if i >= 2:
            c.append((1 - a / 2) * (1 - a / 2) * (s[-1] - 2.0 * s[-2] + s[-3])
                     + 2 * (1 - a) * c[-1] - (1 - a) * (1 - a) * c[-2])
        else:
            x1 = xs[i - 1] if i >= 1 else x
            c.append((x - 2.0 * x1 + x) / 4.0)
    return c


def ref_flex(n, xs, reflex):
    f = run(lambda: TwoPole(n), xs)
    out, ms = [], 0.0
    for t in range(len(xs)):
        if t < n:
            out.append(math.nan)
            continue
        if reflex:
            slope = (f[t - n] - f[t]) / n
            total = 0.0
            for i in range(1, n + 1):
                total += (f[t] + i * slope) - f[t - i]
        else:
            total = 0.0
            for i in range(1, n + 1):
                total += f[t] - f[t - i]
        total = total / n
        ms = 0.04 * total * total + 0.96 * ms
        out.append(total / math.sqrt(ms) if ms > 0 else 0.0)
    return out


def ref_laguerre(n, xs):
    ds, out = [], []
    L = filt = None
    for x in xs:
        if L is None:
            L, filt = [x] * 4, x
        ds = (ds + [abs(x - filt)])[-n:]
        hh, ll = max(ds), min(ds)
        g = 0.0
        if hh - ll > 0:
            s = sorted((d - ll) / (hh - ll) for d in ds)
            m = len(s)
            g = s[m // 2] if m % 2 else (s[m // 2 - 1] + s[m // 2]) / 2
        n0 = g * L[0] + (1 - g) * x
        n1 = g * L[1] + L[0] - g * n0
        n2 = g * L[2] + L[1] - g * n1
        n3 = g * L[3] + L[2] - g * n2
        L = [n0, n1, n2, n3]
        filt = (n0 + 2 * n1 + 2 * n2 + n3) / 6
        out.append(filt if len(ds) == n else math.nan)
    return out


def ref_cog(n, xs):
    out = []
    for t in range(len(xs)):
        if t < n - 1:
            out.append(math.nan)
            continue
        num = den = 0.0
        for i in range(n):
            num += (i + 1) * xs[t - i]
            den += xs[t - i]
        out.append(0.0 if not abs(den) > 2.220446049250313e-16 else (n + 1) / 2 - num / den)
    return out


def ref_fisher(n, xs):
    out, s = [], 0.0
    for t in range(len(xs)):
        if t < n - 1:
            out.append(math.nan)
            continue
        w = xs[t - n + 1 : t + 1]
        hi, lo = max(w), min(w)
        v = fma((xs[t] - lo) / (hi - lo), 2.0, -1.0) if hi - lo > 0 else 0.0
        s = fma(v, 0.33, 0.67 * s)
        c = min(max(s, -0.999), 0.999)
        out.append(0.5 * math.log((1 + c) / (1 - c)))
    return out


def ref_stochastic(n, xs):
    hp, roof, smooth = Highpass(48), TwoPole(10), TwoPole(10)
    fs, out, stoc = [], [], 0.0
    for x in xs:
        fs.append(roof.step(hp.step(x)))
        if len(fs) < n:
            out.append(math.nan)
            continue
        w = fs[-n:]
        if max(w) - min(w) > 0:
            stoc = (fs[-1] - min(w)) / (max(w) - min(w))
        out.append(smooth.step(stoc))
    return out


def ref_ebsw(hp_n, ss_n, xs):
    w = 2 * math.pi / hp_n
    alpha = (1 - math.sin(w)) / math.cos(w)
    ss = TwoPole(ss_n)
    hp, fs, out = 0.0, [], []
    for i, x in enumerate(xs):
        hp = 0.5 * (1 + alpha) * (x - xs[i - 1]) + alpha * hp if i else 0.0
        fs.append(ss.step(hp))
        if i < 2:
            out.append(math.nan)
            continue
        f0, f1, f2 = fs[-1], fs[-2], fs[-3]
        wave = (f0 + f1 + f2) / 3
        power = (f0 * f0 + f1 * f1 + f2 * f2) / 3
        out.append(min(max(wave / math.sqrt(power), -1.0), 1.0) if power > 0 else 0.0)
    return out


def ref_emd(n, fraction, xs):
    bps = run(lambda: Bandpass(n, 0.5), xs)
    peaks, valleys, out = [], [], []
    peak = valley = 0.0
    for t in range(len(xs)):
        if t >= 2:
            if bps[t - 1] > bps[t] and bps[t - 1] > bps[t - 2]:
                peak = bps[t - 1]
            if bps[t - 1] < bps[t] and bps[t - 1] < bps[t - 2]:
                valley = bps[t - 1]
        peaks.append(peak)
        valleys.append(valley)
        if t + 1 < max(2 * n, 50):
            out.append(math.nan)
            continue
        trend = np.mean(bps[t - 2 * n + 1 : t + 1])
        if trend > fraction * np.mean(peaks[-50:]):
            out.append(1.0)
        elif trend < fraction * np.mean(valleys[-50:]):
            out.append(-1.0)
        else:
            out.append(0.0)
    return out


def ref_periodogram(lo, hi, xs):
    hp, ss = Highpass(hi), TwoPole(lo)
    fs, out = [], []
    corr = [0.0] * (hi + 1)
    power = {p: 0.0 for p in range(lo, hi + 1)}
    max_power = dominant = 0.0
    for x in xs:
        fs.append(ss.step(hp.step(x)))
        if len(fs) < hi + 3:
            out.append(math.nan)
            continue
        back = fs[::-1]
        for lag in range(3, hi + 1):
            X, Y = back[0:3], back[lag : lag + 3]
            sx, sy = sum(X), sum(Y)
            sxx = sum(v * v for v in X)
            syy = sum(v * v for v in Y)
            sxy = sum(a * b for a, b in zip(X, Y))
            den = (3 * sxx - sx * sx) * (3 * syy - sy * sy)
            if den > 0:
                corr[lag] = (3 * sxy - sx * sy) / math.sqrt(den)
        max_power *= 0.995
        for p in range(lo, hi + 1):
            cp = sum(corr[k] * math.cos(2 * math.pi * k / p) for k in range(3, hi + 1))
            sp = sum(corr[k] * math.sin(2 * math.pi * k / p) for k in range(3, hi + 1))
            sq = cp * cp + sp * sp
            power[p] = 0.2 * sq * sq + 0.8 * power[p]
            max_power = max(max_power, power[p])
        rel = {p: power[p] / max_power if max_power > 0 else 0.0 for p in power}
        strong = [p for p in rel if rel[p] >= 0.5]
        if strong:
            dominant = sum(p * rel[p] for p in strong) / sum(rel[p] for p in strong)
        dominant = min(max(dominant, lo), hi)
        out.append(dominant)
    return out


def closes(n=240, seed=3):
    rng = np.random.default_rng(seed)
    t = np.arange(n)
    return list(100 + 0.05 * t + 4 * np.sin(2 * np.pi * t / 18) + rng.normal(0, 0.6, n))


BIT_EXACT = [
    ("SuperSmoother", [10], lambda xs: run(lambda: TwoPole(10), xs)),
    ("HighpassFilter", [12], lambda xs: run(lambda: Highpass(12), xs)),
    ("Decycler", [12], lambda xs: [x - h for x, h in zip(xs, run(lambda: Highpass(12), xs))]),
    ("BandpassFilter", [20, 0.3], lambda xs: run(lambda: Bandpass(20, 0.3), xs)),
    ("InstantaneousTrendline", [20], lambda xs: ref_itrend(20, xs)),
    ("CyberneticCycle", [10], lambda xs: ref_cybernetic(10, xs)),
    ("Reflex", [20], lambda xs: ref_flex(20, xs, True)),
    ("Trendflex", [20], lambda xs: ref_flex(20, xs, False)),
    ("AdaptiveLaguerreFilter", [8], lambda xs: ref_laguerre(8, xs)),
    ("AdaptiveLaguerreFilter", [9], lambda xs: ref_laguerre(9, xs)),
    ("DecyclerOscillator", [10, 30], lambda xs: [
        (x - a) - (x - b)
        for x, a, b in zip(xs, run(lambda: Highpass(10), xs), run(lambda: Highpass(30), xs))]),
    ("RoofingFilter", [48, 10], lambda xs: run(lambda: TwoPole(10),
                                               run(lambda: Highpass(48), xs))),
    ("CenterOfGravity", [10], lambda xs: ref_cog(10, xs)),
    ("FisherTransform", [10], lambda xs: ref_fisher(10, xs)),
    ("EhlersStochastic", [20], lambda xs: ref_stochastic(20, xs)),
    ("EvenBetterSinewave", [40, 10], lambda xs: ref_ebsw(40, 10, xs)),
    ("AutocorrelationPeriodogram", [10, 48], lambda xs: ref_periodogram(10, 48, xs)),
]


@pytest.mark.parametrize("name, params, ref", BIT_EXACT, ids=[f"{r[0]}{r[1]}" for r in BIT_EXACT])
def test_matches_reference_bit_for_bit(name, params, ref):
    xs = closes()
    got = values(name, params, xs)
    want = np.array(ref(xs))
    assert np.array_equal(got, want, equal_nan=True)


def test_empirical_mode_decomposition_matches_reference():
    # The 2 period mean is a running sum (re-summed every 16 x period), the reference a plain
    # mean: a difference of an ulp could only flip a value sitting exactly on a threshold.
    xs = closes(400)
    for fraction in (0.1, 0.5):
        got = values("EmpiricalModeDecomposition", [15, fraction], xs)
        assert np.array_equal(got, ref_emd(15, fraction, xs), equal_nan=True)
        assert set(got[49:]) <= {-1.0, 0.0, 1.0}


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        ("SuperSmoother", [10], 1), ("HighpassFilter", [10], 1), ("Decycler", [10], 1),
        ("BandpassFilter", [10, 0.3], 1), ("InstantaneousTrendline", [10], 1),
        ("CyberneticCycle", [10], 1), ("DecyclerOscillator", [10, 20], 1),
        ("RoofingFilter", [48, 10], 1), ("Reflex", [10], 11), ("Trendflex", [10], 11),
        ("AdaptiveLaguerreFilter", [10], 10), ("CenterOfGravity", [10], 10),
        ("FisherTransform", [10], 10), ("EhlersStochastic", [20], 20),
        ("EvenBetterSinewave", [40, 10], 3), ("EmpiricalModeDecomposition", [20, 0.1], 50),
        ("EmpiricalModeDecomposition", [30, 0.1], 60),
        ("AutocorrelationPeriodogram", [10, 48], 51),
    ],
)
def test_first_value_comes_at_warmup(name, params, warmup):
    assert ind.Indicator(name, params).warmup == warmup
    got = values(name, params, closes(100))
    assert np.isnan(got[: warmup - 1]).all()
    assert not np.isnan(got[warmup - 1 :]).any()


def test_start_up_rules():
    xs = [10.0, 12.0, 11.0, 13.0]
    ss = values("SuperSmoother", [10], xs)
    assert list(ss[:2]) == [10.0, 12.0] and ss[2] != 11.0
    dc = values("Decycler", [10], xs)
    assert list(dc[:2]) == [10.0, 12.0] and dc[2] != 11.0
    assert list(values("HighpassFilter", [10], xs)[:2]) == [0.0, 0.0]
    assert list(values("BandpassFilter", [10, 0.3], xs)[:2]) == [0.0, 0.0]
    # (x + 2 x1 + x2) / 4 with missing closes replaced by the close itself
    assert list(values("InstantaneousTrendline", [10], xs)[:3]) == [10.0, 11.0, 11.25]
    assert list(values("CyberneticCycle", [10], xs)[:2]) == [0.0, 1.0]


def test_laguerre_over_a_constant_series_stays_on_it():
    assert list(values("AdaptiveLaguerreFilter", [5], [42.5] * 12)[4:]) == [42.5] * 8


def test_bounded_outputs():
    xs = closes(300)
    ebsw = values("EvenBetterSinewave", [40, 10], xs)[2:]
    assert (np.abs(ebsw) <= 1.0).all()
    fisher = values("FisherTransform", [10], xs)[9:]
    assert (np.abs(fisher) <= 0.5 * math.log(1.999 / 0.001)).all()
    acp = values("AutocorrelationPeriodogram", [10, 48], xs)[50:]
    assert ((acp >= 10) & (acp <= 48)).all()
    # a clean 18-bar cycle is found as such once the spectrum has settled
    assert abs(acp[-1] - 18) < 1.5


def test_flat_input_degenerate_values():
    flat = [5.0] * 60
    assert set(values("Reflex", [10], flat)[10:]) == {0.0}
    assert set(values("FisherTransform", [10], flat)[9:]) == {0.0}
    assert set(values("EvenBetterSinewave", [20, 10], flat)[2:]) == {0.0}
    assert set(values("CenterOfGravity", [4], [0.0] * 8)[3:]) == {0.0}


@pytest.mark.parametrize("name, params", [("SuperSmoother", [10]), ("Reflex", [8]),
                                          ("AdaptiveLaguerreFilter", [6]),
                                          ("AutocorrelationPeriodogram", [10, 20])])
def test_non_finite_closes_are_invisible(name, params):
    xs = closes(60)
    dirty = xs[:20] + [math.nan] + xs[20:40] + [math.inf, -math.inf] + xs[40:]
    got = values(name, params, dirty)
    kept = np.array([v for v, x in zip(got, dirty) if math.isfinite(x)])
    assert np.isnan(got[[20, 41, 42]]).all()
    assert np.array_equal(kept, values(name, params, xs), equal_nan=True)


PERIOD_LINE = "invalid parameters for indicator {}: invalid period: {}"
PARAM_LINE = "invalid parameters for indicator {}: invalid parameter: {}"
MAX_LINE = "period exceeds the maximum supported window length (see MAX_PERIOD)"
ACP = "autocorrelation periodogram needs AvgLength < min_period < max_period"


@pytest.mark.parametrize(
    "name, params, line, message",
    [
        ("BandpassFilter", [20, 0.0], PARAM_LINE, "bandpass bandwidth must be in (0, 1)"),
        ("BandpassFilter", [20, 1.0], PARAM_LINE, "bandpass bandwidth must be in (0, 1)"),
        ("EmpiricalModeDecomposition", [20, 0.0], PERIOD_LINE, "fraction must be in (0, 1]"),
        ("EmpiricalModeDecomposition", [20, 1.5], PERIOD_LINE, "fraction must be in (0, 1]"),
        ("AutocorrelationPeriodogram", [3, 48], PERIOD_LINE, ACP),
        ("AutocorrelationPeriodogram", [48, 48], PERIOD_LINE, ACP),
        ("AutocorrelationPeriodogram", [48, 10], PERIOD_LINE, ACP),
        ("RoofingFilter", [10, 10], PERIOD_LINE, "lp_period must be strictly less than hp_period"),
        ("RoofingFilter", [10, 48], PERIOD_LINE, "lp_period must be strictly less than hp_period"),
        ("SuperSmoother", [16777217], PERIOD_LINE, MAX_LINE),
        ("Reflex", [16777217], PERIOD_LINE, MAX_LINE),
        ("DecyclerOscillator", [10, 16777217], PERIOD_LINE, MAX_LINE),
        ("AutocorrelationPeriodogram", [10, 16777217], PERIOD_LINE, MAX_LINE),
    ],
)
def test_constructor_messages(name, params, line, message):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    assert str(err.value) == line.format(name, message)


def test_fraction_of_one_is_accepted():
    assert ind.Indicator("EmpiricalModeDecomposition", [20, 1.0]).warmup == 50

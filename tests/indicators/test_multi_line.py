"""Multi-line oscillators and chart transforms.

Most members are compared bit for bit with slow Python references that repeat the library's
arithmetic step for step (running sums included); the volatility cone's reference recomputes each
deviation from scratch and uses a stated tolerance. TA-Lib and talipp are compared where their
definitions coincide; where they differ the test says how.
"""

import math
import statistics
from collections import deque

import pytest

from _reference import bars
from _smoothing_reference import NAN, EmaSeed, SumRing, bits_equal, fma
from quorva_screener import indicators as ind

MAX_PERIOD = 16777216
MAX_MESSAGE = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"


def make_bars(n=300, seed=11):
    d = bars(n, seed)
    d["volume"][::17] = 0.0  # some bars without volume
    return d


BARS = make_bars()


def rows(data=BARS):
    return [
        tuple(float(x) for x in r)
        for r in zip(data["open"], data["high"], data["low"], data["close"], data["volume"])
    ]


def compute(name, params, data=BARS):
    return {k: v.tolist() for k, v in ind.compute(name, params, **data).items()}


def columns(ref_rows, suffixes):
    """Reference rows (None, or a tuple of the outputs) -> {suffix: series}, value = first."""
    out = {s: [NAN if r is None else r[i] for r in ref_rows] for i, s in enumerate(suffixes)}
    out["value"] = out[suffixes[0]]
    return out


def assert_bits(got, want):
    assert got.keys() == want.keys()
    for k in want:
        assert bits_equal(got[k], want[k]), k


def build_error(name, params):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    return str(err.value)


# ---- slow references -------------------------------------------------------------------------


class WindowSums:
    """Running column sums over a window: s + x while filling, s + (x - evicted) once full,
    re-summed oldest to newest every 16 x n pushes."""

    def __init__(self, n, cols):
        self.n, self.win, self.sums, self.since = n, deque(), [0.0] * cols, 0

    def push(self, row):
        if len(self.win) == self.n:
            old = self.win.popleft()
            self.sums = [s + (x - y) for s, x, y in zip(self.sums, row, old)]
        else:
            self.sums = [s + x for s, x in zip(self.sums, row)]
        self.win.append(row)
        self.since += 1
        if self.since == 16 * self.n:
            s = [0.0] * len(self.sums)
            for r in self.win:
                s = [a + b for a, b in zip(s, r)]
            self.sums, self.since = s, 0
        return len(self.win) == self.n


class Vwma:
    def __init__(self, n):
        self.sums = WindowSums(n, 2)

    def push(self, price, volume):
        if not self.sums.push((price * volume, volume)):
            return None
        v = self.sums.sums[1]
        return self.sums.sums[0] / v if v > 0 else price


class Zlema:
    def __init__(self, n):
        self.inputs, self.lag, self.ema = deque(), (n - 1) // 2, EmaSeed(n)

    def push(self, x):
        self.inputs.append(x)
        if len(self.inputs) > self.lag + 1:
            self.inputs.popleft()
        if len(self.inputs) < self.lag + 1:
            return None
        return self.ema.push(fma(x, 2.0, -self.inputs[0]))


def stoch_k(c, hh, ll):
    return 50.0 if hh - ll == 0 else 100.0 * (c - ll) / (hh - ll)


def ref_stochastic(n, m, data=BARS):
    r, d, out = rows(data), SumRing(m), []
    for i, (_, _, _, c, _) in enumerate(r):
        if i + 1 < n:
            out.append(None)
            continue
        w = r[i + 1 - n : i + 1]
        k = stoch_k(c, max(b[1] for b in w), min(b[2] for b in w))
        dv = d.push(k)
        out.append(None if dv is None else (k, dv))
    return out


def ref_kase(n, m, data=BARS):
    r, fast, slow, out = rows(data), EmaSeed(m), EmaSeed(m), []
    for i, (_, _, _, c, _) in enumerate(r):
        if i + 1 < n:
            out.append(None)
            continue
        w = r[i + 1 - n : i + 1]
        f = fast.push(stoch_k(c, max(b[1] for b in w), min(b[2] for b in w)))
        s = None if f is None else slow.push(f)
        out.append(None if s is None else (f, s))
    return out


def ref_kst(closes, rs, ss, g):
    avgs, sig, out = [SumRing(s) for s in ss], SumRing(g), []
    for i, x in enumerate(closes):
        a = []
        for r, avg in zip(rs, avgs):
            v = None
            if i >= r:
                old = closes[i - r]
                v = avg.push(0.0 if old == 0 else 100.0 * (x - old) / old)
            elif avg.filled == avg.n:
                v = avg.sum / avg.n
            a.append(v)
        if any(v is None for v in a):
            out.append(None)
            continue
        kst = a[0] + 2.0 * a[1] + 3.0 * a[2] + 4.0 * a[3]
        s = sig.push(kst)
        out.append(None if s is None else (kst, s))
    return out


def ref_macd(closes, f, s, g, fast_cls=EmaSeed, signal_cls=EmaSeed):
    fast, slow, sig, out = fast_cls(f), fast_cls(s), signal_cls(g), []
    for x in closes:
        a, b = fast.push(x), slow.push(x)
        if a is None or b is None:
            out.append(None)
            continue
        macd = a - b
        sv = sig.push(macd)
        out.append(None if sv is None else (macd, sv, macd - sv))
    return out


def ref_vw_macd(f, s, g, data=BARS):
    fast, slow, sig, out = Vwma(f), Vwma(s), EmaSeed(g), []
    for _, _, _, c, v in rows(data):
        a, b = fast.push(c, v), slow.push(c, v)
        if a is None or b is None:
            out.append(None)
            continue
        macd = a - b
        sv = sig.push(macd)
        out.append(None if sv is None else (macd, sv, macd - sv))
    return out


class Smma:
    def __init__(self, p):
        self.p, self.seen, self.total, self.value = p, 0, 0.0, None

    def push(self, x):
        if self.seen < self.p:
            self.total += x
            self.seen += 1
            if self.seen == self.p:
                self.value = self.total / self.p
            return
        self.value = ((self.p - 1.0) * self.value + x) / self.p


def ref_gator(p0, p1, p2, data=BARS):
    s, out = [Smma(p0), Smma(p1), Smma(p2)], []
    for _, h, lo, _, _ in rows(data):
        for a in s:
            a.push((h + lo) / 2)
        if any(a.value is None for a in s):
            out.append(None)
            continue
        out.append((abs(s[0].value - s[1].value), -abs(s[1].value - s[2].value)))
    return out


def ref_elder(n, data=BARS):
    e, out = EmaSeed(n), []
    for _, h, lo, c, _ in rows(data):
        v = e.push(c)
        out.append(None if v is None else (h - v, lo - v))
    return out


def true_ranges(r):
    out = []
    for i, (_, h, lo, _, _) in enumerate(r):
        out.append(h - lo if i == 0 else max(h - lo, abs(h - r[i - 1][3]), abs(lo - r[i - 1][3])))
    return out


def ref_rwi(n, data=BARS):
    r = rows(data)
    tr, out = true_ranges(r), []
    for i in range(len(r)):
        if i + 1 < n:
            out.append(None)
            continue
        hi = lo = 0.0
        total = 0.0
        for x in range(2, n + 1):
            j = i - (x - 1)
            total += tr[j]
            a = math.sqrt(x) * (total / (x - 1))
            if a == 0:
                continue
            hi = max(hi, (r[i][1] - r[j][2]) / a)
            lo = max(lo, (r[j][1] - r[i][2]) / a)
        out.append((hi, lo))
    return out


def ref_vortex(n, data=BARS):
    r = rows(data)
    tr, sums, out = true_ranges(r), WindowSums(n, 3), [None]
    for i in range(1, len(r)):
        row = (abs(r[i][1] - r[i - 1][2]), abs(r[i][2] - r[i - 1][1]), tr[i])
        if not sums.push(row):
            out.append(None)
            continue
        a, b, t = sums.sums
        out.append((0.0, 0.0) if t == 0 else (a / t, b / t))
    return out


def ref_wave_trend(a, b, g, data=BARS):
    esa, dev, wt1, wt2, out = EmaSeed(a), EmaSeed(a), EmaSeed(b), SumRing(g), []
    for _, h, lo, c, _ in rows(data):
        ap = (h + lo + c) / 3
        e = esa.push(ap)
        d = None if e is None else dev.push(abs(ap - e))
        if d is None:
            out.append(None)
            continue
        ci = (ap - e) / (0.015 * d) if d > 16 * 2.220446049250313e-16 * max(abs(e), 1.0) else 0.0
        w1 = wt1.push(ci)
        w2 = None if w1 is None else wt2.push(w1)
        out.append(None if w2 is None else (w1, w2))
    return out


def heikin_ashi(ohlc_rows):
    """(o, h, l, c) per row or None -> (open, high, low, close) per row or None."""
    out, prev = [], None
    for row in ohlc_rows:
        if row is None:
            out.append(None)
            continue
        o, h, lo, c = row
        ha_open = (o + c) / 2 if prev is None else (prev[0] + prev[3]) / 2
        ha_close = (o + h + lo + c) * 0.25
        prev = (ha_open, max(h, ha_open, ha_close), min(lo, ha_open, ha_close), ha_close)
        out.append(prev)
    return out


def ref_smoothed_ha(n, data=BARS):
    emas, smooth = [EmaSeed(n) for _ in range(4)], []
    for r in rows(data):
        v = [e.push(x) for e, x in zip(emas, r[:4])]
        smooth.append(None if v[0] is None else tuple(v))
    return heikin_ashi(smooth)


def ref_volume_box(n, first, data=BARS):
    sma, out = SumRing(n), []
    for row in rows(data):
        avg = sma.push(row[4])
        out.append(None if avg is None else (first(row), row[4] / avg if avg > 0 else 0.0))
    return out


def ref_volatility_cone(w, hist, data=BARS):
    r = rows(data)
    rets = [math.log(r[i][3] / r[i - 1][3]) for i in range(1, len(r))]
    sigmas, out = [], [None]
    for i in range(len(rets)):
        if i + 1 < w:
            out.append(None)
            continue
        s = statistics.stdev(rets[i + 1 - w : i + 1])
        sigmas.append(s)
        if len(sigmas) < hist:
            out.append(None)
            continue
        kept = sorted(sigmas[-hist:])
        pct = 100.0 * sum(1 for x in kept if x <= s) / hist
        out.append((s, kept[0], statistics.median(kept), kept[-1], pct))
    return out


CLOSES = [float(x) for x in BARS["close"]]

EXACT_CASES = [
    ("Stochastic", [14, 3], ["k", "d"], lambda: ref_stochastic(14, 3)),
    ("Stochastic", [1, 1], ["k", "d"], lambda: ref_stochastic(1, 1)),
    ("KasePermissionStochastic", [10, 3], ["fast", "slow"], lambda: ref_kase(10, 3)),
    (
        "Kst",
        [10, 15, 20, 30, 10, 10, 10, 15, 9],
        ["kst", "signal"],
        lambda: ref_kst(CLOSES, [10, 15, 20, 30], [10, 10, 10, 15], 9),
    ),
    (
        "MacdIndicator",
        [12, 26, 9],
        ["macd", "signal", "histogram"],
        lambda: ref_macd(CLOSES, 12, 26, 9),
    ),
    ("MacdFix", [5], ["macd", "signal", "histogram"], lambda: ref_macd(CLOSES, 12, 26, 5)),
    (
        "VolumeWeightedMacd",
        [3, 7, 4],
        ["macd", "signal", "histogram"],
        lambda: ref_vw_macd(3, 7, 4),
    ),
    (
        "ZeroLagMacd",
        [6, 13, 5],
        ["macd", "signal", "histogram"],
        lambda: ref_macd(CLOSES, 6, 13, 5, Zlema, Zlema),
    ),
    ("GatorOscillator", [13, 8, 5], ["upper", "lower"], lambda: ref_gator(13, 8, 5)),
    ("ElderRay", [13], ["bull_power", "bear_power"], lambda: ref_elder(13)),
    ("Rwi", [8], ["high", "low"], lambda: ref_rwi(8)),
    ("Vortex", [5], ["plus", "minus"], lambda: ref_vortex(5)),
    ("WaveTrend", [10, 21, 4], ["wt1", "wt2"], lambda: ref_wave_trend(10, 21, 4)),
    (
        "SmoothedHeikinAshi",
        [5],
        ["open", "high", "low", "close"],
        lambda: ref_smoothed_ha(5),
    ),
    ("CandleVolume", [4], ["body", "width"], lambda: ref_volume_box(4, lambda r: r[3] - r[0])),
    ("Equivolume", [4], ["height", "width"], lambda: ref_volume_box(4, lambda r: r[1] - r[2])),
]


@pytest.mark.parametrize(
    "name, params, suffixes, ref", EXACT_CASES, ids=[f"{c[0]}{c[1]}" for c in EXACT_CASES]
)
def test_matches_reference_bit_for_bit(name, params, suffixes, ref):
    want = ref()
    assert_bits(compute(name, params), columns(want, suffixes))
    # the first value comes exactly when warmup() says
    first = next(i for i, r in enumerate(want) if r is not None)
    assert ind.Indicator(name, params).warmup == first + 1


def test_running_sums_are_resummed_over_a_long_series():
    # 2000 bars push every SumRing / window sum through several exact re-summations
    data = make_bars(2000, seed=3)
    assert_bits(compute("Vortex", [7], data), columns(ref_vortex(7, data), ["plus", "minus"]))
    assert_bits(
        compute("VolumeWeightedMacd", [5, 9, 3], data),
        columns(ref_vw_macd(5, 9, 3, data), ["macd", "signal", "histogram"]),
    )


def test_volatility_cone_against_recomputed_deviations():
    # The library keeps shifted running moments; the reference recomputes each deviation with
    # statistics.stdev, so the two agree to rounding only.
    got = compute("VolatilityCone", [10, 20])
    want = columns(ref_volatility_cone(10, 20), ["current", "min", "median", "max", "percentile"])
    for k in want:
        for g, w in zip(got[k], want[k]):
            assert (math.isnan(g) and math.isnan(w)) or g == pytest.approx(w, rel=1e-9), k
    assert ind.Indicator("VolatilityCone", [10, 20]).warmup == 30
    assert sum(not math.isnan(x) for x in got["value"]) == len(CLOSES) - 29


def test_volatility_cone_skips_closes_that_are_not_positive():
    # a log return needs positive closes: a bar closing at 0 is invisible
    c = [100.0, 101.0, 99.0, 102.0, 100.5, 103.0, 101.0]
    with_zero = c[:3] + [0.0] + c[3:]
    a = ind.compute("VolatilityCone", [2, 2], close=c, open=c, high=c, low=c)["value"].tolist()
    b = ind.compute("VolatilityCone", [2, 2], close=with_zero, open=with_zero, high=with_zero,
                    low=with_zero)["value"].tolist()
    assert bits_equal(b[:3] + b[4:], a) and math.isnan(b[3])


# ---- worked examples from the definitions ------------------------------------------------------


def test_stochastic_flat_window_gives_fifty():
    # three identical bars, then a fourth: %K is 50 on the flat window, first yield at bar 4
    # (the 50 of bar 3 shows in %D = (50 + 75) / 2)
    o = lo = [10.0, 10.0, 10.0, 10.0]
    h = [10.0, 10.0, 10.0, 12.0]
    c = [10.0, 10.0, 10.0, 11.5]
    out = ind.compute("Stochastic", [3, 2], open=o, high=h, low=lo, close=c)
    assert bits_equal(out["k"].tolist(), [NAN, NAN, NAN, 75.0])
    assert bits_equal(out["d"].tolist(), [NAN, NAN, NAN, 62.5])


def test_kst_uses_zero_for_a_rate_of_change_from_a_zero_close():
    # r = 1 for all four lines and s = 1: kst = 10 x ROC(1); the close 1 step back is 0 once
    out = ind.compute("Kst", [1, 1, 1, 1, 1, 1, 1, 1, 1], close=[0.0, 5.0, 10.0])
    assert bits_equal(out["kst"].tolist(), [NAN, 0.0, 1000.0])


def test_macd_fix_and_the_macd_alias_equal_macd_indicator():
    want = compute("MacdIndicator", [12, 26, 9])
    assert_bits(compute("MacdFix", [9]), want)
    assert_bits(compute("Macd", [12, 26, 9]), want)
    assert ind.Indicator("MacdFix", [9]).warmup == 34


def test_candle_volume_without_volume_has_zero_width():
    c = [1.0, 2.0, 3.0]
    out = ind.compute("CandleVolume", [2], open=[1.0, 1.5, 2.0], high=c, low=[1.0, 1.5, 2.0],
                      close=c, volume=[0.0, 0.0, 0.0])
    assert bits_equal(out["width"].tolist(), [NAN, 0.0, 0.0])
    assert bits_equal(out["body"].tolist(), [NAN, 0.5, 1.0])


def test_gator_lower_line_is_never_positive():
    lower = compute("GatorOscillator", [13, 8, 5])["lower"]
    assert all(x <= 0 for x in lower if not math.isnan(x))


def test_wave_trend_on_a_flat_series_is_zero():
    # d stays 0, so ci falls back to 0 instead of dividing by zero
    c = [50.0] * 8
    out = ind.compute("WaveTrend", [2, 2, 2], open=c, high=c, low=c, close=c)
    assert bits_equal(out["wt1"].tolist(), [NAN] * 4 + [0.0] * 4)


def test_rwi_skips_lookbacks_without_range():
    # constant bars: every A_x is 0, so both lines stay at 0
    c = [7.0] * 4
    out = ind.compute("Rwi", [3], open=c, high=c, low=c, close=c)
    assert bits_equal(out["high"].tolist(), [NAN, NAN, 0.0, 0.0])
    assert bits_equal(out["low"].tolist(), [NAN, NAN, 0.0, 0.0])


def test_vortex_with_no_true_range_is_zero():
    c = [3.0] * 4
    out = ind.compute("Vortex", [2], open=c, high=c, low=c, close=c)
    assert bits_equal(out["plus"].tolist(), [NAN, NAN, 0.0, 0.0])
    assert bits_equal(out["minus"].tolist(), [NAN, NAN, 0.0, 0.0])


# ---- input acceptance ------------------------------------------------------------------------


@pytest.mark.parametrize(
    "name, params", [("MacdIndicator", [3, 5, 2]), ("Kst", [1, 2, 3, 4, 2, 2, 2, 2, 2])]
)
def test_non_finite_close_is_invisible(name, params):
    clean = CLOSES[:60]
    dirty = clean[:20] + [NAN, math.inf] + clean[20:40] + [-math.inf] + clean[40:]
    a = ind.compute(name, params, close=clean)
    b = ind.compute(name, params, close=dirty)
    keep = [i for i, x in enumerate(dirty) if math.isfinite(x)]
    for key in a:
        assert bits_equal([b[key].tolist()[i] for i in keep], a[key].tolist())
        assert all(math.isnan(b[key][i]) for i in range(len(dirty)) if i not in keep)


@pytest.mark.parametrize(
    "name, params", [("Stochastic", [5, 3]), ("WaveTrend", [3, 4, 2]), ("Rwi", [4])]
)
def test_invalid_bar_is_invisible(name, params):
    ev = ind.Indicator(name, params)
    twin = ind.Indicator(name, params)
    for i, (o, h, lo, c, v) in enumerate(rows()[:40]):
        if i % 7 == 3:
            # high below low: rejected, no state change
            assert ev.update(c, open=o, high=lo - 1, low=h + 1, volume=v) is None
        a = ev.update(c, open=o, high=h, low=lo, volume=v)
        b = twin.update(c, open=o, high=h, low=lo, volume=v)
        assert bits_equal([NAN if a is None else a], [NAN if b is None else b])


# ---- construction ----------------------------------------------------------------------------

FAST_SLOW = "invalid period: fast period must be strictly less than slow period"
ZERO_LAG = "invalid period: ZeroLagMACD fast period must be strictly less than slow"
CONE = "invalid period: volatility cone window and lookback must both be >= 2"

CONSTRUCTOR_CASES = [
    ("Stochastic", [MAX_PERIOD + 1, 3], MAX_MESSAGE),
    ("Stochastic", [14, MAX_PERIOD + 1], MAX_MESSAGE),
    ("KasePermissionStochastic", [5, MAX_PERIOD + 1], MAX_MESSAGE),
    ("Kst", [10, 15, 20, MAX_PERIOD + 1, 10, 10, 10, 15, 9], MAX_MESSAGE),
    ("MacdIndicator", [26, 12, 9], FAST_SLOW),
    ("MacdIndicator", [12, 12, 9], FAST_SLOW),
    # the period rules of every parameter come before the rule between them
    ("MacdIndicator", [26, 12, MAX_PERIOD + 1], MAX_MESSAGE),
    ("MacdFix", [MAX_PERIOD + 1], MAX_MESSAGE),
    ("VolumeWeightedMacd", [26, 12, 9], FAST_SLOW),
    ("ZeroLagMacd", [26, 12, 9], ZERO_LAG),
    ("GatorOscillator", [13, MAX_PERIOD + 1, 5], MAX_MESSAGE),
    ("ElderRay", [MAX_PERIOD + 1], MAX_MESSAGE),
    ("Rwi", [1], "invalid period: RWI requires period >= 2"),
    ("WaveTrend", [10, 21, MAX_PERIOD + 1], MAX_MESSAGE),
    ("Equivolume", [MAX_PERIOD + 1], MAX_MESSAGE),
    ("VolatilityCone", [1, 20], CONE),
    ("VolatilityCone", [20, 1], CONE),
]


@pytest.mark.parametrize("name, params, message", CONSTRUCTOR_CASES)
def test_constructor_messages(name, params, message):
    # a period of 0 is refused by the parameter reader already (the contract suite checks it)
    assert build_error(name, params) == f"invalid parameters for indicator {name}: {message}"


def test_macd_alias_errors_name_macd_indicator():
    text = build_error("Macd", [26, 12, 9])
    assert text == build_error("MacdIndicator", [26, 12, 9])
    assert "MacdIndicator" in text


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        ("Stochastic", [14, 3], 16),
        ("KasePermissionStochastic", [10, 3], 14),
        ("Kst", [10, 15, 20, 30, 10, 10, 10, 15, 9], 53),
        ("MacdIndicator", [12, 26, 9], 34),
        ("ZeroLagMacd", [12, 26, 9], 50),
        ("GatorOscillator", [5, 13, 8], 13),
        ("Rwi", [14], 14),
        ("Vortex", [14], 15),
        ("WaveTrend", [10, 21, 4], 42),
        ("VolatilityCone", [20, 30], 50),
    ],
)
def test_warmups(name, params, warmup):
    assert ind.Indicator(name, params).warmup == warmup


def test_largest_period_is_accepted():
    assert ind.Indicator("ElderRay", [MAX_PERIOD]).warmup == MAX_PERIOD

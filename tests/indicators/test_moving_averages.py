"""Moving averages, and the shared window machinery seen through Sma and Ema.

Values are compared bit for bit with slow Python references that repeat the library's arithmetic
(same order, fma rounded once), except where a peer library is the reference (stated there).
"""

import math

import pytest

from _smoothing_reference import (
    NAN,
    Cmo,
    EmaSeed,
    SumRing,
    Wma,
    bits_equal,
    fma,
    random_walk,
    run,
)
from quorva_screener import indicators as ind

MAX_PERIOD = 16777216


def values(name, params, closes):
    return ind.compute(name, params, close=closes)["value"].tolist()


def build_error(name, params):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    return str(err.value)


# --- the window machinery, through Sma and Ema ---------------------------------------------


@pytest.mark.parametrize("name", ["Sma", "Ema", "Wma", "Kama", "MedianMa", "Jma", "HoltWinters"])
@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
def test_non_finite_close_between_finite_ones_is_invisible(name, bad):
    params = {"Kama": [4, 2, 30], "Jma": [5, 0, 2], "HoltWinters": [0.5, 0.3]}.get(name, [3])
    closes = random_walk(12)
    clean = ind.Indicator(name, params)
    dirty = ind.Indicator(name, params)
    want = [clean.update(x) for x in closes]
    got = []
    for i, x in enumerate(closes):
        if i in (2, 7):
            assert dirty.update(bad) is None
        got.append(dirty.update(x))
    assert got == want


@pytest.mark.parametrize("name", ["Sma", "Ema"])
def test_period_one_yields_at_the_first_input(name):
    assert values(name, [1], [5.0, 7.0, -2.5]) == [5.0, 7.0, -2.5]


@pytest.mark.parametrize("name", ["Sma", "Ema"])
def test_period_bounds(name):
    assert ind.Indicator(name, [MAX_PERIOD]).warmup == MAX_PERIOD
    assert build_error(name, [MAX_PERIOD + 1]) == (
        f"invalid parameters for indicator {name}: invalid period: "
        "period exceeds the maximum supported window length (see MAX_PERIOD)"
    )


def test_sum_ring_resummation_returns_to_the_exact_mean():
    # A huge close swamps the small ones in the running sum; once it has left the window the
    # running mean is off until the exact re-summation at update 16 x period puts it back.
    period = 4
    closes = [1e17, 0.1, 0.7, 0.3] + [0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7] * 12
    got = values("Sma", [period], closes)
    assert bits_equal(got, run(SumRing(period), closes))

    def exact_mean(i):
        s = 0.0
        for v in closes[i - period + 1 : i + 1]:
            s += v
        return s / period

    resum = 16 * period - 1
    assert got[resum - 1] != exact_mean(resum - 1)  # drifted after the large value left
    assert got[resum] == exact_mean(resum)
    assert got[resum + 2 * period] == pytest.approx(exact_mean(resum + 2 * period), rel=1e-15)


# --- worked examples -----------------------------------------------------------------------


@pytest.mark.parametrize(
    "name, params, closes, expected",
    [
        ("Ema", [3], [1, 2, 3, 4], [NAN, NAN, 2.0, fma(0.5, 4.0, 0.5 * 2.0)]),
        ("Wma", [3], [1, 2, 3, 4], [NAN, NAN, 14 / 6, 20 / 6]),
        ("Trima", [4], [1, 2, 3, 4, 5], [NAN, NAN, NAN, 2.5, 3.5]),
        ("Hma", [1], [3, 1, 4, 1, 5], [3.0, 1.0, 4.0, 1.0, 5.0]),
        ("Kama", [3, 2, 30], [5] * 6, [NAN, NAN, NAN, 5.0, 5.0, 5.0]),
        # closes of 0 and below are skipped; the sum of logs runs on between re-summations
        ("GeometricMa", [2], [4, 0, -1, 9, 1],
         [NAN, NAN, NAN, 6.0, math.exp(((math.log(4) + math.log(9)) + (0.0 - math.log(4))) / 2)]),
        ("McGinleyDynamic", [2], [1, 3, 0, 5], [NAN, 2.0, 2.0, 2.0 + 3.0 / (2.5**4 * 1.2)]),
        ("HoltWinters", [0.5, 0.5], [1, 2, 4], [NAN, 3.0, 4.75]),
        ("Smma", [2], [1, 2, 3, 4], [NAN, 1.5, 2.25, 3.125]),
        ("MidPoint", [3], [1, 5, 2, 0], [NAN, NAN, 3.0, 2.5]),
        ("MedianMa", [4], [4, 1, 3, 2, 9], [NAN, NAN, NAN, 2.5, 2.5]),
        ("Jma", [7, 0, 2], [10.0], [10.0]),
        # a flat window has no ranges, so alpha is 0.01 and the value stays put
        ("Frama", [4], [2, 2, 2, 2, 2], [NAN, NAN, NAN, 2.0, 2.0]),
        # cmo of a steady rise is 100, so k = 2 / (3 + 1) and the first value is the close
        ("Vidya", [3, 2], [1, 2, 3, 4], [NAN, NAN, 3.0, 3.5]),
    ],
)
def test_worked_examples(name, params, closes, expected):
    assert bits_equal(values(name, params, [float(c) for c in closes]), expected)


# --- bit-for-bit references ----------------------------------------------------------------


def ema_cascade(n, k, combine):
    stages = [EmaSeed(n) for _ in range(k)]

    def push(x):
        v = x
        for s in stages:
            v = s.push(v)
            if v is None:
                return None
        return combine(*[s.value for s in stages])

    return push


def chain(first, second):
    def push(x):
        a = first.push(x)
        return None if a is None else second.push(a)

    return push


def smma(n):
    st = {"seen": 0, "sum": 0.0, "v": None}

    def push(x):
        if st["seen"] < n:
            st["sum"] += x
            st["seen"] += 1
            if st["seen"] < n:
                return None
            st["v"] = st["sum"] / n
            return st["v"]
        st["v"] = (st["v"] * (n - 1.0) + x) / n
        return st["v"]

    return push


def hull(n, make):
    half = max(n // 2, 1)
    s = max(int(math.floor(math.sqrt(n) + 0.5)), 1)
    a, b, c = make(half), make(n), make(s)

    def push(x):
        u, v = a.push(x), b.push(x)
        if u is None or v is None:
            return None
        return c.push(2.0 * u - v)

    return push


def zlema(n):
    lag = (n - 1) // 2
    win, ema = [], EmaSeed(n)

    def push(x):
        win.append(x)
        if len(win) > lag + 1:
            win.pop(0)
        if len(win) < lag + 1:
            return None
        return ema.push(fma(x, 2.0, -win[0]))

    return push


def weighted_window(weights, divisor=None):
    win = []

    def push(x):
        win.append(x)
        if len(win) > len(weights):
            win.pop(0)
        if len(win) < len(weights):
            return None
        s = 0.0
        for w, v in zip(weights, win):
            s += w * v
        return s if divisor is None else s / divisor

    return push


def alma(n, offset, sigma):
    m = (n - 1.0) * offset
    ns = n / sigma
    s = 2.0 * (ns * ns)
    w = [math.exp(-((i - m) * (i - m)) / s) for i in range(n)]
    total = 0.0
    for v in w:
        total += v
    return weighted_window([v / total for v in w])


def sine_weighted(n):
    step = math.pi / (n + 1.0)
    w = [math.sin((i + 1.0) * step) for i in range(n)]
    total = 0.0
    for v in w:
        total += v
    return weighted_window(w, total)


def geometric(n):
    win, st = [], {"sum": 0.0, "since": 0}

    def push(x):
        if not x > 0:
            return None
        lg = math.log(x)
        win.append(lg)
        if len(win) > n:
            st["sum"] = st["sum"] + (lg - win.pop(0))
        else:
            st["sum"] = st["sum"] + lg
        st["since"] += 1
        if st["since"] == n:
            s = 0.0
            for v in win:
                s += v
            st["sum"], st["since"] = s, 0
        return math.exp(st["sum"] / n) if len(win) == n else None

    return push


def rolling(n, fn):
    win = []

    def push(x):
        win.append(x)
        if len(win) > n:
            win.pop(0)
        return fn(win) if len(win) == n else None

    return push


def median(win):
    v = sorted(win)
    k = len(v)
    return v[k // 2] if k % 2 else (v[k // 2 - 1] + v[k // 2]) / 2.0


def t3(n, v):
    v2, v3 = v * v, v * v * v
    c1, c2 = -v3, 3.0 * v2 + 3.0 * v3
    c3, c4 = -6.0 * v2 - 3.0 * v - 3.0 * v3, 1.0 + 3.0 * v + v3 + 3.0 * v2
    return ema_cascade(n, 6, lambda e1, e2, e3, e4, e5, e6: (c2 * e5 + c1 * e6) + c3 * e4 + c4 * e3)


def kama(n, fast, slow):
    f, s = 2.0 / (fast + 1.0), 2.0 / (slow + 1.0)
    win, st = [], {"v": None}

    def push(x):
        win.append(x)
        if len(win) > n + 1:
            win.pop(0)
        if len(win) < n + 1:
            return None
        vol = 0.0
        for a, b in zip(win, win[1:]):
            vol += abs(b - a)
        er = 0.0 if vol == 0 else abs(x - win[0]) / vol
        sc = (er * (f - s) + s) ** 2
        prev = win[0] if st["v"] is None else st["v"]
        st["v"] = sc * (x - prev) + prev
        return st["v"]

    return push


def frama(n):
    win, st = [], {"v": None}

    def push(x):
        win.append(x)
        if len(win) > n:
            win.pop(0)
        if len(win) < n:
            return None
        h = n // 2
        n1 = (max(win[:h]) - min(win[:h])) / h
        n2 = (max(win[h:]) - min(win[h:])) / h
        n3 = (max(win) - min(win)) / n
        alpha = 0.01
        if n3 > 0 and n1 > 0 and n2 > 0:
            d = (math.log(n1 + n2) - math.log(n3)) / 0.6931471805599453
            alpha = min(max(math.exp(-4.6 * (d - 1.0)), 0.01), 1.0)
        prev = x if st["v"] is None else st["v"]
        st["v"] = (1.0 - alpha) * prev + alpha * x
        return st["v"]

    return push


def jma(n, phase, power):
    k = 0.45 * (n - 1.0)
    beta = k / (k + 2.0)
    alpha = math.pow(beta, power)
    pr = min(max(phase / 100.0 + 1.5, 0.5), 2.5)
    st = {}

    def push(x):
        if not st:
            st.update(e0=x, e1=0.0, e2=0.0, v=x)
            return x
        st["e0"] = st["e0"] * alpha + x * (1.0 - alpha)
        st["e1"] = beta * st["e1"] + (1.0 - beta) * (x - st["e0"])
        oma = 1.0 - alpha
        st["e2"] = alpha * alpha * st["e2"] + (st["e0"] + pr * st["e1"] - st["v"]) * (oma * oma)
        st["v"] = st["v"] + st["e2"]
        return st["v"]

    return push


def vidya(n, m):
    cmo, k0, st = Cmo(m).push, 2.0 / (n + 1.0), {"v": None}

    def push(x):
        c = cmo(x)
        if c is None:
            return None
        k = abs(c) / 100.0 * k0
        prev = x if st["v"] is None else st["v"]
        st["v"] = (1.0 - k) * prev + k * x
        return st["v"]

    return push


def mcginley(n):
    st = {"seen": 0, "sum": 0.0, "v": None}

    def push(x):
        if st["seen"] < n:
            st["sum"] += x
            st["seen"] += 1
            if st["seen"] < n:
                return None
            st["v"] = st["sum"] / n
            return st["v"]
        if x > 0 and st["v"] > 0:
            st["v"] = st["v"] + (x - st["v"]) / (math.pow(x / st["v"], 4.0) * (0.6 * n))
        return st["v"]

    return push


def holt_winters(alpha, beta):
    st = {}

    def push(x):
        if "first" not in st:
            st["first"] = x
            return None
        if "level" not in st:
            st["level"], st["trend"] = x, x - st["first"]
            return st["level"] + st["trend"]
        level = (st["level"] + st["trend"]) * (1.0 - alpha) + x * alpha
        st["trend"] = (1.0 - beta) * st["trend"] + (level - st["level"]) * beta
        st["level"] = level
        return level + st["trend"]

    return push


def midpoint(win):
    return (max(win) + min(win)) / 2.0


REFERENCES = [
    ("Sma", [7], lambda: SumRing(7)),
    ("Ema", [7], lambda: EmaSeed(7)),
    ("Wma", [7], lambda: Wma(7)),
    ("Dema", [6], lambda: ema_cascade(6, 2, lambda a, b: 2.0 * a - b)),
    ("Tema", [5], lambda: ema_cascade(5, 3, lambda a, b, c: 3.0 * a - 3.0 * b + c)),
    ("Trima", [9], lambda: chain(SumRing(5), SumRing(5))),
    ("Trima", [10], lambda: chain(SumRing(5), SumRing(6))),
    ("Smma", [6], lambda: smma(6)),
    ("Hma", [9], lambda: hull(9, Wma)),
    ("Hma", [12], lambda: hull(12, Wma)),
    ("Ehma", [9], lambda: hull(9, EmaSeed)),
    ("Zlema", [8], lambda: zlema(8)),
    ("Alma", [9, 0.85, 6.0], lambda: alma(9, 0.85, 6.0)),
    ("SineWeightedMa", [8], lambda: sine_weighted(8)),
    ("GeometricMa", [6], lambda: geometric(6)),
    ("MedianMa", [5], lambda: rolling(5, median)),
    ("MedianMa", [6], lambda: rolling(6, median)),
    ("GeneralizedDema", [6, 0.7], lambda: ema_cascade(6, 2, lambda a, b: a * 1.7 - b * 0.7)),
    ("T3", [4, 0.7], lambda: t3(4, 0.7)),
    ("Kama", [10, 2, 30], lambda: kama(10, 2, 30)),
    ("Frama", [8], lambda: frama(8)),
    ("Jma", [7, 50, 2], lambda: jma(7, 50.0, 2)),
    ("Jma", [10, -200, 4], lambda: jma(10, -200.0, 4)),
    ("Vidya", [9, 4], lambda: vidya(9, 4)),
    ("McGinleyDynamic", [6], lambda: mcginley(6)),
    ("HoltWinters", [0.3, 0.1], lambda: holt_winters(0.3, 0.1)),
    ("MidPoint", [6], lambda: rolling(6, midpoint)),
]


@pytest.mark.parametrize("name, params, make", REFERENCES, ids=lambda v: v if isinstance(v, str) else None)
def test_matches_reference_bit_for_bit(name, params, make):
    closes = random_walk(160)
    # non-finite closes sprinkled in: NaN out at those steps, the rest as if they were absent
    dirty = list(closes)
    for i in (3, 40, 41, 99):
        dirty.insert(i, [math.nan, math.inf, -math.inf][i % 3])
    got = values(name, params, dirty)
    finite = [v for x, v in zip(dirty, got) if math.isfinite(x)]
    assert all(math.isnan(v) for x, v in zip(dirty, got) if not math.isfinite(x))
    assert bits_equal(finite, run(make(), closes))
    first = next(i for i, v in enumerate(finite) if not math.isnan(v))
    assert first + 1 == ind.Indicator(name, params).warmup


def test_vidya_matches_a_plain_recomputation_after_a_flat_stretch():
    # running gain/loss sums leave rounding residue here once every move has left the window
    # (plain add/subtract would give cmo -100); a flat window has cmo 0 and leaves the average
    closes = [167.7, 111.7, 128.8, 38.0, 38.0, 38.0, 38.0, 38.0]
    got = values("Vidya", [5, 3], closes)
    assert bits_equal(got, run(vidya(5, 3), closes))
    assert got[-1] == got[-2]


def test_warmups_of_the_cascades():
    for name, params, warmup in [
        ("Dema", [10], 19),
        ("Tema", [10], 28),
        ("T3", [5, 0.7], 25),
        ("GeneralizedDema", [10, 0.5], 19),
        ("Hma", [16], 19),
        ("Ehma", [10], 12),
        ("Zlema", [10], 14),
        ("Kama", [10, 2, 30], 11),
        ("Vidya", [9, 4], 5),
        ("HoltWinters", [0.5, 0.5], 2),
        ("Jma", [7, 0, 1], 1),
    ]:
        assert ind.Indicator(name, params).warmup == warmup, name


# --- construction --------------------------------------------------------------------------


@pytest.mark.parametrize(
    "name, params, message",
    [
        ("Alma", [9, 1.5, 6], "invalid period: ALMA offset must be a finite value in [0, 1]"),
        ("Alma", [9, -0.1, 6], "invalid period: ALMA offset must be a finite value in [0, 1]"),
        ("Alma", [9, 0.5, 0], "invalid period: ALMA sigma must be a finite positive value"),
        ("Alma", [0, 0.5, 0], "period must be greater than zero"),
        ("GeneralizedDema", [5, 1.01], "invalid period: GD volume factor must be a finite value in [0.0, 1.0]"),
        ("T3", [5, -0.5], "invalid period: T3 volume factor must be a finite value in [0.0, 1.0]"),
        ("Kama", [10, 30, 30], "invalid period: KAMA fast period must be strictly less than slow"),
        ("Kama", [10, 31, 30], "invalid period: KAMA fast period must be strictly less than slow"),
        ("Frama", [1], "invalid period: FRAMA period must be at least 2"),
        ("Frama", [3], "invalid period: FRAMA period must be even"),
        ("Jma", [7, 0, 0], "invalid period: JMA power must be in 1..=4"),
        ("Jma", [7, 0, 5], "invalid period: JMA power must be in 1..=4"),
        ("HoltWinters", [0, 0.5], "invalid period: HoltWinters alpha must be in (0.0, 1.0]"),
        ("HoltWinters", [1.5, 0.5], "invalid period: HoltWinters alpha must be in (0.0, 1.0]"),
        ("HoltWinters", [1, 0], "invalid period: HoltWinters beta must be in (0.0, 1.0]"),
        ("Hma", [MAX_PERIOD + 1], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        ("Vidya", [9, MAX_PERIOD + 1], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        # the efficiency period sizes Kama's window, so it is bounded like every window
        ("Kama", [MAX_PERIOD + 1, 2, 30], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ],
)
def test_constructor_messages(name, params, message):
    if message == "period must be greater than zero":
        # a zero count is already refused by the parameter reader
        message = "parameter #0 must be a positive integer, got 0"
    assert build_error(name, params) == f"invalid parameters for indicator {name}: {message}"


@pytest.mark.parametrize("name, params", [("Kama", [3, 2, 3000000000]), ("Jma", [7, 1e6, 1]), ("T3", [5, 1.0]), ("Frama", [2])])
def test_accepted_edges(name, params):
    out = values(name, params, random_walk(20))
    assert all(math.isfinite(v) for v in out[ind.Indicator(name, params).warmup - 1 :])


@pytest.mark.parametrize("closes, sign", [([0.0, -0.0, 0.0, -0.0, 0.0], 1.0),
                                          ([-0.0, 0.0, -0.0, 0.0, -0.0], -1.0)])
def test_midpoint_of_zeros_keeps_the_oldest_zero(closes, sign):
    # Extremes that are zeros of both signs resolve to the oldest, as an oldest-first scan does.
    assert math.copysign(1.0, values("MidPoint", [5], closes)[-1]) == sign

"""Calendar, rounded-pattern and further trend oscillators.

Calendar members are checked on hand-made timestamps (milliseconds since the epoch) against
Python's own calendar; the trend oscillators against short references. Exact recursions match bit
for bit; members kept as running sums (regression, moments) match a two-pass reference to 1e-9.
"""

import datetime as dt
import math
from fractions import Fraction

import numpy as np
import pytest

from quorva_screener import indicators as ind

NAN = math.nan


def ms(text):
    """Epoch milliseconds of an ISO UTC time such as '2024-02-28T23:59'."""
    t = dt.datetime.fromisoformat(text).replace(tzinfo=dt.timezone.utc)
    return int(t.timestamp() * 1000)


def bars(name, params, open_, close, times=None, high=None, low=None):
    open_ = np.asarray(open_, dtype=float)
    close = np.asarray(close, dtype=float)
    high = np.maximum(open_, close) + 1.0 if high is None else np.asarray(high, dtype=float)
    low = np.minimum(open_, close) - 1.0 if low is None else np.asarray(low, dtype=float)
    if times is None:
        times = np.arange(len(close), dtype=np.int64) * 86_400_000
    return ind.compute(name, params, open=open_, high=high, low=low, close=close,
                       volume=np.ones(len(close)), time=np.asarray(times, dtype=np.int64))["value"]


def closes(name, params, close):
    return ind.compute(name, params, close=np.asarray(close, dtype=float))["value"]


def walk(n, seed):
    rng = np.random.default_rng(seed)
    return 50.0 + np.cumsum(rng.normal(0, 1.0, n))


def fma(a, b, c):
    return float(Fraction(a) * Fraction(b) + Fraction(c))


# --- calendar ----------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "offset,times,expected",
    [
        # 23:59 and 00:01 UTC are different days: the gap opens on the second bar.
        (0, ["2024-03-01T23:58", "2024-03-01T23:59", "2024-03-02T00:01", "2024-03-02T10:00"],
         [NAN, NAN, 110 / 20 - 1, 110 / 20 - 1]),
        # One hour behind UTC: 00:30 UTC is still the evening of the day before.
        (-60, ["2024-03-01T12:00", "2024-03-01T23:59", "2024-03-02T00:30", "2024-03-02T01:30"],
         [NAN, NAN, NAN, 120 / 30 - 1]),
        # Before the epoch the day still breaks at midnight.
        (0, ["1969-12-31T23:00", "1970-01-01T00:00", "1970-01-01T05:00", "1970-01-02T00:00"],
         [NAN, 100 / 10 - 1, 100 / 10 - 1, 120 / 30 - 1]),
    ],
)
def test_overnight_gap(offset, times, expected):
    open_ = [90.0, 100.0, 110.0, 120.0, 130.0][: len(times)]
    close = [10.0, 20.0, 30.0, 40.0][: len(times)]
    got = bars("OvernightGap", [offset], open_, close, [ms(t) for t in times])
    np.testing.assert_array_equal(got, expected)


def test_overnight_gap_after_a_zero_close_is_zero_and_bad_bars_are_invisible():
    t = [ms("2024-03-01T10:00"), ms("2024-03-02T10:00"), ms("2024-03-02T11:00"),
         ms("2024-03-03T10:00")]
    got = bars("OvernightGap", [0], [1.0, 5.0, 6.0, 7.0], [0.0, 4.0, 6.0, 8.0], t,
               high=[2.0, 6.0, 1.0, 9.0], low=[0.0, 3.0, 7.0, 6.0])  # third bar: high < low
    np.testing.assert_array_equal(got, [NAN, 0.0, NAN, 7.0 / 4.0 - 1.0])


def turn_of_month_ref(times, before, after, offset):
    out = []
    for i, t in enumerate(times):
        d = dt.datetime.fromtimestamp(t // 1000 + offset * 60, dt.timezone.utc).date()
        nxt = (d.replace(day=28) + dt.timedelta(days=4)).replace(day=1)
        length = (nxt - d.replace(day=1)).days
        out.append(NAN if i == 0 else float(d.day > length - before or d.day <= after))
    return out


@pytest.mark.parametrize("before,after,offset", [(2, 3, 0), (1, 1, 0), (0, 0, 0), (3, 2, 600),
                                                 (2, 3, -1440)])
# across new years and the leap rules (2024 and 2000 leap, 2100 not), and before the epoch
@pytest.mark.parametrize("start", ["2023-12-20T15:00", "1999-12-20T23:30", "2100-01-20T00:00",
                                   "1969-12-10T03:00"])
def test_turn_of_month(before, after, offset, start):
    times = [ms(start) + k * 86_400_000 for k in range(100)]
    n = len(times)
    got = bars("TurnOfMonth", [before, after, offset], np.ones(n), np.ones(n), times)
    np.testing.assert_array_equal(got, turn_of_month_ref(times, before, after, offset))


def test_seasonal_z_score_by_weekday():
    rng = np.random.default_rng(5)
    n = 60
    close = 100.0 * np.exp(np.cumsum(rng.normal(0, 0.01, n)))
    times = [ms("2024-01-01T21:00") + k * 86_400_000 for k in range(n)]
    offset = 240  # 21:00 UTC + 4 h is the next day
    got = bars("SeasonalZScore", [offset], close, close, times)
    buckets, expected = {}, [NAN]
    for k in range(1, n):
        r = close[k] / close[k - 1] - 1.0
        wd = dt.datetime.fromtimestamp(times[k] / 1000 + offset * 60, dt.timezone.utc).weekday()
        b = buckets.setdefault(wd, [])
        b.append(r)
        expected.append(0.0 if len(b) < 2 else (r - np.mean(b)) / np.std(b, ddof=1))
    assert np.isnan(got[0])
    np.testing.assert_allclose(got[1:], expected[1:], rtol=1e-9, atol=1e-12)
    assert (got[1:8] == 0.0).all()  # every weekday needs two returns first


# --- rounded patterns --------------------------------------------------------------------------


def rounded_ref(close, n, top):
    out = []
    for k in range(len(close)):
        if k + 1 < n:
            out.append(NAN)
            continue
        w = list(close[k + 1 - n: k + 1])
        h = max(w) if top else min(w)
        g = w.index(h)
        f, c = w[0], w[-1]
        centred = n // 4 <= g < n - n // 4
        if top:
            out.append(-1.0 if c < f and centred and c < h else 0.0)
        else:
            out.append(1.0 if c > f and centred and c > h else 0.0)
    return out


@pytest.mark.parametrize("n", [5, 8, 13])
def test_dumpling_top_and_fry_pan_bottom(n):
    arch = list(10.0 - (np.arange(3 * n) - 1.5 * n) ** 2 / n)  # a rounded top
    series = arch + [0.0, 5.0, 5.0] + [-a for a in arch] + list(walk(40, 2))
    top = bars("DumplingTop", [n], series, series)
    bottom = bars("FryPanBottom", [n], series, series)
    np.testing.assert_array_equal(top, rounded_ref(series, n, True))
    np.testing.assert_array_equal(bottom, rounded_ref(series, n, False))
    assert (top == -1).any() and (bottom == 1).any()


# --- trend oscillators -------------------------------------------------------------------------


def vhf_ref(c, n):
    out = [NAN] * n
    for k in range(n, len(c)):
        path = sum(abs(c[i] - c[i - 1]) for i in range(k - n + 1, k + 1))
        w = c[k - n + 1: k + 1]
        out.append(0.0 if path == 0 else (max(w) - min(w)) / path)
    return out


def pfe_ref(c, n, m):
    raw = []
    for k in range(n, len(c)):
        d = c[k] - c[k - n]
        path = sum(math.sqrt((c[i] - c[i - 1]) ** 2 + 1.0) for i in range(k - n + 1, k + 1))
        raw.append(math.copysign(100.0, d) * math.sqrt(d * d + n * n) / path if d else 0.0)
    out = [NAN] * (n + m - 1)
    ema = sum(raw[:m]) / m
    out.append(ema)
    alpha = 2.0 / (m + 1)
    for r in raw[m:]:
        ema = fma(alpha, r, (1.0 - alpha) * ema)
        out.append(ema)
    return out


def corr_ref(c, n, signed_square):
    out = [NAN] * (n - 1)
    for k in range(n - 1, len(c)):
        w = np.asarray(c[k - n + 1: k + 1])
        if np.ptp(w) == 0:
            out.append(0.0)
            continue
        r = np.corrcoef(np.arange(n), w)[0, 1]
        out.append(r * abs(r) if signed_square else r)
    return out


def wave_pm_ref(c, n, m):
    var = [NAN] * (n - 1) + [np.var(c[k - n + 1: k + 1]) for k in range(n - 1, len(c))]
    out = [NAN] * (n + m - 1)
    for k in range(n + m - 1, len(c)):
        avg = np.mean(var[k - m: k])
        out.append(100.0 * math.tanh(math.sqrt(var[k] / avg)) if avg > 0 else 0.0)
    return out


def universal_ref(c, n):
    arg = 4.442882938158366 / n
    a = math.exp(-arg)
    c2, c3 = 2.0 * a * math.cos(arg), -(a * a)
    c1 = 1.0 - c2 - c3
    out, hist, peak = [NAN, NAN], [], 0.0
    for k in range(2, len(c)):
        x = (c[k] - c[k - 2]) / 2.0
        if len(hist) >= 2:
            (_, f2), (x1, f1) = hist[-2:]
            f = (c1 * ((x + x1) / 2.0) + c2 * f1) + c3 * f2
        else:
            f = x
        hist = (hist + [(x, f)])[-2:]
        peak = 0.991 * peak
        if abs(f) > peak:
            peak = abs(f)
        out.append(0.0 if peak == 0 else max(-1.0, min(1.0, f / peak)))
    return out


def ema_ref(xs, n):
    out, alpha = [None] * len(xs), 2.0 / (n + 1)
    seen = [k for k, x in enumerate(xs) if x is not None]
    if len(seen) < n:
        return out
    ema = sum(xs[k] for k in seen[:n]) / n
    out[seen[n - 1]] = ema
    for k in seen[n:]:
        ema = fma(alpha, xs[k], (1.0 - alpha) * ema)
        out[k] = ema
    return out


def elder_ref(c, p, fast, slow, signal):
    xs = list(c)
    e, f, s = ema_ref(xs, p), ema_ref(xs, fast), ema_ref(xs, slow)
    macd = [None if a is None or b is None else a - b for a, b in zip(f, s)]
    sig = ema_ref(macd, signal)
    hist = [None if m is None or g is None else m - g for m, g in zip(macd, sig)]
    out = [NAN]
    for k in range(1, len(c)):
        if None in (e[k], e[k - 1], hist[k], hist[k - 1]):
            out.append(NAN)
        elif e[k] > e[k - 1] and hist[k] > hist[k - 1]:
            out.append(1.0)
        elif e[k] < e[k - 1] and hist[k] < hist[k - 1]:
            out.append(-1.0)
        else:
            out.append(0.0)
    return out


C = list(walk(150, 11))
FLAT_THEN_WALK = [20.0] * 12 + list(walk(40, 4))

# name, params, closes, reference, tolerance (0 = bit for bit)
CASES = [
    ("VerticalHorizontalFilter", [14], C, vhf_ref(C, 14), 1e-12),  # running change sum
    ("VerticalHorizontalFilter", [5], FLAT_THEN_WALK, vhf_ref(FLAT_THEN_WALK, 5), 1e-12),
    ("PolarizedFractalEfficiency", [10, 5], C, pfe_ref(C, 10, 5), 1e-12),
    ("PolarizedFractalEfficiency", [4, 1], FLAT_THEN_WALK, pfe_ref(FLAT_THEN_WALK, 4, 1), 1e-12),
    ("CorrelationTrendIndicator", [20], C, corr_ref(C, 20, False), 1e-9),
    ("CorrelationTrendIndicator", [2], FLAT_THEN_WALK, corr_ref(FLAT_THEN_WALK, 2, False), 1e-9),
    ("TrendStrengthIndex", [20], C, corr_ref(C, 20, True), 1e-9),
    ("TrendStrengthIndex", [6], FLAT_THEN_WALK, corr_ref(FLAT_THEN_WALK, 6, True), 1e-9),
    ("WavePm", [14, 20], C, wave_pm_ref(C, 14, 20), 1e-9),
    ("WavePm", [3, 4], FLAT_THEN_WALK, wave_pm_ref(FLAT_THEN_WALK, 3, 4), 1e-9),
    ("UniversalOscillator", [20], C, universal_ref(C, 20), 0),
    ("UniversalOscillator", [5], FLAT_THEN_WALK, universal_ref(FLAT_THEN_WALK, 5), 0),
    ("ElderImpulse", [13, 12, 26, 9], C, elder_ref(C, 13, 12, 26, 9), 0),
    ("ElderImpulse", [40, 3, 5, 2], C, elder_ref(C, 40, 3, 5, 2), 0),  # ema longer than MACD
]


@pytest.mark.parametrize("name,params,close,expected,tol", CASES,
                         ids=[f"{c[0]}{c[1]}" for c in CASES])
def test_trend_oscillators_match_reference(name, params, close, expected, tol):
    got = closes(name, params, close)
    first = ind.Indicator(name, params).warmup
    assert np.isnan(got[: first - 1]).all() and not np.isnan(got[first - 1:]).any()
    if tol:
        np.testing.assert_allclose(got, expected, rtol=tol, atol=tol)
    else:
        np.testing.assert_array_equal(got, expected)


@pytest.mark.parametrize("name,params", [("PolarizedFractalEfficiency", [10, 5]),
                                         ("ElderImpulse", [13, 12, 26, 9]),
                                         ("UniversalOscillator", [20])])
def test_non_finite_closes_are_invisible(name, params):
    clean = closes(name, params, C)
    holes = closes(name, params, C[:30] + [NAN] + C[30:60] + [math.inf] + C[60:])
    np.testing.assert_array_equal(np.delete(holes, [30, 61]), clean)


@pytest.mark.parametrize(
    "name,params,message",
    [
        ("DumplingTop", [4], "invalid period: dumpling top needs period >= 5"),
        ("FryPanBottom", [4], "invalid period: frying pan bottom needs period >= 5"),
        ("CorrelationTrendIndicator", [1], "invalid period: CTI needs period >= 2"),
        ("TrendStrengthIndex", [1], "invalid period: period must be >= 2 for a regression"),
        ("WavePm", [16777217, 5], "invalid period: period exceeds the maximum supported window "
                                  "length (see MAX_PERIOD)"),
        ("ElderImpulse", [13, 12, 16777217, 9], "invalid period: period exceeds the maximum "
                                                "supported window length (see MAX_PERIOD)"),
    ],
)
def test_constructor_messages(name, params, message):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    assert str(err.value).endswith(message)

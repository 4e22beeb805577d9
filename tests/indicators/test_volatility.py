"""Volatility estimators: slow references, worked edge cases, input rules, constructor messages."""

import math

import numpy as np
import pytest

from _reference import wilder
from quorva_screener import indicators as ind

_rng = np.random.default_rng(5)
N = 120
CLOSE = 50.0 * np.exp(np.cumsum(_rng.normal(0.0, 0.02, N)))
OPEN = np.r_[CLOSE[0], CLOSE[:-1]] * np.exp(_rng.normal(0.0, 0.004, N))
HIGH = np.maximum(OPEN, CLOSE) * np.exp(np.abs(_rng.normal(0.0, 0.006, N)))
LOW = np.minimum(OPEN, CLOSE) * np.exp(-np.abs(_rng.normal(0.0, 0.006, N)))
BARS = dict(open=OPEN, high=HIGH, low=LOW, close=CLOSE)
R = np.diff(np.log(CLOSE))  # R[i] is known at close i + 1


def values(name, params, **columns):
    columns = {k: np.asarray(v, dtype=float) for k, v in columns.items()}
    return ind.compute(name, params, **columns)["value"]


def assert_close(got, want, rel):
    want = np.asarray(want, dtype=float)
    assert np.array_equal(np.isnan(got), np.isnan(want))
    ok = ~np.isnan(want)
    np.testing.assert_allclose(got[ok], want[ok], rtol=rel, atol=1e-15)


def on_returns(n, f):
    """f over every window of the last n returns, placed at the close that completes it."""
    out = [math.nan] * N
    for t in range(n, N):
        out[t] = f(R[t - n : t])
    return out


def on_bars(n, f, start=0):
    """f over every window of n bars (index arrays), placed at the window's last bar."""
    out = [math.nan] * N
    for t in range(start + n - 1, N):
        out[t] = f(np.arange(t - n + 1, t + 1))
    return out


def wilder_nan(xs, n):
    return [math.nan if v is None else v for v in wilder(xs, n)]


def true_ranges():
    tr = [HIGH[0] - LOW[0]]
    for t in range(1, N):
        cp = CLOSE[t - 1]
        tr.append(max(HIGH[t] - LOW[t], abs(HIGH[t] - cp), abs(LOW[t] - cp)))
    return tr


def ewma(lam):
    out, v = [math.nan], None
    for r in R:
        v = r * r if v is None else (1 - lam) * (r * r) + lam * v
        out.append(math.sqrt(v))
    return out


def garch(omega, alpha, beta):
    out, v, r2 = [math.nan], None, None
    for r in R:
        v = omega / (1 - alpha - beta) if v is None else omega + alpha * r2 + beta * v
        r2 = r * r
        out.append(math.sqrt(v))
    return out


def jumps(n, k):
    out = [math.nan] * N
    for t in range(n + 1, N):
        w = R[t - 1 - n : t - 1]
        d = R[t - 1] - w.mean()
        band = k * w.std(ddof=1)
        out[t] = 1.0 if d > band else (-1.0 if d < -band else 0.0)
    return out


def vol_of_vol(w1, w2):
    vols = {t: R[t - w1 : t].std(ddof=1) for t in range(w1, N)}
    out = [math.nan] * N
    for t in range(w1 + w2 - 1, N):
        out[t] = np.std([vols[s] for s in range(t - w2 + 1, t + 1)], ddof=1)
    return out


def rvi(n):
    up, down = [], []
    for t in range(n - 1, N):
        s = CLOSE[t - n + 1 : t + 1].std()
        up.append(s if CLOSE[t] > CLOSE[t - 1] else 0.0)
        down.append(s if CLOSE[t] < CLOSE[t - 1] else 0.0)
    u, d = wilder_nan(up, n), wilder_nan(down, n)
    vals = [math.nan if math.isnan(a) else (50.0 if a + b == 0 else 100 * a / (a + b)) for a, b in zip(u, d)]
    return [math.nan] * (n - 1) + vals


def ulcer(n):
    dd = [math.nan] * N
    for t in range(n - 1, N):
        hi = max(CLOSE[t - n + 1 : t + 1])
        dd[t] = (CLOSE[t] - hi) * 100.0 / hi
    out = [math.nan] * N
    for t in range(2 * n - 2, N):
        out[t] = math.sqrt(sum(d * d for d in dd[t - n + 1 : t + 1]) / n)
    return out


def rs_term(i):
    h, l, o, c = HIGH[i], LOW[i], OPEN[i], CLOSE[i]
    return np.log(h / c) * np.log(h / o) + np.log(l / c) * np.log(l / o)


def yang_zhang(n, ppy):
    k = 0.34 / (1.34 + (n + 1) / (n - 1))

    def f(i):
        over = np.log(OPEN[i] / CLOSE[i - 1])
        oc = np.log(CLOSE[i] / OPEN[i])
        var = over.var(ddof=1) + k * oc.var(ddof=1) + (1 - k) * rs_term(i).mean()
        return math.sqrt(ppy) * math.sqrt(max(var, 0.0)) * 100

    return on_bars(n, f, start=1)


SQ = math.sqrt(252)
REFERENCES = [
    # name, params, expected series, relative tolerance (1e-9 where running sums meet numpy's
    # two-pass variance, 1e-12 for plain running sums and recursions)
    ("HistoricalVolatility", [10, 252], on_returns(10, lambda w: w.std(ddof=1) * SQ * 100), 1e-9),
    ("RealizedVolatility", [10], on_returns(10, lambda w: math.sqrt((w * w).sum())), 1e-12),
    ("BipowerVariation", [10], on_returns(10, lambda w: np.abs(w[1:] * w[:-1]).sum() * math.pi / 2), 1e-12),
    ("JumpIndicator", [10, 1.0], jumps(10, 1.0), 0),
    ("EwmaVolatility", [0.94], ewma(0.94), 0),
    ("Garch11", [2e-5, 0.1, 0.85], garch(2e-5, 0.1, 0.85), 0),
    ("VolatilityOfVolatility", [6, 5], vol_of_vol(6, 5), 1e-9),
    ("RviVolatility", [6], rvi(6), 1e-9),
    ("UlcerIndex", [7], ulcer(7), 1e-15),
    ("Atr", [14], wilder_nan(true_ranges(), 14), 1e-12),
    ("Natr", [14], np.asarray(wilder_nan(true_ranges(), 14)) * 100 / CLOSE, 1e-12),
    ("ParkinsonVolatility", [10, 252],
     on_bars(10, lambda i: SQ * math.sqrt((np.log(HIGH[i] / LOW[i]) ** 2).sum() / (4 * math.log(2)) / 10) * 100), 1e-12),
    ("GarmanKlassVolatility", [10, 252],
     on_bars(10, lambda i: SQ * math.sqrt((0.5 * np.log(HIGH[i] / LOW[i]) ** 2 - (2 * math.log(2) - 1) * np.log(CLOSE[i] / OPEN[i]) ** 2).mean()) * 100), 1e-12),
    ("RogersSatchellVolatility", [10, 252], on_bars(10, lambda i: SQ * math.sqrt(rs_term(i).mean()) * 100), 1e-12),
    ("YangZhangVolatility", [10, 252], yang_zhang(10, 252), 1e-9),
]


@pytest.mark.parametrize("name, params, want, rel", REFERENCES, ids=[r[0] for r in REFERENCES])
def test_matches_slow_reference(name, params, want, rel):
    assert_close(values(name, params, **BARS), want, rel)
    assert ind.Indicator(name, params).warmup == np.argmax(~np.isnan(np.asarray(want))) + 1


def test_jump_indicator_flags_both_ways():
    flags = values("JumpIndicator", [10, 1.0], close=CLOSE)
    assert {-1.0, 0.0, 1.0} <= set(flags[~np.isnan(flags)].tolist())


def test_geometric_series_has_no_close_to_close_volatility():
    doubling = 2.0 ** np.arange(12)  # every return is exactly ln 2
    assert values("HistoricalVolatility", [5, 252], close=doubling)[-1] == 0.0
    assert values("VolatilityOfVolatility", [3, 3], close=doubling)[-1] == 0.0
    steady = 100 * 1.01 ** np.arange(40)
    assert abs(values("HistoricalVolatility", [10, 252], close=steady)[-1]) < 1e-9


def test_range_estimators_are_zero_without_a_range():
    flat = np.full(12, 10.0)
    for name in ("ParkinsonVolatility", "GarmanKlassVolatility", "RogersSatchellVolatility",
                 "YangZhangVolatility"):
        assert values(name, [5, 252], open=flat, high=flat, low=flat, close=flat)[-1] == 0.0, name
    # H = L on bars that still move from bar to bar: Parkinson sees no range at all.
    c = CLOSE[:12]
    assert values("ParkinsonVolatility", [5, 252], open=c, high=c, low=c, close=c)[-1] == 0.0


def test_atr_with_period_one_is_the_true_range():
    got = values("Atr", [1], **BARS)
    assert got.tolist() == true_ranges()


def test_log_return_members_skip_closes_at_or_below_zero():
    noisy = CLOSE[:60].tolist()
    for i, bad in ((5, 0.0), (20, -3.0), (33, math.nan), (40, 0.0)):
        noisy.insert(i, bad)
    keep = np.asarray([x > 0 for x in noisy])
    for name, params in [("HistoricalVolatility", [10, 252]), ("RealizedVolatility", [8]),
                         ("BipowerVariation", [8]), ("JumpIndicator", [8, 1.0]),
                         ("EwmaVolatility", [0.9]), ("Garch11", [1e-5, 0.1, 0.8]),
                         ("VolatilityOfVolatility", [5, 4]), ("RegimeLabel", [5, 4])]:
        got = values(name, params, close=noisy)
        assert np.isnan(got[~keep]).all(), name
        assert np.array_equal(got[keep], values(name, params, close=CLOSE[:60]), equal_nan=True), name


def test_bar_members_skip_invalid_bars_and_non_positive_prices_for_logs():
    o, h, l, c = (list(a[:50]) for a in (OPEN, HIGH, LOW, CLOSE))
    o.insert(10, 5.0), h.insert(10, 4.0), l.insert(10, 6.0), c.insert(10, 5.0)  # high below low
    o.insert(30, 1.0), h.insert(30, 2.0), l.insert(30, 0.0), c.insert(30, 1.0)  # low of 0
    for name, params, skips in [("Atr", [5], [10]), ("Natr", [5], [10]),
                                ("ParkinsonVolatility", [5, 252], [10, 30]),
                                ("GarmanKlassVolatility", [5, 252], [10, 30]),
                                ("RogersSatchellVolatility", [5, 252], [10, 30]),
                                ("YangZhangVolatility", [5, 252], [10, 30])]:
        got = values(name, params, open=o, high=h, low=l, close=c)
        keep = np.ones(len(c), bool)
        keep[skips] = False
        clean = values(name, params, open=np.asarray(o)[keep], high=np.asarray(h)[keep],
                       low=np.asarray(l)[keep], close=np.asarray(c)[keep])
        assert np.isnan(got[~keep]).all(), name
        assert np.array_equal(got[keep], clean, equal_nan=True), name


def test_natr_yields_nothing_on_a_zero_close_but_keeps_averaging():
    o, h, l, c = [1.0, 1.0, 0.5, 1.0], [2.0, 2.0, 1.0, 2.0], [0.0, 0.0, -1.0, 0.0], [1.0, 1.0, 0.0, 1.0]
    natr = values("Natr", [2], open=o, high=h, low=l, close=c)
    atr = values("Atr", [2], open=o, high=h, low=l, close=c)
    assert math.isnan(natr[2]) and not math.isnan(atr[2])
    assert natr[3] == atr[3] * 100.0 / 1.0


def build_error(name, params):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    return str(err.value)


MAXP = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"
GARCH_FINITE = "invalid parameter: GARCH(1,1) parameters must be finite"


@pytest.mark.parametrize(
    "name, params, message",
    [
        ("HistoricalVolatility", [1, 252], "invalid period: historical volatility period must be >= 2"),
        ("HistoricalVolatility", [16777217, 252], MAXP),
        ("BipowerVariation", [1], "invalid period: bipower variation period must be >= 2"),
        ("JumpIndicator", [1, 3.0], "invalid period: jump indicator needs period >= 2"),
        ("JumpIndicator", [20, 0.0], "invalid parameter: jump indicator threshold must be finite and positive"),
        ("EwmaVolatility", [1.0], "invalid parameter: EWMA volatility lambda must be in the open interval (0, 1)"),
        ("EwmaVolatility", [0.0], "invalid parameter: EWMA volatility lambda must be in the open interval (0, 1)"),
        ("Garch11", [0.0, 0.1, 0.8], "invalid parameter: GARCH(1,1) omega must be > 0"),
        ("Garch11", [1e-6, -0.1, 0.8], "invalid parameter: GARCH(1,1) alpha and beta must be >= 0"),
        ("Garch11", [1e-6, 0.1, -0.8], "invalid parameter: GARCH(1,1) alpha and beta must be >= 0"),
        ("Garch11", [1e-6, 0.2, 0.8], "invalid parameter: GARCH(1,1) requires alpha + beta < 1 (covariance stationarity)"),
        ("VolatilityOfVolatility", [1, 20], "invalid period: vol-of-vol windows must both be >= 2"),
        ("VolatilityOfVolatility", [20, 1], "invalid period: vol-of-vol windows must both be >= 2"),
        ("VolatilityOfVolatility", [20, 16777217], MAXP),
        ("RviVolatility", [1], "invalid period: RVI period must be >= 2"),
        ("YangZhangVolatility", [1, 252], "invalid period: Yang-Zhang period must be >= 2"),
        ("Atr", [16777217], MAXP),
        ("UlcerIndex", [16777217], MAXP),
        ("ParkinsonVolatility", [16777217, 252], MAXP),
    ],
)
def test_constructor_messages(name, params, message):
    assert build_error(name, params) == f"invalid parameters for indicator {name}: {message}"


E = math.e


@pytest.mark.parametrize("name, params, bar, want", [
    # ln(H/L) = 1 on every bar: the Parkinson term is 1, so the value is 100 / sqrt(4 ln 2).
    ("ParkinsonVolatility", [2, 1], (1.0, E, 1.0, 1.0), 100.0 / math.sqrt(4.0 * math.log(2.0))),
    # ln(H/L) = 1 and C = O: the Garman-Klass term is 0.5.
    ("GarmanKlassVolatility", [2, 1], (1.0, E, 1.0, 1.0), 100.0 * math.sqrt(0.5)),
    # O = L = C, H = e: ln(H/C) ln(H/O) = 1 and ln(L/C) ln(L/O) = 0.
    ("RogersSatchellVolatility", [2, 1], (1.0, E, 1.0, 1.0), 100.0),
    # An up bar from the low to the high: ln(H/C) = 0 and ln(L/O) = 0, so the term is 0.
    ("RogersSatchellVolatility", [2, 1], (1.0, E, 1.0, E), 0.0),
    # Same bars again: no overnight or open-to-close variance, so sigma^2 = (1 - k) * 1 with
    # k = 0.34 / (1.34 + 3 / 1) for n = 2; scaled by 252 periods a year.
    ("YangZhangVolatility", [2, 252], (1.0, E, 1.0, 1.0),
     100.0 * math.sqrt(252.0 * (1.0 - 0.34 / 4.34))),
])
def test_range_estimators_on_hand_computed_bars(name, params, bar, want):
    o, h, l, c = bar
    got = values(name, params, open=[o] * 4, high=[h] * 4, low=[l] * 4, close=[c] * 4)
    assert got[-1] == pytest.approx(want, rel=1e-12, abs=1e-12)

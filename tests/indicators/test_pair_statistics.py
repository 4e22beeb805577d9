"""Pair and reference-series indicators: slow references, worked edge cases, input rules, messages.

The references below are written from the textbook definitions with plain two-pass sums. Members
built on running moments (shifted sums, re-centred every period) agree with them to rounding, so
they are compared at rel 1e-9; members recomputed from the window are compared at rel 1e-12.
"""

import math

import numpy as np
import pytest

from quorva_screener import indicators as ind

_rng = np.random.default_rng(11)
N = 160
X = 50.0 * np.exp(np.cumsum(_rng.normal(0.0, 0.01, N)))  # the reference
Y = 1.3 * X + 20.0 + np.cumsum(_rng.normal(0.0, 0.3, N))  # the symbol, tied to the reference
Y[40] = Y[39]  # a few ties for the rank members
X[70] = X[69]


def values(name, params, y=Y, x=X):
    out = ind.compute(name, params, close=np.asarray(y, float), reference=np.asarray(x, float))
    return out


def mean(v):
    return sum(v) / len(v)


def cov(a, b):
    ma, mb = mean(a), mean(b)
    return sum((p - ma) * (q - mb) for p, q in zip(a, b)) / len(a)


def corr(a, b):
    va, vb = cov(a, a), cov(b, b)
    return 0.0 if va * vb == 0 else max(-1.0, min(1.0, cov(a, b) / math.sqrt(va * vb)))


def beta(a, b):
    vb = cov(b, b)
    return 0.0 if vb == 0 else cov(a, b) / vb


def ranks(v):
    order = sorted(range(len(v)), key=lambda i: v[i])
    r = [0.0] * len(v)
    t = 0
    while t < len(v):
        e = t + 1
        while e < len(v) and v[order[e]] == v[order[t]]:
            e += 1
        for i in order[t:e]:
            r[i] = (t + 1 + e) / 2
        t = e
    return r


def kendall(y, x):
    n = len(y)
    c = d = tx = ty = 0
    for i in range(n):
        for j in range(i + 1, n):
            s = np.sign(x[j] - x[i]) * np.sign(y[j] - y[i])
            c += s > 0
            d += s < 0
            tx += x[i] == x[j]
            ty += y[i] == y[j]
    n0 = n * (n - 1) // 2
    m = (n0 - tx) * (n0 - ty)
    return 0.0 if m == 0 else max(-1.0, min(1.0, (c - d) / math.sqrt(m)))


def ar1(s, delta=False):
    a = s[:-1]
    b = [s[i + 1] - s[i] for i in range(len(s) - 1)] if delta else s[1:]
    w = cov(a, a)
    return None if w <= 0 else cov(a, b) / w


def ou(s):
    b = ar1(s, delta=True)
    return 0.0 if b is None or b >= 0 else -math.log(2) / b


def hurst(s):
    n = len(s)
    pts = []
    for k in range(1, n // 4 + 1):
        dk = sum((s[i + k] - s[i]) ** 2 for i in range(n - k)) / (n - k)
        if dk > 0:
            pts.append((math.log(k), math.log(dk)))
    if len(pts) < 2:
        return 0.5
    u, v = zip(*pts)
    return max(0.0, min(1.0, cov(u, v) / cov(u, u) / 2))


def variance_ratio(s, q):
    d = np.diff(s)
    m = d.mean()
    v1 = ((d - m) ** 2).sum() / len(d)
    if v1 <= 0:
        return 1.0
    runs = [d[j : j + q].sum() for j in range(len(d) - q + 1)]
    return sum((r - q * m) ** 2 for r in runs) / len(runs) / (v1 * q)


def info_ratio(d):
    m = mean(d)
    v = sum((t - m) ** 2 for t in d) / (len(d) - 1)
    return 0.0 if v == 0 else m / math.sqrt(v)


def hasbrouck(dy, dx):
    vy, vx = cov(dy, dy), cov(dx, dx)
    return 0.5 if vy + vx <= 0 else vy / (vy + vx)


def ssd(y, x):
    return sum((a / y[0] - b / x[0]) ** 2 for a, b in zip(y, x))


def ols(rows, t):
    a = np.asarray(rows, float)
    c, *_ = np.linalg.lstsq(a, np.asarray(t, float), rcond=None)
    return c, float(((np.asarray(t) - a @ c) ** 2).sum()), a


def cointegration(y, x, k):
    b = beta(y, x)
    e = [p - (b * q + mean(y) - b * mean(x)) for p, q in zip(y, x)]
    rows = [[e[i - 1]] + [e[i - j] - e[i - j - 1] for j in range(1, k + 1)] for i in range(k + 1, len(e))]
    t = [e[i] - e[i - 1] for i in range(k + 1, len(e))]
    c, rss, a = ols(rows, t)
    r = len(rows)
    var = rss / (r - k - 1) * np.linalg.inv(a.T @ a)[0, 0]
    return b, e[-1], c[0] / math.sqrt(var)


def granger(y, x, p):
    rows_r = [[1.0] + [y[t - j] for j in range(1, p + 1)] for t in range(p, len(y))]
    rows_u = [r + [x[t - j] for j in range(1, p + 1)] for r, t in zip(rows_r, range(p, len(y)))]
    t = y[p:]
    rss_r = ols(rows_r, t)[1]
    rss_u = ols(rows_u, t)[1]
    n = len(y) - p
    return max(((rss_r - rss_u) / p) / (rss_u / (n - 2 * p - 1)), 0.0)


def lead_lag(y, x, w, lag):
    best = corr(y[lag : lag + w], x[lag : lag + w])
    for r in range(1, lag + 1):
        for j in (lag - r, lag + r):
            c = corr(y[lag : lag + w], x[j : j + w])
            if abs(c) > abs(best):
                best = c
    return best


def z_score(y, x, bp, zp):
    lx, ly = np.log(x), np.log(y)
    out = [math.nan] * N
    spreads = []
    for t in range(bp - 1, N):
        b = beta(list(ly[t - bp + 1 : t + 1]), list(lx[t - bp + 1 : t + 1]))
        spreads.append(ly[t] - b * lx[t])
        if len(spreads) >= zp:
            w = spreads[-zp:]
            sd = math.sqrt(cov(w, w))
            out[t] = 0.0 if sd == 0 else (w[-1] - mean(w)) / sd
    return out


def on_levels(n, f, extra=0):
    """f(y window, x window) for every window of n levels (n + extra values for lead-lag)."""
    out = [math.nan] * N
    for t in range(n + extra - 1, N):
        out[t] = f(list(Y[t - n - extra + 1 : t + 1]), list(X[t - n - extra + 1 : t + 1]))
    return out


def on_changes(n, f, logs=False):
    dy = np.diff(np.log(Y)) if logs else np.diff(Y)
    dx = np.diff(np.log(X)) if logs else np.diff(X)
    out = [math.nan] * N
    for t in range(n, N):
        out[t] = f(list(dy[t - n : t]), list(dx[t - n : t]))
    return out


def rsi_of(v, n):
    out, g, l = [math.nan] * len(v), [], []
    ag = al = None
    for i in range(1, len(v)):
        ch = v[i] - v[i - 1]
        g.append(max(ch, 0.0))
        l.append(max(-ch, 0.0))
        if len(g) == n:
            ag, al = mean(g), mean(l)
        elif len(g) > n:
            ag = (ag * (n - 1) + g[-1]) * (1 / n)
            al = (al * (n - 1) + l[-1]) * (1 / n)
        if ag is not None:
            out[i] = 50.0 if ag + al == 0 else ag * 100 / (ag + al)
    return out


SPREAD = lambda f: lambda y, x: f([a - b for a, b in zip(y, x)])  # noqa: E731

REFERENCES = [
    ("Beta", [20], lambda: on_levels(20, beta), 1e-9),
    ("Alpha", [20, 0.5], lambda: on_levels(20, lambda y, x: mean(y) - (0.5 + beta(y, x) * (mean(x) - 0.5))), 1e-9),
    ("TreynorRatio", [20, 0.5], lambda: on_levels(20, lambda y, x: (mean(y) - 0.5) / beta(y, x)), 1e-9),
    ("BetaNeutralSpread", [20], lambda: on_levels(
        20, lambda y, x: y[-1] - (beta(y, x) * x[-1] + mean(y) - beta(y, x) * mean(x))), 1e-7),
    ("PearsonCorrelation", [20], lambda: on_levels(20, corr), 1e-9),
    ("PairwiseBeta", [20], lambda: on_changes(20, beta, logs=True), 1e-9),
    ("RollingCorrelation", [20], lambda: on_changes(20, corr), 1e-9),
    ("RollingCovariance", [20], lambda: on_changes(20, cov), 1e-9),
    ("HasbrouckInformationShare", [20], lambda: on_changes(20, hasbrouck), 1e-9),
    ("SpearmanCorrelation", [12], lambda: on_levels(12, lambda y, x: corr(ranks(y), ranks(x))), 1e-12),
    ("SpearmanCorrelation", [30], lambda: on_levels(30, lambda y, x: corr(ranks(y), ranks(x))), 1e-12),
    ("KendallTau", [20], lambda: on_levels(20, kendall), 1e-12),
    ("InformationRatio", [20], lambda: on_levels(20, SPREAD(info_ratio)), 1e-9),
    ("DistanceSsd", [20], lambda: on_levels(20, ssd), 1e-12),
    ("SpreadAr1Coefficient", [20], lambda: on_levels(20, SPREAD(ar1)), 1e-12),
    ("OuHalfLife", [20], lambda: on_levels(20, SPREAD(ou)), 1e-12),
    ("SpreadHurst", [32], lambda: on_levels(32, SPREAD(hurst)), 1e-12),
    ("VarianceRatio", [30, 4], lambda: on_levels(30, SPREAD(lambda s: variance_ratio(np.array(s), 4))), 1e-12),
    ("SpreadBollingerBands", [20, 2.0], lambda: on_levels(20, SPREAD(mean)), 1e-9),
    ("PairSpreadZScore", [20, 10], lambda: z_score(Y, X, 20, 10), 1e-7),
    ("Cointegration", [30, 2], lambda: on_levels(30, lambda y, x: cointegration(y, x, 2)[0]), 1e-9),
    ("GrangerCausality", [30, 2], lambda: on_levels(30, lambda y, x: granger(y, x, 2)), 1e-6),
    ("LeadLagCrossCorrelation", [20, 3], lambda: on_levels(20, lambda y, x: lead_lag(y, x, 20, 3), extra=6), 1e-12),
]


@pytest.mark.parametrize("name, params, ref, rel", REFERENCES, ids=[f"{r[0]}{r[1]}" for r in REFERENCES])
def test_matches_slow_reference(name, params, ref, rel):
    got = values(name, params)["value"]
    want = np.asarray(ref(), float)
    assert np.array_equal(np.isnan(got), np.isnan(want))
    ok = ~np.isnan(want)
    np.testing.assert_allclose(got[ok], want[ok], rtol=rel, atol=1e-12)


def test_cointegration_outputs():
    out = values("Cointegration", [30, 2])
    b, spread, adf = cointegration(list(Y[-30:]), list(X[-30:]), 2)
    assert out["hedge_ratio"][-1] == out["value"][-1]
    np.testing.assert_allclose([out["spread"][-1], out["adf_stat"][-1]], [spread, adf], rtol=1e-7)


def test_spread_bollinger_outputs():
    out = values("SpreadBollingerBands", [20, 2.0])
    s = list(Y[-20:] - X[-20:])
    m, sd = mean(s), math.sqrt(cov(s, s))
    want = [m, m + 2 * sd, m - 2 * sd, (s[-1] - (m - 2 * sd)) / (4 * sd)]
    got = [out[k][-1] for k in ("middle", "upper", "lower", "percent_b")]
    np.testing.assert_allclose(got, want, rtol=1e-9)
    assert out["middle"][-1] == out["value"][-1]


def test_relative_strength_ab_lines():
    out = values("RelativeStrengthAB", [10, 14])
    ratio = Y / X
    sma = np.convolve(ratio, np.ones(10) / 10, "valid")
    rsi = rsi_of(list(ratio), 14)
    assert np.isnan(out["value"][13]) and not np.isnan(out["value"][14])  # max(rsi + 1, ma) = 15
    np.testing.assert_array_equal(out["ratio"][14:], ratio[14:])
    np.testing.assert_allclose(out["ratio_ma"][14:], sma[5:], rtol=1e-12)
    np.testing.assert_allclose(out["ratio_rsi"][14:], rsi[14:], rtol=1e-12)


def kalman(y, x, delta, r):
    q = delta / (1 - delta)
    b = a = 0.0
    p = [[0.0, 0.0], [0.0, 0.0]]
    out = []
    for i, (yy, xx) in enumerate(zip(y, x)):
        if i:
            p[0][0] += q
            p[1][1] += q
        e = yy - (a + b * xx)
        h0 = xx * p[0][0] + p[1][0]
        h1 = xx * p[0][1] + p[1][1]
        s = h1 + xx * h0 + r
        k0 = (xx * p[0][0] + p[0][1]) / s
        k1 = (p[1][1] + xx * p[1][0]) / s
        b += k0 * e
        a += k1 * e
        p = [[p[0][0] - k0 * h0, p[0][1] - k0 * h1], [p[1][0] - k1 * h0, p[1][1] - k1 * h1]]
        out.append((b, a, e))
    return out


def test_kalman_hedge_ratio_follows_the_filter_and_starts_at_zero():
    out = values("KalmanHedgeRatio", [1e-4, 1.0])
    want = np.array(kalman(Y, X, 1e-4, 1.0))
    assert out["value"][0] == 0.0 and out["intercept"][0] == 0.0
    np.testing.assert_allclose(out["hedge_ratio"], want[:, 0], rtol=1e-12)
    np.testing.assert_allclose(out["intercept"], want[:, 1], rtol=1e-12, atol=1e-15)
    np.testing.assert_allclose(out["spread"], want[:, 2], rtol=1e-12)


STEPS = np.arange(1.0, 13.0)


@pytest.mark.parametrize(
    "name, params, y, x, want",
    [
        ("Beta", [10], 2 * STEPS + 7, STEPS, 2.0),
        ("Beta", [10], STEPS, np.full(12, 3.0), 0.0),
        ("Alpha", [10, 0.25], STEPS, np.full(12, 3.0), mean(STEPS[-10:]) - 0.25),
        ("TreynorRatio", [10, 0.25], STEPS, np.full(12, 3.0), 0.0),
        ("PearsonCorrelation", [10], 3 * STEPS, STEPS, 1.0),
        ("PearsonCorrelation", [10], -3 * STEPS, STEPS, -1.0),
        ("PearsonCorrelation", [10], np.full(12, 4.0), STEPS, 0.0),
        ("KendallTau", [10], STEPS, np.full(12, 4.0), 0.0),
        ("SpearmanCorrelation", [10], np.full(12, 4.0), STEPS, 0.0),
        ("DistanceSsd", [10], 2.5 * STEPS, STEPS, 0.0),
        ("OuHalfLife", [10], 2 * STEPS ** 1.5, STEPS, 0.0),
        ("VarianceRatio", [10, 3], STEPS + 5, STEPS, 1.0),
        ("SpreadHurst", [8], STEPS + 5, STEPS, 0.5),
        ("InformationRatio", [10], STEPS + 5, STEPS, 0.0),
        ("HasbrouckInformationShare", [10], np.full(12, 4.0), np.full(12, 2.0), 0.5),
        ("GrangerCausality", [11, 2], np.full(12, 4.0), STEPS, 0.0),
    ],
)
def test_worked_edge_cases(name, params, y, x, want):
    assert values(name, params, y, x)["value"][-1] == pytest.approx(want, abs=1e-12)


def test_spearman_uses_average_ranks_for_ties():
    got = values("SpearmanCorrelation", [3], [1.0, 2.0, 3.0], [1.0, 1.0, 2.0])["value"]
    assert got[2] == pytest.approx(math.sqrt(3) / 2, rel=1e-15)  # ranks (1.5, 1.5, 3) and (1, 2, 3)


def test_spread_bollinger_constant_spread_gives_half():
    out = values("SpreadBollingerBands", [5, 2.0], STEPS + 3, STEPS)
    assert out["percent_b"][-1] == 0.5 and out["upper"][-1] == out["lower"][-1] == 3.0


def test_spread_hurst_of_period_8_uses_lags_1_and_2():
    s = [0.0, 1.0, 0.0, 2.0, 1.0, 3.0, 1.0, 4.0]
    d1 = sum((s[i + 1] - s[i]) ** 2 for i in range(7)) / 7
    d2 = sum((s[i + 2] - s[i]) ** 2 for i in range(6)) / 6
    want = max(0.0, min(1.0, (math.log(d2) - math.log(d1)) / math.log(2) / 2))
    got = values("SpreadHurst", [8], np.array(s) + 10.0, np.full(8, 10.0))["value"]
    assert got[-1] == pytest.approx(want, rel=1e-12)


def test_lead_lag_finds_a_lagged_reference_and_prefers_lag_zero_on_ties():
    base = np.sin(np.arange(40) * 0.7) + np.arange(40) * 0.01
    # The symbol follows the reference one step later: the best match is the reference one earlier.
    out = values("LeadLagCrossCorrelation", [10, 1], base[1:], base[:-1])
    assert out["correlation"][-1] == pytest.approx(corr(list(base[-10:]), list(base[-10:])), abs=1e-12)
    # A linear trend correlates perfectly at every lag: lag 0 keeps the title (sign included).
    lin = values("LeadLagCrossCorrelation", [5, 1], -STEPS, STEPS)["value"]
    assert lin[-1] == -1.0


def test_granger_with_uninformative_reference_is_small():
    rng = np.random.default_rng(3)
    y = 100 + np.cumsum(rng.normal(size=400))
    x = 100 + np.cumsum(rng.normal(size=400))
    got = values("GrangerCausality", [200, 1], y, x)["value"]
    assert np.nanmedian(got) < 3.0  # an F(1, 196) statistic: large only with real information


def test_pairwise_beta_waits_for_period_returns():
    got = values("PairwiseBeta", [5], Y[:8], X[:8])["value"]
    assert np.isnan(got[:5]).all() and not np.isnan(got[5:]).any()


@pytest.mark.parametrize(
    "name, params",
    [("Beta", [10]), ("PairwiseBeta", [10]), ("KendallTau", [8]), ("Cointegration", [20, 2]),
     ("RelativeStrengthAB", [5, 6]), ("PairSpreadZScore", [8, 5]), ("KalmanHedgeRatio", [0.01, 1.0]),
     ("SpreadBollingerBands", [10, 2.0])],
)
def test_rejected_steps_are_invisible(name, params):
    """A step whose reference is missing or non-finite, or whose close is non-finite, changes
    nothing; log members also skip non-positive closes and RelativeStrengthAB a zero reference."""
    clean = values(name, params, Y[:60], X[:60])
    bad = [(math.nan, 1.0), (1.0, math.nan), (math.inf, 1.0), (1.0, -math.inf)]
    if name in ("PairwiseBeta", "PairSpreadZScore"):
        bad += [(-1.0, 1.0), (1.0, 0.0)]
    if name == "RelativeStrengthAB":
        bad += [(1.0, 0.0), (1e300, 1e-300)]
    y, x = list(Y[:60]), list(X[:60])
    at = [25 + 3 * i for i in range(len(bad))]
    for pos, (by, bx) in sorted(zip(at, bad), reverse=True):
        y.insert(pos, by)
        x.insert(pos, bx)
    dirty = values(name, params, y, x)
    keep = [i for i in range(len(y)) if i not in set(at[j] + j for j in range(len(at)))]
    for key in clean:
        assert np.isnan(dirty[key][[at[j] + j for j in range(len(at))]]).all()
        np.testing.assert_array_equal(dirty[key][keep], clean[key])


def test_streaming_step_without_reference_is_skipped():
    it = ind.Indicator("Beta", [3])
    for yy, xx in [(1.0, 1.0), (2.0, 3.0)]:
        it.update(yy, reference=xx)
    assert it.update(5.0, reference=math.nan) is None
    assert it.update(4.0, reference=2.0) == pytest.approx(beta([1, 2, 4], [1, 3, 2]), rel=1e-12)


MESSAGES = [
    ("Beta", [1], "invalid period: beta needs period >= 2"),
    ("PairwiseBeta", [1], "invalid period: pairwise beta needs period >= 2"),
    ("Alpha", [1, 0.0], "invalid period: alpha needs period >= 2"),
    ("TreynorRatio", [1, 0.0], "invalid period: treynor ratio needs period >= 2"),
    ("BetaNeutralSpread", [1], "invalid period: beta-neutral spread needs period >= 2"),
    ("PearsonCorrelation", [1], "invalid period: pearson correlation needs period >= 2"),
    ("RollingCorrelation", [1], "invalid period: rolling correlation needs period >= 2"),
    ("RollingCovariance", [1], "invalid period: rolling covariance needs period >= 2"),
    ("SpearmanCorrelation", [1], "invalid period: spearman correlation needs period >= 2"),
    ("KendallTau", [1], "invalid period: Kendall tau needs period >= 2"),
    ("InformationRatio", [1], "invalid period: information ratio needs period >= 2"),
    ("HasbrouckInformationShare", [1], "invalid period: information share needs period >= 2"),
    ("DistanceSsd", [1], "invalid period: distance SSD needs period >= 2"),
    ("OuHalfLife", [2], "invalid period: OU half-life needs period >= 3"),
    ("SpreadAr1Coefficient", [2], "invalid period: AR(1) spread coefficient needs period >= 3"),
    ("SpreadHurst", [7], "invalid period: spread Hurst needs period >= 8"),
    ("VarianceRatio", [10, 1], "invalid period: variance ratio needs q >= 2"),
    ("VarianceRatio", [10, 16777217], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("VarianceRatio", [5, 4], "invalid period: variance ratio needs period >= q + 2"),
    ("VarianceRatio", [16777217, 4], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("SpreadBollingerBands", [1, 2.0], "invalid period: spread bollinger bands needs period >= 2"),
    ("SpreadBollingerBands", [10, 0.0], "invalid parameter: spread bollinger bands needs num_std > 0"),
    ("SpreadBollingerBands", [10, -1.0], "invalid parameter: spread bollinger bands needs num_std > 0"),
    ("PairSpreadZScore", [1, 1], "invalid period: pair spread z-score needs beta_period >= 2"),
    ("PairSpreadZScore", [5, 1], "invalid period: pair spread z-score needs z_period >= 2"),
    ("KalmanHedgeRatio", [0.0, 1.0], "invalid parameter: kalman hedge ratio needs delta in (0, 1)"),
    ("KalmanHedgeRatio", [1.0, 1.0], "invalid parameter: kalman hedge ratio needs delta in (0, 1)"),
    ("KalmanHedgeRatio", [0.5, 0.0], "invalid parameter: kalman hedge ratio needs observation_var > 0"),
    ("Cointegration", [9, 3], "invalid period: cointegration needs period >= 2*adf_lags + 4"),
    ("Cointegration", [3, 1], "invalid period: cointegration needs period >= 2*adf_lags + 4"),
    ("Cointegration", [20000, 5000], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("GrangerCausality", [10, 16777217], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("GrangerCausality", [10, 3], "invalid period: granger causality needs period >= 3*lag + 2"),
    ("GrangerCausality", [16777217, 3], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("LeadLagCrossCorrelation", [1, 1], "invalid period: lead-lag cross-correlation needs window >= 2"),
    ("LeadLagCrossCorrelation", [16777217, 1], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("RelativeStrengthAB", [10, 16777217], "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
]


@pytest.mark.parametrize("name, params, message", MESSAGES, ids=[f"{m[0]}{m[1]}" for m in MESSAGES])
def test_constructor_messages(name, params, message):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    assert str(err.value) == f"invalid parameters for indicator {name}: {message}"

"""Rolling statistics and regression: worked examples, slow references, constructor messages."""

import math
from fractions import Fraction

import numpy as np
import pytest

from quorva_screener import indicators as ind

RNG = np.random.default_rng(7)
WALK = 100.0 + np.cumsum(RNG.normal(0.0, 1.0, 160))
# A level far from zero with small moves: the running sums must not lose the moves.
OFFSET_WALK = 1.0e6 + np.cumsum(RNG.normal(0.0, 0.01, 400))


def values(name, params, close):
    return ind.compute(name, params, close=np.asarray(close, dtype=float))["value"]


def rolling(close, n, f):
    """f applied to every full window of n closes, NaN before."""
    out = [math.nan] * len(close)
    for t in range(n - 1, len(close)):
        out[t] = f([float(v) for v in close[t - n + 1 : t + 1]])
    return out


def assert_close(got, want, rel, atol=1e-12):
    want = np.asarray(want, dtype=float)
    assert np.array_equal(np.isnan(got), np.isnan(want))
    ok = ~np.isnan(want)
    np.testing.assert_allclose(got[ok], want[ok], rtol=rel, atol=atol)


# --- slow references (exact rational arithmetic where the running sums could hide drift) ---


def fit(w):
    """Least-squares line over positions 0..n-1 in exact arithmetic: (slope, intercept)."""
    n = len(w)
    ys = [Fraction(v) for v in w]
    sx = Fraction(n * (n - 1), 2)
    sxx = sum(Fraction(i * i) for i in range(n))
    sy = sum(ys)
    sxy = sum(i * y for i, y in enumerate(ys))
    m = (n * sxy - sx * sy) / (n * sxx - sx * sx)
    return m, (sy - m * sx) / n


def central(w):
    n = len(w)
    ys = [Fraction(v) for v in w]
    mean = sum(ys) / n
    return [sum((y - mean) ** k for y in ys) / n for k in (2, 3, 4)]


def skew(w):
    m2, m3, _ = central(w)
    return 0.0 if m2 == 0 else float(m3) / float(m2) ** 1.5


def kurt(w):
    m2, _, m4 = central(w)
    return 0.0 if m2 == 0 else float(m4 / (m2 * m2)) - 3.0


def jb(w):
    m2, m3, m4 = central(w)
    if m2 == 0:
        return 0.0
    s = float(m3) / float(m2) ** 1.5
    k = float(m4 / (m2 * m2))
    return len(w) / 6 * (s * s + (k - 3) ** 2 / 4)


def residual_ss(w):
    m, b = fit(w)
    return float(sum((Fraction(y) - (b + m * i)) ** 2 for i, y in enumerate(w)))


def pop_sd(w):
    return math.sqrt(float(central(w)[0]))


def quantile(w, q):
    v = sorted(w)
    p = q * (len(v) - 1)
    f = math.floor(p)
    if f >= len(v) - 1:
        return v[-1]
    return v[f] + (v[f + 1] - v[f]) * (p - f)


def median(v):
    v = sorted(v)
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def autocorr(w, lag):
    n = len(w)
    m = sum(w) / n
    den = sum((x - m) * (x - m) for x in w)
    num = sum((w[i] - m) * (w[i + lag] - m) for i in range(n - lag))
    return 0.0 if den == 0 else num / den


def k_ratio(w):
    n = len(w)
    c = list(np.cumsum(w))
    t_bar = (n + 1) * 0.5
    c_bar = sum(c) / n
    sxx = sum((t - t_bar) ** 2 for t in range(1, n + 1))
    b = sum((t - t_bar) * (ct - c_bar) for t, ct in zip(range(1, n + 1), c)) / sxx
    a = c_bar - t_bar * b
    sse = sum((ct - (a + b * t)) ** 2 for t, ct in zip(range(1, n + 1), c))
    return b / math.sqrt((sse / (n - 2)) / sxx) if sse > 0 else 0.0


def shannon(w, bins):
    lo, hi = min(w), max(w)
    if hi <= lo:
        return 0.0
    width = (hi - lo) / bins
    counts = [0] * bins
    for x in w:
        counts[min(max(int((x - lo) / width), 0), bins - 1)] += 1
    return -sum(c / len(w) * math.log2(c / len(w)) for c in counts if c)


def sample_entropy(w, m, rf):
    n = len(w)
    mean = sum(w) / n
    v = max(sum((x - mean) ** 2 for x in w) / n, 0.0)
    if v == 0:
        return 0.0
    r = math.sqrt(v) * rf
    a = b = 0
    for i in range(n - m):
        for j in range(i + 1, n - m):
            if all(abs(w[i + k] - w[j + k]) <= r for k in range(m)):
                b += 1
                a += abs(w[i + m] - w[j + m]) <= r
    if b == 0:
        return 0.0
    return math.log(b) if a == 0 else -math.log(a / b)


def trend(w):
    n = len(w)
    m = sum(w) / n
    s = sum((i - (n - 1) * 0.5) * (x - m) for i, x in enumerate(w))
    return (s > 0) - (s < 0)


def hurst(w, chunks):
    s = len(w) // chunks
    tail = w[len(w) - chunks * s :]
    ratios = []
    for c in range(chunks):
        part = tail[c * s : (c + 1) * s]
        mean = sum(part) / s
        y = np.concatenate([[0.0], np.cumsum([x - mean for x in part])])
        sd = math.sqrt(sum((x - mean) ** 2 for x in part) / s)
        if sd > 0:
            ratios.append((y.max() - y.min()) / sd)
    if not ratios:
        return 0.5
    return math.log(sum(ratios) / len(ratios)) / math.log(s)


REFERENCES = [
    # name, params, reference over a window, relative tolerance (1e-9 where the member keeps
    # running sums that are compared with exact arithmetic; otherwise the arithmetic is the same)
    ("LinearRegression", [14], lambda w: float(fit(w)[0] * (len(w) - 1) + fit(w)[1]), 1e-9),
    ("LinRegSlope", [14], lambda w: float(fit(w)[0]), 1e-9),
    ("LinRegIntercept", [14], lambda w: float(fit(w)[1]), 1e-9),
    ("LinRegAngle", [14], lambda w: math.degrees(math.atan(float(fit(w)[0]))), 1e-9),
    ("Tsf", [14], lambda w: float(fit(w)[0] * len(w) + fit(w)[1]), 1e-9),
    ("TsfOscillator", [14], lambda w: (w[-1] - float(fit(w)[0] * len(w) + fit(w)[1])) * 100 / w[-1], 1e-7),
    ("RSquared", [14], lambda w: float(np.corrcoef(np.arange(len(w)), w)[0, 1] ** 2), 1e-9),
    ("StandardError", [14], lambda w: math.sqrt(residual_ss(w) / (len(w) - 2)), 1e-9),
    ("DetrendedStdDev", [14], lambda w: math.sqrt(residual_ss(w) / len(w)), 1e-9),
    ("StdDev", [20], pop_sd, 1e-9),
    ("Variance", [20], lambda w: float(central(w)[0]), 1e-9),
    ("ZScore", [20], lambda w: (w[-1] - sum(w) / len(w)) / pop_sd(w), 1e-7),
    ("CoefficientOfVariation", [20], lambda w: pop_sd(w) / (sum(w) / len(w)), 1e-9),
    ("Skewness", [20], skew, 1e-7),
    ("Kurtosis", [20], kurt, 1e-7),
    ("JarqueBera", [20], jb, 1e-6),
    ("MedianAbsoluteDeviation", [20], lambda w: median([abs(x - median(w)) for x in w]), 0),
    ("RollingQuantile", [20, 0.3], lambda w: quantile(w, 0.3), 0),
    ("RollingIqr", [20], lambda w: quantile(w, 0.75) - quantile(w, 0.25), 0),
    ("RollingPercentileRank", [20], lambda w: (sum(v < w[-1] for v in w) + 0.5 * sum(v == w[-1] for v in w)) / len(w) * 100, 0),
    ("RollingMinMaxScaler", [20], lambda w: (w[-1] - min(w)) / (max(w) - min(w)), 0),
    ("BollingerBandwidth", [20, 2.0], lambda w: 4 * pop_sd(w) / (sum(w) / len(w)), 1e-9),
    ("PercentB", [20, 2.5], lambda w: (w[-1] - (sum(w) / len(w) - 2.5 * pop_sd(w))) / (5 * pop_sd(w)), 1e-7),
    ("Autocorrelation", [20, 3], lambda w: autocorr(w, 3), 0),
    ("TrendLabel", [10], trend, 0),
    ("KRatio", [20], k_ratio, 1e-12),
    ("ShannonEntropy", [20, 5], lambda w: shannon(w, 5), 0),
    ("SampleEntropy", [30, 2, 0.2], lambda w: sample_entropy(w, 2, 0.2), 0),
    ("HurstExponent", [32, 4], lambda w: hurst(w, 4), 1e-12),
]


@pytest.mark.parametrize("name, params, ref, rel", REFERENCES, ids=[r[0] for r in REFERENCES])
def test_matches_slow_reference(name, params, ref, rel):
    n = params[0]
    assert_close(values(name, params, WALK), rolling(WALK, n, ref), rel)
    # Near 1e6 the mean itself is rounded to 1.2e-10, which the close-minus-mean numerators of
    # ZScore and PercentB carry (relative to the window's spread of about 0.01).
    atol = 1e-6 if name in ("ZScore", "PercentB") else 1e-12
    assert_close(values(name, params, OFFSET_WALK), rolling(OFFSET_WALK, n, ref), rel, atol)


def test_worked_examples_period_two():
    for name, want in [
        ("LinearRegression", 3.0),
        ("Tsf", 5.0),
        ("LinRegSlope", 2.0),
        ("LinRegIntercept", 1.0),
        ("LinRegAngle", math.atan(2.0) * 57.29577951308232),
        ("RSquared", 1.0),
    ]:
        v = values(name, [2], [1.0, 3.0])
        assert math.isnan(v[0]) and v[1] == want, name


# A constant window after a varied one: the running sums carry rounding residue, the neutral
# values must still come out exactly.
AFTER_VARIATION = [1.1, 2.7, 3.3, 0.9, 5.5, 5.5, 5.5, 5.5]


@pytest.mark.parametrize(
    "name, params, want",
    [
        ("ZScore", [4], 0.0),
        ("StdDev", [4], 0.0),
        ("Variance", [4], 0.0),
        ("Skewness", [4], 0.0),
        ("Kurtosis", [4], 0.0),
        ("JarqueBera", [4], 0.0),
        ("RSquared", [4], 1.0),
        ("RollingMinMaxScaler", [4], 0.5),
        ("PercentB", [4, 2.0], 0.5),
        ("BollingerBandwidth", [4, 2.0], 0.0),
        ("RollingIqr", [4], 0.0),
        ("MedianAbsoluteDeviation", [4], 0.0),
        ("Autocorrelation", [4, 1], 0.0),
        ("TrendLabel", [4], 0.0),
        ("ShannonEntropy", [4, 3], 0.0),
        ("SampleEntropy", [4, 2, 0.5], 0.0),
        ("HurstExponent", [4, 2], 0.5),
        ("KRatio", [4], 0.0),
    ],
)
def test_neutral_values_of_a_constant_window(name, params, want):
    assert values(name, params, [5.5] * 6)[-1] == want
    # A window that has become constant after movement: no residue of the running sums shows.
    assert values(name, params, AFTER_VARIATION)[-1] == want


def test_order_statistics_small_cases():
    assert values("RollingQuantile", [5, 0.5], [3, 1, 4, 1, 5])[-1] == 3.0  # the median
    assert values("RollingQuantile", [4, 1.0], [3, 1, 4, 2])[-1] == 4.0
    assert values("RollingQuantile", [4, 0.0], [3, 1, 4, 2])[-1] == 1.0
    assert values("RollingQuantile", [4, 0.5], [3, 1, 4, 2])[-1] == 2.5
    assert values("RollingIqr", [1], [7.0, 9.0]).tolist() == [0.0, 0.0]
    assert values("RollingIqr", [4], [1, 2, 3, 4])[-1] == 1.5
    assert values("RollingPercentileRank", [4], [1, 2, 2, 2])[-1] == 62.5
    assert values("MedianAbsoluteDeviation", [5], [1, 2, 3, 4, 100])[-1] == 1.0


def test_log_return_skips_closes_at_or_below_zero():
    clean = values("LogReturn", [2], [100, 110, 121, 133.1])
    assert np.isnan(clean[:2]).all() and clean[2] == math.log(121 / 100)
    noisy = values("LogReturn", [2], [100, 0.0, 110, -5.0, math.nan, 121, math.inf, 133.1])
    kept = noisy[[0, 2, 5, 7]]
    assert np.array_equal(kept, clean, equal_nan=True)
    assert np.isnan(noisy[[1, 3, 4, 6]]).all()


def test_tsf_oscillator_repeats_its_last_value_on_a_zero_close():
    assert np.isnan(values("TsfOscillator", [2], [1.0, 0.0])).all()
    v = values("TsfOscillator", [2], [1.0, 2.0, 0.0, 4.0])
    assert v[1] == (2.0 - 3.0) * 100 / 2.0
    assert v[2] == v[1]
    assert not math.isnan(v[3]) and v[3] != v[1]


def test_regime_label_against_its_volatility():
    rng = np.random.default_rng(11)
    closes = np.exp(np.cumsum(np.r_[rng.normal(0, 0.01, 40), rng.normal(0, 0.05, 20)])) * 50
    got = values("RegimeLabel", [5, 8], closes)
    r = np.diff(np.log(closes))
    vols = [np.std(r[t - 5 : t], ddof=1) for t in range(5, len(r) + 1)]  # vol at close t
    want = [math.nan] * len(closes)
    for k in range(7, len(vols)):
        look = vols[k - 7 : k + 1]
        want[k + 5] = float(np.sign(vols[k] - np.median(look)))
    assert_close(got, want, 0)
    assert got[40:43].tolist() == [1.0, 1.0, 1.0]  # the switch to large moves reads as high


def test_non_finite_closes_are_invisible():
    noisy = WALK.copy().tolist()
    for i in (3, 17, 30, 31, 90):
        noisy.insert(i, [math.nan, math.inf, -math.inf][i % 3])
    mask = np.isfinite(noisy)
    for name, params in [("LinearRegression", [14]), ("Kurtosis", [10]), ("RollingQuantile", [9, 0.8]),
                         ("RSquared", [7]), ("SampleEntropy", [12, 2, 0.3])]:
        got = values(name, params, noisy)
        assert np.isnan(got[~mask]).all()
        assert np.array_equal(got[mask], values(name, params, WALK), equal_nan=True), name


def test_regression_sums_stay_exact_over_long_runs():
    # 4000 steps over a large level: re-centring keeps the slope at full precision.
    x = 5.0e7 + 0.25 * np.arange(4000) + np.random.default_rng(3).normal(0, 0.01, 4000)
    got = values("LinRegSlope", [50], x)[-1]
    assert got == pytest.approx(float(fit(x[-50:].tolist())[0]), rel=1e-9)


def build_error(name, params):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    return str(err.value)


MAXP = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"


@pytest.mark.parametrize(
    "name, params, message",
    [
        ("LinearRegression", [1], "invalid period: linear regression needs period >= 2"),
        ("LinRegSlope", [1], "invalid period: linear regression slope needs period >= 2"),
        ("LinRegAngle", [1], "invalid period: linear regression slope needs period >= 2"),
        ("LinRegIntercept", [1], "invalid period: linear regression intercept needs period >= 2"),
        ("Tsf", [1], "invalid period: time series forecast needs period >= 2"),
        ("TsfOscillator", [1], "invalid period: TSF oscillator needs period >= 2"),
        ("RSquared", [1], "invalid period: R² needs period >= 2"),
        ("StandardError", [2], "invalid period: standard error needs period >= 3"),
        ("DetrendedStdDev", [1], "invalid period: detrended stddev needs period >= 2"),
        ("Skewness", [2], "invalid period: skewness needs period >= 3"),
        ("Kurtosis", [3], "invalid period: kurtosis needs period >= 4"),
        ("JarqueBera", [3], "invalid period: Jarque-Bera needs period >= 4"),
        ("RollingMinMaxScaler", [1], "invalid period: min-max scaler needs period >= 2"),
        ("RollingQuantile", [10, 1.5], "invalid parameter: rolling quantile must be a finite value in [0.0, 1.0]"),
        ("RollingQuantile", [10, -0.1], "invalid parameter: rolling quantile must be a finite value in [0.0, 1.0]"),
        ("RollingQuantile", [16777217, 2.0], MAXP),
        ("Autocorrelation", [5, 5], "invalid period: autocorrelation needs period > lag"),
        ("HurstExponent", [10, 1], "invalid period: Hurst chunks must be >= 2"),
        ("HurstExponent", [7, 4], "invalid period: Hurst period must be >= 2 * chunks"),
        ("SampleEntropy", [4, 3, 0.2], "invalid period: sample entropy needs period >= m + 2"),
        ("SampleEntropy", [1, 1, 0.2], "invalid period: sample entropy needs period >= m + 2"),
        ("SampleEntropy", [10, 2, 0.0], "invalid parameter: sample entropy r_factor must be finite and positive"),
        ("ShannonEntropy", [10, 1], "invalid period: Shannon entropy needs bins >= 2"),
        ("ShannonEntropy", [10, 16777217], MAXP),
        ("RegimeLabel", [1, 5], "invalid period: regime label needs vol_period >= 2"),
        ("RegimeLabel", [5, 1], "invalid period: regime label needs lookback >= 2"),
        ("RegimeLabel", [5, 16777217], MAXP),
        ("TrendLabel", [1], "invalid period: trend label needs period >= 2"),
        ("KRatio", [2], "invalid period: k-ratio needs period >= 3"),
        ("BollingerBandwidth", [20, 0.0], "multiplier must be greater than zero"),
        ("PercentB", [20, -1.0], "multiplier must be greater than zero"),
        ("PercentB", [16777217, -1.0], MAXP),
        ("StdDev", [16777217], MAXP),
    ],
)
def test_constructor_messages(name, params, message):
    assert build_error(name, params) == f"invalid parameters for indicator {name}: {message}"


def test_largest_window_is_accepted():
    assert ind.Indicator("LinearRegression", [16777216]).warmup == 16777216
    assert ind.Indicator("LogReturn", [16777216]).warmup == 16777217
    assert ind.Indicator("RegimeLabel", [10, 20]).warmup == 30

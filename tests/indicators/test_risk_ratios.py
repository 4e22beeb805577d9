"""Performance and risk ratios over rolling windows of returns or levels."""

import math

import numpy as np
import pytest

from quorva_screener import indicators as ind

INF = math.inf


def values(name, params, close):
    return ind.compute(name, params, close=np.asarray(close, dtype=float))["value"]


def last(name, params, close):
    return float(values(name, params, close)[-1])


# --- slow, obviously right references over one full window ------------------------------------


def mean(w):
    return sum(w) / len(w)


def sample_sd(w):
    m = mean(w)
    return math.sqrt(sum((v - m) ** 2 for v in w) / (len(w) - 1))


def equity_drawdowns(w):
    e = p = 1.0
    out = []
    for r in w:
        e *= 1.0 + r
        p = max(p, e)
        out.append((p, e))
    return out


def level_drawdowns(w):
    p = w[0]
    out = []
    for x in w:
        p = max(p, x)
        out.append((p - x) / p)
    return out


def quantile(w, q):
    s = sorted(w)
    lo, hi = math.floor(q), math.ceil(q)
    return s[lo] + (s[hi] - s[lo]) * (q - lo)


def gains_losses(w, t=0.0):
    g = [v - t for v in w if v > t]
    l = [t - v for v in w if v < t]
    return g, l


def ref_sharpe(w, rf):
    s = sample_sd(w)
    return 0.0 if s == 0 else (mean(w) - rf) / s


def ref_sortino(w, t):
    dd = math.sqrt(sum((v - t) ** 2 for v in w if v < t) / len(w))
    return 0.0 if dd == 0 else (mean(w) - t) / dd


def ref_upr(w, mar):
    den = math.sqrt(sum(min(v - mar, 0.0) ** 2 for v in w) / len(w))
    return 0.0 if den == 0 else (sum(max(v - mar, 0.0) for v in w) / len(w)) / den


def ref_m2(w, rf, bsd):
    s = sample_sd(w)
    return 0.0 if s == 0 else (mean(w) - rf) / s * bsd + rf


def ref_calmar(w):
    mdd = max((p - e) / p for p, e in equity_drawdowns(w))
    return 0.0 if mdd == 0 else mean(w) / mdd


def ref_sterling(w):
    md = mean([(p - e) / p for p, e in equity_drawdowns(w)])
    return 0.0 if md <= 0 else mean(w) / md


def ref_burke(w):
    s2 = sum(((p - e) / p) ** 2 for p, e in equity_drawdowns(w))
    return 0.0 if s2 == 0 else mean(w) / math.sqrt(s2)


def ref_martin(w):
    ulcer = math.sqrt(mean([((p - e) * 100 / p) ** 2 for p, e in equity_drawdowns(w)]))
    return 0.0 if ulcer == 0 else mean(w) / ulcer


def ref_average_drawdown(w):
    d = [x for x in level_drawdowns(w) if x > 0]
    return mean(d) if d else 0.0


def ref_ratio_of_sums(w, t=0.0):
    g, l = gains_losses(w, t)
    if not l:
        return INF if g else 1.0
    return sum(g) / sum(l)


def ref_gain_loss(w):
    g, l = gains_losses(w)
    if not l:
        return INF if g else 1.0
    return (mean(g) if g else 0.0) / mean(l)


def ref_gain_to_pain(w):
    _, l = gains_losses(w)
    return sum(w) / sum(l) if l else 0.0


def ref_expectancy(w):
    _, l = gains_losses(w)
    return mean(w) / mean(l) if l else 0.0


def ref_kelly(w):
    g, l = gains_losses(w)
    p = len(g) / len(w)
    if not l:
        return p
    if not g:
        return -1.0
    return p - (1 - p) / (mean(g) / mean(l))


def ref_var(w, c):
    return max(-quantile(w, (len(w) - 1) * (1 - c)), 0.0)


def ref_cvar(w, c):
    k = max(math.floor(len(w) * (1 - c) + 1e-9), 1)
    return max(-mean(sorted(w)[:k]), 0.0)


def ref_tail(w):
    lo = quantile(w, 0.05 * (len(w) - 1))
    return 0.0 if lo == 0 else quantile(w, 0.95 * (len(w) - 1)) / abs(lo)


def ref_common_sense(w):
    g, l = gains_losses(w)
    lo = quantile(w, 0.05 * (len(w) - 1))
    if lo == 0 or not l:
        return 0.0
    return ref_tail(w) * sum(g) / sum(l)


# (name, params, reference over one window, input kind)
REFERENCES = [
    ("SharpeRatio", [20, 0.001], lambda w: ref_sharpe(w, 0.001), "returns"),
    ("SortinoRatio", [20, 0.002], lambda w: ref_sortino(w, 0.002), "returns"),
    ("UpsidePotentialRatio", [20, 0.001], lambda w: ref_upr(w, 0.001), "returns"),
    ("M2Measure", [20, 0.001, 0.15], lambda w: ref_m2(w, 0.001, 0.15), "returns"),
    ("CalmarRatio", [20], ref_calmar, "returns"),
    ("SterlingRatio", [20], ref_sterling, "returns"),
    ("BurkeRatio", [20], ref_burke, "returns"),
    ("MartinRatio", [20], ref_martin, "returns"),
    ("MaxDrawdown", [15], lambda w: max(level_drawdowns(w)), "levels"),
    ("PainIndex", [15], lambda w: mean(level_drawdowns(w)), "levels"),
    ("AverageDrawdown", [15], ref_average_drawdown, "levels"),
    ("WinRate", [10], lambda w: sum(v > 0 for v in w) / len(w), "returns"),
    ("ProfitFactor", [10], ref_ratio_of_sums, "returns"),
    ("OmegaRatio", [10, 0.005], lambda w: ref_ratio_of_sums(w, 0.005), "returns"),
    ("GainLossRatio", [10], ref_gain_loss, "returns"),
    ("GainToPainRatio", [10], ref_gain_to_pain, "returns"),
    ("Expectancy", [10], ref_expectancy, "returns"),
    ("KellyCriterion", [10], ref_kelly, "returns"),
    ("ValueAtRisk", [20, 0.95], lambda w: ref_var(w, 0.95), "returns"),
    ("ConditionalValueAtRisk", [20, 0.9], lambda w: ref_cvar(w, 0.9), "returns"),
    ("TailRatio", [20], ref_tail, "returns"),
    ("CommonSenseRatio", [20], ref_common_sense, "returns"),
]


def sample_series(kind, n=160, seed=7):
    rng = np.random.default_rng(seed)
    r = rng.normal(0.0005, 0.02, n)
    r[40:48] = 0.0  # a flat stretch: ties at zero, windows without gains or losses
    r[90:100] = np.abs(r[90:100])  # a rising stretch: no drawdown, no loss
    if kind == "levels":
        return 100.0 * np.cumprod(1.0 + r)
    return r


@pytest.mark.parametrize("name, params, ref, kind", REFERENCES, ids=[r[0] for r in REFERENCES])
def test_matches_reference(name, params, ref, kind):
    # Running sums and shifted moments round differently from the plain sums of the reference:
    # relative 1e-9 allows that rounding and nothing else. Infinities must match exactly; the
    # zeros and ones of the degenerate cases are checked exactly in the worked cases below.
    x = sample_series(kind)
    got = values(name, params, x)
    n = params[0]
    assert ind.Indicator(name, params).warmup == n
    assert np.isnan(got[: n - 1]).all()
    for i in range(n - 1, len(x)):
        want = ref(list(x[i - n + 1 : i + 1]))
        if math.isinf(want):
            assert got[i] == want, (i, got[i], want)
        else:
            assert got[i] == pytest.approx(want, rel=1e-9, abs=1e-15), i


@pytest.mark.parametrize(
    "name, params, close, want",
    [
        ("WinRate", [4], [0.01, -0.01, 0.0, 0.02], 0.5),
        ("ProfitFactor", [3], [0.01, 0.0, 0.02], INF),
        ("ProfitFactor", [3], [0.0, 0.0, 0.0], 1.0),
        ("OmegaRatio", [3, 0.01], [0.01, 0.01, 0.01], 1.0),
        ("OmegaRatio", [3, 0.01], [0.01, 0.02, 0.01], INF),
        ("GainLossRatio", [2], [0.0, -0.01], 0.0),
        ("GainLossRatio", [2], [0.0, 0.0], 1.0),
        ("GainToPainRatio", [2], [0.01, 0.02], 0.0),
        ("Expectancy", [2], [0.01, 0.02], 0.0),
        ("KellyCriterion", [3], [-0.01, -0.02, -0.03], -1.0),
        ("KellyCriterion", [4], [0.01, 0.0, 0.02, 0.0], 0.5),
        ("MaxDrawdown", [4], [1.0, 2.0, 3.0, 4.0], 0.0),
        ("MaxDrawdown", [4], [100.0, 80.0, 120.0, 90.0], 0.25),
        ("PainIndex", [4], [100.0, 80.0, 120.0, 90.0], (0.2 + 0.25) / 4),
        ("AverageDrawdown", [4], [100.0, 80.0, 120.0, 90.0], (0.2 + 0.25) / 2),
        ("AverageDrawdown", [3], [1.0, 1.0, 2.0], 0.0),
        ("ValueAtRisk", [3, 0.9], [0.01, 0.02, 0.03], 0.0),
        ("ValueAtRisk", [5, 0.9], [0.03, -0.05, 0.04, -0.02, 0.01], 0.038),
        ("ConditionalValueAtRisk", [5, 0.6], [0.03, -0.05, 0.04, -0.02, 0.01], 0.035),
        # k = floor(5 * 0.01) = 0 is raised to one value: the worst return.
        ("ConditionalValueAtRisk", [5, 0.99], [0.03, -0.05, 0.04, -0.02, 0.01], 0.05),
        # 20 * (1 - 0.9) is 1.9999999999999996 in doubles; the tail still holds 2 returns.
        ("ConditionalValueAtRisk", [20, 0.9], [-0.05, 0.01, -0.03] + [0.01] * 17, 0.04),
        ("SharpeRatio", [3, 0.0], [0.01, 0.01, 0.01], 0.0),
        ("CalmarRatio", [3], [0.01, 0.02, 0.03], 0.0),
        # equity 1.1, 0.99, 1.089: drawdowns 0, 0.1, 0.01; mean return 0.0333...
        ("CalmarRatio", [3], [0.1, -0.1, 0.1], (0.1 / 3) / 0.1),
        ("TailRatio", [3], [0.0, 0.0, 0.02], 0.0),
        ("CommonSenseRatio", [3], [0.01, 0.02, 0.03], 0.0),
    ],
)
def test_worked_cases(name, params, close, want):
    assert last(name, params, close) == pytest.approx(want, rel=1e-12, abs=1e-15)


def test_loss_only_window_after_gains_left_is_exact():
    # 0.1 + 0.2 - 0.1 - 0.2 leaves a rounding residue in a running sum; once no gain is left in
    # the window the gain side is exactly zero again.
    close = [0.1, 0.2, -0.3, -0.1]
    assert last("ProfitFactor", [2], close) == 0.0
    assert last("GainLossRatio", [2], close) == 0.0
    assert last("KellyCriterion", [2], close) == -1.0


@pytest.mark.parametrize("name, params", [("SharpeRatio", [4, 0.0]), ("M2Measure", [4, 0.0, 0.2])])
def test_constant_window_after_wide_values_has_no_deviation(name, params):
    # Values far from the shift leave rounding residue in the shifted sums until the next
    # re-centring; a window of one repeated value must still read as zero deviation.
    got = values(name, params, [0.05, -0.03, 0.07] + [0.01] * 10)
    assert list(got[6:]) == [0.0] * 7


def test_drawdown_of_non_positive_levels_is_zero():
    # A peak at or below zero has no meaningful fractional drawdown; no NaN or negative value.
    assert list(values("MaxDrawdown", [3], [0.0, 0.0, 0.0])[2:]) == [0.0]
    assert list(values("PainIndex", [3], [-5.0, -10.0, -7.0])[2:]) == [0.0]


@pytest.mark.parametrize("name, params", [("SharpeRatio", [5, 0.0]), ("ValueAtRisk", [5, 0.95]),
                                          ("MaxDrawdown", [5]), ("ProfitFactor", [5])])
def test_non_finite_values_are_invisible(name, params):
    r = list(sample_series("levels", n=30))
    dirty = r[:10] + [math.nan] + r[10:20] + [math.inf, -math.inf] + r[20:]
    got = values(name, params, dirty)
    kept = np.array([v for v, x in zip(got, dirty) if math.isfinite(x)])
    assert np.isnan(got[[10, 21, 22]]).all()
    assert np.array_equal(kept, values(name, params, r), equal_nan=True)


PERIOD_LINE = "invalid parameters for indicator {}: invalid period: {}"
PARAM_LINE = "invalid parameters for indicator {}: invalid parameter: {}"
MAX_LINE = "period exceeds the maximum supported window length (see MAX_PERIOD)"


@pytest.mark.parametrize(
    "name, params, line, message",
    [
        ("SharpeRatio", [1, 0.0], PERIOD_LINE, "sharpe ratio needs period >= 2"),
        ("SortinoRatio", [1, 0.0], PERIOD_LINE, "sortino ratio needs period >= 2"),
        ("CalmarRatio", [1], PERIOD_LINE, "calmar ratio needs period >= 2"),
        ("SterlingRatio", [1], PERIOD_LINE, "sterling ratio needs period >= 2"),
        ("BurkeRatio", [1], PERIOD_LINE, "burke ratio needs period >= 2"),
        ("MartinRatio", [1], PERIOD_LINE, "martin ratio needs period >= 2"),
        ("CommonSenseRatio", [1], PERIOD_LINE, "common sense ratio needs period >= 2"),
        ("TailRatio", [1], PERIOD_LINE, "tail ratio needs period >= 2"),
        ("UpsidePotentialRatio", [1, 0.0], PERIOD_LINE, "upside potential ratio needs period >= 2"),
        ("ValueAtRisk", [1, 0.95], PERIOD_LINE, "value-at-risk needs period >= 2"),
        ("ValueAtRisk", [10, 1.0], PERIOD_LINE, "confidence must lie strictly between 0 and 1"),
        ("ValueAtRisk", [10, 0.0], PERIOD_LINE, "confidence must lie strictly between 0 and 1"),
        ("ConditionalValueAtRisk", [1, 0.95], PERIOD_LINE,
         "conditional value-at-risk needs period >= 2"),
        ("ConditionalValueAtRisk", [10, -0.5], PERIOD_LINE,
         "confidence must lie strictly between 0 and 1"),
        ("M2Measure", [1, 0.0, 0.1], PERIOD_LINE, "m2 measure needs period >= 2"),
        ("M2Measure", [10, 0.0, -0.1], PARAM_LINE,
         "risk_free must be finite and benchmark_stddev finite and non-negative"),
        ("SharpeRatio", [16777217, 0.0], PERIOD_LINE, MAX_LINE),
        ("WinRate", [16777217], PERIOD_LINE, MAX_LINE),
        ("OmegaRatio", [16777217, 0.0], PERIOD_LINE, MAX_LINE),
    ],
)
def test_constructor_messages(name, params, line, message):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    assert str(err.value) == line.format(name, message)


def test_period_one_is_accepted_where_no_minimum_applies():
    assert list(values("WinRate", [1], [0.01, -0.01])) == [1.0, 0.0]
    assert list(values("MaxDrawdown", [1], [5.0, 4.0])) == [0.0, 0.0]


def test_agrees_with_empyrical_where_definitions_coincide():
    # empyrical with annualization 1 uses the same sample deviation, downside deviation, Omega
    # sums, percentiles and tail mean. It differs elsewhere: it reports VaR as a signed return,
    # a drawdown as a negative number, and takes abs() of the 95th percentile in the tail ratio
    # (equal here, where that percentile is positive). Relative 1e-12 covers summation order.
    ep = pytest.importorskip("empyrical")
    r = np.random.default_rng(5).normal(0.001, 0.02, 60)
    w = r[-20:]
    levels = 100.0 * np.cumprod(1.0 + r)
    cases = [
        ("SharpeRatio", [20, 0.001], r, ep.sharpe_ratio(w, 0.001, annualization=1)),
        ("SortinoRatio", [20, 0.002], r, ep.sortino_ratio(w, 0.002, annualization=1)),
        ("OmegaRatio", [20, 0.003], r, ep.omega_ratio(w, 0.0, 0.003, annualization=1)),
        ("TailRatio", [20], r, ep.tail_ratio(w)),
        ("ValueAtRisk", [20, 0.95], r, -ep.value_at_risk(w, 0.05)),
        ("ConditionalValueAtRisk", [20, 0.9], r, -ep.conditional_value_at_risk(w, 0.1)),
        ("MaxDrawdown", [20], levels,
         -ep.max_drawdown(np.r_[0.0, levels[-19:] / levels[-20:-1] - 1.0])),
    ]
    for name, params, x, want in cases:
        assert last(name, params, x) == pytest.approx(want, rel=1e-12), name

"""Hilbert transform and cycle indicators: the homodyne cycle estimator and its members.

The references below repeat every recursion in the same arithmetic order with Python floats
(IEEE doubles, the same C mathematics library), so the members must match them bit for bit.
"""

import math

import numpy as np
import pytest

from _reference import market
from quorva_screener import indicators as ind

EPS = 2.220446049250313e-16
TWO_PI = 6.283185307179586
RAD2DEG = 57.29577951308232


def values(name, params, close):
    return ind.compute(name, params, close=np.asarray(close, dtype=float))


def clamp(x, lo, hi):
    return min(max(x, lo), hi)


def hilbert(w):  # w newest first
    return 0.0962 * w[0] + 0.5769 * w[2] - 0.5769 * w[4] - 0.0962 * w[6]


def smooth_of(p):
    return (4.0 * p[0] + 3.0 * p[1] + 2.0 * p[2] + p[3]) / 10.0


def detrend(smooth, p, adj):
    return (0.0962 * smooth + 0.5769 * p[2] - 0.5769 * p[4] - 0.0962 * p[6]) * adj


def push(w, x, cap=7):
    w.insert(0, x)
    del w[cap:]


class Homodyne:
    """The cycle estimator; step() returns 'fill', 'smooth', 'detrend' or 'full'."""

    def __init__(self):
        self.p, self.d, self.i, self.q = [], [], [], []
        self.i2 = self.q2 = self.re = self.im = self.period = 0.0
        self.smooth = self.i1 = self.q1 = 0.0

    def step(self, x):
        push(self.p, x)
        if len(self.p) < 7:
            return "fill"
        self.smooth = smooth_of(self.p)
        adj = 0.075 * clamp(self.period, 6.0, 50.0) + 0.54
        push(self.d, detrend(self.smooth, self.p, adj))
        if len(self.d) < 7:
            return "smooth"
        self.i1 = self.d[3]
        self.q1 = hilbert(self.d) * adj
        push(self.q, self.q1)
        push(self.i, self.i1)
        if len(self.i) < 7:
            return "detrend"
        ji, jq = hilbert(self.i) * adj, hilbert(self.q) * adj
        i2o, q2o = self.i2, self.q2
        self.i2 = 0.2 * (self.i1 - jq) + 0.8 * i2o
        self.q2 = 0.2 * (self.q1 + ji) + 0.8 * q2o
        self.re = 0.2 * (self.i2 * i2o + self.q2 * q2o) + 0.8 * self.re
        self.im = 0.2 * (self.i2 * q2o - i2o * self.q2) + 0.8 * self.im
        p = self.period
        if abs(self.re) > EPS and abs(self.im) > EPS:
            p = TWO_PI / math.atan2(self.im, self.re)
        p = min(p, 1.5 * self.period)
        p = max(p, 0.67 * self.period)
        p = clamp(p, 6.0, 50.0)
        self.period = 0.8 * self.period + 0.2 * p
        return "full"


def ref_mama(close, fast, slow):
    h, phase, mama, fama, count = Homodyne(), 0.0, 0.0, 0.0, 0
    out_m, out_f = [], []
    for x in close:
        m = f = math.nan
        if math.isfinite(x):
            count += 1
            stage = h.step(x)
            if 4 <= len(h.p) < 7:
                mama = fama = smooth_of(h.p)
            elif stage == "full":
                ph = math.atan(h.q1 / h.i1) * RAD2DEG if abs(h.i1) > EPS else phase
                delta = max(phase - ph, 1.0)
                phase = ph
                alpha = max(fast / delta, slow)
                mama = (1.0 - alpha) * mama + alpha * x
                fama = (1.0 - 0.5 * alpha) * fama + 0.5 * alpha * mama
                if count > 32:
                    m, f = mama, fama
        out_m.append(m)
        out_f.append(f)
    return out_m, out_f


def ref_phasor(close):
    h, i1, q1 = Homodyne(), [], []
    for x in close:
        if math.isfinite(x) and h.step(x) == "full":
            i1.append(h.i1)
            q1.append(h.q1)
        else:
            i1.append(math.nan)
            q1.append(math.nan)
    return i1, q1


def dc_length(smooth, sp):
    n = int(sp + 0.5)
    return 1 if n == 0 else min(n, len(smooth))


def dc_phase(smooth, sp):
    n = dc_length(smooth, sp)
    re = im = 0.0
    for i in range(n):
        a = TWO_PI * i / n
        re += smooth[i] * math.sin(a)
        im += smooth[i] * math.cos(a)
    if abs(im) > 0.001:
        ph = math.atan(re / im) * RAD2DEG + 90.0
    else:
        ph = 180.0 if re >= 0.0 else 0.0
    ph = ph + 360.0 / sp
    if im < 0.0:
        ph += 180.0
    if ph > 315.0:
        ph -= 360.0
    return ph


def ref_cycle(close, member):
    """HilbertDominantCycle, AdaptiveCycle, HtDcPhase, HtTrendMode and SineWave."""
    h, sp, count, out = Homodyne(), 0.0, 0, []
    smooth = []
    prev = dict(phase=0.0, sine=0.0, lead=0.0)
    it = [0.0, 0.0, 0.0]
    in_trend = 0.0
    published = False
    sw_p, sw_d, angle = [], [], 0.0
    for x in close:
        if not math.isfinite(x):
            out.append(math.nan)
            continue
        count += 1
        v = math.nan
        stage = h.step(x)
        if stage != "fill":
            push(smooth, h.smooth, 50)
        if stage == "full":
            sp = 0.67 * sp + 0.33 * h.period
            if count >= 50:
                published = True
            if member == "HilbertDominantCycle" and count >= 50:
                v = sp
            elif member == "AdaptiveCycle" and count >= 50:
                r = 0.5 * sp  # positive: halves round up
                v = clamp(math.floor(r) + (1.0 if r - math.floor(r) >= 0.5 else 0.0), 3.0, 25.0)
            elif member == "HtDcPhase" and count >= 50:
                v = dc_phase(smooth, sp)
            elif member == "HtTrendMode":
                ph = dc_phase(smooth, sp)
                sine = math.sin(ph * 0.017453292519943295)
                lead = math.sin((ph + 45.0) * 0.017453292519943295)
                n = dc_length(smooth, sp)
                itrend = sum(smooth[:n]) / n
                trendline = (4.0 * itrend + 3.0 * it[0] + 2.0 * it[1] + it[2]) / 10.0
                it = [itrend, it[0], it[1]]
                trend = 1.0
                if (sine > lead and prev["sine"] <= prev["lead"]) or (
                    sine < lead and prev["lead"] <= prev["sine"]
                ):
                    in_trend = 0.0
                    trend = 0.0
                in_trend += 1.0
                if in_trend < 0.5 * sp:
                    trend = 0.0
                dph = ph - prev["phase"]
                if 241.20000000000002 / sp < dph < 540.0 / sp:
                    trend = 0.0
                if trendline != 0.0 and abs((h.smooth - trendline) / trendline) >= 0.015:
                    trend = 1.0
                prev = dict(phase=ph, sine=sine, lead=lead)
                if count >= 50:
                    v = trend
        if member == "SineWave":
            push(sw_p, x)
            if len(sw_p) == 7:
                adj = 0.075 * clamp(sp, 6.0, 50.0) + 0.54 if published else 1.665
                push(sw_d, detrend(smooth_of(sw_p), sw_p, adj))
                if len(sw_d) == 7:
                    i1, q1 = sw_d[3], hilbert(sw_d) * adj
                    if abs(i1) > EPS:
                        angle = math.atan(q1 / i1)
                    if count >= 50:
                        v = math.sin(angle)
        out.append(v)
    return out


# --- data ---------------------------------------------------------------------------------------


SERIES = {
    "market": market(400, 7),
    "cycle_drift": market(300, 3, cycle=33.0) + 0.2 * np.arange(300),
    "flat": np.full(120, 50.0),
    "steps": np.repeat([10.0, 12.0, 9.0, 15.0, 11.0], 40),
}
CYCLE_MEMBERS = ["HilbertDominantCycle", "AdaptiveCycle", "HtDcPhase", "HtTrendMode", "SineWave"]


@pytest.mark.parametrize("series", SERIES)
def test_mama_and_fama_match_reference(series):
    close = SERIES[series]
    m, f = ref_mama(list(close), 0.5, 0.05)
    got = values("Mama", [0.5, 0.05], close)
    np.testing.assert_array_equal(got["value"], m)
    np.testing.assert_array_equal(got["mama"], m)
    np.testing.assert_array_equal(got["fama"], f)
    np.testing.assert_array_equal(values("Fama", [0.5, 0.05], close)["value"], f)


@pytest.mark.parametrize("series", SERIES)
def test_phasor_matches_reference(series):
    close = SERIES[series]
    i1, q1 = ref_phasor(list(close))
    got = values("HtPhasor", [], close)
    np.testing.assert_array_equal(got["value"], i1)
    np.testing.assert_array_equal(got["inphase"], i1)
    np.testing.assert_array_equal(got["quadrature"], q1)


@pytest.mark.parametrize("series", SERIES)
@pytest.mark.parametrize("member", CYCLE_MEMBERS)
def test_cycle_members_match_reference(member, series):
    close = SERIES[series]
    np.testing.assert_array_equal(values(member, [], close)["value"], ref_cycle(list(close), member))


@pytest.mark.parametrize(
    "name,params,first",
    [("Mama", [0.5, 0.05], 33), ("Fama", [0.5, 0.05], 33), ("HtPhasor", [], 19)]
    + [(m, [], 50) for m in CYCLE_MEMBERS],
)
def test_first_value_and_non_finite_closes_are_invisible(name, params, first):
    close = SERIES["market"][:80].copy()
    assert ind.Indicator(name, params).warmup == first
    v = values(name, params, close)["value"]
    assert np.isnan(v[: first - 1]).all() and not np.isnan(v[first - 1 :]).any()
    # A NaN or infinite close delays everything by one step and changes nothing else.
    holes = np.insert(close, [5, 8, 60], [np.nan, np.inf, -np.inf])
    w = values(name, params, holes)["value"]
    assert np.isnan(w[: first + 1]).all() and not np.isnan(w[first + 1])
    np.testing.assert_array_equal(np.delete(w, [5, 9, 62]), v)


def test_adaptive_cycle_is_a_whole_number_in_range():
    for close in SERIES.values():
        v = values("AdaptiveCycle", [], close)["value"]
        v = v[~np.isnan(v)]
        assert ((v >= 3) & (v <= 25) & (v == np.round(v))).all()


def test_flat_series_settles_on_the_shortest_cycle():
    # No cycle at all: the period estimate starts at 1.2 (the clamped 6, smoothed) and climbs
    # towards 6; the DC phase falls back on its zero-Imag branch.
    v = values("HilbertDominantCycle", [], SERIES["flat"])["value"]
    assert 5.9 < v[-1] <= 6.0
    ph = values("HtDcPhase", [], SERIES["flat"])["value"][-1]
    # 180 + 360 / SP for Real >= 0, 360 / SP for Real < 0, each + 180 when Imag < 0, wrapped
    assert math.isclose((ph - 360.0 / v[-1]) % 180.0, 0.0, abs_tol=1e-9)


@pytest.mark.parametrize(
    "params,ok",
    [([0.5, 0.05], True), ([1.0, 1.0], True), ([0.05, 0.5], False), ([1.5, 0.05], False),
     ([0.5, 0.0], False), ([0.5, -0.1], False)],
)
def test_mama_limits(params, ok):
    for name in ("Mama", "Fama"):
        if ok:
            ind.Indicator(name, params)
        else:
            with pytest.raises(ValueError) as e:
                ind.Indicator(name, params)
            assert str(e.value).endswith(
                "invalid period: fast_limit, slow_limit must satisfy 0 < slow_limit <= "
                "fast_limit <= 1")

"""Bar oscillators and directional movement: values against slow references, the documented
degenerate values, constructor messages, and invalid-bar invisibility."""

import math

import numpy as np
import pytest

from _reference import bars, ema_seed
from quorva_screener import indicators as ind

MAX = 16777216


BARS = bars(120, seed=7)


def run(name, params, data=BARS, key="value"):
    return ind.compute(name, params, **data)[key]


def rows(data):
    return list(zip(data["open"], data["high"], data["low"], data["close"]))


def check(got, want, rel):
    """`want` holds None where nothing may be yielded; `rel` 0 means bit for bit."""
    assert len(got) == len(want)
    for i, (g, w) in enumerate(zip(got, want)):
        if w is None:
            assert math.isnan(g), f"value at {i} before the reference has one"
        elif rel == 0:
            assert g == w, f"at {i}: {g!r} != {w!r}"
        else:
            assert g == pytest.approx(w, rel=rel, abs=rel), f"at {i}"


# ---- slow references -------------------------------------------------------------------------


def ref_cci(data, n):
    tp = [(h + lo + c) / 3 for _, h, lo, c in rows(data)]
    out = []
    for i in range(len(tp)):
        if i + 1 < n:
            out.append(None)
            continue
        w = tp[i + 1 - n : i + 1]
        mean = sum(w) / n
        md = sum(abs(x - mean) for x in w) / n
        out.append(0.0 if md == 0 else (tp[i] - mean) / (md * 0.015))
    return out


def ref_williams_r(data, n):
    r = rows(data)
    out = []
    for i in range(len(r)):
        if i + 1 < n:
            out.append(None)
            continue
        hh = max(b[1] for b in r[i + 1 - n : i + 1])
        ll = min(b[2] for b in r[i + 1 - n : i + 1])
        out.append(-50.0 if hh == ll else (hh - r[i][3]) * -100.0 / (hh - ll))
    return out


def ref_directional(data, n):
    """Wilder's directional system written out step by step: per bar the sums S(+DM), S(-DM),
    S(TR), +DI, -DI, DX (None until the sums hold n values)."""
    r = rows(data)
    sp = sm = st = 0.0
    out = [None]
    for k in range(1, len(r)):
        _, h, lo, _ = r[k]
        _, hp, lp, cp = r[k - 1]
        up, down = h - hp, lp - lo
        pdm = up if (up > down and up > 0) else 0.0
        mdm = down if (down > up and down > 0) else 0.0
        tr = max(h - lo, abs(h - cp), abs(lo - cp))
        if k <= n:
            sp, sm, st = sp + pdm, sm + mdm, st + tr
        else:
            sp, sm, st = sp - sp / n + pdm, sm - sm / n + mdm, st - st / n + tr
        if k < n:
            out.append(None)
            continue
        pdi, mdi = (100 * sp / st, 100 * sm / st) if st else (0.0, 0.0)
        dx = 100 * abs(pdi - mdi) / (pdi + mdi) if pdi + mdi else 0.0
        out.append((sp, sm, pdi, mdi, dx))
    return out


def ref_adx(data, n):
    dx = [None if x is None else x[4] for x in ref_directional(data, n)]
    out, seen, adx = [], [], None
    for x in dx:
        if x is None:
            out.append(None)
            continue
        seen.append(x)
        if len(seen) < n:
            out.append(None)
            continue
        adx = sum(seen) / n if len(seen) == n else (adx * (n - 1) + x) / n
        out.append(adx)
    return out


def ref_aroon(data, n):
    r = rows(data)
    out = []
    for i in range(len(r)):
        if i < n:
            out.append(None)
            continue
        w = r[i - n : i + 1]
        ih = max(range(n + 1), key=lambda j: (w[j][1], j))
        il = max(range(n + 1), key=lambda j: (-w[j][2], j))
        out.append((ih * 100 / n, il * 100 / n))
    return out


def ref_ultimate(data, s, m, lg):
    r = rows(data)
    bp, tr = [], []
    out = [None]
    for k in range(1, len(r)):
        lo = min(r[k][2], r[k - 1][3])
        bp.append(r[k][3] - lo)
        tr.append(max(r[k][1], r[k - 1][3]) - lo)
        if len(bp) < lg:
            out.append(None)
            continue

        def ratio(p):
            t = sum(tr[-p:])
            return 0.5 if t == 0 else sum(bp[-p:]) / t

        out.append(100 * (4 * ratio(s) + 2 * ratio(m) + ratio(lg)) / 7)
    return out


def ref_choppiness(data, n):
    r = rows(data)
    trs = [r[0][1] - r[0][2]] + [
        max(r[k][1] - r[k][2], abs(r[k][1] - r[k - 1][3]), abs(r[k][2] - r[k - 1][3]))
        for k in range(1, len(r))
    ]
    out = []
    for i in range(len(r)):
        if i + 1 < n:
            out.append(None)
            continue
        span = max(b[1] for b in r[i + 1 - n : i + 1]) - min(b[2] for b in r[i + 1 - n : i + 1])
        out.append(100.0 if span == 0 else 100 * math.log10(sum(trs[i + 1 - n : i + 1]) / span) / math.log10(n))
    return out


def ref_mass_index(data, ne, ns):
    rng_ = [h - lo for _, h, lo, _ in rows(data)]
    e1 = ema_seed(rng_, ne)
    e2 = ema_seed(e1, ne)
    ratios = [None if b is None else (1.0 if b == 0 else a / b) for a, b in zip(e1, e2)]
    out = []
    for i in range(len(ratios)):
        w = ratios[max(0, i + 1 - ns) : i + 1]
        out.append(sum(w) if len(w) == ns and None not in w else None)
    return out


def ref_smi(data, a, b, c):
    r = rows(data)
    d, rr = [], []
    for i in range(len(r)):
        if i + 1 < a:
            d.append(None)
            rr.append(None)
            continue
        hh = max(x[1] for x in r[i + 1 - a : i + 1])
        ll = min(x[2] for x in r[i + 1 - a : i + 1])
        d.append(r[i][3] - (hh + ll) / 2)
        rr.append(hh - ll)
    dd, rs = ema_seed(ema_seed(d, b), c), ema_seed(ema_seed(rr, b), c)
    return [None if x is None else 100 * x / (0.5 * y) for x, y in zip(dd, rs)]


def ref_window(data, n, f):
    """f(list of the last n rows) for every full window."""
    r = rows(data)
    return [None if i + 1 < n else f(r[i + 1 - n : i + 1]) for i in range(len(r))]


def sma(xs, n):
    return [None if i + 1 < n else sum(xs[i + 1 - n : i + 1]) / n for i in range(len(xs))]


def ref_awesome(data, fast, slow):
    m = [(h + lo) / 2 for _, h, lo, _ in rows(data)]
    return [None if s is None else f - s for f, s in zip(sma(m, fast), sma(m, slow))]


def ref_ao_histogram(data, fast, slow, signal):
    ao = ref_awesome(data, fast, slow)
    out = []
    for i, x in enumerate(ao):
        past = ao[max(0, i - signal) : i]
        ok = x is not None and len(past) == signal and None not in past
        out.append(x - sum(past) / signal if ok else None)
    return out


def ref_accelerator(data, fast, slow, signal):
    ao = ref_awesome(data, fast, slow)
    out = []
    for i, x in enumerate(ao):
        w = ao[max(0, i + 1 - signal) : i + 1]
        out.append(x - sum(w) / signal if len(w) == signal and None not in w else None)
    return out


def ref_stochastic_cci(data, n):
    cci = ref_cci(data, n)
    out = []
    for i, x in enumerate(cci):
        w = cci[max(0, i + 1 - n) : i + 1]
        if len(w) < n or None in w:
            out.append(None)
            continue
        lo, hi = min(w), max(w)
        out.append(50.0 if hi == lo else (x - lo) / (hi - lo) * 100)
    return out


def ref_chaikin_volatility(data, ne, nr):
    e = ema_seed([h - lo for _, h, lo, _ in rows(data)], ne)
    out = []
    for i, x in enumerate(e):
        base = e[i - nr] if i >= nr else None
        out.append(None if base is None else (0.0 if base == 0 else (x - base) * 100 / base))
    return out


def ref_volatility_ratio(data, n):
    r = rows(data)
    trs = [None] + [
        max(r[k][1] - r[k][2], abs(r[k][1] - r[k - 1][3]), abs(r[k][2] - r[k - 1][3]))
        for k in range(1, len(r))
    ]
    out = []
    for i in range(len(r)):
        past = trs[max(0, i - n) : i]
        if len(past) < n or None in past:
            out.append(None)
            continue
        mean = sum(past) / n
        out.append(1.0 if mean == 0 else trs[i] / mean)
    return out


def imi(w):
    g = sum(c - o for o, _, _, c in w if c > o)
    lo = sum(o - c for o, _, _, c in w if o > c)
    return 50.0 if g == 0 and lo == 0 else 100 * g / (g + lo)


REFERENCES = [
    # name, params, reference, relative tolerance (0 = bit for bit) and why
    ("Cci", [14], lambda d: ref_cci(d, 14), 1e-9),  # running sum vs plain sum of the window
    ("Cci", [1], lambda d: ref_cci(d, 1), 0),
    ("WilliamsR", [14], lambda d: ref_williams_r(d, 14), 0),
    ("MidPrice", [9], lambda d: ref_window(d, 9, lambda w: (max(b[1] for b in w) + min(b[2] for b in w)) / 2), 0),
    ("Qstick", [8], lambda d: ref_window(d, 8, lambda w: sum(c - o for o, _, _, c in w) / 8), 1e-9),
    ("IntradayMomentumIndex", [10], lambda d: ref_window(d, 10, imi), 1e-9),
    ("Rvi", [10], lambda d: ref_window(d, 10, lambda w: sum(c - o for o, _, _, c in w) / sum(h - lo for _, h, lo, _ in w)), 1e-9),
    ("PlusDm", [14], lambda d: [x and x[0] for x in ref_directional(d, 14)], 0),
    ("MinusDm", [14], lambda d: [x and x[1] for x in ref_directional(d, 14)], 0),
    ("PlusDi", [14], lambda d: [x and x[2] for x in ref_directional(d, 14)], 0),
    ("MinusDi", [14], lambda d: [x and x[3] for x in ref_directional(d, 14)], 0),
    ("Dx", [14], lambda d: [x and x[4] for x in ref_directional(d, 14)], 0),
    ("Dx", [1], lambda d: [x and x[4] for x in ref_directional(d, 1)], 0),
    ("Adx", [14], lambda d: ref_adx(d, 14), 1e-12),  # fma in Wilder's step
    ("Adx", [1], lambda d: ref_adx(d, 1), 1e-12),
    ("Aroon", [14], lambda d: [x and x[0] for x in ref_aroon(d, 14)], 0),
    ("AroonOscillator", [14], lambda d: [x and x[0] - x[1] for x in ref_aroon(d, 14)], 0),
    ("UltimateOscillator", [7, 14, 28], lambda d: ref_ultimate(d, 7, 14, 28), 1e-9),
    ("ChoppinessIndex", [14], lambda d: ref_choppiness(d, 14), 1e-9),
    ("MassIndex", [9, 25], lambda d: ref_mass_index(d, 9, 25), 1e-9),  # fma in the EMA step
    ("Smi", [10, 3, 3], lambda d: ref_smi(d, 10, 3, 3), 1e-9),
    ("AwesomeOscillator", [5, 34], lambda d: ref_awesome(d, 5, 34), 1e-9),
    ("AwesomeOscillatorHistogram", [5, 34, 5], lambda d: ref_ao_histogram(d, 5, 34, 5), 1e-9),
    ("AcceleratorOscillator", [5, 34, 5], lambda d: ref_accelerator(d, 5, 34, 5), 1e-9),
    ("StochasticCci", [14], lambda d: ref_stochastic_cci(d, 14), 1e-9),
    ("ChaikinVolatility", [10, 10], lambda d: ref_chaikin_volatility(d, 10, 10), 1e-9),
    ("VolatilityRatio", [14], lambda d: ref_volatility_ratio(d, 14), 1e-9),
]


@pytest.mark.parametrize("name, params, ref, rel", REFERENCES, ids=lambda x: x if isinstance(x, str) else None)
def test_against_slow_reference(name, params, ref, rel):
    check(run(name, params), ref(BARS), rel)


def test_adx_outputs_and_adxr():
    out = ind.compute("Adx", [5], **BARS)
    dm = ref_directional(BARS, 5)
    adx = ref_adx(BARS, 5)
    for i in range(len(adx)):
        if adx[i] is None:
            assert math.isnan(out["plus_di"][i]) and math.isnan(out["adx"][i])
            continue
        assert out["plus_di"][i] == dm[i][2] and out["minus_di"][i] == dm[i][3]
        assert out["adx"][i] == out["value"][i] == pytest.approx(adx[i], rel=1e-12)
    # Adxr: midpoint of the ADX now and period - 1 steps back; first value at 3 x period - 1.
    adxr = run("Adxr", [5])
    first = 3 * 5 - 2
    assert np.isnan(adxr[:first]).all()
    for i in range(first, len(adxr)):
        assert adxr[i] == (out["value"][i] + out["value"][i - 4]) / 2


def test_aroon_ties_go_to_the_newer_bar():
    # Highs 5, 5, 3: the newest of the two highest highs is at position 1 -> up = 50.
    # Lows 1, 2, 1: the newest lowest low is at position 2 -> down = 100.
    data = dict(open=[3, 3, 2], high=[5, 5, 3], low=[1, 2, 1], close=[3, 3, 2])
    out = ind.compute("Aroon", [2], **data)
    assert out["value"][2] == out["up"][2] == 50.0
    assert out["down"][2] == 100.0
    assert ind.compute("AroonOscillator", [2], **data)["value"][2] == -50.0


def flat(n, price=10.0, spread=0.0):
    return dict(
        open=[price] * n, high=[price + spread] * n, low=[price - spread] * n,
        close=[price] * n, volume=[100.0] * n,
    )


@pytest.mark.parametrize(
    "name, params, data, value",
    [
        ("Cci", [5], flat(8, spread=1.0), 0.0),  # identical typical prices
        ("WilliamsR", [5], flat(8), -50.0),  # high = low everywhere
        ("UltimateOscillator", [2, 3, 4], flat(8), 50.0),  # zero true range
        ("StochasticCci", [3], flat(8, spread=1.0), 50.0),
        ("IntradayMomentumIndex", [3], flat(8, spread=1.0), 50.0),
        ("ChoppinessIndex", [3], flat(8), 100.0),
        ("MassIndex", [2, 3], flat(8), 3.0),  # ratio 1 when the double average is 0
        ("ChaikinVolatility", [2, 2], flat(8), 0.0),
        ("VolatilityRatio", [2], flat(8), 1.0),
        ("PlusDi", [3], flat(8), 0.0),  # no true range: DI and DX are 0
        ("Dx", [3], flat(8), 0.0),
        ("Adx", [3], flat(8), 0.0),
        ("Pgo", [3], flat(8), 0.0),
        ("ProjectionOscillator", [3], flat(8), 50.0),
        ("HeikinAshiOscillator", [3], flat(8), 0.0),
        ("AdaptiveCci", [3], flat(8, spread=1.0), 0.0),
    ],
)
def test_degenerate_values(name, params, data, value):
    out = run(name, params, data)
    w = ind.Indicator(name, params).warmup
    assert np.isnan(out[: w - 1]).all()
    assert (out[w - 1 :] == value).all()


def test_rvi_repeats_its_value_while_the_range_sum_is_zero():
    data = bars(30, seed=7)
    base = run("Rvi", [3], data)
    # Continue with flat bars: once three of them fill the window the last value stands.
    tail = flat(10, price=float(data["close"][-1]))
    longer = {k: np.concatenate([data[k], tail[k]]) for k in data}
    out = run("Rvi", [3], longer)
    assert np.array_equal(out[:30], base, equal_nan=True)
    assert (out[32:] == out[31]).all()


@pytest.mark.parametrize("name, params", [("Smi", [3, 2, 2]), ("Rvi", [3])])
def test_zero_range_from_the_start_yields_nothing(name, params):
    assert np.isnan(run(name, params, flat(10))).all()
    # The first bar with a range brings the first value.
    data = flat(10)
    data["high"] = data["high"][:9] + [12.0]
    out = run(name, params, data)
    assert np.isnan(out[:9]).all() and not math.isnan(out[9])


def test_smi_values_stay_within_100():
    out = run("Smi", [5, 3, 3])
    assert np.nanmax(np.abs(out)) <= 100.0


def test_projection_oscillator_reference():
    # Highs rising 1 per bar, lows flat: the upper band projects every high onto the newest
    # bar, so it equals the newest high; the lower band is the flat low.
    n = 6
    data = dict(
        open=[2.0] * n, high=[3.0 + i for i in range(n)], low=[1.0] * n,
        close=[2.0 + i for i in range(n)],
    )
    out = run("ProjectionOscillator", [4], data)
    for i in range(3, n):
        assert out[i] == pytest.approx(100 * ((2.0 + i) - 1.0) / ((3.0 + i) - 1.0), rel=1e-12)


def test_inertia_is_the_line_fit_of_relative_vigour():
    rvi = run("Rvi", [5])
    out = run("Inertia", [4, 5])
    w = ind.Indicator("Inertia", [4, 5]).warmup
    assert w == 8
    assert np.isnan(out[: w - 1]).all()
    for i in range(w - 1, len(out)):
        y = rvi[i - 3 : i + 1]
        slope, intercept = np.polyfit(np.arange(4.0), y, 1)
        assert out[i] == pytest.approx(3 * slope + intercept, rel=1e-9, abs=1e-12)


def test_pgo_reference():
    n = 5
    r = rows(BARS)
    trs = [r[0][1] - r[0][2]] + [
        max(r[k][1] - r[k][2], abs(r[k][1] - r[k - 1][3]), abs(r[k][2] - r[k - 1][3]))
        for k in range(1, len(r))
    ]
    out = run("Pgo", [n])
    atr = None
    for i in range(len(r)):
        if i + 1 < n:
            assert math.isnan(out[i])
            continue
        atr = sum(trs[:n]) / n if i + 1 == n else (atr * (n - 1) + trs[i]) / n
        mean = sum(BARS["close"][i + 1 - n : i + 1]) / n
        assert out[i] == pytest.approx((BARS["close"][i] - mean) / atr, rel=1e-9)


def test_average_daily_range():
    hour = 3_600_000
    time = np.array([1 * hour, 23 * hour + hour // 2, 25 * hour, 49 * hour, 73 * hour], dtype=np.int64)
    data = dict(open=[9, 8, 10, 9, 10], high=[10, 12, 11, 15, 10], low=[9, 8, 10, 9, 10],
                close=[10, 12, 11, 15, 10], time=time)
    # Offset 0: days {0, 1}, {2}, {3}, {4} with ranges 4, 1, 6; a day counts once completed.
    check(run("AverageDailyRange", [1, 0], data), [None, None, 4.0, 1.0, 6.0], 0)
    check(run("AverageDailyRange", [2, 0], data), [None, None, None, 2.5, 3.5], 0)
    # An offset of +60 minutes moves the 23:30 bar into the next day: {0}, {1, 2}, {3}, {4}.
    check(run("AverageDailyRange", [1, 60], data), [None, 1.0, 1.0, 4.0, 6.0], 0)


def test_heikin_ashi_oscillator_reference():
    n = 3
    d = bars(40, seed=7)
    sm = {k: ema_seed(list(d[k]), n) for k in ("open", "high", "low", "close")}
    out = run("HeikinAshiOscillator", [n], d)
    ha_o = ha_c = None
    for i in range(len(out)):
        if sm["close"][i] is None:
            assert math.isnan(out[i])
            continue
        o, h, lo, c = (sm[k][i] for k in ("open", "high", "low", "close"))
        ha_o = 0.5 * (o + c) if ha_o is None else 0.5 * (ha_o + ha_c)
        ha_c = 0.25 * (o + h + lo + c)
        hi, low = max(h, ha_o, ha_c), min(lo, ha_o, ha_c)
        assert out[i] == pytest.approx(100 * (ha_c - ha_o) / (hi - low), rel=1e-9)


FAMILY = {
    "AcceleratorOscillator": [3, 5, 2], "AdaptiveCci": [5], "Adx": [3], "Adxr": [3],
    "Aroon": [4], "AroonOscillator": [4], "AverageDailyRange": [3, 0],
    "AwesomeOscillator": [2, 5], "AwesomeOscillatorHistogram": [2, 5, 3], "Cci": [5],
    "ChaikinVolatility": [3, 2], "ChoppinessIndex": [4], "Dx": [3],
    "HeikinAshiOscillator": [3], "Inertia": [3, 4], "IntradayMomentumIndex": [4],
    "MassIndex": [3, 4], "MidPrice": [4], "MinusDi": [3], "MinusDm": [3], "Pgo": [4],
    "PlusDi": [3], "PlusDm": [3], "ProjectionOscillator": [4], "Qstick": [4], "Rvi": [4],
    "Smi": [4, 2, 2], "StochasticCci": [3], "UltimateOscillator": [2, 3, 4],
    "VolatilityRatio": [3], "WilliamsR": [4],
}


@pytest.mark.parametrize("name", sorted(FAMILY))
def test_invalid_bar_is_invisible_and_warmup_is_honest(name):
    params = FAMILY[name]
    data = bars(60, seed=3)
    data["time"] = np.arange(60, dtype=np.int64) * 86_400_000  # one bar per day
    base = ind.compute(name, params, **data)
    first = int(np.argmax(~np.isnan(base["value"])))
    assert first == ind.Indicator(name, params).warmup - 1
    # A bar with high below low and one with a NaN open, slipped in at 20 and 31.
    bad = {k: np.insert(np.asarray(v), [20, 30], v[0]) for k, v in data.items()}
    bad["high"][20], bad["low"][20] = 1.0, 2.0
    bad["open"][31] = math.nan
    out = ind.compute(name, params, **bad)
    for key in base:
        got = np.delete(out[key], [20, 31])
        assert np.isnan(out[key][[20, 31]]).all()
        assert np.array_equal(got, base[key], equal_nan=True), key


E = "invalid parameters for indicator "
PERIOD = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"


@pytest.mark.parametrize(
    "name, params, message",
    [
        ("AwesomeOscillator", [5, 5], "invalid period: AO fast period must be strictly less than slow"),
        ("AwesomeOscillator", [6, 5], "invalid period: AO fast period must be strictly less than slow"),
        ("AwesomeOscillator", [5, MAX + 1], PERIOD),
        ("AwesomeOscillatorHistogram", [5, 3, 2], "invalid period: AwesomeOscillatorHistogram fast must be strictly less than slow"),
        ("AwesomeOscillatorHistogram", [2, 3, MAX + 1], PERIOD),
        ("AdaptiveCci", [1], "invalid period: adaptive CCI needs period >= 2"),
        ("AdaptiveCci", [MAX + 1], PERIOD),
        ("ChoppinessIndex", [1], "invalid period: choppiness index needs period >= 2"),
        ("Inertia", [1, 14], "invalid period: linear regression needs period >= 2"),
        ("Inertia", [20, MAX + 1], PERIOD),
        ("Cci", [MAX + 1], PERIOD),
        ("Adx", [MAX + 1], PERIOD),
        ("UltimateOscillator", [7, 14, MAX + 1], PERIOD),
        ("Smi", [10, MAX + 1, 3], PERIOD),
        ("MassIndex", [MAX + 1, 25], PERIOD),
        ("AverageDailyRange", [MAX + 1, 0], PERIOD),
        ("AverageDailyRange", [5, 1.5], "parameter #1 must be an i32, got 1.5"),
    ],
)
def test_constructor_messages(name, params, message):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    assert str(err.value) == E + name + ": " + message

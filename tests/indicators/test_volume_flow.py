"""Volume and money-flow indicators: values against slow references and hand-worked cases,
constructor messages, and invalid-bar invisibility."""

import math

import numpy as np
import pytest

from _reference import bars as random_bars
from _reference import ema_seed, wilder
from quorva_screener import indicators as ind

MAX = 16777216
DAY = 86_400_000


def bars(n=120, seed=11):
    d = random_bars(n, seed, base=50.0)
    d["volume"] = np.floor(d["volume"])
    d["volume"][::17] = 0.0  # some bars without volume
    return d


BARS = bars()


def run(name, params, data=BARS, key="value"):
    return ind.compute(name, params, **data)[key]


def rows(d):
    return list(zip(d["open"], d["high"], d["low"], d["close"], d["volume"]))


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


def tp(b):
    return (b[1] + b[2] + b[3]) / 3


def windowed(d, n, f, skip_first=False):
    """f(list of the last n rows, or of the last n (previous, current) pairs)."""
    r = rows(d)
    if skip_first:
        pairs = list(zip(r, r[1:]))
        return [None] + [None if i + 1 < n else f(pairs[i + 1 - n : i + 1]) for i in range(len(pairs))]
    return [None if i + 1 < n else f(r[i + 1 - n : i + 1]) for i in range(len(r))]


def vwap(w, price):
    v = sum(b[4] for b in w)
    return sum(price(b) * b[4] for b in w) / v if v > 0 else price(w[-1])


def mf_mult(b):
    rng_ = b[1] - b[2]
    return 0.0 if rng_ == 0 else ((b[3] - b[2]) - (b[1] - b[3])) / rng_


def cmf(w):
    v = sum(b[4] for b in w)
    return 0.0 if v == 0 else sum(mf_mult(b) * b[4] for b in w) / v


def mfi(pairs):
    pos = sum(tp(c) * c[4] for p, c in pairs if tp(c) > tp(p))
    neg = sum(tp(c) * c[4] for p, c in pairs if tp(c) < tp(p))
    if neg == 0:
        return 50.0 if pos == 0 else 100.0
    return 100 - 100 / (1 + pos / neg)


def diff(a, b):
    return [None if x is None or y is None else x - y for x, y in zip(a, b)]


def ref_evwma(d, n):
    r = rows(d)
    out, p = [], None
    for i in range(len(r)):
        if i + 1 < n:
            out.append(None)
            continue
        c, v = r[i][3], r[i][4]
        big = sum(b[4] for b in r[i + 1 - n : i + 1])
        if big > 0:
            p = (v * c + (big - v) * (c if p is None else p)) / big
        elif p is None:
            p = c
        out.append(p)
    return out


def ref_chaikin_osc(d, fast, slow):
    ad, acc = [], 0.0
    for b in rows(d):
        acc += mf_mult(b) * b[4]
        ad.append(acc)
    return diff(ema_seed(ad, fast), ema_seed(ad, slow))


def ref_kvo(d, fast, slow):
    r = rows(d)
    vf = [None]
    prev_s = r[0][1] + r[0][2] + r[0][3]
    trend, cm = 0, 0.0
    for b in r[1:]:
        s = b[1] + b[2] + b[3]
        t = 1 if s > prev_s else -1 if s < prev_s else trend
        cm = (cm if t == trend else prev_s) + s
        vf.append(0.0 if cm == 0 else t * b[4] * abs(2 * (s / cm - 1)) * 100)
        trend, prev_s = t, s
    return diff(ema_seed(vf, fast), ema_seed(vf, slow))


def ref_eom(d, n):
    r = rows(d)
    e = [None]
    for p, c in zip(r, r[1:]):
        mid, pmid = (c[1] + c[2]) / 2, (p[1] + p[2]) / 2
        e.append(0.0 if c[4] == 0 else (mid - pmid) * (c[1] - c[2]) * 100000000.0 / c[4])
    return [None if i < n else sum(e[i + 1 - n : i + 1]) / n for i in range(len(e))]


def ref_twiggs(d, n):
    r = rows(d)
    ad, vol = [None], [None]
    for p, c in zip(r, r[1:]):
        hi, lo = max(c[1], p[3]), min(c[2], p[3])
        ad.append(0.0 if hi == lo else c[4] * ((c[3] - lo) - (hi - c[3])) / (hi - lo))
        vol.append(c[4])
    return [None if a is None else (0.0 if v == 0 else a / v) for a, v in zip(wilder(ad, n), wilder(vol, n))]


def ref_volume_osc(d, fast, slow):
    v = list(d["volume"])

    def sma(n):
        return [None if i + 1 < n else sum(v[i + 1 - n : i + 1]) / n for i in range(len(v))]

    return [None if s is None else (0.0 if s == 0 else 100 * (f - s) / s) for f, s in zip(sma(fast), sma(slow))]


def ref_volume_rsi(d, n):
    v = list(d["volume"])
    ch = [None] + [b - a for a, b in zip(v, v[1:])]
    g = wilder([None if x is None else max(x, 0.0) for x in ch], n)
    lo = wilder([None if x is None else max(-x, 0.0) for x in ch], n)
    return [None if a is None else (50.0 if a + b == 0 else a * 100 / (a + b)) for a, b in zip(g, lo)]


def ref_vzo(d, n):
    r = rows(d)
    sv = [None] + [c[4] if c[3] > p[3] else -c[4] if c[3] < p[3] else 0.0 for p, c in zip(r, r[1:])]
    vol = [None] + [c[4] for c in r[1:]]
    return [None if s is None else (0.0 if v == 0 else 100 * s / v) for s, v in zip(ema_seed(sv, n), ema_seed(vol, n))]


def ref_demand(d, n):
    r = rows(d)
    bp, sp, out = [], [], [None]
    for i in range(1, len(r)):
        c, pc, v = r[i][3], r[i - 1][3], r[i][4]
        w = r[max(0, i + 1 - n) : i + 1]
        a = sum(b[1] - b[2] for b in w) / len(w)
        k = 0.0 if a == 0 or pc == 0 else 3 * c / a * abs(c - pc) / pc
        weak = v * math.exp(-abs(k))
        bp.append(weak if c < pc else v)
        sp.append(weak if c > pc else v)
        if len(bp) < n:
            out.append(None)
            continue
        b, s = sum(bp[-n:]), sum(sp[-n:])
        out.append(0.0 if max(b, s) == 0 else 100 * (b - s) / max(b, s))
    return out


REFERENCES = [
    # name, params, reference, relative tolerance (0 = bit for bit) and why
    ("RollingVwap", [10], lambda d: windowed(d, 10, lambda w: vwap(w, tp)), 1e-9),  # running sums
    ("Vwma", [10], lambda d: windowed(d, 10, lambda w: vwap(w, lambda b: b[3])), 1e-9),
    ("Evwma", [10], lambda d: ref_evwma(d, 10), 1e-9),
    ("ChaikinMoneyFlow", [20], lambda d: windowed(d, 20, cmf), 1e-9),
    ("ChaikinOscillator", [3, 10], lambda d: ref_chaikin_osc(d, 3, 10), 1e-9),  # fma in the EMA
    ("Mfi", [14], lambda d: windowed(d, 14, mfi, skip_first=True), 1e-9),
    ("Kvo", [5, 13], lambda d: ref_kvo(d, 5, 13), 1e-9),
    ("EaseOfMovement", [14], lambda d: ref_eom(d, 14), 1e-9),
    ("ForceIndex", [13], lambda d: ema_seed([None] + [(c[3] - p[3]) * c[4] for p, c in zip(rows(d), rows(d)[1:])], 13), 1e-9),
    ("Tsv", [13], lambda d: windowed(d, 13, lambda w: sum((c[3] - p[3]) * c[4] for p, c in w), skip_first=True), 1e-9),
    ("TwiggsMoneyFlow", [21], lambda d: ref_twiggs(d, 21), 1e-9),
    ("VolumeOscillator", [5, 10], lambda d: ref_volume_osc(d, 5, 10), 1e-9),
    ("VolumeRsi", [14], lambda d: ref_volume_rsi(d, 14), 1e-9),
    ("Vzo", [14], lambda d: ref_vzo(d, 14), 1e-9),
    ("DemandIndex", [10], lambda d: ref_demand(d, 10), 1e-9),
]


@pytest.mark.parametrize("name, params, ref, rel", REFERENCES, ids=lambda x: x if isinstance(x, str) else None)
def test_against_slow_reference(name, params, ref, rel):
    check(run(name, params), ref(BARS), rel)


def session(times, high, low, close, volume):
    return dict(open=close, high=high, low=low, close=close, volume=volume,
                time=np.array(times, dtype=np.int64))


def test_session_vwap_days():
    # Two bars on one UTC day average together; the first bar after midnight starts over.
    d = session([DAY + 1000, 2 * DAY - 1, 2 * DAY, 2 * DAY + 5], [12, 15, 30, 33], [9, 12, 27, 27],
                [9, 12, 30, 30], [1, 3, 2, 0])
    tps = [10.0, 13.0, 29.0, 30.0]
    want = [10.0, (10.0 * 1 + 13.0 * 3) / 4, 29.0, 29.0 * 2 / 2]
    check(run("SessionVwap", [0], d), want, 0)
    # A +60 minute offset moves 23:59:59.999 into the next day along with midnight.
    check(run("SessionVwap", [60], d), [10.0, 13.0, (13.0 * 3 + 29.0 * 2) / 5, (13.0 * 3 + 29.0 * 2) / 5], 0)
    # Without volume the value is the bar's typical price.
    check(run("SessionVwap", [0], {**d, "volume": [0, 0, 0, 0]}), tps, 0)


def test_session_vwap_before_the_epoch():
    # -1 ms is 1969-12-31: it must not share a day with 0 ms.
    d = session([-1, 0], [12, 30], [9, 27], [9, 30], [1, 1])
    check(run("SessionVwap", [0], d), [10.0, 29.0], 0)


def test_vwap_members_without_volume_give_the_newest_price():
    d = dict(open=[1.0, 2.0, 3.0], high=[2.0, 3.0, 4.5], low=[1.0, 2.0, 3.0], close=[1.5, 2.5, 3.0],
             volume=[0.0, 0.0, 0.0])
    assert run("Vwma", [2], d)[2] == 3.0
    assert run("RollingVwap", [2], d)[2] == (4.5 + 3.0 + 3.0) / 3
    assert run("Evwma", [2], d)[1:].tolist() == [2.5, 2.5]  # the first close, then held
    assert run("ChaikinMoneyFlow", [2], d)[2] == 0.0


def test_trade_volume_index_keeps_its_direction_within_the_tick():
    close = [10.0, 10.3, 10.2, 10.5, 10.45, 9.8]
    volume = [5.0, 1.0, 2.0, 3.0, 4.0, 6.0]
    d = dict(open=close, high=close, low=close, close=close, volume=volume)
    # Changes with a 0.25 tick: +0.3 -> +1, -0.1 keeps +1, +0.3 -> +1, -0.05 keeps +1, -0.65 -> -1.
    check(run("TradeVolumeIndex", [0.25], d), [None, 1.0, 3.0, 6.0, 10.0, 4.0], 0)
    # With a large tick the direction never leaves 0.
    check(run("TradeVolumeIndex", [5.0], d), [None, 0.0, 0.0, 0.0, 0.0, 0.0], 0)


def test_better_volume_codes():
    # Window of 3. Bar 2: largest volume x range on an up bar -> climax up.
    # Bar 3: largest volume / range and largest volume x range -> climax churn.
    # Bar 4: smallest volume -> low volume. Bar 5: largest volume / range only -> churn.
    # Bar 6: largest volume x range on a down bar -> climax down.
    o = [10, 10, 10, 10, 10, 10, 12]
    h = [11, 11, 14, 11, 11, 10.2, 13]
    lo = [9, 9, 9, 9, 9.8, 10, 8]
    c = [10.5, 10.5, 13, 10.5, 10.5, 10.1, 9]
    v = [100, 100, 200, 600, 50, 300, 500]
    d = dict(open=o, high=h, low=lo, close=c, volume=v)
    check(run("BetterVolume", [3], d), [None, None, 2.0, 4.0, 1.0, 3.0, -2.0], 0)


def test_kvo_first_bars_by_hand():
    # s = 3 x close with flat bars: 30, 33, 36, 33.
    close = [10.0, 11.0, 12.0, 11.0]
    d = dict(open=close, high=close, low=close, close=close, volume=[1.0, 2.0, 3.0, 4.0])
    # Bar 1: trend +1 (new), cm = 30 + 33, vf = 2 x |2 x (33/63 - 1)| x 100.
    # Bar 2: trend +1 (same), cm = 63 + 36 = 99, vf = 3 x |2 x (36/99 - 1)| x 100.
    # Bar 3: trend -1 (new), cm = 36 + 33 = 69, vf = -4 x |2 x (33/69 - 1)| x 100.
    vf = [2 * abs(2 * (33 / 63 - 1)) * 100, 3 * abs(2 * (36 / 99 - 1)) * 100, -4 * abs(2 * (33 / 69 - 1)) * 100]
    out = run("Kvo", [1, 2], d)
    ema2 = (vf[0] + vf[1]) / 2
    assert np.isnan(out[:2]).all()
    assert out[2] == pytest.approx(vf[1] - ema2, rel=1e-12)
    assert out[3] == pytest.approx(vf[2] - (2 / 3 * vf[2] + 1 / 3 * ema2), rel=1e-12)


FAMILY = {
    "BetterVolume": [4], "ChaikinMoneyFlow": [4], "ChaikinOscillator": [2, 4],
    "DemandIndex": [4], "EaseOfMovement": [4], "Evwma": [4], "ForceIndex": [4],
    "Kvo": [2, 4], "Mfi": [4], "RollingVwap": [4], "SessionVwap": [0],
    "TradeVolumeIndex": [0.1], "Tsv": [4], "TwiggsMoneyFlow": [4],
    "VolumeOscillator": [2, 4], "VolumeRsi": [4], "Vwma": [4], "Vzo": [4],
}


@pytest.mark.parametrize("name", sorted(FAMILY))
def test_invalid_bar_is_invisible_and_warmup_is_honest(name):
    params = FAMILY[name]
    data = bars(60, seed=5)
    data["time"] = np.arange(60, dtype=np.int64) * 3 * 3_600_000
    base = ind.compute(name, params, **data)
    first = int(np.argmax(~np.isnan(base["value"])))
    assert first == ind.Indicator(name, params).warmup - 1
    # A bar with negative volume, one with NaN volume and one with high below low.
    bad = {k: np.insert(np.asarray(v), [10, 20, 30], v[0]) for k, v in data.items()}
    bad["volume"][10] = -1.0
    bad["volume"][21] = math.nan
    bad["high"][32], bad["low"][32] = 1.0, 2.0
    out = ind.compute(name, params, **bad)
    got = np.delete(out["value"], [10, 21, 32])
    assert np.isnan(out["value"][[10, 21, 32]]).all()
    assert np.array_equal(got, base["value"], equal_nan=True)


E = "invalid parameters for indicator "
PERIOD = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"


@pytest.mark.parametrize(
    "name, params, message",
    [
        ("ChaikinOscillator", [10, 3], "invalid period: Chaikin Oscillator needs fast < slow"),
        ("ChaikinOscillator", [3, 3], "invalid period: Chaikin Oscillator needs fast < slow"),
        ("ChaikinOscillator", [3, MAX + 1], PERIOD),
        ("Kvo", [55, 34], "invalid period: KVO needs fast < slow"),
        ("VolumeOscillator", [10, 5], "invalid period: VolumeOscillator needs fast < slow"),
        ("TradeVolumeIndex", [-0.01], "invalid parameter: trade volume index min_tick must be finite and non-negative"),
        ("TradeVolumeIndex", [math.inf], "parameter #0 must be finite"),
        ("SessionVwap", [3e9], "parameter #0 must be an i32, got 3000000000"),
        ("Vwma", [MAX + 1], PERIOD),
        ("Mfi", [MAX + 1], PERIOD),
        ("EaseOfMovement", [MAX + 1], PERIOD),
    ],
)
def test_constructor_messages(name, params, message):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    assert str(err.value) == E + name + ": " + message


def test_zero_tick_is_accepted():
    assert ind.Indicator("TradeVolumeIndex", [0]).warmup == 2

"""Bar features and cumulative volume lines.

Every member is compared bit for bit with a slow Python reference that repeats the library's
arithmetic; TA-Lib is compared where its definitions coincide, and the tests say where they
differ.
"""

import math

import numpy as np
import pytest

from _smoothing_reference import NAN, SumRing, bits_equal
from quorva_screener import indicators as ind


def make_bars(n=300, seed=5):
    rng = np.random.default_rng(seed)
    c = 100 + np.cumsum(rng.normal(0, 1, n))
    c[40:44] = c[39]  # unchanged closes
    o = c + rng.normal(0, 0.5, n)
    h = np.maximum(o, c) + rng.random(n)
    lo = np.minimum(o, c) - rng.random(n)
    v = np.round(rng.random(n) * 10) * 100  # repeated and zero volumes
    h[60], lo[60], o[60], c[60] = 90.0, 90.0, 90.0, 90.0  # a bar without range
    return dict(open=o, high=h, low=lo, close=c, volume=v)


BARS = make_bars()


def rows(data=BARS):
    return [
        tuple(float(x) for x in r)
        for r in zip(data["open"], data["high"], data["low"], data["close"], data["volume"])
    ]


def values(name, data=BARS):
    return ind.compute(name, [], **data)["value"].tolist()


def one_bar(name, o, h, lo, c, v=0.0):
    return ind.Indicator(name, []).update(c, open=o, high=h, low=lo, volume=v)


# ---- per-bar features ------------------------------------------------------------------------


def true_range_ref(bars):
    out, prev = [], None
    for _, h, lo, c, _ in bars:
        out.append(h - lo if prev is None else max(h - lo, abs(h - prev), abs(lo - prev)))
        prev = c
    return out


PER_BAR = {
    "TypicalPrice": lambda o, h, lo, c, v: (h + lo + c) / 3,
    "MedianPrice": lambda o, h, lo, c, v: (h + lo) / 2,
    "WeightedClose": lambda o, h, lo, c, v: (h + lo + 2 * c) * 0.25,
    "AvgPrice": lambda o, h, lo, c, v: (o + h + lo + c) * 0.25,
    "HighLowRange": lambda o, h, lo, c, v: 0.0 if c == 0 else (h - lo) / c,
    "CloseVsOpen": lambda o, h, lo, c, v: 0.0 if o == 0 else (c - o) / o,
    "BodySizePct": lambda o, h, lo, c, v: 0.0 if h == lo else abs(c - o) / (h - lo),
    "BalanceOfPower": lambda o, h, lo, c, v: 0.0 if h == lo else (c - o) / (h - lo),
    "WickRatio": lambda o, h, lo, c, v: (
        0.0 if h == lo else ((h - max(o, c)) - (min(o, c) - lo)) / (h - lo)
    ),
    "IntradayIntensity": lambda o, h, lo, c, v: 0.0 if h == lo else (2 * c - h - lo) * v / (h - lo),
    "MarketFacilitationIndex": lambda o, h, lo, c, v: NAN if v == 0 else (h - lo) / v,
}


@pytest.mark.parametrize("name", sorted(PER_BAR))
def test_per_bar_features_match_reference(name):
    want = [PER_BAR[name](*r) for r in rows()]
    assert bits_equal(values(name), want)


@pytest.mark.parametrize(
    "name, bar, expected",
    [
        ("BodySizePct", (5.0, 5.0, 5.0, 5.0), 0.0),  # doji without range
        ("BodySizePct", (2.0, 6.0, 1.0, 4.0), 0.4),
        ("BalanceOfPower", (4.0, 6.0, 1.0, 2.0), -0.4),
        ("WickRatio", (3.0, 5.0, 1.0, 3.0), 0.0),  # equal wicks
        ("WickRatio", (1.0, 5.0, 1.0, 3.0), 0.5),  # only an upper wick: 2 / 4
        ("HighLowRange", (0.0, 0.0, 0.0, 0.0), 0.0),
        ("CloseVsOpen", (0.0, 1.0, 0.0, 1.0), 0.0),
        ("CloseVsOpen", (2.0, 3.0, 2.0, 3.0), 0.5),
        ("WeightedClose", (1.0, 4.0, 0.0, 2.0), 2.0),
        # the midpoint halves each price first where their sum would overflow
        ("MedianPrice", (1e308, 1.6e308, 1e308, 1.5e308), 1.6e308 / 2 + 1e308 / 2),
    ],
)
def test_per_bar_worked_examples(name, bar, expected):
    assert one_bar(name, *bar) == expected


def test_intraday_intensity_uses_volume_without_accumulating():
    ev = ind.Indicator("IntradayIntensity", [])
    assert ev.update(4.0, open=2.0, high=5.0, low=1.0, volume=10.0) == 5.0
    assert ev.update(4.0, open=2.0, high=5.0, low=1.0, volume=10.0) == 5.0


def test_market_facilitation_index_skips_bars_without_volume():
    out = ind.compute("MarketFacilitationIndex", [], open=[1.0] * 3, high=[3.0] * 3,
                      low=[1.0] * 3, close=[2.0] * 3, volume=[4.0, 0.0, 8.0])
    assert bits_equal(out["value"].tolist(), [0.5, NAN, 0.25])


def test_true_range_matches_reference():
    assert bits_equal(values("TrueRange"), true_range_ref(rows()))


# ---- running lines ---------------------------------------------------------------------------


def ref_obv(bars):
    out, total, prev = [], 0.0, None
    for _, _, _, c, v in bars:
        if prev is not None:
            total = total + v if c > prev else total - v if c < prev else total
        prev = c
        out.append(total)
    return out


def ref_adl(bars):
    out, total = [], 0.0
    for _, h, lo, c, v in bars:
        if h - lo != 0:
            total += ((c - lo) - (h - c)) / (h - lo) * v
        out.append(total)
    return out


def ref_vpt(bars):
    out, total, prev = [], 0.0, None
    for _, _, _, c, v in bars:
        if prev is not None and prev != 0:
            total += v * (c - prev) / prev
        prev = c
        out.append(total)
    return out


def ref_wad(bars):
    out, total, prev = [], 0.0, None
    for _, h, lo, c, _ in bars:
        if prev is None:
            out.append(NAN)
        else:
            if c > prev:
                total += c - min(lo, prev)
            elif c < prev:
                total += c - max(h, prev)
            out.append(total)
        prev = c
    return out


def ref_ad_oscillator(bars):
    ring, out = SumRing(13), []
    for t in ref_wad(bars):
        m = None if math.isnan(t) else ring.push(t)
        out.append(NAN if m is None else t - m)
    return out


def ref_vwap(bars):
    out, pv, vv = [], 0.0, 0.0
    for _, h, lo, c, v in bars:
        pv += ((h + lo + c) / 3) * v
        vv += v
        out.append(NAN if vv == 0 else pv / vv)
    return out


def ref_volume_index(rising):
    def ref(bars):
        out, index, prev = [], 1000.0, None
        for _, _, _, c, v in bars:
            if prev is not None and prev[0] != 0 and (v > prev[1] if rising else v < prev[1]):
                index = index + index * (c - prev[0]) / prev[0]
            prev = (c, v)
            out.append(index)
        return out

    return ref


def ref_heikin_ashi(bars):
    out, prev = [], None
    for o, h, lo, c, _ in bars:
        ha_open = (o + c) / 2 if prev is None else (prev[0] + prev[3]) / 2
        ha_close = (o + h + lo + c) * 0.25
        prev = (ha_open, max(h, ha_open, ha_close), min(lo, ha_open, ha_close), ha_close)
        out.append(prev)
    return out


def ref_anchored_rsi(closes):
    out, g, loss, prev = [], 0.0, 0.0, None
    for x in closes:
        if prev is None:
            prev = x
            out.append(NAN)
            continue
        if x > prev:
            g += x - prev
        elif x < prev:
            loss += prev - x
        prev = x
        out.append(100 - 100 / (g / loss + 1) if loss != 0 else 100.0 if g != 0 else 50.0)
    return out


def ref_recovery_factor(closes):
    out, c0, peak, dd = [], None, None, 0.0
    for x in closes:
        if c0 is None:
            c0 = peak = x
        peak = max(peak, x)
        if peak > 0:
            dd = max(dd, (peak - x) / peak)
        out.append(NAN if c0 == 0 else 0.0 if dd == 0 else (x / c0 - 1) / dd)
    return out


RUNNING = [
    ("Obv", ref_obv),
    ("Adl", ref_adl),
    ("VolumePriceTrend", ref_vpt),
    ("Wad", ref_wad),
    ("AdOscillator", ref_ad_oscillator),
    ("Vwap", ref_vwap),
    ("AnchoredVwap", ref_vwap),
    ("Pvi", ref_volume_index(True)),
    ("Nvi", ref_volume_index(False)),
]


@pytest.mark.parametrize("name, ref", RUNNING, ids=[r[0] for r in RUNNING])
def test_running_lines_match_reference(name, ref):
    want = ref(rows())
    assert bits_equal(values(name), want)
    first = next(i for i, x in enumerate(want) if not math.isnan(x))
    assert ind.Indicator(name, []).warmup == first + 1


def test_heikin_ashi_matches_reference():
    out = ind.compute("HeikinAshi", [], **BARS)
    want = ref_heikin_ashi(rows())
    for i, key in enumerate(["open", "high", "low", "close"]):
        assert bits_equal(out[key].tolist(), [w[i] for w in want]), key
    assert bits_equal(out["value"].tolist(), out["open"].tolist())


@pytest.mark.parametrize(
    "name, ref", [("AnchoredRsi", ref_anchored_rsi), ("RecoveryFactor", ref_recovery_factor)]
)
def test_close_lines_match_reference(name, ref):
    closes = [float(x) for x in BARS["close"]]
    assert bits_equal(ind.compute(name, [], close=closes)["value"].tolist(), ref(closes))


@pytest.mark.parametrize(
    "name, closes, expected",
    [
        ("AnchoredRsi", [1.0, 2.0, 4.0], [NAN, 100.0, 100.0]),
        ("AnchoredRsi", [3.0, 3.0, 3.0], [NAN, 50.0, 50.0]),
        ("AnchoredRsi", [3.0, 6.0, 5.0], [NAN, 100.0, 100.0 - 100.0 / (3.0 / 1.0 + 1.0)]),
        ("RecoveryFactor", [10.0, 8.0, 12.0], [0.0, (0.8 - 1) / 0.2, (1.2 - 1) / 0.2]),
        ("RecoveryFactor", [0.0, 1.0, 2.0], [NAN, NAN, NAN]),  # no base to compare with
        ("RecoveryFactor", [5.0, 6.0, 7.0], [0.0, 0.0, 0.0]),  # no drawdown yet
    ],
)
def test_close_line_worked_examples(name, closes, expected):
    assert bits_equal(ind.compute(name, [], close=closes)["value"].tolist(), expected)


@pytest.mark.parametrize(
    "name, closes, volumes, expected",
    [
        ("Obv", [1.0, 1.0, 2.0, 1.5], [5.0, 7.0, 3.0, 1.0], [0.0, 0.0, 3.0, 2.0]),
        ("Pvi", [10.0, 11.0, 12.0], [5.0, 5.0, 6.0], [1000.0, 1000.0, 1000.0 + 1000.0 / 11.0]),
        ("Nvi", [10.0, 11.0, 12.0], [5.0, 4.0, 4.0], [1000.0, 1100.0, 1100.0]),
        ("Pvi", [0.0, 1.0, 2.0], [1.0, 2.0, 3.0], [1000.0, 1000.0, 2000.0]),  # c1 = 0 skips
        ("Vwap", [2.0, 4.0, 6.0], [0.0, 0.0, 2.0], [NAN, NAN, 6.0]),
        ("VolumePriceTrend", [0.0, 2.0, 3.0], [1.0, 1.0, 4.0], [0.0, 0.0, 2.0]),
        ("Wad", [2.0, 3.0, 3.0], [0.0, 0.0, 0.0], [NAN, 1.0, 1.0]),
    ],
)
def test_running_worked_examples(name, closes, volumes, expected):
    # bars without range: open = high = low = close
    out = ind.compute(name, [], open=closes, high=closes, low=closes, close=closes, volume=volumes)
    assert bits_equal(out["value"].tolist(), expected)


def test_ad_oscillator_first_value_comes_with_the_fourteenth_bar():
    out = values("AdOscillator")
    assert all(math.isnan(x) for x in out[:13]) and not math.isnan(out[13])


# ---- input acceptance ------------------------------------------------------------------------


@pytest.mark.parametrize("name", ["Obv", "HeikinAshi", "Pvi", "TrueRange", "Wad"])
def test_invalid_bar_is_invisible(name):
    ev, twin = ind.Indicator(name, []), ind.Indicator(name, [])
    for i, (o, h, lo, c, v) in enumerate(rows()[:50]):
        if i % 6 == 2:
            assert ev.update(c, open=o, high=h, low=lo, volume=-1.0) is None  # negative volume
            assert ev.update(c, open=o, high=lo - 1, low=lo, volume=v) is None  # high below low
        a = ev.update(c, open=o, high=h, low=lo, volume=v)
        b = twin.update(c, open=o, high=h, low=lo, volume=v)
        assert a == b
        assert ev.outputs == twin.outputs


@pytest.mark.parametrize("name", ["AnchoredRsi", "RecoveryFactor"])
def test_non_finite_close_is_invisible(name):
    clean = [float(x) for x in BARS["close"][:40]]
    dirty = clean[:10] + [NAN, math.inf] + clean[10:30] + [-math.inf] + clean[30:]
    a = ind.compute(name, [], close=clean)["value"].tolist()
    b = [x for x, c in zip(ind.compute(name, [], close=dirty)["value"].tolist(), dirty)
         if math.isfinite(c)]
    assert bits_equal(a, b)

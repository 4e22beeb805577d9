"""Market profile and daily levels: slow references, worked edge cases, input rules, messages.

The profile references bin the window exactly as described (oldest bar first, volume spread
evenly over the bins a bar touches), so they agree with the library to the last bit save for
summation order; they are compared at rel 1e-12.
"""

import math

import numpy as np
import pytest

from quorva_screener import indicators as ind

_rng = np.random.default_rng(21)
N = 150
CLOSE = 100.0 * np.exp(np.cumsum(_rng.normal(0.0, 0.01, N)))
OPEN = np.r_[100.0, CLOSE[:-1]]
HIGH = np.maximum(OPEN, CLOSE) * (1.0 + _rng.uniform(0.0, 0.01, N))
LOW = np.minimum(OPEN, CLOSE) * (1.0 - _rng.uniform(0.0, 0.01, N))
VOLUME = _rng.uniform(100.0, 1000.0, N).round()
VOLUME[[10, 11, 50]] = 0.0
BARS = dict(open=OPEN, high=HIGH, low=LOW, close=CLOSE, volume=VOLUME)
HOUR = 3_600_000
MINUTE = 60_000


def compute(name, params, **bars):
    bars = bars or BARS
    return ind.compute(name, params, **{k: np.asarray(v) for k, v in bars.items()})


def bins_of(idx, nb, counting=False):
    lo, hi = min(LOW[i] for i in idx), max(HIGH[i] for i in idx)
    if hi - lo <= 0:
        return lo, 0.0, None
    width = (hi - lo) / nb
    bins = [0.0] * nb
    for i in idx:
        if not counting and VOLUME[i] == 0:
            continue
        a = min(max(math.floor((LOW[i] - lo) / width), 0), nb - 1)
        z = min(max(math.floor((HIGH[i] - lo) / width), 0), nb - 1)
        for k in range(a, z + 1):
            bins[k] += 1 if counting else VOLUME[i] / (z - a + 1)
    return lo, width, bins


def value_area(idx, nb, pct, centres=False):
    lo, width, bins = bins_of(idx, nb)
    if bins is None:
        return lo, lo, lo
    p = bins.index(max(bins))
    a = b = p
    acc, total = bins[p], sum(bins)
    while total * pct > acc:
        up, down = b + 1 < nb, a > 0
        if not (up or down):
            break
        if up and (not down or bins[b + 1] >= bins[a - 1]):
            b += 1
            acc += bins[b]
        else:
            a -= 1
            acc += bins[a]
    c = 0.5 if centres else 0.0
    return lo + (p + 0.5) * width, lo + (b + (c or 1)) * width, lo + (a + c) * width


def nodes(idx, nb):
    lo, width, bins = bins_of(idx, nb)
    if bins is None:
        return lo, lo
    h = bins.index(max(bins))
    pos = [v for v in bins if v > 0]
    low = bins.index(min(pos)) if pos else h
    return lo + (h + 0.5) * width, lo + (low + 0.5) * width


def shape(idx, nb):
    _, _, bins = bins_of(idx, nb)
    p = 0 if bins is None else bins.index(max(bins))
    k = nb // 3
    return -1.0 if p < k else 1.0 if p >= nb - k else 0.0


def singles(idx, nb):
    _, _, counts = bins_of(idx, nb, counting=True)
    return 0.0 if counts is None else float(sum(c == 1 for c in counts))


def vwsr(idx):
    v = sum(VOLUME[i] for i in idx)
    if v > 0:
        return sum(LOW[i] * VOLUME[i] for i in idx) / v, sum(HIGH[i] * VOLUME[i] for i in idx) / v
    return mean_of(LOW, idx), mean_of(HIGH, idx)


def mean_of(a, idx):
    return sum(a[i] for i in idx) / len(idx)


def naked_poc(period, nb):
    out, naked, block = [math.nan] * N, [], []
    started = False
    for t in range(N):
        naked = [p for p in naked if not (LOW[t] <= p <= HIGH[t])]
        block.append(t)
        if len(block) == period:
            lo, width, bins = bins_of(block, nb)
            naked.append(lo if bins is None else lo + (bins.index(max(bins)) + 0.5) * width)
            block, started = [], True
        if started:
            out[t] = min(naked, key=lambda p: abs(p - CLOSE[t])) if naked else CLOSE[t]
    return out


def windows(n, f, pick=None):
    out = [math.nan] * N
    for t in range(n - 1, N):
        v = f(list(range(t - n + 1, t + 1)))
        out[t] = v if pick is None else v[pick]
    return out


REFERENCES = [
    ("ValueArea", [20, 12, 0.7], "poc", lambda: windows(20, lambda i: value_area(i, 12, 0.7), 0)),
    ("ValueArea", [20, 12, 0.7], "vah", lambda: windows(20, lambda i: value_area(i, 12, 0.7), 1)),
    ("ValueArea", [20, 12, 0.7], "val", lambda: windows(20, lambda i: value_area(i, 12, 0.7), 2)),
    ("CompositeProfile", [15, 7, 0.5], "vah", lambda: windows(15, lambda i: value_area(i, 7, 0.5, True), 1)),
    ("CompositeProfile", [15, 7, 0.5], "val", lambda: windows(15, lambda i: value_area(i, 7, 0.5, True), 2)),
    ("HighLowVolumeNodes", [20, 10], "hvn", lambda: windows(20, lambda i: nodes(i, 10), 0)),
    ("HighLowVolumeNodes", [20, 10], "lvn", lambda: windows(20, lambda i: nodes(i, 10), 1)),
    ("VolumeProfile", [20, 10], "price_low", lambda: windows(20, lambda i: min(LOW[i]))),
    ("TpoProfile", [20, 10], "price_high", lambda: windows(20, lambda i: max(HIGH[i]))),
    ("VolumeWeightedSr", [20], "support", lambda: windows(20, vwsr, 0)),
    ("VolumeWeightedSr", [20], "resistance", lambda: windows(20, vwsr, 1)),
    ("ProfileShape", [20, 9], "value", lambda: windows(20, lambda i: shape(i, 9))),
    ("SinglePrints", [10, 25], "value", lambda: windows(10, lambda i: singles(i, 25))),
    ("NakedPoc", [5, 10], "value", lambda: naked_poc(5, 10)),
]


@pytest.mark.parametrize("name, params, key, ref", REFERENCES, ids=[f"{r[0]}.{r[2]}" for r in REFERENCES])
def test_matches_slow_reference(name, params, key, ref):
    out = compute(name, params)
    want = np.asarray(ref(), float)
    got = out[key]
    assert np.array_equal(np.isnan(got), np.isnan(want))
    ok = ~np.isnan(want)
    np.testing.assert_allclose(got[ok], want[ok], rtol=1e-12)
    entry = next(e for e in ind.catalogue() if e.name == name)
    if entry.suffixes:
        np.testing.assert_array_equal(out["value"], out[entry.suffixes[0]])


def bars(rows, start=0, step=HOUR):
    """(open, high, low, close, volume) rows at a fixed spacing from `start` (milliseconds)."""
    o, h, l, c, v = (np.array(col, float) for col in zip(*rows))
    t = start + step * np.arange(len(rows), dtype=np.int64)
    return dict(open=o, high=h, low=l, close=c, volume=v, time=t)


def test_value_area_flat_window_and_full_area():
    flat = bars([(5.0, 5.0, 5.0, 5.0, 10.0)] * 4)
    out = compute("ValueArea", [4, 10, 0.7], **flat)
    assert (out["poc"][-1], out["vah"][-1], out["val"][-1]) == (5.0, 5.0, 5.0)
    out = compute("ValueArea", [20, 12, 1.0])
    lo = np.array([LOW[t - 19 : t + 1].min() for t in range(19, N)])
    hi = np.array([HIGH[t - 19 : t + 1].max() for t in range(19, N)])
    np.testing.assert_allclose(out["val"][19:], lo, rtol=1e-15)
    np.testing.assert_allclose(out["vah"][19:], hi, rtol=1e-12)


def test_value_area_takes_the_upper_bin_on_ties_and_differs_from_composite_only_at_edges():
    # Bins of width 1 over [0, 5]: volumes 1, 2, 4, 2, 1 -> poc bin 2; the equal neighbours
    # (bins 1 and 3) are taken upper first, so 60 % of 10 stops at bins 2..3.
    rows = [(0.5, 0.9, 0.1, 0.5, 1.0), (1.5, 1.9, 1.1, 1.5, 2.0), (2.5, 2.9, 2.1, 2.5, 4.0),
            (3.5, 3.9, 3.1, 3.5, 2.0), (4.5, 5.0, 4.1, 4.5, 1.0), (0.0, 0.2, 0.0, 0.1, 0.0)]
    va = compute("ValueArea", [6, 5, 0.6], **bars(rows))
    cp = compute("CompositeProfile", [6, 5, 0.6], **bars(rows))
    assert (va["poc"][-1], va["vah"][-1], va["val"][-1]) == (2.5, 4.0, 2.0)
    assert (cp["poc"][-1], cp["vah"][-1], cp["val"][-1]) == (2.5, 3.5, 2.5)


def test_high_low_volume_nodes_with_one_loaded_bin():
    rows = [(1.0, 1.0, 1.0, 1.0, 0.0), (9.5, 10.0, 9.5, 9.5, 50.0), (5.0, 5.0, 0.0, 5.0, 0.0)]
    out = compute("HighLowVolumeNodes", [3, 10], **bars(rows))
    assert out["hvn"][-1] == out["lvn"][-1] == 9.5


def test_volume_weighted_sr_without_volume_is_the_mean_of_lows():
    rows = [(2.0, 3.0, 1.0, 2.0, 0.0), (3.0, 5.0, 2.0, 4.0, 0.0), (4.0, 6.0, 4.0, 5.0, 0.0)]
    out = compute("VolumeWeightedSr", [3], **bars(rows))
    assert out["support"][-1] == pytest.approx(7.0 / 3, rel=1e-15)
    assert out["resistance"][-1] == pytest.approx(14.0 / 3, rel=1e-15)


def test_naked_poc_worked_example():
    # Three bars complete a block whose point of control is 10.5 (bins of width 1 over [10, 20]).
    rows = [(10.2, 11.0, 10.0, 10.5, 100.0), (14.0, 15.0, 13.0, 14.0, 1.0), (19.0, 20.0, 18.0, 19.0, 1.0),
            (18.0, 19.0, 17.0, 18.0, 1.0), (12.0, 12.0, 10.4, 11.0, 1.0), (16.0, 16.0, 15.5, 15.8, 1.0)]
    got = compute("NakedPoc", [3, 10], **bars(rows))["value"]
    assert np.isnan(got[:2]).all()
    assert list(got[2:5]) == [10.5, 10.5, 11.0]  # revisited at bar 5: the close stands in
    # Bar 6 completes the second block, [10.4, 19] in bins of 0.86 peaking in the lowest one.
    assert got[5] == pytest.approx(10.4 + 0.43, rel=1e-15)


@pytest.mark.parametrize("peak, want", [(0.5, -1.0), (1.5, 0.0), (2.5, 1.0)])
def test_profile_shape_with_three_bins(peak, want):
    rows = [(0.0, 3.0, 0.0, 1.0, 1.0), (peak, peak + 0.1, peak - 0.1, peak, 50.0)]
    assert compute("ProfileShape", [2, 3], **bars(rows))["value"][-1] == want


def test_profile_shape_flat_window_peaks_in_bin_zero():
    assert compute("ProfileShape", [2, 3], **bars([(4.0, 4.0, 4.0, 4.0, 5.0)] * 2))["value"][-1] == -1.0


def test_single_prints_when_every_bar_spans_the_range():
    rows = [(1.0, 5.0, 1.0, 2.0, 0.0), (2.0, 5.0, 1.0, 3.0, 7.0), (4.0, 5.0, 1.0, 4.0, 1.0)]
    assert compute("SinglePrints", [3, 8], **bars(rows))["value"][-1] == 0.0
    assert compute("SinglePrints", [1, 8], **bars(rows))["value"][-1] == 8.0


def test_initial_balance_and_opening_range_freeze_after_n_bars():
    rows = [(5.0, 6.0, 4.0, 5.0, 1.0), (5.0, 7.0, 5.0, 6.0, 1.0), (6.0, 6.5, 3.0, 4.0, 1.0),
            (4.0, 9.0, 1.0, 8.0, 1.0)]
    ib = compute("InitialBalance", [3], **bars(rows))
    assert list(ib["high"]) == [6.0, 7.0, 7.0, 7.0] and list(ib["low"]) == [4.0, 4.0, 3.0, 3.0]
    orng = compute("OpeningRange", [3], **bars(rows))
    assert list(orng["value"]) == [6.0, 7.0, 7.0, 7.0]
    assert list(orng["breakout_distance"]) == [0.0, 0.5, -1.0, 3.0]


def test_session_range_splits_the_day_by_local_hour():
    day = 19_000 * 86_400_000
    times = [day + 7 * HOUR + 59 * MINUTE + 59_000, day + 8 * HOUR, day + 17 * HOUR, day + 24 * HOUR]
    rows = [(10, 12, 9, 11, 1), (11, 15, 10, 14, 1), (14, 14, 13, 13.5, 1), (13, 13.5, 12.5, 13, 1)]
    b = bars(rows)
    b["time"] = np.array(times, dtype=np.int64)
    out = compute("SessionRange", [0], **b)
    assert [(out["asia"][i], out["eu"][i], out["us"][i]) for i in range(4)] == [
        (3.0, 0.0, 0.0), (3.0, 5.0, 0.0), (3.0, 5.0, 1.0), (1.0, 0.0, 0.0)]


def test_session_high_low_day_turns_at_the_local_midnight():
    day = 19_000 * 86_400_000
    rows = [(10, 11, 9, 10, 1), (10, 12, 8, 10, 1), (10, 10.5, 9.5, 10, 1)]
    b = bars(rows)
    b["time"] = np.array([day + 4 * HOUR, day + 4 * HOUR + 59 * MINUTE, day + 5 * HOUR], dtype=np.int64)
    west = compute("SessionHighLow", [-300], **b)
    assert list(west["high"]) == [11, 12, 10.5] and list(west["low"]) == [9, 8, 9.5]
    utc = compute("SessionHighLow", [0], **b)
    assert list(utc["high"]) == [11, 12, 12]


def test_session_days_before_1970():
    b = bars([(10, 11, 9, 10, 1), (10, 12, 8, 10, 1)], start=-HOUR, step=2 * HOUR)  # 23:00, 01:00
    assert list(compute("SessionHighLow", [0], **b)["low"]) == [9, 8]
    b = bars([(10, 11, 9, 10, 1), (10, 12, 8, 10, 1)], start=-3 * HOUR, step=HOUR)  # 21:00, 22:00
    assert list(compute("SessionHighLow", [0], **b)["low"]) == [9, 8]
    assert list(compute("SessionRange", [0], **b)["us"]) == [2, 4]


def test_overnight_intraday_return_starts_on_the_second_day():
    day = 86_400_000
    rows = [(10, 11, 9, 10, 1), (10, 12, 9, 11, 1), (12, 13, 11, 12.5, 1), (12, 13, 11, 13, 1)]
    b = bars(rows)
    b["time"] = np.array([day, day + HOUR, 2 * day, 2 * day + HOUR], dtype=np.int64)
    out = compute("OvernightIntradayReturn", [0], **b)
    assert np.isnan(out["value"][:2]).all()
    assert out["overnight"][2] == out["overnight"][3] == pytest.approx(12 / 11 - 1, rel=1e-15)
    assert list(out["intraday"][2:]) == [12.5 / 12 - 1, 13 / 12 - 1]


@pytest.mark.parametrize(
    "name, params",
    [("ValueArea", [5, 6, 0.7]), ("NakedPoc", [4, 8]), ("VolumeWeightedSr", [5]), ("SessionRange", [60]),
     ("OvernightIntradayReturn", [0]), ("OpeningRange", [3])],
)
def test_invalid_bars_are_invisible(name, params):
    n = 60
    time = np.arange(n, dtype=np.int64) * 5 * HOUR
    clean = {k: v[:n] for k, v in BARS.items()}
    clean["time"] = time
    want = compute(name, params, **clean)
    dirty = {k: np.insert(v, 30, v[29]) for k, v in clean.items()}
    dirty["high"][30] = dirty["low"][30] - 1.0  # high below low
    got = compute(name, params, **dirty)
    for key in want:
        assert np.isnan(got[key][30])
        np.testing.assert_array_equal(np.delete(got[key], 30), want[key])


MAX = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"
MESSAGES = [
    ("ValueArea", [10, 10, 0.0], "invalid period: value_area_pct must be in (0, 1]"),
    ("ValueArea", [10, 10, 1.5], "invalid period: value_area_pct must be in (0, 1]"),
    ("CompositeProfile", [10, 10, 0.0], "invalid parameter: value_area_pct must be in (0, 1]"),
    ("CompositeProfile", [10, 10, 1.0000001], "invalid parameter: value_area_pct must be in (0, 1]"),
    ("ProfileShape", [10, 2], "invalid period: profile shape needs bins >= 3"),
    ("ProfileShape", [16777217, 9], MAX),
    ("VolumeWeightedSr", [16777217], MAX),
    ("InitialBalance", [16777217], MAX),
    ("OpeningRange", [16777217], MAX),
    ("ValueArea", [10, 16777217, 0.7], MAX),
    ("NakedPoc", [16777217, 10], MAX),
]


@pytest.mark.parametrize("name, params, message", MESSAGES, ids=[f"{m[0]}{m[1]}" for m in MESSAGES])
def test_constructor_messages(name, params, message):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    assert str(err.value) == f"invalid parameters for indicator {name}: {message}"


def test_i32_offsets_are_read_without_range_check():
    for name in ("SessionHighLow", "SessionRange", "OvernightIntradayReturn"):
        ind.Indicator(name, [-2147483648])
        ind.Indicator(name, [2147483647])

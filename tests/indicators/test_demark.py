"""DeMark (TD) indicators: slow references over random bars with ties, the worked cases of the
counts, qualifiers and oscillators, and the constructor messages.

The count, line, wave and qualifier references restate each member in plain Python floats with
the same comparisons and operations, so they compare bit for bit. The window averages (TdRei,
TdDeMarker, TdPressure, TdMovingAverage) keep running sums in the library and plain sums here, so
they compare within 1e-12 relative.
"""

import math

import numpy as np
import pytest

from quorva_screener import indicators as ind

NAN = math.nan


def make_bars(seed, n=400):
    """Bars on a 0.5 grid so that equal closes, equal highs and doji bars occur."""
    rng = np.random.default_rng(seed)
    o, h, l, c, v = [], [], [], [], []
    price = 100.0
    for _ in range(n):
        price = max(5.0, price + float(rng.integers(-3, 4)) * 0.5)
        op = price + float(rng.integers(-2, 3)) * 0.5
        hi = max(op, price) + float(rng.integers(0, 3)) * 0.5
        lo = min(op, price) - float(rng.integers(0, 3)) * 0.5
        o.append(op), h.append(hi), l.append(lo), c.append(price)
        v.append(0.0 if rng.uniform() < 0.1 else float(rng.integers(1, 1000)))
    return dict(open=np.array(o), high=np.array(h), low=np.array(l), close=np.array(c),
                volume=np.array(v))


BARS = make_bars(11)


def rows(bars):
    return list(zip(bars["open"], bars["high"], bars["low"], bars["close"], bars["volume"]))


def run(name, params, bars=BARS):
    out = ind.compute(name, params, **bars)
    return {k: [None if math.isnan(x) else float(x) for x in col] for k, col in out.items()}


# ---- slow references: each returns {key: list of value-or-None} --------------------------------

def ref_counts(a, m, b, n, combo=False):
    def f(bars):
        ring, buy, sell, d, bcd, scd = [], 0, 0, 0, 0, 0
        out = {"value": [], "setup": [], "countdown": [], "direction": []}
        for o, h, l, c, v in bars:
            if len(ring) < max(a, b):
                ring.append((h, l, c))
                for k in out:
                    out[k].append(None)
                continue
            ref = ring[-a][2]
            if c < ref:
                buy, sell = min(buy + 1, m), 0
            elif c > ref:
                buy, sell = 0, min(sell + 1, m)
            else:
                buy = sell = 0
            if buy == m:
                if d != 1:
                    bcd = scd = 0
                d = 1
            elif sell == m:
                if d != -1:
                    bcd = scd = 0
                d = -1
            far, prev = ring[-b], ring[-1]
            if d == 1:
                q = c <= far[1] and (not combo or (c < prev[2] and l <= prev[1]))
                bcd += 1 if q and bcd < n else 0
            elif d == -1:
                q = c >= far[0] and (not combo or (c > prev[2] and h >= prev[0]))
                scd += 1 if q and scd < n else 0
            ring = ring[1:] + [(h, l, c)]
            setup = float(buy) if buy else (-float(sell) if sell else 0.0)
            cd = float(bcd) if d == 1 else (-float(scd) if d == -1 else 0.0)
            out["value"].append(setup)
            out["setup"].append(setup)
            out["countdown"].append(cd)
            out["direction"].append(float(d))
        return out
    return f


def ref_lines(a, r):
    def f(bars):
        closes, down, up, hh, ll, res, sup = [], 0, 0, -math.inf, math.inf, None, None
        out = {"value": [], "resistance": [], "support": []}
        for o, h, l, c, v in bars:
            if len(closes) < a:
                closes.append(c)
                for k in out:
                    out[k].append(None)
                continue
            ref = closes[0]
            closes = closes[1:] + [c]
            if c < ref:
                hh = h if down == 0 else max(hh, h)
                down, up, ll = min(down + 1, r), 0, math.inf
                if down == r:
                    res = hh
            elif c > ref:
                ll = l if up == 0 else min(ll, l)
                up, down, hh = min(up + 1, r), 0, -math.inf
                if up == r:
                    sup = ll
            else:
                down = up = 0
                hh, ll = -math.inf, math.inf
            vals = (res, res, sup) if (res is not None or sup is not None) else (None,) * 3
            for k, x in zip(out, vals):
                out[k].append(x)
        return out
    return f


def ref_risk(a, r):
    def f(bars):
        closes, prev_c = [], None
        down = up = 0
        dt = ut = False
        low = low_tr = high = high_tr = 0.0
        buy = sell = None
        out = {"value": [], "buy_risk": [], "sell_risk": []}
        for o, h, l, c, v in bars:
            tr = h - l if prev_c is None else max(h - l, abs(h - prev_c), abs(l - prev_c))
            prev_c = c
            if len(closes) < a:
                closes.append(c)
                for k in out:
                    out[k].append(None)
                continue
            ref = closes[0]
            closes = closes[1:] + [c]
            if c < ref:
                if not dt or l < low:
                    low, low_tr = l, tr
                dt, down, ut, up = True, min(down + 1, r), False, 0
                if down == r:
                    buy = low - low_tr
            elif c > ref:
                if not ut or h > high:
                    high, high_tr = h, tr
                ut, up, dt, down = True, min(up + 1, r), False, 0
                if up == r:
                    sell = high + high_tr
            else:
                dt = ut = False
                down = up = 0
            vals = (buy, buy, sell) if (buy is not None or sell is not None) else (None,) * 3
            for k, x in zip(out, vals):
                out[k].append(x)
        return out
    return f


def ref_dwave(k):
    def f(bars):
        ring, d, ext, wave, out = [], 0, 0.0, 0, []
        for o, h, l, c, v in bars:
            ring = (ring + [(h, l)])[-(2 * k + 1):]
            if len(ring) == 2 * k + 1:
                ch, cl = ring[k]
                others = ring[:k] + ring[k + 1:]
                ph = all(ch > x[0] for x in others)
                pl = all(cl < x[1] for x in others)
                if ph and not pl:
                    if d != 1:
                        wave, d, ext = wave % 8 + 1, 1, ch
                elif pl and not ph:
                    if d != -1:
                        wave, d, ext = wave % 8 + 1, -1, cl
            out.append(float(wave) if wave else None)
        return {"value": out}
    return f


def ref_rei(n):
    def f(bars):
        ring, ds, as_, out = [], [], [], []
        for o, h, l, c, v in bars:
            if len(ring) < 6:
                ring.append((h, l))
                out.append(None)
                continue
            h2, l2 = ring[-2]
            q = (h >= ring[-5][1] or h >= ring[-6][1]) and (l <= ring[-5][0] or l <= ring[-6][0])
            ds.append(((h - h2) + (l - l2)) if q else 0.0)
            as_.append(abs(h - h2) + abs(l - l2))
            ds, as_ = ds[-n:], as_[-n:]
            ring = ring[1:] + [(h, l)]
            if len(as_) < n:
                out.append(None)
            else:
                out.append(0.0 if sum(as_) == 0 else 100.0 * sum(ds) / sum(as_))
        return {"value": out}
    return f


def ref_demarker(n):
    def f(bars):
        prev, mx, mn, out = None, [], [], []
        for o, h, l, c, v in bars:
            if prev is None:
                prev = (h, l)
                out.append(None)
                continue
            mx = (mx + [max(h - prev[0], 0.0)])[-n:]
            mn = (mn + [max(prev[1] - l, 0.0)])[-n:]
            prev = (h, l)
            if len(mx) < n:
                out.append(None)
                continue
            up, dn = sum(mx) / n, sum(mn) / n
            out.append(0.5 if up + dn == 0 else up / (up + dn))
        return {"value": out}
    return f


def ref_pressure(n):
    def f(bars):
        ps, vs, out = [], [], []
        for o, h, l, c, v in bars:
            ps = (ps + [((c - o) / (h - l)) * v if h - l > 0 else 0.0])[-n:]
            vs = (vs + [v])[-n:]
            if len(vs) < n:
                out.append(None)
                continue
            mv = sum(vs) / n
            out.append(0.0 if mv == 0 else (sum(ps) / n * 100.0) / mv)
        return {"value": out}
    return f


def ref_td_ma(s1, s2):
    def f(bars):
        mids, out = [], {"value": [], "st1": [], "st2": []}
        for o, h, l, c, v in bars:
            mids = (mids + [(h + l) / 2])[-s2:]
            vals = (None,) * 3
            if len(mids) == s2:
                a, b = sum(mids[-s1:]) / s1, sum(mids) / s2
                vals = (a, a, b)
            for k, x in zip(out, vals):
                out[k].append(x)
        return out
    return f


def ref_projection(bars):
    out = {"value": [], "high": [], "low": []}
    for o, h, l, c, v in bars:
        x = 2 * h + l + c if c > o else (h + 2 * l + c if c < o else h + l + 2 * c)
        for k, y in zip(out, (x / 2 - l, x / 2 - l, x / 2 - h)):
            out[k].append(y)
    return out


def qualifier(depth, rule):
    def f(bars):
        out = []
        for i, bar in enumerate(bars):
            out.append(None if i < depth else float(rule(*bars[i - depth:i + 1])))
        return {"value": out}
    return f


def sign(pos, neg):
    return 1 if pos else (-1 if neg else 0)


def td_open(p, b):
    if b[0] < p[2] and b[1] > p[2]:
        return 1
    return -1 if b[2] < p[1] and b[0] > p[1] else 0


def td_clop(p, b):
    lo, hi = min(p[0], p[3]), max(p[0], p[3])
    return sign(b[0] < lo and b[3] > hi, b[0] > hi and b[3] < lo)


def td_clopwin(p, b):
    lo, hi = min(p[0], p[3]), max(p[0], p[3])
    inside = lo <= b[0] <= hi and lo <= b[3] <= hi
    return sign(inside and b[3] >= b[0], inside and b[3] < b[0])


def td_propulsion(p, b):
    return sign(b[0] >= p[3] and b[3] > p[1], b[3] < p[2] and b[0] <= p[3])


def td_differential(p, b):
    return sign(b[3] < p[3] and (p[1] - p[3]) > (b[1] - b[3]) and (b[3] - b[2]) > (p[3] - p[2]),
                b[3] > p[3] and (b[3] - b[2]) < (p[3] - p[2]) and (p[1] - p[3]) < (b[1] - b[3]))


def td_camouflage(p, b):
    return sign(b[3] < p[3] and b[3] > b[0] and b[2] < p[2],
                b[3] > p[3] and b[3] < b[0] and b[1] > p[1])


def td_trap(b1, b2, b3):
    inside = b2[1] < b1[1] and b2[2] > b1[2]
    return sign(inside and b3[3] > b2[1], inside and b3[3] < b2[2])


EXACT = [
    ("TdSequential", [4, 9, 2, 13], ref_counts(4, 9, 2, 13)),
    ("TdSequential", [2, 3, 4, 5], ref_counts(2, 3, 4, 5)),
    ("TdCountdown", [4, 9, 2, 13], ref_counts(4, 9, 2, 13)),
    ("TdCountdown", [1, 2, 3, 4], ref_counts(1, 2, 3, 4)),
    ("TdCombo", [4, 9, 2, 13], ref_counts(4, 9, 2, 13, combo=True)),
    ("TdCombo", [2, 3, 1, 4], ref_counts(2, 3, 1, 4, combo=True)),
    ("TdSetup", [4, 9], ref_counts(4, 9, 1, 1)),
    ("TdSetup", [1, 3], ref_counts(1, 3, 1, 1)),
    ("TdLines", [4, 3], ref_lines(4, 3)),
    ("TdLines", [1, 2], ref_lines(1, 2)),
    ("TdRiskLevel", [4, 3], ref_risk(4, 3)),
    ("TdRiskLevel", [2, 1], ref_risk(2, 1)),
    ("TdDWave", [2], ref_dwave(2)),
    ("TdDWave", [1], ref_dwave(1)),
    ("TdRangeProjection", [], ref_projection),
    ("TdOpen", [], qualifier(1, td_open)),
    ("TdClop", [], qualifier(1, td_clop)),
    ("TdClopwin", [], qualifier(1, td_clopwin)),
    ("TdPropulsion", [], qualifier(1, td_propulsion)),
    ("TdDifferential", [], qualifier(1, td_differential)),
    ("TdCamouflage", [], qualifier(1, td_camouflage)),
    ("TdTrap", [], qualifier(2, td_trap)),
]

CLOSE = [
    ("TdRei", [8], ref_rei(8)),
    ("TdRei", [1], ref_rei(1)),
    ("TdDeMarker", [13], ref_demarker(13)),
    ("TdPressure", [5], ref_pressure(5)),
    ("TdMovingAverage", [5, 13], ref_td_ma(5, 13)),
]


def pick(name, expected):
    """The reference's value line for members that yield a count other than the setup."""
    if name in ("TdCountdown", "TdCombo"):
        return {"value": expected["countdown"]}
    if name == "TdSetup":
        return {"value": expected["setup"]}
    return expected


@pytest.mark.parametrize("name,params,reference", EXACT, ids=lambda x: str(x))
def test_slow_reference_bit_for_bit(name, params, reference):
    got = run(name, params)
    expected = pick(name, reference(rows(BARS)))
    for key, col in expected.items():
        assert got[key] == col, key
    # the values are not all trivial: each member fires both ways or moves on this data
    values = [x for x in got["value"] if x is not None]
    assert len(set(values)) > 2


@pytest.mark.parametrize("name,params,reference", CLOSE, ids=lambda x: str(x))
def test_slow_reference_window_averages(name, params, reference):
    got = run(name, params)
    expected = reference(rows(BARS))
    for key, col in expected.items():
        assert [x is None for x in got[key]] == [x is None for x in col], key
        for g, e in zip(got[key], col):
            if e is not None:
                assert g == pytest.approx(e, rel=1e-12, abs=1e-12)


def bars_from_closes(closes, spread=1.0):
    closes = np.asarray(closes, dtype=float)
    return dict(open=closes, high=closes + spread, low=closes - spread, close=closes)


def seq(closes, params=(4, 9, 2, 13), spread=1.0):
    out = run("TdSequential", list(params), bars_from_closes(closes, spread))
    return list(zip(out["setup"], out["countdown"], out["direction"]))


def test_sequential_first_value_on_the_fifth_bar():
    got = seq([10, 11, 12, 13, 14, 15])
    assert got[:4] == [(None, None, None)] * 4
    assert got[4] == (-1.0, 0.0, 0.0)
    assert ind.Indicator("TdSequential", [4, 9, 2, 13]).warmup == 5


def test_sequential_buy_setup_completes_and_countdown_starts_the_same_bar():
    # four bases, then ten closes each below the close four bars earlier
    closes = [100, 100, 100, 100] + [99 - i for i in range(10)]
    got = seq(closes)
    assert [g[0] for g in got[4:]] == [1, 2, 3, 4, 5, 6, 7, 8, 9, 9]
    # bar 9 of the setup closes below the low two bars back: countdown 1 with direction +1
    assert got[12] == (9.0, 1.0, 1.0)
    # the tenth lower close keeps the setup at 9 and counts on
    assert got[13] == (9.0, 2.0, 1.0)


def test_sequential_equal_close_clears_setup_but_keeps_the_countdown():
    closes = [100, 100, 100, 100] + [99 - i for i in range(9)] + [94]  # 94 = close 4 bars back
    got = seq(closes)
    assert got[12] == (9.0, 1.0, 1.0)
    assert got[13] == (0.0, 1.0, 1.0)


def test_sequential_countdown_stops_at_its_target():
    down = [100, 100, 100, 100] + [99 - i for i in range(9)]
    got = seq(down + [80, 79, 78, 77, 76], params=(4, 9, 2, 3))
    assert [g[1] for g in got[12:]] == [1, 2, 3, 3, 3, 3]


def test_sequential_switch_to_sell_resets_the_countdown():
    down = [100, 100, 100, 100] + [99 - i for i in range(9)]  # buy setup completes at bar 12
    up = [95 + i for i in range(9)] + [120]  # nine closes above the close four bars earlier
    out = run("TdSequential", [4, 9, 2, 13], bars_from_closes(down + up, spread=5.0))
    got = list(zip(out["setup"], out["countdown"], out["direction"]))
    assert got[20][2] == 1.0 and got[20][0] == -8.0
    # the switch resets both countdowns; 103 does not reach the high two bars back (101 + 5)
    assert got[21] == (-9.0, 0.0, -1.0)
    assert got[22] == (-9.0, -1.0, -1.0)


def test_combo_needs_a_lower_close_and_a_lower_low():
    # after a buy setup, a bar below the low two back but closing above the previous close
    closes = [100, 100, 100, 100] + [99 - i for i in range(9)]
    bars = bars_from_closes(closes + [85, 80, 80.5], spread=1.0)
    plain = run("TdCountdown", [4, 9, 2, 13], bars)["value"]
    combo = run("TdCombo", [4, 9, 2, 13], bars)["value"]
    assert plain[-3:] == [2.0, 3.0, 4.0]
    assert combo[-3:] == [2.0, 3.0, 3.0]  # 80.5 > 80: no combo count


def test_lines_wait_for_a_full_run_and_show_the_missing_side_as_nan():
    closes = [10, 10, 9, 8, 7, 8, 9]
    highs = [11, 11, 12, 10.5, 9, 9, 10]
    bars = dict(open=np.array(closes, float), close=np.array(closes, float),
                high=np.array(highs, float), low=np.array(closes, float) - 1)
    out = ind.compute("TdLines", [1, 3], **bars)
    assert np.isnan(out["value"][:4]).all()  # runs of 1 and 2 lower closes
    assert out["value"][4] == 12.0 and np.isnan(out["support"][4])
    assert out["resistance"][5] == 12.0 and np.isnan(out["support"][5])


def test_d_wave_ninth_wave_is_numbered_one():
    # alternating pivot highs and lows with k = 1: every other bar is a pivot
    highs = [10, 12, 10, 8, 10, 12, 10, 8, 10, 12, 10, 8, 10, 12, 10, 8, 10, 12, 10, 8]
    highs = highs + highs[:4]
    h = np.array(highs, float)
    bars = dict(open=h - 1, high=h, low=h - 2, close=h - 1)
    out = run("TdDWave", [1], bars)["value"]
    waves = [x for x in out if x is not None]
    starts = [w for i, w in enumerate(waves) if i == 0 or w != waves[i - 1]]
    assert starts[:10] == [1, 2, 3, 4, 5, 6, 7, 8, 1, 2]


def flat(n, **kw):
    b = dict(open=np.full(n, 10.0), high=np.full(n, 11.0), low=np.full(n, 9.0),
             close=np.full(n, 10.0), volume=np.full(n, 100.0))
    b.update({k: np.asarray(v, float) for k, v in kw.items()})
    return b


def test_zero_denominators():
    assert run("TdRei", [3], flat(12))["value"][8:] == [0.0] * 4
    assert run("TdDeMarker", [3], flat(6))["value"][3:] == [0.5] * 3
    assert run("TdPressure", [3], flat(5, volume=np.zeros(5)))["value"][2:] == [0.0] * 3


def test_zero_denominators_after_movement_are_exact():
    # Highs across magnitudes, then flat: a plain running sum keeps a residue of about 1e-14 once
    # the movement has left the window; the zero-denominator rules must still hold exactly.
    hi = [72.8, 593.7, 83.1, 1.6, 521.5, 1.3, 378.9, 1.2] + [2.0] * 8
    b = flat(16, open=np.ones(16), close=np.ones(16), high=hi, low=np.full(16, 0.5))
    assert run("TdRei", [3], b)["value"][-3:] == [0.0] * 3
    assert run("TdDeMarker", [3], b)["value"][-3:] == [0.5] * 3
    vol = [0.1, 0.7, 0.3, 0.9] + [0.0] * 6
    b = flat(10, volume=vol, close=[10.3, 9.1, 10.9, 9.7] + [10.0] * 6)
    assert run("TdPressure", [3], b)["value"][-3:] == [0.0] * 3


def test_range_projection_cases():
    b = dict(open=np.array([10.0, 12.0, 11.0]), high=np.array([13.0, 13.0, 13.0]),
             low=np.array([9.0, 9.0, 9.0]), close=np.array([12.0, 10.0, 11.0]))
    out = run("TdRangeProjection", [], b)
    # up bar X = 26+9+12, down bar X = 13+18+10, doji X = 13+9+22
    assert out["high"] == [47 / 2 - 9, 41 / 2 - 9, 44 / 2 - 9]
    assert out["low"] == [47 / 2 - 13, 41 / 2 - 13, 44 / 2 - 13]


@pytest.mark.parametrize("name,params", [("TdSequential", [4, 9, 2, 13]), ("TdLines", [2, 2]),
                                         ("TdRei", [3]), ("TdTrap", [])])
def test_invalid_bars_are_invisible(name, params):
    clean = run(name, params)
    b = {k: v.copy() for k, v in BARS.items()}
    bad = {k: np.insert(v, [7, 50], [1.0, 1.0]) for k, v in b.items()}
    bad["high"][7] = 0.5  # high below low
    bad["close"][51] = NAN
    got = run(name, params, bad)
    for key, col in clean.items():
        assert got[key][:7] + got[key][8:51] + got[key][52:] == col


TOO_LONG = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"
ST = "invalid period: TD moving average ST1 period must be strictly less than ST2"
BIG = ind.MAX_PERIOD + 1
MESSAGES = [
    ("TdMovingAverage", [5, 5], ST),
    ("TdMovingAverage", [8, 3], ST),
    ("TdMovingAverage", [BIG, BIG + 1], TOO_LONG),
    ("TdMovingAverage", [3, BIG], TOO_LONG),
    ("TdSetup", [0, 9], "parameter #0 must be a positive integer, got 0"),
] + [(name, params, TOO_LONG) for name, params in [
    ("TdDWave", [BIG]), ("TdRei", [BIG]), ("TdDeMarker", [BIG]), ("TdPressure", [BIG]),
    ("TdSequential", [BIG, 9, 2, 13]), ("TdSequential", [4, 9, BIG, 13]),
    ("TdCountdown", [4, 9, BIG, 13]), ("TdCombo", [BIG, 9, 2, 13]), ("TdSetup", [BIG, 9]),
    ("TdLines", [BIG, 3]), ("TdRiskLevel", [BIG, 3]),
]]


@pytest.mark.parametrize("name,params,message", MESSAGES)
def test_construction_messages(name, params, message):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    assert str(err.value) == f"invalid parameters for indicator {name}: {message}"


def test_targets_are_caps_not_buffers():
    # a huge setup or countdown target sizes nothing and is accepted
    assert ind.Indicator("TdSequential", [4, BIG, 2, BIG]).warmup == 5
    assert ind.Indicator("TdLines", [2, BIG]).warmup == 3


@pytest.mark.parametrize("name,params,warmup", [
    ("TdSequential", [4, 9, 2, 13], 5), ("TdCountdown", [2, 9, 6, 13], 7),
    ("TdCombo", [4, 9, 2, 13], 5), ("TdSetup", [4, 9], 5), ("TdLines", [3, 2], 4),
    ("TdRiskLevel", [3, 2], 4), ("TdDWave", [2], 5), ("TdRei", [8], 14), ("TdDeMarker", [13], 14),
    ("TdPressure", [5], 5), ("TdMovingAverage", [5, 13], 13), ("TdRangeProjection", [], 1),
    ("TdOpen", [], 2), ("TdClop", [], 2), ("TdClopwin", [], 2), ("TdPropulsion", [], 2),
    ("TdDifferential", [], 2), ("TdCamouflage", [], 2), ("TdTrap", [], 3),
])
def test_warmups_match_the_first_value(name, params, warmup):
    assert ind.Indicator(name, params).warmup == warmup
    out = run(name, params)["value"]
    first = next(i for i, x in enumerate(out) if x is not None)
    if name not in ("TdLines", "TdRiskLevel", "TdDWave"):  # these wait for a run or a pivot
        assert first == warmup - 1
    else:
        assert first >= warmup - 1

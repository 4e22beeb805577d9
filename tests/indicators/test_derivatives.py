"""Derivatives indicators: slow references over a tick series with gaps, worked cases, messages.

The references restate each member in plain Python floats with the same operations in the same
order, so the comparisons are bit for bit.
"""

import math

import numpy as np
import pytest

from quorva_screener import indicators as ind

FIELDS = ["funding_rate", "mark_price", "index_price", "futures_price", "open_interest",
          "long_size", "short_size", "taker_buy_volume", "taker_sell_volume", "long_liquidation",
          "short_liquidation"]


def tick(**kw):
    base = dict(funding_rate=0.0001, mark_price=100.0, index_price=100.0, futures_price=100.0,
                open_interest=1000.0, long_size=10.0, short_size=10.0, taker_buy_volume=5.0,
                taker_sell_volume=5.0, long_liquidation=0.0, short_liquidation=0.0)
    base.update(kw)
    return base


def make_ticks(seed, n=300):
    """Ticks as 11- or 12-value arrays, None for steps without one; zeros sprinkled in."""
    rng = np.random.default_rng(seed)
    out, mark = [], 100.0
    for i in range(n):
        if rng.uniform() < 0.15:
            out.append(None)
            continue
        mark *= math.exp(float(rng.normal(0.0, 0.01)))

        def maybe_zero(x):
            return 0.0 if rng.uniform() < 0.08 else x
        t = [float(rng.normal(1e-4, 3e-4)), mark, mark * (1 + float(rng.normal(0, 1e-3))),
             mark * (1 + float(rng.normal(2e-3, 1e-3))), maybe_zero(float(rng.uniform(5e5, 6e5))),
             maybe_zero(float(rng.uniform(1e3, 2e3))), maybe_zero(float(rng.uniform(1e3, 2e3))),
             maybe_zero(float(rng.uniform(1, 20))), maybe_zero(float(rng.uniform(1, 20))),
             maybe_zero(float(rng.uniform(0, 5))), maybe_zero(float(rng.uniform(0, 5)))]
        if i % 2:
            t.append(1_700_000_000 + i)
        out.append(t)
    return out


TICKS = make_ticks(3)


def run(name, params, ticks):
    out = ind.compute(name, params, derivs=ticks)
    return {k: [None if math.isnan(v) else float(v) for v in col] for k, col in out.items()}


def as_dict(t):
    return t if isinstance(t, dict) else dict(zip(FIELDS, t))


def per_tick(f):
    """A reference called once per present tick (as a dict); missing ticks yield nothing."""
    def go(ticks):
        state = {}
        return [None if t is None else f(as_dict(t), state) for t in ticks]
    return go


def stateless(f):
    return per_tick(lambda t, _: f(t))


def ref_mean(n):
    def f(t, st):
        w = st.setdefault("w", [])
        w.append(t["funding_rate"])
        st["sum"] = st.get("sum", 0.0) + t["funding_rate"]
        st["count"] = st.get("count", 0) + 1
        if st["count"] == n:
            s = 0.0
            for v in w:
                s += v
            st["sum"], st["count"] = s, 0
        if len(w) > n:
            st["sum"] -= w.pop(0)
        return st["sum"] / n if len(w) == n else None
    return f


def ref_zscore(n):
    def f(t, st):
        x = t["funding_rate"]
        w = st.setdefault("w", [])
        if "k" not in st:
            st.update(k=x, s1=0.0, s2=0.0, count=0)
        if len(w) == n:
            d = w.pop(0) - st["k"]
            st["s1"] -= d
            st["s2"] -= d * d
        w.append(x)
        d = x - st["k"]
        st["s1"] += d
        st["s2"] += d * d
        st["count"] += 1
        if st["count"] == n:
            k = 0.0
            for v in w:
                k += v
            k /= len(w)
            s1 = s2 = 0.0
            for v in w:
                s1 += v - k
                s2 += (v - k) * (v - k)
            st.update(k=k, s1=s1, s2=s2, count=0)
        if len(w) < n:
            return None
        m = st["s1"] / n
        var = max(st["s2"] / n - m * m, 0.0)
        return 0.0 if var == 0 else (x - (st["k"] + m)) / math.sqrt(var)
    return f


def ref_window(n, f_full):
    def f(t, st):
        w = st.setdefault("w", [])
        w.append(t)
        del w[:-(n + 1)]
        return f_full(w[0], t) if len(w) == n + 1 else None
    return f


def ref_oi_delta(t, st):
    prev = st.get("prev")
    st["prev"] = t["open_interest"]
    return None if prev is None else t["open_interest"] - prev


def ref_oi_weighted(t, st):
    st["w"] = st.get("w", 0.0) + t["open_interest"] * t["mark_price"]
    st["s"] = st.get("s", 0.0) + t["open_interest"]
    return st["w"] / st["s"] if st["s"] != 0 else t["mark_price"]


def momentum(o, t):
    o0 = o["open_interest"]
    return (t["open_interest"] - o0) * 100 / o0 if o0 > 0 else 0.0


def divergence(o, t):
    o0, p0 = o["open_interest"], o["mark_price"]
    d_oi = (t["open_interest"] - o0) / o0 if o0 != 0 else 0.0
    return d_oi - (t["mark_price"] - p0) / p0


REFERENCES = [
    ("FundingRate", [], stateless(lambda t: t["funding_rate"])),
    ("FundingImpliedApr", [1095.0], stateless(lambda t: t["funding_rate"] * 1095.0)),
    ("FundingRateMean", [1], per_tick(ref_mean(1))),
    ("FundingRateMean", [7], per_tick(ref_mean(7))),
    ("FundingRateZScore", [9], per_tick(ref_zscore(9))),
    ("PerpetualPremiumIndex", [],
     stateless(lambda t: (t["mark_price"] - t["index_price"]) / t["index_price"])),
    ("FundingBasis", [],
     stateless(lambda t: (t["mark_price"] - t["index_price"]) / t["index_price"])),
    ("TermStructureBasis", [],
     stateless(lambda t: (t["futures_price"] - t["index_price"]) / t["index_price"])),
    ("CalendarSpread", [],
     stateless(lambda t: (t["futures_price"] - t["mark_price"]) / t["mark_price"])),
    ("OpenInterestDelta", [], per_tick(ref_oi_delta)),
    ("OpenInterestMomentum", [5], per_tick(ref_window(5, momentum))),
    ("OIPriceDivergence", [4], per_tick(ref_window(4, divergence))),
    ("OIWeighted", [], per_tick(ref_oi_weighted)),
    ("OiToVolumeRatio", [], stateless(
        lambda t: t["open_interest"] / (t["taker_buy_volume"] + t["taker_sell_volume"])
        if t["taker_buy_volume"] + t["taker_sell_volume"] > 0 else 0.0)),
    ("TakerBuySellRatio", [], stateless(
        lambda t: 0.0 if t["taker_sell_volume"] == 0
        else t["taker_buy_volume"] / t["taker_sell_volume"])),
    ("LongShortRatio", [], stateless(
        lambda t: 0.0 if t["short_size"] == 0 else t["long_size"] / t["short_size"])),
    ("EstimatedLeverageRatio", [], stateless(
        lambda t: t["open_interest"] / (t["long_size"] + t["short_size"])
        if t["long_size"] + t["short_size"] > 0 else 0.0)),
    ("LiquidationFeatures", [], stateless(lambda t: t["long_liquidation"])),
]


@pytest.mark.parametrize("name,params,reference", REFERENCES,
                         ids=[f"{r[0]}{r[1]}" for r in REFERENCES])
def test_slow_reference_bit_for_bit(name, params, reference):
    got = run(name, params, TICKS)["value"]
    want = reference(TICKS)
    assert got == want
    assert sum(v is not None for v in got) > 200


def test_liquidation_features_named_outputs():
    out = run("LiquidationFeatures", [], TICKS)
    assert list(out) == ["value", "long", "short", "net", "total", "imbalance"]
    for i, t in enumerate(TICKS):
        if t is None:
            assert all(col[i] is None for col in out.values())
            continue
        lo, sh = t[9], t[10]
        total = lo + sh
        assert [out[k][i] for k in ("value", "long", "short", "net", "total", "imbalance")] == [
            lo, lo, sh, lo - sh, total, (lo - sh) / total if total != 0 else 0.0]


def test_funding_rate_mean_resums_over_a_level_shift():
    # A huge rate passes through the window; after it leaves and the sum is re-summed, the mean is
    # exactly that of the small rates that remain.
    rates = [1e10] + [1e-4 * (i % 3 + 1) for i in range(40)]
    got = run("FundingRateMean", [6], [tick(funding_rate=r) for r in rates])["value"]
    tail = rates[-6:]
    s = 0.0
    for r in tail:
        s += r
    assert got[-1] == s / 6


CASES = [
    # name, params, ticks (None: step without a tick), expected values
    ("TakerBuySellRatio", [], [tick(taker_buy_volume=3.0, taker_sell_volume=0.0)], [0.0]),
    ("TakerBuySellRatio", [], [tick(taker_buy_volume=3.0, taker_sell_volume=2.0)], [1.5]),
    ("OiToVolumeRatio", [], [tick(taker_buy_volume=0.0, taker_sell_volume=0.0)], [0.0]),
    ("LongShortRatio", [], [tick(long_size=0.0, short_size=0.0)], [0.0]),
    ("EstimatedLeverageRatio", [], [tick(open_interest=50.0, long_size=0.0, short_size=0.0),
                                    tick(open_interest=50.0, long_size=20.0, short_size=5.0)],
     [0.0, 2.0]),
    ("FundingRateZScore", [3], [tick(funding_rate=0.0003)] * 5, [None, None, 0.0, 0.0, 0.0]),
    ("FundingRateZScore", [2], [tick(funding_rate=1.0), tick(funding_rate=3.0)], [None, 1.0]),
    ("FundingRateMean", [2], [tick(funding_rate=1.0), None, tick(funding_rate=3.0),
                              tick(funding_rate=5.0)], [None, None, 2.0, 4.0]),
    ("OpenInterestMomentum", [1], [tick(open_interest=100.0), tick(open_interest=110.0)],
     [None, 10.0]),
    ("OpenInterestMomentum", [1], [tick(open_interest=0.0), tick(open_interest=110.0)],
     [None, 0.0]),
    ("OIPriceDivergence", [1], [tick(open_interest=100.0, mark_price=50.0),
                                tick(open_interest=110.0, mark_price=55.0)], [None, 0.0]),
    ("OIPriceDivergence", [1], [tick(open_interest=0.0, mark_price=50.0),
                                tick(open_interest=110.0, mark_price=55.0)], [None, -0.1]),
    ("OIWeighted", [], [tick(open_interest=0.0, mark_price=10.0),
                        tick(open_interest=0.0, mark_price=12.0)], [10.0, 12.0]),
    ("OIWeighted", [], [tick(open_interest=1.0, mark_price=10.0),
                        tick(open_interest=3.0, mark_price=20.0)], [10.0, 17.5]),
    ("OpenInterestDelta", [], [tick(open_interest=100.0), None, tick(open_interest=130.0),
                               tick(open_interest=120.0)], [None, None, 30.0, -10.0]),
    ("FundingImpliedApr", [3.0], [tick(funding_rate=-0.5)], [-1.5]),
    ("PerpetualPremiumIndex", [], [tick(mark_price=101.0, index_price=100.0)], [0.01]),
    ("CalendarSpread", [], [tick(futures_price=102.0, mark_price=100.0)], [0.02]),
]


@pytest.mark.parametrize("name,params,ticks,expected", CASES,
                         ids=[f"{c[0]}-{i}" for i, c in enumerate(CASES)])
def test_worked_cases(name, params, ticks, expected):
    got = run(name, params, ticks)["value"]
    assert [g is None for g in got] == [e is None for e in expected]
    np.testing.assert_allclose([g for g in got if g is not None],
                               [e for e in expected if e is not None], rtol=1e-15, atol=1e-15)


def test_liquidation_features_without_liquidations():
    out = run("LiquidationFeatures", [], [tick()])
    assert {k: v[0] for k, v in out.items()} == dict(value=0.0, long=0.0, short=0.0, net=0.0,
                                                    total=0.0, imbalance=0.0)


@pytest.mark.parametrize("name,params", [(r[0], r[1]) for r in REFERENCES])
def test_steps_without_a_tick_are_invisible(name, params):
    present = [t for t in TICKS if t is not None]
    assert run(name, params, present)["value"] == [
        v for v, t in zip(run(name, params, TICKS)["value"], TICKS) if t is not None]


def test_streaming_object_takes_a_tick():
    s = ind.Indicator("OpenInterestDelta", [])
    assert s.update(1.0, deriv=tick(open_interest=5.0)) is None
    assert s.update(1.0) is None
    assert s.update(1.0, deriv=[0.0, 1, 1, 1, 9.0, 0, 0, 0, 0, 0, 0]) == 4.0


@pytest.mark.parametrize("field,value,message", [
    ("mark_price", 0.0, "mark_price, index_price and futures_price must be finite and positive"),
    ("open_interest", -1.0, "open interest, sizes, volumes and liquidations must be finite and "
                            "non-negative"),
    ("funding_rate", math.nan, "funding_rate must be finite"),
])
def test_invalid_ticks_are_refused(field, value, message):
    with pytest.raises(ValueError) as err:
        ind.compute("FundingRate", [], derivs=[tick(**{field: value})])
    assert str(err.value).endswith("invalid derivatives tick: " + message)


TOO_LONG = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"
APR = "invalid parameter: intervals_per_year must be finite and positive"
MESSAGES = [
    ("FundingImpliedApr", [0.0], APR),
    ("FundingImpliedApr", [-3.0], APR),
    ("FundingImpliedApr", [math.nan], "parameter #0 must be finite"),
    ("FundingImpliedApr", [], "missing parameter #0"),
    ("FundingRateMean", [0], "parameter #0 must be a positive integer, got 0"),
] + [(name, [ind.MAX_PERIOD + 1], TOO_LONG)
     for name in ["FundingRateMean", "FundingRateZScore", "OpenInterestMomentum",
                  "OIPriceDivergence"]]


@pytest.mark.parametrize("name,params,message", MESSAGES)
def test_construction_messages(name, params, message):
    from quorva_screener import _indicators

    with pytest.raises(ValueError) as err:
        _indicators.Indicator(name, params)  # the library's reading, no defaults filled
    assert str(err.value) == f"invalid parameters for indicator {name}: {message}"


@pytest.mark.parametrize("name,params,warmup", [
    ("FundingRate", [], 1), ("FundingImpliedApr", [3.0], 1), ("FundingRateMean", [8], 8),
    ("FundingRateZScore", [20], 20), ("OpenInterestDelta", [], 2),
    ("OpenInterestMomentum", [10], 11), ("OIPriceDivergence", [10], 11), ("OIWeighted", [], 1),
    ("LiquidationFeatures", [], 1),
])
def test_warmups(name, params, warmup):
    assert ind.Indicator(name, params).warmup == warmup


def test_ticks_as_columns_per_field_match_the_records():
    """A dict of columns (or a DataFrame) is the same feed as one record per step; a row that is
    NaN in every field but the timestamp is a step without a tick."""
    columns = {f: np.array([np.nan if t is None else t[i] for t in TICKS]) for i, f in
               enumerate(FIELDS)}
    columns["timestamp"] = np.arange(len(TICKS), dtype=np.int64)
    want = ind.compute("OpenInterestMomentum", [5], derivs=[None if t is None else t[:11] for t in TICKS])
    assert np.isfinite(want["value"]).sum() > 100
    got = ind.compute("OpenInterestMomentum", [5], derivs=columns)
    assert np.array_equal(got["value"], want["value"], equal_nan=True)
    with pytest.raises(ValueError, match=r"^derivs columns differ in length: "):
        ind.compute("FundingRate", [], derivs={"funding_rate": [1e-4, 2e-4], "mark_price": [1.0]})
    frame = pytest.importorskip("pandas").DataFrame(columns)
    got = ind.compute("OpenInterestMomentum", [5], derivs=frame)
    assert np.array_equal(got["value"], want["value"], equal_nan=True)

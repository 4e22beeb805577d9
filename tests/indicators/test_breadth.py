"""Market breadth indicators: slow references over a cross-section series with gaps, the worked
cases, and the constructor messages.

The references restate each member in plain Python floats with the same operations in the same
order (volumes added in member order, running totals in arrival order), so the comparisons are bit
for bit; the two window averages keep a running sum in the library and compare within 1e-12.

Members read from JSON or the array API never carry the above-average and point-and-figure flags
(only the market cross-section of an aligned scan sets them), so PercentAboveMa and
BullishPercentIndex read 0 here.
"""

import math

import numpy as np
import pytest

from quorva_screener import indicators as ind

TINY = 2.2250738585072014e-308


def make_sections(seed, n=300):
    rng = np.random.default_rng(seed)
    out = []
    for i in range(n):
        if rng.uniform() < 0.15:
            out.append(None)
            continue
        size = int(rng.integers(1, 8))
        members = []
        for _ in range(size):
            change = float(rng.choice([-1.5, -0.25, 0.0, 0.0, 0.5, 2.0]))
            volume = float(rng.choice([0.0, 0.5, 3.0, 1250.75, float(rng.uniform(0, 900))]))
            members.append([change, volume, bool(rng.uniform() < 0.2), bool(rng.uniform() < 0.2)])
        out.append({"members": members, "timestamp": 1_700_000_000 + i} if i % 2 else
                   {"members": members})
    return out


SECTIONS = make_sections(5)


def counts(section):
    a = d = nh = nl = 0
    uv = dv = tv = 0.0
    for change, volume, new_high, new_low in section["members"]:
        if change > 0:
            a, uv = a + 1, uv + volume
        elif change < 0:
            d, dv = d + 1, dv + volume
        tv += volume
        nh += new_high
        nl += new_low
    return dict(a=float(a), d=float(d), uv=uv, dv=dv, tv=tv, nh=float(nh), nl=float(nl),
                n=float(len(section["members"])))


def stateless(term):
    def f(sections):
        return [None if s is None else term(counts(s)) for s in sections]
    return f


def running(term):
    def f(sections):
        total, out = 0.0, []
        for s in sections:
            if s is None:
                out.append(None)
                continue
            total = total + term(counts(s))
            out.append(total)
        return out
    return f


def averaged(term, period):
    def f(sections):
        ring, out = [], []
        for s in sections:
            if s is None:
                out.append(None)
                continue
            ring = (ring + [term(counts(s))])[-period:]
            out.append(sum(ring) / period if len(ring) == period else None)
        return out
    return f


def mcclellan(summation):
    def f(sections):
        fast = slow = total = 0.0
        seeded, out = False, []
        for s in sections:
            if s is None:
                out.append(None)
                continue
            c = counts(s)
            moved = c["a"] + c["d"]
            r = ((c["a"] - c["d"]) / (moved if moved else 1.0)) * 1000.0
            if not seeded:
                fast = slow = r
                seeded = True
            else:
                fast = (r - fast) * 0.1 + fast
                slow = (r - slow) * 0.05 + slow
            total = total + (fast - slow)
            out.append(total if summation else fast - slow)
        return out
    return f


def thrust(c):
    return 0.0 if c["a"] + c["d"] == 0 else c["a"] / (c["a"] + c["d"])


def hl(c):
    return 0.0 if c["nh"] + c["nl"] == 0 else 100.0 * c["nh"] / (c["nh"] + c["nl"])


EXACT = [
    ("AdvanceDecline", [], running(lambda c: c["a"] - c["d"])),
    ("AdvanceDeclineRatio", [], stateless(lambda c: c["a"] / (c["d"] if c["d"] else 1.0))),
    ("AbsoluteBreadthIndex", [], stateless(lambda c: abs(c["a"] - c["d"]))),
    ("TickIndex", [], stateless(lambda c: c["a"] - c["d"])),
    ("AdVolumeLine", [], running(lambda c: c["uv"] - c["dv"])),
    ("UpDownVolumeRatio", [], stateless(lambda c: c["uv"] / max(c["dv"], 1.0))),
    ("Trin", [], stateless(lambda c: (c["a"] / (c["d"] if c["d"] else 1.0))
                           / (max(c["uv"], 1.0) / max(c["dv"], 1.0)))),
    ("CumulativeVolumeIndex", [], running(lambda c: (c["uv"] - c["dv"]) / max(c["tv"], TINY))),
    ("NewHighsNewLows", [], stateless(lambda c: c["nh"] - c["nl"])),
    ("PercentAboveMa", [], stateless(lambda c: 0.0)),
    ("BullishPercentIndex", [], stateless(lambda c: 0.0)),
    ("McClellanOscillator", [], mcclellan(False)),
    ("McClellanSummationIndex", [], mcclellan(True)),
]

AVERAGED = [
    ("BreadthThrust", [10], averaged(thrust, 10)),
    ("BreadthThrust", [1], averaged(thrust, 1)),
    ("HighLowIndex", [7], averaged(hl, 7)),
]


def run(name, params, sections):
    out = ind.compute(name, params, sections=sections)
    assert list(out) == ["value"]
    return [None if math.isnan(x) else float(x) for x in out["value"]]


@pytest.mark.parametrize("name,params,reference", EXACT, ids=lambda x: str(x))
def test_slow_reference_bit_for_bit(name, params, reference):
    assert run(name, params, SECTIONS) == reference(SECTIONS)


@pytest.mark.parametrize("name,params,reference", AVERAGED, ids=lambda x: str(x))
def test_slow_reference_window_averages(name, params, reference):
    got, expected = run(name, params, SECTIONS), reference(SECTIONS)
    assert [x is None for x in got] == [x is None for x in expected]
    for g, e in zip(got, expected):
        if e is not None:
            assert g == pytest.approx(e, rel=1e-12, abs=1e-15)


@pytest.mark.parametrize("name,params", [(r[0], r[1]) for r in EXACT + AVERAGED])
def test_steps_without_a_section_are_invisible(name, params):
    dense = [s for s in SECTIONS if s is not None]
    got = [x for x, s in zip(run(name, params, SECTIONS), SECTIONS) if s is not None]
    assert got == run(name, params, dense)
    assert all(x is None for x, s in zip(run(name, params, SECTIONS), SECTIONS) if s is None)


def one(members, volume=1.0):
    return {"members": [[c, volume] for c in members]}


MIXED = one([1.0, -1.0, 0.0, 2.0])
FLAT = one([0.0, 0.0, 0.0])
UP_ONLY = {"members": [[1.0, 4.0], [3.0, 2.5]]}
HALF_DOWN = {"members": [[1.0, 3.0], [-1.0, 0.5]]}
NH3_NL1 = {"members": [[0.0, 1.0, True, False]] * 3 + [[0.0, 1.0, False, True]]}

CASES = [
    ("TickIndex", [], MIXED, 1.0),
    ("AdvanceDeclineRatio", [], MIXED, 2.0),
    ("AbsoluteBreadthIndex", [], MIXED, 1.0),
    ("AdvanceDeclineRatio", [], FLAT, 0.0),
    ("Trin", [], FLAT, 0.0),
    ("McClellanOscillator", [], FLAT, 0.0),
    ("BreadthThrust", [1], FLAT, 0.0),
    ("HighLowIndex", [1], FLAT, 0.0),
    ("AdvanceDeclineRatio", [], UP_ONLY, 2.0),
    ("UpDownVolumeRatio", [], UP_ONLY, 6.5),
    ("UpDownVolumeRatio", [], HALF_DOWN, 3.0),  # down volume 0.5 floored to 1
    ("Trin", [], HALF_DOWN, 1.0 / 3.0),
    ("CumulativeVolumeIndex", [], one([1.0, -1.0], volume=0.0), 0.0),
    ("HighLowIndex", [1], NH3_NL1, 75.0),
    ("NewHighsNewLows", [], NH3_NL1, 2.0),
    ("PercentAboveMa", [], MIXED, 0.0),
    ("BullishPercentIndex", [], MIXED, 0.0),
    ("McClellanOscillator", [], MIXED, 0.0),
    ("McClellanSummationIndex", [], MIXED, 0.0),
    ("AdvanceDecline", [], MIXED, 1.0),
    ("AdVolumeLine", [], HALF_DOWN, 2.5),
]


@pytest.mark.parametrize("name,params,section,expected", CASES, ids=lambda x: str(x)[:20])
def test_worked_cases(name, params, section, expected):
    assert run(name, params, [section]) == [expected]


def test_mcclellan_second_section():
    # r = 500 then -1000: fast = 350, slow = 425, oscillator -75
    got = run("McClellanOscillator", [], [one([1.0, 1.0, 1.0, -1.0]), one([-1.0])])
    assert got == [0.0, ((-1000.0 - 500.0) * 0.1 + 500.0) - ((-1000.0 - 500.0) * 0.05 + 500.0)]
    total = run("McClellanSummationIndex", [], [one([1.0, 1.0, 1.0, -1.0]), one([-1.0]), None])
    assert total == [0.0, got[1], None]


def test_streaming_object_takes_a_section():
    s = ind.Indicator("AdvanceDecline", [])
    assert s.update(1.0) is None
    assert s.update(1.0, section=MIXED) == 1.0
    assert s.update(1.0) is None
    assert s.update(1.0, section={"members": [[-1.0, 1.0]] * 3}) == -2.0


def test_invalid_sections_are_refused():
    with pytest.raises(ValueError) as err:
        ind.compute("TickIndex", [], sections=[{"members": []}])
    assert str(err.value).endswith("invalid cross-section: cross-section must contain at least "
                                   "one member")


TOO_LONG = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"


@pytest.mark.parametrize("name,params,message", [
    ("BreadthThrust", [ind.MAX_PERIOD + 1], TOO_LONG),
    ("HighLowIndex", [ind.MAX_PERIOD + 1], TOO_LONG),
    ("HighLowIndex", [0], "parameter #0 must be a positive integer, got 0"),
])
def test_construction_messages(name, params, message):
    with pytest.raises(ValueError) as err:
        ind.Indicator(name, params)
    assert str(err.value) == f"invalid parameters for indicator {name}: {message}"


@pytest.mark.parametrize("name,params,warmup", [(r[0], r[1], 1) for r in EXACT] + [
    ("BreadthThrust", [10], 10), ("HighLowIndex", [7], 7)])
def test_warmups(name, params, warmup):
    assert ind.Indicator(name, params).warmup == warmup

"""Hostile input: memory that follows the data held, flat memory over many commands, the seed
corpora of the fuzz targets, and the cheap limits (deep nesting, long texts). The heavy limits
run from tools/limits.py."""

import ctypes
import json
import os
import subprocess
import sys
import textwrap

import pytest

from quorva_screener import Screener, indicators

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PKG = os.path.dirname(os.path.dirname(os.path.abspath(__import__("quorva_screener").__file__)))
sys.path.insert(0, os.path.join(HERE, "fuzz"))

import seeds  # noqa: E402
import shapes  # noqa: E402


# Under a sanitizer runtime the address space is reserved up front and freed memory is held in
# quarantine: the memory measurements below only mean something in a plain build.
SANITIZED = "san" in os.environ.get("LD_PRELOAD", "")
plain_build_only = pytest.mark.skipif(SANITIZED, reason="memory figures need a plain build")


def run_python(code, limit_mb):
    """Runs `code` in a child interpreter whose address space is capped at `limit_mb`, so a
    regression ends in a MemoryError there instead of exhausting this machine."""
    prelude = textwrap.dedent(f"""
        import resource, sys
        if not {SANITIZED}:
            resource.setrlimit(resource.RLIMIT_AS, ({limit_mb} << 20, {limit_mb} << 20))
        sys.path[:0] = [{PKG!r}, {os.path.join(HERE, 'fuzz')!r}]
        def rss_kb():
            for line in open("/proc/self/status"):
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    """)
    out = subprocess.run([sys.executable, "-c", prelude + textwrap.dedent(code)],
                         capture_output=True, text=True, timeout=600)
    assert out.returncode == 0, out.stderr[-3000:]
    return out.stdout


# ---- memory follows the data held ----

# Bin counts are a profile's declared resolution, held from construction.
BIN_PARAMS = {("CompositeProfile", 1), ("HighLowVolumeNodes", 1), ("NakedPoc", 1),
              ("ProfileShape", 1), ("ShannonEntropy", 1), ("SinglePrints", 1), ("ValueArea", 1)}


def _contract_rows():
    import contract_params
    rows = {}
    for name, value in vars(contract_params).items():
        if name.isupper() and isinstance(value, dict):
            rows.update(value)
    return rows


@plain_build_only
def test_largest_window_costs_only_what_it_holds():
    """Every count parameter set to MAX_PERIOD in turn: building the evaluator and feeding it a
    few bars allocates no more than a few MiB (a buffer sized by the declared window would take
    128 MiB or more)."""
    try:
        mallinfo2 = ctypes.CDLL("libc.so.6").mallinfo2
    except (OSError, AttributeError):
        pytest.skip("needs glibc's mallinfo2")

    class MallInfo(ctypes.Structure):
        _fields_ = [(n, ctypes.c_size_t) for n in
                    "arena ordblks smblks hblks hblkhd usmblks fsmblks uordblks fordblks keepcost"
                    .split()]
    mallinfo2.restype = MallInfo

    def allocated():
        m = mallinfo2()
        return m.hblkhd + m.uordblks

    rows = _contract_rows()
    heavy = []
    tried = 0
    for e in indicators.catalogue():
        if e.alias_of or e.name not in rows:
            continue
        for i, kind in enumerate(e.params):
            if kind != "count" or (e.name, i) in BIN_PARAMS or i >= len(rows[e.name]):
                continue
            params = list(rows[e.name])
            params[i] = indicators.MAX_PERIOD
            before = allocated()
            try:
                ind = indicators.Indicator(e.name, params)
            except ValueError:
                continue  # a rule between parameters refuses it
            tried += 1
            if e.kind in ("close series", "bar", "reference pair"):
                for k in range(5):
                    ind.update(10.0 + k, open=10.0, high=12.0 + k, low=9.0, volume=100.0,
                               time=60 * k, reference=5.0 + k)
            grown = allocated() - before
            del ind
            if grown > 4 << 20:
                heavy.append((e.name, i, grown >> 20))
    assert tried > 300
    assert heavy == []


def test_spec_with_largest_windows_over_many_symbols_is_served():
    """1,000 symbols each holding evaluators of window MAX_PERIOD, fed and scanned, inside a 2 GiB
    address space (declared windows would need more than 600 GiB)."""
    out = run_python(f"""
        import json
        from quorva_screener import Screener
        M = {indicators.MAX_PERIOD}
        ind = lambda name, *p: {{"kind": "indicator", "name": name, "params": list(p)}}
        universe = ["S%04d" % i for i in range(1000)]
        cond = {{"type": "all", "conditions": [
            {{"type": "cmp", "left": ind("Sma", M), "op": "gt", "right": ind("MedianMa", M)}},
            {{"type": "cmp", "left": ind("Stochastic", M, 3), "op": "gt", "right": ind("Alma", M, 0.85, 6)}},
            {{"type": "cmp", "left": ind("RollingQuantile", M, 0.5), "op": "gt", "right": ind("Wma", M)}}]}}
        s = Screener(json.dumps({{"universe": universe, "condition": cond}}))
        candles = [[t, 10, 11, 9, 10.5, 100] for t in range(1, 6)]
        for sym in universe:
            assert s.command(json.dumps({{"cmd": "feed_batch", "symbol": sym, "candles": candles}})) == '{{"ok":true}}'
        assert s.command('{{"cmd":"evaluate"}}') == '{{"matches":[],"scanned":1000}}'
        data = {{sym: candles for sym in universe}}
        assert s.command(json.dumps({{"cmd": "scan", "data": data}})) == '{{"matches":[],"scanned":1000}}'
        print(rss_kb())
    """, limit_mb=2048)
    assert SANITIZED or int(out) < 1024 * 1024


# ---- flat memory over many commands ----

FLAT_MARGIN_KB = 4096


@plain_build_only
def test_ten_thousand_commands_of_each_kind_leave_memory_flat():
    """After a warm-up of 1,000 rounds, 10,000 rounds of every command kind (feeds, batches, scans
    and evaluations that succeed and ones that fail at each stage) grow the resident set by less
    than FLAT_MARGIN_KB."""
    out = run_python(f"""
        import json, seeds
        from quorva_screener import Screener
        ind = lambda name, *p: {{"kind": "indicator", "name": name, "params": list(p)}}
        cond = {{"type": "any", "conditions": [
            {{"type": "cmp", "left": ind("Rsi", 5), "op": "gt", "right": ind("MedianMa", 8)}},
            {{"type": "cross_section", "expr": ind("Roc", 2), "metric": "rank", "op": "le", "value": 2}},
            {{"type": "cmp", "left": ind("Vpin", 0.5, 4), "op": "gt", "right": {{"kind": "const", "value": 0}}}}]}}
        spec = {{"universe": ["AAA", "BBB", "CCC"], "condition": cond, "rank": {{"by": ind("Sma", 3), "desc": True}}}}
        s = Screener(json.dumps(spec))
        feeds = {{"trades": seeds.TRADES, "orderbook": seeds.BOOK}}
        data = {{sym: {{"candles": seeds.bars(12), "trades": [seeds.TRADES] * 12}} for sym in spec["universe"]}}
        bad_data = dict(data, BBB={{"candles": seeds.bars(12), "trades": [seeds.TRADES] * 11}})
        cmds = [
            json.dumps({{"cmd": "feed", "symbol": "AAA", "candle": seeds.CANDLE, "feeds": feeds}}),
            json.dumps({{"cmd": "feed", "symbol": "BBB", "candle": seeds.CANDLE}}),  # missing trades
            json.dumps({{"cmd": "feed", "symbol": "ZZZ", "candle": seeds.CANDLE}}),
            json.dumps({{"cmd": "feed", "symbol": "AAA", "candle": [1, 10, 11, 9], "feeds": feeds}}),
            json.dumps({{"cmd": "feed_batch", "symbol": "CCC", "candles": seeds.bars(8), "feeds": feeds}}),
            json.dumps({{"cmd": "feed_batch", "symbol": "CCC", "candles": seeds.bars(3) + [[1, 2]], "feeds": feeds}}),
            json.dumps({{"cmd": "scan", "data": data}}),
            json.dumps({{"cmd": "scan", "data": bad_data}}),
            json.dumps({{"cmd": "scan", "data": {{"AAA": seeds.bars(12)}}}}),  # missing trades feed
            '{{"cmd":"evaluate"}}',
            '{{"cmd":"set_spec","spec":{{"universe":[]}}}}',
            '{{"cmd":"feed","symbol":"AAA","candle":{{"time":1,"open":1e999}}}}',
            '[' * 200,
        ]
        def rounds(n):
            for _ in range(n):
                for c in cmds:
                    s.command(c)
        rounds(1000)
        before = rss_kb()
        rounds(10000)
        print(before, rss_kb())
    """, limit_mb=2048)
    before, after = map(int, out.split())
    assert after - before < FLAT_MARGIN_KB, (before, after)


# ---- the fuzz targets' seeds, and cheap limits ----

def test_fuzz_seeds_keep_every_invariant():
    """Each target's seed corpus replayed through its checks (the same code the fuzzer runs)."""
    for target in ("spec", "command", "differential", "structured", "explain"):
        out = subprocess.run([sys.executable, os.path.join(HERE, "fuzz", f"fuzz_{target}.py"),
                              "--replay"], capture_output=True, text=True, timeout=600,
                             env=dict(os.environ, QUORVA_PKG=PKG))
        assert out.returncode == 0, (target, out.stderr[-3000:])


@pytest.fixture
def screener():
    return Screener(seeds.spec_texts()[0])


NESTING = [
    ("[" * 1_000_000, "parse: recursion limit exceeded at line 1 column 128"),
    ('{"a":' * 1_000_000, "parse: recursion limit exceeded at line 1 column 636"),
    ('{"cmd":"scan","data":' + "[" * 1_000_000, "parse: recursion limit exceeded at line 1 column 148"),
]


@pytest.mark.parametrize("text,error", NESTING, ids=["arrays", "objects", "inside-command"])
def test_a_million_brackets_are_a_parse_error(screener, text, error):
    assert json.loads(screener.command(text)) == {"error": error, "ok": False}
    shapes.check_usable(screener)
    with pytest.raises(ValueError, match="^parse: .* at line 1 column "):
        Screener(text)


def test_nesting_just_inside_the_limit_is_read(screener):
    deep = '{"cmd":"version","x":' + "[" * 126 + "]" * 126 + "}"
    assert screener.command(deep) == shapes.VERSION
    too_deep = '{"cmd":"version","x":' + "[" * 128 + "]" * 128 + "}"
    assert "recursion limit exceeded" in screener.command(too_deep)


def test_long_texts_are_answered(screener):
    """A 64 MiB string value, and 64 MiB of blanks after a command, are answered in turn."""
    big = '{"cmd":"version","pad":"' + "x" * (64 << 20) + '"}'
    assert screener.command(big) == shapes.VERSION
    assert screener.command('{"cmd":"reset"}' + " " * (64 << 20)) == '{"ok":true}'
    assert screener.command('{"cmd":"reset"}' + " " * (64 << 20) + "x") == (
        '{"error":"parse: trailing characters at line 1 column %d","ok":false}' % (16 + (64 << 20)))

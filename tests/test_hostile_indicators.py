"""Hostile Python input to the indicator module and the engine edges it reaches: callbacks that
change the containers being read, memory running out, the private _run entry's checks,
misaligned arrays, worker threads that cannot start, parameters that share a label, breadth
settings nobody reads, thread identity, and overflowing closes. Cases that used to kill the
interpreter run in a child process, so a regression fails one test instead of the session."""

import json
import os
import shutil
import subprocess
import sys
import textwrap
import threading

import numpy as np
import pytest

from engine_support import bars, cmp, ind, matched, spec
from quorva_screener import Screener, indicators
from quorva_screener import _indicators

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PKG = os.path.dirname(os.path.dirname(os.path.abspath(__import__("quorva_screener").__file__)))
SANITIZED = "san" in os.environ.get("LD_PRELOAD", "")


def child(code, env=None):
    """Runs `code` in a fresh interpreter with this package; returns the completed process.
    `cap(mb)` there limits the address space to `mb` MiB beyond what is mapped already."""
    prelude = textwrap.dedent(f"""
        import sys
        sys.path.insert(0, {PKG!r})
        def cap(mb):
            import resource
            for line in open("/proc/self/status"):
                if line.startswith("VmSize:"):
                    limit = (int(line.split()[1]) << 10) + (mb << 20)
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    """)
    return subprocess.run([sys.executable, "-c", prelude + textwrap.dedent(code)],
                          capture_output=True, text=True, timeout=300,
                          env={**os.environ, "OPENBLAS_NUM_THREADS": "1", **(env or {})})


# ---- callbacks that empty the containers being read ----

# `Evil(v, clear)` converts to v, but first empties the container `clear` returns. Each case
# builds its input through `make(evil)`, where `evil(v)` makes such a value bound to the
# container under attack; the result must be what the same input of plain numbers gives.
MUTATION_PRELUDE = """
import math
import numpy as np
from quorva_screener import indicators
from quorva_screener.indicators import Indicator, compute

class Evil:
    def __init__(self, v, target):
        self.v, self.target = v, target
    def __float__(self):
        t = self.target()
        t.clear()
        return float(self.v)
    __index__ = lambda self: int(self.__float__())
    __bool__ = lambda self: bool(self.__float__())

def same(a, b):
    if isinstance(a, str):
        return a == b
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    a, b = np.asarray(a, dtype=float), np.asarray(b, dtype=float)
    return a.shape == b.shape and bool(np.all((a == b) | (np.isnan(a) & np.isnan(b))))
"""

BOOK = "{'bids': [[99.0, P(2.0)], [98.0, 1.0]], 'asks': [[101.0, 1.0], [102.0, 3.0]]}"
MUTATIONS = {
    # A parameter list emptied by its first parameter.
    "params": ("box = [P(20), 2.0]; run = lambda: repr(Indicator('BollingerBands', box))",
               "box"),
    # The per-step trades list cleared by a price (compute), and one step's trades (update).
    "compute trades": (
        "box = [[{'price': P(1.0), 'size': 1.0, 'side': 'buy'}, [2.0, 1.0, 'sell']], "
        "[[1.5, 2.0, 'buy']]]\n"
        "run = lambda: compute('TradeImbalance', [2], close=[1.0, 2.0], trades=box)", "box"),
    "update trades": (
        "box = [{'price': P(1.0), 'size': 1.0, 'side': 'buy'}, [2.0, 3.0, 'sell']]\n"
        "run = lambda: Indicator('TradeImbalance', [1]).update(1.0, trades=box)", "box"),
    # A book dict cleared while its bids convert: its asks list must stay readable.
    "book dict": ("rec = " + BOOK + "; box = rec\n"
                  "run = lambda: compute('Microprice', [], books=[rec])",
                  "box"),
    # One side of a book emptied by one of its levels.
    "book side": ("rec = " + BOOK + "; box = rec['bids']\n"
                  "run = lambda: compute('Microprice', [], books=[rec])", "box"),
    # A level record (a list) emptied by its own price.
    "level": ("lv = [P(99.0), 2.0]; box = lv\n"
              "run = lambda: compute('Microprice', [], "
              "books=[{'bids': [lv], 'asks': [[101.0, 1.0]]}])",
              "box"),
    # Cross-section members emptied by a change, and a member record by its flag.
    "section members": (
        "box = [[P(1.0), 10.0], [-1.0, 5.0], [0.5, 1.0]]\n"
        "run = lambda: compute('AdvanceDecline', [], sections=[{'members': box}])", "box"),
    "member flags": (
        "m = {'change': 1.0, 'volume': 2.0, 'new_high': P(1), 'new_low': True}; box = m\n"
        "run = lambda: compute('NewHighsNewLows', [], sections=[{'members': [m, [-1.0, 1.0]]}])",
        "box"),
    # A derivatives tick emptied by its funding rate; the per-step list by a tick.
    "deriv record": (
        "box = {'funding_rate': P(0.01), 'mark_price': 100.0, 'index_price': 100.0, "
        "'futures_price': 100.0, 'open_interest': 1.0, 'long_size': 1.0, 'short_size': 1.0, "
        "'taker_buy_volume': 1.0, 'taker_sell_volume': 1.0, 'long_liquidation': 1.0, "
        "'short_liquidation': 1.0}\n"
        "run = lambda: compute('FundingRate', [], derivs=[box])", "box"),
    "deriv steps": (
        "box = [[P(0.01), 100, 100, 100, 1, 1, 1, 1, 1, 1, 1], "
        "[0.02, 100, 100, 100, 1, 1, 1, 1, 1, 1, 1]]\n"
        "run = lambda: compute('FundingRate', [], close=[1.0, 2.0], derivs=box)", "box"),
}


@pytest.mark.parametrize("case", sorted(MUTATIONS))
def test_containers_changed_by_conversion_callbacks(case):
    setup, target = MUTATIONS[case]
    code = MUTATION_PRELUDE + textwrap.dedent(f"""
        P = float
        exec({setup!r})
        clean = run()
        holder = {{}}
        P = lambda v: Evil(v, lambda: holder["t"])
        exec({setup!r})
        holder["t"] = {target}
        hostile = run()
        print("same" if same(clean, hostile) else f"differ: {{clean!r}} {{hostile!r}}")
    """)
    out = child(code)
    assert out.returncode == 0, out.stderr[-2000:]
    assert out.stdout.strip() == "same"


# ---- memory running out ----

@pytest.mark.skipif(SANITIZED, reason="the sanitizer runtime reserves the address space")
@pytest.mark.parametrize("call", [
    "indicators.compute('Sma', [8_000_000], close=close)",
    "indicators.Indicator('CompositeProfile', [30, 16_777_216, 0.7])",  # 128 MiB of bins
])
def test_memory_exhaustion_raises_memory_error_and_stays_usable(call):
    out = child(f"""
        import numpy as np
        from quorva_screener import indicators
        close = np.ones(8_000_000)  # the inputs fit; the evaluator's window does not
        cap(100)
        try:
            {call}
        except MemoryError:
            print("MemoryError")
        print(indicators.compute('Sma', [2], close=[1.0, 2.0, 4.0])['value'][1:].tolist())
    """)
    assert out.returncode == 0, out.stderr[-2000:]
    assert out.stdout.split("\n")[:2] == ["MemoryError", "[1.5, 3.0]"]


# ---- the private column entry checks its arguments ----

def _run_args(n=3, out=None, close=None):
    close = np.array([1.0, 2.0, 3.0]) if close is None else close
    out = np.full((1, 3), 7.0) if out is None else out
    return ["Sma", [2], n, None, None, None, None, close, None, None, out]


@pytest.mark.parametrize("change, error, message", [
    ({"n": -1}, ValueError, "n must be non-negative, got -1"),
    ({"n": 2**62}, ValueError, "output block too small"),
    ({"n": 4}, ValueError, "output block too small"),
    ({"out": np.full((1, 3), 7, dtype=np.int64)}, TypeError, "out must be a float64 array"),
    ({"out": np.full((1, 3), 7, dtype=np.float32)}, TypeError, "out must be a float64 array"),
    ({"out": np.full((3, 2), 7.0)[:, 0]}, ValueError, "ndarray is not C-contiguous"),
    ({"close": np.array([1, 2, 3])}, TypeError,
     "column close must be a one-dimensional float64 array"),
])
def test_run_refuses_bad_arguments_and_leaves_out_alone(change, error, message):
    args = _run_args(**change)
    out = args[10]
    before = out.copy()
    with pytest.raises(error) as err:
        _indicators._run(*args)
    if message is not None:
        assert str(err.value) == message
    assert np.array_equal(out, before)


def test_run_refuses_read_only_and_misaligned_out():
    ro = np.full((1, 3), 7.0)
    ro.flags.writeable = False
    with pytest.raises(ValueError, match="^buffer source array is read-only$"):
        _indicators._run(*_run_args(out=ro))
    raw = bytearray(8 * 3 + 1)
    skewed = np.frombuffer(raw, dtype=np.float64, offset=1, count=3).reshape(1, 3)
    with pytest.raises(ValueError, match="^out must be aligned for float64$"):
        _indicators._run(*_run_args(out=skewed))
    assert raw == bytearray(8 * 3 + 1)


def _misaligned(values, dtype=np.float64):
    raw = bytearray(8 * len(values) + 1)
    arr = np.frombuffer(raw, dtype=dtype, offset=1, count=len(values))
    arr[:] = values
    assert arr.ctypes.data % 8 == 1
    return arr


def test_misaligned_columns_give_the_aligned_result():
    rng = np.random.default_rng(3)
    close = 100 + np.cumsum(rng.normal(size=50))
    high, low = close + 1, close - 1
    times = np.arange(50, dtype=np.int64) * 60_000
    for name, params, cols in [
        ("Sma", [5], dict(close=close)),
        ("Atr", [5], dict(open=close, high=high, low=low, close=close)),
        ("Vwap", [], dict(open=close, high=high, low=low, close=close, volume=np.full(50, 2.0),
                          time=times)),
    ]:
        expected = indicators.compute(name, params, **cols)
        skewed = {k: _misaligned(v, v.dtype) for k, v in cols.items()}
        got = indicators.compute(name, params, **skewed)
        assert all(np.array_equal(expected[k], got[k], equal_nan=True) for k in expected), name


# ---- a worker thread that cannot start ----

@pytest.fixture(scope="module")
def thread_shim(tmp_path_factory):
    """The preload of tools/fail_thread_start.c: four processors, and the n-th thread start
    after shim_arm(n) fails. Built here unless QUORVA_THREAD_SHIM names a built one."""
    if os.environ.get("QUORVA_THREAD_SHIM"):
        return os.environ["QUORVA_THREAD_SHIM"]
    cc = shutil.which("cc") or shutil.which("gcc")
    if cc is None:
        pytest.skip("needs a C compiler for the preload")
    so = tmp_path_factory.mktemp("shim") / "fail_thread_start.so"
    subprocess.run([cc, "-shared", "-fPIC", "-O1", "-o", str(so),
                    os.path.join(ROOT, "tools", "fail_thread_start.c"), "-ldl"], check=True)
    return str(so)


# 8 symbols: only the check's workers start; 80 (about 80 KB of data): the data is read on
# four threads first, so an early failure hits the reader's workers.
@pytest.mark.parametrize("symbols", [8, 80])
@pytest.mark.parametrize("fail_at", [0, 1, 2, 3])
def test_scan_survives_a_worker_that_cannot_start(thread_shim, fail_at, symbols):
    data = {f"S{i:02}": bars([10 + i + k for k in range(40)]) for i in range(symbols)}
    s = spec(cmp(ind("Sma", 5), "gt", {"kind": "const", "value": 0}), universe=sorted(data))
    code = f"""
        import ctypes, json
        from quorva_screener import Screener
        ctypes.CDLL({thread_shim!r}).shim_arm({fail_at})
        print(Screener({json.dumps(s)!r}).command(json.dumps({{"cmd": "scan", "data": {data!r}}})))
    """
    preload = " ".join(p for p in [os.environ.get("LD_PRELOAD", ""), thread_shim] if p)
    out = child(code, env={"LD_PRELOAD": preload})
    assert out.returncode == 0, out.stderr[-2000:]
    expected = Screener(json.dumps(s)).command(json.dumps({"cmd": "scan", "data": data}))
    assert out.stdout.strip() == expected
    assert json.loads(expected)["scanned"] == symbols


# ---- engine edges ----

def test_parameters_sharing_a_label_keep_their_own_evaluators():
    lower = lambda k: ind("BollingerBands", 5, k, field="lower")
    closes = [10, 12, 9, 14, 11, 13, 8]
    # Both labels read BollingerBands(5,9223372036854775807).lower; the bands lie 8e19 sd apart.
    assert matched(spec(cmp(lower(1e19), "ne", lower(1e20)), universe=["AAA"]),
                   {"AAA": bars(closes)}) == ["AAA"]
    assert matched(spec(cmp(lower(1e19), "gt", lower(1e20)), universe=["AAA"]),
                   {"AAA": bars(closes)}) == ["AAA"]
    # Equal values written differently still share one evaluator.
    assert matched(spec(cmp(lower(2), "eq", lower(2.0)), universe=["AAA"]),
                   {"AAA": bars(closes)}) == ["AAA"]


def test_screener_refuses_a_thread_that_reuses_its_creators_id(monkeypatch):
    monkeypatch.setattr(sys, "unraisablehook", lambda u: None)  # dropped off its thread below
    made = {}

    def create():
        made["ident"] = threading.get_ident()
        made["screener"] = Screener(json.dumps(spec(cmp(ind("Sma", 2), "gt", ind("Sma", 3)))))

    t = threading.Thread(target=create)
    t.start()
    t.join()
    outcomes = []

    def use():
        if threading.get_ident() != made["ident"]:
            return
        try:
            made["screener"].command('{"cmd":"version"}')
            outcomes.append("accepted")
        except RuntimeError as e:
            outcomes.append(f"{type(e).__name__}: {e}")

    for _ in range(50):
        t = threading.Thread(target=use)
        t.start()
        t.join()
        if outcomes:
            break
    if not outcomes:
        pytest.skip("no thread reused the creator's id here")
    assert outcomes == [
        "InternalError: _quorva_screener::PyScreener is unsendable, but sent to another thread"]
    del made["screener"]


def test_overflowing_closes_keep_a_defined_look_back():
    # Deviations overflow, so the gains and losses do too: no finite value exists, and none is
    # made up from an out-of-range look-back.
    out = indicators.compute("DynamicMomentumIndex", [14], close=[1e308, -1e308] * 20)["value"]
    assert np.isnan(out).all()
    calm = indicators.compute("DynamicMomentumIndex", [14], close=[1.0, 2.0] * 20)["value"]
    assert calm[-1] == 50.0

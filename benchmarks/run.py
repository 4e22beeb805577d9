"""Side-by-side benchmarks against the peers, measured in one run on this machine.

    python -m benchmarks [--quick] [--only core,stream,...]

Needs the optional `bench` extra (ta-lib, talipp, pandas, matplotlib); installs nothing itself.
Each comparison warms up, repeats, and reports medians and ratios (ours / peer: below 1 means we
are faster). Writes benchmarks/results.md and benchmarks/results.png and prints the table.
"""

from __future__ import annotations

import argparse
import os
import statistics
import sys
import time
from dataclasses import dataclass, field
from typing import Callable, Dict, List, Optional

# NumPy's BLAS worker threads spin between calls and would take a core from the code being timed.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
os.environ.setdefault("OMP_NUM_THREADS", "1")

import numpy as np  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


@dataclass
class Row:
    section: str
    name: str
    ours: float  # seconds (median)
    peer: Optional[float]  # seconds (median)
    peer_name: str
    unit: str = "s"
    note: str = ""
    paired_ratio: Optional[float] = None  # median of the ratios of interleaved pairs

    @property
    def ratio(self) -> Optional[float]:
        if self.paired_ratio is not None:
            return self.paired_ratio
        return None if not self.peer else self.ours / self.peer


@dataclass
class Report:
    rows: List[Row] = field(default_factory=list)
    notes: List[str] = field(default_factory=list)
    texts: Dict[str, str] = field(default_factory=dict)

    def add(self, row: Row) -> None:
        self.rows.append(row)
        ratio = "n/a" if row.ratio is None else f"{row.ratio:.2f}"
        peer = "-" if row.peer is None else _fmt(row.peer)
        print(f"  {row.section:<10} {row.name:<22} ours {_fmt(row.ours, row.unit):>10}  "
              f"{row.peer_name} {peer:>10}  ratio {ratio}  {row.note}", flush=True)


def _fmt(seconds: float, unit: str = "s") -> str:
    if unit == "B":
        return f"{seconds / 1024:.1f} KiB"
    if seconds >= 1:
        return f"{seconds:.2f} s"
    if seconds >= 1e-3:
        return f"{seconds * 1e3:.2f} ms"
    if seconds >= 1e-6:
        return f"{seconds * 1e6:.2f} us"
    return f"{seconds * 1e9:.1f} ns"


def median_time(fn: Callable[[], object], repeats: int, warmup: int = 1,
                clock: Callable[[], float] = time.perf_counter) -> float:
    for _ in range(warmup):
        fn()
    samples = []
    for _ in range(repeats):
        t0 = clock()
        fn()
        samples.append(clock() - t0)
    return statistics.median(samples)


def paired(ours: Callable[[], object], peer: Callable[[], object], repeats: int,
           warmup: int = 1, clock: Callable[[], float] = time.perf_counter):
    """Times both sides alternately (ours, peer, ours, peer, ...) so that a change of load on the
    machine hits both alike. Returns (median ours, median peer, median of the per-pair ratios).
    Single-threaded rows pass `time.process_time`: processor time does not count the time the
    process waits for a core on a loaded machine."""
    for _ in range(warmup):
        ours()
        peer()
    a, b = [], []
    for _ in range(repeats):
        t0 = clock()
        ours()
        t1 = clock()
        peer()
        t2 = clock()
        a.append(t1 - t0)
        b.append(t2 - t1)
    return (statistics.median(a), statistics.median(b),
            statistics.median(x / y for x, y in zip(a, b)))


def random_bars(n: int, seed: int = 1) -> Dict[str, np.ndarray]:
    rng = np.random.default_rng(seed)
    close = 100.0 * np.exp(np.cumsum(rng.normal(0.0, 0.01, n)))
    open_ = np.concatenate(([100.0], close[:-1]))
    high = np.maximum(open_, close) * (1.0 + rng.uniform(0.0, 0.01, n))
    low = np.minimum(open_, close) * (1.0 - rng.uniform(0.0, 0.01, n))
    volume = rng.uniform(1e3, 5e3, n).round()
    return {"open": open_, "high": high, "low": low, "close": close, "volume": volume}


def _builds(name: str, params) -> bool:
    from quorva_screener import indicators as ind

    try:
        ind.Indicator(name, params)
        return True
    except ValueError:
        return False


# (our name, params, our output key, TA-Lib function, TA-Lib arguments, TA-Lib output index)
# Only members whose definitions coincide with TA-Lib's are listed. Cmo is not: TA-Lib's CMO is
# 2 x RSI - 100 on Wilder-smoothed gains and losses, ours sums them over the window.
def _talib_cases():
    import talib

    c = lambda d: (d["close"],)  # noqa: E731
    hlc = lambda d: (d["high"], d["low"], d["close"])  # noqa: E731
    return [
        ("Sma", [30], "value", talib.SMA, c, {"timeperiod": 30}, None),
        ("Ema", [30], "value", talib.EMA, c, {"timeperiod": 30}, None),
        ("Wma", [30], "value", talib.WMA, c, {"timeperiod": 30}, None),
        ("Dema", [30], "value", talib.DEMA, c, {"timeperiod": 30}, None),
        ("Tema", [30], "value", talib.TEMA, c, {"timeperiod": 30}, None),
        ("Trima", [30], "value", talib.TRIMA, c, {"timeperiod": 30}, None),
        ("Kama", [10, 2, 30], "value", talib.KAMA, c, {"timeperiod": 10}, None),
        ("Rsi", [14], "value", talib.RSI, c, {"timeperiod": 14}, None),
        ("Mom", [10], "value", talib.MOM, c, {"timeperiod": 10}, None),
        ("Roc", [10], "value", talib.ROC, c, {"timeperiod": 10}, None),
        ("Apo", [12, 26], "value", talib.APO, c, {"fastperiod": 12, "slowperiod": 26, "matype": 1}, None),
        ("Ppo", [12, 26], "value", talib.PPO, c, {"fastperiod": 12, "slowperiod": 26, "matype": 1}, None),
        ("MacdHistogram", [12, 26, 9], "value", talib.MACD, c,
         {"fastperiod": 12, "slowperiod": 26, "signalperiod": 9}, 2),
        ("Trix", [15], "value", talib.TRIX, c, {"timeperiod": 15}, None),
        ("StdDev", [20], "value", talib.STDDEV, c, {"timeperiod": 20}, None),
        ("Variance", [20], "value", talib.VAR, c, {"timeperiod": 20}, None),
        ("LinearRegression", [14], "value", talib.LINEARREG, c, {"timeperiod": 14}, None),
        ("LinRegSlope", [14], "value", talib.LINEARREG_SLOPE, c, {"timeperiod": 14}, None),
        ("Tsf", [14], "value", talib.TSF, c, {"timeperiod": 14}, None),
        ("Atr", [14], "value", talib.ATR, hlc, {"timeperiod": 14}, None),
        ("Natr", [14], "value", talib.NATR, hlc, {"timeperiod": 14}, None),
        ("MidPoint", [14], "value", talib.MIDPOINT, c, {"timeperiod": 14}, None),
        ("WilliamsR", [14], "value", talib.WILLR, hlc, {"timeperiod": 14}, None),
        ("Cci", [14], "value", talib.CCI, hlc, {"timeperiod": 14}, None),
        ("BollingerBands", [20, 2], "value", talib.BBANDS, c,
         {"timeperiod": 20, "nbdevup": 2, "nbdevdn": 2}, 0),
        ("Stochastic", [14, 3], "value", talib.STOCHF, hlc,
         {"fastk_period": 14, "fastd_period": 3}, 0),
    ]


def bench_core(report: Report, n: int, repeats: int) -> None:
    """Our array API against TA-Lib's functions over the same random bars."""
    try:
        import talib  # noqa: F401
    except ImportError:
        report.notes.append("core: TA-Lib is not installed (pip install '.[bench]'); skipped.")
        return
    from quorva_screener import indicators as ind

    bars = random_bars(n)
    print(f"core: our array API vs TA-Lib over {n:,} bars", flush=True)
    for name, params, key, fn, args, kwargs, index in _talib_cases():
        if not _builds(name, params):
            continue
        columns = {k: bars[k] for k in ("open", "high", "low", "close", "volume")}
        ours, peer, ratio = paired(lambda: ind.compute(name, params, **columns),
                                   lambda: fn(*args(bars), **kwargs), repeats,
                                   clock=time.process_time)
        mine = ind.compute(name, params, **columns)[key]
        theirs = fn(*args(bars), **kwargs)
        if index is not None:
            theirs = theirs[index]
        both = ~np.isnan(mine) & ~np.isnan(theirs)
        tail = both.copy()
        tail[: min(n, 1000)] = False  # recursive members converge after their start-up
        diff = float(np.max(np.abs(mine[tail] - theirs[tail]) / np.maximum(np.abs(theirs[tail]), 1e-12))) \
            if tail.any() else float("nan")
        report.add(Row("core", name, ours, peer, "TA-Lib", note=f"max rel diff {diff:.1e}",
                       paired_ratio=ratio))
    bench_takt(report, n, repeats, bars)


class _TaktPeer:
    """ta-lib-takt in its own interpreter (see benchmarks/takt_peer.py)."""

    def __init__(self, python: str, n: int) -> None:
        import subprocess

        self.proc = subprocess.Popen([python, os.path.join(HERE, "takt_peer.py"), str(n)],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if self.proc.stdout.readline().strip() != "ready":
            raise RuntimeError("ta-lib-takt peer did not start")

    def time(self, name: str, repeats: int) -> float:
        self.proc.stdin.write(f"{name} {repeats}\n")
        self.proc.stdin.flush()
        return float(self.proc.stdout.readline())

    def close(self) -> None:
        self.proc.stdin.close()
        self.proc.wait()


def bench_takt(report: Report, n: int, repeats: int, bars) -> None:
    """Our array API against ta-lib-takt (TA-Lib's output bit for bit, faster), which runs in its
    own process: rounds alternate between a median of 3 calls here and 3 calls there, processor
    time on both sides."""
    from quorva_screener import indicators as ind

    python = os.environ.get("QUORVA_TAKT_PYTHON")
    if not python or not os.path.exists(python):
        report.notes.append("core-takt: set QUORVA_TAKT_PYTHON to an interpreter with ta-lib-takt "
                            "installed (.ci/bench makes one); skipped.")
        return
    peer = _TaktPeer(python, n)
    print(f"core-takt: our array API vs ta-lib-takt over {n:,} bars", flush=True)
    columns = {k: bars[k] for k in ("open", "high", "low", "close", "volume")}
    try:
        for name, params, *_ in _talib_cases():
            if not _builds(name, params):
                continue
            ind.compute(name, params, **columns)
            ours, theirs = [], []
            for _ in range(repeats):
                ours.append(median_time(lambda: ind.compute(name, params, **columns), 3, 0,
                                        clock=time.process_time))
                theirs.append(peer.time(name, 3))
            ratio = statistics.median(a / b for a, b in zip(ours, theirs))
            report.add(Row("core-takt", name, statistics.median(ours), statistics.median(theirs),
                           "ta-lib-takt", paired_ratio=ratio))
    finally:
        peer.close()


def bench_stream(report: Report, n: int, repeats: int) -> None:
    """Cost of one update: our streaming Indicator against talipp's incremental add."""
    try:
        import talipp.indicators as tp
        from talipp.ohlcv import OHLCV
    except ImportError:
        report.notes.append("stream: talipp is not installed; skipped.")
        return
    from quorva_screener import indicators as ind

    bars = random_bars(n)
    closes = bars["close"].tolist()
    # Each side gets the bars in its own input form, built before timing: talipp its OHLCV
    # objects, ours plain floats.
    rows = list(zip(*(bars[k].tolist() for k in ("open", "high", "low", "close", "volume"))))
    ohlcv = [OHLCV(o, h, l, c, v) for o, h, l, c, v in rows]
    cases = [
        ("Sma", [20], lambda: tp.SMA(20), False),
        ("Ema", [20], lambda: tp.EMA(20), False),
        ("Rsi", [14], lambda: tp.RSI(14), False),
        ("Atr", [14], lambda: tp.ATR(14), True),
        ("MacdIndicator", [12, 26, 9], lambda: tp.MACD(12, 26, 9), False),
    ]
    print(f"stream: one update, ours vs talipp, over {n:,} bars", flush=True)
    for name, params, make_peer, bar in cases:
        if not _builds(name, params):
            continue

        def ours():
            s = ind.Indicator(name, params)
            if bar:
                for o, h, l, c, v in rows:
                    s.update(c, open=o, high=h, low=l, volume=v)
            else:
                for x in closes:
                    s.update(x)

        def peer():
            p = make_peer()
            for x in (ohlcv if bar else closes):
                p.add(x)

        mine, theirs, ratio = paired(ours, peer, repeats)
        report.add(Row("stream", name, mine / n, theirs / n, "talipp",
                       note=f"per update, {1 / ratio:.0f}x faster", paired_ratio=ratio))


# ---- Screening from the same JSON text ---------------------------------------------------------

def _screen_spec(universe):
    from benchmarks.scan import CLOSE, ind as node

    return {
        "universe": universe,
        "condition": {"type": "all", "conditions": [
            {"type": "cmp", "left": CLOSE, "op": "gt", "right": node("Sma", 200)},
            {"type": "cmp", "left": node("Ema", 20), "op": "gt", "right": node("Sma", 50)},
            {"type": "cmp", "left": node("Rsi", 14), "op": "gt", "right": {"kind": "const", "value": 50}},
            {"type": "rising", "expr": node("Ema", 50), "bars": 5},
        ]},
        "rank": {"by": {"kind": "div", "left": CLOSE, "right": node("Sma", 200)}, "desc": True},
        "limit": 20,
    }


def _pandas_screen(text: str, limit: int = 20):
    """What a user writes today: json.loads, one DataFrame per symbol, TA-Lib, the last bar."""
    import json

    import pandas as pd
    import talib

    data = json.loads(text)["data"]
    scores = []
    for symbol, candles in data.items():
        df = pd.DataFrame(candles, columns=["time", "open", "high", "low", "close", "volume"])
        close = df["close"].to_numpy(dtype=float)
        df["sma200"] = talib.SMA(close, 200)
        df["sma50"] = talib.SMA(close, 50)
        df["ema20"] = talib.EMA(close, 20)
        df["ema50"] = talib.EMA(close, 50)
        df["rsi14"] = talib.RSI(close, 14)
        last = df.iloc[-1]
        if (last["close"] > last["sma200"] and last["ema20"] > last["sma50"] and last["rsi14"] > 50
                and df["ema50"].iloc[-1] > df["ema50"].iloc[-6]):
            scores.append((symbol, last["close"] / last["sma200"]))
    scores.sort(key=lambda kv: (-kv[1], kv[0]))
    return [s for s, _ in scores[:limit]]


def bench_screen(report: Report, symbols: int, bars: int, repeats: int) -> None:
    """One "scan" command against json.loads + pandas + TA-Lib over the same JSON text."""
    try:
        import pandas  # noqa: F401
        import talib  # noqa: F401
    except ImportError:
        report.notes.append("screen: pandas or TA-Lib is not installed; skipped.")
        return
    import json

    from benchmarks.scan import market
    from quorva_screener import Screener

    data = market(symbols, bars)
    text = json.dumps({"cmd": "scan", "data": data}, separators=(",", ":"))
    del data
    screener = Screener(json.dumps(_screen_spec(sorted(json.loads(text)["data"]))))
    print(f"screen: {symbols} symbols x {bars:,} bars from {len(text) / 1e6:.1f} MB of JSON", flush=True)
    ours_out = json.loads(screener.command(text))
    mine = [m["symbol"] for m in ours_out["matches"]]
    theirs = _pandas_screen(text)
    same = "same matches" if mine == theirs else f"MATCHES DIFFER: {mine} vs {theirs}"
    t_ours, t_peer, ratio = paired(lambda: screener.command(text), lambda: _pandas_screen(text),
                                   repeats)
    report.add(Row("screen", f"scan {symbols}x{bars:,}", t_ours, t_peer, "pandas+TA-Lib",
                   note=f"{len(mine)} ranked matches, {same}; {1 / ratio:.1f}x faster",
                   paired_ratio=ratio))
    report.texts["scan"] = text


# ---- The JSON reader against simdjson ----------------------------------------------------------

def _simdjson_tool(folder: str) -> Optional[str]:
    import shutil
    import subprocess

    cxx = shutil.which("g++") or shutil.which("c++")
    if cxx is None or not os.path.exists("/usr/include/simdjson.h"):
        return None
    exe = os.path.join(folder, "simdjson_parse")
    r = subprocess.run([cxx, "-O3", "-std=c++17", os.path.join(HERE, "simdjson_parse.cpp"),
                        "-o", exe, "-lsimdjson"], capture_output=True, text=True)
    return exe if r.returncode == 0 else None


def bench_json(report: Report, symbols: int, bars: int, repeats: int) -> None:
    """Our reader (a "version" command carrying the payload under an ignored key: the whole text
    is read into a document, nothing is converted) against simdjson's DOM parser, in MB/s: through
    pysimdjson in this process where it is installed (processor time), else through Debian's
    libsimdjson in a helper program (wall time)."""
    import json
    import subprocess
    import tempfile

    from quorva_screener import Screener

    text = report.texts.get("scan")
    if text is None:
        from benchmarks.scan import market

        text = json.dumps({"cmd": "scan", "data": market(symbols, bars)}, separators=(",", ":"))
    try:
        import simdjson  # noqa: F401  (pysimdjson: simdjson's DOM parser, in this process)
    except ImportError:
        pass
    else:
        from benchmarks.json_reader import reader_vs_simdjson

        print("json: our reader vs pysimdjson, processor time", flush=True)
        t_ours, t_peer, ratio, mb = reader_vs_simdjson(text, repeats)
        report.add(Row("json", "reader (MB/s)", t_ours, t_peer, "simdjson",
                       note=f"ours {mb / t_ours:.0f} MB/s, simdjson {mb / t_peer:.0f} MB/s, "
                            f"{100 / ratio:.0f}% of its throughput (processor time)",
                       paired_ratio=ratio))
        return
    payload = '{"cmd":"version","ignored":' + text + "}"
    mb = len(payload.encode()) / 1e6
    screener = Screener(json.dumps({"universe": ["A"], "condition": {"type": "all", "conditions": []}}))
    with tempfile.TemporaryDirectory() as folder:
        exe = _simdjson_tool(folder)
        if exe is None:
            report.notes.append("json: simdjson (Debian's libsimdjson-dev) or a C++ compiler is not "
                                "available; the reader was timed alone.")
            t = median_time(lambda: screener.command(payload), repeats)
            report.add(Row("json", "reader", t, None, "-", note=f"{mb / t:.0f} MB/s"))
            return
        path = os.path.join(folder, "payload.json")
        with open(path, "w") as f:
            f.write(payload)
        print(f"json: our reader vs simdjson over {mb:.1f} MB", flush=True)
        screener.command(payload)
        ours, peer = [], []
        for _ in range(repeats):  # interleaved rounds; each side takes the median of its round
            round_ours = []
            for _ in range(5):
                t0 = time.perf_counter()
                screener.command(payload)
                round_ours.append(time.perf_counter() - t0)
            out = subprocess.run([exe, path, "5"], capture_output=True, text=True, check=True).stdout
            ours.append(statistics.median(round_ours))
            peer.append(statistics.median(float(x) for x in out.split()))
    ratio = statistics.median(a / b for a, b in zip(ours, peer))
    t_ours, t_peer = statistics.median(ours), statistics.median(peer)
    report.add(Row("json", "reader (MB/s)", t_ours, t_peer, "simdjson",
                   note=f"ours {mb / t_ours:.0f} MB/s, simdjson {mb / t_peer:.0f} MB/s, "
                        f"{100 / ratio:.0f}% of its throughput", paired_ratio=ratio))


# ---- The live path ----------------------------------------------------------------------------

def _heap_bytes() -> int:
    """Bytes of C heap in use (glibc's mallinfo2), or the resident size where that is missing."""
    import ctypes

    class MallInfo2(ctypes.Structure):
        _fields_ = [(k, ctypes.c_size_t) for k in
                    ("arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks", "fsmblks",
                     "uordblks", "fordblks", "keepcost")]

    try:
        fn = ctypes.CDLL(None).mallinfo2
        fn.restype = MallInfo2
        info = fn()
        return int(info.uordblks + info.hblkhd)
    except (AttributeError, OSError):
        with open("/proc/self/statm") as f:
            return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def bench_live(report: Report, symbols: int, bars: int, repeats: int) -> None:
    """"feed" and "feed_batch" throughput, "evaluate" latency over a universe of `symbols`, and
    the memory one symbol's state takes for a five-indicator spec."""
    import gc
    import json

    from benchmarks.scan import CLOSE, ind as node
    from quorva_screener import Screener

    universe = [f"S{i:04d}" for i in range(symbols)]
    spec = json.dumps({
        "universe": universe,
        "condition": {"type": "all", "conditions": [
            {"type": "cmp", "left": CLOSE, "op": "gt", "right": node("Sma", 50)},
            {"type": "cmp", "left": node("Ema", 12), "op": "gt", "right": node("Ema", 26)},
            {"type": "cmp", "left": node("Rsi", 14), "op": "gt", "right": {"kind": "const", "value": 50}},
            {"type": "cmp", "left": node("Atr", 14), "op": "gt", "right": {"kind": "const", "value": 0}},
        ]},
        "rank": {"by": node("Rsi", 14), "desc": True},
        "limit": 50,
    })
    rng = np.random.default_rng(7)
    steps = rng.normal(0.0, 0.01, (bars, symbols))
    closes = 50.0 * np.exp(np.cumsum(steps, axis=0))

    def candle(t, s):
        c = float(round(closes[t, s], 4))
        o = float(round(closes[t - 1, s], 4)) if t else c
        return [1_700_000_000 + 60 * t, o, max(o, c) * 1.002, min(o, c) * 0.998, c, 1000.0]

    print(f"live: {symbols:,} symbols, {bars} bars each", flush=True)
    half = bars // 2
    # feed_batch: the first half of every symbol's bars, one command per symbol.
    batches = [json.dumps({"cmd": "feed_batch", "symbol": s,
                           "candles": [candle(t, i) for t in range(half)]})
               for i, s in enumerate(universe)]
    # feed: the second half, one command per bar, symbols interleaved as a live feed would be.
    feeds = [json.dumps({"cmd": "feed", "symbol": s, "candle": candle(t, i)})
             for t in range(half, bars) for i, s in enumerate(universe)]

    gc.collect()
    batch_times, feed_times, eval_times, per_symbol = [], [], [], []
    for _ in range(max(1, repeats // 2)):
        base = _heap_bytes()
        live = Screener(spec)
        t0 = time.perf_counter()
        for text in batches:
            live.command(text)
        batch_times.append(time.perf_counter() - t0)
        per_symbol.append((_heap_bytes() - base) / symbols)
        t0 = time.perf_counter()
        for text in feeds:
            live.command(text)
        feed_times.append(time.perf_counter() - t0)
        for _ in range(5):
            t0 = time.perf_counter()
            answer = live.command('{"cmd":"evaluate"}')
            eval_times.append(time.perf_counter() - t0)
        if '"error"' in answer:
            raise SystemExit(answer)
        del live
        gc.collect()
    tb, tf, te = (statistics.median(x) for x in (batch_times, feed_times, eval_times))
    nb, nf = symbols * half, len(feeds)
    report.add(Row("live", "feed_batch", tb / nb, None, "-",
                   note=f"per bar; {nb / tb / 1e6:.2f} M bars/s ({half} bars per command)"))
    report.add(Row("live", "feed", tf / nf, None, "-",
                   note=f"per command of one bar; {nf / tf / 1e3:.0f} k bars/s"))
    report.add(Row("live", f"evaluate {symbols:,}", te, None, "-",
                   note=f"latency of one evaluate over {symbols:,} symbols"))
    report.add(Row("live", "memory/symbol", statistics.median(per_symbol), None, "-", unit="B",
                   note=f"heap per symbol state (5 indicators, {half} bars fed)"))

    # One bar from Python: LiveScreener.feed with a tuple against the one-row DataFrame a
    # notebook would otherwise build, interleaved.
    from benchmarks.live_feed import bars as feed_bars, forms
    from quorva_screener import LiveScreener

    rows = feed_bars(300)
    runs = forms(rows)
    one = json.loads(spec)
    one["universe"] = ["AAA"]
    ours, peer, ratio = paired(lambda: runs["tuple"](LiveScreener(one)),
                               lambda: runs["one-row DataFrame"](LiveScreener(one)),
                               max(3, repeats // 2))
    report.add(Row("live", "LiveScreener.feed bar", ours / len(rows), peer / len(rows),
                   "one-row DataFrame", note="per bar given as a tuple", paired_ratio=ratio))


def bench_growth(report: Report, repeats: int) -> None:
    """Cost against the number of bars (linear) and the period (flat for O(1) members)."""
    from quorva_screener import indicators as ind

    print("growth: cost per bar against bars and period", flush=True)
    for n in (100_000, 1_000_000, 4_000_000):
        close = random_bars(n)["close"]
        t = median_time(lambda: ind.compute("Ema", [20], close=close), repeats)
        report.add(Row("growth", f"Ema(20) n={n:,}", t / n, None, "-", note="per bar"))
    close = random_bars(1_000_000)["close"]
    for p in (10, 1_000, 100_000):
        t = median_time(lambda: ind.compute("Sma", [p], close=close), repeats)
        report.add(Row("growth", f"Sma({p:,}) n=1M", t / 1e6, None, "-", note="per bar"))


def bench_others(report: Report, quick: bool) -> None:
    """The standalone measurements, run as they are and recorded verbatim: the scan's split
    between reading and replay with the pool's speed-up, DataFrame conversion, the
    microstructure members over a million trades and books, and the columnar entry (frames to a
    ranked result against pandas/polars + TA-Lib, a Parquet folder through the command line,
    the worker pool, peak memory), and scans on a Dask cluster."""
    import subprocess

    runs = [
        ("Scan: reading, replay and the worker pool", "benchmarks.scan",
         ["--symbols", "50", "--bars", "500"] if quick else []),
        ("JSON reader and the scan's reading on the worker threads", "benchmarks.json_reader",
         ["--symbols", "50", "--bars", "500", "--pairs", "3"] if quick else []),
        ("DataFrames and other inputs to a scan", "benchmarks.frames",
         ["--symbols", "50", "--bars", "500", "--repeat", "1"] if quick else []),
        ("Microstructure over trades and books", "benchmarks.microstructure",
         ["--steps", "20000", "--repeat", "1"] if quick else []),
        ("Columns straight into the engine", "benchmarks.columnar",
         ["--symbols", "50", "--bars", "500", "--repeat", "1"] if quick else []),
        ("Scans on a Dask cluster", "benchmarks.dask_scan",
         ["--symbols", "100", "--bars", "500", "--files", "4", "--repeat", "1"] if quick else []),
    ]
    for title, module, extra in runs:
        out = subprocess.run([sys.executable, "-m", module, *extra], cwd=os.path.dirname(HERE),
                             capture_output=True, text=True)
        text = out.stdout.strip() if out.returncode == 0 else f"failed: {out.stderr.strip()[-500:]}"
        print(f"  others     {title}\n" + "\n".join("    " + line for line in text.splitlines()),
              flush=True)
        report.texts["others:" + title] = f"python -m {module} {' '.join(extra)}".strip() + "\n\n" + text


SECTIONS = {
    "core": lambda r, a: bench_core(r, a.bars, a.repeats),
    "stream": lambda r, a: bench_stream(r, a.stream_bars, a.repeats),
    "screen": lambda r, a: bench_screen(r, a.symbols, a.scan_bars, a.repeats),
    "json": lambda r, a: bench_json(r, a.symbols, a.scan_bars, a.repeats),
    "live": lambda r, a: bench_live(r, a.live_symbols, a.live_bars, a.repeats),
    "growth": lambda r, a: bench_growth(r, a.repeats),
    "others": lambda r, a: bench_others(r, a.quick),
}


def _targets(report: Report) -> List[str]:
    """Where each target stands in this run."""
    out = []
    core = [r.ratio for r in report.rows if r.section == "core" and r.ratio is not None]
    if core:
        worst = max((r for r in report.rows if r.section == "core"), key=lambda r: r.ratio or 0)
        med = statistics.median(core)
        out.append(f"- Indicator core vs TA-Lib: median ratio {med:.2f} (target <= 1.0, "
                   f"{'met' if med <= 1 else 'not met'}); highest {worst.ratio:.2f} ({worst.name}; "
                   f"target <= 1.5, {sum(x > 1.5 for x in core)} of {len(core)} above).")
    takt = [r for r in report.rows if r.section == "core-takt" and r.ratio is not None]
    if takt:
        med = statistics.median(r.ratio for r in takt)
        worst = max(takt, key=lambda r: r.ratio)
        out.append(f"- Indicator core vs ta-lib-takt: median ratio {med:.2f} (target <= 1.5, "
                   f"{'met' if med <= 1.5 else 'not met'}; stretch 1.0); highest {worst.ratio:.2f} "
                   f"({worst.name}).")
    stream = [r for r in report.rows if r.section == "stream" and r.ratio]
    if stream:
        low = min(stream, key=lambda r: 1 / r.ratio)
        out.append(f"- Streaming vs talipp: {', '.join(f'{r.name} {1 / r.ratio:.0f}x' for r in stream)} "
                   f"(target >= 20x; lowest {low.name}).")
    for r in report.rows:
        if r.section == "screen" and r.ratio:
            out.append(f"- Screening from JSON vs pandas + TA-Lib: {1 / r.ratio:.1f}x faster "
                       f"(target >= 5x, {'met' if 1 / r.ratio >= 5 else 'not met'}); {r.note.split(';')[0]}.")
        if r.section == "json" and r.ratio:
            out.append(f"- JSON reader vs simdjson: {100 / r.ratio:.0f}% of its throughput "
                       f"(target >= 75%, {'met' if r.ratio <= 1 / 0.75 else 'not met'}).")
    return out


def write_results(report: Report, path_md: str, path_png: str) -> None:
    lines = ["# Benchmark results", "",
             f"Measured in one run on this machine ({os.cpu_count()} cores), medians of repeats. "
             "Ratio = ours / peer: below 1 means quorva_screener is faster.", "",
             "| section | case | ours | peer | peer time | ratio | note |",
             "|---|---|---|---|---|---|---|"]
    for r in report.rows:
        ratio = "" if r.ratio is None else f"{r.ratio:.2f}"
        peer = "" if r.peer is None else _fmt(r.peer)
        lines.append(f"| {r.section} | {r.name} | {_fmt(r.ours, r.unit)} | {r.peer_name} | {peer} | "
                     f"{ratio} | {r.note} |")
    lines += ["", "## Targets", "", *_targets(report)]
    if report.notes:
        lines += ["", *[f"- {n}" for n in report.notes]]
    for key, text in report.texts.items():
        if key.startswith("others:"):
            command, _, body = text.partition("\n\n")
            lines += ["", f"## {key[len('others:'):]}", "", f"`{command}`", "", "```", body, "```"]
    with open(path_md, "w") as f:
        f.write("\n".join(lines) + "\n")
    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        return
    rated = [r for r in report.rows if r.ratio is not None]
    if not rated:
        return
    fig, ax = plt.subplots(figsize=(10, max(3, 0.28 * len(rated))))
    labels = [f"{r.section}: {r.name} vs {r.peer_name}" for r in rated]
    ratios = [r.ratio for r in rated]
    colors = ["#2a9d8f" if x <= 1 else "#e76f51" for x in ratios]
    ax.barh(labels, ratios, color=colors)
    ax.axvline(1.0, color="black", linewidth=0.8)
    ax.set_xscale("log")
    ax.invert_yaxis()
    ax.set_xlabel("time ratio, ours / peer (log scale; left of 1 = faster)")
    ax.set_title("quorva_screener against its peers")
    fig.tight_layout()
    fig.savefig(path_png, dpi=110)


def main(argv: Optional[List[str]] = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="small sizes, for a smoke run")
    parser.add_argument("--only", default=",".join(SECTIONS), help="comma-separated sections")
    parser.add_argument("--out", default=HERE, help="folder for results.md and results.png")
    args = parser.parse_args(argv)
    args.bars = 100_000 if args.quick else 1_000_000
    args.stream_bars = 10_000 if args.quick else 100_000
    args.repeats = 3 if args.quick else 7
    args.symbols, args.scan_bars = (50, 500) if args.quick else (500, 2000)
    args.live_symbols, args.live_bars = (500, 100) if args.quick else (5000, 300)
    report = Report()
    load = os.getloadavg()[0]
    for section in args.only.split(","):
        SECTIONS[section](report, args)
    report.notes.append(f"Load average (1 min) on this shared machine: {load:.1f} at the start, "
                        f"{os.getloadavg()[0]:.1f} at the end; ratios pair interleaved runs so "
                        "that load hits both sides alike, absolute times move with it.")
    write_results(report, os.path.join(args.out, "results.md"), os.path.join(args.out, "results.png"))
    print(open(os.path.join(args.out, "results.md")).read())
    return 0


if __name__ == "__main__":
    sys.exit(main())

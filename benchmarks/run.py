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

import numpy as np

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

    @property
    def ratio(self) -> Optional[float]:
        return None if not self.peer else self.ours / self.peer


@dataclass
class Report:
    rows: List[Row] = field(default_factory=list)
    notes: List[str] = field(default_factory=list)

    def add(self, row: Row) -> None:
        self.rows.append(row)
        ratio = "n/a" if row.ratio is None else f"{row.ratio:.2f}"
        peer = "-" if row.peer is None else _fmt(row.peer)
        print(f"  {row.section:<10} {row.name:<22} ours {_fmt(row.ours):>10}  "
              f"{row.peer_name} {peer:>10}  ratio {ratio}  {row.note}", flush=True)


def _fmt(seconds: float) -> str:
    if seconds >= 1:
        return f"{seconds:.2f} s"
    if seconds >= 1e-3:
        return f"{seconds * 1e3:.2f} ms"
    if seconds >= 1e-6:
        return f"{seconds * 1e6:.2f} us"
    return f"{seconds * 1e9:.1f} ns"


def median_time(fn: Callable[[], object], repeats: int, warmup: int = 1) -> float:
    for _ in range(warmup):
        fn()
    samples = []
    for _ in range(repeats):
        t0 = time.perf_counter()
        fn()
        samples.append(time.perf_counter() - t0)
    return statistics.median(samples)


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
# Only members whose definitions coincide with TA-Lib's are listed.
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
        ("Cmo", [14], "value", talib.CMO, c, {"timeperiod": 14}, None),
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
        ours = median_time(lambda: ind.compute(name, params, **columns), repeats)
        peer = median_time(lambda: fn(*args(bars), **kwargs), repeats)
        mine = ind.compute(name, params, **columns)[key]
        theirs = fn(*args(bars), **kwargs)
        if index is not None:
            theirs = theirs[index]
        both = ~np.isnan(mine) & ~np.isnan(theirs)
        tail = both.copy()
        tail[: min(n, 1000)] = False  # recursive members converge after their start-up
        diff = float(np.max(np.abs(mine[tail] - theirs[tail]) / np.maximum(np.abs(theirs[tail]), 1e-12))) \
            if tail.any() else float("nan")
        report.add(Row("core", name, ours, peer, "TA-Lib", note=f"max rel diff {diff:.1e}"))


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
    ohlcv = [OHLCV(o, h, l, c, v) for o, h, l, c, v in
             zip(bars["open"], bars["high"], bars["low"], bars["close"], bars["volume"])]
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
                for b in ohlcv:
                    s.update(b.close, open=b.open, high=b.high, low=b.low, volume=b.volume)
            else:
                for x in closes:
                    s.update(x)

        def peer():
            p = make_peer()
            for x in (ohlcv if bar else closes):
                p.add(x)

        report.add(Row("stream", name, median_time(ours, repeats) / n,
                       median_time(peer, repeats) / n, "talipp", note="per update"))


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


SECTIONS = {
    "core": lambda r, a: bench_core(r, a.bars, a.repeats),
    "stream": lambda r, a: bench_stream(r, a.stream_bars, a.repeats),
    "growth": lambda r, a: bench_growth(r, a.repeats),
}


def write_results(report: Report, path_md: str, path_png: str) -> None:
    lines = ["# Benchmark results", "",
             f"Measured in one run on this machine ({os.cpu_count()} cores), medians of repeats. "
             "Ratio = ours / peer: below 1 means quorva_screener is faster.", "",
             "| section | case | ours | peer | peer time | ratio | note |",
             "|---|---|---|---|---|---|---|"]
    for r in report.rows:
        ratio = "" if r.ratio is None else f"{r.ratio:.2f}"
        peer = "" if r.peer is None else _fmt(r.peer)
        lines.append(f"| {r.section} | {r.name} | {_fmt(r.ours)} | {r.peer_name} | {peer} | "
                     f"{ratio} | {r.note} |")
    if report.notes:
        lines += ["", *[f"- {n}" for n in report.notes]]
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
    report = Report()
    for section in args.only.split(","):
        SECTIONS[section](report, args)
    write_results(report, os.path.join(args.out, "results.md"), os.path.join(args.out, "results.png"))
    print(open(os.path.join(args.out, "results.md")).read())
    return 0


if __name__ == "__main__":
    sys.exit(main())

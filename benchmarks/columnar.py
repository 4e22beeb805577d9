"""Columns straight into the engine: DataFrames to a ranked result, a Parquet folder through the
command line, and the peak memory of a scan over a one-million-bar table.

Run with ``PYTHONPATH=python python -m benchmarks.columnar`` (``--symbols``/``--bars``/``--repeat``
to change the size). Ratios pair interleaved runs measured side by side in this run:

- DataFrames to a ranked result (close > Sma(50), Rsi(14) between 40 and 70, ranked by Roc(20),
  limit 10): ``quorva_screener.scan`` over pandas frames (with a time column, and in the
  downloaded layout: capitalised names, a DatetimeIndex), one long pandas frame and one long
  polars frame, against the loop a user writes (``talib.SMA/RSI/ROC`` on each frame's close,
  keep the last values, filter, sort) over the same frames (a long frame split with groupby /
  partition_by). The matches must be the same.
- A Parquet folder (one file per symbol) through ``quorva-screener scan``, reading included, in
  bars per second: in process (the interpreter's start and the imports not counted), and as the
  command a user types (a new process each time: start, imports, reading, scan and output).
- The worker pool: the same scan over NumPy columns on one processor and on all of them.
- Peak memory: the process's high-water mark during ``Screener.scan_columns`` over a pyarrow
  table of one million bars, beyond what it held before the call, against the bytes of the
  table's columns.
"""

from __future__ import annotations

import argparse
import contextlib
import io
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time
from typing import Any, Callable, Dict, List, Tuple

os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
os.environ.setdefault("OMP_NUM_THREADS", "1")

import numpy as np  # noqa: E402

from quorva_screener import Screener, scan  # noqa: E402
from quorva_screener import spec as S  # noqa: E402

LIMIT = 10


def market(symbols: int, bars: int, seed: int = 7) -> Dict[str, Dict[str, np.ndarray]]:
    rng = np.random.default_rng(seed)
    out = {}
    for s in range(symbols):
        close = (20 + 80 * rng.random()) * np.exp(np.cumsum(rng.normal(3e-4, 0.02, bars)))
        open_ = np.concatenate(([close[0]], close[:-1]))
        out[f"S{s:04d}"] = {
            "time": 1_700_000_000_000 + 60_000 * np.arange(bars, dtype=np.int64),
            "open": open_,
            "high": np.maximum(open_, close) * (1 + 0.01 * rng.random(bars)),
            "low": np.minimum(open_, close) * (1 - 0.01 * rng.random(bars)),
            "close": close,
            "volume": rng.integers(1_000, 100_000, bars).astype(np.float64),
        }
    return out


def screen(universe: List[str]) -> Dict[str, Any]:
    close = S.price("close")
    return S.scan_spec(universe, S.all_(
        S.cmp(close, ">", S.ind("Sma", 50)),
        S.between(S.ind("Rsi", 14), 40, 70),
    ), rank=S.rank(S.ind("Roc", 20), desc=True), limit=LIMIT)


def talib_loop(closes: Callable[[], Any]) -> List[str]:
    """The loop a user writes: last SMA, RSI and ROC of each close, filter, sort, top ten."""
    import talib

    rows = []
    for symbol, close in closes():
        sma = talib.SMA(close, 50)[-1]
        rsi = talib.RSI(close, 14)[-1]
        roc = talib.ROC(close, 20)[-1]
        if close[-1] > sma and 40 <= rsi <= 70:
            rows.append((-roc, symbol))
    rows.sort()
    return [s for _, s in rows[:LIMIT]]


def paired(ours: Callable[[], Any], peer: Callable[[], Any],
           repeat: int) -> Tuple[float, float, float, float]:
    """Medians of ours, of the peer and of their ratios, over interleaved runs (processor
    time), and the median ratio of their wall times."""
    ours(), peer()
    a, b, wa, wb = [], [], [], []
    for _ in range(repeat):
        for fn, out, wall_out in ((ours, a, wa), (peer, b, wb)):
            w0, t0 = time.perf_counter(), time.process_time()
            fn()
            out.append(time.process_time() - t0)
            wall_out.append(time.perf_counter() - w0)
    return (statistics.median(a), statistics.median(b),
            statistics.median(x / y for x, y in zip(a, b)),
            statistics.median(x / y for x, y in zip(wa, wb)))


def wall(fn: Callable[[], Any], repeat: int) -> float:
    fn()
    samples = []
    for _ in range(repeat):
        t0 = time.perf_counter()
        fn()
        samples.append(time.perf_counter() - t0)
    return statistics.median(samples)


def frames_section(data: Dict[str, Dict[str, np.ndarray]], repeat: int) -> None:
    import pandas as pd
    import polars as pl

    symbols = sorted(data)
    spec = screen(symbols)
    pandas_frames = {s: pd.DataFrame(c) for s, c in data.items()}
    # The downloaded layout: capitalised names, the times in a UTC DatetimeIndex.
    dated_frames = {s: pd.DataFrame({k.capitalize(): v for k, v in c.items() if k != "time"},
                                    index=pd.to_datetime(c["time"], unit="ms", utc=True)
                                    .rename("Date"))
                    for s, c in data.items()}
    long_pandas = pd.concat([f.assign(symbol=s) for s, f in pandas_frames.items()],
                            ignore_index=True)
    long_polars = pl.from_pandas(long_pandas)
    polars_frames = {s: pl.DataFrame(c) for s, c in data.items()}

    def pandas_closes():
        return ((s, f["close"].to_numpy()) for s, f in pandas_frames.items())

    def dated_closes():
        return ((s, f["Close"].to_numpy()) for s, f in dated_frames.items())

    def polars_closes():
        return ((s, f["close"].to_numpy()) for s, f in polars_frames.items())

    def pandas_long_closes():
        return ((s, g["close"].to_numpy()) for s, g in long_pandas.groupby("symbol", sort=False))

    def polars_long_closes():
        return ((k[0], g["close"].to_numpy())
                for k, g in long_polars.partition_by("symbol", as_dict=True).items())

    expected = talib_loop(pandas_closes)
    cases = [
        ("pandas frames", lambda: scan(spec, pandas_frames), "pandas+TA-Lib", lambda: talib_loop(pandas_closes)),
        ("pandas, dated index", lambda: scan(spec, dated_frames), "pandas+TA-Lib",
         lambda: talib_loop(dated_closes)),
        ("pandas long frame", lambda: scan(spec, long_pandas), "pandas+TA-Lib",
         lambda: talib_loop(pandas_long_closes)),
        ("polars frames", lambda: scan(spec, polars_frames), "polars+TA-Lib", lambda: talib_loop(polars_closes)),
        ("polars long frame", lambda: scan(spec, long_polars), "polars+TA-Lib",
         lambda: talib_loop(polars_long_closes)),
    ]
    print(f"DataFrames to a ranked result: {len(symbols)} symbols x {len(data[symbols[0]]['close']):,} "
          f"bars; close > Sma(50), Rsi(14) in [40, 70], by Roc(20), limit {LIMIT}; "
          f"processor time, medians of {repeat} interleaved pairs (and the wall times' ratio); "
          f"load average {os.getloadavg()[0]:.1f}")
    print(f"{'input':<20}{'ours':>10}{'peer':>16}{'peer time':>11}{'ratio':>8}{'wall':>7}  matches")
    for name, ours, peer_name, peer in cases:
        got = ours().symbols
        same = got == expected and peer() == expected
        t_ours, t_peer, ratio, wall_ratio = paired(ours, peer, repeat)
        print(f"{name:<20}{t_ours * 1e3:>8.1f}ms{peer_name:>16}{t_peer * 1e3:>9.1f}ms{ratio:>8.2f}"
              f"{wall_ratio:>7.2f}  {'same ' + str(len(got)) if same else 'DIFFER: ' + str(got)}  "
              f"({f'{1 / ratio:.1f}x faster' if ratio < 1 else f'{ratio:.1f}x slower'})")


def parquet_section(data: Dict[str, Dict[str, np.ndarray]], repeat: int) -> None:
    import pyarrow as pa
    import pyarrow.parquet as pq

    from quorva_screener import cli

    bars = sum(len(c["close"]) for c in data.values())
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(tmp, "bars")
        os.mkdir(folder)
        for s, c in data.items():
            pq.write_table(pa.table(c), os.path.join(folder, f"{s}.parquet"))
        spec_path = os.path.join(tmp, "spec.json")
        with open(spec_path, "w") as f:
            json.dump(screen(sorted(data)), f)

        def run():  # output piped, as a script would (no progress bar)
            with contextlib.redirect_stdout(io.StringIO()) as out, \
                    contextlib.redirect_stderr(io.StringIO()):
                code = cli.main(["scan", spec_path, folder, "--json"])
            if code:
                raise SystemExit(f"the command line failed ({code})")
            return out.getvalue()

        t = wall(run, repeat)
        cpu = []
        for _ in range(repeat):
            t0 = time.process_time()
            run()
            cpu.append(time.process_time() - t0)
        c = statistics.median(cpu)
        print(f"Parquet folder through 'quorva-screener scan --json': {len(data)} files, "
              f"{bars:,} bars, reading included (target >= 5 M bars/s), medians of {repeat}: "
              f"{t * 1e3:.1f} ms wall = {bars / t / 1e6:.2f} M bars/s; {c * 1e3:.1f} ms of "
              f"processor time = {bars / c / 1e6:.2f} M bars/s; load average "
              f"{os.getloadavg()[0]:.1f}")

        # The command as a user types it: a new interpreter each run, its processor time read
        # from the finished child's resource usage.
        command = [sys.executable, "-m", "quorva_screener.cli", "scan", spec_path, folder, "--json"]
        path = os.pathsep.join(p for p in sys.path if p)
        env = dict(os.environ, PYTHONPATH=path)
        walls, cpus = [], []
        for _ in range(repeat):
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            t0 = time.perf_counter()
            subprocess.run(command, env=env, stdout=subprocess.DEVNULL, check=True)
            walls.append(time.perf_counter() - t0)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpus.append(after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime)
        w, c = statistics.median(walls), statistics.median(cpus)
        print(f"The same as a new process each time (interpreter start and imports included), "
              f"medians of {repeat}: {w * 1e3:.1f} ms wall = {bars / w / 1e6:.2f} M bars/s; "
              f"{c * 1e3:.1f} ms of processor time = {bars / c / 1e6:.2f} M bars/s")


def _rss_kib(field: str) -> int:
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def memory_section(bars: int) -> None:
    import pyarrow as pa

    symbols = 500
    per = bars // symbols
    data = market(symbols, per, seed=11)
    table = pa.concat_tables(
        [pa.table({"symbol": pa.array([s] * per).dictionary_encode(), **c}) for s, c in data.items()])
    table = table.combine_chunks()
    del data
    screener = Screener(json.dumps(screen(sorted(f"S{s:04d}" for s in range(symbols)))))
    column_bytes = table.nbytes
    cases = [("one chunk", table),
             ("batches of 65,536 rows", pa.Table.from_batches(table.to_batches(65_536)))]
    import ctypes

    libc = ctypes.CDLL("libc.so.6")
    for name, t in cases:
        libc.malloc_trim(0)  # memory freed by the previous case goes back, not reused unseen
        with open("/proc/self/clear_refs", "w") as f:  # the high-water mark restarts from here
            f.write("5")
        before = _rss_kib("VmRSS")
        out = json.loads(screener.scan_columns(t))
        extra = (_rss_kib("VmHWM") - before) * 1024
        print(f"Peak memory of scan_columns over a {t.num_rows:,}-bar pyarrow table, {name} "
              f"({column_bytes / 2**20:.1f} MiB of columns): {extra / 2**20:.1f} MiB above the "
              f"memory held before the call = {extra / column_bytes:.2f} copies of the columns "
              f"(target <= 1; scanned {out['scanned']})")


def pool_section(data: Dict[str, Dict[str, np.ndarray]], repeat: int) -> None:
    """Wall time of scan_columns over NumPy columns on one processor and on all of them
    (the process's affinity decides how many workers the pool starts), interleaved; the
    replay's share is the full scan's time less that of a screen without indicators (which
    reads the same columns)."""
    allowed = os.sched_getaffinity(0)
    full = Screener(json.dumps(screen(sorted(data))))
    plain = Screener(json.dumps(S.scan_spec(sorted(data), S.cmp(S.price("close"), ">", 0.0))))
    answer = full.scan_columns(data)
    times: Dict[Tuple[str, int], List[float]] = {}
    # Processor time of the whole call on 1 worker, and on n the time of its busiest thread (the
    # caller's thread, which also reads the columns, or the sum of the others): the wall time
    # of an idle machine, which a loaded one cannot show.
    cpu: Dict[int, List[float]] = {}
    for _ in range(repeat):
        for cpus in ({min(allowed)}, allowed):
            os.sched_setaffinity(0, cpus)
            try:
                for name, screener in (("full", full), ("plain", plain)):
                    p0, c0 = time.process_time(), time.thread_time()
                    t0 = time.perf_counter()
                    out = screener.scan_columns(data)
                    times.setdefault((name, len(cpus)), []).append(time.perf_counter() - t0)
                    caller = time.thread_time() - c0
                    if name == "full":
                        cpu.setdefault(len(cpus), []).append(
                            max(caller, time.process_time() - p0 - caller))
                    if name == "full" and out != answer:
                        raise SystemExit("the answer depends on the number of workers")
            finally:
                os.sched_setaffinity(0, allowed)
    best = {k: min(v) for k, v in times.items()}
    n = len(allowed)
    bars = sum(len(c["close"]) for c in data.values())
    t1, tn = best[("full", 1)], best[("full", n)]
    r1, rn = t1 - best[("plain", 1)], tn - best[("plain", n)]
    c1, cn = statistics.median(cpu[1]), statistics.median(cpu[n])
    print(f"Worker pool: scan_columns over {bars:,} bars of NumPy columns, best of {repeat} "
          f"interleaved, wall: 1 worker {t1 * 1e3:.1f} ms, {n} workers {tn * 1e3:.1f} ms = "
          f"x{t1 / tn:.2f} for the whole call ({bars / tn / 1e6:.0f} M bars/s); the replay "
          f"alone {r1 * 1e3:.1f} ms and {rn * 1e3:.1f} ms = x{r1 / rn:.2f} (target x1.7 on 2); "
          f"processor time (medians), 1 worker {c1 * 1e3:.1f} ms, busiest thread of {n} "
          f"{cn * 1e3:.1f} ms = x{c1 / cn:.2f}; load average {os.getloadavg()[0]:.1f}")


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--symbols", type=int, default=500)
    ap.add_argument("--bars", type=int, default=2000)
    ap.add_argument("--repeat", type=int, default=5)
    args = ap.parse_args()
    data = market(args.symbols, args.bars)
    frames_section(data, args.repeat)
    print()
    pool_section(data, 3 * args.repeat)
    print()
    parquet_section(data, args.repeat)
    print()
    memory_section(args.symbols * args.bars)


if __name__ == "__main__":
    main()

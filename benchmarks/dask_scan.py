"""Scans on a Dask cluster: 2,000 symbols x 5,000 bars from a Parquet dataset, 2 worker
processes against 1.

Run with ``PYTHONPATH=python python3 -m benchmarks.dask_scan`` (``--symbols``/``--bars``/
``--repeat``/``--files``; ``--aligned`` for a scan with a reference symbol, which adds the plan and
replay stages). Writes the dataset to a temporary directory (``--path`` to keep it), starts two
local clusters (1 and 2 worker processes of one thread each) and reports, from one run:

- wall time of ``quorva_screener.dask.scan`` on each cluster, repeats interleaved so that the
  machine's load hits both alike, and the speed-up (median of the paired ratios);
- the workers' processor time per bar (whole task: Parquet read, table conversion, replay);
- the in-process scan of the same dataset (read whole with pyarrow, then ``scan_columns``);
- the byte form: survey (and state) bytes per symbol, and the plan's size for aligned scans;
- the driver's own stages: planning and merging, timed in this process from gathered bytes.

Every run's answer is checked against the in-process scan, byte for byte.
"""

from __future__ import annotations

import argparse
import json
import logging
import os
import resource
import statistics
import tempfile
import time

import numpy as np


def write_dataset(path: str, symbols: int, bars: int, files: int, seed: int = 1) -> None:
    """Random walks, long format, `files` Parquet files of consecutive symbols."""
    import pyarrow as pa
    import pyarrow.parquet as pq

    rng = np.random.default_rng(seed)
    os.makedirs(path, exist_ok=True)
    names = [f"S{s:04d}" for s in range(symbols)]
    per_file = -(-symbols // files)
    t = 1_700_000_000_000 + 60_000 * np.arange(bars, dtype=np.int64)
    for f in range(files):
        chunk = names[f * per_file:(f + 1) * per_file]
        if not chunk:
            break
        n = len(chunk)
        steps = rng.normal(0.0002, 0.02, (n, bars))
        close = (20 + 80 * rng.random((n, 1))) * np.exp(np.cumsum(steps, axis=1))
        open_ = np.concatenate([close[:, :1], close[:, :-1]], axis=1)
        high = np.maximum(open_, close) * (1 + 0.01 * rng.random((n, bars)))
        low = np.minimum(open_, close) * (1 - 0.01 * rng.random((n, bars)))
        table = pa.table({
            "symbol": np.repeat(np.array(chunk), bars),
            "time": np.tile(t, n),
            "open": open_.ravel(), "high": high.ravel(), "low": low.ravel(),
            "close": close.ravel(), "volume": rng.integers(1_000, 100_000, n * bars).astype(float),
        })
        pq.write_table(table, os.path.join(path, f"part-{f:04d}.parquet"))


def ind(name, *params):
    return {"kind": "indicator", "name": name, "params": list(params)}


CLOSE = {"kind": "price", "field": "close"}


def spec(universe, aligned: bool):
    out = {
        "universe": universe,
        "condition": {"type": "all", "conditions": [
            {"type": "cmp", "left": CLOSE, "op": "gt", "right": ind("Sma", 200)},
            {"type": "cmp", "left": ind("Ema", 20), "op": "gt", "right": ind("Sma", 50)},
            {"type": "rising", "expr": ind("Ema", 50), "bars": 5},
            {"type": "cross_section", "expr": ind("Rsi", 14), "metric": "percentile_rank",
             "op": "ge", "value": 0.2},
        ]},
        "rank": {"by": {"kind": "div", "left": CLOSE, "right": ind("Sma", 200)}, "desc": True},
        "limit": 20,
    }
    if aligned:
        out["reference"] = universe[0]
        out["condition"]["conditions"].append(
            {"type": "cmp", "left": ind("Beta", 60), "op": "gt", "right": {"kind": "const",
                                                                           "value": -10}})
    return out


def worker_cpu(client) -> dict:
    """Processor seconds used so far by each worker process of the cluster."""
    def used():
        r = resource.getrusage(resource.RUSAGE_SELF)
        return r.ru_utime + r.ru_stime
    return client.run(used)


def timed(fn, *args):
    """Runs a task's function; the worker it ran on and the processor time of its thread."""
    from distributed import get_worker

    t0 = time.thread_time()
    fn(*args)
    return get_worker().address, time.thread_time() - t0


def task_times(client, text, path, aligned):
    """Processor time of the scan's tasks alone (survey, and replay when aligned), summed per
    worker: what the workers' event loops and the machine's load leave out."""
    from quorva_screener import dask as qdask

    groups = qdask._file_groups(path)
    futures = [client.submit(timed, qdask._survey_files, text, path, g, pure=False)
               for g in groups]
    if aligned:
        from quorva_screener import Screener

        surveys = client.gather([client.submit(qdask._survey_files, text, path, g, pure=False)
                                 for g in groups])
        plan = Screener(text).plan_shards([b for _, b in surveys])
        futures += [client.submit(timed, qdask._replay_files, text, path, g, plan, pure=False)
                    for g in groups]
    per_worker = {}
    for worker, cpu in client.gather(futures):
        per_worker[worker] = per_worker.get(worker, 0.0) + cpu
    return per_worker


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--symbols", type=int, default=2000)
    ap.add_argument("--bars", type=int, default=5000)
    ap.add_argument("--files", type=int, default=32)
    ap.add_argument("--repeat", type=int, default=5)
    ap.add_argument("--aligned", action="store_true")
    ap.add_argument("--path", default=None, help="dataset directory (kept; written if missing)")
    args = ap.parse_args()
    logging.getLogger("distributed").setLevel(logging.ERROR)

    import dask
    import dask.dataframe as dd
    import pyarrow.parquet as pq
    from distributed import Client, LocalCluster

    from quorva_screener import Screener
    from quorva_screener import dask as qdask
    from quorva_screener._frames import arrow_table

    tmp = None
    path = args.path
    if path is None:
        tmp = tempfile.TemporaryDirectory()
        path = os.path.join(tmp.name, "bars")
    if not os.path.isdir(path):
        t0 = time.perf_counter()
        write_dataset(path, args.symbols, args.bars, args.files)
        print(f"wrote {path} in {time.perf_counter() - t0:.1f} s")
    size = sum(os.path.getsize(os.path.join(path, f)) for f in os.listdir(path))
    total = args.symbols * args.bars
    universe = [f"S{s:04d}" for s in range(args.symbols)]
    the_spec = spec(universe, args.aligned)
    text = json.dumps(the_spec)
    print(f"{args.symbols} symbols x {args.bars} bars = {total:,} bars, {args.files} Parquet "
          f"files, {size / 1e6:.0f} MB; {'aligned' if args.aligned else 'independent'} scan; "
          f"load average {os.getloadavg()[0]:.1f}")

    # In process: the whole dataset read with pyarrow, then one columnar scan (all processors).
    t0 = time.perf_counter()
    table = arrow_table(pq.read_table(path))
    read_s = time.perf_counter() - t0
    screener = Screener(text)
    t0 = time.perf_counter()
    want = screener.scan_columns(table)
    scan_s = time.perf_counter() - t0
    assert '"error"' not in want, want
    del table
    print(f"in process: read {read_s:.2f} s + scan {scan_s:.2f} s = {read_s + scan_s:.2f} s")

    clusters = {}
    for n in (1, 2):
        cluster = LocalCluster(n_workers=n, threads_per_worker=1, processes=True,
                               dashboard_address=":0", silence_logs=logging.ERROR)
        clusters[n] = (cluster, Client(cluster))
    walls = {1: [], 2: []}
    cpus = {1: [], 2: []}
    busiest = {1: [], 2: []}  # processor time of the busiest worker: the wall time when idle
    try:
        for n, (_, client) in clusters.items():  # warm up: imports and the first read
            assert qdask.scan_response(the_spec, path, client) == want
        for _ in range(args.repeat):
            for n, (_, client) in clusters.items():
                c0 = worker_cpu(client)
                t0 = time.perf_counter()
                out = qdask.scan_response(the_spec, path, client)
                walls[n].append(time.perf_counter() - t0)
                c1 = worker_cpu(client)
                spent = [c1[w] - c0.get(w, 0.0) for w in c1]
                cpus[n].append(sum(spent))
                busiest[n].append(max(spent))
                assert out == want, f"{n} workers: the answer differs from the in-process scan"

        tasks = {n: task_times(client, text, os.path.abspath(path), args.aligned)
                 for n, (_, client) in clusters.items()}

        # The byte form and the driver's stages, from one run's gathered bytes.
        client = clusters[2][1]
        frame = dd.read_parquet(path)
        parts = frame.to_delayed()
        surveys = [b for _, b in client.gather(client.compute(
            [dask.delayed(qdask._survey)(text, p) for p in parts]))]
        driver = Screener(text)
        t0 = time.perf_counter()
        plan = driver.plan_shards(surveys)
        plan_s = time.perf_counter() - t0
        states = []
        if plan is not None:
            states = client.gather(client.compute([dask.delayed(qdask._replay)(text, p, plan)
                                                   for p in parts]))
        t0 = time.perf_counter()
        merged = driver.merge_shards(surveys, states)
        merge_s = time.perf_counter() - t0
        assert merged == want
    finally:
        for cluster, client in clusters.values():
            client.close()
            cluster.close()
        if tmp is not None:
            tmp.cleanup()

    med = {n: statistics.median(walls[n]) for n in walls}
    ratios = [a / b for a, b in zip(walls[1], walls[2])]
    print(f"{'cluster':<22}{'wall (median)':>14}{'worker cpu':>12}{'cpu ns/bar':>12}"
          f"{'M bars/s':>10}")
    for n in (1, 2):
        cpu = statistics.median(cpus[n])
        print(f"{f'{n} worker process' + ('es' if n > 1 else ''):<22}{med[n]:>12.2f} s"
              f"{cpu:>10.2f} s{cpu / total * 1e9:>12.0f}{total / med[n] / 1e6:>10.2f}")
    print(f"speed-up of 2 workers over 1: x{statistics.median(ratios):.2f} (median of "
          f"{len(ratios)} interleaved pairs; each {', '.join(f'{r:.2f}' for r in ratios)})")
    bound = statistics.median(a / b for a, b in zip(busiest[1], busiest[2]))
    print(f"processor-time speed-up (1 worker's time / busiest of 2, whole worker processes): "
          f"x{bound:.2f}")
    alone = sum(tasks[1].values()) / max(tasks[2].values())
    print(f"the tasks alone: {sum(tasks[1].values()):.2f} s on 1 worker; on 2, "
          f"{' + '.join(f'{v:.2f}' for v in tasks[2].values())} s; speed-up bound x{alone:.2f} "
          f"(the wall-time speed-up on an idle machine, scheduling aside)")
    survey_bytes = sum(map(len, surveys))
    line = f"survey bytes per symbol: {survey_bytes / args.symbols:.0f}"
    if states:
        line += (f"; state bytes per symbol: {sum(map(len, states)) / args.symbols:.0f}; "
                 f"plan: {len(plan) / 1e3:.0f} kB")
    else:
        line += " (states included)"
    print(line)
    print(f"driver: plan {plan_s * 1e3:.1f} ms, merge {merge_s * 1e3:.1f} ms "
          f"({merge_s / args.symbols * 1e6:.1f} us per symbol)")


if __name__ == "__main__":
    main()

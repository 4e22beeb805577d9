"""The JSON reader against simdjson, and the "scan" command's reading on one worker and on all.

Run with ``PYTHONPATH=python python -m benchmarks.json_reader`` (``--symbols``/``--bars``/
``--pairs`` to change the size). Reports, from one run:

- the reader's throughput on the scan payload against simdjson's DOM parser (pysimdjson, in the
  same process), both in processor time, as interleaved pairs: ours is a "version" command
  carrying the payload under an ignored key (the whole text is read into a document, nothing is
  converted), the peer is ``simdjson.Parser().parse`` of the same bytes;
- the reading of a "scan" command (every entry parsed and converted) with the calling thread
  confined to one processor against all of them, as interleaved pairs: wall time with the load
  average beside it, and the busiest thread's processor time (see scan_reading).
"""

from __future__ import annotations

import argparse
import json
import os
import statistics
import time

from quorva_screener import Screener


def _cpu(fn, rounds):
    best = float("inf")
    for _ in range(rounds):
        t0 = time.process_time()
        fn()
        best = min(best, time.process_time() - t0)
    return best


def _wall(fn, rounds):
    best = float("inf")
    for _ in range(rounds):
        t0 = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - t0)
    return best


def reader_vs_simdjson(text: str, pairs: int):
    """Medians over interleaved pairs: (ours s, simdjson s, ratio ours/peer)."""
    import simdjson

    payload = '{"cmd":"version","ignored":' + text + "}"
    raw = payload.encode()
    screener = Screener(json.dumps({"universe": ["A"], "condition": {"type": "all", "conditions": []}}))
    assert screener.command(payload) == '{"version":"0.1.7"}'
    parser = simdjson.Parser()

    def peer():
        doc = parser.parse(raw)
        del doc

    ours, theirs = [], []
    for _ in range(pairs):
        ours.append(_cpu(lambda: screener.command(payload), 3))
        theirs.append(_cpu(peer, 3))
    ratio = statistics.median(a / b for a, b in zip(ours, theirs))
    return statistics.median(ours), statistics.median(theirs), ratio, len(raw) / 1e6


def scan_reading(text: str, pairs: int):
    """A scan over a universe of one symbol (every entry of "data" is read and converted, one is
    replayed), with the calling thread confined to one processor against all of them, as
    interleaved pairs: wall time, and the processor time of the busiest thread (the calling
    thread, or the other workers together: on 2 processors, the one other). Each thread reads its
    run of entries and waits for the others, so on an idle machine the busiest thread's processor
    time is the wall time; on a loaded one it is the figure the load does not inflate."""
    symbols = sorted(json.loads(text)["data"])
    reader = Screener(json.dumps({"universe": symbols[:1],
                                  "condition": {"type": "all", "conditions": []}}))
    allowed = os.sched_getaffinity(0)
    one_cpu = {min(allowed)}

    def timed():
        best_wall = best_cpu = float("inf")
        for _ in range(3):
            w0, c0, p0 = time.perf_counter(), time.thread_time(), time.process_time()
            reader.command(text)
            mine, every = time.thread_time() - c0, time.process_time() - p0
            # the busiest thread: this one, or the others together (one other on 2 processors)
            best_cpu = min(best_cpu, max(mine, every - mine))
            best_wall = min(best_wall, time.perf_counter() - w0)
        return best_wall, best_cpu

    def confined():
        os.sched_setaffinity(0, one_cpu)
        try:
            return timed()
        finally:
            os.sched_setaffinity(0, allowed)

    out_all = reader.command(text)
    os.sched_setaffinity(0, one_cpu)
    try:
        out_one = reader.command(text)
    finally:
        os.sched_setaffinity(0, allowed)
    if out_one != out_all or "error" in out_all:
        raise SystemExit("the responses on one worker and on all differ")
    one, every = [], []
    load0 = os.getloadavg()[0]
    for _ in range(pairs):
        one.append(confined())
        every.append(timed())
    load1 = os.getloadavg()[0]
    wall = statistics.median(a[0] / b[0] for a, b in zip(one, every))
    cpu = statistics.median(a[1] / b[1] for a, b in zip(one, every))
    return {"one": statistics.median(a[0] for a in one),
            "every": statistics.median(b[0] for b in every),
            "one_cpu": statistics.median(a[1] for a in one),
            "every_cpu": statistics.median(b[1] for b in every),
            "wall": wall, "cpu": cpu, "workers": len(allowed), "load": (load0, load1)}


def main():
    from benchmarks.scan import market

    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--symbols", type=int, default=500)
    ap.add_argument("--bars", type=int, default=2000)
    ap.add_argument("--pairs", type=int, default=7)
    ap.add_argument("--only", choices=["reader", "scan"], default=None)
    args = ap.parse_args()
    text = json.dumps({"cmd": "scan", "data": market(args.symbols, args.bars)},
                      separators=(",", ":"))
    if args.only != "scan":
        ours, peer, ratio, mb = reader_vs_simdjson(text, args.pairs)
        print(f"reader: {mb:.1f} MB; ours {ours * 1e3:.1f} ms ({mb / ours:.0f} MB/s), simdjson "
              f"{peer * 1e3:.1f} ms ({mb / peer:.0f} MB/s); processor time, median of {args.pairs} "
              f"interleaved pairs: {100 / ratio:.0f}% of simdjson's throughput")
    if args.only != "reader":
        r = scan_reading(text, args.pairs)
        print(f"scan reading (every entry read and converted): 1 worker {r['one'] * 1e3:.1f} ms, "
              f"{r['workers']} workers {r['every'] * 1e3:.1f} ms wall = x{r['wall']:.2f}; busiest "
              f"thread's processor time {r['one_cpu'] * 1e3:.1f} ms and {r['every_cpu'] * 1e3:.1f} "
              f"ms = x{r['cpu']:.2f}; medians of {args.pairs} interleaved pairs; load average "
              f"{r['load'][0]:.1f} -> {r['load'][1]:.1f}")

if __name__ == "__main__":
    main()

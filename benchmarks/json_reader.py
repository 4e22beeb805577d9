"""The JSON reader against simdjson, and the "scan" command's reading on one worker and on all.

Run with ``PYTHONPATH=python python -m benchmarks.json_reader`` (``--symbols``/``--bars``/
``--pairs`` to change the size). Reports, from one run:

- the reader's throughput on the scan payload against simdjson's DOM parser (pysimdjson, in the
  same process), both in processor time, as interleaved pairs: ours is a "version" command
  carrying the payload under an ignored key (the whole text is read into a document, nothing is
  converted), the peer is ``simdjson.Parser().parse`` of the same bytes;
- the reading of a "scan" command (parse and convert, with a condition that needs no indicator)
  with the calling thread confined to one processor against all of them, in wall time, as
  interleaved pairs, with the load average beside it.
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
    """Wall time of a scan that only reads (no indicator), on one processor and on all."""
    data_symbols = sorted(json.loads(text)["data"])
    bare = Screener(json.dumps({"universe": data_symbols,
                                "condition": {"type": "all", "conditions": []}}))
    allowed = os.sched_getaffinity(0)
    one_cpu = {min(allowed)}

    def confined():
        os.sched_setaffinity(0, one_cpu)
        try:
            return _wall(lambda: bare.command(text), 3)
        finally:
            os.sched_setaffinity(0, allowed)

    out_all = bare.command(text)
    os.sched_setaffinity(0, one_cpu)
    try:
        out_one = bare.command(text)
    finally:
        os.sched_setaffinity(0, allowed)
    if out_one != out_all:
        raise SystemExit("the responses on one worker and on all differ")
    one, every = [], []
    load0 = os.getloadavg()[0]
    for _ in range(pairs):
        one.append(confined())
        every.append(_wall(lambda: bare.command(text), 3))
    load1 = os.getloadavg()[0]
    speedup = statistics.median(a / b for a, b in zip(one, every))
    return statistics.median(one), statistics.median(every), speedup, len(allowed), (load0, load1)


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
        one, every, speedup, n, load = scan_reading(text, args.pairs)
        print(f"scan reading (parse + convert, no indicator): 1 worker {one * 1e3:.1f} ms, "
              f"{n} workers {every * 1e3:.1f} ms, wall, median of {args.pairs} interleaved pairs: "
              f"x{speedup:.2f}; load average {load[0]:.1f} -> {load[1]:.1f}")


if __name__ == "__main__":
    main()

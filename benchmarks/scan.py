"""Scan throughput: 500 symbols x 2,000 bars through five indicator expressions, from JSON text.

Run with ``PYTHONPATH=python python3 benchmarks/scan.py`` (``--symbols``/``--bars``/``--repeat``
to change the size). Reports, from one run:

- bars per second of the whole "scan" command (text in, result text out);
- the split between reading the JSON (parsing the text, then converting the values to records)
  and replaying the bars through the indicators;
- the speed-up of the worker pool over a single worker. The pool starts one worker per processor
  the calling thread may use, so the single-worker run confines this thread to one processor.

Reading is measured with two commands over the same data: a "version" command carrying the data
under an ignored key (the text is parsed, nothing is converted), and a scan whose condition needs no
indicator (parse, conversion and a replay that only records bars). Replay is the rest of the full
scan, taken with the same number of workers. Each figure is the best of --repeat runs.
"""

from __future__ import annotations

import argparse
import json
import os
import random
import time

from quorva_screener import Screener


def market(symbols: int, bars: int, seed: int = 1):
    rnd = random.Random(seed)
    data = {}
    for s in range(symbols):
        close = 20.0 + 80.0 * rnd.random()
        candles = []
        for t in range(bars):
            open_ = close
            close = max(0.01, open_ * (1.0 + rnd.gauss(0.0002, 0.02)))
            high = max(open_, close) * (1.0 + 0.01 * rnd.random())
            low = min(open_, close) * (1.0 - 0.01 * rnd.random())
            candles.append([1_700_000_000 + 60 * t, round(open_, 4), round(high, 4), round(low, 4),
                            round(close, 4), float(rnd.randint(1_000, 100_000))])
        data[f"S{s:04d}"] = candles
    return data


def ind(name, *params):
    return {"kind": "indicator", "name": name, "params": list(params)}


CLOSE = {"kind": "price", "field": "close"}


def spec(universe, with_indicators=True):
    if not with_indicators:
        return {"universe": universe, "condition": {"type": "all", "conditions": []}}
    return {
        "universe": universe,
        "condition": {"type": "all", "conditions": [
            {"type": "cmp", "left": CLOSE, "op": "gt", "right": ind("Sma", 200)},
            {"type": "cmp", "left": ind("Ema", 20), "op": "gt", "right": ind("Sma", 50)},
            {"type": "rising", "expr": ind("Ema", 50), "bars": 5},
            {"type": "cmp", "left": ind("Sma", 20), "op": "crosses_above", "right": ind("Sma", 50)},
        ]},
        "rank": {"by": {"kind": "div", "left": CLOSE, "right": ind("Sma", 200)}, "desc": True},
        "limit": 20,
    }


def best_of(repeat, fn):
    """Best wall time and best processor time (all threads) of `repeat` calls, and the output."""
    walls, cpus = [], []
    for _ in range(repeat):
        w0, c0 = time.perf_counter(), time.process_time()
        out = fn()
        walls.append(time.perf_counter() - w0)
        cpus.append(time.process_time() - c0)
    return (min(walls), min(cpus)), out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--symbols", type=int, default=500)
    ap.add_argument("--bars", type=int, default=2000)
    ap.add_argument("--repeat", type=int, default=3)
    args = ap.parse_args()

    data = market(args.symbols, args.bars)
    universe = sorted(data)
    total_bars = args.symbols * args.bars
    data_text = json.dumps(data, separators=(",", ":"))
    scan_text = '{"cmd":"scan","data":%s' % data_text
    parse_text = '{"cmd":"version","ignored":%s}' % data_text
    print(f"{args.symbols} symbols x {args.bars} bars = {total_bars:,} bars, "
          f"{len(scan_text) / 1e6:.1f} MB of JSON, {os.cpu_count()} processors")

    full = Screener(json.dumps(spec(universe)))
    bare = Screener(json.dumps(spec(universe, with_indicators=False)))
    allowed = os.sched_getaffinity(0)
    workers = len(allowed)
    scan_text += "}"

    read_pool, _ = best_of(args.repeat, lambda: bare.command(scan_text))
    pool, out_pool = best_of(args.repeat, lambda: full.command(scan_text))
    os.sched_setaffinity(0, {min(allowed)})
    try:
        parse, _ = best_of(args.repeat, lambda: full.command(parse_text))
        read_one, _ = best_of(args.repeat, lambda: bare.command(scan_text))
        one, out_one = best_of(args.repeat, lambda: full.command(scan_text))
    finally:
        os.sched_setaffinity(0, allowed)
    if out_one != out_pool:
        raise SystemExit("the pool's result differs from the single worker's")
    result = json.loads(out_pool)
    if "error" in result:
        raise SystemExit(result["error"])

    def ms(t):
        return f"{t * 1e3:8.1f} ms"

    def rate(t):
        return f"{total_bars / t / 1e6:7.2f} M bars/s" if t > 0 else "    (noise)"

    print(f"matches: {len(result['matches'])} (limit 20), scanned {result['scanned']}")
    print("                                 wall          processor")
    print(f"JSON parse only               {ms(parse[0])}   {ms(parse[1])}")
    print(f"parse + convert + record      {ms(read_one[0])}   {ms(read_one[1])}   (no indicators)")
    print(f"full scan, 1 worker           {ms(one[0])}   {ms(one[1])}   {rate(one[0])} overall")
    print(f"full scan, {workers} workers{' ' * max(0, 9 - len(str(workers)))}"
          f"{ms(pool[0])}   {ms(pool[1])}   {rate(pool[0])} overall")
    replay_cpu = one[1] - read_one[1]
    print(f"replay (processor time, full - no indicators): {ms(replay_cpu)} = {rate(replay_cpu)}"
          f" through 5 indicator expressions")
    print(f"share of the scan's processor time spent reading JSON: {read_one[1] / one[1] * 100:.0f} %")
    replay_one, replay_pool = one[0] - read_one[0], pool[0] - read_pool[0]
    speedup = f"x{replay_one / replay_pool:.2f}" if replay_one > 0 and replay_pool > 0 else "(noise)"
    print(f"pool speed-up (wall): whole scan x{one[0] / pool[0]:.2f}, replay {speedup}")


if __name__ == "__main__":
    main()

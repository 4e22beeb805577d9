"""One live bar from Python: what ``LiveScreener.feed(symbol, bar)`` costs per call for each form
of the bar, next to the one-row DataFrame path and the raw "feed" command text.

Run with ``PYTHONPATH=python python3 -m benchmarks.live_feed`` (``--bars``/``--repeat``). The
forms are measured in interleaved rounds in processor time (the machine is shared); each line
reports the median microseconds per bar over the rounds and the ratio to the one-row DataFrame.
"""

from __future__ import annotations

import argparse
import json
import statistics
import time
from collections import namedtuple
from typing import Any, Callable, Dict, List

import numpy as np

from quorva_screener import LiveScreener
from quorva_screener import spec as S

COLUMNS = ("time", "open", "high", "low", "close", "volume")
Bar = namedtuple("Bar", COLUMNS)


def bars(n: int, seed: int = 3) -> List[tuple]:
    rng = np.random.default_rng(seed)
    close = 50 * np.exp(np.cumsum(rng.normal(0, 0.01, n)))
    return [(int(i), float(c), float(c * 1.01), float(c * 0.99), float(c), 100.0)
            for i, c in enumerate(close)]


def forms(rows: List[tuple]) -> Dict[str, Callable[[LiveScreener], None]]:
    import pandas as pd

    tuples = rows
    dicts = [dict(zip(COLUMNS, r)) for r in rows]
    named = [Bar(*r) for r in rows]
    frames = [pd.DataFrame([r], columns=list(COLUMNS)) for r in rows]
    texts = [json.dumps({"cmd": "feed", "symbol": "AAA", "candle": list(r)}) for r in rows]

    def each(items: List[Any]) -> Callable[[LiveScreener], None]:
        def run(live: LiveScreener) -> None:
            for item in items:
                live.feed("AAA", item)
        return run

    def raw(live: LiveScreener) -> None:
        for t in texts:
            live.command(t)

    return {"tuple": each(tuples), "named tuple": each(named), "dict": each(dicts),
            "raw feed command": raw, "one-row DataFrame": each(frames)}


def main(argv: List[str] | None = None) -> int:
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--bars", type=int, default=2000)
    ap.add_argument("--repeat", type=int, default=5)
    args = ap.parse_args(argv)
    spec = S.scan_spec(["AAA"], S.cmp(S.ind("Rsi", 14), ">", 50))
    rows = bars(args.bars)
    runs = forms(rows)
    seen: Dict[str, List[float]] = {name: [] for name in runs}
    for _ in range(args.repeat):
        for name, run in runs.items():  # interleaved: every form once per round
            live = LiveScreener(spec)
            t0 = time.process_time()
            run(live)
            seen[name].append((time.process_time() - t0) / len(rows))
    base = statistics.median(seen["one-row DataFrame"])
    print(f"LiveScreener.feed, one bar per call ({args.bars} bars, {args.repeat} rounds, "
          "processor time)")
    for name, times in seen.items():
        m = statistics.median(times)
        print(f"  {name:<18} {m * 1e6:8.2f} us/bar   {m / base:6.4f} x one-row DataFrame")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())

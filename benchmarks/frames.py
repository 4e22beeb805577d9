"""DataFrames to a scan: what converting frames to the "scan" command costs next to the scan itself.

Run with ``PYTHONPATH=python python3 benchmarks/frames.py`` (``--symbols``/``--bars``/``--repeat``
to change the size). For pandas frames (and polars frames and NumPy structured arrays when
available) it reports, per million bars, the best of --repeat runs of:

- conversion: frames to candle records with NumPy, then the whole command serialised in one pass
  (``quorva_screener._frames.scan_command``; orjson when installed, else the standard encoder),
  split into the two steps;
- the scan: the screener answering that command (JSON reading, replay through five indicator
  expressions, result), on the worker pool;
- for scale, a row-by-row conversion (``itertuples``) of the pandas frames, the way a hand-written
  loop would do it.
"""

from __future__ import annotations

import argparse
import json
import time
from typing import Any, Callable, Dict, Tuple

import numpy as np

from quorva_screener import Screener
from quorva_screener import spec as S
from quorva_screener._frames import dumps, scan_command, to_series


def arrays(symbols: int, bars: int, seed: int = 1) -> Dict[str, Dict[str, np.ndarray]]:
    rng = np.random.default_rng(seed)
    out = {}
    for s in range(symbols):
        close = (20 + 80 * rng.random()) * np.exp(np.cumsum(rng.normal(2e-4, 0.02, bars)))
        open_ = np.concatenate(([close[0]], close[:-1]))
        out[f"S{s:04d}"] = {
            "time": 1_700_000_000 + 60 * np.arange(bars, dtype=np.int64),
            "open": open_.round(4),
            "high": (np.maximum(open_, close) * (1 + 0.01 * rng.random(bars))).round(4),
            "low": (np.minimum(open_, close) * (1 - 0.01 * rng.random(bars))).round(4),
            "close": close.round(4),
            "volume": rng.integers(1_000, 100_000, bars).astype(np.float64),
        }
    return out


def screen(universe):
    close = S.price("close")
    return S.scan_spec(universe, S.all_(
        S.cmp(close, ">", S.ind("Sma", 200)),
        S.cmp(S.ind("Ema", 20), ">", S.ind("Sma", 50)),
        S.rising(S.ind("Ema", 50), 5),
        S.cmp(S.ind("Sma", 20), "crosses_above", S.ind("Sma", 50)),
    ), rank=S.rank(S.div(close, S.ind("Sma", 200)), desc=True), limit=20)


def best(repeat: int, fn: Callable[[], Any]) -> Tuple[float, Any]:
    times, out = [], None
    for _ in range(repeat):
        t0 = time.perf_counter()
        out = fn()
        times.append(time.perf_counter() - t0)
    return min(times), out


def row_by_row(frames: Dict[str, Any]) -> str:
    data = {s: [[int(r.time), r.open, r.high, r.low, r.close, r.volume]
                for r in f.itertuples(index=False)] for s, f in frames.items()}
    return json.dumps({"cmd": "scan", "data": data})


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--symbols", type=int, default=500)
    ap.add_argument("--bars", type=int, default=2000)
    ap.add_argument("--repeat", type=int, default=3)
    args = ap.parse_args()

    columns = arrays(args.symbols, args.bars)
    total = args.symbols * args.bars
    per_m = 1e6 / total
    kinds: Dict[str, Dict[str, Any]] = {}
    try:
        import pandas as pd
        kinds["pandas"] = {s: pd.DataFrame(c) for s, c in columns.items()}
    except ImportError:
        pass
    try:
        import polars as pl
        kinds["polars"] = {s: pl.DataFrame(c) for s, c in columns.items()}
    except ImportError:
        pass
    dtype = [("time", "i8")] + [(k, "f8") for k in ("open", "high", "low", "close", "volume")]
    records = {}
    for s, c in columns.items():
        a = np.empty(args.bars, dtype=dtype)
        for k in c:
            a[k] = c[k]
        records[s] = a
    kinds["numpy structured"] = records

    screener = Screener(json.dumps(screen(sorted(columns))))
    print(f"{args.symbols} symbols x {args.bars} bars = {total:,} bars; best of {args.repeat}; "
          "seconds per million bars")
    print(f"{'input':<18}{'to records':>12}{'serialise':>12}{'conversion':>12}{'scan':>10}"
          f"{'conv/scan':>11}")
    reference = None
    for name, frames in kinds.items():
        rec, series = best(args.repeat, lambda: {s: to_series(s, f) for s, f in frames.items()})
        ser, _ = best(args.repeat, lambda: dumps({"cmd": "scan", "data": series}))
        conv, text = best(args.repeat, lambda: scan_command(frames))
        run, out = best(args.repeat, lambda: screener.command(text))
        if "error" in json.loads(out):
            raise SystemExit(out)
        if reference is None:
            reference = out
        elif out != reference:
            raise SystemExit(f"{name}: the scan's answer differs from the first input's")
        print(f"{name:<18}{rec * per_m:>12.3f}{ser * per_m:>12.3f}{conv * per_m:>12.3f}"
              f"{run * per_m:>10.3f}{conv / run:>10.2f}x")
    if "pandas" in kinds:
        loop, text = best(1, lambda: row_by_row(kinds["pandas"]))
        same = screener.command(text) == reference
        print(f"row-by-row loop over the pandas frames (itertuples): {loop * per_m:.3f} s per "
              f"million bars{'' if same else ' (answer differs!)'}")
    try:
        import orjson  # noqa: F401
        encoder = "orjson"
    except ImportError:
        encoder = "json (pip install orjson for a faster serialise step)"
    print(f"command text: {len(text) / total:.0f} bytes per bar; encoder: {encoder}")


if __name__ == "__main__":
    main()

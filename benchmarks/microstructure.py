"""Microstructure throughput: Vpin over 1,000,000 trades and OrderFlowImbalance over 1,000,000
order books, through the array API.

Run with ``PYTHONPATH=python python3 benchmarks/microstructure.py`` (``--steps``/``--repeat`` to
change the size). Each step carries one trade (for Vpin) or one three-level book (for
OrderFlowImbalance). The figures include reading the per-step Python records, which is most of
the cost; to show the indicator's own share, the same feed is also timed through a member that
does nearly nothing with it (SignedVolume for trades, QuotedSpread for books). Each figure is the
best of --repeat runs.
"""

from __future__ import annotations

import argparse
import time

import numpy as np

from quorva_screener import indicators


def market(steps: int, seed: int = 1):
    rng = np.random.default_rng(seed)
    mid = 100.0 * np.exp(np.cumsum(rng.normal(0.0, 1e-4, steps)))
    half = mid * rng.uniform(1e-5, 1e-4, steps)
    sizes = rng.uniform(0.1, 10.0, (steps, 7)).tolist()
    buys = (rng.uniform(size=steps) < 0.5).tolist()
    mid, half = mid.tolist(), half.tolist()
    trades = [[(m + h * (0.5 if b else -0.5), s[6], "buy" if b else "sell")]
              for m, h, s, b in zip(mid, half, sizes, buys)]
    books = [([(m - h, s[0]), (m - 2 * h, s[1]), (m - 3 * h, s[2])],
              [(m + h, s[3]), (m + 2 * h, s[4]), (m + 3 * h, s[5])])
             for m, h, s in zip(mid, half, sizes)]
    return np.asarray(mid), trades, books


def best_of(repeat: int, fn) -> float:
    best = float("inf")
    for _ in range(repeat):
        t0 = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - t0)
    return best


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--steps", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()

    t0 = time.perf_counter()
    close, trades, books = market(args.steps)
    print(f"built {args.steps:,} trades and books in {time.perf_counter() - t0:.2f} s")

    rows = [
        ("Vpin(50,50)", "Vpin", [50.0, 50], dict(trades=trades)),
        ("  baseline SignedVolume", "SignedVolume", [], dict(trades=trades)),
        ("OrderFlowImbalance(20)", "OrderFlowImbalance", [20], dict(books=books)),
        ("  baseline QuotedSpread", "QuotedSpread", [], dict(books=books)),
    ]
    print(f"{'indicator':<26} {'total':>9} {'per step':>10} {'steps/s':>12}")
    for label, name, params, feed in rows:
        seconds = best_of(args.repeat,
                          lambda: indicators.compute(name, params, close=close, **feed))
        print(f"{label:<26} {seconds:>7.3f} s {seconds / args.steps * 1e9:>7.0f} ns "
              f"{args.steps / seconds:>12,.0f}")


if __name__ == "__main__":
    main()

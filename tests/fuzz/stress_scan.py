"""The parallel scan over many symbols, repeated: the workload of the thread-sanitizer run.

python3 tests/fuzz/stress_scan.py [symbols] [rounds]

Scans `symbols` symbols (default 2,000) of 60 bars with every feed kind, per-symbol indicators,
a cross-section and a breadth condition, `rounds` times (default 3), and checks that every round
answers the same text, that a columnar scan (series checked and replayed on the workers) does too,
failing alike when a late symbol's times go backwards, and that the live road (feed_batch then
evaluate) answers a result."""

import json
import sys

import numpy as np

import _harness  # noqa: F401  (puts the package on the path)
import seeds
import shapes

from quorva_screener import Screener


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    universe = [f"S{i:05d}" for i in range(n)]
    ind = seeds.ind
    cond = {"type": "any", "conditions": [
        {"type": "cmp", "left": ind("Rsi", 5), "op": "gt", "right": ind("MedianMa", 8)},
        {"type": "cross_section", "expr": ind("Roc", 2), "metric": "z_score", "op": "gt",
         "value": 0},
        {"type": "breadth", "inner": {"type": "cmp", "left": ind("Sma", 3), "op": "gt",
                                      "right": ind("Ema", 5)}, "op": "ge", "ratio": 0.1},
        {"type": "cmp", "left": ind("Vpin", 0.5, 4), "op": "gt", "right": ind("QuotedSpread")},
        {"type": "cmp", "left": ind("TickIndex"), "op": "ge", "right": ind("FundingRate")},
    ]}
    spec = {"universe": universe, "condition": cond, "rank": {"by": ind("Stochastic", 5, 3),
                                                              "desc": True}, "limit": 50}
    s = Screener(json.dumps(spec))
    bars = 60

    def series(k):
        return {"candles": [[t, 10 + (t * k) % 7, 12 + (t * k) % 7, 9 + (t * k) % 5,
                             10.5 + (t + k) % 6, 100 + k] for t in range(1, bars + 1)],
                "books": [seeds.BOOK] * bars, "trades": [seeds.TRADES] * bars,
                "derivs": [seeds.DERIV] * bars, "sections": [seeds.SECTION] * bars}

    command = json.dumps({"cmd": "scan", "data": {sym: series(k) for k, sym in enumerate(universe)}})
    first = None
    for _ in range(rounds):
        answer = s.command(command)
        assert shapes.check_response(answer) == "result", answer[:300]
        assert first is None or answer == first, "a repeated scan answered differently"
        first = answer
    # The columnar scan: every series checked and replayed on the workers; a late symbol's time
    # fault is the one reported, every round.
    plain = Screener(json.dumps({**spec, "condition": cond["conditions"][0]}))
    t = np.arange(1, bars + 1, dtype=np.int64)
    columns = {sym: {"time": t, "open": 10.0 + (t * k) % 7, "high": 12.0 + (t * k) % 7,
                     "low": 9.0 + (t * k) % 5, "close": 10.5 + (t + k) % 6,
                     "volume": np.full(bars, 100.0 + k)} for k, sym in enumerate(universe)}
    answers = {plain.scan_columns(columns) for _ in range(rounds)}
    assert len(answers) == 1 and shapes.check_response(answers.pop()) == "result"
    columns[universe[-1]] = {**columns[universe[-1]], "time": t[::-1].copy()}
    answers = {plain.scan_columns(columns) for _ in range(rounds)}
    assert answers == {json.dumps({"error": f"parse: {universe[-1]}: column 'time' is not strictly "
                                            f"ascending at row 1 (59 after 60)", "ok": False},
                                  separators=(",", ":"))}, answers
    feeds = {k: v for k, v in seeds.FEEDS.items()}
    for k, sym in enumerate(universe[:200]):
        shapes.command(s, json.dumps({"cmd": "feed_batch", "symbol": sym,
                                      "candles": series(k)["candles"][:20], "feeds": feeds}))
    assert shapes.check_response(s.command('{"cmd":"evaluate"}')) == "result"
    print(f"stress_scan: {rounds} scans of {n} symbols x {bars} bars agree")


if __name__ == "__main__":
    main()

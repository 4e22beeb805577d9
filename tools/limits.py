#!/usr/bin/env python3
"""The heavy limits, each in its own child process with a capped address space, timed.

    PYTHONPATH=python python3 tools/limits.py [case ...]

Cases: brackets (a million nested brackets), text (a 300 MB command text), universe (a scan
over 100,000 symbols), candles (one symbol with a million candles, by scan and by feed_batch),
trades (a million trade prints in one step). Each must answer (a result or a clear error) within
its address-space cap (LIMIT_MB, default 8192) and without being killed; the script prints the
answer's head, the wall time and the peak resident set, and exits non-zero if a case fails.
"""

import os
import subprocess
import sys
import textwrap

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIMIT_MB = int(os.environ.get("LIMIT_MB", "8192"))

PRELUDE = f"""
import json, resource, sys, time
resource.setrlimit(resource.RLIMIT_AS, ({LIMIT_MB} << 20, {LIMIT_MB} << 20))
sys.path.insert(0, {os.path.join(ROOT, 'python')!r})
from quorva_screener import Screener
ind = lambda name, *p: {{"kind": "indicator", "name": name, "params": list(p)}}
def spec(universe, cond=None):
    cond = cond or {{"type": "cmp", "left": ind("Rsi", 14), "op": "gt", "right": ind("Sma", 20)}}
    return json.dumps({{"universe": universe, "condition": cond}})
def timed(s, text):
    t = time.perf_counter()
    answer = s.command(text)
    dt = time.perf_counter() - t
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss >> 10
    print(f"{{dt:8.2f}} s  peak RSS {{peak:6d}} MiB  answer {{answer[:120]}}")
    assert answer.startswith("{{")
"""

CASES = {
    "brackets": """
        s = Screener(spec(["AAA"]))
        timed(s, "[" * 1_000_000)
        timed(s, '{"cmd":"scan","data":' + '{"a":' * 1_000_000)
    """,
    "text": """
        s = Screener(spec(["AAA"]))
        timed(s, '{"cmd":"version","pad":"' + "x" * 300_000_000 + '"}')
        timed(s, '{"cmd":"feed_batch","symbol":"AAA","candles":[' + ",".join(["[1,1,1,1,1,1]"] * 20_000_000) + "]}")
    """,
    "universe": """
        universe = ["S%06d" % i for i in range(100_000)]
        s = Screener(spec(universe))
        bars = [[t, 10 + t % 3, 12, 9, 10 + t % 5, 100] for t in range(1, 31)]
        text = json.dumps({"cmd": "scan", "data": {u: bars for u in universe}})
        timed(s, text)
        for u in universe:
            s.command(json.dumps({"cmd": "feed", "symbol": u, "candle": bars[0]}))
        timed(s, '{"cmd":"evaluate"}')
    """,
    "candles": """
        s = Screener(spec(["AAA"]))
        bars = [[t, 10 + t % 3, 12, 9, 10 + t % 5, 100] for t in range(1, 1_000_001)]
        timed(s, json.dumps({"cmd": "scan", "data": {"AAA": bars}}))
        timed(s, json.dumps({"cmd": "feed_batch", "symbol": "AAA", "candles": bars}))
        timed(s, '{"cmd":"evaluate"}')
    """,
    "trades": """
        cond = {"type": "cmp", "left": ind("Vpin", 0.5, 10), "op": "ge", "right": ind("TradeImbalance", 5)}
        s = Screener(spec(["AAA"], cond))
        trades = [[10 + (i % 7) / 10, 1 + i % 3, "buy" if i % 2 else "sell"] for i in range(1_000_000)]
        timed(s, json.dumps({"cmd": "feed", "symbol": "AAA", "candle": [1, 10, 11, 9, 10.5, 100],
                             "feeds": {"trades": trades}}))
        timed(s, json.dumps({"cmd": "scan", "data": {"AAA": {"candles": [[1, 10, 11, 9, 10.5, 100]],
                                                              "trades": [trades]}}}))
    """,
}


def main():
    names = sys.argv[1:] or list(CASES)
    failed = []
    for name in names:
        print(f"== {name}", flush=True)
        out = subprocess.run([sys.executable, "-c", PRELUDE + textwrap.dedent(CASES[name])],
                             capture_output=True, text=True)
        print(out.stdout, end="")
        if out.returncode != 0:
            failed.append(name)
            print(f"FAILED ({out.returncode}): {out.stderr[-2000:]}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

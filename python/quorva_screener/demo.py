"""The README's demo: a screen over a bundled, deterministic market of 30 symbols.

Run it with ``python -m quorva_screener.demo``. It builds a scan specification, replays 300 daily
bars of every symbol through the screener with one "scan" command, and prints the matches as a
table followed by the raw JSON response.
"""

from __future__ import annotations

import json
import math
from typing import Any, Dict, List


def _walk(seed: int, bars: int) -> List[List[float]]:
    """A seeded random walk of daily candles [time, open, high, low, close, volume]."""
    state = seed * 2654435761 % 4294967296 or 1

    def uniform() -> float:
        nonlocal state
        state = (1664525 * state + 1013904223) % 4294967296
        return state / 4294967296.0

    close = 20.0 + 80.0 * uniform()
    drift = (uniform() - 0.45) * 0.002
    candles = []
    for i in range(bars):
        open_ = close
        ret = drift + 0.02 * (uniform() + uniform() + uniform() - 1.5)
        close = max(open_ * math.exp(ret), 0.01)
        high = max(open_, close) * (1.0 + 0.01 * uniform())
        low = min(open_, close) * (1.0 - 0.01 * uniform())
        volume = float(int(100000 * (0.5 + uniform())))
        day = 1_700_000_000_000 + 86_400_000 * i  # milliseconds since the epoch
        candles.append([day, round(open_, 4), round(high, 4), round(low, 4), round(close, 4), volume])
    return candles


SYMBOLS = [f"SYM{i:02d}" for i in range(30)]


def market(bars: int = 300) -> Dict[str, List[List[float]]]:
    """The bundled market: 30 symbols of ``bars`` daily candles each."""
    return {symbol: _walk(i + 1, bars) for i, symbol in enumerate(SYMBOLS)}


def _indicator(name: str, *params: float) -> Dict[str, Any]:
    return {"kind": "indicator", "name": name, "params": list(params)}


CLOSE = {"kind": "price", "field": "close"}
SMA50 = _indicator("Sma", 50)
EMA20 = _indicator("Ema", 20)

# Uptrend screen: the close above a rising 50-day average, the 20-day exponential average above
# it too; the strongest first, measured by how far the close stands above its 50-day average.
SPEC: Dict[str, Any] = {
    "universe": SYMBOLS,
    "timeframe": "1d",
    "condition": {
        "type": "all",
        "conditions": [
            {"type": "cmp", "left": CLOSE, "op": "gt", "right": SMA50},
            {"type": "rising", "expr": SMA50, "bars": 5},
            {"type": "cmp", "left": EMA20, "op": "gt", "right": SMA50},
        ],
    },
    "rank": {"by": {"kind": "div", "left": CLOSE, "right": SMA50}, "desc": True},
    "limit": 10,
}


def main() -> None:
    from . import Screener, __version__

    screener = Screener(json.dumps(SPEC))
    response = screener.command(json.dumps({"cmd": "scan", "data": market()}))
    result = json.loads(response)
    if "error" in result:
        raise SystemExit(f"scan failed: {result['error']}")

    print(f"quorva_screener {__version__}: {len(SYMBOLS)} symbols x 300 daily bars")
    print("screen: close > Sma(50), Sma(50) rising over 5 bars, Ema(20) > Sma(50)")
    print("ranked by close / Sma(50), best 10\n")
    header = f"{'#':>2}  {'symbol':<7}{'close':>10}{'Sma(50)':>10}{'Ema(20)':>10}{'close/Sma':>11}"
    print(header)
    print("-" * len(header))
    for n, match in enumerate(result["matches"], 1):
        v = match["values"]
        print(f"{n:>2}  {match['symbol']:<7}{v['price.close']:>10.2f}{v['Sma(50)']:>10.2f}"
              f"{v['Ema(20)']:>10.2f}{match['score']:>11.4f}")
    print(f"\nshowing {len(result['matches'])} matches (limit 10); {result['scanned']} symbols scanned\n")
    print(response)


if __name__ == "__main__":
    main()

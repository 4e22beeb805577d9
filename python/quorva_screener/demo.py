"""The README's demo: a screen over a bundled, deterministic market of 30 symbols.

Run it with ``python -m quorva_screener.demo``.
"""

from __future__ import annotations

import math
from typing import Dict, List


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
        day = 1_700_000_000 + 86400 * i
        candles.append([day, round(open_, 4), round(high, 4), round(low, 4), round(close, 4), volume])
    return candles


SYMBOLS = [f"SYM{i:02d}" for i in range(30)]


def market(bars: int = 300) -> Dict[str, List[List[float]]]:
    """The bundled market: 30 symbols of ``bars`` daily candles each."""
    return {symbol: _walk(i + 1, bars) for i, symbol in enumerate(SYMBOLS)}


def main() -> None:
    import numpy as np

    from . import __version__
    from .indicators import compute

    print(f"quorva_screener {__version__}: 30 symbols x 300 daily bars")
    print(f"{'symbol':<8}{'close':>10}{'Sma(50)':>12}{'Ema(20)':>12}")
    for symbol, candles in market().items():
        close = np.array([c[4] for c in candles])
        sma = compute("Sma", [50], close=close)["value"][-1]
        ema = compute("Ema", [20], close=close)["value"][-1]
        if close[-1] > sma and ema > sma:
            print(f"{symbol:<8}{close[-1]:>10.2f}{sma:>12.2f}{ema:>12.2f}")


if __name__ == "__main__":
    main()

"""Reference helpers shared by the family and peer tests: random bars and the textbook
smoothings (an EMA seeded with the mean of its first n inputs, Wilder's average, Wilder's ATR).

The smoothings take and give lists in which None marks a step without a value; a None input is
skipped and passed through.
"""

import numpy as np

from _smoothing_reference import fma


def bars(n, seed, base=100.0, open_noise=0.5):
    """A random walk of n bars: close steps N(0, 1) from `base`, the open N(0, open_noise) off the
    close, the high and low up to 1 beyond them, the volume uniform in [0, 1000)."""
    rng = np.random.default_rng(seed)
    close = base + np.cumsum(rng.normal(0.0, 1.0, n))
    open_ = close + rng.normal(0.0, open_noise, n)
    high = np.maximum(open_, close) + rng.uniform(0.0, 1.0, n)
    low = np.minimum(open_, close) - rng.uniform(0.0, 1.0, n)
    volume = rng.uniform(0.0, 1000.0, n)
    return dict(open=open_, high=high, low=low, close=close, volume=volume)


def market(n, seed, cycle=20.0):
    """Closes: a random walk of N(0, 0.6) steps plus a sine of amplitude 4 and the given period."""
    rng = np.random.default_rng(seed)
    t = np.arange(n)
    return 100.0 + np.cumsum(rng.normal(0, 0.6, n)) + 4.0 * np.sin(2 * np.pi * t / cycle)


def _seeded(xs, n, step):
    out, acc, e = [], [], None
    for x in xs:
        if x is None:
            out.append(None)
            continue
        if len(acc) < n:
            acc.append(x)
            if len(acc) < n:
                out.append(None)
                continue
            e = sum(acc) / n
        else:
            e = step(e, x)
        out.append(e)
    return out


def ema_seed(xs, n, alpha=None):
    """The EMA with factor `alpha` (2 / (n + 1) by default) seeded with the mean of the first n."""
    a = 2 / (n + 1) if alpha is None else alpha
    return _seeded(xs, n, lambda e, x: a * x + (1 - a) * e)


def wilder(xs, n):
    """Wilder's average: seeded with the mean of the first n, then (e (n - 1) + x) / n."""
    return _seeded(xs, n, lambda e, x: (e * (n - 1) + x) / n)


def ref_atr(h, l, c, n):
    """Wilder's ATR as the library computes it: the first true range is high - low, the seed the
    plain sum of the first n divided by n, each later step a correctly rounded fma times 1/n."""
    out, acc, avg = [], [], None
    for i in range(len(h)):
        tr = h[i] - l[i] if i == 0 else max(h[i] - l[i], abs(h[i] - c[i - 1]), abs(l[i] - c[i - 1]))
        if len(acc) < n:
            acc.append(tr)
            if len(acc) == n:
                s = 0.0
                for v in acc:
                    s += v
                avg = s / n
        else:
            avg = fma(avg, n - 1.0, tr) * (1.0 / n)
        out.append(avg)
    return out

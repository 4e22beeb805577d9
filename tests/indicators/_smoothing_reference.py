"""Slow, obviously right reference states shared by the family tests.

They repeat the library's arithmetic step for step in Python doubles (fma is computed exactly
through fractions and rounded once), so that results can be compared bit for bit.
"""

import math
from fractions import Fraction

NAN = float("nan")


def fma(a, b, c):
    return float(Fraction(a) * Fraction(b) + Fraction(c))


class EmaSeed:
    def __init__(self, n, alpha=None):
        self.n = n
        self.alpha = 2.0 / (n + 1.0) if alpha is None else alpha
        self.beta = 1.0 - self.alpha
        self.seen, self.total, self.value = 0, 0.0, None

    def push(self, x):
        if self.seen < self.n:
            self.total += x
            self.seen += 1
            if self.seen < self.n:
                return None
            self.value = self.total / self.n
            return self.value
        self.value = fma(self.alpha, x, self.beta * self.value)
        return self.value


class SumRing:
    """The simple moving average's ring, re-summed exactly every 16 x period updates."""

    def __init__(self, n):
        self.n, self.slots, self.idx, self.filled, self.sum, self.since = n, [0.0] * n, 0, 0, 0.0, 0

    def push(self, x):
        if self.filled < self.n:
            self.slots[self.idx] = x
            self.sum = self.sum + x
            self.filled += 1
        else:
            self.sum = self.sum + (x - self.slots[self.idx])
            self.slots[self.idx] = x
        self.idx = (self.idx + 1) % self.n
        self.since += 1
        if self.since == 16 * self.n:
            s = 0.0
            for v in self.slots[self.idx:] + self.slots[: self.idx]:
                s += v
            self.sum, self.since = s, 0
        return self.sum / self.n if self.filled == self.n else None


class Wma:
    def __init__(self, n):
        self.n, self.win, self.s, self.w = n, [], 0.0, 0.0
        self.den = n * (n + 1.0) / 2.0

    def push(self, x):
        if len(self.win) < self.n:
            self.win.append(x)
            self.s += x
            if len(self.win) < self.n:
                return None
            self.w = 0.0
            for i, v in enumerate(self.win):
                self.w += (i + 1.0) * v
            return self.w / self.den
        y = self.win.pop(0)
        self.win.append(x)
        self.w = self.w + self.n * x - self.s
        self.s = self.s + x - y
        return self.w / self.den


class Rsi:
    """Wilder's RSI; push_change feeds a change directly."""

    def __init__(self, n):
        self.n, self.prev, self.gains, self.losses, self.ag, self.al = n, None, [], [], None, None

    def push(self, x):
        if self.prev is None:
            self.prev = x
            return None
        change, self.prev = x - self.prev, x
        return self.push_change(change)

    def push_change(self, change):
        gain = change if change > 0 else 0.0
        loss = -change if change < 0 else 0.0
        if self.ag is None:
            self.gains.append(gain)
            self.losses.append(loss)
            if len(self.gains) < self.n:
                return None
            g = l = 0.0
            for a, b in zip(self.gains, self.losses):
                g += a
                l += b
            self.ag, self.al = g / self.n, l / self.n
        else:
            self.ag = fma(self.ag, self.n - 1.0, gain) * (1.0 / self.n)
            self.al = fma(self.al, self.n - 1.0, loss) * (1.0 / self.n)
        total = self.ag + self.al
        return 50.0 if total == 0 else self.ag * 100.0 / total


def run(state_or_fn, closes):
    """Feeds closes to a reference (an object with push, or a function of one close) and
    returns the series with NaN where nothing was yielded."""
    push = state_or_fn.push if hasattr(state_or_fn, "push") else state_or_fn
    out = []
    for x in closes:
        v = push(x)
        out.append(NAN if v is None else v)
    return out


def random_walk(n, seed=7, start=100.0):
    import numpy as np

    rng = np.random.default_rng(seed)
    return [float(v) for v in start + np.cumsum(rng.normal(size=n))]


def bits_equal(a, b):
    return len(a) == len(b) and all(
        (math.isnan(x) and math.isnan(y)) or x == y for x, y in zip(a, b)
    )


class Cmo:
    """Chande's momentum from running sums of a window of (gain, loss) pairs; a sum whose
    window holds no non-zero term is exactly 0."""

    def __init__(self, m):
        self.m, self.prev, self.win, self.sg, self.sl = m, None, [], 0.0, 0.0

    def push(self, x):
        if self.prev is None:
            self.prev = x
            return None
        d, self.prev = x - self.prev, x
        g, l = (d if d > 0 else 0.0), (-d if d < 0 else 0.0)
        self.win.append((g, l))
        if len(self.win) > self.m:
            og, ol = self.win.pop(0)
            self.sg -= og
            self.sl -= ol
        self.sg += g
        self.sl += l
        if not any(a != 0 for a, _ in self.win):
            self.sg = 0.0
        if not any(b != 0 for _, b in self.win):
            self.sl = 0.0
        if len(self.win) < self.m:
            return None
        total = self.sg + self.sl
        return 0.0 if total == 0 else 100.0 * (self.sg - self.sl) / total

"""Slow, obviously right reference of the swing tracker and of every swing-based member, in
Python doubles with the library's order of operations, so results compare bit for bit. Also the
helpers that turn a list of swing prices into bars."""

import math

import numpy as np

NAN = float("nan")
TINY = 2.2250738585072014e-308


class Swings:
    """5 % reversal swing points, the last `cap` kept as (price, kind, bar)."""

    def __init__(self, cap, t=0.05):
        self.cap, self.t = cap, t
        self.started, self.up, self.ext, self.ext_bar = False, True, 0.0, 0
        self.bar, self.points = -1, []

    def step(self, h, l):
        self.bar += 1
        if not self.started:
            self.started, self.ext, self.ext_bar = True, h, self.bar
            return False
        if self.up:
            if h > self.ext:
                self.ext, self.ext_bar = h, self.bar
                return False
            if not l <= (1.0 - self.t) * self.ext:
                return False
            self.points.append((self.ext, 1, self.ext_bar))
            self.up, self.ext = False, l
        else:
            if l < self.ext:
                self.ext, self.ext_bar = l, self.bar
                return False
            if not h >= (1.0 + self.t) * self.ext:
                return False
            self.points.append((self.ext, -1, self.ext_bar))
            self.up, self.ext = True, h
        self.ext_bar = self.bar
        self.points = self.points[-self.cap:]
        return True


def path(prices, first_low=None):
    """Flat bars (open = high = low = close) visiting each swing price in turn, then one bar that
    confirms the last. A leading bar 10 % higher is added when the first price is a swing low
    (first_low, or guessed from the first move), since the tracker starts out tracking a rise."""
    if first_low is None:
        first_low = prices[1] > prices[0]
    seq = ([prices[0] * 1.1] if first_low else []) + list(prices)
    last_is_low = seq[-1] < seq[-2]
    seq.append(seq[-1] * (1.06 if last_is_low else 0.94))
    a = np.array(seq, dtype=float)
    return dict(open=a, high=a, low=a, close=a)


def run_bars(data, fn):
    """Steps `fn(h, l) -> value or None` over the bars; NaN where nothing is yielded."""
    return [NAN if (v := fn(h, l)) is None else v for h, l in zip(data["high"], data["low"])]


def in_range(x, lo, hi):
    return lo <= x <= hi


def equal(a, b):
    return abs(a - b) <= 0.03 * max(abs(a), abs(b), TINY)


def last_low(p):
    return 1.0 if p[-1][1] < 0 else -1.0


def div(a, b):
    if b == 0.0:
        return NAN if a == 0.0 or math.isnan(a) else math.copysign(math.inf, a) * math.copysign(1.0, b)
    return a / b


def xabcd(bounds):
    def test(p):
        x, a, b, c, d = (q[0] for q in p)
        xa, ab, bc, cd, ad = a - x, b - a, c - b, d - c, d - a
        ratios = (abs(div(ab, xa)), abs(div(bc, ab)), abs(div(cd, bc)), abs(div(ad, xa)))
        if all(in_range(r, lo, hi) for r, (lo, hi) in zip(ratios, bounds)):
            return last_low(p)
        return 0.0
    return 5, test


def cypher(p):
    x, a, b, c, d = (q[0] for q in p)
    xa, xc = a - x, c - x
    ok = (in_range(abs(div(b - a, xa)), 0.382, 0.618) and in_range(abs(div(xc, xa)), 1.272, 1.414)
          and in_range(abs(div(d - c, xc)), 0.74, 0.83))
    return last_low(p) if ok else 0.0


def abcd(p):
    a, b, c, d = (q[0] for q in p)
    ab, bc, cd = abs(b - a), abs(b - c), abs(d - c)
    ok = (in_range(div(bc, ab), 0.382, 0.886) and in_range(div(cd, bc), 1.13, 2.618)
          and abs(ab - cd) <= 0.1 * max(ab, cd, TINY))
    return last_low(p) if ok else 0.0


def three_drives(p):
    leg = [None] + [abs(p[k][0] - p[k - 1][0]) for k in range(1, 7)]
    alike = lambda a, b, tol: abs(a - b) <= tol * max(a, b, TINY)  # noqa: E731
    ok = (all(in_range(div(leg[k], leg[k - 1]), 1.13, 1.75) for k in (2, 4, 6))
          and alike(leg[2], leg[4], 0.2) and alike(leg[4], leg[6], 0.2)
          and alike(leg[1], leg[3], 0.3) and alike(leg[3], leg[5], 0.3))
    return last_low(p) if ok else 0.0


def highs_lows(p):
    if p[3][1] > 0:
        return p[1][0], p[3][0], p[0][0], p[2][0]
    return p[0][0], p[2][0], p[1][0], p[3][0]


def head_and_shoulders(p):
    s1, n1, head, n2, s2 = (q[0] for q in p)
    if not (equal(s1, s2) and equal(n1, n2)):
        return 0.0
    if p[4][1] > 0:
        return -1.0 if head > s1 and head > s2 else 0.0
    return 1.0 if head < s1 and head < s2 else 0.0


def cup_and_handle(p):
    if not equal(p[0][0], p[2][0]):
        return 0.0
    cup, rim, handle = p[1][0], p[2][0], p[3][0]
    if p[3][1] < 0:
        return 1.0 if cup < handle < rim else 0.0
    return -1.0 if rim < handle < cup else 0.0


def flag_pennant(p):
    pole = p[1][0] - p[0][0]
    if pole == 0.0 or not abs(p[2][0] - p[1][0]) < 0.5 * abs(pole):
        return 0.0
    return 1.0 if p[1][1] > 0 else -1.0


def wedge(p):
    h1, h2, l1, l2 = highs_lows(p)
    dh, dl = h2 - h1, l2 - l1
    if dl > dh and dl > 0.0 and dh > 0.0:
        return -1.0
    if dl < 0.0 and dh < 0.0 and dh < dl:
        return 1.0
    return 0.0


def triangle(p):
    h1, h2, l1, l2 = highs_lows(p)
    hl, ll = equal(h1, h2), equal(l1, l2)
    up, down = l2 > 1.03 * l1, h2 < 0.97 * h1
    if hl and up:
        return 1.0
    if ll and down:
        return -1.0
    if not hl and not ll and down and up:
        return last_low(p)
    return 0.0


def rectangle(p):
    h1, h2, l1, l2 = highs_lows(p)
    return last_low(p) if equal(h1, h2) and equal(l1, l2) else 0.0


PATTERNS = {
    "Gartley": xabcd(((0.55, 0.7), (0.382, 0.886), (1.13, 1.618), (0.74, 0.84))),
    "Bat": xabcd(((0.382, 0.5), (0.382, 0.886), (1.618, 2.618), (0.84, 0.93))),
    "Butterfly": xabcd(((0.74, 0.84), (0.382, 0.886), (1.618, 2.618), (1.27, 1.618))),
    "Crab": xabcd(((0.382, 0.618), (0.382, 0.886), (2.24, 3.618), (1.55, 1.65))),
    "Shark": xabcd(((1.13, 1.618), (1.618, 2.24), (0.382, 0.886), (0.886, 1.13))),
    "Cypher": (5, cypher),
    "Abcd": (4, abcd),
    "ThreeDrives": (7, three_drives),
    "DoubleTopBottom": (3, lambda p: last_low(p) if equal(p[0][0], p[2][0]) else 0.0),
    "TripleTopBottom": (5, lambda p: last_low(p) if equal(p[0][0], p[2][0]) and equal(p[2][0], p[4][0])
                        else 0.0),
    "HeadAndShoulders": (5, head_and_shoulders),
    "CupAndHandle": (4, cup_and_handle),
    "FlagPennant": (3, flag_pennant),
    "Wedge": (4, wedge),
    "Triangle": (4, triangle),
    "RectangleRange": (4, rectangle),
}


def pattern(name):
    n, test = PATTERNS[name]
    s = Swings(n)

    def step(h, l):
        added = s.step(h, l)
        if len(s.points) < n:
            return None
        return test(s.points) if added else 0.0
    return step


def swing_walk(n_swings=600, seed=3):
    """Bars zig-zagging between swing prices whose legs are Fibonacci-like multiples of the
    previous leg (so that the harmonic members fire), with small noise bars in between."""
    rng = np.random.default_rng(seed)
    ratios = [0.382, 0.5, 0.618, 0.707, 0.786, 0.886, 1.0, 1.13, 1.272, 1.414, 1.618, 2.0, 2.24,
              2.618, 3.14]
    price, leg, up = 100.0, 12.0, True
    highs, lows = [], []
    for _ in range(n_swings):
        leg = min(max(leg * ratios[rng.integers(len(ratios))], 6.0), 60.0)
        if not up and price - leg < 20.0:
            leg = price - 20.0
        target = price + leg if up else price - leg
        steps = int(rng.integers(1, 4))
        for k in range(1, steps + 1):
            mid = price + (target - price) * k / steps
            wiggle = mid * float(rng.uniform(0.0, 0.01))
            highs.append(mid + wiggle)
            lows.append(mid - wiggle)
        price, up = target, not up
    high, low = np.array(highs), np.array(lows)
    close = (high + low) / 2.0
    return dict(open=close.copy(), high=high, low=low, close=close)

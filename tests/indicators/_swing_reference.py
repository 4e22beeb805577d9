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
        if a == 0.0 or math.isnan(a):
            return NAN
        return math.copysign(math.inf, a) * math.copysign(1.0, b)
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
    "TripleTopBottom": (5, lambda p: last_low(p)
                        if equal(p[0][0], p[2][0]) and equal(p[2][0], p[4][0]) else 0.0),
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


# ---- Fibonacci tools --------------------------------------------------------------------

RETRACE = (0.0, 0.236, 0.382, 0.5, 0.618, 0.786, 1.0)


def midpoint(a, b):
    return (a + b) / 2.0


def fib_time_zones(pts, bar):
    b = bar - pts[-1][2]
    zone, nxt, on = 1, 2, False
    while zone <= b:
        on = on or zone == b
        zone, nxt = nxt, zone + nxt
    return [1.0 if on else 0.0, float(zone - b)]


def auto_fib(pts, bar):
    best, widest = 0, -1.0
    for i in range(len(pts) - 1):
        move = abs(pts[i + 1][0] - pts[i][0])
        if move >= widest:
            best, widest = i, move
    a, b = pts[best][0], pts[best + 1][0]
    return [b + k * (a - b) for k in RETRACE]


def golden_pocket(pts, bar):
    p1, p2 = pts[0][0], pts[1][0]
    u, v = p2 + 0.618 * (p1 - p2), p2 + 0.65 * (p1 - p2)
    return [min(u, v), midpoint(min(u, v), max(u, v)), max(u, v)]


def fib_fan(pts, bar):
    (p1, _, i1), (p2, _, i2) = pts
    q = div(float(bar) - float(i1), float(i2) - float(i1))
    return [p1 + k * (p2 - p1) * q for k in (0.382, 0.5, 0.618)]


def fib_arcs(pts, bar):
    (p1, _, i1), (p2, _, i2) = pts
    q = div(float(bar) - float(i2), float(i2) - float(i1))
    w = math.sqrt(max(1.0 - q * q, 0.0))
    return [p2 + k * (p1 - p2) * w for k in (0.382, 0.5, 0.618)]


def fib_channel(pts, bar):
    (p1, _, i1), (p2, _, i2), (p3, _, i3) = pts
    slope = div(p3 - p1, float(i3) - float(i1))
    base = p1 + (float(bar) - float(i1)) * slope
    f = p2 - (p1 + (float(i2) - float(i1)) * slope)
    return [base, base + 0.618 * f, base + f, base + 1.618 * f]


def fib_confluence(pts, bar):
    cands = []
    for i in range(len(pts) - 1):
        a, b = pts[i][0], pts[i + 1][0]
        cands += [b + k * (a - b) for k in (0.382, 0.5, 0.618)]
    best_size, best_sum = 0, 0.0
    for a in cands:
        size, total = 0, 0.0
        for e in cands:
            if abs(e - a) <= 0.03 * max(abs(e), abs(a), TINY):
                size, total = size + 1, total + e
        if size >= best_size:
            best_size, best_sum = size, total
    return [best_sum / best_size, float(best_size)]


# name: (points kept, points needed, levels(points, current bar)).
FIB = {
    "FibRetracement": (2, 2, lambda p, bar: [p[1][0] + k * (p[0][0] - p[1][0]) for k in RETRACE]),
    "AutoFib": (6, 2, auto_fib),
    "GoldenPocket": (2, 2, golden_pocket),
    "FibExtension": (2, 2, lambda p, bar: [p[0][0] + k * (p[1][0] - p[0][0])
                                           for k in (1.272, 1.414, 1.618, 2.0, 2.618)]),
    "FibProjection": (3, 3, lambda p, bar: [p[2][0] + k * (p[1][0] - p[0][0])
                                            for k in (0.618, 1.0, 1.618, 2.618)]),
    "FibFan": (2, 2, fib_fan),
    "FibArcs": (2, 2, fib_arcs),
    "FibChannel": (3, 3, fib_channel),
    "FibTimeZones": (2, 1, fib_time_zones),
    "FibConfluence": (6, 3, fib_confluence),
}


def fib_lines(name, data):
    """Every output line of a Fibonacci member over the bars, NaN where it yields nothing."""
    cap, need, levels = FIB[name]
    s = Swings(cap)
    rows = []
    for h, l in zip(data["high"], data["low"]):
        s.step(h, l)
        rows.append(levels(s.points, s.bar) if len(s.points) >= need else None)
    width = max(len(r) for r in rows if r is not None)
    return [[NAN if r is None else r[j] for r in rows] for j in range(width)]

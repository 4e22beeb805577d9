"""Order-book and trade microstructure: worked cases, slow references, feed rules, messages.

The references below restate each member step by step in plain Python floats (IEEE doubles, the
same operations in the same order), so the comparisons are bit for bit unless a case says
otherwise.
"""

import math

import numpy as np
import pytest

from quorva_screener import indicators as ind

BOOK_KINDS = ["OrderBookImbalanceTop1", "OrderBookImbalanceTopN", "OrderBookImbalanceFull",
              "Microprice", "QuotedSpread", "DepthSlope", "OrderFlowImbalance"]


def book(bids, asks):
    return {"bids": [list(level) for level in bids], "asks": [list(level) for level in asks]}


def buy(price, size):
    return [price, size, "buy"]


def sell(price, size):
    return [price, size, "sell"]


def run(name, params, steps):
    """Runs `name` over steps given as dicts with optional "book", "trades" and "close"."""
    n = len(steps)
    out = ind.compute(name, params,
                      close=[s.get("close", 100.0) for s in steps],
                      books=[s.get("book") for s in steps],
                      trades=[s.get("trades") for s in steps])
    return [None if math.isnan(v) else float(v) for v in out["value"]][:n]


def trades_only(*per_step):
    return [{"trades": t} for t in per_step]


def books_only(*books):
    return [{"book": b} for b in books]


# --- a market with gaps: steps without a book, without trades, with zero-size trades ---


def make_market(seed, n=400):
    rng = np.random.default_rng(seed)
    steps = []
    mid = 100.0
    for _ in range(n):
        mid *= math.exp(float(rng.normal(0.0, 0.002)))
        step = {"close": mid * (1.0 + float(rng.normal(0.0, 1e-4)))}
        if rng.uniform() < 0.85:
            half = mid * float(rng.uniform(1e-4, 5e-4))
            depth_b, depth_a = int(rng.integers(1, 6)), int(rng.integers(1, 6))
            step["book"] = book(
                [(mid - half * (k + 1), float(rng.choice([0.0, 1.0, 2.5, 7.0])))
                 for k in range(depth_b)],
                [(mid + half * (k + 1), float(rng.choice([0.0, 1.5, 3.0, 4.0])))
                 for k in range(depth_a)])
        if rng.uniform() < 0.8:
            step["trades"] = [
                [mid * (1.0 + float(rng.normal(0.0, 3e-4))),
                 0.0 if rng.uniform() < 0.1 else float(rng.uniform(0.1, 6.0)),
                 "buy" if rng.uniform() < 0.55 else "sell"]
                for _ in range(int(rng.integers(1, 5)))]
        steps.append(step)
    return steps


MARKET = make_market(11)


def midpoint(a, b):
    return (a + b) / 2.0


def sign(t):
    return 1.0 if t[2] == "buy" else -1.0


def signed(t):
    return t[1] if t[2] == "buy" else -t[1]


def ref_mid(step):
    b = step.get("book")
    m = midpoint(b["bids"][0][0], b["asks"][0][0]) if b else step["close"]
    return m if math.isfinite(m) and m > 0 else None


class WindowSum:
    """The running window sum: the oldest leaves, the new value enters, re-summed every period."""

    def __init__(self, n):
        self.n, self.w, self.s, self.count = n, [], 0.0, 0

    def push(self, x):
        if len(self.w) == self.n:
            self.s -= self.w.pop(0)
        self.w.append(x)
        self.s += x
        self.count += 1
        if self.count == self.n:
            self.s = 0.0
            for v in self.w:
                self.s += v
            self.count = 0

    def full(self):
        return len(self.w) == self.n


def per_book(f):
    return lambda steps: [f(s["book"]) if s.get("book") else None for s in steps]


def per_trade(make):
    """Runs a per-trade reference (a function of one trade returning the trade's outcome)."""
    def go(steps):
        handle, out = make(), []
        for s in steps:
            ts = s.get("trades") or []
            v = None
            for t in ts:
                v = handle(t)
            out.append(v if ts else None)
        return out
    return go


def ref_top(levels):
    def f(b):
        bs = sum_sizes(b["bids"][:levels])
        a = sum_sizes(b["asks"][:levels])
        return (bs - a) / (bs + a) if bs + a > 0 else 0.0
    return f


def sum_sizes(levels):
    s = 0.0
    for _, q in levels:
        s += q
    return s


def ref_microprice(b):
    (pb, qb), (pa, qa) = b["bids"][0], b["asks"][0]
    return midpoint(pb, pa) if qb + qa <= 0 else (qb * pa + pb * qa) / (qb + qa)


def ref_quoted(b):
    pb, pa = b["bids"][0][0], b["asks"][0][0]
    return (pa - pb) / midpoint(pb, pa) * 10000


def ref_depth_slope(b):
    if len(b["bids"]) == 1 or len(b["asks"]) == 1:
        return 0.0
    mid = midpoint(b["bids"][0][0], b["asks"][0][0])

    def slope(side, dist):
        sx = sy = sxx = sxy = cum = 0.0
        for p, q in side:
            x = dist(p)
            cum += q
            sx += x
            sy += cum
            sxx += x * x
            sxy += x * cum
        n = float(len(side))
        d = n * sxx - sx * sx
        return 0.0 if d == 0 else (n * sxy - sy * sx) / d

    return midpoint(slope(b["bids"], lambda p: mid - p), slope(b["asks"], lambda p: p - mid))


def ref_ofi(period):
    def go(steps):
        prev, events, out = None, WindowSum(period), []
        for s in steps:
            b = s.get("book")
            if not b:
                out.append(None)
                continue
            (pb, qb), (pa, qa) = b["bids"][0], b["asks"][0]
            if prev is None:
                prev = (pb, qb, pa, qa)
                out.append(None)
                continue
            pb0, qb0, pa0, qa0 = prev
            e = (qb * (pb >= pb0) - qb0 * (pb <= pb0) - qa * (pa <= pa0) + qa0 * (pa >= pa0))
            prev = (pb, qb, pa, qa)
            events.push(float(e))
            out.append(events.s if events.full() else None)
        return out
    return go


def ref_effective(steps):
    out = []
    for s in steps:
        m = ref_mid(s)
        if not s.get("trades") or m is None:
            out.append(None)
            continue
        t = s["trades"][-1]
        out.append((t[0] - m) * (2 * sign(t)) / m * 10000)
    return out


def ref_realized(h):
    def go(steps):
        window, out = [], []
        for s in steps:
            m = ref_mid(s)
            if not s.get("trades") or m is None:
                out.append(None)
                continue
            v = None
            for t in s["trades"]:
                window.append((sign(t), t[0], m))
                v = None
                if len(window) > h:
                    s0, p0, m0 = window.pop(0)
                    v = (p0 - m) * (2 * s0) / m0 * 10000
            out.append(v)
        return out
    return go


def ref_kyle(w):
    """Textbook least-squares slope over the last w (signed size, mid change) pairs."""
    def go(steps):
        last, pairs, out = None, [], []
        for s in steps:
            m = ref_mid(s)
            if not s.get("trades") or m is None:
                out.append(None)
                continue
            v = None
            for t in s["trades"]:
                v = None
                if last is None:
                    last = m
                    continue
                pairs.append((signed(t), m - last))
                last = m
                pairs = pairs[-w:]
                if len(pairs) == w:
                    q = np.array([p[0] for p in pairs])
                    d = np.array([p[1] for p in pairs])
                    var = np.mean(q * q) - np.mean(q) ** 2
                    v = 0.0 if var <= 1e-12 * np.mean(q * q) else float(
                        (np.mean(q * d) - np.mean(q) * np.mean(d)) / var)
            out.append(v)
        return out
    return go


def ref_cvd():
    total = [0.0]

    def handle(t):
        total[0] += signed(t)
        return total[0]
    return handle


def ref_trade_imbalance(n):
    window = []

    def handle(t):
        window.append(t)
        del window[:-n]
        if len(window) < n:
            return None
        b = sum(x[1] for x in window if x[2] == "buy")
        s = sum(x[1] for x in window if x[2] == "sell")
        return (b - s) / (b + s) if b + s > 0 else 0.0
    return handle


def ref_sign_autocorrelation(n):
    signs = []

    def handle(t):
        signs.append(sign(t))
        del signs[:-n]
        if len(signs) < n:
            return None
        return sum(signs[i] * signs[i - 1] for i in range(1, n)) / (n - 1)
    return handle


def ref_pin(n):
    flags = []

    def handle(t):
        flags.append(t[2] == "buy")
        del flags[:-n]
        return abs(2 * sum(flags) - n) / n if len(flags) == n else None
    return handle


def ref_amihud(n):
    state = {"prev": None, "last": None}
    ratios = WindowSum(n)

    def handle(t):
        p, q = t[0], t[1]
        if q == 0:
            return state["last"]
        if state["prev"] is None:
            state["prev"] = p
            return None
        r = math.log(p / state["prev"])
        state["prev"] = p
        ratios.push(abs(r) / (p * q))
        if not ratios.full():
            return None
        state["last"] = ratios.s / n
        return state["last"]
    return handle


def ref_roll(n):
    state = {"prev": None}
    changes = []

    def handle(t):
        if state["prev"] is None:
            state["prev"] = t[0]
            return None
        changes.append(t[0] - state["prev"])
        state["prev"] = t[0]
        del changes[:-n]
        if len(changes) < n:
            return None
        m = 0.0
        for d in changes:
            m += d
        m /= n
        c = 0.0
        for i in range(1, n):
            c += (changes[i] - m) * (changes[i - 1] - m)
        c /= n - 1
        return 2 * math.sqrt(-c) if c < 0 else 0.0
    return handle


def ref_vpin(v, n):
    """Bucket filling without the size reduction (sizes here are far below n buckets)."""
    st = {"buy": 0.0, "sell": 0.0, "filled": 0.0}
    closed = WindowSum(n)

    def handle(t):
        q = t[1]
        while q > 0:
            take = min(v - st["filled"], q)
            st[t[2]] += take
            st["filled"] += take
            if st["filled"] >= v:
                closed.push(abs(st["buy"] - st["sell"]))
                st.update(buy=0.0, sell=0.0, filled=0.0)
            q -= take
        return closed.s / (n * v) if closed.full() else None
    return handle


REFERENCES = [
    ("OrderBookImbalanceTop1", [], per_book(ref_top(1))),
    ("OrderBookImbalanceTopN", [3], per_book(ref_top(3))),
    ("OrderBookImbalanceFull", [], per_book(ref_top(10**9))),
    ("Microprice", [], per_book(ref_microprice)),
    ("QuotedSpread", [], per_book(ref_quoted)),
    ("DepthSlope", [], per_book(ref_depth_slope)),
    ("OrderFlowImbalance", [4], ref_ofi(4)),
    ("EffectiveSpread", [], ref_effective),
    ("RealizedSpread", [3], ref_realized(3)),
    ("SignedVolume", [], per_trade(lambda: signed)),
    ("CumulativeVolumeDelta", [], per_trade(ref_cvd)),
    ("TradeSignAutocorrelation", [6], per_trade(lambda: ref_sign_autocorrelation(6))),
    ("Pin", [5], per_trade(lambda: ref_pin(5))),
    ("AmihudIlliquidity", [6], per_trade(lambda: ref_amihud(6))),
    ("RollMeasure", [8], per_trade(lambda: ref_roll(8))),
    ("Vpin", [4.0, 5], per_trade(lambda: ref_vpin(4.0, 5))),
]


@pytest.mark.parametrize("name,params,reference", REFERENCES, ids=[r[0] for r in REFERENCES])
def test_slow_reference_bit_for_bit(name, params, reference):
    got = run(name, params, MARKET)
    want = reference(MARKET)
    assert [g is None for g in got] == [w is None for w in want]
    assert got == want
    assert sum(g is not None for g in got) > 100


def test_trade_imbalance_running_sums_follow_the_window():
    # The plain running sums stay within rounding of the window's exact sums.
    got = run("TradeImbalance", [7], MARKET)
    want = per_trade(lambda: ref_trade_imbalance(7))(MARKET)
    np.testing.assert_allclose([g for g in got if g is not None],
                               [w for w in want if w is not None], rtol=0, atol=1e-12)


@pytest.mark.parametrize("w", [2, 5, 30])
def test_kyles_lambda_matches_least_squares(w):
    # The running shifted moments against a direct least-squares slope: they agree to rounding.
    got = run("KylesLambda", [w], MARKET)
    want = ref_kyle(w)(MARKET)
    assert [g is None for g in got] == [v is None for v in want]
    pairs = [(g, v) for g, v in zip(got, want) if v is not None]
    np.testing.assert_allclose([g for g, _ in pairs], [v for _, v in pairs], rtol=1e-7, atol=1e-9)
    assert any(abs(v) > 1e-6 for _, v in pairs)


# --- worked cases ---

ONE = book([(99.0, 3.0)], [(101.0, 1.0)])
DEEP = book([(99.0, 3.0), (98.0, 2.0), (97.0, 5.0)], [(101.0, 1.0), (102.0, 4.0)])

CASES = [
    # name, params, steps, expected values
    ("OrderBookImbalanceTop1", [], books_only(ONE), [0.5]),
    ("OrderBookImbalanceTop1", [], books_only(book([(99, 0)], [(101, 0)])), [0.0]),
    ("OrderBookImbalanceTopN", [2], books_only(DEEP), [(5.0 - 5.0) / 10.0]),
    ("OrderBookImbalanceTopN", [50], books_only(DEEP), [(10.0 - 5.0) / 15.0]),
    ("OrderBookImbalanceFull", [], books_only(DEEP), [(10.0 - 5.0) / 15.0]),
    ("OrderBookImbalanceFull", [], books_only(book([(99, 0)], [(101, 0)])), [0.0]),
    ("Microprice", [], books_only(book([(99.0, 2.0)], [(101.0, 2.0)])), [100.0]),
    ("Microprice", [], books_only(ONE), [(3.0 * 101.0 + 99.0 * 1.0) / 4.0]),
    ("Microprice", [], books_only(book([(99, 0)], [(101, 0)])), [100.0]),
    ("QuotedSpread", [], books_only(ONE), [200.0]),
    ("DepthSlope", [], books_only(ONE, DEEP, book([(99, 1), (98, 1)], [(101, 1)])),
     [0.0, 3.75, 0.0]),
    # Distances 1, 2 against cumulative sizes: bids 1, 2 / 1, 3 (slope 1 and 2).
    ("DepthSlope", [], books_only(book([(99, 1), (98, 1)], [(101, 1), (102, 2)])), [1.5]),
    ("OrderFlowImbalance", [1], books_only(ONE, ONE), [None, 0.0]),
    # Bid up with 4 (+4), ask unchanged with size 1 -> 2 (-2 + 1).
    ("OrderFlowImbalance", [1], books_only(ONE, book([(99.5, 4.0)], [(101.0, 2.0)])), [None, 3.0]),
    ("OrderFlowImbalance", [2], books_only(ONE, book([(99.5, 4.0)], [(101.0, 2.0)]), ONE),
     [None, None, 3.0 + (0.0 - 4.0 - 1.0 + 2.0)]),
    ("EffectiveSpread", [], [{"close": 100.0, "trades": [buy(101.0, 1.0)]}], [200.0]),
    ("EffectiveSpread", [],
     [{"close": 50.0, "book": ONE, "trades": [sell(99.0, 1.0), buy(100.5, 2.0)]}],
     [100.0]),
    ("RealizedSpread", [1], [{"close": 100.0, "trades": [buy(101.0, 1.0)]},
                             {"close": 102.0, "trades": [sell(101.5, 1.0)]}],
     [None, (101.0 - 102.0) * 2 / 100.0 * 10000]),
    ("KylesLambda", [3], trades_only(*[[buy(100.0, 1.0)]] * 6), [None, None, None, 0.0, 0.0, 0.0]),
    ("SignedVolume", [], trades_only([buy(10, 2.0), sell(10, 3.0)], [buy(10, 4.0)]), [-3.0, 4.0]),
    ("CumulativeVolumeDelta", [],
     trades_only([buy(10, 5.0), sell(10, 2.0)], None, [], [sell(10, 1.0)]),
     [3.0, None, None, 2.0]),
    ("TradeImbalance", [3],
     trades_only([buy(10, 1.0), buy(10, 2.0)], [sell(10, 1.0)], [sell(10, 3.0)]),
     [None, 0.5, -1.0 / 3.0]),
    ("TradeImbalance", [2], trades_only([buy(10, 0.0), sell(10, 0.0)]), [0.0]),
    ("TradeSignAutocorrelation", [3],
     trades_only([buy(10, 1), sell(10, 1), buy(10, 1)], [buy(10, 1)]),
     [-1.0, 0.0]),
    ("Pin", [4], trades_only([buy(10, 1), buy(10, 1), buy(10, 1), sell(10, 1)]), [0.5]),
    ("Pin", [4], trades_only([buy(10, 1)] * 3, [sell(10, 1)], [sell(10, 1)]), [None, 0.5, 0.0]),
    ("Vpin", [10.0, 2], trades_only([buy(10, 25.0)], [sell(10, 5.0)]), [1.0, (10.0 + 0.0) / 20.0]),
    ("Vpin", [10.0, 2], trades_only([buy(10, 5.0), buy(10, 0.0)]), [None]),
    # A trade far larger than n buckets fills the open bucket and n whole ones; the rest stays open.
    ("Vpin", [1.0, 3], trades_only([sell(10, 0.5)], [buy(10, 1e6 + 0.25)], [sell(10, 0.75)]),
     [None, 1.0, 2.0 / 3.0 + 0.5 / 3.0]),
    ("RollMeasure", [4], trades_only(*[[buy(p, 1.0)] for p in [100, 101, 100, 101, 100, 101]]),
     [None, None, None, None, 2.0, 2.0]),
    ("RollMeasure", [3], trades_only([buy(p, 1.0) for p in (100, 101, 102, 103, 104)]), [0.0]),
    ("AmihudIlliquidity", [1], trades_only([buy(100, 0.0)], [buy(100, 2.0)], [buy(200, 0.0)],
                                           [sell(200, 1.0)], [buy(150, 0.0), buy(1, 0.0)]),
     [None, None, None, math.log(2) / 200, math.log(2) / 200]),
]


@pytest.mark.parametrize("name,params,steps,expected", CASES,
                         ids=[f"{c[0]}-{i}" for i, c in enumerate(CASES)])
def test_worked_cases(name, params, steps, expected):
    got = run(name, params, steps)
    assert [g is None for g in got] == [e is None for e in expected]
    np.testing.assert_allclose([g for g in got if g is not None],
                               [e for e in expected if e is not None], rtol=1e-13, atol=1e-13)


def test_vpin_huge_trade_is_cut_to_a_few_bucket_passes():
    # Without the size reduction this trade would need about 1e300 bucket passes.
    assert run("Vpin", [1e-300, 2], trades_only([buy(10, 1e300)])) == [1.0]


def test_topn_beyond_depth_equals_full():
    books = [s.get("book") for s in MARKET]
    a = ind.compute("OrderBookImbalanceTopN", [1000], books=books)["value"]
    b = ind.compute("OrderBookImbalanceFull", [], books=books)["value"]
    assert np.array_equal(a, b, equal_nan=True)


# --- feed rules ---


@pytest.mark.parametrize("name,params", [("EffectiveSpread", []), ("RealizedSpread", [2]),
                                         ("KylesLambda", [3])])
@pytest.mark.parametrize("close", [math.nan, math.inf, 0.0, -5.0])
def test_spread_members_skip_a_step_without_a_usable_mid(name, params, close):
    # No book and a close that is not a positive price: nothing, and no trace in the state.
    steps = [{"close": 100.0 + i, "trades": [buy(100.0 + i, 1.0 + i), sell(99.0 + i, 2.0)]}
             for i in range(8)]
    bad = {"close": close, "trades": [buy(500.0, 9.0)]}
    base = run(name, params, steps)
    got = run(name, params, steps[:4] + [bad] + steps[4:])
    assert got[4] is None
    assert got[:4] + got[5:] == base


def test_spread_members_prefer_the_book_mid():
    steps = [{"close": 1e9, "book": ONE, "trades": [buy(101.0, 1.0)]}]
    assert run("EffectiveSpread", [], steps) == [200.0]
    # Without the book the close serves.
    assert run("EffectiveSpread", [], [{"close": 101.0, "trades": [buy(101.0, 1.0)]}]) == [0.0]


def test_kyles_lambda_mid_change_spans_missing_steps():
    # The change is taken from the mid at the previous trade, across steps without trades.
    steps = [{"close": 100.0, "trades": [buy(100, 1.0)]},
             {"close": 150.0},
             {"close": 102.0, "trades": [buy(100, 2.0), sell(100, 1.0)]},
             {"close": 101.0, "trades": [sell(100, 3.0)]}]
    # Pairs: (2, +2), (-1, 0), (-3, -1); slope of the mid change on the signed size.
    q, d = np.array([2.0, -1.0, -3.0]), np.array([2.0, 0.0, -1.0])
    slope = np.mean(q * d) - q.mean() * d.mean()
    slope /= np.mean(q * q) - q.mean() ** 2
    got = run("KylesLambda", [3], steps)
    assert got[:3] == [None, None, None]
    assert got[3] == pytest.approx(slope, rel=1e-12)


@pytest.mark.parametrize("name", BOOK_KINDS)
def test_book_members_ignore_steps_without_a_book(name):
    params = {"OrderBookImbalanceTopN": [2], "OrderFlowImbalance": [2]}.get(name, [])
    books = [s["book"] for s in MARKET if s.get("book")][:40]
    base = run(name, params, books_only(*books))
    gappy = books_only(*books[:10]) + [{"trades": [buy(1.0, 1.0)], "close": math.nan}] + \
        books_only(*books[10:])
    got = run(name, params, gappy)
    assert got[10] is None
    assert got[:10] + got[11:] == base


def test_amihud_step_of_zero_size_trades_repeats_the_last_value():
    steps = trades_only([buy(100, 1.0)], [buy(110, 1.0)], [buy(120, 0.0)], [], [sell(90, 0.0)])
    got = run("AmihudIlliquidity", [1], steps)
    first = math.log(1.1) / 110
    assert got == [None, first, first, None, first]


def test_streaming_object_takes_the_side_feeds():
    cvd = ind.Indicator("CumulativeVolumeDelta", [])
    as_dict = {"price": 10, "size": 2.0, "side": "sell"}
    assert cvd.update(100.0, trades=[buy(10, 5.0), as_dict]) == 3.0
    assert cvd.update(100.0) is None
    assert cvd.update(100.0, trades=[sell(10, 1.0)]) == 2.0
    top = ind.Indicator("OrderBookImbalanceTop1", [])
    assert top.update(100.0, book={"bids": [{"price": 99, "size": 3}], "asks": [[101, 1]]}) == 0.5


@pytest.mark.parametrize("kwargs,message", [
    (dict(trades=[[[0.0, 1.0, "buy"]]]), "trade price must be finite and positive"),
    (dict(trades=[[[1.0, -1.0, "sell"]]]), "trade size must be finite and non-negative"),
    (dict(books=[book([(101, 1)], [(101, 1)])]),
     "order book must be uncrossed (best_bid < best_ask)"),
    (dict(books=[book([(100, 1), (100, 2)], [(101, 1)])]),
     "bids must be strictly descending in price"),
])
def test_invalid_records_are_refused(kwargs, message):
    name = "SignedVolume" if "trades" in kwargs else "Microprice"
    with pytest.raises(ValueError) as err:
        ind.compute(name, [], **kwargs)
    assert str(err.value).endswith(message)


# --- construction ---

MAXP = ind.MAX_PERIOD
TOO_LONG = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"
MESSAGES = [
    ("KylesLambda", [1], "invalid period: kyle's lambda needs window >= 2"),
    ("TradeSignAutocorrelation", [1],
     "invalid period: trade-sign autocorrelation needs period >= 2"),
    ("RollMeasure", [2], "invalid period: Roll measure needs period >= 3"),
    ("Vpin", [0.0, 5], "invalid parameter: VPIN bucket_volume must be finite and positive"),
    ("Vpin", [-1.0, 5], "invalid parameter: VPIN bucket_volume must be finite and positive"),
    ("Vpin", [-1.0, MAXP + 1], "invalid parameter: VPIN bucket_volume must be finite and positive"),
    ("Vpin", [1.0, 0], "parameter #1 must be a positive integer, got 0"),
    ("Vpin", [math.inf, 5], "parameter #0 must be finite"),
    ("Vpin", [1.0], "missing parameter #1"),
    ("Vpin", [1.0, MAXP + 1], TOO_LONG),
] + [(name, [MAXP + 1], TOO_LONG)
     for name in ["OrderBookImbalanceTopN", "OrderFlowImbalance", "RealizedSpread", "KylesLambda",
                  "TradeImbalance", "TradeSignAutocorrelation", "Pin", "AmihudIlliquidity",
                  "RollMeasure"]]


@pytest.mark.parametrize("name,params,message", MESSAGES)
def test_construction_messages(name, params, message):
    from quorva_screener import _indicators

    with pytest.raises(ValueError) as err:
        _indicators.Indicator(name, params)  # the library's reading, no defaults filled
    assert str(err.value) == f"invalid parameters for indicator {name}: {message}"


@pytest.mark.parametrize("name,params", [("KylesLambda", [2]), ("TradeSignAutocorrelation", [2]),
                                         ("RollMeasure", [3]), ("Vpin", [1e-9, 1]),
                                         ("OrderBookImbalanceTopN", [MAXP])])
def test_smallest_and_largest_accepted(name, params):
    ind.Indicator(name, params)


@pytest.mark.parametrize("name,params,warmup", [
    ("OrderBookImbalanceTop1", [], 1), ("OrderBookImbalanceTopN", [5], 1),
    ("OrderFlowImbalance", [4], 5), ("EffectiveSpread", [], 1), ("RealizedSpread", [3], 4),
    ("KylesLambda", [20], 21), ("TradeImbalance", [7], 7), ("TradeSignAutocorrelation", [6], 6),
    ("Pin", [5], 5), ("Vpin", [4.0, 5], 1), ("AmihudIlliquidity", [6], 7), ("RollMeasure", [8], 9),
])
def test_warmups(name, params, warmup):
    assert ind.Indicator(name, params).warmup == warmup


WINDOWED = [("OrderFlowImbalance", [4]), ("RealizedSpread", [3]), ("KylesLambda", [5]),
            ("TradeImbalance", [7]), ("TradeSignAutocorrelation", [6]), ("Pin", [5]),
            ("AmihudIlliquidity", [6]), ("RollMeasure", [8])]


@pytest.mark.parametrize("name,params", WINDOWED)
def test_first_value_at_warmup_with_one_trade_per_step(name, params):
    steps = [{"close": 100.0 + i % 3, "book": book([(99.0 - i % 2, 1.0 + i % 4)], [(101.0, 2.0)]),
              "trades": [(buy if i % 3 else sell)(100.0 + i % 5, 1.0 + i % 2)]} for i in range(30)]
    got = run(name, params, steps)
    first = next(i for i, v in enumerate(got) if v is not None)
    assert first + 1 == ind.Indicator(name, params).warmup
    assert all(v is not None for v in got[first:])


def test_trade_windows_count_trades_not_steps():
    # warmup() counts steps as if each carried one trade; three trades per step fill a window of
    # six trades at the second step.
    steps = trades_only(*[[buy(10, 1.0), sell(10, 1.0), buy(10, 2.0)]] * 3)
    assert ind.Indicator("TradeImbalance", [6]).warmup == 6
    assert run("TradeImbalance", [6], steps) == [None, 0.5, 0.5]

"""The live path: feeding bars, side-feed validation, feed requirements, symbol state, evaluate."""

import json

import pytest

from engine_support import (Client, always, arith, bars, close_gt, cmp, const, gt, ind, prev,
                            price, spec)

CANDLE = {"time": 1, "open": 10, "high": 11, "low": 9, "close": 10.5}
BOOK = {"bids": [[10, 1]], "asks": [[11, 1]]}
DERIV = [0.01, 100, 100, 100, 1, 1, 1, 1, 1, 1, 1]
SECTION = {"members": [[1.0, 10.0]]}


@pytest.fixture
def client():
    return Client(spec(close_gt(11)))


def test_worked_requests(client):
    feed = {"time": 1, "open": 10, "high": 11, "low": 9, "close": 10.5, "volume": 100}
    assert client("feed", symbol="AAA", candle=feed) == '{"ok":true}'
    assert client("feed", symbol="ZZZ", candle=CANDLE) == (
        '{"error":"symbol ZZZ is not in the spec\'s universe","ok":false}')
    assert client("feed_batch", symbol="AAA",
                  candles=[[1, 10, 11, 9, 10.5, 100], [2, 10.5, 12, 10, 11.5, 80]]) == '{"ok":true}'
    assert client("evaluate") == ('{"matches":[{"symbol":"AAA","matched":true,"values":'
                                  '{"price.close":11.5}}],"scanned":1,"missing":["BBB"]}')
    data = {"AAA": [[1, 10, 11, 9, 10.5, 100]], "BBB": [[1, 5, 6, 4, 5.5, 10]]}
    assert client("scan", data=data) == '{"matches":[],"scanned":2}'
    # The scan left the live store alone.
    assert client("evaluate").startswith('{"matches":[{"symbol":"AAA"')


def test_evaluate_on_a_fresh_screener(client):
    assert client("evaluate") == '{"matches":[],"scanned":0,"missing":["AAA","BBB"]}'


def test_reset_and_set_spec_empty_the_store(client):
    client("feed", symbol="AAA", candle=[1, 20, 20, 20, 20])
    assert client("reset") == '{"ok":true}'
    assert client("evaluate") == '{"matches":[],"scanned":0,"missing":["AAA","BBB"]}'
    client("feed", symbol="BBB", candle=[1, 20, 20, 20, 20])
    assert client("set_spec", spec=spec(close_gt(1), universe=["BBB"])) == '{"ok":true}'
    assert client("evaluate") == '{"matches":[],"scanned":0,"missing":["BBB"]}'


BAD_FEEDS = [
    ({"orderbook": {"bids": [[10, 1]], "asks": [[10, 1]]}},
     "books: invalid input data: invalid order book: order book must be uncrossed (best_bid < best_ask)"),
    ({"orderbook": {"bids": [[10, 1], [10, 2]], "asks": [[11, 1]]}},
     "books: invalid input data: invalid order book: bids must be strictly descending in price"),
    ({"orderbook": {"bids": [[0, 1]], "asks": []}},
     "books: invalid input data: invalid order book: level price must be finite and positive"),
    ({"deriv": [0.01, 0, 100, 100, 1, 1, 1, 1, 1, 1, 1]},
     "derivs: invalid input data: invalid derivatives tick: "
     "mark_price, index_price and futures_price must be finite and positive"),
    ({"trades": [[0, 1, "buy"]]},
     "feed: invalid input data: invalid trade: trade price must be finite and positive"),
    ({"cross_section": {"members": []}},
     "sections: invalid input data: invalid cross-section: cross-section must contain at least one member"),
    # Checked in the order deriv, orderbook, trades, cross_section.
    ({"cross_section": {"members": []}, "trades": [[0, 1, "sell"]]},
     "feed: invalid input data: invalid trade: trade price must be finite and positive"),
    ({"trades": [[0, 1, "sell"]], "orderbook": {"bids": [], "asks": []}},
     "books: invalid input data: invalid order book: order book must have at least one bid and one ask"),
    ({"orderbook": {"bids": [], "asks": []}, "deriv": [0.1, 1, 1, 1, -1, 1, 1, 1, 1, 1, 1]},
     "derivs: invalid input data: invalid derivatives tick: "
     "open interest, sizes, volumes and liquidations must be finite and non-negative"),
]


@pytest.mark.parametrize("feeds, message", BAD_FEEDS)
def test_bad_side_feed_is_rejected_and_changes_nothing(client, feeds, message):
    assert client("feed", symbol="AAA", candle=CANDLE, feeds=feeds) == (
        '{"error":"feed: AAA: %s","ok":false}' % message)
    assert client("evaluate") == '{"matches":[],"scanned":0,"missing":["AAA","BBB"]}'


def test_side_feeds_at_the_edges_of_their_rules_are_accepted(client):
    feeds = {"trades": [[10, -0.0, "buy"]], "deriv": [-0.5] + DERIV[1:], "orderbook": BOOK,
             "cross_section": SECTION, "reference": 3}
    assert client("feed", symbol="AAA", candle=CANDLE, feeds=feeds) == '{"ok":true}'


def test_symbol_outside_the_universe_creates_no_state(client):
    client("feed", symbol="aaa", candle=CANDLE)
    assert client("evaluate") == '{"matches":[],"scanned":0,"missing":["AAA","BBB"]}'


MISSING = [
    # (indicator, feeds that do not satisfy it, label)
    (ind("Vpin", 0.5, 10), None, "trades"),
    (ind("Vpin", 0.5, 10), {"trades": []}, "trades"),
    (ind("Vpin", 0.5, 10), {"orderbook": BOOK}, "trades"),
    (ind("Beta", 20), {"orderbook": BOOK}, "reference"),
    (ind("FundingRate"), {"trades": [[10, 1, "buy"]]}, "derivs"),
    (ind("QuotedSpread"), {"deriv": DERIV}, "books"),
    (ind("EffectiveSpread"), {"trades": [[10, 1, "buy"]]}, "trades and books"),
    (ind("EffectiveSpread"), {"orderbook": BOOK}, "trades and books"),
    (ind("TickIndex"), {"reference": 1.0}, "sections"),
]


@pytest.mark.parametrize("indicator, feeds, label", MISSING)
def test_missing_feed(indicator, feeds, label):
    c = Client(spec(gt(indicator, const(0))))
    keys = {} if feeds is None else {"feeds": feeds}
    assert c("feed", symbol="AAA", candle=CANDLE, **keys) == (
        '{"error":"indicator %s needs the %s feed, which this scan does not supply","ok":false}'
        % (indicator["name"], label))
    assert c("evaluate") == '{"matches":[],"scanned":0,"missing":["AAA","BBB"]}'


@pytest.mark.parametrize("indicator, feeds", [
    (ind("Vpin", 0.5, 10), {"trades": [[10, 1, "buy"]]}),
    (ind("EffectiveSpread"), {"trades": [[10, 1, "buy"]], "orderbook": BOOK}),
    (ind("Beta", 20), {"reference": 99.5}),
    (ind("TickIndex"), {"cross_section": SECTION}),
])
def test_supplied_feed_passes_the_check(indicator, feeds):
    out = Client(spec(gt(indicator, const(0))))("feed", symbol="AAA", candle=CANDLE, feeds=feeds)
    assert "feed, which this scan does not supply" not in out


def test_feed_check_comes_after_the_universe_check():
    c = Client(spec(gt(ind("Vpin", 0.5, 10), const(0))))
    assert c("feed", symbol="ZZZ", candle=CANDLE) == (
        '{"error":"symbol ZZZ is not in the spec\'s universe","ok":false}')


@pytest.mark.parametrize("condition, rank, error", [
    # Names held directly by a node are classified before anything is built.
    (gt(ind("Foo", 3), const(0)), None, "unknown indicator: Foo"),
    (close_gt(0), {"by": ind("Nope")}, "unknown indicator: Nope"),
    # Inside prev or arithmetic the name is only met when the evaluators are built.
    (gt(prev(ind("Foo", 3), 1), const(0)), None,
     "unknown indicator: Foo(3): unknown indicator type: Foo"),
    (gt(arith("sub", price(), ind("Sma", 0)), const(0)), None,
     "unknown indicator: Sma(0): invalid parameters for indicator Sma: "
     "parameter #0 must be a positive integer, got 0"),
    (gt(ind("Sma", 1e20), const(0)), None,
     "unknown indicator: Sma(9223372036854775807): invalid parameters for indicator Sma: "
     "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    (gt(ind("Sma"), const(0)), None,
     "unknown indicator: Sma(): invalid parameters for indicator Sma: missing parameter #0"),
])
def test_indicator_failures_on_the_first_step_create_no_state(condition, rank, error):
    extra = {"rank": rank} if rank else {}
    c = Client(spec(condition, **extra))
    assert c("feed", symbol="AAA", candle=CANDLE) == '{"error":"%s","ok":false}' % error
    assert c("evaluate") == '{"matches":[],"scanned":0,"missing":["AAA","BBB"]}'


def test_history_and_warmup_on_the_live_path():
    c = Client(spec({"type": "all", "conditions": [
        gt(ind("Sma", 3), const(0)), gt(prev(price(), 3), const(0))]}, universe=["AAA"]))
    closes = [1, 2, 3, 4, 5, 6]
    for i, x in enumerate(closes):
        assert c("feed", symbol="AAA", candle=[i + 1, x, x, x, x]) == '{"ok":true}'
        out = c.json("evaluate")
        if i < 3:
            assert out["matches"] == []
        else:
            assert out["matches"] == [{"symbol": "AAA", "matched": True, "values": {
                "Sma(3)": (closes[i] + closes[i - 1] + closes[i - 2]) / 3,
                "prev(price.close,3)": closes[i - 3]}}]


def test_evaluate_decides_states_that_are_not_ready():
    # A warming-up indicator is absent, so not(...) holds and the symbol matches without values.
    c = Client(spec({"type": "not", "condition": gt(ind("Sma", 5), const(0))}))
    c("feed_batch", symbol="BBB", candles=bars([1, 2]))
    assert c("evaluate") == ('{"matches":[{"symbol":"BBB","matched":true,"values":{}}],'
                             '"scanned":1,"missing":["AAA"]}')


def test_same_indicator_written_twice_is_one_label():
    c = Client(spec({"type": "all", "conditions": [
        gt(ind("Sma", 2), const(0)), gt(ind("Sma", 2.0), const(1)),
        gt(ind("Sma", 2, 99), const(1))]}, universe=["AAA"]))
    c("feed_batch", symbol="AAA", candles=bars([2, 4]))
    assert c("evaluate") == ('{"matches":[{"symbol":"AAA","matched":true,"values":'
                             '{"Sma(2)":3.0,"Sma(2,99)":3.0}}],"scanned":1}')


def test_feed_batch_steps_every_candle_with_the_same_feeds():
    c = Client(spec(cmp(ind("Ema", 3), "eq", const(2.0)), universe=["AAA"]))
    assert c("feed_batch", symbol="AAA", candles=bars([1, 2, 3]),
             feeds={"trades": [[1, 1, "buy"]]}) == '{"ok":true}'
    assert c("evaluate") == ('{"matches":[{"symbol":"AAA","matched":true,"values":'
                             '{"Ema(3)":2.0}}],"scanned":1}')


def test_output_fields_share_one_evaluator_with_the_bare_indicator():
    from quorva_screener import indicators
    import numpy as np

    high = np.array([5, 6, 7, 6, 5, 8, 7, 6.0])
    low, close = high - 2, high - 1
    ref = indicators.compute("Aroon", [3], open=close, high=high, low=low, close=close)
    c = Client(spec({"type": "all", "conditions": [
        gt(ind("Aroon", 3), const(-1)),
        gt(ind("Aroon", 3, field="up"), const(-1)),
        gt(prev(ind("Aroon", 3.0, field="down"), 2), const(-1))]},
        universe=["AAA"]))
    for i in range(len(high)):
        c("feed", symbol="AAA", candle=[i, close[i], high[i], low[i], close[i]])
        out = c.json("evaluate")
        if i < 5:  # two bars back of the first value
            assert out["matches"] == []
            continue
        assert out["matches"][0]["values"] == {
            "Aroon(3)": pytest.approx(ref["value"][i], abs=5e-9),
            "Aroon(3).up": pytest.approx(ref["up"][i], abs=5e-9),
            "prev(Aroon(3).down,2)": pytest.approx(ref["down"][i - 2], abs=5e-9)}


# A bar older than the symbol's last one would run every evaluator backwards: it is refused and
# the indicator values are exactly those without it. The same time stays accepted.
RSI_GT_0 = spec(gt(ind("Rsi", 3), const(0)))


def rsi_after(c):
    return c.json("evaluate")["matches"][0]["values"]["Rsi(3)"]


@pytest.mark.parametrize("cmd, keys, error", [
    ("feed", {"candle": [3, 9, 9, 9, 9]},
     "feed: AAA: candle time 3 is earlier than the previous candle time 5"),
    ("feed_batch", {"candles": [[6, 9, 9, 9, 9], [4, 9, 9, 9, 9]]},
     "feed: AAA: candle 1 of the batch has time 4, earlier than the previous candle time 6"),
    ("feed_batch", {"candles": [[2, 9, 9, 9, 9], [7, 9, 9, 9, 9]]},
     "feed: AAA: candle 0 of the batch has time 2, earlier than the previous candle time 5"),
])
def test_a_candle_earlier_than_the_last_is_refused_and_changes_nothing(cmd, keys, error):
    c = Client(RSI_GT_0)
    c("feed_batch", symbol="AAA", candles=bars([10, 11, 10, 12, 13]))
    before = rsi_after(c)
    assert c(cmd, symbol="AAA", **keys) == json.dumps({"error": error, "ok": False},
                                                      separators=(",", ":"))
    assert rsi_after(c) == before
    # The refused batch applied none of its candles: the next in-order bar is the sixth step.
    c("feed", symbol="AAA", candle=[6, 14, 14, 14, 14])
    ref = Client(RSI_GT_0)
    ref("feed_batch", symbol="AAA", candles=bars([10, 11, 10, 12, 13, 14]))
    assert rsi_after(c) == rsi_after(ref)


def test_same_time_is_accepted_and_other_symbols_keep_their_own_clock():
    c = Client(RSI_GT_0)
    c("feed_batch", symbol="AAA", candles=bars([10, 11, 10, 12], start=100))
    assert c("feed", symbol="AAA", candle=[103, 9, 9, 9, 9]) == '{"ok":true}'
    assert c("feed_batch", symbol="AAA", candles=[[103, 9, 9, 9, 9], [103, 8, 8, 8, 8]]) == (
        '{"ok":true}')
    assert c("feed", symbol="BBB", candle=[1, 9, 9, 9, 9]) == '{"ok":true}'
    # After a reset the clock starts again.
    c("reset")
    assert c("feed", symbol="AAA", candle=[1, 9, 9, 9, 9]) == '{"ok":true}'

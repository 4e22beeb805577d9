"""Explanations: every node's truth and every expression's value or the reason it is absent,
decided with the whole market exactly as the scan decides, at the final state and bar by bar."""

import json

import numpy as np
import pytest

import quorva_screener as qs
from quorva_screener import Screener, demo

from engine_support import (Client, arith, bars, close_gt, cmp, const, gt, ind, prev,
                            price, spec)

SYMBOLS = demo.SYMBOLS[:8]
MARKET = {s: c for s, c in demo.market(70).items() if s in SYMBOLS}
# Two symbols start late and one ends early, so that the market at a time is not every symbol.
MARKET["SYM02"] = MARKET["SYM02"][25:]
MARKET["SYM05"] = MARKET["SYM05"][:50]

MARKET_WIDE = {"type": "all", "conditions": [
    gt(ind("Rsi", 5), const(40)),
    {"type": "cross_section", "expr": ind("Roc", 5), "metric": "percentile_rank", "op": "ge",
     "value": 0.5},
    {"type": "breadth", "inner": gt(price(), ind("Sma", 10)), "op": "ge", "ratio": 0.3},
]}


def explain(spec_dict, data, request):
    return json.loads(Screener(json.dumps(spec_dict)).explain(json.dumps(request),
                                                              json.dumps(data)))


def upto(data, t):
    return {s: [c for c in candles if c[0] <= t] for s, candles in data.items()}


@pytest.mark.parametrize("extra", [{}, {"reference": "SYM00"}], ids=["independent", "aligned"])
def test_trace_agrees_with_the_scan_of_the_market_up_to_each_bar(extra):
    s = spec(MARKET_WIDE, universe=SYMBOLS, **extra)
    out = explain(s, MARKET, {"symbols": ["SYM02", "SYM05"], "trace": True})
    checked = 0
    for entry in out["symbols"]:
        symbol = entry["symbol"]
        assert [r["time"] for r in entry["trace"]] == [c[0] for c in MARKET[symbol]]
        for row in entry["trace"]:
            answer = json.loads(Client(s)("scan", data=upto(MARKET, row["time"])))
            assert row["matched"] == (symbol in [m["symbol"] for m in answer["matches"]])
            checked += row["matched"]
        # The last row is the final state, unless the market moved on after the symbol's end.
        ends_with_market = MARKET[symbol][-1][0] == MARKET["SYM00"][-1][0]
        assert (entry["trace"][-1]["condition"] == entry["condition"]) == ends_with_market
    assert checked > 0  # the fixture does match somewhere


def test_final_state_agrees_with_the_scan_values_and_listing():
    s = spec(MARKET_WIDE, universe=SYMBOLS + ["NONE"], rank={"by": ind("Roc", 5), "desc": True},
             limit=2)
    answer = json.loads(Client(s)("scan", data=MARKET))
    out = explain(s, MARKET, {"symbols": SYMBOLS + ["NONE", "OTHER"]})
    assert (out["scanned"], out["missing"]) == (answer["scanned"], answer["missing"])
    listed = [m["symbol"] for m in answer["matches"]]
    for entry in out["symbols"][:len(SYMBOLS)]:
        assert entry["listed"] == (entry["symbol"] in listed)
        if entry["listed"]:
            assert entry["position"] == listed.index(entry["symbol"]) + 1
            reported = answer["matches"][entry["position"] - 1]["values"]
            section = entry["condition"]["conditions"][1]
            assert round(section["metric_value"], 8) == reported["Roc(5)#percentile_rank"]
            assert round(entry["rank_by"]["value"], 8) == reported["Roc(5)"]
    cut = [e for e in out["symbols"] if e.get("reason") == "matched but cut by the limit"]
    assert cut and all(e["matched"] and not e["listed"] for e in cut)
    assert out["symbols"][-2:] == [
        {"symbol": "NONE", "matched": False, "listed": False, "reason": "no data"},
        {"symbol": "OTHER", "matched": False, "listed": False, "reason": "not in the universe"}]


def leaf(node, path):
    for key in path:
        node = node[key]
    return node


# Each reason a value can be absent for, in a small market of its own: the reason on the node
# itself, and on the condition it leaves false (naming the price or indicator behind it).
@pytest.mark.parametrize("condition, data, path, reason, why", [
    (gt(ind("Sma", 5), const(0)), {"AAA": bars([1, 2, 3])}, ["left"],
     "not warmed up: 3 of 5 bars", "Sma(5): not warmed up: 3 of 5 bars"),
    (gt(prev(price(), 4), const(0)), {"AAA": bars([1, 2, 3])}, ["left"],
     "price.close: not enough history: needs 5 bars, has 3",
     "price.close: not enough history: needs 5 bars, has 3"),
    # An indicator inside arithmetic is not held to its feed: it just has no trades to read.
    (gt(arith("add", ind("CumulativeVolumeDelta"), const(1)), const(0)),
     {"AAA": bars([1, 2, 3])}, ["left"], "CumulativeVolumeDelta(): feed missing: trades",
     "CumulativeVolumeDelta(): feed missing: trades"),
    (gt(arith("div", price(), arith("sub", price(), price())), const(0)),
     {"AAA": bars([1, 2, 3])}, ["left"],
     "div(price.close,sub(price.close,price.close)): division by zero",
     "div(price.close,sub(price.close,price.close)): division by zero"),
    ({"type": "rising", "expr": ind("Ema", 2), "bars": 2}, {"AAA": bars([1, 2, 3])}, ["then"],
     "not warmed up: 1 of 2 bars", "Ema(2): not warmed up: 1 of 2 bars"),
    ({"type": "cross_section", "expr": ind("Sma", 3), "metric": "rank", "op": "le", "value": 1},
     {"AAA": bars([1, 2]), "BBB": bars([1, 2, 3])}, None, None, "not warmed up: 2 of 3 bars"),
    ({"type": "breadth", "inner": close_gt(5), "op": "ge", "ratio": 0.5},
     {"BBB": bars([1])}, None, None, None),
    ({"type": "breadth", "inner": close_gt(5), "op": "ge", "ratio": 0.5},
     {"AAA": [], "BBB": []}, None, None, "no symbol is ready"),
])
def test_absent_values_carry_their_reason(condition, data, path, reason, why):
    out = explain(spec(condition), data, {"symbols": ["AAA"]})
    top = out["symbols"][0].get("condition", out["symbols"][0])
    if path:
        assert leaf(top, path)["value"] is None
        assert leaf(top, path)["reason"] == reason
    assert top.get("reason") == (why if why or "condition" in out["symbols"][0] else "no data")


def test_node_shapes_for_every_condition_kind():
    cond = {"type": "any", "conditions": [
        cmp(ind("Sma", 2), "crosses_above", ind("Sma", 3)),
        {"type": "between", "value": price(), "low": const(1), "high": const(10)},
        {"type": "not", "condition": {"type": "falling", "expr": price(), "bars": 1}},
        {"type": "breadth", "inner": close_gt(2.5), "op": "gt", "ratio": 0.4},
    ]}
    out = explain(spec(cond), {"AAA": bars([1, 2, 3, 4]), "BBB": bars([5, 4, 2])},
                  {"symbols": ["AAA"]})
    crosses, between, negation, breadth = out["symbols"][0]["condition"]["conditions"]
    assert crosses == {"type": "cmp", "truth": False, "op": "crosses_above",
                       "left": {"label": "Sma(2)", "value": 3.5},
                       "right": {"label": "Sma(3)", "value": 3.0},
                       "previous": {"left": {"label": "Sma(2)", "value": 2.5},
                                    "right": {"label": "Sma(3)", "value": 2.0}}}
    assert between == {"type": "between", "truth": True,
                       "value": {"label": "price.close", "value": 4.0},
                       "low": {"label": "const(1)", "value": 1.0},
                       "high": {"label": "const(10)", "value": 10.0}}
    assert negation["truth"] and not negation["condition"]["truth"]
    assert negation["condition"]["then"] == {"label": "prev(price.close,1)", "value": 3.0}
    # AAA closes at 4 (held), BBB at 2 (not): a share of one half.
    assert {k: breadth[k] for k in ("truth", "share", "held", "ready")} == {
        "truth": True, "share": 0.5, "held": 1, "ready": 2}
    assert breadth["inner"]["truth"] is True


def test_trace_ranges_pick_the_symbols_own_bars():
    s = spec(MARKET_WIDE, universe=SYMBOLS)
    times = [c[0] for c in MARKET["SYM05"]]
    pick = lambda req: [r["time"] for r in explain(s, MARKET, req)["symbols"][0]["trace"]]
    assert pick({"symbols": ["SYM05"], "last": 3}) == times[-3:]
    assert pick({"symbols": ["SYM05"], "last": 1000}) == times
    assert pick({"symbols": ["SYM05"], "from": times[10], "to": times[12]}) == times[10:13]
    assert pick({"symbols": ["SYM05"], "from": times[-1] + 1}) == []
    # A range is a view of the one replay: the rows are those of the full trace.
    full = explain(s, MARKET, {"symbols": ["SYM05"], "trace": True})["symbols"][0]["trace"]
    assert explain(s, MARKET, {"symbols": ["SYM05"], "last": 2})["symbols"][0]["trace"] == full[-2:]


def test_live_explanation_is_the_scan_explanation_of_the_same_bars():
    s = spec(MARKET_WIDE, universe=SYMBOLS)
    c = Client(s)
    for symbol, candles in MARKET.items():
        c("feed_batch", symbol=symbol, candles=candles)
    request = json.dumps({"symbols": ["SYM01", "SYM05"]})
    before = c("evaluate")
    live = c.screener.explain(request)
    # Independent replay: the same final states as feeding each symbol on its own.
    assert live == c.screener.explain(request, json.dumps(MARKET))
    assert c("evaluate") == before  # explaining changes nothing
    assert c.screener.explain('{"symbols":["SYM01"],"last":3}') == (
        '{"error":"bad spec: a per-bar trace needs whole histories: explain a scan over the data '
        'instead","ok":false}')


def test_columns_explain_as_the_json_data():
    s = spec(MARKET_WIDE, universe=SYMBOLS)
    columns = {sym: {name: np.array([c[i] for c in candles],
                                    dtype=np.int64 if name == "time" else np.float64)
                     for i, name in enumerate(["time", "open", "high", "low", "close", "volume"])}
               for sym, candles in MARKET.items()}
    request = json.dumps({"symbols": ["SYM03"], "last": 5})
    screener = Screener(json.dumps(s))
    assert screener.explain(request, columns) == screener.explain(request, json.dumps(MARKET))


@pytest.mark.parametrize("request_text, data, error", [
    ('{"symbols": 3}', None, 'bad spec: \\"symbols\\" must be a list of symbol strings'),
    ('{"trace": true}', None, 'bad spec: missing \\"symbols\\"'),
    ('{"symbols": ["AAA"], "last": 0}', "{}",
     'bad spec: \\"last\\" must be a number of bars above 0'),
    ('{"symbols": ["AAA"], "from": 1.5}', "{}", 'bad spec: \\"from\\" must be an integer time'),
    ('{"symbols": ["AAA"], "trace": 1}', "{}", 'bad spec: \\"trace\\" must be true or false'),
    ('[', None, "parse: EOF while parsing a list at line 1 column 1"),
    ('{"symbols": ["AAA"]}', '{"AAA": [[1, 2]]}',
     "parse: data did not match any variant of untagged enum SymbolInput"),
    ('{"symbols": ["AAA"]}', '{"AAA": {"candles": [[1,1,1,1,1]], "derivs": []}}',
     "AAA: derivs feed length 0 does not match 1 candles"),
])
def test_bad_requests_and_data_answer_with_the_error_response(request_text, data, error):
    c = Client(spec(close_gt(1)))
    c("feed", symbol="AAA", candle=[1, 5, 5, 5, 5])
    screener = c.screener
    out = screener.explain(request_text) if data is None else screener.explain(request_text, data)
    assert out == '{"error":"' + error + '","ok":false}'
    assert c("evaluate").startswith('{"matches":[{"symbol":"AAA"')


# The Python helpers ---------------------------------------------------------------------------

TINY = spec({"type": "all", "conditions": [
    gt(price(), ind("Sma", 3)),
    {"type": "not", "condition": {"type": "rising", "expr": price(), "bars": 2}},
]}, universe=["AAA", "BBB"])
TINY_DATA = {"AAA": bars([3, 1, 2, 2.5]), "BBB": bars([1, 2])}


def test_readable_tree():
    e = qs.explain(TINY, TINY_DATA, ["AAA", "BBB", "CCC"])
    assert e.tree() == "\n".join([
        "AAA: not matched (after 4 bars, last bar at 4)",
        "  [false] all",
        "  |- [true ] price.close > Sma(3)    price.close = 2.5; Sma(3) = 1.8333333",
        "  `- [false] not",
        "     `- [true ] price.close rising over 2 bars    price.close = 2.5; "
        "prev(price.close,2) = 1",
        "",
        "BBB: not matched (after 2 bars, last bar at 2); not warmed up: 2 of 3 bars",
        "  [false] all",
        "  |- [false] price.close > Sma(3)    price.close = 2; Sma(3) absent (not warmed up: 2 of "
        "3 bars)",
        "  `- [true ] not",
        "     `- [false] price.close rising over 2 bars    price.close = 2; prev(price.close,2) "
        "absent (not enough history: needs 3 bars, has 2)",
        "",
        "CCC: not matched (not in the universe)",
    ])
    assert not e.matched("AAA")
    with pytest.raises(KeyError):
        e["ZZZ"]


def test_result_and_live_screener_explain_over_their_own_data():
    pd = pytest.importorskip("pandas")
    s = spec(MARKET_WIDE, universe=SYMBOLS)
    frames = {k: pd.DataFrame(v, columns=["time", "open", "high", "low", "close", "volume"])
              for k, v in MARKET.items()}
    result = qs.scan(s, frames)
    top = result.symbols[0]
    e = result.explain(top, last=4)
    assert e.matched(top) and e[top]["position"] == 1
    frame = e.trace(top)
    assert list(frame["time"]) == [c[0] for c in MARKET[top][-4:]]
    assert frame["matched"].iloc[-1]
    assert list(frame.columns[:7]) == ["time", "open", "high", "low", "close", "volume",
                                       "matched"]
    assert "percentile_rank(Roc(5)) >= 0.5" in frame.columns
    assert frame["Roc(5)#percentile_rank"].iloc[-1] == pytest.approx(
        e[top]["condition"]["conditions"][1]["metric_value"], abs=0)

    live = qs.LiveScreener(s)
    for k, f in frames.items():
        live.feed(k, f)
    assert live.explain(top).raw == Screener(json.dumps(s)).explain(
        json.dumps({"symbols": [top]}), json.dumps(MARKET))
    assert live.evaluate().explain(top).raw == live.explain(top).raw
    with pytest.raises(qs.ScreenerError, match="no per-bar trace"):
        live.explain(top).rows(top)


def test_a_symbol_asked_twice_is_explained_twice_alike():
    s = spec(MARKET_WIDE, universe=SYMBOLS)
    out = explain(s, MARKET, {"symbols": ["SYM01", "SYM03", "SYM01"], "last": 2})["symbols"]
    assert [e["symbol"] for e in out] == ["SYM01", "SYM03", "SYM01"]
    assert out[0] == out[2] and len(out[0]["trace"]) == 2

"""The columnar entry: Screener.scan_columns and Screener.feed_columns.

Whatever form the columns take (pyarrow, polars, pandas, NumPy; a long table or a mapping), the
response must be the very text of the equivalent JSON command over the contract's market data;
bad columns get a message naming the symbol and the column and change nothing.
"""

import json
import threading
import time

import numpy as np
import pytest

pa = pytest.importorskip("pyarrow")
pl = pytest.importorskip("polars")
pd = pytest.importorskip("pandas")

from quorva_screener import Screener
from test_contract import market

SYMBOLS = ["AAA", "BBB", "CCC", "DDD"]
N = 300
DERIV_KEYS = ["funding_rate", "mark_price", "index_price", "futures_price", "open_interest",
              "long_size", "short_size", "taker_buy_volume", "taker_sell_volume",
              "long_liquidation", "short_liquidation"]
MARKETS = {s: market(20 + i) for i, s in enumerate(SYMBOLS)}


def ind(name, *params, field=None):
    node = {"kind": "indicator", "name": name, "params": list(params)}
    if field:
        node["field"] = field
    return node


def price(field="close"):
    return {"kind": "price", "field": field}


def not_never(expr):
    """True whenever `expr` has a value, so that every symbol reports it."""
    return {"type": "not", "condition": {"type": "cmp", "left": expr, "op": "eq",
                                         "right": {"kind": "const", "value": 1e300}}}


def spec_of(*exprs, universe=SYMBOLS + ["ZZZ"], **extra):
    return json.dumps({"universe": universe,
                       "condition": {"type": "all", "conditions": [not_never(e) for e in exprs]},
                       "rank": {"by": exprs[0], "desc": True}, **extra})


PLAIN = spec_of(ind("Sma", 20), ind("Rsi", 14), ind("MacdIndicator", 12, 26, 9, field="signal"),
                price("close"))
ALIGNED = spec_of(ind("Sma", 20), ind("AdvanceDecline"), reference="BBB")
REFERENCE = spec_of(ind("Beta", 20), ind("Sma", 10))
DERIVS = spec_of(ind("FundingRateMean", 8), ind("Sma", 10))


def columns(symbol, with_reference=False, with_derivs=False):
    d = MARKETS[symbol]
    out = {k: d[k] for k in ("time", "open", "high", "low", "close", "volume")}
    if with_reference:
        out["reference"] = d["reference"]
    if with_derivs:
        ticks = np.array([t[:11] for t in d["derivs"]], dtype=np.float64)
        for j, key in enumerate(DERIV_KEYS):
            out[key] = np.ascontiguousarray(ticks[:, j])
        out["deriv_timestamp"] = np.array([t[11] for t in d["derivs"]], dtype=np.int64)
    return out


def json_series(symbol, with_reference=False, with_derivs=False):
    d = MARKETS[symbol]
    candles = [[int(d["time"][i]), float(d["open"][i]), float(d["high"][i]), float(d["low"][i]),
                float(d["close"][i]), float(d["volume"][i])] for i in range(N)]
    if not (with_reference or with_derivs):
        return candles
    series = {"candles": candles}
    if with_reference:
        series["reference"] = [[c[0]] + [float(d["reference"][i])] * 4
                               for i, c in enumerate(candles)]
    if with_derivs:
        series["derivs"] = d["derivs"]
    return series


def json_scan(spec, **kinds):
    data = {s: json_series(s, **kinds) for s in SYMBOLS}
    return Screener(spec).command(json.dumps({"cmd": "scan", "data": data}))


def long_frame(**kinds):
    return pa.concat_tables(
        [pa.table({"symbol": [s] * N, **columns(s, **kinds)}) for s in SYMBOLS])


# The forms a scan's data may take, each built from the same columns.
FORMS = {
    "arrow mapping": lambda **k: {s: pa.table(columns(s, **k)) for s in SYMBOLS},
    "arrow long": lambda **k: long_frame(**k),
    "arrow long, dictionary symbols, small batches": lambda **k: pa.Table.from_batches(
        long_frame(**k).combine_chunks().to_batches(max_chunksize=97)).set_column(
            0, "symbol", pa.chunked_array(
                [b.column(0).dictionary_encode() for b in
                 long_frame(**k).combine_chunks().to_batches(max_chunksize=97)])),
    "arrow long, interleaved rows": lambda **k: long_frame(**k).take(
        np.argsort(np.tile(np.arange(N), len(SYMBOLS)), kind="stable")),
    "arrow long, runs of uneven lengths": lambda **k: long_frame(**k).take(np.concatenate(
        [np.arange(a, b) + i * N for a, b in ((0, 100), (100, 170), (170, N))
         for i in range(len(SYMBOLS))])),
    "record batch reader": lambda **k: pa.RecordBatchReader.from_batches(
        long_frame(**k).schema, long_frame(**k).to_batches(max_chunksize=250)),
    "polars long": lambda **k: pl.from_arrow(long_frame(**k)),
    "polars long, runs of uneven lengths": lambda **k: pl.from_arrow(
        FORMS["arrow long, runs of uneven lengths"](**k)),
    "polars mapping": lambda **k: {s: pl.DataFrame(columns(s, **k)) for s in SYMBOLS},
    "pandas long": lambda **k: long_frame(**k).to_pandas(),
    "numpy arrays mapping": lambda **k: {s: columns(s, **k) for s in SYMBOLS},
    "numpy columns long": lambda **k: {
        "symbol": np.repeat(np.array(SYMBOLS), N),
        **{c: np.concatenate([columns(s, **k)[c] for s in SYMBOLS]) for c in columns("AAA", **k)}},
    "numpy structured mapping": lambda **k: {s: structured(columns(s, **k)) for s in SYMBOLS},
    "timestamps in ns with a zone": lambda **k: {
        s: pa.table({**columns(s, **k), "time": pa.array(
            columns(s, **k)["time"] * 1_000_000, pa.timestamp("ns", tz="Europe/Paris"))})
        for s in SYMBOLS},
    "float32 prices and int32-free time as datetime64[s]": lambda **k: {
        s: {**columns(s, **k), "time": (columns(s, **k)["time"] // 1000).astype("datetime64[s]")}
        for s in SYMBOLS},
}


def structured(cols):
    arr = np.empty(N, dtype=[(k, v.dtype) for k, v in cols.items()])
    for k, v in cols.items():
        arr[k] = v
    return arr


@pytest.mark.parametrize("form", FORMS)
@pytest.mark.parametrize("spec, kinds", [
    (PLAIN, {}),
    (ALIGNED, {}),
    (REFERENCE, {"with_reference": True}),
    (DERIVS, {"with_derivs": True}),
], ids=["independent", "aligned", "reference", "derivs"])
def test_scan_columns_answers_the_json_scan(form, spec, kinds):
    want = json_scan(spec, **kinds)
    assert '"matches":[{' in want and '"missing":["ZZZ"]' in want
    assert Screener(spec).scan_columns(FORMS[form](**kinds)) == want


def candle_only_spec(symbols):
    """Every indicator that reads candles alone, with each of its secondary outputs, plus
    look-backs deeper than a chunk of the batch replay."""
    from contract_params import PARAMS
    from quorva_screener.indicators import catalogue

    exprs = []
    for e in catalogue():
        if e.alias_of or e.feed != "none" or e.name not in PARAMS:
            continue
        exprs.append(ind(e.name, *PARAMS[e.name]))
        exprs += [ind(e.name, *PARAMS[e.name], field=f) for f in e.suffixes]
    exprs += [{"kind": "prev", "of": ind("Sma", 5), "bars": 1500},
              {"kind": "prev", "of": ind("Bollinger", 20, 2, field="upper"), "bars": 3},
              {"kind": "prev", "of": price("close"), "bars": 2}]
    return spec_of(*exprs, universe=symbols)


def test_whole_column_replay_keeps_the_bits_of_stepping():
    # 4,000 bars of every candle-only indicator (more than two chunks of the batch loop before a
    # look-back of 1,500): the columnar scan must answer as the JSON scan and as stepping the
    # same columns live.
    symbols = ["AAA", "BBB"]
    n = 4000
    data = {s: market(40 + i, n) for i, s in enumerate(symbols)}
    cols = {s: {k: d[k] for k in ("time", "open", "high", "low", "close", "volume")}
            for s, d in data.items()}
    spec = candle_only_spec(symbols)
    candles = {s: np.column_stack([c["time"], c["open"], c["high"], c["low"], c["close"],
                                   c["volume"]]).tolist() for s, c in cols.items()}
    for rows in candles.values():
        for r in rows:
            r[0] = int(r[0])
    want = Screener(spec).command(json.dumps({"cmd": "scan", "data": candles}))
    assert want.count('"symbol"') == 2
    assert Screener(spec).scan_columns(cols) == want

    # Bars the evaluators reject (a non-finite close, a high below the low) change nothing in
    # either replay.
    bad = {s: {k: v.copy() for k, v in c.items()} for s, c in cols.items()}
    bad["AAA"]["close"][[5, 1100, 3990]] = np.nan
    bad["BBB"]["high"][[7, 2100]] = bad["BBB"]["low"][[7, 2100]] * 0.5
    live = Screener(spec)
    for s in symbols:
        assert live.feed_columns(s, bad[s]) == '{"ok":true}'
    assert Screener(spec).scan_columns(bad) == live.command('{"cmd":"evaluate"}')


def list_columns(symbol):
    """Trades, books and sections of `symbol` as Arrow list and struct columns."""
    d = MARKETS[symbol]
    trades = [[{"price": p, "size": q, "side": side, "timestamp": t} for p, q, side, t in bar]
              for bar in d["trades"]]
    books = [{side: [{"price": p, "size": q} for p, q in book[side]] for side in ("bids", "asks")}
             for book in d["books"]]
    sections = [{"members": [{"change": c, "volume": v, "new_high": h, "new_low": lo}
                             for c, v, h, lo in sec["members"]], "timestamp": sec["timestamp"]}
                for sec in d["sections"]]
    return {"trades": pa.array(trades), "books": pa.array(books), "sections": pa.array(sections)}


def lists_table(symbol):
    return pa.table({**columns(symbol), **list_columns(symbol)})


def offset_items(lists):
    """The same lists, their items read from a slice of a longer array (an offset child)."""
    items = pa.concat_arrays([lists.values.slice(0, 3), lists.values])
    return pa.ListArray.from_arrays(lists.offsets, items.slice(3))


def offset_lists_table(symbol):
    cols = list_columns(symbol)
    books = cols["books"]
    cols["trades"] = offset_items(cols["trades"])
    cols["books"] = pa.StructArray.from_arrays(
        [offset_items(books.field("bids")), offset_items(books.field("asks"))], ["bids", "asks"])
    return pa.table({**columns(symbol), **cols})


def json_lists_scan(spec):
    data = {}
    for s in SYMBOLS:
        d = MARKETS[s]
        data[s] = {"candles": json_series(s), "books": d["books"], "trades": d["trades"],
                   "sections": d["sections"]}
    return Screener(spec).command(json.dumps({"cmd": "scan", "data": data}))


LISTS = spec_of(ind("Microprice"), ind("CumulativeVolumeDelta"), ind("KylesLambda", 20),
                ind("EffectiveSpread"), ind("NewHighsNewLows"), ind("TradeImbalance", 20),
                ind("DepthSlope"), ind("Sma", 10))
LIST_FORMS = {
    "arrow mapping": lambda: {s: lists_table(s) for s in SYMBOLS},
    "arrow long, small batches (sliced arrays)": lambda: pa.Table.from_batches(
        pa.concat_tables([lists_table(s).add_column(0, "symbol", pa.array([s] * N))
                          for s in SYMBOLS]).combine_chunks().to_batches(max_chunksize=97)),
    "polars mapping": lambda: {s: pl.from_arrow(lists_table(s)) for s in SYMBOLS},
    "items at an offset": lambda: {s: offset_lists_table(s) for s in SYMBOLS},
}


@pytest.mark.parametrize("form", LIST_FORMS)
@pytest.mark.parametrize("spec", [LISTS, ALIGNED], ids=["independent", "aligned"])
def test_trades_books_and_sections_as_list_columns(form, spec):
    want = json_lists_scan(spec)
    assert '"matches":[{' in want
    assert Screener(spec).scan_columns(LIST_FORMS[form]()) == want


@pytest.mark.parametrize("kind", ["pyarrow", "polars"])
def test_scan_and_live_feed_take_frames_with_list_columns(kind):
    from quorva_screener import LiveScreener, scan

    frames = {s: lists_table(s) if kind == "pyarrow" else pl.from_arrow(lists_table(s))
              for s in SYMBOLS}
    want = json_lists_scan(LISTS)
    assert scan(LISTS, frames).raw == want
    live = LiveScreener(LISTS)
    for s, frame in frames.items():
        live.feed(s, frame)
    assert live.evaluate().raw == want  # the same states as the scan's


def test_list_columns_feed_like_one_json_feed_per_row():
    screener, want = Screener(LISTS), Screener(LISTS)
    for s in SYMBOLS:
        d = MARKETS[s]
        for i, c in enumerate(json_series(s)[:50]):
            feeds = {"orderbook": d["books"][i], "trades": d["trades"][i],
                     "cross_section": d["sections"][i]}
            want.command(json.dumps({"cmd": "feed", "symbol": s, "candle": c, "feeds": feeds}))
        assert screener.feed_columns(s, lists_table(s).slice(0, 50)) == '{"ok":true}'
    assert screener.command('{"cmd":"evaluate"}') == want.command('{"cmd":"evaluate"}')


def test_float32_and_int32_columns_convert_like_json_numbers():
    data = {s: {**columns(s), "close": columns(s)["close"].astype(np.float32),
                "time": (columns(s)["time"] // 3_600_000).astype(np.int32)} for s in SYMBOLS}
    as_json = {s: [[int(t), float(o), float(h), float(lo), float(c), float(v)]
                   for t, o, h, lo, c, v in zip(*(d[k] for k in ("time", "open", "high", "low",
                                                                 "close", "volume")))]
               for s, d in data.items()}
    want = Screener(PLAIN).command(json.dumps({"cmd": "scan", "data": as_json}))
    assert Screener(PLAIN).scan_columns(data) == want


def test_symbols_outside_the_universe_are_not_read():
    data = {s: pa.table(columns(s)) for s in SYMBOLS}
    data["OUT"] = "not a table at all"
    long = pa.concat_tables([long_frame(), pa.table(
        {"symbol": ["OUT"] * 2, "time": [5, 5], "open": [1.0, None], "high": [1.0, 1.0],
         "low": [1.0, 1.0], "close": [1.0, 1.0], "volume": [1.0, 1.0]})])
    want = json_scan(PLAIN)
    assert Screener(PLAIN).scan_columns(data) == want
    assert Screener(PLAIN).scan_columns(long) == want


def test_volume_is_optional_and_zero_when_absent():
    data = {s: {k: v for k, v in columns(s).items() if k != "volume"} for s in SYMBOLS}
    as_json = {s: [c[:5] for c in json_series(s)] for s in SYMBOLS}
    spec = spec_of(ind("Obv"), ind("Sma", 5))
    want = Screener(spec).command(json.dumps({"cmd": "scan", "data": as_json}))
    assert Screener(spec).scan_columns(data) == want


def test_engine_faults_read_as_in_json():
    """A fault that the JSON path also has gets the JSON path's own message."""
    short = {s: columns(s, with_reference=True) for s in SYMBOLS}
    short["BBB"]["reference"] = short["BBB"]["reference"][:-1]
    assert Screener(REFERENCE).scan_columns(short) == \
        '{"error":"BBB: reference feed length 299 does not match 300 candles","ok":false}'
    bad_tick = {s: columns(s, with_derivs=True) for s in SYMBOLS}
    bad_tick["CCC"]["mark_price"] = bad_tick["CCC"]["mark_price"].copy()
    bad_tick["CCC"]["mark_price"][7] = 0.0
    assert Screener(DERIVS).scan_columns(bad_tick) == (
        '{"error":"feed: CCC: feed: invalid input data: invalid derivatives tick: mark_price, '
        'index_price and futures_price must be finite and positive","ok":false}')
    crossed = {s: lists_table(s) for s in SYMBOLS}
    books = MARKETS["AAA"]["books"][:]
    books[2] = {"bids": books[2]["asks"], "asks": books[2]["bids"]}
    crossed["AAA"] = crossed["AAA"].set_column(
        crossed["AAA"].schema.get_field_index("books"), "books", pa.array(
            [{side: [{"price": p, "size": q} for p, q in b[side]] for side in ("bids", "asks")}
             for b in books]))
    assert Screener(LISTS).scan_columns(crossed) == (
        '{"error":"feed: AAA: feed: invalid input data: invalid order book: bids must be '
        'strictly descending in price","ok":false}')
    assert Screener(DERIVS).scan_columns({s: columns(s) for s in SYMBOLS}) == (
        '{"error":"indicator FundingRateMean needs the derivs feed, which this scan does not '
        'supply","ok":false}')


def _with(symbol, **changes):
    """The plain mapping of arrays with some columns of `symbol` replaced or removed."""
    data = {s: dict(columns(s)) for s in SYMBOLS}
    for key, value in changes.items():
        if value is None:
            del data[symbol][key]
        else:
            data[symbol][key] = value
    return data


def _arrow_with(symbol, key, array):
    data = {s: pa.table(columns(s)) for s in SYMBOLS}
    t = data[symbol]
    data[symbol] = t.set_column(t.schema.get_field_index(key), key, array)
    return data


def _lists_with(symbol, key, values):
    data = {s: lists_table(s) for s in SYMBOLS}
    t = data[symbol]
    data[symbol] = t.set_column(t.schema.get_field_index(key), key, pa.array(values))
    return data


def _trades_with(row, change):
    trades = [[dict(price=p, size=q, side=side, timestamp=t) for p, q, side, t in bar]
              for bar in MARKETS["BBB"]["trades"]]
    trades[row] = change(trades[row])
    return _lists_with("BBB", "trades", trades)


CLOSE = MARKETS["BBB"]["close"]
TIME = MARKETS["BBB"]["time"]

BAD_COLUMNS = [
    ("missing close", _with("BBB", close=None), "BBB: missing column 'close'"),
    ("text prices", _with("BBB", close=CLOSE.astype(str)),
     f"BBB: column 'close' has type {CLOSE.astype(str).dtype.name}, expected numbers"),
    ("boolean volume", _with("BBB", volume=np.ones(N, dtype=bool)),
     "BBB: column 'volume' has type bool, expected numbers"),
    ("float time", _with("BBB", time=TIME.astype(np.float64)),
     "BBB: column 'time' has type float64, expected integer milliseconds or timestamps"),
    ("short column", _with("BBB", high=CLOSE[:-1]),
     "BBB: column 'high' has 299 rows, expected 300 like column 'time'"),
    ("repeated time", _with("BBB", time=np.concatenate([TIME[:10], TIME[9:-1]])),
     "BBB: column 'time' is not strictly ascending at row 10 (1700032400000 after "
     "1700032400000)"),
    ("2-d column", _with("BBB", low=np.stack([CLOSE, CLOSE])),
     "BBB: column 'low' has type 2-dimensional array, expected numbers"),
    ("null close", _arrow_with("BBB", "close", pa.array(np.where(np.arange(N) == 4, None, CLOSE))),
     "BBB: column 'close' holds a null at row 4"),
    ("null time", _arrow_with("CCC", "time", pa.array([None] + list(range(1, N)), pa.int64())),
     "CCC: column 'time' holds a null at row 0"),
    ("seconds past int64 ms", _arrow_with(
        "BBB", "time", pa.array([1, 2**62] + list(range(3, N + 1)), pa.timestamp("s"))),
     "BBB: column 'time' at row 1 does not fit in int64 milliseconds"),
    ("uint64 past int64", _with("BBB", time=np.array([1, 2**63] + list(range(3, N + 1)),
                                                     dtype=np.uint64)),
     "BBB: column 'time' at row 1 does not fit in int64 milliseconds"),
    ("a symbol that is not a table", {**{s: columns(s) for s in SYMBOLS}, "CCC": [1, 2]},
     "CCC: expected a table or an array, got list"),
    ("one derivatives column missing", _with("BBB", funding_rate=np.zeros(N)),
     "BBB: missing column 'mark_price'"),
    ("trades of numbers", _lists_with("BBB", "trades", [[1.0, 2.0]] * N),
     "BBB: column 'trades' has type list<double>, expected "
     "list<struct<price, size, side, timestamp>>"),
    ("books without asks", _lists_with("BBB", "books", [{"bids": [{"price": 1.0, "size": 2.0}]}] * N),
     "BBB: column 'books' has type struct<bids: list<struct<price: double, size: double>>>, "
     "expected struct<bids: list<struct<price, size>>, asks: list<struct<price, size>>>"),
    ("null trade list", _trades_with(3, lambda bar: None), "BBB: column 'trades' holds a null at row 3"),
    ("null trade price", _trades_with(8, lambda bar: [{**bar[0], "price": None}]),
     "BBB: column 'trades' holds a null at row 8"),
    ("unknown trade side", _trades_with(6, lambda bar: [{**bar[0], "side": "hold"}]),
     "BBB: column 'trades' at row 6 has side 'hold', expected 'buy' or 'sell'"),
    ("long table without symbols", pa.table(columns("AAA")), "missing column 'symbol'"),
    ("numeric symbols", pa.table({"symbol": np.ones(N), **columns("AAA")}),
     "column 'symbol' has type double, expected strings"),
    ("null symbol", pa.table({"symbol": ["AAA"] * 5 + [None] + ["AAA"] * (N - 6),
                              **columns("AAA")}),
     "column 'symbol' holds a null at row 5"),
]


@pytest.mark.parametrize("data, message", [c[1:] for c in BAD_COLUMNS],
                         ids=[c[0] for c in BAD_COLUMNS])
def test_bad_columns_are_named_and_change_nothing(data, message):
    screener = Screener(PLAIN)
    screener.feed_columns("AAA", pa.table(columns("AAA")))
    before = screener.command('{"cmd":"evaluate"}')
    assert screener.scan_columns(data) == json.dumps({"error": "parse: " + message, "ok": False},
                                                     separators=(",", ":"))
    symbol = message.split(":")[0]
    if isinstance(data, dict) and isinstance(data.get(symbol), dict):  # the same, live
        answer = screener.feed_columns(symbol, data[symbol])
        assert answer == json.dumps({"error": "parse: " + message, "ok": False},
                                    separators=(",", ":"))
    assert screener.command('{"cmd":"evaluate"}') == before
    assert screener.scan_columns(FORMS["arrow mapping"]()) == json_scan(PLAIN)


def _faults(changes, **kinds):
    """The mapping of arrays with columns of several symbols replaced."""
    data = {s: dict(columns(s, **kinds)) for s in SYMBOLS}
    for symbol, cols in changes.items():
        data[symbol].update(cols)
    return data


UNORDERED = {"time": np.concatenate([TIME[:10], TIME[9:-1]])}
ORDER_FAULT = ("column 'time' is not strictly ascending at row 10 (1700032400000 after "
               "1700032400000)")
INTERLEAVED = long_frame().take(np.argsort(np.tile(np.arange(N), len(SYMBOLS)), kind="stable"))
# BBB's bar 10 repeats bar 9 in the interleaved long table: its row counts every symbol's rows.
INTERLEAVED = INTERLEAVED.set_column(1, "time", pa.array(np.where(
    np.arange(N * len(SYMBOLS)) == 10 * len(SYMBOLS) + 1, TIME[9],
    INTERLEAVED.column("time").to_numpy())))

SEVERAL_FAULTS = [
    ("the time order comes before a later column of the same symbol",
     PLAIN, _faults({"BBB": {**UNORDERED, "close": CLOSE.astype(str)}}), "parse: BBB: " + ORDER_FAULT),
    ("a read fault of an earlier symbol comes before a later one's time order",
     PLAIN, _faults({"BBB": {"volume": np.ones(N, dtype=bool)}, "DDD": UNORDERED}),
     "parse: BBB: column 'volume' has type bool, expected numbers"),
    ("the time order of an earlier symbol comes before a later one's missing column",
     PLAIN, _faults({"BBB": UNORDERED, "CCC": {"close": CLOSE[:-1]}}), "parse: BBB: " + ORDER_FAULT),
    ("every series' checks come before the feed requirements",
     DERIVS, {**_faults({}, with_derivs=True), "AAA": columns("AAA"),
              "DDD": _faults({"DDD": UNORDERED}, with_derivs=True)["DDD"]},
     "parse: DDD: " + ORDER_FAULT),
    ("a side list's length comes after an earlier symbol's time order",
     REFERENCE, _faults({"AAA": UNORDERED, "BBB": {"reference": MARKETS["BBB"]["reference"][:-1]}},
                        with_reference=True), "parse: AAA: " + ORDER_FAULT),
    ("the row of an interleaved long table", PLAIN, INTERLEAVED,
     "parse: BBB: column 'time' is not strictly ascending at row 41 (1700032400000 after "
     "1700032400000)"),
]


@pytest.mark.parametrize("spec, data, message", [c[1:] for c in SEVERAL_FAULTS],
                         ids=[c[0] for c in SEVERAL_FAULTS])
def test_the_first_fault_in_symbol_order_is_reported(spec, data, message):
    """Series are checked on the worker pool; the fault reported is still the one met first in
    ascending symbol order, and within a symbol in the order of its checks."""
    screener = Screener(spec)
    for _ in range(3):  # whichever worker reaches which symbol first
        assert screener.scan_columns(data) == json.dumps({"error": message, "ok": False},
                                                         separators=(",", ":"))


@pytest.mark.parametrize("bad", [42, "AAA", None, [1, 2, 3]])
def test_only_non_data_raises(bad):
    screener = Screener(PLAIN)
    with pytest.raises(TypeError):
        screener.scan_columns(bad)
    assert screener.command('{"cmd":"version"}') == '{"version":"0.1.7"}'


def _live_json(spec, symbol_kinds):
    screener = Screener(spec)
    for symbol, kinds in symbol_kinds:
        series = json_series(symbol, **kinds)
        if isinstance(series, list):
            out = screener.command(json.dumps({"cmd": "feed_batch", "symbol": symbol,
                                               "candles": series}))
            assert out == '{"ok":true}'
            continue
        for i, candle in enumerate(series["candles"]):
            feeds = {}
            if "reference" in series:
                feeds["reference"] = series["reference"][i][4]
            if "derivs" in series:
                feeds["deriv"] = series["derivs"][i]
            out = screener.command(json.dumps({"cmd": "feed", "symbol": symbol, "candle": candle,
                                               "feeds": feeds}))
            assert out == '{"ok":true}'
    return screener.command('{"cmd":"evaluate"}')


@pytest.mark.parametrize("spec, kinds", [(PLAIN, {}), (REFERENCE, {"with_reference": True}),
                                         (DERIVS, {"with_derivs": True})],
                         ids=["plain", "reference", "derivs"])
def test_feed_columns_steps_like_the_json_feeds(spec, kinds):
    want = _live_json(spec, [(s, kinds) for s in SYMBOLS])
    screener = Screener(spec)
    for s in SYMBOLS:
        cols = columns(s, **kinds)
        # In two batches, the second as a polars frame: the state carries over.
        assert screener.feed_columns(s, {k: v[:100] for k, v in cols.items()}) == '{"ok":true}'
        rest = pl.DataFrame({k: v[100:] for k, v in cols.items()})
        assert screener.feed_columns(symbol=s, table=rest) == '{"ok":true}'
    assert screener.command('{"cmd":"evaluate"}') == want


def test_feed_columns_errors_like_feed_batch():
    screener = Screener(DERIVS)
    assert screener.feed_columns("QQQ", columns("AAA")) == \
        '{"error":"symbol QQQ is not in the spec\'s universe","ok":false}'
    empty = {k: v[:0] for k, v in columns("AAA").items()}
    assert screener.feed_columns("QQQ", empty) == '{"ok":true}'  # no step, no universe check
    assert screener.feed_columns("AAA", columns("AAA")) == (
        '{"error":"indicator FundingRateMean needs the derivs feed, which this scan does not '
        'supply","ok":false}')
    bad = columns("AAA", with_derivs=True)
    bad["index_price"] = bad["index_price"].copy()
    bad["index_price"][200] = -1.0
    assert screener.feed_columns("AAA", bad) == (
        '{"error":"feed: AAA: derivs: invalid input data: invalid derivatives tick: mark_price, '
        'index_price and futures_price must be finite and positive","ok":false}')
    assert screener.command('{"cmd":"evaluate"}') == \
        '{"matches":[],"scanned":0,"missing":["AAA","BBB","CCC","DDD","ZZZ"]}'


def test_thread_and_reentry_rules_match_command():
    screener = Screener(PLAIN)
    errors = []

    def other():
        try:
            screener.scan_columns(FORMS["arrow mapping"]())
        except Exception as err:  # noqa: BLE001 - the type is what is checked
            errors.append(err)

    t = threading.Thread(target=other)
    t.start()
    t.join()
    assert [str(e) for e in errors] == [
        "_quorva_screener::PyScreener is unsendable, but sent to another thread"]

    class Reentrant:
        def __arrow_c_stream__(self, requested_schema=None):
            return screener.scan_columns(FORMS["arrow mapping"]())

    with pytest.raises(RuntimeError, match="Already borrowed"):
        screener.scan_columns(Reentrant())
    assert screener.scan_columns(FORMS["arrow mapping"]()) == json_scan(PLAIN)


def test_another_thread_runs_during_a_long_scan():
    rng = np.random.default_rng(5)
    n, symbols = 4000, [f"S{i:03d}" for i in range(150)]
    close = 100 * np.exp(np.cumsum(rng.normal(0, 0.01, (len(symbols), n)), axis=1))
    t = np.arange(n, dtype=np.int64)
    data = {s: {"time": t, "open": c, "high": c, "low": c, "close": c} for s, c in
            zip(symbols, close)}
    spec = json.dumps({"universe": symbols, "condition": {"type": "all", "conditions": [
        not_never(ind(*p)) for p in
        [("Kama", 10, 2, 30), ("Rsi", 14), ("Tema", 30), ("Cci", 20), ("Trix", 15),
         ("LinRegSlope", 50), ("StdDev", 40, 1)]]}})
    screener = Screener(spec)
    count = [0]
    stop = threading.Event()
    started = threading.Event()

    def spin():
        started.set()
        while not stop.is_set():
            count[0] += 1

    worker = threading.Thread(target=spin)
    worker.start()
    started.wait()
    begin = time.perf_counter()
    before = count[0]
    out = screener.scan_columns(data)
    during = count[0] - before
    elapsed = time.perf_counter() - begin
    stop.set()
    worker.join()
    assert out.startswith('{"matches":[{"symbol":"S000"')
    # Holding the interpreter lock for the whole call would leave the counter where it was.
    assert during > 1000, (elapsed, during)

"""The Python helpers (DataFrames in, ScanResult out, LiveScreener, spec constructors) give the
same answers as the raw JSON protocol on the same data."""

import json

import numpy as np
import pytest

pd = pytest.importorskip("pandas")

import quorva_screener as qs
from quorva_screener import _frames, demo
from quorva_screener import spec as S

from engine_support import Client

COLUMNS = ["time", "open", "high", "low", "close", "volume"]
MARKET = demo.market(120)


def raw_scan(spec, data):
    return Client(spec)("scan", data=data)


def pandas_frame(candles):
    a = np.array(candles)
    return pd.DataFrame({c: (a[:, i].astype(np.int64) if c == "time" else a[:, i])
                         for i, c in enumerate(COLUMNS)})


def structured(candles):
    a = np.array(candles)
    out = np.empty(len(a), dtype=[("time", "i8")] + [(c, "f8") for c in COLUMNS[1:]])
    for i, c in enumerate(COLUMNS):
        out[c] = a[:, i]
    return out


def polars_frame(candles):
    pl = pytest.importorskip("polars")
    return pl.from_pandas(pandas_frame(candles))


def column_dict(candles):
    a = np.array(candles)
    return {c: a[:, i].astype(np.int64) if c == "time" else a[:, i] for i, c in enumerate(COLUMNS)}


@pytest.mark.parametrize("make", [pandas_frame, polars_frame, structured, column_dict, list])
def test_scan_over_frames_answers_as_the_raw_scan(make):
    frames = {s: make(c) for s, c in MARKET.items()}
    result = qs.scan(demo.SPEC, frames)
    raw = raw_scan(demo.SPEC, MARKET)
    assert result.raw == raw
    answer = json.loads(raw)
    assert result.symbols == [m["symbol"] for m in answer["matches"]] != []
    assert result.scanned == 30 and result.missing == [] and result.stale == []
    assert result.timeframe == "1d"
    table = result.matches
    assert list(table.columns[:2]) == ["symbol", "score"]
    for row, match in zip(table.to_dict("records"), answer["matches"]):
        assert row["score"] == match["score"]
        assert {k: row[k] for k in match["values"]} == match["values"]


def long_pandas(market):
    return pd.concat([pandas_frame(c).assign(symbol=s) for s, c in market.items()],
                     ignore_index=True)


def with_nan_close(frame):
    frame = frame.copy()
    frame.loc[7, "close"] = np.nan  # a row of the first symbol, left out as for frames
    return frame


@pytest.mark.parametrize("make, left_out", [
    (long_pandas, None),
    (lambda m: long_pandas(m).astype({"symbol": "category"}), None),
    (lambda m: with_nan_close(long_pandas(m)), 7),
    (lambda m: pytest.importorskip("polars").from_pandas(long_pandas(m)), None),
    (lambda m: pytest.importorskip("pyarrow").Table.from_pandas(long_pandas(m)), None),
], ids=["pandas", "pandas categorical symbols", "pandas with a NaN close", "polars", "pyarrow"])
def test_scan_over_one_long_table_answers_as_the_raw_scan(make, left_out):
    expected = dict(MARKET)
    if left_out is not None:  # the row of the first symbol whose close is NaN
        first = next(iter(MARKET))
        expected[first] = [c for i, c in enumerate(MARKET[first]) if i != left_out]
    assert qs.scan(demo.SPEC, make(MARKET)).raw == raw_scan(demo.SPEC, expected)


def test_matches_table_shapes():
    spec = S.scan_spec(["AAA", "BBB", "CCC"], S.cmp(S.price("close"), ">", 10))
    data = {"AAA": [[1, 11, 11, 11, 11]], "BBB": [[1, 5, 5, 5, 5]]}
    result = qs.scan(spec, data)
    assert result.missing == ["CCC"] and result.scanned == 2
    assert result.rows == [{"symbol": "AAA", "score": None, "price.close": 11.0}]
    assert list(result.matches.columns) == ["symbol", "score", "price.close"]
    assert np.isnan(result.matches["score"][0])
    empty = qs.scan(spec, {"BBB": [[1, 5, 5, 5, 5]]})
    assert len(empty) == 0 and list(empty.matches.columns) == ["symbol", "score"]
    aligned = qs.scan(dict(spec, reference="AAA", timeframe="1h"),
                      {"AAA": [[1, 11, 11, 11, 11], [2, 12, 12, 12, 12]], "BBB": [[1, 5, 5, 5, 5]]})
    assert (aligned.stale, aligned.timeframe, aligned.symbols) == (["BBB"], "1h", ["AAA"])


def test_datetimes_become_epoch_milliseconds_and_index_may_hold_them():
    candles = MARKET["SYM01"]
    frame = pandas_frame(candles)
    frame.index = pd.to_datetime(frame.pop("time"), unit="ms", utc=True)
    spec = dict(demo.SPEC, universe=["SYM01"])
    assert qs.scan(spec, {"SYM01": frame}).raw == raw_scan(spec, {"SYM01": candles})
    as_text = frame.reset_index().assign(time=lambda f: f["time"].dt.strftime("%Y-%m-%dT%H:%M:%SZ"))
    assert qs.scan(spec, {"SYM01": as_text}).raw == raw_scan(spec, {"SYM01": candles})


def test_day_based_indicators_cut_days_of_a_datetime_index():
    """Hourly bars over two days: the day's high restarts at midnight UTC, as it does for the
    same bars given in epoch milliseconds."""
    hours = pd.date_range("2024-03-04", periods=48, freq="h", tz="UTC")
    high = np.where(np.arange(48) < 24, 120.0, 60.0)
    frame = pd.DataFrame({"open": 50.0, "high": high, "low": 40.0, "close": 55.0, "volume": 1.0},
                         index=hours)
    spec = S.scan_spec(["AAA"], S.cmp(S.ind("SessionHighLow", 0), "<", 100))
    result = qs.scan(spec, {"AAA": frame})
    assert result.symbols == ["AAA"]
    candles = [[int(t.value // 1_000_000), 50.0, h, 40.0, 55.0, 1.0] for t, h in zip(hours, high)]
    assert result.raw == raw_scan(spec, {"AAA": candles})


def test_nan_prices_leave_the_row_out_and_nan_volume_counts_as_zero():
    candles = [[t, 10.0 + t, 11.0 + t, 9.0 + t, 10.5 + t, 100.0] for t in range(1, 31)]
    frame = pandas_frame(candles)
    frame.loc[4, "close"] = np.nan
    frame.loc[9, "high"] = np.nan
    frame.loc[12, "volume"] = np.nan
    expected = [c for i, c in enumerate(candles) if i not in (4, 9)]
    expected[10][5] = 0.0  # row 12 after two rows left out
    spec = S.scan_spec(["AAA"], S.cmp(S.ind("Obv"), ">", S.ind("Sma", 3)))
    assert qs.scan(spec, {"AAA": frame}).raw == raw_scan(spec, {"AAA": expected})


def bar_candles(rows, start=1_700_000_000_000):
    rng = np.random.default_rng(rows)
    close = 50 + np.cumsum(rng.normal(0, 1, rows))
    return [[start + 60_000 * k, c - 0.5, c + 1.0, c - 1.0, c, float(100 + k % 7)]
            for k, c in enumerate(close)]


def set_cell(frame, row, column, value):
    frame = frame.copy()
    frame[column] = frame[column].astype(np.float64)
    frame.loc[row, column] = value
    return frame


# Frames of every common shape, each with the candles the JSON path gets for it.
FRAME_SHAPES = {
    "int64 time": (lambda f: f, lambda c: c),
    "columns in another order, no volume": (
        lambda f: f[["close", "low", "high", "open", "time"]],
        lambda c: [r[:5] + [0.0] for r in c]),
    "whole float times": (lambda f: f.astype({"time": np.float64}), lambda c: c),
    "int32 volume, float32 close": (
        lambda f: f.astype({"volume": np.int32, "close": np.float32}),
        lambda c: [r[:4] + [float(np.float32(r[4])), r[5]] for r in c]),
    "times beyond 2**53 ms": (  # distinct int64 times that doubles would round together
        lambda f: f.assign(time=2 ** 55 + 1 + 8 * np.arange(len(f), dtype=np.int64)),
        lambda c: [[2 ** 55 + 1 + 8 * k] + r[1:] for k, r in enumerate(c)]),
    "an infinite volume": (lambda f: set_cell(f, 3, "volume", np.inf),
                           lambda c: [r[:5] + [0.0] if k == 3 else r for k, r in enumerate(c)]),
    "a NaN close": (lambda f: set_cell(f, 5, "close", np.nan),
                    lambda c: [r for k, r in enumerate(c) if k != 5]),
}


@pytest.mark.parametrize("library", ["pandas", "polars"])
@pytest.mark.parametrize("rows", [40, 5000], ids=["short", "long"])
@pytest.mark.parametrize("shape", list(FRAME_SHAPES))
def test_frames_of_every_shape_read_as_their_candles(shape, rows, library):
    """Short pandas frames are read with one copy of their values, long ones and polars frames
    column by column; either way every time stays exact and the answer is the JSON path's."""
    edit, expect = FRAME_SHAPES[shape]
    candles = bar_candles(rows)
    frame = edit(pandas_frame(candles))
    if library == "polars":
        frame = pytest.importorskip("polars").from_pandas(frame)
    expected = expect(candles)
    spec = S.scan_spec(["AAA"], S.cmp(S.ind("Obv"), ">", S.ind("Sma", 3)))
    assert qs.scan(spec, {"AAA": frame}).raw == raw_scan(spec, {"AAA": expected})
    columns = _frames.to_columns("AAA", frame)
    assert columns["time"].dtype == np.int64
    assert columns["time"].tolist() == [r[0] for r in expected]
    assert columns["close"].tolist() == [r[4] for r in expected]


@pytest.mark.parametrize("rows", [40, 5000], ids=["short", "long"])
@pytest.mark.parametrize("zone, unit, shift, start", [
    ("UTC", "ns", 0, 1_700_000_000_000),
    ("America/New_York", "us", 0, 1_700_000_000_000),
    (None, "ms", 0, 1_700_000_000_000),
    ("UTC", "s", 0, 1_700_000_000_000),
    (None, "us", -1, -86_400_000 * 400),  # before 1970, 1 us short of each millisecond
])
def test_times_in_a_datetime_index_read_as_their_candles(zone, unit, shift, start, rows):
    """The usual downloaded layout: capitalised names, the times in a DatetimeIndex of any
    unit and zone; times become UTC milliseconds, floored."""
    candles = bar_candles(rows, start)
    ms = np.array([c[0] for c in candles], dtype=np.int64)
    raw = ms // 1000 if unit == "s" else ms * {"ms": 1, "us": 1000, "ns": 10 ** 6}[unit] + shift
    index = pd.DatetimeIndex(raw.astype(f"datetime64[{unit}]"), name="Date")
    frame = pandas_frame(candles).drop(columns="time")
    frame.columns = [c.capitalize() for c in frame.columns]
    frame.index = index if zone is None else index.tz_localize("UTC").tz_convert(zone)
    expected = [[t - (1 if shift else 0)] + c[1:] for t, c in zip(ms.tolist(), candles)]
    spec = S.scan_spec(["AAA"], S.cmp(S.ind("Obv"), ">", S.ind("Sma", 3)))
    assert qs.scan(spec, {"AAA": frame}).raw == raw_scan(spec, {"AAA": expected})
    assert _frames.to_columns("AAA", frame)["time"].tolist() == [r[0] for r in expected]


@pytest.mark.parametrize("edit, message", [
    (lambda f: f.drop(columns=["high", "close"]), "AAA: missing columns 'high', 'close'"),
    (lambda f: f.assign(time=[1, 2, 2, 4]), "AAA: column 'time' repeats 2 (rows 1 and 2)"),
    (lambda f: f.assign(time=[1, 3, 2, 4]), "AAA: column 'time' is not increasing (row 2: 2 after 3)"),
    (lambda f: f.assign(time=[1, 2, 3.5, 4]), "AAA: column 'time' must hold whole numbers (row 2: 3.5)"),
    (lambda f: f.assign(low=["9", "x", "9", "9"]), "AAA: column 'low' is not numeric"),
    (lambda f: f.assign(reference=[1.0, np.nan, 1.0, 1.0]),
     "AAA: column 'reference' is missing a value at row 1"),
    (lambda f: f.drop(columns="time").set_axis(
        pd.DatetimeIndex(["2024-01-01", None, "2024-01-03", "2024-01-04"]), axis=0),
     "AAA: column 'time' has a missing time at row 1"),
    (lambda f: f.drop(columns="time").set_axis(
        pd.DatetimeIndex(["2024-01-01", "2024-01-03", "2024-01-02", "2024-01-04"], tz="UTC"),
        axis=0), "AAA: column 'time' is not increasing (row 2: 1704153600000 after 1704240000000)"),
])
def test_bad_frames_name_the_symbol_and_column(edit, message):
    frame = edit(pandas_frame([[t, 10, 11, 9, 10, 1] for t in range(1, 5)]))
    with pytest.raises(qs.ScreenerError) as err:
        qs.scan(S.scan_spec(["AAA"], S.all_()), {"AAA": frame})
    assert str(err.value) == message


@pytest.mark.parametrize("bbb_time, message", [
    ([1, 3, 2, 4], "BBB: column 'time' is not increasing (row 2: 2 after 3)"),
    ([1, 2, 2, 4], "BBB: column 'time' repeats 2 (rows 1 and 2)"),
    ([1, 2, 3, 4], None),
])
def test_polars_frames_alike_are_named_as_one_frame_is(bbb_time, message):
    """Polars frames alike go to the screener as they are; a fault in one of them is still
    named as the frame's own reading names it, and "skip" scans the others."""
    pl = pytest.importorskip("polars")
    candles = [[t, 10.0, 11.0, 9.0, 10.0 + t, 1.0] for t in range(1, 5)]
    bbb = [[t] + c[1:] for t, c in zip(bbb_time, candles)]
    frames = {"AAA": polars_frame(candles), "BBB": polars_frame(bbb)}
    assert all(isinstance(f, pl.DataFrame) for f in frames.values())
    spec = S.scan_spec(["AAA", "BBB"], S.cmp(S.price("close"), ">", 0))
    if message is None:
        assert qs.scan(spec, frames).raw == raw_scan(spec, {"AAA": candles, "BBB": bbb})
        return
    with pytest.raises(qs.ScreenerError) as err:
        qs.scan(spec, frames)
    assert str(err.value) == message
    result = qs.scan(spec, frames, on_bad="skip")
    assert result.bad == {"BBB": message}
    assert result.raw == raw_scan(spec, {"AAA": candles})


def test_screener_errors_carry_the_screeners_own_message():
    with pytest.raises(qs.ScreenerError, match="^bad spec: universe is empty$"):
        qs.scan({"universe": [], "condition": S.all_()}, {})
    spec = S.scan_spec(["AAA"], S.cmp({"kind": "indicator", "name": "Nope", "params": [3]}, ">", 1))
    raw = json.loads(raw_scan(spec, {"AAA": MARKET["SYM01"]}))["error"]
    with pytest.raises(qs.ScreenerError) as err:
        qs.scan(spec, {"AAA": pandas_frame(MARKET["SYM01"])})
    assert str(err.value) == raw


def test_reference_and_side_columns_reach_the_scan():
    candles = MARKET["SYM01"][:60]
    ref = [c[4] for c in MARKET["SYM02"][:60]]
    spec = S.scan_spec(["AAA"], S.cmp(S.ind("Beta", 20), ">", -100))
    frame = pandas_frame(candles).assign(reference=ref)
    expected = {"AAA": {"candles": candles, "reference": [[c[0], r, r, r, r, 0.0]
                                                          for c, r in zip(candles, ref)]}}
    result = qs.scan(spec, {"AAA": frame})
    assert result.raw == raw_scan(spec, expected) and result.symbols == ["AAA"]


def test_live_screener_feeds_frames_like_the_raw_commands():
    spec = dict(demo.SPEC, universe=["SYM01", "SYM02"])
    live = qs.LiveScreener(spec)
    raw = Client(spec)
    for s in ("SYM01", "SYM02"):
        live.feed(s, pandas_frame(MARKET[s]))
        raw("feed_batch", symbol=s, candles=MARKET[s])
    assert live.evaluate().raw == raw("evaluate")
    assert live.command('{"cmd":"evaluate"}') == raw("evaluate")
    assert live.command('{"cmd":"hello"}') == raw("hello")
    with pytest.raises(qs.ScreenerError, match="^symbol ZZZ is not in the spec's universe$"):
        live.feed("ZZZ", pandas_frame(MARKET["SYM03"]))


def test_live_screener_with_a_reference_column_feeds_bar_by_bar():
    candles = MARKET["SYM01"][:40]
    ref = [c[4] for c in MARKET["SYM02"][:40]]
    spec = S.scan_spec(["AAA"], S.cmp(S.ind("PearsonCorrelation", 10), ">", -2))
    live = qs.LiveScreener(spec).feed("AAA", pandas_frame(candles).assign(reference=ref))
    raw = Client(spec)
    for c, r in zip(candles, ref):
        raw("feed", symbol="AAA", candle=c, feeds={"reference": r})
    assert live.evaluate().raw == raw("evaluate")
    assert live.evaluate().symbols == ["AAA"]


def test_spec_constructors_write_the_schema():
    close, sma50 = S.price("close"), S.ind("Sma", 50)
    built = S.scan_spec(
        demo.SYMBOLS,
        S.all_(S.cmp(close, ">", sma50), S.rising(sma50, 5), S.cmp(S.ind("Ema", 20), "gt", sma50)),
        timeframe="1d", rank=S.rank(S.div(close, sma50), desc=True), limit=10)
    assert json.dumps(built, sort_keys=True) == json.dumps(demo.SPEC, sort_keys=True)
    assert S.cmp(S.ind("MacdIndicator", 12, 26, 9, field="signal"), "<=", 0) == {
        "type": "cmp", "op": "le", "right": {"kind": "const", "value": 0},
        "left": {"kind": "indicator", "name": "MacdIndicator", "params": [12, 26, 9],
                 "field": "signal"}}
    assert S.not_(S.between(close, S.prev(close, 1), 5)) == {"type": "not", "condition": {
        "type": "between", "value": close,
        "low": {"kind": "prev", "of": close, "bars": 1}, "high": {"kind": "const", "value": 5}}}
    assert S.rank(close) == {"by": close, "desc": False}
    assert S.breadth_settings(period=20) == {"period": 20}
    with pytest.raises(ValueError, match="unknown operator '=>'"):
        S.cmp(close, "=>", 1)
    with pytest.raises(ValueError, match="unknown price field 'last'"):
        S.price("last")


def test_spec_ind_takes_names_and_defaults_and_refuses_what_cannot_match():
    assert S.ind("MacdIndicator", slow=30, field="histogram") == {
        "kind": "indicator", "name": "MacdIndicator", "params": [12, 30, 9], "field": "histogram"}
    assert S.ind("Rsi")["params"] == [14]
    assert S.ind("Bollinger", 10, field="upper")["params"] == [10, 2.0]
    for call, message in [
        (lambda: S.ind("MacdIndicator", field="hist"),
         "MacdIndicator has no output 'hist' (did you mean histogram?); its outputs: macd, signal, "
         "histogram"),
        (lambda: S.ind("Rsi", field="signal"), "Rsi has no output 'signal' (it has no named outputs)"),
        (lambda: S.ind("RSI", 14), "unknown indicator type: RSI (did you mean Rsi?)"),
        (lambda: S.ind("Rsi", 14, 99), "Rsi takes 1 parameter (period), got 2"),
    ]:
        with pytest.raises(ValueError) as err:
            call()
        assert str(err.value) == message


def test_standard_encoder_gives_the_same_scan(monkeypatch):
    frames = {s: pandas_frame(c) for s, c in MARKET.items()}
    fast = qs.scan(demo.SPEC, frames).raw
    monkeypatch.setitem(__import__("sys").modules, "orjson", None)  # import fails: json is used
    assert qs.scan(demo.SPEC, frames).raw == fast == raw_scan(demo.SPEC, MARKET)


def test_live_screener_feeds_one_bar_as_dict_tuple_or_named_tuple():
    from collections import namedtuple

    spec = dict(demo.SPEC, universe=["SYM01"])
    candles = MARKET["SYM01"][:60]
    Bar = namedtuple("Bar", COLUMNS)
    forms = [lambda c: tuple(c), lambda c: Bar(*c), lambda c: dict(zip(COLUMNS, c)),
             lambda c: tuple(c[:5])]
    raw = Client(spec)
    live = qs.LiveScreener(spec)
    for i, c in enumerate(candles):
        live.feed("SYM01", forms[i % 4](c))
        raw("feed", symbol="SYM01", candle=c if i % 4 != 3 else c[:5])
    assert live.evaluate().raw == raw("evaluate")
    # A datetime time is read as for frames: milliseconds since the epoch.
    t = pd.Timestamp(candles[-1][0] + 1, unit="ms")
    live.feed("SYM01", {"time": t, "open": 1, "high": 1, "low": 1, "close": 1})
    raw("feed", symbol="SYM01", candle=[candles[-1][0] + 1, 1, 1, 1, 1])
    assert live.evaluate().raw == raw("evaluate")


def test_live_screener_refuses_an_earlier_bar_and_warns_on_the_same_time():
    spec = dict(demo.SPEC, universe=["SYM01"])
    live = qs.LiveScreener(spec).feed("SYM01", pandas_frame(MARKET["SYM01"][:50]))
    before = live.evaluate().raw
    last = MARKET["SYM01"][49][0]
    for older in ((last - 1, 9.0, 9.0, 9.0, 9.0), pandas_frame(MARKET["SYM01"][10:12])):
        with pytest.raises(qs.ScreenerError, match="^feed: SYM01: candle .*earlier than the "
                                                   f"previous candle time {last}$"):
            live.feed("SYM01", older)
        assert live.evaluate().raw == before
    live.feed("SYM01", (last + 1, 9.0, 9.0, 9.0, 9.0))
    with pytest.warns(RuntimeWarning, match=f"^SYM01: a second bar at time {last + 1} was"):
        live.feed("SYM01", (last + 1, 9.0, 9.0, 9.0, 9.0))


@pytest.mark.parametrize("bar, message", [
    ((1, 2, 3),
     "a bar tuple holds time, open, high, low, close and optionally volume; got 3 values"),
    ({"time": 1, "open": 1, "high": 1, "low": 1}, "a bar dict needs the key 'close'"),
    ({"time": "soon", "open": 1, "high": 1, "low": 1, "close": 1},
     "SYM01: a bar's time must be an integer or a datetime, got 'soon'"),
])
def test_bad_single_bars_are_refused_with_a_message(bar, message):
    live = qs.LiveScreener(dict(demo.SPEC, universe=["SYM01"]))
    with pytest.raises(qs.ScreenerError) as err:
        live.feed("SYM01", bar)
    assert str(err.value) == message
    assert live.evaluate().scanned == 0

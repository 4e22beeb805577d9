"""The array and streaming doors to the library: shapes, errors and side feeds."""

import math

import numpy as np
import pytest

from quorva_screener import indicators as ind


def test_compute_aligns_with_input_and_marks_silence_with_nan():
    out = ind.compute("Sma", [3], close=[1.0, 2.0, math.nan, 3.0, 4.0])
    assert list(out) == ["value"]
    assert np.array_equal(out["value"], [np.nan, np.nan, np.nan, 2.0, 3.0], equal_nan=True)


def test_streaming_and_arrays_agree():
    close = np.cumsum(np.random.default_rng(3).normal(size=200)) + 50
    stream = ind.Indicator("Ema", [7])
    values = [stream.update(x) for x in close]
    values = [math.nan if v is None else v for v in values]
    assert np.array_equal(values, ind.compute("Ema", [7], close=close)["value"], equal_nan=True)
    assert stream.warmup == 7 and stream.outputs == {}
    assert repr(stream) == "Indicator(Ema(7))"


@pytest.mark.parametrize(
    "call, error, message",
    [
        (lambda: ind.compute("Sma", [0], close=[1.0]), ValueError,
         "invalid parameters for indicator Sma: parameter #0 must be a positive integer, got 0"),
        (lambda: ind.compute("Nope", [], close=[1.0]), ValueError, "unknown indicator type: Nope"),
        (lambda: ind.compute("Sma", [3]), ValueError, "Sma (close series) needs the column(s): close"),
        (lambda: ind.compute("Sma", [3], close=[1.0, 2.0], volume=[1.0]), ValueError,
         "columns differ in length: {'close': 2, 'volume': 1}"),
        (lambda: ind.Indicator("Sma", [3]).update(), ValueError, "Sma needs close"),
        (lambda: ind.Indicator("Sma", [3]).update(1.0, 2.0), TypeError,
         "update() takes the close as its only positional argument"),
        (lambda: ind.Indicator("Sma", [3]).update(1.0, colse=2.0), TypeError,
         "update() got an unexpected keyword argument 'colse'"),
        (lambda: ind.compute("Sma", [2], close=[1.0, 2.0],
                             books=[None, {"bids": [[10, 1]], "asks": [[10, 1]]}]), ValueError,
         "step 1: invalid input data: invalid order book: order book must be uncrossed (best_bid < best_ask)"),
        (lambda: ind.compute("Sma", [2], close=[1.0], trades=[[[0, 1, "buy"]]]), ValueError,
         "step 0: invalid input data: invalid trade: trade price must be finite and positive"),
    ],
)
def test_errors(call, error, message):
    with pytest.raises(error) as err:
        call()
    assert str(err.value) == message


# One type of each evaluator kind, the columns the array API asks for, and the candle field a
# streaming update asks for first (None: a step may come with side feeds alone).
KIND_NEEDS = [
    ("Sma", [3], "close series", "close", "close"),
    ("Atr", [3], "bar", "open, high, low, close", "open"),
    ("Beta", [5], "reference pair", "close, reference", "close"),
    ("FundingRateMean", [3], "derivatives", "derivs", None),
    ("Vpin", [10, 5], "trades", "trades", None),
    ("QuotedSpread", [], "order book", "books", None),
    ("EffectiveSpread", [], "trades and books", "close, trades, books", "close"),
    ("AdvanceDecline", [], "cross-section", "sections", None),
]


@pytest.mark.parametrize("name, params, kind, columns, first", KIND_NEEDS)
def test_each_kind_asks_for_its_columns(name, params, kind, columns, first):
    assert {e.name: e for e in ind.catalogue()}[name].kind == kind
    with pytest.raises(ValueError) as err:
        ind.compute(name, params)
    assert str(err.value) == f"{name} ({kind}) needs the column(s): {columns}"
    stream = ind.Indicator(name, params)
    if first is None:
        assert stream.update() is None
    else:
        with pytest.raises(ValueError) as err:
            stream.update(reference=1.0) if first != "close" else stream.update(open=1.0)
        assert str(err.value) == f"{name} needs {first}"


def test_contiguous_float64_columns_are_read_in_place():
    close = np.arange(1.0, 11.0)
    before = close.copy()
    ind.compute("Sma", [2], close=close)
    assert np.array_equal(close, before)
    strided = np.arange(1.0, 21.0)[::2]
    assert np.array_equal(ind.compute("Sma", [2], close=strided)["value"][1:], strided[1:] - 1.0)


def test_catalogue_rows_describe_parameters_feed_and_outputs():
    rows = {e.name: e for e in ind.catalogue()}
    assert rows["Vpin"].params == ("real", "count") and rows["Vpin"].feed == "trades"
    assert rows["Macd"].alias_of == "MacdIndicator"
    assert rows["BollingerBands"].suffixes == ("upper", "middle", "lower", "stddev")
    assert rows["Rsi"].kind == "close series" and rows["Atr"].kind == "bar"


CLOSE = np.cumsum(np.random.default_rng(11).normal(size=120)) + 100.0


@pytest.mark.parametrize("name, params, named, positional", [
    ("Rsi", [], {}, [14]),
    ("BollingerBands", [], {"period": 10, "k": 2.5}, [10, 2.5]),
    ("BollingerBands", [10], {"k": 1.5}, [10, 1.5]),
    ("MacdIndicator", [], {"signal": 4}, [12, 26, 4]),
    ("Bollinger", [], {}, [20, 2.0]),
    ("Kama", [], {"slow": 20, "period": 5}, [5, 2, 20]),
])
def test_parameters_by_name_and_defaults_match_positions(name, params, named, positional):
    by_name = ind.compute(name, params, close=CLOSE, **named)
    by_position = ind.compute(name, positional, close=CLOSE)
    assert list(by_name) == list(by_position)
    for key in by_position:
        assert np.array_equal(by_name[key], by_position[key], equal_nan=True), key
    stream = ind.Indicator(name, params, **named)
    assert stream.params == tuple(float(v) for v in positional)


@pytest.mark.parametrize("call, message", [
    (lambda: ind.compute("rsi", close=CLOSE), "unknown indicator type: rsi (did you mean Rsi?)"),
    (lambda: ind.compute("RSI", close=CLOSE), "unknown indicator type: RSI (did you mean Rsi?)"),
    (lambda: ind.Indicator("MACD"), "unknown indicator type: MACD (did you mean MacdIndicator?)"),
    (lambda: ind.Indicator("BBANDS"),
     "unknown indicator type: BBANDS (did you mean BollingerBands?)"),
    (lambda: ind.Indicator("WILLR"), "unknown indicator type: WILLR (did you mean WilliamsR?)"),
    (lambda: ind.Indicator("Rsii"), "unknown indicator type: Rsii (did you mean Rsi?)"),
    (lambda: ind.Indicator("Zzzzzz"), "unknown indicator type: Zzzzzz"),
    (lambda: ind.compute("Rsi", close=CLOSE, perod=3),
     "Rsi has no parameter 'perod' (did you mean period?); it accepts: period"),
    (lambda: ind.compute("BollingerBands", close=CLOSE, nbdevup=2),
     "BollingerBands has no parameter 'nbdevup'; it accepts: period, k"),
    (lambda: ind.Indicator("Doji", width=3), "Doji has no parameter 'width'; it takes no parameters"),
    (lambda: ind.compute("Rsi", [14, 3], close=CLOSE), "Rsi takes 1 parameter (period), got 2"),
    (lambda: ind.Indicator("Stochastic", [14, 3, 3]),
     "Stochastic takes 2 parameters (period, smoothing), got 3"),
    (lambda: ind.Indicator("Doji", [1]), "Doji takes no parameters, got 1"),
    (lambda: ind.Indicator("Rsi", [14], period=14),
     "Rsi got parameter 'period' both by position and by name"),
    (lambda: ind.Indicator("Rsi", period=0),
     "invalid parameters for indicator Rsi: parameter #0 must be a positive integer, got 0"),
])
def test_unknown_names_and_parameters_are_refused_naming_what_is_accepted(call, message):
    with pytest.raises(ValueError) as err:
        call()
    assert str(err.value) == message


def test_pandas_in_pandas_out_on_the_same_index():
    pd = pytest.importorskip("pandas")
    index = pd.date_range("2024-01-01", periods=len(CLOSE), freq="D")
    series = pd.Series(CLOSE, index=index)
    rsi = ind.compute("Rsi", close=series)
    assert isinstance(rsi, pd.Series) and rsi.name == "Rsi(14)"
    assert rsi.index.equals(index)
    assert np.array_equal(rsi.to_numpy(), ind.compute("Rsi", [14], close=CLOSE)["value"],
                          equal_nan=True)
    frame = pd.DataFrame({"Open": CLOSE, "High": CLOSE + 1, "Low": CLOSE - 1, "Close": CLOSE},
                         index=index)
    adx = ind.compute("Adx", frame, period=10)
    assert list(adx.columns) == ["value", "plus_di", "minus_di", "adx"]
    assert adx.index.equals(index)
    plain = ind.compute("Adx", [10], open=CLOSE, high=CLOSE + 1, low=CLOSE - 1, close=CLOSE)
    assert np.array_equal(adx["minus_di"].to_numpy(), plain["minus_di"], equal_nan=True)


def test_a_datetime_index_gives_the_calendar_indicators_their_times():
    pd = pytest.importorskip("pandas")
    index = pd.date_range("2024-01-01 09:00", periods=48, freq="h", tz="UTC")
    frame = pd.DataFrame({"open": 100.0, "high": 101.0, "low": 99.0, "close": 100.0,
                          "volume": 10.0}, index=index)
    times = index.as_unit("ms").asi8
    plain = ind.compute("SessionVwap", [0], open=frame.open.to_numpy(), high=frame.high.to_numpy(),
                        low=frame.low.to_numpy(), close=frame.close.to_numpy(),
                        volume=frame.volume.to_numpy(), time=times)
    assert np.array_equal(ind.compute("SessionVwap", frame, offset=0).to_numpy(),
                          plain["value"], equal_nan=True)


def test_polars_in_polars_out():
    pl = pytest.importorskip("polars")
    out = ind.compute("BollingerBands", pl.DataFrame({"close": CLOSE}), period=10)
    assert isinstance(out, pl.DataFrame)
    assert out.columns == ["value", "upper", "middle", "lower", "stddev"]
    sma = ind.compute("Sma", close=pl.Series("c", CLOSE), period=3)
    assert isinstance(sma, pl.Series) and sma.name == "Sma(3)"
    assert sma.to_list()[2] == pytest.approx(CLOSE[:3].mean(), rel=1e-15)

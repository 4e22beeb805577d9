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

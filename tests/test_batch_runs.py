"""Whole-column runs take a loop of their own when every row is accepted; they must give the
same bits as feeding the rows one at a time, on both sides of that choice."""

import math

import numpy as np
import pytest

from quorva_screener import indicators as ind

BAR_COLUMNS = ("open", "high", "low", "close", "volume")


def _bars(n, seed=5, scale=1.0):
    rng = np.random.default_rng(seed)
    # Large and small magnitudes side by side, so that rounding in a running sum shows.
    close = scale * 100.0 * np.exp(np.cumsum(rng.normal(0.0, 0.02, n)))
    close[::7] *= 1e6
    open_ = np.concatenate(([close[0]], close[:-1]))
    high = np.maximum(open_, close) * (1.0 + rng.uniform(0.0, 0.01, n))
    low = np.minimum(open_, close) * (1.0 - rng.uniform(0.0, 0.01, n))
    high[::5] = np.maximum(open_, close)[::5]  # some ranges touch the body: equal extremes
    return {"open": open_, "high": high, "low": low, "close": close,
            "volume": rng.uniform(1e3, 5e3, n).round()}


def _stream(name, params, cols, lines=False):
    """Row-by-row values; with `lines`, every line as compute() names them."""
    s = ind.Indicator(name, params)
    out = {"value": []}
    for i in range(len(cols["close"])):
        v = s.update(float(cols["close"][i]),
                     **{k: float(cols[k][i]) for k in ("open", "high", "low", "volume") if k in cols})
        out["value"].append(math.nan if v is None else v)
        for suffix, x in s.outputs.items():
            out.setdefault(suffix, [math.nan] * i)
        for suffix in out:
            if suffix != "value":
                out[suffix].append(math.nan if v is None else s.outputs[suffix])
    return {k: np.array(v) for k, v in out.items()} if lines else np.array(out["value"])


def _bits(a):
    a = np.asarray(a, dtype=np.float64)
    return np.where(np.isnan(a), np.nan, a).view(np.int64)  # one NaN pattern, signed zeros kept


# (name, params): members with a loop of their own for accepted columns, with short, long and
# one-step windows; extremes beyond the doubling limit keep the row-by-row path.
CASES = [
    ("Sma", [1]), ("Sma", [5]), ("Sma", [30]),
    ("Mom", [1]), ("Mom", [10]),
    ("Wma", [1]), ("Wma", [30]), ("Wma", [3000]),
    ("Roc", [10]), ("Rocp", [1]), ("Rocr", [10]), ("Rocr100", [10]),
    ("Rsi", [1]), ("Rsi", [14]),
    ("MidPoint", [1]), ("MidPoint", [2]), ("MidPoint", [14]), ("MidPoint", [300]),
    ("Atr", [1]), ("Atr", [14]), ("Natr", [1]), ("Natr", [14]),
    ("WilliamsR", [1]), ("WilliamsR", [3]), ("WilliamsR", [14]), ("WilliamsR", [300]),
    ("Stochastic", [1, 1]), ("Stochastic", [14, 3]), ("Stochastic", [300, 3]),
    ("Kama", [1, 2, 30]), ("Kama", [10, 2, 30]), ("Kama", [1000, 2, 30]),
    # Re-centred every period updates; stretches side by side up to 64, serial beyond.
    ("Variance", [1]), ("Variance", [2]), ("Variance", [20]), ("Variance", [64]),
    ("Variance", [65]), ("StdDev", [3]), ("StdDev", [20]), ("StdDev", [500]),
    ("BollingerBands", [2, 1.5]), ("BollingerBands", [20, 2]), ("BollingerBands", [64, 2]),
    ("BollingerBands", [100, 2]),
    ("LinearRegression", [2]), ("LinearRegression", [14]), ("LinearRegression", [64]),
    ("LinRegSlope", [3]), ("LinRegSlope", [14]), ("LinRegSlope", [65]), ("LinRegIntercept", [14]),
    ("LinRegAngle", [14]), ("Tsf", [14]), ("Tsf", [200]),
    ("Trima", [1]), ("Trima", [2]), ("Trima", [30]), ("Trima", [31]), ("Trima", [900]),
    # Side-by-side stretches checked at their seams for short periods, serial for long ones.
    ("Ema", [1]), ("Ema", [2]), ("Ema", [30]), ("Ema", [300]), ("Atr", [100]),
    ("Dema", [1]), ("Dema", [30]), ("Tema", [2]), ("Tema", [30]), ("Tema", [400]),
    ("Trix", [1]), ("Trix", [15]),
]


@pytest.mark.parametrize("name, params", CASES)
@pytest.mark.parametrize("flaw", ["none", "nan close", "inf close", "high below low", "flat"])
def test_columns_match_row_by_row_steps(name, params, flaw):
    # 5,000 rows: more than two chunks of a batch run, and past several exact re-summations of
    # a 30-slot ring (every 480 updates).
    cols = _bars(5000)
    if flaw == "nan close":
        cols["close"][777] = math.nan
    elif flaw == "inf close":
        cols["close"][2500] = -math.inf
    elif flaw == "high below low":
        cols["high"][2100] = cols["low"][2100] - 1.0
    elif flaw == "flat":  # equal bars across a chunk seam: windows of one repeated value
        for k in ("open", "high", "low", "close"):
            cols[k][2000:2130] = cols["close"][1999]
        cols["close"][4000:4040] = np.where(np.arange(40) % 2, 0.0, -0.0)
        cols["open"][4000:4040] = cols["high"][4000:4040] = cols["low"][4000:4040] = 0.0
    got = ind.compute(name, params, **cols)
    want = _stream(name, params, cols, lines=True)
    for line in got:  # lines that never yielded are NaN throughout on both sides
        assert np.array_equal(_bits(got[line]), _bits(want.get(line, want["value"] * np.nan))), line


@pytest.mark.parametrize("name, params", [("MidPoint", [2]), ("MidPoint", [3]), ("WilliamsR", [2]),
                                          ("WilliamsR", [3]), ("Mom", [1]), ("Sma", [2]),
                                          ("Stochastic", [2, 1]), ("Stochastic", [3, 2])])
def test_signed_zeros_come_out_as_row_by_row(name, params):
    # Equal extremes of opposite sign: the oldest of them is the window's extreme.
    z = np.array([0.0, -0.0, 0.0, -0.0, -0.0, 0.0, 0.0, -0.0, 1.0, -0.0, 0.0])
    cols = {k: z.copy() for k in ("open", "high", "low", "close")}
    got = ind.compute(name, params, **cols)["value"]
    want = _stream(name, params, cols)
    assert np.array_equal(_bits(got), _bits(want))


@pytest.mark.parametrize("n", [0, 1, 2, 13, 14, 15])
def test_columns_shorter_than_the_window(n):
    cols = _bars(n) if n else {k: np.empty(0) for k in BAR_COLUMNS}
    for name, params in (("Sma", [14]), ("Rsi", [14]), ("Atr", [14]), ("WilliamsR", [14]),
                         ("MidPoint", [14]), ("Mom", [14])):
        got = ind.compute(name, params, **cols)["value"]
        assert np.array_equal(_bits(got), _bits(_stream(name, params, cols))), name


@pytest.mark.parametrize("column, value", [
    ("open", "above high"), ("close", "above high"), ("open", "below low"), ("close", "below low"),
    ("volume", -1.0), ("volume", -math.inf), ("volume", math.nan), ("volume", math.inf),
    ("open", math.nan), ("high", math.inf), ("low", -math.inf), ("high", math.nan),
    ("open", "high"), ("close", "low"),  # on the boundary: accepted
])
@pytest.mark.parametrize("name, params", [("Atr", [14]), ("WilliamsR", [14])])
def test_one_faulty_bar_in_a_chunk_is_skipped_as_row_by_row(name, params, column, value):
    cols = _bars(3000)
    row = 1500
    if value == "above high":
        value = cols["high"][row] * (1.0 + 1e-15)
    elif value == "below low":
        value = cols["low"][row] * (1.0 - 1e-15)
    elif isinstance(value, str):
        value = cols[value][row]
    cols[column][row] = value
    got = ind.compute(name, params, **cols)["value"]
    assert np.array_equal(_bits(got), _bits(_stream(name, params, cols)))


@pytest.mark.parametrize("name, params", [("Ema", [10]), ("Ema", [30]), ("Atr", [14]),
                                          ("Natr", [14]), ("Dema", [30]), ("Tema", [10]),
                                          ("Trix", [15])])
def test_chains_whose_stretches_do_not_meet_are_run_again(name, params):
    # Magnitudes from 1e-30 to 1e30: a stretch that starts from a guess far above the true
    # state has not settled by its seam, and must be run again from the state before it.
    # 20,000 rows: more than two of the joined runs of chunks these members take.
    rng = np.random.default_rng(11)
    x = 10.0 ** rng.uniform(-30.0, 30.0, 20000)
    cols = {k: x.copy() for k in ("open", "high", "low", "close")}
    cols["volume"] = np.ones_like(x)
    got = ind.compute(name, params, **cols)["value"]
    assert np.array_equal(_bits(got), _bits(_stream(name, params, cols)))


@pytest.mark.parametrize("name", ["Dema", "Tema", "Trix"])
def test_cascades_near_the_largest_double_match_row_by_row(name):
    # Averages of values at the top of the range may overflow, which stops a cascade for that
    # step: a run that meets it goes back to stepping rows one at a time.
    x = _bars(20000)["close"] / 1e6
    x[9000:12000] = np.finfo(float).max
    x[15000:15500] = -np.finfo(float).max
    cols = {k: x.copy() for k in ("open", "high", "low", "close")}
    got = ind.compute(name, [5], **cols)["value"]
    assert np.array_equal(_bits(got), _bits(_stream(name, [5], cols)))


@pytest.mark.parametrize("n", [5001, 5002, 5003, 5004])
@pytest.mark.parametrize("name, params", [("Variance", [2]), ("StdDev", [2]),
                                          ("BollingerBands", [2, 2]), ("Natr", [14])])
def test_equal_and_zero_closes_in_the_last_rows_match_row_by_row(name, params, n):
    # Vector passes over a run end in a scalar tail of up to three rows: the column's only equal
    # neighbours (a window of one repeated value, after a large one that leaves the running sums
    # a residue) and its only zero close sit in its last rows, for each length of that tail.
    cols = _bars(n)
    for k in ("open", "high", "low", "close"):
        cols[k][-4:] = [1.234567e9 + 0.3, 0.1, 0.1, 0.0]
    got = ind.compute(name, params, **cols)
    want = _stream(name, params, cols, lines=True)
    for line in got:
        assert np.array_equal(_bits(got[line]), _bits(want[line])), line

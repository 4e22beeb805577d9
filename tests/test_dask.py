"""Scans on a Dask cluster: the response must be the very text of one in-process columnar scan of
the same table, answers and failures alike, whatever the partitioning; a worker dying in the
middle changes nothing; the byte form between the stages is versioned and checked.
"""

import json
import logging
import os

import numpy as np
import pytest

pd = pytest.importorskip("pandas")
pa = pytest.importorskip("pyarrow")
dd = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("distributed")
import dask  # noqa: E402

from quorva_screener import Screener  # noqa: E402
from quorva_screener import dask as qdask  # noqa: E402
from quorva_screener._frames import ScreenerError, arrow_table  # noqa: E402

MINUTE = 60_000


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=":0", silence_logs=logging.ERROR) as cluster:
        with distributed.Client(cluster) as c:
            yield c


def universe(seed, symbols=12, bars=260):
    """Long bars of `symbols` random walks of varied lengths and start times (so that some end
    early and are stale), plus a symbol outside every universe used here."""
    rng = np.random.default_rng(seed)
    frames = []
    names = [f"S{i:02d}" for i in range(symbols)] + ["OUTSIDE"]
    for i, name in enumerate(names):
        n = int(rng.integers(bars // 2, bars))
        start = int(rng.integers(0, 40))
        close = 50 + 10 * i + np.cumsum(rng.normal(0, 1, n))
        spread = rng.uniform(0.1, 2.0, n)
        frames.append(pd.DataFrame({
            "symbol": name,
            "time": (start + np.arange(n, dtype=np.int64)) * MINUTE,
            "open": close + rng.normal(0, 0.3, n), "high": close + spread,
            "low": close - spread, "close": close, "volume": rng.uniform(0, 1000, n)}))
    return pd.concat(frames, ignore_index=True)


def ind(name, *params, field=None):
    node = {"kind": "indicator", "name": name, "params": list(params)}
    if field:
        node["field"] = field
    return node


def const(v):
    return {"kind": "const", "value": v}


def cmp(left, op, right):
    return {"type": "cmp", "left": left, "op": op, "right": right}


CLOSE = {"kind": "price", "field": "close"}
# S12 to S14 have no bars at all: they are missing, as is every symbol without rows.
UNIVERSE = [f"S{i:02d}" for i in range(15)]

SPECS = {
    "independent": {
        "condition": {"type": "all", "conditions": [
            cmp(ind("Rsi", 14), "gt", const(35)),
            {"type": "rising", "expr": ind("Sma", 5), "bars": 2},
            {"type": "between", "value": CLOSE, "low": const(0), "high": ind("Sma", 50)}]},
        "rank": {"by": ind("Rsi", 14), "desc": True}, "limit": 4, "timeframe": "1m"},
    "cross_sections_and_breadth": {
        "condition": {"type": "all", "conditions": [
            {"type": "any", "conditions": [
                {"type": "cross_section", "expr": ind("Sma", 10), "metric": "rank", "op": "le",
                 "value": 6},
                {"type": "cross_section", "expr": ind("Rsi", 14), "metric": "z_score",
                 "op": "gt", "value": 0}]},
            {"type": "cross_section", "expr": CLOSE, "metric": "percentile_rank", "op": "ge",
             "value": 0.1},
            {"type": "breadth", "inner": cmp(CLOSE, "gt", ind("Sma", 20)), "op": "ge",
             "ratio": 0.25}]},
        "rank": {"by": ind("MacdIndicator", 12, 26, 9, field="signal"), "desc": False}},
    "reference_symbol": {
        "reference": "S03",
        "condition": cmp(ind("Beta", 20), "gt", const(-50)),
        "rank": {"by": ind("PearsonCorrelation", 20), "desc": True}, "limit": 7},
    "market_cross_section": {
        "breadth": {"period": 10, "ma_period": 15, "pnf_box": 0.005, "pnf_reversal": 2},
        "condition": {"type": "all", "conditions": [
            cmp(ind("AdvanceDeclineRatio"), "ge", const(0)),
            cmp(ind("PercentAboveMa"), "ge", const(0)),
            cmp(ind("BullishPercentIndex"), "ge", const(0)),
            cmp(ind("NewHighsNewLows"), "gt", const(-1e9))]},
        "rank": {"by": ind("McClellanOscillator"), "desc": True}},
}


def full_spec(name):
    return {"universe": UNIVERSE, **SPECS[name]}


def in_process(spec, frame):
    return Screener(json.dumps(spec)).scan_columns(arrow_table(frame))


@pytest.mark.parametrize("name", SPECS)
@pytest.mark.parametrize("seed", [1, 2])
def test_same_bytes_as_one_process(client, name, seed):
    frame = universe(seed)
    spec = full_spec(name)
    want = in_process(spec, frame)
    answer = json.loads(want)
    assert answer["matches"] and answer["missing"] == ["S12", "S13", "S14"]
    assert ("stale" in answer) == (name in ("reference_symbol", "market_cross_section"))
    # By symbol, three symbols a partition, so that the shards differ in size and start.
    by_symbol = dd.from_pandas(frame, npartitions=4, sort=False)
    assert qdask.scan_response(spec, by_symbol, client) == want


def test_rows_of_one_symbol_in_many_partitions_are_regrouped_in_order(client):
    # Rows interleaved by time: every symbol spans every partition, and the in-process scan
    # reads each symbol's rows in table order.
    frame = universe(3).sort_values("time", kind="stable", ignore_index=True)
    for name in ("independent", "market_cross_section"):
        spec = full_spec(name)
        want = in_process(spec, frame)
        assert json.loads(want)["matches"]
        assert qdask.scan_response(spec, dd.from_pandas(frame, npartitions=3, sort=False),
                                   client) == want


def test_parquet_dataset_partitioned_by_symbol(client, tmp_path):
    frame = universe(4)
    frame.to_parquet(tmp_path / "bars", partition_cols=["symbol"])
    spec = full_spec("market_cross_section")
    # The dataset gives the symbol back as a category; the answer does not change.
    want = in_process(spec, frame)
    assert qdask.scan_response(spec, str(tmp_path / "bars"), client) == want
    result = qdask.scan(spec, tmp_path / "bars", client, progress=True)
    assert result.raw == want and result.missing == ["S12", "S13", "S14"]


def first_close(frame, symbol, value):
    out = frame.copy()
    first = out.index[out["symbol"] == symbol][0]
    out.loc[first, ["open", "high", "low", "close"]] = value
    return out


def no_symbol(frame, row):
    out = frame.astype({"symbol": object})
    out.loc[row, "symbol"] = None
    return out


def repeat_time(frame, symbol, k):
    out = frame.copy()
    rows = out.index[out["symbol"] == symbol]
    out.loc[rows[k], "time"] = out.loc[rows[k - 1], "time"]
    return out


@pytest.mark.parametrize("case, make, error", [
    # The first bar of a point-and-figure chart cannot have a close of 0.
    ("breadth first bar", lambda f: first_close(first_close(f, "S11", 0.0), "S01", 0.0),
     "bad spec: breadth point-and-figure: invalid period: box_size must be finite and positive"),
    # The column checks of every symbol come before the breadth of any: the fault of a later
    # partition wins over the breadth failure of an earlier one.
    ("checks before breadth", lambda f: repeat_time(first_close(f, "S01", 0.0), "S09", 20),
     "parse: S09: column 'time' is not strictly ascending at row "),
    ("feed not supplied", None,
     "indicator Beta needs the reference feed, which this scan does not supply"),
    ("evaluator cannot be built", None, "unknown indicator: Sma(0): "),
    # Rows named in messages count from the start of the whole table, not of the partition.
    ("time not ascending", lambda f: repeat_time(f, "S09", 20),
     "parse: S09: column 'time' is not strictly ascending at row "),
    ("symbol missing", lambda f: no_symbol(f, len(f) - 5),
     "parse: column 'symbol' holds a null at row "),
])
def test_failures_are_the_in_process_failures(client, case, make, error):
    frame = universe(5)
    if make is not None:
        spec = full_spec("market_cross_section")
        frame = make(frame)
    elif case == "feed not supplied":
        spec = {"universe": UNIVERSE, "condition": cmp(ind("Beta", 20), "gt", const(0))}
    else:
        spec = {"universe": UNIVERSE, "condition": cmp(ind("Sma", 0), "gt", const(0))}
    want = in_process(spec, frame)
    assert json.loads(want)["ok"] is False and error in json.loads(want)["error"]
    data = dd.from_pandas(frame, npartitions=4, sort=False)
    assert qdask.scan_response(spec, data, client) == want
    with pytest.raises(ScreenerError, match="^" + json.loads(want)["error"][:20]):
        qdask.scan(spec, data, client)


def test_bad_specification_raises_before_any_task(client):
    with pytest.raises(ScreenerError, match="universe"):
        qdask.scan({"condition": cmp(CLOSE, "gt", const(0))}, dd.from_pandas(universe(1), 2),
                   client)
    with pytest.raises(TypeError, match="Dask DataFrame or the path of a Parquet dataset"):
        qdask.scan(full_spec("independent"), universe(1), client)


def dying_partition(frame, marker, part):
    """One partition of `frame`; the first time partition 1 is read, it kills its worker
    process (the marker file records that it happened)."""
    if part == 1 and not os.path.exists(marker):
        with open(marker, "w"):
            pass
        os._exit(1)
    bounds = np.array_split(np.arange(len(frame)), 3)[part]
    return frame.iloc[bounds[0]:bounds[-1] + 1]


@pytest.mark.parametrize("name", ["independent", "market_cross_section"])
def test_worker_killed_in_the_middle_gives_the_same_answer(client, tmp_path, name):
    frame = universe(6).sort_values(["symbol", "time"], ignore_index=True)
    spec = full_spec(name)
    want = in_process(spec, frame)
    marker = str(tmp_path / "killed")
    parts = [dask.delayed(dying_partition, pure=False)(frame, marker, p) for p in range(3)]
    data = dd.from_delayed(parts, meta=frame.iloc[:0], verify_meta=False)
    assert qdask.scan_response(spec, data, client) == want
    assert os.path.exists(marker)
    client.wait_for_workers(2, timeout=60)


# ---- the byte form, in one process ----

def shards(frame, groups):
    return [arrow_table(frame[frame["symbol"].isin(g)]) for g in groups]


def staged(spec, tables):
    """The four stages run in this process, each shard on its own screener."""
    text = json.dumps(spec)
    driver = Screener(text)
    surveys = [Screener(text).survey_columns(t) for t in tables]
    plan = driver.plan_shards(surveys)
    states = [] if not isinstance(plan, bytes) else [Screener(text).replay_columns(t, plan)
                                                    for t in tables]
    return driver, surveys, plan, states


GROUPS = [["S05", "S00"], ["S01", "S09", "OUTSIDE"], [], ["S02", "S03", "S04"],
          ["S06", "S07", "S08", "S10", "S11"]]


@pytest.mark.parametrize("name", SPECS)
def test_states_round_trip_through_bytes(name):
    frame = universe(7)
    spec = full_spec(name)
    driver, surveys, plan, states = staged(spec, shards(frame, GROUPS))
    assert (plan is None) == (name in ("independent", "cross_sections_and_breadth"))
    assert all(isinstance(b, bytes) for b in surveys + states)
    merged = driver.merge_shards(surveys, [bytearray(b) for b in states])
    assert merged == in_process(spec, frame)
    # A state's size: a header, the bar count and the last records, not the history.
    if plan is not None:
        assert max(map(len, states)) < 2_000 * 5


def patched(b, old, new):
    assert b.count(old) >= 1
    return b.replace(old, new, 1)


@pytest.mark.parametrize("case, error", [
    ("form", "shard data: made by quorva_screener 0.1.7 (form 2), this is quorva_screener 0.1.7 "
             "(form 1); run every stage with one version"),
    ("version", "shard data: made by quorva_screener 0.1.6 (form 1), this is quorva_screener "
                "0.1.7 (form 1); run every stage with one version"),
    ("truncated", "shard data: truncated or corrupt"),
    ("not shard bytes", "shard data: not shard bytes"),
    ("plan as states", "shard data: expected states bytes, got plan bytes"),
    ("other specification", "shard data: made for another specification"),
    ("symbol in two shards",
     "sharded scan: symbol S03 is in more than one shard; partition the data by symbol"),
    ("state missing", "sharded scan: no state for symbol S06; replay every shard under the plan"),
])
def test_refused_bytes_leave_the_driver_usable(case, error):
    frame = universe(8)
    spec = full_spec("reference_symbol")
    driver, surveys, plan, states = staged(spec, shards(frame, GROUPS))
    want = in_process(spec, frame)
    if case == "form":
        states[0] = states[0][:4] + (2).to_bytes(4, "little") + states[0][8:]
    elif case == "version":
        states[0] = patched(states[0], b"0.1.7", b"0.1.6")
    elif case == "truncated":
        states[-1] = states[-1][:-3]
    elif case == "not shard bytes":
        states[1] = b"PAR1" + states[1][4:]
    elif case == "plan as states":
        states[2] = plan
    elif case == "other specification":
        other = dict(spec, condition=cmp(ind("Beta", 21), "gt", const(0)))
        states[0] = staged(other, shards(frame, GROUPS))[3][0]
    elif case == "symbol in two shards":
        _, surveys, plan, states = staged(spec, shards(frame, GROUPS + [["S03"]]))
        assert plan == json.dumps({"error": "parse: " + error, "ok": False},
                                  separators=(",", ":"))
    else:
        states.pop()
    answer = driver.merge_shards(surveys, states)
    assert answer == json.dumps({"error": "parse: " + error, "ok": False}, separators=(",", ":"))
    good = staged(spec, shards(frame, GROUPS))
    assert driver.merge_shards(good[1], good[3]) == want


def test_byte_arguments_are_checked():
    driver = Screener(json.dumps(full_spec("independent")))
    with pytest.raises(TypeError, match="surveys: expected a sequence of bytes, not 'bytes'"):
        driver.plan_shards(b"abc")
    with pytest.raises(TypeError, match="states: expected bytes, not 'int'"):
        driver.merge_shards([], [1])
    assert driver.merge_shards([], []) == '{"matches":[],"scanned":0,"missing":[' + ",".join(
        f'"{s}"' for s in UNIVERSE) + '],"timeframe":"1m"}'


def test_altered_bytes_never_crash_and_change_nothing():
    # Bytes come over the network: any alteration gives an error response or, when the altered
    # byte was a value, an answer; the driver and the shards stay usable either way.
    frame = universe(9)
    spec = full_spec("market_cross_section")
    tables = shards(frame, GROUPS)
    driver, surveys, plan, states = staged(spec, tables)
    want = in_process(spec, frame)
    rng = np.random.default_rng(9)
    for _ in range(150):
        which = int(rng.integers(3))
        source = (surveys[int(rng.integers(len(surveys)))], plan,
                  states[int(rng.integers(len(states)))])[which]
        altered = bytearray(source)
        for k in rng.integers(0, len(altered), int(rng.integers(1, 4))):
            altered[k] = int(rng.integers(256))
        if rng.random() < 0.3:
            altered = altered[:int(rng.integers(len(altered)))]
        if which == 0:
            out = driver.merge_shards([bytes(altered) if s is source else s for s in surveys],
                                      states)
        elif which == 1:
            out = Screener(json.dumps(spec)).replay_columns(tables[3], bytes(altered))
            out = out if isinstance(out, str) else '{"ok":true}'
        else:
            out = driver.merge_shards(surveys, [bytes(altered) if s is source else s
                                                for s in states])
        assert isinstance(json.loads(out), dict)
    assert driver.merge_shards(surveys, states) == want

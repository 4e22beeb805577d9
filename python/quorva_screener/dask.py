"""Scans on a Dask cluster, with the answer of one in-process scan.

``scan(spec, data, client=...)`` takes a Dask DataFrame (or the path of a Parquet dataset) of long
bars with a ``symbol`` column and runs the scan on the cluster's workers, one task per partition:

1. survey: each partition is read and checked as ``Screener.scan_columns`` reads a table; an
   independent scan also replays its symbols there, and the task returns their final states;
2. plan (driver): the first failure, if any; for an aligned scan (a reference symbol, or
   indicators reading the market cross-section) the reference closes and the market
   cross-section by time, reduced in ascending symbol order;
3. replay (aligned scans only): each partition's symbols stepped under the plan;
4. merge (driver): the decision over the union of the states.

The response is the same text, byte for byte, as one in-process scan of the whole table. Every
symbol must sit wholly in one partition: data partitioned otherwise is repartitioned by symbol
first, keeping each symbol's rows in their order. Needs ``dask[dataframe]`` and ``distributed``.
"""

from __future__ import annotations

import os
from typing import Any, List, Optional, Sequence

from ._frames import ScanResult, SpecLike, _new_screener, arrow_table, spec_text
from ._quorva_screener import Screener

__all__ = ["scan", "scan_response"]

_SPLIT = "is in more than one shard"
_ROW = "__quorva_row"


def _survey(spec: str, frame: Any) -> bytes:
    return Screener(spec).survey_columns(arrow_table(frame))


def _replay(spec: str, frame: Any, plan: bytes) -> Any:
    return Screener(spec).replay_columns(arrow_table(frame), plan)


def _numbered(frame: Any, start: int) -> Any:
    out = frame.copy()
    out[_ROW] = range(start, start + len(frame))
    return out


def _in_order(frame: Any) -> Any:
    return frame.sort_values(["symbol", _ROW], kind="stable").drop(columns=[_ROW])


def _by_symbol(client: Any, frame: Any) -> Any:
    """``frame`` with every symbol in one partition and each symbol's rows in their order."""
    import dask
    import dask.dataframe as dd

    lengths = client.compute(frame.map_partitions(len)).result()
    starts, total = [], 0
    for n in lengths:
        starts.append(total)
        total += int(n)
    parts = [dask.delayed(_numbered)(p, s) for p, s in zip(frame.to_delayed(), starts)]
    meta = frame._meta.assign(**{_ROW: 0})
    numbered = dd.from_delayed(parts, meta=meta, verify_meta=False)
    return numbered.shuffle("symbol", shuffle_method="tasks").map_partitions(_in_order, meta=frame._meta)


def _run(client: Any, tasks: Sequence[Any], progress: bool) -> List[Any]:
    futures = client.compute(list(tasks))
    if progress:
        from distributed import progress as show

        show(futures)
    return client.gather(futures)


def _frame(data: Any) -> Any:
    import dask.dataframe as dd

    if isinstance(data, (str, os.PathLike)):
        return dd.read_parquet(data)
    if not isinstance(data, dd.DataFrame):
        raise TypeError(f"data must be a Dask DataFrame or the path of a Parquet dataset, "
                        f"not {type(data).__name__!r}")
    return data


def scan_response(spec: SpecLike, data: Any, client: Any = None, *,
                  progress: bool = False) -> str:
    """The response text of the scan of ``data`` on the cluster of ``client`` (the current
    client when None): the same bytes as ``Screener(spec).scan_columns`` over the whole table,
    an error response included. ``progress=True`` shows Dask's progress bar for each stage."""
    import dask

    if client is None:
        from distributed import get_client

        client = get_client()
    text = spec_text(spec)
    driver = _new_screener(spec)  # a bad specification raises here, before any task runs
    frame = _frame(data)

    def survey(frame: Any) -> List[bytes]:
        return _run(client, [dask.delayed(_survey)(text, p) for p in frame.to_delayed()],
                    progress)

    surveys = survey(frame)
    plan = driver.plan_shards(surveys)
    if isinstance(plan, str) and _SPLIT in plan:
        frame = _by_symbol(client, frame)
        surveys = survey(frame)
        plan = driver.plan_shards(surveys)
    if isinstance(plan, str):
        return plan
    states: List[Any] = []
    if plan is not None:
        # The plan goes once to every worker rather than once per task.
        shared = client.scatter(plan, broadcast=True)
        states = _run(client, [dask.delayed(_replay)(text, p, shared)
                               for p in frame.to_delayed()], progress)
        failed = next((s for s in states if isinstance(s, str)), None)
        if failed is not None:
            return failed
    return driver.merge_shards(surveys, states)


def scan(spec: SpecLike, data: Any, client: Any = None, *, progress: bool = False) -> ScanResult:
    """``scan_response`` read into a ``ScanResult``; a failing scan raises ``ScreenerError``."""
    return ScanResult.from_response(scan_response(spec, data, client, progress=progress))

"""Scans on a Dask cluster, with the answer of one in-process scan.

``scan(spec, data, client=...)`` takes a Dask DataFrame (or the path of a Parquet dataset, read
file by file with pyarrow on the workers) of long bars with a ``symbol`` column and runs the scan
on the cluster's workers, one task per partition (or run of files):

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
from typing import Any, List, Optional, Sequence, Tuple

from ._frames import ScanResult, SpecLike, _new_screener, arrow_table, spec_text
from ._quorva_screener import Screener

__all__ = ["scan", "scan_response"]

_SPLIT = "is in more than one shard"
_ROW = "__quorva_row"


def _survey(spec: str, frame: Any, first_row: int = 0) -> Tuple[int, bytes]:
    table = arrow_table(frame)
    return table.num_rows, Screener(spec).survey_columns(table, first_row)


def _replay(spec: str, frame: Any, plan: bytes) -> Any:
    return Screener(spec).replay_columns(arrow_table(frame), plan)


def _filesystem(base: str) -> Tuple[Any, str]:
    """The filesystem of a dataset path or URI (s3://, gs://, file://) and the path within."""
    from pyarrow import fs

    try:
        return fs.FileSystem.from_uri(base)
    except (ValueError, TypeError):  # a relative local path
        return fs.LocalFileSystem(), os.path.abspath(base)


def _read_files(base: str, files: Sequence[str]) -> Any:
    """Some files of a Parquet dataset, hive partition folders (``symbol=AAA/``) read as
    columns, as one pyarrow table. On the task's own thread: Dask runs tasks side by side."""
    import pyarrow.dataset as ds

    filesystem, root = _filesystem(base)
    return ds.dataset(list(files), filesystem=filesystem, format="parquet",
                      partition_base_dir=root,
                      partitioning=ds.partitioning(flavor="hive")).to_table(use_threads=False)


def _survey_files(spec: str, base: str, files: Sequence[str],
                  first_row: int = 0) -> Tuple[int, bytes]:
    return _survey(spec, _read_files(base, files), first_row)


def _replay_files(spec: str, base: str, files: Sequence[str], plan: bytes) -> Any:
    return _replay(spec, _read_files(base, files), plan)


def _file_groups(base: str) -> List[List[str]]:
    """The dataset's files in order, one task each: the layout of the files (one per symbol,
    or runs of symbols) sets the size of the tasks."""
    import pyarrow.dataset as ds

    filesystem, root = _filesystem(base)
    return [[f] for f in ds.dataset(root, filesystem=filesystem, format="parquet",
                                    partitioning="hive").files]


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


def _run(client: Any, futures: List[Any], progress: bool) -> List[Any]:
    if progress:
        from distributed import progress as show

        show(futures)
    return client.gather(futures)


def _frame(data: Any) -> Any:
    import dask.dataframe as dd

    if isinstance(data, (str, os.PathLike)):
        return dd.read_parquet(os.fspath(data))
    if not isinstance(data, dd.DataFrame):
        raise TypeError(f"data must be a Dask DataFrame or the path of a Parquet dataset, "
                        f"not {type(data).__name__!r}")
    return data


def _stages(client: Any, driver: Screener, survey: Any, replay: Any, progress: bool,
            in_order: bool = True) -> Optional[str]:
    """Survey, plan, replay and merge, the per-shard stages given as functions returning
    futures; the response, or None when a symbol spans two shards. ``survey(starts)`` takes each
    shard's first row in the whole table (None: 0 for all), ``replay(plan)`` the plan."""
    shards = _run(client, survey(None), progress)
    surveys = [b for _, b in shards]
    plan = driver.plan_shards(surveys)
    if isinstance(plan, str):
        if _SPLIT in plan:
            return None
        if in_order and len(shards) > 1:
            # A failure may name a row, counted from the start of the whole table: survey again
            # with each shard's first row (the failing case only pays for it).
            starts, total = [], 0
            for rows, _ in shards:
                starts.append(total)
                total += rows
            surveys = [b for _, b in _run(client, survey(starts), progress)]
            plan = driver.plan_shards(surveys)
        return plan
    states: List[Any] = []
    if plan is not None:
        # The plan goes once to every worker rather than once per task.
        states = _run(client, replay(client.scatter(plan, broadcast=True)), progress)
        failed = next((s for s in states if isinstance(s, str)), None)
        if failed is not None:
            return failed
    return driver.merge_shards(surveys, states)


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
    if isinstance(data, (str, os.PathLike)):
        # A dataset is read file by file with pyarrow on the workers, straight into columns.
        base = os.fspath(data)
        if "://" not in base:
            base = os.path.abspath(base)  # the workers may run elsewhere
        groups = _file_groups(base)
        out = _stages(
            client, driver,
            lambda starts: [client.submit(_survey_files, text, base, g,
                                          starts[i] if starts else 0, pure=False)
                            for i, g in enumerate(groups)],
            lambda plan: [client.submit(_replay_files, text, base, g, plan, pure=False)
                          for g in groups],
            progress)
        if out is not None:
            return out
    frame = _frame(data)

    def on(frame: Any) -> Any:
        parts = frame.to_delayed()
        return (lambda starts: client.compute([
                    dask.delayed(_survey)(text, p, starts[i] if starts else 0)
                    for i, p in enumerate(parts)]),
                lambda plan: client.compute([dask.delayed(_replay)(text, p, plan)
                                             for p in parts]))

    out = _stages(client, driver, *on(frame), progress)
    if out is None:
        # Regrouped, a symbol's rows no longer sit at their rows in the table: a failure names
        # rows of its partition.
        out = _stages(client, driver, *on(_by_symbol(client, frame)), progress, in_order=False)
    return out


def scan(spec: SpecLike, data: Any, client: Any = None, *, progress: bool = False) -> ScanResult:
    """``scan_response`` read into a ``ScanResult``; a failing scan raises ``ScreenerError``."""
    return ScanResult.from_response(scan_response(spec, data, client, progress=progress))

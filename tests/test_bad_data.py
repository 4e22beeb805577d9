"""Data read right or refused: hostile CSV and Parquet files through the command line, hostile
frames through the Python scan. Each input is either scanned exactly as its plain JSON twin, or
refused with one line naming the file, symbol and column, while the other symbols are scanned
(or the scan stops, as the caller chooses)."""

import json
import os
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

pd = pytest.importorskip("pandas")
pa = pytest.importorskip("pyarrow")

import quorva_screener as qs
from quorva_screener import demo

from engine_support import cmp, const, ind, price
from engine_support import scan as raw_scan

PACKAGE_ROOT = str(Path(qs.__file__).resolve().parent.parent)

# Every scanned symbol matches; the reported values show the close, the volume and Obv, which
# sums the volumes of every bar in order.
SPEC = {"universe": ["AAA", "BBB"],
        "condition": {"type": "all", "conditions": [
            cmp(price(), "gt", const(0)), cmp(price("volume"), "ge", const(0)),
            cmp(ind("Obv"), "gt", const(-1e18))]}}
HEAD = "symbol,time,open,high,low,close,volume\n"
BBB_ROWS = "BBB,1,10,11,9,10,5\nBBB,2,10,12,9,11,6\n"
BBB = [[1, 10, 11, 9, 10, 5], [2, 10, 12, 9, 11, 6]]
DAY = 86_400_000


def cli(*args, cwd=None, env=None):
    """The command line in a subprocess; its output is piped, so tables are not cut unless
    ``env`` sets COLUMNS."""
    full = {k: v for k, v in os.environ.items() if k != "COLUMNS"}
    full.update(PYTHONPATH=PACKAGE_ROOT + os.pathsep + os.environ.get("PYTHONPATH", ""),
                **(env or {}))
    return subprocess.run([sys.executable, "-m", "quorva_screener.cli", *map(str, args)],
                          capture_output=True, text=True, env=full, cwd=cwd, timeout=120)


@pytest.fixture
def spec_file(tmp_path):
    path = tmp_path / "spec.json"
    path.write_text(json.dumps(SPEC))
    return path


# Read right ---------------------------------------------------------------------------------

T0 = 1577836800000  # 2020-01-01 in milliseconds
BBB_DATED = "BBB,2020-01-01,10,11,9,10,5\nBBB,2020-01-02,10,12,9,11,6\n"


@pytest.mark.parametrize("name, text, aaa", [
    ("one row keeps its symbol", HEAD + "AAA,1,1,2,0.5,1.5,10\n" + BBB_ROWS,
     [[1, 1, 2, 0.5, 1.5, 10]]),
    ("a blank volume is 0", HEAD + "AAA,1,1,2,0.5,1.5,\nAAA,2,1,2,0.5,1.5,7\n" + BBB_ROWS,
     [[1, 1, 2, 0.5, 1.5, 0], [2, 1, 2, 0.5, 1.5, 7]]),
    ("times written as decimals", HEAD + "AAA,1.0,1,2,0.5,1.5,1\nAAA,2e0,1,2,0.5,1.5,1\n"
     + BBB_ROWS, [[1, 1, 2, 0.5, 1.5, 1], [2, 1, 2, 0.5, 1.5, 1]]),
    ("mixed date forms", HEAD + "AAA,2020-01-01 00:00:00,1,2,0.5,1.5,1\n"
     "AAA,2020-01-02,1,2,0.5,1.5,1\n" + BBB_DATED,
     [[T0, 1, 2, 0.5, 1.5, 1], [T0 + DAY, 1, 2, 0.5, 1.5, 1]]),
    ("date forms pyarrow leaves as text", HEAD + "AAA,2020-01-01,1,2,0.5,1.5,1\n"
     "AAA,01/02/2020 12:00,1,2,0.5,1.5,1\n" + BBB_DATED,
     [[T0, 1, 2, 0.5, 1.5, 1], [T0 + DAY + DAY // 2, 1, 2, 0.5, 1.5, 1]]),
    ("header in any case, Date as time", "Symbol,Date,OPEN,High,Low,Close,Volume\n"
     "AAA,2020-01-01,1,2,0.5,1.5,1\n" + BBB_DATED, [[T0, 1, 2, 0.5, 1.5, 1]]),
])
def test_csv_reads_as_its_json_twin(tmp_path, spec_file, name, text, aaa):
    (tmp_path / "d.csv").write_text(text)
    bbb = BBB if text.endswith(BBB_ROWS) else [[T0 + DAY * i] + r[1:] for i, r in enumerate(BBB)]
    out = cli("scan", spec_file, tmp_path / "d.csv", "--json")
    assert (out.returncode, out.stderr) == (0, ""), name
    assert out.stdout == raw_scan(SPEC, {"AAA": aaa, "BBB": bbb}) + "\n", name


def test_a_time_that_is_no_date_is_named_with_its_row_and_symbol(tmp_path, spec_file):
    (tmp_path / "d.csv").write_text(HEAD + BBB_DATED + "AAA,2020-01-01,1,2,0.5,1.5,1\n"
                                    "AAA,someday,1,2,0.5,1.5,1\n")
    out = cli("scan", spec_file, tmp_path / "d.csv")
    assert (out.returncode, out.stdout) == (1, "")
    assert out.stderr.startswith(f"quorva-screener: error: {tmp_path / 'd.csv'}: AAA: column "
                                 "'time' must hold integers or datetimes (row 3: ")
    assert "someday" in out.stderr and out.stderr.count("\n") == 1


def test_a_one_row_file_in_a_folder_and_a_date_indexed_layout(tmp_path, spec_file):
    """Per-symbol files as exported from pandas: a Date index, capitalised columns, no symbol
    column; a CSV of one row and a Parquet file with a DatetimeIndex."""
    folder = tmp_path / "data"
    folder.mkdir()
    (folder / "AAA.csv").write_text("time,open,high,low,close,volume\n1,1,2,0.5,1.5,10\n")
    index = pd.DatetimeIndex(["2020-01-01", "2020-01-02"], name="Date")
    frame = pd.DataFrame({"Open": [10.0, 10], "High": [11.0, 12], "Low": [9.0, 9],
                          "Close": [10.0, 11], "Volume": [5.0, 6]}, index=index)
    frame.to_parquet(folder / "BBB.parquet")
    bbb = [[T0 + DAY * i] + row[1:] for i, row in enumerate(BBB)]
    expected = raw_scan(SPEC, {"AAA": [[1, 1, 2, 0.5, 1.5, 10]], "BBB": bbb}) + "\n"
    out = cli("scan", spec_file, folder, "--json")
    assert (out.returncode, out.stderr, out.stdout) == (0, "", expected)
    frame.to_csv(tmp_path / "BBB.csv")  # one file, no symbol column: the symbol is its name
    out = cli("scan", spec_file, tmp_path / "BBB.csv", "--json")
    assert out.stdout == raw_scan(SPEC, {"BBB": bbb}) + "\n"


# Refused, one symbol at a time ----------------------------------------------------------------

GOOD_A = "AAA,1,1,2,0.5,1.5,1\n"


@pytest.mark.parametrize("bad_row, message", [
    ("AAA,,1,2,0.5,1.5,1", "{f}: AAA: column 'time' is blank at row 1"),
    ("AAA,2,1,2,0.5,,1", "{f}: AAA: column 'close' is blank at row 1"),
    ("AAA,2,,2,0.5,1.5,1", "{f}: AAA: column 'open' is blank at row 1"),
    ("AAA,10000000000000000000,1,2,0.5,1.5,1",
     "{f}: AAA: column 'time' at row 1 does not fit in int64 milliseconds"),
    ("AAA,2.5,1,2,0.5,1.5,1", "{f}: AAA: column 'time' must hold whole numbers (row 1)"),
    ("AAA,1,1,2,0.5,1.5,1", "{f}: parse: AAA: column 'time' is not strictly ascending at row 1 "
                            "(1 after 1)"),
])
def test_a_bad_symbol_in_a_csv_is_skipped_and_named_or_stops_the_scan(tmp_path, spec_file,
                                                                       bad_row, message):
    path = tmp_path / "d.csv"
    path.write_text(HEAD + GOOD_A + bad_row + "\n" + BBB_ROWS)
    message = message.format(f=path)
    out = cli("scan", spec_file, path, "--json")
    assert (out.returncode, out.stderr) == (0, f"quorva-screener: skipped AAA: {message}\n")
    assert out.stdout == raw_scan(SPEC, {"BBB": BBB}) + "\n"
    table = cli("scan", spec_file, path)
    assert table.stdout.splitlines()[-1] == "1 match; 1 scanned; bad data: AAA"
    out = cli("scan", spec_file, path, "--on-bad", "stop")
    assert (out.returncode, out.stdout) == (1, "")
    assert out.stderr == f"quorva-screener: error: {message}\n"


@pytest.mark.parametrize("content, message", [
    (b"", "{f}: empty file"),
    (b"time,open,high,low,close\n1,1,2,0.5,1.\xff5\n", "{f}: column 'close' is not UTF-8 text"),
    (b"time,open,high,low,close\n1,1,2,0.5,abc\n",
     "{f}: parse: AAA: column 'close' has type string, expected numbers"),
    (b"time,open,high,low,close\n1,1,2,0.5\n", None),  # pyarrow's own reason, on one line
])
def test_a_bad_file_in_a_folder_is_skipped_and_named(tmp_path, spec_file, content, message):
    folder = tmp_path / "data"
    folder.mkdir()
    (folder / "AAA.csv").write_bytes(content)
    (folder / "BBB.csv").write_text("time,open,high,low,close,volume\n1,10,11,9,10,5\n"
                                    "2,10,12,9,11,6\n")
    (folder / "ZZZ.csv").write_bytes(b"\xff\xfe")  # outside the universe: never read
    out = cli("scan", spec_file, folder, "--json")
    assert out.returncode == 0 and out.stdout == raw_scan(SPEC, {"BBB": BBB}) + "\n"
    if message is None:
        assert out.stderr.startswith(f"quorva-screener: skipped AAA: {folder / 'AAA.csv'}: "
                                     "cannot read (") and out.stderr.count("\n") == 1
    else:
        message = message.format(f=folder / "AAA.csv")
        assert out.stderr == f"quorva-screener: skipped AAA: {message}\n"
    stop = cli("scan", spec_file, folder, "--on-bad", "stop")
    assert stop.returncode == 1 and stop.stdout == "" and stop.stderr.count("\n") == 1
    assert stop.stderr == out.stderr.replace("skipped AAA", "error")


@pytest.mark.parametrize("suffix", [".csv", ".parquet"])
def test_a_folder_of_files_alike_names_a_fault_by_the_row_in_its_file(tmp_path, spec_file, suffix):
    """Files with the same plain columns are scanned as one table; a fault the screener finds
    there is still named by its file and the row in that file."""
    folder = tmp_path / "data"
    folder.mkdir()

    def write(symbol, rows):
        frame = pd.DataFrame(rows, columns=["time", "open", "high", "low", "close", "volume"])
        frame = frame.astype({c: np.float64 for c in frame.columns[1:]})
        if suffix == ".csv":
            frame.to_csv(folder / f"{symbol}.csv", index=False, float_format="%.1f")
        else:
            frame.to_parquet(folder / f"{symbol}.parquet", index=False)

    bars = {"AAA": [[1, 1, 2, 0.5, 1.5, 1], [3, 1, 2, 0.5, 1.5, 1], [2, 1, 2, 0.5, 1.5, 1]],
            "BBB": BBB}
    for symbol, rows in bars.items():
        write(symbol, rows)
    message = (f"{folder / ('AAA' + suffix)}: parse: AAA: column 'time' is not strictly ascending "
               "at row 2 (2 after 3)")
    out = cli("scan", spec_file, folder, "--json")
    assert (out.returncode, out.stderr) == (0, f"quorva-screener: skipped AAA: {message}\n")
    assert out.stdout == raw_scan(SPEC, {"BBB": BBB}) + "\n"
    stop = cli("scan", spec_file, folder, "--on-bad", "stop")
    assert (stop.returncode, stop.stdout, stop.stderr) == (1, "", f"quorva-screener: error: {message}\n")
    bars["AAA"].pop()  # now in order: the folder scans as the JSON data
    write("AAA", bars["AAA"])
    out = cli("scan", spec_file, folder, "--json")
    assert (out.returncode, out.stderr, out.stdout) == (0, "", raw_scan(SPEC, bars) + "\n")


def test_a_bad_entry_of_a_json_data_file_is_named(tmp_path, spec_file):
    """The JSON reader's conversion message does not say which entry it is about; the scan
    finds the entry and names it."""
    path = tmp_path / "d.json"
    path.write_text(json.dumps({"AAA": [[1, 1, 2, 0.5]], "BBB": BBB}))
    message = (f"{path}: AAA: parse: data did not match any variant of untagged enum "
               "SymbolInput")
    out = cli("scan", spec_file, path, "--json")
    assert (out.returncode, out.stdout) == (0, raw_scan(SPEC, {"BBB": BBB}) + "\n")
    assert out.stderr == f"quorva-screener: skipped AAA: {message}\n"
    out = cli("scan", spec_file, path, "--on-bad", "stop")
    assert (out.returncode, out.stderr) == (1, f"quorva-screener: error: {message}\n")


# Whole-run failures: one line, no traceback -------------------------------------------------

@pytest.mark.parametrize("args, files, message", [
    (["scan", "spec.json", "empty.csv"], {"empty.csv": b""}, "empty.csv: empty file"),
    (["scan", "latin.json", "d.csv"], {"latin.json": b'{"universe": ["\xe9"]}'},
     "latin.json: not UTF-8 text (byte 0xe9 at offset 15)"),
    (["scan", "deep.json", "d.csv"], {"deep.json": b"[" * 100_000},
     "deep.json: not valid JSON (nested too deeply)"),
    (["scan", "spec.json", "deep.json"], {"deep.json": b"[" * 100_000},
     "deep.json: not valid JSON (nested too deeply)"),
    (["scan", "spec.json", "d.csv", "--universe", "AAA"], {},
     "--universe takes 'all' (every symbol found in the data), not 'AAA'"),
    (["scan", "spec.json", "d.csv", "--limit", "0"], {}, "--limit must be at least 1, not 0"),
    (["scan", "spec.json", "d.csv", "--csv", "no/such/dir/out.csv"], {},
     "no/such/dir/out.csv: No such file or directory"),
    (["demo", "--write", "d.csv"], {}, "d.csv: exists and is not a folder"),
    (["plot", "spec.json", "d.csv", "--symbol", "AAA", "-o", "no/such/dir/a.png"], {},
     "cannot write no/such/dir/a.png: No such file or directory"),
])
def test_failures_are_one_line(tmp_path, spec_file, args, files, message):
    if args[0] == "plot":
        pytest.importorskip("matplotlib")
    (tmp_path / "d.csv").write_text(HEAD + GOOD_A + BBB_ROWS)
    for name, content in files.items():
        (tmp_path / name).write_bytes(content)
    out = cli(*args, cwd=tmp_path)
    assert (out.returncode, out.stdout) == (1, "")
    assert out.stderr == f"quorva-screener: error: {message}\n"
    assert (tmp_path / "d.csv").read_text() == HEAD + GOOD_A + BBB_ROWS


def test_a_missing_optional_dependency_names_the_extra(tmp_path, spec_file):
    (tmp_path / "d.csv").write_text(HEAD + GOOD_A + BBB_ROWS)
    code = ("import sys; sys.modules['matplotlib'] = None; from quorva_screener.cli import main; "
            f"sys.exit(main(['plot', {str(spec_file)!r}, 'd.csv', '--symbol', 'AAA', "
            "'-o', 'a.png']))")
    env = dict(os.environ, PYTHONPATH=PACKAGE_ROOT)
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env,
                         cwd=tmp_path, timeout=120)
    assert out.returncode == 1 and out.stdout == "" and out.stderr.count("\n") == 1
    assert out.stderr.startswith("quorva-screener: error: ")
    assert out.stderr.endswith("; pip install 'quorva_screener[cli]'\n")
    assert not (tmp_path / "a.png").exists()


# The scan's output: universe, limit, files, width ---------------------------------------------

@pytest.fixture(scope="module")
def tour(tmp_path_factory):
    root = tmp_path_factory.mktemp("tour")
    assert cli("demo", "--write", root).returncode == 0
    return root


def test_universe_defaults_to_the_symbols_in_the_data(tour, tmp_path):
    spec = {k: v for k, v in demo.SPEC.items() if k != "universe"}
    (tmp_path / "spec.json").write_text(json.dumps(spec))
    expected = raw_scan(demo.SPEC, demo.market()) + "\n"
    assert cli("scan", tmp_path / "spec.json", tour / "data", "--json").stdout == expected
    one = dict(demo.SPEC, universe=["SYM00"])
    (tmp_path / "one.json").write_text(json.dumps(one))
    assert json.loads(cli("scan", tmp_path / "one.json", tour / "data", "--json").stdout)[
        "scanned"] == 1
    assert cli("scan", tmp_path / "one.json", tour / "data", "--json", "--universe",
               "all").stdout == expected


def test_limit_and_match_files(tour, tmp_path):
    answer = json.loads(raw_scan(demo.SPEC, demo.market()))["matches"]
    out = cli("scan", tour / "spec.json", tour / "data", "--limit", "3", "--json")
    assert json.loads(out.stdout)["matches"] == answer[:3]
    out = cli("scan", tour / "spec.json", tour / "data", "--csv", tmp_path / "m.csv",
              "--parquet", tmp_path / "m.parquet")
    assert (out.returncode, out.stderr) == (0, "")
    assert out.stdout == f"{len(answer)} matches; 30 scanned; timeframe 1d\n"
    columns = ["symbol", "score"] + sorted(answer[0]["values"])
    for frame in (pd.read_csv(tmp_path / "m.csv"), pd.read_parquet(tmp_path / "m.parquet")):
        assert list(frame.columns) == columns
        assert frame["symbol"].tolist() == [m["symbol"] for m in answer]
        assert frame["score"].tolist() == [m["score"] for m in answer]
        for label in columns[2:]:
            assert frame[label].tolist() == [m["values"][label] for m in answer]


def test_tables_fit_the_terminal_width(tour):
    answer = json.loads(raw_scan(demo.SPEC, demo.market()))["matches"]
    out = cli("scan", tour / "spec.json", tour / "data", env={"COLUMNS": "60"})
    lines = out.stdout.splitlines()
    rows = 2 + len(answer)
    assert all(len(line) <= 60 for line in lines[:-1])
    assert lines[0].split()[:3] == ["#", "symbol", "score"]
    assert [line.split()[1] for line in lines[2:rows]] == [m["symbol"] for m in answer]
    note = " ".join(lines[rows:-1])
    assert note.startswith("(") and note.endswith("price.close; --csv or --json shows all)")
    wide = cli("scan", tour / "spec.json", tour / "data").stdout.splitlines()  # piped: everything
    assert len(wide[0]) > 60 and wide[0].split()[-1] == "price.close"


# Frames in Python -------------------------------------------------------------------------

def frame(**changes):
    base = {"time": [1, 2, 3], "open": [5.0, 5, 5], "high": [6.0, 6, 6], "low": [4.0, 4, 4],
            "close": [5.5, 5.5, 5.5], "volume": [1.0, 1, 1]}
    return dict(base, **changes)


@pytest.mark.parametrize("data, message", [
    (frame(open=[5.0]), "AAA: column 'open' has 1 rows, expected 3 like column 'time'"),
    (frame(volume=np.float64(1.0)),
     "AAA: column 'volume' has 1 rows, expected 3 like column 'time'"),
    (frame(close=[5.5, 5.5]), "AAA: column 'close' has 2 rows, expected 3 like column 'time'"),
    (frame(time=[1.0, 2.0, 1e19]),
     "AAA: column 'time' at row 2 does not fit in int64 milliseconds"),
    (frame(time=np.array([1, 2, 2 ** 63], dtype=np.uint64)),
     "AAA: column 'time' at row 2 does not fit in int64 milliseconds"),
    (frame(time=[1.0, np.nan, 3.0]), "AAA: column 'time' has a missing time at row 1"),
    (pd.DataFrame(frame(time=["2020-01-01", "never", "2020-01-03"])),
     "AAA: column 'time' must hold integers or datetimes (Unknown datetime string format, "
     "unable to parse: never"),
])
def test_bad_frames_are_refused_by_name(data, message):
    spec = dict(SPEC, universe=["AAA"])
    for attempt in (lambda: qs.scan(spec, {"AAA": data}), lambda: qs.to_series("AAA", data)):
        with pytest.raises(qs.ScreenerError) as err:
            attempt()
        assert str(err.value).startswith(message)


def test_mixed_date_texts_and_any_case_columns_in_a_frame():
    data = pd.DataFrame({"Date": ["2020-01-01 00:00:00", "2020-01-02", "2020-01-03"],
                         "Open": [1.0, 1, 1], "HIGH": [2.0, 2, 2], "low": [0.5, 0.5, 0.5],
                         "Close": [1.5, 1.5, 1.5], "Volume": [1.0, 2, 3]})
    candles = [[T0 + DAY * i, 1, 2, 0.5, 1.5, i + 1] for i in range(3)]
    spec = dict(SPEC, universe=["AAA"])
    assert qs.scan(spec, {"AAA": data}).raw == raw_scan(spec, {"AAA": candles})


def test_on_bad_skip_reports_each_bad_symbol_and_scans_the_rest():
    spec = dict(SPEC, universe=["AAA", "BBB", "CCC", "DDD"])
    good = frame()
    data = {"CCC": frame(close=["a", "b", "c"]), "AAA": good, "BBB": frame(open=[5.0]),
            "ZZZ": "not a frame, and outside the universe"}
    reasons = {"BBB": "BBB: column 'open' has 1 rows, expected 3 like column 'time'",
               "CCC": "CCC: column 'close' is not numeric"}
    result = qs.scan(spec, data, on_bad="skip")
    assert result.bad == reasons and list(result.bad) == ["BBB", "CCC"]
    assert result.missing == ["DDD"] and result.scanned == 1
    assert result.raw == raw_scan(spec, {"AAA": qs.to_series("AAA", good)})
    assert "bad={'BBB'" in repr(result)
    with pytest.raises(qs.ScreenerError, match="^BBB: column 'open' has 1 rows"):
        qs.scan(spec, data)  # stop is the default: the first bad symbol in symbol order
    with pytest.raises(ValueError, match="on_bad must be 'stop' or 'skip', not 'ignore'"):
        qs.scan(spec, data, on_bad="ignore")


def lower_names(table):
    return table.rename_columns([{"Date": "time"}.get(n, n.lower()) for n in table.column_names])


@pytest.mark.parametrize("make", [
    lambda t: t,
    lambda t: lower_names(t).to_pandas(),
    lambda t: pytest.importorskip("polars").from_arrow(lower_names(t)),
], ids=["pyarrow, names in any case", "pandas", "polars"])
def test_on_bad_skip_over_a_long_table_drops_the_faulty_symbols_only(make):
    """The screener's own faults (here a time going back) come from its columnar reader, also
    for frames read in place."""
    table = make(pa.table({"Symbol": ["AAA"] * 3 + ["BBB"] * 3 + ["CCC"] * 3,
                           "Date": [1, 2, 3, 1, 3, 2, 1, 2, 3], "Open": [5.0] * 9,
                           "High": [6.0] * 9, "Low": [4.0] * 9, "CLOSE": [5.5] * 9}))
    spec = dict(SPEC, universe=["AAA", "BBB", "CCC"])
    result = qs.scan(spec, table, on_bad="skip")
    assert result.bad == {"BBB": "parse: BBB: column 'time' is not strictly ascending at row 5 "
                                 "(2 after 3)"}
    rows = [[t, 5.0, 6.0, 4.0, 5.5, 0.0] for t in (1, 2, 3)]
    assert result.raw == raw_scan(spec, {"AAA": rows, "CCC": rows})
    with pytest.raises(qs.ScreenerError, match="^bad spec: universe is empty$"):
        qs.scan(dict(spec, universe=[]), table, on_bad="skip")  # not a symbol's fault


# The base install: neither pandas nor pyarrow ---------------------------------------------------

BASE_ONLY = ("import sys\n"
             "for name in ('pandas', 'pyarrow', 'polars'): sys.modules[name] = None\n"
             "from quorva_screener.cli import main\n"
             "sys.exit(main(sys.argv[1:]))\n")


@pytest.mark.parametrize("aaa_rows, aaa, skipped", [
    ("AAA,1,1,2,0.5,1.5,10\n", [[1, 1, 2, 0.5, 1.5, 10]], None),
    ("AAA,1,1,2,0.5,1.5,\nAAA,2,1,2,0.5,1.5,7\n",
     [[1, 1, 2, 0.5, 1.5, 0], [2, 1, 2, 0.5, 1.5, 7]], None),
    ("AAA,1,1,2,0.5,1.5,1\nAAA,,1,2,0.5,1.5,1\n", None,
     "{f}: AAA: column 'time' is blank at row 1"),
    ("AAA,1,1,2,0.5,1.5,1\nAAA,2,1,2,,1.5,1\n", None, "{f}: AAA: column 'low' is blank at row 1"),
    ("AAA,1,1,2,0.5,1.5,1\nAAA,10000000000000000000,1,2,0.5,1.5,1\n", None,
     "{f}: AAA: column 'time' at row 1 does not fit in int64 milliseconds"),
])
def test_the_base_install_reads_csv_right(tmp_path, spec_file, aaa_rows, aaa, skipped):
    path = tmp_path / "d.csv"
    path.write_text(HEAD + aaa_rows + BBB_ROWS)
    env = dict(os.environ, PYTHONPATH=PACKAGE_ROOT)
    out = subprocess.run([sys.executable, "-c", BASE_ONLY, "scan", str(spec_file), str(path),
                          "--json"], capture_output=True, text=True, env=env, timeout=120)
    data = {"BBB": BBB} if aaa is None else {"AAA": aaa, "BBB": BBB}
    assert (out.returncode, out.stdout) == (0, raw_scan(SPEC, data) + "\n")
    assert out.stderr == ("" if skipped is None else
                          f"quorva-screener: skipped AAA: {skipped.format(f=path)}\n")


def test_the_base_install_reads_iso_dates_and_one_row_files_in_a_folder(tmp_path, spec_file):
    folder = tmp_path / "data"
    folder.mkdir()
    (folder / "AAA.csv").write_text("Date,Open,High,Low,Close,Volume\n2020-01-01,1,2,0.5,1.5,10\n")
    (folder / "BBB.csv").write_text("time,open,high,low,close,volume\n"
                                    "2020-01-01 00:00:00,10,11,9,10,5\n2020-01-02,10,12,9,11,6\n")
    env = dict(os.environ, PYTHONPATH=PACKAGE_ROOT)
    out = subprocess.run([sys.executable, "-c", BASE_ONLY, "scan", str(spec_file), str(folder),
                          "--json"], capture_output=True, text=True, env=env, timeout=120)
    bbb = [[T0 + DAY * i] + r[1:] for i, r in enumerate(BBB)]
    expected = raw_scan(SPEC, {"AAA": [[T0, 1, 2, 0.5, 1.5, 10]], "BBB": bbb}) + "\n"
    assert (out.returncode, out.stderr, out.stdout) == (0, "", expected)

"""The quorva-screener command line, run as a subprocess, and the plot it draws."""

import json
import os
import struct
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

pd = pytest.importorskip("pandas")

import quorva_screener
from quorva_screener import demo

from engine_support import scan as raw_scan

PACKAGE_ROOT = str(Path(quorva_screener.__file__).resolve().parent.parent)


def cli(*args, cwd=None):
    env = dict(os.environ, PYTHONPATH=PACKAGE_ROOT + os.pathsep + os.environ.get("PYTHONPATH", ""))
    env.pop("COLUMNS", None)  # piped output keeps every column unless COLUMNS asks otherwise
    return subprocess.run([sys.executable, "-m", "quorva_screener.cli", *map(str, args)],
                          capture_output=True, text=True, env=env, cwd=cwd, timeout=120)


@pytest.fixture(scope="module")
def files(tmp_path_factory):
    """The demo written as files, plus the same market as one CSV and as a JSON data file."""
    root = tmp_path_factory.mktemp("demo")
    done = cli("demo", "--write", root)
    assert done.returncode == 0 and done.stderr == ""
    assert done.stdout == f"wrote {root / 'spec.json'} and 30 files in {root / 'data'}\n"
    frames = [pd.read_csv(f).assign(symbol=f.stem) for f in sorted((root / "data").iterdir())]
    pd.concat(frames).to_csv(root / "all.csv", index=False)
    (root / "data.json").write_text(json.dumps(demo.market()))
    return root


def test_scan_prints_a_table_from_any_data_form(files):
    outputs = [cli("scan", files / "spec.json", files / d) for d in ("data", "all.csv", "data.json")]
    for out in outputs:
        assert out.returncode == 0 and out.stderr == ""  # piped: no progress bar
    assert outputs[0].stdout == outputs[1].stdout == outputs[2].stdout
    lines = outputs[0].stdout.splitlines()
    answer = json.loads(raw_scan(demo.SPEC, demo.market()))
    assert lines[0].split() == ["#", "symbol", "score", "Ema(20)", "Sma(50)",
                                "div(price.close,Sma(50))", "prev(Sma(50),5)", "price.close"]
    top = answer["matches"][0]
    assert lines[2].split()[:3] == ["1", top["symbol"], f"{top['score']:.8g}"]
    assert [ln.split()[1] for ln in lines[2:-1]] == [m["symbol"] for m in answer["matches"]]
    assert lines[-1] == f"{len(answer['matches'])} matches; 30 scanned; timeframe 1d"


def test_scan_json_and_demo_print_the_raw_result(files):
    expected = raw_scan(demo.SPEC, demo.market()) + "\n"
    assert cli("scan", files / "spec.json", files / "data", "--json").stdout == expected
    out = cli("demo", "--json")
    assert out.returncode == 0 and out.stdout.splitlines()[1] + "\n" == expected
    assert cli("demo").stdout.splitlines()[-1] == "9 matches; 30 scanned; timeframe 1d"


def test_indicators_lists_the_catalogue():
    out = cli("indicators", "--search", "bollinger")
    assert out.returncode == 0
    lines = out.stdout.splitlines()
    assert "BollingerBands(period=20, k=2.0)  [TA-Lib BBANDS]  outputs: upper, middle, lower, " \
        "stddev" in lines
    assert "Bollinger(period=20, k=2.0)  = BollingerBands  [TA-Lib BBANDS]  outputs: upper, " \
        "middle, lower, stddev" in lines
    assert len(cli("indicators").stdout.splitlines()) == len(quorva_screener.indicators.catalogue())


@pytest.mark.parametrize("needle, found", [
    ("BBANDS", "BollingerBands"),     # a TA-Lib function name
    ("willr", "WilliamsR"),
    ("hull", "Hma"),                  # a word of the description only
    ("plus_di", "Adx"),               # an output name
])
def test_indicators_search_reaches_descriptions_and_talib_names(needle, found):
    names = [ln.split("(")[0] for ln in cli("indicators", "--search", needle).stdout.splitlines()]
    assert found in names


def test_indicators_show_prints_one_entry():
    out = cli("indicators", "--show", "MacdIndicator")
    assert out.returncode == 0
    lines = out.stdout.splitlines()
    assert lines[0] == "MacdIndicator(fast=12, slow=26, signal=9)    [Multi-line oscillators " \
        "and chart transforms]"
    assert "  fast=12   bars of the fast EMA (count: 1 to 16777216, less than slow)" in lines
    assert "  histogram  MACD line minus signal line" in lines
    assert "Warm-up: slow + signal - 1 steps (34 with the defaults)" in lines
    assert "TA-Lib: MACD" in lines
    assert any(ln.startswith("Note: Seeds the fast EMA") for ln in lines)
    assert cli("indicators", "--show", "Rsi").stdout.splitlines()[5:7] == [
        "Outputs: the value only", "Range: 0 to 100"]


@pytest.mark.parametrize("args, message", [
    (["scan", "nope.json", "data"], "no such file: nope.json"),
    (["scan", "spec.json", "nowhere"], "no such file or folder: nowhere"),
    (["scan", "bad.json", "data"], "bad spec: universe is empty"),
    (["plot", "spec.json", "data", "--symbol", "ZZZ", "-o", "x.png"], "no data for symbol ZZZ in data"),
    (["indicators", "--search", "zzzz"], "no indicator matches 'zzzz'"),
    (["indicators", "--show", "BBANDS"], "unknown indicator type: BBANDS (did you mean "
     "BollingerBands?)"),
    (["plot", "spec.json", "data", "--symbol", "SYM01", "-o", "nowhere/x.png"],
     "cannot write nowhere/x.png: No such file or directory"),
    (["plot", "spec.json", "data", "--symbol", "SYM01", "-o", "x.png", "--start", "2030-01-01"],
     "SYM01: no bars in the requested range"),
    (["explain", "spec.json", "data", "--symbol", "SYM01", "--last", "0"],
     "last must be a number of bars above 0, not 0"),
    (["explain", "spec.json", "data", "--symbol", "SYM01", "--start", "soon"],
     "not a time or date: 'soon'"),
])
def test_failures_are_one_line(files, args, message):
    (files / "bad.json").write_text('{"universe": [], "condition": {"type": "all", "conditions": []}}')
    out = cli(*args, cwd=files)
    assert out.returncode == 1 and out.stdout == ""
    if message is not None:
        assert out.stderr == f"quorva-screener: error: {message}\n"
    else:
        assert out.stderr.startswith("quorva-screener: error: ") and out.stderr.count("\n") == 1


def png_size(path):
    head = Path(path).read_bytes()[:24]
    assert head[:8] == b"\x89PNG\r\n\x1a\n"
    return struct.unpack(">II", head[16:24])


def test_plot_writes_a_png_of_the_requested_size(files, tmp_path):
    out = cli("plot", files / "spec.json", files / "data", "--symbol", "SYM17",
              "-o", tmp_path / "a.png", "--size", "640x400")
    assert out.returncode == 0 and out.stderr == ""
    assert out.stdout.startswith(f"wrote {tmp_path / 'a.png'}: SYM17, condition held on ")
    assert png_size(tmp_path / "a.png") == (640, 400)


def test_condition_held_agrees_with_a_scan_at_every_bar():
    pytest.importorskip("matplotlib")
    from quorva_screener.plot import condition_held, indicator_nodes

    market = demo.market(90)
    spec = dict(demo.SPEC, universe=["SYM17"], rank=None, limit=None)
    held = condition_held(spec, market, "SYM17")
    for n in (60, 75, 90):
        matched = json.loads(raw_scan(spec, {"SYM17": market["SYM17"][:n]}))["matches"] != []
        assert held[n - 1] == matched
    assert held.any() and not held.all()
    assert [n["name"] for n in indicator_nodes(demo.SPEC)] == ["Sma", "Ema"]


def test_plot_draws_an_indicator_given_surplus_parameters_as_the_engine_reads_it():
    from quorva_screener.plot import plot_data

    candles = [[i, 10.0 + i, 11.0 + i, 9.0 + i, 10.0 + i, 1.0] for i in range(10)]
    node = {"kind": "indicator", "name": "Sma", "params": [3, 99]}
    spec = {"universe": ["A"], "condition": {"type": "cmp", "left": node, "op": "gt",
                                             "right": {"kind": "const", "value": 0}}}
    lines = dict(plot_data(spec, {"A": candles}, "A", last=10).lines)
    (label, line), = lines.items()
    assert label.startswith("Sma(3,99)")
    assert np.isnan(line[:2]).all() and line[2:].tolist() == [11.0 + i for i in range(8)]


def test_parquet_and_csv_tables_scan_like_the_json(files, tmp_path):
    """pyarrow's readers straight into the columnar entry: a folder of Parquet files with
    timestamps, one Parquet file with a symbol column, and CSV; each answers as the JSON data."""
    pa = pytest.importorskip("pyarrow")
    pq = pytest.importorskip("pyarrow.parquet")
    folder = tmp_path / "pq"
    folder.mkdir()
    pcsv = pytest.importorskip("pyarrow.csv")
    tables = []
    for f in sorted((files / "data").iterdir()):
        t = pcsv.read_csv(f)
        stamped = t.set_column(0, "time", t.column("time").cast(pa.timestamp("ms", tz="UTC")))
        pq.write_table(stamped, folder / f"{f.stem}.parquet")
        tables.append(t.append_column("symbol", pa.array([f.stem] * len(t))))
    pq.write_table(pa.concat_tables(tables), tmp_path / "all.parquet")
    (folder / "OUTSIDE.csv").write_text("time,open,high,low,close\n1,x,1,1,1\n")  # not read
    expected = raw_scan(demo.SPEC, demo.market()) + "\n"
    for data in (folder, tmp_path / "all.parquet", files / "all.csv"):
        out = cli("scan", files / "spec.json", data, "--json")
        assert (out.returncode, out.stderr, out.stdout) == (0, "", expected), data


def test_bad_table_columns_are_one_line(files, tmp_path):
    bad = tmp_path / "bad"
    bad.mkdir()
    for f in sorted((files / "data").iterdir()):
        (bad / f.name).write_text(f.read_text())
    lines = (bad / "SYM04.csv").read_text().splitlines()
    lines[3] = ",".join(lines[3].split(",")[:4] + ["abc"] + lines[3].split(",")[5:])
    (bad / "SYM04.csv").write_text("\n".join(lines) + "\n")
    out = cli("scan", files / "spec.json", bad, "--on-bad", "stop")
    assert (out.returncode, out.stdout) == (1, "")
    assert out.stderr == (f"quorva-screener: error: {bad / 'SYM04.csv'}: parse: SYM04: column "
                          "'close' has type string, expected numbers\n")


def test_explain_prints_the_tree_and_a_per_bar_table(files):
    from quorva_screener.explain import when

    out = cli("explain", files / "spec.json", files / "data", "--symbol", "SYM17", "--symbol",
              "SYM01", "--last", "3")
    assert out.returncode == 0 and out.stderr == ""
    expected = quorva_screener.explain(demo.SPEC, demo.market(), ["SYM17", "SYM01"], last=3)
    blocks = out.stdout.split("\n\n")
    assert blocks[0] == expected.tree("SYM17")
    table = blocks[1].splitlines()
    assert table[:5] == ["SYM17, per bar (1 = held):", "  c0  all",
                         "  c1    price.close > Sma(50)", "  c2    Sma(50) rising over 5 bars",
                         "  c3    Ema(20) > Sma(50)"]
    trace = expected["SYM17"]["trace"]
    assert table[5].split() == ["time", "matched", "c0", "c1", "c2", "c3"]
    assert table[6:] == [f"  {when(t['time'])}  {'yes' if t['matched'] else 'no':<7}  "
                         + " ".join(f"{int(n['truth']):<3}" for n in (
                             t["condition"], *t["condition"]["conditions"])).rstrip()
                         for t in trace]
    assert when(trace[-1]["time"]) == "2024-09-08 22:13:20"
    assert blocks[2] == expected.tree("SYM01")
    raw = cli("explain", files / "spec.json", files / "all.csv", "--symbol", "SYM17", "--json")
    assert raw.stdout == quorva_screener.explain(demo.SPEC, demo.market(), "SYM17").raw + "\n"


# A market-wide condition: alone in its market a symbol would never rank in the top fifth.
RANKED = dict(demo.SPEC, rank=None, limit=None, condition={"type": "all", "conditions": [
    {"type": "cross_section", "expr": {"kind": "indicator", "name": "Roc", "params": [10]},
     "metric": "percentile_rank", "op": "ge", "value": 0.8},
    {"type": "cmp", "left": {"kind": "indicator", "name": "Rsi", "params": [14]}, "op": "gt",
     "right": {"kind": "const", "value": 50}}]})


def test_plot_draws_a_cross_section_condition_as_the_scan_decides_it():
    pytest.importorskip("matplotlib")
    from quorva_screener.plot import figure, plot_data

    market = demo.market(90)
    drawn = plot_data(RANKED, market, "SYM03", last=30)
    times = [c[0] for c in market["SYM03"][-30:]]
    assert list(drawn.time) == times
    section = dict(drawn.conditions)["percentile_rank(Roc(10)) >= 0.8"]
    for i, t in enumerate(times):
        upto = {s: [c for c in v if c[0] <= t] for s, v in market.items()}
        answer = json.loads(raw_scan(RANKED, upto))
        assert drawn.held[i] == ("SYM03" in [m["symbol"] for m in answer["matches"]])
        alone = dict(RANKED, condition=RANKED["condition"]["conditions"][0])
        assert section[i] == ("SYM03" in [m["symbol"] for m in
                                          json.loads(raw_scan(alone, upto))["matches"]])
    # The fixture shows both, and bars where the cross-section held but the whole did not.
    assert 0 < drawn.held.sum() < section.sum() < 30

    import matplotlib.pyplot as plt
    import matplotlib.dates as mdates

    fig = figure(drawn)
    try:
        fig.canvas.draw()
        top = fig.axes[0]
        marks = [c for c in top.collections if c.get_label() == "condition held"][0]
        drawn_at = np.round(marks.get_offsets()[:, 0], 6)
        expected = np.round(mdates.date2num(np.array(times, dtype="datetime64[ms]")[drawn.held]), 6)
        assert list(drawn_at) == list(expected)
        # Oscillators of other scales get panels of their own: the percentile apart from Rsi.
        panel_of = {line.get_label(): i for i, ax in enumerate(fig.axes) for line in ax.lines}
        assert panel_of["close"] == 0
        assert len({panel_of["Rsi(14)"], panel_of["Roc(10)#percentile_rank"],
                    panel_of["Roc(10)"], 0}) == 4
        # Every legend stands beside its panel, clear of the lines.
        for ax in fig.axes:
            legend = ax.get_legend()
            if legend is not None:
                assert legend.get_window_extent().x0 >= ax.get_window_extent().x1
    finally:
        plt.close(fig)


def test_plot_takes_a_date_range(files, tmp_path):
    out = cli("plot", files / "spec.json", files / "data", "--symbol", "SYM17", "-o",
              tmp_path / "r.png", "--start", "2024-06-01", "--end", "2024-06-30")
    assert out.returncode == 0 and out.stderr == ""
    from quorva_screener.plot import plot_data

    start, end = (int(np.datetime64(d, "ms").astype(np.int64)) for d in ("2024-06-01",
                                                                          "2024-06-30"))
    drawn = plot_data(demo.SPEC, demo.market(), "SYM17", start=start, end=end)
    assert list(drawn.time) == [c[0] for c in demo.market()["SYM17"] if start <= c[0] <= end]
    assert len(drawn.time) == 29
    assert out.stdout == (f"wrote {tmp_path / 'r.png'}: SYM17, condition held on "
                          f"{int(drawn.held.sum())} bars\n")


def test_a_folder_scan_leaves_what_it_does_not_need_unimported(files, tmp_path):
    """A Parquet folder scan pays for no pandas, pyarrow.compute or indicator catalogue import
    (together about 0.25 s of a command's start), and answers as the JSON data."""
    pa = pytest.importorskip("pyarrow")
    pq = pytest.importorskip("pyarrow.parquet")
    folder = tmp_path / "pq"
    folder.mkdir()
    for symbol, candles in demo.market().items():
        rows = np.array(candles, dtype=np.float64)
        columns = {"time": rows[:, 0].astype(np.int64)}
        columns.update({n: rows[:, i] for i, n in enumerate(
            ("open", "high", "low", "close", "volume"), 1)})
        pq.write_table(pa.table(columns), folder / f"{symbol}.parquet")
    code = ("import sys\nfrom quorva_screener.cli import main\n"
            "code = main(sys.argv[1:])\n"
            "print(sorted(m for m in ('pandas', 'pyarrow.compute', 'quorva_screener.indicators')"
            " if m in sys.modules))\n"
            "sys.exit(code)\n")
    env = dict(os.environ, PYTHONPATH=PACKAGE_ROOT + os.pathsep + os.environ.get("PYTHONPATH", ""))
    out = subprocess.run([sys.executable, "-c", code, "scan", str(files / "spec.json"),
                          str(folder), "--json"], capture_output=True, text=True, env=env,
                         timeout=120)
    expected = raw_scan(demo.SPEC, demo.market()) + "\n[]\n"
    assert (out.returncode, out.stderr, out.stdout) == (0, "", expected)

"""The indicator documentation table: one complete row per catalogue name, whose parameter
defaults build, whose warm-up formula is the evaluator's, and whose outputs are the catalogue's."""

import keyword
import math
from pathlib import Path

import numpy as np
import pytest

from contract_params import PARAMS
from quorva_screener import indicators as ind
from quorva_screener._docs import TABLE
from test_contract import MARKET

ROOT = Path(__file__).resolve().parents[1]  # the source tree, wherever the package is installed
ENTRIES = {e.name: e for e in ind.catalogue()}
NAMES = sorted(ENTRIES)


def test_one_row_per_catalogue_name():
    assert sorted(TABLE) == NAMES


@pytest.mark.parametrize("name", NAMES)
def test_row_is_complete_and_matches_catalogue(name):
    doc, entry = TABLE[name], ENTRIES[name]
    assert doc.summary.strip() and doc.family
    assert len(doc.params) == len(entry.params)
    assert tuple(o.name for o in doc.outputs) == entry.suffixes
    assert all(o.meaning.strip() for o in doc.outputs)
    names = [p.name for p in doc.params]
    assert len(set(names)) == len(names)
    for p, kind in zip(doc.params, entry.params):
        # usable as a keyword argument: compute("EwmaVolatility", close=c, decay=0.9)
        assert p.name.isidentifier() and not keyword.iskeyword(p.name), p.name
        assert not p.name[0].isupper(), p.name
        assert p.meaning.strip() and p.valid.strip()
        assert isinstance(p.default, (int, float)) and math.isfinite(p.default)
        if kind in ("count", "i32", "u32"):
            assert float(p.default).is_integer(), (p.name, p.default)
    assert doc.warmup is not None or doc.warmup_note  # a formula, or what the start depends on


def _warmup(doc, values):
    return eval(doc.warmup, {"__builtins__": {}, "max": max, "min": min, "round": round},
                dict(zip((p.name for p in doc.params), values)))


@pytest.mark.parametrize("name", NAMES)
def test_defaults_build_and_warmup_formula_is_the_evaluators(name):
    doc = TABLE[name]
    defaults = [p.default for p in doc.params]
    out = ind.compute(name, defaults, **MARKET)
    assert list(out)[0] == "value"
    for values in (defaults, PARAMS.get(ENTRIES[name].alias_of or name, defaults)):
        built = ind.Indicator(name, values)
        if doc.warmup is not None:
            assert _warmup(doc, values) == built.warmup, values


@pytest.mark.parametrize("name", [n for n in NAMES if TABLE[n].value_range == "0 to 100"])
def test_stated_range_holds_on_a_market(name):
    doc = TABLE[name]
    out = ind.compute(name, [p.default for p in doc.params], **MARKET)["value"]
    seen = out[~np.isnan(out)]
    assert ((seen >= -1e-9) & (seen <= 100 + 1e-9)).all()


def test_generated_files_are_current():
    from quorva_screener._docs import generate

    stale = [str(path) for path, make in generate.outputs(ROOT).items()
             if not path.exists() or path.read_text(encoding="utf-8") != make()]
    assert stale == [], "run: python -m quorva_screener._docs.generate"


def test_reference_page_holds_every_type_once():
    from quorva_screener._docs import generate, render

    page = render.page()
    headings = [ln[4:] for ln in page.splitlines() if ln.startswith("### ")]
    assert sorted(headings) == sorted(n for n in NAMES if not ENTRIES[n].alias_of)
    assert "> Note: Caps the stop by the previous bar's low (high) only" in page
    readme = (ROOT / "README.md").read_text(encoding="utf-8")
    assert "(docs/indicators.md)" in readme
    assert f"library of {len(headings)} exact streaming indicators" in readme


def _literal_names(stub, alias):
    import ast

    for node in ast.parse(stub).body:
        if isinstance(node, ast.Assign) and node.targets[0].id == alias:
            return [e.value for e in node.value.slice.elts]
    raise AssertionError(alias)


def test_stubs_name_every_type_and_output():
    from quorva_screener._docs import generate, stubs
    import ast

    stub = stubs.indicators_stub()
    assert _literal_names(stub, "IndicatorName") == NAMES
    assert set(_literal_names(stub, "OutputName")) == {s for e in ENTRIES.values() for s in e.suffixes}
    spec_stub = stubs.spec_stub()
    overloads = [n for n in ast.parse(spec_stub).body if isinstance(n, ast.FunctionDef) and n.name == "ind"]
    assert len(overloads) == len(NAMES) + 1
    assert ("def ind(name: Literal['MacdIndicator'], *params: float, field: Optional[Literal['macd', "
            "'signal', 'histogram']] = ..., fast: float = ..., slow: float = ..., signal: float = ...) "
            "-> Node: ...") in spec_stub.splitlines()
    ast.parse(stubs.talib_stub())
    assert all(path.exists() for path in generate.outputs(ROOT))


def test_documented_cross_section_scales_hold():
    import json

    from quorva_screener import Screener, spec as S

    close = S.price("close")
    values = {}
    for metric in ("rank", "percentile_rank"):
        doc = S.scan_spec(["AAA", "BBB", "CCC"], S.cross_section(close, metric, ">=", -1e9))
        data = {sym: [[1, c, c, c, c, 1]] for sym, c in (("AAA", 10.0), ("BBB", 30.0), ("CCC", 20.0))}
        out = json.loads(Screener(json.dumps(doc)).command(json.dumps({"cmd": "scan", "data": data})))
        values[metric] = {m["symbol"]: m["values"][f"price.close#{metric}"] for m in out["matches"]}
    assert values["rank"] == {"BBB": 1, "CCC": 2, "AAA": 3}
    assert values["percentile_rank"] == {"BBB": 1.0, "CCC": 0.5, "AAA": 0.0}

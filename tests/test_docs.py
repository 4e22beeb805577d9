"""The indicator documentation table: one complete row per catalogue name, whose parameter
defaults build, whose warm-up formula is the evaluator's, and whose outputs are the catalogue's."""

import math

import numpy as np
import pytest

from contract_params import PARAMS
from quorva_screener import indicators as ind
from quorva_screener._docs import TABLE
from test_contract import MARKET

ENTRIES = {e.name: e for e in ind.catalogue()}
NAMES = sorted(ENTRIES)


def test_one_row_per_catalogue_name():
    assert sorted(TABLE) == NAMES
    assert len(NAMES) == 497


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
        assert p.name.isidentifier() and not p.name[0].isupper(), p.name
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

    stale = [str(path) for path, make in generate.outputs().items()
             if not path.exists() or path.read_text(encoding="utf-8") != make()]
    assert stale == [], "run: python -m quorva_screener._docs.generate"


def test_reference_page_holds_every_type_once():
    from quorva_screener._docs import generate, render

    page = render.page()
    headings = [ln[4:] for ln in page.splitlines() if ln.startswith("### ")]
    assert sorted(headings) == sorted(n for n in NAMES if not ENTRIES[n].alias_of)
    assert "> Note: Caps the stop by the previous bar's low (high) only" in page
    readme = (generate.ROOT / "README.md").read_text(encoding="utf-8")
    assert "(docs/indicators.md)" in readme

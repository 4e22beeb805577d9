"""The documentation table written out for people: the plain text of one indicator (the CLI's
``--show``, the docstrings of the TA-Lib-style functions) and the reference page."""

from __future__ import annotations

from typing import Any, Dict, List

from ._schema import Doc

_KIND_READS = {
    "close series": "the close",
    "bar": "open, high, low, close (and volume, time where used)",
    "reference pair": "the close and the reference close",
    "derivatives": "derivatives ticks",
    "order book": "order books",
    "trades": "trade prints",
    "trades and books": "trade prints, order books and the close",
    "cross-section": "market cross-sections",
}


def _number(v: Any) -> str:
    return str(int(v)) if float(v).is_integer() and isinstance(v, int) else repr(v)


def signature(doc: Doc) -> str:
    """``Rsi(period=14)``."""
    return f"{doc.name}({', '.join(f'{p.name}={_number(p.default)}' for p in doc.params)})"


def warmup_text(doc: Doc) -> str:
    parts: List[str] = []
    if doc.warmup is not None:
        value = eval(doc.warmup, {"__builtins__": {}, "max": max, "min": min, "round": round},
                     {p.name: p.default for p in doc.params})
        parts.append(f"{doc.warmup} steps" if doc.params else f"{doc.warmup} step"
                     + ("s" if value != 1 else ""))
        if doc.params and doc.warmup.strip() != str(value):
            parts[-1] += f" ({value} with the defaults)"
    if doc.warmup_note:
        parts.append(doc.warmup_note)
    return "; ".join(parts)


def _catalogue_entry(name: str) -> Any:
    from ..indicators import _CATALOGUE

    return _CATALOGUE[name]


def text(doc: Doc) -> str:
    """Everything a user needs to call one indicator, as plain text."""
    entry = _catalogue_entry(doc.name)
    lines = [f"{signature(doc)}    [{doc.family}]", doc.summary, ""]
    if doc.params:
        lines.append("Parameters:")
        width = max(len(f"{p.name}={_number(p.default)}") for p in doc.params)
        for p, kind in zip(doc.params, entry.params):
            head = f"{p.name}={_number(p.default)}".ljust(width)
            lines.append(f"  {head}  {p.meaning} ({kind}: {p.valid})")
    else:
        lines.append("Parameters: none")
    if doc.outputs:
        lines.append("Outputs (a scan's \"field\"; the value is the first):")
        width = max(len(o.name) for o in doc.outputs)
        lines += [f"  {o.name.ljust(width)}  {o.meaning}" for o in doc.outputs]
    else:
        lines.append("Outputs: the value only")
    lines.append(f"Range: {doc.value_range or 'unbounded'}")
    lines.append(f"Warm-up: {warmup_text(doc)}")
    feed = "" if entry.feed == "none" else f"; needs the {entry.feed} feed"
    lines.append(f"Reads: {_KIND_READS.get(entry.kind, entry.kind)}{feed}")
    if doc.talib:
        lines.append(f"TA-Lib: {', '.join(doc.talib)}")
    if doc.note:
        lines.append(f"Note: {doc.note}")
    return "\n".join(lines)


def _cell(s: str) -> str:
    return s.replace("|", "\\|").replace("\n", " ")


def page() -> str:
    """The reference page docs/indicators.md: every family, every indicator."""
    from . import FAMILY_MODULES, TABLE
    import importlib

    families: Dict[str, List[Doc]] = {}
    for module_name in FAMILY_MODULES:
        module = importlib.import_module(f"{__package__}.{module_name}")
        families[module.FAMILY] = sorted((TABLE[d.name] for d in module.DOCS),
                                         key=lambda d: d.name)
    out = [
        "# Indicator reference",
        "",
        "<!-- Written by `python -m quorva_screener._docs.generate`; edit the rows in "
        "python/quorva_screener/_docs/, not this page. -->",
        "",
        f"{sum(len(v) for v in families.values())} indicator types, plus the aliases "
        "`Bollinger` (= `BollingerBands`) and `Macd` (= `MacdIndicator`). Parameters are "
        "positional in a scan specification (`\"params\": [14]`) and may be given by name or "
        "left to their defaults in Python (`compute(\"Rsi\", close=c)`, "
        "`spec.ind(\"MacdIndicator\", signal=5)`). The value of an indicator with named outputs "
        "is its first output; a scan reads the others with `\"field\"`. The warm-up is the "
        "number of steps before the first value. `quorva-screener indicators --show NAME` "
        "prints one entry.",
        "",
        "## Cross-section metrics",
        "",
        "A `cross_section` condition compares a symbol's standing among the ready symbols:",
        "",
    ]
    from ..spec import METRIC_MEANINGS

    out += [f"- `{metric}`: {meaning}." for metric, meaning in METRIC_MEANINGS.items()]
    out += [
        "",
        "## Families",
        "",
    ]
    for family, docs in families.items():
        anchor = family.lower().replace(" ", "-").replace(",", "").replace("(", "").replace(
            ")", "")
        out.append(f"- [{family}](#{anchor}) ({len(docs)})")
    for family, docs in families.items():
        out += ["", f"## {family}", ""]
        for doc in docs:
            entry = _catalogue_entry(doc.name)
            out += [f"### {doc.name}", "", f"`{signature(doc)}`: {doc.summary}", ""]
            if doc.params:
                out += ["| Parameter | Default | Meaning | Valid |", "|---|---|---|---|"]
                out += [f"| `{p.name}` | {_number(p.default)} | {_cell(p.meaning)} | "
                        f"{_cell(p.valid)} |" for p in doc.params]
                out.append("")
            if doc.outputs:
                out += ["| Output | Meaning |", "|---|---|"]
                out += [f"| `{o.name}` | {_cell(o.meaning)} |" for o in doc.outputs]
                out.append("")
            facts = [f"Range: {doc.value_range or 'unbounded'}.",
                     f"Warm-up: {warmup_text(doc)}."]
            reads = _KIND_READS.get(entry.kind, entry.kind)
            facts.append(f"Reads {reads}" + ("." if entry.feed == "none" else
                                             f"; needs the {entry.feed} feed."))
            if doc.talib:
                facts.append(f"TA-Lib: {', '.join(doc.talib)}.")
            out.append(" ".join(facts))
            if doc.note:
                out += ["", f"> Note: {doc.note}"]
            out.append("")
    return "\n".join(out).rstrip() + "\n"

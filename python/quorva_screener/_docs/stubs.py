"""Type stubs written from the documentation table and the modules' own signatures, so that an
editor completes indicator names, their parameter names and their output names."""

from __future__ import annotations

import inspect
from typing import Any, Callable, Dict, List

HEADER = "# Written by `python -m quorva_screener._docs.generate`; do not edit.\n"


def _literal(values: List[str]) -> str:
    inner = ",\n".join(f"    {v!r}" for v in values)
    return f"Literal[\n{inner},\n]"


def _signature(fn: Callable[..., Any], replace: Dict[str, str] = {}) -> str:
    """``(a: T, *, b: U = ...) -> R`` from the function's own (string) annotations."""
    sig = inspect.signature(fn)
    parts: List[str] = []
    keyword_only_marked = False
    for p in sig.parameters.values():
        ann = replace.get(p.name, p.annotation)
        ann = "" if ann is inspect.Parameter.empty else f": {_text(ann)}"
        default = "" if p.default is inspect.Parameter.empty else " = ..."
        if p.kind is p.VAR_POSITIONAL:
            parts.append(f"*{p.name}{ann}")
            keyword_only_marked = True
        elif p.kind is p.VAR_KEYWORD:
            parts.append(f"**{p.name}{ann}")
        else:
            if p.kind is p.KEYWORD_ONLY and not keyword_only_marked:
                parts.append("*")
                keyword_only_marked = True
            parts.append(f"{p.name}{ann}{default}")
    ret = sig.return_annotation
    ret = "Any" if ret is inspect.Signature.empty else _text(ret)
    return f"({', '.join(parts)}) -> {ret}"


def _text(annotation: Any) -> str:
    if isinstance(annotation, str):
        return annotation
    if isinstance(annotation, type):
        return annotation.__name__
    return str(annotation).replace("typing.", "")


def _names() -> Dict[str, Any]:
    from . import TABLE

    return TABLE


def indicators_stub() -> str:
    from .. import indicators

    table = _names()
    outputs = sorted({o.name for d in table.values() for o in d.outputs})
    out = [HEADER, '"""Array and streaming access to the indicator library."""', "",
           "from typing import Any, Dict, List, Literal, Mapping, NamedTuple, Optional, "
           "Sequence, Tuple, Union", "",
           "from ._docs._schema import Doc, Output, Param", "",
           f"IndicatorName = {_literal(sorted(table))}", "",
           f"OutputName = {_literal(outputs)}", "",
           "MAX_PERIOD: int", "",
           "class CatalogueEntry(NamedTuple):",
           "    name: str", "    alias_of: Optional[str]", "    params: Tuple[str, ...]",
           "    feed: str", "    kind: str", "    suffixes: Tuple[OutputName, ...]",
           "    doc: Doc", ""]
    for name in sorted(indicators.__all__):
        obj = getattr(indicators, name)
        if inspect.isfunction(obj):
            sig = _signature(obj, {"name": "IndicatorName"} if name not in (
                "suggest", "unknown_type") else {})
            out.append(f"def {name}{sig}: ...")
    for name in ("suggest", "unknown_type", "check_field"):
        if name not in indicators.__all__:
            sig = _signature(getattr(indicators, name))
            out.append(f"def {name}{sig}: ...")
    out += ["", "class Indicator:",
            "    def __new__(cls, name: IndicatorName, params: Sequence[float] = ..., "
            "**named: float) -> Indicator: ...",
            "    @property", "    def warmup(self) -> int: ...",
            "    @property", "    def outputs(self) -> Dict[OutputName, float]: ...",
            "    @property", "    def name(self) -> IndicatorName: ...",
            "    @property", "    def params(self) -> Tuple[float, ...]: ...",
            "    def update(self, close: Optional[float] = ..., *, open: Optional[float] = ...,"
            " high: Optional[float] = ..., low: Optional[float] = ..., volume: float = ..., "
            "time: int = ..., reference: Optional[float] = ..., deriv: Any = ..., book: Any = "
            "..., trades: Optional[Sequence[Any]] = ..., section: Any = ...) -> "
            "Optional[float]: ..."]
    return "\n".join(out) + "\n"


def spec_stub() -> str:
    from .. import spec

    table = _names()
    out = [HEADER, '"""Small constructors that write scan specifications as plain JSON-ready '
           'dicts."""', "",
           "from typing import Any, Dict, Iterable, List, Literal, Optional, Tuple, Union, "
           "overload", "",
           "from .indicators import IndicatorName, OutputName", "",
           "Node = Dict[str, Any]", "ExprLike = Union[Node, int, float]", "",
           "OPERATORS: Tuple[str, ...]", "PRICE_FIELDS: Tuple[str, ...]",
           "METRICS: Tuple[str, ...]", "METRIC_MEANINGS: Dict[str, str]", ""]
    # One overload per type: its parameter names and its output names.
    for name, doc in table.items():
        field = ("Optional[Literal[" + ", ".join(repr(o.name) for o in doc.outputs) + "]]"
                 if doc.outputs else "None")
        named = "".join(f", {p.name}: float = ..." for p in doc.params)
        out += ["@overload",
                f"def ind(name: Literal[{name!r}], *params: float, field: {field} = ...{named})"
                " -> Node: ..."]
    out += ["@overload",
            "def ind(name: IndicatorName, *params: float, field: Optional[OutputName] = ..., "
            "**named: float) -> Node: ..."]
    for name in spec.__all__:
        obj = getattr(spec, name)
        if inspect.isfunction(obj) and name != "ind":
            out.append(f"def {name}{_signature(obj)}: ...")
    return "\n".join(out) + "\n"


def talib_stub() -> str:
    from .. import talib

    out = [HEADER, '"""TA-Lib-style functions over the library\'s indicators."""', "",
           "from typing import Any, Dict, List, Tuple", "",
           "FUNCTIONS: Dict[str, str]", "",
           "def get_functions() -> List[str]: ..."]
    for name in talib.get_functions():
        fn = getattr(talib, name)
        sig = inspect.signature(fn)
        params = []
        for p in sig.parameters.values():
            if p.default is inspect.Parameter.empty:
                params.append(f"{p.name}: Any")
            else:
                kind = "int" if isinstance(p.default, int) else "float"
                params.append(f"{p.name}: {kind} = ...")
        n_out = talib._BRIDGES[name].outputs if name in talib._BRIDGES else None
        if n_out is not None:
            ret = "Any" if len(n_out) == 1 else "Tuple[" + ", ".join(["Any"] * len(n_out)) + "]"
        else:
            ret = _text(sig.return_annotation) if sig.return_annotation is not \
                inspect.Signature.empty else "Any"
        out.append(f"def {name}({', '.join(params)}) -> {ret}: ...")
    return "\n".join(out) + "\n"

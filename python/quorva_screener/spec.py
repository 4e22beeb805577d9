"""Small constructors that write scan specifications as plain JSON-ready dicts.

>>> from quorva_screener.spec import price, ind, cmp, all_, rising, rank, scan_spec
>>> screen = scan_spec(
...     ["AAA", "BBB"],
...     all_(cmp(price("close"), ">", ind("Sma", 50)), rising(ind("Sma", 50), 5)),
...     rank=rank(ind("Rsi", 14), desc=True),
...     limit=10,
... )
>>> screen["condition"]["conditions"][0]["op"]
'gt'

Every function returns exactly the JSON object of the schema (expressions tagged with "kind",
conditions with "type"), so the result can be passed to ``Screener(json.dumps(...))`` or mixed
with hand-written dicts. Plain numbers stand for constants wherever an expression is expected,
and comparison operators may be written as symbols (">", ">=", "<", "<=", "==", "!=").
"""

from __future__ import annotations

from typing import Any, Dict, Iterable, List, Optional, Union

__all__ = [
    "Node", "OPERATORS", "PRICE_FIELDS", "METRICS", "METRIC_MEANINGS",
    "const", "price", "ind", "prev", "add", "sub", "mul", "div",
    "cmp", "cross_section", "breadth", "between", "rising", "falling", "all_", "any_", "not_",
    "rank", "breadth_settings", "scan_spec",
]

Node = Dict[str, Any]
ExprLike = Union[Node, int, float]

OPERATORS = ("gt", "ge", "lt", "le", "eq", "ne", "crosses_above", "crosses_below")
PRICE_FIELDS = ("open", "high", "low", "close", "volume", "hlc3", "ohlc4")
METRICS = ("rank", "percentile_rank", "z_score")

# What each cross-section metric reads, over the ready symbols whose value is present and finite.
METRIC_MEANINGS = {
    "rank": "1 for the highest value, 2 for the next, ...; equal values in symbol order",
    "percentile_rank": "0 to 1: the share of the other symbols with a strictly smaller value "
                       "(1 = the highest, 0 = the lowest; 0 when only one symbol counts); "
                       "not the 0 to 100 scale of RollingPercentileRank",
    "z_score": "(value - mean) / population standard deviation; 0 for all when every value is "
               "the same",
}

_SYMBOLS = {">": "gt", ">=": "ge", "<": "lt", "<=": "le", "==": "eq", "!=": "ne"}


def _op(op: str) -> str:
    name = _SYMBOLS.get(op, op)
    if name not in OPERATORS:
        raise ValueError(f"unknown operator {op!r}; expected one of {', '.join(OPERATORS)} "
                         f"or {', '.join(_SYMBOLS)}")
    return name


def _expr(value: ExprLike) -> Node:
    if isinstance(value, bool):
        raise TypeError("a boolean is not an expression")
    if isinstance(value, (int, float)):
        return const(value)
    if isinstance(value, dict) and "kind" in value:
        return value
    raise TypeError(f"not an expression: {value!r}")


def _cond(value: Node) -> Node:
    if isinstance(value, dict) and "type" in value:
        return value
    raise TypeError(f"not a condition: {value!r}")


# Expressions ---------------------------------------------------------------------------------

def const(value: float) -> Node:
    """A constant number."""
    return {"kind": "const", "value": value}


def price(field: str = "close") -> Node:
    """A price field of the current bar: open, high, low, close, volume, hlc3 or ohlc4."""
    if field not in PRICE_FIELDS:
        raise ValueError(f"unknown price field {field!r}; expected one of {', '.join(PRICE_FIELDS)}")
    return {"kind": "price", "field": field}


def ind(name: str, *params: float, field: Optional[str] = None, **named: float) -> Node:
    """An indicator value, ``ind("Rsi", 14)``, ``ind("Rsi", period=14)`` or ``ind("Rsi")`` for
    the defaults; ``field`` picks a named output ("signal", ...). Unknown names, parameters and
    outputs raise ``ValueError`` naming what is accepted."""
    from .indicators import check_field, resolve_params

    node: Node = {"kind": "indicator", "name": name,
                  "params": resolve_params(name, params, named)}
    if field is not None:
        check_field(name, field)
        node["field"] = field
    return node


def prev(of: ExprLike, bars: int) -> Node:
    """The value of ``of`` ``bars`` bars back."""
    return {"kind": "prev", "of": _expr(of), "bars": bars}


def add(left: ExprLike, right: ExprLike) -> Node:
    return {"kind": "add", "left": _expr(left), "right": _expr(right)}


def sub(left: ExprLike, right: ExprLike) -> Node:
    return {"kind": "sub", "left": _expr(left), "right": _expr(right)}


def mul(left: ExprLike, right: ExprLike) -> Node:
    return {"kind": "mul", "left": _expr(left), "right": _expr(right)}


def div(left: ExprLike, right: ExprLike) -> Node:
    return {"kind": "div", "left": _expr(left), "right": _expr(right)}


# Conditions ----------------------------------------------------------------------------------

def cmp(left: ExprLike, op: str, right: ExprLike) -> Node:
    """A comparison, ``cmp(price("close"), ">", ind("Sma", 50))``."""
    return {"type": "cmp", "left": _expr(left), "op": _op(op), "right": _expr(right)}


def cross_section(expr: ExprLike, metric: str, op: str, value: float) -> Node:
    """The symbol's rank, percentile_rank or z_score of ``expr`` across the market, compared:
    ``cross_section(ind("Roc", 20), "percentile_rank", ">=", 0.9)`` keeps the top tenth.

    - rank: 1 for the highest value, 2 for the next, ...
    - percentile_rank: 0 to 1, the share of the other symbols with a strictly smaller value
      (1 = the highest, 0 = the lowest).
    - z_score: (value - mean) / population standard deviation.
    """
    if metric not in METRICS:
        raise ValueError(f"unknown metric {metric!r}; expected one of {', '.join(METRICS)}")
    return {"type": "cross_section", "expr": _expr(expr), "metric": metric, "op": _op(op),
            "value": value}


def breadth(inner: Node, op: str, ratio: float) -> Node:
    """The share of symbols meeting ``inner``, compared with ``ratio``."""
    return {"type": "breadth", "inner": _cond(inner), "op": _op(op), "ratio": ratio}


def between(value: ExprLike, low: ExprLike, high: ExprLike) -> Node:
    return {"type": "between", "value": _expr(value), "low": _expr(low), "high": _expr(high)}


def rising(expr: ExprLike, bars: int) -> Node:
    """``expr`` now above its value ``bars`` bars back."""
    return {"type": "rising", "expr": _expr(expr), "bars": bars}


def falling(expr: ExprLike, bars: int) -> Node:
    return {"type": "falling", "expr": _expr(expr), "bars": bars}


def _flatten(conditions: Iterable[Any]) -> List[Node]:
    out: List[Node] = []
    for c in conditions:
        if isinstance(c, (list, tuple)):
            out.extend(_cond(x) for x in c)
        else:
            out.append(_cond(c))
    return out


def all_(*conditions: Node) -> Node:
    """Every condition holds (``all_()`` always holds)."""
    return {"type": "all", "conditions": _flatten(conditions)}


def any_(*conditions: Node) -> Node:
    """At least one condition holds."""
    return {"type": "any", "conditions": _flatten(conditions)}


def not_(condition: Node) -> Node:
    return {"type": "not", "condition": _cond(condition)}


# Records -------------------------------------------------------------------------------------

def rank(by: ExprLike, desc: bool = False) -> Node:
    """Score matches by ``by``; ``desc=True`` puts the highest first."""
    return {"by": _expr(by), "desc": bool(desc)}


def breadth_settings(period: Optional[int] = None, ma_period: Optional[int] = None,
                     pnf_box: Optional[float] = None, pnf_reversal: Optional[int] = None) -> Node:
    """The "breadth" record; only the settings given are written."""
    given = {"period": period, "ma_period": ma_period, "pnf_box": pnf_box,
             "pnf_reversal": pnf_reversal}
    return {k: v for k, v in given.items() if v is not None}


def scan_spec(universe: Iterable[str], condition: Node, *, timeframe: Optional[str] = None,
              reference: Optional[str] = None, breadth: Optional[Node] = None,
              rank: Optional[Node] = None, limit: Optional[int] = None) -> Node:
    """A whole scan specification; the optional keys are written only when given."""
    out: Node = {"universe": list(universe), "condition": _cond(condition)}
    for key, value in (("timeframe", timeframe), ("reference", reference), ("breadth", breadth),
                       ("rank", rank), ("limit", limit)):
        if value is not None:
            out[key] = value
    return out

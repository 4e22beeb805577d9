"""The facts about each indicator that users read: parameter names, meanings, valid ranges and
defaults, output meanings, the value's range, the warm-up as a formula of the parameters, the
family, the TA-Lib functions it corresponds to and, where our definition departs from the most
common one, a one-line note. One module per family holds a ``DOCS`` list of ``Doc`` rows; the
parameter kinds, feed and suffixes themselves come from the native catalogue, never from here."""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Optional, Tuple, Union

Number = Union[int, float]


@dataclass(frozen=True)
class Param:
    name: str      # snake_case, as the family's definition names it ("period", "fast", "k")
    meaning: str   # one short phrase: "bars in the window"
    default: Number
    valid: str     # the accepted values in words: "1 to 16777216", "greater than 0", "0 to 1"


@dataclass(frozen=True)
class Output:
    name: str      # the catalogue suffix, exactly
    meaning: str


@dataclass(frozen=True)
class Doc:
    name: str                        # the catalogue type name, exactly
    summary: str                     # one sentence: what the value is
    params: Tuple[Param, ...] = ()   # in signature order, one per catalogue parameter
    outputs: Tuple[Output, ...] = () # one per catalogue suffix, in suffix order
    value_range: Optional[str] = None  # "0 to 100", "-1 to 1", "+1, -1 or 0"; None when unbounded
    # Steps before the first value, as a Python expression over the parameter names (and max,
    # min), equal to the evaluator's `warmup` for the default parameters and any others; None
    # when it depends on the data, with `warmup_note` saying on what.
    warmup: Optional[str] = None
    warmup_note: Optional[str] = None
    note: Optional[str] = None       # where our definition departs from the most common one
    talib: Tuple[str, ...] = ()      # TA-Lib function names computing the same quantity
    family: str = field(default="")  # filled from the module that holds the row

    def __str__(self) -> str:
        """The plain-text entry, as ``quorva-screener indicators --show`` prints it."""
        from .render import text

        return text(self)

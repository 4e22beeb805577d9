"""Indicator documentation rows, one module per family (see ``_schema``), gathered into one
table: ``TABLE`` maps every accepted type name, the aliases included, to its ``Doc``."""

from __future__ import annotations

import dataclasses
import importlib
from typing import Dict

from ._schema import Doc, Output, Param

__all__ = ["Doc", "Output", "Param", "TABLE", "FAMILY_MODULES", "ALIASES"]

# In reading order for the reference page.
FAMILY_MODULES = (
    "moving_averages", "momentum", "statistics", "volatility", "risk_ratios", "cycle_filters",
    "bar_oscillators", "volume_flow", "stops_trend", "calendar_trend", "microstructure",
    "derivatives", "pair_statistics", "market_profile", "candlesticks", "demark", "breadth",
    "hilbert", "bands_channels", "multi_line", "chart_patterns", "pivots_fibonacci",
    "bar_features",
)

# The engine accepts these names wherever their canonical type is accepted.
ALIASES = {"Bollinger": "BollingerBands", "Macd": "MacdIndicator"}


def _collect() -> Dict[str, Doc]:
    table: Dict[str, Doc] = {}
    for module_name in FAMILY_MODULES:
        module = importlib.import_module(f"{__name__}.{module_name}")
        for doc in module.DOCS:
            if doc.name in table:
                raise RuntimeError(f"{doc.name} is documented twice")
            table[doc.name] = dataclasses.replace(doc, family=module.FAMILY)
    for alias, canonical in ALIASES.items():
        table[alias] = dataclasses.replace(table[canonical], name=alias,
                                           summary=f"Another name for {canonical}. "
                                           + table[canonical].summary)
    return dict(sorted(table.items()))


TABLE: Dict[str, Doc] = _collect()

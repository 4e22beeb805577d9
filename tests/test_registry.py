"""The catalogue and the factory: names, aliases, parameter reading and its messages."""

import math

import numpy as np
import pytest

from quorva_screener import _indicators
from quorva_screener import indicators as ind

CATALOGUE = {e.name: e for e in ind.catalogue()}


def build_error(name, params):
    """The registry's own message: the native type reads the list as given (the Python helpers
    fill defaults and refuse surplus parameters before the registry sees them)."""
    with pytest.raises(ValueError) as err:
        _indicators.Indicator(name, params)
    return str(err.value)


def test_catalogue_has_every_name_once_sorted():
    names = [e.name for e in ind.catalogue()]
    assert names == sorted(set(names), key=lambda s: s.encode())
    aliases = {e.name: e.alias_of for e in ind.catalogue() if e.alias_of}
    assert aliases == {"Bollinger": "BollingerBands", "Macd": "MacdIndicator"}


@pytest.mark.parametrize(
    "name, params, message",
    [
        ("sma", [14], "unknown indicator type: sma"),
        ("", [], "unknown indicator type: "),
        ("Sma", [], "invalid parameters for indicator Sma: missing parameter #0"),
        ("Sma", [14.5], "invalid parameters for indicator Sma: parameter #0 must be a positive integer, got 14.5"),
        ("Sma", [0], "invalid parameters for indicator Sma: parameter #0 must be a positive integer, got 0"),
        ("Sma", [-3], "invalid parameters for indicator Sma: parameter #0 must be a positive integer, got -3"),
        ("Sma", [math.nan], "invalid parameters for indicator Sma: parameter #0 must be finite"),
        ("Sma", [16777217], "invalid parameters for indicator Sma: invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        ("Sma", [3e9], "invalid parameters for indicator Sma: invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        ("Ema", [2.5e-7], "invalid parameters for indicator Ema: parameter #0 must be a positive integer, got 0.00000025"),
        ("Kst", [10] * 8, "invalid parameters for indicator Kst: missing parameter #8"),
        ("Vpin", [50, 1.5], "invalid parameters for indicator Vpin: parameter #1 must be a positive integer, got 1.5"),
        ("OvernightGap", [3e9], "invalid parameters for indicator OvernightGap: parameter #0 must be an i32, got 3000000000"),
        ("TurnOfMonth", [-1, 1, 1], "invalid parameters for indicator TurnOfMonth: parameter #0 must be a u32, got -1"),
        ("Apo", [0], "invalid parameters for indicator Apo: parameter #0 must be a positive integer, got 0"),
        ("Apo", [], "invalid parameters for indicator Apo: missing parameter #0"),
    ],
)
def test_build_errors(name, params, message):
    assert build_error(name, params) == message


def test_alias_errors_name_the_canonical_type():
    assert build_error("Bollinger", [0, 2]).startswith("invalid parameters for indicator BollingerBands:")


def test_surplus_parameters_are_ignored_and_limits_accepted():
    surplus, exact = _indicators.Indicator("Sma", [14, 99]), _indicators.Indicator("Sma", [14])
    assert surplus.warmup == 14
    assert [surplus.update(x) for x in range(1, 40)] == [exact.update(x) for x in range(1, 40)]
    assert ind.Indicator("Sma", [16777216]).warmup == 16777216


@pytest.mark.parametrize("value, text", [(2.5, "2.5"), (-3, "-3"), (-1e21, "-1000000000000000000000"),
                                         (1e-7, "0.0000001"), (-0.0, "-0")])
def test_got_uses_plain_decimal(value, text):
    assert build_error("Sma", [value]).endswith("got " + text)
